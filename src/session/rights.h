#pragma once
// Rights of the logged-in user: one row per right code with the letters
// G (enter; refused only by "H"), K (add and save), D (change) and
// S (delete or cancel), which grant only when "E".

#include <QString>

#include <map>

#include "data/database.h"

namespace mrx::session {

struct RightLetters {
    QString G, K, D, S;
    [[nodiscard]] bool mayEnter() const { return G != "H"; }
    [[nodiscard]] bool mayAdd() const { return K == "E"; }
    [[nodiscard]] bool mayChange() const { return D == "E"; }
    [[nodiscard]] bool mayDelete() const { return S == "E"; }
};

class Rights {
public:
    // Replaces whatever was held with the rows of user `usrno`: a second
    // login never keeps the first user's rights.
    void RIGHTSAKTAR(data::Transaction& tr, int usrno);
    void clear() { rows_.clear(); }

    // The letters of a right code compared exactly; four empty letters when
    // the user has no row for it.
    [[nodiscard]] RightLetters HAKBUL(const QString& code) const;
    [[nodiscard]] bool has(const QString& code) const { return rows_.count(code) > 0; }
    [[nodiscard]] std::size_t size() const { return rows_.size(); }

private:
    std::map<QString, RightLetters> rows_;
};

}  // namespace mrx::session

#pragma once
// The desk checks' queries: the workstation's desk must exist, the user must
// be allowed at it, and the desk's receipt series and counter are read.

#include <QString>

#include <cstdint>

#include "data/database.h"

namespace mrx::session {
class Session;
}

namespace mrx::session {

inline constexpr const char* kChooseDeskMessage = "DİKKAT! Vezne Seçimi Yapınız..";
inline constexpr const char* kNoDeskMessage = "DİKKAT! Vezne Tanımı Yapmadan İşlem Yapamazsınız..";
inline constexpr const char* kNotAtDeskMessage = "DİKKAT! Bu Veznede İşlem Yapma Yetkiniz Yoktur..";

[[nodiscard]] bool deskExists(data::Transaction& tr, int vezno);
[[nodiscard]] bool userAtDesk(data::Transaction& tr, int vezno, int usrno);

struct DeskInfo {
    QString LVEZNE;  // VEZNO + " / " + VEZNE
    QString SERI;    // the first four characters of the series
    std::int64_t MAKNO = 0;
};
// The desk's name, series and last receipt number: the desk's counter in
// numbering mode "V", the generator's current value in mode "G".
[[nodiscard]] DeskInfo loadDesk(data::Transaction& tr, int vezno, const QString& maknodur);

// Logs `user` in at the workstation's desk (settings.VEZNO) on the
// session's connection, as the login and the desk checks of the start do:
// password, rights, definitions, the desk's series and counter, the index
// names of the debt queries. Empty when it went through, else why not.
[[nodiscard]] QString logInAtDesk(Session& session, const QString& user, const QString& password);

}  // namespace mrx::session

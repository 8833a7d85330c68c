#pragma once
// The search screen the seven searches share, configured by their kind:
// an entry field, the criteria, the result list (or none) and the way back.

#include <vector>

#include "registry/record_search.h"
#include "ui/modal_screen.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::registry {

// What a search says when its list holds nothing to choose.
inline constexpr const char* kNothingToChoose = "DİKKAT! Seçilecek Kayıt Bulunamadı..";

// What a search screen hands back: read the numbers only when `tag` is 1.
struct SearchResult {
    int tag = 0;           // 1 chosen, 0 left with "ESC-Çıkış"
    int registryNo = 0;    // SICSEC, SICSEC1, SICSEC2; ABNSICSEC...; MUKSICSEC
    int subscriberNo = 0;  // ABNSEC, ABNSEC1, ABNSEC2; 0 on the other screens
};

class SearchScreen : public ui::ModalScreen {
    Q_OBJECT
public:
    SearchScreen(session::Session& session, SearchKind kind, QWidget* parent = nullptr);

    // Shows the screen modally and returns what was chosen.
    SearchResult choose();

    // What showing does: clears the entry, restores the remembered
    // criterion and lists the rows in its order.
    void prepare();
    // Runs the search with the typed text; false (after the message) when
    // the text does not fit the criterion or the database failed.
    bool search();
    // A criterion chosen in "Arama Kriteri": remembered, listed in its order.
    void criterionChosen(int index);
    void BitBtn1Click();  // "F5-Seç"
    void BitBtn2Click();  // "ESC-Çıkış"

    [[nodiscard]] SearchKind kind() const { return kind_; }
    [[nodiscard]] int criterion() const { return criterion_; }
    [[nodiscard]] const std::vector<SearchRow>& rows() const { return rows_; }
    [[nodiscard]] const SearchResult& result() const { return result_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The text a search runs with (the entry field, or the input of the
    // taxpayer choice).
    [[nodiscard]] virtual QString searchText() const;

private:
    void buildCriteria();
    void buildGrid();
    void sizeColumns();
    void layOutScreen();
    void connectKeys();
    void EditReturn();
    void fillGrid();
    void showDetails(int row);
    void clearEntry();
    [[nodiscard]] QString* remembered() const;

    session::Session& session_;
    SearchKind kind_;
    const SearchDefinition& def_;
    QLineEdit* Edit1 = nullptr;
    QGroupBox* RG1 = nullptr;
    QButtonGroup* criteria_ = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* LDETAY = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    std::vector<SearchRow> rows_;
    SearchResult result_;
    int criterion_ = 0;
};

// The six screens with criteria are the shared screen of their kind.
template <SearchKind K>
class SearchScreenOf final : public SearchScreen {
public:
    explicit SearchScreenOf(session::Session& session, QWidget* parent = nullptr) : SearchScreen(session, K, parent) {}
};

using TFRMSICARA = SearchScreenOf<SearchKind::SICARA>;
using TFRMSICARA1 = SearchScreenOf<SearchKind::SICARA1>;
using TFRMSICARA2 = SearchScreenOf<SearchKind::SICARA2>;
using TFRMABONEARA = SearchScreenOf<SearchKind::ABONEARA>;
using TFRMABONEARA1 = SearchScreenOf<SearchKind::ABONEARA1>;
using TFRMABONEARA2 = SearchScreenOf<SearchKind::ABONEARA2>;

// "MÜKELLEF SEÇ": the registry numbers under which one taxpayer number has
// accruals, one row per revenue type.
class TFRMMUKSEC final : public SearchScreen {
public:
    explicit TFRMMUKSEC(session::Session& session, QWidget* parent = nullptr);
    // Lists the rows of taxpayer number `MUKARA` and lets one be chosen.
    SearchResult choose(int MUKARA);
    void setMUKARA(int MUKARA) { MUKARA_ = MUKARA; }

protected:
    [[nodiscard]] QString searchText() const override;

private:
    int MUKARA_ = 0;
};

}  // namespace mrx::registry

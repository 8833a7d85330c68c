#pragma once
// "TAHSİLAT DÖKÜMÜ": the desk collections of one registry record
// (TFRMTHSDOK) or of one water subscriber with the periods each voucher paid
// (TFRMTHSDOK1), opened from the entry screens' "Ödeme Lİstesi"; printed as
// "TAHSİLAT LİSTESİ". The filters start afresh at every opening; reads only.

#include <vector>

#include "reports/dispatch/collection_statement.h"
#include "reports/dispatch/dispatch_reports.h"
#include "reports/record_panel.h"
#include "ui/modal_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

class AccountPanelBox;

// What both statements share: the record's panel, the list with its total,
// "F7-Fiş Yazdır" and "ESC-Çıkış".
class CollectionStatementScreen : public ui::ModalScreen {
    Q_OBJECT
public:
    void BitBtn2Click();  // "F7-Fiş Yazdır"
    void BitBtn1Click();  // "ESC-Çıkış"
    int run() { return showModalTag(); }

protected:
    CollectionStatementScreen(session::Session& session, const char* name, QWidget* parent);
    // Lays out the panel, the screen's own filters, the list and the buttons.
    void buildWidgets(QLayout* filters, const QStringList& headings);
    // Reads the list again; false after a database failure.
    virtual bool readList() = 0;
    [[nodiscard]] virtual print::Report printout() const = 0;
    // The list shown with its total.
    void show(const std::vector<QStringList>& rows, Money total);
    void refresh();
    [[nodiscard]] std::optional<int> chosenYear(const QComboBox* box) const;
    void fillYears(QComboBox* box);

    session::Session& session_;
    RecordPanel panel_;
    AccountPanelBox* PANEL1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STGTOP = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

class TFRMTHSDOK : public CollectionStatementScreen {
    Q_OBJECT
public:
    explicit TFRMTHSDOK(session::Session& session, QWidget* parent = nullptr);
    // FormActivate: the collections of registry record `teksicno`.
    void prepare(int teksicno);
    [[nodiscard]] const std::vector<dispatch::RecordCollection>& listed() const { return rows_; }

private:
    bool readList() override;
    [[nodiscard]] print::Report printout() const override;

    int teksicno_ = 0;
    std::vector<dispatch::RecordCollection> rows_;
    QComboBox* ComboBox1 = nullptr;  // "Program Türü"
    QComboBox* ComboBox2 = nullptr;  // "Yıl"
};

class TFRMTHSDOK1 : public CollectionStatementScreen {
    Q_OBJECT
public:
    explicit TFRMTHSDOK1(session::Session& session, QWidget* parent = nullptr);
    // FormActivate: the water collections of subscriber `abn` of record `teksicno`.
    void prepare(int teksicno, int abn);
    [[nodiscard]] const std::vector<dispatch::SubscriberCollection>& listed() const { return rows_; }

private:
    bool readList() override;
    [[nodiscard]] print::Report printout() const override;

    dispatch::SubscriberStatementFilter filter_;
    std::vector<dispatch::SubscriberCollection> rows_;
    QLabel* STABN = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Tüm Siciller"
    QCheckBox* CheckBox2 = nullptr;  // "Tüm Aboneler"
    QComboBox* ComboBox1 = nullptr;  // revenue type: shown, takes no part
    QComboBox* ComboBox2 = nullptr;  // "Tahsil Yılı"
};

}  // namespace mrx::reports

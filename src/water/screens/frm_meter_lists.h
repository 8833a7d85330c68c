#pragma once
// The read-only screens around a water subscription: the subscription card
// "SU ABONE BİLGİLERİ" (TFRMSUABN), the free meter stock "SAYAÇ STOK
// LİSTESİ" (TFRMSSTOKLST), the index history "SAYAÇ ENDEKS HAREKETLERİ"
// (TFRMENDHAR) and the credit history "SAYAÇ KREDİ HAREKETLERİ"
// (TFRMKREDIHAR) with its printout.

#include <vector>

#include "ui/modal_screen.h"
#include "water/meter/meter_history.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mrx::session {
class Session;
}

namespace mrx::water {

class TFRMSUABN : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMSUABN(session::Session& session, QWidget* parent = nullptr);
    // False (after "Abone Kaydı Bulunmamaktadır.") when there is no such subscription.
    bool prepare(int ABONENO, int TEKSICNO);
    int showScreen(int ABONENO, int TEKSICNO);
    // The shown value of a caption ("Borç Toplamı", "Abone Türü", ...).
    [[nodiscard]] QString shown(const QString& caption) const;

private:
    session::Session& session_;
    QFormLayout* form_;
    QPushButton* BitBtn1;  // "Çıkış"
};

class TFRMSSTOKLST : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMSSTOKLST(session::Session& session, QWidget* parent = nullptr);
    void prepare();
    int showScreen();
    // SERINO of the row chosen; empty after "ESC-Çıkış".
    [[nodiscard]] const QString& chosen() const { return chosen_; }

private:
    void choose();
    session::Session& session_;
    std::vector<meter::StockRow> rows_;
    QString chosen_;
    QLineEdit* EDSERINO;  // "Seri No"
    QTableWidget* DBGrid1;
    QPushButton* BitBtn1;  // "F5-Seç"
    QPushButton* BitBtn2;  // "ESC-Çıkış"
};

// The subscriber panel both histories show.
class MeterPanelView;

class TFRMENDHAR : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMENDHAR(session::Session& session, QWidget* parent = nullptr);
    void prepare(int ABONENO, int TEKSICNO);
    int showScreen(int ABONENO, int TEKSICNO);

private:
    session::Session& session_;
    MeterPanelView* panel_;
    QTableWidget* DBGrid1;
    QPushButton* BitBtn1;  // "ESC-Çıkış"
};

class TFRMKREDIHAR : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMKREDIHAR(session::Session& session, QWidget* parent = nullptr);
    void prepare(int ABONENO);
    int showScreen(int ABONENO);
    [[nodiscard]] const meter::CreditLines& lines() const { return lines_; }
    // "F7-Yazdır": the printout, previewed or printed by ONIZ.
    void BitBtn2Click();

private:
    session::Session& session_;
    std::optional<meter::MeterPanel> subscriber_;
    meter::CreditLines lines_;
    MeterPanelView* panel_;
    QTableWidget* DBGrid1;
    QLabel* LTUTAR;
    QLabel* LKREDI;
    QPushButton* BitBtn1;  // "ESC-Çıkış"
    QPushButton* BitBtn2;  // "F7-Yazdır"
};

}  // namespace mrx::water

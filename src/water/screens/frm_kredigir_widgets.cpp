// The controls of the card credit screen and the keys that work them.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desk/screens/value_panels.h"
#include "ui/amount_keys.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "water/screens/frm_kredigir.h"
#include "water/tariff/tariff.h"

namespace mrx::water {

namespace {

// Entry fields take digits, backspace and the comma; pasted text only when
// all of it is such.
class EntryFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // A true return swallows the key. Only key presses are judged; every other event passes
    // through.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A paste is checked as a whole after it (textEdited below).
        if (key->matches(QKeySequence::Paste)) return false;
        const QString text = key->text();
        // Keys with no text, such as the function keys, and control characters such as backspace
        // pass to the edit untouched. Only a printable first character is judged, by
        // entryKeyAccepted.
        if (text.isEmpty() || !text.front().isPrint()) return false;
        return !entryKeyAccepted(text.front());
    }
};

// The filter is parented to the edit, so it is deleted with it.
QLineEdit* entryField(const char* name) {
    QLineEdit* edit = ui::namedEdit(name);
    edit->setAlignment(Qt::AlignRight);
    ui::keypadTypesComma(edit);
    edit->installEventFilter(new EntryFilter(edit));
    // Pasted text stays only when every character could have been typed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, kept = QString()](const QString& text) mutable {
        if (entryTextAccepted(text)) {
            kept = text;
        } else {
            edit->setText(kept);
        }
    });
    return edit;
}

}  // namespace

// The make's traits give the object name, the caption and the reserve label. mid(1) drops the
// first character of traits.screen, so a name like "TFRMX" becomes "FRMX".
void TFRMKREDIGIR::buildWidgets() {
    const credit::MakeTraits& traits = credit::makeTraits(make_);
    setObjectName(QString::fromLatin1(traits.screen).mid(1));
    setWindowTitle(traits.caption);
    // Each of these label members is made through a pointer to member as a 120-wide sunken value
    // named after itself. LLITRE is made separately because its name depends on the make.
    for (const auto& [member, name] :
         {std::pair{&TFRMKREDIGIR::STABNO, "STABNO"}, {&TFRMKREDIGIR::STSICIL, "STSICIL"},
          {&TFRMKREDIGIR::STBILGI, "STBILGI"}, {&TFRMKREDIGIR::STATUR, "STATUR"}, {&TFRMKREDIGIR::STSAYNO, "STSAYNO"},
          {&TFRMKREDIGIR::STILGILI, "STILGILI"}, {&TFRMKREDIGIR::STAKART, "STAKART"}, {&TFRMKREDIGIR::STADR, "STADR"},
          {&TFRMKREDIGIR::STSGTAR, "STSGTAR"}, {&TFRMKREDIGIR::Memo1, "Memo1"}, {&TFRMKREDIGIR::STKART, "STKART"},
          {&TFRMKREDIGIR::STCIHAZ, "STCIHAZ"}, {&TFRMKREDIGIR::STKTIPI, "STKTIPI"}, {&TFRMKREDIGIR::STISDUR, "STISDUR"},
          {&TFRMKREDIGIR::STANA, "STANA"}, {&TFRMKREDIGIR::STYEDEK, "STYEDEK"}, {&TFRMKREDIGIR::STKRITIK, "STKRITIK"},
          {&TFRMKREDIGIR::STANATAR, "STANATAR"}, {&TFRMKREDIGIR::STANAMIK, "STANAMIK"},
          {&TFRMKREDIGIR::LSFIYAT, "LSFIYAT"}, {&TFRMKREDIGIR::STFIYAT, "STFIYAT"}, {&TFRMKREDIGIR::LSTAR, "LSTAR"},
          {&TFRMKREDIGIR::LSTUT, "LSTUT"}, {&TFRMKREDIGIR::LBORC, "LBORC"}, {&TFRMKREDIGIR::LYEDEK, "LYEDEK"}})
        this->*member = desk::sunkenValue(name, 120);
    // Euromed names the litre label after the main credit it becomes.
    LLITRE = desk::sunkenValue(make_ == Make::Euromed ? "LANAKREDI" : "LLITRE", 120);
    // This has to come after the loop, which creates LYEDEK.
    LYEDEK->setText(traits.reserveLabel);

    QGroupBox* subscriber = desk::twoColumnPanel(
        QStringLiteral("ABONE BİLGİLERİ"),
        {{" Abone No", STABNO}, {" Sicil No", STSICIL}, {" Adı ve Soyadı", STBILGI}, {" Adres", STADR},
         {" Açıklama", Memo1}},
        {{" Abone Türü", STATUR}, {" Sayaç Seri No", STSAYNO}, {" Diğer İlgili", STILGILI},
         {" Kart Numarası", STAKART}, {" Sayaç Güncelleme Tar:", STSGTAR}});

    MaskEdit1 = new ui::TurkishDateEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The tariff is only shown; the cashier cannot pick it here.
    ComboBox1->setEnabled(false);
    CBPESIN = new QCheckBox(QStringLiteral("Peşin Ödeme"));
    CBPESIN->setObjectName(QStringLiteral("CBPESIN"));
    MEVTAR = new ui::TurkishDateEdit;
    MEVTAR->setObjectName(QStringLiteral("MEVTAR"));
    COTUR = new QComboBox;
    COTUR->setObjectName(QStringLiteral("COTUR"));
    for (const QString& type : credit::paymentTypes()) COTUR->addItem(type);
    auto* sale = new QGroupBox;
    auto* saleRows = new QFormLayout(sale);
    saleRows->addRow(QStringLiteral("İşlem Tarihi"), MaskEdit1);
    saleRows->addRow(QStringLiteral("Abone Tarife Türü"), ComboBox1);
    saleRows->addRow(CBPESIN);
    saleRows->addRow(QStringLiteral("Vade Tarihi"), MEVTAR);
    saleRows->addRow(QStringLiteral("Ödeme Türü"), COTUR);
    // The two captions are kept as members so they can be reached after the form layout owns them.
    VadeLabel = saleRows->labelForField(MEVTAR);
    OdemeLabel = saleRows->labelForField(COTUR);

    // True for every make except Manas. The caption text below is kept exactly as it stands.
    const bool baylanLike = make_ != Make::Manas;
    cardGroup = desk::twoColumnPanel(
        QStringLiteral("KART BİLGİLERİ"),
        {{baylanLike ? " Kart Seri No" : " Kart No", STKART}, {" Sayaç No", STCIHAZ}, {" Kart Tipi", STKTIPI},
         {baylanLike ? " Sayaç Durumu" : " İşem Durumu", STISDUR}, {" Son Birim Fiyatı  :", LSFIYAT}},
        {{" Ana Kredi", STANA}, {" Yedek Kredi", STYEDEK}, {" Kritik Kredi", STKRITIK}, {" Son Yükleme", STANATAR},
         {" Son Yükleme Miktarı", STANAMIK}});
    cardGroup->setObjectName(QStringLiteral("cardGroup"));
    // The card's unit price: Baylan and Euromed cards only.
    LSFIYAT->setVisible(baylanLike);
    // The panel's form layouts are not returned, so each one is searched. labelForField returns
    // null for any column that does not hold LSFIYAT.
    for (auto* column : cardGroup->findChildren<QFormLayout*>()) {
        if (QWidget* caption = column->labelForField(LSFIYAT)) caption->setVisible(baylanLike);
    }

    // ETUT takes the money amount and ETON the tonnes; both use the digit-and-comma filter above.
    ETUT = entryField("ETUT");
    ETON = entryField("ETON");
    auto* credit = new QGroupBox(QStringLiteral("KREDİ"));
    auto* creditRows = new QFormLayout(credit);
    creditRows->addRow(QStringLiteral("Son Kredi Tarihi"), LSTAR);
    creditRows->addRow(QStringLiteral("Son Kredi Tutarı"), LSTUT);
    creditRows->addRow(QStringLiteral("Borç Toplamı"), LBORC);
    creditRows->addRow(QStringLiteral("TL Miktarı"), ETUT);
    creditRows->addRow(QStringLiteral("Ton Miktarı"), ETON);
    // Only Baylan gets the "(Lt)" caption.
    creditRows->addRow(make_ == Make::Baylan ? QStringLiteral("Ana Kredi (Lt)") : QStringLiteral("Ana Kredi"), LLITRE);
    creditRows->addRow(QStringLiteral("Yedek Kredi"), LYEDEK);
    creditRows->addRow(QStringLiteral("Birim Fiyat"), STFIYAT);
    // "Birim Fiyat" and its caption are shown for Baylan only, while LSFIYAT is also shown for
    // Euromed. The caption exists once addRow has run, so labelForField is not null here.
    STFIYAT->setVisible(make_ == Make::Baylan);
    creditRows->labelForField(STFIYAT)->setVisible(make_ == Make::Baylan);

    // Six columns, two of them captioned "Kdv".
    SG = ui::makeGrid("SG", {QStringLiteral("Kod"), QStringLiteral("Hesap Adı"), QStringLiteral("Tutar"),
                             QStringLiteral("Kdv"), QStringLiteral("Şablon"), QStringLiteral("Kdv")});
    SG->horizontalHeader()->setStretchLastSection(true);

    SB2 = ui::namedButton("SB2", QStringLiteral("Kart Oku (F1)"));
    SB1 = ui::namedButton("SB1", QStringLiteral("Kredi Yükle(F2)"));
    SB7 = ui::namedButton("SB7", QStringLiteral("Kayıt (F5)"));
    SB6 = ui::namedButton("SB6", QStringLiteral("Yazdır (F7)"));
    SB8 = ui::namedButton("SB8", QStringLiteral("Çıkış"));
    SBSIL = ui::namedButton("SBSIL", QStringLiteral("Kredi Sil"));
    SBSIL->setToolTip(QStringLiteral("Yüklenen Krediyi Geri Al"));
    SBSIL1 = ui::namedButton("SBSIL1", QStringLiteral("Kart Üzerindeki Krediyi Sil"));
    SBSIL1->setToolTip(QStringLiteral("Kart Üzerindeki Krediyi Sil"));
    SpeedButton1 = ui::namedButton("SpeedButton1", QStringLiteral("Kredi Hareketleri Listesi"));
    SpeedButton3 = ui::namedButton("SpeedButton3", QStringLiteral("Hesapla"));
    SBSANAL = ui::namedButton("SBSANAL", QStringLiteral("Sanal Kart Okuyucu"));

    auto* top = new QHBoxLayout;
    top->addWidget(subscriber, 2);
    top->addWidget(sale, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(cardGroup, 2);
    middle->addWidget(credit, 1);
    auto* side = new QHBoxLayout;
    for (QPushButton* b : {SBSIL, SBSIL1, SpeedButton1, SpeedButton3, SBSANAL}) side->addWidget(b);
    side->addStretch();
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addLayout(middle);
    body->addWidget(SG, 1);
    body->addLayout(side);
    // The bottom row holds the five main buttons, in their function-key order.
    ui::layOut(this, body, {SB2, SB1, SB7, SB6, SB8});
}

// Connects every button to its handler and the simulator button to openSimulator. F1, F2, F5 and
// F7 press their buttons, and Ctrl+K, which has no button, runs GECClick. "Çıkış" and the side
// buttons have no keys.
void TFRMKREDIGIR::connectKeys() {
    connect(SB2, &QPushButton::clicked, this, &TFRMKREDIGIR::SB2Click);
    connect(SB1, &QPushButton::clicked, this, &TFRMKREDIGIR::SB1Click);
    connect(SB7, &QPushButton::clicked, this, &TFRMKREDIGIR::SB7Click);
    connect(SB6, &QPushButton::clicked, this, &TFRMKREDIGIR::SB6Click);
    connect(SB8, &QPushButton::clicked, this, &TFRMKREDIGIR::SB8Click);
    connect(SBSIL, &QPushButton::clicked, this, &TFRMKREDIGIR::SBSILClick);
    connect(SBSIL1, &QPushButton::clicked, this, &TFRMKREDIGIR::SBSIL1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFRMKREDIGIR::SpeedButton1Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFRMKREDIGIR::SpeedButton3Click);
    connect(SBSANAL, &QPushButton::clicked, this, &TFRMKREDIGIR::openSimulator);
    connect(CBPESIN, &QCheckBox::clicked, this, &TFRMKREDIGIR::CBPESINClick);
    // Each entry field tells entryReturn and entryEdited which field fired. Because textEdited
    // fires only for user edits, text put into these fields by code does not clear the other
    // field.
    connect(ETUT, &QLineEdit::returnPressed, this, [this] { entryReturn(ETUT); });
    connect(ETON, &QLineEdit::returnPressed, this, [this] { entryReturn(ETON); });
    connect(ETUT, &QLineEdit::textEdited, this, [this] { entryEdited(ETUT); });
    connect(ETON, &QLineEdit::textEdited, this, [this] { entryEdited(ETON); });
    addFunctionKey(Qt::Key_F1, SB2);
    addFunctionKey(Qt::Key_F2, SB1);
    addFunctionKey(Qt::Key_F5, SB7);
    addFunctionKey(Qt::Key_F7, SB6);
    addFunctionKey(QKeySequence(Qt::CTRL | Qt::Key_K), [this] { GECClick(); });
}

}  // namespace mrx::water

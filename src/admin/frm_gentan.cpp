/*
 * Shows the general definitions: one combo box per settingChoices entry, the last receipt number,
 * the receipt printer and the NVI path, all kept in the session's workstation settings. prepare
 * loads the controls from the settings, and ESC (BitBtn1) checks the typed number, stores the
 * choices and the path, writes the number through the database and closes with 1. The two printer
 * buttons change the settings at once, without waiting for ESC.
 */
#include "admin/frm_gentan.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/general_definitions.h"
#include "print/page_printer.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::admin {

namespace {

// The two search switches stand in their own group, the rest below it.
constexpr int kSearchChoices = 2;

// The items follow the order of choice.choices, so combo index i stands for choices[i]; prepare
// and storeChoices rely on this.
QComboBox* choiceBox(const SettingChoice& choice) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(choice.control));
    for (const Choice& c : choice.choices) box->addItem(QString::fromUtf8(c.text));
    return box;
}

}  // namespace

TFRMGENTAN::TFRMGENTAN(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      MaskEdit1(ui::namedEdit("MaskEdit1")),
      EDNYOL(ui::namedEdit("EDNYOL")),
      LPRN(new QLabel),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("Yazıcı Seç"))),
      BitBtn3(ui::namedButton("BitBtn3", QStringLiteral("Temizle"))) {
    setObjectName(QStringLiteral("FRMGENTAN"));
    setWindowTitle(QStringLiteral("GENEL TANIMLAR"));
    LPRN->setObjectName(QStringLiteral("LPRN"));
    // Digits only: other keys are refused as they are typed.
    MaskEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), MaskEdit1));

    auto* search = new QGroupBox(QStringLiteral("ARAMA TANIMLARI"));
    auto* searchForm = new QFormLayout(search);
    auto* rest = new QFormLayout;
    int index = 0;
    for (const SettingChoice& choice : settingChoices()) {
        QComboBox* box = choiceBox(choice);
        combos_.append(box);
        (index++ < kSearchChoices ? searchForm : rest)->addRow(QString::fromUtf8(choice.caption), box);
        if (index == kSearchChoices) rest->addRow(QStringLiteral("Son Makbuz Numarası"), MaskEdit1);
    }
    auto* printer = new QHBoxLayout;
    printer->addWidget(LPRN, 1);
    printer->addWidget(BitBtn2);
    printer->addWidget(BitBtn3);
    rest->addRow(QStringLiteral("Aktif Makbuz Yazıcısı"), printer);
    rest->addRow(QStringLiteral("NVI Yolu"), EDNYOL);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(search);
    pageLayout->addLayout(rest);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->addTab(page, QStringLiteral("Açıklamlar"));
    auto* body = new QVBoxLayout;
    body->addWidget(tabs);
    ui::layOut(this, body, {BitBtn1});

    connect(BitBtn1, &QPushButton::clicked, this, &TFRMGENTAN::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMGENTAN::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMGENTAN::BitBtn3Click);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    applyScheme();
}

int TFRMGENTAN::showScreen() {
    prepare();
    return showModalTag();
}

void TFRMGENTAN::prepare() {
    setTag(0);
    showPrinter();
    shownNumber_.clear();
    // If reading the number fails, shownNumber_ stays empty, and BitBtn1 treats an empty field as
    // leaving the counter alone.
    guardedDb([this] { shownNumber_ = QString::number(shownReceiptNumber(session_)); });
    MaskEdit1->setText(shownNumber_);
    const auto& choices = settingChoices();
    for (qsizetype i = 0; i < combos_.size(); ++i) {
        const SettingChoice& choice = choices[static_cast<std::size_t>(i)];
        // The member pointer choice.setting selects which settings string this box shows.
        combos_[i]->setCurrentIndex(choiceIndex(choice, session_.settings.*choice.setting));
    }
    EDNYOL->setText(session_.settings.NVIYOL);
}

void TFRMGENTAN::showPrinter() {
    const session::WorkstationSettings& s = session_.settings;
    // MAKBUZPRN -1 stands for the default printer and shows the kDefaultPrinter text; any other
    // value shows the stored name.
    LPRN->setText(s.MAKBUZPRN == -1 ? QString::fromUtf8(kDefaultPrinter) : s.MAKBUZPRNAD);
}

void TFRMGENTAN::storeChoices() {
    const auto& choices = settingChoices();
    for (qsizetype i = 0; i < combos_.size(); ++i) {
        const SettingChoice& choice = choices[static_cast<std::size_t>(i)];
        const int item = combos_[i]->currentIndex();
        // A code the list does not know stays as it was.
        if (item >= 0) session_.settings.*choice.setting = QString::fromUtf8(choice.choices[static_cast<std::size_t>(item)].code);
    }
    session_.settings.NVIYOL = EDNYOL->text();
}

void TFRMGENTAN::BitBtn1Click() {
    // An empty field leaves the counter as it is.
    const QString typed = MaskEdit1->text();
    std::optional<int> number;
    // Text equal to what prepare showed is not written back, so the counter is written only when
    // the user has changed it.
    if (!typed.isEmpty() && typed != shownNumber_) {
        number = parseReceiptNumber(typed);
        if (!number) {
            ui::messages().show(this, QString::fromUtf8(kBadReceiptNumber));
            MaskEdit1->setFocus();
            return;
        }
    }
    // The choices are stored before the number, so if storing the number fails, the screen stays
    // open with the choices already in the session.
    storeChoices();
    if (number && !guardedDb([&] { storeReceiptNumber(session_, *number); })) return;
    closeWith(1);
}

void TFRMGENTAN::BitBtn2Click() {
    QPrinter printer;
    const QPrinterInfo current = print::receiptPrinter(session_.settings.MAKBUZPRN, session_.settings.MAKBUZPRNAD);
    // The dialog opens on the current receipt printer when it resolves to one.
    if (!current.isNull()) printer.setPrinterName(current.printerName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const QString name = printer.printerName();
    // The printer's position in the list of available names is stored, or -1 when the name is not
    // in the list, and the name is stored with it.
    session_.settings.MAKBUZPRN = static_cast<int>(QPrinterInfo::availablePrinterNames().indexOf(name));
    session_.settings.MAKBUZPRNAD = name;
    showPrinter();
}

void TFRMGENTAN::BitBtn3Click() {
    // Returns to the default printer: index -1 and an empty name.
    session_.settings.MAKBUZPRN = -1;
    session_.settings.MAKBUZPRNAD.clear();
    showPrinter();
}

}  // namespace mrx::admin

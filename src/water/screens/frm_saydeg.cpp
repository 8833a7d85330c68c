/*
 * Drives the meter editing screen: prepare loads one subscription together with the meter state
 * and subscriber type choices in a read-only transaction, fills the labels, combo boxes and
 * digit-only edits, and keeps the loaded record in data_. fields() lays the current widget values
 * over that record. The card buttons pass this merged copy to the device from openDevice, while
 * only BitBtn1Click writes it to the database and closes with 1. Every action returns early while
 * data_ is empty, so prepare must succeed first.
 */
#include "water/screens/frm_saydeg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/clock.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::water {

namespace {

// Gives a digit-only edit: the validator accepts only strings of 0-9, the empty string included,
// and is owned by parent; width caps the length.
QLineEdit* digitsEdit(const char* name, int width, QWidget* parent) {
    QLineEdit* edit = ui::namedEdit(name);
    edit->setMaxLength(width);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent));
    return edit;
}

// Rebuilds box from choices, keeping each code as item data. The item whose code equals current
// becomes selected; with no current code the index is set to -1, so nothing is shown. A current
// code that matches no choice leaves Qt's default, the first item, selected.
void fill(QComboBox* box, const std::vector<meter::Choice>& choices, const std::optional<int>& current) {
    box->clear();
    for (const meter::Choice& c : choices) {
        box->addItem(c.name, c.code);
        if (current == c.code) box->setCurrentIndex(box->count() - 1);
    }
    if (!current) box->setCurrentIndex(-1);
}

// Reverses fill: no selection gives nullopt, otherwise the code kept as the item's data.
std::optional<int> chosenCode(const QComboBox* box) {
    if (box->currentIndex() < 0) return std::nullopt;
    return box->currentData().toInt();
}

}  // namespace

TFRMSAYDEG::TFRMSAYDEG(session::Session& session, DeviceSource device, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), device_(std::move(device)),
      LABONE(ui::namedLabel("LABONE")), LADSOY(ui::namedLabel("LADSOY")), LADRES(ui::namedLabel("LADRES")),
      CBSAYDRM(new QComboBox), CBTUR(new QComboBox),
      EDSAYACNO(digitsEdit("EDSAYACNO", meter::kMeterDigits, this)),
      EDCIHAZNO(digitsEdit("EDCIHAZNO", meter::kDeviceDigits, this)),
      EDKARTNO(digitsEdit("EDKARTNO", meter::kCardDigits, this)),
      BTOKU(ui::namedButton("BTOKU", QStringLiteral("Kart Oku"))),
      BTYAP(ui::namedButton("BTYAP", QStringLiteral("Kart Yap"))),
      BTBOS(ui::namedButton("BTBOS", QStringLiteral("Kart Boşalt"))),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMSAYDEG"));
    setWindowTitle(QStringLiteral("Sayaç Bilgileri Düzenle"));
    CBSAYDRM->setObjectName(QStringLiteral("CBSAYDRM"));
    CBTUR->setObjectName(QStringLiteral("CBTUR"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Abone No"), LABONE);
    form->addRow(QStringLiteral("Adı Soyadı"), LADSOY);
    form->addRow(QStringLiteral("Adresi"), LADRES);
    form->addRow(QStringLiteral("Sayaç Durumu"), CBSAYDRM);
    form->addRow(QStringLiteral("Abone Türü"), CBTUR);
    form->addRow(QStringLiteral("Sayaç Seri No"), EDSAYACNO);
    form->addRow(QStringLiteral("Ciahaz No"), EDCIHAZNO);
    form->addRow(QStringLiteral("Kart Numarası"), EDKARTNO);
    auto* cards = new QHBoxLayout;
    cards->addWidget(BTOKU);
    cards->addWidget(BTYAP);
    cards->addWidget(BTBOS);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    body->addLayout(cards);
    ui::layOut(this, body, {BitBtn1, BitBtn2});
    resize(520, 360);

    // Enter moves the focus from the meter number to the device number and then to the card
    // number.
    connect(EDSAYACNO, &QLineEdit::returnPressed, EDCIHAZNO, [this] { EDCIHAZNO->setFocus(); });
    connect(EDCIHAZNO, &QLineEdit::returnPressed, EDKARTNO, [this] { EDKARTNO->setFocus(); });
    connect(BTOKU, &QPushButton::clicked, this, &TFRMSAYDEG::KartOkuClick);
    connect(BTYAP, &QPushButton::clicked, this, &TFRMSAYDEG::KartYapClick);
    connect(BTBOS, &QPushButton::clicked, this, &TFRMSAYDEG::KartBosaltClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMSAYDEG::BitBtn1Click);
    // The button, F6 and Esc cancel with result 0; nothing is saved.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWith(0); });
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    applyScheme();
}

bool TFRMSAYDEG::prepare(int ABONENO) {
    // Tag and data_ are cleared first, so a failed load leaves no earlier subscription behind.
    setTag(0);
    data_.reset();
    // All three reads share one read-only transaction; when the block does not set data_, the
    // not-found message follows and false is returned.
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        data_ = meter::loadMeterData(tr, ABONENO);
        states_ = meter::meterStates(tr);
        types_ = meter::subscriberTypes(tr);
        tr.commit();
    });
    if (!data_) {
        ui::messages().show(this, meter::kNoSubscription);
        return false;
    }
    LABONE->setText(data_->title());
    LADSOY->setText(data_->ADSOY);
    LADRES->setText(data_->ADRES);
    fill(CBSAYDRM, states_, data_->SDKOD);
    fill(CBTUR, types_, data_->TKOD);
    EDSAYACNO->setText(data_->SAYACNO);
    EDCIHAZNO->setText(data_->CIHAZNO);
    EDKARTNO->setText(data_->KARTNO);
    EDSAYACNO->setFocus();
    return true;
}

int TFRMSAYDEG::showScreen(int ABONENO) {
    // Returns 0 without showing the screen when the subscription is missing; otherwise the modal
    // result, 1 after a save and 0 after a cancel.
    if (!prepare(ABONENO)) return 0;
    return showModalTag();
}

meter::MeterData TFRMSAYDEG::fields() const {
    // Starts from the loaded record so the fields this screen does not edit are carried over;
    // edited text is trimmed.
    meter::MeterData d = data_.value_or(meter::MeterData{});
    d.SDKOD = chosenCode(CBSAYDRM);
    d.TKOD = chosenCode(CBTUR);
    d.SAYACNO = EDSAYACNO->text().trimmed();
    d.CIHAZNO = EDCIHAZNO->text().trimmed();
    d.KARTNO = EDKARTNO->text().trimmed();
    return d;
}

meter::CreditTrace TFRMSAYDEG::trace(credit::PendingMovements& pending) {
    // Bundles the database, the pending movements store, today's date from the program clock and
    // the session's THS definition for the card writes.
    return {session_.IBDATABASE(), pending, programClock().today(), session_.definitions.THS};
}

std::unique_ptr<cardlib::CardDevice> TFRMSAYDEG::openDevice() {
    // An injected source comes first; otherwise a Manas device is opened from the session's card
    // settings. Callers treat a null device as a failed operation.
    if (device_) return device_();
    cardlib::CardSetup setup;
    setup.KARTLIB = session_.settings.KARTLIB;
    setup.KARTSIM = session_.settings.KARTSIM;
    setup.codes = {session_.settings.KARTKOD, session_.settings.KARTTAHSIS, session_.settings.KARTBAKIM};
    return cardlib::openCardDevice(Make::Manas, setup, programClock());
}

void TFRMSAYDEG::KartOkuClick() {
    if (!data_ || !ui::messages().ask(this, meter::kConfirmRead)) return;
    const auto device = openDevice();
    // The card is read into a copy of the current fields; on failure the message is shown and the
    // edits stay as they were.
    meter::MeterData d = fields();
    if (const auto failure = device ? meter::readCardInto(*device, d) : cardlib::kNoInformation) {
        ui::messages().show(this, *failure);
        return;
    }
    // Only the meter and card numbers are taken from the card; nothing is stored until "F5-Kayıt".
    EDSAYACNO->setText(d.SAYACNO);
    EDKARTNO->setText(d.KARTNO);
}

void TFRMSAYDEG::KartYapClick() {
    if (!data_) return;
    bool before = false;
    // A failed database check ends the action before the card is touched.
    if (!guardedDb([&] {
            data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
            before = meter::cardMadeBefore(tr, data_->ABONENO);
            tr.commit();
        })) {
        return;
    }
    // Confirmation is asked only when a card was made before; a first card is written at once.
    if (before && !ui::messages().ask(this, meter::kConfirmRemake)) return;
    const auto device = openDevice();
    credit::PendingMovements pending(credit::defaultPendingFile());
    // Without a device the answer is the not-written text; the answer is shown in either case.
    const meter::CardAnswer answer = device ? meter::makeMaintenanceCard(*device, fields(), trace(pending))
                                            : meter::CardAnswer{false, meter::kNotWritten};
    ui::messages().show(this, answer.text);
}

void TFRMSAYDEG::KartBosaltClick() {
    if (!data_ || !ui::messages().ask(this, meter::kConfirmEmpty)) return;
    const auto device = openDevice();
    credit::PendingMovements pending(credit::defaultPendingFile());
    const meter::CardAnswer answer = device ? meter::emptyTheCard(*device, fields(), trace(pending))
                                            : meter::CardAnswer{false, meter::kNotWritten};
    // Unlike making a card, an empty answer text shows no message.
    if (!answer.text.isEmpty()) ui::messages().show(this, answer.text);
}

void TFRMSAYDEG::BitBtn1Click() {
    if (!data_) return;
    const meter::MeterData d = fields();
    bool saved = false;
    // The transaction is committed only when saveMeterData reports success; any std::exception
    // counts as a failed save.
    try {
        data::Transaction tr(session_.IBDATABASE());
        saved = meter::saveMeterData(tr, d);
        if (saved) tr.commit();
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved) {
        ui::messages().show(this, meter::kSaveFailed);
        return;
    }
    // The saved values become the loaded record before the screen closes with 1.
    data_ = d;
    closeWith(1);
}

}  // namespace mrx::water

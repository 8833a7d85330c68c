/*
 * Loads credit onto a meter card for one make and records the sale. FormActivate builds a fresh
 * CreditDesk on each run. The desk holds the card, subscriber, price and grid, and the widgets
 * only show that state and pass actions to it. The usual path is: read a card (SB2) or take a
 * virtual one (GEC), type money or volume and price it, load it (SB1), then record (SB7) or record
 * and print (SB6). A load can instead be undone (SBSIL) before leaving (SB8). Database work runs
 * through guardedDb, and the desk's messages are shown by say.
 */
#include "water/screens/frm_kredigir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/clock.h"
#include "common/money.h"
#include "desk/receipt/receipt.h"
#include "desk/receipt/receipt_output.h"
#include "print/page_printer.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"
#include "water/screens/sim_reader_window.h"

namespace mrx::water {

namespace {

// Device messages are shown over this screen; the three codes go to the device in the order card
// code, allocation, maintenance.
cardlib::CardSetup cardSetup(const session::Session& session, const CreditScreenLinks& links, QWidget* screen) {
    cardlib::CardSetup s;
    s.KARTLIB = session.settings.KARTLIB;
    s.KARTSIM = session.settings.KARTSIM;
    s.codes = {session.settings.KARTKOD, session.settings.KARTTAHSIS, session.settings.KARTBAKIM};
    s.pause = links.pause;
    s.hook = links.hook;
    s.tell = [screen](const QString& text) { ui::messages().show(screen, text); };
    return s;
}

// A missing date shows as empty text.
QString dayText(const std::optional<QDate>& date) {
    return date ? date->toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

TFRMKREDIGIR::TFRMKREDIGIR(session::Session& session, Make make, CreditScreenLinks links, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), make_(make), links_(std::move(links)) {
    buildWidgets();
    connectKeys();
    applyScheme();
}

TFRMKREDIGIR::~TFRMKREDIGIR() = default;

// Each run resets the screen first and returns the tag passed to closeWith.
int TFRMKREDIGIR::run() {
    FormActivate();
    return showModalTag();
}

void TFRMKREDIGIR::FormActivate() {
    // The tag and sold number are reset so a reused screen never answers an earlier run's sale.
    setTag(0);
    soldTEKSICNO_ = 0;
    // Any desk from an earlier run is replaced. The pending movement file falls back to the
    // default when the links name none.
    const QString file = links_.pendingFile.isEmpty() ? credit::defaultPendingFile() : links_.pendingFile;
    desk_ = std::make_unique<credit::CreditDesk>(
        session_, make_, cardlib::openCardDevice(make_, cardSetup(session_, links_, this), programClock()),
        credit::PendingMovements(file), programClock());
    clearShown();
    guardedDb([this] { say(desk_->open().messages); });
    ComboBox1->clear();
    // Each item carries its TKOD as data, which showSubscriber later looks up.
    for (const credit::SubscriberType& t : desk_->types()) ComboBox1->addItem(t.TURADI, t.TKOD);
    showGrid();
    const QDate today = programClock().today();
    MaskEdit1->setDate(today);
    MEVTAR->setDate(today);
    COTUR->setCurrentIndex(0);
    CBPESIN->setChecked(true);
    // Called directly, because setChecked emits nothing when the box was already checked, and the
    // due date widgets and SB6 must still follow it.
    CBPESINClick();
    // The simulator button appears only when a KARTSIM setting is given.
    SBSANAL->setVisible(!session_.settings.KARTSIM.trimmed().isEmpty());
    cardGroup->setEnabled(false);
    SB2->setEnabled(true);
    SBSIL1->setVisible(false);
    setLoadedState(false);
    SB1->setEnabled(false);
}

void TFRMKREDIGIR::entryEdited(QLineEdit* edit) {
    // After a load the entries are frozen. Before it, typing in one field clears the other field,
    // the litres and the desk's price, so SB1 stays off until a new price is calculated.
    if (desk_->loaded()) return;
    lastTyped_ = edit;
    (edit == ETUT ? ETON : ETUT)->clear();
    LLITRE->clear();
    desk_->clearPrice();
    showGrid();
    SB1->setEnabled(false);
}

bool TFRMKREDIGIR::datesReadable() {
    if (!MaskEdit1->checkDate()) return false;
    // The due date is checked only for a sale not paid at once.
    return CBPESIN->isChecked() || MEVTAR->checkDate();
}

void TFRMKREDIGIR::clearShown() {
    for (QLabel* l : {STABNO, STSICIL, STBILGI, STATUR, STSAYNO, STILGILI, STAKART, STADR, STSGTAR, Memo1, STKART,
                      STCIHAZ, STKTIPI, STISDUR, STANA, STYEDEK, STKRITIK, STANATAR, STANAMIK, LSFIYAT, STFIYAT,
                      LSTAR, LSTUT, LBORC, LLITRE})
        l->clear();
    ETUT->clear();
    ETON->clear();
    lastTyped_ = nullptr;
}

void TFRMKREDIGIR::setLoadedState(bool loaded) {
    // SB1 is always switched off here. After a load there is nothing more to load, and before one
    // a new price must be calculated first.
    const bool undoable = credit::makeTraits(make_).undoAndDelete;
    SB1->setEnabled(false);
    SB2->setEnabled(!loaded);
    SB7->setEnabled(loaded);
    SB6->setEnabled(loaded && CBPESIN->isChecked());
    SBSIL->setVisible(loaded && undoable);
    if (loaded) SBSIL1->setVisible(false);
    ETUT->setEnabled(!loaded);
    ETON->setEnabled(!loaded);
}

void TFRMKREDIGIR::say(const QStringList& messages) {
    for (const QString& m : messages) ui::messages().show(this, m);
}

void TFRMKREDIGIR::showCard() {
    const auto& card = desk_->card();
    // Without a card the labels keep what they held; callers clear them first.
    if (!card) return;
    STKART->setText(card->cardNo);
    STCIHAZ->setText(card->meterNo);
    STKTIPI->setText(card->typeName);
    STISDUR->setText(card->stateText);
    STANA->setText(card->mainCredit);
    STYEDEK->setText(card->reserveCredit);
    STKRITIK->setText(card->criticalCredit);
    STANATAR->setText(card->lastLoadDate);
    STANAMIK->setText(card->lastLoadAmount);
    LSFIYAT->setText(card->unitPrice);
}

void TFRMKREDIGIR::showSubscriber() {
    const auto& s = desk_->subscriber();
    if (!s) return;
    STABNO->setText(QString::number(s->ABONENO));
    STSICIL->setText(QString::number(s->TEKSICNO));
    STBILGI->setText(s->ADSOY);
    STATUR->setText(s->TURADI);
    STSAYNO->setText(s->SAYACNO);
    STILGILI->setText(s->ILGILI);
    STAKART->setText(s->KARTNO);
    STADR->setText(s->ADRES);
    STSGTAR->setText(s->SGTAR);
    Memo1->setText(s->ACIK);
    LSTAR->setText(dayText(s->lastCreditDate));
    LSTUT->setText(formatMoney(s->lastCreditAmount));
    LBORC->setText(formatMoney(s->debt));
    // An unknown TKOD gives -1, which leaves the combo with no selection.
    ComboBox1->setCurrentIndex(ComboBox1->findData(s->TKOD));
}

void TFRMKREDIGIR::showGrid() {
    std::vector<QStringList> rows;
    const Grid& grid = desk_->grid();
    // The grid's first row is not shown.
    for (std::size_t i = 1; i < grid.size(); ++i) {
        rows.push_back(QStringList(grid[i].begin(), grid[i].end()));
    }
    ui::setGridRows(SG, rows);
}

void TFRMKREDIGIR::showPrice(const CreditPrice& price) {
    if (!price.message.isEmpty()) ui::messages().show(this, price.message);
    if (price.priced) {
        ETUT->setText(price.ETUT);
        ETON->setText(price.ETON);
        LLITRE->setText(price.LLITRE);
        // The Euromed unit price is shown only when V is positive.
        if (make_ == Make::Euromed && price.V > 0) STFIYAT->setText(formatMoney(euromedUnitPrice(price.A, price.V)));
    } else {
        LLITRE->clear();
    }
    showGrid();
    SB1->setEnabled(price.priced);
}

void TFRMKREDIGIR::entryReturn(QLineEdit* edit) {
    // Pricing needs a subscriber and no load yet. Return in ETUT passes an empty volume, so money
    // is priced even when ETON holds text.
    if (!desk_->subscriber() || desk_->loaded()) return;
    // Money is priced from ETUT; a volume typed into ETON wins.
    const QString eton = edit == ETON ? ETON->text() : QString();
    guardedDb([&] { showPrice(desk_->calculate(ETUT->text(), eton)); });
}

void TFRMKREDIGIR::SB2Click() {
    if (!SB2->isEnabled()) return;
    // Cleared first, so a failed read never leaves the previous subscriber on screen.
    clearShown();
    SB1->setEnabled(false);
    credit::DeskAnswer a;
    guardedDb([&] {
        // The desk may need to find a subscription by meter number. The chooser screen answers its
        // ABONENO, and a cancel gives nothing.
        a = desk_->readCard([this](const QString& meterNo) -> std::optional<int> {
            QVariantMap answer;
            if (openSmall("TFRMSUCHZLST", {{QStringLiteral("SAYACNO"), meterNo}}, &answer) != 1) return std::nullopt;
            return answer.value(QStringLiteral("ABONENO")).toInt();
        });
    });
    showCard();
    showSubscriber();
    showGrid();
    say(a.messages);
    cardGroup->setEnabled(a.done);
    // Deleting a card's credit is offered only after a good read and only for makes with
    // undoAndDelete.
    SBSIL1->setVisible(a.done && credit::makeTraits(make_).undoAndDelete);
}

void TFRMKREDIGIR::SpeedButton3Click() {
    const auto& s = desk_->subscriber();
    if (!s) return;
    // A subscription without a tariff type cannot be priced.
    if (s->TKOD == 0) {
        ui::messages().show(this, credit::kNoTypeForCalculation);
        return;
    }
    // The field typed last; with neither typed, the volume when there is one.
    entryReturn(lastTyped_ ? lastTyped_ : ETON->text().trimmed().isEmpty() ? ETUT : ETON);
}

void TFRMKREDIGIR::SB1Click() {
    if (!SB1->isEnabled() || !MaskEdit1->checkDate()) return;
    credit::DeskAnswer a;
    guardedDb([&] { a = desk_->load(MaskEdit1->date()); });
    say(a.messages);
    if (!a.done) return;
    setLoadedState(true);
    // After a load, the loaded volume and reserve are shown as the card's new main and reserve
    // credit.
    STANA->setText(LLITRE->text());
    STYEDEK->setText(LYEDEK->text());
    if (make_ == Make::Baylan && desk_->card()) STFIYAT->setText(desk_->card()->unitPrice);
}

void TFRMKREDIGIR::SBSILClick() {
    if (!desk_->loaded()) return;
    if (!ui::messages().ask(this, QStringLiteral("DİKKAT! Yüklenen Kredi Silinecektir. Onaylıyormusunuz"))) return;
    credit::DeskAnswer a;
    guardedDb([&] { a = desk_->undo(); });
    say(a.messages);
    // The buttons are reset only when the desk reports the load as gone, whatever the undo
    // answered.
    if (desk_->loaded()) return;
    setLoadedState(false);
    ETUT->clear();
    ETON->clear();
    LLITRE->clear();
    showCard();
    showGrid();
}

void TFRMKREDIGIR::SBSIL1Click() {
    // Nothing is asked when the card holds no credit. The deletion is recorded as a credit
    // movement dated MaskEdit1.
    if (!desk_->cardHoldsCredit()) {
        ui::messages().show(this, cardlib::kNothingToDelete);
        return;
    }
    if (!MaskEdit1->checkDate()) return;
    if (!ui::messages().ask(this, QStringLiteral("DİKKAT! Bu Kart Üzerindeki Kredi Silineektir. \rSilme işlemi "
                                                 "Kredi hareketlerine  kaydolacaktır\rOnaylıyormusunuz..")))
        return;
    credit::DeskAnswer a;
    guardedDb([&] { a = desk_->deleteCardCredit(MaskEdit1->date()); });
    say(a.messages);
    if (!a.done) return;
    showCard();
    SBSIL1->setVisible(false);
}

credit::SaleEntries TFRMKREDIGIR::entries() const {
    return {MaskEdit1->date(), CBPESIN->isChecked(), MEVTAR->date(), COTUR->currentText()};
}

// Returns false when dates are unreadable, when guardedDb caught a failure or when the desk did
// not record. A warning is shown but still counts as recorded.
bool TFRMKREDIGIR::recordSale(credit::CreditSaleResult& result) {
    if (!datesReadable()) return false;
    const bool ran = guardedDb([&] { result = desk_->record(entries()); });
    if (!ran) return false;
    if (!result.recorded) {
        if (!result.message.isEmpty()) ui::messages().show(this, result.message);
        return false;
    }
    if (!result.warning.isEmpty()) ui::messages().show(this, result.warning);
    return true;
}

void TFRMKREDIGIR::finish(const credit::CreditSaleResult& result) {
    Q_UNUSED(result);
    // The registry number is kept for the Tag 1 answer that registerCreditScreens passes on.
    soldTEKSICNO_ = desk_->subscriber() ? desk_->subscriber()->TEKSICNO : 0;
    closeWith(1);
}

void TFRMKREDIGIR::SB7Click() {
    if (!SB7->isEnabled()) return;
    credit::CreditSaleResult r;
    if (recordSale(r)) finish(r);
}

QStringList TFRMKREDIGIR::printReceipt(const credit::CreditSaleResult& result, const QPrinterInfo& printer) {
    QStringList said;
    // Every failure here becomes text to show, never a throw. The sale is already recorded, so the
    // caller still finishes with Tag 1.
    try {
        const credit::CreditSaleInput sale = desk_->saleInput(entries());
        const auto& s = desk_->subscriber();
        const credit::CreditReceipt receipt = credit::creditReceipt(
            session_.IBTransaction1(),
            {sale, result, s ? s->ADSOY : QString(), s ? s->ADRES : QString(), ETON->text(), session_.definitions.THS});
        // The receipt's database work is committed before sending, so a failed print does not lose
        // it.
        session_.IBTransaction1().commitRetaining();
        if (links_.built) links_.built(receipt);
        const desk::ReceiptOutcome out = desk::sendReceipt(
            desk::Receipt{receipt.sheets, receipt.font, {}}, printer, desk::receiptFolder(session_.settings),
            desk::receiptFileStem(session_.settings.VEZNO, session_.run.SERI, QString::number(result.MAKNO)));
        if (!out.message.isEmpty()) said << out.message;
        if (!out.pdfPath.isEmpty()) said << QStringLiteral("Yazıcı bulunamadığından makbuz dosyaya yazıldı: ") + out.pdfPath;
    } catch (const std::exception& e) {
        said << desk::kReceiptNotPrinted + QLatin1Char('\n') + ui::failureText(e);
    }
    return said;
}

void TFRMKREDIGIR::SB6Click() {
    if (!SB6->isEnabled()) return;
    credit::CreditSaleResult r;
    // Without form printing ("F"), the sale is recorded and only the kFormOnly notice is shown;
    // nothing is printed.
    if (session_.definitions.BFORM != QLatin1String("F")) {
        if (!recordSale(r)) return;
        ui::messages().show(this, credit::kFormOnly);
        finish(r);
        return;
    }
    // Dates are checked, and the printer chosen, before anything is recorded.
    if (!datesReadable()) return;
    QPrinterInfo printer = print::receiptPrinter(session_.settings.MAKBUZPRN, session_.settings.MAKBUZPRNAD);
    if (links_.choosePrinter) {
        const std::optional<QPrinterInfo> chosen = links_.choosePrinter(*this, printer);
        if (!chosen) return;  // cancelled: nothing recorded
        printer = *chosen;
    }
    if (!recordSale(r)) return;
    say(printReceipt(r, printer));
    finish(r);
}

void TFRMKREDIGIR::SB8Click() {
    // The question is asked only while a load is still unrecorded, i.e. SB7 is enabled.
    if (SB7->isEnabled() && !ui::messages().ask(this, credit::makeTraits(make_).exitQuestion)) return;
    // The load's "Tahsilatsız Kredi" row was written with the load and stays;
    // one the database did not take is written now or told again.
    credit::DeskAnswer a;
    guardedDb([&] { a = desk_->leave(); });
    say(a.messages);
    closeWith(0);
}

void TFRMKREDIGIR::CBPESINClick() {
    const bool paid = CBPESIN->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(MEVTAR), static_cast<QWidget*>(COTUR), VadeLabel, OdemeLabel}) {
        // The null check allows for labels that do not exist.
        if (w) w->setVisible(!paid);
    }
    // Record-and-print needs a paid sale and an unrecorded load.
    SB6->setEnabled(paid && SB7->isEnabled());
}

void TFRMKREDIGIR::SpeedButton1Click() {
    if (!desk_->subscriber()) return;
    (void)openSmall("TFRMKREDILST", {{QStringLiteral("ABONENO"), desk_->subscriber()->ABONENO}}, nullptr);
}

void TFRMKREDIGIR::GECClick() {
    if (desk_->loaded()) return;
    // Manas only switches the card library. Other makes pick a virtual card, and a cancel turns
    // the library on.
    if (make_ == Make::Manas) {
        desk_->toggleLibrary();
        return;
    }
    QVariantMap answer;
    if (openSmall("TFRMKSAN", {}, &answer) != 1) {
        desk_->setLibrary(true);
        return;
    }
    clearShown();
    credit::DeskAnswer a;
    guardedDb([&] {
        a = desk_->takeVirtualCard(answer.value(QStringLiteral("ABONENO")).toInt(),
                                   answer.value(QStringLiteral("KARTNO")).toString(),
                                   answer.value(QStringLiteral("SAYACNO")).toString());
    });
    showCard();
    showSubscriber();
    showGrid();
    say(a.messages);
    cardGroup->setEnabled(a.done);
}

// Builds the picture: a virtual card for ABONENO, 500,00 typed, priced and loaded. SB1Click does
// nothing if pricing left SB1 off.
void TFRMKREDIGIR::showLoadedPicture(int ABONENO) {
    FormActivate();
    credit::DeskAnswer a;
    guardedDb([&] { a = desk_->takeVirtualCard(ABONENO, {}, {}); });
    showCard();
    showSubscriber();
    cardGroup->setEnabled(a.done);
    ETUT->setText(QStringLiteral("500,00"));
    entryReturn(ETUT);
    SB1Click();
}

void TFRMKREDIGIR::openSimulator() {
    SimReaderWindow window(session_.settings.KARTSIM, this);
    (void)window.showModalTag();
}

std::optional<int> TFRMKREDIGIR::openSmall(const char* name, const QVariantMap& values, QVariantMap* answer) {
    // The links' registry comes first, else the program's. A failure caught by guardedDb gives
    // nothing, which callers treat as any result other than 1.
    ui::ScreenRegistry& screens = links_.screens ? *links_.screens : ui::screens();
    std::optional<int> outcome;
    guardedDb([&] {
        outcome = screens.open(QString::fromLatin1(name), this,
                               {.session = session_, .tag = 0, .values = values, .screens = &screens, .answer = answer});
    });
    return outcome;
}

}  // namespace mrx::water

// The card credit screen of each make on a simulated reader and a real
// database: read, choose, price 50,00, load, record and print; and the
// failures in between that must lose neither money nor water.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "admin/receipt_layout.h"
#include "common/datetime.h"
#include "water/cardlib/baylan.h"
#include "data/statement.h"
#include "desk/debts/collection_work.h"
#include "desk/recording/recording.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/hostile.h"
#include "support/screen_fixture.h"
#include "ui/date_edit.h"
#include "ui/screen_registry.h"
#include "water/cardlib/sim_card.h"
#include "water/screens/frm_kredigir.h"
#include "water/screens/water_screens.h"

namespace mrx::water::test {
namespace {

using mrx::test::execute;

class CreditScreen : public mrx::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        mrx::test::addDesk(db.db());
        for (const char* sql : {
                 "INSERT INTO ATUR (TKOD,TURADI) VALUES (1,'MESKEN')",
                 "INSERT INTO SARF VALUES (1,1,1,0,2,0,0,0)",
                 "INSERT INTO TSABHAR VALUES (5,'01',NULL)",
                 "INSERT INTO HESKOD (TUR,YHKOD,YHADI,HKOD,KDV,KDVOR) VALUES ('1','01','Su Satış','600.1','',0)",
                 "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (8001,'G','Ayşe','Yılmaz')",
                 "INSERT INTO SICIL (TEKSICNO,TUR,ADI,SOYADI) VALUES (8002,'G','Ali','Kaya')",
                 // Meter 5678 is shared by two subscriptions; the chooser picks 56.
                 "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SAYACNO,KARTNO) VALUES (55,8001,1,'5678','900001')",
                 "INSERT INTO ABONE (ABONENO,TEKSICNO,TKOD,SAYACNO,KARTNO) VALUES (56,8002,1,'5678','900001')",
             }) {
            execute(db.db(), sql);
        }
        setTanim("SAYTUR='K', KADEME='H', BFORM='F', MAKNODUR='V', MAKDUR='H', IZL='E'");
        admin::LayoutRow row = admin::defaultReceiptLayout();
        data::Transaction tr(db.db());
        (void)admin::saveLayout(tr, row);
        tr.commit();
        session.TANIMOKU();
        session.settings.KARTSIM = cards.path();
        session.settings.KARTKOD = QStringLiteral("4711");
        session.settings.KARTTAHSIS = QStringLiteral("1234567");
        session.settings.KARTBAKIM = QStringLiteral("7654321");
        session.run.SERI = QStringLiteral("AB12");
        session.settings.VEZNO = 1;
        registerWaterScreens(registry);
    }

    void TearDown() override {
        expectBooksAndCardsAgree();
        ScreenTest::TearDown();
    }

    // The shared-meter chooser opening on the next card read: the cashier
    // picks subscription 56 (its second row) with F5.
    void chooseOnRead() {
        mrx::test::onModal(&chooserContext, "FRMSUCHZLST", [](QWidget& w) {
            auto* grid = w.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->rowCount(), 2);
            grid->setCurrentCell(1, 0);
            QTest::keyClick(&w, Qt::Key_F5);
        });
    }

    // A card of the make holding `main` in the reader (a subscriber card
    // unless `type` says otherwise); what it holds now is remembered.
    void insertCard(Make make, const QString& main = QStringLiteral("0"), const QString& type = {}) {
        const auto name = reader.createBlankCard(make, QStringLiteral("900001"));
        ASSERT_TRUE(name.has_value());
        const QString path = QDir(cards.path()).filePath(*name);
        auto card = *cardlib::sim::readCardFile(path);
        card.meterNo = QStringLiteral("5678");
        card.subscriberNo = QStringLiteral("56");
        card.type = !type.isEmpty() ? type : make == Make::Manas ? QStringLiteral("N") : QStringLiteral("1");
        card.main = main;
        card.unitPrice = QStringLiteral("2.00");
        ASSERT_TRUE(cardlib::sim::writeCardFile(path, card));
        ASSERT_TRUE(reader.insertCard(*name));
        watched.push_back({make, path, main.toDouble()});
    }

    // What every test leaves: each sale's accrual = its lines (amount + VAT)
    // = its credit movement = what was collected for it when paid; the
    // desk's books as every collection leaves them; and what each card of
    // the test gained or lost = its credit movements (litres; lira on a
    // Baylan card).
    void expectBooksAndCardsAgree() {
        data::Transaction tr(db.db());
        mrx::test::expectNoRowBreaks(tr, mrx::test::ledgerRules());
        mrx::test::expectControlFindsNothing(tr);
        mrx::test::expectNoRowBreaks(
            tr, {{"sale whose lines differ from its accrual",
                  "SELECT COUNT(*) FROM TAHAK T WHERE T.ACIK='Kredi Yükleme' AND ABS(T.TUTAR-COALESCE((SELECT "
                  "SUM(H.TUTAR+H.KDV) FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO AND H.TEKSICNO=T.TEKSICNO),-1))>0.005"},
                 {"sale whose credit movement differs from its accrual",
                  "SELECT COUNT(*) FROM TAHAK T WHERE T.ACIK='Kredi Yükleme' AND (SELECT COUNT(*) FROM KREDI K "
                  "WHERE K.THKFISNO=T.THKFISNO AND K.ACIK='Kredi Yükleme' AND ABS(K.TUTAR-T.TUTAR)<0.005)<>1"},
                 {"sale whose credit movement or collection is dated apart from its accrual",
                  "SELECT COUNT(*) FROM TAHAK T WHERE T.ACIK='Kredi Yükleme' AND (T.TARIH IS NULL OR EXISTS (SELECT 1 "
                  "FROM KREDI K WHERE K.THKFISNO=T.THKFISNO AND K.TARIH IS DISTINCT FROM T.TARIH) OR EXISTS (SELECT 1 "
                  "FROM TAHSIL C WHERE C.THSFISNO IN (SELECT H.THSFISNO FROM THKTHS H WHERE H.THKFISNO=T.THKFISNO "
                  "AND H.THSFISNO>0) AND C.TARIH IS DISTINCT FROM T.TARIH))"},
                 {"credit movement without a date", "SELECT COUNT(*) FROM KREDI WHERE TARIH IS NULL"},
                 {"sale movement without its accrual",
                  "SELECT COUNT(*) FROM KREDI K WHERE K.ACIK='Kredi Yükleme' AND NOT EXISTS (SELECT 1 FROM TAHAK T "
                  "WHERE T.THKFISNO=K.THKFISNO)"},
                 {"paid sale whose collections differ from its accrual",
                  "SELECT COUNT(*) FROM TAHAK T WHERE T.ACIK='Kredi Yükleme' AND EXISTS (SELECT 1 FROM THKTHS H "
                  "WHERE H.THKFISNO=T.THKFISNO AND H.THSFISNO>0) AND ABS(T.TUTAR-COALESCE((SELECT SUM(C.TUTAR) "
                  "FROM TAHSIL C WHERE C.THSFISNO IN (SELECT H.THSFISNO FROM THKTHS H WHERE "
                  "H.THKFISNO=T.THKFISNO)),-1))>0.005"}});
        for (const Watched& w : watched) {
            data::Statement st(tr, w.make == Make::Baylan
                                       ? "SELECT COALESCE(SUM(TUTAR),0) FROM KREDI WHERE KARTNO='900001'"
                                       : "SELECT COALESCE(SUM(LITRE),0) FROM KREDI WHERE KARTNO='900001'");
            st.one();
            const auto now = cardlib::sim::readCardFile(w.path);
            ASSERT_TRUE(now.has_value()) << w.path.toStdString();
            EXPECT_DOUBLE_EQ(now->main.toDouble() - w.main, st.real(0)) << w.path.toStdString();
        }
    }

    [[nodiscard]] QString pendingFile() const {
        return pendingPath.isEmpty() ? QDir(cards.path()).filePath(QStringLiteral("pending.txt")) : pendingPath;
    }

    // While on, every commit of the session's connection is refused (the
    // commit trigger of CreditScreenRefusing reads a variable of that
    // connection).
    void refuseCommits(bool on) {
        data::Transaction tr(session.IBDATABASE());
        data::Statement st(tr, on ? "SELECT RDB$SET_CONTEXT('USER_SESSION','REFUSE','1') X FROM RDB$DATABASE"
                                  : "SELECT RDB$SET_CONTEXT('USER_SESSION','REFUSE',NULL) X FROM RDB$DATABASE");
        st.one();
        tr.rollback();
    }

    // `pause` runs between the two Manas reads.
    std::unique_ptr<TFRMKREDIGIR> screen(Make make, std::function<void()> pause = [] {}) {
        CreditScreenLinks links;
        links.pause = std::move(pause);
        links.hook = hook;
        links.pendingFile = pendingFile();
        links.choosePrinter = [this](QWidget&, const QPrinterInfo& p) -> std::optional<QPrinterInfo> {
            if (cancelPrinter) return std::nullopt;
            return p;
        };
        links.built = [this](const credit::CreditReceipt& r) {
            for (const CharPage& page : r.sheets) receiptText += page.toText();
        };
        links.screens = &registry;
        auto s = std::make_unique<TFRMKREDIGIR>(session, make, links);
        s->FormActivate();
        return s;
    }

    // "Kart Oku (F1)", the cashier picking 56 when the chooser opens.
    void read(TFRMKREDIGIR& s) {
        chooseOnRead();
        s.SB2Click();
    }

    // Read, 50,00 priced and loaded.
    void readAndLoad(TFRMKREDIGIR& s) {
        readAndPrice(s);
        s.SB1Click();
    }
    // A Manas card in the reader, read and loaded with 50,00 on a new screen.
    std::unique_ptr<TFRMKREDIGIR> loadedManas() {
        insertCard(Make::Manas);
        auto s = screen(Make::Manas);
        readAndLoad(*s);
        return s;
    }
    // Read and 50,00 priced: "Kredi Yükle(F2)" is next.
    void readAndPrice(TFRMKREDIGIR& s) {
        read(s);
        ASSERT_TRUE(s.desk().subscriber().has_value()) << messages.shown().join(" | ").toStdString();
        s.ETUT->setText(QStringLiteral("50,00"));
        s.SpeedButton3Click();
        ASSERT_TRUE(s.SB1->isEnabled()) << messages.shown().join(" | ").toStdString();
    }

    // Keys typed into an entry field, replacing what it held.
    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();  // the first key replaces what it held
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }

    int count(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.execute();
        return st.atMostOne() ? st.integer(0) : -1;
    }
    Money amount(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.one();
        return st.money(0);
    }
    [[nodiscard]] double cardMain() const {
        return reader.insertedCard().value_or(cardlib::sim::SimCard{}).main.toDouble();
    }

    QTemporaryDir cards;
    cardlib::sim::SimReader reader{cards.path()};
    std::shared_ptr<cardlib::sim::SimHook> hook = std::make_shared<cardlib::sim::SimHook>();
    ui::ScreenRegistry registry;
    bool cancelPrinter = false;
    QString pendingPath;  // the pending file, when not the usual one
    QString receiptText;
    QObject chooserContext;
    struct Watched {
        Make make;
        QString path;
        double main = 0;
    };
    std::vector<Watched> watched;
};

// The road of a paid sale for each make, ending with its receipt.
TEST_F(CreditScreen, SaleOfEachMakeIsRecordedPaidAndPrinted) {
    struct Case {
        Make make;
        double gained;  // litres on Manas and Euromed cards, lira on Baylan's
    };
    for (const Case c : {Case{Make::Manas, 25000}, Case{Make::Baylan, 50}, Case{Make::Euromed, 25000}}) {
        SCOPED_TRACE(static_cast<int>(c.make));
        insertCard(c.make);
        messages.clear();
        receiptText.clear();
        session.run.MAKNO = 41;  // the desk's last receipt, as the start read it
        auto s = screen(c.make);
        readAndLoad(*s);
        EXPECT_TRUE(messages.shown().contains(credit::kSharedMeterManas) ||
                    messages.shown().contains(credit::kSharedMeterOthers));
        ASSERT_TRUE(s->desk().loaded()) << messages.shown().join(" | ").toStdString();
        EXPECT_DOUBLE_EQ(cardMain(), c.gained);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi' AND THKFISNO=0"), 1);

        s->SB6Click();
        EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
        EXPECT_EQ(s->soldTEKSICNO(), 8002);
        EXPECT_EQ(amount("SELECT SUM(TUTAR) FROM TAHAK WHERE ACIK='Kredi Yükleme'"), *parseMoney(QStringLiteral("50,00")));
        EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO>0 AND MAKNO=42"),
                  count("SELECT COUNT(*) FROM THKTHS"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL T JOIN KREDI K ON K.THKFISNO>0 WHERE T.ODTUR='N' "
                        "AND T.TUTAR=50 AND T.MAKNO=42 AND K.ACIK='Kredi Yükleme' AND K.TUTAR=50"),
                  1);
        EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 42);
        EXPECT_EQ(session.run.MAKNO, 42) << "the home screen and the next collection show the desk's last receipt";
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='KREDİ YÜKL' AND TUR='Y'"), 1);
        EXPECT_TRUE(receiptText.contains(QStringLiteral("Su Tüketim Ücreti (Kredi)"))) << receiptText.toStdString();
        EXPECT_TRUE(receiptText.contains(QStringLiteral("(Yüklenen Miktar:"))) << receiptText.toStdString();
        expectBooksAndCardsAgree();
        reader.removeCard();
        ASSERT_TRUE(QFile::remove(watched.back().path));
        watched.clear();
        execute(db.db(), "DELETE FROM KREDI");
        execute(db.db(), "DELETE FROM IZLEM");
        execute(db.db(), "DELETE FROM THKTHS");
        execute(db.db(), "DELETE FROM TAHSIL");
        execute(db.db(), "DELETE FROM TAHAK");
        execute(db.db(), "UPDATE VEZNE SET MAKNO=41");
    }
}

TEST_F(CreditScreen, BankPaymentTakesTheNextBankDocumentNumber) {
    auto s = loadedManas();
    s->COTUR->setCurrentText(QStringLiteral("Banka"));
    s->SB7Click();
    EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL WHERE ODTUR='B' AND BELGENO=1 AND MAKNO=0"), 1);
}

TEST_F(CreditScreen, NoCardAtLoadLoadsAndRecordsNothing) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    hook->inject(QStringLiteral("Kredi_Yukle"), {cardlib::sim::FaultKind::Hata, QStringLiteral("Hata00005")});
    readAndLoad(*s);
    EXPECT_TRUE(messages.shown().contains(QStringLiteral("Takılı Kart Yok veya Yetki Hatası. 6")));
    EXPECT_FALSE(s->desk().loaded());
    EXPECT_FALSE(s->SB7->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);
    EXPECT_DOUBLE_EQ(cardMain(), 0);
}

TEST_F(CreditScreen, CardSwappedBetweenReadAndLoadIsRefused) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    read(*s);
    s->ETUT->setText(QStringLiteral("50,00"));
    s->SpeedButton3Click();
    const auto other = reader.createBlankCard(Make::Manas, QStringLiteral("900777"));
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(reader.insertCard(*other));
    s->SB1Click();
    EXPECT_EQ(messages.last(), cardlib::kCardChanged);
    EXPECT_FALSE(s->desk().loaded());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);
}

TEST_F(CreditScreen, CancelledPrinterRecordsNothingAndTheScreenStays) {
    auto s = loadedManas();
    cancelPrinter = true;
    s->SB6Click();
    EXPECT_EQ(s->tag(), 0);
    EXPECT_TRUE(s->SB7->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi'"), 1);
}

TEST_F(CreditScreen, LeavingAfterALoadKeepsTheUncollectedRowOnly) {
    auto s = loadedManas();
    s->SB8Click();  // the question answered No: the screen stays
    EXPECT_EQ(messages.asked().size(), 1);
    EXPECT_TRUE(s->SB7->isEnabled());
    messages.queueAnswer(true);
    s->SB8Click();
    EXPECT_EQ(messages.asked().last(), credit::makeTraits(Make::Manas).exitQuestion);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi' AND LITRE=25000 AND TUTAR=50"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK"), 0);
}

TEST_F(CreditScreen, UndoTakesTheLoadOffTheCardAndItsRowAway) {
    insertCard(Make::Manas, QStringLiteral("1000"));
    auto s = screen(Make::Manas);
    readAndLoad(*s);
    ASSERT_DOUBLE_EQ(cardMain(), 26000);
    messages.queueAnswer(true);
    s->SBSILClick();
    EXPECT_TRUE(messages.shown().contains(QStringLiteral("Silme İşlemi Tamamlandı")));
    EXPECT_DOUBLE_EQ(cardMain(), 1000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);
    EXPECT_TRUE(s->SB2->isEnabled());
    EXPECT_FALSE(s->SB7->isEnabled());
}

TEST_F(CreditScreen, DeletingTheCardCreditWritesItsNegativeMovement) {
    insertCard(Make::Manas, QStringLiteral("1500"));
    auto s = screen(Make::Manas);
    read(*s);
    ASSERT_TRUE(s->SBSIL1->isVisibleTo(s.get()));
    messages.queueAnswer(true);
    s->SBSIL1Click();
    EXPECT_DOUBLE_EQ(cardMain(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Silme' AND LITRE=-1500 AND TUTAR=0"), 1);
}

// A database error at each stage of the recording shows the stage's digit,
// keeps the screen loaded with nothing recorded; F5 again, once the fault is
// gone, records one sale.
TEST_F(CreditScreen, RecordingFailureAtEachStageThenF5AgainRecordsOnce) {
    execute(db.db(), "CREATE EXCEPTION DENEME_HATASI 'deneme hatası'");
    const std::vector<std::pair<QString, const char*>> stages = {
        {QStringLiteral("1"), "TAHAK"}, {QStringLiteral("2"), "THKTHS"}, {QStringLiteral("3"), "TAHSIL"},
        {QStringLiteral("4"), "KREDI"}};
    int sales = 0;
    insertCard(Make::Manas);
    for (const auto& [digit, table] : stages) {
        SCOPED_TRACE(table);
        messages.clear();
        auto s = screen(Make::Manas);
        readAndLoad(*s);
        ASSERT_TRUE(s->desk().loaded()) << messages.shown().join(" | ").toStdString();
        execute(db.db(), std::string("CREATE TRIGGER DENEME_TETIK FOR ") + table +
                             " BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION DENEME_HATASI; END");
        s->SB7Click();
        EXPECT_TRUE(messages.last().startsWith(credit::kRecordingFailed + digit + QLatin1Char('\r')))
            << messages.last().toStdString();
        EXPECT_EQ(s->tag(), 0);
        EXPECT_TRUE(s->SB7->isEnabled());
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK"), sales);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL"), sales);
        EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41 + sales);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi'"), 1);
        execute(db.db(), "DROP TRIGGER DENEME_TETIK");

        s->SB7Click();
        ++sales;
        EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK"), sales);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL"), sales);
        EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41 + sales);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Yükleme'"), sales);
    }
    EXPECT_DOUBLE_EQ(cardMain(), 4 * 25000);
}

// A connection's database triggers are read when it attaches: the commit
// trigger is there before the session connects.
class CreditScreenRefusing : public CreditScreen {
protected:
    void SetUp() override {
        execute(db.db(), "CREATE EXCEPTION E_REFUSE 'commit refused'");
        execute(db.db(), "CREATE TRIGGER T_REFUSE ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                         "IF (RDB$GET_CONTEXT('USER_SESSION','REFUSE')='1') THEN EXCEPTION E_REFUSE; END");
        CreditScreen::SetUp();
    }
    // A Manas card loaded with 50,00 while the database refused the commit.
    std::unique_ptr<TFRMKREDIGIR> loadRefused() {
        insertCard(Make::Manas);
        auto s = screen(Make::Manas);
        readAndPrice(*s);
        refuseCommits(true);
        s->SB1Click();
        refuseCommits(false);
        return s;
    }
};

// The card took the credit but the database refused the commit of its row:
// the cashier is told, the row waits in the workstation's file and is written
// once when a credit screen opens again.
TEST_F(CreditScreenRefusing, RefusedCommitAfterTheCardAcceptedIsWrittenOnceLater) {
    auto s = loadRefused();
    EXPECT_TRUE(messages.shown().contains(credit::kWrittenLater)) << messages.shown().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(cardMain(), 25000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);
    messages.queueAnswer(true);
    s->SB8Click();

    for (int opening = 0; opening < 2; ++opening) {
        s->FormActivate();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi' AND LITRE=25000 AND TUTAR=50 "
                        "AND THKFISNO=0"),
                  1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 1);
    }
    EXPECT_FALSE(QFile::exists(pendingFile()));
}

// A sale recorded after such a load takes the waiting row: one movement.
TEST_F(CreditScreenRefusing, SaleAfterARefusedCommitTakesTheWaitingRow) {
    auto s = loadRefused();
    ASSERT_TRUE(s->desk().loaded());
    ASSERT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);
    s->SB7Click();
    EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Yükleme' AND THKFISNO>0"), 1);
}

// The card took the credit and only the price write after it failed: the
// load stands (its row committed, F2 no longer offered) with a warning, and
// the next read of that card writes the price.
TEST_F(CreditScreen, BaylanLoadStandsWhenThePriceWriteFails) {
    insertCard(Make::Baylan);
    auto card = *reader.insertedCard();
    card.unitPrice = QStringLiteral("1.00");
    ASSERT_TRUE(reader.store(card));
    auto s = screen(Make::Baylan);
    // The price write fails at the read and again after the load.
    for (int i = 0; i < 2; ++i) {
        hook->inject(QStringLiteral("19"), {cardlib::sim::FaultKind::FalseStatus, QStringLiteral("Kart Yazılamadı")});
    }
    readAndLoad(*s);
    ASSERT_TRUE(s->desk().loaded()) << messages.shown().join(" | ").toStdString();
    EXPECT_TRUE(messages.last().contains(cardlib::kPriceNotWritten)) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("Kart Yazılamadı"))) << messages.last().toStdString();
    EXPECT_FALSE(s->SB1->isEnabled());
    EXPECT_FALSE(s->SB2->isEnabled());
    EXPECT_TRUE(s->SB7->isEnabled());
    EXPECT_DOUBLE_EQ(cardMain(), 50);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi' AND TUTAR=50"), 1);
    s->SB1Click();
    EXPECT_DOUBLE_EQ(cardMain(), 50);
    s->SB7Click();
    EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
    EXPECT_EQ(reader.insertedCard()->unitPrice, QStringLiteral("1.00"));

    messages.clear();
    auto again = screen(Make::Baylan);
    read(*again);
    EXPECT_EQ(reader.insertedCard()->unitPrice, QStringLiteral("2.00"));
    EXPECT_TRUE(messages.shown().contains(QStringLiteral("Tarife Değiştirildi.(2,00)")))
        << messages.shown().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(cardMain(), 50);
}

// Typing into either entry field after pricing takes the price away: the
// other field, the litres and F2 go; "Hesapla" prices what was typed last.
TEST_F(CreditScreen, EditingAnEntryFieldAfterPricingClearsThePrice) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    readAndPrice(*s);
    ASSERT_EQ(s->ETON->text(), QStringLiteral("25,000"));
    type(s->ETUT, QStringLiteral("100"));
    EXPECT_TRUE(s->ETON->text().isEmpty());
    EXPECT_TRUE(s->LLITRE->text().isEmpty());
    EXPECT_FALSE(s->SB1->isEnabled());
    EXPECT_FALSE(s->desk().price().priced);
    s->SB1Click();
    EXPECT_FALSE(s->desk().loaded());
    EXPECT_DOUBLE_EQ(cardMain(), 0);
    s->SpeedButton3Click();
    EXPECT_EQ(s->ETON->text(), QStringLiteral("50,000"));
    EXPECT_EQ(s->LLITRE->text(), QStringLiteral("50000"));

    type(s->ETON, QStringLiteral("10"));
    EXPECT_TRUE(s->ETUT->text().isEmpty());
    EXPECT_TRUE(s->LLITRE->text().isEmpty());
    EXPECT_FALSE(s->SB1->isEnabled());
    // Money typed again after the volume: the money is priced, not the volume.
    type(s->ETUT, QStringLiteral("30"));
    s->ETON->setText(QStringLiteral("10"));
    s->SpeedButton3Click();
    EXPECT_EQ(s->ETON->text(), QStringLiteral("15,000"));
    type(s->ETON, QStringLiteral("10"));
    s->SpeedButton3Click();
    EXPECT_EQ(s->ETUT->text(), QStringLiteral("20,00"));
    s->SB1Click();
    ASSERT_TRUE(s->desk().loaded());
    EXPECT_DOUBLE_EQ(cardMain(), 10000);
    s->SB7Click();
    EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
    EXPECT_EQ(amount("SELECT TUTAR FROM TAHAK"), *parseMoney(QStringLiteral("20,00")));
}

// "İşlem Tarihi" that is no date (and a due date that is none when the sale
// is left unpaid) refuses the load and the recording; nothing is written.
TEST_F(CreditScreen, UnreadableDateRefusesLoadAndRecording) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    readAndPrice(*s);
    s->MaskEdit1->setText(QStringLiteral("31.02.2026"));
    s->SB1Click();
    EXPECT_EQ(messages.last(), QString::fromUtf8(ui::kBadDate));
    EXPECT_FALSE(s->desk().loaded());
    EXPECT_DOUBLE_EQ(cardMain(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);

    s->MaskEdit1->setDate(QDate::currentDate());
    s->SB1Click();
    ASSERT_TRUE(s->desk().loaded());
    s->MaskEdit1->setText(QStringLiteral("31.02.2026"));
    for (QPushButton* key : {s->SB7, s->SB6}) {
        messages.clear();
        key == s->SB7 ? s->SB7Click() : s->SB6Click();
        EXPECT_EQ(messages.last(), QString::fromUtf8(ui::kBadDate));
        EXPECT_EQ(s->tag(), 0);
        EXPECT_TRUE(s->SB7->isEnabled());
    }
    s->MaskEdit1->setDate(QDate::currentDate());
    s->CBPESIN->click();
    s->MEVTAR->setText(QStringLiteral("00.13.2026"));
    s->SB7Click();
    EXPECT_EQ(messages.last(), QString::fromUtf8(ui::kBadDate));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL"), 0);
    s->MEVTAR->setDate(QDate::currentDate());
    s->SB7Click();
    EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
}

// The credit movement is dated by "İşlem Tarihi" as the accrual and the
// collection are, also when the date is changed between the load and F5.
TEST_F(CreditScreen, TheMovementCarriesTheOperationDate) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    readAndPrice(*s);
    const QDate loadDay = QDate::currentDate().addDays(-1);
    s->MaskEdit1->setDate(loadDay);
    s->SB1Click();
    ASSERT_TRUE(s->desk().loaded());
    {
        data::Transaction tr(db.db());
        data::Statement st(tr, "SELECT TARIH FROM KREDI");
        st.one();
        EXPECT_EQ(st.date(0), loadDay);
    }
    const QDate saleDay = loadDay.addDays(-1);
    s->MaskEdit1->setDate(saleDay);
    s->SB7Click();
    ASSERT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
    data::Transaction tr(db.db());
    for (const char* sql : {"SELECT TARIH FROM KREDI", "SELECT TARIH FROM TAHAK", "SELECT TARIH FROM TAHSIL"}) {
        data::Statement st(tr, sql);
        st.one();
        EXPECT_EQ(st.date(0), saleDay) << sql;
    }
}

// Undo of a load whose row waits in the pending file: the row is written
// first, then taken away with the credit.
TEST_F(CreditScreenRefusing, UndoOfALoadWaitingInThePendingFile) {
    auto s = loadRefused();
    ASSERT_TRUE(s->desk().loaded());
    ASSERT_TRUE(QFile::exists(pendingFile()));
    messages.clear();
    messages.queueAnswer(true);
    s->SBSILClick();
    EXPECT_TRUE(messages.shown().contains(QStringLiteral("Silme İşlemi Tamamlandı")))
        << messages.shown().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(cardMain(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);
    EXPECT_FALSE(QFile::exists(pendingFile()));
    EXPECT_FALSE(s->desk().loaded());
}

// The card took the credit, the database refused the row and the pending
// file cannot be written either: the cashier is told what to book by hand,
// the screen stays loaded, and F5 records the sale with its movement.
TEST_F(CreditScreenRefusing, ALoadNeitherTheDatabaseNorTheFileTookIsToldAndRecorded) {
    const QString blocker = QDir(cards.path()).filePath(QStringLiteral("engel"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    pendingPath = blocker + QStringLiteral("/pending.txt");
    auto s = loadRefused();
    ASSERT_TRUE(s->desk().loaded());
    EXPECT_EQ(cardMain(), 25000);
    EXPECT_TRUE(messages.last().startsWith(credit::kNotRecordedAnywhere)) << messages.last().toStdString();
    for (const char* part : {"900001", "5678", "25000", "50,00"}) {
        EXPECT_TRUE(messages.last().contains(QString::fromLatin1(part))) << part;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI"), 0);
    EXPECT_TRUE(s->SB7->isEnabled());
    s->SB7Click();
    EXPECT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Yükleme' AND LITRE=25000 AND TUTAR=50"), 1);
}

// Without template 5 there is nothing to sell: the screen says so as it
// opens, not only at "Hesapla".
TEST_F(CreditScreen, EmptyTemplateIsToldWhenTheScreenOpens) {
    execute(db.db(), "DELETE FROM TSABHAR");
    auto s = screen(Make::Baylan);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kSablonYok))) << messages.shown().join(" | ").toStdString();
    s->SB8Click();
    EXPECT_FALSE(s->SB7->isEnabled());
}

// Manas: the card's number is told between the card read and the credit
// read, before anything the subscriber search says.
TEST_F(CreditScreen, ManasTellsTheCardNumberBetweenTheTwoReads) {
    insertCard(Make::Manas);
    qsizetype shownAtPause = -1;
    auto s = screen(Make::Manas, [&] { shownAtPause = messages.shown().size(); });
    read(*s);
    ASSERT_GE(shownAtPause, 0);
    ASSERT_GT(messages.shown().size(), shownAtPause);
    EXPECT_EQ(messages.shown().at(shownAtPause), QStringLiteral("Kart No:0000900001"));
    EXPECT_TRUE(s->desk().subscriber().has_value());
}

// "Peşin Ödeme" cleared: the sale is an open debt (no collection, lines
// unpaid), collected afterwards at the desk like any other debt.
TEST_F(CreditScreen, UnpaidSaleIsAnOpenDebtCollectedLaterAtTheDesk) {
    auto s = loadedManas();
    s->CBPESIN->click();
    EXPECT_FALSE(s->SB6->isEnabled());
    EXPECT_TRUE(s->COTUR->isVisibleTo(s.get()));
    s->SB7Click();
    ASSERT_EQ(s->tag(), 1) << messages.shown().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=0 AND MAKNO=0 AND TEKSICNO=8002"),
              count("SELECT COUNT(*) FROM THKTHS"));
    EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 41);

    desk::CollectionWork work(session, desk::HandOver{8002, 0, false}, DateTime::of(QDate::currentDate(), QTime(10, 0)));
    {
        data::Statement st(session.IBTransaction1(), "SELECT KAYNO FROM GECTHK WHERE USRNO=:G AND TUR='1'");
        st.bind("G", work.GECNO());
        std::vector<int> offered;
        while (st.next()) offered.push_back(st.integer(0));
        ASSERT_FALSE(offered.empty());
        for (int kayno : offered) ASSERT_TRUE(work.picker().pick(kayno).done);
    }
    desk::RecordingInput in;
    in.GECNO = work.GECNO();
    in.handOver = {8002, 0, false, QString(), 0, QDate::currentDate()};
    in.allocate = true;
    in.ETAR = QDate::currentDate();
    in.ESERI = QStringLiteral("AB12");
    in.EVNO = 1;
    in.EDUZ = QStringLiteral("Kasiyer");
    in.now = DateTime::of(QDate::currentDate(), QTime(10, 0));
    const desk::RecordingResult r = desk::CollectionRecording(session).KAYITISLEMI(in);
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(amount("SELECT SUM(TUTAR) FROM TAHSIL"), *parseMoney(QStringLiteral("50,00")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM THKTHS WHERE THSFISNO=0"), 0);
}

// A Baylan card that is not a subscriber card (type 1) sells nothing.
TEST_F(CreditScreen, BaylanCardOfAnotherTypeIsRefused) {
    insertCard(Make::Baylan, QStringLiteral("0"), QStringLiteral("2"));
    auto s = screen(Make::Baylan);
    read(*s);
    EXPECT_EQ(messages.last(), cardlib::baylan::kNotSubscriberCard);
    EXPECT_FALSE(s->desk().subscriber().has_value());
    EXPECT_FALSE(s->cardGroup->isEnabled());
    EXPECT_FALSE(s->SB1->isEnabled());
}

// The picture of the loaded credit screen on the demo municipality: the
// demo's first card-meter subscription with 500,00 priced and loaded, nothing
// said on the way (a message box would stand in front of the picture).
TEST(CreditScreenPicture, DemoSubscriptionShowsLoaded) {
    mrx::test::TempDatabase demo{mrx::test::TempDatabase::Options{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{mrx::test::testTempRoot() + "/kredi-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, demo.folder())};
    ui::RecordingMessages messages;
    ui::setMessages(&messages);
    session.IBASEAC();
    ASSERT_TRUE(session.connected());
    TFRMKREDIGIR screen(session, Make::Manas, {});
    screen.showLoadedPicture(15001);
    ui::setMessages(nullptr);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(" | ").toStdString();
    EXPECT_TRUE(screen.desk().loaded());
    EXPECT_EQ(screen.STABNO->text(), QStringLiteral("15001"));
    EXPECT_EQ(screen.STKART->text(), screen.STAKART->text());
    EXPECT_FALSE(screen.LLITRE->text().isEmpty());
    EXPECT_TRUE(screen.SB6->isEnabled());
    // No unit price on a Manas card: neither the value nor its caption.
    for (auto* label : screen.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->isVisibleTo(&screen) && label->text().contains(QStringLiteral("Birim Fiyat")))
            << label->text().toStdString();
    }
}


// Whatever is typed or pasted into the money and volume fields, pricing it
// loads nothing, writes nothing and shows no raw database error.
TEST_F(CreditScreen, HostileTextInTheEntryFieldsWritesNothing) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    read(*s);
    ASSERT_TRUE(s->desk().subscriber().has_value()) << messages.shown().join(" | ").toStdString();
    for (QLineEdit* field : {s->ETUT, s->ETON}) {
        const QByteArray name = field->objectName().toLatin1();
        mrx::test::expectNothingWritten(db.db(), messages, name.constData(), [&](const QString& value) {
            for (const bool pasted : {false, true}) {
                s->ETUT->clear();
                s->ETON->clear();
                if (pasted) {
                    QGuiApplication::clipboard()->setText(value);
                    field->paste();
                } else {
                    // Key by key, as a keyboard of any layout sends them.
                    for (const QChar c : value.left(40)) {
                        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                        QApplication::sendEvent(field, &press);
                    }
                }
                // Only what the field's rules accept stands in it.
                EXPECT_TRUE(entryTextAccepted(field->text())) << field->text().left(40).toStdString();
                s->SpeedButton3Click();
                EXPECT_FALSE(s->desk().loaded());
            }
        });
    }
}
}  // namespace
}  // namespace mrx::water::test

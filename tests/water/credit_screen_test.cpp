// The card credit screen of each make on a simulated reader and a real
// database: read, choose, price 50,00, load, record and print; and the
// failures in between that must lose neither money nor water.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "admin/receipt_layout.h"
#include "data/statement.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"
#include "water/cardlib/sim_card.h"
#include "water/screens/frm_kredigir.h"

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
        // The cashier picks subscription 56 in the chooser.
        registry.add(QStringLiteral("TFRMSUCHZLST"), [](QWidget*, const ui::ScreenContext& c) {
            if (c.answer) c.answer->insert(QStringLiteral("ABONENO"), 56);
            return 1;
        });
    }

    // A subscriber card of the make holding `main` in the reader.
    void insertCard(Make make, const QString& main = QStringLiteral("0")) {
        const auto name = reader.createBlankCard(make, QStringLiteral("900001"));
        ASSERT_TRUE(name.has_value());
        const QString path = QDir(cards.path()).filePath(*name);
        auto card = *cardlib::sim::readCardFile(path);
        card.meterNo = QStringLiteral("5678");
        card.subscriberNo = QStringLiteral("56");
        card.type = make == Make::Manas ? QStringLiteral("N") : QStringLiteral("1");
        card.main = main;
        card.unitPrice = QStringLiteral("2.00");
        ASSERT_TRUE(cardlib::sim::writeCardFile(path, card));
        ASSERT_TRUE(reader.insertCard(*name));
    }

    std::unique_ptr<TFRMKREDIGIR> screen(Make make) {
        CreditScreenLinks links;
        links.pause = [] {};
        links.hook = hook;
        links.pendingFile = QDir(cards.path()).filePath(QStringLiteral("pending.txt"));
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

    // Read, 50,00 priced and loaded.
    void readAndLoad(TFRMKREDIGIR& s) {
        s.SB2Click();
        ASSERT_TRUE(s.desk().subscriber().has_value()) << messages.shown().join(" | ").toStdString();
        s.ETUT->setText(QStringLiteral("50,00"));
        s.SpeedButton3Click();
        ASSERT_TRUE(s.SB1->isEnabled()) << messages.shown().join(" | ").toStdString();
        s.SB1Click();
    }

    int count(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.execute();
        return st.atMostOne() ? st.integer(0) : -1;
    }
    QString text(const char* sql) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        st.execute();
        return st.atMostOne() ? st.text(0) : QString();
    }
    [[nodiscard]] double cardMain() const {
        return reader.insertedCard().value_or(cardlib::sim::SimCard{}).main.toDouble();
    }

    QTemporaryDir cards;
    cardlib::sim::SimReader reader{cards.path()};
    std::shared_ptr<cardlib::sim::SimHook> hook = std::make_shared<cardlib::sim::SimHook>();
    ui::ScreenRegistry registry;
    bool cancelPrinter = false;
    QString receiptText;
};

// The road of a paid sale for each make, ending with its receipt.
TEST_F(CreditScreen, SaleOfEachMakeIsRecordedPaidAndPrinted) {
    struct Case {
        Make make;
        double gained;  // litres on Manas and Euromed cards, lira on Baylan's
    };
    for (const Case c : {Case{Make::Manas, 25000}, Case{Make::Baylan, 50}, Case{Make::Euromed, 25000}}) {
        SCOPED_TRACE(static_cast<int>(c.make));
        execute(db.db(), "DELETE FROM KREDI");
        reader.removeCard();
        insertCard(c.make);
        messages.clear();
        receiptText.clear();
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
        EXPECT_EQ(text("SELECT CAST(SUM(TUTAR) AS VARCHAR(20)) FROM TAHAK WHERE ACIK='Kredi Yükleme' "
                       "AND THKFISNO=(SELECT MAX(THKFISNO) FROM TAHAK)"),
                  QStringLiteral("50.00"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAHSIL T JOIN KREDI K ON K.THKFISNO>0 WHERE T.ODTUR='N' "
                        "AND T.TUTAR=50 AND T.MAKNO=42 AND K.ACIK='Kredi Yükleme' AND K.TUTAR=50"),
                  1);
        EXPECT_EQ(count("SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), 42);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM WHERE IZLBOLUM='KREDİ YÜKL'"), 1);
        EXPECT_TRUE(receiptText.contains(QStringLiteral("Su Tüketim Ücreti (Kredi)"))) << receiptText.toStdString();
        EXPECT_TRUE(receiptText.contains(QStringLiteral("(Yüklenen Miktar:"))) << receiptText.toStdString();
        execute(db.db(), "DELETE FROM IZLEM");
        execute(db.db(), "DELETE FROM THKTHS");
        execute(db.db(), "DELETE FROM TAHSIL");
        execute(db.db(), "DELETE FROM TAHAK");
        execute(db.db(), "UPDATE VEZNE SET MAKNO=41");
    }
}

TEST_F(CreditScreen, BankPaymentTakesTheNextBankDocumentNumber) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    readAndLoad(*s);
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
    s->SB2Click();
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
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    readAndLoad(*s);
    cancelPrinter = true;
    s->SB6Click();
    EXPECT_EQ(s->tag(), 0);
    EXPECT_TRUE(s->SB7->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TAHAK"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Tahsilatsız Kredi'"), 1);
}

TEST_F(CreditScreen, LeavingAfterALoadKeepsTheUncollectedRowOnly) {
    insertCard(Make::Manas);
    auto s = screen(Make::Manas);
    readAndLoad(*s);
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
    s->SB2Click();
    ASSERT_TRUE(s->SBSIL1->isVisibleTo(s.get()));
    messages.queueAnswer(true);
    s->SBSIL1Click();
    EXPECT_DOUBLE_EQ(cardMain(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KREDI WHERE ACIK='Kredi Silme' AND LITRE=-1500 AND TUTAR=0"), 1);
}

}  // namespace
}  // namespace mrx::water::test

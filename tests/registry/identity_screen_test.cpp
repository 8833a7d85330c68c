/*
 * Tests the identity-query screen TFRMNONAY end to end, against a simulated query program copied
 * into a temporary folder that the session uses as NVIYOL. The fixture logs in with the demo
 * service login and registers the registry screens. `open` then starts a screen through the
 * registry while a polling timer waits for the modal result screen, runs a test body on it once
 * and presses BitBtn2 if the screen is still open. The tests cover handing the answer over,
 * leaving without one, refusals that show a message and no screen, credentials kept out of
 * messages, the caller being disabled while the program runs, a folder without the program, and
 * printing into a file.
 */
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "identity_sim.h"
#include "print/read_back.h"
#include "registry/identity/frm_nonay.h"
#include "registry/registry_screens.h"
#include "support/qt_print.h"
#include "support/print_into_file.h"
#include "support/screen_fixture.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::registry::identity {
namespace {

class IdentityScreenTest : public test::ScreenTest {
protected:
    // setTanim comes before TANIMOKU, so the definitions read there include the demo service
    // login. The ASSERT stops the test early if the simulated program could not be copied into its
    // folder.
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(sim.ready());
        setTanim("NUSR='DEMOKPS', NPAS='Kps.2026'");
        session.TANIMOKU();
        session.settings.NVIYOL = sim.path();
        registerRegistryScreens(screens);
    }
    // Opens TFRMNONAY as a record's "NVI" button does; `body` runs on the
    // result screen, which is left by F6 if still open.
    int open(const QString& number, const QDate& born, const std::function<void(QWidget&)>& body) {
        // screens.open blocks in the screen's modal loop, so a 20 ms timer is the only way the
        // test can reach the result screen while it is up. Every tick checks the active modal
        // widget, and ticks on any other widget do nothing.
        QTimer poll;
        bool seen = false;
        QObject::connect(&poll, &QTimer::timeout, &parent, [&] {
            QWidget* screen = QApplication::activeModalWidget();
            if (!screen || screen->objectName() != QLatin1String("FRMNONAY") || seen) return;
            // The timer keeps firing while the body runs, and `seen` makes sure the body runs only
            // once.
            seen = true;
            body(*screen);
            // This button is F6. A body that already closed the screen, for example through the
            // title bar, skips the click.
            if (screen->isVisible()) test::find<QPushButton>(*screen, "BitBtn2")->click();
        });
        poll.start(20);
        const QVariantMap values = {{"TCKNO", number}, {"DTAR", born}};
        const std::optional<int> tag = screens.open("TFRMNONAY", &parent, {session, 0, values, nullptr, &answer});
        // `shown` stays false when a refusal answers with a message and never opens FRMNONAY. The
        // tag becomes -1 when the registry returns no value.
        shown = seen;
        return tag.value_or(-1);
    }
    QString field(QWidget& screen, const char* name) { return test::find<QLineEdit>(screen, name)->text(); }

    test::SimulatedProgramFolder sim;
    ui::ScreenRegistry screens;
    QWidget parent;
    QVariantMap answer;
    bool shown = false;
};

// BitBtn1 ("Aktar") hands the answer over. The screen's fields are read first and match the
// simulated person: number 32000000100, born 05.03.1970, in KONYA (code 42), with an empty LHATA.
// The tag is 1, and `answer` holds the fields the caller takes over.
TEST_F(IdentityScreenTest, AktarHandsTheAnswerOver) {
    QStringList seen;
    const int tag = open(test::kWithAddress, QDate(1970, 3, 5), [&](QWidget& s) {
        seen << field(s, "STTCKNO") << field(s, "STAD") << field(s, "STSOYAD") << field(s, "STDTAR")
             << field(s, "STIKIL") << field(s, "STIKILKOD") << s.findChild<QLabel*>("LHATA")->text();
        test::find<QPushButton>(s, "BitBtn1")->click();
    });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(seen, QStringList({"32000000100", "AHMET", "YILMAZ", "05.03.1970", "KONYA", "42", ""}));
    EXPECT_EQ(answer.value("ADI"), "AHMET");
    EXPECT_EQ(answer.value("SOYADI"), "YILMAZ");
    EXPECT_EQ(answer.value("DTAR"), QDate(1970, 3, 5));
    EXPECT_EQ(answer.value("MHALI"), "1");
    EXPECT_EQ(answer.value("CINS"), "E");
    EXPECT_EQ(answer.value("EMAH"), "YAZIR");
    // The schema's district list is empty: Konya's district is not in it,
    // and the district stored for the old province goes.
    EXPECT_TRUE(answer.contains("EILCE"));
    EXPECT_TRUE(answer.value("EILCE").isNull());
    // AILE is not handed over at all, unlike EILCE, which is present but null.
    EXPECT_FALSE(answer.contains("AILE"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|');
}

TEST_F(IdentityScreenTest, VazgecAndTheTitleBarGiveNothing) {
    // The empty body leaves the screen open, so the poll presses F6. The screen was shown, and the
    // tag is 0 with nothing in `answer`.
    EXPECT_EQ(open(test::kWithAddress, QDate(1970, 3, 5), [](QWidget&) {}), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(answer.isEmpty());
    const int tag = open(test::kWithoutAddress, QDate(1985, 11, 21), [&](QWidget& s) {
        EXPECT_EQ(s.findChild<QLabel*>("LHATA")->text(), "Kişinin adres kaydı bulunamadı.");
        EXPECT_EQ(field(s, "STIKIL"), "");
        // Closing through the title bar hides the screen, so the poll does not press F6
        // afterwards. This still gives tag 0 and no answer.
        s.close();
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(tag, 0);
    EXPECT_TRUE(answer.isEmpty());
}

// One refusal case: the service user to set, the number and birth date to query, and the single
// message expected. `why` labels failures.
struct RefusedCase {
    const char* why;
    QString nusr;
    QString number;
    QDate born;
    QString message;
};

TEST_F(IdentityScreenTest, RefusalsAndErrorsOpenNoResultScreen) {
    const QDate born(1970, 3, 5);
    const RefusedCase cases[] = {
        {"no service login", "", test::kWithAddress, born, kNoServiceLogin},
        {"no number", "DEMOKPS", " ", born, kNoIdentityNumber},
        {"10 digits", "DEMOKPS", "3200000010", born, kBadIdentityNumber},
        {"no date of birth", "DEMOKPS", test::kWithAddress, QDate(), kNoBirthDate},
        {"HK1:1 shows the program's text", "DEMOKPS", test::kUnknown, born, "Kimlik numarası bulunamadı."},
        {"an answer for another number", "DEMOKPS", test::faultNumber(3), born, kOtherPerson},
    };
    for (const RefusedCase& c : cases) {
        // NUSR is set on every pass, so only the first case runs without a service login.
        // messages.clear keeps each case's check to its own message.
        session.definitions.NUSR = c.nusr;
        messages.clear();
        EXPECT_EQ(open(c.number, c.born, [](QWidget&) {}), 0) << c.why;
        EXPECT_FALSE(shown) << c.why;
        EXPECT_EQ(messages.shown(), QStringList({c.message})) << c.why;
        EXPECT_TRUE(answer.isEmpty()) << c.why;
    }
}

TEST_F(IdentityScreenTest, CredentialsAreNeverShown) {
    // A wrong password gives exactly one message. Neither the password nor the user name may
    // appear in it.
    session.definitions.NPAS = "YanlisSifre";
    EXPECT_EQ(open(test::kWithAddress, QDate(1970, 3, 5), [](QWidget&) {}), 0);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_FALSE(messages.last().contains("YanlisSifre"));
    EXPECT_FALSE(messages.last().contains("DEMOKPS"));
}

TEST_F(IdentityScreenTest, CallerIsDisabledWhileTheProgramRuns) {
    // runIdentityCheck is called directly with its own ProcessIdentityQuery, and the fault number
    // 6 case ends with kTimedOut. The timer at 300 ms samples whether `parent` is enabled while
    // the check is still running.
    ProcessIdentityQuery query(sim.path(), 800);
    std::optional<bool> enabledMeanwhile;
    QTimer::singleShot(300, &parent, [&] { enabledMeanwhile = parent.isEnabled(); });
    const QVariantMap values = {{"TCKNO", test::faultNumber(6)}, {"DTAR", QDate(1970, 3, 5)}};
    EXPECT_EQ(runIdentityCheck(&parent, {session, 0, values, nullptr, &answer}, query, &answer), 0);
    ASSERT_TRUE(enabledMeanwhile.has_value());
    EXPECT_FALSE(*enabledMeanwhile);
    // Once the check returns, the caller is enabled again.
    EXPECT_TRUE(parent.isEnabled());
    EXPECT_EQ(messages.shown(), QStringList({kTimedOut}));
}

TEST_F(IdentityScreenTest, NoProgramInTheFolder) {
    // `dir` holds no copy of the program, so starting it fails with kNotStarted and no screen
    // opens.
    session.settings.NVIYOL = dir.path();
    EXPECT_EQ(open(test::kWithAddress, QDate(1970, 3, 5), [](QWidget&) {}), 0);
    EXPECT_EQ(messages.shown(), QStringList({kNotStarted}));
}

class IdentityPrintTest : public IdentityScreenTest {
protected:
    void SetUp() override {
        // ONIZ is set before the base SetUp runs its own setTanim and TANIMOKU. Report output goes
        // to `printer`, which writes into a file in a temporary folder.
        setTanim("ONIZ='H'");
        IdentityScreenTest::SetUp();
        printer.file = out.filePath("nonay.pdf");
        ui::setReportOutput(&printer);
    }
    // Report output is reset so that later tests do not print into this fixture's printer.
    void TearDown() override { ui::setReportOutput(nullptr); }
    // "Yazdır" on the answer of the person with an address; the screen is
    // left by F6 afterwards.
    void printAnswer() {
        const int tag = open(test::kWithAddress, QDate(1970, 3, 5), [&](QWidget& s) {
            // BitBtn3 ("Yazdır") prints but keeps the screen open. The poll then leaves it by F6,
            // which gives tag 0. Exactly one printer setup is expected.
            test::find<QPushButton>(s, "BitBtn3")->click();
            EXPECT_TRUE(s.isVisible());
        });
        EXPECT_EQ(tag, 0);
        EXPECT_EQ(printer.setUps, 1);
    }
    QTemporaryDir out;
    test::PrintIntoFile printer;
};

TEST_F(IdentityPrintTest, YazdirPrintsTheShownAnswer) {
    printAnswer();
    QFile pdf(printer.file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The page texts are joined and tabs become blanks, so that fragments such as "12 / 3" match
    // however the PDF separated them.
    const QString text = print::testing::pdfPageTexts(pdf.readAll()).join('\n').replace('\t', ' ');
    for (const char* expected : {"KİMLİK BİLGİLERİ", "AHMET YILMAZ", "05.03.1970", "ADRES BİLGİLERİ", "ATATÜRK CADDESİ",
                                 "12 / 3"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << '\n' << text;
    }
}

TEST_F(IdentityPrintTest, NoPrinterChosenPrintsNothing) {
    // Even with no printer chosen, printAnswer still expects one setup. Only the PDF file must be
    // missing.
    printer.chosen = false;
    printAnswer();
    EXPECT_FALSE(QFile::exists(printer.file));
}

}  // namespace
}  // namespace mrx::registry::identity

/*
 * Tests the identity query in its stages. refuseRequest checks the inputs in a fixed order, and
 * programArguments builds the command line. ProcessIdentityQuery runs the program from a folder
 * with a time limit and reads its answer file. readAnswer and readAnswerFile parse that
 * code-page-1254 file and reject stale, foreign, garbled or short ones. transferValues turns an
 * answer into record column values, checking districts against ILCE. Finally, QRNONAY lays an
 * answer out as a one-page report.
 */
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "identity_sim.h"
#include "common/win1254.h"
#include "data/statement.h"
#include "print/report_pages.h"
#include "registry/identity/identity_report.h"
#include "registry/identity/identity_transfer.h"
#include "support/qt_print.h"

namespace mrx::registry::identity {
namespace {

using test::faultNumber;

// ---- The checks before a query, in their order.

struct RefusalCase {
    const char* why;
    QString user;
    QString number;
    QDate born;
    QString message;  // empty: the query may run
};

// The order shows in the cases. A missing login wins even when the number and date are missing
// too. A malformed number such as "123" wins over a missing date. Blanks around the number are
// trimmed, but a blank inside it makes the number bad.
TEST(IdentityRequestTest, ChecksInTheirOrder) {
    const QDate born(1970, 3, 5);
    const RefusalCase cases[] = {
        {"no service login comes before everything", "", "", QDate(), kNoServiceLogin},
        {"blank service login", "  ", "32000000100", born, kNoServiceLogin},
        {"no number", "U", "", born, kNoIdentityNumber},
        {"only blanks", "U", "   ", QDate(), kNoIdentityNumber},
        {"10 digits", "U", "3200000010", born, kBadIdentityNumber},
        {"12 digits", "U", "320000001000", born, kBadIdentityNumber},
        {"11 characters, one a letter", "U", "3200000010A", born, kBadIdentityNumber},
        {"11 characters with a blank inside", "U", "32000 00100", born, kBadIdentityNumber},
        {"number before the date", "U", "123", QDate(), kBadIdentityNumber},
        {"no date of birth", "U", "32000000100", QDate(), kNoBirthDate},
        {"blanks around 11 digits are trimmed", "U", " 32000000100 ", born, ""},
    };
    for (const RefusalCase& c : cases) {
        const std::optional<RequestRefusal> r = refuseRequest(c.user, c.number, c.born);
        // No refusal is compared as an empty message, matching the cases where the query may run.
        EXPECT_EQ(r ? r->message : QString(), c.message) << c.why;
    }
}

TEST(IdentityRequestTest, ArgumentsCarryTheDateWithoutLeadingZeros) {
    const IdentityRequest request{"U", "P", "32000000100", QDate(1970, 3, 5)};
    // The date goes as day, month and year with no leading zeros, so 5 March 1970 becomes "5",
    // "3", "1970".
    EXPECT_EQ(programArguments(request), QStringList({"U", "P", "32000000100", "5", "3", "1970"}));
}

// An empty folder falls back to the Windows folder on Windows and to nothing elsewhere. Blanks
// around a given folder are trimmed.
TEST(IdentityRequestTest, EmptyFolderMeansNoProgramHere) {
#ifdef Q_OS_WIN
    EXPECT_EQ(programFolder(""), "C:\\Windows");
#else
    EXPECT_EQ(programFolder(""), "");
#endif
    EXPECT_EQ(programFolder(" /opt/nvi "), "/opt/nvi");
}

// ---- The query through the real process and the simulated program.

struct QueryCase {
    const char* why;
    QString number;
    QDate born;
    QString message;  // empty: found
    // The defaults let refused cases leave out the fields that are only checked when a person is
    // found.
    QString surname = {};
    QString errorLine = {};
    QString province = {};
};

// Each test gets its own simulated program folder, and SetUp aborts the test if that folder could
// not be set up. ask builds a fresh query each time with the service user.
class IdentityProcessTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.ready()); }
    IdentityOutcome ask(const QString& number, const QDate& born, const QString& password = test::kServicePassword,
                        int timeoutMs = kDefaultTimeoutMs) {
        ProcessIdentityQuery query(sim.path(), timeoutMs);
        return query.ask({test::kServiceUser, password, number, born});
    }
    test::SimulatedProgramFolder sim;
};

TEST_F(IdentityProcessTest, OneRowPerAnswer) {
    // Each faultNumber(n) is a number for which the simulated program misbehaves as the case's
    // text says.
    const QueryCase cases[] = {
        // The simulated program takes "5" "3" "1970" only: "05" or a wrong
        // order gives no person.
        {"found, with an address", test::kWithAddress, QDate(1970, 3, 5), "", "YILMAZ", "", "KONYA"},
        {"found, address error HK2:1", test::kWithoutAddress, QDate(1985, 11, 21), "", "DEMİR",
         "Kişinin adres kaydı bulunamadı.", ""},
        {"HK1:1: unknown number", test::kUnknown, QDate(1970, 3, 5), "Kimlik numarası bulunamadı."},
        {"HK1:1: date of birth not the person's", test::kWithAddress, QDate(1970, 3, 6), "Doğum tarihi uyuşmuyor."},
        {"no answer file", faultNumber(1), QDate(1970, 3, 5), kNoAnswerFile},
        {"a stale answer file, dated before the request", faultNumber(2), QDate(1970, 3, 5), kNoAnswerFile},
        {"an answer for another number", faultNumber(3), QDate(1970, 3, 5), kOtherPerson},
        {"a garbled first line", faultNumber(4), QDate(1970, 3, 5), kAnswerUnreadable},
        {"a truncated file", faultNumber(5), QDate(1970, 3, 5), kAnswerUnreadable},
    };
    for (const QueryCase& c : cases) {
        const IdentityOutcome out = ask(c.number, c.born);
        EXPECT_EQ(out.message, c.message) << c.why;
        // Refused cases stop at the message. Found ones must also carry the number, the surname,
        // the parsed date, the address error line and the province.
        if (!c.message.isEmpty()) continue;
        EXPECT_EQ(out.answer.TCKNO, c.number) << c.why;
        EXPECT_EQ(out.answer.STSOYAD, c.surname) << c.why;
        EXPECT_EQ(out.answer.DTAR, c.born) << c.why;
        EXPECT_EQ(out.answer.LHATA, c.errorLine) << c.why;
        EXPECT_EQ(out.answer.STIKIL, c.province) << c.why;
    }
}

TEST_F(IdentityProcessTest, FoundAnswerReadWhole) {
    const IdentityOutcome out = ask(test::kWithAddress, QDate(1970, 3, 5));
    ASSERT_TRUE(out.found()) << out.message;
    const IdentityAnswer& a = out.answer;
    // STDTAR keeps the date as the program wrote it, "05/03/1970", while DTAR holds the parsed
    // date.
    EXPECT_EQ(QStringList({a.STAD, a.STSOYAD, a.STBABA, a.STANA, a.STMHAL, a.STDTAR, a.STCINS, a.STDYER}),
              QStringList({"AHMET", "YILMAZ", "MUSTAFA", "FATMA", "Evli", "05/03/1970", "Erkek", "KONYA"}));
    EXPECT_EQ(QStringList({a.STIKIL, a.STIKILKOD, a.STIKILCE, a.STIKILCEKOD, a.STIKMAH, a.STIKMAHKOD, a.STIKCSOK,
                           a.STIKCSKOD, a.STDKAPI, a.STICKAPI}),
              QStringList({"KONYA", "42", "SELÇUKLU", "1", "YAZIR", "1204", "ATATÜRK CADDESİ", "5501", "12", "3"}));
    EXPECT_EQ(a.LHATA, "");
    // The answer file has no register of origin.
    EXPECT_EQ(a.STAILE + a.STBIREY + a.STMAHKOY + a.STCILT + a.STIL + a.STILKD + a.STILCE + a.STILCEKD, "");
}

TEST_F(IdentityProcessTest, WrongCredentialsGiveTheProgramsError) {
    const IdentityOutcome out = ask(test::kWithAddress, QDate(1970, 3, 5), "yanlis");
    // With a wrong password, the program's own error text comes through as the outcome message.
    EXPECT_EQ(out.message, "Kullanıcı adı veya şifre hatalı.");
}

TEST_F(IdentityProcessTest, ProgramThatDoesNotEndIsKilledAtTheTimeOut) {
    QElapsedTimer clock;
    clock.start();
    // faultNumber(6) makes the program never end. The lower bound shows the query waited the full
    // 700 ms, and the upper bound shows it killed the program rather than waiting for it.
    const IdentityOutcome out = ask(faultNumber(6), QDate(1970, 3, 5), test::kServicePassword, 700);
    EXPECT_EQ(out.message, kTimedOut);
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_LT(clock.elapsed(), 15'000);  // the program sleeps ten minutes unless killed
}

TEST_F(IdentityProcessTest, NoProgramFileMeansNotStarted) {
    QTemporaryDir empty(test::testTempRoot() + "/nvi-empty-XXXXXX");
    // An empty folder, a folder without the program and a relative folder all end as not started.
    for (const QString& folder : {QString(), empty.path(), QStringLiteral("relative/folder")}) {
        ProcessIdentityQuery query(folder, 5000);
        EXPECT_EQ(query.ask({"U", "P", test::kWithAddress, QDate(1970, 3, 5)}).message, kNotStarted) << folder;
    }
}

TEST_F(IdentityProcessTest, ProgramFileThatCannotRunMeansNotStarted) {
    QTemporaryDir folder(test::testTempRoot() + "/nvi-bad-XXXXXX");
    // A file with the program's name but no runnable content cannot be started.
    QFile program(QDir(folder.path()).filePath(kProgramFileName));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("not a program");
    program.close();
    ProcessIdentityQuery query(folder.path(), 5000);
    EXPECT_EQ(query.ask({"U", "P", test::kWithAddress, QDate(1970, 3, 5)}).message, kNotStarted);
}

// ---- The answer file read on its own.

QByteArray answerFile(const QStringList& lines) { return toWin1254(lines.join("\r\n") + "\r\n"); }

// This is the found layout: status "HK1:0", a blank line, the number, name, surname, father,
// mother, marital status, birth date, sex, birthplace and address status "HK2:0". Filler lines pad
// it to kAnswerLines so it is not read as truncated. The date "1/2/1960/ek" is day 1, month 2,
// with only four characters taken after the second slash.
QStringList foundLines(const QString& number) {
    QStringList l = {"HK1:0", "", number, "ALİ", "ŞAHİN", "ÖMER", "GÜL", "Evli", "1/2/1960/ek", "Erkek", "İZMİR",
                     "HK2:0"};
    while (l.size() < kAnswerLines) l << QStringLiteral("x");
    return l;
}

TEST(IdentityAnswerTest, CodePageLettersAndBlanksAroundTheNumber) {
    // Blanks around the number in the file must be trimmed before it is compared with the
    // requested number.
    const QByteArray bytes = answerFile(foundLines(" 11111111100 "));
    ASSERT_TRUE(bytes.contains('\xDE'));  // "Ş" in code page 1254
    const IdentityOutcome out = readAnswer(bytes, "11111111100");
    ASSERT_TRUE(out.found()) << out.message;
    EXPECT_EQ(out.answer.STSOYAD, "ŞAHİN");
    EXPECT_EQ(out.answer.STDYER, "İZMİR");
    EXPECT_EQ(out.answer.DTAR, QDate(1960, 2, 1));  // the year: four characters after the second "/"
}

TEST(IdentityAnswerTest, AddressStatusOtherThanKnownLeavesAddressAndErrorEmpty) {
    QStringList lines = foundLines("11111111100");
    lines[11] = "HK2:9";
    lines[12] = "bir hata";
    const IdentityOutcome out = readAnswer(answerFile(lines), "11111111100");
    ASSERT_TRUE(out.found());
    EXPECT_EQ(out.answer.STIKIL + out.answer.STDKAPI + out.answer.LHATA, "");
}

TEST(IdentityAnswerTest, ErrorStatusWithoutTextIsUnreadable) {
    // An error status needs a message on the next line, so a file with only "HK1:1" is unreadable.
    // The status line itself is trimmed, and empty bytes are unreadable too.
    EXPECT_EQ(readAnswer(answerFile({"HK1:1"}), "11111111100").message, kAnswerUnreadable);
    EXPECT_EQ(readAnswer(answerFile({" HK1:1 ", "Servis hatası"}), "11111111100").message, "Servis hatası");
    EXPECT_EQ(readAnswer(QByteArray(), "11111111100").message, kAnswerUnreadable);
}

TEST(IdentityAnswerTest, StaleFileIsRejectedFreshOneRead) {
    QTemporaryDir dir(test::testTempRoot() + "/nvi-file-XXXXXX");
    const QString path = QDir(dir.path()).filePath(kAnswerFileName);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(answerFile(foundLines("11111111100")));
    file.close();
    // The file was written just before now and still counts as fresh. A file dated 60 s earlier is
    // rejected with the same message as a missing file.
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_TRUE(readAnswerFile(path, "11111111100", now).found());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(readAnswerFile(path, "11111111100", now).message, kNoAnswerFile);
    EXPECT_EQ(readAnswerFile(path + ".yok", "11111111100", now).message, kNoAnswerFile);
}

// ---- The transfer into the record.

class IdentityTransferTest : public testing::Test {
protected:
    // District 1 is stored under both province 42 and province 06, so the tests show districts are
    // looked up within their province. The commit lets each transfer's own transaction see these
    // rows.
    void SetUp() override {
        data::Transaction tr(db.db());
        data::executeImmediate(tr, "INSERT INTO ILCE (ILCEKOD,ILKOD,ILCE) VALUES (1,'42','Selçuklu')");
        data::executeImmediate(tr, "INSERT INTO ILCE (ILCEKOD,ILKOD,ILCE) VALUES (1,'06','Çankaya')");
        tr.commit();
    }
    // Each call opens its own transaction for the district lookups.
    QVariantMap transfer(const IdentityAnswer& a) {
        data::Transaction tr(db.db());
        return transferValues(a, tr);
    }
    test::TempDatabase db;
};

// The base answer has province 42 and district 1, which SetUp's ILCE rows contain.
IdentityAnswer person() {
    IdentityAnswer a;
    a.STAD = "AHMET";
    a.STSOYAD = "YILMAZ";
    a.STBABA = "MUSTAFA";
    a.STANA = "FATMA";
    a.STMHAL = "Evli";
    a.DTAR = QDate(1970, 3, 5);
    a.STCINS = "Erkek";
    a.STDYER = "KONYA";
    a.STIKILKOD = "42";
    a.STIKILCEKOD = "1";
    a.STIKMAH = "YAZIR";
    a.STIKCSOK = "ATATÜRK CADDESİ";
    a.STDKAPI = "12";
    a.STICKAPI = "3";
    return a;
}

struct TransferCase {
    const char* why;
    std::function<void(IdentityAnswer&)> change;
    const char* column;
    QVariant expected;  // invalid: the column is left out
};

TEST_F(IdentityTransferTest, TransferTable) {
    // The marital texts Evli, Bekar, Boşanmış and Dul map to 1 to 4 after trimming, but matching
    // is case-sensitive, so "evli" is left out. A province code is padded to two digits, so "6"
    // becomes "06"; a three-digit code is dropped.
    const TransferCase cases[] = {
        {"Evli", [](IdentityAnswer&) {}, "MHALI", "1"},
        {"Bekar", [](IdentityAnswer& a) { a.STMHAL = "Bekar"; }, "MHALI", "2"},
        {"Boşanmış", [](IdentityAnswer& a) { a.STMHAL = "Boşanmış"; }, "MHALI", "3"},
        {"Dul, blanks around", [](IdentityAnswer& a) { a.STMHAL = " Dul "; }, "MHALI", "4"},
        {"another text leaves MHALI as stored", [](IdentityAnswer& a) { a.STMHAL = "evli"; }, "MHALI", QVariant()},
        {"Erkek", [](IdentityAnswer&) {}, "CINS", "E"},
        {"Kadın", [](IdentityAnswer& a) { a.STCINS = "Kadın"; }, "CINS", "K"},
        {"surname cut to 25", [](IdentityAnswer& a) { a.STSOYAD = "KARAHASANOĞULLARI ÇELİKKANAT"; }, "SOYADI",
         "KARAHASANOĞULLARI ÇELİKKA"},
        {"place of birth cut to 20", [](IdentityAnswer& a) { a.STDYER = "AFYONKARAHİSAR ŞUHUT"; }, "DYER",
         "AFYONKARAHİSAR ŞUHUT"},
        {"flat cut to 2", [](IdentityAnswer& a) { a.STICKAPI = "145"; }, "EDAIRE", "14"},
        {"empty father's name keeps the stored one", [](IdentityAnswer& a) { a.STBABA = "  "; }, "BABA", QVariant()},
        {"empty register of origin keeps the stored family", [](IdentityAnswer&) {}, "AILE", QVariant()},
        {"empty register of origin keeps the stored province", [](IdentityAnswer&) {}, "ILKOD", QVariant()},
        {"register of origin when given", [](IdentityAnswer& a) { a.STCILT = "12"; }, "CILT", "12"},
        {"no date keeps the stored one", [](IdentityAnswer& a) { a.DTAR = QDate(); }, "DTAR", QVariant()},
        {"the date", [](IdentityAnswer&) {}, "DTAR", QDate(1970, 3, 5)},
        {"province 42", [](IdentityAnswer&) {}, "EIL", "42"},
        {"province 6 padded", [](IdentityAnswer& a) { a.STIKILKOD = "6"; }, "EIL", "06"},
        {"province of three digits left out", [](IdentityAnswer& a) { a.STIKILKOD = "100"; }, "EIL", QVariant()},
        {"district of that province", [](IdentityAnswer&) {}, "EILCE", 1},
        {"district of that province, padded province", [](IdentityAnswer& a) { a.STIKILKOD = "6"; }, "EILCE", 1},
        {"register-of-origin province padded", [](IdentityAnswer& a) { a.STILKD = "6"; a.STILCEKD = "1"; }, "ILKOD",
         "06"},
    };
    for (const TransferCase& c : cases) {
        IdentityAnswer a = person();
        c.change(a);
        const QVariantMap values = transfer(a);
        // Both the value and the presence are checked, because a left-out column and a column set
        // to null mean different things, as the next test shows.
        EXPECT_EQ(values.value(c.column), c.expected) << c.why;
        EXPECT_EQ(values.contains(c.column), c.expected.isValid()) << c.why;
    }
}

// A province copied in without a district its list holds for it clears the
// district: the one stored belongs to the province the record had.
TEST_F(IdentityTransferTest, AProvinceWithoutItsDistrictClearsTheDistrict) {
    const struct {
        const char* why;
        std::function<void(IdentityAnswer&)> change;
        const char* column;
    } cases[] = {
        {"home district not of that province", [](IdentityAnswer& a) { a.STIKILCEKOD = "9"; }, "EILCE"},
        {"home district not given", [](IdentityAnswer& a) { a.STIKILCEKOD.clear(); }, "EILCE"},
        {"register-of-origin district not of that province",
         [](IdentityAnswer& a) { a.STILKD = "42"; a.STILCEKD = "7"; }, "ILCE"},
    };
    for (const auto& c : cases) {
        IdentityAnswer a = person();
        c.change(a);
        const QVariantMap values = transfer(a);
        EXPECT_TRUE(values.contains(c.column)) << c.why;
        EXPECT_TRUE(values.value(c.column).isNull()) << c.why;
    }
}

TEST_F(IdentityTransferTest, WidthsAreTheColumnsOfTheSchema) {
    const char* const columns[][2] = {{"SICIL", "ADI"},   {"SICIL", "SOYADI"}, {"SICIL", "BABA"},
                                      {"KIMLIK", "ANA"},  {"KIMLIK", "CINS"},  {"KIMLIK", "DYER"},
                                      {"KIMLIK", "MHALI"}, {"KIMLIK", "AILE"}, {"KIMLIK", "SIRA"},
                                      {"KIMLIK", "MAH"},  {"KIMLIK", "CILT"},  {"KIMLIK", "ILKOD"},
                                      {"ADRES", "EIL"},   {"ADRES", "EMAH"},   {"ADRES", "ECAD"},
                                      {"ADRES", "EKAPI"}, {"ADRES", "EDAIRE"}};
    data::Transaction tr(db.db());
    data::Statement st(tr, "SELECT F.RDB$CHARACTER_LENGTH N FROM RDB$RELATION_FIELDS R "
                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE "
                           "WHERE R.RDB$RELATION_NAME=:T AND R.RDB$FIELD_NAME=:C");
    for (const auto& c : columns) {
        // The statement is rebound and closed for each column so it can be run again.
        st.bind("T", c[0]).bind("C", c[1]);
        st.one();
        EXPECT_EQ(transferWidth(QLatin1String(c[1])), st.integer("N")) << c[0] << '.' << c[1];
        st.close();
    }
}

// ---- QRNONAY as its page model.

TEST(IdentityReportTest, TwoBlocksOnOnePortraitPage) {
    IdentityAnswer a = person();
    a.TCKNO = "32000000100";
    a.STIKIL = "KONYA";
    a.STIKKOY = "";
    a.STDKAPI = "12";
    const print::Report report = QRNONAY(a, {"Demo Belediyesi", {}, "AYILMAZ", QDateTime(QDate(2026, 12, 13), QTime(9, 0))});
    const print::ReportPages pages(report);
    // The whole answer fits on one portrait page.
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_LT(pages.pageWidth(), pages.pageHeight());
    QStringList groups;
    // Each group header band gives one block caption.
    for (const print::Band* band : pages.bandsOn(0, print::BandKind::GroupHeader)) {
        groups << print::ReportPages::textsOf(*band).join('|');
    }
    EXPECT_EQ(groups, QStringList({"KİMLİK BİLGİLERİ", "ADRES BİLGİLERİ"}));
    QStringList lines;
    for (const print::Band* band : pages.bandsOn(0, print::BandKind::Detail)) {
        lines << print::ReportPages::textsOf(*band).join('|');
    }
    // The report has twenty detail lines. Empty values add no text, so a line such as "Aile /
    // Birey Sıra No" shows only its caption, and an empty village leaves just "Köyü".
    ASSERT_EQ(lines.size(), 20);
    // Empty values print nothing; the captions stand as they are.
    EXPECT_EQ(lines[0], "T.C.Kimlik No|32000000100");
    EXPECT_EQ(lines[1], "Adı Soyadı|AHMET YILMAZ");
    EXPECT_EQ(lines[4], "Doğum Tarihi|05.03.1970");
    EXPECT_EQ(lines[6], "Cinsiyeti|Erkek");
    EXPECT_EQ(lines[7], "Medeni Hali|Evli");
    EXPECT_EQ(lines[8], "Aile / Birey Sıra No");
    EXPECT_EQ(lines[12], "İlçe Kodu / lçesi ");
    EXPECT_EQ(lines[13], "İli|KONYA|42");
    EXPECT_EQ(lines[16], "Köyü");
    // The outer and inner door numbers share one cell, joined by " / ".
    EXPECT_EQ(lines[19], "Dış Kapı / İç Kapı|12 / 3");
}

}  // namespace
}  // namespace mrx::registry::identity

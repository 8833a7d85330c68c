/*
 * Fills an empty database with a reproducible demo municipality. Every random choice comes from
 * the one seeded Dice in Plan. The rows therefore depend on today and on the order of the plan and
 * write calls: reordering them, or adding a single draw, changes every later name, amount and
 * payment. The plan steps append accruals, lines and collections to the shared Plan, whose
 * counters hand out voucher, line and receipt numbers. numberCollections then orders and numbers
 * the receipts and prices their late fees, after which the writers turn the plan into table rows.
 */
#include "sample/demo.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "common/scramble.h"
#include "data/bulk_insert.h"
#include "sample/demo_accruals.h"
#include "sample/demo_allocation.h"
#include "sample/demo_tickets.h"
#include "sample/demo_restructuring_tk.h"
#include "sample/demo_cards.h"
#include "sample/demo_day.h"
#include "sample/demo_restructuring.h"
#include "sample/demo_desk.h"
#include "sample/demo_enforcement.h"
#include "sample/demo_identity.h"
#include "sample/demo_water.h"
#include "data/generators.h"

// The demo municipality "Akpınar": a registry of persons, companies and public
// bodies, the definitions a desk needs, and a year of accruals of every
// revenue type, part of them collected at the two desks. Everything is built
// in memory first (so that collections can be numbered in date order), then
// written with one prepared statement per table in a single transaction.

namespace mrx::sample {

namespace {

// ---------------------------------------------------------------------------
// Fixed lists

const char* const kMaleNames[] = {
    "Ahmet", "Mehmet", "Mustafa", "Hüseyin", "Hasan", "İbrahim", "İsmail", "Osman",
    "Yusuf", "Ömer", "Ali", "Murat", "Şükrü", "Çağlar", "Gökhan", "Oğuz",
    "Ümit", "Ertuğrul", "Doğan", "Cengiz", "Süleyman", "Bülent", "Gürkan", "Selçuk",
    "Erdoğan", "İlker", "Özgür", "Barış", "Tuğrul", "Kürşat"};
const char* const kFemaleNames[] = {
    "Ayşe", "Fatma", "Emine", "Hatice", "Zeynep", "Elif", "Şule", "Gülşen",
    "Özlem", "Çiğdem", "Ümran", "Büşra", "Şeyma", "İpek", "Gönül", "Nurgül",
    "Sevgül", "Dilek", "Ebru", "Müge", "Tuğba", "Gülay", "Hülya", "Sibel",
    "Nilüfer", "Işıl", "Öznur", "Derya", "Aslı", "Yıldız"};
const char* const kSurnames[] = {
    "Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk",
    "Aydın", "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara",
    "Koç", "Kurt", "Özkan", "Şimşek", "Polat", "Özer", "Güneş", "Erdoğan",
    "Aktaş", "Bulut", "Keskin", "Ünal", "Gündoğdu", "Türkmen", "Uçar", "Gök",
    "Ağaoğlu", "Işık", "Çakır", "Özçelik", "Sarıgül", "Karagöz", "Eroğlu", "Tekin"};
// Company names are kept in capitals, as the trade registry writes them.
const char* const kCompanyNames[] = {
    "DOĞU", "GÜNEŞ", "ÖZGÜR", "ÇAĞDAŞ", "YEŞİL", "IŞIK", "AKPINAR", "ŞAHİNLER",
    "KARDEŞLER", "ÜNAL", "ERGÜN", "BAŞAK"};
const char* const kCompanyTrades[] = {
    "GIDA", "İNŞAAT", "TARIM ÜRÜNLERİ", "OTOMOTİV", "TEKSTİL", "MOBİLYA",
    "AKARYAKIT", "YAPI MALZEMELERİ", "NAKLİYAT", "TURİZM", "SÜT ÜRÜNLERİ", "DEĞİRMENCİLİK"};
const char* const kCompanyForms[] = {"LTD.ŞTİ.", "A.Ş.", "TİC.LTD.ŞTİ.", "SAN.TİC.A.Ş."};
const char* const kPublicBodies[] = {
    "Akpınar Kaymakamlığı", "İlçe Milli Eğitim Müdürlüğü", "İlçe Sağlık Müdürlüğü",
    "Akpınar Devlet Hastanesi", "Atatürk İlkokulu", "Cumhuriyet Ortaokulu",
    "Akpınar Anadolu Lisesi", "İlçe Emniyet Müdürlüğü", "İlçe Jandarma Komutanlığı",
    "Akpınar Müftülüğü", "İlçe Tarım ve Orman Müdürlüğü", "Akpınar Vergi Dairesi",
    "Akpınar Adliyesi", "PTT Akpınar Şubesi", "İlçe Nüfus Müdürlüğü"};
const char* const kBirthPlaces[] = {
    "Akpınar", "Konya", "Ereğli", "Karaman", "Aksaray", "Ankara", "Niğde", "Kayseri",
    "İzmir", "Isparta", "Beyşehir", "Çumra"};
const char* const kApartments[] = {
    "Gül Apt.", "Yıldız Apt.", "Huzur Sitesi", "Çınar Apt.", "Öğretmen Sit.", "Şafak Apt."};
const char* const kQuarters[] = {
    "Cumhuriyet", "Atatürk", "Fatih", "Yenişehir", "Çarşı", "Gültepe", "İstiklal", "Şehitler"};
constexpr int kStreetsPerQuarter = 4;
// kStreetsPerQuarter names per quarter, in quarter order.
const char* const kStreets[] = {
    "Atatürk Caddesi", "İnönü Caddesi", "Gazi Caddesi", "Çiçek Sokak",
    "Güneş Sokak", "Lale Sokak", "Menekşe Sokak", "Şehit Er Ali Sokak",
    "Öğretmenler Caddesi", "Işıklar Sokak", "Değirmen Sokak", "Çınar Sokak",
    "Bağlar Caddesi", "Kuyulu Sokak", "Ilgaz Sokak", "Gül Sokak",
    "Yavuz Selim Caddesi", "Fatih Sokak", "Mimar Sinan Caddesi", "Şair Nedim Sokak",
    "Kızılay Caddesi", "Ulubatlı Sokak", "Pınarbaşı Caddesi", "Dörtyol Sokak",
    "Hürriyet Caddesi", "Söğütlü Sokak", "Karanfil Sokak", "Zambak Sokak",
    "Şehitler Caddesi", "Gazi Osman Paşa Sok.", "Ihlamur Sokak", "Üzüm Sokak"};
// Each quarter's streets sit at kStreetsPerQuarter × quarter + street, so the table must hold
// exactly that many names.
static_assert(std::size(kStreets) == std::size(kQuarters) * kStreetsPerQuarter);

const char* const kOccupations[] = {
    "Memur", "Öğretmen", "Çiftçi", "Esnaf", "Emekli", "Mühendis", "Doktor", "İşçi",
    "Serbest Meslek", "Şoför", "Ev Hanımı", "Öğrenci", "Avukat", "Muhasebeci", "Tüccar"};
constexpr int kFarmer = demo::kFarmerOccupation;  // MESKOD of "Çiftçi"
// The 15th entry of kOccupations, counted from 1, as writeOccupations numbers MESKOD.
constexpr int kTrader = 15;   // MESKOD of "Tüccar"

const char* const kMonthNames[] = {"OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
                                   "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"};

struct Province { const char* code; const char* name; };
const Province kProvinces[] = {
    {"01", "Adana"}, {"06", "Ankara"}, {"07", "Antalya"}, {"16", "Bursa"},
    {"21", "Diyarbakır"}, {"27", "Gaziantep"}, {"34", "İstanbul"}, {"35", "İzmir"},
    {"38", "Kayseri"}, {"42", "Konya"}, {"51", "Niğde"}, {"55", "Samsun"}, {"61", "Trabzon"},
    {"68", "Aksaray"}, {"70", "Karaman"}};

struct District { const char* province; int code; const char* name; };
const District kDistricts[] = {
    {"42", 1, "Selçuklu"}, {"42", 2, "Meram"}, {"42", 3, "Karatay"}, {"42", 4, "Ereğli"},
    {"42", 5, "Akşehir"}, {"42", 6, "Beyşehir"}, {"42", 7, "Seydişehir"}, {"42", 8, "Çumra"},
    {"42", 9, "Ilgın"}, {"42", 10, "Kulu"}, {"42", 11, "Akpınar"},
    {"06", 1, "Çankaya"}, {"06", 2, "Keçiören"}, {"35", 1, "Karşıyaka"}, {"35", 2, "Bornova"},
    {"70", 1, "Merkez"}, {"68", 1, "Merkez"}};
// The demo town's entries in kProvinces and kDistricts; every birth register and address row uses
// them.
constexpr const char* kProvince = "42";
constexpr int kDistrict = 11;
constexpr const char* kTown = "Akpınar";

// Revenue accounts. Codes are unique over all revenue types, because the
// late-fee lookup finds an account by its code alone.
struct Account {
    char tur;
    const char* yhkod;
    const char* name;
    const char* hkod;
    int vatRate;      // percent, 0 when the account bears no VAT
    bool lateFee;     // HESKOD.GEC
    bool fixedRate;   // HESKOD.YOR "1": 0.75 % a month instead of the FAIZ table
};
// Water is booked as it is billed: its codes are receivables ("120."), the
// other revenues are booked when collected.
const Account kAccounts[] = {
    {'1', "01", "Su Satış Geliri", "120.01.01", 10, true, false},
    {'1', "02", "Atık Su Bedeli", "120.01.02", 10, true, false},
    {'1', "03", "Katı Atık Toplama Ücreti", "120.01.03", 20, true, false},
    {'1', "04", "Su Bağlantı Bedeli", "120.01.04", 20, false, false},
    {'1', "05", "Su Abone Depozitosu", "333.01.01", 0, false, false},
    {'2', "11", "Bina Vergisi", "600.02.01", 0, true, false},
    {'2', "12", "Arsa Vergisi", "600.02.02", 0, true, false},
    {'2', "13", "Arazi Vergisi", "600.02.03", 0, true, false},
    {'3', "21", "İşyeri Kira Geliri", "600.03.01", 20, true, false},
    {'3', "22", "Lojman Kira Geliri", "600.03.02", 0, true, false},
    {'3', "23", "Pazar Yeri Tahsis Bedeli", "600.03.03", 20, true, false},
    {'4', "31", "İlan ve Reklam Vergisi", "600.04.01", 0, true, false},
    {'4', "32", "Reklam Panosu Kira Bedeli", "600.04.02", 20, true, false},
    {'5', "41", "Çevre Temizlik V. (Konut)", "600.05.01", 0, true, false},
    {'5', "42", "Çevre Temizlik V. (İşyeri)", "600.05.02", 0, true, false},
    {'6', "51", "İşgal Harcı", "600.06.01", 0, true, false},
    {'6', "52", "İnşaat Ruhsat Harcı", "600.06.02", 0, true, false},
    {'6', "53", "Yapı Kullanma İzin Harcı", "600.06.03", 0, true, false},
    {'6', "54", "Hafriyat Döküm Ücreti", "600.06.04", 20, true, false},
    {'6', "55", "İdari Para Cezası", "600.06.05", 0, true, true},
    {'6', "56", "Kayıt Suret Harcı", "600.06.06", 0, false, false},
    {'7', "61", "Sulama Suyu Bedeli", "600.07.01", 10, true, false},
    {'7', "62", "Sulama Kanalı Bakım Ücreti", "600.07.02", 20, true, false},
};
using demo::kDepositAccount;

// Published monthly late-payment rates, hundredths of a percent.
struct Rate { int year, month, day, hundredths; };
// Must stay in ascending date order, because rateOn keeps the last entry that is not after the
// day.
const Rate kRates[] = {{2019, 11, 1, 160}, {2022, 7, 21, 250}, {2023, 11, 14, 350},
                       {2024, 5, 21, 450}, {2025, 11, 13, 370}};
constexpr int kFixedRate = 75;  // 0.75 % a month

struct Desk { int vezno; const char* name; const char* series; };
// VEZNO runs 1, 2 in table order. numberCollections and writeCollections use it as kDesks[desk −
// 1] and as the index of Plan::lastMakno.
const Desk kDesks[] = {{1, "Merkez Vezne", "A"}, {2, "Su İşleri Veznesi", "B"}};

struct User { int hno; const char* usr; const char* name; const char* title; int desk; };
// Every demo user logs in with this password (stored scrambled, as the suite
// keeps passwords, with the offset of a new installation).
constexpr const char* kDemoPassword = "1234";
// desk 0: allowed at both desks.
const User kUsers[] = {
    {1, "AYILMAZ", "Ayşe Yılmaz", "Veznedar", 1},
    {2, "MCELIK", "Mehmet Çelik", "Veznedar", 0},  // the water desk's cashier, at the demo's desk too
    {3, "SOZTURK", "Şükrü Öztürk", "Tahsilat Şefi", 0},
    {4, "GDOGAN", "Gülşen Doğan", "Mali Hizmetler Müdürü", 0}};

struct Right { int hno; const char* kod; const char* g; const char* k; const char* d; const char* s; };
// Each row grants one user one right code with its four flags. writeUsers also copies the rows of
// user 1 to every extra desk's cashier.
const Right kRights[] = {
    {1, "21", "E", "E", "E", "H"}, {1, "23", "E", "E", "E", "E"}, {1, "24", "E", "E", "H", "H"},
    {1, "50", "E", "E", "E", "E"},
    {2, "21", "E", "E", "E", "H"}, {2, "23", "E", "E", "E", "E"}, {2, "5", "E", "E", "E", "H"},
    {2, "50", "E", "E", "E", "E"},
    {3, "11", "E", "E", "E", "E"}, {3, "18", "E", "E", "E", "E"}, {3, "21", "E", "E", "E", "E"},
    {3, "22", "E", "E", "E", "E"}, {3, "23", "E", "E", "E", "E"}, {3, "24", "E", "E", "E", "E"},
    {3, "42", "E", "E", "E", "E"}, {3, "50", "E", "E", "E", "E"},
    {3, "225", "E", "E", "E", "E"}, {3, "228", "E", "E", "E", "E"}, {3, "60", "E", "E", "E", "E"},
    {3, "241", "E", "E", "E", "E"},
    {3, "218", "E", "E", "E", "E"}, {3, "17", "E", "E", "E", "E"},
    {4, "1", "E", "E", "E", "H"}, {4, "11", "E", "E", "E", "E"}, {4, "18", "E", "E", "E", "E"},
    {4, "21", "E", "E", "E", "E"}, {4, "23", "E", "E", "E", "E"}, {4, "53", "E", "E", "E", "E"},
    {4, "55", "E", "E", "E", "E"}, {4, "60", "E", "E", "E", "E"}};

// ---------------------------------------------------------------------------
// Helpers

using demo::Dice;

using demo::insertSql;

QString utf8(const char* text) { return QString::fromUtf8(text); }

// A one-letter code column.
QString code(char letter) { return QString(QChar::fromLatin1(letter)); }

Money kurus(std::int64_t amount) { return Money::fromKurus(amount); }

// A linear search by YHKOD. A code missing from the table throws data::DbError, and since only the
// planning steps call this, that happens before any transaction is opened.
const Account& account(std::string_view yhkod) {
    for (const Account& a : kAccounts) {
        if (yhkod == a.yhkod) return a;
    }
    throw data::DbError("demo", "unknown account " + std::string(yhkod));
}

// Monthly rate in force on a day, hundredths of a percent.
int rateOn(const QDate& day) {
    // Starting from the oldest rate gives a day before every entry a rate too. For example, 1
    // December 2023 passes the first three entries and yields 350, 3.5 % a month.
    int rate = kRates[0].hundredths;
    for (const Rate& r : kRates) {
        if (QDate(r.year, r.month, r.day) <= day) rate = r.hundredths;
    }
    return rate;
}

QDate notAfter(const QDate& day, const QDate& limit) { return std::min(day, limit); }

// A national identity number with valid check digits.
QString identityNumber(Dice& dice) {
    int d[11];
    // The first digit is never 0.
    d[0] = dice.between(1, 9);
    for (int i = 1; i < 9; ++i) d[i] = dice.between(0, 9);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The tenth digit is seven times the odd-place sum minus the even-place sum, mod 10; the +10
    // keeps it non-negative. The eleventh digit is the sum of the first ten, mod 10. Digits 1 to 9
    // give odd 25 and even 20, so the tenth digit is (175 − 20) mod 10 = 5; the sum is 50, so the
    // eleventh is 0, giving 12345678950.
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i) sum += d[i];
    d[10] = sum % 10;
    QString text;
    for (int digit : d) text += QChar::fromLatin1(static_cast<char>('0' + digit));
    return text;
}

QString taxNumber(Dice& dice) {
    // Ten digits, the first never 0, and no check digit. Uniqueness is left to uniqueNumber.
    QString text = QString::number(dice.between(1, 9));
    for (int i = 1; i < 10; ++i) text += QString::number(dice.between(0, 9));
    return text;
}

// ---------------------------------------------------------------------------
// The registry

using demo::Registrant;

// The registry holds 240 persons (TUR G, TEKSICNO 1–240), 45 companies (T, 241–285) and one public
// body per kPublicBodies name (K, 286–300).
constexpr int kPersons = 240;
constexpr int kCompanies = 45;

std::vector<Registrant> planRegistry(Dice& dice) {
    std::vector<Registrant> people;
    const int total = kPersons + kCompanies + static_cast<int>(std::size(kPublicBodies));
    for (int no = 1; no <= total; ++no) {
        const char tur = no <= kPersons ? 'G' : (no <= kPersons + kCompanies ? 'T' : 'K');
        Registrant r = demo::drawRegistrant(no, tur, dice);
        // Counts the public bodies from 0, so bodyName gives each its own name. For persons and
        // companies the value is negative and never read.
        r.body = no - kPersons - kCompanies - 1;
        people.push_back(r);
    }
    return people;
}

QString streetName(const Registrant& r) {
    return utf8(kStreets[r.quarter * kStreetsPerQuarter + r.street]);
}

// Writes one registry record across SICIL, KIMLIK (persons only) and ADRES through three bulk
// inserts. The dice draws for names, numbers and contact details happen here, so the records take
// their details in the order they are written.
class RegistryRows {
public:
    explicit RegistryRows(data::Transaction& tr)
        : sicil_(tr, "SICIL", {"TEKSICNO", "TUR", "ADI", "SOYADI", "BABA", "KURUM", "TCKNO", "MESKOD"}),
          kimlik_(tr, "KIMLIK", {"TEKSICNO", "ANA", "CINS", "DYER", "DTAR", "MHALI", "DIN", "UY", "KAN",
                                 "ILKOD", "ILCE", "MAH", "CILT", "AILE", "SIRA", "VYER", "VNKOD", "VERTAR"}),
          adres_(tr, "ADRES", {"TEKSICNO", "TEL1", "TEL2", "EMAH", "ECAD", "EAPT", "EKAPI", "EDAIRE",
                               "EIL", "EILCE", "EBELDE", "EPKOD", "IMAH", "ICAD", "IKAPI", "IIL", "IILCE",
                               "IBELDE", "IPKOD"}) {}

    void write(const Registrant& r, Dice& dice, const QDate& today) {
        writeSicil(r, dice);
        if (r.tur == 'G') writeKimlik(r, dice, today);
        writeAddress(r, dice);
    }

    // Called once after the last record: each bulk insert is flushed in turn.
    void flush() {
        for (data::BulkInsert* rows : {&sicil_, &kimlik_, &adres_}) rows->flush();
    }

private:
    void writeSicil(const Registrant& r, Dice& dice) {
        sicil_.bind("TEKSICNO", r.teksicno).bind("TUR", code(r.tur));
        // Persons get drawn names and a check-digit identity number. Every other type gets a body
        // name in KURUM and a ten-digit tax number.
        if (r.tur == 'G') {
            sicil_.bind("ADI", utf8(r.female ? dice.pick(kFemaleNames) : dice.pick(kMaleNames)))
                .bind("SOYADI", utf8(dice.pick(kSurnames)))
                .bind("BABA", utf8(dice.pick(kMaleNames)))
                .bind("KURUM", data::Null{})
                .bind("TCKNO", uniqueNumber(dice, identityNumber));
        } else {
            // Names of bodies go in KURUM; the name columns stay empty, not NULL,
            // so that ADI||' '||SOYADI still yields a text.
            sicil_.bind("ADI", "").bind("SOYADI", "").bind("BABA", data::Null{})
                .bind("KURUM", bodyName(r, dice))
                .bind("TCKNO", uniqueNumber(dice, taxNumber));
        }
        // A MESKOD of 0 or less is written as NULL rather than as a code absent from MESLEK.
        if (r.meskod > 0) {
            sicil_.bind("MESKOD", r.meskod);
        } else {
            sicil_.bind("MESKOD", data::Null{});
        }
        sicil_.execute();
    }

    static QString bodyName(const Registrant& r, Dice& dice) {
        if (r.tur == 'K') {
            // The modulo keeps the index inside the list even for a body number past its end.
            return utf8(kPublicBodies[static_cast<std::size_t>(r.body) % std::size(kPublicBodies)]);
        }
        return utf8(dice.pick(kCompanyNames)) + ' ' + utf8(dice.pick(kCompanyTrades)) + ' ' +
               utf8(dice.pick(kCompanyForms));
    }

    // Identity and tax numbers share one set, so no TCKNO repeats anywhere in the registry. The
    // loop draws again until a number is new, and each retry consumes more dice rolls.
    QString uniqueNumber(Dice& dice, QString (*make)(Dice&)) {
        QString number = make(dice);
        while (!numbers_.insert(number.toStdString()).second) number = make(dice);
        return number;
    }

    void writeKimlik(const Registrant& r, Dice& dice, const QDate& today) {
        // Birth dates fall 18 to 85 years of 365 days before today; register dates fall 100 to
        // 3650 days before today.
        kimlik_.bind("TEKSICNO", r.teksicno)
            .bind("ANA", utf8(dice.pick(kFemaleNames)))
            .bind("CINS", r.female ? "K" : "E")
            .bind("DYER", utf8(dice.pick(kBirthPlaces)))
            .bind("DTAR", today.addDays(-dice.between(18 * 365, 85 * 365)))
            .bind("MHALI", QString::number(dice.between(1, 4)))
            .bind("DIN", "İ")
            .bind("UY", "TC")
            .bind("KAN", QString::number(dice.between(1, 8)))
            .bind("ILKOD", kProvince)
            .bind("ILCE", kDistrict)
            .bind("MAH", utf8(kQuarters[r.quarter]))
            .bind("CILT", QString::number(dice.between(1, 40)))
            .bind("AILE", QString::number(dice.between(1, 900)))
            .bind("SIRA", QString::number(dice.between(1, 30)))
            .bind("VYER", kTown)
            .bind("VNKOD", QString::number(dice.between(1, 4)))
            .bind("VERTAR", today.addDays(-dice.between(100, 3650)));
        kimlik_.execute();
    }

    void writeAddress(const Registrant& r, Dice& dice) {
        const QString quarter = utf8(kQuarters[r.quarter]) + " Mah.";
        const QString door = QString::number(dice.between(1, 120));
        // The mobile number is drawn only when the 70 % chance comes up, otherwise it is left
        // empty. The rolls for its digits are made only in that case, which shifts every later
        // draw.
        adres_.bind("TEKSICNO", r.teksicno)
            .bind("TEL1", QString::asprintf("0332 %03d %02d %02d", dice.between(410, 419),
                                            dice.between(0, 99), dice.between(0, 99)))
            .bind("TEL2", dice.chance(70) ? QString::asprintf("05%02d %03d %02d %02d",
                                                              dice.between(30, 55),
                                                              dice.between(100, 999),
                                                              dice.between(0, 99), dice.between(0, 99))
                                          : QString())
            .bind("EMAH", quarter)
            .bind("ECAD", streetName(r))
            .bind("EAPT", dice.chance(40) ? utf8(dice.pick(kApartments)) : QString())
            .bind("EKAPI", door)
            .bind("EDAIRE", dice.chance(40) ? QString::number(dice.between(1, 12)) : QString())
            .bind("EIL", kProvince)
            .bind("EILCE", kDistrict)
            .bind("EBELDE", kTown)
            .bind("EPKOD", "42500");
        // Bodies are found at their work address.
        const bool work = r.tur != 'G';
        // Persons get empty work fields and NULL for the province, town and postal code. Bodies
        // get their home address repeated as their work address.
        adres_.bind("IMAH", work ? quarter : QString())
            .bind("ICAD", work ? streetName(r) : QString())
            .bind("IKAPI", work ? door : QString())
            .bind("IIL", work ? kProvince : nullptr)
            .bind("IBELDE", work ? kTown : nullptr)
            .bind("IPKOD", work ? "42500" : nullptr);
        if (work) {
            adres_.bind("IILCE", kDistrict);
        } else {
            adres_.bind("IILCE", data::Null{});
        }
        adres_.execute();
    }

    data::BulkInsert sicil_;
    data::BulkInsert kimlik_;
    data::BulkInsert adres_;
    // Every TCKNO drawn so far, identity and tax numbers alike.
    std::set<std::string> numbers_;
};

// ---------------------------------------------------------------------------
// Definitions: places, occupations, accounts, rates, periods

void writePlaces(data::Transaction& tr) {
    data::Statement il(tr, insertSql("IL", {"ILKOD", "ILADI"}));
    for (const Province& p : kProvinces) il.bind("ILKOD", p.code).bind("ILADI", p.name).execute();
    data::Statement ilce(tr, insertSql("ILCE", {"ILCEKOD", "ILKOD", "ILCE"}));
    for (const District& d : kDistricts) {
        ilce.bind("ILCEKOD", d.code).bind("ILKOD", d.province).bind("ILCE", d.name).execute();
    }
    data::Statement mahalle(tr, insertSql("MAHALLE", {"TUR", "MKOD", "MAHALLE"}));
    data::Statement cadde(tr, insertSql("CADDE", {"TUR", "MKOD", "CKOD", "CADDE"}));
    // The water screens list the quarters of revenue type 1, property those of 2.
    for (const char* tur : {"1", "2"}) {
        for (int q = 0; q < static_cast<int>(std::size(kQuarters)); ++q) {
            // MKOD counts quarters from 1, and CKOD counts streets from 1 within their quarter.
            // The quarter at index 2 is therefore MKOD 3, and its streets are kStreets 8 to 11.
            mahalle.bind("TUR", tur).bind("MKOD", q + 1)
                .bind("MAHALLE", utf8(kQuarters[q]) + " Mahallesi").execute();
            for (int s = 0; s < kStreetsPerQuarter; ++s) {
                cadde.bind("TUR", tur).bind("MKOD", q + 1).bind("CKOD", s + 1)
                    .bind("CADDE", kStreets[q * kStreetsPerQuarter + s]).execute();
            }
        }
    }
}

void writeOccupations(data::Transaction& tr) {
    // MESKOD follows table order from 1, the numbering kTrader relies on.
    data::Statement st(tr, insertSql("MESLEK", {"MESKOD", "MESLEK"}));
    int code = 0;
    for (const char* name : kOccupations) st.bind("MESKOD", ++code).bind("MESLEK", name).execute();
}

void writeAccounts(data::Transaction& tr) {
    data::Statement st(tr, insertSql("HESKOD", {"TUR", "YHKOD", "YHADI", "HKOD", "KDV", "KDVOR", "GEC",
                                          "YOR", "GECHES", "KDVHES", "ITUR"}));
    for (const Account& a : kAccounts) {
        // KDV and GEC are "E"/"H" flags, and YOR "1" selects the fixed rate. The late-fee and VAT
        // booking accounts are written only for accounts that have a late fee or VAT; otherwise
        // they are NULL.
        st.bind("TUR", code(a.tur))
            .bind("YHKOD", a.yhkod)
            .bind("YHADI", a.name)
            .bind("HKOD", a.hkod)
            .bind("KDV", a.vatRate > 0 ? "E" : "H")
            .bind("KDVOR", static_cast<double>(a.vatRate))
            .bind("GEC", a.lateFee ? "E" : "H")
            .bind("YOR", a.fixedRate ? "1" : "0")
            .bind("GECHES", a.lateFee ? "600.09.01" : nullptr)
            .bind("KDVHES", a.vatRate > 0 ? "391.01.01" : nullptr)
            // The general-accrual screens list the accounts of kind "2".
            .bind("ITUR", a.tur == '6' ? "2" : "1")
            .execute();
    }
}

void writeRates(data::Transaction& tr) {
    data::Statement st(tr, insertSql("FAIZ", {"TAR", "ORAN"}));
    for (const Rate& r : kRates) {
        // ORAN is stored in percent: 160 hundredths becomes 1.6.
        st.bind("TAR", QDate(r.year, r.month, r.day)).bind("ORAN", r.hundredths / 100.0).execute();
    }
}

// Billing periods are months; a period falls due on a fixed day of the same
// month (rent) or of the month after (water).
struct PeriodRule {
    char tur;
    // The day of the month the period falls due. It is at most 20 here, so every month has that
    // day.
    int dueDay;
    // 0: due in the period's own month; 1: due in the month after.
    int monthsAfter;
    const char* suffix;
};
constexpr PeriodRule kWaterPeriods{'1', 20, 1, ""};
constexpr PeriodRule kRentPeriods{'3', 15, 0, " KİRASI"};

// Water for January falls due on 20 February; rent for January falls due on 15 January.
QDate dueDate(const PeriodRule& rule, const QDate& month) {
    const QDate m = month.addMonths(rule.monthsAfter);
    return QDate(m.year(), m.month(), rule.dueDay);
}

void writePeriods(data::Transaction& tr, int year) {
    // Twelve periods of the year each for water and for rent, with DONEM reading, for example,
    // "2026 OCAK" for water and "2026 OCAK KİRASI" for rent.
    data::Statement st(tr, insertSql("DONEM", {"TUR", "DON", "DONEM", "VTAR", "BASAY"}));
    for (const PeriodRule& rule : {kWaterPeriods, kRentPeriods}) {
        for (int month = 1; month <= 12; ++month) {
            st.bind("TUR", code(rule.tur))
                .bind("DON", month)
                .bind("DONEM", QString::number(year) + ' ' + utf8(kMonthNames[month - 1]) +
                                   utf8(rule.suffix))
                .bind("VTAR", dueDate(rule, QDate(year, month, 1)))
                .bind("BASAY", month)
                .execute();
        }
    }
}

// The cashier of an extra desk gets the user number after the demo's users
// and the rights of the demo's first cashier.
constexpr int kCashierTemplate = 1;

// Extra desk cashiers are numbered after the four demo users: the first gets 5, the next 6.
int extraCashierNo(std::size_t extraIndex) { return static_cast<int>(std::size(kUsers) + 1 + extraIndex); }

void writeUsers(data::Transaction& tr, const std::vector<demo::ExtraDesk>& extraDesks) {
    data::Statement users(tr, insertSql("USERS", {"HNO", "USR", "PSSWD", "ACIK", "ACIK1", "OZEL"}));
    // The password and OZEL are bound once and shared by every user row, the extra cashiers
    // included.
    users.bindBytes("PSSWD", scramblePassword(kDemoPassword, kDefaultPasswordOffset)).bind("OZEL", 0);
    for (const User& u : kUsers) {
        users.bind("HNO", u.hno).bind("USR", u.usr).bind("ACIK", u.name).bind("ACIK1", u.title).execute();
    }
    for (std::size_t i = 0; i < extraDesks.size(); ++i) {
        users.bind("HNO", extraCashierNo(i)).bind("USR", extraDesks[i].usr)
            .bind("ACIK", extraDesks[i].cashier).bind("ACIK1", "Veznedar").execute();
    }
    data::Statement rights(tr, insertSql("RIGHTS", {"HNO", "KOD", "G", "K", "D", "S"}));
    const auto write = [&rights](int hno, const Right& r) {
        rights.bind("HNO", hno).bind("KOD", r.kod).bind("G", r.g).bind("K", r.k)
            .bind("D", r.d).bind("S", r.s).execute();
    };
    for (const Right& r : kRights) {
        write(r.hno, r);
        // Every right of the template cashier is written again for each extra cashier, so those
        // cashiers hold the same codes and flags.
        if (r.hno != kCashierTemplate) continue;
        for (std::size_t i = 0; i < extraDesks.size(); ++i) write(extraCashierNo(i), r);
    }
}

// ---------------------------------------------------------------------------
// Accruals and collections, planned in memory

struct Line {
    const Account* account = nullptr;
    QDate due;                 // invalid for a collection without accrual
    int year = 0;
    int period = 0;
    std::int64_t amount = 0;   // kuruş
    // Rounded from amount by addLine, in kuruş.
    std::int64_t vat = 0;
    std::int64_t fee = 0;      // late fee charged with the payment
    int ilgno = 0;
    int harno = 0;
    int collection = -1;       // index into Plan::collections
    int takno = 0;             // instalment of a restructuring (also YTAKNO)
    int yfisno = 0;            // restructuring voucher
    int icrano = 0;            // handed to enforcement: no longer collected at the desk
    int eicrno = 0;            // under an enforcement file, still collected
};

struct Accrual {
    char tur = '1';
    int teksicno = 0;
    int mukno = 0;
    int thkfisno = 0;          // 0: a collection without accrual
    char thsdur = 'T';         // "T" collected whole, "A" line by line
    char thktur = '1';
    int volume = 0;            // m³ billed, water only
    QDate date;
    QString text;
    std::vector<Line> lines;
};

// A receipt: lines of one accrual paid together on one date. Its numbers, desk, user and payment
// kind are set by numberCollections.
struct Collection {
    QDate date;
    // An index into Plan::accruals. It stays valid because accruals are only ever appended.
    std::size_t accrual = 0;
    std::vector<std::size_t> lines;
    int thsfisno = 0;
    int makno = 0;
    int desk = 1;
    int user = 1;
    char odtur = 'N';
};

struct Declaration {
    int mukno = 0;
    int bharno = 0;
    char kind = '1';           // "1" building, "2" land plot, "3" field
    std::int64_t base = 0;     // tax base, lira
    std::int64_t yearlyTax = 0;  // kuruş
};

// State shared by the planning steps: one seeded Dice, and running counters that give each
// accrual, line and receipt the next number.
struct Plan {
    QDate today;
    // A fixed seed, so the same today always yields the same data.
    Dice dice{20260101u};
    std::vector<Registrant> registry;
    std::vector<Accrual> accruals;
    std::vector<Collection> collections;
    std::vector<Declaration> declarations;
    std::vector<std::pair<int, int>> taxpayers;  // MUKELLEF (TEKSICNO, MUKNO)
    std::vector<std::pair<const Registrant*, int>> subscriptions;  // holder, ABONENO
    int lastThkfisno = 0;
    int lastHarno = 0;
    int lastThsfisno = 0;
    // Per-desk receipt counters indexed by VEZNO; index 0 is never used.
    int lastMakno[std::size(kDesks) + 1] = {};

    Accrual& accrue(char tur, const Registrant& r, int mukno, QDate date, const QString& text,
                    char thsdur = 'T') {
        Accrual a;
        a.tur = tur;
        a.teksicno = r.teksicno;
        a.mukno = mukno;
        // Accruals are numbered from 1 in the order they are planned. Counter fees do not come
        // through here and keep THKFISNO 0.
        a.thkfisno = ++lastThkfisno;
        a.thsdur = thsdur;
        // A date after today is pulled back to today. The clamp in paymentDate relies on this.
        a.date = notAfter(date, today);
        a.text = text;
        accruals.push_back(a);
        // The next accrue may reallocate accruals and invalidate this reference, so each plan step
        // adds all of an accrual's lines before accruing the next.
        return accruals.back();
    }

    void addLine(Accrual& a, std::string_view yhkod, const QDate& due, int year, int period,
                 std::int64_t amount, int ilgno = 0) {
        Line line;
        line.account = &account(yhkod);
        line.due = due;
        line.year = year;
        line.period = period;
        line.amount = amount;
        // Rounds half up for positive amounts. For example, 92050 kuruş at 20 % gives (1841000 +
        // 50) / 100 = 18410.
        line.vat = (amount * line.account->vatRate + 50) / 100;
        line.ilgno = ilgno;
        // HARNO is unique over all lines of all accruals.
        line.harno = ++lastHarno;
        a.lines.push_back(line);
    }

    std::vector<const Registrant*> pick(char tur, int percent) {
        std::vector<const Registrant*> chosen;
        for (const Registrant& r : registry) {
            // One roll per registrant of the requested type only; the short-circuit skips the dice
            // for the others.
            if (r.tur == tur && dice.chance(percent)) chosen.push_back(&r);
        }
        return chosen;
    }
};

QString periodText(int year, int month, const char* what) {
    // For example, 2026 and 3 give "2026/03 " followed by the text.
    return QString::asprintf("%04d/%02d ", year, month) + utf8(what);
}

void planWater(Plan& p) {
    // Subscriber numbers start at 10001 and follow registry order, persons first, then companies,
    // then public bodies.
    int subscriber = 10000;
    auto& meters = p.subscriptions;
    for (char tur : {'G', 'T', 'K'}) {
        for (const Registrant* r : p.pick(tur, tur == 'T' ? 40 : 55)) {
            meters.emplace_back(r, ++subscriber);
            // A few registrants hold a second subscription (a shop, a garden).
            if (p.dice.chance(8)) meters.emplace_back(r, ++subscriber);
        }
    }
    // The newest period is the first one whose due date lies ahead.
    QDate month = QDate(p.today.year(), p.today.month(), 1).addMonths(-2);
    while (dueDate(kWaterPeriods, month) <= p.today) month = month.addMonths(1);
    // With today 5 March 2026, the search above starts at January, passes January (due 20
    // February) and stops at February (due 20 March). The six periods are therefore September to
    // February.
    for (int back = 5; back >= 0; --back) {
        const QDate m = month.addMonths(-back);
        const QDate due = dueDate(kWaterPeriods, m);
        for (const auto& [r, abone] : meters) {
            // Public bodies use 30–200 m³ a period; everyone else uses 4–40.
            const int m3 = r->tur == 'K' ? p.dice.between(30, 200) : p.dice.between(4, 40);
            // The bill is dated the first of the month after its period, pulled back to today if
            // that date lies ahead.
            Accrual& a = p.accrue('1', *r, abone, m.addMonths(1),
                                  periodText(m.year(), m.month(), "Su Tüketim Bedeli"));
            a.volume = m3;
            // Priced in kuruş per m³ for water and waste water; the solid-waste fee is a flat 6500
            // kuruş per bill.
            p.addLine(a, "01", due, m.year(), m.month(), m3 * 2850);
            p.addLine(a, "02", due, m.year(), m.month(), m3 * 1140);
            p.addLine(a, "03", due, m.year(), m.month(), 6500);
        }
    }
}

// Property tax and the environmental cleaning tax fall due in two halves,
// at the end of May and of November, and are collected line by line.
void addHalves(Plan& p, Accrual& a, std::string_view yhkod, int year, std::int64_t yearly,
               int ilgno = 0) {
    // The second half takes the odd kuruş: 100001 splits into 50000 in May and 50001 in November.
    const std::int64_t first = yearly / 2;
    p.addLine(a, yhkod, QDate(year, 5, 31), year, 1, first, ilgno);
    p.addLine(a, yhkod, QDate(year, 11, 30), year, 2, yearly - first, ilgno);
}

void planDeclarations(Plan& p, int mukno) {
    // A quarter of the taxpayers declare two properties.
    const int count = p.dice.chance(25) ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        Declaration d;
        d.mukno = mukno;
        // BHARNO runs from 1 over all declarations, so it is unique across taxpayers.
        d.bharno = static_cast<int>(p.declarations.size()) + 1;
        const int roll = p.dice.between(1, 10);
        // Seven in ten declarations are buildings, two land plots, one a field.
        d.kind = roll <= 7 ? '1' : (roll <= 9 ? '2' : '3');
        // Building 0.1 %, land plot 0.3 %, field 0.1 % of the base a year.
        d.base = d.kind == '1' ? p.dice.between(800, 6000) * 1000LL
                               : p.dice.between(100, 2500) * 1000LL;
        const int perMille = d.kind == '2' ? 3 : 1;
        // For example, a building with a base of 1000000 lira yields 100000 kuruş, that is 1000
        // lira, a year.
        d.yearlyTax = d.base * perMille / 10;  // lira × ‰ / 1000 × 100 kuruş
        p.declarations.push_back(d);
    }
}

void planProperty(Plan& p) {
    // Taxpayer numbers start at 20001. Only these property owners are written to MUKELLEF.
    int mukno = 20000;
    std::vector<std::pair<const Registrant*, int>> owners;
    for (char tur : {'G', 'T'}) {
        for (const Registrant* r : p.pick(tur, tur == 'G' ? 45 : 50)) {
            owners.emplace_back(r, ++mukno);
            p.taxpayers.emplace_back(r->teksicno, mukno);
            planDeclarations(p, mukno);
        }
    }
    const char* accountOf[] = {"11", "12", "13"};
    for (int year = p.today.year() - 1; year <= p.today.year(); ++year) {
        for (const auto& [r, owner] : owners) {
            // One accrual per owner and year, with two lines per declaration, each tied to its
            // declaration by ILGNO. The debts are collected line by line.
            Accrual& a = p.accrue('2', *r, owner, QDate(year, 1, 2),
                                  QString::number(year) + " Emlak Vergisi", 'A');
            for (const Declaration& d : p.declarations) {
                if (d.mukno != owner) continue;
                // Kind '1' to '3' selects account 11, 12 or 13.
                addHalves(p, a, accountOf[d.kind - '1'], year, d.yearlyTax, d.bharno);
            }
        }
    }
}

void planCleaningTax(Plan& p) {
    // Taxpayer numbers start at 50001. Each taxpayer keeps the same yearly amount for both years.
    int mukno = 50000;
    for (char tur : {'G', 'T'}) {
        for (const Registrant* r : p.pick(tur, tur == 'G' ? 35 : 50)) {
            ++mukno;
            const bool business = r->tur == 'T';
            // Businesses pay 3000–12000 lira a year and homes 600–1800, held in kuruş.
            const std::int64_t yearly = business ? p.dice.between(3000, 12000) * 100LL
                                                 : p.dice.between(600, 1800) * 100LL;
            for (int year = p.today.year() - 1; year <= p.today.year(); ++year) {
                Accrual& a = p.accrue('5', *r, mukno, QDate(year, 1, 2),
                                      QString::number(year) + " Çevre Temizlik Vergisi", 'A');
                addHalves(p, a, business ? "42" : "41", year, yearly);
            }
        }
    }
}

void planRent(Plan& p) {
    int contract = 30000;
    QDate month = QDate(p.today.year(), p.today.month(), 1).addMonths(-2);
    while (dueDate(kRentPeriods, month) <= p.today) month = month.addMonths(1);
    // With today 5 March 2026, the search above ends at March (due 15 March). The eight monthly
    // lines of one contract then run from August 2025 to March 2026.
    const QDate first = month.addMonths(-7);
    for (char tur : {'T', 'G'}) {
        // A quarter of the companies and 4 % of the persons hold a rental contract.
        for (const Registrant* r : p.pick(tur, tur == 'T' ? 25 : 4)) {
            const int roll = p.dice.between(1, 10);
            const char* yhkod = roll <= 6 ? "21" : (roll <= 8 ? "22" : "23");
            // 300 to 2000 lira a month, in kuruş.
            const std::int64_t monthly = p.dice.between(30, 200) * 10000LL;
            Accrual& a = p.accrue('3', *r, ++contract, first,
                                  utf8(account(yhkod).name) + ' ' + QString::number(first.year()),
                                  'A');
            for (int k = 0; k < 8; ++k) {
                const QDate m = first.addMonths(k);
                p.addLine(a, yhkod, dueDate(kRentPeriods, m), m.year(), m.month(), monthly);
            }
        }
    }
}

void planAdvertising(Plan& p) {
    int mukno = 40000;
    for (char tur : {'T', 'G'}) {
        // Companies 60 %, persons 4 %. The same tax, and for 30 % a 24000 lira board fee, are
        // charged each year, both due on 30 April.
        for (const Registrant* r : p.pick(tur, tur == 'T' ? 60 : 4)) {
            ++mukno;
            const std::int64_t tax = p.dice.between(1500, 9000) * 100LL;
            const bool board = p.dice.chance(30);
            for (int year = p.today.year() - 1; year <= p.today.year(); ++year) {
                Accrual& a = p.accrue('4', *r, mukno, QDate(year, 1, 15),
                                      QString::number(year) + " İlan Reklam Vergisi");
                p.addLine(a, "31", QDate(year, 4, 30), year, 1, tax);
                if (board) p.addLine(a, "32", QDate(year, 4, 30), year, 1, 2400000);
            }
        }
    }
}

void planIrrigation(Plan& p) {
    int mukno = 70000;
    std::vector<const Registrant*> farmers;
    for (const Registrant& r : p.registry) {
        // The first 30 farmers in registry order.
        if (r.meskod == kFarmer && farmers.size() < 30) farmers.push_back(&r);
    }
    for (const Registrant* r : farmers) {
        ++mukno;
        const int decares = p.dice.between(10, 150);
        for (int year = p.today.year() - 1; year <= p.today.year(); ++year) {
            Accrual& a = p.accrue('7', *r, mukno, QDate(year, 6, 1),
                                  QString::number(year) + " Sulama Suyu");
            // 45 lira a decare, plus a flat 250 lira for canal maintenance.
            p.addLine(a, "61", QDate(year, 10, 31), year, 1, decares * 4500LL);
            p.addLine(a, "62", QDate(year, 10, 31), year, 1, 25000);
        }
    }
}

void planGeneral(Plan& p) {
    const char* codes[] = {"51", "52", "53", "54", "55"};
    for (int i = 0; i < 60; ++i) {
        // Sixty one-line accruals on random registrants, each with its MUKNO set to the TEKSICNO,
        // dated up to 420 days back and due 30 days later.
        const Registrant& r = p.registry[static_cast<std::size_t>(
            p.dice.between(0, static_cast<int>(p.registry.size()) - 1))];
        const char* yhkod = p.dice.pick(codes);
        const QDate date = p.today.addDays(-p.dice.between(0, 420));
        Accrual& a = p.accrue('6', r, r.teksicno, date, utf8(account(yhkod).name));
        a.thktur = '2';
        p.addLine(a, yhkod, date.addDays(30), date.year(), 0, p.dice.between(300, 25000) * 100LL);
    }
}

// Fees taken over the counter without a prior accrual (THKFISNO 0).
void planCounterFees(Plan& p) {
    // These accruals bypass accrue, so they keep THKFISNO 0 and get no TAHAK row. Each is
    // collected at once with a receipt of its own. planCollections has already run and would skip
    // them anyway.
    for (int i = 0; i < 15; ++i) {
        const Registrant& r = p.registry[static_cast<std::size_t>(
            p.dice.between(0, static_cast<int>(p.registry.size()) - 1))];
        Accrual a;
        a.tur = '6';
        a.teksicno = r.teksicno;
        a.mukno = r.teksicno;
        a.date = p.today.addDays(-p.dice.between(0, 40));
        p.accruals.push_back(a);
        // An invalid due date, so lateFee charges nothing on these lines.
        p.addLine(p.accruals.back(), "56", QDate(), a.date.year(), 0,
                  p.dice.between(150, 600) * 100LL);
        Collection c;
        c.date = a.date;
        c.accrual = p.accruals.size() - 1;
        // The accrual's only line, index 0.
        c.lines = {0};
        p.collections.push_back(c);
    }
}

// The record a cashier tries the desk on: the first holder of two water
// subscriptions gets open debts of every kind the collection screen treats
// on its own, and shares an advertising taxpayer number with the next
// company of the registry. None of it is collected.
constexpr int kSharedTaxpayer = 90001;
constexpr int kRestructuring = 700;  // the restructuring voucher of the instalments

const Registrant& showcaseHolder(const Plan& p) {
    // Two neighbouring subscriptions with the same holder mark a second subscription. When there
    // is none, the first registrant is used.
    for (std::size_t i = 1; i < p.subscriptions.size(); ++i) {
        if (p.subscriptions[i].first == p.subscriptions[i - 1].first) return *p.subscriptions[i].first;
    }
    return p.registry.front();
}

void planShowcase(Plan& p) {
    const Registrant& r = showcaseHolder(p);
    const QDate t = p.today;
    const int y = t.year();
    // Line by line: two overdue fees, one not yet due, one under an
    // enforcement file (still collected), one handed to enforcement.
    Accrual& fees = p.accrue('6', r, r.teksicno, t.addMonths(-8), utf8("Harç ve Ücretler"), 'A');
    p.addLine(fees, "51", t.addMonths(-7), y, 5, 185000);
    p.addLine(fees, "54", t.addMonths(-4), y, 8, 92050);
    p.addLine(fees, "53", t.addDays(25), y, 12, 47500);
    p.addLine(fees, "55", t.addMonths(-6), y, 6, 250000);
    fees.lines.back().icrano = 41;  // closed at the desk once the books are written
    p.addLine(fees, "52", t.addMonths(-9), y, 3, 310000);
    fees.lines.back().icrano = 17;
    // Collected whole: an overdue rent voucher of two lines with VAT and a
    // correction credited to it, paid together at their net sum.
    Accrual& rent = p.accrue('3', r, r.teksicno, t.addMonths(-3), utf8("İşyeri Kirası"), 'T');
    p.addLine(rent, "21", t.addMonths(-2), y, t.addMonths(-3).month(), 450000);
    p.addLine(rent, "23", t.addMonths(-2), y, t.addMonths(-3).month(), 60000);
    p.addLine(rent, "21", t.addMonths(-2), y, t.addMonths(-3).month(), -25000);
    // Replaces the −4999 that addLine's rounding gives for this negative amount with exactly 20 %
    // of the credit.
    rent.lines.back().vat = -5000;
    // A restructured debt in three monthly instalments of two lines each.
    Accrual& plan = p.accrue('6', r, r.teksicno, t.addMonths(-2), utf8("Yapılandırma"), 'A');
    for (int k = 1; k <= 3; ++k) {
        // The instalments fall due a month ago, today and in a month.
        const QDate due = t.addMonths(k - 2);
        for (const char* yhkod : {"51", "55"}) {
            // yhkod[1] tells "51" (400 lira) from "55" (250 lira).
            p.addLine(plan, yhkod, due, due.year(), due.month(), yhkod[1] == '1' ? 40000 : 25000);
            plan.lines.back().takno = k;
            plan.lines.back().yfisno = kRestructuring;
        }
    }
    // One advertising taxpayer number under two registry records.
    const Registrant* other = nullptr;
    for (const Registrant& c : p.registry) {
        if (c.tur == 'T' && c.teksicno != r.teksicno) {
            other = &c;
            break;
        }
    }
    for (const Registrant* holder : {&r, other}) {
        // When the registry has no other company, only the holder gets the shared taxpayer number.
        if (holder == nullptr) continue;
        Accrual& ad = p.accrue('4', *holder, kSharedTaxpayer, t.addMonths(-5), utf8("Ortak Reklam Panosu"), 'A');
        p.addLine(ad, "32", t.addMonths(-4), y, 0, 120000);
    }
}

// When, if ever, a debt due on `due` and accrued on `accrued` was paid.
std::optional<QDate> paymentDate(Plan& p, const QDate& accrued, const QDate& due) {
    // An overdue debt is paid in 60 % of cases. Of those, 70 % are paid up to 20 days before the
    // due date and the rest 1 to 90 days after. The clamp needs the accrual not to be after today,
    // which accrue's notAfter ensures.
    if (due < p.today) {
        if (!p.dice.chance(60)) return std::nullopt;
        const QDate paid = p.dice.chance(70) ? due.addDays(-p.dice.between(0, 20))
                                             : due.addDays(p.dice.between(1, 90));
        return std::clamp(paid, accrued, p.today);
    }
    // A debt not yet due is paid early 15 % of the time, on a day between its accrual and today.
    // An accrual dated today is never paid early.
    if (accrued >= p.today || !p.dice.chance(15)) return std::nullopt;
    return accrued.addDays(p.dice.between(0, static_cast<int>(accrued.daysTo(p.today))));
}

void planCollections(Plan& p) {
    for (std::size_t ai = 0; ai < p.accruals.size(); ++ai) {
        const Accrual& a = p.accruals[ai];
        // Counter fees have no accrual number; they are planned with their own collection.
        if (a.thkfisno == 0) continue;
        // A voucher collected whole is paid at once; otherwise each due date on its own.
        std::vector<QDate> dues;
        for (const Line& l : a.lines) {
            // Distinct due dates, in line order.
            if (std::find(dues.begin(), dues.end(), l.due) == dues.end()) dues.push_back(l.due);
        }
        // Only the first due date decides when a voucher collected whole is paid, and that one
        // collection takes every line.
        if (a.thsdur == 'T') dues.resize(1);
        for (const QDate& due : dues) {
            const std::optional<QDate> paid = paymentDate(p, a.date, due);
            if (!paid) continue;
            Collection c;
            c.date = *paid;
            c.accrual = ai;
            for (std::size_t li = 0; li < a.lines.size(); ++li) {
                if (a.thsdur == 'T' || a.lines[li].due == due) c.lines.push_back(li);
            }
            p.collections.push_back(c);
        }
    }
}

// A late payment carries the monthly rate in force at the due date for every
// month begun since.
std::int64_t lateFee(const Line& line, const QDate& paid) {
    // Nothing is charged for accounts without a late fee, for lines with no due date, or when
    // payment is on or before the due date.
    if (!line.account->lateFee || !line.due.isValid() || paid <= line.due) return 0;
    // 1 to 29 days late count as one month, 30 to 59 days as two, and so on.
    const std::int64_t months = line.due.daysTo(paid) / 30 + 1;
    // The rate is the one in force on the due date, not on the payment date.
    const int rate = line.account->fixedRate ? kFixedRate : rateOn(line.due);
    // Rounded to the nearest kuruş. For example, 100000 kuruş two months late at 350 hundredths
    // gives (70000000 + 5000) / 10000 = 7000.
    return ((line.amount + line.vat) * months * rate + 5000) / 10000;
}

// Numbers the collections in date order, as the desks issued them.
void numberCollections(Plan& p) {
    // stable_sort keeps planning order among receipts of the same day, so the numbering stays
    // reproducible.
    std::stable_sort(p.collections.begin(), p.collections.end(),
                     [](const Collection& x, const Collection& y) { return x.date < y.date; });
    for (std::size_t ci = 0; ci < p.collections.size(); ++ci) {
        Collection& c = p.collections[ci];
        Accrual& a = p.accruals[c.accrual];
        c.thsfisno = ++p.lastThsfisno;
        // Water receipts go to desk 2 in 80 % of cases; every other receipt goes to desk 1.
        c.desk = a.tur == '1' && p.dice.chance(80) ? 2 : 1;
        // User numbers 1 and 2 are the cashiers of desks 1 and 2, and 3 is the chief.
        // writeCollections looks users up by this number.
        c.user = p.dice.chance(75) ? c.desk : 3;  // the desk's cashier, or the chief
        c.odtur = p.dice.chance(85) ? 'N' : 'K';
        // MAKNO counts per desk, while THSFISNO counts over all desks.
        c.makno = ++p.lastMakno[c.desk];
        for (std::size_t li : c.lines) {
            Line& line = a.lines[li];
            line.collection = static_cast<int>(ci);
            // The fee depends on the receipt's date, so it is set only here, once that date is
            // final.
            line.fee = lateFee(line, c.date);
        }
    }
}

// ---------------------------------------------------------------------------
// Writing the plan

// Desks with their counters at 0; user 0 (the one working while login is
// switched off) and the users of "both desks" may work at every desk.
void writeDesks(data::Transaction& tr, const std::vector<demo::ExtraDesk>& extraDesks) {
    data::Statement vezne(tr, insertSql("VEZNE", {"VEZNO", "VEZNE", "SERI", "MAKNO"}));
    data::Statement vezusr(tr, insertSql("VEZUSR", {"VEZNO", "USRNO", "SERI", "MAKNO"}));
    // MAKNO starts at 0; setDeskCounters later moves the demo desks to their last receipt.
    vezne.bind("MAKNO", 0);
    vezusr.bind("MAKNO", 0);
    // Desk 1 allows users 0, 1, 2, 3 and 4, and desk 2 allows users 0, 2, 3 and 4. An extra desk
    // also allows its own cashier.
    const auto write = [&](int vezno, const QString& name, const QString& series, int ownUser) {
        vezne.bind("VEZNO", vezno).bind("VEZNE", name).bind("SERI", series).execute();
        vezusr.bind("VEZNO", vezno).bind("SERI", series);
        vezusr.bind("USRNO", 0).execute();
        for (const User& u : kUsers) {
            if (u.desk == 0 || u.desk == vezno) vezusr.bind("USRNO", u.hno).execute();
        }
        if (ownUser > 0) vezusr.bind("USRNO", ownUser).execute();
    };
    for (const Desk& d : kDesks) write(d.vezno, utf8(d.name), utf8(d.series), 0);
    for (std::size_t i = 0; i < extraDesks.size(); ++i) {
        const demo::ExtraDesk& d = extraDesks[i];
        // Extra desks are numbered after the demo's two desks, from 3.
        write(static_cast<int>(std::size(kDesks) + 1 + i), d.name, d.series, extraCashierNo(i));
    }
}

void writeDeclarations(data::Transaction& tr, const Plan& p) {
    data::Statement mukellef(tr, insertSql("MUKELLEF", {"TEKSICNO", "MUKNO"}));
    for (const auto& [teksicno, mukno] : p.taxpayers) {
        mukellef.bind("TEKSICNO", teksicno).bind("MUKNO", mukno).execute();
    }
    data::Statement beyan(tr, insertSql("BEYAN", {"MUKNO", "BHARNO", "EMTUR", "PAFTA", "ADA", "PARSEL",
                                            "ACIK", "VERMAT", "THKTUT", "HESTUR"}));
    const char* kinds[] = {"Mesken", "Arsa", "Tarla"};
    for (const Declaration& d : p.declarations) {
        beyan.bind("MUKNO", d.mukno)
            .bind("BHARNO", d.bharno)
            .bind("EMTUR", code(d.kind))
            .bind("PAFTA", QString::number(d.bharno % 40 + 1))
            .bind("ADA", QString::number(100 + d.bharno * 7 % 900))
            .bind("PARSEL", QString::number(d.bharno % 25 + 1))
            .bind("ACIK", kinds[d.kind - '1'])
            .bind("VERMAT", kurus(d.base * 100))
            .bind("THKTUT", kurus(d.yearlyTax))
            .bind("HESTUR", "1")
            .execute();
    }
}

void writeAccruals(data::Transaction& tr, const Plan& p) {
    data::Statement tahak(tr, insertSql("TAHAK", {"TUR", "TEKSICNO", "THKFISNO", "THSDUR", "TARIH",
                                            "MUKNO", "DUZ", "ACIK", "TUTAR", "THKTUR", "USRNO",
                                            "YFISNO", "IRSNO", "TAKFISNO", "ICRANO"}));
    data::Statement thkths(tr, insertSql("THKTHS", {"TEKSICNO", "HARNO", "THKFISNO", "TUR", "MUKNO",
                                              "VTAR", "YIL", "DONEM", "TAKNO", "YHKOD", "TUTAR",
                                              "KDV", "GEC", "ILGNO", "THSFISNO", "MAKNO",
                                              "BELGENO", "TAKFISNO", "YFISNO", "YTAKNO",
                                              "ICRANO", "EICRNO"}));
    // Columns every row shares are bound once before the loop; each row then binds only what
    // varies.
    tahak.bind("DUZ", "Hüseyin Güneş").bind("USRNO", 0).bind("YFISNO", 0).bind("IRSNO", 0)
        .bind("TAKFISNO", 0).bind("ICRANO", 0);
    thkths.bind("BELGENO", 0).bind("TAKFISNO", 0);
    for (const Accrual& a : p.accruals) {
        const QString tur = code(a.tur);
        std::int64_t total = 0;
        for (const Line& l : a.lines) {
            // Lines that were never collected get THSFISNO and MAKNO 0.
            const Collection* c =
                l.collection >= 0 ? &p.collections[static_cast<std::size_t>(l.collection)] : nullptr;
            thkths.bind("TEKSICNO", a.teksicno).bind("HARNO", l.harno)
                .bind("THKFISNO", a.thkfisno).bind("TUR", tur).bind("MUKNO", a.mukno)
                .bind("VTAR", l.due).bind("YIL", QString::number(l.year)).bind("DONEM", l.period)
                .bind("YHKOD", l.account->yhkod).bind("TUTAR", kurus(l.amount))
                .bind("KDV", kurus(l.vat)).bind("GEC", kurus(l.fee)).bind("ILGNO", l.ilgno)
                .bind("THSFISNO", c ? c->thsfisno : 0).bind("MAKNO", c ? c->makno : 0)
                .bind("TAKNO", l.takno).bind("YTAKNO", l.takno).bind("YFISNO", l.yfisno)
                .bind("ICRANO", l.icrano).bind("EICRNO", l.eicrno)
                .execute();
            // The voucher total is amount plus VAT. Late fees belong to the receipt, not to the
            // accrual.
            total += l.amount + l.vat;
        }
        // The lines of counter fees are written, but no TAHAK header for them.
        if (a.thkfisno == 0) continue;
        tahak.bind("TUR", tur).bind("TEKSICNO", a.teksicno).bind("THKFISNO", a.thkfisno)
            .bind("THSDUR", code(a.thsdur)).bind("TARIH", a.date)
            .bind("MUKNO", a.mukno).bind("ACIK", a.text).bind("TUTAR", kurus(total))
            .bind("THKTUR", code(a.thktur))
            .execute();
    }
}

void writeCollections(data::Transaction& tr, const Plan& p) {
    data::Statement st(tr, insertSql("TAHSIL", {"TUR", "TEKSICNO", "THSFISNO", "TARIH", "MUKNO",
                                          "ODTUR", "DUZ", "ACIK", "VEZNO", "SERI", "USRNO",
                                          "TUTAR", "MAKNO", "THSTUR", "BELGENO", "VEZ", "IRSNO"}));
    st.bind("THSTUR", "N").bind("BELGENO", 0).bind("VEZ", "E").bind("IRSNO", 0);
    for (const Collection& c : p.collections) {
        const Accrual& a = p.accruals[c.accrual];
        std::int64_t total = 0;
        for (std::size_t li : c.lines) {
            const Line& l = a.lines[li];
            // A receipt's total includes the late fees of its lines.
            total += l.amount + l.vat + l.fee;
        }
        // kUsers[no − 1] works because the demo users are numbered 1 to 4 in table order.
        const User& user = kUsers[c.user - 1];
        st.bind("TUR", code(a.tur)).bind("TEKSICNO", a.teksicno)
            .bind("THSFISNO", c.thsfisno).bind("TARIH", c.date).bind("MUKNO", a.mukno)
            .bind("ODTUR", code(c.odtur)).bind("DUZ", user.name)
            .bind("ACIK", a.thkfisno > 0 ? a.text : utf8(a.lines.front().account->name))
            .bind("VEZNO", c.desk).bind("SERI", kDesks[c.desk - 1].series)
            .bind("USRNO", user.hno).bind("TUTAR", kurus(total)).bind("MAKNO", c.makno)
            .execute();
    }
}

demo::Holder holderOf(const Registrant& r) { return {r.teksicno, r.tur, r.quarter, r.street}; }

// The subscriptions behind the water bills, and the readings those bills need.
demo::WaterPlan waterPlan(const Plan& p) {
    demo::WaterPlan w;
    for (const Registrant& r : p.registry) w.registry.push_back(holderOf(r));
    int previousHolder = 0;
    for (const auto& [r, abone] : p.subscriptions) {
        // The flag marks a holder's second subscription, which directly follows the first in
        // p.subscriptions.
        w.subscriptions.push_back({abone, holderOf(*r), r->teksicno == previousHolder});
        previousHolder = r->teksicno;
    }
    for (const Accrual& a : p.accruals) {
        // One bill per numbered water accrual, carrying the year and period of its first line and
        // the m³ billed.
        if (a.tur != '1' || a.thkfisno == 0) continue;
        const Line& first = a.lines.front();
        w.bills.push_back({a.mukno, a.teksicno, a.thkfisno, a.date, first.year, first.period,
                           a.volume});
    }
    return w;
}

void advanceGenerators(data::Transaction& tr, const Plan& p) {
    // One MAKNO generator serves all desks, so it is set to the highest desk counter.
    const int lastMakno = *std::max_element(std::begin(p.lastMakno), std::end(p.lastMakno));
    const std::pair<data::Generator, int> values[] = {
        {data::Generator::TEKSICNO, static_cast<int>(p.registry.size())},
        {data::Generator::MESKOD, static_cast<int>(std::size(kOccupations))},
        {data::Generator::THKFISNO, p.lastThkfisno},
        {data::Generator::THSFISNO, p.lastThsfisno},
        {data::Generator::HARNO, p.lastHarno},
        {data::Generator::MAKNO, lastMakno},
    };
    for (const auto& [generator, value] : values) data::setGenerator(tr, generator, value);
}

}  // namespace

void loadDemoData(data::Database& db, const QDate& today) {
    Plan plan;
    plan.today = today;
    // The registry's types, occupations and places are drawn first; names and numbers are drawn
    // only later, when the records are written.
    plan.registry = planRegistry(plan.dice);
    planWater(plan);
    planProperty(plan);
    planCleaningTax(plan);
    planRent(plan);
    planAdvertising(plan);
    planIrrigation(plan);
    planGeneral(plan);
    // Collections are planned before the showcase and the counter fees are added. The showcase
    // debts therefore stay open, and counter fees keep only their own receipt.
    planCollections(plan);
    planShowcase(plan);
    planCounterFees(plan);
    // Must come after every collection has been planned.
    numberCollections(plan);

    data::Transaction tr(db);
    // Definitions, registry, accruals and receipts share this one transaction.
    demo::writeDefinitions(tr, today.year());
    {
        // The registry writer keeps drawing from the plan's dice, so its names depend on
        // everything planned before. It lives only until its flush.
        demo::RegistryWriter registry(tr);
        for (const Registrant& r : plan.registry) registry.write(r, plan.dice, today);
        registry.flush();
    }
    // The two demo desks' counters move from 0 to their last receipt numbers.
    demo::setDeskCounters(tr, {{1, plan.lastMakno[1]}, {2, plan.lastMakno[2]}});
    writeDeclarations(tr, plan);
    writeAccruals(tr, plan);
    writeCollections(tr, plan);
    demo::writeWater(tr, waterPlan(plan), today);
    advanceGenerators(tr, plan);
    demo::writeDeskExamples(tr, today);
    demo::writeIdentityExamples(tr);
    demo::writeAccrualExamples(tr, today);
    (void)demo::writeTicketExample(tr, today);
    (void)demo::writeMarkedRestructurings(tr);
    // Everything written through tr is committed together here.
    tr.commit();
    // These take the database rather than a transaction and run after the commit.
    demo::writeLastDay(db, today);
    demo::writeEnforcementAndDeclarations(db, today);
    // The card meter's allocation comes last: its first instalment is the
    // water desk's latest receipt.
    data::Transaction rest(db);
    (void)demo::writeAllocationExample(rest, today);
    demo::writeReceiptLayout(rest);
    rest.commit();
    // Restructurings of law 6552, their instalments paid on days long past.
    (void)demo::writeRestructuringExamples(db, today);
}

namespace demo {

// Only persons can be female or get a drawn occupation: one in five a farmer, otherwise any of the
// fifteen codes, farmer included. Companies are traders, and public bodies get no MESKOD here.
// Every type then draws a quarter and a street.
Registrant drawRegistrant(int teksicno, char tur, Dice& dice) {
    Registrant r;
    r.teksicno = teksicno;
    r.tur = tur;
    // The short-circuit draws no roll for companies and bodies.
    r.female = r.tur == 'G' && dice.chance(50);
    if (r.tur == 'G') {
        r.meskod = dice.chance(20) ? kFarmer : dice.between(1, static_cast<int>(std::size(kOccupations)));
    } else if (r.tur == 'T') {
        r.meskod = kTrader;
    }
    r.quarter = dice.between(0, static_cast<int>(std::size(kQuarters)) - 1);
    r.street = dice.between(0, kStreetsPerQuarter - 1);
    return r;
}

// RegistryWriter hands its calls to RegistryRows through this Impl, so the bulk inserts stay out
// of its declaration.
struct RegistryWriter::Impl : RegistryRows {
    using RegistryRows::RegistryRows;
};

RegistryWriter::RegistryWriter(data::Transaction& tr) : impl_(std::make_unique<Impl>(tr)) {}
RegistryWriter::~RegistryWriter() = default;
void RegistryWriter::write(const Registrant& r, Dice& dice, const QDate& today) { impl_->write(r, dice, today); }
void RegistryWriter::flush() { impl_->flush(); }

// Places, occupations, accounts, rates and periods come before the users and desks. The TANIM
// update has no WHERE clause, so it sets every TANIM row.
void writeDefinitions(data::Transaction& tr, int year, const std::vector<ExtraDesk>& extraDesks) {
    writePlaces(tr);
    writeOccupations(tr);
    writeAccounts(tr);
    writeRates(tr);
    writePeriods(tr, year);
    writeUsers(tr, extraDesks);
    writeDesks(tr, extraDesks);
    // The demo logs its cashiers in and keeps the audit log; a receipt names
    // the cashier who took the money (GDUR "K"). The transfer to
    // accounting proposes the finance unit, the first bank account and the
    // desk collections' current account of the accounting demo, writes the
    // delivery note and books final vouchers.
    data::Statement tanim(tr, "UPDATE TANIM SET DHKOD=:DHKOD, UDUR='1', GDUR='K', IZL='E', BRMKOD=:BRMKOD, BANKOD=:BANKOD, "
                              "CKOD=:CKOD, KREDI=:KREDI, TESYAZ='E', MUHFIS='Y'");
    tanim.bind("DHKOD", kDepositAccount)
        .bind("BRMKOD", "01")
        .bind("BANKOD", "102.01.01")
        .bind("CKOD", 1)
        .bind("KREDI", "108.01.01")
        .execute();
}

void setDeskCounters(data::Transaction& tr, const std::map<int, int>& lastReceipts) {
    // Desks missing from lastReceipts keep their counter.
    data::Statement st(tr, "UPDATE VEZNE SET MAKNO=:MAKNO WHERE VEZNO=:VEZNO");
    for (const auto& [vezno, makno] : lastReceipts) st.bind("VEZNO", vezno).bind("MAKNO", makno).execute();
}

}  // namespace demo

}  // namespace mrx::sample

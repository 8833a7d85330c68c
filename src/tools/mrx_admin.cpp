// mrx-admin: the operator's tool for work-year database files.
//
//   mrx-admin create --year 2026 --folder DATA [--demo] [--server host]
//   mrx-admin generate --year 2026 --folder DATA [--server host] [--records N]
//             [--lines N] [--collections N] [--seed N] [--date YYYY-MM-DD]
//   mrx-admin derive-offset --year 2026 --folder DATA --user USR [--server host]
//   mrx-admin user add --year 2026 --folder DATA --user USR --name "Ad Soyad"
//             --rights all|cashier [--title T] [--desk 1] [--offset N] [--server host]
//   mrx-admin card-make --year 2026 --folder DATA --make M|B|E [--server host]
//   mrx-admin create-accounting --year 2026 --folder DATA [--demo] [--server host]
//   mrx-admin upgrade --year 2026 --folder DATA [--server host]
//   mrx-admin upgrade-accounting --year 2026 --folder DATA [--server host]
//   mrx-admin secret set [--group VORNIK]
//   mrx-admin backup --year 2026 --folder DATA --to FILE [--accounting] [--server host]
//   mrx-admin restore --year 2026 --folder DATA --from FILE [--replace] [--accounting] [--server host]
//   mrx-admin verify --year 2026 --folder DATA --from FILE [--accounting] [--server host]
//   mrx-admin sweep --year 2026 --folder DATA [--accounting] [--server host]
//
// Creates "MRX" + year + ".GDB" in the folder with the whole schema and the
// definitions row, optionally filled with demo data, or with data generated
// at a municipality's scale (forced writes off while it loads, on again
// after). An existing file is never overwritten. For a server the user name
// and password come from ISC_USER and ISC_PASSWORD; they are never printed.
//
// Without --demo the new file gets its first desk (1, with user number 0,
// so it opens while login is off). With --demo on a local file, the folder
// KARTSIM beside it gets the demo's simulated cards (the setting KARTSIM).
//
// secret set keeps a database password (of the main database, or with
// --group VORNIK of the accounting database) in the keychain of the user who
// runs it (admin_secret.h).
//
// Passwords are typed without echo (admin_secret.h).
// derive-offset reads one known user's password from standard input and
// prints the offset with which the installation scrambles its passwords;
// the workstations keep it in their setting SFRKAY.
//
// user add reads the new user's password from standard input (never from
// the command line), scrambles it with the installation's offset (--offset,
// else this workstation's SFRKAY, else that of a new installation), gives
// the named set of rights and a place at the desk, and switches login on.
//
// create-accounting creates the accounting database VORNIK.GDB in the folder
// with the tables and generators the transfers use; with --demo it gets the
// demo municipality's banks, spending units and current accounts of the
// year, and transfers are open. create --demo on a local file makes it too,
// beside the demo's database, unless it is there already.
//
// upgrade brings an existing work year's database, made by the suite's
// other modules or by an earlier version of this program, up to what this
// program needs: it adds each missing table, column, index and generator of
// the program's own (one line "eklendi: NAME" each, in a transaction of its
// own) and records the program's level in TANIM.VEZSEV, which the program
// checks at start. Nothing present is dropped or changed; a second run adds
// nothing. upgrade-accounting does the same for VORNIK.GDB (no level there).
//
// backup, restore, verify and sweep keep a file sound through the server's
// service manager (tools/admin_backup.h); --accounting names VORNIK.GDB in
// place of the work year's file. upgrade and upgrade-accounting switch the
// file's automatic sweep off, as create makes it.
//
// card-make sets the make of the installation's card meters (TANIM.SAYTIP):
// "M" Manas, "B" Baylan, "E" Euromed; the credit screen follows it.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "common/scramble.h"
#include "data/database.h"
#include "data/db_trouble.h"
#include "data/services.h"
#include "tools/admin_backup.h"
#include "sample/demo.h"
#include "sample/demo_cards.h"
#include "sample/demo_dispatches.h"
#include "data/desk_setup.h"
#include "sample/scale_data.h"
#include "data/schema.h"
#include "accounting/accounting_schema.h"
#include "session/secrets.h"
#include "tools/admin_secret.h"

namespace {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

struct CreateRequest {
    int year = 0;
    QString folder;
    QString server;
    bool demo = false;
};

mrx::data::ConnectParams connectParams(const CreateRequest& request, const QString& path) {
    mrx::data::ConnectParams params;
    params.database = request.server.isEmpty() ? path.toStdString()
                                               : (request.server + ':' + path).toStdString();
    params.win1254 = true;
    const QString user = qEnvironmentVariable("ISC_USER");
    if (!user.isEmpty()) params.user = user.toStdString();
    if (!request.server.isEmpty()) params.password = qEnvironmentVariable("ISC_PASSWORD").toStdString();
    return params;
}

// Fills a new database; the forced writes it wants while filling (none: as created).
struct Filling {
    std::function<void(mrx::data::Database&)> fill;
    std::optional<bool> forcedWrites;
};

// What a new file is: its name and the schema put into it.
struct FileKind {
    QString fileName;
    std::function<void(mrx::data::Database&)> schema;
};

FileKind workYearFile(int year) {
    return {QString::fromStdString(mrx::data::databaseFileName(year)), [year](mrx::data::Database& db) {
                mrx::data::createSchema(db, year);
                out() << "Tablolar, indeksler ve sayaçlar kuruldu (" << mrx::data::schemaStatements().size()
                      << " komut, " << mrx::data::programAdditions().size() << " program eklentisi); TANIM sürümü "
                      << mrx::data::kSchemaVersion << ", program düzeyi " << mrx::data::kSchemaLevel << ".\n"
                      << Qt::flush;
            }};
}

FileKind accountingFile() {
    return {QString::fromLatin1(mrx::accounting::kAccountingFileName), [](mrx::data::Database& db) {
                mrx::accounting::createAccountingSchema(db);
                out() << "Muhasebe tabloları ve sayaçları kuruldu ("
                      << mrx::accounting::accountingSchemaStatements().size() << " komut).\n" << Qt::flush;
            }};
}

// Makes the database at `path` (a local file or one on the server) and
// fills it; a failure drops what was made (where the engine still can).
void build(const CreateRequest& request, const Filling& filling, const FileKind& kind, const QString& path) {
    mrx::data::ConnectParams params = connectParams(request, path);
    params.forcedWrites = filling.forcedWrites;
    mrx::data::Database db = mrx::data::Database::create(params);
    try {
        kind.schema(db);
        if (filling.fill) filling.fill(db);
    } catch (...) {
        // A half-built file is of no use to anyone: remove it.
        try {
            db.drop();
        } catch (const mrx::data::DbError&) {  // NOLINT(bugprone-empty-catch): the first failure is told
        }
        throw;
    }
    db.detach();
    if (filling.forcedWrites == false) {
        // A file in use is written safely again.
        params.forcedWrites = true;
        mrx::data::Database::attach(params).detach();
    }
}

// A local file is made under a name of its own beside the final one and
// takes the final name only when whole: a full disk, a failing step or a
// killed run leaves no file of the year's name. The lock beside it keeps
// two runs apart and shows a partial file left by a run that died.
int createLocal(const CreateRequest& request, const Filling& filling, const FileKind& kind) {
    const QString path = QDir(request.folder).filePath(kind.fileName);
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (QFileInfo::exists(path)) {
        err() << "DİKKAT! " << shown << " dosyası zaten var; üzerine yazılmaz..\n";
        return kFailed;
    }
    if (!QDir().mkpath(request.folder)) {
        err() << "DİKKAT! " << QDir::toNativeSeparators(request.folder) << " klasörü oluşturulamadı..\n";
        return kFailed;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);  // only a run that has died leaves its lock
    if (!lock.tryLock(0)) {
        err() << "DİKKAT! " << shown << " dosyası başka bir işlemde oluşturuluyor..\n";
        return kFailed;
    }
    const QString partial = QFileInfo(path + QStringLiteral(".part")).absoluteFilePath();
    QFile::remove(partial);  // left by a run that died
    try {
        build(request, filling, kind, QDir::toNativeSeparators(partial));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        err() << "DİKKAT! " << shown << " dosyası yerine konamadı..\n";
        return kFailed;
    }
    out() << "Veritabanı oluşturuldu: " << shown << '\n' << Qt::flush;
    return kOk;
}

int create(const CreateRequest& request, const Filling& filling, const FileKind& kind) {
    if (request.server.isEmpty()) return createLocal(request, filling, kind);
    // On the server the folder must exist there; what a failure leaves the
    // engine drops.
    const QString path = QDir(request.folder).filePath(kind.fileName);
    build(request, filling, kind, path);
    out() << "Veritabanı oluşturuldu: " << request.server << ':' << path << '\n' << Qt::flush;
    return kOk;
}

Filling demoFilling(const CreateRequest& request) {
    return {[request](mrx::data::Database& db) {
                mrx::sample::loadDemoData(db, QDate::currentDate());
                out() << "Örnek veriler yüklendi.\n";
                // The simulated card reader's folder beside a local database file.
                if (!request.server.isEmpty()) return;
                const QString cards = QDir(request.folder).absoluteFilePath(QStringLiteral("KARTSIM"));
                const int written = mrx::sample::writeDemoCards(db, cards);
                out() << "Sanal kartlar (KARTSIM): " << QDir::toNativeSeparators(cards) << ", " << written
                      << " kart.\n";
            },
            std::nullopt};
}

Filling accountingFilling(const CreateRequest& request) {
    if (!request.demo) return {};
    return {[year = request.year](mrx::data::Database& db) {
                mrx::accounting::loadAccountingDemo(db, year);
                out() << "Muhasebe örnek verileri yüklendi (" << year << ").\n";
            },
            std::nullopt};
}

// The demo's two dispatches to accounting, made by the transfer once both
// databases are there.
int writeDispatches(const CreateRequest& request) {
    const QString year = QString::fromStdString(mrx::data::databaseFileName(request.year));
    const auto pathOf = [&](const QString& fileName) {
        return QDir::toNativeSeparators(QFileInfo(QDir(request.folder).filePath(fileName)).absoluteFilePath());
    };
    mrx::data::Database main = mrx::data::Database::attach(connectParams(request, pathOf(year)));
    mrx::data::Database accounting = mrx::data::Database::attach(
        connectParams(request, pathOf(QString::fromLatin1(mrx::accounting::kAccountingFileName))));
    try {
        const mrx::sample::DemoDispatches made =
            mrx::sample::writeDemoDispatches(main, accounting, QDate::currentDate(), request.year);
        out() << "Muhasebeye aktarılmış irsaliyeler: " << made.finalIRSNO << " (kesin fiş), " << made.preparatoryIRSNO
              << " (hazırlık fişi).\n" << Qt::flush;
    } catch (const std::exception& e) {
        // Both databases stand as they are; the demo only lacks its dispatches.
        err() << "DİKKAT! Örnek irsaliyeler yazılamadı: " << QString::fromUtf8(e.what()) << '\n';
    }
    return kOk;
}

// The demo's main database and, on a local file, its accounting database
// beside it (kept when one is there already) with the demo's dispatches.
int createDemo(const CreateRequest& request) {
    const int made = create(request, demoFilling(request), workYearFile(request.year));
    if (made != kOk || !request.server.isEmpty()) return made;
    if (QFileInfo::exists(QDir(request.folder).filePath(mrx::accounting::kAccountingFileName))) return made;
    const int accounting = create(request, accountingFilling(request), accountingFile());
    return accounting == kOk ? writeDispatches(request) : accounting;
}

Filling firstDeskFilling() {
    return {[](mrx::data::Database& db) {
                mrx::data::Transaction tr(db);
                mrx::data::writeFirstDesk(tr);
                tr.commit();
                out() << "İlk vezne kuruldu: " << mrx::data::kFirstDesk
                      << " Merkez Vezne (kullanıcı girişi kapalıyken kullanıcı 0).\n";
            },
            std::nullopt};
}

Filling scaleFilling(const mrx::sample::ScaleOptions& options) {
    return {[options](mrx::data::Database& db) {
                QElapsedTimer clock;
                clock.start();
                out() << "Veri üretiliyor: " << options.records << " sicil, " << options.lines << " tahakkuk satırı, "
                      << options.collections << " tahsilat; tohum " << options.seed << ", gün "
                      << options.today.toString(Qt::ISODate) << ".\n" << Qt::flush;
                const mrx::sample::ScaleReport report = mrx::sample::generateScaleData(
                    db, options, [](const QString& line) { out() << line << '\n' << Qt::flush; });
                out() << "Süre: " << QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'f', 1)
                      << " sn.\n"
                      << "Ağır kayıt: TEKSICNO " << report.heavyRecord << " (" << report.heavyOpenLines
                      << " açık satır).\n";
            },
            false};
}

// A whole number option of at least `least`; `fallback` when not given.
std::optional<int> count(const QCommandLineParser& parser, const QString& option, int fallback, int least) {
    if (!parser.isSet(option)) return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < least) return std::nullopt;
    return value;
}

// The scale options of the command line; nothing (after a message) when one is wrong.
std::optional<mrx::sample::ScaleOptions> scaleOptions(const QCommandLineParser& parser, int year) {
    mrx::sample::ScaleOptions o;
    const std::optional<int> records = count(parser, "records", o.records, 10);
    const std::optional<int> lines = count(parser, "lines", o.lines, 1000);
    const std::optional<int> collections = count(parser, "collections", o.collections, 0);
    const std::optional<int> seed = count(parser, "seed", static_cast<int>(o.seed), 0);
    if (!records || !lines || !collections || !seed) {
        err() << "DİKKAT! --records (en az 10), --lines (en az 1000), --collections ve --seed sayı olmalı..\n";
        return std::nullopt;
    }
    o.records = *records;
    o.lines = *lines;
    o.collections = *collections;
    o.seed = static_cast<std::uint32_t>(*seed);
    o.workYear = year;
    // The data runs up to today in the current work year, else to the work
    // year's last day.
    const QDate today = QDate::currentDate();
    o.today = today.year() == year ? today : QDate(year, 12, 31);
    if (parser.isSet("date")) o.today = QDate::fromString(parser.value("date"), Qt::ISODate);
    if (!o.today.isValid()) {
        err() << "DİKKAT! --date YYYY-AA-GG biçiminde olmalı..\n";
        return std::nullopt;
    }
    return o;
}

// The connection to a database file of the folder: the work year's, unless named.
mrx::data::ConnectParams fileParams(const CreateRequest& request, QString fileName = {}) {
    if (fileName.isEmpty()) fileName = QString::fromStdString(mrx::data::databaseFileName(request.year));
    QString path = QDir(request.folder).filePath(fileName);
    if (request.server.isEmpty()) path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return connectParams(request, path);
}

// An existing database file of the folder: the work year's, unless named.
mrx::data::Database attach(const CreateRequest& request, const QString& fileName = {}) {
    return mrx::data::Database::attach(fileParams(request, fileName));
}

// Says that an upgrade switched the file's automatic sweep off.
void tellSweep(int before) {
    if (before == mrx::data::kSweepInterval) return;
    out() << "Otomatik temizlik (sweep) kapatıldı: aralık " << before << " -> " << mrx::data::kSweepInterval
          << ".\n";
}

void tellAdded(const std::string& name) { out() << "eklendi: " << QString::fromStdString(name) << '\n' << Qt::flush; }

int upgrade(const CreateRequest& request) {
    mrx::data::Database db = attach(request);
    out() << "Veritabanı: " << QString::fromStdString(db.params().database) << '\n' << Qt::flush;
    const mrx::data::SchemaUpgrade done = mrx::data::upgradeSchema(db, tellAdded);
    tellSweep(done.sweepIntervalBefore);
    if (done.added.empty() && done.levelAfter == done.levelBefore) {
        out() << "Veritabanı güncel (program düzeyi " << done.levelAfter << "); eklenecek bir şey yoktu.\n";
    } else {
        out() << "Veritabanı güncellendi: " << done.added.size() << " nesne eklendi, program düzeyi "
              << done.levelBefore << " -> " << done.levelAfter << " (TANIM." << mrx::data::kSchemaLevelColumn
              << ").\n";
    }
    return kOk;
}

int upgradeAccounting(const CreateRequest& request) {
    mrx::data::Database db = attach(request, QString::fromLatin1(mrx::accounting::kAccountingFileName));
    out() << "Muhasebe veritabanı: " << QString::fromStdString(db.params().database) << '\n' << Qt::flush;
    const int sweepBefore = mrx::data::transactionMarks(db).sweepInterval;
    const std::vector<std::string> added = mrx::accounting::upgradeAccountingSchema(db, tellAdded);
    tellSweep(sweepBefore);
    if (added.empty()) {
        out() << "Muhasebe veritabanı güncel; eklenecek bir şey yoktu.\n";
    } else {
        out() << "Muhasebe veritabanı güncellendi: " << added.size() << " nesne eklendi.\n";
    }
    return kOk;
}

int deriveOffset(const CreateRequest& request, const QString& user) {
    mrx::data::Database db = attach(request);
    mrx::data::Transaction tr(db, {.readOnly = true, .lockTimeoutSeconds = 10});
    mrx::data::Statement st(tr, "SELECT PSSWD FROM USERS WHERE USR=:U");
    st.bind("U", user);
    if (!st.next()) {
        err() << "DİKKAT! Kullanıcı bulunamadı..\n";
        return kFailed;
    }
    const QByteArray stored = st.bytes("PSSWD");
    const QString password = mrx::tools::readPassword(err(), "Kullanıcının şifresini giriniz: ");
    const std::optional<int> offset = mrx::deriveOffset(password, stored);
    if (!offset) {
        err() << "DİKKAT! Şifre bu kullanıcının kayıtlı şifresine uymuyor..\n";
        return kFailed;
    }
    out() << "SFRKAY=" << *offset << '\n';
    return kOk;
}

// The scrambling offset: --offset, else the workstation's SFRKAY, else that
// of a new installation; nothing when --offset is not one.
std::optional<int> passwordOffset(const QCommandLineParser& parser) {
    bool ok = false;
    if (parser.isSet("offset")) {
        const int offset = parser.value("offset").toInt(&ok);
        return ok && offset >= 0 && offset < 256 ? std::optional<int>(offset) : std::nullopt;
    }
    const int stored = QSettings(QStringLiteral("DORVA"), QStringLiteral("MRX")).value("SFRKAY").toInt(&ok);
    return ok && stored >= 0 && stored < 256 ? stored : mrx::kDefaultPasswordOffset;
}

int addUser(const CreateRequest& request, mrx::data::NewUser user) {
    user.password = mrx::tools::readPassword(err(), "Kullanıcının şifresini giriniz: ");
    mrx::data::Database db = attach(request);
    mrx::data::Transaction tr(db, {.lockTimeoutSeconds = 10});
    try {
        const mrx::data::AddedUser added = mrx::data::addUser(tr, user);
        tr.commit();
        out() << "Kullanıcı eklendi: " << user.USR << " (no " << added.HNO << "), vezne " << user.desk
              << ", yetkiler " << user.rights << ".\n";
        if (added.loginSwitchedOn) out() << "Kullanıcı girişi açıldı (TANIM.UDUR 1).\n";
    } catch (const mrx::data::UserRefused& e) {
        tr.rollback();
        err() << e.message() << '\n';
        return kFailed;
    }
    return kOk;
}

int setCardMake(const CreateRequest& request, const QString& make) {
    mrx::data::Database db = attach(request);
    mrx::data::Transaction tr(db, {.lockTimeoutSeconds = 10});
    mrx::data::Statement st(tr, "UPDATE TANIM SET SAYTIP=:M");
    st.bind("M", make).execute();
    tr.commit();
    out() << "Kartlı sayaç markası: " << make << " (TANIM.SAYTIP).\n";
    return kOk;
}

// The new user of the command line; nothing (after a message) when a value is missing or wrong.
std::optional<mrx::data::NewUser> newUser(const QCommandLineParser& parser) {
    mrx::data::NewUser user;
    user.USR = parser.value("user");
    user.ACIK = parser.value("name");
    user.ACIK1 = parser.value("title");
    user.rights = parser.value("rights");
    bool ok = true;
    if (parser.isSet("desk")) user.desk = parser.value("desk").toInt(&ok);
    const std::optional<int> offset = passwordOffset(parser);
    if (user.USR.isEmpty() || user.ACIK.isEmpty() || user.rights.isEmpty() || !ok || !offset) {
        err() << "DİKKAT! --user, --name ve --rights (" << mrx::data::rightSetNames().join(", ")
              << ") giriniz; --desk ve --offset sayı olmalı..\n";
        return std::nullopt;
    }
    user.offset = *offset;
    return user;
}

int backupCommand(const CreateRequest& request, const QString& command, const QCommandLineParser& parser) {
    const bool accounting = parser.isSet("accounting");
    mrx::tools::BackupCommand c{command,
                                fileParams(request, accounting ? QString::fromLatin1(
                                                                     mrx::accounting::kAccountingFileName)
                                                               : QString()),
                                accounting, parser.value(command == "backup" ? "to" : "from"),
                                parser.isSet("replace")};
    if (command != "sweep" && c.file.isEmpty()) {
        err() << "DİKKAT! Yedek dosyasını giriniz (" << (command == "backup" ? "--to" : "--from") << ")..\n";
        return kUsage;
    }
    // A local backup file is named whole: the engine does not know the tool's folder.
    if (request.server.isEmpty() && !c.file.isEmpty())
        c.file = QDir::toNativeSeparators(QFileInfo(c.file).absoluteFilePath());
    return mrx::tools::runBackupCommand(c, out(), err());
}

int run(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Vezne çalışma yılı veritabanı aracı.");
    parser.addHelpOption();
    parser.addPositionalArgument("komut",
                                 "create: yeni çalışma yılı veritabanı oluşturur; generate: yeni veritabanını "
                                 "belediye ölçeğinde üretilmiş verilerle doldurur; derive-offset: bilinen "
                                 "bir kullanıcının şifresinden şifre kaydırma değerini bulur; user add: "
                                 "yeni kullanıcı ekler (şifre standart girdiden okunur); card-make: kartlı "
                                 "sayaç markasını belirler; create-accounting: muhasebe veritabanını "
                                 "(VORNIK.GDB) oluşturur; upgrade: var olan çalışma yılı veritabanına "
                                 "programın eksik tablolarını, sütunlarını, indekslerini ve sayaçlarını "
                                 "ekler; upgrade-accounting: aynısını muhasebe veritabanına yapar; secret set: "
                                 "veritabanı parolasını parola saklama servisine kaydeder; backup, restore: yedek "
                                 "alır, yedeği geri yükler; verify: yedeği geçici bir dosyaya yükleyip doğrular ve "
                                 "fişlerini sayar; sweep: çökme izi yoksa temizlik yapar.");
    const QCommandLineOption year("year", "Çalışma yılı (ör. 2026).", "yıl");
    const QCommandLineOption folder("folder", "Veritabanı klasörü.", "klasör");
    const QCommandLineOption demo("demo", "Örnek verileri de yükler.");
    const QCommandLineOption server("server", "Firebird sunucusu (yoksa yerel dosya).", "sunucu");
    const QCommandLineOption user("user", "Kullanıcı adı (derive-offset: şifresi bilinen; user add: yeni).",
                                  "kullanıcı");
    parser.addOptions({year, folder, demo, server, user});
    parser.addOptions({{"records", "Sicil kaydı sayısı (generate; 300000).", "sayı"},
                       {"lines", "Tahakkuk satırı sayısı (generate; 3000000).", "sayı"},
                       {"collections", "Tahsilat sayısı (generate; 1000000).", "sayı"},
                       {"seed", "Tohum: aynı tohum ve gün aynı verileri verir (generate; 1).", "sayı"},
                       {"date", "Verilerin son günü, YYYY-AA-GG (generate; bugün).", "gün"},
                       {"name", "Yeni kullanıcının adı soyadı (user add).", "ad"},
                       {"title", "Yeni kullanıcının unvanı (user add).", "unvan"},
                       {"desk", "Kullanıcının veznesi (user add; 1).", "vezne"},
                       {"rights", "Yetki takımı: all veya cashier (user add).", "takım"},
                       {"offset", "Şifre kaydırma değeri (user add; SFRKAY ayarı, yoksa 7).", "sayı"},
                       {"make", "Kartlı sayaç markası: M, B veya E (card-make).", "marka"},
                       {"group", "Parolası saklanan ayar grubu: VORNIK (secret set; yoksa ana veritabanı).", "grup"},
                       {"to", "Yedek dosyası (backup; sunucuda sunucunun yolu).", "dosya"},
                       {"from", "Yedek dosyası (restore, verify).", "dosya"},
                       {"replace", "Var olan veritabanının üzerine yükler (restore)."},
                       {"accounting", "Çalışma yılı yerine muhasebe veritabanı (VORNIK.GDB)."}});
    parser.process(arguments);

    const QStringList positional = parser.positionalArguments();
    QString command = positional.size() == 1 ? positional.front() : QString();
    if (positional == QStringList{"user", "add"}) command = "user add";
    if (positional == QStringList{"secret", "set"}) {
        const QString group = parser.value("group");
        if (group.isEmpty() || mrx::session::passwordGroups().contains(group))
            return mrx::tools::setSecret(group, out(), err());
        err() << "DİKKAT! Parolası saklanan grup yalnızca " << mrx::session::kAccountingGroup << " olabilir..\n";
        return kUsage;
    }
    if (command != "create" && command != "generate" && command != "derive-offset" && command != "user add" &&
        command != "card-make" && command != "create-accounting" && command != "upgrade" &&
        command != "upgrade-accounting" && !mrx::tools::isBackupCommand(command)) {
        err() << "Kullanım: mrx-admin create --year YIL --folder KLASÖR [--demo] [--server SUNUCU]\n"
                 "         mrx-admin generate --year YIL --folder KLASÖR [--server SUNUCU] [--records N] "
                 "[--lines N] [--collections N] [--seed N] [--date YYYY-AA-GG]\n"
                 "         mrx-admin derive-offset --year YIL --folder KLASÖR --user KULLANICI "
                 "[--server SUNUCU]\n"
                 "         mrx-admin user add --year YIL --folder KLASÖR --user KULLANICI --name \"AD SOYAD\" "
                 "--rights all|cashier [--title UNVAN] [--desk 1] [--offset N] [--server SUNUCU]\n"
                 "         mrx-admin card-make --year YIL --folder KLASÖR --make M|B|E [--server SUNUCU]\n"
                 "         mrx-admin create-accounting --year YIL --folder KLASÖR [--demo] [--server SUNUCU]\n"
                 "         mrx-admin upgrade --year YIL --folder KLASÖR [--server SUNUCU]\n"
                 "         mrx-admin upgrade-accounting --year YIL --folder KLASÖR [--server SUNUCU]\n"
                 "         mrx-admin secret set [--group VORNIK]\n"
                 "         mrx-admin backup --year YIL --folder KLASÖR --to DOSYA [--accounting] [--server SUNUCU]\n"
                 "         mrx-admin restore --year YIL --folder KLASÖR --from DOSYA [--replace] [--accounting] "
                 "[--server SUNUCU]\n"
                 "         mrx-admin verify --year YIL --folder KLASÖR --from DOSYA [--accounting] [--server SUNUCU]\n"
                 "         mrx-admin sweep --year YIL --folder KLASÖR [--accounting] [--server SUNUCU]\n";
        return kUsage;
    }
    CreateRequest request;
    bool yearOk = false;
    request.year = parser.value(year).toInt(&yearOk);
    if (!yearOk || request.year < 1900 || request.year > 9999) {
        err() << "DİKKAT! Geçerli bir çalışma yılı giriniz (--year)..\n";
        return kUsage;
    }
    request.folder = parser.value(folder);
    if (request.folder.isEmpty()) {
        err() << "DİKKAT! Veritabanı klasörünü giriniz (--folder)..\n";
        return kUsage;
    }
    request.server = parser.value(server);
    request.demo = parser.isSet(demo);
    if (command == "derive-offset") {
        if (parser.value(user).isEmpty()) {
            err() << "DİKKAT! Kullanıcı adını giriniz (--user)..\n";
            return kUsage;
        }
        return deriveOffset(request, parser.value(user));
    }
    if (command == "user add") {
        const std::optional<mrx::data::NewUser> added = newUser(parser);
        return added ? addUser(request, *added) : kUsage;
    }
    if (command == "card-make") {
        const QString make = parser.value("make").trimmed().toUpper();
        if (make != "M" && make != "B" && make != "E") {
            err() << "DİKKAT! Sayaç markasını giriniz (--make M, B veya E)..\n";
            return kUsage;
        }
        return setCardMake(request, make);
    }
    if (command == "generate") {
        const std::optional<mrx::sample::ScaleOptions> options = scaleOptions(parser, request.year);
        return options ? create(request, scaleFilling(*options), workYearFile(request.year)) : kUsage;
    }
    if (command == "create-accounting") return create(request, accountingFilling(request), accountingFile());
    if (command == "upgrade") return upgrade(request);
    if (command == "upgrade-accounting") return upgradeAccounting(request);
    if (mrx::tools::isBackupCommand(command)) return backupCommand(request, command, parser);
    return request.demo ? createDemo(request) : create(request, firstDeskFilling(), workYearFile(request.year));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("mrx-admin");
    try {
        return run(QCoreApplication::arguments());
    } catch (const mrx::data::DbError& e) {
        const mrx::data::Trouble kind = mrx::data::troubleOf(e);
        if (kind != mrx::data::Trouble::Other) err() << mrx::data::troubleWords(kind) << '\n';
        err() << "DİKKAT! Veritabanı hatası: " << QString::fromStdString(e.what()) << '\n';
    } catch (const std::exception& e) {
        err() << "DİKKAT! " << QString::fromStdString(e.what()) << '\n';
    }
    return kFailed;
}

/*
 * Runs the administrator's backup, restore, verify and sweep commands on a database through the
 * engine's service manager, printing progress to out and warnings to err, and returns 0 or 1 as
 * the exit code. runBackupCommand picks the command by name, and any name other than backup,
 * restore or verify runs sweep. Verify restores the backup into a temporary file beside the
 * target, validates it, counts the book figures from that copy and then drops it. Sweep first
 * reads the transaction marks and stops when the check finds limbo or dead transactions.
 */
#include "tools/admin_backup.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <exception>

#include "data/services.h"
#include "data/statement.h"

namespace mrx::tools {

namespace {

enum ExitCode { kOk = 0, kFailed = 1 };

struct FigureSource {
    const char* table;
    const char* caption;
    const char* total;  // the money expression summed
};

// The tables bookFigures counts: the accounting books when accounting is set, otherwise the
// work-year tables. MUHHAR and HMUHHAR are listed twice, once per side, so debit and credit each
// get their own sum and line.
const std::vector<FigureSource>& figureSources(bool accounting) {
    static const std::vector<FigureSource> workYear{
        {"TAHSIL", "Tahsilat fişi satırları", "TUTAR"},
        {"TAHAK", "Tahakkuk fişleri", "TUTAR"},
        {"THKTHS", "Tahakkuk satırları", "TUTAR"},
        {"TAKSIT", "Taksitler", "TUTAR"},
        {"IRSALIYE", "İrsaliyeler", "TUTAR"},
    };
    static const std::vector<FigureSource> books{
        {"YEVMIYE", "Kesin fişler", "TAH"},
        {"MUHHAR", "Kesin fiş satırları (borç)", "BORC"},
        {"MUHHAR", "Kesin fiş satırları (alacak)", "ALACAK"},
        {"HYEVMIYE", "Hazırlık fişleri", "TAH"},
        {"HMUHHAR", "Hazırlık fiş satırları (borç)", "BORC"},
        {"HMUHHAR", "Hazırlık fiş satırları (alacak)", "ALACAK"},
        {"TESMUZ", "Teslim müzekkereleri", "TUTAR"},
    };
    return accounting ? books : workYear;
}

// Only the file part of the location, without any server prefix; it names the file to the service
// calls and in the messages.
QString fileName(const data::ConnectParams& params) {
    return QString::fromStdString(data::locationOf(params.database).file);
}

int backup(const BackupCommand& c, QTextStream& out) {
    data::ServiceManager(c.target).backup(fileName(c.target).toStdString(), c.file.toStdString());
    out << "Yedek alındı: " << fileName(c.target) << " -> " << c.file << '\n';
    return kOk;
}

int restore(const BackupCommand& c, QTextStream& out, QTextStream& err) {
    const QString target = fileName(c.target);
    // An empty server means a path on this machine, the only case QFileInfo can check.
    const bool local = data::locationOf(c.target.database).server.empty();
    // Without --replace an existing local file is refused here, before the service is called. A
    // remote target is not checked here.
    if (local && !c.replace && QFileInfo::exists(target)) {
        err << "DİKKAT! " << target << " dosyası zaten var; üzerine yazmak için --replace veriniz..\n";
        return kFailed;
    }
    data::ServiceManager(c.target).restore(c.file.toStdString(), target.toStdString(), c.replace);
    out << "Yedek geri yüklendi: " << c.file << " -> " << target << " (otomatik temizlik kapalı, "
        << "zorunlu yazma açık).\n";
    return kOk;
}

// The temporary file of a verification, beside the target on its server.
data::ConnectParams verificationFile(const data::ConnectParams& target) {
    const data::DatabaseLocation location = data::locationOf(target.database);
    const QString folder = QFileInfo(QString::fromStdString(location.file)).path();
    // The process id in the name keeps verifications run at the same time by different processes
    // apart on one server.
    const QString name = folder + "/DOGRULA-" + QString::number(QCoreApplication::applicationPid()) + ".GDB";
    data::ConnectParams params = target;
    // The server prefix is kept so the temporary file is made on the target's server. For example,
    // server "db1" and folder "/data" with process id 1234 give "db1:/data/DOGRULA-1234.GDB"; a
    // local target gives just the path.
    params.database = (location.server.empty() ? QString() : QString::fromStdString(location.server) + ':').toStdString() +
                      name.toStdString();
    return params;
}

int verify(const BackupCommand& c, QTextStream& out, QTextStream& err) {
    const data::ConnectParams temporary = verificationFile(c.target);
    const std::string file = fileName(temporary).toStdString();
    data::ServiceManager services(c.target);
    // The restore is made with replace off.
    services.restore(c.file.toStdString(), file, false);
    out << "Yedek geçici dosyaya geri yüklendi: " << fileName(temporary) << '\n' << Qt::flush;
    data::Database db;
    try {
        const std::string report = services.validate(file);
        db = data::Database::attach(temporary);
        // The figures are read and the file dropped before the report is judged, so the temporary
        // file is gone whether the validation found errors or not.
        const std::vector<BookFigure> figures = bookFigures(db, c.accounting);
        db.drop();
        if (!report.empty()) {
            err << "DİKKAT! Doğrulama hata buldu:\n" << QString::fromStdString(report) << '\n';
            return kFailed;
        }
        out << "Doğrulama (tüm sayfalar ve kayıtlar): hata yok.\n";
        out << "Yedekteki fişler ve satırlar:\n";
        for (const BookFigure& f : figures) out << figureLine(f) << '\n';
        return kOk;
    } catch (...) {
        // The temporary file goes in every case.
        if (!db.attached()) db = data::Database::attach(temporary);
        db.drop();
        throw;
    }
}

void printMarks(const data::TransactionMarks& m, QTextStream& out) {
    out << "İşlem sayaçları: en eski ilgili (OIT) " << m.oldestInteresting << ", en eski etkin (OAT) "
        << m.oldestActive << ", sonraki " << m.next << "; otomatik temizlik aralığı " << m.sweepInterval << ".\n";
}

int sweep(const BackupCommand& c, QTextStream& out, QTextStream& err) {
    data::SweepCheck check;
    {
        data::Database db = data::Database::attach(c.target);
        check = data::sweepCheck(db);
    }
    printMarks(check.marks, out);
    // A limbo or dead-transaction verdict stops before anything is swept, with exit code 1.
    if (check.verdict == data::SweepVerdict::Limbo) {
        err << "DİKKAT! Veritabanında yarıda kesilmiş bir muhasebe aktarımı (limbo) var; temizlik yapılmadı. "
               "Önce aktarımı sonuçlandırınız (program açılırken ya da gfix ile)..\n";
        return kFailed;
    }
    if (check.verdict == data::SweepVerdict::DeadTransaction) {
        err << "DİKKAT! Veritabanında bir çökmeden kalmış, kaydedilmemiş işlemler var; temizlik (sweep) bunların "
               "yazdıklarını geri getirebilir. Temizlik yapılmadı. Önce yedek alıp geri yükleyiniz "
               "(mrx-admin backup, ardından masalar kapalıyken mrx-admin restore --replace)..\n";
        return kFailed;
    }
    data::ServiceManager(c.target).sweep(fileName(c.target).toStdString());
    out << "Temizlik (sweep) yapıldı.\n";
    // The marks are printed again so the counters before and after the sweep can be compared.
    data::Database db = data::Database::attach(c.target);
    printMarks(data::transactionMarks(db), out);
    return kOk;
}

}  // namespace

bool isBackupCommand(const QString& command) {
    return command == "backup" || command == "restore" || command == "verify" || command == "sweep";
}

int runBackupCommand(const BackupCommand& command, QTextStream& out, QTextStream& err) {
    // However the command ends, the engine's service threads end before
    // the process does.
    struct EngineShutdown {
        ~EngineShutdown() { data::shutdownEngine(); }
    } shutdown;
    out << "Veritabanı: " << QString::fromStdString(command.target.database) << '\n' << Qt::flush;
    // Any command name other than the first three falls through to sweep; isBackupCommand is what
    // limits the names.
    if (command.command == "backup") return backup(command, out);
    if (command.command == "restore") return restore(command, out, err);
    if (command.command == "verify") return verify(command, out, err);
    return sweep(command, out, err);
}

std::vector<BookFigure> bookFigures(data::Database& db, bool accounting) {
    std::vector<BookFigure> figures;
    // Read-only, and committed once every table has been counted.
    data::Transaction tr(db, {.readOnly = true});
    for (const FigureSource& s : figureSources(accounting)) {
        data::Statement st(tr, std::string("SELECT COUNT(*) N, SUM(") + s.total + ") T FROM " + s.table);
        st.one();
        figures.push_back({QString::fromLatin1(s.table), QString::fromUtf8(s.caption), st.int64("N"), st.money("T")});
    }
    tr.commit();
    return figures;
}

QString figureLine(const BookFigure& f) {
    // The width of -9 pads the table name on the right to nine characters, so the captions line up
    // for names of up to nine letters.
    return QStringLiteral("  %1 %2: %3 kayıt, %4 TL")
        .arg(f.table, -9)
        .arg(f.caption)
        .arg(f.rows)
        .arg(formatMoney(f.total));
}

}  // namespace mrx::tools

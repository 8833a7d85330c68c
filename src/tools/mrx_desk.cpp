// mrx-desk: a desk without screens, for load and storm runs.
//
//   mrx-desk --server 127.0.0.1/3050 --folder /srv/DATA --year 2026 --desk 1
//            --user AYILMAZ [--count 100] [--records 1-300] [--partial 30]
//            [--payment 0] [--seed 7] [--accounting /srv/VORNIK]
//
// Logs the user in at the desk (password from standard input, credential of
// the server from ISC_USER / ISC_PASSWORD) and takes `count` payments of
// records drawn from the range, `partial` percent of them partial, in the
// payment type of that item of "Ödeme Türü" (0 cash, 1 card, 2 bank). Every
// payment is acknowledged by one line on standard output once committed:
//
//   OK desk=1 record=17 voucher=1502 receipt=403 document=0 paid=1234.50 asked=0.00
//   REFUSED desk=1 record=17 voucher=0 step=2 message=...
//
// (voucher: the number drawn for a payment that is not on record, 0 when
// none was drawn.)
//   EMPTY desk=1 record=17
//
// Every line says what the database holds: REFUSED means not recorded. A
// payment whose commit the connection broke off is looked up once the desk
// is connected again and reported as what the look-up found. A lost
// connection is waited out for as long as it takes ("DİKKAT! Veritabanı
// bağlantısı kesildi. Yeniden bağlanılıyor.." on standard error), the
// cashier still logged in. With --accounting (the folder of the accounting
// database, on the same server; credential from VORNIK_USER /
// VORNIK_PASSWORD) the desk settles a transfer to accounting cut between its
// two phases when it connects, as a desk of the program does. The program ends with 0 when it ran through, 1
// when it could not log in at the start, 2 when an option is refused.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <optional>
#include <random>

#include "accounting/accounting_database.h"
#include "session/session.h"
#include "data/database.h"
#include "data/db_trouble.h"
#include "desk/recording/recording.h"
#include "tools/headless_desk.h"

namespace {

QString amount(mrx::Money m) { return mrx::formatMoney(m, mrx::MoneyFormat::Plain).replace(',', '.'); }

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);  // an acknowledged payment is on record before the next begins
}

void complain(const QString& line) {
    std::fprintf(stderr, "mrx-desk: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

// The run's numbers, as given on the command line and checked.
struct Run {
    int first = 1, last = 300;
    int count = 100;
    int partialPercent = 30;
    int cotur = 0;
};

// A whole number from `low` up, or the fallback when the option is not given.
std::optional<int> number(const QString& text, int fallback, int low) {
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= low ? std::optional<int>(n) : std::nullopt;
}

// The run's options, each refused with its message.
std::optional<Run> readRun(const QString& records, const QString& count, const QString& partial,
                           const QString& payment) {
    using mrx::desk::CollectionRecording;
    Run run;
    if (!records.isEmpty()) {
        const QStringList range = records.split('-');
        const std::optional<int> first = mrx::desk::registryNumber(range.value(0));
        const std::optional<int> last = mrx::desk::registryNumber(range.value(1, range.value(0)));
        if (range.size() > 2 || !first || !last || *last < *first) {
            complain(CollectionRecording::kBadRegistryNumber);
            return std::nullopt;
        }
        run.first = *first;
        run.last = *last;
    }
    const std::optional<int> n = number(count, 100, 0);
    const std::optional<int> p = number(partial, 30, 0);
    const std::optional<int> cotur = number(payment, 0, 0);
    if (!cotur || mrx::desk::paymentTypeLetter(*cotur).isEmpty()) {
        complain(CollectionRecording::kBadPaymentType);
        return std::nullopt;
    }
    if (!n || !p || *p > 100) {
        complain(QStringLiteral("DİKKAT! Sayı Hatalı.. (--count, --partial)"));
        return std::nullopt;
    }
    run.count = *n;
    run.partialPercent = *p;
    run.cotur = *cotur;
    return run;
}

// Every registry number of the range has its record.
bool recordsExist(mrx::session::Session& session, const Run& run) {
    mrx::data::Statement st(session.IBTransaction1(),
                            "SELECT COUNT(*) FROM SICIL WHERE TEKSICNO BETWEEN :F AND :L");
    st.bind("F", run.first).bind("L", run.last).one();
    return st.integer(0) == run.last - run.first + 1;
}

int desk(QCoreApplication& app) {
    QCommandLineParser parser;
    parser.addHelpOption();
    const auto option = [&parser](const char* name, const char* help, const char* value = "value") {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(value));
        parser.addOption(o);
        return o;
    };
    const auto server = option("server", "Firebird server host[/port]; empty: the embedded engine.");
    const auto folder = option("folder", "Folder of the work year's database.");
    const auto year = option("year", "Work year.");
    const auto deskNo = option("desk", "Desk number.");
    const auto user = option("user", "Cashier's login name.");
    const auto count = option("count", "Payments to take (100).");
    const auto records = option("records", "Registry numbers to draw from, as FIRST-LAST (1-300).");
    const auto partial = option("partial", "Percent of payments that are partial (30).");
    const auto payment = option("payment", "Item of the payment type box (0 cash).");
    const auto seed = option("seed", "Seed of the draws (the desk number).");
    const auto accounting = option("accounting", "Folder of the accounting database (on the same server).");
    parser.process(app);
    const std::optional<Run> run =
        readRun(parser.value(records), parser.value(count), parser.value(partial), parser.value(payment));
    if (!run) return 2;
    if (!mrx::session::isWorkYear(parser.value(year))) {
        complain(QString::fromUtf8(mrx::session::kBadWorkYearMessage));
        return 2;
    }

    QTemporaryDir dir;
    auto store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("MRX.conf")), QSettings::IniFormat);
    store->setValue("SRV", parser.value(server));
    store->setValue("YOL", parser.value(folder));
    store->setValue("YIL", parser.value(year));
    store->setValue("VEZNO", parser.value(deskNo));
    store->setValue("ChSet", "1");
    if (parser.isSet(accounting)) {
        store->setValue("VORNIK/SRV", parser.value(server));
        store->setValue("VORNIK/YOL", parser.value(accounting));
    }
    mrx::session::Session session(std::move(store));
    mrx::accounting::settleCutTransfersOnConnecting(session);
    mrx::tools::HeadlessDesk desk(session);
    desk.setStateOutput(complain);
    const QString password = QTextStream(stdin).readLine();
    const QString refused = desk.login(parser.value(user), password);
    if (!refused.isEmpty()) {
        complain(refused);
        return 1;
    }
    if (!recordsExist(session, *run)) {
        complain(mrx::desk::CollectionRecording::kNoRegistryRecord);
        return 2;
    }

    const int vezno = session.settings.VEZNO;
    std::mt19937 dice(parser.value(seed).isEmpty() ? static_cast<unsigned>(vezno) : parser.value(seed).toUInt());
    std::uniform_int_distribution<int> pickRecord(run->first, run->last);
    std::uniform_int_distribution<int> percent(1, 100);

    const QString at = QStringLiteral(" desk=%1 record=%2").arg(vezno);
    for (int i = 0; i < run->count; ++i) {
        const int record = pickRecord(dice);
        const bool part = percent(dice) <= run->partialPercent;
        mrx::tools::DeskOutcome o;
        try {
            o = desk.collect(record, part, run->cotur, dice);
        } catch (const mrx::data::DbError& e) {
            // Failed before anything was committed: not recorded.
            o.kind = mrx::tools::DeskOutcome::Refused;
            o.TEKSICNO = record;
            o.message = mrx::data::troubleText(e);
            if (mrx::data::connectionGone(e)) desk.reconnect();
        }
        const QString where = at.arg(record);
        switch (o.kind) {
            case mrx::tools::DeskOutcome::Recorded:
                say(QStringLiteral("OK") + where +
                    QStringLiteral(" voucher=%1 receipt=%2 document=%3 paid=%4 asked=%5")
                        .arg(o.THSFISNO).arg(o.MAKNO).arg(o.BELGENO).arg(amount(o.paid), amount(o.asked)));
                break;
            case mrx::tools::DeskOutcome::NothingOpen: say(QStringLiteral("EMPTY") + where); break;
            case mrx::tools::DeskOutcome::Refused:
                say(QStringLiteral("REFUSED") + where +
                    QStringLiteral(" voucher=%1 step=%2 message=%3")
                        .arg(o.THSFISNO)
                        .arg(o.step, QString(o.message).replace('\n', ' ')));
                break;
        }
    }
    session.close();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        return desk(app);
    } catch (const std::exception& e) {
        // Nothing may end the desk unannounced.
        complain(QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu ") + QString::fromUtf8(e.what()));
        return 3;
    }
}

// mrx-desk: a desk without screens, for load and storm runs.
//
//   mrx-desk --server 127.0.0.1/3050 --folder /srv/DATA --year 2026 --desk 1
//            --user AYILMAZ [--count 100] [--records 1-300] [--partial 30]
//            [--payment 0] [--seed 7]
//
// Logs the user in at the desk (password from standard input, credential of
// the server from ISC_USER / ISC_PASSWORD) and takes `count` payments of
// records drawn from the range, `partial` percent of them partial, in the
// payment type of that item of "Ödeme Türü" (0 cash, 1 card, 2 bank). Every
// payment is acknowledged by one line on standard output once committed:
//
//   OK desk=1 record=17 voucher=1502 receipt=403 document=0 paid=1234.50 asked=0.00
//   REFUSED desk=1 record=17 step=2 message=...
//   EMPTY desk=1 record=17
//
// A payment that failed in the database (the server gone, say) is reported
// as REFUSED and the desk logs in again before it goes on. The program ends
// with 0 when it ran through, 1 when it could not log in at the start.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <random>

#include "app/session.h"
#include "data/database.h"
#include "tools/headless_desk.h"

namespace {

QString amount(mrx::Money m) { return mrx::formatMoney(m, mrx::MoneyFormat::Plain).replace(',', '.'); }

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);  // an acknowledged payment is on record before the next begins
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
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
    parser.process(app);

    QTemporaryDir dir;
    auto store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("MRX.conf")), QSettings::IniFormat);
    store->setValue("SRV", parser.value(server));
    store->setValue("YOL", parser.value(folder));
    store->setValue("YIL", parser.value(year));
    store->setValue("VEZNO", parser.value(deskNo));
    store->setValue("ChSet", "1");
    mrx::app::Session session(std::move(store));
    mrx::tools::HeadlessDesk desk(session);
    const QString password = QTextStream(stdin).readLine();
    const QString refused = desk.login(parser.value(user), password);
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "mrx-desk: %s\n", refused.toUtf8().constData());
        return 1;
    }

    const QStringList range = parser.value(records).isEmpty() ? QStringList{"1", "300"} : parser.value(records).split('-');
    const int first = range.value(0).toInt();
    const int last = range.value(1, range.value(0)).toInt();
    const int n = parser.value(count).isEmpty() ? 100 : parser.value(count).toInt();
    const int partialPercent = parser.value(partial).isEmpty() ? 30 : parser.value(partial).toInt();
    const int cotur = parser.value(payment).toInt();
    const int vezno = session.settings.VEZNO;
    std::mt19937 dice(parser.value(seed).isEmpty() ? static_cast<unsigned>(vezno) : parser.value(seed).toUInt());
    std::uniform_int_distribution<int> pickRecord(first, std::max(first, last));
    std::uniform_int_distribution<int> percent(1, 100);

    const QString at = QStringLiteral(" desk=%1 record=%2").arg(vezno);
    for (int i = 0; i < n; ++i) {
        const int record = pickRecord(dice);
        const bool part = percent(dice) <= partialPercent;
        mrx::tools::DeskOutcome o;
        try {
            o = desk.collect(record, part, cotur, dice);
        } catch (const mrx::data::DbError& e) {
            o.kind = mrx::tools::DeskOutcome::Refused;
            o.TEKSICNO = record;
            o.message = QString::fromUtf8(e.what());
            // The server may be gone: log in again as a cashier would,
            // for up to a minute.
            for (int attempt = 0; attempt < 300 && !desk.login(parser.value(user), password).isEmpty(); ++attempt) {
                QThread::msleep(200);
            }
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
                say(QStringLiteral("REFUSED") + where + QStringLiteral(" step=%1 message=%2")
                                                            .arg(o.step, QString(o.message).replace('\n', ' ')));
                break;
        }
    }
    session.close();
    return 0;
}

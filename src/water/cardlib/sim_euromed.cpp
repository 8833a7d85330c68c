/*
 * Simulates the Euromed service over the card in the simulated reader. Each method first records
 * its call in the hook, then asks faultStatus whether an injected fault decides the answer;
 * otherwise it works on the inserted card. Statuses are strings: "1" for success, and "0" for
 * failure with the reason kept in error_, which m1ErrorText returns.
 */
#include "water/cardlib/sim_euromed.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "common/clock.h"

namespace mrx::water::cardlib::sim {

namespace {

const QString kNoCard = QStringLiteral("Okuyucuda Kart Yok");

}  // namespace

QString answerFileText(const SimCard& card) {
    // Every position not set below stays "0".
    QStringList lines(32, QStringLiteral("0"));
    lines[0] = QStringLiteral("EUROMED");
    lines[1] = card.subscriberNo;
    lines[2] = card.cardNo;
    lines[3] = card.meterNo;
    lines[6] = card.main;
    lines[7] = card.reserve;
    lines[13] = card.unitPrice;
    lines[18] = card.state;
    lines[21] = card.critical;
    lines[23] = card.lastLoadDate;
    lines[30] = card.battery == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("0");
    lines[31] = card.battery == QLatin1String("3") ? QStringLiteral("1") : QStringLiteral("0");
    // A CRLF follows every line, including the last one.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

std::optional<QString> SimEuromedService::faultStatus(const QString& method) {
    const auto fault = takeFault(*hook_, reader_, method);
    if (!fault) return std::nullopt;
    switch (fault->kind) {
    // An Exception fault is thrown as a ComponentFault, carrying the fault's code as its text.
    case FaultKind::Exception: throw ComponentFault(fault->code, QStringLiteral("EOleException"));
    // The fault's code becomes the error text, so a following m1ErrorText call returns it.
    case FaultKind::FalseStatus: error_ = fault->code; return QStringLiteral("0");
    case FaultKind::EmptyAnswer: return QString();
    case FaultKind::Hata:
    case FaultKind::MissingEntry:
    // For these kinds the fault's code itself is the status.
    case FaultKind::PullCard: return fault->code;
    }
    return std::nullopt;
}

QString SimEuromedService::m4ReadCard(const QString& workFolder) {
    hook_->record(QStringLiteral("4"));
    if (const auto status = faultStatus(QStringLiteral("4"))) return *status;
    const auto card = reader_.insertedCard();
    // An empty reader gives status "0" with the no-card text.
    if (!card) {
        error_ = kNoCard;
        return QStringLiteral("0");
    }
    QFile file(QDir(workFolder).filePath(euromed::kAnswerFile));
    // Truncate replaces any earlier answer file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = file.errorString();
        return QStringLiteral("0");
    }
    file.write(answerFileText(*card).toUtf8());
    return QStringLiteral("1");
}

QString SimEuromedService::m1ErrorText() {
    hook_->record(QStringLiteral("1"));
    if (const auto status = faultStatus(QStringLiteral("1"))) return *status;
    return error_;
}

QString SimEuromedService::m3WriteCredit(const QString& meterNo, qint64 mainLitres,
                                         const std::array<int, 20>& fixed) {
    hook_->record(QStringLiteral("3(%1,%2)").arg(meterNo).arg(mainLitres));
    if (const auto status = faultStatus(QStringLiteral("3"))) return *status;
    auto card = reader_.insertedCard();
    if (!card) {
        error_ = kNoCard;
        return QStringLiteral("0");
    }
    // Fixed parameters other than the expected set, or a negative amount, give status "9" and
    // leave error_ untouched.
    if (fixed != euromed::kWriteParameters || mainLitres < 0) return QStringLiteral("9");
    // Meter numbers are compared without leading zeros, so "00123" on the card matches "123".
    if (withoutLeadingZeros(card->meterNo) != withoutLeadingZeros(meterNo)) {
        error_ = QStringLiteral("Sayaç Numarası Kartla Uyuşmuyor");
        return QStringLiteral("0");
    }
    // mainLitres is the new total, not an addition: with card main 500, 800 gives main 800, a load
    // amount of 300 and today's date, while 300 lowers main and leaves the last load as it was.
    const qint64 before = card->main.toLongLong();
    card->main = QString::number(mainLitres);
    if (mainLitres > before) {
        card->lastLoadAmount = QString::number(mainLitres - before);
        card->lastLoadDate = clock_.today().toString(QStringLiteral("dd.MM.yyyy"));
    }
    // The change reaches the card file only through store; when the store fails, the file keeps
    // its earlier content.
    if (!reader_.store(*card)) {
        error_ = QStringLiteral("Kart Yazılamadı");
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

}  // namespace mrx::water::cardlib::sim

/*
 * Simulates the Manas library port over the card in the simulated reader. call records each entry
 * with its command masked and lets an injected fault replace the answer. Otherwise answer builds
 * the text from the inserted card, handing LoadCredit and MakeCard to credit and makeCard. Those
 * two change the card and store it, echoing the command on success and returning a Hata code
 * otherwise. The text then passes through the library's command buffer and answer functions before
 * it is returned.
 */
#include "water/cardlib/sim_manas.h"

#include <QRegularExpression>

#include "common/clock.h"

namespace mrx::water::cardlib::sim {

namespace {

using manas::Entry;

const QString kMalformed = QStringLiteral("Hata00009");
const QString kNoCard = QStringLiteral("Hata00005");
const QString kNotSubscriber = QStringLiteral("Hata00004");
const QString kMoreThanCard = QStringLiteral("Hata00017");

// The pattern is anchored, so the whole command must match it, not just a part.
bool matches(const QString& text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

// A value that padded10 cannot pad becomes ten zeros.
QString p10(const QString& n) { return manas::padded10(n).value_or(QStringLiteral("0000000000")); }

}  // namespace

QString maskedCommand(Entry entry, const QString& command) {
    // A 95-character load command loses its last 4 characters and a 59-character make-card command
    // its last 7; commands of other lengths pass unmasked.
    if (entry == Entry::LoadCredit && command.size() == 95) return command.left(91) + QStringLiteral("****");
    if (entry == Entry::MakeCard && command.size() == 59) return command.left(52) + QStringLiteral("*******");
    return command;
}

manas::PortAnswer SimManasPort::call(Entry entry, const QString& command) {
    const char* name = manas::entryPoint(entry).name;
    // An empty command is recorded as the entry point's name alone.
    hook_->record(command.isEmpty() ? QLatin1String(name)
                                    : QLatin1String(name) + QLatin1Char('(') + maskedCommand(entry, command) + QLatin1Char(')'));
    const auto fault = takeFault(*hook_, reader_, QLatin1String(name));
    if (fault) {
        switch (fault->kind) {
        // MissingEntry and Exception come back as errors of the library file, with no answer text.
        case FaultKind::MissingEntry: return {{}, manas::entryMissing(manas::kLibraryFileName, name)};
        case FaultKind::Exception: return {{}, manas::libraryFault(manas::kLibraryFileName, fault->code)};
        case FaultKind::EmptyAnswer:
        // EmptyAnswer and FalseStatus both give neither answer text nor an error.
        case FaultKind::FalseStatus: return {{}, std::nullopt};
        case FaultKind::Hata:
        case FaultKind::PullCard: return {fault->code, std::nullopt};
        }
    }
    // What the library hands back goes through the same buffer as the real one.
    const QByteArray buffer = manas::commandBuffer(entry, answer(entry, command));
    return {manas::answerText(entry, buffer), std::nullopt};
}

QString SimManasPort::answer(Entry entry, const QString& command) {
    auto card = reader_.insertedCard();
    // With no card, every entry answers the no-card code before its command is checked.
    if (!card) return kNoCard;
    switch (entry) {
    case Entry::ReadCard:
        // ReadCard gives card and meter number through padded10, then the first character of type
        // and of state.
        return p10(card->cardNo) + p10(card->meterNo) + card->type.left(1) + card->state.left(1);
    case Entry::ReadCredits:
        // ReadCredits gives main, reserve and critical credit, 22 zeros, six characters of load
        // date, a zero and the last amount, then zeros up to 227 characters.
        return (p10(card->main) + p10(card->reserve) + p10(card->critical) + QString(22, QLatin1Char('0')) +
                card->lastLoadDate.rightJustified(6, QLatin1Char('0')).left(6) + QLatin1Char('0') +
                p10(card->lastLoadAmount))
            .leftJustified(227, QLatin1Char('0'));
    case Entry::LoadCredit: return credit(command, *card);
    case Entry::MakeCard: return makeCard(command, *card);
    }
    return kMalformed;
}

QString SimManasPort::credit(const QString& command, SimCard& card) {
    // A load is 20 digits, P, a fixed block and four digits; a removal is 20 digits and S. In
    // both, the first ten digits are the amount and the next ten the reserve.
    const bool load = matches(command, "\\d{20}P(0000000001){7}\\d{4}");
    const bool remove = matches(command, "\\d{20}S");
    if (!load && !remove) return kMalformed;
    // Only type N cards take credit changes.
    if (card.type != QLatin1String("N")) return kNotSubscriber;
    const qint64 amount = command.left(10).toLongLong();
    const qint64 main = card.main.toLongLong();
    if (remove) {
        // Removing more than the card holds is refused; e.g. main 300 and amount 500 give
        // kMoreThanCard and leave the card unchanged.
        if (amount > main) return kMoreThanCard;
        card.main = QString::number(main - amount);
    } else {
        card.main = QString::number(main + amount);
        card.lastLoadAmount = QString::number(amount);
        card.lastLoadDate = clock_.today().toString(QStringLiteral("ddMMyy"));
    }
    // Load and removal both set the reserve from the command, parsed so that leading zeros drop.
    card.reserve = QString::number(command.mid(10, 10).toLongLong());
    if (!reader_.store(card)) return QStringLiteral("Hata00018");
    return command;
}

QString SimManasPort::makeCard(const QString& command, SimCard& card) {
    // The 21st character picks N or O; the other fixed parts must match exactly.
    if (!matches(command, "\\d{20}[NO]0{10}3\\d{10}0{10}\\d{7}")) return kMalformed;
    const bool subscriber = command.at(20) == QLatin1Char('N');
    card.type = subscriber ? QStringLiteral("N") : QStringLiteral("O");
    if (subscriber) {
        card.cardNo = withoutLeadingZeros(command.left(10));
        card.meterNo = withoutLeadingZeros(command.mid(10, 10));
    } else {
        // An O card keeps its card number, and its meter number becomes "0".
        card.meterNo = QStringLiteral("0");
    }
    // A made card starts with no credit and no last load.
    card.main = card.reserve = card.critical = card.lastLoadAmount = QStringLiteral("0");
    card.lastLoadDate = QStringLiteral("000000");
    if (!reader_.store(card)) return QStringLiteral("Hata00011");
    return command;
}

}  // namespace mrx::water::cardlib::sim

/*
 * Keeps the KREDI credit movements in step with card writes. guardedCardWrite and the undo helper
 * open a transaction, insert or delete the row, run the card call, and commit only after the card
 * reports success. When the card succeeded but the commit fails, the row is appended to a per-user
 * text file. PendingMovements reads, appends to and rewrites that file, and flush later inserts
 * its rows in one transaction, skipping rows whose key is already taken. creditHistory reads a
 * subscriber's rows and monthly average, and groupedNumber formats litre figures for display.
 */
#include "water/credit/credit_ledger.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>

#include "common/datetime.h"
#include "common/owner_only.h"
#include "data/generators.h"
#include "data/statement.h"

namespace mrx::water::credit {

namespace {

constexpr const char* kInsertMovement =
    "INSERT INTO KREDI(KAYNO,ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,THKFISNO,ACIK,DUZ) "
    "VALUES(:X0,:X1,:X2,:X3,:X4,:X5,:X6,:X7,:X8,:X9)";

// Binds the ten columns to X0..X9 in the order kInsertMovement lists them; LITRE goes to the
// database as a double.
void bindMovement(data::Statement& st, const CreditMovement& m) {
    st.bind("X0", m.KAYNO)
        .bind("X1", m.ABONENO)
        .bind("X2", m.SAYACNO)
        .bind("X3", m.KARTNO)
        .bind("X4", m.TARIH)
        .bind("X5", m.TUTAR)
        .bind("X6", static_cast<double>(m.LITRE))
        .bind("X7", m.THKFISNO)
        .bind("X8", m.ACIK)
        .bind("X9", m.DUZ);
}

// ---------------------------------------------------------------- the pending file
// One movement per line: its fields percent-encoded (a separator, a line
// break or a percent sign in a description cannot break the line) and
// joined by ';'. Amounts are in ten-thousandths of a lira, dates ISO. It
// holds card numbers, subscribers and amounts: its user's alone.

constexpr int kFieldCount = 10;

// Percent-encoding leaves only unreserved characters bare, so ';' and '\n' inside a text field are
// escaped and the splits in fileLines and movementOf stay exact.
QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& field) { return QString::fromUtf8(QByteArray::fromPercentEncoding(field)); }

// TUTAR is stored as Money's raw units, so Money::fromUnits restores the exact amount: 12.5 lira
// is written as 125000.
QByteArray lineOf(const CreditMovement& m) {
    const QList<QByteArray> fields = {
        QByteArray::number(m.KAYNO),       QByteArray::number(m.ABONENO), encoded(m.SAYACNO),
        encoded(m.KARTNO),                 encoded(m.TARIH.toString(Qt::ISODate)),
        QByteArray::number(m.TUTAR.units()), QByteArray::number(m.LITRE), QByteArray::number(m.THKFISNO),
        encoded(m.ACIK),                   encoded(m.DUZ)};
    return fields.join(';');
}

// Returns nothing when a line does not have exactly ten fields, a number fails to parse, the date
// is invalid or KAYNO is 0 or below. rows skips such a line, and flush keeps it in the file.
std::optional<CreditMovement> movementOf(const QByteArray& line) {
    const QList<QByteArray> f = line.trimmed().split(';');
    if (f.size() != kFieldCount) return std::nullopt;
    // ok[0] to ok[4] record the numeric parses; ok[5] records the date and key check.
    bool ok[6] = {};
    CreditMovement m;
    m.KAYNO = f[0].toInt(&ok[0]);
    m.ABONENO = f[1].toInt(&ok[1]);
    m.SAYACNO = decoded(f[2]);
    m.KARTNO = decoded(f[3]);
    m.TARIH = QDate::fromString(decoded(f[4]), Qt::ISODate);
    m.TUTAR = Money::fromUnits(f[5].toLongLong(&ok[2]));
    m.LITRE = f[6].toLongLong(&ok[3]);
    m.THKFISNO = f[7].toInt(&ok[4]);
    m.ACIK = decoded(f[8]);
    m.DUZ = decoded(f[9]);
    ok[5] = m.TARIH.isValid() && m.KAYNO > 0;
    for (bool b : ok) {
        if (!b) return std::nullopt;
    }
    return m;
}

// A missing or unopenable file counts as having no lines. Blank lines are dropped and every kept
// line is trimmed, which also removes a trailing carriage return.
QList<QByteArray> fileLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
    }
    return lines;
}

// An empty list removes the file instead of leaving it empty, and counts as success when the file
// is already gone. Otherwise the whole list is rewritten through QSaveFile, so a failed write
// leaves the previous file in place.
bool writeLines(const QString& file, const QList<QByteArray>& lines) {
    if (lines.isEmpty()) return !QFileInfo::exists(file) || QFile::remove(file);
    // The saved file takes the mode of the one it replaces.
    if (!createOwnerOnly(file)) return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& line : lines) out.write(line + '\n');
    return out.commit();
}

// The card call; a component that raises fails the operation with its text.
cardlib::CardOutcome runCard(const std::function<cardlib::CardOutcome()>& call) {
    // Turns both exception kinds into a failed outcome, so callers see every card error through
    // ok() and can simply drop the transaction. A ComponentFault's text and class name are joined
    // by CR LF.
    try {
        return call();
    } catch (const cardlib::ComponentFault& e) {
        return cardlib::failed(e.text() + QStringLiteral("\r\n") + e.className());
    } catch (const std::exception& e) {
        return cardlib::failed(QString::fromStdString(e.what()));
    }
}

// A failed outcome with KAYNO 0, used when the database stops the operation before the card is
// touched.
GuardedWrite refused(const QString& text) {
    GuardedWrite w;
    w.card = cardlib::failed(text);
    return w;
}

// Whole numbers grouped by full stops, up to two decimals after a comma
// when there are any ("#,#.##").
QString groupedNumber(double value) {
    // Worked example: 1234567.891 rounds to 1234567.89, giving 123456789 hundredths. The whole
    // part "1234567" becomes "1.234.567" and 89 cents are appended, giving "1.234.567,89".
    const double rounded = std::round(value * 100.0) / 100.0;
    const bool negative = rounded < 0;
    const auto hundredths = static_cast<std::int64_t>(std::llround(std::fabs(rounded) * 100.0));
    QString whole = QString::number(hundredths / 100);
    // Dots are inserted from the right end leftwards, so earlier indices stay valid: positions 4
    // and then 1 in "1234567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char('.'));
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (const std::int64_t cents = hundredths % 100; cents != 0) {
        QString decimals = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        // cents is nonzero here, so at most one trailing zero can be chopped: 50 becomes ",5" and
        // 1234.5 prints as "1.234,5".
        if (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
        text += QLatin1Char(',') + decimals;
    }
    return text;
}

}  // namespace

// Reads the whole file, appends one line and rewrites everything; a file that does not exist yet
// is simply created.
bool PendingMovements::add(const CreditMovement& movement) {
    QList<QByteArray> lines = fileLines(file_);
    lines.append(lineOf(movement));
    return writeLines(file_, lines);
}

std::vector<CreditMovement> PendingMovements::rows() const {
    std::vector<CreditMovement> rows;
    for (const QByteArray& line : fileLines(file_)) {
        if (auto m = movementOf(line)) rows.push_back(std::move(*m));
    }
    return rows;
}

// All readable rows go into one transaction. A duplicate-key error counts that row as already
// stored and adds 0 to written. Any other database error returns 0 and leaves the file untouched.
int PendingMovements::flush(data::Database& db) {
    repairOwnerOnly(file_);
    const QList<QByteArray> lines = fileLines(file_);
    if (lines.isEmpty()) return 0;
    QList<QByteArray> unreadable;  // kept for a person to look at, never dropped
    int written = 0;
    try {
        data::Transaction tr(db);
        data::Statement st(tr, kInsertMovement);
        for (const QByteArray& line : lines) {
            const auto m = movementOf(line);
            if (!m) {
                unreadable.append(line);
                continue;
            }
            bindMovement(st, *m);
            try {
                written += static_cast<int>(st.execute());
            } catch (const data::DbError& e) {
                // Written by an earlier flush: its key is taken already.
                if (!e.isDuplicateKey()) throw;
            }
        }
        tr.commit();
    } catch (const data::DbError&) {
        return 0;
    }
    // This runs only after the commit, so rows leave the file only once they are in the database;
    // only unreadable lines remain.
    writeLines(file_, unreadable);
    return written;
}

QString defaultPendingFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/kredi-bekleyen.txt");
}

// The row is inserted before the card is touched, so a database refusal stops the operation with
// the card unwritten.
GuardedWrite guardedCardWrite(data::Database& db, PendingMovements& pending, CreditMovement movement,
                              const std::function<cardlib::CardOutcome()>& cardWrite) {
    std::optional<data::Transaction> tr;
    try {
        tr.emplace(db);
        // The number is drawn inside the transaction and kept in the pending line. A second flush
        // of the same line then hits the duplicate key instead of storing the row twice.
        if (movement.KAYNO == 0) movement.KAYNO = static_cast<int>(data::nextId(*tr, data::Generator::KSKAYNO));
        data::Statement st(*tr, kInsertMovement);
        bindMovement(st, movement);
        st.execute();
    } catch (const data::DbError& e) {
        return refused(QString::fromStdString(e.what()));
    }
    GuardedWrite result;
    result.card = runCard(cardWrite);
    if (!result.card.ok()) return result;  // the transaction rolls back with `tr`
    // These are set before the commit so that the pending and lost paths still report the drawn
    // number and row.
    result.KAYNO = movement.KAYNO;
    result.movement = movement;
    try {
        tr->commit();
    } catch (const data::DbError&) {
        tr->abandon();
        // lost is true only when the pending file refused the row as well.
        result.pending = pending.add(movement);
        result.lost = !result.pending;
    }
    return result;
}

// No number is drawn here: the movement's KAYNO is inserted exactly as given.
bool writeMovement(data::Database& db, const CreditMovement& movement) {
    try {
        data::Transaction tr(db);
        data::Statement st(tr, kInsertMovement);
        bindMovement(st, movement);
        st.execute();
        tr.commit();
    } catch (const data::DbError&) {
        return false;
    }
    return true;
}

namespace {

// The row an undo deletes, as the movement that cancels it: same
// subscription, card and date, amount and litres with the opposite sign.
std::optional<CreditMovement> cancellingMovement(data::Transaction& tr, int KAYNO) {
    // Null ABONENO and TARIH become 0 and an invalid date. An invalid date later keeps this
    // movement out of the pending file.
    data::Statement st(tr, "SELECT ABONENO,SAYACNO,KARTNO,TARIH,TUTAR,LITRE,DUZ FROM KREDI WHERE KAYNO=:K");
    st.bind("K", KAYNO);
    if (!st.atMostOne()) return std::nullopt;
    CreditMovement m;
    m.ABONENO = st.isNull("ABONENO") ? 0 : st.integer("ABONENO");
    m.SAYACNO = st.text("SAYACNO").trimmed();
    m.KARTNO = st.text("KARTNO").trimmed();
    m.TARIH = st.isNull("TARIH") ? QDate() : st.date("TARIH");
    m.TUTAR = -st.money("TUTAR");
    // LITRE is rounded and then negated, so 1500.0 becomes -1500.
    m.LITRE = -std::llround(st.real("LITRE"));
    m.ACIK = kDeleted;
    m.DUZ = st.text("DUZ").trimmed();
    return m;
}

// The cancelling movement is read before the DELETE, while the row still exists, and only when
// there is a pending file. The DELETE matches only an uncollected row with THKFISNO 0. When it
// deletes nothing, kUndoNotFound is returned before the card is called.
GuardedWrite undo(data::Database& db, PendingMovements* pending, int KAYNO,
                  const std::function<cardlib::CardOutcome()>& cardUndo) {
    std::optional<data::Transaction> tr;
    std::optional<CreditMovement> cancelling;
    try {
        tr.emplace(db);
        if (pending) cancelling = cancellingMovement(*tr, KAYNO);
        data::Statement st(*tr, "DELETE FROM KREDI WHERE KAYNO=:K AND THKFISNO=0 AND ACIK=:ACK");
        st.bind("K", KAYNO).bind("ACK", kUncollected);
        if (st.execute() == 0) return refused(kUndoNotFound);
        // Drawn now: a generator's number holds whatever the transaction comes to.
        if (cancelling) cancelling->KAYNO = static_cast<int>(data::nextId(*tr, data::Generator::KSKAYNO));
    } catch (const data::DbError& e) {
        return refused(QString::fromStdString(e.what()));
    }
    GuardedWrite result;
    result.card = runCard(cardUndo);
    if (!result.card.ok()) return result;
    result.KAYNO = KAYNO;
    try {
        tr->commit();
    } catch (const data::DbError& e) {
        tr->abandon();
        // Without a pending file, a valid date and a successful append, the outcome becomes a
        // failure even though the card has already given the credit back.
        if (cancelling && cancelling->TARIH.isValid() && pending->add(*cancelling)) {
            result.pending = true;
        } else {
            result.card.failure = cardlib::CardFailure{kUndoNotRecorded + QString::fromStdString(e.what()), {}};
        }
    }
    return result;
}

}  // namespace

GuardedWrite guardedUndo(data::Database& db, PendingMovements& pending, int KAYNO,
                         const std::function<cardlib::CardOutcome()>& cardUndo) {
    return undo(db, &pending, KAYNO, cardUndo);
}

GuardedWrite guardedUndo(data::Database& db, int KAYNO, const std::function<cardlib::CardOutcome()>& cardUndo) {
    return undo(db, nullptr, KAYNO, cardUndo);
}

// Rows come newest first, with KAYNO breaking ties between rows on the same date.
CreditHistory creditHistory(data::Transaction& tr, int ABONENO) {
    CreditHistory h;
    data::Statement rows(tr,
                         "SELECT TARIH,TUTAR,LITRE,ACIK FROM KREDI WHERE ABONENO=:ABN ORDER BY TARIH DESC,KAYNO DESC");
    rows.bind("ABN", ABONENO);
    while (rows.next()) {
        h.rows.push_back({rows.isNull("TARIH") ? QDate() : rows.date("TARIH"), rows.text("ACIK").trimmed(),
                          rows.money("TUTAR"), std::llround(rows.real("LITRE"))});
    }
    data::Statement span(tr, "SELECT MIN(TARIH) ILK,MAX(TARIH) SON FROM KREDI WHERE ABONENO=:ABN AND LITRE>0");
    span.bind("ABN", ABONENO);
    span.one();
    // With no positive-litre row the average stays 0, even when other rows exist.
    if (span.isNull("ILK")) return h;
    const std::int64_t months = MonthsBetween(DateTime::of(span.date("ILK")), DateTime::of(span.date("SON")));
    data::Statement sum(tr, "SELECT SUM(LITRE) ORT FROM KREDI WHERE ABONENO=:ABN");
    sum.bind("ABN", ABONENO);
    sum.one();
    // The span counts only positive loads, but the sum includes every row, deletions too. With
    // MonthsBetween giving 2 and LITRE values 1000, 2000 and -500, the average is 2500/3, about
    // 833.33. The +1 keeps a single-month span from dividing by zero.
    h.monthlyAverage = sum.isNull("ORT") ? 0 : sum.real("ORT") / static_cast<double>(months + 1);
    return h;
}

// Both share groupedNumber. A whole litre count never gets a comma: 12500 prints as "12.500".
QString averageText(double litres) { return groupedNumber(litres); }
QString litreText(std::int64_t litres) { return groupedNumber(static_cast<double>(litres)); }

}  // namespace mrx::water::credit

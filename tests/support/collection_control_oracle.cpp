/*
 * Runs the collection control KONTROLET as the tests' oracle. Its rows are read either in a
 * read-only transaction of their own over a whole database or in a caller's transaction. Each row
 * is rendered as one text, and an expectation that nothing was found fails listing every text.
 */
#include "support/collection_control_oracle.h"

#include <gtest/gtest.h>

namespace mrx::test {

std::vector<desk::ControlRow> controlFindings(data::Database& db) {
    data::Transaction tr(db, {.readOnly = true});
    std::vector<desk::ControlRow> rows = desk::KONTROLET(tr);
    tr.commit();
    return rows;
}

namespace {

QStringList textsOf(const std::vector<desk::ControlRow>& rows) {
    QStringList texts;
    for (const desk::ControlRow& r : rows) {
        // Each row shows ACIK, THKFISNO, HARNO, MUKNO, THSDUR and TUTAR printed plain, so a
        // failure names the voucher, record and amount found.
        texts << QStringLiteral("%1 voucher %2 record %3 subscriber %4 kind %5 amount %6")
                     .arg(r.ACIK)
                     .arg(r.THKFISNO)
                     .arg(r.HARNO)
                     .arg(r.MUKNO)
                     .arg(r.THSDUR, formatMoney(r.TUTAR, MoneyFormat::Plain));
    }
    return texts;
}

void expectNone(const QStringList& found) {
    EXPECT_TRUE(found.isEmpty()) << "the collection control finds:\n" << found.join('\n').toStdString();
}

}  // namespace

QStringList controlFindingTexts(data::Database& db) { return textsOf(controlFindings(db)); }

// Uses the caller's transaction, so its own uncommitted writes are seen; the transaction is left
// open here.
QStringList controlFindingTexts(data::Transaction& tr) { return textsOf(desk::KONTROLET(tr)); }

void expectControlFindsNothing(data::Database& db) { expectNone(controlFindingTexts(db)); }

void expectControlFindsNothing(data::Transaction& tr) { expectNone(controlFindingTexts(tr)); }

}  // namespace mrx::test

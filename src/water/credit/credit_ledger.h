#pragma once
// The credit movements KREDI: water on a card is always in the database.
// A card write runs inside a short transaction that holds its KREDI row:
// committed only when the card reports success, rolled back otherwise. When
// the card accepted but the row cannot be committed, the row goes to the
// workstation's pending file and is written when a credit screen next opens.

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "water/cardlib/card_state.h"

namespace mrx::water::credit {

inline const QString kUncollected = QStringLiteral("Tahsilatsız Kredi");
inline const QString kLoaded = QStringLiteral("Kredi Yükleme");
inline const QString kDeleted = QStringLiteral("Kredi Silme");
inline const QString kWrittenLater = QStringLiteral(
    "DİKKAT! Kredi Karta Yüklendi Ancak Kayıt Yapılamadı.\rKredi Hareketlerine Sonra Yazılacaktır..");
// The card took the credit, the database and the pending file did not take
// its row: the cashier books it by hand with what follows (card, meter,
// litres, amount).
inline const QString kNotRecordedAnywhere = QStringLiteral(
    "DİKKAT! Kredi Karta Yüklendi Ancak Kredi Hareketi Veritabanına da Bekleyen Kayıt Dosyasına da "
    "Yazılamadı.\rBu Bilgileri Elle Kaydediniz:\r");
// Undo of a load whose row is gone or was taken by a sale (the card is not touched).
inline const QString kUndoNotFound = QStringLiteral("DİKKAT! Geri Alınacak Tahsilatsız Kredi Kaydı Bulunamadı..");
// The card gave the credit back but the row could not be deleted; the database's text follows.
inline const QString kUndoNotRecorded =
    QStringLiteral("DİKKAT! Kredi Karttan Geri Alındı Ancak Kredi Hareketi Silinemedi.\r");

// One KREDI row. KAYNO 0: drawn from GEN_KSKAYNO when written.
struct CreditMovement {
    int KAYNO = 0;
    int ABONENO = 0;
    QString SAYACNO;
    QString KARTNO;
    QDate TARIH;
    Money TUTAR;
    std::int64_t LITRE = 0;
    int THKFISNO = 0;
    QString ACIK;
    QString DUZ;
};

// The rows the card accepted but the database did not take: a file of the
// workstation, one row per line; written back when a credit screen opens.
class PendingMovements {
public:
    explicit PendingMovements(QString file) : file_(std::move(file)) {}
    [[nodiscard]] const QString& file() const { return file_; }
    // Adds a row; false when even the file cannot be written.
    bool add(const CreditMovement& movement);
    [[nodiscard]] std::vector<CreditMovement> rows() const;
    // Writes every pending row in one transaction (each keeping the KAYNO it
    // was drawn with, written once even when flushed twice) and empties the
    // file; the rows still pending when the database refuses stay. Returns
    // how many were written.
    int flush(data::Database& db);

private:
    QString file_;
};

// The pending file of this workstation (in the program's data folder).
[[nodiscard]] QString defaultPendingFile();

// What a guarded card write came to.
struct GuardedWrite {
    cardlib::CardOutcome card;  // the card's answer
    int KAYNO = 0;              // the row written (or pending); 0 when the card refused
    bool pending = false;       // the card accepted, the row waits in the pending file (kWrittenLater)
    bool lost = false;          // the card accepted, the row is neither written nor pending
    CreditMovement movement;    // the row written, pending or lost
};

// Writes one movement under the number it was drawn with, in a transaction
// of its own; false when the database refuses it.
[[nodiscard]] bool writeMovement(data::Database& db, const CreditMovement& movement);

// Runs `cardWrite` inside a transaction of its own that already holds
// `movement` (KAYNO drawn first); commits when the card succeeded, rolls back
// when it failed or threw. A movement the database refuses before the card
// is touched stops the operation (the card is not written) with the
// database's text as the failure.
[[nodiscard]] GuardedWrite guardedCardWrite(data::Database& db, PendingMovements& pending,
                                            CreditMovement movement,
                                            const std::function<cardlib::CardOutcome()>& cardWrite);

// Undo of a load: the card's undo runs inside a transaction that deletes the
// "Tahsilatsız Kredi" row KAYNO (still THKFISNO 0); committed only when the
// card succeeded. A row that is gone or that a sale already took is not
// deleted and the card is not touched: the outcome fails with kUndoNotFound.
// When the card gave the credit back but the deletion cannot be committed,
// a "Kredi Silme" row of the same amount and litres with the opposite sign
// goes to `pending` (pending = true); without a pending file the outcome
// fails with kUndoNotRecorded and the database's text.
[[nodiscard]] GuardedWrite guardedUndo(data::Database& db, PendingMovements& pending, int KAYNO,
                                       const std::function<cardlib::CardOutcome()>& cardUndo);
[[nodiscard]] GuardedWrite guardedUndo(data::Database& db, int KAYNO,
                                       const std::function<cardlib::CardOutcome()>& cardUndo);

// The credit history TFRMKREDILST: rows newest first and the monthly average.
struct HistoryRow {
    QDate TARIH;
    QString ACIK;
    Money TUTAR;
    std::int64_t LITRE = 0;
};
struct CreditHistory {
    std::vector<HistoryRow> rows;
    // Σ LITRE / (whole months of 30.4375 days between the first and the last
    // date of a positive load, plus 1); 0 with no loads.
    double monthlyAverage = 0;
};
[[nodiscard]] CreditHistory creditHistory(data::Transaction& tr, int ABONENO);
// "#,##.##" of the average, "#,#.##" of a litre count.
[[nodiscard]] QString averageText(double litres);
[[nodiscard]] QString litreText(std::int64_t litres);

}  // namespace mrx::water::credit

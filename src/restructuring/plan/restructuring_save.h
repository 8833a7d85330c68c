#pragma once
// KAYITISLEMI of the restructuring screen: the set read again and locked,
// compared with what the grid shows, archived and removed, and one new
// accrual "6552 S.K. YAPILANDIRMA" with its instalment lines in its place.
// Commits whole or rolls back whole.

#include <QDate>
#include <QString>

#include <vector>

#include "data/database.h"
#include "restructuring/plan/debt_set.h"
#include "restructuring/plan/instalment_plan.h"
#include "restructuring/plan/restructuring_actions.h"

namespace mrx::desk {
class WorkArea;
}

namespace mrx::restructuring {

inline constexpr const char* kNotCalculated = "DİKKAT! Borç Hesaplanmamış.";
inline constexpr const char* kDebtsChanged = "DİKKAT! Yapılandırılacak borçlar değişmiştir. Ekranı yeniden açınız.";
inline constexpr const char* kSaveFailed = "DİKKAT! Bilinmeyen bir hata oluştuğundan kayıt yapılamadı.";
inline constexpr const char* kRestructuringText = "6552 S.K. YAPILANDIRMA";
// The header type of a restructuring accrual.
inline constexpr const char* kRestructuringType = "6";

struct SaveRequest {
    RestructuringKey key;          // YFISNO is drawn by the save
    std::vector<DebtLine> lines;   // the set the grid was built from
    std::vector<PlanRow> rows;     // the grid
    int choice = 0;                // item of instalmentChoices()
    QString EDGUN, EDAY, EDYIL;    // the first due date
    QDate ETAR;                    // "İşlem Tarihi"
    QString DUZ;                   // "Düzenleyen"
};

struct SaveResult {
    int YFISNO = 0;
    int THKFISNO = 0;
    Money TUTAR;  // the new accrual's amount
    std::vector<QDate> dueDates;
};

// Refused with kNotCalculated, kBadFirstDate, kTooSmallForChoice (below a
// kuruş an instalment), kDebtsChanged (a line paid or changed at another
// desk since the load; nothing written) or kSaveFailed.
// `work`, when given, has its work rows removed in the same transaction.
// The transaction commits retaining on success and rolls back retaining on
// a refusal; the audit entry "6111" "Y" follows the commit.
SaveResult KAYITISLEMI(data::Transaction& tr, const SaveRequest& request, const Actor& actor, const QString& name,
                       desk::WorkArea* work = nullptr);

}  // namespace mrx::restructuring

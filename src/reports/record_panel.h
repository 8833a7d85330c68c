#pragma once
// The registry panel of the statements: who the record is, where the record
// and the chosen subscriber live, and the subscriber choice offered beside
// "TÜMÜ".

#include <QString>

#include <vector>

#include "data/database.h"

namespace mrx::reports {

struct RecordPanel {
    QString STSIC;    // registry number
    QString STTCK;    // identity number
    QString STABN;    // subscriber number
    QString STBILGI;  // a person's name, or the institution name of a body
    QString STADR;    // the subscriber's address
    QString STBABA;   // father's name
    QString STCINS;   // "Erkek" or "Kadın"
    QString STADR1;   // the registry address
};

// SICOKUYAZ: the panel of registry record `teksicno` with subscriber `abn`.
[[nodiscard]] RecordPanel SICOKUYAZ(data::Transaction& tr, int teksicno, int abn);

// The panel of the account screens: registry record `teksicno` with its own
// address (ADRES) as STADR, the door number after " Kapı No:".
[[nodiscard]] RecordPanel accountPanel(data::Transaction& tr, int teksicno);

// The address of water subscriber `abn` in the short form shown when the
// statement is narrowed to that subscriber.
[[nodiscard]] QString subscriberAddress(data::Transaction& tr, int abn);

// COMBODOLDUR: the subscriber numbers offered after "TÜMÜ": the opener's
// first, then the record's other water subscribers in ascending order.
[[nodiscard]] std::vector<int> COMBODOLDUR(data::Transaction& tr, int teksicno, int abn);

}  // namespace mrx::reports

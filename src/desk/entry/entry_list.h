#pragma once
// The registry list of the entry screen (SORGULA) with its filters, and the
// check that a record found by the search screens lies inside the list.

#include <QString>

#include <optional>
#include <vector>

#include "data/database.h"

namespace mrx::desk {

struct RegistryFilter {
    QString APTUR = "0";
    bool allRecords = false;  // "Tüm Siciller": records without a subscription too
    QString occupation;       // " Meslek" by name; empty: all
    bool byName = false;      // "Sıralama": "Adı,Soyadı" instead of "Sicil No"
};

struct RegistryRow {
    int TEKSICNO = 0;
    QString TCKNO, ADI, SOYADI, TUR, KURUM;
    [[nodiscard]] QString BILGI() const { return ADI + QLatin1Char(' ') + SOYADI; }
};

[[nodiscard]] std::vector<RegistryRow> registryList(data::Transaction& tr, const RegistryFilter& filter);

// The occupation names of the filter box after "TÜMÜ".
[[nodiscard]] std::vector<QString> occupations(data::Transaction& tr);

// Empty when the record is in the list the filter gives, otherwise the
// refusal to show ("Bu Abone ..." in water mode, "Bu Mükellef ..." else).
[[nodiscard]] QString outsideFilter(data::Transaction& tr, const RegistryFilter& filter, int teksicno);

}  // namespace mrx::desk

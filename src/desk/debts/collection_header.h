#pragma once
// What the collection screen shows above its lists: the registry record's
// header and the address printed on the receipt; and the "Grup Yazdır." box
// of a receipt printed in the defined layout.

#include <QString>

#include "data/database.h"

namespace mrx::desk {

struct CollectionHeader {
    QString STSICNO, STTCK, STBILGI, STBABA, STADR, STCINS, STMES;
};

// The home address of a record: quarter, street, building, door and flat,
// each part only when given.
[[nodiscard]] QString addressText(data::Transaction& tr, int teksicno);

// SICOKUYAZ: the header of record TEKSICNO. With all subscribers the address
// is rebuilt from the record (and becomes the receipt's address); with one
// subscriber the address handed over by the entry screen stays.
[[nodiscard]] CollectionHeader SICOKUYAZ(data::Transaction& tr, int teksicno, bool tekmuk, QString& thsadres);

// "Grup Yazdır." by GRPDUR of the active receipt layout: "E" ticked, "1"
// hidden, anything else shown unticked.
struct GroupPrintBox {
    bool visible = true;
    bool checked = false;
};
[[nodiscard]] GroupPrintBox groupPrintBox(data::Transaction& tr);

}  // namespace mrx::desk

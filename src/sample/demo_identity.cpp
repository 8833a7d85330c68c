#include "sample/demo_identity.h"

#include <QDate>

#include "data/statement.h"

namespace mrx::sample::demo {

namespace {

struct Known {
    int teksicno;
    const char* tckno;  // check digits not valid: no drawn number can take it
    QDate born;
};

// Records 3 and 5 have a residence address in the register, record 4 has none.
const Known kKnown[] = {
    {3, "32000000100", QDate(1970, 3, 5)},
    {4, "32000000200", QDate(1985, 11, 21)},
    {5, "32000000300", QDate(1948, 8, 17)},
};

}  // namespace

void writeIdentityExamples(data::Transaction& tr) {
    data::Statement login(tr, "UPDATE TANIM SET NUSR=:U, NPAS=:P");
    login.bind("U", "DEMOKPS").bind("P", "Kps.2026").execute();
    data::Statement sicil(tr, "UPDATE SICIL SET TCKNO=:T WHERE TEKSICNO=:S");
    data::Statement kimlik(tr, "UPDATE KIMLIK SET DTAR=:D WHERE TEKSICNO=:S");
    for (const Known& k : kKnown) {
        sicil.bind("T", k.tckno).bind("S", k.teksicno).execute();
        kimlik.bind("D", k.born).bind("S", k.teksicno).execute();
    }
}

}  // namespace mrx::sample::demo

#pragma once
// A session on a schema-only database with two revenue accounts (fixed rate
// and rate table), one rate row, deposits of two subscribers and the clock
// standing at 15.03.2024 10:00.

#include "support/screen_fixture.h"
#include "common/clock.h"
#include "desk/debts/collection_handover.h"

#include <ostream>

namespace mrx {
inline void PrintTo(Money m, std::ostream* os) { *os << formatMoney(m, MoneyFormat::Plain).toStdString(); }
}  // namespace mrx

namespace mrx::desk::test {

inline Money lira(std::int64_t kurus) { return Money::fromKurus(kurus); }

class DialogTest : public mrx::test::ScreenTest {
protected:
    DialogTest() { setProgramClock(&clock); }
    ~DialogTest() override { setProgramClock(nullptr); }

    void SetUp() override {
        mrx::test::SessionTest::SetUp();
        for (const char* sql : kFixture) mrx::test::execute(db.db(), sql);
    }

    static constexpr const char* kFixture[] = {
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('1','10','SU','E','1')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('2','20','EMLAK','E','2')",
        "INSERT INTO HESKOD (TUR,YHKOD,YHADI,GEC,YOR) VALUES ('3','30','KIRA','H','1')",
        "INSERT INTO FAIZ (TAR,ORAN) VALUES ('2020-01-01',2.5)",
        // Subscriber 7: 100 + 50 open, 30 closed; the rest must not count.
        "INSERT INTO EMANET (EMKAYNO,TUR,MUKNO,ISTUR,TUTAR) VALUES (1,'2',7,'E',100)",
        "INSERT INTO EMANET (EMKAYNO,TUR,MUKNO,ISTUR,TUTAR) VALUES (2,'2',7,'E',50)",
        "INSERT INTO EMANET (EMKAYNO,TUR,MUKNO,ISTUR,TUTAR) VALUES (3,'2',7,'K',30)",
        "INSERT INTO EMANET (EMKAYNO,TUR,MUKNO,ISTUR,TUTAR) VALUES (4,'1',7,'E',1000)",  // another kind
        "INSERT INTO EMANET (EMKAYNO,TUR,MUKNO,ISTUR,TUTAR) VALUES (5,'2',8,'E',500)",   // another subscriber
        "INSERT INTO EMANET (EMKAYNO,TUR,MUKNO,ISTUR,TUTAR) VALUES (6,'2',7,'X',70)",   // neither open nor closed
    };

    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

}  // namespace mrx::desk::test

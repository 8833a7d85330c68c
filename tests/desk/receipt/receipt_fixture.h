#pragma once
// Receipts on a throwaway database: a few accounts and period names, picked
// rows written straight into the work table under one work number, and the
// screen's values of a cash collection at desk 1 (series "AB12", receipt 42).
// Pages are compared whole, against the texts expected at their cells.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/receipt_layout.h"
#include "data/database.h"
#include "desk/desk_test_support.h"
#include "desk/receipt/receipt.h"
#include "support/qt_print.h"
#include "support/test_db.h"

namespace mrx::desk::test {

// A picked row (GECTHS) of the fixture; year 2026.
struct Pick {
    int THKFISNO;
    const char* TUR;
    const char* YHKOD;
    int DONEM;
    const char* TUTAR;
    const char* KDV = "0,00";
    const char* GEC = "0,00";
    int MUKNO = 55;
    int TAKNO = 0;
};

// A cleaning-tax line with VAT and surcharge, and a property-tax line.
inline const Pick kCleaning{100, "6", "12", 1, "100,00", "18,00", "2,50"};
inline const Pick kProperty{200, "2", "20", 2, "1.234,50"};

// An instalment of plan TAKFISNO, as the instalment screen picks it.
struct Instalment {
    int TAKFISNO;
    int TAKNO;
    const char* TUTAR;
    const char* GEC = "0,00";
    const char* TUR = "2";
    int MUKNO = 55;
};

// A text expected at (column, line).
struct Cell {
    int column, line;
    QString text;
};

// The page holds these texts and nothing else.
inline void expectPage(const CharPage& actual, const std::vector<Cell>& cells) {
    CharPage expected;
    for (const Cell& c : cells) expected.KONUMYAZ(c.column, c.line, c.text);
    EXPECT_EQ(actual.toText(), expected.toText());
}

// The text at (column, line) up to the next gap of two blanks.
inline QString textAt(const CharPage& page, int line, int column) {
    const QStringList lines = page.lines();
    return line < lines.size() ? lines[line].mid(column).section(QStringLiteral("  "), 0, 0) : QString();
}

inline const QString kAddress = QStringLiteral("Cumhuriyet Mah. Atatürk Cad. No:5");

class ReceiptTest : public testing::Test {
protected:
    static constexpr int kWork = 900;

    void SetUp() override {
        static constexpr const char* kDefinitions[] = {
            "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('6','12','Cevre Temizlik Vergisi')",
            "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('2','20','Emlak Vergisi')",
            "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('1','01','Su Bedeli')",
            "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('1','02','Atiksu Bedeli')",
            "INSERT INTO HESKOD (TUR,YHKOD,YHADI) VALUES ('6','01','Ilan Harci')",
            "INSERT INTO DONEM (TUR,DON,DONEM) VALUES ('3',1,'Ocak')",
            "INSERT INTO DONEM (TUR,DON,DONEM) VALUES ('3',2,'Şubat')",
            // Period names of another kind are not the receipt's.
            "INSERT INTO DONEM (TUR,DON,DONEM) VALUES ('1',1,'1. Taksit')",
        };
        for (const char* sql : kDefinitions) exec(sql);
    }

    void exec(const std::string& sql) { test::exec(db.db(), sql); }

    // The rows, picked in this order.
    void pick(const std::vector<Pick>& rows) {
        writeRows("INSERT INTO GECTHS (USRNO,KAYNO,HARNO,THKFISNO,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,TUR,MUKNO,"
                  "TAKNO,YFISNO,TAKFISNO) VALUES (:G,:K,:H,:T,'2026',:D,:Y,:TUT,:KDV,:GEC,:TUR,:M,:TAK,0,0)",
                  rows, [](data::Statement& st, const Pick& p, int kayno) {
                      st.bind("H", 1000 + kayno).bind("T", p.THKFISNO);
                      st.bind("D", p.DONEM).bind("Y", p.YHKOD).bind("TUT", m(p.TUTAR)).bind("KDV", m(p.KDV));
                      st.bind("GEC", m(p.GEC)).bind("TUR", p.TUR).bind("M", p.MUKNO).bind("TAK", p.TAKNO);
                  });
    }

    // Instalments picked on the instalment screen, in this order: the
    // instalment number in HARNO, the plan in THKFISNO, no VAT.
    void pickInstalments(const std::vector<Instalment>& rows) {
        writeRows("INSERT INTO GECTHS (USRNO,KAYNO,HARNO,THKFISNO,VTAR,TUTAR,KDV,GEC,TUR,MUKNO)"
                  " VALUES (:G,:K,:H,:T,:V,:TUT,0,:GEC,:TUR,:M)",
                  rows, [](data::Statement& st, const Instalment& i, int) {
                      st.bind("H", i.TAKNO).bind("T", i.TAKFISNO).bind("V", QDate(2026, 1, 1).addMonths(i.TAKNO));
                      st.bind("TUT", m(i.TUTAR)).bind("GEC", m(i.GEC)).bind("TUR", i.TUR).bind("M", i.MUKNO);
                  });
    }

    // Work rows of the fixture's work number, numbered (KAYNO) from 1.
    template <typename Row, typename Bind>
    void writeRows(const char* sql, const std::vector<Row>& rows, Bind bind) {
        data::Transaction tr(db.db());
        data::Statement st(tr, sql);
        int kayno = 0;
        for (const Row& row : rows) {
            st.bind("G", kWork).bind("K", ++kayno);
            bind(st, row, kayno);
            st.execute();
        }
        tr.commit();
    }

    // The instalment screen's values for record 8001, opened for subscriber 55.
    static ReceiptInput instalmentInput(const char* layout) {
        ReceiptInput in = input(layout);
        in.instalments = true;
        in.EACIK = "TAKSİT TAHSİLATI";
        return in;
    }

    // The screen's values of a cash collection of record 8001, subscriber 55.
    static ReceiptInput input(const char* layout) {
        ReceiptInput in;
        in.GECNO = kWork;
        in.BFORM = layout;
        in.EMAKNO = "42";
        in.ETAR = QDate(2026, 3, 15);
        in.ESERI = "AB12";
        in.EVNO = 1;
        in.EDUZ = "Ayşe Yılmaz";
        in.STBILGI = "Özlem Koç";
        in.STSICNO = "8001";
        in.STADR = kAddress;
        in.THSMUKNO = 55;
        return in;
    }

    Receipt build(const ReceiptInput& in) {
        data::Transaction tr(db.db());
        return buildReceipt(tr, in);
    }

    // The defined layout: the one a new installation starts with, changed by `change`.
    void useLayout(const std::function<void(admin::LayoutRow&)>& change) {
        admin::LayoutRow row = admin::defaultReceiptLayout();
        change(row);
        data::Transaction tr(db.db());
        (void)admin::saveLayout(tr, row);
        tr.commit();
    }

    mrx::test::TempDatabase db;
};

}  // namespace mrx::desk::test

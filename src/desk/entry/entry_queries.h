#pragma once
// What the registry-centred entry screen (TFRMTHSLST1) shows: the quick
// search, the record's subscribers, open accrual vouchers with their due
// state, debt totals with surcharges, the instalment, enforcement and
// today's figures, the record's collections and the values handed to the
// collection screen. Plain queries on the caller's transaction; no dialogs.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"
#include "desk/entry/entry_rules.h"
#include "desk/debts/hand_over.h"

namespace mrx::desk {

// Settings and index names the screen works with.
struct EntryConfig {
    QString APTUR = "0";    // "0" registry records, "1" water subscribers, "2" property taxpayers
    QString BORCGEC = "H";  // "E": the debt total shown with surcharges
    // Primary-key index names of THKTHS and TAHAK (trimmed); an empty name
    // leaves the forced plans out.
    QString THKTHSPK, TAHAKPK;
    // The older screen of one installation: no forced plans, the instalment
    // debt from the instalment plans, the parcel of a property voucher shown
    // beside its due state.
    bool older = false;
};

// A registry record a subscriber number leads to.
struct Candidate {
    int TEKSICNO = 0;
    QString ADI, SOYADI;
};

// The outcome of a quick search.
struct QuickSearchResult {
    std::optional<int> TEKSICNO;  // where the list moves; nothing: it stays
    int MUKNO = 0;                // the subscriber to choose; 0: the first of the record
    QString message;              // to show (informational), empty for none
    // Several records hold the subscriber number: the caller lets the
    // cashier choose among them (TFRMMUKSEC).
    std::vector<Candidate> candidates;
};

struct Subscriber {
    QString TUR;  // revenue type; empty when the subscriber has no accruals
    int MUKNO = 0;
    QString ACIKLAMA;  // water and property modes: state and meter state of the subscription
};

struct OpenVoucher {
    QString TUR;
    int MUKNO = 0;
    int THKFISNO = 0;
    QDate TARIH;
    QString ACIK;
    int IRSNO = 0;
    Money TUT;          // open principal and VAT
    QString vadeDur;    // "Vade Dur."
};

struct DebtTotals {
    Money STTHK;  // open debt
    Money STGEC;  // open debt plus surcharges (the debt alone without them)
};

enum class CollectionOrder { Tarih, FisNo, Makno };

struct CollectionRow {
    int THSFISNO = 0;
    int MAKNO = 0;
    int BELGENO = 0;
    QString ODTUR;
    QDate TARIH;
    QString ACIK;
    QString THSTUR;
    Money TUTAR;
    // "Mak.No": the receipt number, or the document number without one.
    [[nodiscard]] int shownNumber() const { return MAKNO != 0 ? MAKNO : BELGENO; }
};

struct Collections {
    std::vector<CollectionRow> rows;
    Money STTHS;  // their total
};

// "MÜKELLEF  BİLGİLERİ": the registry record, or in water mode the chosen
// subscription, with its address.
struct RecordDetails {
    QString BABA;
    QString DYTAR;          // birth place " - " birth date; empty when either is missing
    QString MESLEK, TUR;    // registry: " Faaliyeti", " Sicil Türü" (the kind's code)
    QString TURADI, SAYACNO;  // water: " Abone Türü", " Sayaç No"
    int DNO = 0;
    QString KAT, ILGILI;    // water
    AddressFields address;  // the record's home address or the subscription's
};

class EntryQueries {
public:
    EntryQueries(data::Transaction& tr, EntryConfig config, const SurchargeRules& rules);

    [[nodiscard]] bool waterMode() const { return config_.APTUR == QLatin1String("1"); }

    // Quick search fields: subscriber number, registry number, identity number.
    [[nodiscard]] QuickSearchResult bySubscriber(int mukno);
    [[nodiscard]] QuickSearchResult byRegistry(int teksicno);
    [[nodiscard]] QuickSearchResult byIdentity(const QString& tckno);

    [[nodiscard]] std::vector<Subscriber> subscribers(int teksicno);
    // `mukno` narrows water and property modes to the chosen subscriber.
    [[nodiscard]] std::vector<OpenVoucher> openVouchers(int teksicno, int mukno, DateTime now);
    // With `withSurcharge` false BORCGEC decides; true computes them anyway
    // (the on-demand total).
    [[nodiscard]] DebtTotals debtTotals(int teksicno, int mukno, DateTime now, bool withSurcharge = false);

    [[nodiscard]] Money instalmentDebt(int teksicno);
    [[nodiscard]] Money enforcementDebt(int teksicno);
    [[nodiscard]] Money collectedOn(int teksicno, const QDate& day);

    // `year` set: only that year's collections.
    [[nodiscard]] Collections collections(int teksicno, int mukno, std::optional<int> year,
                                          CollectionOrder order);

    // `mukno`: the subscription shown in water mode.
    [[nodiscard]] RecordDetails details(int teksicno, int mukno);
    [[nodiscard]] HandOver handOver(int teksicno, int mukno, bool allSubscribers);

private:
    [[nodiscard]] std::string debtCondition() const;
    [[nodiscard]] std::string joinPlan(bool sorted) const;
    [[nodiscard]] std::string linePlan() const;
    void bindRecord(data::Statement& st, int teksicno, int mukno) const;
    [[nodiscard]] DebtTotals withSurcharges(int teksicno, int mukno, DateTime now);
    [[nodiscard]] Money sumOf(const std::string& sql, int teksicno);
    [[nodiscard]] RecordDetails subscriptionDetails(int mukno);

    data::Transaction& tr_;
    EntryConfig config_;
    const SurchargeRules& rules_;
};

}  // namespace mrx::desk

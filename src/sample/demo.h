#pragma once
// Demo data: a small municipality with a registry, account codes of every
// revenue type, rates, periods, desks, users and open and paid debts.
//
// Its definitions and its way of drawing registry records also serve the
// databases generated at a municipality's scale (scale_data.h).

#include <QDate>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "data/database.h"
#include "sample/demo_water.h"

namespace mrx::sample {

// Fills a database created by createSchema(). `today` anchors the dates, so
// that some debts are overdue whatever day the demo is built.
void loadDemoData(data::Database& db, const QDate& today);

namespace demo {

// MESKOD of farmers among the demo's occupations.
inline constexpr int kFarmerOccupation = 3;
// The water deposit's revenue code, TANIM.DHKOD.
inline constexpr const char* kDepositAccount = "05";

struct Registrant {
    int teksicno = 0;
    char tur = 'G';           // "G" person, "T" company, "K" public body
    bool female = false;
    int meskod = 0;           // 0: none
    int quarter = 0;          // MKOD - 1
    int street = 0;           // CKOD - 1 within the quarter
    int body = 0;             // which of the public bodies' names ("K")
};

// A record of the kind, with sex, occupation, quarter and street drawn.
[[nodiscard]] Registrant drawRegistrant(int teksicno, char tur, Dice& dice);

// Writes the SICIL, KIMLIK and ADRES rows of registry records in blocks:
// names, identity or tax numbers (never one twice), birth data and
// addresses, drawn from the dice. flush() sends the last rows.
class RegistryWriter {
public:
    explicit RegistryWriter(data::Transaction& tr);
    ~RegistryWriter();
    RegistryWriter(const RegistryWriter&) = delete;
    RegistryWriter& operator=(const RegistryWriter&) = delete;

    void write(const Registrant& r, Dice& dice, const QDate& today);
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A desk beyond the demo's two, with the one cashier who works there (a
// cashier's rights, the demo users' password).
struct ExtraDesk {
    QString name;
    QString series;
    QString usr;
    QString cashier;
};

// The definitions of the demo municipality in the caller's transaction:
// places, occupations, revenue accounts, late-fee rates, the billing periods
// of `year`, users with their rights and scrambled passwords, the desks
// (the demo's two, then `extraDesks` numbered on) with their counters at 0
// and who may work at each; login and the audit log switched on.
void writeDefinitions(data::Transaction& tr, int year, const std::vector<ExtraDesk>& extraDesks = {});

// Sets the desks' receipt counters VEZNE.MAKNO: desk number to last receipt.
void setDeskCounters(data::Transaction& tr, const std::map<int, int>& lastReceipts);

}  // namespace demo

}  // namespace mrx::sample

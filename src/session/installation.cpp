/*
 * Turns the KURULUM setting into Installation flags. Each code is matched against the kFeatures
 * table, whose member pointers set the flag that is named; codes missing from the table are
 * collected in unknown.
 */
#include "session/installation.h"

#include <QRegularExpression>

#include <array>

namespace mrx::session {

namespace {

struct Feature {
    const char* code;
    bool Installation::*flag;
};

constexpr std::array<Feature, 6> kFeatures{{
    {"THSLST4", &Installation::entryScreen4},
    {"SILYOK", &Installation::hideDelete},
    {"BILET", &Installation::ticketCollection},
    {"FISKONT", &Installation::voucherCheck},
    {"ACIK30", &Installation::shortDescription},
    {"THKACIK", &Installation::accrualLine},
}};

}  // namespace

Installation installationFeatures(const QString& KURULUM) {
    Installation in;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    // The setting is upper-cased and split on commas, semicolons or whitespace, so "silyok; bilet"
    // sets hideDelete and ticketCollection; empty pieces are dropped.
    for (const QString& code : KURULUM.toUpper().split(separators, Qt::SkipEmptyParts)) {
        bool known = false;
        for (const Feature& f : kFeatures) {
            if (code == QLatin1String(f.code)) {
                in.*f.flag = true;
                known = true;
            }
        }
        // An unknown code is appended each time it appears, repeats included.
        if (!known) in.unknown.append(code);
    }
    return in;
}

}  // namespace mrx::session

#pragma once
// The definitions row TANIM, held in memory for every screen.

#include <QByteArray>
#include <QString>

#include "common/money.h"

namespace mrx::data {
class Transaction;
}

namespace mrx::session {

// Colours as "$00" + six hexadecimal digits (blue, green, red); "0" keeps
// the designed colours of a screen.
struct Scheme {
    QString ANARENK = "0";  // background of the main form and the screens
    QString PANELRENK = "0";  // panels
};

// The scheme chosen by TANIM.RNK.
[[nodiscard]] Scheme schemeForRnk(const QString& rnk);

struct Definitions {
    QString KURUM;  // institution name on the main screen
    Scheme scheme;
    QString ILKD;
    int ILCEKD = 0;
    QString BELDE;
    QString BFORM;  // receipt layout "0".."7" or "F"
    QString UDUR;   // "1": login and rights in force
    QString ONIZ;
    QString GDUR;   // "K" with UDUR "1": officer names from the logged-in user
    QString THK, TKGOR, THS, TSGOR;  // officer names and titles on documents
    QString THKACK, THSACK, ENDACK;
    Money YUV;      // rounding step of amounts
    Money GYUV;     // rounding step of late fees
    QString GBHES = "H";
    QString IZL;
    QString KADEME = "H";
    double KDVOR = 0.0;
    QString VEZNEMOD;  // TANIM.VEZNE: "E" the cashier module is in use
    int GBIND = 0;
    QString MAKDUR;
    QString KDVSEK = "G";
    QString GBSEK = "A";
    QString MAKNODUR = "V";
    QString NUSR, NPAS;  // identity-service login; never shown
    QByteArray LOGO;
    QString SAYTUR = "N";
    QString SAYTIP;
    Money KSIND;
    QString MUHFIS = "Y";
};

// The logged-in user's names (USERS.ACIK and ACIK1), for the officer rule.
struct UserNames {
    QString USRACIK;
    QString USRACIK1;
};

// Reads the TANIM row (a missing row leaves every column empty) and applies
// the defaults, the colour scheme and the officer-name rule.
[[nodiscard]] Definitions readDefinitions(data::Transaction& tr, const UserNames& user);

// With GDUR "K" and UDUR "1" the officers are the logged-in user.
void applyOfficerRule(Definitions& d, const UserNames& user);

}  // namespace mrx::session

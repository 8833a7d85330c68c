#pragma once
// Settings of this workstation, kept in QSettings("DORVA", "MRX"): the
// registry key on Windows, a configuration file on Linux.

#include <QString>

#include "common/scramble.h"
#include "data/database.h"

class QSettings;

namespace mrx {
class Clock;
}

namespace mrx::session {

inline constexpr const char* kBadWorkYearMessage = "DİKKAT! Çalışma Yılı Dört Rakamlı Bir Yıl Olmalı..";

// A work year as the settings hold it: exactly four digits.
[[nodiscard]] bool isWorkYear(const QString& text);

struct WorkstationSettings {
    QString YIL;            // work year (4 digits, see isWorkYear); selects the database file
    QString YOL;            // folder of the database file
    QString SRV;            // database server; empty means a local file
    QString PENCERE;        // BFORM: "1" maximised, "2" normal
    QString ABNFRM = "0";
    QString THKFRM = "0";
    QString THSFRM = "0";
    QString ARAABN = "0";
    QString ARASIC = "0";
    QString ARATUR = "U";
    QString ARASEK = "H";
    int VEZNO = 0;
    QString NVIYOL;
    QString KPSVER;
    QString STSAT = "H";
    QString TCKONT = "E";
    QString THSARA;
    QString GICMAL = "E";
    QString APTUR = "0";
    QString BORCGEC = "H";
    // Last user, shown in LUSR and pre-filled at login; a first start offers
    // no name, the maker's service user least of all.
    QString USR;
    int MAKBUZPRN = -1;     // receipt printer index; -1 the default printer
    QString MAKBUZPRNAD;    // the receipt printer's name: the list's order is not stable
    int SFRKAY = kDefaultPasswordOffset;  // offset of the installation's password scrambling
    QString CHSET;          // "1": connect with character set WIN1254
    QString STIL = "Windows";
    QString KURULUM;        // features of this installation (see installation.h)
    QString SERVISUSR = "DORVA";  // the service user who alone may change internet payments
    QString KARTLIB;        // full path of the Manas card library
    QString KARTSIM;        // folder of the simulated card readers; empty: the real libraries
    // The codes the Manas library takes with a command: the load code (four
    // digits), the card code pairs of an allocation and of meter maintenance
    // (three digits, then four). Given by the meter's maker to the
    // installation; never logged or shown.
    QString KARTKOD;
    QString KARTTAHSIS;
    QString KARTBAKIM;
};

// Reads every value, applying the defaults to empty ones, and writes the full
// set back to a file that is its user's alone (see owner_only.h). The default
// year is the clock's; the default folder is `currentDir` + separator + "DATA".
[[nodiscard]] WorkstationSettings readWorkstationSettings(QSettings& store, const Clock& clock,
                                                          const QString& currentDir);
// Writes every value, so that a fresh workstation ends up with a full set.
void writeAllSettings(QSettings& store, const WorkstationSettings& s);
// The values written when the program closes (server, folder, identity-check
// switch and character set are kept as they stand in the store).
void writeClosingSettings(QSettings& store, const WorkstationSettings& s);

// A database credential. The user is the environment's `userVariable` when
// set, else the group's DBUSER, else "SYSDBA"; the password is the group's
// (see secrets.h). The program never writes either to the settings file.
struct Credential {
    std::string user;
    std::string password;
};
[[nodiscard]] Credential groupCredential(const QSettings& store, const QString& group, const char* userVariable,
                                         const char* passwordVariable);
// The main database's: the store's top level with Firebird's ISC_USER and
// ISC_PASSWORD; "SYSDBA" and no password is embedded access.
[[nodiscard]] Credential readCredential(const QSettings& store);

// Connection parameters for a database name (file or "host:path").
[[nodiscard]] data::ConnectParams connectParams(const QString& databaseName,
                                                const QString& chset, const Credential& cred);

}  // namespace mrx::session

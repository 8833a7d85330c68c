/*
 * Loads this workstation's settings from a QSettings store, fills gaps with defaults, and writes
 * the full set back. Most text values go through one table that pairs each store key with a
 * WorkstationSettings member. Reading and writing both walk that table, so a key listed there is
 * read and written under the same name. The numeric, printer, password-offset, style and
 * character-set values are handled one by one beside the table. The database credential comes from
 * the environment first, then the store, and feeds the connection parameters.
 */
#include "session/settings.h"

#include <QDir>
#include <QSettings>

#include <algorithm>
#include <array>

#include "common/clock.h"
#include "common/owner_only.h"
#include "session/secrets.h"

namespace mrx::session {

namespace {

// A text value of the store, the setting it fills and whether it is written
// back when the program closes.
struct TextValue {
    // The key in the store. It may differ from the member's name: "BFORM" fills PENCERE.
    const char* name;
    QString WorkstationSettings::*member;
    // False keeps the value as it stands in the store at close; only a full write
    // (writeAllSettings) stores it.
    bool atClose;
};

// The count of 27 must match the entries below. A setting added here is read, defaulted and
// written with no other change.
constexpr std::array<TextValue, 27> kTextValues{{
    {"YIL", &WorkstationSettings::YIL, true},
    {"YOL", &WorkstationSettings::YOL, false},
    {"SRV", &WorkstationSettings::SRV, false},
    {"BFORM", &WorkstationSettings::PENCERE, true},
    {"ABNFRM", &WorkstationSettings::ABNFRM, true},
    {"THKFRM", &WorkstationSettings::THKFRM, true},
    {"THSFRM", &WorkstationSettings::THSFRM, true},
    {"ARAABN", &WorkstationSettings::ARAABN, true},
    {"ARASIC", &WorkstationSettings::ARASIC, true},
    {"ARATUR", &WorkstationSettings::ARATUR, true},
    {"ARASEK", &WorkstationSettings::ARASEK, true},
    {"NVIYOL", &WorkstationSettings::NVIYOL, true},
    {"KPSVER", &WorkstationSettings::KPSVER, true},
    {"STSAT", &WorkstationSettings::STSAT, true},
    {"TCKONT", &WorkstationSettings::TCKONT, false},
    {"THSARA", &WorkstationSettings::THSARA, true},
    {"GICMAL", &WorkstationSettings::GICMAL, true},
    {"APTUR", &WorkstationSettings::APTUR, true},
    {"BORCGEC", &WorkstationSettings::BORCGEC, true},
    {"USR", &WorkstationSettings::USR, true},
    {"KURULUM", &WorkstationSettings::KURULUM, false},
    {"SERVISUSR", &WorkstationSettings::SERVISUSR, false},
    {"KARTLIB", &WorkstationSettings::KARTLIB, false},
    {"KARTSIM", &WorkstationSettings::KARTSIM, false},
    {"KARTKOD", &WorkstationSettings::KARTKOD, false},
    {"KARTTAHSIS", &WorkstationSettings::KARTTAHSIS, false},
    {"KARTBAKIM", &WorkstationSettings::KARTBAKIM, false},
}};

QString text(const QSettings& store, const char* name) {
    // A missing key gives an empty string, which readWorkstationSettings treats as "keep the
    // default".
    return store.value(QLatin1String(name)).toString();
}

void writeValues(QSettings& store, const WorkstationSettings& s, bool closing) {
    for (const TextValue& v : kTextValues) {
        // At close, only entries marked atClose are written. A full write stores every entry.
        if (!closing || v.atClose) store.setValue(QLatin1String(v.name), s.*v.member);
    }
    store.setValue("VEZNO", QString::number(s.VEZNO));
    store.setValue("MAKBUZPRN", s.MAKBUZPRN);
    store.setValue("MAKBUZPRNAD", s.MAKBUZPRNAD);
    // The password offset and character set are left out at close, like the table entries marked
    // false.
    if (!closing) store.setValue("SFRKAY", s.SFRKAY);
    store.setValue("ASitil", s.STIL);
    if (!closing) store.setValue("ChSet", s.CHSET);
    // Flushes to the registry or file now, so the values are stored even if the program ends
    // before QSettings would flush.
    store.sync();
}

}  // namespace

bool isWorkYear(const QString& text) {
    // The digits are compared as code points, so only ASCII '0'–'9' count. "2024" passes; "24" and
    // "20244" fail.
    return text.size() == 4 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

WorkstationSettings readWorkstationSettings(QSettings& store, const Clock& clock,
                                            const QString& currentDir) {
    WorkstationSettings s;
    // Defaults go in first; a non-empty stored value replaces them in the loop below.
    s.YIL = QString::number(clock.today().year());
    s.YOL = QDir::toNativeSeparators(currentDir + "/DATA");
    for (const TextValue& v : kTextValues) {
        const QString stored = text(store, v.name);
        if (!stored.isEmpty()) s.*v.member = stored;
    }
    // A year that is not four digits stays as typed: the session refuses
    // it (cut to four it would open another year's database).
    s.PENCERE = s.PENCERE.left(1);

    bool ok = false;
    const int printer = store.value("MAKBUZPRN").toInt(&ok);
    s.MAKBUZPRN = ok ? printer : -1;
    s.MAKBUZPRNAD = text(store, "MAKBUZPRNAD");
    // An installation whose users were made elsewhere keeps its own offset.
    const int offset = store.value("SFRKAY").toInt(&ok);
    // A missing key, text, or a value outside 0..255 falls back to the default: "300" and "-1"
    // both give kDefaultPasswordOffset.
    s.SFRKAY = ok && offset >= 0 && offset < 256 ? offset : kDefaultPasswordOffset;

    // Only the first character counts, so "1x" still selects WIN1254 in connectParams.
    s.CHSET = text(store, "ChSet").left(1);
    const QString style = text(store, "ASitil");
    if (!style.isEmpty()) s.STIL = style;

    // A desk number that is not a number leaves this workstation without a desk.
    s.VEZNO = text(store, "VEZNO").toInt();
    // Made (or repaired) owner-only before the values reach it: it may hold
    // an older installation's password, and it names the cashier.
    createOwnerOnly(store.fileName());
    // Writes the defaults back, so every later start finds a full set.
    writeAllSettings(store, s);
    return s;
}

void writeAllSettings(QSettings& store, const WorkstationSettings& s) { writeValues(store, s, false); }

void writeClosingSettings(QSettings& store, const WorkstationSettings& s) { writeValues(store, s, true); }

Credential groupCredential(const QSettings& store, const QString& group, const char* userVariable,
                           const char* passwordVariable) {
    QString user = qEnvironmentVariable(userVariable);
    // With a group, the key is looked up inside it, e.g. "FOO/DBUSER"; without one, at the top
    // level.
    if (user.isEmpty()) user = store.value(group.isEmpty() ? QStringLiteral("DBUSER") : group + "/DBUSER").toString();
    if (user.isEmpty()) user = QStringLiteral("SYSDBA");
    return {user.toStdString(), databasePassword(store, group, passwordVariable).toStdString()};
}

Credential readCredential(const QSettings& store) { return groupCredential(store, QString(), "ISC_USER", "ISC_PASSWORD"); }

data::ConnectParams connectParams(const QString& databaseName, const QString& chset, const Credential& cred) {
    data::ConnectParams p;
    p.database = databaseName.toStdString();
    p.user = cred.user;
    p.password = cred.password;
    // Only exactly "1" selects WIN1254. An empty or other value leaves it off.
    p.win1254 = chset == QLatin1String("1");
    return p;
}

}  // namespace mrx::session

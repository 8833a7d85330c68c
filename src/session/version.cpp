/*
 * Builds the splash version text and checks a database's version text against the one this program
 * was built for. KODCOZ splits the text at full stops. versionNumber joins the first two pieces
 * into one integer, and judgeVersion compares that integer with kDatabaseVersion.
 */
#include "session/version.h"

namespace mrx::session {

QString splashVersionText() {
    // The update level is decoded as UTF-8 because it holds non-ASCII letters.
    return "Ver:" + QString::fromLatin1(kProgramVersion) + "." + QString::fromUtf8(kUpdateLevel);
}

std::array<QString, 4> KODCOZ(const QString& text) {
    std::array<QString, 4> pieces;
    QString rest = text;
    // At most three splits: pieces 0 to 2 end at a dot, and the fourth keeps any further dots
    // ("1.2.3.4.5" gives "4.5" last).
    for (std::size_t i = 0; i < pieces.size() - 1; ++i) {
        const qsizetype stop = rest.indexOf(QLatin1Char('.'));
        if (stop < 0) {
            pieces[i] = rest;
            return pieces;
        }
        pieces[i] = rest.left(stop);
        rest = rest.mid(stop + 1);
    }
    pieces.back() = rest;
    return pieces;
}

std::optional<int> versionNumber(const QString& ver) {
    const std::array<QString, 4> pieces = KODCOZ(ver);
    bool ok = false;
    // "24.001" gives "24" + "001" = 24001. "24.1" gives 241, which judgeVersion reports as
    // DatabaseOld.
    const int number = (pieces[0] + pieces[1]).toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

VersionVerdict judgeVersion(const QString& ver) {
    const std::optional<int> number = versionNumber(ver);
    // A text that does not read as a number counts as an old database, not a newer one.
    if (!number || *number < kDatabaseVersion) return VersionVerdict::DatabaseOld;
    if (*number > kDatabaseVersion) return VersionVerdict::ProgramOld;
    return VersionVerdict::Accepted;
}

}  // namespace mrx::session

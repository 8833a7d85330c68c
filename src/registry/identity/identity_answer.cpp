/*
 * Turns the answer file of the identity-query program into an IdentityOutcome. readAnswerFile
 * refuses a file that is absent or older than the run and passes the bytes to readAnswer.
 * readAnswer splits the bytes into lines with linesOf, reads the status line and checks the person
 * against the typed number. It then fills the answer's fields line by line, using fillAddress for
 * the residence.
 */
#include "registry/identity/identity_answer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "common/win1254.h"

namespace mrx::registry::identity {

namespace {

// A file system keeps modification times to the second at best (two seconds
// on some): a file written just after the start may carry an earlier stamp.
constexpr int kStampSlackSeconds = 2;

// Decodes code page 1254 and cuts at line feeds, dropping a carriage return at the end of each
// line so that CRLF and LF files read alike.
QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = fromWin1254(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    // A closing line break ends the last line; it opens no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void fillAddress(IdentityAnswer& a, const QStringList& l) {
    a.STIKIL = l[14];
    a.STIKILKOD = l[15];
    a.STIKILCE = l[16];
    a.STIKILCEKOD = l[17];
    a.STIKBEL = l[18];
    a.STIKBELKOD = l[19];
    a.STIKKOY = l[20];
    a.STIKMAH = l[21];
    a.STIKMAHKOD = l[22];
    a.STIKCSOK = l[23];
    a.STIKCSKOD = l[24];
    a.STDKAPI = l[25];
    a.STICKAPI = l[26];
}

}  // namespace

QDate answerDate(const QString& line) {
    const QStringList parts = line.trimmed().split(QLatin1Char('/'));
    if (parts.size() < 3) return {};
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = parts[0].trimmed().toInt(&dayOk);
    const int month = parts[1].trimmed().toInt(&monthOk);
    // left(4) drops anything after the year, so "1980 00:00" reads as 1980. Numbers out of range,
    // such as 31/2, give an invalid QDate.
    const int year = parts[2].left(4).toInt(&yearOk);
    if (!dayOk || !monthOk || !yearOk) return {};
    return QDate(year, month, day);
}

IdentityOutcome readAnswer(const QByteArray& bytes, const QString& typed) {
    const QStringList l = linesOf(bytes);
    const QString status = l.isEmpty() ? QString() : l[0].trimmed();
    if (status == QLatin1String("HK1:1")) {
        const QString error = l.size() > 1 ? l[1].trimmed() : QString();
        return {error.isEmpty() ? kAnswerUnreadable : error, {}};
    }
    if (status != QLatin1String("HK1:0") || l.size() < kAnswerLines) return {kAnswerUnreadable, {}};
    // A file for another number is refused rather than shown; both sides are trimmed before
    // comparing.
    if (l[2].trimmed() != typed.trimmed()) return {kOtherPerson, {}};

    IdentityAnswer a;
    a.TCKNO = l[2];
    a.STAD = l[3];
    a.STSOYAD = l[4];
    a.STBABA = l[5];
    a.STANA = l[6];
    a.STMHAL = l[7];
    a.STDTAR = l[8];
    a.DTAR = answerDate(l[8]);
    a.STCINS = l[9];
    a.STDYER = l[10];
    const QString address = l[11].trimmed();
    // HK2:0 brings the address lines and HK2:1 brings an error line instead; any other status
    // leaves both empty.
    if (address == QLatin1String("HK2:0")) {
        fillAddress(a, l);
    } else if (address == QLatin1String("HK2:1")) {
        a.LHATA = l[12];
    }
    return {{}, a};
}

IdentityOutcome readAnswerFile(const QString& path, const QString& typed, const QDateTime& started) {
    const QFileInfo info(path);
    // The slack moves the cutoff back two seconds. For a program started at 10:00:05, a file
    // stamped 10:00:03 is accepted and one stamped 10:00:02 is refused.
    if (!info.isFile() || info.lastModified() < started.addSecs(-kStampSlackSeconds)) return {kNoAnswerFile, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {kNoAnswerFile, {}};
    const QByteArray bytes = file.readAll();
    file.close();
    return readAnswer(bytes, typed);
}

}  // namespace mrx::registry::identity

#pragma once
// The answer of the identity-query program, read from its answer file
// "NVI.TXT" (27 lines in code page 1254): the person found in the population
// register and the residence address, or why there is none.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace mrx::registry::identity {

inline const QString kAnswerFileName = QStringLiteral("NVI.TXT");
inline constexpr int kAnswerLines = 27;

// What the query says when it cannot give an answer.
inline const QString kNoAnswerFile = QStringLiteral("DİKKAT! Dosya Bulunamadı..");
inline const QString kAnswerUnreadable = QStringLiteral("DİKKAT! Kimlik sorgusu cevabı okunamadı..");
inline const QString kOtherPerson = QStringLiteral("Dikkat! Aranan TCK ile Sorgu uyuşmazlığı var.");
inline const QString kTimedOut = QStringLiteral("DİKKAT! Kimlik sorgusu zaman aşımına uğradı..");
inline const QString kNotStarted = QStringLiteral("DİKKAT! NVI.EXE Eklentisi Çalıştırılamadı.");

// The values the result screen shows, under its field names. The answer
// file has no lines for the register of origin (STAILE .. STILCEKD): they
// stay empty unless a caller fills them.
struct IdentityAnswer {
    QString TCKNO;
    QString STAD, STSOYAD, STBABA, STANA, STMHAL;
    QString STDTAR;  // the date line as read
    QDate DTAR;      // the same date; invalid when the line is not a date
    QString STCINS, STDYER;
    QString STAILE, STBIREY, STMAHKOY, STCILT, STIL, STILKD, STILCE, STILCEKD;
    QString STIKIL, STIKILKOD, STIKILCE, STIKILCEKOD, STIKBEL, STIKBELKOD, STIKKOY;
    QString STIKMAH, STIKMAHKOD, STIKCSOK, STIKCSKOD, STDKAPI, STICKAPI;
    QString LHATA;  // the address error line; empty with an address
};

// An answer read, or the message that says why there is none.
struct IdentityOutcome {
    QString message;  // empty when `answer` holds the person
    IdentityAnswer answer;
    [[nodiscard]] bool found() const { return message.isEmpty(); }
};

// Reads the answer file's bytes for the identity number `typed` (trimmed).
[[nodiscard]] IdentityOutcome readAnswer(const QByteArray& bytes, const QString& typed);

// Reads the answer file at `path`, written by a program started at
// `started`: a file missing or dated before that start gives kNoAnswerFile.
[[nodiscard]] IdentityOutcome readAnswerFile(const QString& path, const QString& typed, const QDateTime& started);

// "d/m/yyyy": the year is the first four characters after the second "/".
[[nodiscard]] QDate answerDate(const QString& line);

}  // namespace mrx::registry::identity

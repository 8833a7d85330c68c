// A stand-in for the identity-query program, for the demo and the tests.
// Called as the real one is, with six arguments (service user, password,
// identity number, day, month and year of birth), it writes the answer file
// NVI.TXT (27 lines, code page 1254) into its current folder. It knows a few
// persons; fixed identity numbers make it misbehave the ways a real program
// can: no answer file, a stale file, an answer for another person, a garbled
// or truncated file, no end at all.

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QThread>

#include "common/win1254.h"

namespace {

// The demo's service login (TANIM.NUSR, NPAS).
const QString kUser = QStringLiteral("DEMOKPS");
const QString kPassword = QStringLiteral("Kps.2026");

struct Person {
    const char* number;
    const char* born;  // day/month/year as the arguments give it
    QStringList lines;  // lines 4 .. 11 of the answer: name .. place of birth
    QStringList address;  // lines 12 .. 27: the status, its text, then the residence
};

QStringList residence(const char* province, const char* provinceCode, const char* district,
                      const char* districtCode, const char* quarter, const char* quarterCode,
                      const char* street, const char* streetCode, const char* door, const char* flat) {
    return {"HK2:0", "", "", QString::fromUtf8(province), provinceCode, QString::fromUtf8(district), districtCode,
            QString::fromUtf8(district), districtCode, "", QString::fromUtf8(quarter), quarterCode,
            QString::fromUtf8(street), streetCode, door, flat};
}

QStringList noAddress(const char* why) {
    QStringList lines = {"HK2:1", QString::fromUtf8(why)};
    while (lines.size() < 16) lines << QString();
    return lines;
}

QStringList utf8(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts) list << QString::fromUtf8(t);
    return list;
}

const std::vector<Person>& persons() {
    static const std::vector<Person> known = {
        {"32000000100", "5/3/1970", utf8({"AHMET", "YILMAZ", "MUSTAFA", "FATMA", "Evli", "05/03/1970", "Erkek", "KONYA"}),
         residence("KONYA", "42", "SELÇUKLU", "1", "YAZIR", "1204", "ATATÜRK CADDESİ", "5501", "12", "3")},
        {"32000000200", "21/11/1985", utf8({"AYŞE", "DEMİR", "HASAN", "ZEYNEP", "Bekar", "21/11/1985", "Kadın", "ANKARA"}),
         noAddress("Kişinin adres kaydı bulunamadı.")},
        // Long texts (cut to the record's columns), a one-digit province
        // code and a district the demo's district list lacks.
        {"32000000300", "17/8/1948",
         utf8({"HÜSEYİN", "KARAHASANOĞULLARI ÇELİKKANAT", "ABDURRAHMAN", "HATİCE", "Dul", "17/08/1948", "Erkek",
               "AFYONKARAHİSAR ŞUHUT"}),
         residence("ANKARA", "6", "ETİMESGUT", "9", "ELVANKENT MAHALLESİ", "3310", "ŞEHİT OSMAN AVCI CADDESİ", "812",
                   "145", "21")},
    };
    return known;
}

enum Fault { NoFile = 1, Stale, OtherPerson, Garbled, Truncated, NoEnd };

// 3900000000n: fault n.
int faultOf(const QString& number) {
    if (!number.startsWith(QLatin1String("390000000")) || number.size() != 11) return 0;
    const int n = number.right(2).toInt();
    return n >= NoFile && n <= NoEnd ? n : 0;
}

// Arguments as the real service takes them: plain numbers, no leading zero.
bool plainNumber(const QString& text) {
    return !text.isEmpty() && text.at(0) != QLatin1Char('0') && text.toInt() > 0 &&
           QString::number(text.toInt()) == text;
}

QStringList found(const Person& p, const QString& number) {
    return QStringList{"HK1:0", "", number} + p.lines + p.address;
}

QStringList failed(const QString& why) { return {"HK1:1", why}; }

bool write(const QStringList& lines) {
    QFile file(QStringLiteral("NVI.TXT"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(mrx::toWin1254(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    file.close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments().mid(1);
    if (a.size() != 6) return write(failed(QStringLiteral("Eksik parametre."))) ? 0 : 1;
    const QString& number = a[2];
    if (a[0] != kUser || a[1] != kPassword) {
        return write(failed(QStringLiteral("Kullanıcı adı veya şifre hatalı."))) ? 0 : 1;
    }
    if (!plainNumber(a[3]) || !plainNumber(a[4]) || !plainNumber(a[5])) {
        return write(failed(QStringLiteral("Doğum tarihi hatalı."))) ? 0 : 1;
    }
    const Person& sample = persons().front();
    switch (faultOf(number)) {
    case NoFile:
        return 0;
    case Stale: {
        if (!write(found(sample, number))) return 1;
        QFile file(QStringLiteral("NVI.TXT"));
        if (!file.open(QIODevice::ReadWrite)) return 1;
        return file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime) ? 0 : 1;
    }
    case OtherPerson:
        return write(found(sample, QString::fromLatin1(sample.number))) ? 0 : 1;
    case Garbled:
        return write(QStringList{"HK1:?"} + found(sample, number).mid(1)) ? 0 : 1;
    case Truncated:
        return write(found(sample, number).mid(0, 12)) ? 0 : 1;
    case NoEnd:
        QThread::sleep(600);
        return 0;
    default:
        break;
    }
    const QString born = a[3] + '/' + a[4] + '/' + a[5];
    for (const Person& p : persons()) {
        if (number != QLatin1String(p.number)) continue;
        if (born != QLatin1String(p.born)) return write(failed(QStringLiteral("Doğum tarihi uyuşmuyor."))) ? 0 : 1;
        return write(found(p, number)) ? 0 : 1;
    }
    return write(failed(QStringLiteral("Kimlik numarası bulunamadı."))) ? 0 : 1;
}

/*
 * Builds the printed form of an identity answer as a grouped report with three columns: caption,
 * value and code. Each row is tagged with its group, identity or address. The report therefore
 * prints them as two blocks, with no subtotal caption.
 */
#include "registry/identity/identity_report.h"

namespace mrx::registry::identity {

namespace {

// "a / b"; nothing when both are empty.
QString pair(const QString& first, const QString& second) {
    // Both parts are trimmed. One empty part still gives the separator, so ("12", "") gives "12 /
    // ".
    if (first.trimmed().isEmpty() && second.trimmed().isEmpty()) return {};
    return first.trimmed() + " / " + second.trimmed();
}

}  // namespace

print::Report QRNONAY(const IdentityAnswer& a, const print::ReportFrame& frame) {
    using print::ColumnKind;
    print::Report report = print::framedReport(QStringLiteral("TC Kimlik Sorgu Sonucu"), frame);
    report.orientation = print::Orientation::Portrait;
    report.grouped = true;
    report.subtotalCaption.clear();
    report.columns = {print::column(QString(), 14, ColumnKind::Text),
                      print::column(QString(), 30, ColumnKind::Text),
                      print::column(QStringLiteral("Kodu"), 8, ColumnKind::Text)};
    const QString identity = QStringLiteral("KİMLİK BİLGİLERİ");
    const QString address = QStringLiteral("ADRES BİLGİLERİ");
    // Values and codes are trimmed here, so the answer's untrimmed lines print without padding.
    const auto row = [&report](const QString& group, const QString& caption, const QString& value,
                               const QString& code = {}) {
        report.rows.push_back({{caption, value.trimmed(), code.trimmed()}, group});
    };
    row(identity, QStringLiteral("T.C.Kimlik No"), a.TCKNO);
    row(identity, QStringLiteral("Adı Soyadı"), a.STAD.trimmed() + ' ' + a.STSOYAD.trimmed());
    row(identity, QStringLiteral("Baba Adı"), a.STBABA);
    row(identity, QStringLiteral("Ana Adı"), a.STANA);
    // The same rule as the screen: a valid DTAR as dd.MM.yyyy, otherwise the raw line.
    row(identity, QStringLiteral("Doğum Tarihi"), a.DTAR.isValid() ? a.DTAR.toString("dd.MM.yyyy") : a.STDTAR);
    row(identity, QStringLiteral("Doğum Yeri"), a.STDYER);
    row(identity, QStringLiteral("Cinsiyeti"), a.STCINS);
    row(identity, QStringLiteral("Medeni Hali"), a.STMHAL);
    // The identity rows leave the code column empty and put code and name together in the value
    // through pair.
    row(identity, QStringLiteral("Aile / Birey Sıra No"), pair(a.STAILE, a.STBIREY));
    row(identity, QStringLiteral("Mahalle / Köy"), a.STMAHKOY);
    row(identity, QStringLiteral("Cilt No"), a.STCILT);
    row(identity, QStringLiteral("İlkodu / İli"), pair(a.STILKD, a.STIL));
    row(identity, QStringLiteral("İlçe Kodu / lçesi "), pair(a.STILCEKD, a.STILCE));
    // The address rows put the code in the Kodu column beside the name.
    row(address, QStringLiteral("İli"), a.STIKIL, a.STIKILKOD);
    row(address, QStringLiteral("İlçesi"), a.STIKILCE, a.STIKILCEKOD);
    row(address, QStringLiteral("Beldesi"), a.STIKBEL, a.STIKBELKOD);
    row(address, QStringLiteral("Köyü"), a.STIKKOY);
    row(address, QStringLiteral("Mahallesi"), a.STIKMAH, a.STIKMAHKOD);
    row(address, QStringLiteral("Cadde / Sokak"), a.STIKCSOK, a.STIKCSKOD);
    row(address, QStringLiteral("Dış Kapı / İç Kapı"), pair(a.STDKAPI, a.STICKAPI));
    return report;
}

}  // namespace mrx::registry::identity

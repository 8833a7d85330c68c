/*
 * Builds the texts of the registry panel. SICOKUYAZ reads the subscriber's address only when that
 * subscriber belongs to the record, then the record's own ADRES, then the SICIL person with
 * identity data. Each part stays empty when its query returns no row. accountPanel reuses
 * SICOKUYAZ with subscriber 0 and puts the registry address in STADR. subscriberAddress runs the
 * same subscriber query without the record check, and COMBODOLDUR lists subscriber numbers with
 * the opener's first.
 */
#include "reports/record_panel.h"

#include <initializer_list>
#include <utility>

#include "common/code_names.h"

namespace mrx::reports {

namespace {

using Parts = std::initializer_list<std::pair<const char*, QString>>;

// `first`, then label + value for every value that is not empty.
QString joined(const QString& first, Parts parts) {
    // Labels are added only before non-empty trimmed values, for example first "Merkez" with {" ",
    // "Lale"} and {" Apt:", ""} gives "Merkez Lale".
    QString text = first.trimmed();
    for (const auto& [label, value] : parts) {
        const QString v = value.trimmed();
        if (!v.isEmpty()) text += QString::fromUtf8(label) + v;
    }
    return text;
}

// The subscriber's row with its neighbourhood and street names; streets are
// numbered within their neighbourhood.
constexpr const char* kSubscriberAddress =
    "SELECT MAHALLE,CADDE,APT,KAPI,DAIRE,BNO,KAT,DNO FROM ABONE A"
    " LEFT JOIN MAHALLE M ON (M.TUR=1 AND M.MKOD=A.MKOD)"
    " LEFT JOIN CADDE C ON (C.TUR=1 AND C.CKOD=A.CKOD AND C.MKOD=A.MKOD)"
    " WHERE ABONENO=:ABN";

// The record's own address (ADRES), the door number after `doorLabel`.
QString registryAddress(data::Transaction& tr, int teksicno, const char* doorLabel) {
    data::Statement address(tr, "SELECT EMAH,ECAD,EAPT,EKAPI,EDAIRE FROM ADRES WHERE TEKSICNO=:TSN");
    address.bind("TSN", teksicno);
    // No ADRES row gives an empty address.
    if (!address.atMostOne()) return {};
    return joined(address.text("EMAH"), {{" ", address.text("ECAD")}, {" ", address.text("EAPT")},
                                         {doorLabel, address.text("EKAPI")}, {" Daire No:", address.text("EDAIRE")}});
}

}  // namespace

RecordPanel SICOKUYAZ(data::Transaction& tr, int teksicno, int abn) {
    RecordPanel panel;
    panel.STABN = QString::number(abn);
    // The extra TEKSICNO condition keeps another record's subscriber from filling STADR, which
    // then stays empty.
    data::Statement subscriber(tr, std::string(kSubscriberAddress) + " AND TEKSICNO=:TSN");
    subscriber.bind("ABN", abn).bind("TSN", teksicno);
    if (subscriber.atMostOne()) {
        // DAIRE is shown only after a DNO, for example DNO "3" and DAIRE "A" give " D:3 A"; a
        // DAIRE without a DNO is dropped.
        const QString dno = subscriber.text("DNO").trimmed();
        panel.STADR = joined(subscriber.text("MAHALLE"),
                             {{" ", subscriber.text("CADDE")}, {" Apt:", subscriber.text("APT")},
                              {" Kat:", subscriber.text("KAT")}, {" Bl:", subscriber.text("BNO")},
                              {" Kapı:", subscriber.text("KAPI")},
                              {" D:", dno.isEmpty() ? QString() : dno + " " + subscriber.text("DAIRE").trimmed()}});
    }
    panel.STADR1 = registryAddress(tr, teksicno, " Kapı:");
    // LEFT JOIN keeps a record that has no KIMLIK row, and its CINS then reads empty.
    data::Statement person(tr, "SELECT S.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,S.TCKNO,S.BABA,K.CINS,S.TUR,S.KURUM"
                               " FROM SICIL S LEFT JOIN KIMLIK K ON (S.TEKSICNO=K.TEKSICNO)"
                               " WHERE S.TEKSICNO=:TSN");
    person.bind("TSN", teksicno);
    if (person.atMostOne()) {
        panel.STSIC = QString::number(person.integer("TEKSICNO"));
        panel.STTCK = person.text("TCKNO").trimmed();
        // TUR "G" takes the person's name; any other type takes the institution name.
        panel.STBILGI = (person.text("TUR") == "G" ? person.text("ADSOY") : person.text("KURUM")).trimmed();
        panel.STBABA = person.text("BABA").trimmed();
        panel.STCINS = genderName(person.text("CINS").trimmed());
    }
    return panel;
}

QString subscriberAddress(data::Transaction& tr, int abn) {
    data::Statement st(tr, kSubscriberAddress);
    st.bind("ABN", abn);
    if (!st.atMostOne()) return {};
    return joined(st.text("MAHALLE"), {{" ", st.text("CADDE")}, {" Apt:", st.text("APT")}, {" Kat:", st.text("KAT")},
                                       {" K.No:", st.text("KAPI")}, {" Daire:", st.text("DAIRE")}});
}

std::vector<int> COMBODOLDUR(data::Transaction& tr, int teksicno, int abn) {
    std::vector<int> numbers{abn};
    data::Statement st(tr, "SELECT DISTINCT MUKNO FROM THKTHS WHERE TEKSICNO=:TSN AND TUR='1' ORDER BY MUKNO");
    st.bind("TSN", teksicno);
    while (st.next()) {
        // The opener was placed first already, so it is skipped here. For example, abn 5 with rows
        // 3, 5 and 8 gives 5, 3, 8.
        if (const int mukno = st.integer("MUKNO"); mukno != abn) numbers.push_back(mukno);
    }
    return numbers;
}

RecordPanel accountPanel(data::Transaction& tr, int teksicno) {
    RecordPanel panel = SICOKUYAZ(tr, teksicno, 0);
    // SICOKUYAZ set STABN to "0" for subscriber 0, so it is cleared.
    panel.STABN.clear();
    panel.STADR = registryAddress(tr, teksicno, " Kapı No:");
    return panel;
}

}  // namespace mrx::reports

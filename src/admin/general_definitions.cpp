/*
 * Holds the fixed drop-down lists of the settings screen, each tied by a member pointer to the
 * WorkstationSettings field it sets, and reads and stores the last receipt number. Numbering mode
 * "G" keeps the number in a shared database generator. Any other mode uses the desk's own counter,
 * which the session's run.MAKNO mirrors.
 */
#include "admin/general_definitions.h"

#include <QRegularExpression>

#include "session/receipt_numbers.h"
#include "session/session.h"
#include "data/generators.h"

namespace mrx::admin {

namespace {

using session::WorkstationSettings;

const std::vector<Choice> kYesNo{{"Evet", "E"}, {"Hayır", "H"}};

}  // namespace

// The list is built once, on the first call, and its order is the order of the screen's combo
// boxes.
const std::vector<SettingChoice>& settingChoices() {
    static const std::vector<SettingChoice> choices{
        {"ComboBox1", "Bilgi Arama Türü", &WorkstationSettings::ARATUR,
         {{"Kısa Bilgi Formu", "K"}, {"Uzun Bilgi Formu", "U"}, {"Sorgusuz Arama", "S"}}},
        {"ComboBox2", "Bilgi Arama Şekli", &WorkstationSettings::ARASEK,
         {{"Her Karekterde Sorgu", "H"}, {"Metin Sonu Sorgu", "M"}}},
        {"ComboBox3", "Su Tahsilatı Tek Satır", &WorkstationSettings::STSAT, kYesNo},
        {"ComboBox4", "Girişte İcmal Göster", &WorkstationSettings::GICMAL, kYesNo},
        {"ComboBox5", "Kps Versiyonu", &WorkstationSettings::KPSVER, {{"1", "1"}, {"2", "2"}}},
        {"CBPTUR", "Gelir program Türü", &WorkstationSettings::APTUR,
         {{"Tümü", "0"}, {"Su Geliri", "1"}, {"Emlak Geliri", "2"}, {"Kira Geliri", "3"},
          {"İlan&Reklam Geliri", "4"}, {"Ç.T.V. Geliri", "5"}, {"G.T.T Geliri", "6"}, {"Sulama Suyu", "7"}}},
        {"ComboBox6", "Borca Gecikme Ekle", &WorkstationSettings::BORCGEC, kYesNo},
    };
    return choices;
}

int choiceIndex(const SettingChoice& choice, const QString& code) {
    // Codes are compared exactly, so a setting that is empty or not in the list gives -1.
    for (std::size_t i = 0; i < choice.choices.size(); ++i) {
        if (code == QLatin1String(choice.choices[i].code)) return static_cast<int>(i);
    }
    return -1;
}

std::optional<int> parseReceiptNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // The pattern turns away empty text, signs and spaces before toInt sees the text, since toInt
    // would accept a sign or surrounding spaces.
    if (!digits.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok);
    // toInt fails on digit strings beyond int's range, such as 99999999999, so those are refused
    // as well.
    if (!ok) return std::nullopt;
    return number;
}

int shownReceiptNumber(session::Session& session) {
    // Outside mode "G", the session's copy of the desk counter is shown without reading the
    // database.
    if (session.definitions.MAKNODUR != "G") return session.run.MAKNO;
    data::Transaction tr(session.IBDATABASE(), {.readOnly = true});
    const session::DeskCounter counter{session.definitions.MAKNODUR, session.settings.VEZNO, session.run.MAKNO};
    const auto number = session::MAKNOGOSTER(tr, counter);
    tr.commit();
    return static_cast<int>(number);
}

void storeReceiptNumber(session::Session& session, int number) {
    // Not the screens' shared transaction: a cancel there must not undo the
    // counter, and its pending work is not this screen's to commit.
    data::Transaction tr(session.IBDATABASE());
    if (session.definitions.MAKNODUR == "G") {
        data::setGenerator(tr, data::Generator::MAKNO, number);
        tr.commit();
        return;
    }
    session::storeDeskCounter(tr, session.settings.VEZNO, number);
    tr.commit();
    // Only the desk counter has a session copy to update. In mode "G", the generator is the only
    // place the number is kept.
    session.run.MAKNO = number;
}

}  // namespace mrx::admin

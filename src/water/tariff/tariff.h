#pragma once
// The credit tariff: what a volume of water costs a card-meter subscriber,
// line by line per revenue account, and what volume an amount of money buys.
//
// A screen reads the tariff once when it opens (readTariff: a few queries)
// and prices every entry over that snapshot; the search from money to
// volume runs HESAPLA many times and touches no database.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/money.h"
#include "common/vat.h"
#include "water/make.h"

namespace mrx::data {
class Transaction;
}
namespace mrx::session {
struct Definitions;
}

namespace mrx::water {

// The messages of the calculation.
inline constexpr const char* kGirisHatasi = "Giriş Hatası !";
inline constexpr const char* kKrediTutariAz = "Kredi Tutarı Çok Az. !";
inline constexpr const char* kTarifeHatali = "DİKKAT! Abone Türü Tarife Ücretleri Hatalı..";
inline constexpr const char* kSablonYok = "DİKKAT! Endeks işlemi için Tahakkuk Şablonu Tanımlanmamıştır.";

// One SARF step of the subscriber type: ILK..SON m³ (SON 0: no upper bound)
// and its four prices per m³ (accounts "01", "02", "03", "09").
struct TariffStep {
    int ILK = 0;
    int SON = 0;
    Money SFIYAT, CFIYAT, AFIYAT, KFIYAT;
};

// One line of the credit-sale template (TSABHAR SNO 5) with its account
// (HESKOD of revenue type 1) and the type's ATFIYAT price.
struct TemplateLine {
    QString YHKOD;
    QString YHADI;
    QString HKOD;
    std::optional<Money> TUTAR;   // the template's fixed amount; none when empty
    VatSwitches vat;              // HESKOD.KDV and KDVOR
    std::optional<Money> FIYAT;   // ATFIYAT of (YHKOD, type); none when there is no row
    [[nodiscard]] bool bearsVat() const { return !QStringView(vat.KDV).trimmed().isEmpty(); }
};

struct TariffSettings {
    QString KADEME = "H";  // "H" flat, "E" stepped
    Money KSIND;           // discount percentage
    VatSettings vat;
};

[[nodiscard]] TariffSettings tariffSettings(const session::Definitions& d);

// Everything the calculation reads, for one subscriber type.
struct TariffSnapshot {
    int TKOD = 1;
    TariffSettings settings;
    std::vector<TariffStep> steps;      // DN order
    std::vector<TemplateLine> lines;    // YHKOD order; line 1 takes the gap
    // The unit price a Baylan card carries: the four prices of the first step
    // plus the VAT of its water price on account "01", to two decimals.
    Money BIRIMFIYAT;
};

// Reads the type's steps, template 5 with its accounts and type prices, and
// the VAT switches of "01": three queries. `tkod` is the subscriber's type
// (the caller reads an empty one as 1).
[[nodiscard]] TariffSnapshot readTariff(data::Transaction& tr, int tkod, const TariffSettings& settings);

// The four volume-priced amounts.
struct VolumeAmounts {
    Money su;  // SFIYAT, account "01"
    Money c;   // CFIYAT, "02"
    Money a;   // AFIYAT, "03"
    Money k;   // KFIYAT, "09"
};

struct ChargeLine {
    QString YHKOD;
    Money TUTAR;
    Money KDV;
};

// The price of a volume: the amounts, the lines in template order, the VAT
// total and the grand total T (lines plus VAT).
struct Charge {
    double V = 0;
    VolumeAmounts amounts;
    std::vector<ChargeLine> lines;
    Money KDV;
    Money T;
};

// Volume (m³) to money over the snapshot.
[[nodiscard]] Charge HESAPLA(const TariffSnapshot& tariff, double volume);
// HESAPLA's total T alone, for the search that prices many volumes.
[[nodiscard]] Money chargeTotal(const TariffSnapshot& tariff, double volume);

// How many steps a volume reaches (a step counts when its first m³ lies
// below the volume plus one); the total rises with the volume while this
// stays the same.
[[nodiscard]] std::size_t reachedSteps(const TariffSnapshot& tariff, double volume);

// The volume-priced amounts alone (the first half of HESAPLA).
[[nodiscard]] VolumeAmounts volumeAmounts(const TariffSnapshot& tariff, double volume);

// The search step of a make for the ratio r of the larger to the smaller of
// the money and the total, raising or lowering the volume.
enum class Direction { Raise, Lower };
[[nodiscard]] double searchStep(Make make, Direction direction, double r);

// The step and whether it stays the same over the whole band of ratios r
// lies in (every band but Manas's "r itself").
struct SearchStep {
    double step = 0;
    bool steady = false;
};
[[nodiscard]] SearchStep searchStepOf(Make make, Direction direction, double r);

// Litres fit in the ten digits of a card command.
inline constexpr std::int64_t kMostLitres = 9999999999;

// The result of an entry: the charge (grid line 1 carrying the gap when
// money was entered), the volume, the total T, the money collected A, the
// texts the fields and the litre label show, and whether it may be loaded.
struct CreditPrice {
    QString message;  // one of the messages above; empty when priced or nothing entered
    bool priced = false;
    Charge charge;
    double V = 0;
    Money T;
    Money A;
    std::int64_t litres = 0;
    QString ETUT, ETON, LLITRE;
};

// Prices the entry fields: `etut` money or, when `eton` is not empty, a
// volume in m³. A volume's total is also the money collected.
[[nodiscard]] CreditPrice SGHESAPLA(const TariffSnapshot& tariff, Make make, const QString& etut,
                                    const QString& eton);

// Euromed's unit price: the money over the volume, to two decimals.
[[nodiscard]] Money euromedUnitPrice(Money a, double volume);

// The grid SG: a header row, then one row per template line: code, name,
// amount, VAT, the template amount and "E"/"H" for VAT.
using GridRow = std::array<QString, 6>;
using Grid = std::vector<GridRow>;
[[nodiscard]] Grid SG(const TariffSnapshot& tariff);
// Amount and VAT columns of every line back to "0".
void SGBOSALT(Grid& grid);
// The charge's lines written into the amount and VAT columns.
void fillGrid(Grid& grid, const Charge& charge);

// Entry fields accept digits, backspace and the comma; a pasted text only
// when every character is one of those.
[[nodiscard]] bool entryKeyAccepted(QChar key);
[[nodiscard]] bool entryTextAccepted(const QString& text);

// The volume field as m³ to four decimals ("10,5"); none when it is not a number.
[[nodiscard]] std::optional<double> parseVolume(const QString& text);
// The litres of the volume field, from its digits: a half litre rounds away
// from zero ("129,1315" is 129.132 litres); none when it is not a number.
[[nodiscard]] std::optional<std::int64_t> parseLitres(const QString& text);

}  // namespace mrx::water

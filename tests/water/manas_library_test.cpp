// The Manas library loaded from KARTLIB: a stand-in library file the tests
// build, whole and without its load entry point.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/clock.h"
#include "water/cardlib/card_device.h"

namespace mrx::water::cardlib::manas {
namespace {

const QString kWhole = QStringLiteral(MRX_TEST_MAGLIB);
const QString kLacking = QStringLiteral(MRX_TEST_MAGLIB_LACKING);

std::unique_ptr<CardDevice> deviceAt(const QString& path, const Clock& clock) {
    CardSetup setup;
    setup.KARTLIB = path;
    setup.codes = {QStringLiteral("4711"), QStringLiteral("1234567"), QStringLiteral("7654321")};
    setup.pause = [] {};
    return openCardDevice(Make::Manas, setup, clock);
}

TEST(ManasLibrary, ReadsTheCardThroughTheLibraryFile) {
    const FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 5)));
    const CardOutcome read = deviceAt(kWhole, clock)->read();
    ASSERT_TRUE(read.ok()) << read.failure->text.toStdString();
    EXPECT_EQ(read.card->cardNo, "1234");
    EXPECT_EQ(read.card->meterNo, "5678");
    EXPECT_EQ(read.card->mainCredit, "12500");
    EXPECT_EQ(read.card->lastLoadDate, "14/03/26");
    // The stand-in answers "Hata00009" to a wrong buffer size: the load went
    // through with the right one and came back as sent.
    const CardOutcome load = deviceAt(kWhole, clock)->load(*read.card, LoadRequest{25000, 3000, {}, {}, 1, {}});
    EXPECT_TRUE(load.ok()) << load.failure->text.toStdString();
}

TEST(ManasLibrary, LoaderMessages) {
    const QString relative = QStringLiteral("MagLib.dll");
    const QString absent = QDir::temp().filePath(QStringLiteral("yok/MagLib.dll"));
    const QString lacking = QDir::toNativeSeparators(kLacking);
    const std::vector<std::pair<QString, QString>> table{
        // A name that is not a full path is never searched for.
        {relative, QStringLiteral("MagLib.dll dosyası bulunamadı...")},
        {QString(), QStringLiteral("MagLib.dll dosyası bulunamadı...")},
        {absent, QDir::toNativeSeparators(absent) + QStringLiteral(" dosyası bulunamadı...")},
        {kLacking, lacking + QStringLiteral(" dosyasında gereken \"Kredi_Yukle\" fonsiyon bulunamadı...")},
    };
    for (const auto& [path, message] : table) {
        SCOPED_TRACE(path.toStdString());
        const PortAnswer answer = LibraryPort(path).call(Entry::LoadCredit, QStringLiteral("0000001500" "0000003000" "S"));
        ASSERT_TRUE(answer.failure.has_value());
        EXPECT_EQ(answer.failure->text, message);
        EXPECT_EQ(answer.failure->title, "Lütfen Dikkat...");
    }
    // The lacking library still reads: only the missing entry fails.
    EXPECT_FALSE(LibraryPort(kLacking).call(Entry::ReadCard, {}).failure.has_value());
}

TEST(ManasLibrary, ExceptionInsideTheLibrary) {
    const PortAnswer answer = LibraryPort(kWhole).call(Entry::LoadCredit, QStringLiteral("X"));
    ASSERT_TRUE(answer.failure.has_value());
    EXPECT_EQ(answer.failure->text,
              QDir::toNativeSeparators(kWhole) + QStringLiteral(" dosyası tanımlanamdı...\r\nokuyucu yanıt vermedi"));
    EXPECT_EQ(answer.failure->title, "Lütfen Dikkat...");
}

TEST(ManasLibrary, MissingEntryStopsTheLoadOfTheDevice) {
    const FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 5)));
    const auto device = deviceAt(kLacking, clock);
    const CardOutcome read = device->read();
    ASSERT_TRUE(read.ok());
    const CardOutcome load = device->load(*read.card, LoadRequest{25000, 3000, {}, {}, 1, {}});
    ASSERT_FALSE(load.ok());
    EXPECT_TRUE(load.failure->text.endsWith(QStringLiteral("\"Kredi_Yukle\" fonsiyon bulunamadı...")));
}

}  // namespace
}  // namespace mrx::water::cardlib::manas

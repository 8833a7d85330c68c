/*
 * Manages the simulated reader's folder through cardlib::sim::SimReader. refresh() reads the
 * folder again after every action: it lists each file that parses as a card, records the names in
 * files_ in grid order, shows the inserted card in LOKUYUCU and highlights its row. Inserting
 * takes the file of the selected row and removing empties the reader. A blank card is made from
 * the typed number and the chosen make, then selected.
 */
#include "water/screens/sim_reader_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace mrx::water {

namespace {

namespace sim = cardlib::sim;

// Maps the one-letter make code of a card file to its name; any other code is shown unchanged.
QString makeName(const QString& code) {
    if (code == QLatin1String("M")) return QStringLiteral("Manas");
    if (code == QLatin1String("B")) return QStringLiteral("Baylan");
    if (code == QLatin1String("E")) return QStringLiteral("Euromed");
    return code;
}

// Builds the one-line description of the inserted card shown in LOKUYUCU.
QString cardLine(const sim::SimCard& c) {
    return makeName(c.make) + QStringLiteral("  Kart No: ") + c.cardNo + QStringLiteral("  Sayaç No: ") + c.meterNo +
           QStringLiteral("  Ana Kredi: ") + c.main;
}

}  // namespace

SimReaderWindow::SimReaderWindow(const QString& folder, QWidget* parent)
    : ui::ModalScreen(parent),
      reader_(folder),
      DBGrid1(ui::makeGrid("DBGrid1", {QStringLiteral("Dosya"), QStringLiteral("Marka"), QStringLiteral("Kart No"),
                                       QStringLiteral("Sayaç No"), QStringLiteral("Ana Kredi")})),
      LOKUYUCU(ui::namedLabel("LOKUYUCU")),
      EKARTNO(ui::namedEdit("EKARTNO")),
      CBMARKA(new QComboBox),
      BTTAK(ui::namedButton("BTTAK", QStringLiteral("Kartı Tak"))),
      BTCIKAR(ui::namedButton("BTCIKAR", QStringLiteral("Kartı Çıkar"))),
      BTBOS(ui::namedButton("BTBOS", QStringLiteral("Boş Kart Oluştur"))),
      BTCIKIS(ui::namedButton("BTCIKIS", QStringLiteral("Çıkış"))) {
    setObjectName(QStringLiteral("FRMSANALOKUYUCU"));
    setWindowTitle(QStringLiteral("Sanal Kart Okuyucu"));
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Card numbers are at most 10 digits, the limit kSimBadCardNo states; createBlankCard decides
    // whether the number is accepted.
    EKARTNO->setMaxLength(10);
    EKARTNO->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EKARTNO));
    CBMARKA->setObjectName(QStringLiteral("CBMARKA"));
    // Each item carries its Make as an int, which BTBOSClick casts back.
    CBMARKA->addItem(QStringLiteral("Manas"), static_cast<int>(Make::Manas));
    CBMARKA->addItem(QStringLiteral("Baylan"), static_cast<int>(Make::Baylan));
    CBMARKA->addItem(QStringLiteral("Euromed"), static_cast<int>(Make::Euromed));

    auto* blank = new QHBoxLayout;
    blank->addWidget(new QLabel(QStringLiteral("Kart No")));
    blank->addWidget(EKARTNO);
    blank->addWidget(new QLabel(QStringLiteral("Marka")));
    blank->addWidget(CBMARKA);
    blank->addWidget(BTBOS);
    auto* body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("Okuyucudaki Kart:")));
    body->addWidget(LOKUYUCU);
    body->addWidget(DBGrid1);
    body->addLayout(blank);
    ui::layOut(this, body, {BTTAK, BTCIKAR, BTCIKIS});
    resize(720, 420);

    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BTTAKClick(); });
    connect(BTTAK, &QPushButton::clicked, this, &SimReaderWindow::BTTAKClick);
    connect(BTCIKAR, &QPushButton::clicked, this, &SimReaderWindow::BTCIKARClick);
    connect(BTBOS, &QPushButton::clicked, this, &SimReaderWindow::BTBOSClick);
    connect(BTCIKIS, &QPushButton::clicked, this, [this] { closeWith(0); });
    addFunctionKey(Qt::Key_Escape, BTCIKIS);
    applyScheme();
    // Fills the list and the label before the window is first shown.
    refresh();
}

void SimReaderWindow::refresh() {
    files_.clear();
    std::vector<QStringList> cells;
    for (const QString& name : reader_.cardFiles()) {
        const auto card = sim::readCardFile(QDir(reader_.folder()).filePath(name));
        // Files that do not parse as cards are skipped and kept out of files_, so row i of the
        // grid is files_[i].
        if (!card) continue;
        files_.append(name);
        cells.push_back({name, makeName(card->make), card->cardNo, card->meterNo, card->main});
    }
    ui::setGridRows(DBGrid1, cells);
    const auto inserted = reader_.insertedCard();
    LOKUYUCU->setText(inserted ? cardLine(*inserted) : QStringLiteral("Okuyucuda Kart Yok"));
    // "Kartı Çıkar" is enabled only while a card is in the reader.
    BTCIKAR->setEnabled(inserted.has_value());
    // The inserted file's name, without its folder, is matched against files_; when nothing
    // matches, the selection is left as it is.
    selectFile(QFileInfo(reader_.insertedFile()).fileName());
}

void SimReaderWindow::selectFile(const QString& name) {
    const auto at = files_.indexOf(name);
    if (at >= 0) DBGrid1->setCurrentCell(static_cast<int>(at), 0);
}

void SimReaderWindow::BTTAKClick() {
    const int row = DBGrid1->currentRow();
    // Without a selected row nothing is inserted and a message asks for one.
    if (row < 0 || row >= files_.size()) {
        ui::messages().show(this, kSimNoCardChosen);
        return;
    }
    // The list is read again even after a failed insert.
    if (!reader_.insertCard(files_[row])) ui::messages().show(this, kSimNotWritten);
    refresh();
}

void SimReaderWindow::BTCIKARClick() {
    reader_.removeCard();
    refresh();
}

void SimReaderWindow::BTBOSClick() {
    const auto make = static_cast<Make>(CBMARKA->currentData().toInt());
    // An empty result is reported with kSimBadCardNo, and the typed number is kept for correction.
    const auto name = reader_.createBlankCard(make, EKARTNO->text());
    if (!name) {
        ui::messages().show(this, kSimBadCardNo);
        EKARTNO->setFocus();
        return;
    }
    EKARTNO->clear();
    refresh();
    // Selected after refresh, which highlights the inserted card's row, so the new card's row ends
    // up current.
    selectFile(*name);
}

}  // namespace mrx::water

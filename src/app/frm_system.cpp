/*
 * Lets the operator set the server, folder, year and character set of the database. Editing the
 * server, folder or year recomputes the file name and the full connection string shown under the
 * form. Saving first checks the values and then tries to switch the session to the new connection.
 * Only after the switch succeeds does it write the session settings and the QSettings store, then
 * close with 1; "F6-Vazgeç" closes with 0.
 */
#include "app/frm_system.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "session/database_file.h"
#include "session/session.h"
#include "ui/messages.h"

namespace mrx::app {

namespace {

// Lets the user pick one existing "*.GDB" file, starting in `startFolder`, and returns an empty
// string on cancel or when nothing is selected.
QString chooseDatabaseFile(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, QString(), startFolder, QStringLiteral("Veritabanı Dosyası (*.GDB)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("GDB"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// Sets a widget's object name and returns it, so members can be built and named inside the
// initializer list.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

TFRMSYSTEM::TFRMSYSTEM(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent),
      chooseFile(chooseDatabaseFile),
      session_(session),
      Edit1(named(new QLineEdit, "Edit1")),
      EDCSET(named(new QLineEdit, "EDCSET")),
      Edit2(named(new QLineEdit, "Edit2")),
      SpeedButton2(named(new QToolButton, "SpeedButton2")),
      MaskEdit1(named(new QLineEdit, "MaskEdit1")),
      STDOSYA(named(new QLabel, "STDOSYA")),
      STFULL(named(new QLabel, "STFULL")),
      BitBtn2(named(new QPushButton(QStringLiteral("F5-Kayıt")), "BitBtn2")),
      BitBtn5(named(new QPushButton(QStringLiteral("F6-Vazgeç")), "BitBtn5")) {
    setObjectName(QStringLiteral("FRMSYSTEM"));
    setWindowTitle(QStringLiteral("SİSTEM TANIMLARI"));
    // The character set is one character, and the year mask takes four digits with '_' shown for
    // blanks.
    EDCSET->setMaxLength(1);
    MaskEdit1->setInputMask(QStringLiteral("0000;_"));
    SpeedButton2->setText(QStringLiteral("..."));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Edit2);
    folderRow->addWidget(SpeedButton2);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ana Makina"), Edit1);
    form->addRow(QStringLiteral("K.Set"), EDCSET);
    form->addRow(QStringLiteral("Veritabanı Yolu"), folderRow);
    form->addRow(QStringLiteral("Çalışma Yılı"), MaskEdit1);
    form->addRow(QStringLiteral("Veritabanı Dosyası"), STDOSYA);
    form->addRow(STFULL);
    auto* group = new QGroupBox(QStringLiteral("Veritabanı Tanımları"));
    group->setLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Any change to the server, folder or year redraws both derived labels. EDCSET takes no part
    // in them, so it has no connection here.
    for (QLineEdit* edit : {Edit1, Edit2, MaskEdit1}) {
        connect(edit, &QLineEdit::textChanged, this, &TFRMSYSTEM::recompute);
    }
    connect(SpeedButton2, &QToolButton::clicked, this, &TFRMSYSTEM::SpeedButton2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMSYSTEM::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMSYSTEM::BitBtn5Click);
    addFunctionKey(Qt::Key_F5, BitBtn2);
    addFunctionKey(Qt::Key_F6, BitBtn5);
    applyScheme();
}

int TFRMSYSTEM::showWithTag(int tag) {
    setTag(tag);
    return showModalTag();
}

// Spontaneous show events come from the window system, for example a restore from minimized. Only
// a show started by the program reloads the fields, so such a restore keeps the edits.
void TFRMSYSTEM::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) prepare();
    ui::ModalScreen::showEvent(event);
}

void TFRMSYSTEM::prepare() {
    QSettings& store = session_.store();
    // Only the first four characters of the stored year are kept, and they go into the session
    // settings already here.
    session_.settings.YIL = store.value("YIL").toString().left(4);
    Edit1->setText(store.value("SRV").toString());
    Edit2->setText(store.value("YOL").toString());
    MaskEdit1->setText(session_.settings.YIL);
    EDCSET->setText(session_.settings.CHSET);
    recompute();
}

// Drops any spaces from the masked text of the year field.
QString TFRMSYSTEM::year() const { return MaskEdit1->text().remove(QLatin1Char(' ')); }

void TFRMSYSTEM::recompute() {
    STDOSYA->setText(session::databaseFileName(year()));
    // STFULL is built from STDOSYA's new text, so the file name has to be set first.
    STFULL->setText(session::connectionString(Edit1->text(), Edit2->text(), STDOSYA->text()));
}

void TFRMSYSTEM::SpeedButton2Click() {
    // The start folder is whatever the folder field holds now.
    const QString path = chooseFile(this, Edit2->text());
    if (path.isEmpty()) return;
    const session::ChosenFile chosen = session::splitChosenFile(path);
    Edit2->setText(chosen.folder);
    // The folder and year both come from the chosen file's path.
    MaskEdit1->setText(chosen.year);
    recompute();
}

void TFRMSYSTEM::BitBtn2Click() {
    const QString server = Edit1->text();
    const QString folder = Edit2->text();
    // A refusal is shown and the screen stays open with nothing changed.
    if (const auto refusal = session::localFileRefusal(server, folder, STFULL->text())) {
        ui::messages().show(this, *refusal);
        return;
    }
    // Only the first character is used, whatever the field holds.
    const QString chset = EDCSET->text().left(1);
    // The new settings are tried on a connection of their own; the program
    // keeps its database when they do not work.
    try {
        session_.switchDatabase(session::connectParams(STFULL->text(), chset, session::readCredential(session_.store())));
    } catch (const std::exception&) {
        ui::messages().show(this, QString::fromUtf8(kSettingsWrong));
        return;
    }
    // Reached only after the switch worked. The session settings and the store are written
    // together, and sync flushes the store before the screen closes.
    session::WorkstationSettings& s = session_.settings;
    s.YIL = year();
    s.SRV = server;
    s.YOL = folder;
    s.CHSET = chset;
    QSettings& store = session_.store();
    store.setValue("YIL", s.YIL);
    store.setValue("SRV", s.SRV);
    store.setValue("YOL", s.YOL);
    // The store key is "ChSet", while prepare takes the character set from the session settings.
    store.setValue("ChSet", s.CHSET);
    store.sync();
    closeWith(1);
}

void TFRMSYSTEM::BitBtn5Click() { closeWith(0); }

}  // namespace mrx::app

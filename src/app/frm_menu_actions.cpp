// What the home screen's buttons and menus do.

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

#include <optional>

#include "session/collection_summary.h"
#include "app/frm_menu.h"
#include "session/installation.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "common/clock.h"
#include "common/money.h"
#include "data/database.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"

namespace mrx::app {

namespace {

// Amounts are right-aligned; names keep the table's default alignment.
QTableWidgetItem* cell(const QString& text, bool amount) {
    auto* item = new QTableWidgetItem(text);
    if (amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// An item with an empty action is still added but does nothing. Connected actions run in the
// form's context, so they are dropped once the form is destroyed.
QMenu* TFRMMENU::popupMenu(const char* name,
                           const std::vector<std::pair<QString, std::function<void()>>>& items) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    for (const auto& [caption, action] : items) {
        QAction* a = menu->addAction(caption);
        if (action) connect(a, &QAction::triggered, this, action);
    }
    return menu;
}

void TFRMMENU::connectButtons() {
    PopupMenu4 = popupMenu("PopupMenu4", {
        {QStringLiteral("Tahakkuk Listesi"), [this] { openList("TFRMTHKLIST1", true); }},
        {QStringLiteral("Tahakkuk İrsaliyesi"), [this] { openList("TFRMTHKLIST2", true); }},
        {QStringLiteral("Tahakkuk Tahsilat Raporu"), [this] { openList("TFRMBORCLIST2", false); }},
    });
    PopupMenu3 = popupMenu("PopupMenu3", {
        {QStringLiteral("Mükellef Borç Listesi"), [this] { openList("TFRMBORCLIST1", true); }},
        {QStringLiteral("Sicil Borç Listesi"), [this] { openList("TFRMBORCLIST3", true); }},
        {QStringLiteral("Dönem İcmali"), [this] { openList("TFRMDONICM", true); }},
        {QStringLiteral("Yapılandırma Listesi"), [this] { YapilandirmaListesiClick(); }},
        {QStringLiteral("Depozito İade Listesi"), [this] { openList("TFRMIADLIST1", true); }},
    });
    PopupMenu2 = popupMenu("PopupMenu2", {
        {QStringLiteral("Genel Tanımlar"), [this] { GenelTanimlarClick(); }},
        {QStringLiteral("Makbuz Tanımları"), [this] { MakbuzTanimlariClick(); }},
        {QStringLiteral("Vezne Tanımları"), [this] { VezneTanimlariClick(); }},
        {QStringLiteral("Şifre Değiş"), [this] { SifreDegisClick(); }},
    });
    // The points are in form coordinates mapped to the screen, so each menu opens at a fixed place
    // on the form, not at its button.
    const auto popup = [this](QMenu* menu, QPoint at) { menu->popup(mapToGlobal(at)); };
    // The capture copies popup into each lambda; this reaches the menus, which were created just
    // above.
    connect(SpeedButton7, &QToolButton::clicked, this, [=, this] { popup(PopupMenu4, {100, 350}); });
    connect(SpeedButton6, &QToolButton::clicked, this, [=, this] { popup(PopupMenu3, {200, 300}); });
    connect(SpeedButton5, &QToolButton::clicked, this, [=, this] { popup(PopupMenu2, {300, 300}); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { openList("TFRMTHSLIST2", true); });
    connect(SpeedButton2, &QToolButton::clicked, this, &TFRMMENU::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFRMMENU::SpeedButton3Click);
}

// With clearListFlag false, LISTEGERI keeps its value, as the tahakkuk tahsilat report needs.
void TFRMMENU::openList(const char* screen, bool clearListFlag) {
    if (clearListFlag) session_.run.LISTEGERI = false;
    (void)openNamed(QLatin1String(screen));
}

// Returns false in two cases: the opening threw (guarded then shows the failure), or the registry
// returned no value for an unknown name.
bool TFRMMENU::openNamed(const QString& name) {
    std::optional<int> outcome;
    if (!ui::guarded(this, [&] { outcome = screens_.open(name, this, {session_}); })) return false;
    return outcome.has_value();
}

bool TFRMMENU::openEntry(const char* name) {
    // A failure inside leaves the Tag at 0, so the loop ends.
    tag_ = 0;
    bool known = true;
    // The result of guarded is ignored. After a throw, known stays true and the Tag stays 0, so
    // the entry loop stops without reporting an unknown screen.
    ui::guarded(this, [&] {
        const std::optional<int> tag = screens_.open(QLatin1String(name), this, {session_});
        known = tag.has_value();
        tag_ = tag.value_or(0);
    });
    return known;
}

void TFRMMENU::SpeedButton2Click() {
    // Without the right, the entry screens are never opened.
    if (!session::mayEnterCollectionEntry(session_.rights)) {
        ui::messages().show(this, QString::fromUtf8(session::kNoEntryMessage));
        return;
    }
    // The installation with the older entry screen opens it once; it has no
    // other kind to switch to.
    if (session::installationFeatures(session_.settings.KURULUM).entryScreen4) {
        if (!openEntry("TFRMTHSLST4")) return;
        MAKNOGOSTER();
        ICMALSORGU();
        return;
    }
    // An entry screen asks to be opened again (maybe as the other kind) by
    // setting the Tag; it is reset before every opening, so a screen that
    // fails cannot reopen itself for ever.
    do {
        // THSFRM "1" selects TFRMTHSLST1 and any other value selects TFRMTHSLST. The setting is
        // read again on each pass, and the receipt number is refreshed after every pass.
        if (!openEntry(session_.settings.THSFRM == QLatin1String("1") ? "TFRMTHSLST1" : "TFRMTHSLST")) return;
        MAKNOGOSTER();
    } while (tag_ != 0);
    // The summary is refreshed only after the loop ends normally; an unknown screen returns before
    // it.
    ICMALSORGU();
}

void TFRMMENU::YapilandirmaListesiClick() {
    if (!session::mayEnterRestructuringList(session_.rights)) {
        ui::messages().show(this, QString::fromUtf8(session::kNoEntryMessage));
        return;
    }
    openList("TFRMYAPLST", true);
}

void TFRMMENU::SpeedButton3Click() {
    // KAPAT is set first, because closeEvent ignores a close without it.
    session_.run.KAPAT = true;
    close();
}

void TFRMMENU::ICMALSORGU() {
    // With GICMAL "H" the panel is hidden and the database is not queried at all.
    if (session_.settings.GICMAL == QLatin1String("H")) {
        PNLICMAL->hide();
        return;
    }
    PNLICMAL->show();
    const session::RunValues& run = session_.run;
    session::CollectionSummary summary;
    // If the query fails, the grid and both totals keep their earlier values.
    if (!ui::guarded(this, [&] {
            summary = session::ICMALSORGU(session_.IBTransaction1(), run.AY, run.CARIYIL, programClock().today());
        })) {
        return;
    }
    // One table row per summary row, with the columns name, monthly total and daily total.
    DBGrid1->setRowCount(static_cast<int>(summary.rows.size()));
    int r = 0;
    for (const session::SummaryRow& row : summary.rows) {
        DBGrid1->setItem(r, 0, cell(row.name, false));
        DBGrid1->setItem(r, 1, cell(formatMoney(row.monthly), true));
        DBGrid1->setItem(r, 2, cell(formatMoney(row.daily), true));
        ++r;
    }
    STAY->setText(formatMoney(summary.STAY));
    STGUN->setText(formatMoney(summary.STGUN));
}

void TFRMMENU::GenelTanimlarClick() {
    if (!openNamed(QStringLiteral("TFRMGENTAN"))) return;
    MAKNOGOSTER();
    ICMALSORGU();
}

void TFRMMENU::MakbuzTanimlariClick() {
    // Only a layout of the municipality's own has definitions to change; the
    // built-in ones are said to be so rather than leaving the item silent.
    if (session_.definitions.BFORM != QLatin1String("F")) {
        ui::messages().show(this, QStringLiteral("DİKKAT! Makbuz Tanımları yalnız tanımlı makbuz düzeninde (F) "
                                                 "değiştirilebilir; bu kurulum hazır düzen ") +
                                      session_.definitions.BFORM + QStringLiteral(" kullanıyor.."));
        return;
    }
    (void)openNamed(QStringLiteral("TFRMFORMTAN"));
}

void TFRMMENU::VezneTanimlariClick() {
    // The receipt number is shown again only when the desk screen actually opened, since desk
    // changes can alter it.
    if (openNamed(QStringLiteral("TFRMVEZTAN"))) MAKNOGOSTER();
}

void TFRMMENU::SifreDegisClick() {
    (void)openShell("TFRMPASDEG", 0, {{QStringLiteral("USR"), LUSR->text().left(10)}});
}

void TFRMMENU::Image1Click() { (void)openShell("TFRMABOUT"); }

void TFRMMENU::LVERClick() {
    // Only the result 1 closes the program; any other result, or no registered version screen,
    // leaves it running.
    if (openShell("TFRMVERBILGI", 0, {{QStringLiteral("VER"), LVER->text()}}) == 1) {
        // The updater runs: the program makes way for it.
        session_.run.KAPAT = true;
        close();
    }
}

}  // namespace mrx::app

/*
 * A two-tab modal screen that edits one registry record (SicilRecord): registry and identity
 * blocks on the first tab, home and work addresses on the second. Every field is registered under
 * its column name, line and date edits in edits_ and combos in combos_, and fromRecord and
 * toRecord copy between those widgets and record_. prepare must run before showing: it fills the
 * occupation and province lists, loads or creates the record and shows it. districtOf_ pairs each
 * province combo with a district combo, so choosing a province refills its districts. Saving, the
 * identity lookup and adding an occupation all copy the widgets into record_ first.
 */
#include "registry/frm_sicbil.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "registry/record/sicil_save.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"

namespace mrx::registry {

namespace {

// One labelled row of a block: its controls side by side.
void addRow(QFormLayout* form, QWidget* label, std::initializer_list<QWidget*> controls) {
    auto* line = new QHBoxLayout;
    for (QWidget* c : controls) line->addWidget(c);
    form->addRow(label, line);
}

// Each block is a titled group box added to `into`; the rows of the returned form go inside that
// box.
QFormLayout* block(QLayout* into, const QString& title) {
    auto* box = new QGroupBox(title);
    auto* form = new QFormLayout(box);
    into->addWidget(box);
    return form;
}

}  // namespace

TFRMSICBIL::TFRMSICBIL(session::Session& session, ui::ScreenRegistry& screens, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      screens_(screens),
      PageControl1(new QTabWidget),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Kayıt"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"))) {
    setObjectName(QStringLiteral("FRMSICBIL"));
    setWindowTitle(QStringLiteral("SİCİL BİLGİLERİ"));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* first = new QWidget;
    auto* second = new QWidget;
    buildSicilTab(first);
    buildAddressTab(second);
    PageControl1->addTab(first, QStringLiteral("Sicil Bilgileri"));
    PageControl1->addTab(second, QStringLiteral("Adres Bilgileri"));
    auto* body = new QVBoxLayout;
    body->addWidget(PageControl1);
    ui::layOut(this, body, {BitBtn1, BitBtn2});

    connect(BitBtn1, &QPushButton::clicked, this, &TFRMSICBIL::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMSICBIL::BitBtn2Click);
    // These connections need the tabs built first, since NVI and the TUR combo exist only after
    // buildSicilTab.
    connect(NVI, &QPushButton::clicked, this, &TFRMSICBIL::NVIClick);
    // A change of the kind of person retitles the name fields. fromRecord calls showLabels itself,
    // because showCode fills this combo with its signals blocked.
    connect(combos_.value(QStringLiteral("TUR")), &QComboBox::currentIndexChanged, this, &TFRMSICBIL::showLabels);
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_F6, BitBtn2);
    applyScheme();
}

void TFRMSICBIL::buildSicilTab(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    QFormLayout* f = block(column, QStringLiteral("SİCİL  BİLGİLERİ"));
    QLineEdit* number = textEdit("TEKSICNO");
    // Only digits are accepted, from 0 up to 999999999.
    number->setValidator(new QIntValidator(0, 999999999, number));
    addRow(f, label("LTEKSICNO", QStringLiteral(" Sicil No")), {number});
    NVI = ui::namedButton("NVI", QStringLiteral("NVI"));
    addRow(f, label("LTCKNO", QStringLiteral(" T.C.Kimlik No")), {textEdit("TCKNO"), NVI});
    addRow(f, label("LTUR", QStringLiteral(" Kişilik")), {codeCombo("TUR")});
    LADI = label("LADI", QStringLiteral(" Adı"));
    addRow(f, LADI, {textEdit("ADI")});
    LSOYADI = label("LSOYADI", QStringLiteral(" Soyadı"));
    addRow(f, LSOYADI, {textEdit("SOYADI")});
    LKURUM = label("LKURUM", QStringLiteral(" Firma Adı"));
    addRow(f, LKURUM, {textEdit("KURUM")});
    // Kept so that showLabels can hide the whole KURUM row of this block.
    sicilBlock_ = f;
    QComboBox* occupation = listCombo("MESKOD");
    // A right-click on the occupation list offers "Meslek Ekle", which runs MeslekEkleClick.
    occupation->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(this);
    popup->addAction(QStringLiteral("Meslek Ekle"), this, &TFRMSICBIL::MeslekEkleClick)->setObjectName("MeslekEkle");
    connect(occupation, &QWidget::customContextMenuRequested, this,
            [popup, occupation](const QPoint& at) { popup->popup(occupation->mapToGlobal(at)); });
    addRow(f, label("LMESKOD", QStringLiteral(" Faaliyet Alanı")), {occupation});
    addRow(f, label("LTEL1", QStringLiteral(" Telefon 1")), {textEdit("TEL1")});
    addRow(f, label("LTEL2", QStringLiteral(" Telefon 2")), {textEdit("TEL2")});
    addRow(f, label("LEMAIL", QStringLiteral(" e-posta Adresi")), {textEdit("EMAIL")});

    QFormLayout* k = block(column, QStringLiteral("KİMLİK BİLGİLERİ"));
    addRow(k, label("LBABA", QStringLiteral(" Baba Adı")), {textEdit("BABA")});
    addRow(k, label("LANA", QStringLiteral(" Ana Adı")), {textEdit("ANA")});
    addRow(k, label("LCINS", QStringLiteral(" Cinsiyeti")), {codeCombo("CINS")});
    addRow(k, label("LDYER", QStringLiteral(" Doğum Yeri ")), {textEdit("DYER")});
    addRow(k, label("LDTAR", QStringLiteral(" Doğum Tarihi")), {dateEdit("DTAR")});
    addRow(k, label("LMHALI", QStringLiteral(" Medeni Hali")), {codeCombo("MHALI")});
    addRow(k, label("LDIN", QStringLiteral(" Dini / Uyruğu")), {codeCombo("DIN"), textEdit("UY")});
    addRow(k, label("LKAN", QStringLiteral(" Kan Grubu")), {codeCombo("KAN")});
    addRow(k, label("LILKOD", QStringLiteral(" İli")), {listCombo("ILKOD")});
    addRow(k, label("LILCE", QStringLiteral(" İlçesi")), {listCombo("ILCE")});
    addRow(k, label("LMAH", QStringLiteral(" Mahalle / Köyü")), {textEdit("MAH")});
    addRow(k, label("LCILT", QStringLiteral(" Cilt / Aile / Sıra No")),
           {textEdit("CILT"), textEdit("AILE"), textEdit("SIRA")});
    addRow(k, label("LVYER", QStringLiteral(" Verildiği Yer")), {textEdit("VYER"), dateEdit("VERTAR")});
    addRow(k, label("LVNKOD", QStringLiteral(" Veriliş Nedeni")), {codeCombo("VNKOD")});
    addRow(k, label("LOSOYAD", QStringLiteral(" Önceki Soyadı")), {textEdit("OSOYAD")});
    // The pair is made only after both combos exist; choosing the birth province then refills the
    // district list below it.
    pairDistricts("ILKOD", "ILCE");
}

void TFRMSICBIL::buildAddressTab(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    auto* home = new QWidget;
    auto* work = new QWidget;
    row->addWidget(home);
    row->addWidget(work);
    buildAddressBlock(home, QStringLiteral("EV ADRESİ"), QStringLiteral("E"));
    buildAddressBlock(work, QStringLiteral("İŞ ADRESİ"), QStringLiteral("I"));
}

void TFRMSICBIL::buildAddressBlock(QWidget* page, const QString& title, const QString& p) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    QFormLayout* a = block(column, title);
    // Column names take the block's prefix: with p "E", "IL" becomes "EIL" and its label "LEIL";
    // with "I" they become "IIL" and "LIIL".
    const auto name = [&p](const char* rest) { return (p + QLatin1String(rest)).toLatin1(); };
    const auto text = [&](const char* rest) { return textEdit(name(rest).constData()); };
    const auto caption = [&](const char* rest, const char* words) {
        // The captions are UTF-8 literals, read with fromUtf8 so that letters such as "İ" survive.
        return label(("L" + name(rest)).constData(), QString::fromUtf8(words));
    };
    addRow(a, caption("IL", " İli"), {listCombo(name("IL").constData())});
    addRow(a, caption("ILCE", " İlçesi"), {listCombo(name("ILCE").constData())});
    addRow(a, caption("BELDE", " Belde / Semt"), {text("BELDE")});
    addRow(a, caption("MAH", " Mahalle / Köyü"), {text("MAH")});
    addRow(a, caption("CAD", " Cadde / Sokak"), {text("CAD")});
    addRow(a, caption("APT", " Apartman Adı"), {text("APT")});
    addRow(a, caption("KAPI", " Kapı No / Daire No"), {text("KAPI"), text("DAIRE")});
    addRow(a, caption("PKOD", " Posta Kodu"), {text("PKOD")});
    column->addStretch();
    pairDistricts(name("IL").constData(), name("ILCE").constData());
}

QLineEdit* TFRMSICBIL::textEdit(const char* column) {
    QLineEdit* edit = ui::namedEdit(column);
    // The length limit follows the record column's width only when that width is known and
    // positive.
    if (const RecordColumn* c = recordColumn(QLatin1String(column)); c && c->width > 0) edit->setMaxLength(c->width);
    edits_.insert(QLatin1String(column), edit);
    return edit;
}

// Date edits go into edits_ too; fromRecord and toRecord tell them apart with qobject_cast and
// move dates rather than text.
QLineEdit* TFRMSICBIL::dateEdit(const char* column) {
    auto* edit = new ui::TurkishDateEdit;
    edit->setObjectName(QLatin1String(column));
    edits_.insert(QLatin1String(column), edit);
    return edit;
}

// A combo counts as coded when codeItems gives its column any items; its stored value is then the
// first character of the chosen text.
QComboBox* TFRMSICBIL::codeCombo(const char* column) {
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(column));
    combo->addItems(codeItems(QLatin1String(column)));
    combos_.insert(QLatin1String(column), combo);
    return combo;
}

// A list combo starts like a coded one, but fillList later refills it from the database, with
// codes in the item data.
QComboBox* TFRMSICBIL::listCombo(const char* column) {
    QComboBox* combo = codeCombo(column);
    combo->setMinimumContentsLength(20);
    return combo;
}

QLabel* TFRMSICBIL::label(const char* name, const QString& text) { return ui::namedLabel(name, text); }

void TFRMSICBIL::pairDistricts(const char* province, const char* district) {
    districtOf_.insert(QLatin1String(province), QLatin1String(district));
    QComboBox* combo = combos_.value(QLatin1String(province));
    // activated fires only on a user's choice, so selections made in code do not refill districts;
    // fromRecord calls fillDistricts itself.
    connect(combo, &QComboBox::activated, this, [this, p = QString::fromLatin1(province)] { fillDistricts(p); });
}

void TFRMSICBIL::fillDistricts(const QString& province) {
    // The province code is the item data; the blank item gives an empty code.
    const QString code = combos_.value(province)->currentData().toString();
    std::vector<CodeName> list;
    // On a database failure the district list stays as it was.
    if (!guardedDb([&] {
            data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
            list = districts(tr, code);
            tr.commit();
        })) {
        return;
    }
    QComboBox* combo = combos_.value(districtOf_.value(province));
    // The chosen district is kept when the new list holds the same code. Otherwise index 0, the
    // blank item, is chosen, as when another province lacks the old code.
    const QVariant kept = combo->currentData();
    fillList(combo, list);
    combo->setCurrentIndex(std::max(combo->findData(kept), 0));
}

void TFRMSICBIL::fillList(QComboBox* combo, const std::vector<CodeName>& items) {
    // Signals are blocked so that clearing and refilling fire no index-change handlers.
    const QSignalBlocker quiet(combo);
    combo->clear();
    // The first item is blank with null data, so index 0 means no choice and toRecord stores null
    // for it.
    combo->addItem(QString(), QVariant());
    for (const CodeName& item : items) combo->addItem(item.name, item.code);
}

// Not guarded here; callers run it inside guardedDb. One read-only transaction gives occupations
// and provinces. Each province combo (the keys of districtOf_) gets the same list, which clears
// its choice until fromRecord sets it again.
void TFRMSICBIL::readLists() {
    std::vector<CodeName> jobs;
    data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
    jobs = occupations(tr);
    provinces_ = provinces(tr);
    tr.commit();
    fillList(combos_.value(QStringLiteral("MESKOD")), jobs);
    for (auto it = districtOf_.cbegin(); it != districtOf_.cend(); ++it) fillList(combos_.value(it.key()), provinces_);
}

bool TFRMSICBIL::prepare(int tag, int sicbilno) {
    // Results of an earlier showing are reset: tag, saved number and current tab.
    setTag(0);
    sicbilno_ = 0;
    PageControl1->setCurrentIndex(0);
    const bool read = guardedDb([&] {
        readLists();
        // Tag 1 opens the record numbered sicbilno; any other tag starts a fresh record from the
        // session's definitions.
        if (tag == 1) {
            data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
            record_ = SicilRecord::load(tr, sicbilno);
            tr.commit();
        } else {
            record_ = SicilRecord::fresh(session_.definitions);
        }
    });
    // False tells the caller that reading failed; the widgets are then left untouched.
    if (!read) return false;
    // The registry number can be typed only for a new record.
    edits_.value(QStringLiteral("TEKSICNO"))->setEnabled(tag != 1);
    fromRecord();
    edits_.value(QStringLiteral("TCKNO"))->setFocus();
    return true;
}

const SicilRecord& TFRMSICBIL::record() {
    // The widgets are copied in first, so the returned record matches the screen.
    toRecord();
    return record_;
}

void TFRMSICBIL::fromRecord() {
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) {
        const QVariant v = record_.value(it.key());
        // A null value gives the date edit a null date and a line edit an empty text.
        if (auto* date = qobject_cast<ui::TurkishDateEdit*>(it.value())) {
            date->setDate(v.toDate());
        } else {
            it.value()->setText(v.isNull() ? QString() : v.toString());
        }
    }
    for (auto it = combos_.cbegin(); it != combos_.cend(); ++it) {
        // Only coded combos are shown here; list combos are set below, once their lists are in
        // place.
        if (!codeItems(it.key()).isEmpty()) showCode(it.value(), it.key());
    }
    // Provinces first, then their districts read for them.
    for (auto it = districtOf_.cbegin(); it != districtOf_.cend(); ++it) {
        // For each pair the province is selected first, then fillDistricts reads the districts of
        // that selection, and then the district is selected. In any other order the districts
        // would be read for the province shown before.
        for (const QString& column : {it.key(), it.value()}) {
            if (column == it.value()) fillDistricts(it.key());
            showListed(column);
        }
    }
    showListed(QStringLiteral("MESKOD"));
    showLabels();
}

void TFRMSICBIL::showListed(const QString& column) {
    QComboBox* combo = combos_.value(column);
    const QVariant v = record_.value(column);
    // A null value picks the blank first item.
    int at = v.isNull() ? 0 : combo->findData(v.toString());
    if (at < 0) {  // a code the lists lack is kept as it is
        combo->addItem(v.toString(), v.toString());
        at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
}

void TFRMSICBIL::showCode(QComboBox* combo, const QString& column) {
    const QSignalBlocker quiet(combo);
    // The combo is rebuilt from codeItems each time, so a code added for an earlier record does
    // not linger.
    combo->clear();
    combo->addItems(codeItems(column));
    const QString code = record_.text(column);
    QString item = codeItem(column, code);
    if (item.isEmpty() && !code.isEmpty()) {  // a code the list lacks is kept as it is
        combo->addItem(code);
        item = code;
    }
    combo->setCurrentIndex(combo->findText(item));
}

void TFRMSICBIL::toRecord() {
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) {
        if (auto* date = qobject_cast<ui::TurkishDateEdit*>(it.value())) {
            record_.set(it.key(), date->date());
        } else {
            record_.set(it.key(), it.value()->text());
        }
    }
    for (auto it = combos_.cbegin(); it != combos_.cend(); ++it) {
        const bool coded = !codeItems(it.key()).isEmpty();
        // Coded combos store the first character of the shown text. List combos store the item
        // data: null for the blank item, the raw code for an item showListed added.
        record_.set(it.key(), coded ? it.value()->currentText().left(1) : it.value()->currentData());
    }
}

void TFRMSICBIL::showLabels() {
    // The labels depend on the first character of the kind shown in TUR.
    const NameLabels n = nameLabels(combos_.value(QStringLiteral("TUR"))->currentText().left(1));
    LADI->setText(n.name);
    LSOYADI->setText(n.surname);
    LKURUM->setText(n.body);
    // The whole row goes, so that no gap is left where the body's name was.
    sicilBlock_->setRowVisible(LKURUM, n.bodyShown);
    edits_.value(QStringLiteral("KURUM"))->setVisible(n.bodyShown);
}

QString TFRMSICBIL::occupationName() const { return combos_.value(QStringLiteral("MESKOD"))->currentText(); }

void TFRMSICBIL::focusColumn(const QString& column) {
    // Edits are searched first, then combos; a column that is neither does nothing.
    QWidget* w = edits_.contains(column) ? static_cast<QWidget*>(edits_.value(column)) : combos_.value(column);
    if (!w) return;
    // The tab holding the widget is made current first, so the focus lands on a visible field.
    for (int i = 0; i < PageControl1->count(); ++i) {
        if (PageControl1->widget(i)->isAncestorOf(w)) PageControl1->setCurrentIndex(i);
    }
    w->setFocus();
}

void TFRMSICBIL::BitBtn1Click() {
    toRecord();
    SaveVerdict verdict;
    // Copied in by toRecord just above, so the save sees the screen as it is.
    const bool went = guardedDb([&] { verdict = saveRecord(session_, record_, occupationName()); });
    // A number drawn for the record stays with it for the next try.
    const int number = record_.teksicno();
    edits_.value(QStringLiteral("TEKSICNO"))->setText(number > 0 ? QString::number(number) : QString());
    if (!went) return;
    if (!verdict.saved()) {
        ui::messages().show(this, verdict.message);
        // On a refusal the message is shown and the focus moves to the column named in
        // verdict.focus, switching tab if needed.
        focusColumn(verdict.focus);
        return;
    }
    // A message after a successful save is shown before the screen closes.
    if (!verdict.afterwards.isEmpty()) ui::messages().show(this, verdict.afterwards);
    // The saved record's number is kept for the caller before closing with 1.
    sicbilno_ = number;
    closeWith(1);
}

void TFRMSICBIL::BitBtn2Click() { closeWith(0); }

void TFRMSICBIL::NVIClick() {
    // Typed values go into record_ first because fromRecord below rewrites every widget from
    // record_; without this, unsaved typing would be lost.
    toRecord();
    QVariantMap answer;
    // The identity number comes from the edit, the birth date from the record just updated.
    const QVariantMap values{{QStringLiteral("TCKNO"), edits_.value(QStringLiteral("TCKNO"))->text()},
                             {QStringLiteral("DTAR"), record_.value(QStringLiteral("DTAR")).toDate()}};
    const std::optional<int> outcome = screens_.open(
        QStringLiteral("TFRMNONAY"), this,
        {.session = session_, .tag = 0, .values = values, .screens = &screens_, .answer = &answer});
    // An empty optional or any result other than 1 changes nothing.
    if (outcome != 1) return;
    // The answer's keys are column names; a key left out leaves its field.
    for (auto it = answer.cbegin(); it != answer.cend(); ++it) record_.set(it.key(), it.value());
    fromRecord();
}

void TFRMSICBIL::MeslekEkleClick() {
    // Copied first because readLists and fromRecord below refill every list and field from
    // record_.
    toRecord();
    QVariantMap answer;
    const std::optional<int> outcome = screens_.open(
        QStringLiteral("TFRMMESEKLE"), this,
        {.session = session_, .tag = 0, .values = {}, .screens = &screens_, .answer = &answer});
    if (outcome != 1) return;
    // The lists are read again so that the new occupation is in the MESKOD list before it is
    // chosen.
    if (!guardedDb([this] { readLists(); })) return;
    // The new code comes back under YENIMESKOD in the answer; fromRecord then selects it through
    // showListed.
    record_.set(QStringLiteral("MESKOD"), answer.value(QStringLiteral("YENIMESKOD")));
    fromRecord();
}

}  // namespace mrx::registry

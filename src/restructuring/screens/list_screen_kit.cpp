/*
 * Small builders the restructuring list screens share, each returning a freshly created widget or
 * layout, plus a wrapper that turns the exceptions of a deletion or cancellation step into the
 * text the screen shows.
 */
#include "restructuring/screens/list_screen_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "restructuring/plan/restructuring_actions.h"
#include "ui/modal_screen.h"

namespace mrx::restructuring {

QWidget* captioned(const QString& caption, QWidget* field) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    // Zero margins, so the box adds no space of its own around the caption and the field.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(caption));
    column->addWidget(field);
    return box;
}

QHBoxLayout* countAndTotal(QLabel* count, std::initializer_list<QLabel*> totals) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Kayıt Sayısı")));
    row->addWidget(count);
    // The stretch takes up the free width, pushing "TOPLAM" and the totals to the right edge of
    // the row.
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("TOPLAM")));
    for (QLabel* total : totals) row->addWidget(total);
    return row;
}

void bindButtons(ui::ModalScreen& screen, std::initializer_list<KeyedButton> buttons) {
    for (const KeyedButton& b : buttons) {
        QObject::connect(b.button, &QPushButton::clicked, &screen, b.action);
        // A button with an empty key sequence is only connected to its click.
        if (!b.key.isEmpty()) screen.addFunctionKey(b.key, b.button);
    }
}

QString undoStep(const std::function<void()>& step, const QString& failure) {
    try {
        step();
    } catch (const Refused& r) {
        return r.text();
    } catch (const data::DbError&) {
        // Only Refused and data::DbError become text; any other exception passes out of undoStep
        // unchanged.
        return failure;
    }
    return {};
}

}  // namespace mrx::restructuring

#include "ui/guard.h"

#include "data/database.h"
#include "ui/messages.h"

namespace mrx::ui {

QString unknownErrorText(const data::DbError& e) {
    const std::string& text = e.message().empty() ? std::string(e.what()) : e.message();
    return QStringLiteral("DİKKAT! Bilinmeyen Hata Oluştu\n") + QString::fromStdString(text);
}

bool guarded(QWidget* screen, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const data::DbError& e) {
        messages().show(screen, unknownErrorText(e));
        return false;
    }
}

}  // namespace mrx::ui

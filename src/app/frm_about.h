#pragma once
// "DORVA Yazılım": the about box. A click on the picture closes it; the link
// opens the maker's web site (the settings value WEBADRES) in the browser.

#include "ui/modal_screen.h"

class QLabel;
class QPixmap;

namespace mrx::app {

// The program's logo, as the home screen and the about box show it.
[[nodiscard]] QPixmap programLogo(int size);

class TFRMABOUT : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMABOUT(const QString& webSite, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image1;
    QLabel* Label1;
};

}  // namespace mrx::app

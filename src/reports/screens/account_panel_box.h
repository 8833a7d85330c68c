#pragma once
// The registry panel of the account screens: the record's numbers, name,
// address and father's name in sunken value labels named after their
// fields; the extract also shows the sex. The occupation is not kept.

#include <QGroupBox>

#include "reports/record_panel.h"

class QLabel;

namespace mrx::reports {

class AccountPanelBox : public QGroupBox {
public:
    explicit AccountPanelBox(bool withSex, QWidget* parent = nullptr);
    void fill(const RecordPanel& panel);

private:
    QLabel* STSIC = nullptr;
    QLabel* STTCK = nullptr;
    QLabel* STBILGI = nullptr;
    QLabel* STADR = nullptr;
    QLabel* STBABA = nullptr;
    QLabel* STMES = nullptr;
    QLabel* STCINS = nullptr;  // the extract only
};

}  // namespace mrx::reports

#pragma once
// "SİSTEM TANIMLARI": where the operator points the program at its database.

#include <functional>

#include "ui/modal_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mrx::app {

class Session;

inline constexpr const char* kSettingsWrong = "Veritabanı Tanımlarında Hata Var";

class TFRMSYSTEM : public ui::ModalScreen {
    Q_OBJECT
public:
    explicit TFRMSYSTEM(session::Session& session, QWidget* parent = nullptr);

    // Shows the screen modally with the caller's tag (1 after a failed
    // connection, 2 from the main form); 1 when saved, 0 when left.
    int showWithTag(int tag);

    // Fills the fields from the workstation settings.
    void prepare();
    void SpeedButton2Click();
    void BitBtn2Click();
    void BitBtn5Click();

    // The file dialog of the browse button; tests replace it.
    std::function<QString(QWidget* parent, const QString& startFolder)> chooseFile;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recompute();
    [[nodiscard]] QString year() const;

    session::Session& session_;
    QLineEdit* Edit1;
    QLineEdit* EDCSET;
    QLineEdit* Edit2;
    QToolButton* SpeedButton2;
    QLineEdit* MaskEdit1;
    QLabel* STDOSYA;
    QLabel* STFULL;
    QPushButton* BitBtn2;
    QPushButton* BitBtn5;
};

}  // namespace mrx::app

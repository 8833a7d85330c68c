#pragma once
// Drives a statement screen kept on an owner widget: runs `open`, which
// shows it modally, and `body` on it once it is active; the screen is left
// with its exit button when `body` did not leave it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include "common/money.h"
#include "print/read_back.h"
#include "support/print_into_file.h"
#include "ui/report_preview.h"

namespace mrx::reports::test {

template <typename T>
void whileOpen(QWidget& owner, const std::function<void()>& open, const std::function<void(T&)>& body) {
    bool ran = false;
    QTimer::singleShot(0, &owner, [&] {
        auto* screen = owner.findChild<T*>();
        if (!screen || !QTest::qWaitForWindowActive(screen)) {
            ADD_FAILURE() << "the screen did not become active";
            if (screen) screen->BitBtn1Click();
            return;
        }
        body(*screen);
        ran = true;
        if (screen->isVisible()) screen->BitBtn1Click();
    });
    open();
    EXPECT_TRUE(ran);
}

// The text of a written PDF file, its words parted by spaces.
inline QString pdfText(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The read-back text parts words with tabs.
    return print::testing::pdfPageTexts(f.readAll()).join("\n").replace('\t', ' ');
}

// Whether the written spreadsheet holds `amount` as a number cell.
inline bool sheetHoldsNumber(const QString& file, Money amount) {
    const QByteArray sheet = print::testing::zipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    return sheet.contains("<v>" + QByteArray::number(amount.toDouble(), 'g', 16) + "</v>");
}

// The pages `print` (a screen's F7 printing straight away) puts on a
// printer that writes `file`, with `copies` typed into the printer set-up or
// none typed; each page's text.
inline QStringList printedPages(const QString& file, std::optional<int> copies, const std::function<void()>& print) {
    mrx::test::PrintIntoFile printer;
    printer.file = file;
    printer.copies = copies;
    ui::ReportOutput& before = ui::reportOutput();
    ui::setReportOutput(&printer);
    print();
    ui::setReportOutput(&before);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return print::testing::pdfPageTexts(f.readAll());
}

// The save dialogs of the report previews answered into a folder, under the
// names the previews propose.
class SaveIntoFolder final : public ui::ReportOutput {
public:
    explicit SaveIntoFolder(QString folder) : folder_(std::move(folder)) {}
    QStringList files;
    QString saveFile(QWidget*, const QString& proposed, const QString&) override {
        files << QDir(folder_).filePath(QFileInfo(proposed).fileName());
        return files.back();
    }
    bool hasPrinter() override { return false; }
    bool setUpPrinter(QWidget*, QPrinter&) override { return false; }

private:
    QString folder_;
};

// Runs `print` (a screen's F7) with the printouts previewed: on each preview
// it shows, "PDF" and "Excel" are pressed and the preview is left with Esc.
// The files written, in order.
inline QStringList savedFromPreviews(const QString& folder, const std::function<void()>& print) {
    SaveIntoFolder output(folder);
    ui::ReportOutput& before = ui::reportOutput();
    ui::setReportOutput(&output);
    int handled = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<ui::ReportPreview*>(QApplication::activeModalWidget());
        if (preview == nullptr || preview->property("saved").toBool() || !preview->isActiveWindow()) return;
        preview->setProperty("saved", true);
        ++handled;
        for (const char* button : {"BTNPDF", "BTNEXCEL"}) {
            auto* b = preview->findChild<QPushButton*>(QString::fromLatin1(button));
            if (b == nullptr) ADD_FAILURE() << "no button " << button;
            else b->click();
        }
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    poll.start(10);
    print();
    poll.stop();
    ui::setReportOutput(&before);
    EXPECT_GT(handled, 0) << "no preview was shown";
    return output.files;
}

}  // namespace mrx::reports::test

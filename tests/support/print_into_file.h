#pragma once
// The printer set-up as a test answers it: the "printer" writes a PDF file
// (read back with print::testing::pdfPageTexts), or the set-up is cancelled.

#include <QPrinter>
#include <QString>

#include "ui/report_preview.h"

namespace mrx::test {

class PrintIntoFile final : public ui::ReportOutput {
public:
    QString file;
    bool chosen = true;  // false: the set-up is cancelled
    int setUps = 0;
    QString saveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool hasPrinter() override { return true; }
    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        ++setUps;
        printer.setOutputFileName(file);
        return chosen;
    }
};

}  // namespace mrx::test

#pragma once
// The printer set-up as a test answers it: the "printer" writes a PDF file
// (read back with print::testing::pdfPageTexts), or the set-up is cancelled.
// A number of copies typed into the set-up is set on the printer as the
// print dialog sets it; none typed leaves the printer's own.

#include <QPrinter>
#include <QString>

#include <optional>

#include "ui/report_preview.h"

namespace mrx::test {

class PrintIntoFile final : public ui::ReportOutput {
public:
    QString file;
    bool chosen = true;  // false: the set-up is cancelled
    int setUps = 0;
    std::optional<int> copies;
    bool collate = true;
    QString saveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool hasPrinter() override { return true; }
    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        ++setUps;
        printer.setOutputFileName(file);
        if (copies) {
            printer.setCopyCount(*copies);
            printer.setCollateCopies(collate);
        }
        return chosen;
    }
};

}  // namespace mrx::test

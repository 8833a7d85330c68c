#include "desk/screens/collection_recorder.h"

#include <QPrintDialog>
#include <QPrinter>

#include "session/installation.h"
#include "session/session.h"
#include "common/clock.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/receipt/receipt.h"
#include "desk/receipt/receipt_output.h"
#include "data/db_trouble.h"
#include "desk/recording/recording.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "print/page_printer.h"

namespace mrx::desk {

namespace {

RecordingInput recordingInput(TFRMTAHSIL& s, bool print) {
    const VoucherPanel v = s.voucher();
    RecordingInput in;
    in.GECNO = s.GECNO();
    in.handOver = s.handOver();
    in.Tag = s.openingTag();
    in.rememberedMAKNO = s.voucherMAKNO();
    in.allocate = print;
    in.ETAR = v.ETAR;
    in.COTUR = v.COTUR;
    in.EMAKNO = v.EMAKNO;
    in.EBELNO = v.EBELNO;
    in.EACIK = v.EACIK;
    in.ESERI = v.ESERI;
    in.EVNO = v.EVNO;
    in.EDUZ = v.EDUZ;
    in.THSTUTAR = s.THSTUTAR();
    in.now = DateTime::of(programClock().now());
    in.confirm = [&s](const QString& question) { return ui::messages().ask(&s, question); };
    // Only the form-defined layout prints the debt left.
    in.readRemainingDebt = print && s.session().definitions.BFORM == QLatin1String("F");
    in.variant = s.config().variant;
    return in;
}

ReceiptInput receiptInput(TFRMTAHSIL& s, const RecordingResult& r) {
    const session::Session& session = s.session();
    const VoucherPanel v = s.voucher();
    ReceiptInput in;
    in.GECNO = s.GECNO();
    in.BFORM = session.definitions.BFORM;
    in.STSAT = session.settings.STSAT;
    in.EMAKNO = QString::number(r.MAKNO);
    in.ETAR = v.ETAR;
    in.ESERI = v.ESERI;
    in.EVNO = v.EVNO;
    in.EDUZ = v.EDUZ;
    in.EACIK = r.EACIK;
    in.STBILGI = s.STBILGIText();
    in.STSICNO = s.STSICNOText();
    in.STADR = s.STADRText();
    in.THSMUKNO = s.handOver().THSMUKNO;
    in.remainingDebt = r.remainingDebt;
    in.CBGRP = s.groupPrint();
    in.accrualLine = session::installationFeatures(session.settings.KURULUM).accrualLine;
    return in;
}

void printAfterRecording(TFRMTAHSIL& s, const RecordingResult& r, const QPrinterInfo& printer,
                         const ReceiptRoute& route) {
    session::Session& session = s.session();
    const ReceiptInput in = receiptInput(s, r);
    ReceiptOutcome out;
    try {
        const Receipt receipt = buildReceipt(session.IBTransaction1(), in);
        if (route.built) route.built(receipt);
        out = sendReceipt(receipt, printer, receiptFolder(session.settings),
                          receiptFileStem(in.EVNO, in.ESERI, in.EMAKNO));
    } catch (const std::exception& e) {
        out = {false, {}, kReceiptNotPrinted + QLatin1Char('\n') + ui::failureText(e)};
    }
    // The collection is recorded whatever happens to its paper.
    if (!out.message.isEmpty()) ui::messages().show(&s, out.message);
    if (!out.pdfPath.isEmpty()) {
        ui::messages().show(&s, QStringLiteral("Yazıcı bulunamadığından makbuz dosyaya yazıldı: ") + out.pdfPath);
    }
}

// A commit the connection broke off: nothing else happens on this screen
// until a new connection tells whether the collection was recorded.
RecordingResult settleOnScreen(TFRMTAHSIL& s, const RecordingInput& in, RecordingResult r) {
    ui::messages().show(&s, r.message);
    while (r.outcome == RecordingOutcome::Unknown) {
        try {
            r = CollectionRecording(s.session()).settleAfterCut(in, r);
        } catch (const data::DbError& e) {
            if (!data::connectionGone(e)) throw;
            if (!ui::reconnect(&s)) return r;  // the cashier gave up waiting: still unknown
        }
    }
    ui::messages().show(&s, r.message);
    return r;
}

}  // namespace

PrinterChoice printerDialog() {
    return [](TFRMTAHSIL& screen, const QPrinterInfo& proposed) -> std::optional<QPrinterInfo> {
        if (proposed.isNull()) return proposed;  // no printer to choose: the receipt goes to a file
        QPrinter printer(proposed);
        QPrintDialog dialog(&printer, &screen);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return QPrinterInfo(printer);
    };
}

void recordCollection(TFRMTAHSIL& s, bool print, const ReceiptRoute& route) {
    session::Session& session = s.session();
    QPrinterInfo printer;
    const bool onForm = print && s.printOnForm();
    if (print) {
        try {
            const Verdict periods = printPreparation(session.IBTransaction1(), s.GECNO(), s.groupPrint());
            if (!periods.done) {
                ui::messages().show(&s, periods.message);
                return;
            }
        } catch (const data::DbError& e) {
            ui::showFailure(&s, e);
            return;
        }
    }
    if (onForm) {
        printer = mrx::print::receiptPrinter(session.settings.MAKBUZPRN, session.settings.MAKBUZPRNAD);
        if (s.choosePrinter() && route.choosePrinter) {
            const std::optional<QPrinterInfo> chosen = route.choosePrinter(s, printer);
            if (!chosen) return;  // cancelled: nothing recorded
            printer = *chosen;
        }
    }
    const RecordingInput in = recordingInput(s, print);
    RecordingResult r = CollectionRecording(session).KAYITISLEMI(in);
    if (r.outcome == RecordingOutcome::Unknown) {
        r = settleOnScreen(s, in, r);
        if (r.outcome == RecordingOutcome::Unknown) return;
        // Recorded: the screen closes (the receipt can be printed again from
        // the entry screen); not recorded: the cashier picks and records
        // again (the picked rows went with the old connection).
        if (r.done) {
            s.recorded();
        } else {
            s.reloadAfterReconnection();
        }
        return;
    }
    if (!r.done) {
        if (!r.message.isEmpty()) ui::messages().show(&s, r.message);
        if (r.message.startsWith(data::troubleWords(data::Trouble::ConnectionLost)) && ui::reconnect(&s)) {
            s.reloadAfterReconnection();
            return;
        }
        if (r.focus == RecordingFocus::PickedRows) s.focusPickedRows();
        if (r.focus == RecordingFocus::EMAKNO) s.focusReceiptNumber();
        s.THSTOPLAM();
        return;
    }
    VoucherPanel v = s.voucher();
    v.EFISNO = r.THSFISNO;
    v.EMAKNO = r.MAKNO > 0 ? QString::number(r.MAKNO) : QString();
    v.EBELNO = r.BELGENO > 0 ? QString::number(r.BELGENO) : QString();
    v.EACIK = r.EACIK;
    s.setVoucher(v);
    s.setTHSFISNO(r.THSFISNO);
    s.THSTOPLAM();
    if (!r.afterwards.isEmpty()) ui::messages().show(&s, recordedText(r));
    if (onForm) printAfterRecording(s, r, printer, route);
    s.recorded();
}

}  // namespace mrx::desk

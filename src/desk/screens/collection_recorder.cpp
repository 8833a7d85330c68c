#include "desk/screens/collection_recorder.h"

#include <QPrintDialog>
#include <QPrinter>

#include "session/installation.h"
#include "session/session.h"
#include "common/clock.h"
#include "desk/receipt/receipt.h"
#include "desk/receipt/receipt_output.h"
#include "data/db_trouble.h"
#include "desk/recording/recording.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "print/page_printer.h"

namespace mrx::desk {

namespace {

// The request's recording, stamped with the moment it runs; the questions
// it asks go to the screen.
RecordingInput recordingInput(QWidget& screen, const CollectionRequest& request) {
    RecordingInput in = request.recording;
    in.now = DateTime::of(programClock().now());
    in.confirm = [&screen](const QString& question) { return ui::messages().ask(&screen, question); };
    return in;
}

ReceiptInput receiptInput(const session::Session& session, const CollectionRequest& request,
                          const RecordingResult& r) {
    const RecordingInput& v = request.recording;
    ReceiptInput in;
    in.GECNO = v.GECNO;
    in.BFORM = session.definitions.BFORM;
    in.STSAT = session.settings.STSAT;
    in.EMAKNO = QString::number(r.MAKNO);
    in.ETAR = v.ETAR;
    in.ESERI = v.ESERI;
    in.EVNO = v.EVNO;
    in.EDUZ = v.EDUZ;
    in.EACIK = r.EACIK;
    in.STBILGI = request.STBILGI;
    in.STSICNO = request.STSICNO;
    in.STADR = request.STADR;
    in.THSMUKNO = v.handOver.THSMUKNO;
    in.remainingDebt = r.remainingDebt;
    in.CBGRP = request.CBGRP;
    in.accrualLine = session::installationFeatures(session.settings.KURULUM).accrualLine;
    return in;
}

}  // namespace

QStringList sendBuiltReceipt(const session::Session& session, const Receipt& receipt, const QPrinterInfo& printer,
                             const ReceiptRoute& route, const QString& fileStem) {
    ReceiptOutcome out;
    try {
        if (route.built) route.built(receipt);
        out = sendReceipt(receipt, printer, receiptFolder(session.settings), fileStem);
    } catch (const std::exception& e) {
        out = {false, {}, kReceiptNotPrinted + QLatin1Char('\n') + ui::failureText(e)};
    }
    // The collection is recorded whatever happens to its paper.
    QStringList said;
    if (!out.message.isEmpty()) said << out.message;
    if (!out.pdfPath.isEmpty()) {
        said << QStringLiteral("Yazıcı bulunamadığından makbuz dosyaya yazıldı: ") + out.pdfPath;
    }
    return said;
}

QStringList printReceipt(session::Session& session, const ReceiptInput& in, const QPrinterInfo& printer,
                         const ReceiptRoute& route) {
    Receipt receipt;
    try {
        receipt = buildReceipt(session.IBTransaction1(), in);
    } catch (const std::exception& e) {
        return {kReceiptNotPrinted + QLatin1Char('\n') + ui::failureText(e)};
    }
    return sendBuiltReceipt(session, receipt, printer, route, receiptFileStem(in.EVNO, in.ESERI, in.EMAKNO));
}

namespace {

// The receipt of a recorded collection; what is to be said about its paper.
QStringList printAfterRecording(session::Session& session, const CollectionRequest& request, const RecordingResult& r,
                                const QPrinterInfo& printer, const ReceiptRoute& route) {
    return printReceipt(session, receiptInput(session, request, r), printer, route);
}

// A commit the connection broke off: nothing else happens on this screen
// until a new connection tells whether the collection was recorded.
RecordingResult settleOnScreen(session::Session& session, QWidget& screen, const RecordingInput& in,
                               RecordingResult r) {
    ui::messages().show(&screen, r.message);
    while (r.outcome == RecordingOutcome::Unknown) {
        try {
            r = CollectionRecording(session).settleAfterCut(in, r);
        } catch (const data::DbError& e) {
            if (!data::connectionGone(e)) throw;
            if (!ui::reconnect(&screen)) return r;  // the cashier gave up waiting: still unknown
        }
    }
    ui::messages().show(&screen, r.message);
    return r;
}

// A recording that did not go through: said, and the cashier goes on where
// it points; a lost connection is asked for again first.
CollectionResult refused(QWidget& screen, const RecordingResult& r) {
    CollectionResult out;
    if (r.message.startsWith(data::troubleWords(data::Trouble::ConnectionLost))) {
        ui::messages().show(&screen, r.message);
        if (ui::reconnect(&screen)) {
            out.then = CollectionResult::Then::Reload;
            return out;
        }
    } else if (!r.message.isEmpty()) {
        out.messages << r.message;
    }
    out.focus = r.focus;
    out.refresh = true;
    return out;
}

}  // namespace

PrinterChoice printerDialog() {
    return [](QWidget& screen, const QPrinterInfo& proposed) -> std::optional<QPrinterInfo> {
        if (proposed.isNull()) return proposed;  // no printer to choose: the receipt goes to a file
        QPrinter printer(proposed);
        QPrintDialog dialog(&printer, &screen);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return QPrinterInfo(printer);
    };
}

CollectionResult recordCollection(session::Session& session, QWidget& screen, const CollectionRequest& request,
                                  const ReceiptRoute& route) {
    CollectionResult out;
    QPrinterInfo printer;
    const bool onForm = request.print && request.printOnForm;
    if (request.print) {
        try {
            const Verdict periods = printPreparation(session.IBTransaction1(), request.recording.GECNO, request.CBGRP);
            if (!periods.done) {
                out.messages << periods.message;
                return out;
            }
        } catch (const data::DbError& e) {
            ui::showFailure(&screen, e);
            return out;
        }
    }
    if (onForm) {
        printer = mrx::print::receiptPrinter(session.settings.MAKBUZPRN, session.settings.MAKBUZPRNAD);
        if (request.choosePrinter && route.choosePrinter) {
            const std::optional<QPrinterInfo> chosen = route.choosePrinter(screen, printer);
            if (!chosen) return out;  // cancelled: nothing recorded
            printer = *chosen;
        }
    }
    const RecordingInput in = recordingInput(screen, request);
    RecordingResult r = CollectionRecording(session).KAYITISLEMI(in);
    if (r.outcome == RecordingOutcome::Unknown) {
        r = settleOnScreen(session, screen, in, r);
        if (r.outcome == RecordingOutcome::Unknown) return out;
        // Recorded: the screen closes (the receipt can be printed again from
        // the entry screen); not recorded: the cashier picks and records
        // again (the picked rows went with the old connection).
        out.then = r.done ? CollectionResult::Then::Close : CollectionResult::Then::Reload;
        return out;
    }
    if (!r.done) return refused(screen, r);
    out.voucher = RecordedVoucher{r.THSFISNO, r.MAKNO, r.BELGENO, r.EACIK};
    if (!r.afterwards.isEmpty()) out.messages << recordedText(r);
    if (onForm) out.messages << printAfterRecording(session, request, r, printer, route);
    out.then = CollectionResult::Then::Close;
    return out;
}

CollectionRecorder collectionRecorder(session::Session& session, ReceiptRoute route) {
    return [&session, route = std::move(route)](QWidget& screen, const CollectionRequest& request) {
        return recordCollection(session, screen, request, route);
    };
}

}  // namespace mrx::desk

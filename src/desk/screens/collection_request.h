#pragma once
// What the collection screen hands to its recorder on F5 and F7, and what it
// gets back: the screen's fields go out as one request, and everything the
// recording changes on the screen comes back as one result that the screen
// applies in one place.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "desk/debts/collection_header.h"
#include "desk/recording/recording.h"

class QWidget;

namespace mrx::desk {

struct CollectionRequest {
    bool print = false;  // F7: a receipt number drawn, and the receipt printed on the form when asked

    // What KAYITISLEMI reads: work number, hand-over, voucher fields, the
    // amount to collect and the switches. Its moment is set when it runs.
    RecordingInput recording;

    // The receipt of F7: the header as shown, "Grup Yazdır.", "Matbu
    // Yazdır" (printed on the form) and "Yazıcı Seçimi" (the printer asked first).
    QString STBILGI, STSICNO, STADR;
    GroupPrintBox CBGRP;
    bool printOnForm = false;
    bool choosePrinter = false;
};

// The voucher panel after a recording: the numbers as recorded.
struct RecordedVoucher {
    int THSFISNO = 0;
    int MAKNO = 0;    // 0: no receipt number
    int BELGENO = 0;  // 0: no document number
    QString EACIK;
};

struct CollectionResult {
    // Stay: the screen stays as it is; Close: the collection is saved and
    // the screen closes; Reload: the work rows went with a lost connection
    // and the screen opens again on its record.
    enum class Then { Stay, Close, Reload };

    std::optional<RecordedVoucher> voucher;  // recorded: shown on the panel, the picked rows shown again
    QStringList messages;                    // said after the recording, in this order
    RecordingFocus focus = RecordingFocus::None;
    bool refresh = false;  // a refused recording: the picked rows and their totals shown again
    Then then = Then::Stay;
};

// Records a request; `screen` is the parent of the questions, dialogs and
// messages it shows on the way.
using CollectionRecorder = std::function<CollectionResult(QWidget& screen, const CollectionRequest& request)>;

}  // namespace mrx::desk

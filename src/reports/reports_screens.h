#pragma once
// The report screens under their system names: TFRMBORCDOK, the debt
// statement of a registry record, opened from the entry screens' "Rapor"
// pop-up with the record and its subscriber (TEKSICNO, MUKNO) and from the
// day list's "Borç Listesi" with the record only (every subscriber then);
// TFRMHESDOK and TFRMBORCDOK1, the account summary and extract of the
// record (TEKSICNO) from the same pop-up; TFRMTHSLIST2, the collection
// dispatch list of the home screen's "İrsaliye", with its summary;
// TFRMTHKLIST2 and TFRMTHKLIST1, the accrual dispatch list and the accrual
// list per taxpayer of the accrual menu, with their summaries; from the
// entry screens TFRMMAKLST ("Mak.List"), TFRMICRLST (the record TEKSICNO's
// enforcement files), TFRMICRKAP (closing the file of the voucher THKFISNO,
// with the name ADSOY) and TFRMEMLLST (the declarations of taxpayer MUKNO).

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::reports {

void registerReportScreens(ui::ScreenRegistry& screens);

}  // namespace mrx::reports

#pragma once
// QRNONAY: the answer of the identity query on an A4 portrait page, in two
// blocks ("KİMLİK BİLGİLERİ", "ADRES BİLGİLERİ") of captions and values, the
// address values with their codes beside them.

#include "print/report.h"
#include "registry/identity/identity_answer.h"

namespace mrx::registry::identity {

[[nodiscard]] print::Report QRNONAY(const IdentityAnswer& shown, const print::ReportFrame& frame);

}  // namespace mrx::registry::identity

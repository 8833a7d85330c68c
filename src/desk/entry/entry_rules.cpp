/*
 * Entry-screen rules that touch no database. vadeDurumu tests its cases in a fixed priority:
 * enforcement first, then instalment, then paid, then overdue. The address and description texts
 * are built purely from the fields passed in.
 */
#include "desk/entry/entry_rules.h"

namespace mrx::desk {

QString vadeDurumu(const VoucherLineState& line, DateTime now) {
    if (line.ICRANO > 0) return QStringLiteral("İcra");
    if (line.TAKFISNO > 0) return QStringLiteral("Taksit");
    if (line.MAKNO > 0) return QStringLiteral("Ödendi");
    // Overdue needs a valid due date lying more than a day before now, and a line with no
    // collection voucher.
    if (line.VTAR.isValid() && DateTime::of(line.VTAR) < now.addDays(-1) && line.THSFISNO == 0) {
        return QStringLiteral("V.Geçmiş");
    }
    return {};
}

QString addressText(const AddressFields& a) {
    QString text = a.MAH.trimmed();
    const auto add = [&text](const QString& prefix, const QString& value) {
        if (!value.trimmed().isEmpty()) text += prefix + value.trimmed();
    };
    add(QStringLiteral(" "), a.CAD);
    add(QStringLiteral(" K.No:"), a.KAPI);
    add(QStringLiteral(" "), a.APT);
    add(QStringLiteral(" B:"), a.BLOK);
    add(QStringLiteral(" D.No:"), a.DAIRE);
    return text;
}

QString subscriberDescription(const QString& kdur, const QString& saydrm) {
    return QLatin1Char('(') + kdur + QStringLiteral(") ") + saydrm;
}

}  // namespace mrx::desk

#pragma once

#include <QString>
#include <QStringList>

namespace versatio {

// The codes of the electronic invoice that the registers hold: the nature
// of a VAT code that charges no VAT, the seller's tax regime and the
// payment method of payment terms.

// The payment method of terms: the one set, else "MP05" for a bank transfer,
// "MP12" for a bank receipt, empty when neither.
QString paymentMethod(const QString &set, const QString &bonifico, const QString &riba);

// The natures a 0 % VAT code can have ("N1", "N2.1", ... "N7").
const QStringList &vatNatures();
// The tax regimes of the seller ("RF01" ... "RF19").
const QStringList &taxRegimes();
// The payment methods ("MP01" ... "MP23").
const QStringList &paymentMethods();

} // namespace versatio

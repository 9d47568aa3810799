#pragma once

#include <QByteArray>
#include <QStringList>

namespace versatio::invoicing {

// The exchange system's arithmetic checks on a FatturaPA file, as read back
// from the XML: each line's total is its unit price × quantity less its
// discounts within one cent; for each rate and nature the taxable amount is
// the sum of its lines and the tax is taxable × rate, within one cent; the
// document total is the sum of taxable amounts and taxes. One Italian
// sentence per failure; empty when the figures add up.
QStringList eInvoiceArithmeticProblems(const QByteArray &xml);

// The official schema and the arithmetic checks together: what keeps a file
// from being written.
QStringList eInvoiceFileProblems(const QByteArray &xml);

} // namespace versatio::invoicing

#pragma once

#include <QStringList>
#include <QTextStream>

namespace versatio::admin {

// versatio-admin einvoice DIR --from DD/MM/YYYY --to DD/MM/YYYY OUTDIR
// Exports the electronic invoice of every invoice and credit note dated in
// the period from the database of DIR into OUTDIR: each file is checked
// against the official schema and the arithmetic checks before it is
// written; refused documents are listed with their reasons. Returns 0 when
// every document was written, 1 when any was refused or the work failed,
// 2 on wrong usage.
int einvoiceCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

QString einvoiceUsageText();

} // namespace versatio::admin

#pragma once

#include <QStringList>
#include <QTextStream>

namespace versatio::admin {

// versatio-admin pdf DIR --from DD/MM/YYYY --to DD/MM/YYYY OUTDIR: every
// invoice, credit note and self-invoice dated in the period, printed to a PDF
// file of its own in OUTDIR, named as the mail of a document names it.
// Returns the process exit code: 0 done, 1 refused or failed, 2 wrong usage.
int runPdfCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

QString pdfUsageText();

} // namespace versatio::admin

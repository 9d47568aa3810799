#pragma once

#include <QStringList>
#include <QTextStream>

namespace versatio::admin {

// books DIR --year YYYY OUTDIR: the year's books as PDF files for the legal
// archive (the control journal, the VAT registers of each book, the
// settlement of each quarter, the trial balance and balance sheet), numbering
// nothing. Needs a QGuiApplication (fonts). Returns 0 done, 1 failed, 2 wrong usage.
int runBooksCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

QString booksUsageText();

} // namespace versatio::admin

#pragma once

#include <QByteArray>
#include <QString>

namespace versatio::sales {

// Text in the Windows-1252 code page, as the cost descriptions are stored.
// Characters the code page lacks become '?'.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

// Reads the small RTF documents of the cost descriptions: paragraphs, bold,
// hex-escaped characters; font and colour tables and unknown control words
// are skipped. Gives HTML for a rich-text view, or plain text.
QString rtfToHtml(const QByteArray &rtf);
QString rtfToPlainText(const QByteArray &rtf);

// The cost description without its language-pair heading: the text from
// " \b " up to and including the first " \par" is cut out.
QByteArray withoutLanguagePairHeading(const QByteArray &rtf);

} // namespace versatio::sales

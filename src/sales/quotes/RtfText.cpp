#include "sales/quotes/RtfText.h"

#include <QList>
#include <QStringList>

namespace versatio::sales {

namespace {

// Code points of the bytes 0x80..0x9F; 0 where the code page has no character.
const char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// One stretch of text with a single bold state; paragraphEnd marks that a \par or \line followed
// it.
struct Run {
    QString text;
    bool bold = false;
    bool paragraphEnd = false;
};

// Splits the document into runs of text with their bold state.
QList<Run> readRuns(const QByteArray &rtf)
{
    QList<Run> runs;
    Run current;
    QByteArray pendingBytes;
    // The state in force when a group opened, restored when the group closes.
    struct Group {
        bool bold;
        bool skip;
    };
    QList<Group> stack;
    bool bold = false;
    bool skip = false;

    // Decodes the pending raw bytes through the code page and appends them to the current run.
    auto flushBytes = [&] {
        if (!pendingBytes.isEmpty()) {
            current.text += fromWindows1252(pendingBytes);
            pendingBytes.clear();
        }
    };
    // An empty run is dropped unless it ends a paragraph, so blank lines survive. The new run
    // starts with the bold state in force at that moment.
    auto flushRun = [&](bool paragraph) {
        flushBytes();
        if (!current.text.isEmpty() || paragraph) {
            current.paragraphEnd = paragraph;
            runs.append(current);
        }
        current = Run{};
        current.bold = bold;
    };

    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // The outer state is pushed before skip may be set, so the matching '}' restores the
            // outer skip.
            stack.append({bold, skip});
            // Destinations that hold no visible text.
            const QByteArray ahead = rtf.mid(i + 1, 12);
            // Looks at up to 12 bytes after the brace. For example, "{\fonttbl" or "{\*" turns
            // skip on until the matching '}'.
            if (ahead.startsWith("\\fonttbl") || ahead.startsWith("\\colortbl") || ahead.startsWith("\\*")
                || ahead.startsWith("\\stylesheet") || ahead.startsWith("\\info"))
                skip = true;
        } else if (c == '}') {
            if (!stack.isEmpty()) {
                const Group g = stack.takeLast();
                // When closing the group changes bold, the run is closed first, so the text on
                // each side keeps its own bold flag.
                if (g.bold != bold && !skip) {
                    flushRun(false);
                }
                bold = g.bold;
                skip = g.skip;
                current.bold = bold;
            }
        } else if (c == '\\') {
            // A trailing lone backslash ends parsing.
            if (i + 1 >= n)
                break;
            const char d = rtf[i + 1];
            // A hex escape such as \'e8 appends one raw byte. i += 3, plus the loop's ++i, moves
            // past all four characters.
            if (d == '\'' && i + 3 < n) {
                if (!skip)
                    pendingBytes.append(static_cast<char>(rtf.mid(i + 2, 2).toInt(nullptr, 16)));
                i += 3;
                continue;
            }
            // An escaped backslash or brace is literal text.
            if (d == '\\' || d == '{' || d == '}') {
                if (!skip)
                    pendingBytes.append(d);
                ++i;
                continue;
            }
            // A control word with an optional numeric parameter and one delimiting space.
            qsizetype j = i + 1;
            // The control word is the run of ASCII letters after the backslash.
            while (j < n && ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= 'A' && rtf[j] <= 'Z')))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            // An optional signed number follows. For "\b0 " the word is "b", the parameter "0",
            // and the single space after it is consumed.
            if (k < n && (rtf[k] == '-' || (rtf[k] >= '0' && rtf[k] <= '9'))) {
                ++k;
                while (k < n && rtf[k] >= '0' && rtf[k] <= '9')
                    ++k;
            }
            const QByteArray param = rtf.mid(j, k - j);
            if (k < n && rtf[k] == ' ')
                ++k;
            // Parks i on the last consumed byte, so the loop's ++i lands on the next unread one.
            i = k - 1;
            if (word.isEmpty()) {
                ++i;  // a control symbol such as "\~"
                continue;
            }
            if (skip)
                continue;
            // "\b" or "\b1" turns bold on and "\b0" turns it off. Only a real change closes the
            // run.
            if (word == "b") {
                const bool on = param != "0";
                if (on != bold) {
                    flushRun(false);
                    bold = on;
                    current.bold = bold;
                }
            } else if (word == "par" || word == "line") {
                flushRun(true);
            } else if (word == "tab") {
                pendingBytes.append('\t');
            } else if (word == "u") {
                // Pending bytes are flushed first so they stay ahead of the Unicode character.
                flushBytes();
                current.text += QChar(static_cast<char16_t>(param.toInt()));
                if (i + 1 < n && rtf[i + 1] == '?')
                    ++i;  // the fallback character of \uc1
            }
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks in the RTF source are not text; only \par and \line end paragraphs.
            continue;
        } else if (!skip) {
            pendingBytes.append(c);
        }
    }
    // Flushes whatever text is left after the last control word.
    flushRun(false);
    return runs;
}

} // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // ASCII and the range 0xA0..0xFF map to the byte of the same value. Any other character is
        // looked up in the table and becomes '?' when it is absent.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u)
                b = static_cast<char>(0x80 + i);
        out.append(b);
    }
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes 0x80..0x9F go through the table. A zero entry becomes U+FFFD, and every other
        // byte keeps its own value as the code point.
        if (b >= 0x80 && b < 0xA0)
            out += QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t{0xFFFD});
        else
            out += QChar(static_cast<char16_t>(b));
    }
    return out;
}

QString rtfToHtml(const QByteArray &rtf)
{
    QString html;
    for (const Run &r : readRuns(rtf)) {
        // The text is escaped before spaces are replaced, so the inserted entity is not escaped
        // again. Four spaces become "&nbsp; &nbsp; ", which HTML will not collapse.
        QString t = r.text.toHtmlEscaped();
        t.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
        html += r.bold ? QStringLiteral("<b>%1</b>").arg(t) : t;
        if (r.paragraphEnd)
            html += QStringLiteral("<br>");
    }
    return html;
}

QString rtfToPlainText(const QByteArray &rtf)
{
    // Starts with one empty line. Each paragraph end opens a new line, each line is trimmed, and
    // trailing empty lines are dropped.
    QStringList lines{QString()};
    for (const Run &r : readRuns(rtf)) {
        lines.last() += r.text;
        if (r.paragraphEnd)
            lines.append(QString());
    }
    for (QString &l : lines)
        l = l.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

QByteArray withoutLanguagePairHeading(const QByteArray &rtf)
{
    const qsizetype start = rtf.indexOf(" \\b ");
    if (start < 0)
        return rtf;
    const qsizetype par = rtf.indexOf(" \\par", start);
    if (par < 0)
        return rtf;
    // " \par" is 5 bytes long, so the cut includes it. For "x \b AB\b0 \par rest" the result is "x
    // rest".
    return rtf.left(start) + rtf.mid(par + 5);
}

} // namespace versatio::sales

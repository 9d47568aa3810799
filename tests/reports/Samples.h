/*
 * Builds sample data and the `Report` definitions that the report tests run. `journalRows` and
 * `invoice` create the records. `journalReport` and `invoiceReport` wire bands, sums, fill and
 * overlay callbacks over those records, and `rowIds` reads detail ids back from a laid-out page.
 * Both report builders capture their data by reference, so the rows or invoice must stay alive
 * until the report has been run.
 */
#pragma once

// Two small prints shaped like the real ones: a journal (carried totals, page
// totals, rule rows to the foot of the page) and an invoice (page n / total,
// figures on the last page, lines that grow with their description).

#include "core/Format.h"
#include "reports/Report.h"

#include <QRegularExpression>

#include <vector>

namespace versatio::reports::samples {

// One journal record. Exactly one of `debit` and `credit` is non-zero for each generated row.
struct JournalRow {
    QString id;
    QString description;
    Money debit;
    Money credit;
};

// Row i debits i + 0.25 on even rows and credits it on odd ones; every
// seventh row has a description of three lines.
inline std::vector<JournalRow> journalRows(int n)
{
    std::vector<JournalRow> rows;
    for (int i = 0; i < n; ++i) {
        const Money amount = Money(i) + Money::fromRaw(2500);
        QString text = QStringLiteral("Registrazione %1").arg(i);
        // Rows 3, 10, 17, ... get the two extra lines.
        if (i % 7 == 3)
            text += QStringLiteral("\nseconda riga\nterza riga");
        // Ids are "R" plus three zero-padded digits, so i = 5 gives "R005"; `rowIds` matches
        // exactly this shape.
        rows.push_back({QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), text,
                        i % 2 == 0 ? amount : Money(), i % 2 == 1 ? amount : Money()});
    }
    return rows;
}

inline Columns journalColumns()
{
    // Widths total 188, with the two amount columns right-aligned.
    return Columns{{"N.", 18}, {"Descrizione", 100}, {"Dare", 35, Qt::AlignRight}, {"Avere", 35, Qt::AlignRight}};
}

// Height of each dashed filler row in the fill band.
inline constexpr double kRuleRow = 5.0;

// `rows` is captured by reference in the sum and detail callbacks. `firstPage` is passed on to
// `firstPageNumber`.
inline Report journalReport(const std::vector<JournalRow> &rows, int firstPage = 1)
{
    const Columns cols = journalColumns();
    Report r(PageSetup::a4().withMargins(10), QStringLiteral("LIBRO GIORNALE"));
    // Each sum registers a per-row accessor. The column header reads it back as a carried total
    // and the footer as a running total.
    const SumId debit = r.sum([&rows](int i) { return rows[static_cast<size_t>(i)].debit; });
    const SumId credit = r.sum([&rows](int i) { return rows[static_cast<size_t>(i)].credit; });
    const TextStyle cell = TextStyle{}.framed(Side::Left | Side::Right).stretched();

    r.pageHeader([](Band &b) {
        b.text(0, 0, 120, 7, QStringLiteral("LIBRO GIORNALE"), TextStyle{}.bold().size(12));
        b.text(120, 0, b.width() - 120, 7, QStringLiteral("Pag. %1 / 2024").arg(b.ctx().number), TextStyle{}.right());
    });
    r.columnHeader([cols, debit, credit](Band &b) {
        b.titles(cols, 0, 6, TextStyle{}.bold().framed().filled(QColor(220, 220, 220)));
        // Under the titles, at offset 6, the carried debit and credit are shown in the amount
        // columns.
        b.text(cols.x(1), 6, cols.width(1), 5, QStringLiteral("RIPORTO DA PAGINA PRECEDENTE"));
        b.text(cols.x(2), 6, cols.width(2), 5, formatAmount(b.ctx().carried(debit)), TextStyle{}.right());
        b.text(cols.x(3), 6, cols.width(3), 5, formatAmount(b.ctx().carried(credit)), TextStyle{}.right());
    });
    r.detail(static_cast<int>(rows.size()), [&rows, cols, cell](Band &b, int i) {
        const auto &row = rows[static_cast<size_t>(i)];
        // Zero amounts are left blank rather than printed as 0,00.
        b.row(cols, 0, 5, {row.id, row.description, row.debit.isZero() ? QString() : formatAmount(row.debit),
                           row.credit.isZero() ? QString() : formatAmount(row.credit)}, cell);
    });
    // No blank space before the page total: dashed rows, then bare column rules.
    r.fill([cols](Band &b) {
        // Dashed rows are drawn while more than 5 units remain, then 1-unit column-rule segments
        // while more than 1 remains. For a band 13 high, the dashed rows start at 0 and 5 and the
        // segments at 10 and 11, leaving the last unit empty.
        double y = 0;
        const QString dashes(12, QLatin1Char('-'));
        for (; b.height() - y > kRuleRow; y += kRuleRow)
            b.row(cols, y, kRuleRow, {dashes, dashes, dashes, dashes}, TextStyle{}.fixed().framed(Side::Left | Side::Right));
        for (; b.height() - y > 1.0; y += 1.0)
            for (double x : cols.edges())
                b.line(x, y, x, y + 1.0);
    });
    // The page total is the running sum of each column, under a top frame line.
    r.pageFooter([cols, debit, credit](Band &b) {
        const TextStyle total = TextStyle{}.bold().framed(Side::Top);
        b.text(cols.x(1), 0, cols.width(1), 6, QStringLiteral("Totale di pagina"), total);
        b.text(cols.x(2), 0, cols.width(2), 6, formatAmount(b.ctx().running(debit)), total.right());
        b.text(cols.x(3), 0, cols.width(3), 6, formatAmount(b.ctx().running(credit)), total.right());
    });
    r.firstPageNumber(firstPage);
    return r;
}

struct InvoiceLine {
    QString code;
    QString name;
    Money amount;
};

struct Invoice {
    std::vector<InvoiceLine> lines;
    Money total;
    Money expenses;
    QString logo; // a file that may be missing
};

inline Report invoiceReport(const Invoice &inv)
{
    // Widths total 185, with the amount column right-aligned.
    const Columns cols{{"N. ORDINE", 25}, {"DESCRIZIONE", 120}, {"IMPORTO", 40, Qt::AlignRight}};
    // The four margins differ; judging by `withMargins(10)` elsewhere, the 10 there applies one
    // value to every side.
    Report r(PageSetup::a4().withMargins(7.94, 7.94, 10.58, 14.55), QStringLiteral("Fattura"));
    r.pageHeader([&inv, cols](Band &b) {
        b.image(QRectF(0, 0, 40, 15), inv.logo);
        b.text(0, 16, 90, 5, QStringLiteral("Agenzia di traduzioni\nVia Roma 1\n00100 Roma"), TextStyle{}.bold());
        const TextStyle box = TextStyle{}.framed().center();
        b.text(100, 30, 50, 6, QStringLiteral("FATTURA"), box.bold().size(12));
        // The context's `page` and `pages` give "PAGINA n/total" on every page.
        b.text(150, 30, 41, 6, QStringLiteral("PAGINA %1/%2").arg(b.ctx().page).arg(b.ctx().pages), box);
        // Navy titles with white text at offset 40, directly above the body.
        b.titles(cols, 40, 6, TextStyle{}.bold().framed().filled(QColor(0, 0, 128)).colored(Qt::white));
    });
    r.detail(static_cast<int>(inv.lines.size()), [&inv, cols](Band &b, int i) {
        const auto &l = inv.lines[static_cast<size_t>(i)];
        b.row(cols, 0, 5, {l.code, l.name, formatAmount(l.amount)});
    });
    // The column frames run from the titles down to the footer on every page.
    r.overlay([cols](Band &b) {
        // Starting 6 above the body top, the height of the titles row, makes the rules begin at
        // the titles.
        const double top = b.ctx().bodyTop - 6;
        const double bottom = b.ctx().bodyBottom;
        for (double x : cols.edges())
            b.line(x, top, x, bottom);
    });
    r.pageFooter([&inv](Band &b) {
        const TextStyle label = TextStyle{}.framed(Side::Left | Side::Top | Side::Right).size(7);
        const TextStyle figure = TextStyle{}.framed(Side::Left | Side::Bottom | Side::Right).right();
        b.text(100, 2, 45, 5, QStringLiteral("SPESE VARIE"), label);
        b.text(100, 7, 45, 6, formatMoney(inv.expenses, "###,##0.00 €"), figure);
        b.text(145, 2, 46, 5, QStringLiteral("TOTALE FATTURA"), label);
        // The total figure is printed only on the last page; earlier pages show an empty framed
        // box.
        b.text(145, 7, 46, 6, b.ctx().isLast() ? formatMoney(inv.total, "###,##0.00 €") : QString(), figure.bold().size(11));
    });
    return r;
}

// Line i costs 100 + i, and the total adds 15 of expenses, so invoice(3) totals 100 + 101 + 102 +
// 15 = 318. Lines with i % 4 == 1 get a long name that wraps. The default logo path does not
// exist.
inline Invoice invoice(int lines, const QString &logo = QStringLiteral("/nonexistent/logo.png"))
{
    Invoice inv;
    for (int i = 0; i < lines; ++i) {
        QString name = QStringLiteral("Traduzione manuale tecnico, lotto %1").arg(i + 1);
        if (i % 4 == 1)
            name += QStringLiteral(" dall'inglese all'italiano con revisione terminologica e impaginazione "
                                   "secondo il modello del cliente, consegna in formato elettronico");
        inv.lines.push_back({QStringLiteral("%1").arg(1000 + i), name, Money(100 + i)});
        inv.total += Money(100 + i);
    }
    inv.expenses = Money(15);
    inv.total += inv.expenses;
    inv.logo = logo;
    return inv;
}

// The detail rows ("R000", ...) found on a page, in layout order.
inline QStringList rowIds(const Page &page)
{
    // The pattern is anchored at both ends, so only texts that are exactly an id match.
    static const QRegularExpression id(QStringLiteral("^R\\d{3}$"));
    QStringList out;
    for (const auto *t : page.texts())
        if (id.match(t->text).hasMatch())
            out << t->text;
    return out;
}

} // namespace versatio::reports::samples

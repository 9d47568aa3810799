/*
 * Reads an account's card: the sums from the start of the year up to the period, then every row of
 * each entry that touches the account within the period. readAccountCard groups those rows by
 * entry, gives each row its counterpart, totals only the account's own rows, and leaves out the
 * other rows when ownRowsOnly is set. accountCardReport then lays the card out as a landscape
 * report. readAccountDescription and readSubAccountRange look up one sub-account's name or list
 * the sub-accounts of a range of ledger accounts.
 */
#include "accounting/books/AccountCard.h"

#include "core/Dates.h"
#include "core/Format.h"
#include "db/Statement.h"

namespace versatio::accounting {

using reports::Band;
using reports::Columns;
using reports::TextStyle;

namespace {

// A null amount stays empty, so its cell prints blank rather than as zero.
std::optional<Money> optionalMoney(const db::Value &v)
{
    return v.isNull() ? std::nullopt : std::optional<Money>(v.toMoney());
}

QString amount(const std::optional<Money> &m)
{
    return m ? formatAmount(*m) : QString();
}

} // namespace

std::optional<QString> readAccountDescription(db::Transaction &tr, const QString &conto, const QString &sottoconto)
{
    db::Statement s(tr, QStringLiteral("select DESCRIZIONE from SOTTOCONTI where NUMEROCONTO = :CONTO and "
                                       "NUMEROSOTTOCONTO = :SOTTOCONTO"));
    s.bind(QStringLiteral("CONTO"), conto.trimmed()).bind(QStringLiteral("SOTTOCONTO"), sottoconto.trimmed());
    s.execute();
    // An unknown sub-account gives an empty optional rather than an empty description.
    if (!s.next())
        return std::nullopt;
    QString d = s.value(0).toString();
    s.closeCursor();
    return d;
}

AccountCard readAccountCard(db::Transaction &tr, const QString &conto, const QString &sottoconto,
                            const QString &descrizione, const Period &period, int year, bool ownRowsOnly)
{
    AccountCard card{conto, sottoconto, descrizione, period, {}, {}, {}, {}, {}};
    // The previous balance covers the given year up to the day before the period starts: a period
    // starting in March takes January and February.
    db::Statement previous(tr, QStringLiteral("select sum(DARE), sum(AVERE) from GIORNALE where CONTO = :MASTRO and "
                                              "SOTTOCONTO = :SOTTOCONTO and DATAREGISTRAZIONE >= :DATACONTABILITA and "
                                              "DATAREGISTRAZIONE < :DATAINIZIALE"));
    previous.bind(QStringLiteral("MASTRO"), conto)
        .bind(QStringLiteral("SOTTOCONTO"), sottoconto)
        .bind(QStringLiteral("DATACONTABILITA"), QDate(year, 1, 1))
        .bind(QStringLiteral("DATAINIZIALE"), period.from);
    previous.execute();
    if (previous.next()) {
        card.previousDare = previous.value(0).toMoney();
        card.previousAvere = previous.value(1).toMoney();
        previous.closeCursor();
    }

    // The entries touching the account first, then all their rows.
    db::Statement rows(tr, QStringLiteral(
                               "select g.DATAREGISTRAZIONE, g.NUMEROREGISTRAZIONE, g.NUMEROCAUSALE, g.DESCRIZIONECAUSALE, "
                               "g.DESCRIZIONE, g.DATAOPERAZIONE, g.CODICEOPERAZIONE, g.CONTO, g.SOTTOCONTO, g.DARE, "
                               "g.AVERE from (select distinct DATAREGISTRAZIONE as D, NUMEROREGISTRAZIONE as N from "
                               "GIORNALE where CONTO = :MASTRO and SOTTOCONTO = :SOTTOCONTO and DATAREGISTRAZIONE >= "
                               ":DATAINIZIALE and DATAREGISTRAZIONE <= :DATAFINALE) e join GIORNALE g on "
                               "g.DATAREGISTRAZIONE = e.D and g.NUMEROREGISTRAZIONE = e.N order by g.DATAREGISTRAZIONE, "
                               "g.NUMEROREGISTRAZIONE, g.RIGA"));
    rows.bind(QStringLiteral("MASTRO"), conto)
        .bind(QStringLiteral("SOTTOCONTO"), sottoconto)
        .bind(QStringLiteral("DATAINIZIALE"), period.from)
        .bind(QStringLiteral("DATAFINALE"), period.to);
    rows.execute();
    std::vector<CardRow> entry;
    int entries = 0;
    // Closes one entry: it builds the counterpart lines (missing amounts as zero), adds only the
    // account's own rows to the period totals, and keeps rows of other accounts only when
    // ownRowsOnly is false. The entry counter rises even when no row is kept.
    const auto flush = [&] {
        std::vector<EntryLine> lines;
        for (const CardRow &r : entry)
            lines.push_back({r.conto, r.sottoconto, r.dare.value_or(Money()), r.avere.value_or(Money())});
        for (size_t i = 0; i < entry.size(); ++i) {
            CardRow &r = entry[i];
            r.contropartita = counterpart(lines, static_cast<int>(i));
            if (r.own) {
                card.periodDare += r.dare.value_or(Money());
                card.periodAvere += r.avere.value_or(Money());
            }
            if (r.own || !ownRowsOnly)
                card.rows.push_back(std::move(r));
        }
        entry.clear();
        ++entries;
    };
    while (rows.next()) {
        CardRow r;
        r.dataRegistrazione = rows.value(0).toDate();
        r.numeroRegistrazione = static_cast<int>(rows.value(1).toInt());
        // A new date or number ends the previous entry, so it is closed before the new row joins
        // the buffer.
        if (!entry.empty()
            && (entry.back().dataRegistrazione != r.dataRegistrazione || entry.back().numeroRegistrazione != r.numeroRegistrazione))
            flush();
        r.causale = rows.value(2).toString();
        r.descrizioneCausale = rows.value(3).toString();
        r.descrizione = rows.value(4).toString();
        r.dataOperazione = rows.value(5).toDate();
        r.codiceOperazione = rows.value(6).isNull() ? std::nullopt : std::optional<int>(static_cast<int>(rows.value(6).toInt()));
        r.conto = rows.value(7).toString();
        r.sottoconto = rows.value(8).toString();
        r.dare = optionalMoney(rows.value(9));
        r.avere = optionalMoney(rows.value(10));
        // A row is the account's own only when both codes match the given ones exactly.
        r.own = r.conto == conto && r.sottoconto == sottoconto;
        // Rows of one entry share a 0-based index: every row of the third entry gets 2.
        r.entry = entries;
        entry.push_back(std::move(r));
    }
    // The last entry has no following row to close it.
    if (!entry.empty())
        flush();
    return card;
}

std::vector<SubAccountRef> readSubAccountRange(db::Transaction &tr, const QString &fromConto, const QString &toConto)
{
    db::Statement s(tr, QStringLiteral("select NUMEROCONTO, NUMEROSOTTOCONTO, DESCRIZIONE from SOTTOCONTI where "
                                       "NUMEROCONTO >= :INIZIO and NUMEROCONTO <= :FINE order by NUMEROCONTO, "
                                       "NUMEROSOTTOCONTO"));
    s.bind(QStringLiteral("INIZIO"), fromConto.trimmed()).bind(QStringLiteral("FINE"), toConto.trimmed());
    s.execute();
    std::vector<SubAccountRef> out;
    // Each sub-account of the ledger accounts between the two codes, both ends included, in
    // account order.
    while (s.next())
        out.push_back({s.value(0).toString(), s.value(1).toString(), s.value(2).toString()});
    return out;
}

reports::Report accountCardReport(const AccountCard &card)
{
    reports::Report r(reports::PageSetup::a4Landscape().withMargins(10, 8, 10, 8),
                      QStringLiteral("Scheda %1 %2").arg(card.conto, card.sottoconto));
    // The summary places its totals by column index: 2 to 5 hold the caption, 6 DARE and 7 AVERE.
    const Columns cols({{QStringLiteral("DATA REG."), 20},
                        {QStringLiteral("CAUSALE"), 50},
                        {QStringLiteral("DESCRIZIONE"), 80},
                        {QStringLiteral("DATA"), 20},
                        {QStringLiteral("N. PRO."), 15, Qt::AlignRight},
                        {QStringLiteral("MASTRO/SOTTOCONTO"), 32},
                        {QStringLiteral("DARE"), 30, Qt::AlignRight},
                        {QStringLiteral("AVERE"), 30, Qt::AlignRight}});
    const TextStyle cell = TextStyle{}.size(8);
    const TextStyle bold = cell.bold();
    const QString end = formatDate(card.period.to);
    // The styles and end date are copied into the band, but the card is captured by reference, so
    // it must still exist whenever the bands are run.
    r.pageHeader([=, &card](Band &b) {
        b.text(0, 0, b.width() - 40, 6, QStringLiteral("ESTRATTO CONTO AL ") + end, TextStyle{}.bold().size(12));
        b.text(b.width() - 40, 0, 40, 6, QStringLiteral("Pag. %1").arg(b.ctx().number), TextStyle{}.bold().right());
        b.text(0, 7, 25, 5, QStringLiteral("Mastro"), bold);
        b.text(25, 7, 30, 5, card.conto, cell);
        b.text(55, 7, 20, 5, QStringLiteral("Conto"), bold);
        b.text(75, 7, 35, 5, card.sottoconto, cell);
        b.text(110, 7, 35, 5, QStringLiteral("Nome del Conto"), bold);
        b.text(145, 7, 130, 5, card.descrizione, cell.noWrap());
        b.hline(13, reports::Pen{0.3});
        b.titles(cols, 13.5, 5, bold);
        b.hline(19, reports::Pen{0.3});
    });
    r.titleBand([=, &card](Band &b) {
        b.text(0, 1, 200, 5, QStringLiteral("SALDO PRECEDENTE          Tot. ") + balanceText(card.previousBalance()), bold);
        b.setMinHeight(7);
    });
    r.detail(static_cast<int>(card.rows.size()), [=, &card](Band &b, int i) {
        const CardRow &row = card.rows[static_cast<size_t>(i)];
        // Rows of other accounts are printed in dark grey to set them apart from the account's own
        // rows.
        const TextStyle s = row.own ? cell : cell.colored(Qt::darkGray);
        b.row(cols, 0, 4.5,
              {formatDate(row.dataRegistrazione), (row.causale + QLatin1Char(' ') + row.descrizioneCausale).trimmed(),
               row.descrizione, formatDate(row.dataOperazione),
               row.codiceOperazione ? QString::number(*row.codiceOperazione) : QString(),
               row.conto + QLatin1Char(' ') + row.sottoconto, amount(row.dare), amount(row.avere)},
              s);
    });
    r.summary([=, &card](Band &b) {
        b.hline(2, reports::Pen{0.3});
        // Each total line puts its caption across the description to account columns and its two
        // amounts under DARE and AVERE.
        const auto line = [&](double y, const QString &caption, Money d, Money a) {
            b.text(cols.x(2), y, cols.right(5) - cols.x(2), 5, caption, bold);
            b.text(cols.x(6), y, cols.width(6), 5, formatAmount(d), bold.right());
            b.text(cols.x(7), y, cols.width(7), 5, formatAmount(a), bold.right());
        };
        line(3, QStringLiteral("TOTALI PERIODO"), card.periodDare, card.periodAvere);
        line(9, QStringLiteral("TOTALI PROGRESSIVI"), card.progressiveDare(), card.progressiveAvere());
        // The current balance goes through balanceText, so it prints "0.00" when zero and
        // otherwise names its side.
        b.text(0, 16, 200, 5, QStringLiteral("SALDO ATTUALE          Tot. ") + balanceText(card.currentBalance()), bold);
    });
    return r;
}

} // namespace versatio::accounting

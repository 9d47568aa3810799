/*
 * Holds the journal rules with no database or widgets involved: the row checks, the balance, the
 * type letters and their presets, the purchase description prefix, date comparisons and amount
 * keys. The controller and the page fill a JournalRowValues or pass plain strings and dates, and
 * act on the result.
 */
#include "accounting/entry/JournalRules.h"

namespace versatio::accounting {

// Returns at the first failing check. Example: a row typed "V" with causal, account, sub-account,
// document date and a dare of 100 but no protocol stops at the protocol check, with focus on
// CODICEOPERAZIONE.
std::optional<RowProblem> validateJournalRow(const JournalRowValues &row)
{
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    if (!isEntryType(row.tipo))
        return RowProblem{QStringLiteral("Manca l'identificativo del tipo di registrazione!"), QStringLiteral("TIPO")};
    if (blank(row.causale))
        return RowProblem{QStringLiteral("Manca la causale della registrazione!"), QStringLiteral("NUMEROCAUSALE")};
    // A purchase description equal to the bare prefix means no invoice number was typed.
    if (row.tipo == QLatin1String("A") && row.descrizione == kPurchaseDescriptionPrefix)
        return RowProblem{QStringLiteral("Manca il numero della fattura!"), QStringLiteral("DESCRIZIONE")};
    if (blank(row.conto))
        return RowProblem{QStringLiteral("Manca il numero di mastro della registrazione!"), QStringLiteral("CONTO")};
    if (blank(row.sottoconto))
        return RowProblem{QStringLiteral("Manca il numero di sottoconto della registrazione!"),
                          QStringLiteral("SOTTOCONTO")};
    if (!row.dataOperazione.isValid())
        return RowProblem{QStringLiteral("Manca la data del documento / contabilità riferita alla registrazione!"),
                          QStringLiteral("DATAOPERAZIONE")};
    // Only absent amounts fail here; a row with either amount present passes.
    if (!row.dare && !row.avere)
        return RowProblem{QStringLiteral("Nessun valore per DARE e AVERE!"), QStringLiteral("DARE")};
    if (!row.protocollo && row.tipo == QLatin1String("V"))
        return RowProblem{QStringLiteral("Manca il numero di protocollo!"), QStringLiteral("CODICEOPERAZIONE")};
    if (!row.dataRegistrazione.isValid())
        return RowProblem{QStringLiteral("Manca la data di registrazione!"), QStringLiteral("DATAREGISTRAZIONE")};
    if (documentDateAfterRegistration(row.tipo, row.dataRegistrazione, row.dataOperazione))
        return RowProblem{kDocumentDateMessage, QStringLiteral("DATAOPERAZIONE")};
    return std::nullopt;
}

// Example: rows with dare 100, avere 60 and avere 40 give debit 100 and credit 100, which is
// balanced.
Balance balanceOf(const std::vector<JournalRowValues> &rows)
{
    Balance b;
    for (const JournalRowValues &r : rows) {
        b.debit += r.dare.value_or(Money());
        b.credit += r.avere.value_or(Money());
    }
    return b;
}

// Example: 'a' gives "A", while 'x' or '1' give nothing.
std::optional<QString> registrationTypeForKey(QChar key)
{
    const QChar upper = key.toUpper();
    if (upper == QLatin1Char('V') || upper == QLatin1Char('A') || upper == QLatin1Char('C')
        || upper == QLatin1Char('F'))
        return QString(upper);
    return std::nullopt;
}

// The size check guards at(0). A lowercase "v" fails, since the key lookup returns "V", which
// differs from "v".
bool isEntryType(const QString &type)
{
    // "T" is the self-invoice postings' own type: no key gives it.
    return type == QLatin1String("T") || (type.size() == 1 && registrationTypeForKey(type.at(0)) == type);
}

// Any other type, empty included, gets the default preset: causal and account left as they are,
// and no date copy.
TypePreset presetForType(const QString &type)
{
    if (type == QLatin1String("C"))
        return {{}, {}, true};
    if (type == QLatin1String("A"))
        return {QStringLiteral("004"), QStringLiteral("12"), false};
    if (type == QLatin1String("V"))
        return {QStringLiteral("100"), QStringLiteral("01"), false};
    if (type == QLatin1String("F"))
        return {QStringLiteral("030"), QStringLiteral("14"), false};
    return {};
}

// Drops the first prefix-length characters: "FATT N. 123" gives "123".
QString purchaseNumberShown(const QString &storedDescription)
{
    return storedDescription.mid(kPurchaseDescriptionPrefix.size());
}

QString purchaseDescription(const QString &typedNumber)
{
    return kPurchaseDescriptionPrefix + typedNumber;
}

// An invalid date on either side gives false, leaving missing dates to other checks; equal dates
// pass.
bool documentDateAfterRegistration(const QString &type, QDate registrationDate, QDate documentDate)
{
    return type == QLatin1String("A") && registrationDate.isValid() && documentDate.isValid()
           && registrationDate < documentDate;
}

bool registeredBeforeLatestPurchase(QDate registrationDate, QDate latestPurchase)
{
    return registrationDate.isValid() && latestPurchase.isValid() && registrationDate < latestPurchase;
}

bool protocolFromSequence(const QString &type)
{
    return type == QLatin1String("C") || type == QLatin1String("A") || type == QLatin1String("F");
}

bool committedWithoutRegistration(const QString &type)
{
    return type == QLatin1String("C") || type == QLatin1String("F");
}

bool namesSubject(const QString &conto, const QString &type)
{
    return (conto == QLatin1String("01") || conto == QLatin1String("12") || conto == QLatin1String("14"))
           && type != QLatin1String("C");
}

// Example: "12" followed by '.' gives ','. "12,5" followed by '.' or ',' gives nothing, so at most
// one decimal comma is kept.
std::optional<QChar> amountKey(const QString &textBefore, QChar key)
{
    const QChar comma = QLatin1Char(',');
    const QChar typed = key == QLatin1Char('.') ? comma : key;
    if (typed == comma && textBefore.contains(comma))
        return std::nullopt;
    return typed;
}

// Example: currentYear 2010 gives the nine years 2003 to 2011. Any currentYear below 2002 still
// yields 2003 alone.
QList<int> accountingYears(int currentYear)
{
    QList<int> years;
    for (int y = 2003; y <= std::max(2003, currentYear + 1); ++y)
        years << y;
    return years;
}

} // namespace versatio::accounting

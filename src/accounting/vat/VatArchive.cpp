/*
 * Builds the search of the VAT archive: an SQL text over REGISTROIVA with named parameters, or a
 * refusal naming the field to focus. The register is always filtered on. Each filled criterion
 * adds one more condition, joined with "and", with its value bound rather than placed in the text.
 */
#include "accounting/vat/VatArchive.h"

#include "core/Dates.h"

namespace versatio::accounting {

SearchOutcome vatArchiveQuery(const VatArchiveCriteria &c)
{
    QStringList where{QStringLiteral("REGISTRO = :REGISTRO")};
    QHash<QString, db::Value> params{{QStringLiteral("REGISTRO"), c.registro}};
    // A customer's code is looked for in the sales register, a supplier's in the purchases.
    if (!c.codiceCliente.trimmed().isEmpty()) {
        where << QStringLiteral("CODICESOGGETTO = :CODICECLIENTE and TIPOREGISTRO = 'V'");
        params.insert(QStringLiteral("CODICECLIENTE"), c.codiceCliente.trimmed());
    }
    if (!c.codiceFornitore.trimmed().isEmpty()) {
        where << QStringLiteral("CODICESOGGETTO = :CODICEFORNITORE and TIPOREGISTRO = 'A'");
        params.insert(QStringLiteral("CODICEFORNITORE"), c.codiceFornitore.trimmed());
    }
    // Three outcomes: an untouched mask gives an empty inner optional, a parsed date gives the
    // date, and typed text that does not parse gives nullopt, which the callers refuse.
    const auto date = [](const QString &text) -> std::optional<std::optional<QDate>> {
        if (isUntypedDate(text))
            return std::optional<QDate>();
        if (const auto d = parseItalianDate(text))
            return std::optional<QDate>(*d);
        return std::nullopt;   // typed, but not a date
    };
    const auto from = date(c.dataRegistrazione);
    const auto to = date(c.dataRegistrazioneFine);
    // Both registration dates are validated before either is used, so an invalid end date is
    // refused even when no start date was typed.
    if (!from || !to)
        return SearchRefusal{QStringLiteral("Data di registrazione non valida!"), QStringLiteral("DATAREG")};
    // With both dates the search covers a range, for example 01/03 to 31/03 for a month. A start
    // date alone matches that exact day, and an end date alone is refused.
    if (*from && *to) {
        where << QStringLiteral("DATAREG >= :DATAREG and DATAREG <= :DATAREGFINE");
        params.insert(QStringLiteral("DATAREG"), **from);
        params.insert(QStringLiteral("DATAREGFINE"), **to);
    } else if (*from) {
        where << QStringLiteral("DATAREG = :DATAREG");
        params.insert(QStringLiteral("DATAREG"), **from);
    } else if (*to) {
        return SearchRefusal{QStringLiteral("Inserire almeno una data!"), QStringLiteral("DATAREG")};
    }
    if (c.numeroDocumento) {
        where << QStringLiteral("NUMERODOC = :NUMERODOC");
        params.insert(QStringLiteral("NUMERODOC"), *c.numeroDocumento);
    }
    // Checked only after the registration dates, so an error in those is reported first.
    const auto document = date(c.dataDocumento);
    if (!document)
        return SearchRefusal{QStringLiteral("Data del documento non valida!"), QStringLiteral("DATADOC")};
    if (*document) {
        where << QStringLiteral("DATADOC = :DATADOC");
        params.insert(QStringLiteral("DATADOC"), **document);
    }
    if (c.numProtocollo) {
        where << QStringLiteral("NUMPROTOCOLLO = :NUMPROTOCOLLO");
        params.insert(QStringLiteral("NUMPROTOCOLLO"), *c.numProtocollo);
    }
    // Newest first: by registration date, then by protocol number, both descending.
    return SearchQuery{QStringLiteral("select * from REGISTROIVA where ") + where.join(QStringLiteral(" and "))
                           + QStringLiteral(" order by DATAREG DESC, NUMPROTOCOLLO DESC"),
                       params};
}

} // namespace versatio::accounting

/*
 * Turns the archive's search criteria into a parameterised SELECT on FATTURE, or into a refusal
 * naming the field to fix. The kind always filters. The date and customer conditions are added
 * only when "all" is off and their box is ticked. Every value goes into params under its
 * placeholder name.
 */
#include "invoicing/archive/ArchiveSearch.h"

#include "core/Dates.h"

namespace versatio::invoicing {

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM FATTURE WHERE TIPO = :TIPO");
const QString kOrder = QStringLiteral(" ORDER BY DATAFAT DESC, NUMERO DESC");

} // namespace

QStringList archiveKindItems()
{
    return {QStringLiteral("FATTURA"), QStringLiteral("AUTOFATTURA"), QStringLiteral("NOTA DI ACCREDITO")};
}

// Unknown text, including an empty string, maps to "I", the same default that ArchiveCriteria
// starts with.
QString archiveKindTipo(const QString &item)
{
    if (item == QLatin1String("AUTOFATTURA"))
        return QStringLiteral("U");
    if (item == QLatin1String("NOTA DI ACCREDITO"))
        return QStringLiteral("N");
    return QStringLiteral("I");
}

std::variant<ArchiveQuery, ArchiveRefusal> buildArchiveSearch(const ArchiveCriteria &c)
{
    ArchiveQuery q;
    q.params.insert(QStringLiteral("TIPO"), c.tipo);
    QStringList conditions;
    if (!c.all && c.byDates) {
        // An untouched first date refuses the search even when the last date is typed. This test
        // runs before parsing, so the message asks for a date rather than calling the field
        // invalid.
        if (isUntypedDate(c.dataIniziale))
            return ArchiveRefusal{QStringLiteral("Inserire almeno una data!"), QStringLiteral("DataIniziale")};
        const std::optional<QDate> first = parseItalianDate(c.dataIniziale);
        if (!first)
            return ArchiveRefusal{
                QStringLiteral("La data iniziale non è valida: \"%1\" (scrivere gg/mm/aa)").arg(c.dataIniziale.trimmed()),
                QStringLiteral("DataIniziale")};
        q.params.insert(QStringLiteral("DAL"), *first);
        // A first date alone gives DATAFAT = :DAL, matching that single day; with both dates, :DAL
        // and :AL bound an inclusive range.
        if (isUntypedDate(c.dataFinale)) {
            conditions << QStringLiteral("DATAFAT = :DAL");
        } else {
            const std::optional<QDate> second = parseItalianDate(c.dataFinale);
            if (!second)
                return ArchiveRefusal{
                    QStringLiteral("La data finale non è valida: \"%1\" (scrivere gg/mm/aa)").arg(c.dataFinale.trimmed()),
                    QStringLiteral("DataFinale")};
            conditions << QStringLiteral("DATAFAT >= :DAL AND DATAFAT <= :AL");
            q.params.insert(QStringLiteral("AL"), *second);
        }
    }
    if (!c.all && c.byCustomer) {
        // A ticked customer box with no id set is refused, with focus sent to Cliente.
        if (!c.idCliente)
            return ArchiveRefusal{QStringLiteral("Scegliere il cliente dall'elenco!"), QStringLiteral("Cliente")};
        conditions << QStringLiteral("IDCLIENTE = :IDCLIENTE");
        q.params.insert(QStringLiteral("IDCLIENTE"), *c.idCliente);
    }
    q.sql = kSelect;
    // Conditions follow the TIPO test in the order they were added, dates before customer, each
    // joined with AND.
    for (const QString &condition : conditions)
        q.sql += QStringLiteral(" AND ") + condition;
    q.sql += kOrder;
    return q;
}

} // namespace versatio::invoicing

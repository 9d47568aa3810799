/*
 * Looks up customers for a choice list within the caller's transaction. customersStartingWith
 * reads up to a limit of customers whose RAGIONE starts with a prefix regardless of case, in
 * case-insensitive name order. customerName joins one customer's RAGIONE and NOME.
 */
#include "statistics/turnover/CustomerSearch.h"

#include "db/Statement.h"
#include "db/TextSearch.h"

namespace versatio::statistics {

// A limit of zero or less still returns one row, because qMax raises it to 1.
std::vector<CustomerChoice> customersStartingWith(db::Transaction &transaction, const QString &prefix, int limit)
{
    // Ordered by the indexed expression alone, so that the index walks the
    // names in order and the first rows come without sorting the table.
    QString sql = QStringLiteral("SELECT FIRST %1 IDCLIENTE, RAGIONE, NOME, CITTA, INDIRIZZO FROM CLIENTI ")
                      .arg(qMax(1, limit));
    // An empty prefix drops the filter and returns the first customers in name order, so the
    // parameter is bound only when the WHERE clause exists.
    if (!prefix.isEmpty())
        sql += QStringLiteral("WHERE ") + db::startsWithAnyCase(QStringLiteral("RAGIONE"), QStringLiteral("RAGIONE"))
               + QLatin1Char(' ');
    sql += QStringLiteral("ORDER BY ") + db::anyCase(QStringLiteral("RAGIONE"));
    db::Statement st(transaction, sql);
    if (!prefix.isEmpty())
        st.bind(QStringLiteral("RAGIONE"), prefix);
    st.execute();
    std::vector<CustomerChoice> found;
    while (st.next())
        found.push_back({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString(),
                         st.value(4).toString()});
    return found;
}

std::optional<QString> customerName(db::Transaction &transaction, std::int64_t idCliente)
{
    db::Statement st(transaction, QStringLiteral("SELECT RAGIONE, NOME FROM CLIENTI WHERE IDCLIENTE = :IDCLIENTE"));
    st.bind(QStringLiteral("IDCLIENTE"), idCliente);
    st.execute();
    // An unknown IDCLIENTE gives nullopt rather than an empty name.
    if (!st.next())
        return std::nullopt;
    // Trimming removes the joining space when NOME is empty, so "ACME" plus an empty NOME gives
    // "ACME".
    const QString name = (st.value(0).toString() + QLatin1Char(' ') + st.value(1).toString()).trimmed();
    st.closeCursor();
    return name;
}

} // namespace versatio::statistics

/*
 * Reads from the database everything the annual customer and supplier list is built from, and
 * saves the finished file. listQuery produces parametrized SQL for one register, and readListRows
 * runs it. readVatCategories and readCompanyIdentity read the lookup tables. readListFileInput
 * gathers all four in one transaction. saveListFile writes the bytes through QSaveFile.
 */
#include "accounting/lists/ListFileData.h"

#include "core/Dates.h"
#include "db/Statement.h"

#include <QDir>
#include <QSaveFile>

namespace versatio::accounting {

ListQuery listQuery(ListRegister which, int year)
{
    // The rows are joined to their registration by identifier AND register:
    // registrations of the two registers may share an identifier. A missing
    // deferral flag or VAT share counts as "not deferred" and 0.
    // The join reads the year's registrations by document date and then their
    // rows; "+ 0" and "|| ''" keep the optimizer from walking every row of the
    // register and looking its registration up (seconds instead of one).
    QString sql = QStringLiteral(
        "SELECT R.CODICESOGGETTO, R.DF, ER.CODICEIVA, SUM(ER.IMPONIBILE) AS TOTIMPONIBILE, "
        "SUM(COALESCE(ER.IMPORTO, 0) + COALESCE(ER.IMPORTOINDETRAIBILE, 0)) AS TOTIVA "
        "FROM REGISTROIVA R "
        "JOIN ELEMENTIREGISTROIVA ER ON ER.IDMOVIVA = R.IDMOVIVA + 0 AND ER.TIPOREGISTRO = R.TIPOREGISTRO || '' "
        "JOIN CODICIIVA CI ON ER.CODICEIVA = CI.CODICEIVA "
        "WHERE R.TIPOREGISTRO = :REGISTRO AND R.DATADOC >= :FIRST AND R.DATADOC < :NEXT "
        "AND COALESCE(R.DIFFERITA, 'N') <> 'P' AND CI.ESCLUDILISTACF = 'NO' ");
    // Only the supplier register leaves out the "CARBURANTI" subject.
    if (which == ListRegister::Suppliers)
        sql += QStringLiteral("AND R.CODICESOGGETTO <> 'CARBURANTI' ");
    // Ordering by subject first keeps each subject's rows together, which the record writer relies
    // on to start one subject's fields per change of code.
    sql += QStringLiteral("GROUP BY R.CODICESOGGETTO, R.DF, ER.CODICEIVA HAVING SUM(ER.IMPONIBILE) <> 0 "
                          "ORDER BY R.CODICESOGGETTO, ER.CODICEIVA, R.DF");
    const YearRange range = yearRange(year);
    // "V" selects the customer register and "A" the supplier register. FIRST and NEXT bound the
    // document date as a half-open range: a date equal to NEXT already belongs to the next year.
    return {sql,
            {{QStringLiteral("REGISTRO"), QString::fromLatin1(which == ListRegister::Customers ? "V" : "A")},
             {QStringLiteral("FIRST"), range.first},
             {QStringLiteral("NEXT"), range.next}}};
}

std::vector<ListFileRow> readListRows(db::Transaction &transaction, ListRegister which, int year)
{
    const ListQuery q = listQuery(which, year);
    db::Statement st(transaction, q.sql);
    st.bind(q.params);
    st.execute();
    std::vector<ListFileRow> rows;
    // Columns are read by position, in SELECT order: subject, DF, VAT code, taxable sum, VAT sum.
    while (st.next())
        rows.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toMoney(),
                        st.value(4).toMoney()});
    return rows;
}

VatCategories readVatCategories(db::Transaction &transaction)
{
    // Excluded codes are never added, so the categories answer None for them.
    db::Statement st(transaction, QStringLiteral("SELECT CODICEIVA, TIPOLISTACF FROM CODICIIVA "
                                                 "WHERE ESCLUDILISTACF = 'NO' ORDER BY CODICEIVA"));
    st.execute();
    VatCategories categories;
    while (st.next())
        categories.add(st.value(0).toString(), st.value(1).toString());
    return categories;
}

CompanyIdentity readCompanyIdentity(db::Transaction &transaction)
{
    db::Statement st(transaction, QStringLiteral("SELECT PIVA, CF, RAGIONE, CITTA, PROV FROM PRIVATO"));
    st.execute();
    CompanyIdentity company;
    // Only the first PRIVATO row is used. With no row, every identity field stays an empty string.
    if (st.next())
        company = {st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString(),
                   st.value(4).toString()};
    // The cursor is closed explicitly because reading stops after one row instead of running to
    // the end.
    st.closeCursor();
    return company;
}

ListFileInput readListFileInput(db::Transaction &transaction, int year)
{
    ListFileInput input;
    input.year = year;
    // Company, categories, customers, then suppliers, all read through the same transaction so the
    // registers agree with each other.
    input.company = readCompanyIdentity(transaction);
    input.categories = readVatCategories(transaction);
    input.customers = readListRows(transaction, ListRegister::Customers, year);
    input.suppliers = readListRows(transaction, ListRegister::Suppliers, year);
    return input;
}

bool saveListFile(const ListFile &file, const QString &path, QString *error)
{
    QSaveFile out(path);
    const QByteArray bytes = file.bytes();
    // A failed open or a short write skips commit(). The uncommitted QSaveFile then discards its
    // temporary, and any file already at `path` is left as it was.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    // A null `error` is allowed: the caller then gets only false.
    if (error)
        *error = QStringLiteral("Impossibile scrivere il file %1: %2")
                     .arg(QDir::toNativeSeparators(path), out.errorString());
    return false;
}

} // namespace versatio::accounting

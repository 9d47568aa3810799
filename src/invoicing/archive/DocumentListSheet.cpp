/*
 * Turns the archive's list into a spreadsheet table titled "LISTA FATTURE": nine fixed columns,
 * then one row for each row the dataset has read, in the dataset's order, with a null number, date
 * or amount left as an empty cell.
 */
#include "invoicing/archive/DocumentListSheet.h"

#include "db/Dataset.h"

namespace versatio::invoicing {

reports::SheetTable documentListSheet(const db::Dataset &list)
{
    using reports::ColumnKind;
    reports::SheetTable t;
    t.title = QStringLiteral("LISTA FATTURE");
    t.columns = {{QStringLiteral("Numero"), ColumnKind::Integer},
                 {QStringLiteral("Data Fatt."), ColumnKind::Date},
                 {QStringLiteral("Tipo")},
                 {QStringLiteral("Cliente")},
                 {QStringLiteral("Estera")},
                 {QStringLiteral("Imponibile"), ColumnKind::Amount, QStringLiteral("#,##0.00")},
                 {QStringLiteral("Iva"), ColumnKind::Amount, QStringLiteral("#,##0.00")},
                 {QStringLiteral("Totale"), ColumnKind::Amount, QStringLiteral("#,##0.00")},
                 {QStringLiteral("Pagato")}};
    // Only the rows already read (rowCount) are written; an empty list gives a table with its
    // columns and no rows.
    for (int r = 0; r < list.rowCount(); ++r) {
        const auto v = [&list, r](const char *field) { return list.value(r, QString::fromLatin1(field)); };
        // A null amount becomes an empty cell rather than zero; any other amount is rounded to
        // cents, so a value with three decimals is written with two.
        const auto amount = [&v](const char *field) -> reports::SheetValue {
            const db::Value a = v(field);
            if (a.isNull())
                return std::monostate{};
            return a.toMoney().roundedToCents();
        };
        const db::Value numero = v("NUMERO");
        const db::Value data = v("DATAFAT");
        // The cells must follow the column order above: Tipo takes TIPOCALC, Cliente RAGIONE and
        // Iva TOTIVA. The text fields are written through toString with no null check.
        t.rows.push_back({numero.isNull() ? reports::SheetValue{} : reports::SheetValue{numero.toInt()},
                          data.isNull() ? reports::SheetValue{} : reports::SheetValue{data.toDate()},
                          v("TIPOCALC").toString(), v("RAGIONE").toString(), v("ESTERA").toString(), amount("IMPONIBILE"),
                          amount("TOTIVA"), amount("TOTALE"), v("PAGATO").toString()});
    }
    return t;
}

} // namespace versatio::invoicing

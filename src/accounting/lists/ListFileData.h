#pragma once

#include "accounting/lists/ListFileWriter.h"

#include "db/Value.h"

#include <QHash>
#include <QString>

#include <vector>

namespace versatio::db {
class Transaction;
}

namespace versatio::accounting {

enum class ListRegister { Customers, Suppliers };

struct ListQuery {
    QString sql;
    QHash<QString, db::Value> params;
};

// The sums of one VAT register in a year (by document date) per subject,
// VAT number and VAT code: taxable amount and VAT (deductible and not),
// leaving out registrations deferred to payment, VAT codes excluded from the
// lists, sums of zero and, among the suppliers, the sub-account "CARBURANTI".
// Columns CODICESOGGETTO, DF, CODICEIVA, TOTIMPONIBILE, TOTIVA, ordered by
// subject and VAT code.
ListQuery listQuery(ListRegister which, int year);

std::vector<ListFileRow> readListRows(db::Transaction &transaction, ListRegister which, int year);
VatCategories readVatCategories(db::Transaction &transaction);
CompanyIdentity readCompanyIdentity(db::Transaction &transaction);

// Everything the file of `year` is made of, read in one transaction.
ListFileInput readListFileInput(db::Transaction &transaction, int year);

// Writes the file beside `path` and puts it in place only when it is whole,
// so that a failure leaves no half-written file. False with the reason in
// `error` when it cannot be written.
bool saveListFile(const ListFile &file, const QString &path, QString *error);

} // namespace versatio::accounting

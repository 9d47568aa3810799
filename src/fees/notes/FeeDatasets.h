#pragma once

#include <QString>
#include <memory>

namespace versatio::db {
class Dataset;
class Transaction;
} // namespace versatio::db

namespace versatio::fees {

// The datasets of fee lines and documents, with the person's name ("COGNOM")
// and kind ("TIPOSOGGETTO") of each row.

// Fee lines (read-only) selected by `where` in `order` (see feeLineSelect).
std::unique_ptr<db::Dataset> makeFeeLineList(db::Transaction &tr, const QString &name, const QString &where,
                                             const QString &order);
// Fee lines written through the dataset (NOTECOMPENSI by IDNOTA).
std::unique_ptr<db::Dataset> makeEditableFeeLines(db::Transaction &tr, const QString &name, const QString &where,
                                                  const QString &order);
// Fee documents (COMPENSI by IDCOMPENSO, new keys from COMPENSIID_GEN).
std::unique_ptr<db::Dataset> makeFeeDocuments(db::Transaction &tr, const QString &name);

} // namespace versatio::fees

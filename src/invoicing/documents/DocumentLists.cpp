/*
 * Gives the shared FattureList dataset a calculated TIPOCALC column, worked out row by row from
 * TIPO through documentKindLabel.
 */
#include "invoicing/documents/DocumentLists.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "invoicing/documents/DocumentRules.h"

namespace versatio::invoicing {

void installDocumentListRules(app::TData &data)
{
    db::Dataset &list = data.dataset(QStringLiteral("FattureList"));
    // An existing TIPOCALC means the rule is already installed, so a second call returns instead
    // of adding the field twice.
    if (list.hasField(QStringLiteral("TIPOCALC")))
        return;
    list.addCalculatedField(QStringLiteral("TIPOCALC"), [](const db::Dataset &d, int row) {
        return db::Value(documentKindLabel(d.value(row, QStringLiteral("TIPO")).toString()));
    });
}

} // namespace versatio::invoicing

/*
 * Builds the Dataset objects behind the fee line and fee document grids on a caller's transaction.
 * Each gets its select, an update table where it is editable, and two calculated fields for the
 * person's kind and name. Those fields are capture-free lambdas that work out their value per row
 * from that row's own columns.
 */
#include "fees/notes/FeeDatasets.h"

#include "db/Dataset.h"
#include "fees/notes/FeeData.h"
#include "fees/notes/FeeSearch.h"

namespace versatio::fees {

using db::Dataset;
using db::Value;

namespace {

// The owner is decided by lineOwner from the line's two optional person ids, IDTRADUTTORE and
// IDGRAFICO.
Person ownerOfLine(const Dataset &d, int row)
{
    return lineOwner(optionalId(d.value(row, QStringLiteral("IDTRADUTTORE"))),
                     optionalId(d.value(row, QStringLiteral("IDGRAFICO"))));
}

// "Soggetto" and "Tipo Sog." of lines: the names come with the select.
void addLinePersonFields(Dataset &d)
{
    d.addCalculatedField(QStringLiteral("TIPOSOGGETTO"),
                         [](const Dataset &ds, int row) { return Value(personKindText(ownerOfLine(ds, row).kind)); });
    // Takes the translator name columns (COGNOMET, NOMET) for a translator and, for any other
    // kind, the designer ones (COGNOMEG, NOMEG).
    d.addCalculatedField(QStringLiteral("COGNOM"), [](const Dataset &ds, int row) {
        const bool translator = ownerOfLine(ds, row).kind == PersonKind::Translator;
        return Value(displayName(ds.value(row, translator ? QStringLiteral("COGNOMET") : QStringLiteral("COGNOMEG")).toString(),
                                 ds.value(row, translator ? QStringLiteral("NOMET") : QStringLiteral("NOMEG")).toString()));
    });
}

} // namespace

std::unique_ptr<Dataset> makeFeeLineList(db::Transaction &tr, const QString &name, const QString &where,
                                         const QString &order)
{
    auto d = std::make_unique<Dataset>(tr, name);
    d->setSelectSql(feeLineSelect(where, order));
    // Same select as the editable lines, but marked read-only and given no update table.
    d->setReadOnly(true);
    addLinePersonFields(*d);
    return d;
}

std::unique_ptr<Dataset> makeEditableFeeLines(db::Transaction &tr, const QString &name, const QString &where,
                                              const QString &order)
{
    auto d = std::make_unique<Dataset>(tr, name);
    d->setSelectSql(feeLineSelect(where, order));
    // Unlike the list, this one is not set read-only, so its rows can be written back.
    d->setUpdateTable(QStringLiteral("NOTECOMPENSI"), {QStringLiteral("IDNOTA")});
    addLinePersonFields(*d);
    return d;
}

std::unique_ptr<Dataset> makeFeeDocuments(db::Transaction &tr, const QString &name)
{
    auto d = std::make_unique<Dataset>(tr, name);
    d->setSelectSql(QStringLiteral("SELECT * FROM COMPENSI WHERE IDCOMPENSO = -1 ORDER BY DATACOMPENSO, NUMEROCOMPENSO"));
    d->setUpdateTable(QStringLiteral("COMPENSI"), {QStringLiteral("IDCOMPENSO")});
    // A new document row takes its IDCOMPENSO from the COMPENSIID_GEN generator.
    d->setGenerator(QStringLiteral("IDCOMPENSO"), QStringLiteral("COMPENSIID_GEN"));
    // Documents keep their person's name.
    d->addCalculatedField(QStringLiteral("TIPOSOGGETTO"), [](const Dataset &ds, int row) {
        // Documents decide their owner with documentOwner rather than the lineOwner the lines use,
        // and take the name from their own COGNOME and NOME columns.
        return Value(personKindText(documentOwner(optionalId(ds.value(row, QStringLiteral("IDTRADUTTORE"))),
                                                  optionalId(ds.value(row, QStringLiteral("IDGRAFICO"))))
                                        .kind));
    });
    d->addCalculatedField(QStringLiteral("COGNOM"), [](const Dataset &ds, int row) {
        return Value(displayName(ds.value(row, QStringLiteral("COGNOME")).toString(),
                                 ds.value(row, QStringLiteral("NOME")).toString()));
    });
    return d;
}

} // namespace versatio::fees

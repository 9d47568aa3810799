/*
 * Keeps the price-list datasets in step with the current row of Listini and the current customer,
 * and copies the default list into a customer's list. installPriceListRules links the customer
 * lists to Clienti, fills new rows and marks the required fields. It also connects Listini's
 * changes to followCurrentList, which writes the current list into each follower's NOMELISTINO
 * parameter and re-reads it. ImportDefaultPriceList works through SQL on ClientiTR and then
 * re-reads the grids.
 */
#include "masterdata/codes/PriceLists.h"

#include "app/TData.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

#include <QVariant>

namespace versatio::masterdata {

using db::Dataset;

namespace {

// This dynamic property is set on Listini once its rules are wired. A later installPriceListRules
// finds it true and returns at once.
const char *const kRulesInstalled = "versatioPriceListRules";

Dataset *optionalDataset(app::TData &data, const char *name)
{
    const QString n = QString::fromLatin1(name);
    // A dataset the module lacks gives nullptr, and every caller skips it rather than failing.
    return data.hasDataset(n) ? &data.dataset(n) : nullptr;
}

// Re-runs a closed-or-open dataset's select with its current parameters.
void requery(Dataset &ds)
{
    // Only an open dataset that is not being edited is re-read. A closed one stays closed, and an
    // edit in progress is not interrupted.
    if (!ds.isOpen() || ds.isEditing())
        return;
    ds.close();
    ds.open();
}

// Gives a not-yet-linked dataset its customer master.
void followCustomers(Dataset *ds, Dataset *clienti)
{
    // A dataset that already has a master is left as it is, so repeated calls never link it twice.
    if (!ds || !clienti || ds->master())
        return;
    // The master is set while the dataset is closed, and it is reopened afterwards, so its rows
    // are read through the new IDCLIENTE link. A dataset being edited is not closed.
    const bool wasOpen = ds->isOpen() && !ds->isEditing();
    if (wasOpen)
        ds->close();
    ds->setMaster(clienti, {{QStringLiteral("IDCLIENTE"), QStringLiteral("IDCLIENTE")}});
    if (wasOpen)
        ds->open();
}

void followCurrentList(app::TData &data)
{
    const QString list = currentPriceList(data);
    for (const char *name : {"ListinoClienti", "GetListinoCliente"}) {
        Dataset *ds = optionalDataset(data, name);
        if (!ds)
            continue;
        const db::Value current = ds->param(QStringLiteral("NOMELISTINO"));
        // Skips a dataset whose parameter already matches: the same text, null exactly when there
        // is no list. Only a real change causes the re-read below.
        if (current.toString() == list && current.isNull() == list.isEmpty())
            continue;
        ds->setParam(QStringLiteral("NOMELISTINO"), list.isEmpty() ? db::Value() : db::Value(list));
        requery(*ds);
    }
}

} // namespace

PriceListCustomer customerOf(const Dataset &clienti)
{
    PriceListCustomer c;
    // With Clienti closed or without a current row, the result keeps idCliente 0 and empty codes.
    // The new-row hook below reads that as no customer.
    if (!clienti.isOpen() || clienti.currentRow() < 0)
        return c;
    c.codiceCliente = clienti.value(QStringLiteral("CODICECLIENTE")).toString();
    c.codiceNumerico = clienti.value(QStringLiteral("CODICENUMERICO")).toString();
    c.idCliente = static_cast<int>(clienti.value(QStringLiteral("IDCLIENTE")).toInt());
    return c;
}

void installPriceListRules(app::TData &data)
{
    Dataset &listini = data.dataset(QStringLiteral("Listini"));
    if (listini.property(kRulesInstalled).toBool())
        return;
    listini.setProperty(kRulesInstalled, true);

    Dataset *clienti = optionalDataset(data, "Clienti");
    followCustomers(optionalDataset(data, "ListinoClienti"), clienti);
    followCustomers(optionalDataset(data, "TariffeClienti"), clienti);

    // The hooks and slots capture this pointer, so the data module has to outlive Listini and the
    // datasets given new-record hooks.
    app::TData *module = &data;
    if (Dataset *def = optionalDataset(data, "ListinoDefault"))
        def->onNewRecord([module](Dataset &d) {
            d.setValue(QStringLiteral("NOMELISTINO"), currentPriceList(*module));
        });
    if (Dataset *own = optionalDataset(data, "ListinoClienti"))
        own->onNewRecord([module](Dataset &d) {
            // The customer keys are written only when Clienti exists and has a current customer,
            // meaning idCliente is not 0. The list name is written in every case.
            if (module->hasDataset(QStringLiteral("Clienti"))) {
                const PriceListCustomer c = customerOf(module->dataset(QStringLiteral("Clienti")));
                if (c.idCliente != 0) {
                    d.setValue(QStringLiteral("CODICECLIENTE"), c.codiceCliente);
                    d.setValue(QStringLiteral("CODICENUMERICO"), c.codiceNumerico);
                    d.setValue(QStringLiteral("IDCLIENTE"), db::Value(static_cast<std::int64_t>(c.idCliente)));
                }
            }
            d.setValue(QStringLiteral("NOMELISTINO"), currentPriceList(*module));
        });
    for (const char *name : {"ListinoDefault", "ListinoClienti"})
        if (Dataset *ds = optionalDataset(data, name))
            for (const char *f : {"LINGUASOURCE", "LINGUATARGET", "ELEMENTO"})
                ds->setRequired(QString::fromLatin1(f));

    // Both a move to another Listini row and a reload of its rows re-point the followers. The
    // direct call below aligns them with the row that is current now.
    QObject::connect(&listini, &Dataset::currentChanged, &listini, [module] { followCurrentList(*module); });
    QObject::connect(&listini, &Dataset::rowsReset, &listini, [module] { followCurrentList(*module); });
    followCurrentList(data);
}

QString currentPriceList(app::TData &data)
{
    Dataset &listini = data.dataset(QStringLiteral("Listini"));
    // A closed Listini, or one with no current row, gives an empty name, which the callers treat
    // as no list.
    if (!listini.isOpen() || listini.currentRow() < 0)
        return {};
    return listini.value(QStringLiteral("NOMELISTINO")).toString();
}

QStringList priceListNames(app::TData &data)
{
    Dataset &listini = data.dataset(QStringLiteral("Listini"));
    QStringList names;
    if (!listini.isOpen())
        return names;
    // All rows are fetched first, so rowCount counts every list and not only the part read so far.
    listini.fetchAll();
    for (int r = 0; r < listini.rowCount(); ++r)
        names << listini.value(r, QStringLiteral("NOMELISTINO")).toString();
    return names;
}

bool setCurrentPriceList(app::TData &data, const QString &name)
{
    Dataset &listini = data.dataset(QStringLiteral("Listini"));
    // A closed Listini, or one with a row being edited, refuses the change. The chooser then
    // reloads and stays on the current list.
    if (!listini.isOpen() || listini.isEditing())
        return false;
    // A name that is already current returns true without moving. Otherwise the result is what
    // locate reports.
    if (currentPriceList(data) == name)
        return true;
    return listini.locate(QStringLiteral("NOMELISTINO"), name);
}

bool ImportDefaultPriceList(app::TData &data, ui::Prompter &prompter, const PriceListCustomer &customer)
{
    // The rules are installed first, so the customer and list links exist before the grids are
    // re-read.
    installPriceListRules(data);
    const QString list = currentPriceList(data);
    db::Transaction &tr = data.transaction(QStringLiteral("ClientiTR"));
    Dataset &listinoClienti = data.dataset(QStringLiteral("ListinoClienti"));
    Dataset &listinoDefault = data.dataset(QStringLiteral("ListinoDefault"));
    const db::Value id(static_cast<std::int64_t>(customer.idCliente));
    try {
        // Having no current list counts as a failure: the throw goes to the handler below, which
        // reports it and rolls back.
        if (list.isEmpty())
            throw std::runtime_error("Nessun listino");
        // 1. The customer's rows of this list go.
        db::Statement remove(tr, QStringLiteral("DELETE FROM LISTINOCLIENTI WHERE IDCLIENTE = :idcliente "
                                                "AND NOMELISTINO = :NOMELISTINO"));
        remove.bind(QStringLiteral("idcliente"), id).bind(QStringLiteral("NOMELISTINO"), list);
        remove.execute();
        requery(listinoClienti);

        // 2. A copy of each default row, committed as it is written.
        requery(listinoDefault);
        db::Statement rows(tr, QStringLiteral("SELECT LINGUASOURCE, LINGUATARGET, ELEMENTO, TARIFFA, TARIFFA100, "
                                              "TARIFFA7599, TARIFFALESS75, RIPETIZIONI, COMPETENZAMINIMA "
                                              "FROM LISTINODEFAULT WHERE NOMELISTINO = :NOMELISTINO "
                                              "ORDER BY LINGUASOURCE, LINGUATARGET, ELEMENTO"));
        rows.bind(QStringLiteral("NOMELISTINO"), list);
        rows.execute();
        // Every selected row is read into memory before the first insert, so the inserts and their
        // commits run only after the select has been read to its end.
        std::vector<std::vector<db::Value>> copies;
        while (rows.next())
            copies.push_back(rows.row());

        db::Statement insert(tr, QStringLiteral(
            "INSERT INTO LISTINOCLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, LINGUASOURCE, LINGUATARGET, "
            "ELEMENTO, TARIFFA, TARIFFA100, TARIFFA7599, TARIFFALESS75, RIPETIZIONI, COMPETENZAMINIMA, NOMELISTINO) "
            "VALUES (:codicecliente, :codicenumerico, :idcliente, :s, :t, :e, :r, :r100, :r7599, :rless75, :rip, "
            ":minima, :nomelistino)"));
        // The parameter names follow the select's column order, so row[i] binds to names[i]:
        // LINGUASOURCE to s through COMPETENZAMINIMA to minima, nine each.
        const char *const names[] = {"s", "t", "e", "r", "r100", "r7599", "rless75", "rip", "minima"};
        for (const auto &row : copies) {
            // Bindings are cleared for each row, so no value of the previous row stays bound.
            insert.clearBindings();
            insert.bind(QStringLiteral("codicecliente"), customer.codiceCliente)
                .bind(QStringLiteral("codicenumerico"), customer.codiceNumerico)
                .bind(QStringLiteral("idcliente"), id)
                .bind(QStringLiteral("nomelistino"), list);
            for (size_t i = 0; i < row.size(); ++i)
                insert.bind(QString::fromLatin1(names[i]), row[i]);
            insert.execute();
            // The first commit also commits the delete. If the third insert fails, the delete and
            // the first two copies stay, and only the third is rolled back.
            tr.commitRetaining();
        }

        // 3. What is left (the delete of an empty copy).
        if (tr.holdsUncommittedWork())
            tr.commitRetaining();
        requery(listinoClienti);
    } catch (const std::exception &) {
        prompter.message(QStringLiteral("ERRORE!"), {}, ui::MessageIcon::Error);
        // A failing rollback is swallowed, so the grid is still re-read and false is still
        // returned.
        try {
            tr.rollbackRetaining();
        } catch (const std::exception &) {
        }
        requery(listinoClienti);
        return false;
    }
    return true;
}

std::vector<RateColumn> rateColumns(const QString &repetitionTitle)
{
    // The six rate columns come in grid order. repetitionTitle changes only the fifth title.
    return {
        {"TARIFFA", QStringLiteral("Tariffa Piena")},
        {"TARIFFA100", QStringLiteral("Trados 100")},
        {"TARIFFA7599", QStringLiteral("Trados 75% - 99%")},
        {"TARIFFALESS75", QStringLiteral("Trados < 75%")},
        {"RIPETIZIONI", repetitionTitle},
        {"COMPETENZAMINIMA", QStringLiteral("Comp. Minima")},
    };
}

bool isRateField(const QString &field)
{
    // Fields match case-insensitively and titles play no part: "tariffa100" is a rate field, while
    // "ELEMENTO" is not.
    for (const RateColumn &c : rateColumns())
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::vector<ui::GridColumn> priceListColumns(app::TData &data)
{
    // Three drop-down columns over the shared language and element lists come first, then the six
    // rate columns, nine columns in all.
    std::vector<ui::GridColumn> columns{
        ui::GridColumn(QStringLiteral("LINGUASOURCE"), QStringLiteral("Lingua Source"))
            .lookingUp(&data.dataset(QStringLiteral("LingueList1")), QStringLiteral("LINGUA"))
            .sized(120),
        ui::GridColumn(QStringLiteral("LINGUATARGET"), QStringLiteral("Lingua Target"))
            .lookingUp(&data.dataset(QStringLiteral("LingueList2")), QStringLiteral("LINGUA"))
            .sized(120),
        ui::GridColumn(QStringLiteral("ELEMENTO"), QStringLiteral("Elemento"))
            .lookingUp(&data.dataset(QStringLiteral("ElementiTariffe")), QStringLiteral("ELEMENTO"))
            .sized(100),
    };
    for (const RateColumn &c : rateColumns())
        columns.push_back(ui::GridColumn(QString::fromLatin1(c.field), c.title)
                              .formatted(QString::fromLatin1(kRatePattern), QStringLiteral("0.0000"))
                              .centred()
                              .sized(128));   // "Trados 75% - 99%" in the bold header
    return columns;
}

} // namespace versatio::masterdata

/*
 * VatCodeTable owns a transaction and a VAT code dataset built on it. The register window
 * configured by vatCodesRegisterConfig edits those rows. After a committed save of a default code,
 * keepSingleDefault clears the flag on every other code and the rows are reloaded.
 * vatCodePrintRows turns every row of an open dataset into print rows.
 */
#include "masterdata/codes/VatCodes.h"

#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::masterdata {

// m_transaction is declared before m_codes, so it already exists when the dataset is built on it.
VatCodeTable::VatCodeTable(db::Connection &connection)
    : m_transaction(std::make_unique<db::Transaction>(connection, QStringLiteral("CodiciIvaTR"),
                                                      db::Isolation::ReadCommitted)),
      m_codes(std::make_unique<db::Dataset>(*m_transaction, QStringLiteral("CodiciIva")))
{
    m_codes->setSelectSql(QStringLiteral("select * from CODICIIVA order by codiceiva "));
    m_codes->setUpdateTable(QStringLiteral("CODICIIVA"), {QStringLiteral("CODICEIVA")});
    // PRED is "X" when the trimmed PREDEFINITO is "1", so "1 " shows "X", while "0" or an empty
    // value shows nothing.
    m_codes->addCalculatedField(QStringLiteral("PRED"), [](const db::Dataset &d, int row) {
        return d.value(row, QStringLiteral("PREDEFINITO")).toString().trimmed() == QLatin1String("1")
            ? db::Value(QStringLiteral("X"))
            : db::Value(QString());
    });
}

VatCodeTable::~VatCodeTable()
{
    // A destructor must not throw, so any failure while closing is dropped.
    try {
        close();
    } catch (...) {
    }
}

void VatCodeTable::close()
{
    // A pending edit is cancelled before the dataset closes. An active transaction is then rolled
    // back, discarding its uncommitted work.
    if (m_codes->isEditing())
        m_codes->cancel();
    m_codes->close();
    if (m_transaction->isActive())
        m_transaction->rollback();
}

void keepSingleDefault(db::Transaction &transaction, const QString &code)
{
    // Every row other than code gets '0'; this statement leaves the row of code itself untouched.
    db::Statement s(transaction, QStringLiteral("update codiciiva set predefinito = '0' where codiceiva <> :codiceiva"));
    s.bind(QStringLiteral("codiceiva"), code);
    s.execute();
}

ui::FormRegisterConfig vatCodesRegisterConfig(VatCodeTable &table)
{
    ui::FormRegisterConfig c;
    c.caption = QStringLiteral("Gestione Codici IVA");
    c.listColumns = {
        ui::GridColumn(QStringLiteral("CODICEIVA"), QStringLiteral("Codice")).sized(90),
        ui::GridColumn(QStringLiteral("VALORE"), QStringLiteral("Valore")).formatted(QStringLiteral("0.00 %")).sized(80),
        ui::GridColumn(QStringLiteral("PRED"), QStringLiteral("Pred.")).centred().sized(50),
        ui::GridColumn(QStringLiteral("IMPONIBILE"), QStringLiteral("Detr.")).centred().sized(50),
        ui::GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")),
    };
    c.newText = QStringLiteral("Nuovo");
    c.newKey = QKeySequence();
    c.saveText = QStringLiteral("Salva");
    c.saveKey = QKeySequence();
    c.size = QSize(720, 700);
    ui::RegisterConfig &r = c.register_;
    r.closeRefusal = QStringLiteral("Stai modificando i codici IVA, devi salvare o annullare!");
    r.keyField = QStringLiteral("CODICEIVA");
    r.missingKeyMessage = QStringLiteral("Manca il codice IVA");
    r.silentFailures = false;
    r.rollbackFailedSave = true;
    r.newRowDefaults = [](db::Dataset &d) {
        d.setValue(QStringLiteral("PREDEFINITO"), QStringLiteral("0"));
        d.setValue(QStringLiteral("IMPONIBILE"), QStringLiteral("S"));
        d.setValue(QStringLiteral("ESCLUDILISTACF"), QStringLiteral("NO"));
        d.setValue(QStringLiteral("TIPOLISTACF"), QStringLiteral("I"));
    };
    // The lambda keeps a raw pointer, so the table must outlive every use of the returned
    // configuration.
    db::Transaction *tr = &table.transaction();
    r.afterSaveCommitted = [tr](db::Dataset &d) {
        // Only a saved default code needs the other codes cleared.
        if (d.value(QStringLiteral("PREDEFINITO")).toString().trimmed() != QLatin1String("1"))
            return;
        const QString code = d.value(QStringLiteral("CODICEIVA")).toString();
        keepSingleDefault(*tr, code);
        // Committing with retain keeps the transaction open for the window. Closing and reopening
        // rereads the rows, so the other codes' PRED column shows the change, and locate returns
        // to the saved code.
        tr->commitRetaining();
        d.close();
        d.open();
        d.locate(QStringLiteral("CODICEIVA"), code);
    };
    return c;
}

std::vector<reports::templates::VatCodeRow> vatCodePrintRows(db::Dataset &codes)
{
    std::vector<reports::templates::VatCodeRow> rows;
    // A closed dataset gives an empty list.
    if (!codes.isOpen())
        return rows;
    // fetchAll runs before rowCount so that the count covers every row, not only those fetched so
    // far.
    codes.fetchAll();
    rows.reserve(static_cast<size_t>(codes.rowCount()));
    const auto text = [&](int r, const char *f) { return codes.value(r, QString::fromLatin1(f)).toString(); };
    for (int r = 0; r < codes.rowCount(); ++r)
        rows.push_back({text(r, "CODICEIVA"), text(r, "DESCRIZIONE"), text(r, "DESCFATTURA"),
                        codes.value(r, QStringLiteral("VALORE")).toMoney(), text(r, "IMPONIBILE"),
                        text(r, "PREDEFINITO"), text(r, "ESTERO"),
                        codes.value(r, QStringLiteral("PERCINDETRAIBILE")).toMoney(), text(r, "ESCLUDILISTACF"),
                        text(r, "TIPOLISTACF")});
    return rows;
}

} // namespace versatio::masterdata

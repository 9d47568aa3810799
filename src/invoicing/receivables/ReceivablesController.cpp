/*
 * Lists customer installments and records their payment. buildReceivablesQuery turns a filter into
 * SQL plus bound values. The controller owns one transaction for its whole life and a Dataset over
 * it, editable against RATESCADENZA. show reopens the list with a new query. pay and cancelPayment
 * edit the current row, update the document's PAGATO and commit while keeping the transaction
 * open, so they need show to have opened the list first. printReport copies every listed row into
 * a table report.
 */
#include "invoicing/receivables/ReceivablesController.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/ListPrint.h"
#include "ui/Prompter.h"

namespace versatio::invoicing {

using db::Dataset;
using db::Value;

namespace {

// The inner joins leave out installments whose document or customer row is missing.
const QString kSelect = QStringLiteral(
    "SELECT RS.*, F.NUMERO, F.DATAFAT, C.RAGIONE, C.NOME FROM RATESCADENZA RS JOIN FATTURE F ON RS.IDFATTURA = "
    "F.IDFATTURA JOIN CLIENTI C ON F.IDCLIENTE = C.IDCLIENTE");
const QString kOrder = QStringLiteral(" ORDER BY RS.DATARATA, RS.NUMRATA");

} // namespace

ReceivablesQuery buildReceivablesQuery(const ReceivablesFilter &f)
{
    using Preset = ReceivablesFilter::Preset;
    ReceivablesQuery q;
    if (f.preset != Preset::None) {
        // A preset ignores state, customer and payment code and binds nothing. Under SQL
        // comparison, a payment code whose RIBA is null satisfies neither test, so it appears
        // under neither preset.
        const QString riba = f.preset == Preset::UnpaidBankReceipts ? QStringLiteral("RIBA = 'S'")
                                                                    : QStringLiteral("RIBA <> 'S'");
        q.sql = kSelect + QStringLiteral(" WHERE RS.PAGATA = 'N' AND RS.CODICEPAGAMENTO IN (SELECT CODICEPAGAMENTO FROM "
                                         "PAGAMENTI WHERE ")
                + riba + QStringLiteral(")") + kOrder;
        return q;
    }
    // Each criterion that is set adds one condition and its value. For example, Paid with customer
    // 7 gives "WHERE RS.PAGATA = :PAGATA AND F.IDCLIENTE = :IDCLIENTE" with "S" and 7. All with
    // nothing else adds no WHERE.
    QStringList conditions;
    if (f.state != ReceivablesFilter::State::All) {
        conditions << QStringLiteral("RS.PAGATA = :PAGATA");
        q.params.insert(QStringLiteral("PAGATA"), f.state == ReceivablesFilter::State::Paid ? "S" : "N");
    }
    if (f.idCliente) {
        conditions << QStringLiteral("F.IDCLIENTE = :IDCLIENTE");
        q.params.insert(QStringLiteral("IDCLIENTE"), *f.idCliente);
    }
    if (f.codicePagamento) {
        conditions << QStringLiteral("RS.CODICEPAGAMENTO = :CODICEPAGAMENTO");
        q.params.insert(QStringLiteral("CODICEPAGAMENTO"), *f.codicePagamento);
    }
    q.sql = kSelect;
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    q.sql += kOrder;
    return q;
}

ReceivablesController::ReceivablesController(app::TData &data, ui::Prompter &prompter)
    : m_data(data), m_prompter(prompter),
      m_transaction(std::make_unique<db::Transaction>(data.database(), QStringLiteral("ScadenzeTR"),
                                                      db::Isolation::ReadCommitted))
{
    m_list = std::make_unique<Dataset>(*m_transaction, QStringLiteral("Scadenze"));
    // Edits posted through the list are written to RATESCADENZA, located by IDRATA.
    m_list->setUpdateTable(QStringLiteral("RATESCADENZA"), {QStringLiteral("IDRATA")});
    // RAGIONE and NOME are joined by a space and cut to 255 characters. An empty NOME leaves a
    // trailing space.
    m_list->addCalculatedField(QStringLiteral("RAGNOM"), [](const Dataset &d, int row) {
        return Value((d.value(row, QStringLiteral("RAGIONE")).toString() + QLatin1Char(' ')
                      + d.value(row, QStringLiteral("NOME")).toString())
                         .left(255));
    });
}

ReceivablesController::~ReceivablesController()
{
    // The list is closed before the transaction it reads through is rolled back.
    m_list->close();
    if (m_transaction->isActive())
        m_transaction->rollback();
}

bool ReceivablesController::show(const ReceivablesFilter &filter)
{
    const ReceivablesQuery q = buildReceivablesQuery(filter);
    try {
        // Closing first lets the new statement and parameters take effect. Any failure is reported
        // and returns false.
        m_list->close();
        m_list->setSelectSql(q.sql);
        m_list->setParams(q.params);
        m_list->open();
        return true;
    } catch (const std::exception &e) {
        m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
        return false;
    }
}

bool ReceivablesController::pay(QDate date)
{
    return setPayment(date, QStringLiteral("S"));
}

bool ReceivablesController::cancelPayment()
{
    return setPayment(Value(), QStringLiteral("N"));
}

bool ReceivablesController::setPayment(const Value &date, const QString &pagata)
{
    Dataset &l = *m_list;
    // Without an open, non-empty list and a current row, nothing is written.
    if (!l.isOpen() || l.isEmpty() || l.currentRow() < 0)
        return false;
    // Both keys are read before the edit. This lets the row be found again after refresh and the
    // right document be flagged.
    const Value idRata = l.value(QStringLiteral("IDRATA"));
    const Value idFattura = l.value(QStringLiteral("IDFATTURA"));
    try {
        l.edit();
        l.setValue(QStringLiteral("DATAPAGAMENTO"), date);
        l.setValue(QStringLiteral("PAGATA"), pagata);
        l.post();
        // The document counts as paid while any of its installments is.
        db::Statement flag(*m_transaction,
                           QStringLiteral("UPDATE FATTURE SET PAGATO = CASE WHEN EXISTS (SELECT 1 FROM RATESCADENZA "
                                          "WHERE IDFATTURA = :IDFATTURA AND PAGATA = 'S') THEN CAST('SI' AS VARCHAR(2)) "
                                          "ELSE CAST('' AS VARCHAR(2)) END WHERE IDFATTURA = :IDFATTURA"));
        // The UPDATE runs in the same transaction after the post, so EXISTS already sees the
        // changed installment. Paying one installment sets 'SI'; cancelling the only paid one sets
        // ''.
        flag.bind(QStringLiteral("IDFATTURA"), idFattura);
        flag.execute();
        // Commits while keeping the transaction that the list reads through.
        m_transaction->commitRetaining();
    } catch (const std::exception &e) {
        // On failure the pending edit is cancelled and the work rolled back. An error from the
        // rollback itself is swallowed, so the message shows the first error.
        if (l.isEditing())
            l.cancel();
        try {
            m_transaction->rollbackRetaining();
        } catch (...) {
        }
        m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
    }
    // The result is read from the reloaded row. It is true only when the installment is found with
    // PAGATA equal to the wanted value, so a rolled-back payment returns false.
    l.refresh();
    l.locate(QStringLiteral("IDRATA"), idRata);
    return l.currentRow() >= 0 && l.value(QStringLiteral("PAGATA")).toString() == pagata;
}

reports::Report ReceivablesController::printReport() const
{
    using reports::ColumnKind;
    reports::ListOptions o;
    o.title = QStringLiteral("Scadenze Clienti");
    o.margin = 12;
    o.columns = {{QStringLiteral("N. Rata"), 14, ColumnKind::Integer},
                 {QStringLiteral("Data Rata"), 20, ColumnKind::Date},
                 {QStringLiteral("Cod. Pag."), 22},
                 {QStringLiteral("Pag."), 10},
                 {QStringLiteral("Totale Rata \u20AC"), 24, ColumnKind::Amount},
                 {QStringLiteral("Data Fattura"), 20, ColumnKind::Date},
                 {QStringLiteral("Cliente"), 60},
                 {QStringLiteral("IDRATA"), 16, ColumnKind::Integer},
                 {QStringLiteral("IDGIORNALE"), 18, ColumnKind::Integer},
                 {QStringLiteral("TIPO"), 10},
                 {QStringLiteral("DATAPAGAMENTO"), 24, ColumnKind::Date},
                 {QStringLiteral("CODICEPD"), 22},
                 {QStringLiteral("NUMERO"), 16, ColumnKind::Integer}};
    o.narrowColumn = 6;
    std::vector<std::vector<reports::SheetValue>> rows;
    Dataset &l = *m_list;
    if (l.isOpen()) {
        // fetchAll makes every matching row print, not only those fetched so far. With the list
        // closed, the report has no rows.
        l.fetchAll();
        // Null integers and dates become empty cells instead of 0 or an invalid date.
        const auto integer = [&l](int r, const char *f) -> reports::SheetValue {
            const Value v = l.value(r, QString::fromLatin1(f));
            if (v.isNull())
                return std::monostate{};
            return v.toInt();
        };
        const auto date = [&l](int r, const char *f) -> reports::SheetValue {
            const Value v = l.value(r, QString::fromLatin1(f));
            if (v.isNull())
                return std::monostate{};
            return v.toDate();
        };
        const auto text = [&l](int r, const char *f) -> reports::SheetValue {
            return l.value(r, QString::fromLatin1(f)).toString();
        };
        // The thirteen values follow o.columns in order. A column added there needs its value
        // here.
        for (int r = 0; r < l.rowCount(); ++r)
            rows.push_back({integer(r, "NUMRATA"), date(r, "DATARATA"), text(r, "CODICEPAGAMENTO"), text(r, "PAGATA"),
                            l.value(r, QStringLiteral("VALORERATA")).toMoney(), date(r, "DATAFAT"), text(r, "RAGNOM"),
                            integer(r, "IDRATA"), integer(r, "IDGIORNALE"), text(r, "TIPO"), date(r, "DATAPAGAMENTO"),
                            text(r, "CODICEPD"), integer(r, "NUMERO")});
    }
    reports::Report report = reports::listReport(o, std::move(rows));
    // The A4 landscape setup with these margins is set on the report listReport returned.
    reports::PageSetup setup = reports::PageSetup::a4Landscape().withMargins(12, 12, 12, 15);
    report.setPageSetup(setup);
    return report;
}

} // namespace versatio::invoicing

#include "fees/notes/FeeGrids.h"

#include "ui/CurrentRowSync.h"

#include <QHeaderView>
#include <QTableView>

namespace versatio::fees {

using ui::GridColumn;

namespace {

const QString kAmount = QStringLiteral("###,###,##0.00");
const QString kPrice = QStringLiteral("###,##0.0000");
const QString kQuantity = QStringLiteral("###,##0.##");
const QString kRate = QStringLiteral("0.00");

GridColumn column(const char *field, const char *title, int width, const QString &format = {})
{
    GridColumn c(QString::fromLatin1(field), QString::fromUtf8(title));
    if (!format.isEmpty())
        c.formatted(format);
    return c.sized(width);
}

} // namespace

std::vector<GridColumn> feeLineColumns()
{
    return {column("DATACOMPENSO", "Data", 75),
            column("COGNOM", "Soggetto", 150),
            column("TIPOSOGGETTO", "Tipo Sog.", 80),
            column("NUMEROORDINE", "Num. Ordine", 125),
            column("NUMEROELEMENTO", "Lavoro", 45),
            column("RIVALSAPERC", "Rivalsa", 50, kRate),
            column("ALIQUOTA", "ALIQUOTA", 60, kRate),
            column("IVAINPS", "IVA o Rit. Acc.", 85, kAmount),
            column("TOTALE", "Totale", 70, kAmount),
            column("ELEMENTOUM", "UM", 60),
            column("QUANTITA", "Quantità", 60, kQuantity),
            column("PREZZO", "Prezzo", 65, kPrice),
            column("IMPONIBILE", "Imponibile", 75, kAmount),
            column("CATEGORIA", "Categoria Fiscale", 120),
            column("TIPOCOMPENSO", "Tipo Compenso", 110),
            column("STATOPAGAMENTO", "Pagato", 50),
            column("DATAPAGAMENTO", "Pagato il", 75),
            column("STATOGENERATO", "Doc.", 40),
            column("NUMERODOC", "Num. Doc.", 65),
            column("DATADOC", "Data Doc.", 75)};
}

std::vector<GridColumn> documentLineColumns()
{
    std::vector<GridColumn> columns = feeLineColumns();
    columns.insert(columns.begin() + 5, column("DESCRIZIONE", "DESCRIZIONE", 200));
    return columns;
}

std::vector<GridColumn> feeDocumentColumns()
{
    return {column("NUMFATTSOGG", "Num. Fatt. Fornitore", 110),
            column("DATAFATTSOGG", "Data Fatt. Fornitore", 110),
            column("DATACOMPENSO", "Data", 75),
            column("NUMEROCOMPENSO", "Numero", 55),
            column("COGNOM", "Soggetto", 160),
            column("TIPOSOGGETTO", "Tipo Sog.", 80),
            column("TOTALELAVORI", "Tot. Lavori", 80, kAmount),
            column("RIVALSA", "Contr. Prev.", 75, kAmount),
            column("IMPONIBILE", "Imponibile", 80, kAmount),
            column("ALIQUOTAIVA", "ALIQUOTAIVA", 75, kRate),
            column("IVA", "IVA", 70, kAmount),
            column("INPS", "Rit. Acconto", 75, kAmount),
            column("TOTALE", "Totale", 80, kAmount),
            column("CATEGORIA", "Categoria Fiscale", 120),
            column("TIPOCOMPENSO", "Tipo Compenso", 110),
            column("STATOPAGAMENTO", "Pagato", 50),
            column("DATAPAGAMENTO", "Pagato il", 75)};
}

std::vector<GridColumn> cardFeeLineColumns()
{
    return {column("COGNOM", "Soggetto", 140),
            column("TIPOSOGGETTO", "Tipo Sog.", 80),
            column("DESCRIZIONE", "DESCRIZIONE", 180),
            column("RIVALSAPERC", "Rivalsa", 50, kRate),
            column("ALIQUOTA", "ALIQUOTA", 60, kRate),
            column("IVAINPS", "IVA o Rit. Acconto", 100, kAmount),
            column("ELEMENTOUM", "UM", 60),
            column("QUANTITA", "Quantità", 60, kQuantity),
            column("PREZZO", "Prezzo", 65, kPrice),
            column("TOTALE", "Totale", 70, kAmount),
            column("IMPONIBILE", "Imponibile", 75, kAmount),
            column("CATEGORIA", "Categoria Fiscale", 120),
            column("TIPOCOMPENSO", "TIPOCOMPENSO", 110)};
}

void setupFeeGrid(QTableView *view, ui::DatasetModel *model, const QString &stateField)
{
    model->setReadOnly(true);
    const int stateColumn = stateField.isEmpty() ? -1 : model->columnOf(stateField);
    model->setStyleFunction([model, stateColumn](int row, int column, bool current) {
        ui::CellStyle s;
        if (column == stateColumn) {
            if (model->dataset().value(row, model->gridColumn(column).field).toString() == QLatin1String("SI")) {
                s.background = QColor(144, 238, 144);
            } else {
                s.background = QColor(Qt::red);
                s.foreground = QColor(Qt::white);
            }
        } else if (current) {
            s.background = QColor(173, 216, 230);
        }
        return s;
    });
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    new ui::CurrentRowSync(view, model);
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->gridColumn(c).width > 0)
            view->setColumnWidth(c, model->gridColumn(c).width);
}

} // namespace versatio::fees

/*
 * Defines the column layouts of the fee line, document line, fee document and per-card fee line
 * grids. It also prepares a QTableView over a DatasetModel so the grid is read-only, selects whole
 * rows and is coloured by an optional state column. Each layout is a list of GridColumn built by
 * column(), and setupFeeGrid reads the widths back from the model's grid columns.
 */
#include "fees/notes/FeeGrids.h"

#include "ui/CurrentRowSync.h"

#include <QHeaderView>
#include <QTableView>

namespace versatio::fees {

using ui::GridColumn;

namespace {

// Display patterns shared by every layout, so amounts, prices, quantities and rates look alike
// across grids.
const QString kAmount = QStringLiteral("###,###,##0.00");
const QString kPrice = QStringLiteral("###,##0.0000");
const QString kQuantity = QStringLiteral("###,##0.##");
const QString kRate = QStringLiteral("0.00");

GridColumn column(const char *field, const char *title, int width, const QString &format = {})
{
    // Field names are read as Latin-1 and titles as UTF-8, so titles like "Quantità" keep their
    // accent; an empty format leaves the column unformatted.
    GridColumn c(QString::fromLatin1(field), QString::fromUtf8(title));
    if (!format.isEmpty())
        c.formatted(format);
    return c.sized(width);
}

} // namespace

std::vector<GridColumn> feeLineColumns()
{
    return {column("DATACOMPENSO", "Data", 82),
            column("COGNOM", "Soggetto", 150),
            column("TIPOSOGGETTO", "Tipo Sog.", 92),
            column("NUMEROORDINE", "Num. Ordine", 145),
            column("NUMEROELEMENTO", "Lavoro", 52),
            column("RIVALSAPERC", "Rivalsa", 58, kRate),
            column("ALIQUOTA", "ALIQUOTA", 72, kRate),
            column("IVAINPS", "IVA o Rit. Acc.", 102, kAmount),
            column("TOTALE", "Totale", 70, kAmount),
            column("ELEMENTOUM", "UM", 60),
            column("QUANTITA", "Quantità", 60, kQuantity),
            column("PREZZO", "Prezzo", 65, kPrice),
            column("IMPONIBILE", "Imponibile", 75, kAmount),
            column("CATEGORIA", "Categoria Fiscale", 140),
            column("TIPOCOMPENSO", "Tipo Compenso", 110),
            column("STATOPAGAMENTO", "Pagato", 50),
            column("DATAPAGAMENTO", "Pagato il", 82),
            column("STATOGENERATO", "Doc.", 40),
            column("NUMERODOC", "Num. Doc.", 65),
            column("DATADOC", "Data Doc.", 82)};
}

std::vector<GridColumn> documentLineColumns()
{
    std::vector<GridColumn> columns = feeLineColumns();
    // Index 5 puts DESCRIZIONE right after NUMEROELEMENTO ("Lavoro") and before RIVALSAPERC.
    columns.insert(columns.begin() + 5, column("DESCRIZIONE", "DESCRIZIONE", 260));
    return columns;
}

std::vector<GridColumn> feeDocumentColumns()
{
    return {column("NUMFATTSOGG", "Num. Fatt. Fornitore", 132),
            column("DATAFATTSOGG", "Data Fatt. Fornitore", 132),
            column("DATACOMPENSO", "Data", 82),
            column("NUMEROCOMPENSO", "Numero", 60),
            column("COGNOM", "Soggetto", 160),
            column("TIPOSOGGETTO", "Tipo Sog.", 92),
            column("TOTALELAVORI", "Tot. Lavori", 80, kAmount),
            column("RIVALSA", "Contr. Prev.", 85, kAmount),
            column("IMPONIBILE", "Imponibile", 80, kAmount),
            column("ALIQUOTAIVA", "ALIQUOTAIVA", 92, kRate),
            column("IVA", "IVA", 70, kAmount),
            column("INPS", "Rit. Acconto", 88, kAmount),
            column("TOTALE", "Totale", 80, kAmount),
            column("CATEGORIA", "Categoria Fiscale", 140),
            column("TIPOCOMPENSO", "Tipo Compenso", 110),
            column("STATOPAGAMENTO", "Pagato", 50),
            column("DATAPAGAMENTO", "Pagato il", 82)};
}

std::vector<GridColumn> cardFeeLineColumns()
{
    return {column("COGNOM", "Soggetto", 140),
            column("TIPOSOGGETTO", "Tipo Sog.", 92),
            column("DESCRIZIONE", "DESCRIZIONE", 220),
            column("RIVALSAPERC", "Rivalsa", 58, kRate),
            column("ALIQUOTA", "ALIQUOTA", 72, kRate),
            column("IVAINPS", "IVA o Rit. Acconto", 115, kAmount),
            column("ELEMENTOUM", "UM", 60),
            column("QUANTITA", "Quantità", 60, kQuantity),
            column("PREZZO", "Prezzo", 65, kPrice),
            column("TOTALE", "Totale", 70, kAmount),
            column("IMPONIBILE", "Imponibile", 75, kAmount),
            column("CATEGORIA", "Categoria Fiscale", 140),
            column("TIPOCOMPENSO", "TIPOCOMPENSO", 110)};
}

void setupFeeGrid(QTableView *view, ui::DatasetModel *model, const QString &stateField)
{
    // Editing is shut off on the model here and again on the view by NoEditTriggers.
    model->setReadOnly(true);
    // With no state field the index is -1, which matches no column, so only the current-row colour
    // applies.
    const int stateColumn = stateField.isEmpty() ? -1 : model->columnOf(stateField);
    model->setStyleFunction([model, stateColumn](int row, int column, bool current) {
        ui::CellStyle s;
        // The state colour wins over the current-row colour, so the state cell keeps it on the
        // current row. Only the exact text "SI" is light green; anything else, NULL included since
        // it reads as empty text, is red with white text.
        if (column == stateColumn) {
            // The value comes from the dataset by the grid column's field, not from the model's
            // display data.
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
    // Widths are applied after setModel, once the view has its columns; a column whose width is 0
    // or less keeps the view's default.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->gridColumn(c).width > 0)
            view->setColumnWidth(c, model->gridColumn(c).width);
}

} // namespace versatio::fees

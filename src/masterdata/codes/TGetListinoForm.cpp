/*
 * Builds a dialog that lists a customer's price rows with one column per rate, and turns a single
 * cell click into a pick recorded by PricePicker. The picker supplies the rows, records picks by
 * row and field, and reloads whenever the PriceListChooser placed above the grid changes list. A
 * double click accepts the dialog only when the picker takes that cell.
 */
#include "masterdata/codes/TGetListinoForm.h"

#include "app/TData.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "masterdata/codes/PriceListChooser.h"
#include "masterdata/codes/PriceLists.h"
#include "ui/DatasetModel.h"

#include <QTableView>
#include <QVBoxLayout>

namespace versatio::masterdata {

namespace {

// Three fixed text columns come first, then one formatted, centred column for each rate that
// rateColumns returns.
std::vector<ui::GridColumn> pickerColumns()
{
    std::vector<ui::GridColumn> columns{
        ui::GridColumn(QStringLiteral("LINGUASOURCE"), QStringLiteral("Lingua Source")).sized(120),
        ui::GridColumn(QStringLiteral("LINGUATARGET"), QStringLiteral("Lingua Target")).sized(120),
        ui::GridColumn(QStringLiteral("ELEMENTO"), QStringLiteral("Elemento")).sized(110),
    };
    for (const RateColumn &c : rateColumns(QStringLiteral("Repetition")))
        columns.push_back(ui::GridColumn(QString::fromLatin1(c.field), c.title)
                              .formatted(QString::fromLatin1(kRatePattern))
                              .centred()
                              .sized(118));
    return columns;
}

} // namespace

TGetListinoForm::TGetListinoForm(app::TData &dataModule, int idCliente, QWidget *parent)
    : TGetListinoForm(std::make_unique<PricePicker>(dataModule, idCliente), dataModule, parent)
{
}

// picker->rows() is read from the parameter while it still owns the picker; m_picker takes
// ownership only after the base has been built.
TGetListinoForm::TGetListinoForm(std::unique_ptr<PricePicker> picker, app::TData &dataModule, QWidget *parent)
    : ListChoiceDialog(QStringLiteral("Listino di Default Clienti"), picker->rows(), pickerColumns(), parent),
      m_picker(std::move(picker))
{
    setObjectName(QStringLiteral("TGetListinoForm"));
    // Selects single cells, because a pick is one rate cell and not a whole row.
    list()->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(list(), &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_picker->pickCell(index.row(), model()->gridColumn(index.column()).field);
    });
    // Removes every doubleClicked connection from the list to this dialog, so the handler below is
    // the only one, and it accepts only a cell that pickCell takes.
    disconnect(list(), &QTableView::doubleClicked, this, nullptr);
    connect(list(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_picker->pickCell(index.row(), model()->gridColumn(index.column()).field))
            accept();
    });
    m_chooser = new PriceListChooser(dataModule, this);
    mainLayout()->insertWidget(0, m_chooser);
    // Each change of list re-reads the picker's rows.
    connect(m_chooser, &PriceListChooser::currentListChanged, this, [this] { m_picker->reload(); });
}

TGetListinoForm::~TGetListinoForm()
{
    delete model();
}

} // namespace versatio::masterdata

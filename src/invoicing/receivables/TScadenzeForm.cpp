/*
 * Builds the customer installments window: a criteria group, a read-only grid over the
 * controller's list dataset, and a bar of action buttons. The form only gathers criteria and
 * forwards work to ReceivablesController. "Visualizza" hands filter() to show(), the pay and
 * cancel buttons call pay() and cancelPayment(), and "Stampa" previews printReport(). The grid's
 * current row and the list's current row follow each other through two connections. Ticking either
 * filter box unchecks both presets, and the two presets uncheck each other, but pressing a preset
 * leaves the filter boxes as they are.
 */
#include "invoicing/receivables/TScadenzeForm.h"

#include "app/Pickers.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "reports/PreviewWindow.h"
#include "ui/DatasetModel.h"
#include "ui/LookupComboBox.h"
#include "ui/SearchPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::invoicing {

using db::Dataset;
using db::Value;

namespace {

// kPaid colours a PAGATA cell holding "S"; kSelected colours every other cell of the grid's
// current row.
const QColor kPaid(215, 255, 174);
const QColor kSelected(223, 223, 255);

// Returns a read-only dataset on `tr` with the given name and select, owned by the caller and not
// yet opened.
std::unique_ptr<Dataset> readOnlyList(db::Transaction &tr, const QString &name, const QString &select)
{
    auto d = std::make_unique<Dataset>(tr, name);
    d->setSelectSql(select);
    d->setReadOnly(true);
    return d;
}

} // namespace

TScadenzeForm::TScadenzeForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : app::TTemplateForm(QStringLiteral(" Gestione Scadenze Clienti"), parent),
      m_controller(std::make_unique<ReceivablesController>(dataModule, prompter))
{
    setObjectName(QStringLiteral("TScadenzeForm"));
    setWindowTitle(QStringLiteral("Gestione Scadenze Clienti"));
    // The payment-terms list and the customer picker both work on the "ClientiTR" transaction.
    db::Transaction &clientiTR = dataModule.transaction(QStringLiteral("ClientiTR"));
    m_termsList = readOnlyList(clientiTR, QStringLiteral("PagamentiScadenze"),
                               QStringLiteral("SELECT CODICEPAGAMENTO, DESCRIZIONE FROM PAGAMENTI ORDER BY "
                                              "CODICEPAGAMENTO"));
    // The list is opened here, before the terms combo below is bound to it.
    m_termsList->open();

    auto *criteria = new QGroupBox(QStringLiteral("Criteri"), this);
    auto *g = new QGridLayout(criteria);
    g->addWidget(new QLabel(QStringLiteral("Stato Pagamento:"), criteria), 0, 0);
    m_state = new QComboBox(criteria);
    m_state->setObjectName(QStringLiteral("StatoPagamento"));
    // The order of these items matters: filter() casts the current index straight to
    // ReceivablesFilter::State, so 0, 1 and 2 must match that enum's order.
    m_state->addItems({QStringLiteral("NON Pagata"), QStringLiteral("Pagata"), QStringLiteral("Tutte")});
    g->addWidget(m_state, 0, 1);
    m_byCustomer = new QCheckBox(QStringLiteral("Filtra per Cliente:"), criteria);
    m_byCustomer->setObjectName(QStringLiteral("FiltraCliente"));
    g->addWidget(m_byCustomer, 1, 0);
    m_customer = new ui::SearchPicker(criteria);
    m_customer->setObjectName(QStringLiteral("Cliente"));
    ui::PickerSource customers = app::customerPicker();
    // The picker shows only these two columns of the customer source.
    customers.shown = {QStringLiteral("RAGIONE"), QStringLiteral("NOME")};
    m_customer->setSource(clientiTR, customers);
    m_customer->setMinimumWidth(320);
    g->addWidget(m_customer, 1, 1);
    m_byTerms = new QCheckBox(QStringLiteral("Filtra per Pagam.:"), criteria);
    m_byTerms->setObjectName(QStringLiteral("FiltraPagamento"));
    g->addWidget(m_byTerms, 2, 0);
    m_terms = new ui::LookupComboBox(criteria);
    m_terms->setObjectName(QStringLiteral("Pagamento"));
    // CODICEPAGAMENTO serves as both the key and the shown text, so the combo lists codes, not
    // descriptions.
    m_terms->setLookup(m_termsList.get(), QStringLiteral("CODICEPAGAMENTO"), QStringLiteral("CODICEPAGAMENTO"));
    g->addWidget(m_terms, 2, 1);
    m_ribaPreset = new QPushButton(QStringLiteral("Tutte le RI.BA. NON PAGATE"), criteria);
    m_ribaPreset->setObjectName(QStringLiteral("PresetRiba"));
    m_otherPreset = new QPushButton(QStringLiteral("Tutte NON RI.BA. NON PAGATE"), criteria);
    m_otherPreset->setObjectName(QStringLiteral("PresetNonRiba"));
    // Checkable, so each preset stays pressed until it is toggled off; filter() reads that state.
    for (QPushButton *b : {m_ribaPreset, m_otherPreset})
        b->setCheckable(true);
    g->addWidget(m_ribaPreset, 0, 2);
    g->addWidget(m_otherPreset, 1, 2);
    auto *visualizza = new QPushButton(QStringLiteral("Visualizza"), criteria);
    visualizza->setObjectName(QStringLiteral("Visualizza"));
    g->addWidget(visualizza, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Data pagamento:"), criteria), 0, 3);
    // Starts on today's date; "Paga Rata" passes whatever date it holds to the controller.
    m_paymentDate = new QDateEdit(QDate::currentDate(), criteria);
    m_paymentDate->setObjectName(QStringLiteral("DataPagamento"));
    m_paymentDate->setCalendarPopup(true);
    m_paymentDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(m_paymentDate, 0, 4);
    // The stretch on the empty sixth column keeps the criteria packed to the left.
    g->setColumnStretch(5, 1);
    body()->addWidget(criteria);

    auto *model = new ui::DatasetModel(
        m_controller->list(),
        {ui::GridColumn(QStringLiteral("NUMRATA"), QStringLiteral("N.")).sized(40),
         ui::GridColumn(QStringLiteral("DATARATA"), QStringLiteral("Data Scadenza")).sized(110),
         ui::GridColumn(QStringLiteral("DATAPAGAMENTO"), QStringLiteral("Pagata il...")).sized(100),
         ui::GridColumn(QStringLiteral("CODICEPAGAMENTO"), QStringLiteral("Cod. Pagamento")).sized(120),
         ui::GridColumn(QStringLiteral("PAGATA")).centred().sized(65),
         ui::GridColumn(QStringLiteral("VALORERATA"), QStringLiteral("Totale Rata"))
             .formatted(QStringLiteral("###,###,###,##0.00"))
             .sized(110),
         ui::GridColumn(QStringLiteral("NUMERO")).sized(80),
         ui::GridColumn(QStringLiteral("DATAFAT"), QStringLiteral("Data Fatt.")).sized(100),
         ui::GridColumn(QStringLiteral("RAGNOM"), QStringLiteral("Cliente"))},
        this);
    model->setReadOnly(true);
    const int paidColumn = model->columnOf(QStringLiteral("PAGATA"));
    // Each cell is black text on white, or on kSelected in the current row. The PAGATA column
    // overrides this: "S" turns light green, and "N" turns red with white text. Any other value
    // keeps the row colours. paidColumn is found once and captured by value.
    model->setStyleFunction([model, paidColumn](int row, int column, bool current) {
        ui::CellStyle s;
        s.foreground = QColor(Qt::black);
        s.background = current ? kSelected : QColor(Qt::white);
        if (column == paidColumn) {
            const QString paid = model->dataset().value(row, QStringLiteral("PAGATA")).toString();
            if (paid == QLatin1String("S")) {
                s.background = kPaid;
            } else if (paid == QLatin1String("N")) {
                s.background = QColor(Qt::red);
                s.foreground = QColor(Qt::white);
            }
        }
        return s;
    });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GrigliaScadenze"));
    m_grid->setModel(model);
    // The current row is coloured by the model, not by a selection, so that
    // its PAGATA cell keeps its own colour.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // Each row is the font height plus 8 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    // Only columns with a positive width are sized. The customer column has none and takes what is
    // left through the stretched last section.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->gridColumn(c).width > 0)
            m_grid->setColumnWidth(c, model->gridColumn(c).width);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The grid's current row and the list's, both ways, without selecting.
    Dataset &list = m_controller->list();
    // These two links guard against looping: each moves only when the rows differ. Clicking row 3
    // moves the list to 3, and the list's currentChanged(3) then finds the grid already on 3 and
    // stops.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&list](const QModelIndex &current) {
                if (current.isValid() && list.isOpen() && current.row() != list.currentRow())
                    list.moveTo(current.row());
            });
    // NoUpdate moves the current index without selecting, and the range check ignores rows the
    // model does not have.
    connect(&list, &Dataset::currentChanged, this, [this, model](int row) {
        if (row >= 0 && row < model->rowCount() && m_grid->currentIndex().row() != row)
            m_grid->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
    });
    body()->addWidget(m_grid, 1);

    auto *bar = new QHBoxLayout;
    // Each button's object name is its caption without spaces ("PagaRata", "AnnullaPagamento",
    // "Stampa"), and the connections below look the buttons up by those names.
    for (const char *caption : {"Paga Rata", "Annulla Pagamento", "Stampa"}) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(caption).remove(QLatin1Char(' ')));
        bar->addWidget(b);
    }
    bar->addStretch();
    body()->addLayout(bar);

    // Ticking the customer filter clears both presets, and unticking clears nothing. Either way
    // the picker's enabled state follows the box.
    connect(m_byCustomer, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            m_ribaPreset->setChecked(false);
            m_otherPreset->setChecked(false);
        }
        criteriaChanged();
    });
    connect(m_byTerms, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            m_ribaPreset->setChecked(false);
            m_otherPreset->setChecked(false);
        }
        criteriaChanged();
    });
    // The presets only exclude each other. Pressing one after ticking a filter leaves both active,
    // and filter() then sends both.
    connect(m_ribaPreset, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            m_otherPreset->setChecked(false);
    });
    connect(m_otherPreset, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            m_ribaPreset->setChecked(false);
    });
    connect(visualizza, &QPushButton::clicked, this, [this] { m_controller->show(filter()); });
    connect(button(QStringLiteral("PagaRata")), &QPushButton::clicked, this,
            [this] { m_controller->pay(m_paymentDate->date()); });
    connect(button(QStringLiteral("AnnullaPagamento")), &QPushButton::clicked, this,
            [this] { m_controller->cancelPayment(); });
    connect(button(QStringLiteral("Stampa")), &QPushButton::clicked, this, [this] { print(); });
    // Sets the initial enabled state, because the boxes start unticked and emit no toggled signal.
    criteriaChanged();
    resize(1180, 720);
}

TScadenzeForm::~TScadenzeForm() = default;

// Finds a child button by object name; findChild returns nullptr when none matches.
QPushButton *TScadenzeForm::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

void TScadenzeForm::criteriaChanged()
{
    // Unticked, a list is grey and out of reach.
    m_customer->setEnabled(m_byCustomer->isChecked());
    m_terms->setEnabled(m_byTerms->isChecked());
}

ReceivablesFilter TScadenzeForm::filter() const
{
    ReceivablesFilter f;
    f.state = static_cast<ReceivablesFilter::State>(m_state->currentIndex());
    if (m_byCustomer->isChecked())
        f.idCliente = m_customer->currentKey().isNull() ? -1 : m_customer->currentKey().toInt();
    if (m_byTerms->isChecked())
        f.codicePagamento = m_terms->currentKey().toString();
    // The RI.BA. preset wins if both were pressed, though their toggles keep only one checked.
    if (m_ribaPreset->isChecked())
        f.preset = ReceivablesFilter::Preset::UnpaidBankReceipts;
    else if (m_otherPreset->isChecked())
        f.preset = ReceivablesFilter::Preset::UnpaidOthers;
    return f;
}

void TScadenzeForm::print()
{
    // The preview is modal; exec() returns only when it closes, and the window is destroyed with
    // this scope.
    reports::PreviewWindow preview(m_controller->printReport(), this);
    preview.exec();
}

} // namespace versatio::invoicing

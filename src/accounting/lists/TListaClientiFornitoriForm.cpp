/*
 * Builds the dialog for the annual customer and supplier list: a year spin box, two action
 * buttons, a read-only grid over the controller's purchases dataset and an exit button. The spin
 * box pushes each new year into the controller and rebuilds the generate button's caption from it,
 * so both actions always use the year shown. GeneraLista reads under a wait cursor and only then
 * asks where to save. GeneraListaAcquisto fills the purchases dataset under a wait cursor and then
 * shows or hides the "Nessun risultato" label.
 */
#include "accounting/lists/TListaClientiFornitoriForm.h"

#include "accounting/lists/ListaClientiFornitoriController.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::accounting {

namespace {

// The wait cursor while the registers are read.
class Busy {
public:
    // Sets an override cursor when built and restores it when destroyed, so the cursor comes back
    // even when the wrapped call throws; copying is deleted so one push is never restored twice.
    Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QApplication::restoreOverrideCursor(); }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;
};

} // namespace

// The controller is made in the initialiser list, before any widget, because the spin box value,
// the button caption and the grid model all read from it.
TListaClientiFornitoriForm::TListaClientiFornitoriForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_controller(std::make_unique<ListaClientiFornitoriController>(dataModule, prompter))
{
    setObjectName(QStringLiteral("TListaClientiFornitoriForm"));
    setWindowTitle(QStringLiteral("Elenchi Clienti - Fornitori"));
    resize(900, 600);

    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Anno:"), this));
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("Anno"));
    // The range ends one year after the current year, computed each time the dialog is built.
    m_year->setRange(2000, QDate::currentDate().year() + 1);
    // Set before the valueChanged connection further down, so this first value does not call back
    // into the controller.
    m_year->setValue(m_controller->year());
    // Wide enough for five digit characters plus a 40-pixel margin.
    m_year->setMinimumWidth(m_year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
    top->addWidget(m_year);
    m_generate = new QPushButton(m_controller->generateCaption(), this);
    m_generate->setObjectName(QStringLiteral("GeneraLista"));
    top->addWidget(m_generate);
    auto *purchases = new QPushButton(QStringLiteral("Genera Lista Acquisto"), this);
    purchases->setObjectName(QStringLiteral("GeneraListaAcquisto"));
    top->addWidget(purchases);
    top->addStretch();
    v->addLayout(top);

    m_grid = new QTableView(this);
    // Each GridColumn names a field of the purchases dataset and its header; the two amounts use
    // the thousands-grouped two-decimal format.
    auto *model = new ui::DatasetModel(
        m_controller->purchases(),
        {ui::GridColumn(QStringLiteral("CODICESOGGETTO"), QStringLiteral("Codice Soggetto")).sized(130),
         ui::GridColumn(QStringLiteral("DF"), QStringLiteral("Partita IVA")).sized(150),
         ui::GridColumn(QStringLiteral("CODICEIVA"), QStringLiteral("Codice IVA")).sized(110),
         ui::GridColumn(QStringLiteral("TOTIMPONIBILE"), QStringLiteral("Imponibile"))
             .formatted(QStringLiteral("###,###,##0.00"))
             .sized(150),
         ui::GridColumn(QStringLiteral("TOTIVA"), QStringLiteral("IVA")).formatted(QStringLiteral("###,###,##0.00"))},
        m_grid);
    // Read-only in the model and, further down, in the view's edit triggers too.
    model->setReadOnly(true);
    m_grid->setModel(model);
    // Only columns given a width with sized() are set; the last column, IVA, has none and is
    // widened by the stretched last header section instead.
    for (int i = 0; i < model->columnCount(); ++i)
        if (model->gridColumn(i).width > 0)
            m_grid->setColumnWidth(i, model->gridColumn(i).width);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(m_grid, 1);
    m_empty = new QLabel(QStringLiteral("Nessun risultato"), this);
    m_empty->setObjectName(QStringLiteral("NessunRisultato"));
    m_empty->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
    m_empty->hide();
    v->addWidget(m_empty);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *esci = new QPushButton(QStringLiteral("Esci"), this);
    esci->setObjectName(QStringLiteral("Esci"));
    bottom->addWidget(esci);
    v->addLayout(bottom);

    // qOverload picks the int form of valueChanged; the controller is updated first so the caption
    // is built from the new year.
    connect(m_year, qOverload<int>(&QSpinBox::valueChanged), this, [this](int year) {
        m_controller->setYear(year);
        m_generate->setText(m_controller->generateCaption());
    });
    connect(m_generate, &QPushButton::clicked, this, &TListaClientiFornitoriForm::GeneraLista);
    connect(purchases, &QPushButton::clicked, this, &TListaClientiFornitoriForm::GeneraListaAcquisto);
    // Esci only closes the dialog; nothing is saved or undone here.
    connect(esci, &QPushButton::clicked, this, &QDialog::accept);
}

TListaClientiFornitoriForm::~TListaClientiFornitoriForm() = default;

void TListaClientiFornitoriForm::GeneraLista()
{
    // Declared outside the block because the Busy scope has to end before the save step; saveList
    // runs only when readList returned true, and its result is not used.
    bool read = false;
    {
        Busy busy;
        read = m_controller->readList();
    }
    // The file dialog comes without the wait cursor.
    if (read)
        m_controller->saveList();
}

void TListaClientiFornitoriForm::GeneraListaAcquisto()
{
    {
        Busy busy;
        // The result is not used; the label below is decided from the dataset state alone.
        m_controller->showPurchaseList();
    }
    // The label shows only when the dataset is open and has no rows; a search that left it closed
    // shows no label.
    m_empty->setVisible(m_controller->purchases().isOpen() && m_controller->purchases().isEmpty());
}

} // namespace versatio::accounting

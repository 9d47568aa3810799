/*
 * Lays out the payables window on top of a PayablesController: a search box whose check boxes and
 * fields become PayablesCriteria, an editable grid over the controller's dataset with the paid
 * column coloured by state, and a row of buttons for new, edit, delete, save, cancel, pay and
 * unpay. Searches and payments go through the controller, row editing through its
 * RegisterController. Buttons are kept by object name in m_buttons; updateButtons, run on each
 * state change and reset of the dataset, swaps the browse buttons for Salva and Annulla while a
 * row is being edited and disables Cerca meanwhile.
 */
#include "accounting/payables/TScadenzeSempliciForm.h"

#include "accounting/payables/PayablesController.h"
#include "db/Dataset.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetDelegate.h"
#include "ui/DatasetModel.h"
#include "ui/RegisterController.h"
#include "ui/UpperCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::accounting {

using db::Dataset;
using ui::GridColumn;

namespace {

// Background of the paid column when PAGATO is SI.
const QColor kPaid(215, 255, 174);
// Background of every other cell on the current row.
const QColor kSelected(223, 223, 255);
// Style of a criterion field whose check box is off.
const QString kOffField = QStringLiteral("background-color: rgb(192, 192, 192);");

} // namespace

// The search, grid and buttons all sit on one page of a tab widget placed in the template's body.
TScadenzeSempliciForm::TScadenzeSempliciForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : app::TTemplateForm(QStringLiteral(" GESTIONE SCADENZE PASSIVE"), parent),
      m_controller(std::make_unique<PayablesController>(dataModule, prompter))
{
    setObjectName(QStringLiteral("TScadenzeSempliciForm"));
    setWindowTitle(QStringLiteral("Scadenze Passive"));
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Scadenze Passive"));
    body()->addWidget(tabs);
    auto *v = new QVBoxLayout(page);

    // ---- criteria
    auto *criteriaBox = new QGroupBox(QStringLiteral("Ricerca"), page);
    auto *g = new QGridLayout(criteriaBox);
    m_all = new QCheckBox(QStringLiteral("Visualizza tutti"), criteriaBox);
    m_all->setObjectName(QStringLiteral("VisualizzaTutti"));
    // Starts ticked, matching the default of PayablesCriteria, so the first Cerca lists every row
    // of the chosen state.
    m_all->setChecked(true);
    m_byDates = new QCheckBox(QStringLiteral("Data documento dal:"), criteriaBox);
    m_byDates->setObjectName(QStringLiteral("PerData"));
    m_first = new QLineEdit(criteriaBox);
    m_first->setObjectName(QStringLiteral("DataDal"));
    m_second = new QLineEdit(criteriaBox);
    m_second->setObjectName(QStringLiteral("DataAl"));
    for (QLineEdit *d : {m_first, m_second}) {
        // The dates are typed as three two-digit groups; payablesQuery parses them.
        d->setInputMask(QStringLiteral("99/99/99;_"));
        d->setMaximumWidth(90);
    }
    m_byParty = new QCheckBox(QStringLiteral("Soggetto:"), criteriaBox);
    m_byParty->setObjectName(QStringLiteral("PerSoggetto"));
    m_party = new QLineEdit(criteriaBox);
    m_party->setObjectName(QStringLiteral("Soggetto"));
    // The party is typed in upper case.
    ui::forceUpperCase(m_party);
    m_state = new QComboBox(criteriaBox);
    m_state->setObjectName(QStringLiteral("Stato"));
    m_state->addItems({QStringLiteral("TUTTI"), QStringLiteral("SI"), QStringLiteral("NO")});
    // Starts on NO, the same default as PayablesCriteria.
    m_state->setCurrentText(QStringLiteral("NO"));
    auto *cerca = new QPushButton(QStringLiteral("Cerca"), criteriaBox);
    cerca->setObjectName(QStringLiteral("Cerca"));
    // Kept with the other buttons so updateButtons can disable it while a row is edited.
    m_buttons.insert(QStringLiteral("Cerca"), cerca);
    g->addWidget(m_all, 0, 0);
    g->addWidget(m_byDates, 1, 0);
    g->addWidget(m_first, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("al:"), criteriaBox), 1, 2);
    g->addWidget(m_second, 1, 3);
    g->addWidget(m_byParty, 2, 0);
    g->addWidget(m_party, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Pagata:"), criteriaBox), 0, 4);
    g->addWidget(m_state, 0, 5);
    g->addWidget(cerca, 2, 5);
    g->setColumnStretch(6, 1);
    v->addWidget(criteriaBox);

    // Ticking a criterion unticks Visualizza tutti and moves focus to its field; unticking leaves
    // Visualizza tutti off, so with nothing ticked Cerca repeats the last search.
    connect(m_byDates, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            m_all->setChecked(false);
            m_first->setFocus();
        }
        criterionToggled();
    });
    connect(m_byParty, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            m_all->setChecked(false);
            m_party->setFocus();
        }
        criterionToggled();
    });
    // Clicking Visualizza tutti always leaves it ticked, unticks both criteria and clears the
    // dates; the party text is kept.
    connect(m_all, &QCheckBox::clicked, this, [this] {
        m_all->setChecked(true);
        m_byDates->setChecked(false);
        m_byParty->setChecked(false);
        m_first->clear();
        m_second->clear();
        criterionToggled();
    });
    // The result is not used; refusals and errors are shown by the controller.
    connect(cerca, &QPushButton::clicked, this, [this] { m_controller->search(criteria()); });

    // ---- the list
    Dataset &payables = m_controller->payables();
    auto *model = new ui::DatasetModel(
        payables,
        {GridColumn(QStringLiteral("DATASCADENZA"), QStringLiteral("Scade il...")).sized(90),
         GridColumn(QStringLiteral("VALORERATA"), QStringLiteral("Rata")).formatted(QStringLiteral("###,###,##0.00"),
                                                                                QStringLiteral("0.00")).sized(100),
         GridColumn(QStringLiteral("PAGATO"), QStringLiteral("Pagata")).centred().notEditable().sized(60),
         GridColumn(QStringLiteral("DATAPAGAMENTO"), QStringLiteral("Pagata il...")).notEditable().sized(90),
         GridColumn(QStringLiteral("NUMERODOC"), QStringLiteral("Numero")).sized(90),
         GridColumn(QStringLiteral("DATADOC"), QStringLiteral("Data")).sized(90),
         GridColumn(QStringLiteral("SOGGETTO"), QStringLiteral("Soggetto"))},
        page);
    // Found once here and captured by value; the dataset is captured by reference and lives in the
    // controller.
    const int paidColumn = model->columnOf(QStringLiteral("PAGATO"));
    // The paid column is coloured by the value of PAGATO, SI or NO, and any other value gets the
    // default style; every other cell uses the selection colour when `current` is true and white
    // otherwise.
    model->setStyleFunction([&payables, paidColumn](int row, int column, bool current) {
        ui::CellStyle s;
        if (column == paidColumn) {
            const QString paid = payables.value(row, QStringLiteral("PAGATO")).toString();
            if (paid == QLatin1String("SI")) {
                s.background = kPaid;
                s.foreground = QColor(Qt::black);
            } else if (paid == QLatin1String("NO")) {
                s.background = QColor(Qt::red);
                s.foreground = QColor(Qt::white);
            }
            return s;
        }
        s.background = current ? kSelected : QColor(Qt::white);
        s.foreground = QColor(Qt::black);
        return s;
    });
    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("Scadenze"));
    m_grid->setModel(model);
    // Text typed in any cell is turned to upper case.
    auto *delegate = new ui::DatasetDelegate(m_grid);
    delegate->setUpperCaseAll(true);
    m_grid->setItemDelegate(delegate);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing, double-clicking or the edit key opens an editor; PAGATO and DATAPAGAMENTO are not
    // editable, so only Paga Rata and Set Pagato NO change them.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->gridColumn(c).width > 0)
            m_grid->setColumnWidth(c, model->gridColumn(c).width);
    new ui::CurrentRowSync(m_grid, model);
    v->addWidget(m_grid, 1);

    // ---- buttons
    auto *row = new QHBoxLayout;
    // Every button is stored under its object name for updateButtons and is kept from becoming the
    // default button.
    const auto add = [this, row, page](const QString &caption, const QString &name, auto slot) {
        auto *b = new QPushButton(caption, page);
        b->setObjectName(name);
        b->setAutoDefault(false);
        m_buttons.insert(name, b);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    ui::RegisterController &rows = m_controller->rows();
    add(QStringLiteral("Nuova"), QStringLiteral("Nuova"), [this, &rows] {
        // A dataset that is closed, e.g. after a failed search, is reopened before the new row is
        // added.
        if (!m_controller->payables().isOpen())
            m_controller->payables().open();
        rows.newRow();
    });
    add(QStringLiteral("Modifica"), QStringLiteral("Modifica"), [&rows] { rows.modify(); });
    add(QStringLiteral("Elimina"), QStringLiteral("Elimina"), [&rows] { rows.remove(); });
    add(QStringLiteral("Salva"), QStringLiteral("Salva"), [this, &rows] {
        // An editor still open holds the last typed value.
        if (QWidget *editor = m_grid->indexWidget(m_grid->currentIndex()))
            emit m_grid->itemDelegate()->commitData(editor);
        // The editor's value is pushed into the model first, so the save includes it.
        rows.save();
    });
    add(QStringLiteral("Annulla"), QStringLiteral("Annulla"), [&rows] { rows.cancel(); });
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("Data pagamento:"), page));
    // The payment date starts at the day the window was built.
    m_paidOn = new QDateEdit(QDate::currentDate(), page);
    m_paidOn->setObjectName(QStringLiteral("DataPagamento"));
    m_paidOn->setCalendarPopup(true);
    m_paidOn->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    row->addWidget(m_paidOn);
    // Pays the current row on the date shown in Data pagamento.
    add(QStringLiteral("Paga Rata"), QStringLiteral("PagaRata"), [this] { m_controller->pay(m_paidOn->date()); });
    add(QStringLiteral("Set Pagato NO"), QStringLiteral("SetPagatoNO"), [this] { m_controller->setUnpaid(); });
    row->addStretch();
    v->addLayout(row);

    // Both signals rerun updateButtons, so the buttons follow every change of editing state and
    // every reload.
    connect(&payables, &Dataset::stateChanged, this, &TScadenzeSempliciForm::updateButtons);
    connect(&payables, &Dataset::rowsReset, this, &TScadenzeSempliciForm::updateButtons);
    // Greys out the criterion fields, since neither criterion starts ticked.
    criterionToggled();
    updateButtons();
    resize(1100, 700);
}

TScadenzeSempliciForm::~TScadenzeSempliciForm()
{
    // Breaks the connections to this form before the controller is destroyed, so nothing emitted
    // while the dataset is torn down reaches updateButtons.
    m_controller->payables().disconnect(this);
}

void TScadenzeSempliciForm::criterionToggled()
{
    // Each pair links a check box state to its fields: enabled with the default style when ticked,
    // disabled with the off style otherwise.
    for (auto [on, fields] : {std::pair<bool, std::vector<QLineEdit *>>{m_byDates->isChecked(), {m_first, m_second}},
                              std::pair<bool, std::vector<QLineEdit *>>{m_byParty->isChecked(), {m_party}}}) {
        for (QLineEdit *f : fields) {
            f->setEnabled(on);
            f->setStyleSheet(on ? QString() : kOffField);
        }
    }
}

void TScadenzeSempliciForm::updateButtons()
{
    const bool editing = m_controller->payables().isEditing();
    // While editing, only Salva and Annulla are visible; otherwise the five browse and payment
    // buttons are.
    for (const char *name : {"Modifica", "Elimina", "Nuova", "PagaRata", "SetPagatoNO"})
        m_buttons.value(QString::fromLatin1(name))->setVisible(!editing);
    for (const char *name : {"Salva", "Annulla"})
        m_buttons.value(QString::fromLatin1(name))->setVisible(editing);
    m_buttons.value(QStringLiteral("Cerca"))->setEnabled(!editing);
}

// The texts are passed as typed; trimming and date parsing are left to payablesQuery.
PayablesCriteria TScadenzeSempliciForm::criteria() const
{
    PayablesCriteria c;
    c.state = m_state->currentText();
    c.all = m_all->isChecked();
    c.byDates = m_byDates->isChecked();
    c.firstDate = m_first->text();
    c.secondDate = m_second->text();
    c.byParty = m_byParty->isChecked();
    c.party = m_party->text();
    return c;
}

bool TScadenzeSempliciForm::mayClose()
{
    // Whether the window may close is decided by the controller's register.
    return m_controller->mayClose();
}

} // namespace versatio::accounting

/*
 * Builds the document archive window and wires it to an ArchivioDocController that holds the
 * rules. The constructor fills the controller's services with this window's print, mail, folder
 * and self-invoice-type dialogs, and its view with focus and wait-cursor callbacks. It then lays
 * out the criteria group, the grid over the controller's shared list and the command row. Each
 * click either reads the widgets into an ArchiveCriteria or calls the controller directly. The
 * controller must exist before buildGrid, whose model reads its list, and the grid drops that
 * model in the destructor before the controller goes.
 */
#include "invoicing/archive/TArchivioDocForm.h"

#include "app/MailHandOff.h"
#include "app/Pickers.h"
#include "app/TData.h"
#include "app/WidgetProgress.h"
#include "db/Dataset.h"
#include "invoicing/print/DocumentPrinting.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetModel.h"
#include "ui/DateEditBinding.h"
#include "ui/DateField.h"
#include "ui/EmptyResultNote.h"
#include "ui/SearchPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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

namespace versatio::invoicing {

namespace {

// Fields of a criterion that is off are silver (192, 192, 192), those of one
// that is on white; the text stays readable either way.
const QString kCriteriaStyle = QStringLiteral(
    "QLineEdit:enabled, QComboBox:enabled { background: white; }"
    "QLineEdit:disabled, QComboBox:disabled { background: rgb(192, 192, 192); color: rgb(48, 48, 48); }");

// Display format of the grid's three amount columns only; the spreadsheet export sets its own
// format.
const char *const kAmount = "###,###,##0.00";

// The customers as the list shows them: name, first name, town, address.
ui::PickerSource customerListSource()
{
    // Starts from the application's customer picker source and replaces only the shown fields and
    // their separator.
    ui::PickerSource s = app::customerPicker();
    s.shown = {QStringLiteral("RAGIONE"), QStringLiteral("NOME"), QStringLiteral("CITTA"), QStringLiteral("INDIRIZZO")};
    s.separator = QStringLiteral(" ");
    return s;
}

} // namespace

// dataModule and prompter are captured by reference in the service lambdas, so both must outlive
// this window and its controller.
TArchivioDocForm::TArchivioDocForm(app::TData &dataModule, ui::Prompter &prompter, OpenDocumentFunction openDocument,
                                   QWidget *parent)
    : app::TTemplateForm(QStringLiteral(" ARCHIVIO DOCUMENTI"), parent), m_data(dataModule)
{
    setObjectName(QStringLiteral("TArchivioDocForm"));
    setWindowTitle(QStringLiteral("Archivio Documenti"));
    ArchiveServices services;
    // Print and mail dialogs get this window as their parent.
    services.print = [this, &dataModule, &prompter](const QString &mode, int id) {
        PrintDocument(dataModule, prompter, this, mode, id);
    };
    services.mail = [this, &dataModule, &prompter](int id) {
        MailDocument(dataModule, prompter, id,
                     [this, &prompter](const QString &to, const QString &file, const QString &subject,
                                       const QString &text) {
                         return app::SendMailDialog(to, file, this, subject, text, prompter);
                     });
    };
    services.chooseFolder = [this](const QString &proposed) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Cartella delle fatture elettroniche"), proposed);
    };
    // The self-invoice type chooser is built once here, from the database and this window, and
    // kept for every electronic invoice.
    services.chooseSelfInvoiceType = selfInvoiceTypeDialog(dataModule.database(), this);
    // The archive closes first; the document window then opens on its own.
    if (openDocument)
        services.openDocument = [this, open = std::move(openDocument)](int id, const QString &tipo) {
            close();
            open(id, tipo);
        };
    ArchiveView view;
    // Any other field name is ignored; only the three criteria fields can take focus.
    view.focusField = [this](const QString &field) {
        if (field == QLatin1String("DataIniziale"))
            m_dataIniziale->setFocus();
        else if (field == QLatin1String("DataFinale"))
            m_dataFinale->setFocus();
        else if (field == QLatin1String("Cliente"))
            m_customer->setFocus();
    };
    // Each busy(true) pushes one override cursor and each busy(false) pops one, so the controller
    // must pair the two calls.
    view.busy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // Made before the layout because buildGrid binds its model to m_controller->list(). When no
    // openDocument was given, services.openDocument is passed on empty.
    m_controller = std::make_unique<ArchivioDocController>(dataModule, prompter, view, std::move(services));

    // One tab page holds criteria, grid and buttons, with the grid taking the spare height.
    auto *pages = new QTabWidget(this);
    auto *page = new QWidget(pages);
    auto *v = new QVBoxLayout(page);
    v->addWidget(buildCriteria());
    v->addWidget(buildGrid(), 1);
    v->addLayout(buildButtons());
    pages->addTab(page, QStringLiteral("Fatture"));
    body()->addWidget(pages);

    // Opening: every invoice, the customer list on the current customer.
    db::Dataset &clienti = dataModule.dataset(QStringLiteral("Clienti"));
    // The picker starts on the customer current in the shared "Clienti" dataset only when that
    // dataset is open and has a current row; otherwise it has no key.
    if (clienti.isOpen() && clienti.currentRow() >= 0)
        m_customer->setCurrentKey(clienti.value(QStringLiteral("IDCLIENTE")));
    // With "all" ticked and both criteria unticked the fields start grey, and the first search
    // lists every document of the kind at index 0.
    updateCriteria();
    Cerca();
    resize(1180, 720);
}

// m_controller is destroyed right after this body, while the grid, a child widget, is deleted only
// later by the QWidget base.
TArchivioDocForm::~TArchivioDocForm()
{
    // The grid lets go of the shared list before the controller closes it.
    m_grid->setModel(nullptr);
}

QPushButton *TArchivioDocForm::button(const QString &caption) const
{
    // Buttons are looked up by object name, which buildButtons and buildCriteria set to the
    // caption; an unknown caption gives null.
    return findChild<QPushButton *>(caption);
}

QWidget *TArchivioDocForm::buildCriteria()
{
    auto *group = new QGroupBox(QStringLiteral("Criteri di ricerca"), this);
    // The stylesheet keys on enabled state, which updateCriteria sets from the ticked criteria.
    group->setStyleSheet(kCriteriaStyle);
    auto *g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("Tipo documento:"), group), 0, 0);
    m_kind = new QComboBox(group);
    m_kind->setObjectName(QStringLiteral("cbTipoFatture"));
    // The kind's text is later mapped by archiveKindTipo, so the items and that mapping must
    // agree.
    m_kind->addItems(archiveKindItems());
    m_kind->setCurrentIndex(0);
    g->addWidget(m_kind, 0, 1, 1, 2);
    m_all = new QCheckBox(QStringLiteral("Visualizza tutte le fatture"), group);
    m_all->setObjectName(QStringLiteral("VisualizzaTutte"));
    // Ticked at start to match the opening search of every document.
    m_all->setChecked(true);
    g->addWidget(m_all, 0, 3, 1, 2);

    m_byDates = new QCheckBox(QStringLiteral("Dalla data:"), group);
    m_byDates->setObjectName(QStringLiteral("PerData"));
    // These object names are the ones focusField matches.
    m_dataIniziale = ui::dateField(group, QStringLiteral("DataIniziale"));
    m_dataFinale = ui::dateField(group, QStringLiteral("DataFinale"));
    auto *range = new QHBoxLayout;
    range->addWidget(m_dataIniziale);
    range->addSpacing(12);
    range->addWidget(new QLabel(QStringLiteral("alla data:"), group));
    range->addWidget(m_dataFinale);
    range->addStretch(1);
    g->addWidget(m_byDates, 1, 0);
    g->addLayout(range, 1, 1, 1, 4);

    m_byCustomer = new QCheckBox(QStringLiteral("Cliente:"), group);
    m_byCustomer->setObjectName(QStringLiteral("PerCliente"));
    m_customer = new ui::SearchPicker(group);
    m_customer->setObjectName(QStringLiteral("ragioneFattureCB"));
    // The customer list is read through the "ClientiTR" transaction.
    m_customer->setSource(m_data.transaction(QStringLiteral("ClientiTR")), customerListSource());
    m_customer->setMinimumWidth(420);
    g->addWidget(m_byCustomer, 2, 0);
    g->addWidget(m_customer, 2, 1, 1, 4);

    auto *cerca = new QPushButton(QStringLiteral("Cerca"), group);
    cerca->setObjectName(QStringLiteral("Cerca"));
    cerca->setDefault(true);
    cerca->setMinimumWidth(110);
    g->addWidget(cerca, 2, 5);
    g->setColumnStretch(6, 1);

    // clicked, unlike toggled, fires only on the user's click, so the setChecked calls in
    // allClicked do not re-enter criterionClicked.
    for (QCheckBox *box : {m_byDates, m_byCustomer})
        connect(box, &QCheckBox::clicked, this, [this, box] { criterionClicked(box); });
    connect(m_all, &QCheckBox::clicked, this, &TArchivioDocForm::allClicked);
    connect(cerca, &QPushButton::clicked, this, &TArchivioDocForm::Cerca);
    // Enter in either date field runs a search; the customer picker has no such connection.
    for (QLineEdit *e : {m_dataIniziale, m_dataFinale})
        connect(e, &QLineEdit::returnPressed, this, &TArchivioDocForm::Cerca);
    return group;
}

QWidget *TArchivioDocForm::buildGrid()
{
    using ui::GridColumn;
    // Columns are bound by field name; their order here is the grid's and differs from the
    // spreadsheet, where Cliente comes before Estera.
    auto *model = new ui::DatasetModel(
        m_controller->list(),
        {GridColumn(QStringLiteral("NUMERO"), QStringLiteral("Numero")).sized(70),
         GridColumn(QStringLiteral("DATAFAT"), QStringLiteral("Data")).sized(90),
         GridColumn(QStringLiteral("TIPOCALC"), QStringLiteral("Tipo")).sized(130),
         GridColumn(QStringLiteral("ESTERA"), QStringLiteral("Estera")).centred().sized(60),
         GridColumn(QStringLiteral("RAGIONE"), QStringLiteral("Cliente")).sized(330),
         GridColumn(QStringLiteral("IMPONIBILE"), QStringLiteral("Imponibile")).formatted(kAmount).sized(110),
         GridColumn(QStringLiteral("TOTIVA"), QStringLiteral("Tot. IVA")).formatted(kAmount).sized(100),
         GridColumn(QStringLiteral("TOTALE"), QStringLiteral("Totale")).formatted(kAmount).sized(110),
         GridColumn(QStringLiteral("PAGATO"), QStringLiteral("Pagata")).centred().sized(60)},
        this);
    // Read-only model plus NoEditTriggers: the grid can never write into the shared list.
    model->setReadOnly(true);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GrigliaDocumenti"));
    m_grid->setModel(model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // Row height follows the font, plus 8 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    // Widths come from each column's sized() value.
    for (int c = 0; c < model->columnCount(); ++c)
        m_grid->setColumnWidth(c, model->gridColumn(c).width);
    // The customer's name takes the room the window has to spare.
    m_grid->horizontalHeader()->setSectionResizeMode(model->columnOf(QStringLiteral("RAGIONE")), QHeaderView::Stretch);
    new ui::CurrentRowSync(m_grid, model);
    new ui::EmptyResultNote(m_grid, model);
    // A double click acts on the list's current row, exactly like "Modifica".
    connect(m_grid, &QTableView::doubleClicked, this, [this] { modify(); });
    return m_grid;
}

QLayout *TArchivioDocForm::buildButtons()
{
    // Every command under the list, in one place: those that change the
    // documents on the left, those that send them out on the right.
    struct Command {
        const char *caption;
        std::function<void()> run;
    };
    // "Modifica" goes through modify(), the others straight to the controller.
    const std::vector<Command> left = {
        {"Elimina", [this] { m_controller->remove(); }},
        {"Modifica", [this] { modify(); }},
        {"XLS", [this] { m_controller->exportList(); }},
    };
    const std::vector<Command> right = {
        {"Stampa", [this] { m_controller->print(QStringLiteral("S")); }},
        {"Anteprima", [this] { m_controller->print(QStringLiteral("A")); }},
        {"Mail", [this] { m_controller->mail(); }},
        {"Fattura Elettronica", [this] { m_controller->electronicInvoice(); }},
        {"Fatture Elettroniche", [this] {
             // The progress widget lives only for the run of electronicInvoices and is parented to
             // this window.
             app::WidgetProgress progress(this);
             m_controller->electronicInvoices(progress);
         }},
    };
    auto *row = new QHBoxLayout;
    // Each button's object name is its caption, so button() finds it by caption.
    const auto add = [this, row](const Command &c) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QString::fromUtf8(c.caption));
        b->setMinimumWidth(100);
        // The command's std::function is copied into the connection, so the local vectors may go
        // once the layout is built.
        connect(b, &QPushButton::clicked, this, c.run);
        row->addWidget(b);
    };
    for (const Command &c : left)
        add(c);
    row->addStretch(1);
    for (const Command &c : right)
        add(c);
    return row;
}

void TArchivioDocForm::updateCriteria()
{
    // The enabled state also drives the white or silver background set by kCriteriaStyle.
    m_dataIniziale->setEnabled(m_byDates->isChecked());
    m_dataFinale->setEnabled(m_byDates->isChecked());
    m_customer->setEnabled(m_byCustomer->isChecked());
}

void TArchivioDocForm::criterionClicked(QCheckBox *box)
{
    // Ticking either criterion unticks "all", but unticking both does not tick it again: e.g. tick
    // dates, then untick it, and "all" stays off with nothing ticked, left to the controller's
    // check.
    if (m_byDates->isChecked() || m_byCustomer->isChecked())
        m_all->setChecked(false);
    updateCriteria();
    // Focus moves only when the box was just ticked: the dates box to DataIniziale, the customer
    // box to the picker.
    if (box->isChecked())
        (box == m_byDates ? static_cast<QWidget *>(m_dataIniziale) : m_customer)->setFocus();
}

void TArchivioDocForm::allClicked()
{
    // "all" is ticked again even when the click unticked it, so it cannot be turned off by itself.
    // Both dates are cleared, but the customer key is kept.
    m_byDates->setChecked(false);
    m_byCustomer->setChecked(false);
    m_all->setChecked(true);
    m_dataIniziale->clear();
    m_dataFinale->clear();
    updateCriteria();
}

ArchiveCriteria TArchivioDocForm::criteria() const
{
    ArchiveCriteria c;
    // The kind is taken from the combo's shown text.
    c.tipo = archiveKindTipo(m_kind->currentText());
    c.all = m_all->isChecked();
    c.byDates = m_byDates->isChecked();
    // Dates go as masked text; the controller decides whether they are complete.
    c.dataIniziale = ui::DateEditBinding::maskedText(m_dataIniziale);
    c.dataFinale = ui::DateEditBinding::maskedText(m_dataFinale);
    c.byCustomer = m_byCustomer->isChecked();
    // The customer key is copied even when the customer criterion is off; a null key leaves
    // idCliente at its default.
    if (const db::Value key = m_customer->currentKey(); !key.isNull())
        c.idCliente = key.toInt();
    return c;
}

void TArchivioDocForm::Cerca()
{
    // The result is ignored: the controller gives its own warnings.
    m_controller->search(criteria());
}

void TArchivioDocForm::modify()
{
    m_controller->modify();
}

} // namespace versatio::invoicing

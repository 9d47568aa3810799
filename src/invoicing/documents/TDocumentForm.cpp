/*
 * Builds the document window shared by invoice, credit note and self-invoice. Three flat page
 * buttons sit above a stacked widget with the customer, lines and payment pages, and two
 * FieldBinders tie their fields to the controller's header and lines datasets. The form holds no
 * document rules: its buttons call DocumentController, which calls back through a DocumentView of
 * lambdas for focus, page changes, title, busy cursor, the print question and closing. Any state,
 * reset or current-row change of the header, lines or installments dataset re-runs updateState,
 * which shows, hides and enables the bars and buttons according to whether the header and a line
 * are being edited. The terms, VAT code and unit pick lists are read once, when the window is
 * built.
 */
#include "invoicing/documents/TDocumentForm.h"

#include "app/Pickers.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetModel.h"
#include "ui/DecimalInput.h"
#include "ui/FieldBinder.h"
#include "ui/LookupComboBox.h"
#include "ui/Prompter.h"
#include "ui/SearchPicker.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace versatio::invoicing {

using db::Dataset;
using db::Value;

namespace {

// A pick list read for the window: the key and the text shown, "CODE - description".
std::unique_ptr<Dataset> pickList(db::Transaction &tr, const QString &name, const QString &select,
                                  std::function<QString(const Dataset &, int)> shown)
{
    // SHOWN is added before open, so the pick list already has its display text when the combo
    // boxes read it; the dataset is never written.
    auto d = std::make_unique<Dataset>(tr, name);
    d->setSelectSql(select);
    d->setReadOnly(true);
    d->addCalculatedField(QStringLiteral("SHOWN"),
                          [shown = std::move(shown)](const Dataset &ds, int row) { return Value(shown(ds, row)); });
    d->open();
    return d;
}

QString joined(const Dataset &d, int row, std::initializer_list<const char *> fields)
{
    QStringList parts;
    for (const char *f : fields) {
        const QString v = d.value(row, QString::fromLatin1(f)).toString().trimmed();
        if (!v.isEmpty())
            parts << v;
    }
    return parts.join(QStringLiteral(" - "));
}

// The unit of a line: any text, with the units of the register as
// suggestions, re-read before the list opens.
class UnitBox : public QComboBox {
public:
    // The box writes straight to the lines dataset's UM field, not through the line binder, so any
    // text is kept, not just a register entry.
    UnitBox(Dataset &units, Dataset &lines, QWidget *parent) : QComboBox(parent), m_units(units), m_lines(lines)
    {
        setEditable(true);
        lineEdit()->setMaxLength(20);
        reloadItems();
        // Reloading on every move, row change, state change or reset keeps the box on the current
        // line's UM and in step with editing.
        for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
            connect(&lines, signal, this, [this] { load(); });
        connect(&lines, &Dataset::stateChanged, this, [this] { load(); });
        connect(&lines, &Dataset::rowsReset, this, [this] { load(); });
        // A user's typing is written back only while the line is edited and not during a load. An
        // empty text stores a null UM, not an empty string.
        connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
            if (!m_loading && m_lines.isEditing())
                m_lines.setValue(QStringLiteral("UM"), text.isEmpty() ? Value() : Value(text));
        });
        load();
    }
    // Re-reading on each popup picks up units added elsewhere since the window opened.
    void showPopup() override
    {
        reloadItems();
        QComboBox::showPopup();
    }

private:
    void reloadItems()
    {
        // While the items are rebuilt, m_loading blocks the editTextChanged write-back; the
        // rollback restores it on every exit.
        const QScopedValueRollback guard(m_loading, true);
        // clear() wipes the edit text, so the typed text is saved here and put back at the end.
        const QString typed = currentText();
        try {
            m_units.refresh();
        } catch (const std::exception &) {
            // Not re-read (connection trouble): the units already read still serve.
        }
        // The units are fetched in full before rowCount is read in the loop.
        m_units.fetchAll();
        clear();
        for (int r = 0; r < m_units.rowCount(); ++r) {
            addItem(m_units.value(r, QStringLiteral("UM")).toString());
            // Item r matches row r because the box was just cleared; the unit's description
            // becomes the tooltip.
            setItemData(r, m_units.value(r, QStringLiteral("SHOWN")).toString(), Qt::ToolTipRole);
        }
        setEditText(typed);
    }
    void load()
    {
        const QScopedValueRollback guard(m_loading, true);
        // With the lines closed or no current row the box is blank. It accepts input only while a
        // line is edited.
        setEditText(m_lines.isOpen() && m_lines.currentRow() >= 0 ? m_lines.value(QStringLiteral("UM")).toString()
                                                                  : QString());
        setEnabled(m_lines.isEditing());
    }

    Dataset &m_units;
    Dataset &m_lines;
    bool m_loading = false;
};

void layOutGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->verticalHeader()->hide();
    // If the model is not a DatasetModel the column widths are skipped; a width of 0 keeps the
    // default.
    auto *model = qobject_cast<ui::DatasetModel *>(grid->model());
    for (int i = 0; model && i < model->columnCount(); ++i)
        if (model->gridColumn(i).width > 0)
            grid->setColumnWidth(i, model->gridColumn(i).width);
    grid->horizontalHeader()->setStretchLastSection(true);
    new ui::CurrentRowSync(grid, model);
}

} // namespace

TDocumentForm::TDocumentForm(app::TData &dataModule, ui::Prompter &prompter, DocumentKind kind,
                             DocumentServices services, const QString &mode, int idFattura, QWidget *parent)
    : app::TTemplateForm(kind.newTitle, parent), m_data(dataModule), m_prompter(prompter),
      m_services(std::move(services))
{
    // The window caption and the title strip are read from kind before it is moved into the
    // controller below. After that the form reads the kind only through m_controller->kind().
    setWindowTitle(kind.windowCaption);
    m_controller = std::make_unique<DocumentController>(dataModule, prompter, std::move(kind));
    // The binders need the controller's datasets, so the controller must exist first.
    m_headerBinder = std::make_unique<ui::FieldBinder>(m_controller->header(), &prompter);
    m_lineBinder = std::make_unique<ui::FieldBinder>(m_controller->lines(), &prompter);

    // Terms and VAT codes are read through ClientiTR, units through UMTR.
    db::Transaction &clientiTR = dataModule.transaction(QStringLiteral("ClientiTR"));
    m_terms = pickList(clientiTR, QStringLiteral("PagamentiFattura"),
                       QStringLiteral("SELECT CODICEPAGAMENTO, DESCRIZIONE FROM PAGAMENTI ORDER BY CODICEPAGAMENTO"),
                       [](const Dataset &d, int r) { return joined(d, r, {"CODICEPAGAMENTO", "DESCRIZIONE"}); });
    m_vatCodes = pickList(clientiTR, QStringLiteral("CodiciIvaFattura"),
                          QStringLiteral("SELECT CODICEIVA, DESCRIZIONE FROM CODICIIVA ORDER BY CODICEIVA"),
                          [](const Dataset &d, int r) { return joined(d, r, {"CODICEIVA", "DESCRIZIONE"}); });
    m_units = pickList(dataModule.transaction(QStringLiteral("UMTR")), QStringLiteral("UMFattura"),
                       QStringLiteral("SELECT UM, DESCRIZIONE FROM UM ORDER BY UM"),
                       [](const Dataset &d, int r) { return joined(d, r, {"UM", "DESCRIZIONE"}); });

    // The page buttons, flat, above the pages.
    auto *tabs = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    const DocumentKind &k = m_controller->kind();
    // The order of the captions is the DocumentPage value each button passes to showPage, and must
    // match the order the pages are added to m_pages.
    const QStringList captions = {QStringLiteral("Cliente / Interventi"), k.linesPage, QStringLiteral("Pagamento / Salva")};
    for (int i = 0; i < captions.size(); ++i) {
        // Buttons are named Pagina0 to Pagina2; showPage and updateState find them by these names.
        QPushButton *b = addButton(this, captions[i], QStringLiteral("Pagina%1").arg(i));
        b->setCheckable(true);
        b->setFlat(true);
        b->setChecked(i == 0);
        b->setMinimumWidth(170);
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 5px 14px; font-weight: bold; } "
                                        "QPushButton:checked { background: #000080; color: white; }"));
        group->addButton(b, i);
        tabs->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { showPage(static_cast<DocumentPage>(i)); });
    }
    tabs->addStretch();
    body()->addLayout(tabs);
    // Pages are added in button order: index 0 customer, 1 lines, 2 payment.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildCustomerPage());
    m_pages->addWidget(buildLinesPage());
    m_pages->addWidget(buildPaymentPage());
    body()->addWidget(m_pages, 1);

    DocumentView view;
    // A field name with no widget in m_fields is ignored.
    view.focusField = [this](const QString &f) {
        if (QWidget *w = field(f))
            w->setFocus();
    };
    view.showPage = [this](DocumentPage p) { showPage(p); };
    view.setTitle = [this](const QString &t) { setTitle(t); };
    // Qt stacks override cursors, so each busy(true) needs its own busy(false).
    view.busy = [](bool on) {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    // Without a print service the question after saving is skipped.
    view.printQuestion = [this](int id) {
        if (m_services.printQuestion)
            m_services.printQuestion(id, this);
    };
    view.closeWindow = [this] { closeLater(); };
    m_controller->setView(view);

    // All three datasets drive the same updateState, so any edit, cancel or row move refreshes the
    // buttons.
    for (Dataset *d : {&m_controller->header(), &m_controller->lines(), &m_controller->installments()}) {
        connect(d, &Dataset::stateChanged, this, [this] { updateState(); });
        connect(d, &Dataset::rowsReset, this, [this] { updateState(); });
        connect(d, &Dataset::currentChanged, this, [this] { updateState(); });
    }
    connect(m_controller.get(), &DocumentController::customerChanged, this, [this] { showCustomer(); });

    // If the document cannot be opened, closeLater only queues the close, so the constructor still
    // finishes.
    if (mode == QLatin1String("E")) {
        if (!m_controller->openExisting(idFattura))
            closeLater();
    } else {
        m_controller->openNew();
    }
    // Until m_opened is set, updateState ignores the signals raised while opening; it runs once
    // below, with every widget built.
    m_opened = true;
    showCustomer();
    updateState();
}

TDocumentForm::~TDocumentForm()
{
    // The widgets must not follow the rows while they are discarded.
    for (Dataset *d : {&m_controller->header(), &m_controller->lines(), &m_controller->installments()})
        d->disconnect(this);
    // The binders are released before the controller whose datasets they are bound to.
    m_headerBinder.reset();
    m_lineBinder.reset();
}

QPushButton *TDocumentForm::button(const QString &name) const
{
    // QHash::value gives nullptr for a name never added; updateState relies on this for the
    // account search buttons, which only some kinds have.
    return m_buttons.value(name);
}

// The name is both the object name and the key in m_buttons; a second button with the same name
// replaces the first in the map.
QPushButton *TDocumentForm::addButton(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    m_buttons.insert(name, b);
    return b;
}

QLineEdit *TDocumentForm::text(ui::FieldBinder &binder, const QString &f, bool readOnly)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    binder.bindText(e, f);
    // Read-only fields also refuse focus, so tabbing skips them.
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // Registered under the field name, which the view's focusField uses to move the cursor to a
    // field.
    m_fields.insert(f, e);
    return e;
}

QLineEdit *TDocumentForm::amount(ui::FieldBinder &binder, const QString &f, const QString &display, const QString &edit)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    e->setAlignment(Qt::AlignRight);
    binder.bindMoney(e, f, ui::FieldFormat(display, edit));
    m_fields.insert(f, e);
    return e;
}

// forLine chooses where the controller writes the chosen account: the line being edited or the
// header.
QPushButton *TDocumentForm::accountSearchButton(QWidget *parent, const QString &name, bool forLine)
{
    QPushButton *b = addButton(parent, QStringLiteral("?"), name);
    b->setMaximumWidth(32);
    b->setToolTip(QStringLiteral("Cerca il conto"));
    // A missing service or a cancelled search leaves both accounts as they were.
    connect(b, &QPushButton::clicked, this, [this, forLine] {
        if (!m_services.chooseAccount)
            return;
        const auto chosen = m_services.chooseAccount(this);
        if (!chosen)
            return;
        if (forLine)
            m_controller->chooseLineAccount(chosen->first, chosen->second);
        else
            m_controller->chooseHeaderAccount(chosen->first, chosen->second);
    });
    return b;
}

// ---------------------------------------------------------------- pages

QWidget *TDocumentForm::buildCustomerPage()
{
    const DocumentKind &k = m_controller->kind();
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    ui::FieldBinder &b = *m_headerBinder;

    auto *dateBox = new QGroupBox(k.dateGroup, page);
    auto *df = new QFormLayout(dateBox);
    auto *date = new QLineEdit(dateBox);
    date->setObjectName(QStringLiteral("DATAFAT"));
    date->setMaximumWidth(110);
    b.bindDate(date, QStringLiteral("DATAFAT"));
    m_fields.insert(QStringLiteral("DATAFAT"), date);
    df->addRow(QStringLiteral("Data:"), date);
    // NUMERO cannot be typed here; the number is asked for at save.
    QLineEdit *number = text(b, QStringLiteral("NUMERO"), true);
    number->setMaximumWidth(110);
    df->addRow(QStringLiteral("Numero:"), number);
    v->addWidget(dateBox);

    auto *customerBox = new QGroupBox(QStringLiteral("Dati del Cliente"), page);
    customerBox->setObjectName(QStringLiteral("DatiCliente"));
    auto *cf = new QFormLayout(customerBox);
    auto *customer = new ui::SearchPicker(customerBox);
    customer->setObjectName(QStringLiteral("IDCLIENTE"));
    ui::PickerSource customers = app::customerPicker();
    // The customer search lists company name, name, city and address from the shared customer
    // picker source.
    customers.shown = {QStringLiteral("RAGIONE"), QStringLiteral("NOME"), QStringLiteral("CITTA"),
                       QStringLiteral("INDIRIZZO")};
    customer->setSource(m_data.transaction(QStringLiteral("ClientiTR")), customers);
    customer->setMinimumWidth(420);
    b.bindPicker(customer, QStringLiteral("IDCLIENTE"));
    m_fields.insert(QStringLiteral("IDCLIENTE"), customer);
    cf->addRow(QStringLiteral("Ricerca Cliente:"), customer);
    // These labels are filled by showCustomer from the controller's customer summary, not bound to
    // the header. Every key showCustomer writes must exist here.
    const std::pair<const char *, const char *> texts[] = {
        {"RAGIONE", "Cognome / Ragione Sociale:"}, {"NOME", "Nome:"}, {"INDIRIZZO", "Indirizzo:"},
        {"CITTA", "Citt\u00E0:"},                  {"PROVINCIA", "Provincia:"}, {"CF", "CF:"}, {"PIVA", "PI:"}};
    for (const auto &[key, caption] : texts) {
        auto *l = new QLabel(customerBox);
        l->setObjectName(QStringLiteral("Cliente") + QString::fromLatin1(key));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(300);
        l->setStyleSheet(QStringLiteral("QLabel { background: #f4f4f4; border: 1px solid #c8c8c8; padding: 2px; }"));
        m_customerTexts.insert(QString::fromLatin1(key), l);
        cf->addRow(QString::fromUtf8(caption), l);
    }
    // The group is hidden rather than left out, so its labels exist for every kind that
    // showCustomer fills.
    customerBox->setVisible(k.showsCustomer);
    v->addWidget(customerBox);

    // Only kinds with header accounts build this group; CercaContoDocumento then exists only for
    // them.
    if (k.showsHeaderAccounts) {
        auto *accounts = new QGroupBox(QStringLiteral("Contabilit\u00E0"), page);
        accounts->setObjectName(QStringLiteral("Contabilita"));
        auto *af = new QFormLayout(accounts);
        af->addRow(QStringLiteral("Mastro:"), text(b, QStringLiteral("NUMEROCONTO")));
        af->addRow(QStringLiteral("Sottoconto:"), text(b, QStringLiteral("NUMEROSOTTOCONTO")));
        af->addRow(QString(), accountSearchButton(accounts, QStringLiteral("CercaContoDocumento"), false));
        v->addWidget(accounts);
    }
    v->addStretch();
    return page;
}

QWidget *TDocumentForm::buildLinesPage()
{
    const DocumentKind &k = m_controller->kind();
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    ui::FieldBinder &b = *m_lineBinder;
    Dataset &lines = m_controller->lines();

    auto *editor = new QGroupBox(k.linesGroup, page);
    auto *g = new QGridLayout(editor);
    int row = 0;
    // Each logical column takes two grid columns, label then widget, so column 1 lands in grid
    // columns 2 and 3.
    auto put = [&](const QString &caption, QWidget *w, int column) {
        g->addWidget(new QLabel(caption, editor), row, column * 2);
        g->addWidget(w, row, column * 2 + 1);
    };
    put(QStringLiteral("Codice:"), text(b, QStringLiteral("CODICEP")), 0);
    // The unit box takes the units pick list and the lines dataset directly, not the line binder.
    auto *unit = new UnitBox(*m_units, lines, editor);
    unit->setObjectName(QStringLiteral("UM"));
    m_fields.insert(QStringLiteral("UM"), unit);
    put(QStringLiteral("UM:"), unit, 1);
    ++row;
    QLineEdit *qty = amount(b, QStringLiteral("QTI"), QString());
    // The price shows and edits with four decimals; quantity uses the binder's default format.
    QLineEdit *price = amount(b, QStringLiteral("PREZZO"), QStringLiteral("0.0000"), QStringLiteral("0.0000"));
    QLineEdit *discount = amount(b, QStringLiteral("PERCSCONTO"), QStringLiteral("0.00"), QStringLiteral("0.00"));
    for (QLineEdit *e : {qty, price, discount})
        ui::restrictToDecimal(e);
    put(QStringLiteral("Q.ta:"), qty, 0);
    put(QStringLiteral("Prezzo:"), price, 1);
    ++row;
    put(QStringLiteral("Sconto:"), discount, 0);
    // The gross and net fields are display only; price, quantity and discount are the values
    // typed.
    QLineEdit *gross = amount(b, QStringLiteral("PREZZOXQTICALC"), QStringLiteral("###,###,##0.00"));
    gross->setReadOnly(true);
    gross->setFocusPolicy(Qt::NoFocus);
    put(QStringLiteral("Prezzo X Q.t\u00E0:"), gross, 1);
    ++row;
    QLineEdit *net = amount(b, QStringLiteral("PREZZONETTOCALC"), QStringLiteral("###,###,##0.00"));
    net->setReadOnly(true);
    net->setFocusPolicy(Qt::NoFocus);
    put(QStringLiteral("Imponibile:"), net, 1);
    if (k.showsLineAccounts) {
        ++row;
        put(QStringLiteral("Mastro:"), text(b, QStringLiteral("NUMEROCONTO")), 0);
        put(QStringLiteral("Sottoconto:"), text(b, QStringLiteral("NUMEROSOTTOCONTO")), 1);
        // The account search sits in grid column 4, below the description label, on the accounts
        // row.
        g->addWidget(accountSearchButton(editor, QStringLiteral("CercaContoRiga"), true), row, 4);
    }
    auto *description = new QPlainTextEdit(editor);
    description->setObjectName(QStringLiteral("NOMEP"));
    b.bindMemo(description, QStringLiteral("NOMEP"));
    m_fields.insert(QStringLiteral("NOMEP"), description);
    g->addWidget(new QLabel(QStringLiteral("Descrizione:"), editor), 0, 4, Qt::AlignTop);
    // The description runs from row 0 through the last editor row (row + 1 rows), so it grows with
    // the accounts row when the kind has one.
    g->addWidget(description, 0, 5, row + 1, 1);
    g->setColumnStretch(5, 1);
    g->setColumnMinimumWidth(5, 320);

    // Only one bar is visible at a time: browse buttons when no line is open, Salva and Annulla
    // while one is being edited; updateState switches them.
    auto *bars = new QHBoxLayout;
    m_lineBrowseBar = new QWidget(editor);
    auto *bb = new QHBoxLayout(m_lineBrowseBar);
    bb->setContentsMargins(0, 0, 0, 0);
    for (const auto &[caption, name] : {std::pair{"&Nuovo", "Nuovo"}, {"&Modifica", "Modifica"}, {"&Elimina", "Elimina"}})
        bb->addWidget(addButton(m_lineBrowseBar, QString::fromLatin1(caption), QString::fromLatin1(name)));
    m_lineEditBar = new QWidget(editor);
    auto *eb = new QHBoxLayout(m_lineEditBar);
    eb->setContentsMargins(0, 0, 0, 0);
    eb->addWidget(addButton(m_lineEditBar, QStringLiteral("Salva"), QStringLiteral("SalvaRiga")));
    eb->addWidget(addButton(m_lineEditBar, QStringLiteral("Annulla"), QStringLiteral("AnnullaRiga")));
    bars->addWidget(m_lineBrowseBar);
    bars->addWidget(m_lineEditBar);
    bars->addStretch();
    g->addLayout(bars, row + 1, 0, 1, 6);
    connect(button(QStringLiteral("Nuovo")), &QPushButton::clicked, this, [this] { m_controller->newLine(); });
    connect(button(QStringLiteral("Modifica")), &QPushButton::clicked, this, [this] { m_controller->modifyLine(); });
    connect(button(QStringLiteral("Elimina")), &QPushButton::clicked, this, [this] { m_controller->deleteLine(); });
    // The typed values go into the lines dataset first. If the binder refuses one, the line stays
    // open and saveLine is not called.
    connect(button(QStringLiteral("SalvaRiga")), &QPushButton::clicked, this, [this] {
        if (m_lineBinder->commit())
            m_controller->saveLine();
    });
    connect(button(QStringLiteral("AnnullaRiga")), &QPushButton::clicked, this, [this] { m_controller->cancelLine(); });
    v->addWidget(editor);

    m_lineGrid = new QTableView(page);
    m_lineGrid->setObjectName(QStringLiteral("GrigliaRighe"));
    auto *model = new ui::DatasetModel(
        lines,
        {ui::GridColumn(QStringLiteral("CODICEP"), QStringLiteral("Codice")).sized(150),
         ui::GridColumn(QStringLiteral("DESC"), QStringLiteral("Descrizione")).sized(380),
         ui::GridColumn(QStringLiteral("PREZZO"), QStringLiteral("Prezzo")).formatted(QStringLiteral("###,##0.0000")).sized(90),
         ui::GridColumn(QStringLiteral("UM"), QStringLiteral("UM")).centred().sized(70),
         ui::GridColumn(QStringLiteral("QTI"), QStringLiteral("Q.t\u00E0")).sized(70),
         ui::GridColumn(QStringLiteral("PREZZOXQTI"), QStringLiteral("Prezzo X Q.t\u00E0"))
             .formatted(QStringLiteral("###,###,##0.00"))
             .sized(100),
         ui::GridColumn(QStringLiteral("PERCSCONTO"), QStringLiteral("Perc. Sconto")).formatted(QStringLiteral("0.00")).sized(100),
         ui::GridColumn(QStringLiteral("PREZZONETTO"), QStringLiteral("Imponibile")).formatted(QStringLiteral("###,###,##0.00"))},
        m_lineGrid);
    // The grid only shows and selects rows; lines are changed through the editor above it.
    model->setReadOnly(true);
    m_lineGrid->setModel(model);
    layOutGrid(m_lineGrid);
    v->addWidget(m_lineGrid, 1);
    v->addWidget(buildTotalsStrip());
    return page;
}

QWidget *TDocumentForm::buildTotalsStrip()
{
    const DocumentKind &k = m_controller->kind();
    auto *strip = new QGroupBox(this);
    strip->setObjectName(QStringLiteral("Totali"));
    auto *g = new QGridLayout(strip);
    ui::FieldBinder &b = *m_headerBinder;
    auto *vat = new ui::LookupComboBox(strip);
    vat->setObjectName(QStringLiteral("CODICEIVA"));
    // The combo shows SHOWN, "code - description", and writes CODICEIVA into the header.
    vat->setLookup(m_vatCodes.get(), QStringLiteral("SHOWN"), QStringLiteral("CODICEIVA"));
    vat->setMinimumWidth(220);
    b.bindLookup(vat, QStringLiteral("CODICEIVA"));
    m_fields.insert(QStringLiteral("CODICEIVA"), vat);
    g->addWidget(new QLabel(QStringLiteral("Cod. IVA:"), strip), 0, 0);
    g->addWidget(vat, 0, 1);
    const std::pair<const char *, const char *> editable[] = {
        {"ALIQUOTAIVA", "IVA:"}, {"TOTSCONTO", "Arrotondamento:"}, {"SPESE", "Spese:"}};
    // The editable amounts take row 0 from grid column 2 on, one label and one field each: columns
    // 2 to 7.
    int column = 2;
    for (const auto &[f, caption] : editable) {
        // The VAT rate uses a plain two-decimal format and a narrower field than the money
        // amounts.
        const bool percent = QLatin1String(f) == QLatin1String("ALIQUOTAIVA");
        QLineEdit *e = amount(b, QString::fromLatin1(f), percent ? QStringLiteral("0.00") : QStringLiteral("###,###,##0.00"),
                              QStringLiteral("0.00"));
        e->setMaximumWidth(percent ? 70 : 110);
        g->addWidget(new QLabel(QString::fromLatin1(caption), strip), 0, column++);
        g->addWidget(e, 0, column++);
    }
    const std::pair<const char *, QString> totals[] = {{"IMPONIBILE", QStringLiteral("Imponibile:")},
                                                       {"TOTIVA", QStringLiteral("Totale IVA:")},
                                                       {"TOTALE", k.totalCaption}};
    column = 0;
    // Labels land at columns 0, 2 and 4 and fields at 1, 3 and 5, as column steps 0, 2, 4.
    for (const auto &[f, caption] : totals) {
        QLineEdit *e = amount(b, QString::fromLatin1(f), QStringLiteral("###,###,##0.00"));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        auto *label = new QLabel(caption, strip);
        if (QLatin1String(f) == QLatin1String("TOTALE")) {
            label->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
            e->setStyleSheet(QStringLiteral("font-weight: bold;"));
        }
        g->addWidget(label, 1, column == 0 ? 0 : column);
        g->addWidget(e, 1, column == 0 ? 1 : column + 1);
        column = column == 0 ? 2 : column + 2;
    }
    // Column 8 is empty and takes the spare width, keeping both rows against the left edge.
    g->setColumnStretch(8, 1);
    return strip;
}

QWidget *TDocumentForm::buildPaymentPage()
{
    const DocumentKind &k = m_controller->kind();
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    ui::FieldBinder &b = *m_headerBinder;

    auto *top = new QHBoxLayout;
    auto *termsBox = new QGroupBox(QStringLiteral("Tipo Pagamento"), page);
    auto *tf = new QFormLayout(termsBox);
    auto *terms = new ui::LookupComboBox(termsBox);
    terms->setObjectName(QStringLiteral("CODICEPAGAMENTO"));
    terms->setLookup(m_terms.get(), QStringLiteral("SHOWN"), QStringLiteral("CODICEPAGAMENTO"));
    terms->setMinimumWidth(300);
    b.bindLookup(terms, QStringLiteral("CODICEPAGAMENTO"));
    m_fields.insert(QStringLiteral("CODICEPAGAMENTO"), terms);
    tf->addRow(QStringLiteral("Pagamento"), terms);
    top->addWidget(termsBox, 1);

    auto *bankBox = new QGroupBox(QStringLiteral("Banca"), page);
    auto *bf = new QGridLayout(bankBox);
    const std::pair<const char *, const char *> bank[] = {{"BANCA", "Banca:"}, {"AGENZIA", "Agenzia:"},
                                                          {"ABI", "ABI:"},     {"CAB", "CAB:"},
                                                          {"CIN", "CIN:"},     {"CONTO", "Conto:"}};
    int i = 0;
    for (const auto &[f, caption] : bank) {
        // BANCA and AGENZIA each take a row of their own, spanning three columns. The other four
        // go two to a row: ABI at (2,0), CAB at (2,2), CIN at (3,0) and CONTO at (3,2).
        const int r = i < 2 ? i : 2 + (i - 2) / 2;
        const int c = i < 2 ? 0 : ((i - 2) % 2) * 2;
        bf->addWidget(new QLabel(QString::fromLatin1(caption), bankBox), r, c);
        bf->addWidget(text(b, QString::fromLatin1(f)), r, c + 1, 1, i < 2 ? 3 : 1);
        ++i;
    }
    top->addWidget(bankBox, 2);
    v->addLayout(top);

    auto *duesBox = new QGroupBox(QStringLiteral("Scadenze"), page);
    duesBox->setObjectName(QStringLiteral("Scadenze"));
    auto *dv = new QVBoxLayout(duesBox);
    m_installmentGrid = new QTableView(duesBox);
    m_installmentGrid->setObjectName(QStringLiteral("GrigliaRate"));
    auto *model = new ui::DatasetModel(
        m_controller->installments(),
        {ui::GridColumn(QStringLiteral("NUMRATA"), QStringLiteral("N.")).sized(40),
         ui::GridColumn(QStringLiteral("DATARATA"), QStringLiteral("Data")).sized(100),
         ui::GridColumn(QStringLiteral("VALORERATA"), QStringLiteral("Euro")).formatted(QStringLiteral("###,###,##0.00")).sized(110),
         ui::GridColumn(QStringLiteral("CODICEPAGAMENTO"), QStringLiteral("Cod. Pagamento")).sized(130),
         ui::GridColumn(QStringLiteral("PAGATA"), QStringLiteral("Pagata")).centred()},
        m_installmentGrid);
    model->setReadOnly(true);
    m_installmentGrid->setModel(model);
    layOutGrid(m_installmentGrid);
    dv->addWidget(m_installmentGrid, 1);
    QPushButton *calcola = addButton(duesBox, QStringLiteral("Calcola Rate"), QStringLiteral("CalcolaRate"));
    // Header values typed but not yet committed (terms, date, totals) are written first. A refused
    // value stops the calculation.
    connect(calcola, &QPushButton::clicked, this, [this] {
        if (m_headerBinder->commit())
            m_controller->computeInstallments();
    });
    dv->addWidget(calcola, 0, Qt::AlignLeft);
    // The group is hidden rather than left out, so CalcolaRate exists for every kind; updateState
    // calls it without a null check.
    duesBox->setVisible(k.showsInstallments);
    v->addWidget(duesBox, 1);

    auto *saveBox = new QGroupBox(k.saveGroup, page);
    auto *sv = new QHBoxLayout(saveBox);
    // The caption comes from the kind; the name SalvaDocumento is what updateState enables and
    // disables.
    QPushButton *save = addButton(saveBox, k.saveButton, QStringLiteral("SalvaDocumento"));
    save->setMinimumSize(180, 36);
    save->setStyleSheet(QStringLiteral("font-weight: bold;"));
    sv->addWidget(save);
    sv->addStretch();
    connect(save, &QPushButton::clicked, this, [this] {
        // Text refused in a field (a date that does not exist) is shown, never saved.
        if (m_headerBinder->commit() && m_lineBinder->commit())
            m_controller->save();
    });
    v->addWidget(saveBox);
    // With the installments group hidden, a stretch takes the space it would have filled.
    if (!k.showsInstallments)
        v->addStretch();
    return page;
}

// ---------------------------------------------------------------- state

void TDocumentForm::showPage(DocumentPage page)
{
    // Pages never change while a line is open; this holds for the page buttons and for pages
    // requested by the controller.
    if (m_controller->isEditingLine())
        return;
    const int index = static_cast<int>(page);
    m_pages->setCurrentIndex(index);
    // The three buttons Pagina0 to Pagina2 match the three pages, and only the one just shown
    // stays checked.
    for (int i = 0; i < 3; ++i)
        button(QStringLiteral("Pagina%1").arg(i))->setChecked(i == index);
}

void TDocumentForm::showCustomer()
{
    const CustomerSummary &c = m_controller->customer();
    const std::pair<const char *, QString> values[] = {{"RAGIONE", c.ragione}, {"NOME", c.nome},
                                                       {"INDIRIZZO", c.indirizzo}, {"CITTA", c.citta},
                                                       {"PROVINCIA", c.provincia}, {"CF", c.cf},
                                                       {"PIVA", c.piva}};
    // The keys must match the labels built in buildCustomerPage, which exist for every kind.
    for (const auto &[key, value] : values)
        m_customerTexts.value(QString::fromLatin1(key))->setText(value);
}

void TDocumentForm::updateState()
{
    // Dataset signals raised during construction arrive before every button exists; they are
    // ignored until the constructor sets m_opened.
    if (!m_opened)
        return;
    const bool lineEditing = m_controller->isEditingLine();
    // An unopened header counts as not editing, so a document that failed to open has every action
    // disabled.
    const bool editing = m_controller->header().isOpen() && m_controller->header().isEditing();
    m_lineBrowseBar->setVisible(!lineEditing);
    m_lineEditBar->setVisible(lineEditing);
    m_lineGrid->setEnabled(!lineEditing);
    // The line buttons follow header editing; while a line is open their bar is hidden anyway.
    for (const char *name : {"Nuovo", "Modifica", "Elimina"})
        button(QString::fromLatin1(name))->setEnabled(editing);
    for (int i = 0; i < 3; ++i)
        button(QStringLiteral("Pagina%1").arg(i))->setEnabled(!lineEditing);
    // Installments and saving wait until the open line is saved or cancelled.
    button(QStringLiteral("CalcolaRate"))->setEnabled(editing && !lineEditing);
    button(QStringLiteral("SalvaDocumento"))->setEnabled(editing && !lineEditing);
    // The account search buttons exist only for kinds that show accounts; the line search works
    // only while a line is edited.
    if (QPushButton *search = button(QStringLiteral("CercaContoRiga")))
        search->setEnabled(lineEditing);
    if (QPushButton *search = button(QStringLiteral("CercaContoDocumento")))
        search->setEnabled(editing && !lineEditing);
}

void TDocumentForm::closeLater()
{
    // The close waits for the event loop, so a close asked for inside a controller call or the
    // constructor runs after that call returns. With `this` as context it is dropped if the form
    // is gone first. Inside an MDI area the sub-window is closed, so its frame goes too.
    QTimer::singleShot(0, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
}

bool TDocumentForm::mayClose()
{
    // Whether the window may close is up to the controller, for example over unsaved changes.
    return m_controller->mayClose();
}

// ---------------------------------------------------------------- invoice

TFatturaImmediataForm::TFatturaImmediataForm(app::TData &dataModule, ui::Prompter &prompter,
                                             DocumentServices services, const QString &mode, int idFattura,
                                             QWidget *parent)
    : TDocumentForm(dataModule, prompter, invoiceKind(), std::move(services), mode, idFattura, parent)
{
    setObjectName(QStringLiteral("TFatturaImmediataForm"));
}

void TFatturaImmediataForm::BuildFromJobCards()
{
    // The registered invoice window always has the hook; without it nothing happens.
    if (!services().buildFromJobCards)
        return;
    // The wait cursor is restored after both the normal path and the caught error, since the catch
    // does not rethrow.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        services().buildFromJobCards(controller());
        // The lines page comes up only when building succeeded, showing the new lines.
        showPage(DocumentPage::Lines);
    } catch (const std::exception &e) {
        // A failure in building is reported with the exception's text; the document stays open as
        // it was left.
        controller().prompter().message(QString::fromUtf8(e.what()), QStringLiteral("Errore"), ui::MessageIcon::Error);
    }
    QGuiApplication::restoreOverrideCursor();
}


// ---------------------------------------------------------------- credit note and self-invoice

TNotaAccreditoForm::TNotaAccreditoForm(app::TData &dataModule, ui::Prompter &prompter, DocumentServices services,
                                       const QString &mode, int idFattura, QWidget *parent)
    : TDocumentForm(dataModule, prompter, creditNoteKind(), std::move(services), mode, idFattura, parent)
{
    setObjectName(QStringLiteral("TNotaAccreditoForm"));
}

TAutoFatturaForm::TAutoFatturaForm(app::TData &dataModule, ui::Prompter &prompter, DocumentServices services,
                                   const QString &mode, int idFattura, QWidget *parent)
    : TDocumentForm(dataModule, prompter, selfInvoiceKind(), std::move(services), mode, idFattura, parent)
{
    setObjectName(QStringLiteral("TAutoFatturaForm"));
}

} // namespace versatio::invoicing

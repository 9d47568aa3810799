/*
 * Builds the fee management window with three tabs: fee lines with their search, the documents
 * archive with its search, and the current document's header, lines and totals. The form holds no
 * data of its own: every button calls a FeesController, which owns the lines, documents and
 * document lines datasets. The controller calls back through setView to change page or to edit a
 * line in a dialog. Dataset signals drive refreshDisplays, which fills the read-only fields, and
 * updateState, which shows and enables buttons by name. Two SearchBox instances turn the ticked
 * widgets into the controller's search criteria.
 */
#include "fees/notes/TCompensiForm.h"

#include "app/MailHandOff.h"
#include "app/Pickers.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "fees/notes/FeeGrids.h"
#include "fees/notes/TRigaCompensoForm.h"
#include "reports/PreviewWindow.h"
#include "ui/FieldBinder.h"
#include "ui/FieldText.h"
#include "ui/Prompter.h"
#include "ui/SearchPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::fees {

using db::Dataset;
using Page = FeesController::Page;

// Widgets of one search group, kept so the criteria can be read back when Cerca is pressed; on the
// documents page the invoice-date widgets stay null.
struct TCompensiForm::SearchBox {
    QCheckBox *byTranslator = nullptr, *byDesigner = nullptr, *byDate = nullptr, *byInvoice = nullptr;
    ui::SearchPicker *translator = nullptr, *designer = nullptr;
    QDateEdit *from = nullptr, *to = nullptr, *invoiceFrom = nullptr, *invoiceTo = nullptr;
    QCheckBox *toOn = nullptr, *invoiceToOn = nullptr;
    QComboBox *year = nullptr;
    QCheckBox *listaCompleta = nullptr;
    QGridLayout *grid = nullptr;

    // A ticked person with nobody chosen finds nothing.
    static std::optional<std::int64_t> person(QCheckBox *on, const ui::SearchPicker *picker)
    {
        // Unticked means no person filter at all, which differs from the -1 sent when the box is
        // ticked but nobody is chosen.
        if (!on->isChecked())
            return std::nullopt;
        const db::Value key = picker->currentKey();
        return key.isNull() ? -1 : key.toInt();
    }
    static std::optional<DateInterval> interval(QCheckBox *on, QDateEdit *from, QDateEdit *to, QCheckBox *toOn)
    {
        // on may be null, because the documents page builds no invoice interval.
        if (!on || !on->isChecked())
            return std::nullopt;
        // With Fine unticked the end is an invalid QDate, so the interval has only a start: a
        // start date with Fine off gives {start, null}.
        return DateInterval{from->date(), toOn->isChecked() ? to->date() : QDate()};
    }
};

namespace {

// Display formats handed to ui::FieldFormat for the money and percentage fields on the document
// page.
const char *const kAmount = "###,###,##0.00";
const char *const kRate = "0.00";

QDateEdit *dateEdit(QWidget *parent)
{
    // Each date field starts at today and opens a calendar popup.
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

TCompensiForm::TCompensiForm(app::TData &dataModule, ui::Prompter &prompter, const QString &mode, QWidget *parent)
    : app::TTemplateForm(QStringLiteral(" GESTIONE COMPENSI"), parent), m_data(dataModule), m_prompter(prompter),
      m_controller(std::make_unique<FeesController>(dataModule, prompter)),
      m_lineSearch(std::make_unique<SearchBox>()), m_documentSearch(std::make_unique<SearchBox>())
{
    setObjectName(QStringLiteral("TCompensiForm"));
    setWindowTitle(QStringLiteral("Gestione Compensi"));
    // The controller reaches back to the form only through these two callbacks: page changes and
    // the line edit dialog.
    m_controller->setView({[this](Page p) { showPage(p); }, [this](LineEdit &line) { return editLine(line); }});
    // The datasets are opened for the current year before the pages below are built over them.
    m_controller->open(QDate::currentDate().year());

    Pagine = new QTabWidget(this);
    Pagine->setObjectName(QStringLiteral("Pagine"));
    Pagine->addTab(buildLinesPage(), QStringLiteral("Note Compensi"));
    Pagine->addTab(buildDocumentsPage(), QStringLiteral("Archivio Compensi"));
    Pagine->addTab(buildDocumentPage(), QStringLiteral("Scheda Compenso"));
    body()->addWidget(Pagine);
    // A document being edited keeps its page until it is saved or cancelled.
    connect(Pagine, &QTabWidget::currentChanged, this, [this](int index) {
        // A move to the document page, or any move while no document is in edit, passes through.
        if (index == 2 || !m_controller->isEditing())
            return;
        {
            // Blocking signals keeps setCurrentIndex from re-entering this handler while the tab
            // is forced back to the document page.
            const QSignalBlocker block(Pagine);
            Pagine->setCurrentIndex(2);
        }
        m_controller->mayLeavePage();
    });

    Dataset &documents = m_controller->documents();
    // Any move or change of the current document refreshes both the fields and the button state.
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(&documents, signal, this, [this] {
            refreshDisplays();
            updateState();
        });
    connect(&documents, &Dataset::rowsReset, this, [this] {
        refreshDisplays();
        updateState();
    });
    connect(&documents, &Dataset::stateChanged, this, [this] {
        refreshDisplays();
        updateState();
    });
    // A field edit changes only the displayed values, not which buttons apply.
    connect(&documents, &Dataset::fieldChanged, this, [this] { refreshDisplays(); });
    // The line datasets only affect which buttons are enabled, so they call updateState alone.
    for (Dataset *d : {&m_controller->lines(), &m_controller->documentLines()}) {
        connect(d, &Dataset::rowsReset, this, [this] { updateState(); });
        connect(d, &Dataset::currentChanged, this, [this] { updateState(); });
    }
    // Mode NC opens on the fee lines; any other value opens on the archive.
    showPage(mode == QLatin1String("NC") ? Page::Lines : Page::Documents);
    // Run once here because the dataset signals connected above have not fired yet.
    refreshDisplays();
    updateState();
    resize(1180, 760);
}

TCompensiForm::~TCompensiForm()
{
    // The grids' models watch the controller's datasets: they go first.
    for (QTableView *view : findChildren<QTableView *>())
        view->setModel(nullptr);
    // Disconnecting keeps dataset signals from calling refreshDisplays or updateState on a form
    // being torn down.
    for (Dataset *d : {&m_controller->lines(), &m_controller->documents(), &m_controller->documentLines()})
        d->disconnect(this);
    // The binder is bound to the controller's documents dataset, so it is deleted before the
    // controller is released.
    delete m_binder;
    m_binder = nullptr;
    m_controller.reset();
}

QPushButton *TCompensiForm::addButton(QWidget *parent, const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Buttons are registered by object name; updateState and the connect calls find them with
    // button(), so every name they use must be added here first.
    m_buttons.insert(objectName, b);
    return b;
}

QTableView *TCompensiForm::grid(QWidget *parent, Dataset &dataset, std::vector<ui::GridColumn> columns,
                                const QString &name, const QString &stateField)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    setupFeeGrid(view, new ui::DatasetModel(dataset, std::move(columns), view), stateField);
    return view;
}

QWidget *TCompensiForm::searchBox(SearchBox &s, const QString &prefix, bool invoiceDates)
{
    auto *box = new QGroupBox(QStringLiteral("Criteri di ricerca"), this);
    auto *g = new QGridLayout(box);
    // The grid is kept so each page can add its own state combo and Cerca button in row 2.
    s.grid = g;
    auto tick = [&](const QString &key, const QString &caption, int row, int col) {
        auto *c = new QCheckBox(caption, box);
        // Boxes are named prefix plus key, for example NoteData and DocumentiData, so the two
        // pages' boxes keep distinct names in m_checks.
        c->setObjectName(prefix + key);
        m_checks.insert(prefix + key, c);
        g->addWidget(c, row, col);
        return c;
    };
    // Both pickers search the registers through the ClientiTR transaction.
    db::Transaction &registers = m_data.transaction(QStringLiteral("ClientiTR"));
    s.byTranslator = tick(QStringLiteral("Traduttore"), QStringLiteral("Traduttore:"), 0, 0);
    s.translator = new ui::SearchPicker(box);
    s.translator->setSource(registers, app::translatorPicker());
    s.translator->setObjectName(prefix + QStringLiteral("PickerTraduttore"));
    g->addWidget(s.translator, 0, 1);
    s.byDesigner = tick(QStringLiteral("Grafico"), QStringLiteral("Grafico:"), 1, 0);
    s.designer = new ui::SearchPicker(box);
    s.designer->setSource(registers, app::designerPicker());
    s.designer->setObjectName(prefix + QStringLiteral("PickerGrafico"));
    g->addWidget(s.designer, 1, 1);
    auto interval = [&](const QString &key, const QString &caption, int row, QCheckBox *&on, QDateEdit *&from,
                        QDateEdit *&to, QCheckBox *&toOn) {
        // Each interval uses columns 2 to 5 of its row: tick, start date, Fine and end date; Fine
        // starts ticked, so a closed interval is the default.
        on = tick(key, caption, row, 2);
        from = dateEdit(box);
        to = dateEdit(box);
        toOn = new QCheckBox(QStringLiteral("Fine:"), box);
        toOn->setChecked(true);
        g->addWidget(from, row, 3);
        g->addWidget(toOn, row, 4);
        g->addWidget(to, row, 5);
    };
    interval(QStringLiteral("Data"), QStringLiteral("Data Compenso:"), 0, s.byDate, s.from, s.to, s.toOn);
    // Only the lines page asks for invoice dates; on the documents page those pointers stay null.
    if (invoiceDates)
        interval(QStringLiteral("Fattura"), QStringLiteral("Data Fattura Scheda:"), 1, s.byInvoice, s.invoiceFrom,
                 s.invoiceTo, s.invoiceToOn);
    g->addWidget(new QLabel(QStringLiteral("Anno:"), box), 2, 2);
    s.year = new QComboBox(box);
    s.year->setObjectName(prefix + QStringLiteral("Anno"));
    // With Y the current year, the items run from 2006 to Y+1 and Y is selected.
    for (int y = 2006; y <= QDate::currentDate().year() + 1; ++y)
        s.year->addItem(QString::number(y));
    s.year->setCurrentText(QString::number(QDate::currentDate().year()));
    g->addWidget(s.year, 2, 3);
    s.listaCompleta = new QCheckBox(QStringLiteral("Lista Completa"), box);
    s.listaCompleta->setObjectName(prefix + QStringLiteral("ListaCompleta"));
    // Lista Completa starts ticked and the criteria boxes unticked, so a first search uses no
    // person or date criteria.
    s.listaCompleta->setChecked(true);
    m_checks.insert(s.listaCompleta->objectName(), s.listaCompleta);
    g->addWidget(s.listaCompleta, 2, 4);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(6, 1);
    // Ticking a criterion clears "Lista Completa"; "Lista Completa" clears them all.
    QList<QCheckBox *> criteria{s.byTranslator, s.byDesigner, s.byDate};
    if (s.byInvoice)
        criteria << s.byInvoice;
    for (QCheckBox *c : criteria)
        connect(c, &QCheckBox::toggled, this, [&s](bool on) {
            if (on)
                s.listaCompleta->setChecked(false);
        });
    // criteria is copied into the lambda because the local list ends with this function.
    connect(s.listaCompleta, &QCheckBox::toggled, this, [criteria](bool on) {
        if (on)
            for (QCheckBox *c : criteria)
                c->setChecked(false);
    });
    // Choosing a person ticks its criterion.
    connect(s.translator, &ui::SearchPicker::keyChosen, s.byTranslator, [&s] { s.byTranslator->setChecked(true); });
    connect(s.designer, &ui::SearchPicker::keyChosen, s.byDesigner, [&s] { s.byDesigner->setChecked(true); });
    return box;
}

// ---------------------------------------------------------------- lines page

QWidget *TCompensiForm::buildLinesPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    QWidget *box = searchBox(*m_lineSearch, QStringLiteral("Note"), true);
    // The state combo goes in row 2, columns 0 and 1, which searchBox leaves free; column 5 takes
    // Cerca.
    m_lineState = new QComboBox(box);
    m_lineState->setObjectName(QStringLiteral("StatoNote"));
    m_lineState->addItems(lineStateItems());
    // The default filter is selected only if lineStateItems() contains exactly this text.
    m_lineState->setCurrentText(QStringLiteral("COMPENSI SENZA DOCUMENTO"));
    m_lineSearch->grid->addWidget(new QLabel(QStringLiteral("Stato:"), box), 2, 0);
    m_lineSearch->grid->addWidget(m_lineState, 2, 1);
    auto *cerca = addButton(box, QStringLiteral("Cerca"), QStringLiteral("CercaNote"));
    m_lineSearch->grid->addWidget(cerca, 2, 5);
    // Criteria are read from the widgets at click time; nothing is kept between searches.
    connect(cerca, &QPushButton::clicked, this, [this] { m_controller->searchLines(lineCriteria()); });
    v->addWidget(box);
    v->addWidget(grid(page, m_controller->lines(), feeLineColumns(), QStringLiteral("GrigliaNote"),
                      QStringLiteral("STATOGENERATO")),
                 1);
    auto *bar = new QHBoxLayout;
    // These three act on the controller's lines; updateState enables them only when the list has
    // rows and no document is in edit.
    auto *gather = addButton(page, QStringLiteral("Genera Documento dalla Ricerca"), QStringLiteral("GeneraDocumento"));
    auto *remove = addButton(page, QStringLiteral("Elimina Nota Compenso"), QStringLiteral("EliminaNota"));
    auto *removeAll = addButton(page, QStringLiteral("Elimina Tutto"), QStringLiteral("EliminaTutto"));
    connect(gather, &QPushButton::clicked, this, [this] { m_controller->gatherDocument(); });
    connect(remove, &QPushButton::clicked, this, [this] { m_controller->deleteLine(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { m_controller->deleteAllLines(); });
    bar->addWidget(gather);
    bar->addStretch();
    bar->addWidget(remove);
    bar->addWidget(removeAll);
    v->addLayout(bar);
    return page;
}

FeeLineCriteria TCompensiForm::lineCriteria() const
{
    const SearchBox &s = *m_lineSearch;
    FeeLineCriteria c;
    c.listaCompleta = s.listaCompleta->isChecked();
    // The year combo holds only digits, so toInt gives the shown year.
    c.year = s.year->currentText().toInt();
    c.state = m_lineState->currentText();
    c.idTraduttore = SearchBox::person(s.byTranslator, s.translator);
    c.idGrafico = SearchBox::person(s.byDesigner, s.designer);
    c.lineDates = SearchBox::interval(s.byDate, s.from, s.to, s.toOn);
    // On this page byInvoice exists, so invoice dates join the criteria when ticked.
    c.invoiceDates = SearchBox::interval(s.byInvoice, s.invoiceFrom, s.invoiceTo, s.invoiceToOn);
    return c;
}

// ---------------------------------------------------------------- documents page

QWidget *TCompensiForm::buildDocumentsPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    // No invoice dates on the archive, so row 1 has no Fattura interval.
    QWidget *box = searchBox(*m_documentSearch, QStringLiteral("Documenti"), false);
    m_paymentState = new QComboBox(box);
    m_paymentState->setObjectName(QStringLiteral("StatoPagamento"));
    m_paymentState->addItems(paymentStateItems());
    m_documentSearch->grid->addWidget(new QLabel(QStringLiteral("Pagato:"), box), 2, 0);
    m_documentSearch->grid->addWidget(m_paymentState, 2, 1);
    auto *cerca = addButton(box, QStringLiteral("Cerca"), QStringLiteral("CercaDocumenti"));
    m_documentSearch->grid->addWidget(cerca, 2, 5);
    connect(cerca, &QPushButton::clicked, this, [this] { m_controller->searchDocuments(documentCriteria()); });
    v->addWidget(box);
    QTableView *documents = grid(page, m_controller->documents(), feeDocumentColumns(), QStringLiteral("GrigliaDocumenti"),
                                 QStringLiteral("STATOPAGAMENTO"));
    // Double-clicking opens the documents dataset's current row on the document page.
    connect(documents, &QTableView::doubleClicked, this, [this] { showPage(Page::Document); });
    v->addWidget(documents, 1);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Data Pagamento:"), page));
    m_paymentDate = dateEdit(page);
    m_paymentDate->setObjectName(QStringLiteral("DataPagamento"));
    bar->addWidget(m_paymentDate);
    for (const auto &[caption, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Paga Compenso", "PagaCompenso"}, {"Set Pagato NO", "PagatoNo"}})
        bar->addWidget(addButton(page, QString::fromUtf8(caption), QString::fromLatin1(name)));
    bar->addStretch();
    for (const auto &[caption, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Modifica", "ArchivioModifica"}, {"Elimina", "ArchivioElimina"}, {"Visualizza", "Visualizza"},
             {"Stampa", "ArchivioStampa"}, {"Invia", "ArchivioInvia"}, {"XLS", "XLS"}})
        bar->addWidget(addButton(page, QString::fromUtf8(caption), QString::fromLatin1(name)));
    v->addLayout(bar);
    connect(button(QStringLiteral("PagaCompenso")), &QPushButton::clicked, this,
            [this] { m_controller->pay(m_paymentDate->date()); });
    connect(button(QStringLiteral("PagatoNo")), &QPushButton::clicked, this, [this] { m_controller->unpay(); });
    connect(button(QStringLiteral("ArchivioModifica")), &QPushButton::clicked, this, [this] { m_controller->modify(); });
    connect(button(QStringLiteral("ArchivioElimina")), &QPushButton::clicked, this,
            [this] { m_controller->deleteDocument(); });
    connect(button(QStringLiteral("Visualizza")), &QPushButton::clicked, this, [this] { showPage(Page::Document); });
    connect(button(QStringLiteral("ArchivioStampa")), &QPushButton::clicked, this, [this] { preview(); });
    connect(button(QStringLiteral("ArchivioInvia")), &QPushButton::clicked, this, [this] { send(); });
    // exportList asks for a file name itself and writes every row of the current list.
    connect(button(QStringLiteral("XLS")), &QPushButton::clicked, this, [this] { m_controller->exportList(); });
    return page;
}

FeeDocumentCriteria TCompensiForm::documentCriteria() const
{
    const SearchBox &s = *m_documentSearch;
    FeeDocumentCriteria c;
    c.listaCompleta = s.listaCompleta->isChecked();
    c.year = s.year->currentText().toInt();
    c.paymentState = m_paymentState->currentText();
    c.idTraduttore = SearchBox::person(s.byTranslator, s.translator);
    c.idGrafico = SearchBox::person(s.byDesigner, s.designer);
    c.dates = SearchBox::interval(s.byDate, s.from, s.to, s.toOn);
    return c;
}

// ---------------------------------------------------------------- document page

QLineEdit *TCompensiForm::display(QWidget *parent, const QString &name, const QString &format)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #eeeef4; }"));
    // A non-empty format marks a number, which is right aligned.
    if (!format.isEmpty())
        e->setAlignment(Qt::AlignRight);
    m_fields.insert(name, e);
    // Each display is recorded with its field name and format so refreshDisplays can fill it from
    // the current row.
    m_displays.push_back({e, {name, format}});
    return e;
}

void TCompensiForm::refreshDisplays()
{
    Dataset &doc = m_controller->documents();
    // Without an open dataset and a current row, every display is cleared.
    const bool has = doc.isOpen() && doc.currentRow() >= 0;
    // Each display shows its field through its own format; an empty format string is passed
    // unchanged to FieldFormat.
    for (const auto &[edit, what] : m_displays)
        edit->setText(has ? ui::displayText(doc.value(what.first), ui::FieldFormat(what.second)) : QString());
}

QWidget *TCompensiForm::buildDocumentPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    Dataset &doc = m_controller->documents();
    m_binder = new ui::FieldBinder(doc, &m_prompter);
    // Typing into a bound field starts editing through the controller's modify, whose result is
    // returned to the binder.
    m_binder->setBeginEdit([this] { return m_controller->modify(); });

    auto *header = new QGroupBox(QStringLiteral("Compenso"), page);
    auto *g = new QGridLayout(header);
    // Labels go in column col*2 and widgets in col*2+1: put(1, 2, ...) places Tipo Sog. in columns
    // 4 and 5.
    auto put = [&](int row, int col, const QString &label, QWidget *w, int span = 1) {
        g->addWidget(new QLabel(label, header), row, col * 2);
        g->addWidget(w, row, col * 2 + 1, 1, span);
    };
    // Only the two date fields and the invoice number are bound for editing; every other header
    // field is a display.
    auto dateField = [&](const char *name) {
        auto *e = new QLineEdit(header);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(110);
        m_binder->bindDate(e, e->objectName());
        m_fields.insert(e->objectName(), e);
        return e;
    };
    auto *numero = display(header, QStringLiteral("NUMEROCOMPENSO"));
    numero->setMaximumWidth(110);
    numero->setStyleSheet(QStringLiteral("QLineEdit { background: #eeeef4; font-weight: bold; color: navy; }"));
    put(0, 0, QStringLiteral("Numero:"), numero);
    put(0, 1, QStringLiteral("Data:"), dateField("DATACOMPENSO"));
    put(0, 2, QStringLiteral("Pagato:"), display(header, QStringLiteral("STATOPAGAMENTO")));
    auto *person = display(header, QStringLiteral("COGNOM"));
    person->setStyleSheet(QStringLiteral("QLineEdit { background: #eeeef4; font-weight: bold; }"));
    put(1, 0, QStringLiteral("Soggetto:"), person, 3);
    put(1, 2, QStringLiteral("Tipo Sog.:"), display(header, QStringLiteral("TIPOSOGGETTO")));
    put(2, 0, QStringLiteral("Categoria:"), display(header, QStringLiteral("CATEGORIA")));
    put(2, 1, QStringLiteral("Tipo Compenso:"), display(header, QStringLiteral("TIPOCOMPENSO")));
    put(3, 0, QStringLiteral("Data Fatt. Fornitore:"), dateField("DATAFATTSOGG"));
    auto *invoiceNumber = new QLineEdit(header);
    invoiceNumber->setObjectName(QStringLiteral("NUMFATTSOGG"));
    m_binder->bindText(invoiceNumber, QStringLiteral("NUMFATTSOGG"));
    m_fields.insert(invoiceNumber->objectName(), invoiceNumber);
    put(3, 1, QStringLiteral("Num. Fatt. Fornitore:"), invoiceNumber);
    // The widget columns stretch while the label columns keep their width.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    v->addWidget(header);

    m_documentLines = grid(page, m_controller->documentLines(), documentLineColumns(), QStringLiteral("RigheDocumento"),
                           QStringLiteral("STATOGENERATO"));
    m_documentLines->setToolTip(QStringLiteral("Doppio click per modificare la riga"));
    connect(m_documentLines, &QTableView::doubleClicked, this, [this] { m_controller->editLine(); });
    v->addWidget(m_documentLines, 1);

    auto *totals = new QGroupBox(QStringLiteral("Totali"), page);
    auto *t = new QGridLayout(totals);
    // Eight cells fill two rows of four label and field pairs.
    const std::tuple<const char *, const char *, const char *> cells[] = {
        {"Totale Lavori:", "TOTALELAVORI", kAmount},          {"Rivalsa %:", "RIVALSAPERC", kRate},
        {"Contrib. Previdenziali:", "RIVALSA", kAmount},      {"Imponibile:", "IMPONIBILE", kAmount},
        {"Aliquota IVA %:", "ALIQUOTAIVA", kRate},            {"IVA:", "IVA", kAmount},
        {"Aliquota Rit. Acconto %:", "ALIQUOTAINPS", kRate},  {"Rit. Acconto:", "INPS", kAmount},
    };
    int i = 0;
    for (const auto &[label, name, format] : cells) {
        // Cell i goes to row i/4, column (i%4)*2: IVA, with i=5, lands in row 1 with its label at
        // column 2 and its field at column 3.
        t->addWidget(new QLabel(QString::fromUtf8(label), totals), i / 4, (i % 4) * 2);
        t->addWidget(display(totals, QString::fromLatin1(name), QString::fromLatin1(format)), i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    auto *totale = display(totals, QStringLiteral("TOTALE"), QString::fromLatin1(kAmount));
    totale->setStyleSheet(QStringLiteral("QLineEdit { background: #eeeef4; font-weight: bold; font-size: 11pt; }"));
    // The total takes row 2, under the last column pair.
    t->addWidget(new QLabel(QStringLiteral("TOTALE COMPENSO:"), totals), 2, 6);
    t->addWidget(totale, 2, 7);
    v->addWidget(totals);

    auto *bar = new QHBoxLayout;
    for (const auto &[caption, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Salva", "Salva"}, {"Annulla", "Annulla"}, {"Modifica", "Modifica"}, {"Elimina", "Elimina"},
             {"Archivio", "Archivio"}, {"Stampa", "Stampa"}, {"Invia", "Invia"}})
        bar->addWidget(addButton(page, QString::fromUtf8(caption), QString::fromLatin1(name)));
    bar->addStretch();
    for (const auto &[caption, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"|<", "Primo"}, {"<", "Precedente"}, {">", "Successivo"}, {">|", "Ultimo"}}) {
        QPushButton *b = addButton(page, QString::fromLatin1(caption), QString::fromLatin1(name));
        b->setFixedWidth(36);
        bar->addWidget(b);
    }
    v->addLayout(bar);
    connect(button(QStringLiteral("Salva")), &QPushButton::clicked, this, [this] {
        // Field values are committed into the dataset first; save runs only when the binder
        // accepts every field.
        if (m_binder->commit())
            m_controller->save();
    });
    connect(button(QStringLiteral("Annulla")), &QPushButton::clicked, this, [this] { m_controller->cancel(); });
    connect(button(QStringLiteral("Modifica")), &QPushButton::clicked, this, [this] { m_controller->modify(); });
    connect(button(QStringLiteral("Elimina")), &QPushButton::clicked, this, [this] { m_controller->deleteDocument(); });
    connect(button(QStringLiteral("Archivio")), &QPushButton::clicked, this, [this] { showPage(Page::Documents); });
    connect(button(QStringLiteral("Stampa")), &QPushButton::clicked, this, [this] { preview(); });
    connect(button(QStringLiteral("Invia")), &QPushButton::clicked, this, [this] { send(); });
    // Navigation moves the documents dataset directly; its currentChanged signal then refreshes
    // the page and buttons.
    connect(button(QStringLiteral("Primo")), &QPushButton::clicked, this, [&doc] { doc.first(); });
    connect(button(QStringLiteral("Precedente")), &QPushButton::clicked, this, [&doc] { doc.prior(); });
    connect(button(QStringLiteral("Successivo")), &QPushButton::clicked, this, [&doc] { doc.next(); });
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this, [&doc] { doc.last(); });
    return page;
}

// ---------------------------------------------------------------- behaviour

void TCompensiForm::showPage(Page page)
{
    // Tab indexes follow the order the pages were added: 0 lines, 1 archive, 2 document.
    Pagine->setCurrentIndex(page == Page::Lines ? 0 : page == Page::Documents ? 1 : 2);
}

void TCompensiForm::updateState()
{
    const bool editing = m_controller->isEditing();
    Dataset &doc = m_controller->documents();
    const bool hasDocument = doc.isOpen() && doc.currentRow() >= 0;
    const bool hasLines = m_controller->lines().isOpen() && !m_controller->lines().isEmpty();
    // While editing only Salva and Annulla show; the other document-page buttons are hidden.
    for (const char *name : {"Salva", "Annulla"})
        button(QString::fromLatin1(name))->setVisible(editing);
    for (const char *name : {"Modifica", "Elimina", "Archivio", "Stampa", "Invia", "Primo", "Precedente",
                             "Successivo", "Ultimo"})
        button(QString::fromLatin1(name))->setVisible(!editing);
    // Document actions need a current document and no edit in progress.
    for (const char *name : {"Modifica", "Elimina", "Stampa", "Invia", "ArchivioModifica", "ArchivioElimina",
                             "Visualizza", "ArchivioStampa", "ArchivioInvia", "PagaCompenso", "PagatoNo"})
        button(QString::fromLatin1(name))->setEnabled(hasDocument && !editing);
    // Line actions need an open, non-empty lines list and no edit in progress.
    for (const char *name : {"GeneraDocumento", "EliminaNota", "EliminaTutto"})
        button(QString::fromLatin1(name))->setEnabled(hasLines && !editing);
}

bool TCompensiForm::mayClose()
{
    return m_controller->mayClose();
}

void TCompensiForm::preview()
{
    reports::Document doc = m_controller->printDocument();
    // No pages means there was nothing to print, as when no document is current.
    if (doc.pages.empty())
        return;
    reports::PreviewWindow window(std::move(doc), this);
    window.exec();
}

void TCompensiForm::send()
{
    // The controller writes the PDF and then calls this lambda, which opens the mail dialog and
    // returns its result.
    m_controller->sendDocument([this](const QString &to, const QString &file, const QString &subject,
                                      const QString &text) {
        return app::SendMailDialog(to, file, this, subject, text, m_prompter);
    });
}

bool TCompensiForm::editLine(LineEdit &line)
{
    QStringList units;
    Dataset &um = m_data.dataset(QStringLiteral("UM"));
    // The units list is read afresh for each edit; a closed UM dataset leaves it empty.
    if (um.isOpen()) {
        um.fetchAll();
        for (int r = 0; r < um.rowCount(); ++r)
            units << um.value(r, QStringLiteral("UM")).toString();
    }
    TRigaCompensoForm dialog(line, units, m_prompter, this);
    // On cancel, line is left as it was given and false is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    line = dialog.line();
    return true;
}

} // namespace versatio::fees

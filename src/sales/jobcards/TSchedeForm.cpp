/*
 * The job cards window: a stacked widget with an archive page (search criteria, result grid and
 * buttons) built at once, and card and summary pages that ensureCardPages builds the first time a
 * page, field or button of theirs is asked for. Every data operation goes to JobCardsController.
 * The window turns its widgets into a JobCardCriteria, binds the controller's cards and elements
 * to editors through two FieldBinders, and forwards each click. Editors and buttons are kept by
 * name in m_fields and m_buttons, which field() and button() serve, also to the controller through
 * View::focusField. updateState recomputes which buttons show and which are enabled whenever
 * either dataset changes state, current row or result set.
 */
#include "sales/jobcards/TSchedeForm.h"

#include "app/Pickers.h"
#include "app/TData.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "masterdata/codes/TGetListinoForm.h"
#include "masterdata/codes/TRateChoosers.h"
#include "reports/PreviewWindow.h"
#include "sales/jobcards/JobCardData.h"
#include "sales/jobcards/JobCardFeeCommands.h"
#include "sales/jobcards/TOpzStampaSchedeForm.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetDelegate.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/LookupComboBox.h"
#include "ui/Prompter.h"
#include "ui/SearchPicker.h"

#include "app/MailHandOff.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::sales {

using db::Dataset;
using Page = JobCardsController::Page;

namespace {

// The empty first entry lets a card with no TIPODOC show a blank choice.
const QStringList kTipoDoc = {QString(), QStringLiteral("ASSEVERAZIONE"), QStringLiteral("INTERPRETARIATO"),
                              QStringLiteral("INTERPRETARIATO SIM"), QStringLiteral("SPEDIZIONE"),
                              QStringLiteral("TRADUZIONE"), QStringLiteral("ALTRO")};

// A drop-down of fixed values over a text field: shows the field, writes the
// choice while the dataset edits.
void bindPick(QComboBox *combo, Dataset &ds, const QString &field, const QStringList &items)
{
    // The items go in before load() runs, so setCurrentText can select the stored value among
    // them.
    combo->addItems(items);
    auto load = [combo, &ds, field] {
        // The blocker hides load's own change of the selection from the combo's other listeners.
        const QSignalBlocker block(combo);
        combo->setCurrentText(ds.isOpen() && ds.currentRow() >= 0 ? ds.value(field).toString() : QString());
        // The combo is enabled only while the dataset edits, so outside an edit it only shows the
        // value.
        combo->setEnabled(ds.isEditing());
    };
    // Moving to another row, writing a row, changing the edit state and a new result set can each
    // change the shown value or whether it may be edited, so all four reload it.
    QObject::connect(&ds, &Dataset::currentChanged, combo, load);
    QObject::connect(&ds, &Dataset::rowChanged, combo, load);
    QObject::connect(&ds, &Dataset::stateChanged, combo, load);
    QObject::connect(&ds, &Dataset::rowsReset, combo, load);
    load();
    // activated is emitted only for a choice the user makes, never for load's setCurrentText, so
    // only the user writes the field, and only while the dataset edits.
    QObject::connect(combo, &QComboBox::activated, combo, [combo, &ds, field] {
        if (ds.isEditing())
            ds.setValue(field, combo->currentText());
    });
    load();
}

// Rows looked at to size the list's columns: about a screenful.
constexpr int kRowsMeasured = 30;

// The columns as wide as their titles and the rows on screen; a long text
// (a description) no wider than `widest`. The texts are measured with the
// grid's font, not through each cell's delegate (which lays out every cell
// with all its roles and styles): the same widths for a fraction of the work
// that each search repeats.
void fitColumns(QTableView *grid, int widest = 180)
{
    const QAbstractItemModel *model = grid->model();
    const QFontMetrics metrics(grid->font());
    // One margin for every cell, worked out once from the style: the focus frame's horizontal
    // margin plus one pixel, for both sides.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // Only the first kRowsMeasured rows are read: 30 of a 500-row result, all 5 of a 5-row one.
    const int rows = std::min(model->rowCount(), kRowsMeasured);
    for (int c = 0; c < model->columnCount(); ++c) {
        // Starting from the header's hint keeps a column at least as wide as its title, up to the
        // cap.
        int width = grid->horizontalHeader()->sectionSizeHint(c);
        // The inner loop stops once a column reaches `widest`, since more rows could not make it
        // wider than the cap.
        for (int r = 0; r < rows && width < widest; ++r)
            width = std::max(width, metrics.horizontalAdvance(model->index(r, c).data().toString()) + margin);
        // Eight pixels are added before the cap: a widest text of 100 gives 108, and a description
        // measuring 400 gives 180.
        grid->setColumnWidth(c, std::min(width + 8, widest));
    }
}

QTableView *makeGrid(QWidget *parent, ui::DatasetModel *model)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setStretchLastSection(true);
    new ui::CurrentRowSync(view, model);
    // Only columns given a width with sized() get one here; the others keep the default, and the
    // archive's are fitted afterwards by fitColumns.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->gridColumn(c).width > 0)
            view->setColumnWidth(c, model->gridColumn(c).width);
    return view;
}

} // namespace

TSchedeForm::TSchedeForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : app::TTemplateForm(QStringLiteral(" GESTIONE SCHEDE"), parent), m_data(dataModule), m_prompter(prompter),
      m_controller(std::make_unique<JobCardsController>(dataModule, prompter))
{
    setObjectName(QStringLiteral("TSchedeForm"));
    setWindowTitle(QStringLiteral("Gestione Schede"));
    // The contacts are read on the ClientiTR transaction, read-only and selected by :IDCLIENTE.
    // Their master is set only in ensureCardPages, so until then they follow no card.
    db::Transaction &clientiTR = m_data.transaction(QStringLiteral("ClientiTR"));
    m_contacts = std::make_unique<Dataset>(clientiTR, QStringLiteral("ReferentiScheda"));
    m_contacts->setSelectSql(QStringLiteral("SELECT * FROM REFERENTI WHERE IDCLIENTE = :IDCLIENTE ORDER BY NOMINATIVO"));
    m_contacts->setReadOnly(true);

    // focusField goes through field(), so a controller asking to focus a card field that does not
    // exist yet builds the card pages first.
    m_controller->setView({[this](Page p) { showPage(p); },
                           [this](const QString &f) {
                               if (QWidget *w = field(f))
                                   w->setFocus();
                           }});
    // The controller opens the lists and runs the first search before any page exists, so the
    // archive grid is built on a cards list already filled and fitColumns has rows to measure.
    m_controller->open(QDate::currentDate().year());

    // The window opens on the archive; the card and summary pages come when
    // first needed (ensureCardPages).
    Pages = new QStackedWidget(this);
    Pages->addWidget(buildArchivePage());
    body()->addWidget(Pages);

    // Changes of state, current row or result set of either list can change which buttons show or
    // are enabled.
    for (Dataset *d : {&m_controller->cards(), &m_controller->elements()}) {
        connect(d, &Dataset::stateChanged, this, [this] { updateState(); });
        connect(d, &Dataset::currentChanged, this, [this] { updateState(); });
        connect(d, &Dataset::rowsReset, this, [this] { updateState(); });
    }
    // Only the cards list also reacts to a written row, because a card's STATO decides whether
    // "Fattura la ricerca" is enabled.
    connect(&m_controller->cards(), &Dataset::rowChanged, this, [this] { updateState(); });
    updateState();
    resize(1180, 760);
}

TSchedeForm::~TSchedeForm()
{
    // The controller closes the shared lists: the window must not follow them any more.
    for (Dataset *d : {&m_controller->cards(), &m_controller->elements(), &m_controller->costs(CostKind::Translator),
                       &m_controller->costs(CostKind::Designer)})
        d->disconnect(this);
    // The contacts stop following the cards before m_controller.reset() destroys the controller
    // that provides cards().
    m_contacts->setMaster(nullptr, {});
    // Reset explicitly, so the controller is destroyed after the window has been disconnected from
    // its lists and while the window's other members still exist.
    m_controller.reset();
}

// Most openings only search and browse the archive: the card and summary
// pages, with their hundred bound fields that would follow every row a search
// moves to, are built the first time they are shown or one of their fields or
// buttons is asked for.
void TSchedeForm::ensureCardPages()
{
    // The flag is set before anything is built, so that button() or field() calls made during the
    // build for names not yet registered do not start a second build.
    if (m_cardPagesBuilt)
        return;
    m_cardPagesBuilt = true;
    // The contacts follow the current card's IDCLIENTE and are opened before the card page binds
    // its contact combo to them.
    m_contacts->setMaster(&m_controller->cards(), {{QStringLiteral("IDCLIENTE"), QStringLiteral("IDCLIENTE")}});
    m_contacts->open();
    // The page order must match showPage's indexes: archive 0, card 1, summary 2.
    Pages->addWidget(buildCardPage());
    Pages->addWidget(buildSummaryPage());
    // The buttons and grids just created get the current state at once instead of waiting for the
    // next change in a dataset.
    updateState();
}

QPushButton *TSchedeForm::button(const QString &objectName)
{
    // A name not yet known builds the card pages; a name no page registers gives null after the
    // build.
    if (!m_buttons.contains(objectName))
        ensureCardPages();
    return m_buttons.value(objectName);
}

QWidget *TSchedeForm::field(const QString &name)
{
    if (!m_fields.contains(name))
        ensureCardPages();
    return m_fields.value(name);
}

QPushButton *TSchedeForm::addButton(QWidget *parent, const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Registered under its object name, and a repeated name would replace the earlier button.
    m_buttons.insert(objectName, b);
    return b;
}

QLineEdit *TSchedeForm::text(ui::FieldBinder &binder, const QString &f, bool readOnly)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    binder.bindText(e, f);
    if (readOnly)
        e->setReadOnly(true);
    // Editors are registered by field name and a later registration replaces an earlier one, so
    // for a field bound twice, such as DESCRIZIONE on the card and on the element, field() returns
    // the editor created last.
    m_fields.insert(f, e);
    return e;
}

QLineEdit *TSchedeForm::amount(ui::FieldBinder &binder, const QString &f, const char *display)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    e->setAlignment(Qt::AlignRight);
    binder.bindMoney(e, f, ui::FieldFormat(QString::fromLatin1(display)));
    m_fields.insert(f, e);
    return e;
}

QLineEdit *TSchedeForm::date(ui::FieldBinder &binder, const QString &f)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    binder.bindDate(e, f);
    m_fields.insert(f, e);
    return e;
}

// ---------------------------------------------------------------- archive

QWidget *TSchedeForm::buildArchivePage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("Criteri di ricerca"), page);
    auto *g = new QGridLayout(box);
    // Each criterion's checkbox is kept in m_checks under its key; criteria() reads them back by
    // that key.
    auto check = [&](const QString &key, const QString &caption, int row, int col) {
        auto *c = new QCheckBox(caption, box);
        c->setObjectName(QStringLiteral("Check") + key);
        m_checks.insert(key, c);
        g->addWidget(c, row, col);
        return c;
    };
    auto dateEdit = [&] {
        auto *d = new QDateEdit(QDate::currentDate(), box);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    // An interval puts its checkbox in column 2, the start in 3, the "Fine:" toggle in 4 and the
    // end in 5. The toggle starts ticked, so an interval has an end unless the user unticks it.
    auto interval = [&](const QString &key, const QString &caption, int row, QDateEdit *&start, QDateEdit *&end,
                        QCheckBox *&endOn) {
        check(key, caption, row, 2);
        start = dateEdit();
        end = dateEdit();
        endOn = new QCheckBox(QStringLiteral("Fine:"), box);
        endOn->setChecked(true);
        g->addWidget(start, row, 3);
        g->addWidget(endOn, row, 4);
        g->addWidget(end, row, 5);
    };

    check(QStringLiteral("Cliente"), QStringLiteral("Cliente:"), 0, 0);
    // Customers, translators and graphic designers are searched as the user types.
    auto picker = [&](const QString &name, ui::PickerSource source) {
        auto *p = new ui::SearchPicker(box);
        p->setObjectName(name);
        // All three pickers search on the ClientiTR transaction, each with its own source.
        p->setSource(m_data.transaction(QStringLiteral("ClientiTR")), std::move(source));
        return p;
    };
    m_customer = picker(QStringLiteral("ClienteRicerca"), app::customerPicker());
    g->addWidget(m_customer, 0, 1);
    check(QStringLiteral("Traduttore"), QStringLiteral("Traduttore:"), 1, 0);
    m_translator = picker(QStringLiteral("TraduttoreRicerca"), app::translatorPicker());
    g->addWidget(m_translator, 1, 1);
    check(QStringLiteral("Grafico"), QStringLiteral("Grafico:"), 2, 0);
    m_designer = picker(QStringLiteral("GraficoRicerca"), app::designerPicker());
    g->addWidget(m_designer, 2, 1);
    check(QStringLiteral("Stato"), QStringLiteral("Stato Scheda:"), 3, 0);
    m_stato = new QComboBox(box);
    m_stato->addItems({QStringLiteral("APERTO"), QStringLiteral("CHIUSO")});
    g->addWidget(m_stato, 3, 1);
    check(QStringLiteral("Compensi"), QStringLiteral("Stato Doc. Compenso:"), 4, 0);
    m_feeState = new QComboBox(box);
    m_feeState->addItems(feeStateItems());
    m_feeState->setCurrentIndex(0);
    g->addWidget(m_feeState, 4, 1);
    check(QStringLiteral("Fatturato"), QStringLiteral("Stato Fatturato:"), 5, 0);
    m_fatturato = new QComboBox(box);
    m_fatturato->addItems({QStringLiteral("TUTTI"), QStringLiteral("SI"), QStringLiteral("NO")});
    g->addWidget(m_fatturato, 5, 1);
    interval(QStringLiteral("Ordine"), QStringLiteral("Inizio Ordine:"), 0, m_orderStart, m_orderEnd, m_orderEndOn);
    interval(QStringLiteral("Trad"), QStringLiteral("Int. Inizio Trad.:"), 1, m_tradStart, m_tradEnd, m_tradEndOn);
    interval(QStringLiteral("Graf"), QStringLiteral("Int. Inizio Grafici:"), 2, m_grafStart, m_grafEnd, m_grafEndOn);

    g->addWidget(new QLabel(QStringLiteral("Anno:"), box), 3, 2);
    m_year = new QComboBox(box);
    // The year list runs up to the current year, which is selected; criteria() reads the chosen
    // text back as a number.
    for (int y = 2006; y <= QDate::currentDate().year(); ++y)
        m_year->addItem(QString::number(y));
    m_year->setCurrentText(QString::number(QDate::currentDate().year()));
    g->addWidget(m_year, 3, 3);
    m_listaCompleta = new QCheckBox(QStringLiteral("Lista Completa"), box);
    m_listaCompleta->setObjectName(QStringLiteral("ListaCompleta"));
    // The window opens on the complete list, with no criterion ticked.
    m_listaCompleta->setChecked(true);
    g->addWidget(m_listaCompleta, 4, 2);
    auto *cerca = addButton(box, QStringLiteral("Cerca"), QStringLiteral("Cerca"));
    g->addWidget(cerca, 5, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(5, 1);

    // Ticking a criterion clears "Lista Completa"; "Lista Completa" clears them all.
    for (QCheckBox *c : std::as_const(m_checks))
        connect(c, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                m_listaCompleta->setChecked(false);
        });
    // Unticking either kind of checkbox changes nothing, so all of them can end up unticked
    // together.
    connect(m_listaCompleta, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            for (QCheckBox *c : std::as_const(m_checks))
                c->setChecked(false);
    });
    // search() reports a bad date criterion itself, so its result is not needed here.
    connect(cerca, &QPushButton::clicked, this, [this] { m_controller->search(criteria()); });
    v->addWidget(box);

    // Every column as wide as its title and the rows shown (fitColumns).
    auto *model = new ui::DatasetModel(
        m_controller->cards(),
        {ui::GridColumn(QStringLiteral("DESCRIZIONE")), ui::GridColumn(QStringLiteral("RAGIONECLIENTE"), QStringLiteral("CLIENTE")),
         ui::GridColumn(QStringLiteral("NUMEROORDINECAL"), QStringLiteral("NUMERO ORDINE")),
         ui::GridColumn(QStringLiteral("DATAINIZIO"), QStringLiteral("DATA INIZIO")),
         ui::GridColumn(QStringLiteral("DATACONSEGNA"), QStringLiteral("DATA CONSEGNA")),
         ui::GridColumn(QStringLiteral("TOTALEARROTONDATO"), QStringLiteral("TOTALE")).formatted(QStringLiteral("###,###,##0.00")),
         ui::GridColumn(QStringLiteral("STATO")), ui::GridColumn(QStringLiteral("NUMEROFATTURA"), QStringLiteral("N. FATTURA")),
         ui::GridColumn(QStringLiteral("DATAFATTURA"), QStringLiteral("DATA FATT.")),
         ui::GridColumn(QStringLiteral("COMPENSIGENERATI"), QStringLiteral("COMP. GENERATI")),
         ui::GridColumn(QStringLiteral("FATTURATO")), ui::GridColumn(QStringLiteral("CODICEPREVENTIVO"), QStringLiteral("PREVENTIVO")),
         ui::GridColumn(QStringLiteral("OMAGGIOCALC"), QStringLiteral("OMAGGIO"))},
        page);
    model->setReadOnly(true);
    const int invoiceDate = model->columnOf(QStringLiteral("DATAFATTURA"));
    // The DATAFATTURA cell is light green when FATTURATO is "SI" and red with white text
    // otherwise. That colour takes precedence over the light blue that marks the other cells of
    // the current row.
    model->setStyleFunction([model, invoiceDate](int row, int column, bool current) {
        ui::CellStyle s;
        if (column == invoiceDate) {
            if (model->dataset().value(row, QStringLiteral("FATTURATO")).toString() == QLatin1String("SI")) {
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
    // makeGrid stretches the last column; the archive undoes that just below.
    m_grid = makeGrid(page, model);
    m_grid->setObjectName(QStringLiteral("GrigliaSchede"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No column takes the spare width: it stays at the right, after the last one.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // Widths from about a screenful of rows, not from every row read.
    m_grid->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
    // The first fit is for the rows the controller's first search has already loaded.
    fitColumns(m_grid);
    // Each search brings other rows: the columns follow them before they are painted.
    connect(&m_controller->cards(), &Dataset::rowsReset, m_grid, [grid = m_grid] { fitColumns(grid); });
    // So does a card saved among the first rows (one added to an empty or short
    // list, or edited), once written: not at each field typed, nor for rows
    // fetched further down as the user scrolls.
    connect(&m_controller->cards(), &Dataset::rowChanged, m_grid, [this](int row) {
        // For example, saving the card on row 5 refits the columns, while a card on row 40 is
        // beyond the measured rows and leaves them as they are.
        if (row < kRowsMeasured && !m_controller->cards().isEditing())
            fitColumns(m_grid);
    });
    // A double click opens the card page, building it the first time.
    connect(m_grid, &QTableView::doubleClicked, this, [this] { showPage(Page::Card); });
    v->addWidget(m_grid, 1);

    auto *bar = new QHBoxLayout;
    for (const auto &[caption, name] :
         std::initializer_list<std::pair<const char *, const char *>>{{"Nuovo", "ArchivioNuovo"},
                                                                      {"Modifica", "ArchivioModifica"},
                                                                      {"Elimina", "ArchivioElimina"},
                                                                      {"Visualizza", "Visualizza"},
                                                                      {"Stampa", "ArchivioStampa"},
                                                                      {"XLS", "XLS"},
                                                                      {"Fattura la ricerca", "FatturaRicerca"},
                                                                      {"Compensi Traduttori", "CompensiTraduttori"},
                                                                      {"Compensi Grafici", "CompensiGrafici"}})
        bar->addWidget(addButton(page, QString::fromUtf8(caption), QString::fromLatin1(name)));
    bar->addStretch();
    v->addLayout(bar);
    // The archive and card bars call the same controller operations under different button names,
    // and updateState handles both sets.
    connect(button(QStringLiteral("ArchivioNuovo")), &QPushButton::clicked, this, [this] { m_controller->newCard(); });
    connect(button(QStringLiteral("ArchivioModifica")), &QPushButton::clicked, this, [this] { m_controller->modify(); });
    connect(button(QStringLiteral("ArchivioElimina")), &QPushButton::clicked, this, [this] { m_controller->removeCard(); });
    connect(button(QStringLiteral("Visualizza")), &QPushButton::clicked, this, [this] { showPage(Page::Card); });
    connect(button(QStringLiteral("ArchivioStampa")), &QPushButton::clicked, this, [this] { print(); });
    connect(button(QStringLiteral("XLS")), &QPushButton::clicked, this, [this] { m_controller->exportList(); });
    // Invoicing joins when its window exists.
    button(QStringLiteral("FatturaRicerca"))->setEnabled(false);
    // Fee notes, when the fees subsystem lends its commands.
    const JobCardFeeCommands &fees = jobCardFeeCommands();
    for (const auto &[name, kind] : {std::pair{"CompensiTraduttori", CostKind::Translator},
                                     std::pair{"CompensiGrafici", CostKind::Designer}}) {
        QPushButton *b = button(QString::fromLatin1(name));
        // The buttons are enabled only when the fees subsystem provides generate; each click
        // fetches the commands again.
        b->setEnabled(static_cast<bool>(fees.generate));
        connect(b, &QPushButton::clicked, this, [this, kind] { jobCardFeeCommands().generate(*m_controller, kind, this); });
    }
    connect(button(QStringLiteral("FatturaRicerca")), &QPushButton::clicked, this, [this] {
        Dataset &cards = m_controller->cards();
        // It runs only with a current card whose STATO is "CHIUSO", the same test updateState uses
        // to enable the button.
        if (m_invoiceSearch && cards.currentRow() >= 0
            && cards.value(QStringLiteral("STATO")).toString() == QLatin1String("CHIUSO"))
            m_invoiceSearch();
    });
    return page;
}

JobCardCriteria TSchedeForm::criteria() const
{
    JobCardCriteria c;
    // The year and "Lista Completa" are always passed on; the other criteria only when their
    // checkbox is ticked, and they stay empty otherwise.
    c.year = m_year->currentText().toInt();
    c.listaCompleta = m_listaCompleta->isChecked();
    auto on = [this](const char *key) { return m_checks.value(QString::fromLatin1(key))->isChecked(); };
    auto key = [](ui::SearchPicker *picker) -> std::optional<std::int64_t> {
        const db::Value v = picker->currentKey();
        if (v.isNull())
            return std::int64_t{-1}; // ticked with nothing chosen: finds nothing
        return v.toInt();
    };
    auto interval = [](QDateEdit *start, QDateEdit *end, QCheckBox *endOn) {
        // With "Fine:" unticked the end is a null date, which gives an interval with only a start.
        return DateInterval{start->date(), endOn->isChecked() ? end->date() : QDate()};
    };
    if (on("Cliente"))
        c.idCliente = key(m_customer);
    if (on("Traduttore"))
        c.idTraduttore = key(m_translator);
    if (on("Grafico"))
        c.idGrafico = key(m_designer);
    if (on("Stato"))
        c.stato = m_stato->currentText();
    if (on("Compensi"))
        c.feeState = m_feeState->currentText();
    if (on("Fatturato"))
        c.fatturato = m_fatturato->currentText();
    if (on("Ordine"))
        c.orderDates = interval(m_orderStart, m_orderEnd, m_orderEndOn);
    if (on("Trad"))
        c.translatorDelivery = interval(m_tradStart, m_tradEnd, m_tradEndOn);
    if (on("Graf"))
        c.designerDelivery = interval(m_grafStart, m_grafEnd, m_grafEndOn);
    return c;
}

// ---------------------------------------------------------------- card

QWidget *TSchedeForm::buildCardPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    Dataset &cards = m_controller->cards();
    // Card fields accept writes only while the controller reports the card in edit; element fields
    // use beginElementEdit instead.
    m_cardBinder = new ui::FieldBinder(cards, &m_prompter, this);
    m_cardBinder->setBeginEdit([this] { return m_controller->isEditing(); });

    auto *header = new QGroupBox(QStringLiteral("Scheda"), page);
    auto *g = new QGridLayout(header);
    int row = 0;
    // Labels go to even grid columns and widgets to odd ones: col 2 puts the label in 4 and the
    // widget in 5, and span counts grid columns from there.
    auto put = [&](const QString &label, QWidget *w, int col, int span = 1) {
        g->addWidget(new QLabel(label, header), row, col * 2);
        g->addWidget(w, row, col * 2 + 1, 1, span);
    };
    auto *orderNumber = new QLabel(header);
    orderNumber->setObjectName(QStringLiteral("NumeroOrdine"));
    orderNumber->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    // The order number is a plain label and is not bound: refreshLabels fills it, and it is
    // registered so field("NUMEROORDINECAL") can find it.
    m_fields.insert(QStringLiteral("NUMEROORDINECAL"), orderNumber);
    put(QStringLiteral("Numero Ordine:"), orderNumber, 0);
    put(QStringLiteral("Progressivo:"), text(*m_cardBinder, QStringLiteral("PROGRESSIVO"), true), 1);
    auto *stato = new QComboBox(header);
    stato->setObjectName(QStringLiteral("STATO"));
    bindPick(stato, cards, QStringLiteral("STATO"), {QStringLiteral("APERTO"), QStringLiteral("CHIUSO")});
    put(QStringLiteral("Stato:"), stato, 2);
    ++row;
    auto *customer = new ui::SearchPicker(header);
    customer->setObjectName(QStringLiteral("IDCLIENTE"));
    customer->setSource(m_data.transaction(QStringLiteral("ClientiTR")), app::customerPicker());
    m_cardBinder->bindPicker(customer, QStringLiteral("IDCLIENTE"));
    m_fields.insert(QStringLiteral("IDCLIENTE"), customer);
    put(QStringLiteral("Cliente:"), customer, 0);
    put(QStringLiteral("Data Inizio:"), date(*m_cardBinder, QStringLiteral("DATAINIZIO")), 1);
    put(QStringLiteral("Data Consegna:"), date(*m_cardBinder, QStringLiteral("DATACONSEGNA")), 2);
    ++row;
    auto *pm = new ui::LookupComboBox(header);
    pm->setLookup(&m_data.dataset(QStringLiteral("UtentiPM")), QStringLiteral("NOME"), QStringLiteral("CODICEUTENTE"));
    m_cardBinder->bindLookup(pm, QStringLiteral("PM"));
    put(QStringLiteral("Project Manager:"), pm, 0);
    put(QStringLiteral("Contatto PM:"), text(*m_cardBinder, QStringLiteral("CONTATTOPM")), 1);
    auto *contact = new ui::LookupComboBox(header);
    contact->setObjectName(QStringLiteral("IDREFERENTE"));
    // The contact list is m_contacts, which follows the card's IDCLIENTE, so the contacts offered
    // change with the card's customer.
    contact->setLookup(m_contacts.get(), QStringLiteral("NOMINATIVO"), QStringLiteral("IDREFERENTE"));
    m_cardBinder->bindLookup(contact, QStringLiteral("IDREFERENTE"));
    put(QStringLiteral("Contatto:"), contact, 2);
    ++row;
    put(QStringLiteral("Referente:"), text(*m_cardBinder, QStringLiteral("REFERENTE")), 0);
    put(QStringLiteral("Ref. Amministrativo:"), text(*m_cardBinder, QStringLiteral("REFERENTEAMMINISTRATIVO")), 1);
    auto *settore = new ui::LookupComboBox(header);
    settore->setLookup(&m_data.dataset(QStringLiteral("Settori")), QStringLiteral("SETTORE"), QStringLiteral("SETTORE"));
    m_cardBinder->bindLookup(settore, QStringLiteral("SETTORE"));
    put(QStringLiteral("Settore:"), settore, 2);
    ++row;
    put(QStringLiteral("Descrizione:"), text(*m_cardBinder, QStringLiteral("DESCRIZIONE")), 0, 3);
    put(QStringLiteral("Software:"), text(*m_cardBinder, QStringLiteral("SOFTWARE")), 2);
    ++row;
    put(QStringLiteral("Istruzioni:"), text(*m_cardBinder, QStringLiteral("ISTRUZIONI")), 0, 3);
    auto *tipoDoc = new QComboBox(header);
    bindPick(tipoDoc, cards, QStringLiteral("TIPODOC"), kTipoDoc);
    put(QStringLiteral("Tipo Doc.:"), tipoDoc, 2);
    ++row;
    auto *origin = new QLabel(header);
    origin->setObjectName(QStringLiteral("PreventivoOrigine"));
    put(QStringLiteral("PREVENTIVO D'ORIGINE:"), origin, 0);
    auto *omaggio = new QCheckBox(QStringLiteral("Omaggio"), header);
    m_cardBinder->bindCheck(omaggio, QStringLiteral("OMAGGIO"));
    // The checkbox takes grid column 3, beside the origin label in column 1.
    g->addWidget(omaggio, row, 3);
    v->addWidget(header);
    auto refreshLabels = [this, orderNumber, origin] {
        Dataset &c = m_controller->cards();
        const bool has = c.isOpen() && c.currentRow() >= 0;
        orderNumber->setText(has ? c.value(QStringLiteral("NUMEROORDINECAL")).toString() : QString());
        origin->setText(has ? c.value(QStringLiteral("CODICEPREVENTIVO")).toString() + QStringLiteral("   ")
                                  + c.value(QStringLiteral("DATAPREVENTIVO")).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                            : QString());
        // The summary title is updated only once the summary page exists; before that
        // buildSummaryPage sets it from the current card.
        if (m_summaryTitle)
            m_summaryTitle->setText(QStringLiteral(" RIEPILOGO CONTI - ") + orderNumber->text());
    };
    // fieldChanged is connected as well, so the labels change while the card is edited and not
    // only when the card is written.
    for (auto signal : {&Dataset::rowChanged, &Dataset::currentChanged})
        connect(&cards, signal, this, refreshLabels);
    connect(&cards, &Dataset::fieldChanged, this, refreshLabels);
    connect(&cards, &Dataset::rowsReset, this, refreshLabels);
    refreshLabels();   // the page may come after the card was chosen

    auto *work = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("LAVORI"), page));
    auto *elementsModel = new ui::DatasetModel(
        m_controller->elements(),
        {ui::GridColumn(QStringLiteral("NUMEROELEMENTO"), QStringLiteral("N.")).sized(28),
         ui::GridColumn(QStringLiteral("LINGUASOURCE"), QStringLiteral("Source")).sized(70),
         ui::GridColumn(QStringLiteral("LINGUATARGET"), QStringLiteral("Target")).sized(70),
         ui::GridColumn(QStringLiteral("TOTALE")).formatted(QStringLiteral("###,###,##0.00")).sized(70)},
        page);
    elementsModel->setReadOnly(true);
    m_elements = makeGrid(page, elementsModel);
    m_elements->setObjectName(QStringLiteral("Lavori"));
    m_elements->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu acts on the elements list's current row, which CurrentRowSync keeps in step with
    // the grid.
    connect(m_elements, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Elimina Lavoro"), this, [this] { m_controller->removeElement(); });
        menu.exec(m_elements->viewport()->mapToGlobal(at));
    });
    left->addWidget(m_elements, 1);
    auto *add = addButton(page, QStringLiteral("Aggiungi"), QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, [this] { m_controller->addElement(); });
    left->addWidget(add);
    work->addLayout(left, 1);
    // The elements list takes one part of the width and the element tabs four.
    work->addWidget(buildElementPages(), 4);
    v->addLayout(work, 1);

    auto *bar = new QHBoxLayout;
    for (const auto &[caption, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Nuovo", "Nuovo"}, {"Modifica", "Modifica"}, {"Elimina", "Elimina"}, {"Salva", "Salva"},
             {"Annulla", "Annulla"}, {"Archivio", "Archivio"}, {"Stampa", "Stampa"}, {"Riepilogo", "Riepilogo"}})
        bar->addWidget(addButton(page, QString::fromUtf8(caption), QString::fromLatin1(name)));
    bar->addStretch();
    v->addLayout(bar);
    connect(button(QStringLiteral("Nuovo")), &QPushButton::clicked, this, [this] { m_controller->newCard(); });
    connect(button(QStringLiteral("Modifica")), &QPushButton::clicked, this, [this] { m_controller->modify(); });
    connect(button(QStringLiteral("Elimina")), &QPushButton::clicked, this, [this] { m_controller->removeCard(); });
    // Both binders commit their pending text first, and save runs only when both succeed; if the
    // card binder fails, the element binder is not committed.
    connect(button(QStringLiteral("Salva")), &QPushButton::clicked, this, [this] {
        if (m_cardBinder->commit() && m_elementBinder->commit())
            m_controller->save();
    });
    connect(button(QStringLiteral("Annulla")), &QPushButton::clicked, this, [this] { m_controller->cancel(); });
    connect(button(QStringLiteral("Archivio")), &QPushButton::clicked, this, [this] { showPage(Page::Archive); });
    connect(button(QStringLiteral("Stampa")), &QPushButton::clicked, this, [this] { print(); });
    connect(button(QStringLiteral("Riepilogo")), &QPushButton::clicked, this, [this] { showPage(Page::Summary); });
    return page;
}

QWidget *TSchedeForm::buildElementPages()
{
    Dataset &e = m_controller->elements();
    m_elementBinder = new ui::FieldBinder(e, &m_prompter, this);
    // Editing an element field asks the controller to begin the element's edit, which it allows
    // only while the card is edited.
    m_elementBinder->setBeginEdit([this] { return m_controller->beginElementEdit(); });
    m_elementTabs = new QTabWidget(this);
    m_elementTabs->setObjectName(QStringLiteral("PagineLavoro"));

    // Dati Lavoro
    auto *dati = new QWidget(m_elementTabs);
    auto *df = new QFormLayout(dati);
    df->addRow(QStringLiteral("Totale Grafico:"), amount(*m_elementBinder, QStringLiteral("TOTALEGRAFICO")));
    df->addRow(QStringLiteral("Totale Traduttore:"), amount(*m_elementBinder, QStringLiteral("TOTALETRADUTTORE")));
    df->addRow(QStringLiteral("Totale:"), amount(*m_elementBinder, QStringLiteral("TOTALE")));
    df->addRow(QStringLiteral("Descrizione:"), text(*m_elementBinder, QStringLiteral("DESCRIZIONE")));
    df->addRow(QStringLiteral("Istruzioni:"), text(*m_elementBinder, QStringLiteral("ISTRUZIONI")));
    // These three editors are made read-only right after they are created, while m_fields still
    // holds them; the person pages and the summary register TOTALETRADUTTORE, TOTALEGRAFICO and
    // TOTALE again later and replace these entries.
    for (const char *f : {"TOTALEGRAFICO", "TOTALETRADUTTORE", "TOTALE"})
        static_cast<QLineEdit *>(m_fields.value(QString::fromLatin1(f)))->setReadOnly(true);
    m_elementTabs->addTab(dati, QStringLiteral("Dati Lavoro"));

    // Cost-row grids of both kinds.
    auto costGrid = [this](CostKind kind, QWidget *parent) {
        // Each kind shows its own rate column; the element, price and total columns are shared.
        const QString rate = kind == CostKind::Translator ? QStringLiteral("TARIFFATRADUTTORE") : QStringLiteral("TARIFFAGRAFICO");
        auto *model = new ui::DatasetModel(
            m_controller->costs(kind),
            {ui::GridColumn(rate, QStringLiteral("Tariffa")).notEditable().sized(140),
             ui::GridColumn(QStringLiteral("ELEMENTO"), QStringLiteral("Elemento")).notEditable(),
             ui::GridColumn(QStringLiteral("QUANTITA"), QStringLiteral("Quantità")),
             ui::GridColumn(QStringLiteral("PREZZO"), QStringLiteral("Prezzo")).formatted(QString::fromLatin1(kRatePattern),
                                                                                          QStringLiteral("0.0000")),
             ui::GridColumn(QStringLiteral("TOTALE")).formatted(QStringLiteral("###,###,##0.00")).notEditable()},
            parent);
        QTableView *view = makeGrid(parent, model);
        auto *delegate = new ui::DatasetDelegate(view);   // a price that is not an amount is refused, not dropped
        delegate->setPrompter(&m_prompter);
        view->setItemDelegate(delegate);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view, kind](const QPoint &at) {
            QMenu menu;
            menu.addAction(QStringLiteral("Elimina Tariffa"), this, [this, kind] { m_controller->removeCostRow(kind); });
            menu.exec(view->viewport()->mapToGlobal(at));
        });
        // A cost row is written when the cursor leaves it.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, kind] { m_controller->saveCostRow(kind); });
        return view;
    };
    auto personPage = [&](CostKind kind) {
        const bool translator = kind == CostKind::Translator;
        auto *p = new QWidget(m_elementTabs);
        auto *pv = new QVBoxLayout(p);
        auto *top = new QHBoxLayout;
        // Only the translator page has the two language combos, since the translators offered
        // depend on the language pair.
        if (translator) {
            for (const char *f : {"LINGUASOURCE", "LINGUATARGET"}) {
                auto *lang = new ui::LookupComboBox(p);
                lang->setObjectName(QString::fromLatin1(f));
                lang->setLookup(&m_data.dataset(QStringLiteral("Lingue")), QStringLiteral("LINGUA"), QStringLiteral("LINGUA"));
                m_elementBinder->bindLookup(lang, QString::fromLatin1(f));
                // The chosen language is written at once through the controller, apart from the
                // binder's commit on save.
                connect(lang, &ui::LookupComboBox::keyChosen, this, [this, f](const db::Value &v) {
                    m_controller->setElementAssignment(QString::fromLatin1(f), ui::toVariant(v));
                });
                // f[6] is the letter after "LINGUA": 'S' in LINGUASOURCE gives "Source:", and
                // LINGUATARGET gives "Target:".
                top->addWidget(new QLabel(QString::fromLatin1(f[6] == 'S' ? "Source:" : "Target:"), p));
                top->addWidget(lang);
            }
        }
        auto *person = new ui::LookupComboBox(p);
        const QString idField = translator ? QStringLiteral("IDTRADUTTORE") : QStringLiteral("IDGRAFICO");
        person->setObjectName(idField);
        // Translators come from the list offered for the element's language pair, graphic
        // designers from the full list.
        person->setLookup(translator ? &m_controller->offeredTranslators() : &m_controller->designers(),
                          QStringLiteral("RAGNOM"), idField);
        m_elementBinder->bindLookup(person, idField);
        connect(person, &ui::LookupComboBox::keyChosen, this, [this, idField](const db::Value &v) {
            m_controller->setElementAssignment(idField, ui::toVariant(v));
        });
        top->addWidget(new QLabel(translator ? QStringLiteral("Traduttore:") : QStringLiteral("Grafico:"), p));
        top->addWidget(person, 1);
        auto *loadRate = addButton(p, QStringLiteral("Carica Tariffa"), translator ? QStringLiteral("CaricaTariffaT")
                                                                                    : QStringLiteral("CaricaTariffaG"));
        connect(loadRate, &QPushButton::clicked, this, [this, kind] { carica(kind); });
        top->addWidget(loadRate);
        pv->addLayout(top);
        // The grid is also stored in m_tte or m_tge, so updateState can switch its edit triggers.
        QTableView *grid = costGrid(kind, p);
        (translator ? m_tte : m_tge) = grid;
        pv->addWidget(grid, 1);
        auto *bottom = new QHBoxLayout;
        bottom->addWidget(new QLabel(QStringLiteral("Totale:"), p));
        auto *tot = amount(*m_elementBinder, translator ? QStringLiteral("TOTALETRADUTTORE") : QStringLiteral("TOTALEGRAFICO"));
        tot->setReadOnly(true);
        bottom->addWidget(tot);
        bottom->addWidget(new QLabel(QStringLiteral("Inizio:"), p));
        bottom->addWidget(date(*m_elementBinder, translator ? QStringLiteral("INIZIOTRADUTTORE") : QStringLiteral("INIZIOGRAFICO")));
        bottom->addWidget(new QLabel(QStringLiteral("Fine:"), p));
        bottom->addWidget(date(*m_elementBinder, translator ? QStringLiteral("FINETRADUTTORE") : QStringLiteral("FINEGRAFICO")));
        // The suffix gives each page its own button names, such as StampaOrdineT and InviaOrdineG.
        const QString suffix = translator ? QStringLiteral("T") : QStringLiteral("G");
        auto *printForm = addButton(p, QStringLiteral("Stampa"), QStringLiteral("StampaOrdine") + suffix);
        auto *send = addButton(p, QStringLiteral("Invia"), QStringLiteral("InviaOrdine") + suffix);
        connect(printForm, &QPushButton::clicked, this, [this, kind] { previewOrderForm(kind); });
        connect(send, &QPushButton::clicked, this, [this, kind] { sendOrderForm(kind); });
        bottom->addStretch();
        bottom->addWidget(printForm);
        bottom->addWidget(send);
        pv->addLayout(bottom);
        return p;
    };
    m_elementTabs->addTab(personPage(CostKind::Translator), QStringLiteral("Traduttori"));
    m_elementTabs->addTab(personPage(CostKind::Designer), QStringLiteral("Grafici"));

    // Cliente: the customer's rates and the element's price.
    auto *cliente = new QWidget(m_elementTabs);
    auto *cg = new QGridLayout(cliente);
    // The five customer rates are shown with kRatePattern, the same pattern as the cost-row
    // prices.
    const char *rate4 = kRatePattern;
    const std::pair<const char *, const char *> rates[] = {{"Tariffa Piena:", "TARIFFA"}, {"Trados 100%:", "TARIFFA100"},
                                                           {"Trados 75 - 99%:", "TARIFFA7599"},
                                                           {"Trados <75%:", "TARIFFALESS75"}, {"Ripetizioni:", "RIPETIZIONI"}};
    const char *quantities[] = {"QUANTITATARIFFA", "QUANTITATARIFFA100", "QUANTITATARIFFA7599", "QUANTITATARIFFALESS75",
                                "QUANTITARIPETIZIONI"};
    QList<QLineEdit *> pricing;
    // rates[i] and quantities[i] describe the same row: the rate field beside its quantity.
    for (int i = 0; i < 5; ++i) {
        cg->addWidget(new QLabel(QString::fromUtf8(rates[i].first), cliente), i, 0);
        cg->addWidget(amount(*m_elementBinder, QString::fromLatin1(rates[i].second), rate4), i, 1);
        cg->addWidget(new QLabel(QStringLiteral("Quantità:"), cliente), i, 2);
        // Only the quantities go into the repricing list; the rates come from "Carica Listino"
        // through loadCustomerRates.
        auto *q = amount(*m_elementBinder, QString::fromLatin1(quantities[i]), "###,###,##0.##");
        cg->addWidget(q, i, 3);
        pricing << q;
    }
    auto *listino = addButton(cliente, QStringLiteral("Carica Listino"), QStringLiteral("CaricaListino"));
    connect(listino, &QPushButton::clicked, this, [this] { caricaListino(); });
    cg->addWidget(listino, 5, 0);
    cg->addWidget(text(*m_elementBinder, QStringLiteral("ELEMENTOTARCLIENTE"), true), 5, 1);
    int r = 0;
    // Each call fills the next row of columns 4 and 5, starting at row 0.
    auto right = [&](const QString &label, QWidget *w) {
        cg->addWidget(new QLabel(label, cliente), r, 4);
        cg->addWidget(w, r++, 5);
    };
    auto *forfait = amount(*m_elementBinder, QStringLiteral("FORFAIT"));
    right(QStringLiteral("Forfait:"), forfait);
    auto *dtp = new QComboBox(cliente);
    bindPick(dtp, m_controller->elements(), QStringLiteral("DTP"),
             {QString(), QStringLiteral("DOCUMENTO"), QStringLiteral("MANUALE"), QStringLiteral("PAGINA")});
    right(QStringLiteral("DTP:"), dtp);
    auto *qtaDtp = amount(*m_elementBinder, QStringLiteral("QTADTP"), "###,###,##0.##");
    right(QStringLiteral("Quantità DTP:"), qtaDtp);
    auto *puDtp = amount(*m_elementBinder, QStringLiteral("COSTOUNITARIODTP"));
    right(QStringLiteral("Tariffa Unitaria DTP:"), puDtp);
    right(QStringLiteral("Totale DTP:"), amount(*m_elementBinder, QStringLiteral("TOTALEDTP")));
    auto *urg = amount(*m_elementBinder, QStringLiteral("PERCENTUALEVARIAZIONE"), "0.00");
    right(QStringLiteral("Urgenza:"), urg);
    right(QStringLiteral("Valore Urgenza:"), amount(*m_elementBinder, QStringLiteral("TOTALEVARIAZIONE")));
    right(QStringLiteral("Minima Competenza:"), amount(*m_elementBinder, QStringLiteral("COMPETENZAMINIMA")));
    auto *tm = amount(*m_elementBinder, QStringLiteral("TOTMEMORIATRAD"));
    right(QStringLiteral("TM:"), tm);
    auto *sl = amount(*m_elementBinder, QStringLiteral("PERCSCONTOTARIFFE"), "0.00");
    right(QStringLiteral("Sconto lavori"), sl);
    auto *st = amount(*m_elementBinder, QStringLiteral("PERCSCONTOTOTALE"), "0.00");
    right(QStringLiteral("Sconto lavori + DTP"), st);
    auto *totCliente = new QLineEdit(cliente);
    totCliente->setObjectName(QStringLiteral("TotaleCliente"));
    m_fields.insert(totCliente->objectName(), totCliente);
    totCliente->setAlignment(Qt::AlignRight);
    // A second read-only editor on the element's TOTALE; its own name TotaleCliente keeps it from
    // replacing the TOTALE entry in m_fields.
    m_elementBinder->bindMoney(totCliente, QStringLiteral("TOTALE"), ui::FieldFormat(QStringLiteral("###,###,##0.00")));
    totCliente->setReadOnly(true);
    totCliente->setStyleSheet(QStringLiteral("font-weight: bold;"));
    right(QStringLiteral("TOTALE CLIENTE:"), totCliente);
    for (const char *f : {"TOTALEDTP", "TOTALEVARIAZIONE", "COMPETENZAMINIMA"})
        static_cast<QLineEdit *>(m_fields.value(QString::fromLatin1(f)))->setReadOnly(true);
    // The five quantities, then forfait, DTP quantity, DTP unit cost, urgency, TM and the two
    // discount percentages: editing any of them reprices the element.
    pricing << forfait << qtaDtp << puDtp << urg << tm << sl << st;
    // Repricing happens only while the element is edited and the field's text reads as an amount.
    for (QLineEdit *edit : pricing)
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // A refused text stays in its field for the binding to report; no pricing over it.
            if (m_controller->elements().isEditing() && ui::parseFieldText(edit->text(), db::Value::Kind::Money))
                m_controller->priceElement();
        });
    m_elementTabs->addTab(cliente, QStringLiteral("Cliente"));
    return m_elementTabs;
}

// ---------------------------------------------------------------- summary

QWidget *TSchedeForm::buildSummaryPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    const Dataset &cards = m_controller->cards();
    // The title is set here for the card already current; after that refreshLabels keeps it up to
    // date once m_summaryTitle exists.
    m_summaryTitle = new QLabel(QStringLiteral(" RIEPILOGO CONTI - ")
                                    + (cards.isOpen() && cards.currentRow() >= 0
                                           ? cards.value(QStringLiteral("NUMEROORDINECAL")).toString()
                                           : QString()),
                                page);
    m_summaryTitle->setObjectName(QStringLiteral("TitoloRiepilogo"));
    m_summaryTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: navy;"));
    v->addWidget(m_summaryTitle);
    auto *boxes = new QHBoxLayout;
    auto *ricavi = new QGroupBox(QStringLiteral("TOTALE RICAVI"), page);
    auto *rf = new QFormLayout(ricavi);
    rf->addRow(QStringLiteral("TOTALE ORDINE:"), amount(*m_cardBinder, QStringLiteral("TOTALE")));
    auto *sconto = amount(*m_cardBinder, QStringLiteral("SCONTO"));
    rf->addRow(QStringLiteral("SCONTO:"), sconto);
    rf->addRow(QStringLiteral("TOTALE SCONTATO:"), amount(*m_cardBinder, QStringLiteral("TOTALESCONTATO")));
    auto *spedizione = amount(*m_cardBinder, QStringLiteral("TOTALESPEDIZIONE"));
    rf->addRow(QStringLiteral("SPESE SPEDIZIONE:"), spedizione);
    auto *pu = amount(*m_cardBinder, QStringLiteral("PUASSEVERAZIONE"));
    rf->addRow(QStringLiteral("PU ASSEV.:"), pu);
    auto *qta = amount(*m_cardBinder, QStringLiteral("QTAASSEVERAZIONE"), "###,###,##0.##");
    rf->addRow(QStringLiteral("Qta.:"), qta);
    rf->addRow(QStringLiteral("TOTALE ASSEV.:"), amount(*m_cardBinder, QStringLiteral("TOTALEASSEVERAZIONE")));
    auto *arr = amount(*m_cardBinder, QStringLiteral("ARROTONDAMENTO"));
    // The tooltip explains to the user that the read-only discount and rounding are changed by a
    // double click.
    arr->setToolTip(QStringLiteral("Doppio click del mouse per modificare"));
    sconto->setToolTip(arr->toolTip());
    rf->addRow(QStringLiteral("ARROTONDAMENTO:"), arr);
    auto *finale = amount(*m_cardBinder, QStringLiteral("TOTALEARROTONDATO"));
    finale->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rf->addRow(QStringLiteral("TOTALE FINALE:"), finale);
    auto *nFatt = new QLineEdit(ricavi);
    auto *dFatt = new QLineEdit(ricavi);
    m_cardBinder->bindText(nFatt, QStringLiteral("NUMEROFATTURA"));
    m_cardBinder->bindDate(dFatt, QStringLiteral("DATAFATTURA"));
    rf->addRow(QStringLiteral("Numero Fattura:"), nFatt);
    rf->addRow(QStringLiteral("Data Fattura:"), dFatt);
    // SCONTO and ARROTONDAMENTO are read-only here and change only through the amount dialog; the
    // invoice number and date are only shown.
    for (QLineEdit *ro : {static_cast<QLineEdit *>(m_fields.value(QStringLiteral("TOTALESCONTATO"))),
                          static_cast<QLineEdit *>(m_fields.value(QStringLiteral("TOTALEASSEVERAZIONE"))), sconto, arr,
                          finale, nFatt, dFatt})
        ro->setReadOnly(true);
    boxes->addWidget(ricavi);
    // Amounts changed through the amount dialog on a double click.
    sconto->installEventFilter(this);
    arr->installEventFilter(this);
    // Shipping, the sworn-translation unit price and its quantity recompute the card totals when
    // editing of each one finishes.
    for (QLineEdit *edit : {spedizione, pu, qta})
        connect(edit, &QLineEdit::editingFinished, this, [this] { m_controller->totalCard(); });

    auto *costi = new QGroupBox(QStringLiteral("TOTALE COSTI"), page);
    auto *cv = new QVBoxLayout(costi);
    auto *cf = new QFormLayout;
    cf->addRow(QStringLiteral("TOTALE TRADUTTORI:"), amount(*m_cardBinder, QStringLiteral("TOTALETRADUTTORI")));
    cf->addRow(QStringLiteral("TOTALE GRAFICI:"), amount(*m_cardBinder, QStringLiteral("TOTALEGRAFICI")));
    cf->addRow(QStringLiteral("TOTALE COSTI:"), amount(*m_cardBinder, QStringLiteral("TOTALECOSTI")));
    cv->addLayout(cf);
    // The card's fee-note lines, from the fees subsystem when it is there.
    QWidget *fees = nullptr;
    // When the fees subsystem gives no cardLines, an empty table with the fee-note column titles
    // takes its place.
    if (const JobCardFeeCommands &lent = jobCardFeeCommands(); lent.cardLines) {
        fees = lent.cardLines(*m_controller, costi);
    } else {
        auto *empty = new QTableView(costi);
        auto *feeColumns = new QStandardItemModel(0, 0, empty);
        feeColumns->setHorizontalHeaderLabels({QStringLiteral("Soggetto"), QStringLiteral("Tipo Sog."), QStringLiteral("DESCRIZIONE"),
                                               QStringLiteral("Rivalsa"), QStringLiteral("ALIQUOTA"),
                                               QStringLiteral("IVA o Rit. Acconto"), QStringLiteral("UM"), QStringLiteral("Quantità"),
                                               QStringLiteral("Prezzo"), QStringLiteral("Totale"), QStringLiteral("Imponibile"),
                                               QStringLiteral("Categoria Fiscale"), QStringLiteral("TIPOCOMPENSO")});
        empty->setModel(feeColumns);
        fees = empty;
    }
    // The same object name for either widget, so it is found the same way.
    fees->setObjectName(QStringLiteral("NoteCompensi"));
    cv->addWidget(fees, 1);
    boxes->addWidget(costi, 1);

    auto *stat = new QGroupBox(QStringLiteral("STATISTICHE RICAVI"), page);
    auto *sf = new QFormLayout(stat);
    sf->addRow(QStringLiteral("MARGINE SUL RICAVO:"), amount(*m_cardBinder, QStringLiteral("MARGINERICAVO"), "0.00 %"));
    sf->addRow(QStringLiteral("RICAVO:"), amount(*m_cardBinder, QStringLiteral("RICAVO")));
    sf->addRow(QStringLiteral("MARGINE SUL COSTO:"), amount(*m_cardBinder, QStringLiteral("MARGINECOSTO"), "0.00 %"));
    boxes->addWidget(stat);
    // These names now resolve to the summary's editors, TOTALE included, since the summary
    // registered them last.
    for (const char *f : {"TOTALE", "TOTALETRADUTTORI", "TOTALEGRAFICI", "TOTALECOSTI", "MARGINERICAVO", "RICAVO",
                          "MARGINECOSTO"})
        static_cast<QLineEdit *>(m_fields.value(QString::fromLatin1(f)))->setReadOnly(true);
    v->addLayout(boxes);
    v->addStretch();
    auto *back = addButton(page, QStringLiteral("Torna alla scheda"), QStringLiteral("TornaScheda"));
    connect(back, &QPushButton::clicked, this, [this] { showPage(Page::Card); });
    v->addWidget(back, 0, Qt::AlignLeft);
    return page;
}

bool TSchedeForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the rounding opens the amount dialog in mode "A" and one on the discount
    // in mode "S"; the event is consumed so the line edit does not handle it.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_fields.value(QStringLiteral("ARROTONDAMENTO"))) {
            m_controller->changeAmount(QStringLiteral("A"));
            return true;
        }
        if (watched == m_fields.value(QStringLiteral("SCONTO"))) {
            m_controller->changeAmount(QStringLiteral("S"));
            return true;
        }
    }
    // Other events and other widgets go to the base form's filter.
    return app::TTemplateForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- behaviour

void TSchedeForm::showPage(Page page)
{
    // The card and summary pages are built before a switch to them, so indexes 1 and 2 exist.
    if (page != Page::Archive)
        ensureCardPages();
    Pages->setCurrentIndex(page == Page::Archive ? 0 : page == Page::Card ? 1 : 2);
}

void TSchedeForm::updateState()
{
    const bool editing = m_controller->isEditing();
    const bool inserting = m_controller->isInserting();
    Dataset &cards = m_controller->cards();
    // A current card needs an open list with a current row.
    const bool hasCard = cards.isOpen() && cards.currentRow() >= 0;
    const bool hasElements = m_controller->elements().isOpen() && m_controller->elements().rowCount() > 0;
    // The buttons of the pages built so far (the card pages may not be yet).
    auto each = [this](std::initializer_list<const char *> names, const std::function<void(QPushButton *)> &set) {
        // Names whose page is not built yet are skipped, so this works before ensureCardPages.
        for (const char *name : names)
            if (QPushButton *b = m_buttons.value(QString::fromLatin1(name)))
                set(b);
    };
    // While editing, every browsing and searching button is hidden and only "Salva" and "Annulla"
    // show.
    each({"Nuovo", "Modifica", "Elimina", "ArchivioNuovo", "ArchivioModifica", "ArchivioElimina", "Archivio", "Cerca",
          "Visualizza"},
         [editing](QPushButton *b) { b->setVisible(!editing); });
    each({"Salva", "Annulla"}, [editing](QPushButton *b) { b->setVisible(editing); });
    // Editing, deleting and viewing need a current card.
    each({"Modifica", "Elimina", "ArchivioModifica", "ArchivioElimina", "Visualizza"},
         [hasCard](QPushButton *b) { b->setEnabled(hasCard); });
    // Loading rates or the price list and adding elements are possible only while the card is
    // edited.
    each({"CaricaTariffaT", "CaricaTariffaG", "CaricaListino", "Add"}, [editing](QPushButton *b) { b->setEnabled(editing); });
    // The archive page is built in the constructor before any call here, so this button exists. It
    // is enabled only with a callback, outside editing, and on a closed current card.
    m_buttons.value(QStringLiteral("FatturaRicerca"))
        ->setEnabled(m_invoiceSearch && !editing && hasCard
                     && cards.value(QStringLiteral("STATO")).toString() == QLatin1String("CHIUSO"));
    // Below this point the widgets belong to the card pages.
    if (!m_cardPagesBuilt)
        return;
    m_elements->setEnabled(!editing);
    // The element tabs need at least one element and stay disabled while a new card is inserted.
    m_elementTabs->setEnabled(hasElements && !inserting);
    // The cost grids can be edited only while the card is edited.
    for (QTableView *grid : {m_tte, m_tge})
        grid->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TSchedeForm::setInvoiceSearch(std::function<void()> invoiceSearch)
{
    m_invoiceSearch = std::move(invoiceSearch);
    // The state is recomputed so the invoicing button follows the callback just set.
    updateState();
}

bool TSchedeForm::mayClose()
{
    return m_controller->mayClose();
}

void TSchedeForm::CreateFromQuote(int idPreventivo)
{
    // createFromQuote shows its own message when it fails, so its result is not used here.
    m_controller->createFromQuote(idPreventivo);
}

void TSchedeForm::print()
{
    TOpzStampaSchedeForm options(this);
    if (options.exec() != QDialog::Accepted)
        return;
    reports::Document doc =
        m_controller->printDocument(static_cast<JobCardsController::PrintChoice>(options.choice()));
    // An empty document, such as the selected-card print with no current card, opens no preview.
    if (doc.pages.empty())
        return;
    reports::PreviewWindow preview(std::move(doc), this);
    preview.exec();
}

void TSchedeForm::carica(CostKind kind)
{
    Dataset &e = m_controller->elements();
    // With no current element there is nothing to add a rate to.
    if (e.currentRow() < 0)
        return;
    const bool translator = kind == CostKind::Translator;
    const db::Value person = e.value(translator ? QStringLiteral("IDTRADUTTORE") : QStringLiteral("IDGRAFICO"));
    // A rate can be loaded only after the element has its translator or graphic designer assigned.
    if (person.isNull()) {
        m_prompter.error(translator ? QStringLiteral("Assegnare il traduttore!") : QStringLiteral("Assegnare il grafico!"),
                         QStringLiteral("ATTENZIONE"));
        return;
    }
    // The chooser gets the kind as "T" or "G" and the person's id, and shows that person's rates.
    masterdata::TTariffeSoggettiForm chooser(m_data, translator ? QStringLiteral("T") : QStringLiteral("G"),
                                             static_cast<int>(person.toInt()), this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // The chooser may return no rate; a chosen one becomes a PickedRate as name, unit and price,
    // and the controller turns down a rate that is already there.
    if (const auto rate = chooser.chosen())
        m_controller->addCostRow(kind, {rate->tariffa, rate->elemento, rate->prezzo});
}

void TSchedeForm::caricaListino()
{
    Dataset &c = m_controller->cards();
    // The price list belongs to the card's customer, so a card with no customer loads nothing.
    if (c.currentRow() < 0 || c.value(QStringLiteral("IDCLIENTE")).isNull())
        return;
    masterdata::TGetListinoForm picker(m_data, static_cast<int>(c.value(QStringLiteral("IDCLIENTE")).toInt()), this);
    if (picker.exec() != QDialog::Accepted)
        return;
    // The row taken is the current row of the picker's list when the dialog is accepted.
    Dataset &rows = picker.picker().rows();
    if (!rows.isOpen() || rows.currentRow() < 0)
        return;
    auto m = [&rows](const char *f) { return rows.value(QString::fromLatin1(f)).toMoney(); };
    // COMPETENZAMINIMA goes through optionalMoney to fill PickedPriceRow's optional minimum.
    m_controller->loadCustomerRates({rows.value(QStringLiteral("ELEMENTO")).toString(), m("TARIFFA"), m("TARIFFA100"),
                                     m("TARIFFA7599"), m("TARIFFALESS75"), m("RIPETIZIONI"),
                                     optionalMoney(rows.value(QStringLiteral("COMPETENZAMINIMA")))});
}

void TSchedeForm::previewOrderForm(CostKind kind)
{
    reports::Document doc = m_controller->orderForm(kind);
    // With no current element the form is empty and no preview opens.
    if (doc.pages.empty())
        return;
    reports::PreviewWindow preview(std::move(doc), this);
    preview.exec();
}

void TSchedeForm::sendOrderForm(CostKind kind)
{
    // The hand-off opens the mail dialog with the recipient, the written PDF, the subject and the
    // body, and its result becomes sendOrderForm's result.
    m_controller->sendOrderForm(kind, [this](const QString &to, const QString &file, const QString &subject,
                                             const QString &text) {
        return app::SendMailDialog(to, file, this, subject, text, m_prompter);
    });
}

} // namespace versatio::sales

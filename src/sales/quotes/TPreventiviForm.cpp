/*
 * Builds the quotes window as a two-page stack and forwards every action to a QuotesController
 * that holds the header, lines and contacts datasets. The archive page has search criteria, the
 * result grid and the list buttons; the scrolling quote page has the header fields, the lines
 * panel and two button bars. Two FieldBinders tie widgets to header and line fields, while the
 * unbound combo boxes write their text only during editing and are resynced from dataset signals.
 * Dataset state changes call updateState to swap the browse and edit bars, and header field
 * changes during editing make the controller copy customer, contact and user data.
 */
#include "sales/quotes/TPreventiviForm.h"

#include "app/MailHandOff.h"
#include "app/Pickers.h"
#include "app/TData.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "reports/Output.h"
#include "reports/PreviewWindow.h"
#include "reports/Spreadsheet.h"
#include "sales/quotes/QuoteDataRules.h"
#include "sales/quotes/QuotePrint.h"
#include "sales/quotes/QuotesController.h"
#include "sales/quotes/RtfText.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/LookupComboBox.h"
#include "ui/Prompter.h"
#include "ui/SearchPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace versatio::sales {

namespace {

// Compact rows and the columns' own widths (the last one takes the rest).
void layOutGrid(QTableView *grid)
{
    // Each row is the font's line height plus 8 pixels, so a 15-pixel font gives 23-pixel rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    // The cast gives null for any model that is not a DatasetModel. The loop condition then stops
    // before the first column, and only the header settings apply.
    auto *model = qobject_cast<ui::DatasetModel *>(grid->model());
    // A column declared with width 0 keeps the view's default width.
    for (int i = 0; model && i < model->columnCount(); ++i)
        if (model->gridColumn(i).width > 0)
            grid->setColumnWidth(i, model->gridColumn(i).width);
    grid->horizontalHeader()->setStretchLastSection(true);
}

// The caption doubles as the object name, which button() and updateState search for. The quote
// page's bar adds a trailing space, as in "Nuovo ", so its buttons stay distinct from the
// same-captioned archive buttons.
QPushButton *makeButton(QWidget *parent, const QString &text, QLayout *layout)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(text);
    layout->addWidget(b);
    return b;
}

} // namespace

// Order matters. The controller must exist before the binders, which take its header and lines
// datasets, and both must exist before the pages are built, because the page builders bind widgets
// through them.
TPreventiviForm::TPreventiviForm(app::TData &dataModule, ui::Prompter &prompter, Services services, QWidget *parent)
    : app::TTemplateForm(QStringLiteral(" GESTIONE PREVENTIVI"), parent), m_data(dataModule), m_prompter(prompter),
      m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Gestione Preventivi"));
    QuotesView view;
    // The controller asks for a field by name. DAL is the archive page's start-date edit, which
    // has no object name. Every other field is found through the object name that the quote page
    // gives each bound widget.
    view.focusField = [this](const QString &field) {
        if (field == QLatin1String("DAL"))
            m_dal->setFocus();
        else if (QWidget *w = findChild<QWidget *>(field))
            w->setFocus();
    };
    // Index 1 is the scroll area holding the quote page; index 0 is the archive page.
    view.showQuotePage = [this] { m_pages->setCurrentIndex(1); };
    m_controller = std::make_unique<QuotesController>(dataModule, prompter, view);
    m_headerBinder = std::make_unique<ui::FieldBinder>(m_controller->header(), &prompter);
    m_lineBinder = std::make_unique<ui::FieldBinder>(m_controller->lines(), &prompter);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildArchivePage());
    // The quote page is taller than a laptop screen: it scrolls inside the frame.
    auto *quoteScroll = new QScrollArea(this);
    quoteScroll->setWidgetResizable(true);
    quoteScroll->setFrameShape(QFrame::NoFrame);
    quoteScroll->setWidget(buildQuotePage());
    m_pages->addWidget(quoteScroll);
    body()->addWidget(m_pages);

    db::Dataset &h = m_controller->header();
    // Any header state change, such as entering or leaving edit mode, refreshes the button bars.
    connect(&h, &db::Dataset::stateChanged, this, [this] { updateState(); });
    // Choices made in the header are copied only while it is being edited, so moving between
    // quotes or reloading rows never repeats the copies.
    connect(&h, &db::Dataset::fieldChanged, this, [this, &h](const QString &field) {
        if (!h.isEditing())
            return;
        const db::Value v = h.value(field);
        // A field cleared to null makes no choose call. Emptying IDCLIENTE, for example, does not
        // call chooseCustomer.
        if (v.isNull())
            return;
        if (field == QLatin1String("IDCLIENTE"))
            m_controller->chooseCustomer(v.toInt());
        else if (field == QLatin1String("IDREFERENTE"))
            m_controller->chooseContact(v.toInt());
        else if (field == QLatin1String("CODICECREATORE"))
            m_controller->chooseAuthor(v.toString());
        else if (field == QLatin1String("CODICERESPONSABILE"))
            m_controller->chooseManager(v.toString());
    });
    db::Dataset &l = m_controller->lines();
    connect(&l, &db::Dataset::stateChanged, this, [this] { updateState(); });
    // The costs box follows the current line: a move, a row change and a reload of the rows all
    // redraw it.
    connect(&l, &db::Dataset::currentChanged, this, [this] { showCosts(); });
    connect(&l, &db::Dataset::rowChanged, this, [this] { showCosts(); });
    connect(&l, &db::Dataset::rowsReset, this, [this] { showCosts(); });

    // Opening: the current year, the whole list.
    Cerca();
    // Called explicitly because the bars and line widgets exist only now, and no state change may
    // have arrived yet.
    updateState();
}

TPreventiviForm::~TPreventiviForm()
{
    // The lines dataset is closed only when it is open and not being edited. A line still in edit
    // is left open.
    if (m_controller->lines().isOpen() && !m_controller->lines().isEditing())
        m_controller->lines().close();
}

QPushButton *TPreventiviForm::button(const QString &name) const
{
    // Returns the first descendant push button with exactly this object name, or null when there
    // is none.
    return findChild<QPushButton *>(name);
}

QWidget *TPreventiviForm::buildArchivePage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *criteria = new QGroupBox(QStringLiteral("Criteri di ricerca"), page);
    auto *g = new QGridLayout(criteria);
    m_listaCompleta = new QCheckBox(QStringLiteral("Lista Completa"), criteria);
    m_listaCompleta->setChecked(true);
    m_byCustomer = new QCheckBox(QStringLiteral("Cliente"), criteria);
    m_customer = new ui::SearchPicker(criteria);
    m_customer->setObjectName(QStringLiteral("ClienteRicerca"));
    // The same customer source as the quote page's IDCLIENTE picker.
    m_customer->setSource(m_data.transaction(QStringLiteral("ClientiTR")), app::customerPicker());
    m_byDates = new QCheckBox(QStringLiteral("Dal / Al"), criteria);
    m_dal = new QLineEdit(criteria);
    m_al = new QLineEdit(criteria);
    // Two digits each for day and month and four for the year; unfilled positions show as
    // underscores.
    m_dal->setInputMask(QStringLiteral("99/99/9999;_"));
    m_al->setInputMask(QStringLiteral("99/99/9999;_"));
    m_byState = new QCheckBox(QStringLiteral("Stato"), criteria);
    m_state = new QComboBox(criteria);
    m_state->addItems({QStringLiteral("APERTO"), QStringLiteral("APPROVATO"), QStringLiteral("RESPINTO")});
    m_year = new QComboBox(criteria);
    // Each item stores its year as item data, which Cerca reads instead of parsing the text.
    for (int y : QuotesController::yearChoices(QDate::currentDate().year()))
        m_year->addItem(QString::number(y), y);
    m_year->setCurrentText(QString::number(QDate::currentDate().year()));
    g->addWidget(m_listaCompleta, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Anno"), criteria), 0, 1);
    g->addWidget(m_year, 0, 2);
    g->addWidget(m_byCustomer, 1, 0);
    g->addWidget(m_customer, 1, 1, 1, 4);
    g->addWidget(m_byDates, 2, 0);
    g->addWidget(m_dal, 2, 1);
    g->addWidget(m_al, 2, 2);
    g->addWidget(m_byState, 3, 0);
    g->addWidget(m_state, 3, 1);
    auto *cerca = new QPushButton(QStringLiteral("Cerca"), criteria);
    cerca->setObjectName(QStringLiteral("Cerca"));
    g->addWidget(cerca, 3, 3);
    g->setColumnStretch(4, 1);
    connect(cerca, &QPushButton::clicked, this, &TPreventiviForm::Cerca);
    v->addWidget(criteria);

    // Ticking any of the three criteria unticks Lista Completa, but unticking them never ticks it
    // back. Each criterion's widget is enabled only while that criterion is ticked.
    auto criteriaChanged = [this] {
        const bool anyTicked = m_byCustomer->isChecked() || m_byDates->isChecked() || m_byState->isChecked();
        if (anyTicked)
            m_listaCompleta->setChecked(false);
        m_customer->setEnabled(m_byCustomer->isChecked());
        m_dal->setEnabled(m_byDates->isChecked());
        m_al->setEnabled(m_byDates->isChecked());
        m_state->setEnabled(m_byState->isChecked());
    };
    for (QCheckBox *c : {m_byCustomer, m_byDates, m_byState})
        connect(c, &QCheckBox::toggled, this, criteriaChanged);
    // Ticking Lista Completa unticks all three criteria. Each untick fires criteriaChanged, which
    // disables that criterion's widget.
    connect(m_listaCompleta, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        for (QCheckBox *c : {m_byCustomer, m_byDates, m_byState})
            c->setChecked(false);
    });
    // Run once so the starting enabled states match the unticked criteria.
    criteriaChanged();

    m_grid = new QTableView(page);
    // The grid reads the shared header dataset, so grid row i is dataset row i, which both click
    // handlers rely on.
    m_grid->setModel(new ui::DatasetModel(m_controller->header(),
                                          {ui::GridColumn(QStringLiteral("CODICEPREVCALC"), QStringLiteral("NUMERO PREVENTIVO")).sized(190),
                                           ui::GridColumn(QStringLiteral("DESCCONSEGNACALC"), QStringLiteral("DESCRIZIONE")).sized(300),
                                           ui::GridColumn(QStringLiteral("TOTALE"), QStringLiteral("TOTALE"))
                                               .formatted(QStringLiteral("###,###,##0.00"))
                                               .sized(100),
                                           ui::GridColumn(QStringLiteral("STATO"), QStringLiteral("STATO")).sized(100),
                                           ui::GridColumn(QStringLiteral("DATAPREV"), QStringLiteral("DATA")).sized(90),
                                           ui::GridColumn(QStringLiteral("DATAACCETTAZIONE"), QStringLiteral("ACCETTATO IL..."))
                                               .sized(110),
                                           ui::GridColumn(QStringLiteral("CREATORE"), QStringLiteral("REDATTO DA"))},
                                          m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layOutGrid(m_grid);
    // A single click only moves the current quote; a double click also opens the quote page.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &i) { m_controller->header().moveTo(i.row()); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        m_controller->header().moveTo(i.row());
        m_pages->setCurrentIndex(1);
    });
    v->addWidget(m_grid, 1);

    auto *bar = new QHBoxLayout;
    connect(makeButton(page, QStringLiteral("Nuovo"), bar), &QPushButton::clicked, this,
            [this] { m_controller->newQuote(); });
    connect(makeButton(page, QStringLiteral("Modifica"), bar), &QPushButton::clicked, this,
            [this] { m_controller->modify(); });
    connect(makeButton(page, QStringLiteral("Elimina"), bar), &QPushButton::clicked, this,
            [this] { m_controller->remove(); });
    connect(makeButton(page, QStringLiteral("Visualizza"), bar), &QPushButton::clicked, this, [this] {
        // currentRow is negative when no quote is current, for example after a search with no
        // results, and the page then stays on the archive.
        if (m_controller->header().currentRow() >= 0)
            m_pages->setCurrentIndex(1);
    });
    connect(makeButton(page, QStringLiteral("Stampa"), bar), &QPushButton::clicked, this, &TPreventiviForm::Stampa);
    connect(makeButton(page, QStringLiteral("Invia"), bar), &QPushButton::clicked, this, &TPreventiviForm::Invia);
    connect(makeButton(page, QStringLiteral("XLS"), bar), &QPushButton::clicked, this, &TPreventiviForm::EsportaXls);
    bar->addStretch();
    v->addLayout(bar);
    return page;
}

QWidget *TPreventiviForm::buildQuotePage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    // Three columns: who and when, the texts of the offer, the amounts.
    auto *left = new QFormLayout;
    auto *middle = new QFormLayout;
    auto *right = new QFormLayout;
    // Stretch factors 4, 5 and 3 divide the width: with 1200 pixels of room the columns get about
    // 400, 500 and 300.
    top->addLayout(left, 4);
    top->addLayout(middle, 5);
    top->addLayout(right, 3);
    v->addLayout(top);
    ui::FieldBinder &b = *m_headerBinder;
    db::Dataset &h = m_controller->header();

    // The helpers capture page, b and h by reference and are called only inside this function.
    // Each names its widget after the bound field, which is how focusField finds it.
    auto text = [&](QFormLayout *form, const QString &label, const QString &field, bool readOnly = false) {
        auto *e = new QLineEdit(page);
        e->setObjectName(field);
        b.bindText(e, field);
        if (readOnly)
            e->setReadOnly(true);
        form->addRow(label, e);
        return e;
    };
    auto money = [&](QFormLayout *form, const QString &label, const QString &field, const char *pattern) {
        auto *e = new QLineEdit(page);
        e->setObjectName(field);
        b.bindMoney(e, field, ui::FieldFormat(QString::fromLatin1(pattern)));
        form->addRow(label, e);
        return e;
    };
    auto memo = [&](QFormLayout *form, const QString &label, const QString &field) {
        auto *e = new QPlainTextEdit(page);
        e->setObjectName(field);
        e->setMaximumHeight(60);
        b.bindMemo(e, field);
        form->addRow(label, e);
    };
    auto lookup = [&](QFormLayout *form, const QString &label, const QString &field, db::Dataset *list,
                      const QString &shown, const QString &key) {
        auto *c = new ui::LookupComboBox(page);
        c->setObjectName(field);
        c->setLookup(list, shown, key);
        b.bindLookup(c, field);
        form->addRow(label, c);
    };
    auto date = [&](QFormLayout *form, const QString &label, const QString &field) {
        auto *e = new QLineEdit(page);
        e->setObjectName(field);
        b.bindDate(e, field);
        form->addRow(label, e);
    };

    // The quote code is a label outside the binder, so it is refreshed by hand on every row,
    // position or field change of the header.
    auto *code = new QLabel(page);
    code->setObjectName(QStringLiteral("CODICEPREVCALC"));
    QFont f = code->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    code->setFont(f);
    code->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);   // no blank band around the code
    auto refreshCode = [code, &h] { code->setText(h.value(QStringLiteral("CODICEPREVCALC")).toString()); };
    connect(&h, &db::Dataset::rowChanged, code, refreshCode);
    connect(&h, &db::Dataset::currentChanged, code, refreshCode);
    connect(&h, &db::Dataset::fieldChanged, code, refreshCode);
    left->addRow(QStringLiteral("Preventivo"), code);
    auto *customer = new ui::SearchPicker(page);
    customer->setObjectName(QStringLiteral("IDCLIENTE"));
    customer->setSource(m_data.transaction(QStringLiteral("ClientiTR")), app::customerPicker());
    b.bindPicker(customer, QStringLiteral("IDCLIENTE"));
    left->addRow(QStringLiteral("Cliente"), customer);
    text(left, QStringLiteral("Codice / Num."), QStringLiteral("CODICECLIENTE"), true);
    text(left, QStringLiteral("Cod. Numerico"), QStringLiteral("CODICENUMERICO"), true);
    text(left, QStringLiteral("Tipo"), QStringLiteral("TIPOPREVENTIVO"), true);
    text(left, QStringLiteral("Progressivo"), QStringLiteral("PROGRESSIVO"));
    // STATO bypasses the binder. A chosen text is written only while editing, the box is resynced
    // when the current quote or a field changes, and it is enabled only in edit mode.
    auto *statoBox = new QComboBox(page);
    statoBox->setObjectName(QStringLiteral("STATO"));
    statoBox->addItems({QStringLiteral("APERTO"), QStringLiteral("APPROVATO"), QStringLiteral("RESPINTO")});
    connect(statoBox, &QComboBox::textActivated, this, [&h](const QString &s) {
        if (h.isEditing())
            h.setValue(QStringLiteral("STATO"), s);
    });
    auto syncStato = [statoBox, &h] { statoBox->setCurrentText(h.value(QStringLiteral("STATO")).toString()); };
    connect(&h, &db::Dataset::currentChanged, statoBox, syncStato);
    connect(&h, &db::Dataset::fieldChanged, statoBox, syncStato);
    connect(&h, &db::Dataset::stateChanged, statoBox, [statoBox, &h] { statoBox->setEnabled(h.isEditing()); });
    left->addRow(QStringLiteral("Stato"), statoBox);
    date(left, QStringLiteral("Data"), QStringLiteral("DATAPREV"));
    date(left, QStringLiteral("Accettato il"), QStringLiteral("DATAACCETTAZIONE"));
    // The list is the controller's contacts dataset, which reloadContacts refills for the quote's
    // customer.
    lookup(left, QStringLiteral("Referente"), QStringLiteral("IDREFERENTE"), &m_controller->contacts(),
           QStringLiteral("NOMINATIVO"), QStringLiteral("IDREFERENTE"));
    text(left, QStringLiteral("Riferimenti"), QStringLiteral("RIFCLIENTE"));
    lookup(left, QStringLiteral("Redatto da"), QStringLiteral("CODICECREATORE"),
           &m_data.dataset(QStringLiteral("UtentiCommerciale")), QStringLiteral("NOME"), QStringLiteral("CODICEUTENTE"));
    text(left, QStringLiteral("Sigla"), QStringLiteral("SIGLACREATORE"));
    lookup(left, QStringLiteral("Resp. commessa"), QStringLiteral("CODICERESPONSABILE"),
           &m_data.dataset(QStringLiteral("UtentiPM")), QStringLiteral("NOME"), QStringLiteral("CODICEUTENTE"));
    // The job card made from the quote, read by its key whenever the quote shown changes.
    auto *cardNumber = new QLineEdit(page);
    cardNumber->setObjectName(QStringLiteral("NUMEROORDINESCHEDA"));
    auto *cardStart = new QLineEdit(page);
    cardStart->setObjectName(QStringLiteral("DATAINIZIOSCHEDA"));
    for (QLineEdit *e : {cardNumber, cardStart})
        e->setReadOnly(true);
    // Both edits are read-only. They are refilled from linkedJobCard whenever the current quote,
    // the row set or the header state changes.
    auto showCard = [this, cardNumber, cardStart] {
        const LinkedJobCard card = m_controller->linkedJobCard();
        cardNumber->setText(card.numeroOrdine);
        cardStart->setText(formatDate(card.dataInizio));
    };
    // Each edit is the context object of its connection, so the connections end when the edits are
    // destroyed.
    connect(&h, &db::Dataset::currentChanged, cardNumber, showCard);
    connect(&h, &db::Dataset::rowsReset, cardNumber, showCard);
    connect(&h, &db::Dataset::stateChanged, cardNumber, showCard);
    left->addRow(QStringLiteral("N. ordine scheda"), cardNumber);
    left->addRow(QStringLiteral("Inizio scheda"), cardStart);
    text(middle, QStringLiteral("Oggetto"), QStringLiteral("OGGETTO"));
    memo(middle, QStringLiteral("Presentazione"), QStringLiteral("FRASEPRESENTAZIONE"));
    memo(middle, QStringLiteral("Fornitura"), QStringLiteral("FORNITURA"));

    auto *tipoDoc = new QComboBox(page);
    tipoDoc->setObjectName(QStringLiteral("TIPODOC"));
    // The leading empty item stands for a quote with no document type. TIPODOC follows the same
    // write-only-while-editing pattern as STATO.
    tipoDoc->addItems({QString(), QStringLiteral("ASSEVERAZIONE"), QStringLiteral("INTERPRETARIATO"),
                       QStringLiteral("INTERPRETARIATO SIM"), QStringLiteral("SPEDIZIONE"), QStringLiteral("TRADUZIONE"),
                       QStringLiteral("ALTRO")});
    connect(tipoDoc, &QComboBox::textActivated, this, [&h](const QString &s) {
        if (h.isEditing())
            h.setValue(QStringLiteral("TIPODOC"), s);
    });
    auto syncTipo = [tipoDoc, &h] { tipoDoc->setCurrentText(h.value(QStringLiteral("TIPODOC")).toString()); };
    connect(&h, &db::Dataset::currentChanged, tipoDoc, syncTipo);
    connect(&h, &db::Dataset::fieldChanged, tipoDoc, syncTipo);
    connect(&h, &db::Dataset::stateChanged, tipoDoc, [tipoDoc, &h] { tipoDoc->setEnabled(h.isEditing()); });
    middle->addRow(QStringLiteral("Tipo documento"), tipoDoc);
    text(middle, QStringLiteral("Consegna"), QStringLiteral("CONSEGNA"));
    text(middle, QStringLiteral("Modalit\u00E0 consegna"), QStringLiteral("MODALITACONSEGNA"));
    memo(middle, QStringLiteral("Descrizione consegna"), QStringLiteral("DESCRIZIONECONSEGNA"));
    memo(middle, QStringLiteral("Fatturazione"), QStringLiteral("FATTURAZIONE"));
    text(middle, QStringLiteral("Pagamento"), QStringLiteral("PAGAMENTO"));
    text(middle, QStringLiteral("Validit\u00E0"), QStringLiteral("VALIDITA"));
    auto *urgenza = new QCheckBox(QStringLiteral("Urgenza"), page);
    urgenza->setObjectName(QStringLiteral("URGENZA"));
    b.bindCheck(urgenza, QStringLiteral("URGENZA"));
    right->addRow(urgenza);
    money(right, QStringLiteral("% Urgenza"), QStringLiteral("PERCENTUALEURGENZA"), "0.00");
    money(right, QStringLiteral("Q.t\u00E0 asseverazioni"), QStringLiteral("QTAASSEVERAZIONE"), "");
    money(right, QStringLiteral("P.U. asseverazione"), QStringLiteral("PUASSEVERAZIONE"), "###,###,##0.00");
    money(right, QStringLiteral("Tot. asseverazione"), QStringLiteral("TOTALEASSEVERAZIONE"), "###,###,##0.00");
    money(right, QStringLiteral("Spedizione"), QStringLiteral("TOTALESPEDIZIONE"), "###,###,##0.00");
    money(right, QStringLiteral("Totale lavori"), QStringLiteral("TOTALELAVORI"), "###,###,##0.00");
    money(right, QStringLiteral("% Sconto lavori"), QStringLiteral("SCONTOLAVORI"), "0.00");
    money(right, QStringLiteral("Sconto lavori"), QStringLiteral("TOTALESCONTOLAVORI"), "###,###,##0.00");
    money(right, QStringLiteral("Lavori + DTP"), QStringLiteral("TOTALELAVORIDTP"), "###,###,##0.00");
    money(right, QStringLiteral("% Sconto totale"), QStringLiteral("SCONTOTOTALE"), "0.00");
    money(right, QStringLiteral("Sconto totale"), QStringLiteral("TOTALESCONTOTOTALE"), "###,###,##0.00");
    money(right, QStringLiteral("Arrotondamento"), QStringLiteral("ARROTONDAMENTO"), "###,###,##0.00");
    money(right, QStringLiteral("TOTALE"), QStringLiteral("TOTALE"), "###,###,##0.00");

    // Stretch 1 gives the lines panel all the height the header columns leave over.
    v->addWidget(buildLinesPanel(), 1);

    auto *bars = new QHBoxLayout;
    m_browseBar = new QWidget(page);
    auto *bb = new QHBoxLayout(m_browseBar);
    bb->setContentsMargins(0, 0, 0, 0);
    connect(makeButton(m_browseBar, QStringLiteral("Nuovo "), bb), &QPushButton::clicked, this,
            [this] { m_controller->newQuote(); });
    connect(makeButton(m_browseBar, QStringLiteral("Modifica "), bb), &QPushButton::clicked, this,
            [this] { m_controller->modify(); });
    connect(makeButton(m_browseBar, QStringLiteral("Elimina "), bb), &QPushButton::clicked, this,
            [this] { m_controller->remove(); });
    connect(makeButton(m_browseBar, QStringLiteral("Archivio"), bb), &QPushButton::clicked, this,
            [this] { m_pages->setCurrentIndex(0); });
    connect(makeButton(m_browseBar, QStringLiteral("Stampa "), bb), &QPushButton::clicked, this, &TPreventiviForm::Stampa);
    connect(makeButton(m_browseBar, QStringLiteral("Invia "), bb), &QPushButton::clicked, this, &TPreventiviForm::Invia);
    // Enabled only when a job-card service was supplied; updateState also disables it during
    // editing.
    QPushButton *crea = makeButton(m_browseBar, QStringLiteral("Crea Scheda"), bb);
    crea->setEnabled(static_cast<bool>(m_services.openJobCards));
    connect(crea, &QPushButton::clicked, this, [this] {
        db::Dataset &hd = m_controller->header();
        // Does nothing without a current quote. The service receives IDPREVENTIVO narrowed to int.
        if (m_services.openJobCards && hd.currentRow() >= 0)
            m_services.openJobCards(static_cast<int>(hd.value(QStringLiteral("IDPREVENTIVO")).toInt()));
    });
    m_editBar = new QWidget(page);
    auto *eb = new QHBoxLayout(m_editBar);
    eb->setContentsMargins(0, 0, 0, 0);
    connect(makeButton(m_editBar, QStringLiteral("Salva"), eb), &QPushButton::clicked, this, [this] {
        // The header binder commits first. If it fails, the line binder is not committed and
        // nothing is saved; save runs only when both commits succeed.
        if (m_headerBinder->commit() && m_lineBinder->commit())
            m_controller->save();
    });
    connect(makeButton(m_editBar, QStringLiteral("Annulla"), eb), &QPushButton::clicked, this,
            [this] { m_controller->cancel(); });
    connect(makeButton(m_editBar, QStringLiteral("Carica Descrizione"), eb), &QPushButton::clicked, this,
            [this] { m_controller->loadStandardTexts(); });
    bars->addWidget(m_browseBar);
    bars->addWidget(m_editBar);
    bars->addStretch();
    v->addLayout(bars);
    return page;
}

QWidget *TPreventiviForm::buildLinesPanel()
{
    auto *box = new QGroupBox(QStringLiteral("LAVORI PREVENTIVO"), this);
    auto *v = new QHBoxLayout(box);
    db::Dataset &l = m_controller->lines();
    m_lineGrid = new QTableView(box);
    m_lineGrid->setModel(new ui::DatasetModel(l,
                                              {ui::GridColumn(QStringLiteral("RIFERIMENTODOC"), QStringLiteral("Den. Doc")).sized(170),
                                               ui::GridColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"))
                                                   .showing({{QStringLiteral("Z"), QStringLiteral("Impaginazione")},
                                                             {QStringLiteral("ZZ"), QStringLiteral("Impaginazione Unica")}})
                                                   .sized(130),
                                               ui::GridColumn(QStringLiteral("DESCTARIFFA"), QStringLiteral("Lingue")).sized(170),
                                               ui::GridColumn(QStringLiteral("DESCTIPOTARIFFA"), QStringLiteral("Tariffa")).sized(130),
                                               ui::GridColumn(QStringLiteral("QUANTITA"), QStringLiteral("Quantit\u00E0"))},
                                              m_lineGrid));
    m_lineGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lineGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lineGrid->setMinimumHeight(160);
    layOutGrid(m_lineGrid);
    // While a line is being edited, grid clicks are ignored, so the edited line cannot be left by
    // selecting another row.
    connect(m_lineGrid, &QTableView::clicked, this, [&l](const QModelIndex &i) {
        if (!l.isEditing())
            l.moveTo(i.row());
    });
    auto *left = new QVBoxLayout;
    left->addWidget(m_lineGrid, 1);
    auto *nav = new QHBoxLayout;
    // Each button's object name is "riga " plus its caption. updateState keeps names of at most 7
    // characters always enabled, so "riga >|" (7) and "riga +" work in browse mode, while "riga
    // Salva riga" works only during editing.
    const std::pair<const char *, std::function<void()>> navigator[] = {
        {"|<", [&l] { l.first(); }},
        {"<", [&l] { l.prior(); }},
        {">", [&l] { l.next(); }},
        {">|", [&l] { l.last(); }},
        {"+", [this, &l] {
             // If the edited line fails to commit, no new line is appended.
             if (l.isEditing() && !m_lineBinder->commit())
                 return;
             l.append();  // a line being edited is saved first
         }},
        {"-", [&l] {
             // Removing and editing both need a current line and no edit in progress.
             if (!l.isEmpty() && !l.isEditing())
                 l.remove();
         }},
        {"Modifica riga", [&l] {
             if (!l.isEmpty() && !l.isEditing())
                 l.edit();
         }},
        {"Salva riga", [this, &l] {
             // The line is posted only after the binder has written the widgets' values into it.
             if (l.isEditing() && m_lineBinder->commit())
                 l.post();
         }},
        {"Annulla riga", [&l] {
             if (l.isEditing())
                 l.cancel();
         }},
    };
    for (const auto &[caption, action] : navigator) {
        auto *b = new QPushButton(QString::fromUtf8(caption), box);
        b->setObjectName(QStringLiteral("riga ") + QString::fromUtf8(caption));
        // Captions of up to two characters are symbols. They all get the width of ">|" plus 20
        // pixels, so the symbol buttons come out equal in size.
        if (b->text().size() <= 2)
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 20);   // a symbol, not a word
        // The action is copied into the slot because navigator is a local array destroyed when
        // this function returns. An exception from a dataset call is shown as a message instead of
        // escaping the slot.
        connect(b, &QPushButton::clicked, this, [this, fn = action] {
            try {
                fn();
            } catch (const std::exception &e) {
                m_prompter.message(QString::fromUtf8(e.what()));
            }
        });
        nav->addWidget(b);
    }
    left->addLayout(nav);
    v->addLayout(left, 3);

    // Enabled only while editing, as updateState sets.
    m_lineFields = new QWidget(box);
    auto *form = new QFormLayout(m_lineFields);
    ui::FieldBinder &b = *m_lineBinder;
    auto *rateRow = new QHBoxLayout;
    auto *tariffa = new QLineEdit(m_lineFields);
    tariffa->setObjectName(QStringLiteral("TARIFFA"));
    b.bindMoney(tariffa, QStringLiteral("TARIFFA"), ui::FieldFormat(QString::fromLatin1(kRatePattern), QStringLiteral("0.0000")));
    auto *desc = new QLineEdit(m_lineFields);
    b.bindText(desc, QStringLiteral("DESCTARIFFA"));
    // The rate description is filled by CaricaTariffa, not typed.
    desc->setReadOnly(true);
    m_rateButton = new QPushButton(QStringLiteral("..."), m_lineFields);
    m_rateButton->setObjectName(QStringLiteral("CaricaTariffa"));
    m_rateButton->setToolTip(QStringLiteral("Carica Tariffa da Listino"));
    connect(m_rateButton, &QPushButton::clicked, this, &TPreventiviForm::CaricaTariffa);
    rateRow->addWidget(tariffa);
    rateRow->addWidget(desc);
    rateRow->addWidget(m_rateButton);
    form->addRow(QStringLiteral("Tariffa"), rateRow);
    auto *qty = new QLineEdit(m_lineFields);
    qty->setObjectName(QStringLiteral("QUANTITA"));
    b.bindMoney(qty, QStringLiteral("QUANTITA"), ui::FieldFormat());
    // Pressing Return in the quantity field commits and posts the line, the same as Salva riga.
    connect(qty, &QLineEdit::returnPressed, this, [this, &l] {
        if (l.isEditing() && m_lineBinder->commit())
            l.post();
    });
    form->addRow(QStringLiteral("Quantit\u00E0"), qty);
    m_costs = new QTextBrowser(m_lineFields);
    m_costs->setObjectName(QStringLiteral("COSTI"));
    m_costs->setMaximumHeight(70);
    form->addRow(QStringLiteral("Costi"), m_costs);
    auto *frase = new QLineEdit(m_lineFields);
    b.bindText(frase, QStringLiteral("FRASEIMPAGINAZIONE"));
    form->addRow(QStringLiteral("Frase impaginazione"), frase);
    auto *unit = new QComboBox(m_lineFields);
    unit->addItems({QString(), QStringLiteral("DOCUMENTO"), QStringLiteral("MANUALE"), QStringLiteral("PAGINA")});
    // The same pattern as STATO: the unit is written only while the line is edited, and it is
    // resynced on line moves and field changes.
    connect(unit, &QComboBox::textActivated, this, [&l](const QString &s) {
        if (l.isEditing())
            l.setValue(QStringLiteral("DESCIMPAGINAZIONE"), s);
    });
    auto syncUnit = [unit, &l] { unit->setCurrentText(l.value(QStringLiteral("DESCIMPAGINAZIONE")).toString()); };
    connect(&l, &db::Dataset::currentChanged, unit, syncUnit);
    connect(&l, &db::Dataset::fieldChanged, unit, syncUnit);
    form->addRow(QStringLiteral("Unit\u00E0 impaginazione"), unit);
    auto *cost = new QLineEdit(m_lineFields);
    b.bindMoney(cost, QStringLiteral("COSTOIMPAGINAZIONE"), ui::FieldFormat(QStringLiteral("###,###,##0.00")));
    form->addRow(QStringLiteral("Costo impaginazione"), cost);
    auto *lq = new QLineEdit(m_lineFields);
    b.bindMoney(lq, QStringLiteral("QUANTITAIMPAGINAZIONE"), ui::FieldFormat());
    form->addRow(QStringLiteral("Q.t\u00E0 impaginazione"), lq);
    auto *lt = new QLineEdit(m_lineFields);
    b.bindMoney(lt, QStringLiteral("TOTALEIMPAGINAZIONE"), ui::FieldFormat(QStringLiteral("###,###,##0.00")));
    // The layout total is shown but not typed.
    lt->setReadOnly(true);
    form->addRow(QStringLiteral("Totale impaginazione"), lt);
    auto *doc = new QLineEdit(m_lineFields);
    b.bindText(doc, QStringLiteral("RIFERIMENTODOC"));
    form->addRow(QStringLiteral("Den. Doc"), doc);
    auto *kinds = new QWidget(m_lineFields);
    auto *kl = new QHBoxLayout(kinds);
    kl->setContentsMargins(0, 0, 0, 0);
    auto *z = new QRadioButton(QStringLiteral("Impaginazione"), kinds);
    auto *zz = new QRadioButton(QStringLiteral("Impaginazione Unica"), kinds);
    auto *tr = new QRadioButton(QStringLiteral("Traduzione"), kinds);
    for (QRadioButton *r : {z, zz, tr})
        kl->addWidget(r);
    // The three radio buttons map to the TIPO values Z, ZZ and Traduzione. The lines grid shows Z
    // and ZZ by their names.
    b.bindOptions(kinds, QStringLiteral("TIPO"),
                  {{z, db::Value("Z")}, {zz, db::Value("ZZ")}, {tr, db::Value("Traduzione")}});
    form->addRow(QStringLiteral("Tipo riga"), kinds);
    v->addWidget(m_lineFields, 2);
    return box;
}

void TPreventiviForm::showCosts()
{
    db::Dataset &l = m_controller->lines();
    // The box is cleared when the lines are closed or there is no current line.
    if (!l.isOpen() || l.currentRow() < 0) {
        m_costs->clear();
        return;
    }
    // COSTI arrives as text and is turned back into Windows-1252 bytes, so the RTF reader sees the
    // stored bytes. The resulting runs become HTML with bold and line breaks.
    m_costs->setHtml(rtfToHtml(toWindows1252(l.value(QStringLiteral("COSTI")).toString())));
}

void TPreventiviForm::updateState()
{
    // One flag drives everything: the browse bar shows outside editing, and the edit bar, line
    // fields and rate button are active only during editing.
    const bool editing = m_controller->isEditing();
    m_browseBar->setVisible(!editing);
    m_editBar->setVisible(editing);
    m_rateButton->setEnabled(editing);
    m_lineFields->setEnabled(editing);
    // A name such as "riga <" (6 characters) is always enabled. Word captions give longer names,
    // which follow the editing flag.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->objectName().startsWith(QLatin1String("riga ")))
            b->setEnabled(editing || b->objectName().size() <= 7);
    // Finds the quote page's Crea Scheda by its object name. It is enabled only outside editing
    // and only when the job-card service exists.
    if (QPushButton *crea = button(QStringLiteral("Crea Scheda")))
        crea->setEnabled(!editing && static_cast<bool>(m_services.openJobCards));
}

bool TPreventiviForm::mayClose()
{
    return m_controller->mayClose();
}

void TPreventiviForm::Cerca()
{
    QuoteSearch s;
    s.listaCompleta = m_listaCompleta->isChecked();
    // The customer criterion is set only when it is ticked and the picker holds a key. If it is
    // ticked with no customer chosen, the search runs without it.
    if (m_byCustomer->isChecked() && !m_customer->currentKey().isNull())
        s.idCliente = m_customer->currentKey().toInt();
    s.byDates = m_byDates->isChecked();
    if (s.byDates) {
        // Text that does not parse, such as an unfilled mask, gives a null date. By QuoteSearch's
        // rule an empty `al` means the single day `dal`.
        s.dal = parseItalianDate(m_dal->text()).value_or(QDate());
        s.al = parseItalianDate(m_al->text()).value_or(QDate());
    }
    if (m_byState->isChecked())
        s.stato = m_state->currentText();
    // The year is read from the item data that buildArchivePage stored.
    s.anno = m_year->currentData().toInt();
    m_controller->search(s);
}

void TPreventiviForm::CaricaTariffa()
{
    db::Dataset &h = m_controller->header();
    // Rates load only while the header is being edited and a customer is set, because the picker
    // receives the customer's id.
    if (!h.isEditing())
        return;
    if (h.value(QStringLiteral("IDCLIENTE")).isNull()) {
        m_prompter.error(QStringLiteral("Assegnare il cliente!"), QStringLiteral("Manca un valore"));
        return;
    }
    QuoteRatePick pick;
    // Nothing is loaded when no pickRate service exists or it returns false. Otherwise the picked
    // rate goes into the current line through the rules.
    if (m_services.pickRate && m_services.pickRate(static_cast<int>(h.value(QStringLiteral("IDCLIENTE")).toInt()), this, pick))
        m_controller->rules().loadRateIntoLine(pick);
}

void TPreventiviForm::Stampa()
{
    if (m_controller->header().currentRow() < 0)
        return;
    // The document is built from quotePrintData(m_data) at the moment of the click. The preview is
    // a separate top-level window, parented to the form, that deletes itself when closed.
    auto *preview = new reports::PreviewWindow(quoteDocument(quotePrintData(m_data)), this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowFlag(Qt::Window);
    preview->show();
}

void TPreventiviForm::Invia()
{
    // sendQuote drives both callbacks. The first writes the quote document as PDF to the given
    // path, and the second opens the mail dialog with that file attached.
    m_controller->sendQuote(
        [this](const QString &path, QString *error) {
            return reports::writePdf(quoteDocument(quotePrintData(m_data)), path, error);
        },
        [this](const QString &recipient, const QString &attachment, const QString &subject, const QString &body) {
            return app::SendMailDialog(recipient, attachment, this, subject, body, m_prompter);
        });
}

void TPreventiviForm::EsportaXls()
{
    // withExtension adds the spreadsheet extension to the chosen name. An empty result ends the
    // call without exporting.
    const QString path = reports::SpreadsheetExport::withExtension(m_prompter.saveFileName(
        QStringLiteral("Esportazione Excel Clienti"), m_data.startFolder(), reports::SpreadsheetExport::fileFilter()));
    if (path.isEmpty())
        return;
    m_controller->exportList(path);
}

} // namespace versatio::sales

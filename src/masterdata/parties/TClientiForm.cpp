/*
 * Builds the customers' modal window as three stacked pages (list, card, price list) and acts as
 * the PartyView of a ClientiController. Buttons, menu actions and the search panel forward to the
 * controller; the controller in turn switches pages, moves focus and writes the status line
 * through this view. Card fields are bound to the customer dataset by a FieldBinder and registered
 * by field name so focusField can reach them. The dataset's state changes drive which buttons and
 * fields are enabled, and closing the dialog is allowed only when the controller agrees.
 */
#include "masterdata/parties/TClientiForm.h"

#include "app/MailHandOff.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/codes/PriceLists.h"
#include "masterdata/parties/PartyFormKit.h"
#include "masterdata/parties/TReferentiForm.h"
#include "reports/PreviewWindow.h"
#include "ui/DatasetModel.h"
#include "ui/EmptyResultNote.h"
#include "ui/GridColumn.h"
#include "ui/FieldBinder.h"
#include "ui/LookupComboBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace versatio::masterdata {

using db::Dataset;

// The controller is parented to the dialog, so both are destroyed together.
TClientiForm::TClientiForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_data(dataModule), m_prompter(prompter), m_controller(new ClientiController(dataModule, prompter, this))
{
    setObjectName(QStringLiteral("TClientiForm"));
    // The view is set before open() so anything open() asks of the view already reaches this
    // dialog.
    m_controller->setView(this);
    m_controller->setMailFunction([this](const QString &to) {
        app::SendMailDialog(to, {}, this, {}, {}, m_prompter);
    });
    // The controller opens its datasets before the pages are built, so the grids and bound fields
    // attach to open datasets.
    m_controller->open();

    // Pages are added in the order List, Card, PriceList; showPage uses the Page value as the
    // stack index, so this order must match the enum.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildListPage());
    m_pages->addWidget(buildCardPage());
    m_pages->addWidget(buildPriceListPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pages);

    // Every change of the customer row's state, such as entering or leaving editing, updates the
    // buttons and fields.
    connect(&m_controller->clienti(), &Dataset::stateChanged, this, [this] { updateState(); });
    showPage(Page::List);
    updateState();
    resize(980, 680);
}

int TClientiForm::currentPage() const
{
    return m_pages->currentIndex();
}

QWidget *TClientiForm::buildListPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    m_list = listView(m_controller->clienti(),
                      {ui::GridColumn(QStringLiteral("CODICECLIENTE")).sized(125),
                       ui::GridColumn(QStringLiteral("CODICENUMERICO"), QStringLiteral("NUMERO")).centred().sized(70),
                       ui::GridColumn(QStringLiteral("RAGIONE")).sized(300), ui::GridColumn(QStringLiteral("INDIRIZZO"))},
                      page);
    // Attaches the empty-result note to the list, using the list's own dataset model.
    new ui::EmptyResultNote(m_list, qobject_cast<ui::DatasetModel *>(m_list->model()));
    connect(m_list, &QTableView::doubleClicked, this, [this] { m_controller->showCard(); });
    layout->addWidget(m_list, 1);

    auto *side = new QVBoxLayout;
    m_search = new SearchPanel(page);
    m_name = new QLineEdit;
    m_code = new QLineEdit;
    m_vat = new QLineEdit;
    for (QLineEdit *e : {m_name, m_code, m_vat})
        e->setMaxLength(150);
    m_search->addCriterion(QStringLiteral("Rag. Sociale"), m_name);
    m_search->addCriterion(QStringLiteral("Codice Cliente:"), m_code);
    m_search->addCriterion(QStringLiteral("Partita IVA:"), m_vat, false);
    connect(m_search, &SearchPanel::searchRequested, this, &TClientiForm::runSearch);
    side->addWidget(m_search);
    // Each button's caption, object name and action; the object name is what m_buttons is given
    // when it makes the button.
    const struct {
        const char *text, *name;
        std::function<void()> act;
    } buttons[] = {
        {"Visualizza", "Visualizza", [this] { m_controller->showCard(); }},
        {"Nuovo", "Nuovo", [this] { m_controller->newCustomer(); }},
        {"Modifica", "Modifica", [this] { m_controller->modify(); }},
        {"Elimina", "Elimina", [this] { m_controller->remove(); }},
        {"Stampa", "Stampa", [this] { print(); }},
        {"Esporta XLS", "EsportaXLS", [this] { m_controller->exportList(); }},
    };
    for (const auto &b : buttons) {
        QPushButton *w = m_buttons.make(QString::fromUtf8(b.text), b.name, page);
        connect(w, &QPushButton::clicked, this, b.act);
        side->addWidget(w);
    }
    side->addStretch();
    layout->addLayout(side);
    return page;
}

QWidget *TClientiForm::buildCardPage()
{
    auto *page = new QWidget;
    Dataset &c = m_controller->clienti();
    // One binder for every customer field on the card; commitPendingInput asks it to write pending
    // editor input back to the row.
    m_binder = new ui::FieldBinder(c, &m_prompter, this);
    auto *layout = new QVBoxLayout(page);

    auto *head = new QHBoxLayout;
    // Header fields are upper-cased on input, capped in width and registered in m_fields so
    // focusField can reach them.
    auto addHead = [&](const char *label, const char *field, int width) {
        auto *e = new QLineEdit;
        m_binder->bindText(e, QString::fromLatin1(field), ui::FieldFormat::upper());
        e->setMaximumWidth(width);
        m_fields.insert(QString::fromLatin1(field), e);
        auto *caption = new QLabel(QString::fromUtf8(label));
        caption->setBuddy(e);
        head->addWidget(caption);
        head->addWidget(e);
    };
    addHead("CODICE CLIENTE:", "CODICECLIENTE", 160);
    addHead("NUMERO:", "CODICENUMERICO", 40);
    addHead("CLIENTE MASTER:", "CODICECLIENTEPADRE", 160);
    auto *unlink = new QToolButton;
    unlink->setObjectName(QStringLiteral("EliminaMaster"));
    unlink->setText(QStringLiteral("X"));
    unlink->setToolTip(QStringLiteral("Elimina abbinamento con il cliente master"));
    connect(unlink, &QToolButton::clicked, this, [this] { m_controller->clearMaster(); });
    head->addWidget(unlink);
    head->addStretch();
    QPushButton *listino = m_buttons.make(QStringLiteral("Listino"), "Listino", page);
    connect(listino, &QPushButton::clicked, this, [this] { m_controller->showPriceList(); });
    head->addWidget(listino);
    layout->addLayout(head);
    // Registered under its object name so updateState can enable it only while editing.
    m_fields.insert(QStringLiteral("EliminaMaster"), unlink);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;

    auto *main = new QGroupBox(QStringLiteral("Dati Principali"));
    FieldGrid g(*m_binder, main, m_fields);
    g.text(0, 0, QStringLiteral("Rag. Soc.:"), QStringLiteral("RAGIONE"), true, 3)->setMaxLength(150);
    g.text(1, 0, QString(), QStringLiteral("NOME"), true, 3)->setMaxLength(30);
    g.text(2, 0, QStringLiteral("Indirizzo:"), QStringLiteral("INDIRIZZO"), true, 3);
    g.text(3, 0, QStringLiteral("C.A.P.:"), QStringLiteral("CAP"));
    g.text(3, 2, QStringLiteral("Città:"), QStringLiteral("CITTA"));
    g.text(4, 0, QStringLiteral("Provincia:"), QStringLiteral("PROV"));
    g.text(4, 2, QStringLiteral("Nazione:"), QStringLiteral("NAZIONE"));
    g.text(5, 0, QStringLiteral("P. IVA:"), QStringLiteral("PIVA"));
    g.text(5, 2, QStringLiteral("CF:"), QStringLiteral("CF"))->setMaxLength(16);
    left->addWidget(main);

    auto *other = new QGroupBox(QStringLiteral("Altri Dati"));
    FieldGrid o(*m_binder, other, m_fields);
    o.text(0, 0, QStringLiteral("Software:"), QStringLiteral("SOFTWARE"));
    o.text(0, 2, QStringLiteral("Hardware:"), QStringLiteral("HARDWARE"), false);
    // The payment combo looks up codes in Pagamenti and shows their description; the chosen code
    // is bound to the customer's CODICEPAGAMENTO.
    auto *payment = new ui::LookupComboBox;
    payment->setLookup(&m_data.dataset(QStringLiteral("Pagamenti")), QStringLiteral("CODICEPAGAMENTO"),
                       QStringLiteral("CODICEPAGAMENTO"));
    payment->setDescriptionField(QStringLiteral("DESCRIZIONE"));
    m_binder->bindLookup(payment, QStringLiteral("CODICEPAGAMENTO"));
    o.widget(1, 0, QStringLiteral("Pagamento:"), payment, 3);
    auto *vat = new ui::LookupComboBox;
    vat->setLookup(&m_data.dataset(QStringLiteral("CodiciIva")), QStringLiteral("CODICEIVA"),
                   QStringLiteral("CODICEIVA"));
    m_binder->bindLookup(vat, QStringLiteral("CODICEIVA"));
    o.widget(2, 2, QStringLiteral("Cod. IVA"), vat);
    o.text(2, 0, QStringLiteral("Contabilità:"), QStringLiteral("SOTTOCONTO"), false);
    left->addWidget(other);

    auto *einvoice = new QGroupBox(QStringLiteral("Fatturazione Elettronica"));
    FieldGrid e(*m_binder, einvoice, m_fields);
    // Capped at 7 characters; the tooltip gives the values to type for PEC, public administration
    // and foreign customers.
    QLineEdit *recipient = e.text(0, 0, QStringLiteral("Codice Destinatario:"), QStringLiteral("CODICEDESTINATARIO"));
    recipient->setMaxLength(7);
    recipient->setToolTip(QStringLiteral("7 caratteri (6 per la pubblica amministrazione); \"0000000\" se il cliente "
                                         "riceve tramite PEC o area riservata, \"XXXXXXX\" per i clienti esteri"));
    e.text(0, 2, QStringLiteral("PEC:"), QStringLiteral("PEC"), false)->setMaxLength(150);
    einvoice->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    left->addWidget(einvoice);

    auto *bank = new QGroupBox(QStringLiteral("Banca"));
    FieldGrid b(*m_binder, bank, m_fields);
    b.text(0, 0, QStringLiteral("Banca:"), QStringLiteral("NOMEBANCA"), true, 3);
    b.text(1, 0, QStringLiteral("Conto:"), QStringLiteral("CC"));
    b.text(1, 2, QStringLiteral("ABI:"), QStringLiteral("ABI"));
    b.text(2, 0, QStringLiteral("CAB:"), QStringLiteral("CAB"));
    b.text(2, 2, QStringLiteral("CIN:"), QStringLiteral("CIN"));
    b.text(3, 0, QStringLiteral("IBAN:"), QStringLiteral("IBAN"), true, 3);
    b.text(4, 0, QStringLiteral("SWIFT:"), QStringLiteral("SWIFT"));
    b.text(4, 2, QStringLiteral("BIC:"), QStringLiteral("BIC"));
    left->addWidget(bank);

    auto *admin = new QGroupBox(QStringLiteral("Contatti Amministrazione"));
    FieldGrid a(*m_binder, admin, m_fields);
    a.text(0, 0, QStringLiteral("Referente:"), QStringLiteral("REFERENTEAMMINISTRATIVO"), true, 3);
    a.text(1, 0, QStringLiteral("Tel. Casa:"), QStringLiteral("TELEFONO1"));
    a.text(1, 2, QStringLiteral("Cellulare:"), QStringLiteral("CELLULARE"));
    a.text(2, 0, QStringLiteral("Tel Ufficio"), QStringLiteral("TELEFONO2"));
    a.text(2, 2, QStringLiteral("Fax:"), QStringLiteral("FAX"));
    a.text(3, 0, QStringLiteral("E-Mail:"), QStringLiteral("EMAIL"), false, 2);
    QPushButton *mailAdmin = m_buttons.make(QStringLiteral("Invia E-mail"), "InviaEmailAmministrazione", admin);
    a.layout()->addWidget(mailAdmin, 3, 3);
    connect(mailAdmin, &QPushButton::clicked, this, [this] { m_controller->mailAdministration(); });
    right->addWidget(admin);

    auto *contacts = new QGroupBox(QStringLiteral("Contatti Referenti"));
    Dataset &referenti = m_controller->referenti();
    // The contact fields have their own binder on the referenti dataset and their own field map,
    // so focusField never reaches them.
    auto *contactBinder = new ui::FieldBinder(referenti, &m_prompter, this);
    QHash<QString, QWidget *> contactFields;
    FieldGrid r(*contactBinder, contacts, contactFields);
    m_contact = new ui::LookupComboBox;
    m_contact->setLookup(&referenti, QStringLiteral("NOMINATIVO"), QStringLiteral("IDREFERENTE"));
    // Choosing a contact in the combo moves the referenti dataset to it, but not while a contact
    // row is being edited, so that row is not left.
    connect(m_contact, &ui::LookupComboBox::keyChosen, this, [&referenti](const db::Value &key) {
        if (!referenti.isEditing())
            referenti.locate(QStringLiteral("IDREFERENTE"), key);
    });
    // Keeps the combo in step with the dataset: its entries are reloaded and it shows the current
    // contact, or no key when there is no current row.
    auto followContact = [this, &referenti] {
        m_contact->reload();
        m_contact->setCurrentKey(referenti.currentRow() >= 0 ? referenti.value(QStringLiteral("IDREFERENTE"))
                                                             : db::Value());
    };
    connect(&referenti, &Dataset::currentChanged, this, followContact);
    connect(&referenti, &Dataset::rowsReset, this, followContact);
    r.widget(0, 0, QStringLiteral("Referente:"), m_contact, 2);
    auto *dots = new QPushButton(QStringLiteral("..."));
    dots->setObjectName(QStringLiteral("Referenti"));
    dots->setMaximumWidth(30);
    connect(dots, &QPushButton::clicked, this, &TClientiForm::openContacts);
    r.layout()->addWidget(dots, 0, 3);
    // The "..." button is kept under that name so updateState enables it only while editing.
    m_fields.insert(QStringLiteral("..."), dots);
    r.text(1, 0, QStringLiteral("Tel. Casa:"), QStringLiteral("TELEFONO1"));
    r.text(1, 2, QStringLiteral("Cellulare:"), QStringLiteral("CELLULARE"));
    r.text(2, 0, QStringLiteral("Tel Ufficio"), QStringLiteral("TELEFONO2"));
    r.text(2, 2, QStringLiteral("Fax:"), QStringLiteral("FAX"));
    r.text(3, 0, QStringLiteral("E-Mail:"), QStringLiteral("EMAIL"), false, 2);
    QPushButton *mailContact = m_buttons.make(QStringLiteral("Invia E-mail"), "InviaEmailReferente", contacts);
    r.layout()->addWidget(mailContact, 3, 3);
    connect(mailContact, &QPushButton::clicked, this, [this] { m_controller->mailContact(); });
    right->addWidget(contacts);

    QPlainTextEdit *memo = nullptr;
    right->addWidget(notesBox(*m_binder, &memo), 1);
    // notesBox returns the memo editor through the pointer, so it can be registered for focusing
    // like the other fields.
    m_fields.insert(QStringLiteral("CAMPONOTE"), memo);

    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    m_status = saveStatusLine();
    layout->addWidget(m_status);

    CardActions actions;
    actions.nuovo = [this] { m_controller->newCustomer(); };
    actions.modifica = [this] { m_controller->modify(); };
    actions.elimina = [this] { m_controller->remove(); };
    actions.archivio = [this] { showPage(Page::List); };
    actions.salva = [this] { m_controller->save(); };
    actions.annulla = [this] { m_controller->cancel(); };
    // The navigator on the customer dataset and the six card actions go into one row; its buttons
    // are made through m_buttons, so showForEditing governs them too.
    layout->addLayout(cardButtonRow(actions, navigator(c, page),
                                    [this, page](const QString &text, const char *name) {
                                        return m_buttons.make(text, name, page);
                                    }));
    return page;
}

QWidget *TClientiForm::buildPriceListPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *head = new QHBoxLayout;
    auto *who = new QLabel;
    who->setObjectName(QStringLiteral("ClienteListino"));
    // Shows code, number and name of the current customer above the price list, or nothing when no
    // row is current.
    auto showWho = [this, who] {
        Dataset &c = m_controller->clienti();
        who->setText(c.isOpen() && c.currentRow() >= 0
                         ? c.value(QStringLiteral("CODICECLIENTE")).toString() + QStringLiteral("  ")
                               + c.value(QStringLiteral("CODICENUMERICO")).toString() + QStringLiteral("  ")
                               + c.value(QStringLiteral("RAGIONE")).toString()
                         : QString());
    };
    // Connected with the label as context, so the connections end when the label is destroyed.
    connect(&m_controller->clienti(), &Dataset::currentChanged, who, showWho);
    connect(&m_controller->clienti(), &Dataset::rowsReset, who, showWho);
    head->addWidget(who, 1);
    QPushButton *import = m_buttons.make(QStringLiteral("Importa Listino\ndi Default"), "ImportaListino", page);
    connect(import, &QPushButton::clicked, this, [this] { m_controller->importDefaultPriceList(); });
    head->addWidget(import);
    QPushButton *card = m_buttons.make(QStringLiteral("Scheda Cliente"), "SchedaCliente", page);
    connect(card, &QPushButton::clicked, this, [this] { showPage(Page::Card); });
    head->addWidget(card);
    layout->addLayout(head);
    // The price-list grid is built only when the data module has the ListinoClienti dataset;
    // otherwise the page has just its header.
    if (m_data.hasDataset(QStringLiteral("ListinoClienti"))) {
        Dataset &rows = m_data.dataset(QStringLiteral("ListinoClienti"));
        QTableView *grid = listView(rows, priceListColumns(m_data), page, false, &m_prompter);
        // Every edit trigger is on, so price rows are edited directly in the grid; deletion is
        // offered from the grid's context menu.
        grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *remove = new QAction(QStringLiteral("Eliminare Voce Selezionata"), grid);
        connect(remove, &QAction::triggered, this, [this] { m_controller->deletePriceListRow(); });
        grid->addAction(remove);
        layout->addWidget(grid, 1);
        auto *foot = new QHBoxLayout;
        foot->addWidget(navigator(rows, page));
        foot->addStretch();
        layout->addLayout(foot);
    }
    return page;
}

void TClientiForm::runSearch()
{
    CustomerCriteria c;
    c.fullList = m_search->fullList()->isChecked();
    // Each criterion is read from its editor through the search panel; the controller builds the
    // query from them.
    c.name = m_search->text(m_name);
    c.code = m_search->text(m_code);
    c.vatNumber = m_search->text(m_vat);
    // A wait cursor is shown while the search runs and removed after it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_controller->search(c);
    QApplication::restoreOverrideCursor();
}

void TClientiForm::updateState()
{
    const bool editing = m_controller->clienti().isEditing();
    // The buttons show for the current editing state, and the price list cannot be opened while
    // the card is being edited.
    m_buttons.showForEditing(editing);
    for (QPushButton *b : m_buttons.named(QStringLiteral("Listino")))
        b->setEnabled(!editing);
    m_fields.value(QStringLiteral("EliminaMaster"))->setEnabled(editing);
    m_fields.value(QStringLiteral("..."))->setEnabled(editing);
}

void TClientiForm::showPage(Page page)
{
    // Window captions indexed by page, in the same order as the pages in the stack.
    static const char *const captions[] = {"Anagrafica Clienti - Archivio", "Anagrafica Clienti - Dati Principali",
                                           "Anagrafica Clienti - Listino"};
    const int index = static_cast<int>(page);
    m_pages->setCurrentIndex(index);
    setWindowTitle(QString::fromLatin1(captions[index]));
}

// Only fields registered in m_fields can be focused; an unknown name does nothing.
void TClientiForm::focusField(const QString &field)
{
    if (QWidget *w = m_fields.value(field))
        w->setFocus();
}

void TClientiForm::showStatus(const QString &text)
{
    m_status->setText(text);
}

// Ticks "Lista Completa" on the search panel, used after a new customer is saved and the whole
// list is reopened.
void TClientiForm::showFullList()
{
    m_search->setFullList();
}

bool TClientiForm::commitPendingInput()
{
    return m_binder->commit();
}

void TClientiForm::print()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The report is built under a wait cursor, which is removed before the preview runs modally.
    reports::PreviewWindow preview(m_controller->listReport(), this);
    QApplication::restoreOverrideCursor();
    preview.exec();
}

void TClientiForm::openContacts()
{
    // The controller decides whether the contacts window may open; when it refuses, nothing
    // happens.
    if (!m_controller->mayOpenContacts())
        return;
    TReferentiForm contacts(m_data, m_prompter, this);
    contacts.exec();
}

// QDialog calls reject both on Escape and on the window being closed, so this check covers both
// ways out.
void TClientiForm::reject()
{
    if (m_controller->canClose())
        QDialog::reject();
}

} // namespace versatio::masterdata

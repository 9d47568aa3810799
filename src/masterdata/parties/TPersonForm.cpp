/*
 * Implements one dialog shared by the translators and designers registers, chosen by the Kind
 * passed to PersonRegisterController. translators() decides which search criteria, card fields,
 * detail grids and list buttons get built. A stacked widget holds the list page at index 0 and the
 * card page at index 1. The controller drives pages, focus, status text and edits through the
 * PartyView overrides, and the form gives it callbacks for sending mail and choosing a rate.
 * Signals from the person dataset keep the buttons and the record counter current. TTraduttoriForm
 * and TGraficiForm only fix the Kind and the object name.
 */
#include "masterdata/parties/TPersonForm.h"

#include "app/MailHandOff.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/codes/TRateChoosers.h"
#include "masterdata/parties/PartyFormKit.h"
#include "reports/PreviewWindow.h"
#include "ui/DatasetModel.h"
#include "ui/EmptyResultNote.h"
#include "ui/GridColumn.h"
#include "ui/FieldBinder.h"
#include "ui/LookupComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::masterdata {

using db::Dataset;

TPersonForm::TPersonForm(PersonRegisterController::Kind kind, app::TData &dataModule, ui::Prompter &prompter,
                         QWidget *parent)
    : QDialog(parent), m_data(dataModule), m_prompter(prompter),
      m_controller(new PersonRegisterController(kind, dataModule, prompter, this))
{
    m_controller->setView(this);
    // The controller passes the recipient address; the send dialog gets no other prefilled values.
    m_controller->setMailFunction([this](const QString &to) { app::SendMailDialog(to, {}, this, {}, {}, m_prompter); });
    // Returns nullopt when the chooser is cancelled or nothing was chosen; otherwise it returns
    // the chosen tariffa. TariffeList is closed after each use, whether or not a rate was picked.
    m_controller->setRateChooser([this](const QString &type) -> std::optional<QString> {
        TListaTariffeForm chooser(m_data, type, this);
        std::optional<QString> rate;
        if (chooser.exec() == QDialog::Accepted)
            if (const auto chosen = chooser.chosen())
                rate = chosen->tariffa;
        m_data.dataset(QStringLiteral("TariffeList")).close();
        return rate;
    });
    m_controller->open();

    m_pages = new QStackedWidget(this);
    // The insertion order sets the indices that showPage relies on: list at 0, card at 1.
    m_pages->addWidget(buildListPage());
    m_pages->addWidget(buildCardPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pages);
    Dataset &p = m_controller->persons();
    connect(&p, &Dataset::stateChanged, this, [this] { updateState(); });
    // The counter is refreshed on every record move, list reset and insert, so its text follows
    // the dataset.
    connect(&p, &Dataset::currentChanged, this, [this] { updateCounter(); });
    connect(&p, &Dataset::rowsReset, this, [this] { updateCounter(); });
    connect(&p, &Dataset::rowsInserted, this, [this] { updateCounter(); });
    // Applies the starting page, button state and counter text once, because no dataset signal may
    // have fired since the connections were made.
    showPage(Page::List);
    updateState();
    updateCounter();
    resize(1000, 700);
}

int TPersonForm::currentPage() const
{
    return m_pages->currentIndex();
}

QWidget *TPersonForm::buildListPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    QTableView *list = listView(m_controller->persons(),
                                {ui::GridColumn(QStringLiteral("COGNOME")).sized(200),
                                 ui::GridColumn(QStringLiteral("NOME")).sized(160), ui::GridColumn(QStringLiteral("INDIRIZZO"))},
                                page);
    // Attaches a note for empty results to the list. qobject_cast gives null if the list's model
    // is not a DatasetModel.
    new ui::EmptyResultNote(list, qobject_cast<ui::DatasetModel *>(list->model()));
    connect(list, &QTableView::doubleClicked, this, [this] { m_controller->showCard(); });
    left->addWidget(list, 1);
    m_counter = new QLabel(page);
    m_counter->setObjectName(QStringLiteral("Contatore"));
    // The counter label is built for both kinds but shown only for translators; updateCounter
    // still writes its text either way.
    m_counter->setVisible(translators());
    left->addWidget(m_counter);
    layout->addLayout(left, 1);

    auto *side = new QVBoxLayout;
    m_search = new SearchPanel(page);
    m_surname = new QLineEdit;
    m_search->addCriterion(QStringLiteral("Cognome:"), m_surname);
    // Translators get language, specialisation, state, city and sector criteria, and designers
    // only a software criterion. Widgets for the other kind are never created here.
    if (translators()) {
        m_source = new ui::LookupComboBox;
        m_source->setLookup(&m_data.dataset(QStringLiteral("LingueList1")), QStringLiteral("LINGUA"),
                            QStringLiteral("LINGUA"));
        m_target = new ui::LookupComboBox;
        m_target->setLookup(&m_data.dataset(QStringLiteral("LingueList2")), QStringLiteral("LINGUA"),
                            QStringLiteral("LINGUA"));
        m_specialisation = new QLineEdit;
        m_state = new QComboBox;
        m_state->addItems({QStringLiteral("ATTIVO"), QStringLiteral("NON ATTIVO")});
        // Nothing is preselected. Index 0 is ATTIVO, which runSearch turns into active = true.
        m_state->setCurrentIndex(-1);
        m_city = new QLineEdit;
        m_sector = new ui::LookupComboBox;
        m_sector->setLookup(&m_data.dataset(QStringLiteral("Settori")), QStringLiteral("SETTORE"),
                            QStringLiteral("SETTORE"));
        m_search->addCriterion(QStringLiteral("Lingua Source:"), m_source);
        m_search->addCriterion(QStringLiteral("Lingua Target:"), m_target);
        m_search->addCriterion(QStringLiteral("Specializzazione:"), m_specialisation);
        m_search->addCriterion(QStringLiteral("Stato ATT/PAS.:"), m_state);
        m_search->addCriterion(QStringLiteral("Città:"), m_city, false);
        m_search->addCriterion(QStringLiteral("Settore:"), m_sector);
    } else {
        m_software = new QLineEdit;
        m_search->addCriterion(QStringLiteral("Software:"), m_software);
    }
    connect(m_search, &SearchPanel::searchRequested, this, &TPersonForm::runSearch);
    side->addWidget(m_search);
    // Stampa is built only for translators; the other four buttons are built for both kinds.
    const struct {
        const char *text, *name;
        std::function<void()> act;
        bool translatorsOnly;
    } buttons[] = {
        {"Visualizza", "Visualizza", [this] { m_controller->showCard(); }, false},
        {"Nuovo", "Nuovo", [this] { m_controller->newPerson(); }, false},
        {"Modifica", "Modifica", [this] { m_controller->modify(); }, false},
        {"Elimina", "Elimina", [this] { m_controller->remove(); }, false},
        {"Stampa e esporta", "Stampa", [this] { print(); }, true},
    };
    for (const auto &b : buttons) {
        if (b.translatorsOnly && !translators())
            continue;
        // make registers each button in m_buttons under its name, which updateState later looks
        // up.
        QPushButton *w = m_buttons.make(QString::fromUtf8(b.text), b.name, page);
        connect(w, &QPushButton::clicked, this, b.act);
        side->addWidget(w);
    }
    side->addStretch();
    layout->addLayout(side);
    return page;
}

// Wraps a detail grid in a titled group with add and delete buttons underneath. Both buttons are
// registered by name, so updateState can enable them only while editing.
QWidget *TPersonForm::detailGroup(const QString &title, QTableView *grid, const char *addName, const QString &addText,
                                  const char *deleteName, const QString &deleteText, std::function<void()> add,
                                  std::function<void()> remove)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(grid);
    auto *row = new QHBoxLayout;
    QPushButton *a = m_buttons.make(addText, addName, group);
    QPushButton *d = m_buttons.make(deleteText, deleteName, group);
    connect(a, &QPushButton::clicked, this, std::move(add));
    connect(d, &QPushButton::clicked, this, std::move(remove));
    row->addWidget(a);
    row->addWidget(d);
    row->addStretch();
    layout->addLayout(row);
    return group;
}

QWidget *TPersonForm::buildCardPage()
{
    auto *page = new QWidget;
    Dataset &p = m_controller->persons();
    // The binder is created here and tied to the person dataset. commitPendingInput and every
    // FieldGrid below use it, so it exists only after this page has been built.
    m_binder = new ui::FieldBinder(p, &m_prompter, this);
    auto *layout = new QVBoxLayout(page);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;

    auto *main = new QGroupBox(QStringLiteral("Dati Principali"));
    FieldGrid g(*m_binder, main, m_fields);
    g.text(0, 0, QStringLiteral("Cognome"), QStringLiteral("COGNOME"), true, 3);
    g.text(1, 0, QStringLiteral("Nome"), QStringLiteral("NOME"), true, 3);
    g.text(2, 0, QStringLiteral("Indirizzo:"), QStringLiteral("INDIRIZZO"), true, 3);
    g.text(3, 0, QStringLiteral("C.A.P.:"), QStringLiteral("CAP"));
    g.text(3, 2, QStringLiteral("Città:"), QStringLiteral("CITTA"));
    g.text(4, 0, QStringLiteral("Provincia:"), QStringLiteral("PROV"));
    g.text(4, 2, QStringLiteral("Nazione:"), QStringLiteral("NAZIONE"));
    // The specialisation edit is kept in a variable so the designers branch can hide it.
    QLineEdit *entry = g.text(5, 0, QStringLiteral("Specializzazione:"), QStringLiteral("SPECIALIZZAZIONE"), true, 3);
    g.text(6, 0, QStringLiteral("P. IVA:"), QStringLiteral("PIVA"));
    g.text(6, 2, QStringLiteral("CF:"), QStringLiteral("CF"));
    if (translators()) {
        auto *active = new QCheckBox(QStringLiteral("ATTIVO"));
        // ATTIVO is stored as the strings SI and NO, not as a boolean.
        m_binder->bindCheck(active, QStringLiteral("ATTIVO"), "SI", "NO");
        g.widget(7, 0, QString(), active);
        m_fields.insert(QStringLiteral("ATTIVO"), active);
    } else {
        // The designers' card keeps the field but does not show it.
        entry->setVisible(false);
        // Hiding the edit alone would leave its label showing, so this walks every column of row 5
        // and hides each widget there.
        for (int c = 0; c < g.layout()->columnCount(); ++c)
            if (auto *item = g.layout()->itemAtPosition(5, c); item && item->widget())
                item->widget()->setVisible(false);
    }
    left->addWidget(main);

    auto *contacts = new QGroupBox(QStringLiteral("Contatti"));
    FieldGrid c(*m_binder, contacts, m_fields);
    c.text(0, 0, QStringLiteral("Tel. Casa:"), QStringLiteral("TELEFONO1"));
    c.text(0, 2, QStringLiteral("Cellulare:"), QStringLiteral("NAZIONE2"));
    c.text(1, 0, QStringLiteral("Tel Ufficio"), QStringLiteral("TELEFONO2"));
    c.text(1, 2, QStringLiteral("Fax:"), QStringLiteral("FAX"));
    c.text(2, 0, QStringLiteral("E-Mail:"), QStringLiteral("EMAIL"), false, 2);
    QPushButton *mail = m_buttons.make(QStringLiteral("Invia E-mail"), "InviaEmail", contacts);
    // Placed at row 2, column 3, after the e-mail field, which is given a span of 2 instead of 3
    // to leave room.
    c.layout()->addWidget(mail, 2, 3);
    connect(mail, &QPushButton::clicked, this, [this] { m_controller->mail(); });
    left->addWidget(contacts);

    auto *other = new QGroupBox(QStringLiteral("Altri Dati"));
    FieldGrid o(*m_binder, other, m_fields);
    o.text(0, 0, QStringLiteral("Software:"), QStringLiteral("SOFTWARE"));
    o.text(0, 2, QStringLiteral("Hardware:"), QStringLiteral("HARDWARE"));
    auto *category = new ui::LookupComboBox;
    category->setLookup(&m_data.dataset(QStringLiteral("CategorieFiscali")), QStringLiteral("CATEGORIA"),
                        QStringLiteral("CATEGORIA"));
    m_binder->bindLookup(category, QStringLiteral("CATEGORIA"));
    // Only the label text differs by kind; the CATEGORIA binding is the same for both.
    o.widget(1, 0, translators() ? QStringLiteral("Cat. Fiscale:") : QStringLiteral("Categoria Fiscale:"), category, 3);
    left->addWidget(other);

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

    // PREZZO is shown with four decimal places.
    QTableView *rates = listView(m_controller->rates(),
                                 {ui::GridColumn(QStringLiteral("TARIFFA")), ui::GridColumn(QStringLiteral("ELEMENTO")),
                                  ui::GridColumn(QStringLiteral("PREZZO")).formatted(QStringLiteral("###,###,##0.0000"))},
                                 page);
    // Kept in m_ratesGroup so updateState can disable the whole group while a new person is being
    // inserted.
    m_ratesGroup = detailGroup(QStringLiteral("Tariffe"), rates, "AggiungiTariffa", QStringLiteral("Aggiungi"),
                               "EliminaTariffa", QStringLiteral("Elimina"), [this] { m_controller->addRate(); },
                               [this] { m_controller->deleteRate(); });
    right->addWidget(m_ratesGroup, 1);
    if (translators()) {
        Dataset *languages = &m_data.dataset(QStringLiteral("Lingue"));
        // Source and target columns show LINGUAS and LINGUAT resolved through the Lingue dataset.
        // m_pairsGrid is assigned only in this branch, and updateState tests it for null before
        // using it.
        m_pairsGrid = listView(m_controller->pairs(),
                               {ui::GridColumn(QStringLiteral("LINGUAS"), QStringLiteral("Source"))
                                    .lookingUp(languages, QStringLiteral("LINGUA")),
                                ui::GridColumn(QStringLiteral("LINGUAT"), QStringLiteral("Target"))
                                    .lookingUp(languages, QStringLiteral("LINGUA"))},
                               page, false);
        // Cells can be edited in place; updateState disables this grid outside edit mode.
        m_pairsGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        right->addWidget(detailGroup(QStringLiteral("Lingue"), m_pairsGrid, "AddLingua", QStringLiteral("Add"),
                                     "DeleteLingua", QStringLiteral("Delete"), [this] { m_controller->addPair(); },
                                     [this] { m_controller->deletePair(); }),
                         1);
        QTableView *sectors = listView(m_controller->sectors(),
                                       {ui::GridColumn(QStringLiteral("SETTORE"), QStringLiteral("Settori"))
                                            .lookingUp(&m_data.dataset(QStringLiteral("Settori")),
                                                       QStringLiteral("SETTORE"))},
                                       page, false);
        sectors->setEditTriggers(QAbstractItemView::AllEditTriggers);
        right->addWidget(detailGroup(QStringLiteral("Settori"), sectors, "AddSettore", QStringLiteral("+"),
                                     "DeleteSettore", QStringLiteral("-"), [this] { m_controller->addSector(); },
                                     [this] { m_controller->deleteSector(); }),
                         1);
    }
    right->addWidget(notesBox(*m_binder), 1);

    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    m_status = saveStatusLine();
    layout->addWidget(m_status);

    // Archivio only returns to the list page; every other action is handed to the controller.
    CardActions actions;
    actions.nuovo = [this] { m_controller->newPerson(); };
    actions.modifica = [this] { m_controller->modify(); };
    actions.elimina = [this] { m_controller->remove(); };
    actions.archivio = [this] { showPage(Page::List); };
    actions.salva = [this] { m_controller->save(); };
    actions.annulla = [this] { m_controller->cancel(); };
    // The button factory registers each card button in m_buttons, so showForEditing also covers
    // these and the navigator row over the person dataset.
    layout->addLayout(cardButtonRow(actions, navigator(p, page),
                                    [this, page](const QString &text, const char *name) {
                                        return m_buttons.make(text, name, page);
                                    }));
    return page;
}

void TPersonForm::runSearch()
{
    // The wait cursor covers the whole search. It has to be restored on every path, or it stays
    // busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (translators()) {
        TranslatorCriteria c;
        c.fullList = m_search->fullList()->isChecked();
        c.surname = m_search->text(m_surname);
        // Combo criteria filter only when ticked in the panel; text criteria are read through
        // m_search->text.
        if (m_search->isTicked(m_source))
            c.source = m_source->currentKey().toString();
        if (m_search->isTicked(m_target))
            c.target = m_target->currentKey().toString();
        c.specialisation = m_search->text(m_specialisation);
        if (m_search->isTicked(m_state))
            c.active = m_state->currentIndex() == 0;
        c.city = m_search->text(m_city);
        if (m_search->isTicked(m_sector))
            c.sector = m_sector->currentKey().toString();
        m_controller->search(translatorSearch(c));
    } else {
        DesignerCriteria c;
        c.fullList = m_search->fullList()->isChecked();
        c.surname = m_search->text(m_surname);
        c.software = m_search->text(m_software);
        m_controller->search(designerSearch(c));
    }
    QApplication::restoreOverrideCursor();
    // A search replaces the rows, so the counter is refreshed right after it.
    updateCounter();
}

void TPersonForm::updateState()
{
    const bool editing = m_controller->persons().isEditing();
    const bool inserting = m_controller->isNew();
    m_buttons.showForEditing(editing);
    for (const char *rowButton : {"AddLingua", "DeleteLingua", "AddSettore", "DeleteSettore", "AggiungiTariffa",
                                  "EliminaTariffa"})
        for (QPushButton *b : m_buttons.named(QString::fromLatin1(rowButton)))
            b->setEnabled(editing);
    // Rates stay disabled for a person being inserted and are enabled for an existing one, while
    // their add and delete buttons follow editing separately.
    m_ratesGroup->setEnabled(!inserting);
    if (m_pairsGrid)
        m_pairsGrid->setEnabled(editing);
}

void TPersonForm::updateCounter()
{
    // The null test covers a counter that has not been created yet.
    if (m_counter)
        m_counter->setText(m_controller->counterText());
}

void TPersonForm::showPage(Page page)
{
    // Any page other than List maps to the card at index 1.
    m_pages->setCurrentIndex(page == Page::List ? 0 : 1);
    // The title depends only on the kind, but it is set again on each page switch.
    setWindowTitle(translators() ? QStringLiteral("Anagrafica Traduttori") : QStringLiteral("Anagrafica Grafici"));
}

void TPersonForm::focusField(const QString &field)
{
    if (QWidget *w = m_fields.value(field))
        w->setFocus();
}

void TPersonForm::showStatus(const QString &text)
{
    m_status->setText(text);
}

bool TPersonForm::commitPendingInput()
{
    return m_binder->commit();
}

void TPersonForm::print()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers building the preview from listReport. It is restored before exec so
    // the modal preview shows a normal cursor.
    reports::PreviewWindow preview(m_controller->listReport(), this);
    QApplication::restoreOverrideCursor();
    preview.exec();
}

void TPersonForm::reject()
{
    // Esci is absent here, but Escape and the window close still reach reject, so a false canClose
    // keeps the dialog open.
    if (m_controller->canClose())
        QDialog::reject();
}

TTraduttoriForm::TTraduttoriForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : TPersonForm(PersonRegisterController::Kind::Translators, dataModule, prompter, parent)
{
    setObjectName(QStringLiteral("TTraduttoriForm"));
}

TGraficiForm::TGraficiForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : TPersonForm(PersonRegisterController::Kind::Designers, dataModule, prompter, parent)
{
    setObjectName(QStringLiteral("TGraficiForm"));
}

} // namespace versatio::masterdata

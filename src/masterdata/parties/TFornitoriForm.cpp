/*
 * Builds the supplier dialog. A lookup combo at the top picks a supplier from the fornitori
 * dataset, and a two-column card below binds every edit, lookup and memo to that same dataset
 * through one FieldBinder. Picking in the combo calls the controller's choose. The controller's
 * shownSupplierChanged signal then reloads the combo and reselects the shown key, so the combo and
 * the card stay in step in both directions. Button clicks go straight to controller actions, and
 * each dataset state change reruns updateState, which switches between the browse buttons and the
 * Salva/Annulla pair.
 */
#include "masterdata/parties/TFornitoriForm.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/parties/PartyFormKit.h"
#include "ui/FieldBinder.h"
#include "ui/LookupComboBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace versatio::masterdata {

using db::Dataset;

TFornitoriForm::TFornitoriForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_controller(new FornitoriController(dataModule, prompter, this))
{
    setObjectName(QStringLiteral("TFornitoriForm"));
    setWindowTitle(QStringLiteral("Gestione Fornitori"));
    // setView runs before open, so any view callbacks made during open already reach this form.
    m_controller->setView(this);
    Dataset &f = m_controller->fornitori();
    // The binder must exist before the FieldGrids below, because every grid, the payment lookup
    // and the memo bind through it.
    m_binder = new ui::FieldBinder(f, &prompter, this);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cognome/Ragione:")));
    m_chooser = new ui::LookupComboBox;
    m_chooser->setObjectName(QStringLiteral("SceltaFornitore"));
    // Shows RAGIONE but uses IDFORNITORE as the key, so keyChosen carries the supplier id to
    // choose().
    m_chooser->setLookup(&f, QStringLiteral("RAGIONE"), QStringLiteral("IDFORNITORE"));
    top->addWidget(m_chooser, 1);
    layout->addLayout(top);
    connect(m_chooser, &ui::LookupComboBox::keyChosen, this, [this](const db::Value &id) { m_controller->choose(id); });
    connect(m_controller, &FornitoriController::shownSupplierChanged, this, [this](const db::Value &id) {
        // The combo is reloaded before the key is set so that a supplier added or removed since
        // the last load can be found. Focus returns to the combo only for a non-null id.
        m_chooser->reload();
        m_chooser->setCurrentKey(id);
        if (!id.isNull())
            m_chooser->setFocus();
    });

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    auto *personal = new QGroupBox(QStringLiteral("Dati Personali"));
    FieldGrid p(*m_binder, personal, m_fields);
    // Rows hold two label/field pairs, at columns 0 and 2. The trailing 3 is passed only for
    // entries that are alone in their row.
    p.text(0, 0, QStringLiteral("Cognome/Ragione:"), QStringLiteral("RAGIONE"), true, 3);
    p.text(1, 0, QStringLiteral("Nome:"), QStringLiteral("NOME"), true, 3);
    p.text(2, 0, QStringLiteral("Cod. Fisc.:"), QStringLiteral("CF"));
    p.text(2, 2, QStringLiteral("P. IVA:"), QStringLiteral("PIVA"));
    p.text(3, 0, QStringLiteral("Indirizzo:"), QStringLiteral("INDIRIZZO"), true, 3);
    p.text(4, 0, QStringLiteral("C.A.P.:"), QStringLiteral("CAP"));
    p.text(4, 2, QStringLiteral("Città:"), QStringLiteral("CITTA"));
    p.text(5, 0, QStringLiteral("Provincia:"), QStringLiteral("PROV"));
    left->addWidget(personal);

    auto *other = new QGroupBox(QStringLiteral("Altre informazioni"));
    FieldGrid o(*m_binder, other, m_fields);
    o.text(0, 0, QStringLiteral("Telefono:"), QStringLiteral("TELF"));
    o.text(0, 2, QStringLiteral("Fax:"), QStringLiteral("FAX"));
    o.text(1, 0, QStringLiteral("Cellulare:"), QStringLiteral("TELC"));
    o.text(1, 2, QStringLiteral("E-mail:"), QStringLiteral("EMAIL"), false);
    auto *payment = new ui::LookupComboBox;
    // Payment codes come from the shared Pagamenti dataset. CODICEPAGAMENTO is both the key and
    // the shown text, and DESCRIZIONE is added as the description.
    payment->setLookup(&dataModule.dataset(QStringLiteral("Pagamenti")), QStringLiteral("CODICEPAGAMENTO"),
                       QStringLiteral("CODICEPAGAMENTO"));
    payment->setDescriptionField(QStringLiteral("DESCRIZIONE"));
    // Binding the combo to the supplier's CODICEPAGAMENTO field stores the chosen code in the
    // supplier record.
    m_binder->bindLookup(payment, QStringLiteral("CODICEPAGAMENTO"));
    o.widget(2, 0, QStringLiteral("Pagamento:"), payment, 3);
    left->addWidget(other);

    auto *bank = new QGroupBox(QStringLiteral("Banca"));
    FieldGrid b(*m_binder, bank, m_fields);
    b.text(0, 0, QStringLiteral("Banca:"), QStringLiteral("BANCA"), true, 3);
    b.text(1, 0, QStringLiteral("Agenzia:"), QStringLiteral("AGENZIA"), true, 3);
    b.text(2, 0, QStringLiteral("Conto:"), QStringLiteral("CONTO"));
    b.text(2, 2, QStringLiteral("ABI:"), QStringLiteral("ABI"));
    b.text(3, 0, QStringLiteral("CAB:"), QStringLiteral("CAB"));
    b.text(3, 2, QStringLiteral("CIN:"), QStringLiteral("CIN"));
    right->addWidget(bank);
    auto *ledger = new QGroupBox(QStringLiteral("Contabilità - Sotto Conto"));
    FieldGrid l(*m_binder, ledger, m_fields);
    // No label is given; the group title "Contabilità - Sotto Conto" names this single field.
    l.text(0, 0, QString(), QStringLiteral("CODICEFPD"), false);
    right->addWidget(ledger);
    auto *notes = new QGroupBox(QStringLiteral("Note"));
    auto *notesLayout = new QVBoxLayout(notes);
    auto *memo = new QPlainTextEdit;
    m_binder->bindMemo(memo, QStringLiteral("NOTE"));
    notesLayout->addWidget(memo);
    right->addWidget(notes, 1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    auto *buttons = new QHBoxLayout;
    // Each entry holds a caption, an objectName and a handler. The object names are the keys that
    // updateState tests and button() looks up.
    const struct {
        const char *text, *name;
        std::function<void()> act;
    } actions[] = {
        {"&Nuovo", "Nuovo", [this] { m_controller->newSupplier(); }},
        {"&Modifica", "Modifica", [this] { m_controller->modify(); }},
        {"&Elimina", "Elimina", [this] { m_controller->remove(); }},
        {"Esci", "Esci", [this] { reject(); }},
        {"Salva", "Salva", [this] { m_controller->save(); }},
        {"Annulla", "Annulla", [this] { m_controller->cancel(); }},
    };
    // The stretch is added before the buttons, so the buttons line up on the right.
    buttons->addStretch();
    for (const auto &act : actions) {
        auto *w = new QPushButton(QString::fromUtf8(act.text), this);
        w->setObjectName(QString::fromLatin1(act.name));
        // The key equals the objectName, so button("Salva") returns this widget.
        m_buttons.insert(QString::fromLatin1(act.name), w);
        connect(w, &QPushButton::clicked, this, act.act);
        buttons->addWidget(w);
    }
    layout->addLayout(buttons);
    // After open, updateState is also called directly, so the buttons are right even if open emits
    // no stateChanged.
    connect(&f, &Dataset::stateChanged, this, [this] { updateState(); });
    m_controller->open();
    updateState();
    resize(900, 560);
}

void TFornitoriForm::updateState()
{
    const bool editing = m_controller->fornitori().isEditing();
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const bool editButton = it.key() == QLatin1String("Salva") || it.key() == QLatin1String("Annulla");
        // Salva and Annulla show only while editing, and the other four only while not. For
        // example, in edit state Salva gets true==true and is visible, while Nuovo gets
        // false==true and is hidden.
        it.value()->setVisible(editButton == editing);
    }
    // The chooser is disabled while editing, so picking another supplier cannot switch records in
    // the middle of an edit.
    m_chooser->setEnabled(!editing);
}

void TFornitoriForm::focusField(const QString &field)
{
    // Unknown field names do nothing, because QHash::value returns null for them.
    if (QWidget *w = m_fields.value(field))
        w->setFocus();
}

bool TFornitoriForm::commitPendingInput()
{
    // Hands off to the binder, which writes the widget contents into the dataset; the bool it
    // returns is passed back to the controller.
    return m_binder->commit();
}

void TFornitoriForm::reject()
{
    // Esci, Escape and the window close all go through reject, so a false canClose keeps the
    // dialog open in every case.
    if (m_controller->canClose())
        QDialog::reject();
}

} // namespace versatio::masterdata

/*
 * A generic register window set up for the accounting causals: a two-column list and two bound
 * text fields over the dataset and transaction of a CausalsRegister the window owns. The public
 * constructor creates that register from the application's database and hands it to a private
 * constructor, which passes its dataset and transaction on to the base window.
 */
#include "accounting/chart/TCausaliContabiliForm.h"

#include "app/TData.h"
#include "ui/FieldBinder.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace versatio::accounting {

namespace {

// The window's caption, its list columns (a centred 80-wide code and the description), its size,
// its button texts, and the causals register's own settings.
ui::FormRegisterConfig causalsWindow()
{
    ui::FormRegisterConfig c;
    c.caption = QStringLiteral("Codici Causali Contabili");
    c.listColumns = {ui::GridColumn(QStringLiteral("CODICE"), QStringLiteral("Codice")).centred().sized(80),
                     ui::GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"))};
    c.register_ = CausalsRegister::config();
    c.newText = QStringLiteral("&Nuovo");
    c.newKey = {};
    c.saveText = QStringLiteral("Salva");
    c.saveKey = {};
    c.size = QSize(560, 460);
    return c;
}

} // namespace

// Base classes are built before members, so the base window receives references taken from the
// register while it is still held by the parameter. Moving the unique_ptr into m_causals
// afterwards does not move the register itself, so those references stay valid.
TCausaliContabiliForm::TCausaliContabiliForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : TCausaliContabiliForm(std::make_unique<CausalsRegister>(dataModule.database()), prompter, parent)
{
}

TCausaliContabiliForm::~TCausaliContabiliForm() = default;

// The window works on the causals' own list and transaction, which it keeps.
TCausaliContabiliForm::TCausaliContabiliForm(std::unique_ptr<CausalsRegister> causals, ui::Prompter &prompter,
                                             QWidget *parent)
    : ui::FormRegisterWindow(causals->causals(), causals->transaction(), prompter, causalsWindow(), parent),
      m_causals(std::move(causals))
{
    setObjectName(QStringLiteral("TCausaliContabiliForm"));
    // The Ok button is relabelled "Esci".
    button(Ok)->setText(QStringLiteral("Esci"));
    // Causals are kept, not deleted, here: journal rows refer to them.
    deleteAction()->setVisible(false);
    auto *code = new QLineEdit;
    code->setObjectName(QStringLiteral("CODICE"));
    code->setMaximumWidth(80);
    auto *description = new QLineEdit;
    description->setObjectName(QStringLiteral("DESCRIZIONE"));
    binder().bindText(code, QStringLiteral("CODICE"));
    // Only the description gets the upper-case format; the code is bound as typed.
    binder().bindText(description, QStringLiteral("DESCRIZIONE"), ui::FieldFormat::upper());
    auto *form = new QFormLayout(fieldArea());
    form->addRow(QStringLiteral("Codice:"), code);
    form->addRow(QStringLiteral("Descrizione:"), description);
}

} // namespace versatio::accounting

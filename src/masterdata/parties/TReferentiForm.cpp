/*
 * Builds the contact-person dialog: a RegisterController over the "Referenti" dataset and the
 * "ClientiTR" transaction, a one-column list next to a group of bound editors, and RegisterButtons
 * underneath. The form registers itself as the controller's view, so it supplies focusFirstField
 * and commitPendingInput, and every close request goes through the controller's canClose.
 */
#include "masterdata/parties/TReferentiForm.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/parties/PartyFormKit.h"
#include "ui/GridColumn.h"
#include "ui/FieldBinder.h"
#include "ui/RegisterButtons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::masterdata {

TReferentiForm::TReferentiForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TReferentiForm"));
    setWindowTitle(QStringLiteral("Gestione Referenti"));
    // The list view and the FieldBinder both work on this same dataset.
    db::Dataset &referenti = dataModule.dataset(QStringLiteral("Referenti"));
    ui::RegisterConfig c;
    c.namingField = QStringLiteral("NOMINATIVO");
    c.deletePrefix = QStringLiteral("ELIMINARE IL REFERENTE: ");
    c.deleteCaption = QStringLiteral("Eliminazione referente");
    c.afterSave = ui::RegisterConfig::AfterSave::Keep;
    m_controller = new ui::RegisterController(referenti, dataModule.transaction(QStringLiteral("ClientiTR")), prompter, c,
                                              this);
    // Needs the controller to exist already, which is why it follows the constructor call.
    m_controller->setView(this);

    auto *top = new QHBoxLayout;
    // The list and the field group are both added with stretch factor 1, so they split the row's
    // width evenly.
    top->addWidget(listView(referenti, {ui::GridColumn(QStringLiteral("NOMINATIVO"), QStringLiteral("Nominativo"))},
                            this),
                   1);
    auto *group = new QGroupBox(QStringLiteral("Dati Referente"), this);
    m_binder = new ui::FieldBinder(referenti, &prompter, this);
    // A local hash: FieldGrid fills it, and it is dropped when the constructor returns.
    QHash<QString, QWidget *> fields;
    FieldGrid grid(*m_binder, group, fields);
    // The first editor is kept so that focusFirstField can move focus to it.
    m_name = grid.text(0, 0, QStringLiteral("Nominativo:"), QStringLiteral("NOMINATIVO"));
    grid.text(1, 0, QStringLiteral("Tel. Casa:"), QStringLiteral("TELEFONO1"));
    grid.text(2, 0, QStringLiteral("Cellulare:"), QStringLiteral("CELLULARE"));
    grid.text(3, 0, QStringLiteral("Tel Ufficio"), QStringLiteral("TELEFONO2"));
    grid.text(4, 0, QStringLiteral("E-Mail:"), QStringLiteral("EMAIL"), false);
    grid.text(5, 0, QStringLiteral("Fax:"), QStringLiteral("FAX"));
    top->addWidget(group, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new ui::RegisterButtons(*m_controller, this));
    resize(640, 300);
}

void TReferentiForm::focusFirstField()
{
    m_name->setFocus();
}

bool TReferentiForm::commitPendingInput()
{
    // Hands the binder's commit result straight back to the controller.
    return m_binder->commit();
}

void TReferentiForm::reject()
{
    // Escape and the close button both end up here; when canClose is false the dialog stays open.
    if (m_controller->canClose())
        QDialog::reject();
}

} // namespace versatio::masterdata

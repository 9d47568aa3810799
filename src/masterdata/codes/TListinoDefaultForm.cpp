/*
 * Builds the grid editor for the "ListinoDefault" rows under the "ClientiTR" transaction. A
 * price-list chooser sits above the grid and a Chiudi button below it, and the grid's one-item
 * context menu deletes the current row through the register controller. The dataset is set up and
 * read again before the grid window receives it, unless an edit is pending.
 */
#include "masterdata/codes/TListinoDefaultForm.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/codes/PriceListChooser.h"
#include "masterdata/codes/PriceLists.h"
#include "ui/RegisterButtons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::masterdata {

namespace {

// The rows of the current list, read afresh.
db::Dataset &reopenedDefaultList(app::TData &dataModule)
{
    // The price-list rules are installed before the dataset is touched, on every construction.
    installPriceListRules(dataModule);
    db::Dataset &list = dataModule.dataset(QStringLiteral("ListinoDefault"));
    // Closes and reopens only when no edit is pending, so pending changes are kept and the rows
    // stay as they are.
    if (!list.isEditing()) {
        list.close();
        list.open();
    }
    return list;
}

} // namespace

ui::GridRegisterConfig defaultPriceListConfig(app::TData &dataModule)
{
    ui::GridRegisterConfig c;
    c.caption = QStringLiteral("Listino di Default Clienti");
    c.columns = priceListColumns(dataModule);
    c.upperCaseTyping = false;
    c.size = QSize(1150, 480);
    c.register_.deletePrefix = QStringLiteral("ELIMINARE LA VOCE DI LISTINO SELEZIONATA?");
    // Cleared so that the delete question is the prefix alone.
    c.register_.deleteSuffix.clear();
    c.register_.deleteCaption = QStringLiteral("Eliminazione voce listino");
    c.register_.closeRefusal = QStringLiteral("Stai modificando il listino, devi salvare o annullare!");
    c.register_.afterSave = ui::RegisterConfig::AfterSave::Refresh;
    return c;
}

TListinoDefaultForm::TListinoDefaultForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : ui::GridRegisterWindow(reopenedDefaultList(dataModule), dataModule.transaction(QStringLiteral("ClientiTR")), prompter,
                             defaultPriceListConfig(dataModule), parent)
{
    setObjectName(QStringLiteral("TListinoDefaultForm"));

    m_delete = new QAction(QStringLiteral("Eliminare Voce Selezionata"), this);
    connect(m_delete, &QAction::triggered, this, [this] { controller().remove(); });
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Re-evaluated each time the menu opens: deleting is refused while the dataset is editing.
        m_delete->setEnabled(!controller().dataset().isEditing());
        QMenu menu(this);
        menu.addAction(m_delete);
        // The requested position is in viewport coordinates, hence the viewport's mapToGlobal;
        // exec blocks until the menu closes.
        menu.exec(grid()->viewport()->mapToGlobal(at));
    });

    m_chooser = new PriceListChooser(dataModule, this);
    m_close = new QPushButton(QStringLiteral("Chiudi"), this);
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // If the base layout is not a QVBoxLayout, the chooser and Chiudi are created as children but
    // never placed in any layout.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout())) {
        box->insertWidget(0, m_chooser);
        auto *bottom = new QHBoxLayout;
        bottom->addStretch();
        bottom->addWidget(m_close);
        box->addLayout(bottom);
    }
}

} // namespace versatio::masterdata

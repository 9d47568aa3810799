/*
 * Builds the "Listino:" drop-down, which both shows and sets the current row of Listini. A choice
 * made in the combo goes through setCurrentPriceList. A move or reset of Listini comes back
 * through reload. m_loading marks reload's own updates to the combo, so they are never taken as
 * user choices.
 */
#include "masterdata/codes/PriceListChooser.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/codes/PriceLists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace versatio::masterdata {

PriceListChooser::PriceListChooser(app::TData &dataModule, QWidget *parent) : QWidget(parent), m_data(dataModule)
{
    setObjectName(QStringLiteral("PriceListChooser"));
    m_label = new QLabel(QStringLiteral("Listino:"), this);
    m_combo = new QComboBox(this);
    m_combo->setMinimumWidth(180);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addWidget(m_combo);
    row->addStretch();

    installPriceListRules(dataModule);
    connect(m_combo, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        // Clearing and refilling the combo in reload emits this signal, and clear also emits an
        // empty name. Both are ignored, so the refill cannot move Listini.
        if (m_loading || name.isEmpty())
            return;
        if (setCurrentPriceList(m_data, name))
            emit currentListChanged(name);
        else
            reload(); // the list is being edited: stay on the current one
    });
    db::Dataset &listini = dataModule.dataset(QStringLiteral("Listini"));
    connect(&listini, &db::Dataset::currentChanged, this, [this] {
        if (!m_loading)
            reload();
    });
    connect(&listini, &db::Dataset::rowsReset, this, [this] {
        if (!m_loading)
            reload();
    });
    reload();
}

void PriceListChooser::reload()
{
    m_loading = true;
    const QString current = currentPriceList(m_data);
    const QStringList names = priceListNames(m_data);
    // Reading every name may have moved nothing; the current list stays.
    m_combo->clear();
    m_combo->addItems(names);
    m_combo->setCurrentText(current);
    // With one list or none the chooser hides itself, since there is nothing to pick.
    setVisible(names.size() > 1);
    m_loading = false;
}

} // namespace versatio::masterdata

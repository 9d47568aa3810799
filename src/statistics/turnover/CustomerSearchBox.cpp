/*
 * A line edit whose completer pops up a four-column table of customers, refilled through the
 * injected finder on every edit. Typing clears the model, asks the finder for the rows matching
 * the new text and reopens the popup. Activating a row stores its key and shown name and emits
 * customerChosen. The choice in m_chosen lasts only while the text still equals the chosen name,
 * so the key and the text stay in step.
 */
#include "statistics/turnover/CustomerSearchBox.h"

#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace versatio::statistics {

namespace {

constexpr int kVisibleRows = 20;
constexpr int kListWidth = 800;
// The customer key rides on the first column's item under this role, so a row maps back to its id;
// a row without it cannot be chosen.
constexpr int kIdRole = Qt::UserRole + 1;

} // namespace

CustomerSearchBox::CustomerSearchBox(Finder finder, QWidget *parent) : QLineEdit(parent), m_finder(std::move(finder))
{
    setPlaceholderText(QStringLiteral("Scrivere l'inizio del nome..."));
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Ragione"), QStringLiteral("Nome"), QStringLiteral("Città"), QStringLiteral("Indirizzo")});
    m_completer = new QCompleter(m_model, this);
    // The finder has already filtered the rows, so unfiltered mode shows them as given instead of
    // filtering them again by the completer's own prefix.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCompletionColumn(0);
    m_completer->setMaxVisibleItems(kVisibleRows);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("ElencoClienti"));
    m_view->horizontalHeader()->setVisible(true);
    m_view->verticalHeader()->setVisible(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setShowGrid(false);
    m_view->setMinimumWidth(kListWidth);
    m_completer->setPopup(m_view);
    m_view->setColumnWidth(0, 300);
    m_view->setColumnWidth(1, 120);
    m_view->setColumnWidth(2, 140);
    m_view->horizontalHeader()->setStretchLastSection(true);
    setCompleter(m_completer);

    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Only an edit that moves the text away from the chosen name drops the choice.
        if (m_chosen && text != m_chosenText)
            m_chosen.reset();
        refill(text);
        m_completer->complete();
    });
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { choose(index.row()); });
}

void CustomerSearchBox::refill(const QString &prefix)
{
    m_model->removeRows(0, m_model->rowCount());
    const std::vector<CustomerChoice> found = m_finder ? m_finder(prefix) : std::vector<CustomerChoice>();
    if (found.empty()) {
        auto *none = new QStandardItem(QStringLiteral("Nessun risultato"));
        // No flags make the placeholder unselectable; it also carries no key, so choose() ignores
        // it.
        none->setFlags(Qt::NoItemFlags);
        m_model->appendRow(none);
        return;
    }
    for (const CustomerChoice &c : found) {
        auto *name = new QStandardItem(c.ragione);
        name->setData(QVariant::fromValue<qlonglong>(c.idCliente), kIdRole);
        m_model->appendRow({name, new QStandardItem(c.nome), new QStandardItem(c.citta), new QStandardItem(c.indirizzo)});
    }
}

int CustomerSearchBox::listRows() const
{
    return m_model->rowCount();
}

void CustomerSearchBox::showList()
{
    // A chosen name in the box would narrow the list to that one customer, so the empty prefix
    // lists the first customers instead.
    refill(m_chosen ? QString() : text());
    m_completer->setCompletionPrefix(QString());
    m_completer->complete(QRect(0, 0, kListWidth, height()));
}

void CustomerSearchBox::choose(int row)
{
    const QVariant id = m_model->index(row, 0).data(kIdRole);
    // A row without a key, such as the placeholder or an out-of-range row, leaves the choice
    // unchanged.
    if (!id.isValid())
        return;
    m_chosen = id.toLongLong();
    m_chosenText = m_model->index(row, 0).data().toString();
    // setText does not emit textEdited, so the choice just stored is not dropped by the edit
    // handler.
    setText(m_chosenText);
    if (m_view->isVisible())
        m_view->hide();
    emit customerChosen(*m_chosen);
}

void CustomerSearchBox::keyPressEvent(QKeyEvent *event)
{
    // Down (or Alt+Down) opens the list, as on a drop-down.
    if (event->key() == Qt::Key_Down && !m_view->isVisible()) {
        showList();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace versatio::statistics

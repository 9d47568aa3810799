#include "ui/SearchPicker.h"

#include "db/ErrorText.h"
#include "ui/FieldText.h"

#include <QAbstractProxyModel>
#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

#include <exception>

namespace versatio::ui {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

} // namespace

SearchPicker::SearchPicker(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);   // the combo's own completer would search only its (empty) items
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    lineEdit()->setPlaceholderText(QStringLiteral("Scrivere per cercare..."));

    m_offered = new QStandardItemModel(this);
    auto *list = new QTreeView;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderHidden(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_completer = new QCompleter(m_offered, this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(14);
    m_completer->setPopup(list);   // the completer owns it from here
    m_completer->setWidget(lineEdit());

    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_readOnly)
            return;
        offer(text);
        openList();
    });
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this](const QModelIndex &i) {
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m_completer->completionModel());
        chooseOffered(proxy ? proxy->mapToSource(i).row() : i.row());
    });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { enterPressed(); });
}

SearchPicker::~SearchPicker() = default;

void SearchPicker::setSource(db::Transaction &transaction, PickerSource source)
{
    m_search = std::make_unique<PickerSearch>(transaction, std::move(source));
    const int column = static_cast<int>(m_search->source().shown.indexOf(m_search->source().searched.first()));
    m_completer->setCompletionColumn(std::max(column, 0));
    setCurrentKey(m_key);
}

void SearchPicker::setCurrentKey(const db::Value &key)
{
    m_key = key;
    m_chosenText.clear();
    if (m_search && !key.isNull()) {
        try {
            if (const auto row = m_search->row(key))
                m_chosenText = m_search->displayText(*row);
        } catch (const std::exception &e) {
            // The key stays; only its text could not be read.
            m_chosenText = key.toString();
            setToolTip(db::errorMessage(e));
        }
    }
    showChosen();
}

void SearchPicker::showChosen()
{
    // Text already there keeps its selection: a key that starts the edit replaces it.
    if (lineEdit()->text() == m_chosenText)
        return;
    lineEdit()->setText(m_chosenText);
    lineEdit()->setCursorPosition(0);   // a long name shows its start
}

void SearchPicker::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    lineEdit()->setReadOnly(readOnly);
    if (readOnly) {
        hidePopup();
        showChosen();
    }
}

void SearchPicker::offer(const QString &typed)
{
    m_offered->clear();
    m_rowsFound = 0;
    if (!m_search)
        return;
    const int columns = static_cast<int>(m_search->source().shown.size());
    m_offered->setColumnCount(columns);
    auto note = [&](const QString &text) {
        auto *item = new QStandardItem(text);
        item->setFlags(Qt::NoItemFlags);   // a note, not a row to choose
        QFont f = item->font();
        f.setItalic(true);
        item->setFont(f);
        m_offered->appendRow(item);
    };
    try {
        // Rows read by key may have changed too: they are read again.
        m_search->forget();
        bool more = false;
        const std::vector<PickerRow> rows = m_search->find(typed, &more);
        for (const PickerRow &r : rows) {
            QList<QStandardItem *> items;
            for (const QString &t : r.texts) {
                auto *item = new QStandardItem(t);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                items << item;
            }
            items.first()->setData(toVariant(r.key), kKeyRole);
            m_offered->appendRow(items);
        }
        m_rowsFound = static_cast<int>(rows.size());
        if (rows.empty())
            note(QStringLiteral("Nessun risultato"));
        else if (more)
            note(QStringLiteral("Altri risultati: scrivere altre lettere per restringere la ricerca"));
    } catch (const std::exception &e) {
        note(QStringLiteral("Ricerca non riuscita: ") + db::errorMessage(e));
    }
}

void SearchPicker::openList()
{
    if (!lineEdit()->hasFocus() && !isVisible())
        return;
    auto *list = qobject_cast<QTreeView *>(m_completer->popup());
    int wanted = 0;
    for (int c = 0; c < m_offered->columnCount(); ++c) {
        list->resizeColumnToContents(c);
        wanted += list->columnWidth(c);
    }
    wanted += list->verticalScrollBar() ? 24 : 0;
    const QRect field = lineEdit()->rect();
    m_completer->setCompletionPrefix(QString());   // no row chosen beforehand: Enter takes the first
    m_completer->complete(QRect(field.topLeft(), QSize(std::max(width(), wanted), field.height())));
}

void SearchPicker::showPopup()
{
    if (m_readOnly || !m_search)
        return;
    // The field showing the chosen row lists from the top; typed text narrows.
    const QString text = lineEdit()->text();
    offer(text == m_chosenText ? QString() : text);
    lineEdit()->setFocus(Qt::PopupFocusReason);
    openList();
}

void SearchPicker::hidePopup()
{
    if (m_completer->popup()->isVisible())
        m_completer->popup()->hide();
}

bool SearchPicker::isPopupVisible() const
{
    return m_completer->popup()->isVisible();
}

void SearchPicker::chooseOffered(int row)
{
    if (m_readOnly || row < 0 || row >= m_rowsFound)
        return;
    const db::Value key = fromVariant(m_offered->item(row, 0)->data(kKeyRole));
    hidePopup();
    setCurrentKey(key);
    // A copy: a receiver may set another key meanwhile.
    const db::Value chosen = m_key;
    emit keyChosen(chosen);
}

void SearchPicker::enterPressed()
{
    // A row highlighted in the list is taken by the completer itself.
    if (isPopupVisible() && m_completer->popup()->currentIndex().isValid())
        return;
    if (lineEdit()->text() == m_chosenText)
        return;
    // Enter on typed text takes the first row found.
    offer(lineEdit()->text());
    if (m_rowsFound > 0)
        chooseOffered(0);
    else
        openList();
}

void SearchPicker::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_F4
                       || (event->key() == Qt::Key_Down && !isPopupVisible());
    if (opens) {
        showPopup();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && lineEdit()->text() != m_chosenText) {
        showChosen();
        event->accept();
        return;
    }
    // Up, Down, Page keys and the wheel would walk the combo's own (empty) items.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_PageUp
        || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void SearchPicker::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Leaving the field with text that chose nothing shows the chosen row
    // again: the field's value never changes without a choice.
    if (event->reason() != Qt::PopupFocusReason && !isPopupVisible())
        showChosen();
}

} // namespace versatio::ui

/*
 * Binds DESCRIZIONE to its line edit so that, while a purchase row ("A") is edited and the field
 * has focus, only the invoice number is shown and typed. The prefix is added back when the value
 * is written. load picks the text shown, edited writes typed text back, and the focus filter
 * schedules a refresh so the display switches on entering and leaving.
 */
#include "accounting/entry/PurchaseDescriptionBinding.h"

#include "accounting/entry/JournalRules.h"
#include "db/Dataset.h"

#include <QEvent>
#include <QLineEdit>

namespace versatio::accounting {

PurchaseDescriptionBinding::PurchaseDescriptionBinding(db::Dataset &rows, QLineEdit *edit)
    : ui::FieldBinding(rows, QStringLiteral("DESCRIZIONE"), edit), m_edit(edit)
{
    m_edit->setMaxLength(100);
    connect(edit, &QLineEdit::textEdited, this, [this] { edited(); });
    start();
}

bool PurchaseDescriptionBinding::isPurchase() const
{
    return dataset().isOpen() && dataset().value(QStringLiteral("TIPO")).toString() == QLatin1String("A");
}

void PurchaseDescriptionBinding::load(const db::Value &value)
{
    // The bare number shows only while all three hold; otherwise the stored description is shown
    // whole.
    const bool typing = editing() && m_edit->hasFocus() && isPurchase();
    m_edit->setText(typing ? purchaseNumberShown(value.toString()) : value.toString());
}

void PurchaseDescriptionBinding::applyReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void PurchaseDescriptionBinding::edited()
{
    if (!editing())
        return;
    const QString typed = m_edit->text();
    // Example: typing "45" on a purchase stores "FATT N. 45". Elsewhere, empty text is stored as
    // an empty value.
    if (isPurchase())
        write(purchaseDescription(typed));
    else
        write(typed.isEmpty() ? db::Value() : db::Value(typed));
}

bool PurchaseDescriptionBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool ret = ui::FieldBinding::eventFilter(watched, event);
        // Entering shows the number alone, leaving the whole description.
        QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
        return ret;
    }
    return ui::FieldBinding::eventFilter(watched, event);
}

} // namespace versatio::accounting

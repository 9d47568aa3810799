#pragma once

#include "ui/FieldText.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class FieldBinder;
}

namespace versatio::accounting {

// What the pages of the entry window share: their fields and buttons by name
// (the column a field shows, the object name of a button), and the makers of
// bound fields with Enter moving on.
class EntryPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    QWidget *field(const QString &name) const { return m_fields.value(name); }
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    // Puts the cursor in the named field once the current event is done; false when there is none.
    bool focusField(const QString &name);

protected:
    QLineEdit *text(ui::FieldBinder &binder, const QString &field, ui::FieldFormat format = {}, int width = 0);
    QLineEdit *amount(ui::FieldBinder &binder, const QString &field, int width = 110,
                      const QString &display = QStringLiteral("###,###,##0.00"));
    QLineEdit *date(ui::FieldBinder &binder, const QString &field);
    // A field shown only, never typed into.
    QLineEdit *shown(db::Dataset &dataset, const QString &field, int width = 0);
    QPushButton *addButton(const QString &caption, const QString &name, std::function<void()> clicked);
    // The page's two button rows in one place: `browse` (and "Chiudi", last)
    // while nothing waits to be saved, `edit` ("Salva", "Annulla") otherwise.
    QStackedWidget *panels(const QList<QPushButton *> &browse, const QList<QPushButton *> &edit);
    // A free-text drop-down on a text field: typed text or a listed value is written while editing.
    QComboBox *textChoice(db::Dataset &dataset, const QString &field, const QStringList &items,
                          std::function<bool()> beginEdit);
    void remember(const QString &name, QWidget *w) { m_fields.insert(name, w); }

private:
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace versatio::accounting

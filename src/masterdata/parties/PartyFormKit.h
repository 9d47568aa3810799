#pragma once

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class DatasetModel;
class Prompter;
class FieldBinder;
struct GridColumn;
}

namespace versatio::masterdata {

// The search panel "Criteri di Ricerca": criteria, each a check box with its
// field, the box "Lista Completa" and the button "Cerca". A ticked criterion
// unticks "Lista Completa" and enables its field; an unticked one has a grey,
// disabled field; "Lista Completa" unticks them all and empties the text
// fields marked for it.
class SearchPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget *parent = nullptr);

    // Adds a criterion; `field` is the widget typed or chosen in.
    QCheckBox *addCriterion(const QString &label, QWidget *field, bool clearedByFullList = true);
    QCheckBox *fullList() const { return m_fullList; }
    QPushButton *searchButton() const { return m_search; }
    bool isTicked(QWidget *field) const;
    // The text of a ticked text criterion, nothing when not ticked.
    std::optional<QString> text(QLineEdit *field) const;
    void setFullList();

signals:
    void searchRequested();

private:
    struct Criterion {
        QCheckBox *box;
        QWidget *field;
        bool cleared;
    };
    void ticked(Criterion c, bool on);
    void showEnabled(QWidget *field, bool on);

    QGridLayout *m_grid;
    QCheckBox *m_fullList;
    QPushButton *m_search;
    std::vector<Criterion> m_criteria;
};

// Lays out labelled fields bound to a dataset and remembers which widget
// shows which field (for "put the cursor in ...").
class FieldGrid {
public:
    FieldGrid(ui::FieldBinder &binder, QWidget *container, QHash<QString, QWidget *> &byField);
    // A text field in `row`, starting at `column` (label, then field spanning `span`).
    QLineEdit *text(int row, int column, const QString &label, const QString &field, bool upper = true,
                    int span = 1);
    void widget(int row, int column, const QString &label, QWidget *w, int span = 1);
    QGridLayout *layout() const { return m_layout; }

private:
    ui::FieldBinder &m_binder;
    QGridLayout *m_layout;
    QHash<QString, QWidget *> &m_byField;
};

// A list over a dataset, in step with its current row: read-only, or
// editable with drop-downs for lookups and typed values checked (refusals
// shown through `prompter`).
QTableView *listView(db::Dataset &dataset, std::vector<ui::GridColumn> columns, QWidget *parent,
                     bool readOnly = true, ui::Prompter *prompter = nullptr);

// First, previous, next, last and refresh over a dataset.
QWidget *navigator(db::Dataset &dataset, QWidget *parent);

// The buttons a party window makes, found again by object name. A name may
// stand on both pages (the list's and the card's "Nuovo"): find() gives the last
// made, i.e. the card page's.
class NamedButtons {
public:
    QPushButton *make(const QString &text, const char *name, QWidget *parent);
    QPushButton *find(const QString &name) const;
    QList<QPushButton *> named(const QString &name) const { return m_buttons.values(name); }
    // "Salva" and "Annulla" show while the record is edited; "Nuovo", "Modifica",
    // "Elimina" and "Archivio" otherwise.
    void showForEditing(bool editing) const;

private:
    QMultiHash<QString, QPushButton *> m_buttons;
};

// The notes box of a card, its memo bound to CAMPONOTE (returned in `memo`).
QGroupBox *notesBox(ui::FieldBinder &binder, QPlainTextEdit **memo = nullptr);

// The red line under a card that says why a save failed.
QLabel *saveStatusLine();

// The button row of a card: Nuovo, Modifica, Elimina, Archivio, Salva, Annulla,
// then `navigator` on the right. `makeButton` creates (and records) each button.
struct CardActions {
    std::function<void()> nuovo, modifica, elimina, archivio, salva, annulla;
};
QHBoxLayout *cardButtonRow(const CardActions &actions, QWidget *navigator,
                           const std::function<QPushButton *(const QString &text, const char *name)> &makeButton);

} // namespace versatio::masterdata

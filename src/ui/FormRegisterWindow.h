#pragma once

#include "ui/GridColumn.h"
#include "ui/RegisterConfig.h"
#include "ui/RegisterController.h"

#include <QDialog>
#include <QKeySequence>
#include <QSize>
#include <vector>

class QAction;
class QHBoxLayout;
class QPushButton;
class QTableView;

namespace versatio::db {
class Dataset;
class Transaction;
}

namespace versatio::ui {

class DatasetModel;
class FieldBinder;

// The behaviour of the form registers: saves and deletes fail silently, the
// delete question is the generic one, the rows stay in place after a save,
// and every return to browsing commits retaining.
RegisterConfig formRegisterDefaults();

struct FormRegisterConfig {
    QString caption;
    std::vector<GridColumn> listColumns;
    RegisterConfig register_ = formRegisterDefaults();
    QString newText = QStringLiteral("F1   Nuovo");
    QKeySequence newKey{Qt::Key_F1};     // empty: no function key
    QString saveText = QStringLiteral("F9  Salva");
    QKeySequence saveKey{Qt::Key_F9};
    QString cancelText = QStringLiteral("Annulla");
    QString deleteMenuText = QStringLiteral("Cancella elemento");
    QSize size{640, 480};
};

// A register of a read-only list and edit fields bound to its current row.
// The caller lays out the fields in fieldArea() and binds them with binder():
//
//   FormRegisterWindow w(data.um(), data.umTR(), prompter, config, parent);
//   auto *code = new QLineEdit;
//   w.binder().bindText(code, "UM", FieldFormat::upper());
//   auto *form = new QFormLayout(w.fieldArea());
//   form->addRow("Codice:", code);
//
// Typing into a field while browsing starts an edit of the current row.
class FormRegisterWindow : public QDialog, private RegisterView {
    Q_OBJECT
public:
    enum Button { New, Save, Cancel, Ok };

    FormRegisterWindow(db::Dataset &dataset, db::Transaction &transaction, Prompter &prompter,
                       FormRegisterConfig config, QWidget *parent = nullptr);

    RegisterController &controller() { return *m_controller; }
    FieldBinder &binder() { return *m_binder; }
    QWidget *fieldArea() const { return m_fieldArea; }
    QTableView *list() const { return m_list; }
    DatasetModel *model() const { return m_model; }
    QPushButton *button(Button b) const { return m_buttons[b]; }
    QAction *deleteAction() const { return m_deleteAction; }
    // The field "Nuovo" puts the cursor in (the first bound field by default).
    void setFirstField(QWidget *field) { m_firstField = field; }
    // An extra button in the button row, before "OK".
    QPushButton *addButton(const QString &text);

    void accept() override;
    // Closing is refused while a row is inserted or edited.
    void reject() override;

signals:
    void editingChanged(bool editing);

private:
    void focusFirstField() override;
    bool commitPendingInput() override;
    void updateButtons();

    RegisterController *m_controller;
    FieldBinder *m_binder;
    DatasetModel *m_model;
    QTableView *m_list;
    QWidget *m_fieldArea;
    QWidget *m_firstField = nullptr;
    QHBoxLayout *m_buttonRow;
    QPushButton *m_buttons[4];
    QAction *m_deleteAction;
    bool m_editing = false;
};

} // namespace versatio::ui

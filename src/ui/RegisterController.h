#pragma once

#include "db/Dataset.h"
#include "ui/RegisterConfig.h"

#include <QObject>
#include <QPointer>

namespace versatio::ui {

class Prompter;

// What the controller asks of its window.
class RegisterView {
public:
    virtual ~RegisterView() = default;
    // The cursor into the first column or edit field.
    virtual void focusFirstField() = 0;
    // Writes input still held by an editor into the row; false when refused.
    virtual bool commitPendingInput() { return true; }
};

// The operations of a register window over one dataset: new, modify, delete,
// save, cancel and the close check, with the messages of its configuration.
// Talks to the user only through the Prompter.
class RegisterController : public QObject {
    Q_OBJECT
public:
    RegisterController(db::Dataset &dataset, db::Transaction &transaction, Prompter &prompter,
                       RegisterConfig config, QObject *parent = nullptr);

    db::Dataset &dataset() const { return *m_dataset; }
    db::Transaction &transaction() const { return m_transaction; }
    Prompter &prompter() const { return m_prompter; }
    const RegisterConfig &config() const { return m_config; }
    void setView(RegisterView *view) { m_view = view; }

    // Each returns true when it did its work.
    bool newRow();
    // Edits the current row and puts the cursor in the first field.
    bool modify();
    // Edits the current row, leaving the focus where it is (typing into a
    // field of a form register starts the edit this way).
    bool beginEdit();
    bool remove();
    bool save();
    void cancel();
    // False (after the warning) while a row is inserted or edited.
    bool canClose();

signals:
    void saved();
    void removed();

private:
    void focusFirst();
    void report(const std::exception &error, bool plain);
    bool keyMissing() const;
    void reloadAfterSave();

    QPointer<db::Dataset> m_dataset;
    db::Transaction &m_transaction;
    Prompter &m_prompter;
    RegisterConfig m_config;
    RegisterView *m_view = nullptr;
};

} // namespace versatio::ui

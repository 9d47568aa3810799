/*
 * Runs a register window's row operations on one dataset in one transaction: new, modify, delete,
 * save and cancel. The window rules from RegisterConfig run before or after these operations.
 * Saves and deletes commit retaining. Failures are reported through the Prompter and rolled back
 * retaining (deletes always, saves when configured). The optional view gives the focus and flushes
 * pending input before a save. Each operation returns false without changes when the dataset's
 * state forbids it.
 */
#include "ui/RegisterController.h"

#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace versatio::ui {

using db::Dataset;

RegisterController::RegisterController(Dataset &dataset, db::Transaction &transaction, Prompter &prompter,
                                       RegisterConfig config, QObject *parent)
    : QObject(parent), m_dataset(&dataset), m_transaction(transaction), m_prompter(prompter),
      m_config(std::move(config))
{
    if (m_config.commitOnBrowse)
        connect(m_dataset, &Dataset::stateChanged, this, [this](Dataset::State s) {
            if (s != Dataset::State::Browse)
                return;
            try {
                m_transaction.commitRetaining();
            } catch (const std::exception &) {
                // Whatever stays uncommitted goes with the next commit.
            }
        });
}

void RegisterController::focusFirst()
{
    if (m_view)
        m_view->focusFirstField();
}

void RegisterController::report(const std::exception &error, bool plain)
{
    // A database error gives its own message; any other exception its what() text.
    const auto *dbError = dynamic_cast<const db::DatabaseError *>(&error);
    const QString text = dbError ? dbError->message() : QString::fromUtf8(error.what());
    m_prompter.message(text, {}, plain ? MessageIcon::None : MessageIcon::Error);
}

bool RegisterController::newRow()
{
    // Refused while a row is already inserted or edited, so a second "Nuovo" never drops the row
    // in progress.
    if (!m_dataset->isOpen() || m_dataset->isEditing())
        return false;
    try {
        m_dataset->append();
        if (m_config.newRowDefaults)
            m_config.newRowDefaults(*m_dataset);
    } catch (const std::exception &e) {
        // Defaults that throw leave no half-filled row: the appended row is discarded.
        m_dataset->cancel();
        report(e, false);
        return false;
    }
    focusFirst();
    return true;
}

bool RegisterController::beginEdit()
{
    if (!m_dataset->isOpen() || m_dataset->isEmpty())
        return false;
    // Already editing counts as success, without asking mayModify again.
    if (m_dataset->isEditing())
        return true;
    if (m_config.mayModify && !m_config.mayModify(*m_dataset))
        return false;
    try {
        m_dataset->edit();
    } catch (const std::exception &e) {
        report(e, false);
        return false;
    }
    return true;
}

bool RegisterController::modify()
{
    if (!beginEdit())
        return false;
    focusFirst();
    return true;
}

bool RegisterController::remove()
{
    // A row being inserted is not in the database yet, so there is nothing to delete.
    if (!m_dataset->isOpen() || m_dataset->isEmpty() || m_dataset->state() == Dataset::State::Insert)
        return false;
    if (m_config.mayRemove && !m_config.mayRemove(*m_dataset))
        return false;
    QString name;
    if (!m_config.namingField.isEmpty())
        name = m_dataset->value(m_config.namingField).toString();
    // Example: prefix "Eliminare il cliente ", name "ACME" and suffix " ?" ask "Eliminare il
    // cliente ACME ?".
    if (!m_prompter.question(m_config.deletePrefix + name + m_config.deleteSuffix, m_config.deleteCaption))
        return false;
    try {
        if (m_config.beforeRemove)
            m_config.beforeRemove(*m_dataset);
        m_dataset->remove();
        m_transaction.commitRetaining();
        // Re-reading after the commit drops the deleted row from the rows shown.
        m_dataset->refresh();
    } catch (const std::exception &e) {
        if (!m_config.silentFailures)
            report(e, true);
        try {
            // The rollback also undoes what beforeRemove did in the transaction.
            m_transaction.rollbackRetaining();
        } catch (const std::exception &) {
            // The refusal is what the user needs to know.
        }
        return false;
    }
    emit removed();
    return true;
}

bool RegisterController::keyMissing() const
{
    if (m_config.keyField.isEmpty())
        return false;
    const db::Value key = m_dataset->value(m_config.keyField);
    // A key of only spaces counts as missing.
    return key.isNull() || key.toString().trimmed().isEmpty();
}

bool RegisterController::save()
{
    if (!m_dataset->isEditing())
        return false;
    // The view writes any open editor into the dataset first; if it refuses, nothing is saved.
    if (m_view && !m_view->commitPendingInput())
        return false;
    if (keyMissing()) {
        m_prompter.error(m_config.missingKeyMessage, m_config.missingKeyCaption);
        focusFirst();
        return false;
    }
    try {
        m_dataset->post();
        // If afterSaveCommitted or the reload throws, the row is already committed, yet save
        // reports the error and returns false.
        m_transaction.commitRetaining();
        if (m_config.afterSaveCommitted)
            m_config.afterSaveCommitted(*m_dataset);
        reloadAfterSave();
    } catch (const std::exception &e) {
        if (m_config.rollbackFailedSave) {
            try {
                m_transaction.rollbackRetaining();
            } catch (const std::exception &) {
            }
        }
        if (!m_config.silentFailures)
            report(e, false);
        return false;
    }
    emit saved();
    return true;
}

void RegisterController::reloadAfterSave()
{
    if (m_config.afterSave == RegisterConfig::AfterSave::Keep)
        return;
    // The key is read before the rows are re-read or reopened, since the current row may move.
    const QString keyField = m_config.keyField;
    const db::Value key = keyField.isEmpty() ? db::Value() : m_dataset->value(keyField);
    if (m_config.afterSave == RegisterConfig::AfterSave::Refresh) {
        m_dataset->refresh();
        return;
    }
    // Reopening returns to the saved row only when a key field is set and the row has a key.
    m_dataset->close();
    m_dataset->open();
    if (!key.isNull())
        m_dataset->locate(keyField, key);
}

void RegisterController::cancel()
{
    m_dataset->cancel();
}

bool RegisterController::canClose()
{
    // A missing dataset or one only browsing lets the window close without a question.
    if (!m_dataset || !m_dataset->isEditing())
        return true;
    m_prompter.warning(m_config.closeRefusal, m_config.closeRefusalCaption);
    return false;
}

} // namespace versatio::ui

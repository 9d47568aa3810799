/*
 * Carries out the archive window's actions on the FattureList dataset, which search reopens with
 * the statement built from the criteria. Each per-document action starts from currentDocument and
 * does nothing when no row is current. Opening, printing, mailing and folder choice go through the
 * injected services, any of which may be empty. Statements run in the FattureTR transaction, which
 * is committed or rolled back with retaining so the list stays usable. The destructor closes the
 * list and rolls back whatever is still active.
 */
#include "invoicing/archive/ArchivioDocController.h"

#include "app/SheetExport.h"
#include "app/TData.h"
#include "core/Dates.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/archive/DocumentListSheet.h"
#include "invoicing/documents/DocumentLists.h"
#include "reports/Spreadsheet.h"
#include "ui/Prompter.h"

#include <QDir>

#include <algorithm>

namespace versatio::invoicing {

using db::Value;

namespace {

// The journal rows a posting writes for a document of each kind: its number
// as the operation code, its date, and the kind's journal type and causal.
struct JournalKey {
    const char *tipo;
    const char *causale;
};
// Any kind other than I, N or U has no key, so hasJournalEntries treats a document of that kind as
// never posted.
std::optional<JournalKey> journalKeyOf(const QString &tipo)
{
    if (tipo == QLatin1String("I"))
        return JournalKey{"V", "100"};
    if (tipo == QLatin1String("N"))
        return JournalKey{"V", "012"};
    if (tipo == QLatin1String("U"))
        return JournalKey{"T", "030"};
    return std::nullopt;
}

} // namespace

ArchivioDocController::ArchivioDocController(app::TData &data, ui::Prompter &prompter, ArchiveView view,
                                             ArchiveServices services, QObject *parent)
    : QObject(parent), m_data(data), m_prompter(prompter), m_view(std::move(view)), m_services(std::move(services)),
      m_transaction(data.transaction(QStringLiteral("FattureTR"))),
      m_list(&data.dataset(QStringLiteral("FattureList")))
{
    installDocumentListRules(data);
}

ArchivioDocController::~ArchivioDocController()
{
    try {
        m_list->close();
        if (m_transaction.isActive())
            m_transaction.rollback();
    } catch (...) {
        // Closing a window never fails; the next use starts a new transaction.
    }
}

void ArchivioDocController::showError(const std::exception &e)
{
    m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
}

bool ArchivioDocController::search(const ArchiveCriteria &criteria)
{
    const auto outcome = buildArchiveSearch(criteria);
    // On a refusal the list is left exactly as it was. The named field gets focus only if the view
    // supplied a focus callback.
    if (const auto *refusal = std::get_if<ArchiveRefusal>(&outcome)) {
        m_prompter.warning(refusal->message, QStringLiteral("Attenzione"));
        if (m_view.focusField)
            m_view.focusField(refusal->field);
        return false;
    }
    const ArchiveQuery &q = std::get<ArchiveQuery>(outcome);
    try {
        // The list is closed before the new SQL and params are set. If open then throws, the list
        // has already been closed.
        m_list->close();
        m_list->setSelectSql(q.sql);
        m_list->setParams(q.params);
        m_list->open();
        return true;
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}

std::optional<int> ArchivioDocController::currentDocument() const
{
    // Returns null when the list is closed or empty, or when no row is current.
    if (!m_list->isOpen() || m_list->isEmpty() || m_list->currentRow() < 0)
        return std::nullopt;
    return static_cast<int>(m_list->value(QStringLiteral("IDFATTURA")).toInt());
}

bool ArchivioDocController::modify()
{
    const std::optional<int> id = currentDocument();
    if (!id || !m_services.openDocument)
        return false;
    // Copied first: the archive closes before the document window opens.
    const auto open = m_services.openDocument;
    open(*id, m_list->value(QStringLiteral("TIPO")).toString());
    return true;
}

bool ArchivioDocController::hasJournalEntries(const QString &tipo, const Value &numero, const Value &data) const
{
    const std::optional<JournalKey> key = journalKeyOf(tipo);
    // A document lacking a number or a date cannot be matched against the journal, so it counts as
    // not posted.
    if (!key || numero.isNull() || data.isNull())
        return false;
    // FIRST 1 stops at the first match, since only existence matters. The cursor is closed right
    // after reading, so nothing stays open in the shared transaction.
    db::Statement st(m_transaction, QStringLiteral("SELECT FIRST 1 1 FROM GIORNALE WHERE CODICEOPERAZIONE = :NUMERO "
                                                   "AND DATAREGISTRAZIONE = :DATA AND TIPO = :TIPO AND NUMEROCAUSALE = "
                                                   ":CAUSALE"));
    st.bind(QStringLiteral("NUMERO"), numero);
    st.bind(QStringLiteral("DATA"), data);
    st.bind(QStringLiteral("TIPO"), key->tipo);
    st.bind(QStringLiteral("CAUSALE"), key->causale);
    st.execute();
    const bool found = st.next();
    st.closeCursor();
    return found;
}

bool ArchivioDocController::remove()
{
    const std::optional<int> id = currentDocument();
    if (!id)
        return false;
    const Value numero = m_list->value(QStringLiteral("NUMERO"));
    const Value data = m_list->value(QStringLiteral("DATAFAT"));
    QString question = QStringLiteral("ELIMINARE DOCUMENTO N. ") + numero.toString() + QStringLiteral(" DEL ")
                       + formatDate(data.toDate()) + QStringLiteral(" ?");
    try {
        // A failed journal check stops the deletion before the question is asked, instead of
        // asking without the warning.
        if (hasJournalEntries(m_list->value(QStringLiteral("TIPO")).toString(), numero, data))
            question += QStringLiteral("\n\nIl documento è già registrato in contabilità: le sue registrazioni nel libro "
                                       "giornale e nei registri IVA restano e vanno eliminate a parte.");
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
    if (!m_prompter.question(question, QStringLiteral("Eliminazione documento")))
        return false;

    // The row is remembered before deleting, so the grid can land at the same position after the
    // refresh.
    const int row = m_list->currentRow();
    try {
        // SCHEDE rows pointing at this document are unlinked and set back to FATTURATO 'NO' before
        // the document row is deleted. Both statements share the transaction, so commitRetaining
        // publishes them together and a failure rolls both back.
        db::Statement unlink(m_transaction, QStringLiteral("UPDATE SCHEDE SET IDFATTURACLIENTE = NULL, FATTURATO = 'NO' "
                                                           "WHERE IDFATTURACLIENTE = :IDFATTURA"));
        unlink.bind(QStringLiteral("IDFATTURA"), *id);
        unlink.execute();
        db::Statement drop(m_transaction, QStringLiteral("DELETE FROM FATTURE WHERE IDFATTURA = :IDFATTURA"));
        drop.bind(QStringLiteral("IDFATTURA"), *id);
        drop.execute();
        m_transaction.commitRetaining();
    } catch (const std::exception &e) {
        try {
            // A failed rollback is swallowed so that the original error is the one shown.
            m_transaction.rollbackRetaining();
        } catch (...) {
        }
        showError(e);
        return false;
    }
    // The list as committed, on the row that took the deleted one's place.
    try {
        m_list->refresh();
        if (!m_list->isEmpty())
            m_list->moveTo(std::min(row, m_list->rowCount() - 1));
    } catch (const std::exception &e) {
        // After the commit, a failed refresh is only reported: the deletion stands and true is
        // still returned.
        showError(e);
    }
    return true;
}

bool ArchivioDocController::print(const QString &mode)
{
    const std::optional<int> id = currentDocument();
    if (!id || !m_services.print)
        return false;
    m_services.print(mode, *id);
    return true;
}

bool ArchivioDocController::mail()
{
    const std::optional<int> id = currentDocument();
    if (!id || !m_services.mail)
        return false;
    m_services.mail(*id);
    return true;
}

bool ArchivioDocController::electronicInvoice()
{
    const std::optional<int> id = currentDocument();
    if (!id)
        return false;
    return exportEInvoiceTold(m_data.database(), m_prompter, *id, m_data.startFolder(), m_services.chooseSelfInvoiceType)
        .written();
}

bool ArchivioDocController::electronicInvoices(ui::Progress &progress)
{
    // This needs an open, non-empty list and a folder chooser. An empty folder from the chooser
    // ends with false before anything is fetched.
    if (!m_list->isOpen() || m_list->isEmpty() || !m_services.chooseFolder)
        return false;
    const QString folder = m_services.chooseFolder(m_data.startFolder());
    if (folder.isEmpty())
        return false;
    // Every listed document, not only the rows fetched so far; the grid
    // stays on its row.
    const int current = m_list->currentRow();
    m_list->fetchAll();
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(m_list->rowCount()));
    for (int r = 0; r < m_list->rowCount(); ++r)
        ids.push_back(static_cast<int>(m_list->value(r, QStringLiteral("IDFATTURA")).toInt()));
    m_list->moveTo(current);
    const std::vector<EInvoiceExport> done =
        exportEInvoicesTold(m_data.database(), m_prompter, progress, ids, folder, m_services.chooseSelfInvoiceType);
    // A single document not written makes the whole call return false.
    return std::all_of(done.begin(), done.end(), [](const EInvoiceExport &e) { return e.written(); });
}

bool ArchivioDocController::exportList()
{
    if (!m_list->isOpen())
        return false;
    const QString path = reports::SpreadsheetExport::withExtension(
        m_prompter.saveFileName(QStringLiteral("Esportazione Excel Clienti"),
                                QDir(m_data.startFolder()).filePath(QStringLiteral("ListaFatture.xlsx")),
                                reports::SpreadsheetExport::fileFilter()));
    // An empty path ends with false before any rows are fetched.
    if (path.isEmpty())
        return false;
    // A year of a busy office is tens of thousands of rows: seconds, not a hang.
    return app::writeSheetAndTell(
        m_prompter,
        [this] {
            // The fetch and the sheet building run inside the callback handed to writeSheetAndTell
            // together with m_view.busy. The whole list is therefore loaded only once a path has
            // been chosen.
            m_list->fetchAll();
            return documentListSheet(*m_list);
        },
        path, QStringLiteral("Errore"), m_view.busy);
}

} // namespace versatio::invoicing

/*
 * Wraps the e-invoice export in the program's questions and messages. Every export passes through
 * exportOne. It reads the document's kind and number, and for kind "U" it first asks the chooser
 * for the self-invoice's document type and supplier, then calls exportEInvoice. The
 * single-document path reports the written path or the refusal reasons at once. The batch path
 * collects the exports under a progress display and shows one summary afterwards. The database
 * reads here run in their own read-committed transaction, which is rolled back once read because
 * nothing is written.
 */
#include "invoicing/einvoice/EInvoiceActions.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QInputDialog>

namespace versatio::invoicing {

namespace {

// Caption shared by every dialog and message of the export, so they read as one feature.
const QString kCaption = QStringLiteral("Fattura elettronica");

// The kind, number and date of a document, for the self-invoice's question.
EInvoiceExport describe(db::Connection &connection, int idFattura)
{
    // When no row matches, only idFattura is set and the other fields keep their defaults.
    EInvoiceExport e;
    e.idFattura = idFattura;
    db::Transaction tr(connection, QStringLiteral("FatturaElettronicaTR"), db::Isolation::ReadCommitted);
    db::Statement s(tr, QStringLiteral("SELECT TIPO, NUMERO, DATAFAT, RAGIONE FROM FATTURE WHERE IDFATTURA = :ID"));
    s.bind(QStringLiteral("ID"), idFattura);
    s.execute();
    if (s.next()) {
        e.tipo = s.value(0).toString().trimmed();
        e.numero = static_cast<int>(s.value(1).toInt());
        e.data = s.value(2).toDate();
        e.ragione = s.value(3).toString().trimmed();
        s.closeCursor();
    }
    // Rolling back ends the read-only transaction without committing anything.
    tr.rollback();
    return e;
}

// Exports one document, asking the self-invoice's type first; nothing when
// the user gave that up.
std::optional<EInvoiceExport> exportOne(db::Connection &connection, int idFattura, const QString &folder,
                                        const ChooseSelfInvoiceType &choose)
{
    const EInvoiceExport d = describe(connection, idFattura);
    // Only kind "U" asks the chooser. With no chooser, or when the user cancels, nothing is
    // exported and the caller gets nullopt.
    if (d.tipo == QLatin1String("U")) {
        const std::optional<SelfInvoiceChoice> choice = choose ? choose(d) : std::nullopt;
        if (!choice)
            return std::nullopt;
        return exportEInvoice(connection, idFattura, folder, choice->tipoDocumento, choice->idFornitore);
    }
    return exportEInvoice(connection, idFattura, folder);
}

QString reasons(const EInvoiceExport &e)
{
    // Gives one reason per line with a "- " bullet, e.g. problems {"A","B"} become "- A\n- B".
    return QStringLiteral("- ") + e.problems.join(QStringLiteral("\n- "));
}

} // namespace

ChooseSelfInvoiceType selfInvoiceTypeDialog(db::Connection &connection, QWidget *parent)
{
    // The lambda keeps a reference to `connection`, so the connection must outlive the returned
    // function.
    return [&connection, parent](const EInvoiceExport &document) -> std::optional<SelfInvoiceChoice> {
        QStringList items;
        for (const DocumentTypeChoice &t : selfInvoiceDocumentTypes())
            items << t.description;
        bool ok = false;
        const QString picked = QInputDialog::getItem(parent, kCaption,
                                                     QStringLiteral("Tipo documento per l'autofattura n. %1:")
                                                         .arg(document.numero),
                                                     items, 0, false, &ok);
        if (!ok)
            return std::nullopt;
        // The picked description is mapped back through its position, because `items` was filled
        // in the order of selfInvoiceDocumentTypes().
        const DocumentTypeChoice &type = selfInvoiceDocumentTypes()[static_cast<std::size_t>(items.indexOf(picked))];
        SelfInvoiceChoice choice{type.code, std::nullopt};
        if (!type.needsSupplier)
            return choice;
        QStringList names;
        std::vector<int> ids;
        {
            db::Transaction tr(connection, QStringLiteral("FatturaElettronicaTR"), db::Isolation::ReadCommitted);
            db::Statement s(tr, QStringLiteral("SELECT IDFORNITORE, RAGIONE, NOME FROM FORNITORI ORDER BY RAGIONE, NOME"));
            s.execute();
            while (s.next()) {
                ids.push_back(static_cast<int>(s.value(0).toInt()));
                names << (s.value(1).toString().trimmed() + QLatin1Char(' ') + s.value(2).toString().trimmed()).trimmed();
            }
            tr.rollback();
        }
        const QString supplier = QInputDialog::getItem(parent, kCaption, QStringLiteral("Fornitore della fattura d'acquisto:"),
                                                       names, 0, false, &ok);
        if (!ok || names.isEmpty())
            return std::nullopt;
        // `names` and `ids` were filled in step from the same query, so the position of the name
        // gives the supplier's id.
        choice.idFornitore = ids[static_cast<std::size_t>(names.indexOf(supplier))];
        return choice;
    };
}

EInvoiceExport exportEInvoiceTold(db::Connection &connection, ui::Prompter &prompter, int idFattura,
                                  const QString &folder, const ChooseSelfInvoiceType &choose)
{
    const std::optional<EInvoiceExport> e = exportOne(connection, idFattura, folder, choose);
    if (!e)
        return describe(connection, idFattura);
    if (e->written())
        prompter.information(QStringLiteral("Fattura elettronica scritta in %1").arg(QDir::toNativeSeparators(e->path)),
                             kCaption);
    else
        prompter.error(QStringLiteral("La fattura elettronica non è stata creata:\n") + reasons(*e), kCaption);
    return *e;
}

void offerEInvoice(db::Connection &connection, ui::Prompter &prompter, int idFattura, const QString &folder,
                   const ChooseSelfInvoiceType &choose)
{
    if (prompter.question(QStringLiteral("Creare la fattura elettronica?"), kCaption))
        exportEInvoiceTold(connection, prompter, idFattura, folder, choose);
}

std::vector<EInvoiceExport> exportEInvoicesTold(db::Connection &connection, ui::Prompter &prompter,
                                                ui::Progress &progress, const std::vector<int> &ids,
                                                const QString &folder, const ChooseSelfInvoiceType &choose)
{
    std::vector<EInvoiceExport> done;
    {
        // The progress scope lives in this block so the progress is closed before the summary
        // message appears.
        ui::ProgressScope shown(progress, QStringLiteral("Fatture elettroniche..."), static_cast<std::int64_t>(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Documents whose self-invoice type was cancelled are left out of both the result and
            // the summary.
            if (std::optional<EInvoiceExport> e = exportOne(connection, ids[i], folder, choose))
                done.push_back(std::move(*e));
            progress.step(static_cast<std::int64_t>(i + 1));
        }
    }
    int written = 0;
    QStringList refused;
    for (const EInvoiceExport &e : done) {
        if (e.written())
            ++written;
        else
            refused << e.title() + QLatin1Char('\n') + reasons(e);
    }
    // The count covers only written files. Refused documents go into the details, each as its
    // title followed by its reasons.
    const QString summary = QStringLiteral("Fatture elettroniche scritte in %1: %2.").arg(QDir::toNativeSeparators(folder)).arg(written);
    if (refused.isEmpty())
        prompter.information(summary, kCaption);
    else
        prompter.detailedMessage(summary + QStringLiteral("\nDocumenti rifiutati: %1 (vedere i dettagli).").arg(refused.size()),
                                 kCaption, ui::MessageIcon::Warning, refused.join(QStringLiteral("\n\n")));
    return done;
}

} // namespace versatio::invoicing

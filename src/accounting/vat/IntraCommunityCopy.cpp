/*
 * Copies an intra-community purchase registration into the sales register through a separate
 * EntryController in posting mode, so the registration on screen is left alone. The purchase
 * header (TIPOREGISTRO 'A') is read, its fields are copied into a new registration marked 'V', and
 * each purchase row is re-entered in RIGA order through the same row steps a user takes. Any
 * refusal from the copy is passed to this controller's feedback and ends the copy with false. A
 * missing purchase also returns false, with nothing remembered.
 */
#include "accounting/entry/EntryController.h"

#include "accounting/vat/VatRegistrationController.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::accounting {

using db::Value;

// The sales-register copy of an intra-community purchase, made by a window of
// its own as the postings are: the registration on screen stays the purchase.
bool EntryController::copyIntraPurchaseToSales(std::int64_t idMovIva)
{
    // Shares this controller's data and prompter, so messages from the copy's checks reach the
    // same user.
    EntryController copy(m_data, m_feedback.prompter(), EntryMode::Posting);
    db::Transaction &tr = copy.transaction();
    VatRegistrationController &vat = copy.vat();
    // The purchase only: a self-invoice's sales half shares its identifier.
    db::Statement header(tr, QStringLiteral("SELECT * FROM REGISTROIVA WHERE IDMOVIVA = :idmovimento AND "
                                            "TIPOREGISTRO = 'A'"));
    header.bind(QStringLiteral("idmovimento"), idMovIva);
    header.execute();
    if (!header.next())
        return false;
    vat.newRegistration();
    db::Dataset &r = vat.registrations();
    for (const char *field : {"DATAREG", "DATADOC", "NUMERODOC", "NUMPROTOCOLLO", "TIPOMOVIMENTO", "CODICESOGGETTO",
                              "REGISTRO"})
        r.setValue(QString::fromLatin1(field), header.value(QString::fromLatin1(field)));
    // Closed before the rows' statement is opened on the same transaction.
    header.closeCursor();
    r.setValue(QStringLiteral("TIPOREGISTRO"), QStringLiteral("V"));
    vat.subjectLookup();

    db::Statement source(tr, QStringLiteral("SELECT * FROM ELEMENTIREGISTROIVA WHERE IDMOVIVA = :idmovimento AND "
                                            "TIPOREGISTRO = 'A' ORDER BY RIGA"));
    source.bind(QStringLiteral("idmovimento"), idMovIva);
    source.execute();
    db::Dataset &rows = vat.rows();
    while (source.next()) {
        if (!vat.newVatRow()) {
            // Refusals are recorded on the copy's controller, so they are moved to this
            // controller's feedback for the caller to report.
            m_feedback.remember(copy.lastRefusal());
            return false;
        }
        rows.setValue(QStringLiteral("CODICEIVA"), source.value(QStringLiteral("CODICEIVA")));
        vat.vatCodeLookup();
        // These fields are set after vatCodeLookup, so the source row's percentages, accounts and
        // taxable amount overwrite what the lookup filled in.
        for (const char *field : {"PERCINDETRAIBILE", "NUMEROCONTO", "NUMEROSOTTOCONTO", "IMPONIBILE",
                                  "PERCINDEDUCIBILITA"})
            rows.setValue(QString::fromLatin1(field), source.value(QString::fromLatin1(field)));
        // The VAT amounts are recomputed from the copied taxable amount, not copied from the
        // source row.
        vat.computeVatAmounts();
        if (!vat.saveVatRow()) {
            m_feedback.remember(copy.lastRefusal());
            return false;
        }
    }
    // As in the postings, the subject is looked up again after the rows, before the registration
    // is saved.
    vat.subjectLookup();
    if (!copy.saveRegistration()) {
        m_feedback.remember(copy.lastRefusal());
        return false;
    }
    return true;
}

} // namespace versatio::accounting

/*
 * Saves a party that is being edited under an allocation lock. A new party with a keyTransaction
 * first gets its key as the table's max plus one, read on that separate transaction. A new party
 * with a ledger then gets a sub-account code and a SOTTOCONTI row inserted on the party's own
 * transaction. Then the row is posted and the transaction committed retaining. If posting or
 * committing throws, the inserted sub-account is deleted and the original exception is rethrown.
 */
#include "masterdata/parties/PartySave.h"

#include "db/Dataset.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "masterdata/parties/SubAccountRule.h"

namespace versatio::masterdata {

void savePartyUnderLock(db::Connection &connection, db::Dataset &party, const PartyKind &kind)
{
    // Nothing to save in Browse state, and the lock is not taken.
    if (!party.isEditing())
        return;
    const bool isNew = party.state() == db::Dataset::State::Insert;
    // The lock lives until the function returns, so the key read, the inserts and the commit all
    // happen while it is held.
    db::AllocationLock lock(connection);

    if (isNew && kind.keyTransaction) {
        // E.g. a highest key of 41 gives 42. Rolling back ends the read transaction that served
        // only for this lookup.
        const auto key = db::maxPlusOne(*kind.keyTransaction, kind.table, kind.keyField);
        kind.keyTransaction->rollback();
        party.setValue(kind.keyField, db::Value(key));
    }

    db::Transaction &tr = party.transaction();
    std::optional<QString> opened;
    if (isNew && kind.ledger) {
        const PartyLedger &l = *kind.ledger;
        // The code comes from the party's name field and its (possibly just assigned) key.
        const QString code = subAccountCode(party.value(l.nameField).toString(), party.value(kind.keyField).toInt());
        party.setValue(l.codeField, code);
        // On the party's own transaction, so the row and its sub-account are
        // committed together or not at all.
        db::Statement insert(tr, QStringLiteral("INSERT INTO SOTTOCONTI (NUMEROCONTO, NUMEROSOTTOCONTO, "
                                                "DESCRIZIONE, BILANCIO) VALUES (:conto, :codice, :descrizione, 'S')"));
        insert.bind(QStringLiteral("conto"), l.account)
            .bind(QStringLiteral("codice"), code)
            .bind(QStringLiteral("descrizione"), l.description(party))
            .execute();
        // Remembers the code so a failed save can remove the sub-account it opened.
        opened = code;
    }
    try {
        party.post();
        // commitRetaining keeps the transaction open for the dataset after the commit.
        tr.commitRetaining();
    } catch (...) {
        // Only a save that opened a sub-account undoes it; a failure in the undo is swallowed so
        // the rethrow below reports the original error.
        if (opened) {
            try {
                db::Statement undo(tr, QStringLiteral("DELETE FROM SOTTOCONTI WHERE NUMEROCONTO = :conto "
                                                      "AND NUMEROSOTTOCONTO = :codice"));
                undo.bind(QStringLiteral("conto"), kind.ledger->account)
                    .bind(QStringLiteral("codice"), *opened)
                    .execute();
            } catch (const std::exception &) {
                // The failure of the save is what the user must see.
            }
        }
        throw;
    }
}

} // namespace versatio::masterdata

#pragma once

#include <QString>
#include <vector>

namespace versatio::db {
class Dataset;
class Transaction;
}
namespace versatio::ui {
class Prompter;
struct RegisterConfig;
}

namespace versatio::masterdata {

enum class PartyType { Customer, Translator, Designer, Supplier };

// Rows of one kind that still refer to a party.
struct PartyReference {
    int count = 0;
    QString singular;   // "preventivo"
    QString plural;     // "preventivi"
};

// "Il cliente ha 8 preventivi, 8 schede e 7 fatture: non può essere
// eliminato"; empty when nothing refers to the party.
QString deletionRefusal(PartyType type, const std::vector<PartyReference> &references);

// What still refers to the current row of `party`, read in `tr`: quotes, job
// cards, invoices, credit notes and self-invoices, fee documents and lines,
// payables, journal rows and VAT registrations (by the party's sub-account).
// Kinds with no row are left out.
std::vector<PartyReference> referencesTo(db::Transaction &tr, PartyType type, const db::Dataset &party);

// Deletes, in `tr`, the rows that belong to the current row of `party` and
// mean nothing without it: a customer's contacts, price list and rate links,
// a translator's language pairs, sectors and rate links, a designer's rate
// links, and the party's ledger sub-account. Run just before the party's row
// is deleted in the same transaction; throws (deleting nothing that counts)
// when something refers to the party after all.
void deleteOwnRows(db::Transaction &tr, PartyType type, const db::Dataset &party);

// A register's delete rules for a party: refused, with the refusal above
// under `caption`, while anything refers to it; otherwise deleted with its
// own rows.
ui::RegisterConfig partyDeletionRules(PartyType type, db::Transaction &tr, ui::Prompter &prompter,
                                      const QString &caption);

// The refusal, shown under `caption`, when anything refers to the current
// row of `party`; true when it may be deleted.
bool mayDeleteParty(db::Transaction &tr, PartyType type, const db::Dataset &party, ui::Prompter &prompter,
                    const QString &caption);

} // namespace versatio::masterdata

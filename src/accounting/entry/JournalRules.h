#pragma once

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace versatio::accounting {

// What the checks of a journal row read.
struct JournalRowValues {
    QDate dataRegistrazione;
    QString tipo;
    QString causale;
    QString descrizione;
    QString conto;
    QString sottoconto;
    QDate dataOperazione;
    std::optional<Money> dare;
    std::optional<Money> avere;
    std::optional<std::int64_t> protocollo;
};

// A refused row: the message for the user and the GIORNALE column to go back to.
struct RowProblem {
    QString message;
    QString field;
};

// The row checks, in the order the user meets them; the first that fails.
// After the checks of the row's own fields come those that keep bad dates out
// of the books: a missing registration date, a purchase document dated after
// its registration.
std::optional<RowProblem> validateJournalRow(const JournalRowValues &row);

// Debit and credit totals of an entry; an empty amount counts as 0.
struct Balance {
    Money debit;
    Money credit;
    // No tolerance: a difference of 0.0001 is off balance.
    bool balanced() const { return debit == credit; }
};
Balance balanceOf(const std::vector<JournalRowValues> &rows);

inline const QString kUnbalancedMessage = QStringLiteral("Le somme di DARE e AVERE sono sbilanciate!");

// The registration types: "V" sales invoice, "A" purchase invoice, "C"
// accounting and cash, "F" self-invoice. The type key lets only their
// letters (either case) through, as capitals.
std::optional<QString> registrationTypeForKey(QChar key);
// The types an entry may carry: those four and "T", written by the postings
// of self-invoices. Any other is refused like a missing one.
bool isEntryType(const QString &type);

// What choosing a type presets in the row.
struct TypePreset {
    QString causale;  // empty: left as it is
    QString conto;
    bool operationDateIsRegistrationDate = false;
};
TypePreset presetForType(const QString &type);

// Purchase invoices are described as "FATT N. " and the supplier's number:
// the user sees and types only the number.
inline const QString kPurchaseDescriptionPrefix = QStringLiteral("FATT N. ");
QString purchaseNumberShown(const QString &storedDescription);
QString purchaseDescription(const QString &typedNumber);

// A purchase document may not be dated after its registration.
bool documentDateAfterRegistration(const QString &type, QDate registrationDate, QDate documentDate);
inline const QString kDocumentDateMessage = QStringLiteral(
    "Data del documento errata!\n\nLa data del documento deve essere uguale o inferiore a quella di registrazione");
// A purchase registered before the latest one registered (a warning only).
bool registeredBeforeLatestPurchase(QDate registrationDate, QDate latestPurchase);
inline const QString kEarlierPurchaseMessage =
    QStringLiteral("La data di registrazione è inferiore ad una precedente inserita");

// Protocols of types "C", "A" and "F" run in a yearly sequence per type
// when left empty; a sales entry carries the invoice number typed.
bool protocolFromSequence(const QString &type);
// New entries of these types are committed at once; the others wait for the
// VAT registration that completes them. Changes to saved entries always commit.
bool committedWithoutRegistration(const QString &type);
// Rows of the party accounts ("01", "12", "14") name the entry's subject,
// except in accounting and cash entries.
bool namesSubject(const QString &conto, const QString &type);

// What a key typed into an amount field becomes: "." is the decimal comma,
// a second comma is dropped (nothing).
std::optional<QChar> amountKey(const QString &textBefore, QChar key);

// The years of the "ANNO CONTABILE" list: 2003 to the year after `currentYear`.
QList<int> accountingYears(int currentYear);

} // namespace versatio::accounting

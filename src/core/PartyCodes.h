#pragma once

#include <QDate>
#include <QString>

namespace versatio {

// The ledger sub-account code of a party: the name without blanks (at most 7
// characters), zeros, then the key; apostrophes become "-". Keys of 4 or more
// digits shorten the name part so that the code keeps its 10 characters.
//   ("Alfa Beta S.r.l.", 7) -> "AlfaBet007", ("D'Amico", 5) -> "D-Amico005"
QString subAccountCode(const QString &name, qint64 key);

// Italian VAT number (partita IVA): 11 digits, the last one a check digit
// over the first ten.
int vatNumberCheckDigit(const QString &firstTenDigits);
bool isValidVatNumber(const QString &vatNumber);

// Italian tax code (codice fiscale) of a person: 16 characters from surname,
// name, birth date, sex and the municipality's cadastral code, and a check letter.
QString fiscalCode(const QString &surname, const QString &name, QDate birth, bool female,
                   const QString &municipalityCode);
QChar fiscalCodeCheckCharacter(const QString &firstFifteen);
bool isValidFiscalCode(const QString &code);

} // namespace versatio

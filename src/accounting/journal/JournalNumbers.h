#pragma once

#include <QString>
#include <cstdint>

namespace versatio::db {
class Transaction;
}

namespace versatio::accounting {

// Journal numbers are per calendar year of DATAREGISTRAZIONE. Read them while
// holding the journal lock (db::JournalLock) and write the entry before it is
// released, so that two workstations never take the same number.

// The year's highest registration number (NUMEROREGISTRAZIONE) plus one; 1 for
// a year without entries.
int nextRegistrationNumber(db::Transaction &transaction, int year);
// Its query (parameters :FIRST and :NEXT, the year's first day and the next year's).
QString registrationNumberSql();

// The year's highest protocol number (CODICEOPERAZIONE) of one protocol type
// ("C", "A" or "F") plus one; 1 when the type has none in the year.
int nextProtocolNumber(db::Transaction &transaction, int year, const QString &type);
// Its query (parameters :TIPO, :FIRST, :NEXT and :CEILING, protocolKeyCeiling()).
QString protocolNumberSql();
// Where the type's span of the year after `year` begins in the protocol index.
std::int64_t protocolKeyCeiling(int year, const QString &type);

} // namespace versatio::accounting

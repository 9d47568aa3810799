#pragma once

#include "accounting/entry/SearchQuery.h"

#include <QDate>
#include <optional>

namespace versatio::accounting {

// The search fields of the journal archive, as typed. Each key is one group:
// the printed number with its year, the internal number with its year, the
// registration date (masked text, "  /  /  " when untouched), the protocol
// with its type.
struct JournalArchiveCriteria {
    std::optional<int> numeroRegistrazione;
    std::optional<int> annoRegistrazione;
    std::optional<int> numeroInterno;
    std::optional<int> annoInterno;
    QString dataRegistrazione;
    std::optional<int> numeroProtocollo;
    QString tipoProtocollo;
    // The year chosen in "ANNO CONTABILE" (none: every year).
    std::optional<int> annoContabile;
};

// The first value of the archive's order key (schema::journalArchiveKey) on `day`.
std::int64_t archiveKeyOfDay(QDate day);

// The archive's query, newest entries first; refused when a number misses
// its year or the date is not a date.
SearchOutcome journalArchiveQuery(const JournalArchiveCriteria &criteria);

// The rows of one entry, addressed by its number and date.
SearchQuery entryQuery(std::int64_t numeroRegistrazione, QDate dataRegistrazione);

// Protocol types the archive accepts: v, a, c, f, t (either case).
std::optional<QString> protocolTypeForKey(QChar key);

} // namespace versatio::accounting

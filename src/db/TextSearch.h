#pragma once

#include <QString>

namespace versatio::db {

// Text searches match regardless of case and accents ("acc" finds "ACCA",
// "citta" finds "Città"). The column is compared under the UNICODE_CI_AI
// collation; an expression index COMPUTED BY exactly the same expression
// (see anyCase) serves "starting with" and "=" searches.
//
//   sql += startsWithAnyCase("RAGIONE", "RAGIONE");   // bind :RAGIONE to the typed text
//   sql += containsAnyCase("T.CITTA", "CITTA");       // bind :CITTA to containsPattern(text)

// "(COLUMN COLLATE UNICODE_CI_AI)": the expression to compare, to order by and
// to index (CREATE INDEX ... COMPUTED BY (COLUMN COLLATE UNICODE_CI_AI)).
QString anyCase(const QString &column);

// "(COLUMN COLLATE UNICODE_CI_AI) STARTING WITH :PARAMETER"
QString startsWithAnyCase(const QString &column, const QString &parameter);

// "(COLUMN COLLATE UNICODE_CI_AI) = :PARAMETER"
QString equalsAnyCase(const QString &column, const QString &parameter);

// "(COLUMN COLLATE UNICODE_CI_AI) LIKE :PARAMETER ESCAPE '\'"; bind the
// parameter to containsPattern(text). No index serves it; keep it for columns
// the user searches by a piece of text in the middle (town, software).
QString containsAnyCase(const QString &column, const QString &parameter);

// "%text%" with the LIKE wildcards of the text escaped, so a typed "%" or "_"
// is matched literally.
QString containsPattern(const QString &text);

} // namespace versatio::db

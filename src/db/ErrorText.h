#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace versatio::db {

// An Italian sentence for a database error, naming fields by their captions
// (FieldCaptions), and the database's own text to show under "Dettagli".
struct ExplainedError {
    QString text;
    QString details;
};

// Explains the common refusals of the database, recognised by the engine's
// own text (a message box receives only that text): a duplicate key, a
// missing required value, a deletion of a row other rows still refer to, a
// value that refers to nothing, a row changed or locked by another user, a
// text too long, a number too large. Nothing for any other text, which is
// then shown as it is.
std::optional<ExplainedError> explainDatabaseText(const QString &databaseText);

// What the user is told when the database server can no longer be reached.
QString connectionLostText();
// True for the engine's texts of a server that went away.
bool isConnectionLostText(const QString &databaseText);

// The failure's own text: the database's message for a database error (a
// message box explains it itself), what() for anything else.
QString errorMessage(const std::exception &error);

// What to show the user for a failure in one line of text: the explanation
// above for database errors it recognises, the error's own text otherwise.
QString userMessage(const std::exception &error);

} // namespace versatio::db

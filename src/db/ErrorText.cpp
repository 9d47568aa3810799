/*
 * Turns the text of a database failure into an Italian sentence for the user. explainDatabaseText
 * uses the first line of the trimmed engine text to pick the kind of error, pulls the table,
 * column and key values out of it with regular expressions, and names columns through
 * FieldCaptions. userMessage takes the text from the exception through errorMessage. It gives the
 * connection-lost sentence when a DatabaseError reports a lost connection, otherwise tries the
 * explanation, and otherwise returns the raw text. Every explanation keeps the whole trimmed
 * engine text as its details.
 */
#include "db/ErrorText.h"

#include "db/DatabaseError.h"
#include "db/FieldCaptions.h"

#include <QRegularExpression>
#include <QStringList>

namespace versatio::db {

namespace {

// One column of the offending key and its value as text, with SQL quote doubling undone.
struct KeyValue {
    QString column;
    QString value;
};

// "-Problematic key value is ("ID" = 1, "S" = 'INGLESE')": the columns and
// their values, quotes removed.
std::vector<KeyValue> problematicKey(const QString &text)
{
    // Stays empty when the text has no "Problematic key value" line, and callers then fall back to
    // a sentence that names no values.
    std::vector<KeyValue> pairs;
    // MultilineOption lets $ match at the end of that one line inside a multi-line engine text;
    // the greedy group runs to the last closing parenthesis on the line.
    static const QRegularExpression line(QStringLiteral(R"(Problematic key value is \((.*)\)\s*$)"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch())
        return pairs;
    // Group 2 is the whole value. Group 3 is set only for a quoted value and holds it without its
    // outer quotes but with any doubled quotes still in it. An unquoted value runs up to the next
    // comma.
    static const QRegularExpression pair(QStringLiteral(R"re("([^"]+)"\s*=\s*('((?:[^']|'')*)'|[^,]*))re"));
    auto it = pair.globalMatch(m.captured(1));
    while (it.hasNext()) {
        const QRegularExpressionMatch p = it.next();
        // For ("ID" = 1, "S" = 'L''ORA') this gives ID → "1" (group 3 is null, so trimmed group 2
        // is used) and S → "L'ORA" once the replace below has run.
        QString value = p.captured(3).isNull() ? p.captured(2).trimmed() : p.captured(3);
        value.replace(QStringLiteral("''"), QStringLiteral("'"));
        pairs.push_back({p.captured(1), value});
    }
    return pairs;
}

// The pattern is compiled on every call. When nothing matches, the result is a null string, so
// callers test isEmpty or get an empty table name.
QString captured(const QString &text, const char *pattern, int group = 1)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    return re.match(text).captured(group);
}

QString quoted(const QString &s)
{
    return QStringLiteral("\u00AB") + s + QStringLiteral("\u00BB");
}

// "Lingua «INGLESE»", or "Source «INGLESE» e Target «ITALIANO»". Columns
// without a caption (internal keys) are left out unless none has one.
QString describeKey(const QString &table, const std::vector<KeyValue> &key)
{
    std::vector<KeyValue> named;
    for (const KeyValue &k : key)
        if (FieldCaptions::has(table, k.column))
            named.push_back(k);
    // A key made only of columns without captions is still described, under the database names
    // that FieldCaptions::of falls back to.
    if (named.empty())
        named = key;
    QStringList parts;
    for (const KeyValue &k : named)
        parts << FieldCaptions::of(table, k.column) + QLatin1Char(' ') + quoted(k.value);
    // With no part this gives an empty string, and with one part it gives that part unchanged.
    if (parts.size() <= 1)
        return parts.join(QString());
    // Three parts A, B and C give "A, B e C".
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

ExplainedError explained(const QString &text, const QString &details)
{
    return {text, details.trimmed()};
}

} // namespace

QString connectionLostText()
{
    return QStringLiteral("Connessione al database persa: il server del database non risponde. Il lavoro non "
                          "ancora salvato non \u00E8 stato registrato. Chiudere il programma e riaprirlo quando il "
                          "server \u00E8 di nuovo raggiungibile.");
}

// The match is a case-sensitive substring search, which is why both capitalisations of "connection
// shutdown" are listed.
bool isConnectionLostText(const QString &databaseText)
{
    static const QStringList signs = {QStringLiteral("Error reading data from the connection"),
                                      QStringLiteral("Error writing data to the connection"),
                                      QStringLiteral("connection lost to database"),
                                      QStringLiteral("connection shutdown"),
                                      QStringLiteral("Connection shutdown"),
                                      QStringLiteral("Unable to complete network request to host")};
    for (const QString &sign : signs)
        if (databaseText.contains(sign))
            return true;
    return false;
}

std::optional<ExplainedError> explainDatabaseText(const QString &databaseText)
{
    // Only the first line decides the kind of error; the whole text is still searched for
    // secondary phrases, lengths and key values.
    const QString text = databaseText.trimmed();
    const QString first = text.section(QLatin1Char('\n'), 0, 0);

    // This check runs first and looks at the whole text, so a lost connection wins over any other
    // match.
    if (isConnectionLostText(text))
        return explained(connectionLostText(), text);

    if (first.startsWith(QLatin1String("violation of PRIMARY or UNIQUE KEY constraint"))
        || first.startsWith(QLatin1String("attempt to store duplicate value"))) {
        // When the first line names no table this is empty, and FieldCaptions then accepts any
        // table's caption for a key column.
        const QString table = captured(first, R"re(on table "([^"]+)")re");
        const std::vector<KeyValue> key = problematicKey(text);
        if (key.empty())
            return explained(QStringLiteral("Esiste già una riga con gli stessi valori: non sono ammessi doppioni."),
                             text);
        return explained(QStringLiteral("Esiste già una riga con %1: non sono ammessi doppioni.").arg(describeKey(table, key)),
                         text);
    }
    if (first.startsWith(QLatin1String("validation error for column"))) {
        // From validation error for column "LINGUE"."S", value "*** null ***", this takes LINGUE,
        // the next line takes S, and the null marker selects the missing-value sentence.
        const QString table = captured(first, R"re(column "([^"]+)"\.)re");
        const QString column = captured(first, R"re(column "[^"]+"\."([^"]+)")re");
        const QString caption = quoted(FieldCaptions::of(table, column));
        if (first.contains(QLatin1String("*** null ***")))
            return explained(QStringLiteral("Manca un valore: il campo %1 deve essere compilato.").arg(caption), text);
        return explained(QStringLiteral("Il valore del campo %1 non è ammesso.").arg(caption), text);
    }
    if (first.startsWith(QLatin1String("violation of FOREIGN KEY constraint"))) {
        const QString table = captured(first, R"re(on table "([^"]+)")re");
        // With this phrase the row being deleted or changed is the one still referenced. Without
        // it, the value written refers to a row that does not exist, and that value is described
        // from the key line.
        if (text.contains(QLatin1String("references are present")))
            return explained(QStringLiteral("Impossibile eliminare o cambiare questa riga: altri dati vi fanno "
                                            "ancora riferimento."),
                             text);
        const std::vector<KeyValue> key = problematicKey(text);
        const QString what = key.empty() ? QStringLiteral("Il valore scelto") : describeKey(table, key);
        return explained(QStringLiteral("%1 non esiste: scegliere un valore presente in elenco.").arg(what), text);
    }
    const bool lock = first.startsWith(QLatin1String("lock conflict")) || first.startsWith(QLatin1String("deadlock"))
        || first.startsWith(QLatin1String("lock time-out")) || first.startsWith(QLatin1String("update conflicts"));
    if (lock) {
        // Among the lock-family texts, only this phrase tells a concurrent change apart from a
        // plain wait on a lock.
        if (text.contains(QLatin1String("update conflicts with concurrent update")))
            return explained(QStringLiteral("Un altro utente ha modificato questi dati o li sta modificando: "
                                            "annullare, aggiornare e riprovare."),
                             text);
        return explained(QStringLiteral("I dati sono bloccati da un altro utente: riprovare tra poco."), text);
    }
    if (first.startsWith(QLatin1String("arithmetic exception, numeric overflow, or string truncation"))) {
        if (text.contains(QLatin1String("string right truncation"))) {
            // The length is searched in the whole text; when it is absent, the sentence without a
            // number is used.
            const QString expected = captured(text, R"re(expected length (\d+))re");
            return explained(expected.isEmpty()
                                 ? QStringLiteral("Un testo è troppo lungo per il suo campo.")
                                 : QStringLiteral("Un testo è troppo lungo: il campo ne accetta al massimo %1 caratteri.")
                                       .arg(expected),
                             text);
        }
        return explained(QStringLiteral("Un numero è troppo grande per il suo campo."), text);
    }
    // Unrecognised texts return nothing, and callers then show the text as it is.
    return std::nullopt;
}

QString errorMessage(const std::exception &error)
{
    // dynamic_cast picks DatabaseError's message() over what() whenever the failure is a database
    // error.
    if (const auto *dbError = dynamic_cast<const DatabaseError *>(&error))
        return dbError->message();
    return QString::fromUtf8(error.what());
}

QString userMessage(const std::exception &error)
{
    const QString text = errorMessage(error);
    // The error's own connection-lost flag is checked before its text, so a lost connection gets
    // the fixed sentence whatever the engine wrote.
    if (const auto *dbError = dynamic_cast<const DatabaseError *>(&error); dbError && dbError->isConnectionLost())
        return connectionLostText();
    if (const auto e = explainDatabaseText(text))
        return e->text;
    return text;
}

} // namespace versatio::db

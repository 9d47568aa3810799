/*
 * Parses and checks the words of the admin tool's commands. readCommandArguments splits them into
 * positional words and the command's known options, and skips the connection's own options. Small
 * helpers turn one word into a year or a day, check that an output folder can be written, find a
 * work folder's database and build embedded connection settings. Failures come back as a filled
 * problem string, an empty optional, or a message already written to the error stream.
 */
#include "admin/CommandArguments.h"

#include "core/Dates.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace versatio::admin {

namespace {

bool isConnectionOption(const QString &name)
{
    return name == QLatin1String("--db-password") || name == QLatin1String("--db-user");
}

} // namespace

int wrongUsage(QTextStream &err, const QString &problem, const QString &usage)
{
    err << "Errore: " << problem << "\n\n" << usage;
    return kUsage;
}

std::optional<CommandArguments> readCommandArguments(const QStringList &args, const QStringList &valued,
                                                     QString &problem)
{
    CommandArguments read;
    // Starts at 1 because args[0] is the command's own name.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            read.positional << a;
            continue;
        }
        const qsizetype equals = a.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? a : a.left(equals);
        if (isConnectionOption(name)) {
            // A connection option is skipped together with its value: '--db-user X' also consumes
            // X, while '--db-user=X' is a single word.
            if (equals < 0)
                ++i;
            continue;
        }
        if (!valued.contains(name)) {
            problem = QStringLiteral("opzione sconosciuta: %1").arg(a);
            return std::nullopt;
        }
        // '--year=2024' keeps '2024' and '--year 2024' takes the next word. A repeated option
        // overwrites the earlier value in the hash.
        if (equals >= 0) {
            read.options.insert(name, a.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            read.options.insert(name, args.at(++i));
        } else {
            problem = QStringLiteral("manca il valore dell'opzione %1").arg(name);
            return std::nullopt;
        }
    }
    return read;
}

std::optional<int> yearArgument(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int year = t.toInt(&ok);
    // The length check also turns away forms such as '+2024' or '02024', which toInt would accept.
    // Surrounding spaces are trimmed first, so ' 2024 ' passes.
    if (!ok || t.size() != 4 || year < 1900 || year > 2999)
        return std::nullopt;
    return year;
}

std::optional<QDate> dayArgument(const QString &text)
{
    // The pattern only checks the shape of one or two digits, one or two digits and four digits.
    // Whether such a day exists is left to parseItalianDate.
    static const QRegularExpression form(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
    if (!form.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return parseItalianDate(text.trimmed());
}

bool outputFolder(const QString &folder, QTextStream &err)
{
    // mkpath runs before the probe opens, so a missing folder is created first. QTemporaryFile
    // removes its file when it goes out of scope, so the check leaves nothing behind.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".versatio-XXXXXX")));
    if (QDir().mkpath(folder) && probe.open())
        return true;
    err << "Errore: impossibile scrivere nella cartella " << QDir::toNativeSeparators(folder) << "\n";
    return false;
}

std::optional<QString> workDatabase(const QString &folder, QTextStream &err)
{
    // The database is looked up at a fixed relative path inside the work folder. isFile also
    // rejects a directory of that name.
    const QString path = QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"));
    if (!QFileInfo(path).isFile()) {
        err << "Errore: database non trovato: " << QDir::toNativeSeparators(path) << "\n";
        return std::nullopt;
    }
    return path;
}

db::ConnectionSettings embeddedSettings(const QString &databasePath)
{
    db::ConnectionSettings settings;
    settings.database = databasePath;
    settings.embedded = true;
    // Only the database, embedded mode and password are set; the user keeps the settings' default.
    settings.password = db::administratorPassword();
    return settings;
}

} // namespace versatio::admin

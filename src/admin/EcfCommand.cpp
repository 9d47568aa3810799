#include "admin/EcfCommand.h"

#include "accounting/lists/ListFileData.h"
#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace versatio::admin {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

struct EcfOptions {
    QString folder;
    QString file;
    std::optional<int> year;
};

std::optional<int> yearOf(const QString &text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok || text.trimmed().size() != 4 || year < 1900)
        return std::nullopt;
    return year;
}

bool parse(const QStringList &args, EcfOptions &o, QString &problem)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--year") || a.startsWith(QLatin1String("--year="))) {
            QString value;
            if (a.contains(QLatin1Char('=')))
                value = a.mid(a.indexOf(QLatin1Char('=')) + 1);
            else if (i + 1 < args.size())
                value = args.at(++i);
            else {
                problem = QStringLiteral("manca il valore dell'opzione --year");
                return false;
            }
            o.year = yearOf(value);
            if (!o.year) {
                problem = QStringLiteral("anno non valido: \"%1\" (scrivere le quattro cifre, per esempio 2023)").arg(value);
                return false;
            }
        } else if (a == QLatin1String("--db-password")) {
            ++i;   // taken by db::setAdministratorPasswordFromArguments()
        } else if (a.startsWith(QLatin1String("--db-password="))) {
            continue;
        } else if (a.startsWith(QLatin1String("--"))) {
            problem = QStringLiteral("opzione sconosciuta: %1").arg(a);
            return false;
        } else if (o.folder.isEmpty()) {
            o.folder = a;
        } else if (o.file.isEmpty()) {
            o.file = a;
        } else {
            problem = QStringLiteral("argomento inatteso: %1").arg(a);
            return false;
        }
    }
    if (o.folder.isEmpty())
        problem = QStringLiteral("manca la cartella di lavoro");
    else if (!o.year)
        problem = QStringLiteral("manca l'anno (--year AAAA)");
    else if (o.file.isEmpty())
        problem = QStringLiteral("manca il file da scrivere");
    return problem.isEmpty();
}

} // namespace

QString ecfUsageText()
{
    return QStringLiteral(
        "Uso: versatio-admin ecf CARTELLA --year AAAA FILE [--db-password PASSWORD_FIREBIRD]\n"
        "\n"
        "Scrive in FILE l'elenco clienti e fornitori dell'anno AAAA (record \"ECF00\" di 1798\n"
        "caratteri) dai registri IVA del database CARTELLA/Database/RidoDE.GDB: lo stesso file\n"
        "che scrive la finestra \"Elenchi Clienti - Fornitori\". Un file esistente viene\n"
        "sostituito solo a lavoro finito; in caso di errore non resta nessun file a metà.\n");
}

int ecfCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    EcfOptions o;
    QString problem;
    if (!parse(arguments, o, problem)) {
        err << "Errore: " << problem << "\n\n" << ecfUsageText();
        return kUsage;
    }
    const QString path = QDir(o.folder).filePath(QStringLiteral("Database/RidoDE.GDB"));
    if (!QFileInfo(path).isFile()) {
        err << "Errore: database non trovato: " << QDir::toNativeSeparators(path) << "\n";
        return kFailed;
    }
    const QFileInfo target(o.file);
    if (!target.absoluteDir().exists()) {
        err << "Errore: la cartella del file non esiste: " << QDir::toNativeSeparators(target.absolutePath()) << "\n";
        return kFailed;
    }
    accounting::ListFile file;
    try {
        db::ConnectionSettings settings;
        settings.database = path;
        settings.embedded = true;
        settings.password = db::administratorPassword();
        db::Connection connection(settings);
        connection.open();
        {
            db::Transaction tr(connection, QStringLiteral("ListaClientiFornitoriTR"), db::Isolation::Snapshot);
            file = accounting::writeListFile(accounting::readListFileInput(tr, *o.year));
            tr.rollback();
        }
        connection.close();
    } catch (const std::exception &e) {
        err << "Errore: lettura dei registri IVA non riuscita: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
    QString error;
    if (!accounting::saveListFile(file, o.file, &error)) {
        err << "Errore: " << error << "\n";
        return kFailed;
    }
    out << "Elenco clienti e fornitori " << *o.year << " scritto in " << QDir::toNativeSeparators(target.absoluteFilePath())
        << ": " << file.customers.subjects << " clienti, " << file.suppliers.subjects << " fornitori, "
        << file.records.size() << " record.\n";
    return kDone;
}

} // namespace versatio::admin

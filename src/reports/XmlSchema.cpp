/*
 * Validates XML documents against two schemas that are built into the program as Qt resources. On
 * first use the resources are copied to a temporary folder. libxml2's external entity loader is
 * then swapped for one that points the signature schema's address at its local copy and refuses
 * network addresses. Each schema is compiled once and kept for the whole run. schemaProblems
 * parses the document, validates it against the compiled schema and turns libxml2's structured
 * errors into text lines; when something fails without any message, it adds one generic line
 * instead.
 */
#include "reports/XmlSchema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstring>
#include <memory>

namespace versatio::reports {

namespace {

// The signature schema that both official schemas import by its web address.
constexpr const char *kSignatureSchemaUrl = "http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd";

// libxml2 reads schemas (and what they include) from files: the copies built
// into the program are written once into a private folder.
const QString &standardsFolder()
{
    // The QTemporaryDir stays alive for the whole program, because destroying it removes the
    // folder and every copy inside it.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QDirIterator it(QStringLiteral(":/standards"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // Each file keeps its place below the resource root: ":/standards/fatturapa/a.xsd"
            // becomes "<dir>/fatturapa/a.xsd". Relative includes between the schemas therefore
            // still resolve.
            const QString target = dir->filePath(source.mid(QStringLiteral(":/standards/").size()));
            // mkpath creates the subfolders, which QFile::copy does not make itself.
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(source, target);
        }
        path = dir->path();
    }
    return path;
}

// Holds the loader libxml2 had before offlineLoader replaced it. compile also tests it for null,
// so that the swap happens only once.
xmlExternalEntityLoader g_defaultLoader = nullptr;
QByteArray g_signatureSchema;

// Sends the signature schema's web address to the local copy and refuses any
// other network address: validation works offline and fetches nothing.
xmlParserInputPtr offlineLoader(const char *url, const char *id, xmlParserCtxtPtr context)
{
    // Only the exact address matches. Any other spelling of it falls through to the network test
    // below.
    if (url && std::strcmp(url, kSignatureSchemaUrl) == 0)
        return g_defaultLoader(g_signatureSchema.constData(), id, context);
    // Returning nullptr makes the resource unloadable, so whatever needs it fails instead of being
    // fetched.
    if (url && (std::strncmp(url, "http:", 5) == 0 || std::strncmp(url, "https:", 6) == 0 || std::strncmp(url, "ftp:", 4) == 0))
        return nullptr;
    return g_defaultLoader(url, id, context);
}

void collect(void *context, const char *format, ...)
{
    // Messages arrive through the structured handler; this one is kept quiet.
    Q_UNUSED(context);
    Q_UNUSED(format);
}

// Turns each libxml2 error into one line. The line is prefixed with "riga N" when libxml2 knows
// the line number. Errors that have no message are dropped. `context` is the QStringList given
// when the handler was registered.
void collectStructured(void *context, xmlErrorPtr error)
{
    auto *problems = static_cast<QStringList *>(context);
    if (!error || !error->message)
        return;
    QString text = QString::fromUtf8(error->message).trimmed();
    if (error->line > 0)
        text = QStringLiteral("riga %1: %2").arg(error->line).arg(text);
    problems->append(text);
}

struct CompiledSchema {
    xmlSchemaPtr schema = nullptr;
    QStringList problems;   // why it could not be loaded
};

CompiledSchema compile(XmlSchema which)
{
    const QString folder = standardsFolder();
    // offlineLoader must be in place before the first xmlSchemaParse, because parsing follows the
    // import of the signature schema by its address. The path is stored as UTF-8 bytes so that
    // constData stays valid for every later load.
    if (!g_defaultLoader) {
        g_defaultLoader = xmlGetExternalEntityLoader();
        g_signatureSchema = QDir(folder).filePath(QStringLiteral("fatturapa/xmldsig-core-schema.xsd")).toUtf8();
        xmlSetExternalEntityLoader(offlineLoader);
    }
    const QString file = which == XmlSchema::FatturaPA
                             ? QStringLiteral("fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd")
                             : QStringLiteral("lipe/ivp/2017/fornituraIvp_2017_v1.xsd");
    CompiledSchema out;
    const QByteArray path = QDir(folder).filePath(file).toUtf8();
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.constData());
    if (!parser) {
        out.problems << QStringLiteral("Schema non trovato: %1").arg(file);
        return out;
    }
    xmlSchemaSetParserStructuredErrors(parser, collectStructured, &out.problems);
    out.schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    // When parsing fails without any structured error, one line is still added, so a null schema
    // always comes with at least one problem.
    if (!out.schema && out.problems.isEmpty())
        out.problems << QStringLiteral("Schema non leggibile: %1").arg(file);
    return out;
}

// Function-local statics are initialised on the first call, so both schemas are compiled then,
// whichever one was asked for.
const CompiledSchema &compiled(XmlSchema which)
{
    // Compiled once per run: the schemas never change while the program runs.
    static CompiledSchema fattura = compile(XmlSchema::FatturaPA);
    static CompiledSchema communication = compile(XmlSchema::VatCommunication);
    return which == XmlSchema::FatturaPA ? fattura : communication;
}

} // namespace

QStringList schemaProblems(const QByteArray &xml, XmlSchema which)
{
    const CompiledSchema &schema = compiled(which);
    if (!schema.schema)
        return schema.problems.isEmpty() ? QStringList{QStringLiteral("Schema non disponibile")} : schema.problems;
    QStringList problems;
    // The quiet handler is active only during this call. It is reset to libxml2's default on both
    // return paths.
    xmlSetGenericErrorFunc(nullptr, collect);
    // XML_PARSE_NONET forbids network access while parsing. "documento.xml" is only the name
    // libxml2 gives the in-memory document.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "documento.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOENT);
    if (!doc) {
        problems << QStringLiteral("Il documento non è un XML ben formato");
        xmlSetGenericErrorFunc(nullptr, nullptr);
        return problems;
    }
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema.schema);
    xmlSchemaSetValidStructuredErrors(validator, collectStructured, &problems);
    const int result = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    // A nonzero result with no collected message still adds a generic line, so an invalid document
    // never comes back with an empty list.
    if (result != 0 && problems.isEmpty())
        problems << QStringLiteral("Il documento non rispetta lo schema");
    return problems;
}

} // namespace versatio::reports

/*
 * Derives the coded values an electronic invoice needs from what the user typed or stored: the
 * default document type for a document kind, the fixed list of self-invoice types, and an ISO
 * country code for a country name. Each function stands alone and shares no state, apart from the
 * function-local tables, which are built once on first use.
 */
#include "invoicing/einvoice/EInvoiceDocument.h"

#include <QHash>
#include <QRegularExpression>

namespace versatio::invoicing {

// The comparison is exact and case-sensitive, with no trimming, so "i", " I" and "U" all give an
// empty type.
QString defaultDocumentType(const QString &tipo)
{
    if (tipo == QLatin1String("I"))
        return QStringLiteral("TD01");
    if (tipo == QLatin1String("N"))
        return QStringLiteral("TD04");
    return {};
}

const std::vector<DocumentTypeChoice> &selfInvoiceDocumentTypes()
{
    // The list is built on the first call and lives for the rest of the program, so callers may
    // keep the returned reference. needsSupplier is true for TD16 to TD20 and false for TD21 and
    // TD27.
    static const std::vector<DocumentTypeChoice> types = {
        {QStringLiteral("TD16"), QStringLiteral("TD16 - Integrazione fattura reverse charge interno"), true},
        {QStringLiteral("TD17"), QStringLiteral("TD17 - Integrazione/autofattura per acquisto servizi dall'estero"), true},
        {QStringLiteral("TD18"), QStringLiteral("TD18 - Integrazione per acquisto di beni intracomunitari"), true},
        {QStringLiteral("TD19"), QStringLiteral("TD19 - Integrazione/autofattura per acquisto di beni ex art. 17 c. 2"), true},
        {QStringLiteral("TD20"), QStringLiteral("TD20 - Autofattura per regolarizzazione"), true},
        {QStringLiteral("TD21"), QStringLiteral("TD21 - Autofattura per splafonamento"), false},
        {QStringLiteral("TD27"), QStringLiteral("TD27 - Autoconsumo o cessioni gratuite senza rivalsa"), false},
    };
    return types;
}

QString countryCode(const QString &nazione)
{
    // The key is trimmed, upper-cased and stripped of dots, so " Italia. " becomes "ITALIA" and
    // "U.K." becomes "UK", which maps to "GB".
    QString key = nazione.trimmed().toUpper();
    key.remove(QLatin1Char('.'));
    // A country that is only blanks or dots also counts as empty here and gives "IT".
    if (key.isEmpty())
        return QStringLiteral("IT");
    // Keys must be upper case and single-spaced because the lookup is exact: "Regno Unito"
    // matches, but "REGNO  UNITO" with two spaces does not. toUpper is Unicode-aware, so "España"
    // finds "ESPAÑA".
    static const QHash<QString, QString> names = {
        {"ITALIA", "IT"},        {"ITALY", "IT"},          {"GERMANIA", "DE"},      {"GERMANY", "DE"},
        {"DEUTSCHLAND", "DE"},   {"FRANCIA", "FR"},        {"FRANCE", "FR"},        {"SPAGNA", "ES"},
        {"SPAIN", "ES"},         {"ESPAÑA", "ES"},         {"PORTOGALLO", "PT"},    {"PORTUGAL", "PT"},
        {"REGNO UNITO", "GB"},   {"UNITED KINGDOM", "GB"}, {"INGHILTERRA", "GB"},   {"GRAN BRETAGNA", "GB"},
        {"UK", "GB"},            {"IRLANDA", "IE"},        {"IRELAND", "IE"},       {"SVIZZERA", "CH"},
        {"SWITZERLAND", "CH"},   {"AUSTRIA", "AT"},        {"BELGIO", "BE"},        {"BELGIUM", "BE"},
        {"OLANDA", "NL"},        {"PAESI BASSI", "NL"},    {"NETHERLANDS", "NL"},   {"LUSSEMBURGO", "LU"},
        {"LUXEMBOURG", "LU"},    {"DANIMARCA", "DK"},      {"DENMARK", "DK"},       {"SVEZIA", "SE"},
        {"SWEDEN", "SE"},        {"NORVEGIA", "NO"},       {"NORWAY", "NO"},        {"FINLANDIA", "FI"},
        {"FINLAND", "FI"},       {"POLONIA", "PL"},        {"POLAND", "PL"},        {"GRECIA", "GR"},
        {"GREECE", "GR"},        {"ROMANIA", "RO"},        {"UNGHERIA", "HU"},      {"HUNGARY", "HU"},
        {"REPUBBLICA CECA", "CZ"}, {"CZECH REPUBLIC", "CZ"}, {"SLOVACCHIA", "SK"}, {"SLOVENIA", "SI"},
        {"CROAZIA", "HR"},       {"CROATIA", "HR"},        {"BULGARIA", "BG"},      {"MALTA", "MT"},
        {"CIPRO", "CY"},         {"CYPRUS", "CY"},         {"ESTONIA", "EE"},       {"LETTONIA", "LV"},
        {"LATVIA", "LV"},        {"LITUANIA", "LT"},       {"LITHUANIA", "LT"},     {"SAN MARINO", "SM"},
        {"STATI UNITI", "US"},   {"USA", "US"},            {"UNITED STATES", "US"}, {"CANADA", "CA"},
        {"CINA", "CN"},          {"CHINA", "CN"},          {"GIAPPONE", "JP"},      {"JAPAN", "JP"},
        {"RUSSIA", "RU"},        {"TURCHIA", "TR"},        {"TURKEY", "TR"},        {"BRASILE", "BR"},
        {"BRAZIL", "BR"},        {"ARGENTINA", "AR"},      {"AUSTRALIA", "AU"},     {"INDIA", "IN"},
        {"ALBANIA", "AL"},       {"SERBIA", "RS"},         {"UCRAINA", "UA"},       {"UKRAINE", "UA"},
        {"ISRAELE", "IL"},       {"ISRAEL", "IL"},         {"EMIRATI ARABI UNITI", "AE"}, {"MESSICO", "MX"},
        {"MEXICO", "MX"},        {"PRINCIPATO DI MONACO", "MC"}, {"MONACO", "MC"}, {"LIECHTENSTEIN", "LI"},
    };
    const auto it = names.constFind(key);
    if (it != names.constEnd())
        return it.value();
    // Any other two ASCII letters are returned as they stand, whether or not they name a real
    // country: "zz" gives "ZZ". "D", "DEU" or "Deutschland-Ost" give an empty string.
    static const QRegularExpression isoCode(QStringLiteral("^[A-Z]{2}$"));
    return isoCode.match(key).hasMatch() ? key : QString();
}

} // namespace versatio::invoicing

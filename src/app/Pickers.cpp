/*
 * Describes the party pickers: each one names the table, the key column, the columns shown in the
 * list and the columns searched.
 */
#include "app/Pickers.h"

namespace versatio::app {

namespace {

// Used for people: shown as surname then name joined by a space, searched by surname only.
ui::PickerSource person(const char *table, const char *key)
{
    ui::PickerSource s;
    s.table = QString::fromLatin1(table);
    s.key = QString::fromLatin1(key);
    s.shown = {QStringLiteral("COGNOME"), QStringLiteral("NOME")};
    s.searched = {QStringLiteral("COGNOME")};
    s.separator = QStringLiteral(" ");
    return s;
}

} // namespace

ui::PickerSource customerPicker()
{
    ui::PickerSource s;
    s.table = QStringLiteral("CLIENTI");
    s.key = QStringLiteral("IDCLIENTE");
    s.shown = {QStringLiteral("CODICECLIENTE"), QStringLiteral("RAGIONE")};
    // Searched by company name and code; unlike the people pickers, no separator is set for the
    // shown columns.
    s.searched = {QStringLiteral("RAGIONE"), QStringLiteral("CODICECLIENTE")};
    return s;
}

ui::PickerSource translatorPicker()
{
    return person("TRADUTTORI", "IDTRADUTTORE");
}

ui::PickerSource designerPicker()
{
    return person("GRAFICI", "IDGRAFICO");
}

ui::PickerSource supplierPicker()
{
    ui::PickerSource s;
    s.table = QStringLiteral("FORNITORI");
    s.key = QStringLiteral("IDFORNITORE");
    s.shown = {QStringLiteral("RAGIONE")};
    s.searched = {QStringLiteral("RAGIONE")};
    return s;
}

} // namespace versatio::app

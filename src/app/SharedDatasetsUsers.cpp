/*
 * Builds the shared datasets on the UTENTI table. The users() helper puts each on UtentiTR, keyed
 * by CODICEUTENTE, commits after every post and fills TIPO with NORMALE on a new row. UtentiList
 * is built field by field instead, on ClientiTR, so it takes none of these conventions.
 */
#include "app/SharedDatasets.h"

namespace versatio::app {

namespace {

SharedDatasetDefinition users(const char *name, const char *select)
{
    SharedDatasetDefinition d = sharedDataset(name, "UtentiTR", select, "UTENTI", {QStringLiteral("CODICEUTENTE")});
    d.commitAfterPost = true;
    // TData::applyConventions splits this text on ';' and sets each FIELD=value pair on every new
    // row, so a new user starts as TIPO NORMALE.
    d.newRecordDefaults = QStringLiteral("TIPO=NORMALE");
    return d;
}

} // namespace

std::vector<SharedDatasetDefinition> userDatasets()
{
    std::vector<SharedDatasetDefinition> c;
    c.push_back(users("Utenti", "SELECT * FROM UTENTI ORDER BY CODICEUTENTE"));
    c.push_back(users("UtentiPM", "SELECT * FROM UTENTI WHERE TIPO = 'PM' ORDER BY CODICEUTENTE"));
    c.push_back(users("UtentiCommerciale", "SELECT * FROM UTENTI WHERE TIPO = 'COMMERCIALE' ORDER BY CODICEUTENTE"));
    SharedDatasetDefinition list;
    list.name = QStringLiteral("UtentiList");
    list.transaction = QStringLiteral("ClientiTR");
    list.select = QStringLiteral("SELECT * FROM UTENTI ORDER BY CODICEUTENTE");
    c.push_back(list);
    return c;
}

} // namespace versatio::app

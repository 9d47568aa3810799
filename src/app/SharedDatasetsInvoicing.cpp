#include "app/SharedDatasets.h"

namespace versatio::app {

// The lists of saved documents (the document archive works on them). A
// document being edited lives in its window's own datasets and transaction,
// so that two document windows open at once never share unsaved work.
std::vector<SharedDatasetDefinition> invoicingDatasets()
{
    std::vector<SharedDatasetDefinition> c;
    c.push_back(sharedDataset("FattureList", "FattureTR",
                              "select * from FATTURE where tipo <> 'N' and ESTERA = 'NO' order by datafat desc, "
                              "numero desc",
                              "FATTURE", {"IDFATTURA"}));
    c.push_back(sharedDataset("NoteList", "FattureTR",
                              "select * from FATTURE where tipo = 'N' order by datafat desc, numero desc", "FATTURE",
                              {"IDFATTURA"}));
    SharedDatasetDefinition lines = sharedDataset(
        "FattProdList", "FattureTR", "select * from FATPROD where idfattura = :IDFATTURA order by linea");
    lines.master = QStringLiteral("FattureList");
    lines.masterFields = {{QStringLiteral("IDFATTURA"), QStringLiteral("IDFATTURA")}};
    c.push_back(lines);
    return c;
}

} // namespace versatio::app

/*
 * Describes five code tables kept in a grid, keyed by the window class name. It builds each one's
 * register configuration and opens its window. The window name ties three sources together: the
 * wording table, columnsOf, and gridCodeTables. A new table needs an entry in all three, because
 * each lookup throws std::invalid_argument for a name it lacks. gridCodeTableConfig joins the
 * wording and columns into one configuration. TCodeTableForm then passes that configuration, the
 * dataset from openedDataset, and the "ClientiTR" transaction to the shared grid register window.
 */
#include "masterdata/codes/GridCodeTables.h"

#include "app/TData.h"
#include "core/Format.h"
#include "db/Dataset.h"

#include <stdexcept>

namespace versatio::masterdata {

namespace {

// Texts of one window: its caption, key column, delete question parts, and the message for a
// missing key.
struct Wording {
    const char *window;
    const char *caption;
    const char *keyField;
    const char *deletePrefix;
    const char *deleteCaption;
    const char *missingKey;
};

const Wording kWording[] = {
    {"TLingueForm", "Anagrafica Lingue", "LINGUA", "ELIMINARE LA LINGUA: ", "Eliminazione lingua",
     "Manca la lingua"},
    {"TSettoriForm", "Anagrafica Settori", "SETTORE", "ELIMINARE IL SETTORE: ", "Eliminazione settore",
     "Manca il settore"},
    {"TCategorieFiscaliForm", "Anagrafica Categorie Fiscali", "CATEGORIA", "ELIMINARE LA CATEGORIA: ",
     "Eliminazione categoria", "Manca la categorie"},
    {"TElementiTariffeForm", "Anagrafica Elementi Tariffe", "ELEMENTO", "ELIMINARE L'ELEMENTO: ",
     "Eliminazione elemento", "Manca l'elemento"},
    {"TTariffeForm", "Anagrafica Tariffe", "TARIFFA", "ELIMINARE LA TARIFFA: ", "Eliminazione tariffa",
     "Manca la tariffa"},
};

// Linear search by window name; an unknown name throws instead of returning a default.
const Wording &wording(const QString &window)
{
    for (const Wording &w : kWording)
        if (window == QLatin1String(w.window))
            return w;
    throw std::invalid_argument("Finestra sconosciuta: " + window.toStdString());
}

std::vector<ui::GridColumn> columnsOf(app::TData &dataModule, const QString &window)
{
    using ui::GridColumn;
    // Shared by the two percentage columns of the fiscal categories, each 165 pixels wide with the
    // same pair of patterns.
    const auto percent = [](const char *field, const char *title) {
        return GridColumn(QString::fromLatin1(field), QString::fromLatin1(title))
            .formatted(QStringLiteral("0.00 %"), QStringLiteral("0.00"))
            .sized(165);   // "Aliquota Rit. Acconto" in the bold header
    };
    if (window == QLatin1String("TLingueForm"))
        return {GridColumn(QStringLiteral("LINGUA")).sized(260), GridColumn(QStringLiteral("SIGLA"))};
    if (window == QLatin1String("TSettoriForm"))
        return {GridColumn(QStringLiteral("SETTORE"))};
    if (window == QLatin1String("TCategorieFiscaliForm"))
        return {
            GridColumn(QStringLiteral("CATEGORIA")).sized(180),
            GridColumn(QStringLiteral("CODICEIVA"), QStringLiteral("COD. IVA"))
                .lookingUp(&dataModule.dataset(QStringLiteral("CodiciIva")), QStringLiteral("CODICEIVA"))
                .sized(100),
            percent("ALIQUOTAINPS", "Aliquota Rit. Acconto"),
            percent("RIVALSA", "Rivalsa"),
            GridColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo Categoria"))
                .picking({QStringLiteral("ESTERO"), QStringLiteral("FATTURA"), QStringLiteral("RITENUTA ACCONTO")}),
        };
    if (window == QLatin1String("TElementiTariffeForm"))
        return {GridColumn(QStringLiteral("ELEMENTO"))};
    if (window == QLatin1String("TTariffeForm"))
        return {
            GridColumn(QStringLiteral("TARIFFA")).sized(200),
            GridColumn(QStringLiteral("ELEMENTO"), QStringLiteral("ELEMENTO"))
                .lookingUp(&dataModule.dataset(QStringLiteral("ElementiTariffe")), QStringLiteral("ELEMENTO"))
                .sized(150),
            GridColumn(QStringLiteral("TIPO")).picking({QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("T")})
                .centred()
                .sized(60),
            GridColumn(QStringLiteral("PREZZO")).formatted(QString::fromLatin1(kRatePattern), QStringLiteral("0.0000")),
        };
    throw std::invalid_argument("Finestra sconosciuta: " + window.toStdString());
}

// Runs before the window takes its dataset: the fiscal categories re-read
// every shared list (the VAT codes of their drop-down among them).
db::Dataset &openedDataset(app::TData &dataModule, const QString &window)
{
    const GridCodeTable &t = gridCodeTable(window);
    if (t.reopensSharedLists)
        dataModule.reopenSharedLists();
    return dataModule.dataset(QString::fromLatin1(t.dataset));
}

} // namespace

const std::vector<GridCodeTable> &gridCodeTables()
{
    // Built once, on the first call. The references it returns stay valid for the rest of the
    // program.
    static const std::vector<GridCodeTable> tables{
        {"TLingueForm", "Lingue", "Lingue", false},
        {"TSettoriForm", "Settori", "Settori", false},
        {"TCategorieFiscaliForm", "Categorie Fiscali", "CategorieFiscali", true},
        {"TElementiTariffeForm", "Elementi Tariffe", "ElementiTariffe", false},
        {"TTariffeForm", "Tariffe", "Tariffe", false},
    };
    return tables;
}

const GridCodeTable &gridCodeTable(const QString &window)
{
    for (const GridCodeTable &t : gridCodeTables())
        if (window == QLatin1String(t.window))
            return t;
    throw std::invalid_argument("Finestra sconosciuta: " + window.toStdString());
}

ui::GridRegisterConfig gridCodeTableConfig(app::TData &dataModule, const QString &window)
{
    const Wording &w = wording(window);
    ui::GridRegisterConfig c;
    c.caption = QString::fromUtf8(w.caption);
    c.columns = columnsOf(dataModule, window);
    c.upperCaseTyping = true;
    // The two tables with more columns get a wider window: 760×460 against 520×460.
    c.size = window == QLatin1String("TCategorieFiscaliForm") || window == QLatin1String("TTariffeForm")
        ? QSize(760, 460)
        : QSize(520, 460);
    c.register_.keyField = QString::fromLatin1(w.keyField);
    // The key column also names the row.
    c.register_.namingField = c.register_.keyField;
    c.register_.missingKeyMessage = QString::fromUtf8(w.missingKey);
    c.register_.deletePrefix = QString::fromUtf8(w.deletePrefix);
    c.register_.deleteCaption = QString::fromUtf8(w.deleteCaption);
    // After each save, the register reopens its dataset.
    c.register_.afterSave = ui::RegisterConfig::AfterSave::Reopen;
    return c;
}

TCodeTableForm::TCodeTableForm(app::TData &dataModule, ui::Prompter &prompter, const QString &window, QWidget *parent)
    : ui::GridRegisterWindow(openedDataset(dataModule, window), dataModule.transaction(QStringLiteral("ClientiTR")), prompter,
                             gridCodeTableConfig(dataModule, window), parent)
{
    setObjectName(window);
}

} // namespace versatio::masterdata

/*
 * Runs a list export. It builds the table and writes the spreadsheet while the busy callback is
 * on, then tells the user either that it worked or the error text.
 */
#include "app/SheetExport.h"

#include "db/ErrorText.h"
#include "ui/Prompter.h"

#include <QScopeGuard>

#include <exception>

namespace versatio::app {

bool writeSheetAndTell(ui::Prompter &prompter, const std::function<reports::SheetTable()> &table, const QString &path,
                       const QString &errorCaption, const std::function<void(bool busy)> &busy)
{
    QString error;
    bool written = false;
    {
        if (busy)
            busy(true);
        // The guard calls busy(false) when the block is left, even if table() or write() throws.
        // The block closes before any message, so busy ends before the user is told.
        const auto done = qScopeGuard([&busy] {
            if (busy)
                busy(false);
        });
        try {
            written = reports::SpreadsheetExport::write(table(), path, &error);
        } catch (const std::exception &e) {
            // An exception from building the table ends up in the same error text as a failed
            // write, so both are shown under errorCaption.
            error = db::errorMessage(e);
        }
    }
    if (!written) {
        prompter.error(error, errorCaption);
        return false;
    }
    prompter.information(QStringLiteral("Operazione eseguita!"), QStringLiteral("Operazione eseguita"));
    return true;
}

} // namespace versatio::app

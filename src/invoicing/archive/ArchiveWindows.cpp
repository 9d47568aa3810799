/*
 * Registers the factory the main window uses for "ArchivioDocumenti". Each call builds a new
 * archive form whose open callback forwards to OpenDocument. The captured references require main,
 * data and prompter to outlive every form made.
 */
#include "invoicing/archive/ArchiveWindows.h"

#include "app/TMainForm.h"
#include "invoicing/archive/TArchivioDocForm.h"

namespace versatio::invoicing {

void registerArchiveWindow(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setDocumentWindow(QStringLiteral("ArchivioDocumenti"),
                           [&main, &data, &prompter](const QStringList &) -> app::TTemplateForm * {
                               return new TArchivioDocForm(data, prompter, [&main](int id, const QString &tipo) {
                                   main.OpenDocument(id, tipo);
                               });
                           });
}

} // namespace versatio::invoicing

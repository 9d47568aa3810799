/*
 * Registers the accounting commands on the main window. The four modal factories build their
 * dialog on the stack and run it with exec. The payables command instead returns a new
 * TScadenzeSempliciForm for the main window to host. Every lambda captures data and prompter by
 * reference, so both must outlive the registered factories.
 */
#include "accounting/entry/AccountingWindows.h"

#include "accounting/chart/TCausaliContabiliForm.h"
#include "accounting/chart/TMastriForm.h"
#include "accounting/entry/TUnicoPDForm.h"
#include "accounting/payables/TScadenzeSempliciForm.h"
#include "app/TMainForm.h"

namespace versatio::accounting {

namespace {

// Fits any dialog whose constructor takes data, prompter and parent. The form is destroyed when
// exec returns.
template <class Form> app::TMainForm::ModalFactory modal(app::TData &data, ui::Prompter &prompter)
{
    return [&data, &prompter](QWidget *parent) {
        Form form(data, prompter, parent);
        form.exec();
    };
}

app::TMainForm::ModalFactory entryWindow(app::TData &data, ui::Prompter &prompter, const char *mode)
{
    // mode points to a string literal, so capturing the pointer stays valid; it is turned into a
    // QString on each opening.
    return [&data, &prompter, mode](QWidget *parent) {
        TUnicoPDForm form(data, prompter, QString::fromLatin1(mode), parent);
        form.exec();
    };
}

} // namespace

void registerAccountingEntryWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setModalWindow(QStringLiteral("Piano dei Conti"), modal<TMastriForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Causali Contabili"), modal<TCausaliContabiliForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Partita Doppia"), entryWindow(data, prompter, "M"));
    main.setModalWindow(QStringLiteral("Registro IVA"), entryWindow(data, prompter, "IVAM"));
    // The string list passed to the factory is ignored.
    main.setDocumentWindow(QStringLiteral("ScadenzePassive"), [&data, &prompter](const QStringList &) {
        return new TScadenzeSempliciForm(data, prompter);
    });
}

} // namespace versatio::accounting

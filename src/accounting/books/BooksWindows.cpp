/*
 * Binds each books command caption of the main window to a factory that builds its form on demand.
 * The factories share the application's database connection and prompter. Most commands hand a new
 * form to setAccountingWindow. The balance runs as a modal dialog that lives only for the call.
 * Both references are captured, so the TData's connection and the prompter must outlive the
 * registered commands.
 */
#include "accounting/books/BooksWindows.h"

#include "accounting/books/TBilancioForm.h"
#include "accounting/books/TSchedeContabiliForm.h"
#include "accounting/books/TStampaGiornaleForm.h"
#include "accounting/books/TStampaIvaPeriodoForm.h"
#include "accounting/books/TStampaPDForm.h"
#include "accounting/books/TStampaSchedeContabiliForm.h"
#include "accounting/chart/TCercaCausaliContiForm.h"
#include "accounting/closing/TChiusuraContabilitaForm.h"
#include "app/TData.h"
#include "app/TMainForm.h"

namespace versatio::accounting {

namespace {

// The "?" of the account cards: the chart's search dialog, as everywhere else.
AccountChooser chartSearch(db::Connection &db)
{
    // The chooser holds only a reference to db, and each use opens a fresh search dialog on the
    // chart's "Conti" list.
    return [&db](QWidget *parent) -> std::optional<std::pair<QString, QString>> {
        TCercaCausaliContiForm search(db, QStringLiteral("Conti"), parent);
        // A cancelled dialog, or a choice without a sub-account, yields no account, so the cards
        // only ever receive complete account and sub-account pairs.
        if (search.exec() != QDialog::Accepted || search.subAccount().isEmpty())
            return std::nullopt;
        return std::make_pair(search.account(), search.subAccount());
    };
}

} // namespace

void registerBooksWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    db::Connection &db = data.database();
    // The command's argument list is ignored by every factory here.
    main.setAccountingWindow(QStringLiteral("Stampa Prova Contabilità"),
                             [&db, &prompter](const QStringList &) { return new TStampaPDForm(db, prompter); });
    main.setAccountingWindow(QStringLiteral("Stampa Libro Giornale"),
                             [&db, &prompter](const QStringList &) { return new TStampaGiornaleForm(db, prompter); });
    main.setAccountingWindow(QStringLiteral("Stampa Registri IVA"),
                             [&db, &prompter](const QStringList &) { return new TStampaIvaPeriodoForm(db, prompter); });
    main.setModalWindow(QStringLiteral("Stampa Bilancio"), [&db, &prompter](QWidget *parent) {
        // The form sits on the stack: exec blocks until it is closed, and the form is destroyed
        // when the lambda returns.
        TBilancioForm form(db, prompter, parent);
        form.exec();
    });
    // The cards stay open beside the other windows as the current accounting window.
    main.setAccountingWindow(QStringLiteral("Schede Contabili"), [&db, &prompter](const QStringList &) {
        return new TSchedeContabiliForm(db, prompter, chartSearch(db));
    });
    main.setAccountingWindow(QStringLiteral("Stampa Schede Contabili"), [&db, &prompter](const QStringList &) {
        return new TStampaSchedeContabiliForm(db, prompter);
    });
    main.setAccountingWindow(QStringLiteral("Chiusura - Apertura Contabilità"), [&db, &prompter](const QStringList &) {
        return new TChiusuraContabilitaForm(db, prompter);
    });
}

} // namespace versatio::accounting

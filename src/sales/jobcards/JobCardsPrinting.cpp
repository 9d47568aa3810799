// The job-order prints, the order forms by mail and the list export.
#include "sales/jobcards/JobCardsController.h"

#include "app/SheetExport.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "reports/Output.h"
#include "reports/Spreadsheet.h"
#include "sales/jobcards/JobCardData.h"
#include "sales/jobcards/JobCardPrintData.h"
#include "ui/Prompter.h"

#include <QDir>

namespace versatio::sales {

using db::Dataset;

QStringList JobCardsController::printChoices()
{
    // The captions follow the order of the PrintChoice enumerators; the options dialog gives each
    // caption's index as its button id, and print() casts that id to PrintChoice. Adding or moving
    // an entry here needs the same change in the enum.
    return {QStringLiteral("STAMPA SCHEDA SELEZIONATA"), QStringLiteral("STAMPA TUTTA LA RICERCA"),
            QStringLiteral("RIEPILOGO RICAVI"), QStringLiteral("RIEPILOGO LAVORI"),
            QStringLiteral("RIEPILOGO LAVORI CLIENTE - PERIODO")};
}

reports::Document JobCardsController::printDocument(PrintChoice choice)
{
    Dataset &c = cards();
    const CompanyBlock company = loadCompanyBlock(m_data);
    if (choice == PrintChoice::SelectedCard) {
        // A selected-card print needs a current row; otherwise the empty Document tells the caller
        // there is nothing to preview.
        if (!c.isOpen() || c.currentRow() < 0)
            return {};
        return jobCardReport(company, loadCardPrint(m_data, c.value(QStringLiteral("IDSCHEDA")).toInt())).run();
    }
    std::vector<CardPrintData> all;
    if (c.isOpen()) {
        // fetchAll first, so rowCount() covers every row of the search and not only the rows read
        // so far. Each card is then loaded again by its IDSCHEDA for printing.
        c.fetchAll();
        for (int r = 0; r < c.rowCount(); ++r)
            all.push_back(loadCardPrint(m_data, c.value(r, QStringLiteral("IDSCHEDA")).toInt()));
    }
    switch (choice) {
    case PrintChoice::WholeSearch:
        return jobCardsDocument(company, all);
    case PrintChoice::RevenueSummary:
        return revenueSummaryReport(company, all).run();
    case PrintChoice::WorksSummary:
        return worksSummaryReport(all).run();
    case PrintChoice::CustomerPeriod: {
        // The customer is read from the first result row, and an empty list leaves it empty.
        QString customer = c.isOpen() && c.rowCount() > 0 ? c.value(0, QStringLiteral("RAGIONECLIENTE")).toString()
                                                          : QString();
        QDate start, end;
        // The period comes from the last search's order-date criterion. Without that criterion
        // both dates stay null, and with "Fine:" unticked only the end is null.
        if (m_criteria.orderDates) {
            start = m_criteria.orderDates->start;
            end = m_criteria.orderDates->end;
        }
        return customerPeriodReport(customer, start, end, all).run();
    }
    // Already handled before the list is loaded; it is listed so the switch names every
    // enumerator.
    case PrintChoice::SelectedCard:
        break;
    }
    return {};
}

reports::Document JobCardsController::orderForm(CostKind kind)
{
    Dataset &e = elements();
    // The form belongs to the current element, found by its card id and element number; the bool
    // picks the graphic designer's side instead of the translator's.
    if (!e.isOpen() || e.currentRow() < 0)
        return {};
    const bool designer = kind == CostKind::Designer;
    return orderFormReport(loadCompanyBlock(m_data),
                           loadOrderForm(m_data, e.value(QStringLiteral("IDSCHEDA")).toInt(),
                                         e.value(QStringLiteral("NUMEROELEMENTO")).toInt(), designer))
        .run();
}

bool JobCardsController::sendOrderForm(CostKind kind, const MailHandOff &mail)
{
    Dataset &e = elements();
    if (!e.isOpen() || e.currentRow() < 0)
        return false;
    const bool designer = kind == CostKind::Designer;
    const QString number = cards().value(QStringLiteral("NUMEROORDINE")).toString();
    // The number comes from the card's current row. For number 123 the file is "Ordine - 123.pdf",
    // or "Ordine - 123_DTP.pdf" for the graphic designer.
    const QString path = QDir(m_data.startFolder())
                             .filePath(QStringLiteral("Ordine - ") + number
                                       + (designer ? QStringLiteral("_DTP.pdf") : QStringLiteral(".pdf")));
    QString error;
    // The PDF is written before the recipient is looked up; a failed write shows the error text
    // and never calls mail.
    if (!reports::writePdf(orderForm(kind), path, &error)) {
        m_prompter.error(error, QStringLiteral("ATTENZIONE"));
        return false;
    }
    const QString recipient = assigneeEmail(m_data, e.value(QStringLiteral("IDSCHEDA")).toInt(),
                                            e.value(QStringLiteral("NUMEROELEMENTO")).toInt(), designer);
    const QString body = QStringLiteral("Trova in allegato l'ordine di lavoro\n") + QStringLiteral("\n")
                         + QStringLiteral("Distinti Saluti\n") + QStringLiteral("\n")
                         + QStringLiteral("Please find in attachment the order form\n") + QStringLiteral("\n")
                         + QStringLiteral("Best regards");
    return mail(recipient, path, QStringLiteral("Ordine / Order form"), body);
}

bool JobCardsController::exportList()
{
    Dataset &c = cards();
    if (!c.isOpen())
        return false;
    // The user's chosen name, passed through withExtension. An empty path ends the export with
    // false and no message.
    const QString path = reports::SpreadsheetExport::withExtension(
        m_prompter.saveFileName(QStringLiteral("Esporta elenco schede"),
                                QDir(m_data.startFolder()).filePath(QStringLiteral("Schede.xlsx")),
                                reports::SpreadsheetExport::fileFilter()));
    if (path.isEmpty())
        return false;
    // Every result row goes to the sheet, not only those fetched so far.
    c.fetchAll();
    std::vector<CardListRow> rows;
    for (int r = 0; r < c.rowCount(); ++r) {
        auto v = [&](const char *f) { return c.value(r, QString::fromLatin1(f)); };
        rows.push_back({v("DESCRIZIONE").toString(), v("RAGIONECLIENTE").toString(), v("NUMEROORDINECAL").toString(),
                        v("DATACONSEGNA").toDate(), v("DATAINIZIO").toDate(), v("TOTALEARROTONDATO").toMoney(),
                        v("STATO").toString(), optionalInt(v("NUMEROFATTURA")), v("DATAFATTURA").toDate(),
                        v("COMPENSIGENERATI").toString(), v("FATTURATO").toString(), v("CODICEPREVENTIVO").toString(),
                        v("OMAGGIOCALC").toString()});
    }
    // The sheet is built inside writeSheetAndTell from the rows gathered above, which stay alive
    // for the whole call.
    return app::writeSheetAndTell(m_prompter, [&rows] { return cardListSheet(rows); }, path,
                                  QStringLiteral("ATTENZIONE"));
}

} // namespace versatio::sales

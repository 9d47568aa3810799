// The fee document's print, its mail and the documents list export.
#include "fees/notes/FeesController.h"

#include "app/SheetExport.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "fees/notes/FeeData.h"
#include "fees/notes/FeePrint.h"
#include "reports/Output.h"
#include "reports/Spreadsheet.h"
#include "ui/Prompter.h"

#include <QDir>

namespace versatio::fees {

using db::Dataset;

namespace {

// Reads field f of the dataset's current row as text; f is a Latin-1 field name.
QString text(const Dataset &d, const char *f)
{
    return d.value(QString::fromLatin1(f)).toString();
}

// Same read as text(), but as Money, for the totals carried onto the printed document.
Money amount(const Dataset &d, const char *f)
{
    return d.value(QString::fromLatin1(f)).toMoney();
}

} // namespace

// Builds the printable fee document from the current row of the documents dataset plus every row
// of its line dataset, then runs the fee report with the company data from m_data; with no current
// row an empty Document comes back.
reports::Document FeesController::printDocument()
{
    Dataset &doc = *m_documents;
    if (!hasCurrent(doc))
        return {};
    FeePrintData d;
    d.date = doc.value(QStringLiteral("DATACOMPENSO")).toDate();
    d.number = optionalId(doc.value(QStringLiteral("NUMEROCOMPENSO")));
    d.surname = text(doc, "COGNOME");
    d.name = text(doc, "NOME");
    d.address = text(doc, "INDIRIZZO");
    d.cap = text(doc, "CAP");
    d.city = text(doc, "CITTA");
    d.province = text(doc, "PROV");
    d.country = text(doc, "NAZIONE");
    d.taxCode = text(doc, "CF");
    d.vatNumber = text(doc, "PIVA");
    d.totaleLavori = amount(doc, "TOTALELAVORI");
    d.rivalsa = amount(doc, "RIVALSA");
    d.imponibile = amount(doc, "IMPONIBILE");
    d.aliquotaIva = amount(doc, "ALIQUOTAIVA");
    d.iva = amount(doc, "IVA");
    d.inps = amount(doc, "INPS");
    d.totale = amount(doc, "TOTALE");
    d.vatWording = text(doc, "IVADESC");
    Dataset &rows = *m_documentLines;
    // Lines are read only when their dataset is open; a closed one gives a document with the
    // header and totals but no rows.
    if (rows.isOpen()) {
        // Fetching everything first makes rowCount cover all lines of the document, not only those
        // loaded so far.
        rows.fetchAll();
        for (int r = 0; r < rows.rowCount(); ++r) {
            auto v = [&](const char *f) { return rows.value(r, QString::fromLatin1(f)); };
            d.lines.push_back({v("NUMEROORDINE").toString(), v("DESCRIZIONE").toString(), v("ELEMENTOUM").toString(),
                               v("QUANTITA").toMoney(), v("PREZZO").toMoney(), v("IMPONIBILE").toMoney()});
        }
    }
    return feeDocumentReport(loadFeeCompany(m_data), d).run();
}

// The file name uses the same date and number as the print, so it is empty when no row is current.
QString FeesController::documentFileName() const
{
    const Dataset &doc = *m_documents;
    if (!hasCurrent(doc))
        return {};
    return feeDocumentFileName(doc.value(QStringLiteral("DATACOMPENSO")).toDate(),
                               doc.value(QStringLiteral("NUMEROCOMPENSO")).toInt(),
                               doc.value(QStringLiteral("COGNOM")).toString());
}

bool FeesController::sendDocument(const MailHandOff &mail)
{
    Dataset &doc = *m_documents;
    // A document in edit is refused, so the PDF never carries values that are not yet saved.
    if (isEditing() || !hasCurrent(doc))
        return false;
    // A null number means the document has not been saved: the user is warned and no file is
    // written.
    if (doc.value(QStringLiteral("NUMEROCOMPENSO")).isNull()) {
        m_prompter.warning(QStringLiteral("Salvare il documento prima di inviarlo."), QStringLiteral("Attenzione"));
        return false;
    }
    // The PDF is written into the start folder under documentFileName() before any mail is
    // prepared; a write failure shows the writer's message and stops.
    const QString path = QDir(m_data.startFolder()).filePath(documentFileName());
    QString error;
    if (!reports::writePdf(printDocument(), path, &error)) {
        m_prompter.error(error, QStringLiteral("Attenzione"));
        return false;
    }
    // The owner comes from whichever translator or designer id the row carries, and its kind later
    // picks the mail body.
    const Person owner = documentOwner(optionalId(doc.value(QStringLiteral("IDTRADUTTORE"))),
                                       optionalId(doc.value(QStringLiteral("IDGRAFICO"))));
    QString recipient;
    try {
        if (const auto person = readPerson(*m_tr, owner))
            recipient = person->email.trimmed();
    } catch (const std::exception &) {
        // Without the address the user types it in the mail program.
    }
    // The result is whatever the mail hand-off returns for this recipient, file, subject and body.
    return mail(recipient, path, feeMailSubject(), feeMailBody(owner.kind));
}

bool FeesController::exportList()
{
    Dataset &doc = *m_documents;
    // A closed list has nothing to export, and an edit in progress would put unsaved values into
    // the sheet.
    if (!doc.isOpen() || isEditing())
        return false;
    const QString path = m_prompter.saveFileName(QStringLiteral("Esporta elenco compensi"),
                                                 QDir(m_data.startFolder()).filePath(QStringLiteral("Compensi.xlsx")),
                                                 reports::SpreadsheetExport::fileFilter());
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return false;
    // All rows are fetched so the sheet holds the whole searched list, not just the part loaded so
    // far.
    doc.fetchAll();
    std::vector<FeeListRow> rows;
    for (int r = 0; r < doc.rowCount(); ++r) {
        auto v = [&](const char *f) { return doc.value(r, QString::fromLatin1(f)); };
        rows.push_back({v("NUMFATTSOGG").toString(), v("DATAFATTSOGG").toDate(), v("DATACOMPENSO").toDate(),
                        v("COGNOM").toString(), optionalId(v("NUMEROCOMPENSO")), v("TIPOSOGGETTO").toString(),
                        v("TOTALELAVORI").toMoney(), v("RIVALSA").toMoney(), v("IMPONIBILE").toMoney(),
                        v("IVA").toMoney(), v("INPS").toMoney(), v("TOTALE").toMoney(), v("TIPOCOMPENSO").toString(),
                        v("STATOPAGAMENTO").toString(), v("DATAPAGAMENTO").toDate()});
    }
    // Writing the file and telling the user about success or failure are left to
    // writeSheetAndTell; the sheet itself is built from rows inside its callback.
    return app::writeSheetAndTell(m_prompter, [&rows] { return feeListSheet(rows); }, path,
                                  QStringLiteral("Attenzione"));
}

} // namespace versatio::fees

#include "invoicing/documents/DocumentKind.h"

namespace versatio::invoicing {

DocumentKind invoiceKind()
{
    DocumentKind k;
    k.tipo = QStringLiteral("I");
    k.windowCaption = QStringLiteral("Gestione Fatture");
    k.newTitle = QStringLiteral(" INSERIMENTO NUOVO FATTURA");
    k.editTitle = QStringLiteral(" MODIFICA FATTURA N. ");
    k.dateGroup = QStringLiteral("Data e Numero Fattura");
    k.linesPage = QStringLiteral("Elementi Fattura");
    k.linesGroup = QStringLiteral("Dati Elementi Fattura");
    k.totalCaption = QStringLiteral("TOTALE FATTURA:");
    k.saveGroup = QStringLiteral("Salva Fattura");
    k.saveButton = QStringLiteral("Salva Fattura");
    k.buildsFromJobCards = true;
    k.numberTitle = QStringLiteral("Inserire il numero di Fattura");
    k.noLinesMessage = QStringLiteral("Non \u00E8 stato inserito nessun articolo in fattura!");
    k.noDateMessage = QStringLiteral("Manca la data della fattura!");
    k.staleAccountingDeletes = {
        QStringLiteral("DELETE FROM GIORNALE WHERE CODICEOPERAZIONE = :NUMEROREGISTRAZIONE AND DATAREGISTRAZIONE = "
                       ":DATAREGISTRAZIONE AND TIPO = 'V' AND NUMEROCAUSALE = '100'"),
        QStringLiteral("DELETE FROM REGISTROIVA WHERE NUMPROTOCOLLO = :NUMEROREGISTRAZIONE AND DATAREG = "
                       ":DATAREGISTRAZIONE AND TIPOREGISTRO = 'V' AND REGISTRO = 'NORMALE' AND TIPOMOVIMENTO = "
                       "'FATTURA'"),
    };
    return k;
}

} // namespace versatio::invoicing

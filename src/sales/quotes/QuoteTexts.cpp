/*
 * Fixed Italian texts that a new quote starts with, and the supply text written over FORNITURA for
 * the two kinds of work that have one. The texts are plain strings with \n breaks and a blank line
 * between paragraphs. Only standardSupplyText takes values, splicing the agency name and a mailbox
 * into its sentences.
 */
#include "sales/quotes/QuoteTexts.h"

namespace versatio::sales {

// Written by newQuote into FATTURAZIONE; its two lines are split by a blank line.
QString defaultFatturazione()
{
    return QStringLiteral("Tariffe IVA esclusa.\n\nFine mese data consegna");
}

QString defaultPagamento()
{
    return QStringLiteral("Solite in uso");
}

// Ends with a line break; sendQuote puts it at the top of the mail body, before the greeting.
QString defaultFrasePresentazione()
{
    return QStringLiteral(
        "Come da Vostra richiesta Vi inviamo la nostra migliore offerta per il servizio in oggetto.\n\n"
        "Certi di offrirVi un servizio altamente specializzato ed efficiente, adeguato alle Vostre attuali esigenze "
        "di qualit\u00E0 e riservatezza, restiamo in attesa di una Vs. cortese conferma.\n");
}

QString defaultFornitura()
{
    return QStringLiteral(
        "Servizio di traduzione effettuato da traduttori professionisti madrelingua specializzati coordinati da un "
        "responsabile di commessa.\n\nRevisione, controllo, adeguamento terminologico ed ortografico");
}

// TIPODOC is compared exactly, so any variant in case or spacing falls through to the empty
// result.
QString standardSupplyText(const QString &tipoDoc, const QString &agencyName, const QString &interpretingMailbox,
                           const QString &administrationMailbox)
{
    // Interpreting names the interpreting mailbox for the order and the agency in the cancellation
    // clause; this text has no final line break.
    if (tipoDoc == QLatin1String("INTERPRETARIATO"))
        return QStringLiteral("come da Vostra richiesta, Vi sottoponiamo la nostra offerta per i servizi di "
                              "interpretariato di cui all'oggetto.\n")
               + QStringLiteral("\n")
               + QStringLiteral("Per confermare \u00E8 necessario inviare l'ordine formale o la presente offerta "
                                "controfirmata e timbrata per accettazione entro la data di scadenza dell'offerta "
                                "all'indirizzo mail ")
               + interpretingMailbox + QStringLiteral(".\n") + QStringLiteral("\n")
               + QStringLiteral("Dopo il ricevimento dell'ordine, in caso di disdetta delle giornate, dovr\u00E0 "
                                "essere comunque pagata a ")
               + agencyName + QStringLiteral(" la quota intera.\n") + QStringLiteral("\n")
               + QStringLiteral("Vi ringraziamo per l'opportunit\u00E0 offertaci e, in attesa di un Vs. riscontro, "
                                "vi salutiamo cordialmente");
    // Translation names the administration mailbox and does not use agencyName; this text ends
    // with a line break.
    if (tipoDoc == QLatin1String("TRADUZIONE"))
        return QStringLiteral("come da Vostra richiesta, Vi sottoponiamo la nostra offerta per i servizi di "
                              "traduzione di cui all'oggetto.\n")
               + QStringLiteral("\n")
               + QStringLiteral("La cartella di riferimento \u00E8 di 1500 caratteri spazi inclusi. La traduzione "
                                "sar\u00E0 restituita in formato word via email.\n")
               + QStringLiteral("I nostri traduttori sono di madrelingua nella lingua di arrivo, laureati, esperti "
                                "nel settore.\n")
               + QStringLiteral("\n")
               + QStringLiteral("Per confermare l'ordine si prega di inviare ordine formale oppure la presente "
                                "offerta controfirmata e timbrata per accettazione in formato PDF all'indirizzo mail ")
               + administrationMailbox + QStringLiteral(".\n")
               + QStringLiteral("Dopo il ricevimento dell'ordine, in caso di disdetta del servizio, dovranno essere "
                                "comunque pagate le cartelle gi\u00E0 tradotte, gi\u00E0 consegnate o consegnate "
                                "contestualmente alla disdetta del contratto.\n")
               + QStringLiteral("\n")
               + QStringLiteral("Vi ringraziamo per l'opportunit\u00E0 offertaci e, in attesa di un Vs. riscontro, "
                                "vi salutiamo cordialmente\n");
    // loadStandardTexts still writes this empty string, so FORNITURA is cleared for any other
    // kind.
    return {};
}

} // namespace versatio::sales

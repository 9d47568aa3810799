// The periodic VAT communication: which periods it covers, its figures taken
// from the settlement, the sender's data it refuses, and the file checked
// against the official schema.
#include "accounting/books/VatCommunication.h"
#include "reports/XmlSchema.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace versatio;
using namespace versatio::accounting;

namespace {

Money m(const char *t)
{
    // Amounts are written with a decimal comma, as in the expected figures below.
    return Money::parse(t);
}

VatCommunicationSender sender()
{
    // The first two fields carry the same number and the other two are empty; each refusal case
    // changes single fields of a fresh copy.
    return {QStringLiteral("01234567897"), QStringLiteral("01234567897"), QString(), QString()};
}

// The settlement of the rules' example: sales VAT 1000.00, deferred VAT paid
// 100.00, purchases 1500.00, previous debt 200.00.
VatSettlementData exampleSettlement()
{
    VatSettlementData d;
    d.lines = {{"22", "IMPONIBILE 22%", "V", "N", Percent(22), m("4545,45"), m("1000,00")},
               {"22", "IMPONIBILE 22%", "V", "P", Percent(22), m("454,55"), m("100,00")},
               {"22", "IMPONIBILE 22%", "A", "N", Percent(22), m("6818,18"), m("1500,00")},
               {"ES10", "ESENTE", "V", "N", Percent(), m("300,00"), Money()}};
    d.receipts.imponibile = m("100,00");
    d.sums.salesVat = m("1000,00");
    d.sums.deferredPaid = m("100,00");
    d.sums.purchaseVat = m("1500,00");
    d.sums.previousSide = VatSide::Debit;
    d.sums.previousAmount = m("200,00");
    // The result is computed from the same sums, so the figures can read both.
    d.result = settle(d.sums);
    return d;
}

QString valueOf(const QByteArray &xml, const QString &element)
{
    // Captures the text of the first iv:-prefixed element with that name; an absent element also
    // yields an empty string.
    return QRegularExpression(QStringLiteral("<iv:%1>([^<]*)</iv:%1>").arg(element)).match(QString::fromUtf8(xml)).captured(1);
}

} // namespace

TEST(VatCommunication, OnlyACalendarMonthOrQuarter)
{
    // Month 0 marks a quarter and quarter 0 a month; -1 means the period must be refused. Refused
    // cases cross quarters, start on day 2, end on day 30, span half a year or cross the year;
    // February 2024 ends on the 29th.
    const struct {
        QDate from, to;
        int month, quarter;
    } cases[] = {
        {QDate(2025, 1, 1), QDate(2025, 3, 31), 0, 1},   {QDate(2025, 10, 1), QDate(2025, 12, 31), 0, 4},
        {QDate(2024, 2, 1), QDate(2024, 2, 29), 2, 0},   {QDate(2025, 2, 1), QDate(2025, 4, 30), -1, -1},
        {QDate(2025, 1, 2), QDate(2025, 3, 31), -1, -1}, {QDate(2025, 1, 1), QDate(2025, 3, 30), -1, -1},
        {QDate(2025, 1, 1), QDate(2025, 6, 30), -1, -1}, {QDate(2024, 12, 1), QDate(2025, 2, 28), -1, -1},
    };
    for (const auto &c : cases) {
        const std::optional<CommunicationPeriod> p = communicationPeriod({c.from, c.to});
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " " + c.to.toString(Qt::ISODate).toStdString());
        if (c.month < 0) {
            EXPECT_FALSE(p);
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_EQ(p->year, c.from.year());
        EXPECT_EQ(p->month, c.month);
        EXPECT_EQ(p->quarter, c.quarter);
    }
}

TEST(VatCommunication, FiguresAreTheSettlementsAndTheFileIsValid)
{
    const VatSettlementData d = exampleSettlement();
    // Active operations are 4545.45 + 300.00 from the sales lines plus 100.00 of receipts, giving
    // 4945.45, while the 454.55 of the deferred payment line is left out.
    const VatCommunicationFigures f = communicationFigures(d);
    // Issued operations: the sales register without the payments of deferred
    // VAT, plus the receipts.
    EXPECT_EQ(f.operazioniAttive, m("4945,45"));
    EXPECT_EQ(f.operazioniPassive, m("6818,18"));
    // Worked: due VAT 1000.00 + 100.00 deferred paid = 1100.00; against 1500.00 deducted that is a
    // 400.00 credit, and after the 200.00 previous debt 200.00 remains in credit, so nothing is to
    // be paid.
    EXPECT_EQ(f.ivaEsigibile, m("1100,00"));
    EXPECT_EQ(f.ivaDetratta, m("1500,00"));
    EXPECT_EQ(f.ivaCredito, m("400,00"));
    EXPECT_EQ(f.ivaDovuta, Money());
    EXPECT_EQ(f.debitoPrecedente, m("200,00"));
    EXPECT_EQ(f.importoACredito, m("200,00"));
    EXPECT_EQ(f.importoDaVersare, Money());

    // The period is year, month, quarter: month 0 and quarter 1 mean the first quarter.
    const QByteArray xml = vatCommunicationXml({2025, 0, 1}, sender(), f);
    // An empty problem list means the file passed the schema check; the XML is printed on failure.
    EXPECT_EQ(reports::schemaProblems(xml, reports::XmlSchema::VatCommunication), QStringList()) << xml.toStdString();
    EXPECT_EQ(valueOf(xml, QStringLiteral("Trimestre")), QStringLiteral("1"));
    EXPECT_EQ(valueOf(xml, QStringLiteral("IvaEsigibile")), QStringLiteral("1100,00"));
    EXPECT_EQ(valueOf(xml, QStringLiteral("IvaCredito")), QStringLiteral("400,00"));
    EXPECT_EQ(valueOf(xml, QStringLiteral("DebitoPrecedente")), QStringLiteral("200,00"));
    EXPECT_EQ(valueOf(xml, QStringLiteral("ImportoACredito")), QStringLiteral("200,00"));
    // A zero amount comes out as an empty value, whether the element is empty or absent.
    EXPECT_EQ(valueOf(xml, QStringLiteral("IvaDovuta")), QString());
    // The name is built from the sender's number and a year-and-quarter code.
    EXPECT_EQ(vatCommunicationFileName({2025, 0, 1}, sender()), QStringLiteral("IT01234567897_LI_25T01.xml"));

    // A month with a debt, signed by the legal representative.
    VatCommunicationSender signer = sender();
    signer.cfDichiarante = QStringLiteral("RSSMRA70A01A944X");
    signer.codiceCarica = QStringLiteral("1");
    VatCommunicationFigures debt;
    debt.operazioniAttive = m("-50,00");   // a month of credit notes only
    debt.ivaEsigibile = m("10,00");
    debt.ivaDovuta = m("10,00");
    debt.importoDaVersare = m("10,00");
    // A month period, February, with the quarter set to 0.
    const QByteArray month = vatCommunicationXml({2025, 2, 0}, signer, debt);
    EXPECT_EQ(reports::schemaProblems(month, reports::XmlSchema::VatCommunication), QStringList()) << month.toStdString();
    EXPECT_EQ(valueOf(month, QStringLiteral("Mese")), QStringLiteral("2"));
    EXPECT_EQ(valueOf(month, QStringLiteral("TotaleOperazioniAttive")), QStringLiteral("-50,00"));
    EXPECT_EQ(valueOf(month, QStringLiteral("CFDichiarante")), QStringLiteral("RSSMRA70A01A944X"));
    EXPECT_EQ(valueOf(month, QStringLiteral("ImportoDaVersare")), QStringLiteral("10,00"));
}

TEST(VatCommunication, RefusedWithTheDataToPutRight)
{
    const struct {
        std::function<void(VatCommunicationSender &)> spoil;
        QString message;
    } cases[] = {
        {[](VatCommunicationSender &s) { s.partitaIva.clear(); }, QStringLiteral("Manca la partita IVA dell'agenzia (Impostazioni)")},
        {[](VatCommunicationSender &s) { s.partitaIva = QStringLiteral("91234567890"); },
         QStringLiteral("Partita IVA dell'agenzia non valida: \"91234567890\"")},
        {[](VatCommunicationSender &s) { s.cfDichiarante = QStringLiteral("RSSMRA70"); s.codiceCarica = "1"; },
         QStringLiteral("Codice fiscale del dichiarante non valido: \"RSSMRA70\"")},
        {[](VatCommunicationSender &s) { s.cfDichiarante = QStringLiteral("RSSMRA70A01A944X"); },
         QStringLiteral("Manca il codice carica del dichiarante (Impostazioni)")},
        {[](VatCommunicationSender &s) { s.cfDichiarante = QStringLiteral("RSSMRA70A01A944X"); s.codiceCarica = "10"; },
         QStringLiteral("Codice carica del dichiarante non valido: \"10\"")},
    };
    // Each spoil starts from a fresh sender, so exactly one message, the one for that change, is
    // expected.
    for (const auto &c : cases) {
        VatCommunicationSender s = sender();
        c.spoil(s);
        EXPECT_EQ(vatCommunicationProblems(CommunicationPeriod{2025, 0, 1}, s), QStringList({c.message}));
    }
    // A period that is neither a month nor a quarter reaches this check as nullopt.
    EXPECT_EQ(vatCommunicationProblems(std::nullopt, sender()),
              QStringList({QStringLiteral("Il periodo deve essere un mese o un trimestre solare (per esempio dal "
                                          "01/01/2024 al 31/03/2024)")}));
}

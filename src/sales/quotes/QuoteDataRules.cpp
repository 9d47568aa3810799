/*
 * Binds the quote rules to the data module's shared header dataset "Preventivi" and line dataset
 * "PrevProd", so they run whichever window edits the quote. of() finds or creates the single
 * QuoteDataRules child of a TData, and only a newly created instance installs its calculated
 * fields and handlers. Changes to header inputs, line saves and line deletions all lead to
 * recalculateQuote. That method reads every line, passes the header inputs and lines to
 * QuoteRules, and writes the totals back into the header. Line edits also refresh the line's cost
 * text and layout total, while loadRateIntoLine fills the current line from a picked rate.
 */
#include "sales/quotes/QuoteDataRules.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "sales/quotes/RtfText.h"

#include <optional>

namespace versatio::sales {

namespace {

using db::Dataset;
using db::Value;

// A null column becomes nullopt rather than 0, so quoteCode can tell a missing customer or
// progressive number from a zero one.
std::optional<qint64> optionalInt(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

// An empty optional is written as a null Value, not as zero.
Value moneyOrNull(const std::optional<Money> &m)
{
    return m ? Value(*m) : Value();
}

} // namespace

// The lookup is by object name among direct children only, so repeated calls return the same
// instance and never install the handlers twice.
QuoteDataRules &QuoteDataRules::of(app::TData &data)
{
    if (auto *existing = data.findChild<QuoteDataRules *>(QStringLiteral("QuoteDataRules"),
                                                          Qt::FindDirectChildrenOnly))
        return *existing;
    // Parenting to `data` hands the instance's lifetime to the data module.
    auto *r = new QuoteDataRules(data, &data);
    r->setObjectName(QStringLiteral("QuoteDataRules"));
    r->install();
    return *r;
}

QuoteDataRules::QuoteDataRules(app::TData &data, QObject *parent)
    : QObject(parent), m_header(data.dataset(QStringLiteral("Preventivi"))),
      m_lines(data.dataset(QStringLiteral("PrevProd")))
{
}

// Copies one row into a QuoteLine by column name. Nothing is validated, and RIGA is narrowed to
// int.
QuoteLine QuoteDataRules::lineAt(const Dataset &l, int row)
{
    QuoteLine q;
    q.riga = static_cast<int>(l.value(row, QStringLiteral("RIGA")).toInt());
    q.tipo = l.value(row, QStringLiteral("TIPO")).toString();
    q.descTariffa = l.value(row, QStringLiteral("DESCTARIFFA")).toString();
    q.tipoTariffa = l.value(row, QStringLiteral("TIPOTARIFFA")).toString();
    q.descTipoTariffa = l.value(row, QStringLiteral("DESCTIPOTARIFFA")).toString();
    q.tariffa = l.value(row, QStringLiteral("TARIFFA")).toMoney();
    q.quantita = l.value(row, QStringLiteral("QUANTITA")).toMoney();
    q.elementoTariffa = l.value(row, QStringLiteral("ELEMENTOTARIFFA")).toString();
    q.fraseImpaginazione = l.value(row, QStringLiteral("FRASEIMPAGINAZIONE")).toString();
    q.descImpaginazione = l.value(row, QStringLiteral("DESCIMPAGINAZIONE")).toString();
    q.costoImpaginazione = l.value(row, QStringLiteral("COSTOIMPAGINAZIONE")).toMoney();
    q.quantitaImpaginazione = l.value(row, QStringLiteral("QUANTITAIMPAGINAZIONE")).toMoney();
    q.totaleImpaginazione = l.value(row, QStringLiteral("TOTALEIMPAGINAZIONE")).toMoney();
    q.riferimentoDoc = l.value(row, QStringLiteral("RIFERIMENTODOC")).toString();
    return q;
}

QString QuoteDataRules::quoteCodeOf(const Dataset &h, int row)
{
    // The code is built from the creator's initials, customer id, numeric code and progressive
    // number. Null ids reach QuoteRules as nullopt.
    return QuoteRules::quoteCode(h.value(row, QStringLiteral("SIGLACREATORE")).toString(),
                                 optionalInt(h.value(row, QStringLiteral("IDCLIENTE"))),
                                 h.value(row, QStringLiteral("CODICENUMERICO")).toString(),
                                 optionalInt(h.value(row, QStringLiteral("PROGRESSIVO"))));
}

void QuoteDataRules::install()
{
    // Computed values of a header row.
    m_header.addCalculatedField(QStringLiteral("CODICEPREVCALC"),
                                [](const Dataset &h, int row) { return Value(quoteCodeOf(h, row)); });
    // Discounted works total, e.g. TOTALELAVORI 1000.00 − TOTALESCONTOLAVORI 100.00 = 900.00.
    m_header.addCalculatedField(QStringLiteral("LAVORISCONTATI"), [](const Dataset &h, int row) {
        return Value(h.value(row, QStringLiteral("TOTALELAVORI")).toMoney()
                     - h.value(row, QStringLiteral("TOTALESCONTOLAVORI")).toMoney());
    });
    // The same subtraction for the DTP total and the overall discount amount.
    m_header.addCalculatedField(QStringLiteral("LAVORIDTPSCONTATI"), [](const Dataset &h, int row) {
        return Value(h.value(row, QStringLiteral("TOTALELAVORIDTP")).toMoney()
                     - h.value(row, QStringLiteral("TOTALESCONTOTOTALE")).toMoney());
    });
    m_header.addCalculatedField(QStringLiteral("DESCCONSEGNACALC"), [](const Dataset &h, int row) {
        // Keeps only the first 250 characters of the delivery description.
        return Value(h.value(row, QStringLiteral("DESCRIZIONECONSEGNA")).toString().left(250));
    });

    // Each of these header fields is an input to the totals, so editing any of them recalculates
    // the quote while the header is editing.
    for (const char *f : {"SCONTOLAVORI", "SCONTOTOTALE", "URGENZA", "PERCENTUALEURGENZA", "QTAASSEVERAZIONE",
                          "PUASSEVERAZIONE", "TOTALESPEDIZIONE"})
        m_header.onFieldChange(QString::fromLatin1(f), [this](Dataset &) { recalculateQuote(); });

    m_lines.setCachedUpdates(true);
    // The cost text is rebuilt from the current row as it stands after the change, so it follows
    // the new caption, rate or quantity.
    for (const char *f : {"DESCTARIFFA", "TARIFFA", "QUANTITA"})
        m_lines.onFieldChange(QString::fromLatin1(f), [](Dataset &l) {
            // Stored as text in the column's character set; the document itself is
            // the Windows-1252 RTF the rules write.
            l.setValue(QStringLiteral("COSTI"),
                       fromWindows1252(QuoteRules::describeLineCost(lineAt(l, l.currentRow()))));
        });
    for (const char *f : {"COSTOIMPAGINAZIONE", "QUANTITAIMPAGINAZIONE"})
        m_lines.onFieldChange(QString::fromLatin1(f), [](Dataset &l) {
            // The layout total is recomputed from quantity and unit cost whenever either of them
            // changes.
            l.setValue(QStringLiteral("TOTALEIMPAGINAZIONE"),
                       QuoteRules::computeLineLayout(l.value(QStringLiteral("QUANTITAIMPAGINAZIONE")).toMoney(),
                                                     l.value(QStringLiteral("COSTOIMPAGINAZIONE")).toMoney()));
        });

    m_lines.onNewRecord([this](Dataset &l) {
        std::vector<QuoteLine> existing;
        // The new row is the current one and is skipped, so newLine sees only the lines already
        // present when choosing the next number, type and document reference.
        for (int r = 0; r < l.rowCount(); ++r)
            if (r != l.currentRow())
                existing.push_back(lineAt(l, r));
        const QuoteLine n = m_rules.newLine(existing);
        // Links the new line to the header's current quote id.
        l.setValue(QStringLiteral("IDPREVENTIVO"), m_header.value(QStringLiteral("IDPREVENTIVO")));
        l.setValue(QStringLiteral("RIGA"), n.riga);
        l.setValue(QStringLiteral("TIPO"), n.tipo);
        l.setValue(QStringLiteral("RIFERIMENTODOC"), n.riferimentoDoc);
    });
    m_lines.beforePost([this](Dataset &l) {
        // When the header is not being edited, the line is saved without touching the header's
        // layout fields.
        if (!m_header.isEditing())
            return;
        // The single-layout values derived from the saved line are copied to the header. Absent
        // cost and quantity are stored as null.
        const SingleLayout s = QuoteRules::beforeLineSaved(lineAt(l, l.currentRow()));
        m_header.setValue(QStringLiteral("FRASEIMPAGINAZIONE"), s.fraseImpaginazione);
        m_header.setValue(QStringLiteral("DESCIMPAGINAZIONE"), s.descImpaginazione);
        m_header.setValue(QStringLiteral("COSTOIMPAGINAZIONE"), moneyOrNull(s.costoImpaginazione));
        m_header.setValue(QStringLiteral("QUANTITAIMPAGINAZIONE"), moneyOrNull(s.quantitaImpaginazione));
    });
    // The rules see the saved line first, then the totals are rebuilt from all lines.
    m_lines.afterPost([this](Dataset &l) {
        m_rules.afterLineSaved(lineAt(l, l.currentRow()));
        recalculateQuote();
    });
    // A deleted line changes the totals, so they are recomputed from the remaining rows.
    m_lines.afterDelete([this](Dataset &) { recalculateQuote(); });
}

void QuoteDataRules::recalculateQuote()
{
    // Does nothing unless the header is editing and the lines are open. The totals are then simply
    // left as they were.
    if (!m_header.isEditing() || !m_lines.isOpen())
        return;
    std::vector<QuoteLine> lines;
    // Fetches every line so that rowCount covers the whole quote, not only the rows fetched so
    // far.
    m_lines.fetchAll();
    for (int r = 0; r < m_lines.rowCount(); ++r)
        lines.push_back(lineAt(m_lines, r));
    QuoteTotalsInput in;
    in.scontoLavori = m_header.value(QStringLiteral("SCONTOLAVORI")).toMoney();
    in.scontoTotale = m_header.value(QStringLiteral("SCONTOTOTALE")).toMoney();
    // Urgency counts only when the field is exactly "SI".
    in.urgenza = m_header.value(QStringLiteral("URGENZA")).toString() == QLatin1String("SI");
    in.percentualeUrgenza = m_header.value(QStringLiteral("PERCENTUALEURGENZA")).toMoney();
    in.qtaAsseverazione = m_header.value(QStringLiteral("QTAASSEVERAZIONE")).toMoney();
    in.puAsseverazione = m_header.value(QStringLiteral("PUASSEVERAZIONE")).toMoney();
    in.totaleSpedizione = m_header.value(QStringLiteral("TOTALESPEDIZIONE")).toMoney();
    // The stored urgency value is an input too. It is written back only when urgency is on, so a
    // quote without urgency keeps its stored VALOREURGENZA.
    in.valoreUrgenza = m_header.value(QStringLiteral("VALOREURGENZA")).toMoney();
    const QuoteTotals t = QuoteRules::recalculateQuote(in, lines);

    // The discount percentages are inputs and are also written back, taking whatever values the
    // rules return.
    const std::pair<const char *, Money> out[] = {
        {"TOTALELAVORI", t.totaleLavori},
        {"TOTALEIMPAGINAZIONE", t.totaleImpaginazione},
        {"TOTALELAVORIDTP", t.totaleLavoriDtp},
        {"SCONTOLAVORI", t.scontoLavori},
        {"SCONTOTOTALE", t.scontoTotale},
        {"TOTALESCONTOLAVORI", t.totaleScontoLavori},
        {"TOTALESCONTOTOTALE", t.totaleScontoTotale},
        {"TOTALEASSEVERAZIONE", t.totaleAsseverazione},
        {"TOTALE", t.totale},
        {"ARROTONDAMENTO", t.arrotondamento},
    };
    for (const auto &[field, amount] : out)
        m_header.setValue(QString::fromLatin1(field), amount);
    if (in.urgenza)
        m_header.setValue(QStringLiteral("VALOREURGENZA"), t.valoreUrgenza);
}

bool QuoteDataRules::loadRateIntoLine(const QuoteRatePick &rate)
{
    try {
        // With no line in edit, a new one is appended; this runs the new-record handler, which
        // numbers the line.
        if (!m_lines.isEditing())
            m_lines.append();
        QuoteLine line = lineAt(m_lines, m_lines.currentRow());
        const bool priced = QuoteRules::loadRateIntoLine(rate, line);
        m_lines.setValue(QStringLiteral("DESCTARIFFA"), line.descTariffa);
        // Rate type fields are written only when the picked rate has a type. The quantity is set
        // only for a minimum charge, whose quantity comes from the rate.
        if (!line.tipoTariffa.isEmpty()) {
            m_lines.setValue(QStringLiteral("TIPOTARIFFA"), line.tipoTariffa);
            m_lines.setValue(QStringLiteral("DESCTIPOTARIFFA"), line.descTipoTariffa);
            m_lines.setValue(QStringLiteral("ELEMENTOTARIFFA"), line.elementoTariffa);
            if (line.tipoTariffa == QLatin1String("COMPETENZAMINIMA"))
                m_lines.setValue(QStringLiteral("QUANTITA"), line.quantita);
        }
        // The price is written only when the rules priced the line; otherwise the line keeps its
        // old TARIFFA.
        if (priced)
            m_lines.setValue(QStringLiteral("TARIFFA"), line.tariffa);
        // The cost description follows the rate caption too.
        m_lines.setValue(QStringLiteral("COSTI"),
                         fromWindows1252(QuoteRules::describeLineCost(lineAt(m_lines, m_lines.currentRow()))));
        return priced;
    } catch (const std::exception &) {
        return false;  // the line stays as far as it was filled
    }
}

} // namespace versatio::sales

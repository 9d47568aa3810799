/*
 * Turns the criteria group's input into a search: it checks the dates and the customer, reads the
 * months on the "SchedeTR" transaction and keeps them with their totals texts and a description of
 * the criteria, then emits resultChanged so the window redraws. Each search starts by clearing the
 * result, so a stopped or failed search leaves an empty chart; the totals texts change only on
 * success. The kept months, totals and description feed report(). savePdf writes that report to a
 * file, while savePng writes the image it is given; both go through saveChart for the file dialog
 * and the closing message.
 */
#include "statistics/turnover/StatisticheController.h"

#include "app/TData.h"
#include "core/Dates.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/Output.h"
#include "statistics/turnover/StatisticsPrint.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

namespace versatio::statistics {

namespace {

const QString kAttenzione = QStringLiteral("Attenzione");

} // namespace

StatisticheController::StatisticheController(app::TData &data, ui::Prompter &prompter, StatisticsView view)
    : m_data(data), m_prompter(prompter), m_view(std::move(view))
{
}

StatisticheController::~StatisticheController() = default;

void StatisticheController::clearResult()
{
    m_hasResult = false;
    m_months.clear();
    emit resultChanged();
}

bool StatisticheController::readDates(const StatisticsInput &input, StatisticsCriteria &criteria)
{
    // Each refusal warns, moves focus to the named field when the window gave a focus callback,
    // and yields false so the caller can return it directly.
    const auto refuse = [this](const QString &text, const QString &field) {
        m_prompter.warning(text, kAttenzione);
        if (m_view.focusField)
            m_view.focusField(field);
        return false;
    };
    if (isUntypedDate(input.dataIniziale))
        return refuse(QStringLiteral("Inserire almeno una data!"), QStringLiteral("DataIniziale"));
    criteria.dal = parseItalianDate(input.dataIniziale);
    if (!criteria.dal)
        return refuse(QStringLiteral("La data iniziale non è valida: \"%1\" (scrivere gg/mm/aa)").arg(input.dataIniziale),
                      QStringLiteral("DataIniziale"));
    // The end date is optional: left untyped, criteria.al stays empty and describe() words the
    // result as a single day.
    if (!isUntypedDate(input.dataFinale)) {
        criteria.al = parseItalianDate(input.dataFinale);
        if (!criteria.al)
            return refuse(QStringLiteral("La data finale non è valida: \"%1\" (scrivere gg/mm/aa)").arg(input.dataFinale),
                          QStringLiteral("DataFinale"));
    }
    return true;
}

bool StatisticheController::search(const StatisticsInput &input)
{
    // Clearing first means every early return below leaves hasResult false and the months empty,
    // while m_totals keeps its previous texts.
    clearResult();
    StatisticsCriteria criteria;
    if (input.byDates && !readDates(input, criteria))
        return false;
    if (input.byCustomer) {
        // A ticked customer box with no key chosen is refused rather than read as every customer.
        if (!input.idCliente) {
            m_prompter.warning(QStringLiteral("Scegliere il cliente dall'elenco!"), kAttenzione);
            if (m_view.focusField)
                m_view.focusField(QStringLiteral("Cliente"));
            return false;
        }
        criteria.idCliente = input.idCliente;
    }
    if (!criteria.any())
        return false;   // nothing ticked: the chart stays empty, the totals as they were
    try {
        db::Transaction &tr = m_data.transaction(QStringLiteral("SchedeTR"));
        m_months = readStatistics(tr, criteria);
        // describe() sits inside the try because it reads the customer's name from the database,
        // so its failure is reported like a failed read.
        m_criteriaText = describe(criteria);
    } catch (const std::exception &e) {
        // If describe() threw, m_months already holds the new months; clearing them keeps the
        // result empty on failure.
        m_months.clear();
        m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
        emit resultChanged();
        return false;
    }
    m_hasResult = true;
    // The totals are formatted once here, so the window and the print show the same texts.
    m_totals = totalsTexts(totalsOf(m_months));
    emit resultChanged();
    return true;
}

QString StatisticheController::customerName(std::int64_t idCliente) const
{
    db::Statement st(m_data.transaction(QStringLiteral("ClientiTR")),
                     QStringLiteral("SELECT RAGIONE, NOME FROM CLIENTI WHERE IDCLIENTE = :IDCLIENTE"));
    st.bind(QStringLiteral("IDCLIENTE"), idCliente);
    st.execute();
    // An unknown key falls back to the number itself: key 42 with no row is described as "Cliente:
    // 42".
    if (!st.next())
        return QString::number(idCliente);
    // Trimming drops the trailing space when NOME is empty, leaving just the RAGIONE.
    const QString name = (st.value(0).toString() + QLatin1Char(' ') + st.value(1).toString()).trimmed();
    st.closeCursor();
    return name;
}

QString StatisticheController::describe(const StatisticsCriteria &c) const
{
    QStringList parts;
    // Both dates give "Dal <start> al <end>", the start alone gives "Il giorno <start>", and no
    // start date gives no date part; the parts are joined with a middle dot.
    if (c.dal && c.al)
        parts << QStringLiteral("Dal %1 al %2").arg(formatDate(*c.dal), formatDate(*c.al));
    else if (c.dal)
        parts << QStringLiteral("Il giorno %1").arg(formatDate(*c.dal));
    if (c.idCliente) {
        parts << QStringLiteral("Cliente: %1").arg(customerName(*c.idCliente));
    }
    return parts.join(QStringLiteral(" · "));
}

reports::Report StatisticheController::report(const QImage &chart) const
{
    QString company;
    // The company name only decorates the heading, so a failed read is swallowed and the report
    // goes out with an empty company.
    try {
        db::Statement st(m_data.transaction(QStringLiteral("PrivatoTR")), QStringLiteral("SELECT RAGIONE FROM PRIVATO"));
        company = st.scalar().toString();
        st.closeCursor();
    } catch (const std::exception &) {
        // The heading goes without the company's name.
    }
    return statisticsReport({company, m_criteriaText, chart, m_months, m_totals});
}

bool StatisticheController::saveChart(const QString &caption, const QString &name, const QString &filter,
                                      const std::function<bool(const QString &path)> &write)
{
    // The suffix includes the dot: "Statistiche.png" gives ".png".
    const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('.')));
    QString path = m_prompter.saveFileName(caption, QDir(m_data.startFolder()).filePath(name), filter);
    if (path.isEmpty())
        return false;
    // The check ignores case, so "grafico.PNG" is kept as typed while "grafico" becomes
    // "grafico.png".
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    if (!write(path)) {
        m_prompter.error(QStringLiteral("Impossibile scrivere il file %1").arg(QDir::toNativeSeparators(path)), caption);
        return false;
    }
    m_prompter.information(QStringLiteral("Grafico salvato in %1").arg(QDir::toNativeSeparators(path)),
                           QStringLiteral("Operazione eseguita"));
    return true;
}

bool StatisticheController::savePng(const QImage &chart)
{
    return saveChart(QStringLiteral("Salva grafico PNG"), QStringLiteral("Statistiche.png"),
                     QStringLiteral("Immagini PNG (*.png)"), [&chart](const QString &path) {
                         // Written beside the target and renamed at the end: a failure leaves no half-written file.
                         QSaveFile file(path);
                         // Each step short-circuits: if opening or saving fails, commit is never
                         // reached and QSaveFile discards its temporary file.
                         return file.open(QIODevice::WriteOnly) && chart.save(&file, "PNG") && file.commit();
                     });
}

bool StatisticheController::savePdf(const QImage &chart)
{
    return saveChart(QStringLiteral("Salva grafico PDF"), QStringLiteral("Statistiche.pdf"),
                     QStringLiteral("Documenti PDF (*.pdf)"), [this, &chart](const QString &path) {
                         // The report is laid out fully before any file is touched.
                         const reports::Document doc = report(chart).run();
                         // Written beside the target and renamed at the end: a failure leaves no half-written file.
                         const QFileInfo target(path);
                         // For a target "Statistiche.pdf" the partial file is
                         // ".Statistiche.pdf.part" in the same folder, so the final rename stays
                         // within one directory.
                         const QString partial =
                             target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".part"));
                         std::error_code renamed;
                         // The comma expression runs the rename and then tests its error code;
                         // this overload reports failure through the code rather than by throwing.
                         if (reports::writePdf(doc, partial)
                             && (std::filesystem::rename(partial.toStdString(), path.toStdString(), renamed), !renamed))
                             return true;
                         // After a failed write or rename the partial file is removed, and
                         // whatever was at the target stays untouched.
                         QFile::remove(partial);
                         return false;
                     });
}

} // namespace versatio::statistics

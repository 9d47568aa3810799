/*
 * Generates fee lines from the job cards window's searched cards, and shows each card's fee lines
 * on its summary page. generateFromJobCards runs a fixed sequence: the edit check, the filter
 * refusal, the confirmation, the date, the card ids, the generation and the count message. It
 * stops with no result at the first step that fails. lendFeeCommandsToJobCards gives the job cards
 * module two callbacks: one ties generation to a date dialog and a progress dialog made on first
 * use, the other builds the card's read-only fee grid.
 */
#include "fees/notes/JobCardFees.h"

#include "app/TData.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "fees/notes/FeeDatasets.h"
#include "fees/notes/FeeGrids.h"
#include "fees/notes/TDataCompensoForm.h"
#include "sales/jobcards/JobCardFeeCommands.h"
#include "sales/jobcards/JobCardsController.h"
#include "ui/Prompter.h"

#include <QProgressDialog>
#include <QTableView>

namespace versatio::fees {

using db::Dataset;

std::optional<GenerationResult> generateFromJobCards(sales::JobCardsController &jobCards, PersonKind kind,
                                                     const GenerationDialogs &dialogs)
{
    ui::Prompter &prompter = jobCards.prompter();
    if (!jobCards.mayClose())
        return std::nullopt; // a card in edit: saved or cancelled first
    const sales::JobCardCriteria &criteria = jobCards.lastCriteria();
    // generationRefusal judges the kind against the last search criteria; when it returns a
    // message, generation is not allowed for that search and the message is shown as is.
    if (const auto refusal = generationRefusal(kind, criteria)) {
        prompter.warning(*refusal, QStringLiteral("Attenzione"));
        return std::nullopt;
    }
    if (!prompter.question(QStringLiteral("Generare i compensi?"), QStringLiteral("Generare?")))
        return std::nullopt;
    // Without an askDate callback, or when it returns nothing or an invalid date, generation stops
    // without a message.
    const std::optional<QDate> date = dialogs.askDate ? dialogs.askDate() : std::nullopt;
    if (!date || !date->isValid())
        return std::nullopt;
    GenerationRequest request;
    request.kind = kind;
    // The end is derived from the same criteria that passed the refusal check above.
    request.end = generationEnd(kind, criteria);
    request.date = *date;
    GenerationResult result;
    try {
        Dataset &cards = jobCards.cards();
        // Every row of the searched cards is fetched so all their ids go into the request; a
        // closed dataset sends an empty id list.
        if (cards.isOpen()) {
            cards.fetchAll();
            for (int r = 0; r < cards.rowCount(); ++r)
                request.cardIds.push_back(cards.value(r, QStringLiteral("IDSCHEDA")).toInt());
        }
        result = generateFeeLines(jobCards.data().database(), request, dialogs.progress);
    } catch (const db::DatabaseError &e) {
        prompter.error(e.message(), QStringLiteral("Errore"));
        return std::nullopt;
    } catch (const std::exception &e) {
        prompter.error(QString::fromUtf8(e.what()), QStringLiteral("Errore"));
        return std::nullopt;
    }
    // For example, 12 written and 3 already there shows both numbers in one message; the same
    // counts are returned to the caller.
    prompter.information(QStringLiteral("Note compenso scritte: %1.\nCosti che avevano già la loro nota (non ripetute): %2.")
                             .arg(result.written)
                             .arg(result.alreadyThere),
                         QStringLiteral("Generazione compensi"));
    return result;
}

namespace {

// The grid owns its list, which follows the card and is read again each time
// the summary page shows it (lines may have been generated meanwhile).
class CardFeeLines : public QTableView {
public:
    // The list is read through the SchedeTR transaction and limited to the current card's IDSCHEDA
    // through the master link set in the body.
    CardFeeLines(sales::JobCardsController &jobCards, QWidget *parent)
        : QTableView(parent),
          m_lines(makeFeeLineList(jobCards.data().transaction(QStringLiteral("SchedeTR")), QStringLiteral("NoteCompensi"),
                                  QStringLiteral("NC.IDSCHEDA = :IDSCHEDA"),
                                  QStringLiteral("NC.IDTRADUTTORE, NC.IDGRAFICO, NC.IDNOTA")))
    {
        m_lines->setMaster(&jobCards.cards(), {{QStringLiteral("IDSCHEDA"), QStringLiteral("IDSCHEDA")}});
        m_lines->open();
        setupFeeGrid(this, new ui::DatasetModel(*m_lines, cardFeeLineColumns(), this));
    }
    ~CardFeeLines() override
    {
        // The model refers to *m_lines, which is destroyed only after this body, so the model is
        // removed first; the master link is cut so the cards dataset stops driving a dataset that
        // is about to go.
        setModel(nullptr);
        m_lines->setMaster(nullptr, {});
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QTableView::showEvent(event);
        // A failed refresh is swallowed so showing the page never lets an exception out of a Qt
        // event handler.
        try {
            if (m_lines->isOpen())
                m_lines->refresh();
        } catch (const std::exception &) {
            // The list keeps what it showed.
        }
    }

private:
    std::unique_ptr<Dataset> m_lines;
};

} // namespace

QWidget *cardFeeLinesView(sales::JobCardsController &jobCards, QWidget *parent)
{
    return new CardFeeLines(jobCards, parent);
}

void lendFeeCommandsToJobCards()
{
    sales::JobCardFeeCommands commands;
    commands.generate = [](sales::JobCardsController &jobCards, sales::CostKind kind, QWidget *parent) {
        // Made at the first step of the work, so it never shows over the question.
        std::unique_ptr<QProgressDialog> progress;
        GenerationDialogs dialogs;
        dialogs.askDate = [parent] { return TDataCompensoForm::ask(parent); };
        // The callback holds progress by reference, which stays valid because generateFromJobCards
        // runs to its end inside this lambda; the dialog's range is fixed from total at the first
        // call.
        dialogs.progress = [&progress, parent](int done, int total) {
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(QStringLiteral("Generazione delle note compenso..."),
                                                             QString(), 0, total, parent);
                progress->setWindowTitle(QStringLiteral("Generazione compensi"));
                progress->setWindowModality(Qt::WindowModal);
                progress->setMinimumDuration(400);
            }
            progress->setValue(done);
        };
        // Translator costs map to translators and every other cost kind to designers; the returned
        // counts are not used here.
        generateFromJobCards(jobCards, kind == sales::CostKind::Translator ? PersonKind::Translator : PersonKind::Designer,
                             dialogs);
    };
    commands.cardLines = [](sales::JobCardsController &jobCards, QWidget *parent) {
        return cardFeeLinesView(jobCards, parent);
    };
    sales::lendJobCardFeeCommands(std::move(commands));
}

} // namespace versatio::fees

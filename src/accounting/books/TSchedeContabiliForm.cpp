/*
 * Shows the ledger card of one sub-account. The user types a period, an accounting year, a ledger
 * account and a sub-account, and AccountCardController does the lookups, the computation and the
 * print. checkAccount resolves the account's description as soon as the sub-account is left. run
 * fills the six balance labels and the table from the returned AccountCard, and print sends the
 * same fields to the controller with a preview output. AccountCardModel only presents the card's
 * rows; it keeps its own vector of them and is reset as a whole on each run.
 */
#include "accounting/books/TSchedeContabiliForm.h"

#include "accounting/books/BooksFormKit.h"
#include "accounting/books/PrintOutput.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "ui/DateField.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace versatio::accounting {

using namespace BooksFormKit;

// The card's rows, consecutive entries on alternating backgrounds.
class AccountCardModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The whole model is reset rather than rows inserted, so attached views drop their selection
    // and rebuild for each new card.
    void setCard(std::vector<CardRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // The table is flat: a valid parent has no children, as Qt table models require.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 12; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const QStringList titles = {QStringLiteral("Data Reg."), QStringLiteral("Causale"),
                                           QStringLiteral("Descrizione Causale"), QStringLiteral("Descrizione"),
                                           QStringLiteral("Data"), QStringLiteral("Num. Doc."), QStringLiteral("Conto"),
                                           QStringLiteral("Sottoconto"), QStringLiteral("Dare"), QStringLiteral("Avere"),
                                           QStringLiteral("Contropartita"), QStringLiteral("Registrazione")};
        // Only horizontal display headers have text; the form hides the vertical header.
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return titles.value(section);
        return {};
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const CardRow &r = m_rows[static_cast<size_t>(index.row())];
        // The background alternates by entry number, not by row, so all rows of one entry share a
        // colour. For example, every row of entry 7 is white and every row of entry 8 is pale
        // blue.
        if (role == Qt::BackgroundRole)
            return r.entry % 2 ? QColor(Qt::white) : QColor(228, 228, 241);
        // Columns 8 and 9 are Dare and Avere, right aligned so the amounts line up.
        if (role == Qt::TextAlignmentRole && (index.column() == 8 || index.column() == 9))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // An absent amount shows as an empty cell rather than as zero.
        const auto money = [](const std::optional<Money> &m) { return m ? formatAmount(*m) : QString(); };
        switch (index.column()) {
        case 0: return formatDate(r.dataRegistrazione);
        case 1: return r.causale;
        case 2: return r.descrizioneCausale;
        case 3: return r.descrizione;
        case 4: return formatDate(r.dataOperazione);
        // A row without a document number shows an empty cell.
        case 5: return r.codiceOperazione ? QString::number(*r.codiceOperazione) : QString();
        case 6: return r.conto;
        case 7: return r.sottoconto;
        case 8: return money(r.dare);
        case 9: return money(r.avere);
        case 10: return r.contropartita;
        case 11: return r.numeroRegistrazione;
        }
        return {};
    }

private:
    std::vector<CardRow> m_rows;
};

// m_controller holds a reference to m_progress. This works because the header declares m_progress
// first, so it is constructed before the controller.
TSchedeContabiliForm::TSchedeContabiliForm(db::Connection &connection, ui::Prompter &prompter, AccountChooser chooser,
                                           QWidget *parent)
    : TTemplateForm(QStringLiteral(" SCHEDE CONTABILI"), parent), m_progress(this),
      m_controller(connection, prompter, m_progress, focusChildNamed(this)),
      m_chooser(std::move(chooser)), m_model(new AccountCardModel(this))
{
    setObjectName(QStringLiteral("TSchedeContabiliForm"));
    auto *top = new QWidget(this);
    auto *grid = new QGridLayout(top);
    DataIniziale = ui::dateField(top, QStringLiteral("DaData"));
    DataFinale = ui::dateField(top, QStringLiteral("AData"));
    AnnoContabile = new QComboBox(top);
    AnnoContabile->setObjectName(QStringLiteral("AnnoContabile"));
    // The year list is built around the current year, and the current year is preselected. If
    // yearChoices lacks it, findData gives -1 and the combo shows no selection.
    const int year = QDate::currentDate().year();
    for (int y : AccountCardController::yearChoices(year))
        AnnoContabile->addItem(QString::number(y), y);
    AnnoContabile->setCurrentIndex(AnnoContabile->findData(year));
    Mastro = shortEdit(top, QStringLiteral("Mastro"), 50);
    SottoConto = shortEdit(top, QStringLiteral("SottoConto"), 110);
    Cerca = new QPushButton(QStringLiteral("?"), top);
    Cerca->setFixedWidth(28);
    // The search button is shown only when a chooser was supplied, since otherwise it has nothing
    // to call.
    Cerca->setVisible(static_cast<bool>(m_chooser));
    DescrizioneConto = new QLabel(top);
    DescrizioneConto->setMinimumWidth(300);
    DescrizioneConto->setAutoFillBackground(true);
    SoloDareAvere = checkBox(top, QStringLiteral("Solo DARE o AVERE"));
    addRow(grid, 0, QStringLiteral("Data Iniziale:"), DataIniziale);
    addRow(grid, 1, QStringLiteral("Data Finale:"), DataFinale);
    addRow(grid, 2, QStringLiteral("ANNO CONTABILE"), AnnoContabile);
    auto *account = new QWidget(top);
    auto *accountRow = new QHBoxLayout(account);
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->addWidget(Mastro);
    accountRow->addWidget(new QLabel(QStringLiteral("Sotto conto:")));
    accountRow->addWidget(SottoConto);
    accountRow->addWidget(Cerca);
    accountRow->addWidget(DescrizioneConto, 1);
    addRow(grid, 3, QStringLiteral("Mastro:"), account);
    grid->addWidget(SoloDareAvere, 4, 1);
    Esegui = new QPushButton(QStringLiteral("Esegui"), top);
    Stampa = new QPushButton(QStringLiteral("Stampa"), top);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Esegui);
    buttons->addWidget(Stampa);
    buttons->addStretch();
    grid->addLayout(buttons, 5, 1);

    // The four balances of the card.
    const auto valueLabel = [top] {
        auto *l = new QLabel(top);
        l->setMinimumWidth(160);
        l->setFixedHeight(24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    SaldoPrecedente = valueLabel();
    PeriodoDare = valueLabel();
    PeriodoAvere = valueLabel();
    ProgressivoDare = valueLabel();
    ProgressivoAvere = valueLabel();
    SaldoAttuale = valueLabel();
    auto *totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("<b>SALDO PRECEDENTE</b>")), 0, 0);
    totals->addWidget(new QLabel(QStringLiteral("Saldo Precedente:")), 1, 0);
    totals->addWidget(SaldoPrecedente, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("<b>TOTALI PERIODO</b>")), 0, 2);
    totals->addWidget(new QLabel(QStringLiteral("DARE:")), 1, 2);
    totals->addWidget(PeriodoDare, 1, 3);
    totals->addWidget(new QLabel(QStringLiteral("AVERE:")), 2, 2);
    totals->addWidget(PeriodoAvere, 2, 3);
    totals->addWidget(new QLabel(QStringLiteral("<b>TOTALI PROGRESSIVI</b>")), 0, 4);
    totals->addWidget(new QLabel(QStringLiteral("DARE:")), 1, 4);
    totals->addWidget(ProgressivoDare, 1, 5);
    totals->addWidget(new QLabel(QStringLiteral("AVERE:")), 2, 4);
    totals->addWidget(ProgressivoAvere, 2, 5);
    totals->addWidget(new QLabel(QStringLiteral("<b>SALDO ATTUALE</b>")), 0, 6);
    totals->addWidget(new QLabel(QStringLiteral("Saldo Attuale:")), 1, 6);
    totals->addWidget(SaldoAttuale, 1, 7);
    // The totals block sits to the right of the fields and spans all six field rows.
    grid->addLayout(totals, 0, 3, 6, 1);
    // The empty column 2 takes the spare width, which pushes the totals to the right.
    grid->setColumnStretch(2, 1);

    Movimenti = new QTableView(this);
    Movimenti->setObjectName(QStringLiteral("Movimenti"));
    Movimenti->setModel(m_model);
    Movimenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    Movimenti->setSelectionMode(QAbstractItemView::SingleSelection);
    Movimenti->setStyleSheet(QStringLiteral("QTableView::item:selected { background: rgb(198, 198, 255); color: white; "
                                            "font-weight: bold; }"));
    Movimenti->verticalHeader()->setDefaultSectionSize(20);
    Movimenti->verticalHeader()->hide();
    Movimenti->horizontalHeader()->setStretchLastSection(false);
    Movimenti->setWordWrap(false);
    body()->addWidget(top);
    body()->addWidget(Movimenti, 1);

    SottoConto->installEventFilter(this);
    // The description is refreshed whenever editing of the sub-account finishes, by Enter or by
    // losing focus.
    connect(SottoConto, &QLineEdit::editingFinished, this, &TSchedeContabiliForm::checkAccount);
    connect(Esegui, &QPushButton::clicked, this, &TSchedeContabiliForm::run);
    connect(Stampa, &QPushButton::clicked, this, &TSchedeContabiliForm::print);
    connect(Cerca, &QPushButton::clicked, this, [this] {
        // A cancelled search leaves the fields unchanged. A chosen account is filled in and looked
        // up at once, and focus moves back to the start date.
        if (const auto chosen = m_chooser(this)) {
            Mastro->setText(chosen->first);
            SottoConto->setText(chosen->second);
            checkAccount();
            DataIniziale->setFocus();
        }
    });
    enterMovesToNextField(this);
    // Focus is deferred until the event loop runs, after the window has been shown.
    QTimer::singleShot(0, DataIniziale, qOverload<>(&QWidget::setFocus));
}

TSchedeContabiliForm::~TSchedeContabiliForm() = default;

CardFields TSchedeContabiliForm::fields() const
{
    CardFields f;
    f.dataIniziale = DataIniziale->text();
    f.dataFinale = DataFinale->text();
    // The year is read from the item data, the integer stored with each entry, not from the
    // displayed text.
    f.anno = AnnoContabile->currentData().toInt();
    f.mastro = Mastro->text();
    f.sottoconto = SottoConto->text();
    f.soloDareAvere = SoloDareAvere->isChecked();
    return f;
}

void TSchedeContabiliForm::checkAccount()
{
    // With both fields blank no account was typed; the description is left as it is and no warning
    // appears.
    if (Mastro->text().trimmed().isEmpty() && SottoConto->text().trimmed().isEmpty())
        return;
    const std::optional<QString> d = m_controller.lookupAccount(Mastro->text(), SottoConto->text());
    QPalette p = DescrizioneConto->palette();
    // A found account is shown black on white. A missing one is shown white on red with CONTO NON
    // TROVATO, and focus returns to Mastro so it can be retyped.
    p.setColor(QPalette::Window, d ? QColor(Qt::white) : QColor(Qt::red));
    p.setColor(QPalette::WindowText, d ? QColor(Qt::black) : QColor(Qt::white));
    DescrizioneConto->setPalette(p);
    DescrizioneConto->setText(d ? *d : QStringLiteral("CONTO NON TROVATO"));
    if (!d)
        Mastro->setFocus();
}

void TSchedeContabiliForm::run()
{
    const std::optional<AccountCard> card = m_controller.run(fields());
    // When the controller returns no card, the previous card and totals stay on screen.
    if (!card)
        return;
    // The opening and closing balances go through balanceText, and the four totals through
    // formatAmount.
    SaldoPrecedente->setText(balanceText(card->previousBalance()));
    PeriodoDare->setText(formatAmount(card->periodDare));
    PeriodoAvere->setText(formatAmount(card->periodAvere));
    ProgressivoDare->setText(formatAmount(card->progressiveDare()));
    ProgressivoAvere->setText(formatAmount(card->progressiveAvere()));
    SaldoAttuale->setText(balanceText(card->currentBalance()));
    m_model->setCard(card->rows);
    // Columns are first fitted to their contents; then the description column takes the leftover
    // width.
    Movimenti->resizeColumnsToContents();
    Movimenti->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
}

void TSchedeContabiliForm::print()
{
    // The output lives only for this call, so whatever the controller does with it must be
    // finished before print returns.
    PreviewOutput output(this);
    m_controller.print(fields(), output);
}

} // namespace versatio::accounting

/*
 * A line edit that looks up translators or graphic designers by surname as the user types and
 * keeps the key of the one chosen. Each edit reruns one prepared query, fills a string model shown
 * by an unfiltered completer popup and keeps a parallel list of ids. Picking a row, from the popup
 * or through choose(), sets the id and emits chosen.
 */
#include "fees/notes/PersonPicker.h"

#include "db/Statement.h"
#include "db/TextSearch.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace versatio::fees {

namespace {

// Most rows one search returns; it is written into the query's FIRST clause.
constexpr int kOffered = 30;

} // namespace

PersonPicker::PersonPicker(db::Transaction &transaction, PersonKind kind, QWidget *parent) : QLineEdit(parent)
{
    const bool translator = kind == PersonKind::Translator;
    m_query = std::make_unique<db::Statement>(
        transaction,
        QStringLiteral("SELECT FIRST %1 %2, COGNOME, NOME FROM %3 WHERE %4 ORDER BY %5, NOME")
            .arg(kOffered)
            .arg(translator ? QStringLiteral("IDTRADUTTORE") : QStringLiteral("IDGRAFICO"),
                 translator ? QStringLiteral("TRADUTTORI") : QStringLiteral("GRAFICI"),
                 db::startsWithAnyCase(QStringLiteral("COGNOME"), QStringLiteral("TESTO")),
                 db::anyCase(QStringLiteral("COGNOME"))));
    setPlaceholderText(QStringLiteral("cognome..."));
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    // Unfiltered: the popup shows every row the query returned, since the query has already
    // matched the typed text.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(this);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { choose(index.row()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        search(text);
        m_completer->complete();
    });
}

PersonPicker::~PersonPicker() = default;

QStringList PersonPicker::offered() const
{
    return m_model->stringList();
}

void PersonPicker::search(const QString &text)
{
    // Editing away from the chosen text drops the choice; a search for exactly that text keeps it.
    if (text != m_chosenText)
        m_id.reset();
    QStringList names;
    m_ids.clear();
    try {
        m_query->bind(QStringLiteral("TESTO"), text.trimmed());
        m_query->execute();
        while (m_query->next()) {
            m_ids.push_back(m_query->value(0).toInt());
            names << displayName(m_query->value(1).toString(), m_query->value(2).toString());
        }
    } catch (const std::exception &) {
        // A failed search offers nothing; the criterion then finds nothing.
    }
    if (names.isEmpty()) {
        names << QStringLiteral("Nessun risultato");
        // The placeholder row gets a null id so that choose() refuses it.
        m_ids.push_back(std::nullopt);
    }
    m_model->setStringList(names);
}

bool PersonPicker::choose(int index)
{
    if (index < 0 || index >= static_cast<int>(m_ids.size()) || !m_ids[static_cast<size_t>(index)])
        return false;
    m_id = m_ids[static_cast<size_t>(index)];
    m_chosenText = m_model->stringList().at(index);
    // setText does not emit textEdited, so showing the choice does not start a new search.
    setText(m_chosenText);
    emit chosen(*m_id);
    return true;
}

} // namespace versatio::fees

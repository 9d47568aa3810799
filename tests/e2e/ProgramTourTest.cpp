/*
 * Walks the demo program as a user would, through the main frame that DemoProgramTest provides:
 * the toolbar after login, every register window of the Anagrafiche menu, and the quotes window
 * from search to its first quote. Modal windows are inspected by a 20 ms poll timer that fires
 * inside the command's own event loop and closes them with Esc. What each list shows is compared
 * with COUNT queries on the same tables. After each step the prompter's log must be empty, and
 * screenshots are saved only when VERSATIO_SCREENSHOTS is set.
 */
#include "DemoProgram.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "masterdata/parties/TFornitoriForm.h"
#include "sales/quotes/QuotesController.h"
#include "sales/quotes/TPreventiviForm.h"
#include "ui/LookupComboBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <map>

using namespace versatio;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of every window of the tour.
void screenshot(QWidget &w, const QString &name)
{
    const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The name becomes the file name: "Listino di Default Clienti " is trimmed, lower-cased and
    // has its spaces turned into dashes, giving tour-listino-di-default-clienti.png in the folder.
    QString file = name.trimmed().toLower();
    file.replace(QLatin1Char(' '), QLatin1Char('-'));
    w.grab().save(folder + QLatin1Char('/') + QStringLiteral("tour-") + file + QStringLiteral(".png"));
}

// The rows each visible list of the window shows.
std::vector<int> visibleListRows(QWidget &w)
{
    // Gives one entry per visible view that has a model, so a window with two grids gives two
    // counts; views whose parent widget is a QComboBox are left out.
    std::vector<int> rows;
    for (QAbstractItemView *view : w.findChildren<QAbstractItemView *>())
        if (view->isVisible() && view->model() && !qobject_cast<QComboBox *>(view->parentWidget()))
            rows.push_back(view->model()->rowCount());
    return rows;
}

// What a person sees of a modal window opened by a command.
struct ModalLook {
    // Stays false when no modal window came up before the deadline, and listRows then stays empty.
    bool shown = false;
    QString title;
    std::vector<int> listRows;
};

// Triggers `command` and, once its modal window is on screen, looks at it and
// closes it as the user would (Esc).
ModalLook openModal(QAction &command, const QString &name)
{
    ModalLook look;
    QTimer poll;
    poll.setInterval(20);
    const QDeadlineTimer deadline(15000);
    // A modal window runs its own event loop inside trigger(), so this timer is what runs while
    // the window is up; if no visible modal widget appears within 15 s it stops itself and shown
    // stays false.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            if (deadline.hasExpired())
                poll.stop();
            return;
        }
        poll.stop();
        QApplication::processEvents();   // layouts settle
        look.shown = true;
        look.title = w->windowTitle();
        look.listRows = visibleListRows(*w);
        // The suppliers window lists its rows in the drop-down at its top.
        if (auto *suppliers = qobject_cast<masterdata::TFornitoriForm *>(w))
            look.listRows.push_back(suppliers->chooser()->count());
        screenshot(*w, name);
        // Rejecting or closing ends the window's event loop, which lets trigger() return to the
        // caller.
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    });
    poll.start();
    command.trigger();
    // Covers the case where the command opened no window and returned before the deadline had
    // passed.
    poll.stop();
    return look;
}

qint64 countRows(app::TData &data, const QString &sql)
{
    // Each count runs in its own read-committed transaction, so it sees only committed rows; the
    // scalar is read as an int, and the quotes test also uses it to fetch a MAX year.
    db::Transaction tr(data.database(), QStringLiteral("TourCountTR"), db::Isolation::ReadCommitted);
    db::Statement s(tr, sql);
    return s.scalar().toInt();
}

class ProgramTourTest : public test::DemoProgramTest {
protected:
    // Nothing the user would have seen as a message box.
    void expectNoMessages(const QString &where)
    {
        // Each message the scripted prompter logged becomes a non-fatal failure naming the step,
        // and the log is then cleared so the next step starts from an empty log.
        for (const auto &m : program().prompter().log())
            ADD_FAILURE() << where.toStdString() << " showed: " << m.text.toStdString() << " ["
                          << m.caption.toStdString() << "]";
        program().prompter().clear();
    }
};

TEST_F(ProgramTourTest, TheSuperUserSeesEveryToolbarCommandAfterLogin)
{
    // The session is checked by object name: the three toolbar buttons must exist and be visible,
    // Utenti must be visible and Preventivi enabled.
    EXPECT_FALSE(frame().loginPanel()->isVisible());
    EXPECT_TRUE(frame().toolBar()->isVisible());
    for (const char *button : {"Anagrafiche", "Documenti", "Compensi"}) {
        auto *b = frame().toolBar()->findChild<QToolButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        EXPECT_TRUE(b->isVisible()) << button;
    }
    EXPECT_TRUE(frame().command(QStringLiteral("Utenti"))->isVisible());
    EXPECT_TRUE(frame().command(QStringLiteral("Preventivi"))->isEnabled());
    screenshot(frame(), QStringLiteral("main"));
    expectNoMessages(QStringLiteral("login"));
}

TEST_F(ProgramTourTest, EveryRegisterWindowOpensWithTheDemoRowsAndNoMessage)
{
    // The table behind each command's list; a window over a filled table must show rows.
    const std::map<QString, QString> tables = {
        {QStringLiteral("Clienti"), QStringLiteral("CLIENTI")},
        {QStringLiteral("Fornitori"), QStringLiteral("FORNITORI")},
        {QStringLiteral("Listino di Default Clienti "), QStringLiteral("LISTINODEFAULT")},
        {QStringLiteral("Traduttori"), QStringLiteral("TRADUTTORI")},
        {QStringLiteral("Grafici"), QStringLiteral("GRAFICI")},
        {QStringLiteral("Lingue"), QStringLiteral("LINGUE")},
        {QStringLiteral("Settori"), QStringLiteral("SETTORI")},
        {QStringLiteral("Categorie Fiscali"), QStringLiteral("CATEGORIEFISCALI")},
        {QStringLiteral("Tariffe"), QStringLiteral("TARIFFE")},
        {QStringLiteral("Elementi Tariffe"), QStringLiteral("ELEMENTITARIFFE")},
        {QStringLiteral("Pagamenti"), QStringLiteral("PAGAMENTI")},
        {QStringLiteral("Codici IVA"), QStringLiteral("CODICIIVA")},
        {QStringLiteral("UM"), QStringLiteral("UM")},
        {QStringLiteral("Utenti"), QStringLiteral("UTENTI")},
    };
    auto *anagrafiche = frame().toolBar()->findChild<QToolButton *>(QStringLiteral("Anagrafiche"));
    ASSERT_NE(anagrafiche, nullptr);
    ASSERT_NE(anagrafiche->menu(), nullptr);
    int opened = 0;
    for (QAction *command : anagrafiche->menu()->actions()) {
        // Only enabled, visible entries that are not separators are opened, and each one counts
        // toward opened only once its window has appeared.
        if (command->isSeparator() || !command->isEnabled() || !command->isVisible())
            continue;
        const QString caption = command->text();
        SCOPED_TRACE(caption.toStdString());
        ModalLook look;
        // An exception from a command is reported and the loop moves on without counting it, so
        // one failing window does not keep the others from being checked.
        try {
            look = openModal(*command, caption);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "exception: " << e.what();
            continue;
        }
        ASSERT_TRUE(look.shown) << "no window appeared";
        ++opened;
        EXPECT_FALSE(look.title.isEmpty());
        // Captions are matched exactly, trailing space included; a caption missing from the map,
        // or one whose table the demo leaves empty, is only checked for a title and for no
        // messages.
        if (const auto table = tables.find(caption); table != tables.end()
            && countRows(data(), QStringLiteral("SELECT COUNT(*) FROM ") + table->second) > 0) {
            const bool showsRows = std::any_of(look.listRows.begin(), look.listRows.end(), [](int n) { return n > 0; });
            EXPECT_TRUE(showsRows) << "the demo fills " << table->second.toStdString()
                                   << " but no visible list shows a row";
        }
        expectNoMessages(caption);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window stayed open";
    }
    // Registers, price lists, settings and users: every command of the menu has its window.
    EXPECT_EQ(opened, 15);
}

TEST_F(ProgramTourTest, QuotesWindowSearchesAndOpensTheFirstQuote)
{
    QAction *command = frame().command(QStringLiteral("Preventivi"));
    ASSERT_TRUE(command->isEnabled());
    try {
        command->trigger();
    } catch (const std::exception &e) {
        FAIL() << "exception: " << e.what();
    }
    auto *form = qobject_cast<sales::TPreventiviForm *>(frame().documentWindow(QStringLiteral("Preventivi")));
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    screenshot(frame(), QStringLiteral("preventivi-apertura"));
    expectNoMessages(QStringLiteral("opening"));

    // The whole list of the latest year the demo has quotes in.
    const qint64 year = countRows(data(), QStringLiteral("SELECT MAX(EXTRACT(YEAR FROM DATAPREV)) FROM PREVENTIVI"));
    // This counts the quotes in the latest year that has any, so the search result can be compared
    // against it; the test stops if that year is empty.
    const qint64 inYear = countRows(
        data(), QStringLiteral("SELECT COUNT(*) FROM PREVENTIVI WHERE EXTRACT(YEAR FROM DATAPREV) = %1").arg(year));
    ASSERT_GT(inYear, 0);
    // The search takes its year from the year list's text, so the combo box is set before Cerca is
    // clicked.
    form->yearList()->setCurrentText(QString::number(year));
    try {
        form->button(QStringLiteral("Cerca"))->click();
    } catch (const std::exception &e) {
        FAIL() << "exception: " << e.what();
    }
    db::Dataset &header = form->controller().header();
    // fetchAll runs before rowCount, so the comparison covers the whole result and not only the
    // rows fetched so far.
    header.fetchAll();
    EXPECT_EQ(header.rowCount(), inYear);
    auto *grid = form->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->model()->rowCount(), 0);
    screenshot(frame(), QStringLiteral("preventivi-ricerca"));
    expectNoMessages(QStringLiteral("search"));

    // The first quote, as a double click on its row opens it.
    ASSERT_TRUE(header.moveTo(0));
    form->button(QStringLiteral("Visualizza"))->click();
    EXPECT_EQ(form->pages()->currentIndex(), 1);
    QApplication::processEvents();
    auto *code = form->findChild<QLabel *>(QStringLiteral("CODICEPREVCALC"));
    ASSERT_NE(code, nullptr);
    // The CODICEPREVCALC label must show the same code as the current header row, and that code
    // must not be empty.
    EXPECT_EQ(code->text(), header.value(QStringLiteral("CODICEPREVCALC")).toString());
    EXPECT_FALSE(code->text().isEmpty());
    // The quote's lines are counted in PREVPROD by the header's IDPREVENTIVO and compared with the
    // controller's lines dataset, which is also fetched in full first.
    const qint64 lines = countRows(data(), QStringLiteral("SELECT COUNT(*) FROM PREVPROD WHERE IDPREVENTIVO = %1")
                                               .arg(header.value(QStringLiteral("IDPREVENTIVO")).toInt()));
    db::Dataset &quoteLines = form->controller().lines();
    quoteLines.fetchAll();
    EXPECT_EQ(quoteLines.rowCount(), lines);
    screenshot(frame(), QStringLiteral("preventivi-preventivo"));
    expectNoMessages(QStringLiteral("first quote"));

    // After only searching and viewing, the form must agree to close.
    ASSERT_TRUE(form->mayClose());
}

} // namespace

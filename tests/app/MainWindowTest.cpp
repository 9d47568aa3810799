/*
 * Tests the main window over a login controller for the fixture's users. Every document and
 * accounting window factory is replaced with one that builds a FakeWindow and counts, per kind in
 * `created`, how many were made. The tests cover the caption and logged-out state, login showing
 * the role's toolbar, windows created once per kind, OpenDocument on an already open window, and
 * accounting windows that refuse to close. closeWindow closes the MDI frame and flushes deferred
 * deletes, so a closed window is really gone before the next step.
 */
#include "AppFixture.h"

#include "app/LoginController.h"
#include "app/TMainForm.h"
#include "app/TTemplateForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

using namespace versatio;

namespace {

// A template window that may refuse to close, counting how it was made.
class FakeWindow : public app::TTemplateForm {
public:
    // `created` is a reference to the counter for this kind, so each construction counts itself in
    // the test's map.
    FakeWindow(const QStringList &arguments, int &created) : TTemplateForm(" FINESTRA"), args(arguments)
    {
        ++created;
    }
    // The tests set allowClose to false to make this window refuse to close.
    bool mayClose() override { return allowClose; }
    QStringList args;
    bool allowClose = true;
};

class MainWindowTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        login = std::make_unique<app::LoginController>(data().dataset("Utenti"), prompter);
        main = std::make_unique<app::TMainForm>("1.2.3.4", *login);
        // QHash::operator[] inserts a 0 the first time a kind is counted, so the first window
        // makes its count 1.
        for (const char *kind : {"Preventivi", "Schede", "Fatture", "Autofattura", "NotaAccredito", "Compensi"})
            main->setDocumentWindow(kind, [this, kind](const QStringList &args) {
                return new FakeWindow(args, created[QString::fromLatin1(kind)]);
            });
        for (const char *command : {"Stampa Prova Contabilità", "Stampa Libro Giornale"})
            main->setAccountingWindow(QString::fromUtf8(command), [this, command](const QStringList &args) {
                return new FakeWindow(args, created[QString::fromUtf8(command)]);
            });
    }
    void TearDown() override
    {
        main.reset();
        login.reset();
        AppTest::TearDown();
    }
    // A static_cast is enough because every factory set up here builds a FakeWindow.
    FakeWindow *window(const QString &kind) { return static_cast<FakeWindow *>(main->documentWindow(kind)); }
    void closeWindow(app::TTemplateForm *w)
    {
        // The form sits inside a QMdiSubWindow, so the frame is closed. Pending events and
        // deferred deletes are then run so the window is destroyed before the test goes on.
        qobject_cast<QMdiSubWindow *>(w->parentWidget())->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<app::LoginController> login;
    std::unique_ptr<app::TMainForm> main;
    QHash<QString, int> created;
};

TEST_F(MainWindowTest, CaptionAndLoggedOutState)
{
    // The caption is "Versatio 2018 - V. " followed by the version passed to the constructor.
    EXPECT_EQ(main->windowTitle(), "Versatio 2018 - V. 1.2.3.4");
    EXPECT_TRUE(main->toolBar()->isHidden());
    EXPECT_FALSE(main->contabilitaMenu()->menuAction()->isVisible());
    EXPECT_FALSE(main->loginPanel()->isHidden());
    // Commands whose windows do not exist are present and disabled.
    ASSERT_NE(main->command("Clienti"), nullptr);
    EXPECT_FALSE(main->command("Clienti")->isEnabled());
    EXPECT_TRUE(main->command("Preventivi")->isEnabled());
}

TEST_F(MainWindowTest, LoginShowsTheToolbarOfTheRoleAndHidesThePanel)
{
    main->show();
    main->userList()->setCurrentText(testsupport::testAdminCode());
    main->passwordEdit()->setText("sbagliata");
    // Login() reads the user list and password field; a wrong password leaves the toolbar hidden.
    main->Login();
    EXPECT_EQ(prompter.last().text, "Password sbagliata!");
    EXPECT_TRUE(main->toolBar()->isHidden());
    main->passwordEdit()->setText(testsupport::testAdminPassword());
    main->Login();
    EXPECT_FALSE(main->toolBar()->isHidden());
    EXPECT_TRUE(main->loginPanel()->isHidden());
    EXPECT_TRUE(main->contabilitaMenu()->menuAction()->isVisible());
    EXPECT_TRUE(main->command("Utenti")->isVisible());
}

TEST_F(MainWindowTest, SingleInstanceWindowsAreCreatedOnceAndAfreshAfterClosing)
{
    main->command("Preventivi")->trigger();
    main->command("Preventivi")->trigger();
    EXPECT_EQ(created["Preventivi"], 1);
    // Once closed, the window is gone, so the next trigger must create a new one.
    closeWindow(window("Preventivi"));
    EXPECT_EQ(main->documentWindow("Preventivi"), nullptr);
    main->command("Preventivi")->trigger();
    EXPECT_EQ(created["Preventivi"], 2);

    // Both fee commands share one window, which keeps its first mode.
    main->command("Note Compensi")->trigger();
    main->command("Archivio Compensi")->trigger();
    EXPECT_EQ(created["Compensi"], 1);
    EXPECT_EQ(window("Compensi")->args, QStringList{"NC"});

    main->command("Autofattura")->trigger();
    main->command("Autofattura")->trigger();
    EXPECT_EQ(created["Autofattura"], 1);
    // A new self-invoice opens with arguments N, -1, 1.
    EXPECT_EQ(window("Autofattura")->args, (QStringList{"N", "-1", "1"}));
}

TEST_F(MainWindowTest, OpenDocumentOnlyShowsAnOpenWindowWithoutLoading)
{
    // Worked trace: type "I" opens Fatture with arguments E, 42, 1.
    main->OpenDocument(42, "I");
    EXPECT_EQ(window("Fatture")->args, (QStringList{"E", "42", "1"}));
    // A second call, with type "D", leaves the open window's arguments as they were and creates no
    // new window.
    main->OpenDocument(43, "D");
    EXPECT_EQ(created["Fatture"], 1);
    EXPECT_EQ(window("Fatture")->args, (QStringList{"E", "42", "1"}));
    main->OpenDocument(7, "N");
    EXPECT_EQ(window("NotaAccredito")->args, (QStringList{"E", "7", "1"}));
    // Type "A" opens nothing; value() reads the count without inserting it.
    main->OpenDocument(8, "A"); // nothing
    EXPECT_EQ(created.value("Autofattura"), 0);
}

TEST_F(MainWindowTest, JobCardsFromQuoteOnlyWhenTheWindowIsCreated)
{
    // Only the first call creates the Schede window; the second finds it open.
    main->OpenJobCardsFromQuote(5);
    main->OpenJobCardsFromQuote(6);
    EXPECT_EQ(created["Schede"], 1);
}

TEST_F(MainWindowTest, AccountingWindowIsAskedToCloseBeforeAnotherOpensOrTheProgramExits)
{
    ASSERT_TRUE(main->openAccountingWindow("Stampa Prova Contabilità"));
    auto *prova = static_cast<FakeWindow *>(main->currentAccountingWindow());
    // A refusing accounting window must stop both the next accounting window and the program's
    // exit.
    prova->allowClose = false;
    EXPECT_FALSE(main->openAccountingWindow("Stampa Libro Giornale"));
    EXPECT_EQ(created.value("Stampa Libro Giornale"), 0);
    main->show();
    main->exitProgram();
    EXPECT_TRUE(main->isVisible()) << "a refusing accounting window keeps the program going";

    prova->allowClose = true;
    EXPECT_TRUE(main->openAccountingWindow("Stampa Libro Giornale"));
    // Deferred deletes are flushed so the closed Prova window is destroyed before the count is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(created["Stampa Libro Giornale"], 1);
    main->exitProgram();
    EXPECT_FALSE(main->isVisible());
}

} // namespace

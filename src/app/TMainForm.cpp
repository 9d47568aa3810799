/*
 * The main MDI window. It builds the menus and toolbar with every command disabled and shows a
 * login panel over the MDI area; after login it shows what the user's role allows. Windows are
 * registered later through three factory maps: modal commands, document kinds (one reused instance
 * per kind) and accounting windows (one at a time). Registering a factory enables its commands.
 * runCommand looks up a caption in the modal factories, then the accounting ones, then the
 * document kind given by documentCommandFor. Closing asks every subwindow first.
 */
#include "app/TMainForm.h"

#include "app/Icons.h"
#include "app/LoginController.h"
#include "app/TTemplateForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace versatio::app {

namespace {

// The users list re-reads the users each time it drops down.
class RefreshingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called just before the list drops down, so users added meanwhile appear.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

DocumentCommand documentCommandFor(const QString &caption)
{
    // These are the arguments of a new document. OpenDocument passes "E", the id and "1" to open
    // an existing one instead.
    const QStringList newDocument{QStringLiteral("N"), QStringLiteral("-1"), QStringLiteral("1")};
    if (caption == QLatin1String("Preventivi"))
        return {QStringLiteral("Preventivi"), {}};
    if (caption == QLatin1String("Schede"))
        return {QStringLiteral("Schede"), {}};
    if (caption == QLatin1String("Fatture"))
        return {QStringLiteral("Fatture"), newDocument};
    if (caption == QLatin1String("Autofattura"))
        return {QStringLiteral("Autofattura"), newDocument};
    if (caption == QLatin1String("Nota di Accredito"))
        return {QStringLiteral("NotaAccredito"), newDocument};
    if (caption == QLatin1String("Archivio Documenti"))
        return {QStringLiteral("ArchivioDocumenti"), {}};
    if (caption == QLatin1String("Scadenze Attive"))
        return {QStringLiteral("ScadenzeAttive"), {}};
    if (caption == QLatin1String("Scadenze Passive"))
        return {QStringLiteral("ScadenzePassive"), {}};
    // Both compensi captions map to the Compensi kind, told apart by the argument NC or C.
    if (caption == QLatin1String("Note Compensi"))
        return {QStringLiteral("Compensi"), {QStringLiteral("NC")}};
    if (caption == QLatin1String("Archivio Compensi"))
        return {QStringLiteral("Compensi"), {QStringLiteral("C")}};
    if (caption == QLatin1String("Statistiche"))
        return {QStringLiteral("Statistiche"), {}};
    // An empty kind means the caption is not a document command, and runCommand then does nothing.
    return {};
}

TMainForm::TMainForm(const QString &version, LoginController &login, QWidget *parent)
    : QMainWindow(parent), m_login(login)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Versatio 2018 - V. ") + version);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setBackground(QColor(0x5a, 0x6e, 0x8c));
    setCentralWidget(m_mdi);
    buildToolBarAndMenus();
    buildLoginPanel();
    m_toolBar->hide();
    // The Contabilità menu stays hidden until applyRole shows it. The other menus are reached only
    // through toolbar buttons, which are hidden along with the toolbar.
    m_contabilita->menuAction()->setVisible(false);
}

TMainForm::~TMainForm() = default;

void TMainForm::buildLoginPanel()
{
    m_loginPanel = new QFrame(m_mdi);
    m_loginPanel->setObjectName(QStringLiteral("LoginPanel"));
    m_loginPanel->setFrameShape(QFrame::StyledPanel);
    m_loginPanel->setAutoFillBackground(true);
    m_loginPanel->setStyleSheet(QStringLiteral("#LoginPanel { background: #f0f0f8; border: 2px solid #000080; }"));
    auto *title = new QLabel(QStringLiteral("Accesso a Versatio"), m_loginPanel);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080; font-size: 12pt;"));
    auto *users = new RefreshingComboBox(m_loginPanel);
    users->beforePopup = [this] { reloadUsers(); };
    m_users = users;
    m_users->setObjectName(QStringLiteral("Utente"));
    m_password = new QLineEdit(m_loginPanel);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_accedi = new QPushButton(QStringLiteral("Accedi"), m_loginPanel);
    m_accedi->setObjectName(QStringLiteral("Accedi"));
    m_accedi->setDefault(true);
    m_accedi->setAutoDefault(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Utente:"), m_users);
    form->addRow(QStringLiteral("Password:"), m_password);
    auto *layout = new QVBoxLayout(m_loginPanel);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(m_accedi, 0, Qt::AlignRight);
    m_loginPanel->setFixedSize(320, 150);

    reloadUsers();
    // activated is emitted only when the user picks an item, so setCurrentText in reloadUsers does
    // not loop back into chooseUser.
    connect(m_users, &QComboBox::activated, this, [this](int index) {
        m_login.chooseUser(m_users->itemText(index));
    });
    connect(m_accedi, &QPushButton::clicked, this, &TMainForm::Login);
    connect(m_password, &QLineEdit::returnPressed, this, &TMainForm::Login);
    m_accedi->setFocus();
}

void TMainForm::reloadUsers()
{
    // The previous choice is kept across the reload. If that user is gone, the controller's
    // current user is shown instead.
    const QString current = m_login.currentUser();
    m_users->clear();
    m_users->addItems(m_login.userCodes());
    m_login.chooseUser(current);
    m_users->setCurrentText(m_login.currentUser());
}

void TMainForm::placeLoginPanel()
{
    // Centred horizontally on the screen, 100 pixels above the centre.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a 1024x768 area is assumed.
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int left = s.width() / 2 - m_loginPanel->width() / 2;
    // For example, on a 1920x1080 screen with the 320x150 panel: left = 960 - 160 = 800, top = 540
    // - 75 - 100 = 365. The point is mapped into the MDI area, which is the panel's parent.
    const int top = s.height() / 2 - m_loginPanel->height() / 2 - 100;
    m_loginPanel->move(m_mdi->mapFromGlobal(QPoint(left, top) + s.topLeft()));
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The panel is placed only while it is visible; after login it stays hidden.
    if (m_loginPanel->isVisible())
        placeLoginPanel();
}

QAction *TMainForm::addCommand(QMenu *menu, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    // The object name is trimmed, but the m_commands key and the caption passed to runCommand keep
    // the exact text, such as the trailing space of "Listino di Default Clienti ". Registration
    // must use that exact text.
    a->setObjectName(caption.trimmed());
    // The command stays disabled until a factory is registered for it.
    a->setEnabled(false);
    m_commands.insert(caption, a);
    connect(a, &QAction::triggered, this, [this, caption] { runCommand(caption); });
    return a;
}

void TMainForm::buildToolBarAndMenus()
{
    m_anagrafiche = new QMenu(QStringLiteral("Anagrafiche"), this);
    for (const char *c : {"Clienti", "Fornitori", "|", "Listino di Default Clienti ", "|", "Traduttori", "Grafici",
                          "|", "Lingue", "|", "Settori", "Categorie Fiscali", "|", "Tariffe", "Elementi Tariffe",
                          "|", "Pagamenti", "Codici IVA", "UM", "|", "Impostazioni", "Utenti"}) {
        // A "|" entry becomes a separator instead of a command.
        if (QLatin1String(c) == QLatin1String("|"))
            m_anagrafiche->addSeparator();
        else
            addCommand(m_anagrafiche, QString::fromUtf8(c));
    }
    m_documenti = new QMenu(QStringLiteral("Documenti"), this);
    for (const char *c : {"Fatture", "Autofattura", "|", "Nota di Accredito", "|", "Archivio Documenti", "|",
                          "Scadenze Attive", "Scadenze Passive"}) {
        if (QLatin1String(c) == QLatin1String("|"))
            m_documenti->addSeparator();
        else
            addCommand(m_documenti, QString::fromUtf8(c));
    }
    m_compensi = new QMenu(QStringLiteral("Compensi"), this);
    addCommand(m_compensi, QStringLiteral("Note Compensi"));
    m_compensi->addSeparator();
    addCommand(m_compensi, QStringLiteral("Archivio Compensi"));

    m_contabilita = menuBar()->addMenu(QStringLiteral("Contabilità"));
    m_contabilita->setObjectName(QStringLiteral("Contabilita"));
    for (const char *c : {"Piano dei Conti", "Causali Contabili", "|", "Partita Doppia", "Stampa Prova Contabilità",
                          "|", "Stampa Libro Giornale", "|", "Registro IVA", "Stampa Registri IVA", "|",
                          "Stampa Bilancio", "|", "Schede Contabili", "Stampa Schede Contabili", "|",
                          "Chiusura - Apertura Contabilità", "|", "Elenchi Clienti - Fornitori"}) {
        if (QLatin1String(c) == QLatin1String("|"))
            m_contabilita->addSeparator();
        else
            addCommand(m_contabilita, QString::fromUtf8(c));
    }
    QAction *esci = menuBar()->addAction(QStringLiteral("Esci"));
    esci->setObjectName(QStringLiteral("Esci"));
    connect(esci, &QAction::triggered, this, &TMainForm::exitProgram);
    m_commands.insert(QStringLiteral("Esci"), esci);

    m_toolBar = addToolBar(QStringLiteral("Comandi"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(28, 28));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto addMenuButton = [this](QMenu *menu, const QString &caption, const QString &hint) {
        auto *button = new QToolButton(m_toolBar);
        button->setObjectName(caption);
        button->setText(caption);
        button->setIcon(toolbarIcon(caption));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setAutoRaise(true);
        button->setMenu(menu);
        if (!hint.isEmpty())
            button->setToolTip(hint);
        // addWidget returns the action standing for the button. applyRole hides the button through
        // it.
        m_toolbarActions.insert(caption, m_toolBar->addWidget(button));
        m_toolBar->addSeparator();
    };
    const auto addButton = [this](const QString &caption) {
        QAction *a = m_toolBar->addAction(toolbarIcon(caption), caption);
        a->setObjectName(caption);
        m_toolbarActions.insert(caption, a);
        m_toolBar->addSeparator();
        return a;
    };
    addMenuButton(m_anagrafiche, QStringLiteral("Anagrafiche"), QStringLiteral("Archivio Clienti"));
    // Preventivi and Schede are direct toolbar actions, also stored in m_commands so that
    // registering their document factories enables them. c points to a string literal, so the
    // captured pointer stays valid.
    for (const char *c : {"Preventivi", "Schede"}) {
        QAction *a = addButton(QString::fromLatin1(c));
        a->setEnabled(false);
        m_commands.insert(QString::fromLatin1(c), a);
        connect(a, &QAction::triggered, this, [this, c] { runCommand(QString::fromLatin1(c)); });
    }
    addMenuButton(m_documenti, QStringLiteral("Documenti"), {});
    addMenuButton(m_compensi, QStringLiteral("Compensi"), {});
    QAction *stat = addButton(QStringLiteral("Statistiche"));
    stat->setEnabled(false);
    m_commands.insert(QStringLiteral("Statistiche"), stat);
    connect(stat, &QAction::triggered, this, [this] { runCommand(QStringLiteral("Statistiche")); });
    // Exit is not in m_commands, so it is enabled from the start and needs no factory.
    QAction *exit = addButton(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &TMainForm::exitProgram);
}

QAction *TMainForm::command(const QString &caption) const
{
    return m_commands.value(caption);
}

void TMainForm::setModalWindow(const QString &command, ModalFactory factory)
{
    m_modal.insert(command, std::move(factory));
    // For a caption with no action, the factory is stored but nothing is enabled.
    if (QAction *a = m_commands.value(command))
        a->setEnabled(true);
}

void TMainForm::setDocumentWindow(const QString &kind, WindowFactory factory)
{
    m_documents.insert(kind, std::move(factory));
    // One kind can enable several captions. For example, registering Compensi enables both Note
    // Compensi and Archivio Compensi.
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it)
        if (documentCommandFor(it.key()).kind == kind)
            it.value()->setEnabled(true);
}

void TMainForm::setAccountingWindow(const QString &command, WindowFactory factory)
{
    m_accountingFactories.insert(command, std::move(factory));
    if (QAction *a = m_commands.value(command))
        a->setEnabled(true);
}

void TMainForm::runCommand(const QString &caption)
{
    // A caption found in more than one map runs only the first match, in this order: modal,
    // accounting, document.
    if (m_modal.contains(caption)) {
        m_modal.value(caption)(this);
        return;
    }
    if (m_accountingFactories.contains(caption)) {
        openAccountingWindow(caption);
        return;
    }
    const DocumentCommand doc = documentCommandFor(caption);
    if (!doc.kind.isEmpty())
        showDocumentWindow(doc.kind, doc.args);
}

TTemplateForm *TMainForm::showDocumentWindow(const QString &kind, const QStringList &args, bool *created)
{
    if (created)
        *created = false;
    // operator[] adds a null QPointer for a new kind. The QPointer becomes null once the subwindow
    // deletes the window on close, so the next call builds a new one. args are used only when a
    // window is created; an open window is just brought forward.
    QPointer<TTemplateForm> &ref = m_instances[kind];
    if (!ref) {
        const WindowFactory factory = m_documents.value(kind);
        // With no factory registered for the kind, nothing is shown and nullptr is returned.
        if (!factory)
            return nullptr;
        TTemplateForm *window = factory(args);
        ref = window;
        // Any window of the template clears the current-accounting reference as it closes.
        connect(window, &TTemplateForm::closing, this, [this] { m_accounting = nullptr; });
        QMdiSubWindow *sub = m_mdi->addSubWindow(window, Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        if (created)
            *created = true;
    }
    // A window reached again is reshown and made the active subwindow.
    if (QWidget *sub = ref->parentWidget())
        if (auto *mdiSub = qobject_cast<QMdiSubWindow *>(sub)) {
            mdiSub->show();
            m_mdi->setActiveSubWindow(mdiSub);
        }
    ref->raise();
    return ref;
}

TTemplateForm *TMainForm::documentWindow(const QString &kind) const
{
    return m_instances.value(kind);
}

bool TMainForm::openAccountingWindow(const QString &command)
{
    // Only one accounting window exists at a time. If the current one refuses to close, the new
    // one is not opened and false is returned.
    if (m_accounting) {
        if (!m_accounting->mayClose())
            return false;
        TTemplateForm *old = m_accounting;
        m_accounting = nullptr;
        // Closing through the subwindow lets WA_DeleteOnClose free the window.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(old->parentWidget()))
            sub->close();
        else
            old->close();
    }
    const WindowFactory factory = m_accountingFactories.value(command);
    if (!factory)
        return false;
    // Accounting factories always receive empty arguments.
    TTemplateForm *window = factory({});
    connect(window, &TTemplateForm::closing, this, [this] { m_accounting = nullptr; });
    QMdiSubWindow *sub = m_mdi->addSubWindow(window, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    m_accounting = window;
    return true;
}

void TMainForm::OpenInvoiceFromJobCards()
{
    bool created = false;
    TTemplateForm *w = showDocumentWindow(QStringLiteral("Fatture"),
                                          {QStringLiteral("N"), QStringLiteral("-1"), QStringLiteral("1")}, &created);
    // The slot is invoked by name, and only on a newly created window. An invoice window that was
    // already open is only brought forward.
    if (w && created)
        QMetaObject::invokeMethod(w, "BuildFromJobCards");
}

void TMainForm::OpenJobCardsFromQuote(int idPreventivo)
{
    bool created = false;
    TTemplateForm *w = showDocumentWindow(QStringLiteral("Schede"), {}, &created);
    if (w && created)
        QMetaObject::invokeMethod(w, "CreateFromQuote", Q_ARG(int, idPreventivo));
}

void TMainForm::OpenDocument(int idDocumento, const QString &kind)
{
    QString windowKind;
    if (kind == QLatin1String("I") || kind == QLatin1String("D"))
        windowKind = QStringLiteral("Fatture");
    else if (kind == QLatin1String("U"))
        windowKind = QStringLiteral("Autofattura");
    else if (kind == QLatin1String("N"))
        windowKind = QStringLiteral("NotaAccredito");
    else
        return;
    showDocumentWindow(windowKind, {QStringLiteral("E"), QString::number(idDocumento), QStringLiteral("1")});
}

void TMainForm::exitProgram()
{
    // The accounting window is asked first; if it refuses, the exit is cancelled. Otherwise
    // close() leads to closeEvent, which asks the remaining windows.
    if (m_accounting) {
        if (!m_accounting->mayClose())
            return;
        TTemplateForm *old = m_accounting;
        m_accounting = nullptr;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(old->parentWidget()))
            sub->close();
    }
    close();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Each open window is asked whether it may close.
    m_mdi->closeAllSubWindows();
    // A subwindow that refused to close is still listed, so the main window stays open.
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TMainForm::Login()
{
    // A second Login after success does nothing.
    if (m_login.isLoggedIn())
        return;
    // On a failed login, focus returns to the password field. Any message comes from the login
    // controller.
    if (!m_login.login(m_password->text())) {
        m_password->setFocus();
        return;
    }
    applyRole(m_login.commands());
    m_loginPanel->hide();
    m_toolBar->show();
}

void TMainForm::applyRole(const RoleCommands &c)
{
    // These keys are all inserted by buildToolBarAndMenus, so value() finds an action for each
    // one.
    m_toolbarActions.value(QStringLiteral("Anagrafiche"))->setVisible(c.anagrafiche);
    m_toolbarActions.value(QStringLiteral("Preventivi"))->setVisible(c.preventivi);
    m_toolbarActions.value(QStringLiteral("Schede"))->setVisible(c.schede);
    m_toolbarActions.value(QStringLiteral("Documenti"))->setVisible(c.documenti);
    m_toolbarActions.value(QStringLiteral("Compensi"))->setVisible(c.compensi);
    m_toolbarActions.value(QStringLiteral("Statistiche"))->setVisible(c.statistiche);
    m_toolbarActions.value(QStringLiteral("Exit"))->setVisible(true);
    // Utenti is an entry of the Anagrafiche menu; it is hidden, not just disabled, for roles
    // without it.
    m_commands.value(QStringLiteral("Utenti"))->setVisible(c.utenti);
    m_contabilita->menuAction()->setVisible(c.contabilita);
}

} // namespace versatio::app

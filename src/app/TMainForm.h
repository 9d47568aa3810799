#pragma once

#include "app/Roles.h"
#include "app/TTemplateForm.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QToolBar;

namespace versatio::app {

class LoginController;


// The frame window: login panel, toolbar and menus by role, and the rules by
// which every other window is opened (modal, single instance, accounting).
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    using ModalFactory = std::function<void(QWidget *parent)>;
    using WindowFactory = std::function<TTemplateForm *(const QStringList &args)>;

    TMainForm(const QString &version, LoginController &login, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Windows join the frame as their subsystems are built; a command without
    // a window stays disabled.
    void setModalWindow(const QString &command, ModalFactory factory);
    // A single-instance window kind ("Preventivi", "Schede", "Fatture", "Autofattura",
    // "NotaAccredito", "ArchivioDocumenti", "ScadenzeAttive", "ScadenzePassive",
    // "Compensi", "Statistiche").
    void setDocumentWindow(const QString &kind, WindowFactory factory);
    void setAccountingWindow(const QString &command, WindowFactory factory);

    QAction *command(const QString &caption) const;
    QMenu *contabilitaMenu() const { return m_contabilita; }
    QToolBar *toolBar() const { return m_toolBar; }
    QFrame *loginPanel() const { return m_loginPanel; }
    QComboBox *userList() const { return m_users; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *loginButton() const { return m_accedi; }

    // Opens (or only shows) a single-instance window; `created` tells which.
    TTemplateForm *showDocumentWindow(const QString &kind, const QStringList &args, bool *created = nullptr);
    TTemplateForm *documentWindow(const QString &kind) const;
    TTemplateForm *currentAccountingWindow() const { return m_accounting; }
    bool openAccountingWindow(const QString &command);

    void OpenInvoiceFromJobCards();
    void OpenJobCardsFromQuote(int idPreventivo);
    void OpenDocument(int idDocumento, const QString &kind);

    // "Exit" and "Esci": the accounting window may refuse, then the frame closes.
    void exitProgram();
    void Login();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLoginPanel();
    void buildToolBarAndMenus();
    QAction *addCommand(QMenu *menu, const QString &caption);
    void applyRole(const RoleCommands &commands);
    void runCommand(const QString &caption);
    void placeLoginPanel();
    void reloadUsers();

    LoginController &m_login;
    QMdiArea *m_mdi = nullptr;
    QFrame *m_loginPanel = nullptr;
    QComboBox *m_users = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_accedi = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_anagrafiche = nullptr, *m_documenti = nullptr, *m_compensi = nullptr, *m_contabilita = nullptr;
    QHash<QString, QAction *> m_toolbarActions;   // "Anagrafiche" ... "Exit"
    QHash<QString, QAction *> m_commands;         // menu and toolbar commands by caption
    QHash<QString, ModalFactory> m_modal;
    QHash<QString, WindowFactory> m_documents;     // by kind
    QHash<QString, WindowFactory> m_accountingFactories;
    QHash<QString, QPointer<TTemplateForm>> m_instances;
    QPointer<TTemplateForm> m_accounting;
};

// The single-instance kind a command opens, with its creation arguments.
struct DocumentCommand {
    QString kind;
    QStringList args;
};
DocumentCommand documentCommandFor(const QString &caption);

} // namespace versatio::app

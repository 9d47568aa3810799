#pragma once

// The program as its users meet it on a small demo database made for the
// test: desks, each the program started with a demo user logged in.
#include "ModalAnswer.h"
#include "ScriptedPrompter.h"
#include "accounting/entry/AccountingWindows.h"
#include "admin/AdminCommand.h"
#include "app/LoginController.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "fees/notes/FeeWindows.h"
#include "masterdata/codes/CodeTableWindows.h"
#include "masterdata/parties/PartyWindows.h"
#include "sales/jobcards/JobCardWindows.h"
#include "sales/quotes/QuoteWindows.h"
#include "support/DatabaseTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <functional>
#include <map>
#include <memory>

namespace versatio::test {

// The demo users the admin tool printed, by type: code and password.
struct Credentials {
    QString code, password;
};

// One desk: the program started on the shared database, its own data module
// and main window, with `user` logged in through the login panel.
struct Desk {
    Desk(const QString &databasePath, const QString &folder, const Credentials &user)
    {
        // The data module's start folder is the folder the program starts in.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder);
        data = std::make_unique<app::TData>(testsupport::settingsFor(databasePath));
        QDir::setCurrent(previous);
        data->connectDatabase();
        login = std::make_unique<app::LoginController>(data->dataset(QStringLiteral("Utenti")), prompter);
        main = std::make_unique<app::TMainForm>(QStringLiteral("1.0.0.0"), *login);
        // As main() registers them, job cards, fees and accounting included.
        masterdata::registerCodeTableWindows(*main, *data, prompter);
        masterdata::registerPartyWindows(*main, *data, prompter);
        sales::registerQuoteWindows(*main, *data, prompter);
        sales::registerJobCardWindows(*main, *data, prompter);
        fees::registerFeeWindows(*main, *data, prompter);
        accounting::registerAccountingEntryWindows(*main, *data, prompter);
        main->resize(1280, 860);
        main->show();
        main->userList()->setCurrentText(user.code);
        login->chooseUser(user.code);
        main->passwordEdit()->setText(user.password);
        main->loginButton()->click();
    }
    ~Desk()
    {
        main->close();
        main.reset();
        login.reset();
        data.reset();
    }

    test::ScriptedPrompter prompter;
    std::unique_ptr<app::TData> data;
    std::unique_ptr<app::LoginController> login;
    std::unique_ptr<app::TMainForm> main;
};

// A small demo database made by the admin tool's own code in `folder`, and
// the demo users it printed (one per type). Empty `failure` when it worked.
struct DemoDatabase {
    explicit DemoDatabase(const QString &folder)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int rc = admin::runAdminCommand({QStringLiteral("create"), folder, QStringLiteral("--demo"),
                                               QStringLiteral("small"), QStringLiteral("--admin-user"),
                                               testsupport::testAdminCode(), QStringLiteral("--admin-password"),
                                               testsupport::testAdminPassword()},
                                              outStream, errStream);
        outStream.flush();
        errStream.flush();
        if (rc != 0) {
            failure = err;
            return;
        }
        path = QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"));
        // "  CODE  TYPE  PASSWORD": the demo users are shown once, with their passwords.
        bool listing = false;
        for (const QString &line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("Utenti dimostrativi"))) {
                listing = true;
                continue;
            }
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (listing && line.startsWith(QStringLiteral("  ")) && parts.size() == 3 && !users.count(parts[1]))
                users[parts[1]] = {parts[0], parts[2]};
        }
    }

    QString path, failure;
    std::map<QString, Credentials> users;
};

} // namespace versatio::test

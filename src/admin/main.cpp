#include "admin/AdminCommand.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Printing documents measures text with fonts: a GUI application, on no
    // screen unless one is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = versatio::admin::runAdminCommand(QGuiApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}

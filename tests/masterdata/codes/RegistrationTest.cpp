/*
 * Checks that registering the code-table windows on the main form yields an enabled command for
 * each code table, the default price list and the settings. TMainForm is built with a version
 * string and a login controller over the Utenti dataset.
 */
#include "CodesFixture.h"

#include "app/LoginController.h"
#include "app/TMainForm.h"
#include "masterdata/codes/CodeTableWindows.h"

#include <QAction>

using namespace versatio;

namespace {

class RegistrationTest : public test::CodesTest {};

TEST_F(RegistrationTest, EveryCodeTableCommandGetsItsWindow)
{
    app::LoginController login(data().dataset("Utenti"), prompter);
    app::TMainForm main("1.0.0.0", login);
    masterdata::registerCodeTableWindows(main, data(), prompter);
    for (const char *command : {"Lingue", "Settori", "Categorie Fiscali", "Elementi Tariffe", "Tariffe", "UM",
                                "Pagamenti", "Codici IVA", "Listino di Default Clienti ", "Impostazioni"}) {
        QAction *a = main.command(QString::fromUtf8(command));
        ASSERT_NE(a, nullptr) << command;
        EXPECT_TRUE(a->isEnabled()) << command;
    }
}

} // namespace

/*
 * Table test of commandsForType, from a user type to the eight RoleCommands flags, in the column
 * order of the header comment. Types are matched exactly: a missing apostrophe, lower case or an
 * empty string grant nothing.
 */
#include "app/Roles.h"

#include <gtest/gtest.h>

using versatio::app::commandsForType;
using versatio::app::RoleCommands;

TEST(RolesTest, EachTypeSeesExactlyItsCommands)
{
    struct Case {
        const char *type;
        RoleCommands expected;
    };
    //                 anag  prev  sche  docu  comp  stat  uten  conta
    const Case cases[] = {
        {"SUPER", {true, true, true, true, true, true, true, true}},
        {"CONTABILITA'", {true, true, true, true, true, true, false, true}},
        {"PM", {true, true, true, true, true, false, false, false}},
        {"COMMERCIALE", {true, true, true, false, false, false, false, false}},
        {"SCHEDE", {false, true, true, false, false, false, false, false}},
        {"GUEST", {false, false, true, false, false, false, false, false}},
        {"NORMALE", {}},
        {"CONTABILITA", {}},   // without its apostrophe it grants nothing
        {"super", {}},         // the comparison is exact
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(commandsForType(QString::fromUtf8(c.type)), c.expected) << c.type;
}

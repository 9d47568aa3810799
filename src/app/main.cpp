/*
 * Entry point that passes the arguments to runProgram and returns its exit code.
 */
#include "app/Startup.h"

int main(int argc, char **argv)
{
    return versatio::app::runProgram(argc, argv);
}

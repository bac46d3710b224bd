/*
 * Hands the command line to HostShell::Main, with messages on standard error.
 */
#include <iostream>

#include "host/shell/Shell.h"

int main(int argc, char** argv) { return HostShell::Main(argc, argv, std::cerr); }

#include "cliprogram.h"

// The command line on the USB bus: the real hidapi talks to the modules.
int main(int argc, char* argv[]) { return CliProgram::run(argc, argv); }

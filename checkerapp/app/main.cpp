// Tolvane: the batch font checking program.
#include "tolvane.h"

int main(int argc, char** argv) { return tolvane::RunProgram(argc, argv); }

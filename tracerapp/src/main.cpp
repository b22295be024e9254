// Ostrel: the scan-tracing program.
#include "ostrel.h"

int main(int argc, char** argv) { return ostrel::RunProgram(argc, argv); }

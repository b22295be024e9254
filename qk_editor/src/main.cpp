// Velmora: the QK editor.
#include "velmora.h"

int main(int argc, char** argv) { return velmora::RunProgram(argc, argv); }

// Velmora: the QK editor.
#include "velmora_app.h"

int main(int argc, char** argv) { return velmora::RunProgram(argc, argv); }

// Quintra: the BE editor.
#include "quintra_app.h"

int main(int argc, char** argv) { return quintra::RunProgram(argc, argv); }

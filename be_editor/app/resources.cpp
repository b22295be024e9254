// The program's resource tables.
#include "quintra_resources.h"

void quintra::RegisterResources() { RegisterDialogResources(); }

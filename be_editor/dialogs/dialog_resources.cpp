// The templates of the editor's dialogs.
#include "quintra_resources.h"

void quintra::RegisterDialogResources() {}

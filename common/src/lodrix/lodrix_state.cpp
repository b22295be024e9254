// Process-wide state of the font-file functions.
#include "qi_access.h"

QI_FILE* qi_current_file = nullptr;

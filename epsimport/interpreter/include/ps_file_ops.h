// The memory operators (save, restore, vmstatus) and the file operators. A file object is
// an in-memory copy of a file read whole when the object is made; it has no output stream,
// so every writing operator fails. Deleting and renaming act on the disk only inside the
// folder the host opened for them (none by default).
#pragma once

#include "ps_item.h"

PS_Item* PS_Function_save(PS_Environment* env);
PS_Item* PS_Function_restore(PS_Environment* env);
PS_Item* PS_Function_vmstatus(PS_Environment* env);
PS_Item* PS_Function_file(PS_Environment* env);
PS_Item* PS_Function_closefile(PS_Environment* env);
PS_Item* PS_Function_deletefile(PS_Environment* env);
PS_Item* PS_Function_renamefile(PS_Environment* env);
PS_Item* PS_Function_read(PS_Environment* env);
PS_Item* PS_Function_write(PS_Environment* env);
PS_Item* PS_Function_readhexstring(PS_Environment* env);
PS_Item* PS_Function_writehexstring(PS_Environment* env);
PS_Item* PS_Function_readstring(PS_Environment* env);
PS_Item* PS_Function_writestring(PS_Environment* env);
PS_Item* PS_Function_readline(PS_Environment* env);
PS_Item* PS_Function_bytesavailable(PS_Environment* env);
PS_Item* PS_Function_flush(PS_Environment* env);
PS_Item* PS_Function_flushfile(PS_Environment* env);
PS_Item* PS_Function_resetfile(PS_Environment* env);
PS_Item* PS_Function_status(PS_Environment* env);
PS_Item* PS_Function_run(PS_Environment* env);
PS_Item* PS_Function_currentfile(PS_Environment* env);

// True when the completed path lies inside the folder the host opened for deleting and
// renaming (PS_Environment::Write_Folder; never when that is empty).
bool PS_File_Writable(PS_Environment* env, const LIB_String& path);

// fontconfig keeps its caches for the life of the process (one definition for the whole
// test program).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

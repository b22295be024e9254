// Sanitizer defaults linked into every fuzz target (ASAN_OPTIONS still overrides each).
//
// A fuzz target frees everything an input made before the next input starts, so a freed
// block is reused or reported within one run or the next few. The default quarantine of
// 256 MiB keeps freed memory out of use far longer than that: every run then touches
// fresh pages, and page faults and cold caches took about half of the time of the
// targets that build a large state per input (the PostScript environment, the dialogs).
// 16 MiB keeps the blocks of several runs back, so a use after free is still found.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

// Sanitizer defaults linked into every fuzz target (ASAN_OPTIONS still overrides each).
//
// A fuzz target frees everything an input made before the next input starts, so a freed
// block is reused or reported within one run or the next few. The default quarantine of
// 256 MiB keeps freed memory out of use far longer than that: every run then touches
// fresh pages, and page faults and cold caches took about half of the time of the
// targets that build a large state per input (the PostScript environment, the dialogs).
// 16 MiB keeps the blocks of several runs back, so a use after free is still found.
//
// Every allocation records the stack it was made from (and every free its own), 30
// frames by default: the unwinding and the stack store took about a fifth of the time of
// the targets that allocate an object for every token or section (the PostScript
// interpreter, the glyph operations). Eight frames still name the routine and its
// callers in a report; what is found does not change.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:malloc_context_size=8";
}

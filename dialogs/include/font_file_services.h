// Font-file services: one table moved from one TrueType or OpenType file into another,
// and the Macintosh file services, which on this platform do nothing and report success.
#pragma once
#include <cstdint>

// Copies the table `tag` (its four letters big-endian, 0x47535542 for GSUB) from the
// source file into the destination file. 0 copied, or the source has no such table (the
// destination is not changed); else the status of the TrueType font object: 7001 the
// destination already has the table, 7002 out of memory, 7003 a file cannot be opened,
// 7004 a file is not a readable TrueType or OpenType file, 7005 the destination cannot be
// written, 7006 the destination lacks a table needed for writing. The destination is
// rewritten through a file beside it, so a failure leaves it as it was.
std::uint16_t copy_sfnt_table(std::uint32_t tag, const char* source, const char* destination);

int set_mac_file_type(const char* path, const char* type, const char* creator);
int mac_type1_to_pc_type1(const char* input, const char* output);
int read_mac_sfnt_resource(const char* input, const char* output);

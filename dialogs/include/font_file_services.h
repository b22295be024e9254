// Macintosh file services: on this platform they do nothing and report success.
#pragma once

int set_mac_file_type(const char* path, const char* type, const char* creator);
int mac_type1_to_pc_type1(const char* input, const char* output);
int read_mac_sfnt_resource(const char* input, const char* output);

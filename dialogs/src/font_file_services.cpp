#include "font_file_services.h"

int set_mac_file_type(const char*, const char*, const char*) { return 0; }
int mac_type1_to_pc_type1(const char*, const char*) { return 0; }
int read_mac_sfnt_resource(const char*, const char*) { return 0; }

// Font-name utilities: PostScript-style names, family names cut from them and the short
// Macintosh file names (5-3-3 rule), on 8-bit C strings. Destination buffers hold at
// least 256 bytes.
#pragma once

void normalize_ps_name(const char* source, char* destination);
// The normalized name cut before its second capitalised word; the cut position, or null
// when the name stays whole.
char* cut_family_name(const char* source, char* destination);
// The Macintosh 5-3-3 file name; returns the length of the source.
int make_mac_file_name(char* destination, const char* source);

void make_afm_name(const char* name, char* destination);
void make_scr_name(const char* name, char* destination);
void make_psf_name(char* destination, const char* name, const char* family);
void make_t1_name(const char* source, char* destination);
void make_afm_upper_name(const char* source, char* destination);
void make_sc_name(const char* source, short number, char* destination);
void append_double_byte_suffix(const char* source, char* destination);
int has_no_delimiter(const char* name);
int is_valid_mac_name(const char* name);
int check_ps_name(const char* name, const char* family);
void trim_ps_name(const char* source, char* destination);
void make_style_name(const char* base, char* destination, int macStyle);

// AFM text (version 3.0 of the format) from the character information of a run and its
// kern pairs: the Type 1 writer names the pairs by the character records, the QI writer
// through the kerning run's name list (every name of a Korrin number), the TrueType
// writer through the font's character map and the layout table (the ".tfm" target).
#pragma once
#include <cstdint>

struct FontMetricsInfo;
struct KernPairList;
struct NameList;
struct SfntFont;
struct CHALIST;
struct CmapTable;

// 0, or 1 when the file cannot be created or written.
std::int16_t write_afm_type1(const char* path, FontMetricsInfo* info, const KernPairList* list);
// Kern keys are Korrin numbers; pairs with a number above max_glyph are left out.
std::int16_t write_afm_qi(const char* path, FontMetricsInfo* info, const KernPairList* list, const NameList* names,
                          int max_glyph);
// Kern keys are glyph indices. 0; 1 the file cannot be created or written; -1 the font has
// no usable 'cmap' table (no file is created then).
int write_tfm_truetype(const SfntFont* font, const CHALIST* cha, int unicode_code, int psname_code, const char* path,
                       FontMetricsInfo* info, const KernPairList* list);

// The layout's "PSName" of the row whose "UNINum" is the glyph's character code, or null.
const char* glyph_name_by_cmap(const CmapTable* cmap, const CHALIST* cha, int unicode_code, int psname_code,
                               int glyph);

// How many entries of the name list carry the Korrin number and a name; the name of the
// k-th of them (from 0), null when there is none or the list is null.
int name_list_count(const NameList* list, int number);
const char* name_list_name(const NameList* list, int number, int k);

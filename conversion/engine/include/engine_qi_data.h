// The character block of a QI or QB typeface and the character record: packing (the
// header, contours and points in the QI file's record coding, then the hint part) and
// unpacking, and the record switch qi_character_io.
#pragma once
#include <cstdint>
#include <vector>

#include "engine_records.h"
#include "qi_file.h"

// The pair lists of an open QI file.
TypefacePairLists qi_pair_lists(QI_FILE& file);

// The coordinate scale of a record: 1 + (M + 0.5) / 32768 (whole part), M the largest
// extent of its metrics.
int qi_coordinate_scale(const CharacterRecord& record);
// Fills the record from the block the file read last; 0, 61 for a block whose parts do
// not fit together, 17 when memory runs out.
int unpack_qi_character(QI_FILE& file, CharacterRecord& record);
// Unpacks a block held in memory (the block as the file's directory gives it).
int unpack_qi_block(const QI_FILE& file, const std::uint8_t* block, std::uint32_t length,
                    CharacterRecord& record);
// Packs the record into the file's record buffer; 0, 17, or 30 for a record whose
// contours do not fit its points or whose values cannot be stored.
int pack_qi_character(CharacterRecord& record, QI_FILE& file);

// The record switch of a QI file: 1 read, 2 next, 3 write, 4 new, 5 over, 6 delete,
// 7 previous; any other operation does nothing (0).
int qi_character_io(int operation, QI_FILE* file, CharacterRecord& record, long& number);

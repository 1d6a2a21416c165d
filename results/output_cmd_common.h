// Helpers shared by the commands that make new output from existing output: new output sets,
// titles, single values and the message strings; the selection and the dialog combos are in
// cmd/output_dialog_common.h.
#pragma once
#include <cstdint>
#include <vector>

#include "core/msg/strings_common.h"
#include "core/records/output_record.h"

// The first output set ID at or above fromId that no set uses; 0 when none is left.
int32_t OutCmd_FreeSetId(int32_t fromId);
// Writes a cleared output set record at setId with the source code and analysis type of
// likeSet (the record defaults when it cannot be read) and the title.
bool OutCmd_CreateSetLike(int32_t setId, int32_t likeSet, const char* title);
// Copies text into a record title, cut to 25 characters.
void OutCmd_SetTitle(char title[26], const char* text);
// A value stored as a 32-bit float for an entity.
bool OutCmd_PutValue(int32_t dataSet, int32_t entityId, double value);
// A copy of a vector record that holds no values yet: a new data-set number and an unset range.
bool OutCmd_NewDataSet(OutputVectorRecord* record);

// The text of a string-table entry (a buffer of this module's, valid until the next call).
const char* OutCmd_String(int32_t id);

// ---- selections
// The IDs of bit-set list `list` in ascending order.
std::vector<int32_t> OutCmd_ListIds(int32_t list);

// Messages of the output commands (string table).
enum : int32_t {
    OUTCMD_MSG_COPYING = 11700,
    OUTCMD_MSG_NOT_LINEAR = 11701,
    OUTCMD_MSG_PAIR_MISSING = 11702,
    OUTCMD_MSG_NO_DIFFERENCES = 11703,
    OUTCMD_MSG_COMPARE_HEAD1 = 11704,
    OUTCMD_MSG_COMPARE_HEAD2 = 11705,
    OUTCMD_MSG_COMPARE_DETAIL = 11706,
    OUTCMD_MSG_COMPARE_CLOSE = 11707,
    OUTCMD_MSG_COMPARE_KINDS = 11708,
    OUTCMD_MSG_COMPARE_ITSELF = 11709,
    OUTCMD_MSG_ESTIMATE_CORNER = 11710,
    OUTCMD_MSG_CORNER_INVALID = 11711,
    OUTCMD_MSG_CORNER_SHAPE = 11712,
    OUTCMD_MSG_CORNER_OVERWRITE = 11713,
    OUTCMD_MSG_CORNER_LOCATING = 11714,
    OUTCMD_MSG_CORNER_COMPUTING = 11715,
    OUTCMD_MSG_TRANSFORM_INVALID = 11716,
    OUTCMD_MSG_TRANSFORM_GLOBAL = 11717,
    OUTCMD_MSG_TRANSFORMING = 11718,
    OUTCMD_MSG_TRANSVERSE_SHEAR = 11719,
    OUTCMD_MSG_NO_PLANAR = 11720,
    OUTCMD_MSG_NO_PLATE_OUTPUT = 11721,
    OUTCMD_MSG_CONVERTED_EXISTS = 11722,
    OUTCMD_MSG_CONVERTED = 11723,
    OUTCMD_MSG_NOT_COMPLEX = 11724,
    OUTCMD_MSG_EXPANDED = 11725,
    OUTCMD_MSG_UPDATE_EXISTING = 11726,
    OUTCMD_MSG_OVERWRITE_EXISTING = 11727,
    OUTCMD_MSG_CONVERT_ENTIRE = 11728,
    OUTCMD_MSG_CONVERT_AVERAGE = 11729,
    OUTCMD_MSG_OUTPUT_DATA = 11730,  // "Output Data"
    OUTCMD_MSG_CORNER_PRESET = 11731,
    OUTCMD_MSG_NO_ACTIVE_SET = 11732,
    OUTCMD_MSG_CORNER_NO_VALUE = 11733,
    OUTCMD_MSG_CORNER_FAILED = 11734,
    OUTCMD_MSG_ONE_SIDED = 11735,
    OUTCMD_MSG_EVAL_NONFINITE = 11736,
    OUTCMD_TITLE_TRANSFORM_ELEMENTS = 11737,
    OUTCMD_TITLE_CONVERT_GROUP = 11738,
};

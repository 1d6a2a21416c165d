// Free-format fields: a line split at blanks or commas into at most 35 fields of at most 79
// characters, and the parsers of integer, real (with Fortran exponents) and yes/no fields.
#pragma once
#include <cstdint>

constexpr int32_t FLD_MAX_FIELDS = 35;
constexpr int32_t FLD_FIELD_CHARS = 80;  // 79 characters and the terminator

struct FieldTable {
    char field[FLD_MAX_FIELDS][FLD_FIELD_CHARS];
    int32_t count;   // fields of the last split (0 to 35)
    bool continued;  // set by a caller: the next split appends to the kept fields
};

// The program-wide field table that deck readers read directly.
FieldTable* Fld_Table();
// Splits text into the table; the field count (0 to 35), 0 also when a field has 80 characters or more.
int32_t Fld_SplitFields(const char* text);
// The number of fields by the same rules, without storing them and without the limits.
int32_t Fld_CountFields(const char* text);
// Splits text in place by the same rules and limits, for a reader that keeps no table: the end of
// each field becomes a terminator and fields[k] (35 of them at most) points at field k. The count,
// 0 also when a field has 80 characters or more. The program-wide table is left as it is.
int32_t Fld_SplitInPlace(char* text, const char** fields);
// The parsers remove white space from the text (in place for the integer and yes/no parsers);
// an empty text gives the default and true; a text that is not a number gives 0 (the default for
// yes/no) and false.
bool Fld_ParseInt(char* text, int32_t defaultValue, int32_t* out);
bool Fld_ParseReal(const char* text, double defaultValue, double* out);
bool Fld_ParseBool(char* text, bool defaultValue, bool* out);
// The common case of Fld_ParseReal alone: a plain decimal text (a sign, digits, a point and an E
// exponent, no blank anywhere) to its value; false, nothing written, for any other text, the empty
// one included.
bool Fld_ParsePlainReal(const char* text, double* out);
// A table row of the common shape read in one walk, without a split: an ID of one to nine digits,
// `words` fields taken as they are, then `count` plain decimal numbers (a sign, digits, a point and
// an E exponent), blanks between them and nothing after. True gives the ID and the numbers that the
// split and the parsers give; false (values may be written) for any other text, which the split
// then reads.
bool Fld_ScanRow(const char* text, int32_t words, int32_t count, int32_t* id, double* values);

void Fld_Reset();

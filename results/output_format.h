// Output formats: report layouts of literal text with <code,digits,E,L> fields (record type 31).
// The field splitting and the format check shared by the report, the format dialog and the
// format listing.
#pragma once
#include <cstdint>
#include <vector>

struct OutputFormatRecord;

constexpr int32_t LISTFMT_MAX_FIELDS = 40;
constexpr int32_t LISTFMT_CODE_SET_VALUE = -2, LISTFMT_CODE_SET_ID = -1, LISTFMT_CODE_ENTITY_ID = 0;

struct ListFmtField {
    int32_t code;
    int32_t width;   // characters from "<" through ">"
    int32_t digits;  // as given; 0 when empty
    bool digitsGiven;
    bool exponent;     // empty: yes
    bool leftJustify;  // empty: no
    int32_t line;      // 1 to 7
    int32_t start;     // offset of "<" in its line
};

// Splits the text inside one field's brackets; false when a value cannot be read (code or digits
// not an integer, a yes/no that is not one of the six words).
bool ListFmt_SplitField(const char* inner, int32_t width, ListFmtField* field);
// All fields of a format in reading order, without checks (a line with unbalanced brackets ends
// its fields there). At most LISTFMT_MAX_FIELDS.
std::vector<ListFmtField> ListFmt_Fields(const OutputFormatRecord* format);
// The format check against the output sets that the report lists: true when the format may be
// used, *entityKind then 7 or 8. Failures print their message (error, in a box).
bool ListFmt_CheckForSets(const OutputFormatRecord* format, const std::vector<int32_t>& sets, int32_t* entityKind);
// The same with the sets of bit-set list setList; the kind goes to *entityKind (the record's own
// kind field when the caller passes it).
bool ListFmt_Parse(OutputFormatRecord* format, int32_t setList, int32_t* entityKind);

// Prints one format's lines inside an open listing (nothing when it cannot be read).
void Lst_PrintOutputFormat(int32_t formatId);

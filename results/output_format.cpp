// Output formats: field splitting, the format check and the listing of format definitions.
#include "results/output_format.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "editing/lists/lst_frame.h"
#include "results/output_store.h"

namespace {

// Cuts each <...> group in the lines of a format record into a ListFmtField, and checks or prints
// the format. ListFmt_SplitField parses one bracket's text for two walkers: ListFmt_Fields, which
// carries on past an unreadable field, and ListFmt_CheckForSets, which stops at the first failure
// with a message. Both find brackets by the same rule, so a change to one belongs in the other as
// well. ListFmt_Parse gathers set IDs and passes them to the check. No state is kept between
// calls.
enum : int32_t {
    MSG_UNBALANCED = 10168,      // "Unbalanced %c, line %i."
    MSG_UNREADABLE = 10169,      // "Unable to interpret field %i, line %i."
    MSG_BAD_DIGITS = 10170,      // "Invalid Significant digits, field %i, line %i."
    MSG_TOO_MANY = 10171,        // "Too many fields (max=%i)."
    MSG_UNKNOWN_CODE = 10172,    // "Unknown field %ld, line %i"
    MSG_MIXED = 10173,           // "Mixed %s and %s fields in same format. Field %i, line %i."
    MSG_NO_DATA_FIELDS = 10175,  // "No Data Fields found in format."
    MSG_NO_DATA_LINES = 10176,   // "Invalid Format. All Data Lines are Blank."
    MSG_TITLE_FLAGS = 20584,
    MSG_COLUMN_TITLE = 20585,  // "Column Title Format"
    MSG_DATA_FORMATS = 20586,  // "Data Formats"
};
constexpr int32_t CHECK_FLAGS = MSGF_ERROR | MSGF_BOX;

std::string LineOf(const OutputFormatRecord* f, int32_t i)
{
    // strnlen stops at the line's width, so a line that fills its whole array without a
    // terminating null is still read within bounds.
    return std::string(f->line[i], strnlen(f->line[i], OUTPUT_FORMAT_LINE_CHARS));
}

// The entity kind a vector ID implies in one set: 0 when it decides nothing there.
int32_t KindOfVector(int32_t vectorId, int32_t set)
{
    // These two ranges decide the kind by number alone, whether or not the set has the vector:
    // 7000 means elements in any set. From 300000 up the vector's own record decides, so the
    // answer can differ from set to set.
    if (vectorId >= 1 && vectorId <= 2999) return DBT_NODE;
    if (vectorId >= 3000 && vectorId <= 299999) return DBT_ELEMENT;
    OutputVectorRecord r{};
    if (!Out_ReadVector(set, vectorId, &r)) return 0;
    return r.entityKind == DBT_NODE || r.entityKind == DBT_ELEMENT ? r.entityKind : 0;
}

bool YesNo(char* text, bool fallback, bool* out)
{
    std::string t = text;
    std::string lower;
    // Blanks are dropped wherever they stand and letters are lowered, so " YES " compares equal to
    // "yes". A word that is not recognised returns false and leaves *out as it was.
    for (char c : t)
        if (c != ' ' && c != '\t') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.empty()) {
        *out = fallback;
        return true;
    }
    if (lower == "y" || lower == "yes" || lower == "1") *out = true;
    else if (lower == "n" || lower == "no" || lower == "0") *out = false;
    else return false;
    return true;
}

}  // namespace

bool ListFmt_SplitField(const char* inner, int32_t width, ListFmtField* f)
{
    // The defaults are set before anything can fail, so the width is in place even when false is
    // returned.
    f->code = 0;
    f->width = width;
    f->digits = 0;
    f->digitsGiven = false;
    f->exponent = true;
    f->leftJustify = false;
    // Values are separated by blanks or commas; an empty value between two commas stays empty.
    std::string values[4];
    int32_t n = 0;
    const char* p = inner;
    while (*p == ' ' || *p == '\t') p++;
    // Reading stops after four values and ignores what follows. For "5,,N" the values are "5", "",
    // "N" and "", giving code 5, no digits, no exponent and no left justification.
    while (*p != '\0' && n < 4) {
        std::string v;
        while (*p != '\0' && *p != ',' && *p != ' ' && *p != '\t') v += *p++;
        // Refused here because the snprintf calls below would silently cut a longer value to the
        // buffer's size and a different number could be read.
        if (v.size() >= FLD_FIELD_CHARS) return false;
        values[n++] = v;
        while (*p == ' ' || *p == '\t') p++;
        if (*p == ',') {
            p++;
            while (*p == ' ' || *p == '\t') p++;
            if (*p == '\0' && n < 4) values[n++] = "";
        }
    }
    char buf[FLD_FIELD_CHARS];
    std::snprintf(buf, sizeof buf, "%s", values[0].c_str());
    if (!Fld_ParseInt(buf, 0, &f->code)) return false;
    std::snprintf(buf, sizeof buf, "%s", values[1].c_str());
    // Kept apart from digits, since an empty value and a written 0 both leave digits at 0.
    f->digitsGiven = !values[1].empty();
    if (!Fld_ParseInt(buf, 0, &f->digits)) return false;
    std::snprintf(buf, sizeof buf, "%s", values[2].c_str());
    if (!YesNo(buf, true, &f->exponent)) return false;
    std::snprintf(buf, sizeof buf, "%s", values[3].c_str());
    return YesNo(buf, false, &f->leftJustify);
}

std::vector<ListFmtField> ListFmt_Fields(const OutputFormatRecord* format)
{
    std::vector<ListFmtField> out;
    for (int32_t i = 0; i < OUTPUT_FORMAT_LINES; i++) {
        const std::string line = LineOf(format, i);
        size_t at = 0;
        while ((at = line.find('<', at)) != std::string::npos) {
            const size_t close = line.find('>', at);
            const size_t next = line.find('<', at + 1);
            // Ends this line's fields, while the outer loop goes on to the next line. In "<1> <2
            // <3>" the second "<" meets another "<" before its ">", so only the first field is
            // returned.
            if (close == std::string::npos || (next != std::string::npos && next < close)) break;
            ListFmtField f{};
            // The width counts both brackets: "<12,3>" is 6 wide with 4 characters inside. If the
            // text cannot be read, the second call with empty text puts the defaults back, so the
            // field still keeps its place and width in the layout.
            if (!ListFmt_SplitField(line.substr(at + 1, close - at - 1).c_str(), static_cast<int32_t>(close - at + 1),
                                    &f))
                ListFmt_SplitField("", static_cast<int32_t>(close - at + 1), &f);
            f.line = i + 1;
            f.start = static_cast<int32_t>(at);
            out.push_back(f);
            if (static_cast<int32_t>(out.size()) == LISTFMT_MAX_FIELDS) return out;
            at = close + 1;
        }
    }
    return out;
}

bool ListFmt_CheckForSets(const OutputFormatRecord* format, const std::vector<int32_t>& sets, int32_t* entityKind)
{
    // kind stays 0 until a field names a vector whose kind is known in one of the sets; with no
    // sets it stays 0 and the check fails. *entityKind is written on success only.
    int32_t kind = 0, total = 0;
    bool dataLine = false;
    for (int32_t i = 0; i < OUTPUT_FORMAT_LINES; i++) {
        const std::string line = LineOf(format, i);
        if (line.empty()) continue;
        const int32_t number = i + 1;
        if (number >= 4) dataLine = true;
        size_t at = 0;
        int32_t inLine = 0;
        while ((at = line.find('<', at)) != std::string::npos) {
            const size_t close = line.find('>', at);
            const size_t next = line.find('<', at + 1);
            if (close == std::string::npos || (next != std::string::npos && next < close)) {
                Msg_Print(CHECK_FLAGS, MSG_UNBALANCED, '<', static_cast<int>(number));
                return false;
            }
            inLine++;
            const int32_t width = static_cast<int32_t>(close - at + 1);
            ListFmtField f{};
            if (!ListFmt_SplitField(line.substr(at + 1, close - at - 1).c_str(), width, &f)) {
                Msg_Print(CHECK_FLAGS, MSG_UNREADABLE, static_cast<int>(inLine), static_cast<int>(number));
                return false;
            }
            // Digits must be fewer than the field's full width: "<1,4>" is 5 wide and passes,
            // "<1,5>" is refused.
            if (f.digits < 0 || f.digits >= width) {
                Msg_Print(CHECK_FLAGS, MSG_BAD_DIGITS, static_cast<int>(inLine), static_cast<int>(number));
                return false;
            }
            if (f.code < LISTFMT_CODE_SET_VALUE || f.code > ID_MAX) {
                Msg_Print(CHECK_FLAGS, MSG_UNKNOWN_CODE, (long)f.code, static_cast<int>(number));
                return false;
            }
            // Codes from -2 to 0 stand for the set's value, the set's ID and the entity's ID. They
            // name no vector, so a format made of these alone ends at MSG_NO_DATA_FIELDS.
            if (f.code >= 1) {
                for (int32_t set : sets) {
                    const int32_t k = KindOfVector(f.code, set);
                    if (k == 0) continue;
                    // The first known kind binds all later fields and sets. Codes 7 and 3000
                    // clash, and so does a single code from 300000 up that is nodal in one set and
                    // elemental in another.
                    if (kind == 0) {
                        kind = k;
                    } else if (k != kind) {
                        Msg_Print(CHECK_FLAGS, MSG_MIXED, Shell_EntityTypeName(DBT_NODE),
                                  Shell_EntityTypeName(DBT_ELEMENT), static_cast<int>(inLine),
                                  static_cast<int>(number));
                        return false;
                    }
                }
            }
            // Counted after the field's own checks, so a bad 41st field reports its own error
            // rather than the limit.
            if (++total > LISTFMT_MAX_FIELDS) {
                Msg_Print(CHECK_FLAGS, MSG_TOO_MANY, static_cast<int>(LISTFMT_MAX_FIELDS));
                return false;
            }
            at = close + 1;
        }
        // A ">" with no "<" before it is literal text.
    }
    if (kind == 0) {
        Msg_Print(CHECK_FLAGS, MSG_NO_DATA_FIELDS);
        return false;
    }
    if (!dataLine) {
        Msg_Print(CHECK_FLAGS, MSG_NO_DATA_LINES);
        return false;
    }
    if (entityKind != nullptr) *entityKind = kind;
    return true;
}

bool ListFmt_Parse(OutputFormatRecord* format, int32_t setList, int32_t* entityKind)
{
    std::vector<int32_t> sets;
    for (int32_t id = IdList_Next(DBT_ID_BITS, setList, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, setList, id))
        sets.push_back(id);
    // With a null entityKind the result goes into the caller's record, which is why format is not
    // const. The record is changed in memory here, not written to the database.
    return ListFmt_CheckForSets(format, sets, entityKind != nullptr ? entityKind : &format->entityKind);
}

void Lst_PrintOutputFormat(int32_t formatId)
{
    OutputFormatRecord f{};
    int32_t id = formatId;
    if (!Db_Read(id, &f)) return;
    std::string title(f.title, strnlen(f.title, sizeof f.title));
    if (title.empty()) {
        char buf[64] = "";
        Msg_LoadString(MSG_UNTITLED, buf, sizeof buf);
        title = buf;
    }
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_ENTITY_HEADER, Shell_EntityTypeName(DBT_OUTPUT_FORMAT),
                (long)formatId, title.c_str());
    auto yn = [](uint8_t b) { return b ? 'Y' : 'N'; };
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_TITLE_FLAGS, yn(f.title1Centered), yn(f.title1Blank),
                yn(f.title2Centered), yn(f.title2Blank));
    for (int32_t i = 0; i < OUTPUT_FORMAT_LINES; i++) {
        // i counts from 0: the first two lines print under the title flags, the third under the
        // column title heading and the rest under the data heading.
        if (i == 2) Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_COLUMN_TITLE);
        if (i == 3) Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_DATA_FORMATS);
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, LineOf(&f, i).c_str());
    }
}

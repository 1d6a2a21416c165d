// The universal file's framing both ways: lines and fixed-width fields as read, dataset heads and
// tails, the skip to the next head and the dataset number, and the small writing helpers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/entity_types.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"

bool Unv_ReadLine()
{
    UnvReadContext* c = Unv_Context();
    c->line[0] = '\0';
    if (Txt_AtEnd()) return false;
    Txt_ReadLine(c->line);
    if (!Txt_LineWasRead()) {
        c->line[0] = '\0';
        return false;
    }
    // A leading CR (a CR CR LF line end split by the reader) is dropped like the trailing one.
    size_t n = std::strlen(c->line);
    while (n > 0 && c->line[n - 1] == '\r') c->line[--n] = '\0';
    if (c->line[0] == '\r') std::memmove(c->line, c->line + 1, n);
    return true;
}

void Unv_SetFieldWidths(const int32_t widths[UNV_WIDTHS])
{
    for (int32_t i = 0; i < UNV_WIDTHS; ++i) Unv_Context()->widths[i] = widths[i];
}

void Unv_SetAllWidths(int32_t width)
{
    for (int32_t i = 0; i < UNV_WIDTHS; ++i) Unv_Context()->widths[i] = width;
}

bool Unv_SplitFixed(const char* line)
{
    FieldTable* t = Fld_Table();
    for (auto& field : t->field) field[0] = '\0';  // every slot reads empty unless cut below
    t->count = 0;
    if (line == nullptr || line[0] == '\0') return false;
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    int32_t at = 0;
    for (int32_t i = 0; i < UNV_WIDTHS && at < length; ++i) {
        const int32_t w = Unv_Context()->widths[i];
        if (w == 0) break;
        int32_t take = w < 0 ? -w : w;
        if (take > FLD_FIELD_CHARS - 1) take = FLD_FIELD_CHARS - 1;
        if (take > length - at) take = length - at;
        char* out = t->field[i];
        int32_t k = 0;
        for (int32_t j = 0; j < take; ++j) {
            const char ch = line[at + j];
            if (w > 0 && (ch == ' ' || ch == '\t')) continue;
            out[k++] = ch;
        }
        out[k] = '\0';
        at += take;
        t->count = i + 1;
    }
    return true;
}

bool Unv_ReadRecord(int32_t width)
{
    const bool got = Unv_ReadLine();
    Unv_SetAllWidths(width);
    Unv_SplitFixed(Unv_Context()->line);
    return got;
}

int32_t Unv_FieldInt(int32_t slot, int32_t defaultValue)
{
    int32_t v = 0;
    if (slot < 0 || slot >= FLD_MAX_FIELDS) return defaultValue;
    char* text = Fld_Table()->field[slot];
    // Plain numbers of up to nine digits, as nearly every field is, without the general parser.
    const char* p = text + (text[0] == '-' || text[0] == '+');
    int32_t digits = 0, value = 0;
    while (p[digits] >= '0' && p[digits] <= '9' && digits < 9) value = value * 10 + (p[digits++] - '0');
    if (digits > 0 && digits <= 9 && p[digits] == '\0') return text[0] == '-' ? -value : value;
    if (!Fld_ParseInt(text, defaultValue, &v)) ++Unv_Context()->noNumberFields;
    return v;
}

double Unv_FieldReal(int32_t slot, double defaultValue)
{
    double v = 0.0;
    if (slot < 0 || slot >= FLD_MAX_FIELDS) return defaultValue;
    if (!Fld_ParseReal(Fld_Table()->field[slot], defaultValue, &v) || !std::isfinite(v)) {
        ++Unv_Context()->noNumberFields;
        return 0.0;
    }
    return v;
}

bool Unv_IsTail(const char* line) { return std::strncmp(line, "    -1", 6) == 0; }

int64_t Unv_NoNumberMark() { return Unv_Context()->noNumberFields; }

bool Unv_RecordHoldsNoNumber(int64_t mark)
{
    UnvReadContext* c = Unv_Context();
    if (c->noNumberFields == mark) return false;
    c->noNumberSkippedFields += c->noNumberFields - mark;
    ++c->noNumberRecords;
    return true;
}

bool Unv_LineHasLayout(const char* line, int32_t width, int32_t count)
{
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t from = i * width, to = from + width < length ? from + width : length;
        bool begun = false, gap = false;
        for (int32_t k = from; k < to; ++k) {
            const bool blank = line[k] == ' ' || line[k] == '\t';
            if (!blank && gap) return false;  // two words in one field: the line is not of this layout
            if (!blank) begun = true;
            else if (begun) gap = true;
        }
    }
    for (int32_t k = count * width; k < length; ++k)
        if (line[k] != ' ' && line[k] != '\t') return false;
    return true;
}

int32_t Unv_FilledFields(const char* line, int32_t width)
{
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    int32_t filled = 0;
    for (int32_t from = 0; from < length; from += width) {
        bool any = false;
        for (int32_t k = from; k < from + width && k < length; ++k) any = any || (line[k] != ' ' && line[k] != '\t');
        filled += any ? 1 : 0;
    }
    return filled;
}

void Unv_BreakOffDataset(int32_t number)
{
    ++Unv_Context()->brokenDatasets[number];
    if (!Unv_IsTail(Unv_Context()->line)) Unv_SkipDataset();
}

int32_t Unv_GivenBefore(int32_t type, int32_t id)
{
    UnvReadContext* c = Unv_Context();
    const auto [at, first] = c->givenIn[type].emplace(id, c->part);
    if (first) return UNV_GIVEN_FIRST;
    return at->second < c->part ? UNV_GIVEN_IN_EARLIER_PART : UNV_GIVEN_IN_THIS_PART;
}

void Unv_CountGivenAgain(int32_t type, int32_t id)
{
    UnvReadContext* c = Unv_Context();
    const auto at = c->givenIn[type].find(id);
    const bool earlierPart = at != c->givenIn[type].end() && at->second < c->part;
    (earlierPart ? c->givenAgain : c->givenTwice)[type].insert(id);
}

void Unv_NameSkippedRecords()
{
    const UnvReadContext* c = Unv_Context();
    for (const auto& [number, count] : c->brokenDatasets)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Skipping the rest of %ld Dataset(s) %ld: a record's lines do not have the dataset's layout "
                      "(a line lost, added or moved)",
                      count, static_cast<long>(number));
    for (const auto& [count, type] : {std::pair<long, int32_t>{c->nodesAgain, DBT_NODE},
                                       std::pair<long, int32_t>{c->elementsAgain, DBT_ELEMENT}})
        if (count > 0)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "%ld %s(s) given more than once in the file: each keeps the record it was given last.",
                          count, Shell_EntityTypeName(type));
    // Writes of two models appended one after the other that number a record alike: a material,
    // property or system keeps the values of the last part that gave it, a set is one set (the
    // first part's title) holding what every part gave it.
    for (const auto& [type, ids] : c->givenAgain) {
        const bool set = type == DBT_LOAD_SET || type == DBT_CONSTRAINT_SET;
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "%ld %s(s) given again in a later part of the file %s",
                      static_cast<long>(ids.size()), Shell_EntityTypeName(type),
                      set ? "(a write appended to it): each is read as one set, with the title first given and what "
                            "every part gave it."
                          : "(a write appended to it) with other values: each keeps the values it was given last.");
    }
    // The same ID given twice within one part with other values (other titles for a set).
    for (const auto& [type, ids] : c->givenTwice) {
        const bool set = type == DBT_LOAD_SET || type == DBT_CONSTRAINT_SET;
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "%ld %s(s) given twice in the file %s",
                      static_cast<long>(ids.size()), Shell_EntityTypeName(type),
                      set ? "with other titles: each is read as one set, with the title first given."
                          : "with other values: each keeps the values it was given last.");
    }
    if (c->noNumberRecords > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "%ld Record(s) Skipped: a Field Holds Something Other than a Number.",
                      c->noNumberRecords);
    const int64_t readAsZero = c->noNumberFields - c->noNumberSkippedFields;
    if (readAsZero > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%lld Field(s) Holding Something Other than a Number Read with their Default Value.",
                      static_cast<long long>(readAsZero));
}

void Unv_SkipDataset()
{
    while (Unv_ReadLine())
        if (Unv_IsTail(Unv_Context()->line)) return;
}

int32_t Unv_NextDataset()
{
    UnvReadContext* c = Unv_Context();
    for (;;) {
        if (!Unv_ReadLine()) return -1;
        if (Unv_IsTail(c->line)) break;
    }
    if (!Unv_ReadLine()) return -1;
    char text[UNV_LINE_CHARS];
    std::snprintf(text, sizeof text, "%s", c->line);
    for (char* p = text; *p != '\0'; ++p)
        if (*p == ',') *p = ' ';
    int32_t number = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The first field must be a whole number: "2411" and "2411," are, "24x1" is not.
    if (end != text && (*end == '\0' || *end == ' ' || *end == '\t') && v > -100000000 && v < 100000000)
        number = static_cast<int32_t>(v);
    if (c->modelHeaders > 1 && number > 0) return 0;
    return number;
}

namespace {
int64_t s_datasetsBegun = 0;  // datasets the write has opened
int64_t s_countLineAt = -1;   // where the header's line of the dataset count stands, -1: none to put back
}  // namespace

void Unv_BeginDataset(int32_t number)
{
    ++s_datasetsBegun;
    OutFile_Printf("    -1\n%6i\n", number);
}

void Unv_WriteDatasetCountLine()
{
    // The count is known only once every dataset is written: the line is written again in place
    // then, its width kept. A file that cannot be returned to (a FIFO) gets "-" there, a count the
    // reader does not hold the file to, in a line of the same width.
    s_datasetsBegun = 1;  // the header dataset that holds the line
    s_countLineAt = -1;
    if (OutFile_Seekable()) {
        s_countLineAt = OutFile_Tell();
        OutFile_Printf("%s%-10ld\n", UNV_DATASETS_TEXT, 0L);
    } else {
        OutFile_Printf("%s%-10s\n", UNV_DATASETS_TEXT, "-");
    }
}

void Unv_PutBackDatasetCount()
{
    if (s_countLineAt < 0 || s_datasetsBegun > 9999999999LL) return;
    if (!OutFile_FlushOk()) return;  // a failed file keeps its failure and its reason
    OutFile_Seek(s_countLineAt);
    OutFile_Printf("%s%-10ld\n", UNV_DATASETS_TEXT, static_cast<long>(s_datasetsBegun));
    OutFile_Seek(-1);
    s_countLineAt = -1;
}

void Unv_EndDataset() { OutFile_Printf("    -1\n"); }

void Unv_EntityLabel(char* buffer, int32_t size, const char* title, int32_t entityType, int32_t id)
{
    if (title != nullptr && title[0] != '\0') std::snprintf(buffer, size, "%s (%ld)", title, static_cast<long>(id));
    else std::snprintf(buffer, size, "%s %ld", Shell_EntityTypeName(entityType), static_cast<long>(id));
}

void Unv_WriteRule(bool equals)
{
    char rule[82];
    std::memset(rule, equals ? '=' : '-', 80);
    rule[80] = '\n';
    rule[81] = '\0';
    OutFile_Printf("%s", rule);
}

char* Unv_PutInt(char* out, int64_t value, int32_t width)
{
    // Two digits a step from a table: the writers put out several integers for every record.
    static constexpr char PAIRS[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[24];
    char* const end = digits + sizeof digits;
    char* d = end;
    uint64_t v = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    while (v >= 100) {
        const uint64_t r = v % 100;
        v /= 100;
        d -= 2;
        std::memcpy(d, PAIRS + 2 * r, 2);
    }
    if (v >= 10) {
        d -= 2;
        std::memcpy(d, PAIRS + 2 * v, 2);
    } else {
        *--d = static_cast<char>('0' + v);
    }
    if (value < 0) *--d = '-';
    const int32_t n = static_cast<int32_t>(end - d);
    if (width > n) {
        std::memset(out, ' ', static_cast<size_t>(width - n));
        out += width - n;
    }
    std::memcpy(out, d, static_cast<size_t>(n));
    return out + n;
}

char* UnvOutBuffer::Reserve(size_t n)
{
    if (used + n > sizeof text) Flush();
    return text + used;
}

void UnvOutBuffer::Flush()
{
    if (used > 0) OutFile_Write(text, used);
    used = 0;
}

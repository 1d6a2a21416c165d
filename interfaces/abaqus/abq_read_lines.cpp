// The deck reader's line layer: lines of the deck and its INPUT= files read one by one, comments and blank lines
// skipped, keyword and comma lines freed of blanks, upper-cased and split into fields,
// continuation lines joined, fixed-format lines cut into columns.
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

char g_empty[1] = {'\0'};

void UpperCase(char* s)
{
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

bool BlankInsideField(const char* s)
{
    for (const char* c = s; *c != '\0'; ++c) {
        if (*c != ' ' && *c != '\t') continue;
        const char* after = c;
        while (*after == ' ' || *after == '\t') ++after;
        if (c > s && c[-1] != ',' && *after != ',' && *after != '\0' && *after != '\r' && *after != '\n') return true;
        c = after - 1;
    }
    return false;
}

void RemoveBlanks(char* s)
{
    char* d = s;
    for (const char* p = s; *p; ++p)
        if (*p != ' ' && *p != '\t') *d++ = *p;
    *d = '\0';
}

// Fields written since the last clear: a clear empties those only (the rest are empty already).
int32_t g_fieldsUsed = FLD_MAX_FIELDS;

void ClearFields()
{
    FieldTable* t = Fld_Table();
    for (int32_t i = 0; i < g_fieldsUsed && i < FLD_MAX_FIELDS; ++i) t->field[i][0] = '\0';
    g_fieldsUsed = 0;
}

void NoteFieldsUsed(int32_t n)
{
    if (n > g_fieldsUsed) g_fieldsUsed = n;
}

// Splits a blank-free line at commas into the field table from index start on; fields longer than
// 79 characters are cut (reported once per text). Returns the new field count.
int32_t SplitCommas(const char* text, int32_t start)
{
    AbqInputReader* r = Abq_Reader();
    FieldTable* t = Fld_Table();
    int32_t n = start;
    const char* p = text;
    while (n < FLD_MAX_FIELDS) {
        const char* end = std::strchr(p, ',');
        const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        size_t keep = len;
        if (keep > FLD_FIELD_CHARS - 1) {
            keep = FLD_FIELD_CHARS - 1;
            std::string cut(p, keep);
            if (r->reportedCuts.insert(cut).second) Msg_Print(MSGF_ERROR, ABQ_MSG_NAME_CUT, cut.c_str());
        }
        std::memcpy(t->field[n], p, keep);
        t->field[n][keep] = '\0';
        ++n;
        if (!end) break;
        p = end + 1;
    }
    t->count = n;
    NoteFieldsUsed(n);
    return n;
}

// The value of the INPUT parameter of a keyword line, in the line's own case (from after its "="
// to the end of the line); nullptr when the line has none. Parameter names are compared without
// their blanks and in upper case: "INPUT =" is the parameter, and a name that holds blanks
// ("GLOBAL ELSET") or merely contains the word is not.
const char* InputValue(const char* line)
{
    for (const char* comma = std::strchr(line, ','); comma != nullptr; comma = std::strchr(comma + 1, ',')) {
        char name[8];
        size_t n = 0;
        bool longer = false;
        const char* q = comma + 1;
        for (; *q != '\0' && *q != '=' && *q != ','; ++q) {
            if (*q == ' ' || *q == '\t') continue;
            if (n < 5) name[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*q)));
            else longer = true;
        }
        name[n] = '\0';
        if (*q == '=' && !longer && std::strcmp(name, "INPUT") == 0) return q + 1;
    }
    return nullptr;
}

// The next physical line of the open file: upper-cased unless it names an include (whose file name
// keeps its case), with the INPUT= file opened. A keyword whose INPUT= names the results of
// another analysis (*SUBMODEL) opens nothing: the driver passes over it. False when an include
// failed.
bool ReadPhysical(char* out, bool* isKeyword)
{
    Txt_ReadLine(out);
    *isKeyword = out[0] == '*';
    if (!*isKeyword && Abq_Reader()->skim) return true;  // a data line nobody reads
    if (*isKeyword && out[1] != '*') {
        const char* value = InputValue(out);
        if (value != nullptr) {
            char key[ABQ_LINE_CHARS];
            std::memcpy(key, out, sizeof key);
            RemoveBlanks(key);
            UpperCase(key);
            if (Abq_ResultKeywordLabel(key) == nullptr) {
                char raw[ABQ_LINE_CHARS + 8];
                std::snprintf(raw, sizeof raw, "INPUT=%s", value);
                if (!Abq_OpenInclude(raw)) {
                    UpperCase(out);
                    return false;
                }
            }
        }
    }
    UpperCase(out);
    return true;
}

// An empty line or a line of blanks: passed over like a comment, inside a data block and between
// blocks, so that a deck laid out with blank lines reads whole.
bool IsBlankLine(const char* s)
{
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r') return false;
    return true;
}

// An include failure is met again in every pass: it is reported once per read.
void ReportInclude(int32_t msgId, const char* name)
{
    AbqInputReader* r = Abq_Reader();
    if (!r->reportedIncludes.insert(std::to_string(msgId) + name).second) return;
    if (msgId == MSG_INCLUDES_TOO_DEEP) Msg_Print(MSGF_ERROR | MSGF_BOX, msgId);
    else Msg_Print(MSGF_ERROR | MSGF_BOX, msgId, name);
}

// The line's first character other than a blank begins a number.
bool StartsWithNumber(const char* s)
{
    const char c = s[std::strspn(s, " \t")];
    return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
}

// A keyword line that holds a data line's values (its line end lost: "*DENSITY 7.85E-9",
// "*BOUNDARY, OP=NEW 1, 1"): no keyword name holds a digit and no parameter begins with a number,
// so the values are the keyword's first data line run into it. Counted as damage once per read;
// the keyword itself is read, its lost line not.
void NoteKeywordHoldingData()
{
    const char* key = Abq_Field(0);
    if (key[0] != '*' || key[1] == '*') return;
    bool data = std::strpbrk(key, "0123456789") != nullptr;
    for (int32_t i = 1; i < Abq_FieldCount() && !data; ++i) data = Abq_Field(i)[0] != '\0' && StartsWithNumber(Abq_Field(i));
    if (data) Abq_NoteDamagedLine(ABQ_KEYWORD_HOLDS_DATA);
}

}  // namespace

void Abq_ClearAllFields()
{
    g_fieldsUsed = FLD_MAX_FIELDS;
    ClearFields();
}

char* Abq_Field(int32_t i)
{
    if (i < 0 || i >= FLD_MAX_FIELDS) return g_empty;
    return Fld_Table()->field[i];
}

int32_t Abq_FieldCount() { return Fld_Table()->count; }
void Abq_SetFieldCount(int32_t count)
{
    Fld_Table()->count = count < 0 ? 0 : (count > FLD_MAX_FIELDS ? FLD_MAX_FIELDS : count);
}

int32_t Abq_FieldInt(int32_t i, int32_t defaultValue)
{
    // The common case, a plain decimal of up to nine digits, without the general parser.
    const char* f = Abq_Field(i);
    int32_t quick = 0, digits = 0;
    while (digits < 9 && f[digits] >= '0' && f[digits] <= '9') quick = quick * 10 + (f[digits++] - '0');
    if (digits > 0 && digits <= 9 && f[digits] == '\0') return quick;
    char text[FLD_FIELD_CHARS];
    std::memcpy(text, Abq_Field(i), sizeof text);
    // A real in an integer field ("1.") reads as its integer part.
    char* dot = std::strchr(text, '.');
    if (dot && dot != text) *dot = '\0';
    int32_t v = 0;
    Fld_ParseInt(text, defaultValue, &v);
    return v;
}

double Abq_FieldReal(int32_t i, double defaultValue)
{
    double v = 0.0;
    Fld_ParseReal(Abq_Field(i), defaultValue, &v);
    return v;
}

bool Abq_FieldIsNumber(int32_t i)
{
    double v = 0.0;
    return Fld_ParseReal(Abq_Field(i), 0.0, &v) && std::isfinite(v);
}

void Abq_NoteDamagedLine(const char* what)
{
    AbqInputReader* r = Abq_Reader();
    const int32_t depth = r->includeDepth;
    const std::string file = depth >= 0 && depth < ABQ_INCLUDE_LEVELS ? r->includePaths[depth] : "";
    r->linesDamaged[what].insert({file, Txt_LineStart()});
}

void Abq_NoteLine(const char* what)
{
    AbqInputReader* r = Abq_Reader();
    const int32_t depth = r->includeDepth;
    const std::string file = depth >= 0 && depth < ABQ_INCLUDE_LEVELS ? r->includePaths[depth] : "";
    r->linesNoted[what].insert({file, Txt_LineStart()});
}

bool Abq_LineHoldsNoNumber(int32_t from, int32_t to)
{
    const int32_t last = to < Abq_FieldCount() - 1 ? to : Abq_FieldCount() - 1;
    bool number = Abq_Reader()->blankInsideField == 0;
    for (int32_t i = from < 0 ? 0 : from; i <= last && number; ++i) number = Abq_FieldIsNumber(i);
    if (number) return false;
    AbqInputReader* r = Abq_Reader();
    const int32_t depth = r->includeDepth;
    const std::string file = depth >= 0 && depth < ABQ_INCLUDE_LEVELS ? r->includePaths[depth] : "";
    r->linesNoNumber.insert({file, Txt_LineStart()});
    return true;
}

bool Abq_IsKeywordLine()
{
    const AbqInputReader* r = Abq_Reader();
    return r->freeFormat && Abq_Field(0)[0] == '*';
}

bool Abq_KeywordIs(const char* text, const char* keyword, bool exact)
{
    return exact ? std::strcmp(text, keyword) == 0 : std::strstr(text, keyword) != nullptr;
}

const char* Abq_ParamValue(const char* field)
{
    const char* eq = std::strchr(field, '=');
    return eq ? eq + 1 : g_empty;
}

bool Abq_ParamIs(const char* field, const char* prefix)
{
    return std::string_view(field).starts_with(prefix);
}

void Abq_SetColumns(std::initializer_list<int32_t> widths)
{
    AbqInputReader* r = Abq_Reader();
    std::memset(r->columnWidths, 0, sizeof r->columnWidths);
    int32_t i = 0;
    for (int32_t w : widths) {
        if (i >= 16) break;
        r->columnWidths[i++] = w;
    }
}

namespace {

// A value a comma-less line writes across the end of its column (" 1420" in columns of 5, a real of
// sixteen characters in columns of ten): the line is not in the columns and its values are read
// whole, separated by blanks. Only a value that reads as a number or a name counts: values packed
// column against column ("1.00000000-2.0000000") stay cut at the columns.
bool ReadByBlanks(const char* text, int32_t count)
{
    AbqInputReader* r = Abq_Reader();
    size_t ends[16];
    int32_t columns = 0;
    size_t end = 0;
    for (int32_t i = 0; i < count && i < 16; ++i) {
        const int32_t w = r->columnWidths[i];
        if (w == 0) break;
        if (w < 0) return false;  // a column whose blanks count
        end += static_cast<size_t>(w);
        ends[columns++] = end;
    }
    if (columns == 0) return false;
    struct Token {
        size_t from, to;
    };
    std::vector<Token> tokens;
    bool crossing = false;
    const size_t total = std::strlen(text);
    for (size_t at = 0; at < total;) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        size_t to = at;
        while (to < total && text[to] != ' ' && text[to] != '\t') ++to;
        // One blank between two pieces that make one number ("7 .85E-9"): a blank inside a value,
        // never two values; the columns are read, and their check finds the blank.
        if (!tokens.empty() && tokens.back().to + 1 == at && text[tokens.back().to] == ' ') {
            char joined[ABQ_LINE_CHARS];
            std::snprintf(joined, sizeof joined, "%.*s%.*s", static_cast<int>(tokens.back().to - tokens.back().from),
                          text + tokens.back().from, static_cast<int>(to - at), text + at);
            double x = 0.0;
            if (Fld_ParseReal(joined, 0.0, &x)) return false;
        }
        bool crosses = false;
        for (int32_t c = 0; c < columns; ++c)
            if (at < ends[c] && to > ends[c]) crosses = true;
        if (crosses) {
            char value[ABQ_LINE_CHARS];
            std::snprintf(value, sizeof value, "%.*s", static_cast<int>(to - at), text + at);
            double x = 0.0;
            const bool name = std::isalpha(static_cast<unsigned char>(value[0])) != 0;
            if (!name && !Fld_ParseReal(value, 0.0, &x)) return false;
            crossing = true;
        }
        tokens.push_back({at, to});
        at = to;
    }
    if (!crossing) return false;
    ClearFields();
    for (int32_t i = 0; i < columns && i < static_cast<int32_t>(tokens.size()); ++i) {
        size_t take = tokens[static_cast<size_t>(i)].to - tokens[static_cast<size_t>(i)].from;
        if (take > FLD_FIELD_CHARS - 1) take = FLD_FIELD_CHARS - 1;
        char* f = Abq_Field(i);
        NoteFieldsUsed(i + 1);
        std::memcpy(f, text + tokens[static_cast<size_t>(i)].from, take);
        f[take] = '\0';
    }
    ++r->linesReadWhole;
    return true;
}

}  // namespace

void Abq_PrintError(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
}

void Abq_SplitColumns(const char* text, int32_t count)
{
    AbqInputReader* r = Abq_Reader();
    if (ReadByBlanks(text, count)) return;
    ClearFields();
    const size_t total = std::strlen(text);
    size_t at = 0;
    for (int32_t i = 0; i < count && i < 16; ++i) {
        const int32_t w = r->columnWidths[i];
        if (w == 0) break;
        size_t take = static_cast<size_t>(std::abs(w));
        if (take > total - at) take = total - at;
        if (take > FLD_FIELD_CHARS - 1) take = FLD_FIELD_CHARS - 1;
        char* f = Abq_Field(i);
        NoteFieldsUsed(i + 1);
        std::memcpy(f, text + at, take);
        f[take] = '\0';
        if (w > 0) {
            // A blank between two characters of a column is a value broken apart, not read as one.
            if (BlankInsideField(f)) r->blankInsideField = 1;
            RemoveBlanks(f);
        }
        at += take;
    }
}

void Abq_DataColumns(std::initializer_list<int32_t> widths)
{
    AbqInputReader* r = Abq_Reader();
    if (r->freeFormat) return;
    Abq_SetColumns(widths);
    Abq_SplitColumns(r->line, static_cast<int32_t>(widths.size()));
    Abq_SetFieldCount(static_cast<int32_t>(widths.size()));
}

bool Abq_EndOfInput()
{
    AbqInputReader* r = Abq_Reader();
    while (Txt_AtEnd()) {
        if (r->includeDepth <= 0) return true;
        Txt_Close();
        --r->includeDepth;
        if (!Txt_Open(r->includePaths[r->includeDepth], TXT_TRIM_RIGHT, 0, ABQ_LINE_CHARS)) {
            ReportInclude(ABQ_MSG_NO_INCLUDE, r->includePaths[r->includeDepth]);
            r->includeDepth = 0;
            return true;
        }
        Txt_SetTabWidth(8);
        Txt_Seek(r->includeOffsets[r->includeDepth]);
    }
    return false;
}

bool Abq_OpenInclude(const char* line)
{
    AbqInputReader* r = Abq_Reader();
    const char* at = std::strstr(line, "INPUT=");
    if (!at) return true;
    if (r->includeDepth + 1 >= ABQ_INCLUDE_LEVELS) {
        ReportInclude(MSG_INCLUDES_TOO_DEEP, "");
        return false;
    }
    const char* p = at + 6;
    while (*p == ' ') ++p;
    char name[ABQ_PATH_CHARS];
    size_t len;
    if (*p == '"') {
        ++p;
        const char* end = std::strchr(p, '"');
        len = end ? static_cast<size_t>(end - p) : std::strlen(p);
    } else {
        // The name ends at the first blank or comma, whichever comes first: the parameter after it
        // may hold a blank ("INPUT=a.inp, GLOBAL ELSET=E1").
        len = p[0] ? 1 + std::strcspn(p + 1, " ,") : 0;
    }
    if (len >= sizeof name) len = sizeof name - 1;
    std::memcpy(name, p, len);
    name[len] = '\0';
    while (len > 0 && (name[len - 1] == ' ' || name[len - 1] == ',')) name[--len] = '\0';
    for (char* c = name; *c; ++c)
        if (*c == '\\') *c = '/';
    // Include files are taken from the deck's folder or below it: a deck never steers the reader
    // to files elsewhere on the machine.
    char folder[ABQ_PATH_CHARS];
    std::snprintf(folder, sizeof folder, "%s", r->includePaths[0]);
    File_FullPath(folder);
    File_FolderOf(folder);
    char path[ABQ_PATH_CHARS];
    bool ok = r->includesAllowed && name[0] != '\0';
    if (ok) {
        if (name[0] == '/') std::snprintf(path, sizeof path, "%s", name);
        else if (std::snprintf(path, sizeof path, "%s/%s", folder, name) >= static_cast<int>(sizeof path)) ok = false;
    }
    if (ok) {
        ok = File_FullPath(path);
        const size_t fl = std::strlen(folder);
        const bool inside = std::strcmp(folder, "/") == 0 || (std::strncmp(path, folder, fl) == 0 && path[fl] == '/');
        ok = ok && inside;
        if (ok && !File_Exists(path, nullptr, nullptr)) ok = File_ResolveCase(path);
        // The deck itself or a file still open above: refused, no loop.
        for (int32_t level = 0; ok && level <= r->includeDepth; ++level) {
            char open[ABQ_PATH_CHARS];
            std::snprintf(open, sizeof open, "%s", r->includePaths[level]);
            File_FullPath(open);
            if (std::strcmp(open, path) == 0) ok = false;
        }
    }
    if (!ok) {
        ReportInclude(ABQ_MSG_NO_INCLUDE, name);
        return false;
    }
    r->includeOffsets[r->includeDepth] = Txt_Tell();
    ++r->includeDepth;
    std::snprintf(r->includePaths[r->includeDepth], ABQ_PATH_CHARS, "%s", path);
    r->includeOffsets[r->includeDepth] = 0;
    Txt_Close();
    if (!Txt_Open(path, TXT_TRIM_RIGHT, 0, ABQ_LINE_CHARS)) {
        ReportInclude(ABQ_MSG_NO_INCLUDE, path);
        // Back to the including file, so that the driver closes what is open.
        --r->includeDepth;
        if (Txt_Open(r->includePaths[r->includeDepth], TXT_TRIM_RIGHT, 0, ABQ_LINE_CHARS))
            Txt_Seek(r->includeOffsets[r->includeDepth]);
        return false;
    }
    Txt_SetTabWidth(8);
    return true;
}

bool Abq_ReadLine(bool joinDataContinuations, int32_t maxFields)
{
    AbqInputReader* r = Abq_Reader();
    ClearFields();
    r->continuationDeclined = 0;
    r->blankInsideField = 0;
    bool keyword = false;
    for (;;) {
        if (Abq_EndOfInput()) return false;
        Fld_Table()->continued = false;
        if (!ReadPhysical(r->line, &keyword)) return false;
        if (!keyword && r->skim) {
            r->freeFormat = 0;
            Abq_SetFieldCount(0);
            return true;
        }
        if (!keyword && !r->blankLineIsData && IsBlankLine(r->line)) continue;
        if (!keyword && !std::strchr(r->line, ',')) {
            r->freeFormat = 0;
            Abq_SetFieldCount(0);
            return true;  // a fixed-format data line, left whole
        }
        // Blanks are taken out of the fields, but one between two characters of a field splits it:
        // "50.    9" is two values run together (a line end lost), never 50.9.
        if (!keyword) r->blankInsideField = BlankInsideField(r->line) ? 1 : 0;
        RemoveBlanks(r->line);
        r->freeFormat = 1;
        if (r->line[0] == '*' && r->line[1] == '*') continue;  // comment
        break;
    }
    keyword = r->line[0] == '*';
    const bool join = keyword || joinDataContinuations;
    size_t len = std::strlen(r->line);
    const int32_t firstCount = join && len > 0 && r->line[len - 1] == ',' ? SplitCommas(r->line, 0) : 0;
    // A data line that already holds every field it may have is not joined with the next.
    if (firstCount > 0 && (keyword || firstCount - 1 < maxFields)) {
        int32_t count = firstCount;
        for (;;) {
            count -= 1;  // the next line's first field takes the place of the empty one
            Fld_Table()->continued = true;
            char next[ABQ_LINE_CHARS];
            bool nextKeyword = false;
            bool got = false;
            // A keyword's continuation lines are part of it: read whole and upper-cased as it is,
            // also while data lines are skimmed.
            const uint8_t skim = r->skim;
            if (keyword) r->skim = 0;
            int64_t nextStart = -1;
            int32_t nextDepth = -1;
            while (!Abq_EndOfInput()) {
                nextStart = Txt_Tell();
                nextDepth = r->includeDepth;
                if (!ReadPhysical(next, &nextKeyword)) {
                    r->skim = skim;
                    return false;
                }
                if (next[0] == '*' && next[1] == '*') continue;
                if (!nextKeyword && IsBlankLine(next)) continue;
                got = true;
                break;
            }
            r->skim = skim;
            // A keyword line ending in a comma followed by a line that begins with a number: no
            // parameter begins so, and the line is the keyword's first data line, read as such
            // (as CalculiX reads "*BOUNDARY," and its lines).
            if (got && keyword && !nextKeyword && nextDepth == r->includeDepth && StartsWithNumber(next)) {
                Txt_Seek(nextStart);
                Abq_SetFieldCount(count);
                break;
            }
            if (!got) {
                Abq_SetFieldCount(count + 1);  // the trailing comma at the end of the input
                break;
            }
            if (std::strchr(next, ',') || keyword) {
                RemoveBlanks(next);
                count = SplitCommas(next, count);
                const size_t nl = std::strlen(next);
                if (nl > 0 && next[nl - 1] == ',' && count - 1 < maxFields && count < FLD_MAX_FIELDS) continue;
                break;
            }
            // A single value without a comma: left unsplit for the caller.
            r->continuationDeclined = 1;
            Fld_Table()->continued = false;
            std::memcpy(r->line, next, sizeof next);
            Abq_SetFieldCount(count);
            break;
        }
        Fld_Table()->continued = false;
        NoteKeywordHoldingData();
        return true;
    }
    if (firstCount == 0) SplitCommas(r->line, 0);
    if (keyword) NoteKeywordHoldingData();
    return true;
}

bool Abq_SkipData()
{
    AbqInputReader* r = Abq_Reader();
    while (Abq_ReadLine(false, ABQ_MAX_FIELDS)) {
        if (Abq_IsKeywordLine()) {
            r->linePending = 1;
            return true;
        }
    }
    return false;
}

int32_t Abq_NextDataLine()
{
    AbqInputReader* r = Abq_Reader();
    if (!Abq_ReadLine(false, ABQ_MAX_FIELDS)) return -1;
    if (Abq_IsKeywordLine()) {
        r->linePending = 1;
        return 0;
    }
    return 1;
}

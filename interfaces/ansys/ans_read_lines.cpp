// The prep7 reader's text: logical lines ("$" separates commands, "!" and " *" start comments),
// free-format fields, fixed-column fields of the block commands and their format lines, revision
// tags of CDWRITE lines, node-number fields, command and label matching and the "Skipping" report.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "interfaces/ansys/ans_read_internal.h"

namespace {

// Stands in for fields outside the table. It is writable because Ans_Field hands out char*, so its
// terminator is put back before each use.
char g_ansEmpty[1] = "";

// Strips blanks only, not tabs. The tail goes first, so n is already the shortened length when the
// move copies n - lead characters plus the terminator. A text of blanks alone ends empty with lead
// 0.
void TrimInPlace(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
    size_t lead = 0;
    while (text[lead] == ' ') ++lead;
    if (lead) std::memmove(text, text + lead, n - lead + 1);
}

// Marks the line's field as unreadable: the driver reports the line once.
bool g_badField = false;

}  // namespace

// Reading the mark clears it, so several bad fields in one line count as one.
bool Ans_TakeBadFieldMark()
{
    const bool bad = g_badField;
    g_badField = false;
    return bad;
}

// The pointer leads into the shared field table: the next split or Ans_ClearFields changes what it
// shows, so a value needed later must be copied first.
char* Ans_Field(int32_t i)
{
    if (i < 0 || i >= FLD_MAX_FIELDS) {
        g_ansEmpty[0] = '\0';
        return g_ansEmpty;
    }
    return Fld_Table()->field[i];
}

bool Ans_FieldEmpty(int32_t i)
{
    const char* f = Ans_Field(i);
    while (*f == ' ') ++f;
    return *f == '\0';
}

// An unreadable field gives 0, not defaultValue, and sets the bad-field mark. A real is accepted
// when it is a whole number: "1." gives 1, while "1.5" fails the comparison with its truncated
// value.
int32_t Ans_FieldInt(int32_t i, int32_t defaultValue)
{
    char text[FLD_FIELD_CHARS];
    std::strncpy(text, Ans_Field(i), sizeof text - 1);
    text[sizeof text - 1] = '\0';
    int32_t v = 0;
    if (!Fld_ParseInt(text, defaultValue, &v)) {
        // CDWRITE writes some integers as reals ("1.")
        double r = 0.0;
        // The range tests stand before the cast because converting a double outside the int32_t
        // range is undefined.
        if (Fld_ParseReal(text, defaultValue, &r) && r > -2147483648.0 && r < 2147483647.0 &&
            r == static_cast<double>(static_cast<int32_t>(r)))
            return static_cast<int32_t>(r);
        g_badField = true;
        return 0;
    }
    return v;
}

// As with integers, an unreadable field yields 0 and sets the mark; defaultValue does not replace
// it.
double Ans_FieldReal(int32_t i, double defaultValue)
{
    double v = 0.0;
    if (!Fld_ParseReal(Ans_Field(i), defaultValue, &v)) {
        g_badField = true;
        return 0.0;
    }
    return v;
}

// Zeroing the whole table turns all fields into empty strings, so a handler that reads past the
// fields given sees "" and not a value of the previous line.
void Ans_ClearFields()
{
    FieldTable* t = Fld_Table();
    std::memset(t->field, 0, sizeof t->field);
    t->count = 0;
    t->continued = false;
}

// Three sources are tried in order: the kept line, the rest behind a "$", then the file. A kept
// line leaves a pending rest untouched, so that rest still follows it. The fields are cleared in
// each case, so the caller has to split the line again.
bool Ans_NextLogicalLine()
{
    AnsReaderState* s = Ans_State();
    Ans_ClearFields();
    if (s->lineKept) {
        s->lineKept = 0;
        return true;
    }
    if (s->continuation) {
        const char* rest = s->line + s->restAt;
        // Source and target overlap in the same buffer, which memmove allows and strcpy does not.
        std::memmove(s->line, rest, std::strlen(rest) + 1);
        s->continuation = 0;
    } else {
        if (Txt_AtEnd()) return false;
        s->line[0] = '\0';
        Txt_ReadLine(s->line);
        if (!Txt_LineWasRead()) return false;
        s->line[ANS_LINE_CHARS - 1] = '\0';
        if (std::strlen(s->line) > static_cast<size_t>(ANS_COMMAND_CHARS)) {
            // The message is tied to pass 1, so a later pass over the same line does not repeat
            // it.
            if (s->pass == 1) Msg_Print(MSGF_ERROR, MSG_LINE_TRUNCATED, s->line);
            s->line[ANS_COMMAND_CHARS] = '\0';
        }
        if (s->line[0] != '\0') {
            // The search starts at the second character, so a " *" at the very start of the line,
            // as in " *GET", is not cut off as a comment.
            char* star = std::strstr(s->line + 1, " *");
            if (star) *star = '\0';
        }
        char* bang = std::strchr(s->line, '!');
        if (bang) *bang = '\0';
    }
    // Comments are gone by now, so a "$" inside one starts no command. In "N,1$N,2" the "$" is at
    // 3 and restAt becomes 4; the rest is searched again on the next call, so a line can hold many
    // commands.
    char* dollar = std::strchr(s->line, '$');
    if (dollar) {
        *dollar = '\0';
        s->restAt = static_cast<int32_t>(dollar - s->line) + 1;
        s->continuation = 1;
    }
    // This trim moves bytes only up to the terminator written over the "$", so restAt stays valid.
    TrimInPlace(s->line);
    return true;
}

// Works for one call: Ans_NextLogicalLine drops the flag as it returns the same text again.
void Ans_KeepLine() { Ans_State()->lineKept = 1; }

namespace {

// The commands that carry no model values (display, listing, output and solution controls,
// selection, the processors' entries and exits): skipped as a note. Every other command the reader
// passes over carries values of the model (loads, materials, tables, speeds) and is a named loss.
const char* const ANS_NO_VALUE_COMMANDS[] = {
    "/PREP7", "/NOPR", "/GOPR", "/COM", "/TITLE", "/VIEW", "/ANGLE", "/ZOOM", "/AUTO", "/REPLOT", "/SHOW",
    "/PNUM", "/TRIAD", "/DEVICE", "/TYPE", "/VUP", "/FOCUS", "/DIST", "/WINDOW", "/NUMBER", "/PSF", "/PBC",
    "/UIS", "/MENU", "/OUTPUT", "/SOLU", "/POST1", "/POST26", "/EXIT", "/EOF", "/GO", "/FILNAME", "/CONFIG",
    "/BATCH", "/STATUS", "IMMED", "EPLOT", "NPLOT", "KPLOT", "LPLOT", "APLOT", "VPLOT", "GPLOT", "NLIST",
    "ELIST", "ANTYPE", "OUTPR", "OUTRES", "SOLVE", "FINISH", "SAVE", "ALLSEL", "NSEL", "ESEL", "KSEL",
    "LSEL", "ASEL", "VSEL", "CMSEL", "NSUBST", "AUTOTS", "DELTIM", "TIME", "KBC", "NLGEOM", "NEQIT", "CNVTOL",
    "LNSRCH", "PRED", "EQSLV", "RESCONTROL", "ERESX", "PSTRES", "LSWRITE", "LSSOLVE", "PRNSOL", "PRESOL",
    "*IF", "*ELSE", "*ELSEIF", "*ENDIF", "*GET", "NUMOFF", "NUMMRG", "DOF", "KTEMP", "KAN", "ITER",
};

// The temperatures of an MPTEMP line (its R5.0 form gives their count): one temperature is no
// table, the material's values at it are read.
int32_t AnsTemperatureCount(const char* line)
{
    // Fields are split at commas and trimmed. "MPTEMP,R5.0,1,1,70" takes its count, 1, from field
    // 2; "MPTEMP,1,0,100" counts the filled fields from index 2 on, giving 2.
    std::vector<std::string> fields;
    std::string field;
    for (const char* p = line;; ++p) {
        if (*p == ',' || *p == '\0') {
            size_t a = field.find_first_not_of(' '), b = field.find_last_not_of(' ');
            fields.push_back(a == std::string::npos ? "" : field.substr(a, b - a + 1));
            field.clear();
            if (*p == '\0') break;
        } else {
            field += *p;
        }
    }
    if (fields.size() > 2 && fields[1] == "R5.0") return std::atoi(fields[2].c_str());
    int32_t count = 0;
    for (size_t k = 2; k < fields.size(); ++k) count += fields[k].empty() ? 0 : 1;
    return count;
}

// Decides between a note and a loss for a skipped line. The name ends at the first comma or blank
// and is cut at 15 characters.
bool AnsCarriesNoValues(const char* line)
{
    char name[16] = "";
    size_t n = 0;
    while (line[n] != '\0' && line[n] != ',' && line[n] != ' ' && n + 1 < sizeof name) {
        name[n] = line[n];
        ++n;
    }
    name[n] = '\0';
    // A parameter assignment such as "L=2.5" has its "=" inside the name and counts as carrying no
    // model values.
    if (std::strchr(line, '=') != nullptr && name[0] != '\0' && std::strchr(name, '=') != nullptr) return true;
    if (Ans_MatchCommand(name, "MPTEMP")) return AnsTemperatureCount(line) <= 1;
    // Four equal characters are not enough here: the name must also be a prefix of the listed
    // command. "SOLV" passes for SOLVE, but "/DISPLAY" is not taken for "/DIST" although both
    // begin with "/DIS".
    for (const char* known : ANS_NO_VALUE_COMMANDS)
        if (Ans_MatchCommand(name, known) && std::strlen(name) <= std::strlen(known) &&
            std::strncmp(name, known, std::strlen(name)) == 0)
            return true;
    return false;
}

}  // namespace

// Stays silent when report is false or the line is empty.
void Ans_SkipLine(bool report)
{
    const AnsReaderState* s = Ans_State();
    if (!report || s->line[0] == '\0') return;
    Msg_Print(AnsCarriesNoValues(s->line) ? MSGF_WARNING : MSGF_LOSS, MSG_SKIPPING, s->line);
}

// Names under four characters must match exactly, so "NSEL" is not taken for "N". Longer ones are
// compared by their first four characters, case included: "NBLO" matches NBLOCK, "NBL" does not. A
// null name matches nothing, which lets Ans_MatchLabel callers leave names unused.
bool Ans_MatchCommand(const char* field, const char* name)
{
    if (name == nullptr || field == nullptr) return false;
    if (std::strlen(name) < 4) return std::strcmp(field, name) == 0;
    return std::strncmp(field, name, 4) == 0;
}

// Returns the position of the first name that matches, 1 to 3, or 0. With report set, a miss
// reports the whole current line as skipped, not just the field.
int32_t Ans_MatchLabel(const char* field, const char* name1, const char* name2, const char* name3, bool report)
{
    if (Ans_MatchCommand(field, name1)) return 1;
    if (Ans_MatchCommand(field, name2)) return 2;
    if (Ans_MatchCommand(field, name3)) return 3;
    if (report) Ans_SkipLine(true);
    return 0;
}

void Ans_SetColumnWidths(const int32_t widths[ANS_WIDTHS])
{
    // The size is taken from the state's array because the parameter is a pointer; the caller must
    // supply all ANS_WIDTHS entries.
    std::memcpy(Ans_State()->widths, widths, sizeof Ans_State()->widths);
}

// Cuts text by the widths in the state; a width of 0 ends the list. With widths 3 and 3, "  1 12"
// gives "1" and "12". The table is cleared first, so text must not point into it. A short line
// still yields its remaining fields, as empty strings.
void Ans_SplitFixedFields(const char* text, int32_t count)
{
    const AnsReaderState* s = Ans_State();
    Ans_ClearFields();
    size_t left = std::strlen(text);
    const char* p = text;
    int32_t i = 0;
    for (; i < count && i < ANS_WIDTHS && i < FLD_MAX_FIELDS && s->widths[i] != 0; ++i) {
        const int32_t w = std::abs(s->widths[i]);
        size_t n = static_cast<size_t>(w) < left ? static_cast<size_t>(w) : left;
        if (n > FLD_FIELD_CHARS - 1) n = FLD_FIELD_CHARS - 1;
        char* f = Ans_Field(i);
        std::memcpy(f, p, n);
        f[n] = '\0';
        // A positive width drops all blanks of the field; a negative one has the same size but
        // keeps them.
        if (s->widths[i] > 0) {
            char* out = f;
            for (char* q = f; *q; ++q)
                if (*q != ' ') *out++ = *q;
            *out = '\0';
        }
        // The step uses the full column width even when the stored field was cut to fit, so the
        // following columns stay aligned.
        const size_t step = static_cast<size_t>(w) < left ? static_cast<size_t>(w) : left;
        p += step;
        left -= step;
    }
    Fld_Table()->count = i;
}

// False means the field asks for a selection or picking and the command cannot be used. An
// unreadable number still returns true, with 0 in result and the bad-field mark set.
bool Ans_ParseNodeField(const char* field, int32_t* result, const char* command)
{
    if (std::strstr(field, "ALL")) {
        Msg_Print(MSGF_ERROR, ANS_MSG_SELECTION, command, field);
        return false;
    }
    if (std::strchr(field, 'P')) {
        Msg_Print(MSGF_ERROR, ANS_MSG_PICKING, command, field);
        return false;
    }
    char text[FLD_FIELD_CHARS];
    std::strncpy(text, field, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    if (!Fld_ParseInt(text, 0, result)) {
        g_badField = true;
        *result = 0;
    }
    return true;
}

// Returns 0 when the field is no tag, 1 when it agrees with the revision, and -1 on a conflict,
// which also clears ok. Field 1 needs a "." to be a tag, field 5 an "R" as well; no other index is
// examined.
int32_t Ans_CheckRevisionTag(int32_t index)
{
    AnsReaderState* s = Ans_State();
    const char* f = Ans_Field(index);
    bool tagged = false;
    if (index == 1) tagged = std::strchr(f, '.') != nullptr;
    if (index == 5) tagged = std::strchr(f, 'R') != nullptr && std::strchr(f, '.') != nullptr;
    if (!tagged) return 0;
    char digits[FLD_FIELD_CHARS];
    size_t n = 0;
    // Letters are dropped before parsing, so "R5.0" is read as 5.0.
    for (const char* q = f; *q && n + 1 < sizeof digits; ++q)
        if (!std::isalpha(static_cast<unsigned char>(*q))) digits[n++] = *q;
    digits[n] = '\0';
    double v = 0.0;
    if (!Fld_ParseReal(digits, 0.0, &v)) v = 0.0;
    if ((v < 5.0 && s->revision >= 50) || (v >= 5.0 && s->revision < 50)) {
        Msg_Print(MSGF_ERROR, ANS_MSG_WRONG_VERSION);
        s->ok = 0;
        return -1;
    }
    // Doubles near 5 lie about 9e-16 apart, so this lifts the value by one step and a tag just
    // under a limit still reaches it.
    const double w = v + 1e-15;
    if (s->revision >= 50) {
        int32_t code = s->revision;
        if (w >= 5.5) code = 55;
        else if (w >= 5.3) code = 53;
        else if (w >= 5.1) code = 51;
        // The revision only rises: after a 5.3 tag has set 53, a 5.1 tag leaves it there.
        if (code > s->revision) s->revision = code;
    }
    return 1;
}

// Trimming is off for this read because leading blanks hold the columns in place. The buffer needs
// ANS_LINE_CHARS characters.
bool Ans_ReadRawLine(char* line)
{
    if (Txt_AtEnd()) return false;
    line[0] = '\0';
    Txt_SetReadFlag(TXT_TRIM, false);
    Txt_ReadLine(line);
    // Restored before the result is tested, so a failed read does not leave trimming off for
    // command lines.
    Txt_SetReadFlag(TXT_TRIM, true);
    if (!Txt_LineWasRead()) return false;
    line[ANS_LINE_CHARS - 1] = '\0';
    return true;
}

bool Ans_IsFormatLine(const char* line) { return std::strchr(line, '(') != nullptr; }

// "(3i9,6e21.13)" gives three widths of 9 and six of 21; decimals are read over. The count
// argument is the only bound on writes to widths, so it must not exceed ANS_WIDTHS. On false,
// widths may be partly filled.
bool Ans_WidthsFromFormat(const char* format, int32_t count, int32_t widths[ANS_WIDTHS])
{
    const char* p = std::strchr(format, '(');
    if (p == nullptr) return false;
    ++p;
    int32_t n = 0;
    // The zeros left behind the last group are what ends the field list in Ans_SplitFixedFields.
    for (int32_t k = 0; k < ANS_WIDTHS; ++k) widths[k] = 0;
    while (true) {
        while (*p == ' ') ++p;
        int32_t repeat = 0;
        while (std::isdigit(static_cast<unsigned char>(*p)) && repeat < 1000) repeat = repeat * 10 + (*p++ - '0');
        if (repeat == 0) repeat = 1;
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (kind != 'I' && kind != 'E' && kind != 'F' && kind != 'G' && kind != 'D') return false;
        ++p;
        int32_t width = 0;
        while (std::isdigit(static_cast<unsigned char>(*p)) && width < 1000) width = width * 10 + (*p++ - '0');
        if (width < 1 || width > FLD_FIELD_CHARS - 1) return false;
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        }
        if (n + repeat > count) return false;
        for (int32_t k = 0; k < repeat; ++k) widths[n++] = width;
        while (*p == ' ') ++p;
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p == ')') break;
        return false;
    }
    return n > 0;
}

void Ans_PassOverBlock()
{
    char raw[ANS_LINE_CHARS];
    while (!Txt_AtEnd()) {
        // The position is taken before the read so that a line found to be a command can be handed
        // back.
        const int64_t at = Txt_Tell();
        if (!Ans_ReadRawLine(raw)) return;
        for (const char* q = raw; *q; ++q) {
            const char c = *q;
            const bool numeric = (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '+' || c == '-' || c == 'E' ||
                                 c == 'D' || c == ',';
            if (!numeric) {
                Txt_Seek(at);  // the first command after the block is read again
                return;
            }
        }
    }
}

// An empty line counts as blank too.
bool Ans_BlankLine(const char* line)
{
    for (const char* q = line; *q; ++q)
        if (*q != ' ') return false;
    return true;
}

// The line is returned unsplit, so the caller applies Ans_SplitFixedFields. A "-1" line comes back
// as data (1), and the caller has to recognise it as the end. raw must hold ANS_LINE_CHARS
// characters, since that many are copied from it.
int32_t Ans_NextBlockLine(const char* block, int32_t fields, char* raw)
{
    while (true) {
        if (!Ans_ReadRawLine(raw)) {
            Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_SHORT, block);
            return 0;
        }
        if (std::strchr(raw, 'N')) return 0;  // the command that ends the block, consumed
        if (Ans_IsFormatLine(raw)) {
            int32_t widths[ANS_WIDTHS];
            if (!Ans_WidthsFromFormat(raw, fields, widths)) {
                Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_FORMAT, block, raw);
                // Read over up to its end line ("-1" or a command holding N) or the next command.
                while (!Txt_AtEnd()) {
                    const int64_t at = Txt_Tell();
                    if (!Ans_ReadRawLine(raw)) break;
                    char t[ANS_LINE_CHARS];
                    // The split gets a copy because raw is still scanned character by character
                    // below.
                    std::memcpy(t, raw, sizeof t);
                    Fld_SplitFields(t);
                    if (std::strchr(raw, 'N') || std::strcmp(Ans_Field(0), "-1") == 0) break;
                    bool numeric = true;
                    for (const char* q = raw; *q && numeric; ++q)
                        numeric = (*q >= '0' && *q <= '9') || std::strchr(" .+-ED,", *q) != nullptr;
                    if (!numeric) {
                        // An end line is consumed, but any other command belongs to the driver, so
                        // the file goes back to its start.
                        Txt_Seek(at);
                        break;
                    }
                }
                // The search for "-1" filled the field table; clearing it keeps those values from
                // the caller.
                Ans_ClearFields();
                return -1;
            }
            Ans_SetColumnWidths(widths);
            continue;
        }
        if (!Ans_BlankLine(raw)) return 1;
    }
}

// Line services of the printed-output reader: the next data line past headings and page breaks,
// text and data lines told apart, complex tables detected, letters and slashes blanked out, and
// the SORT2 step table.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/f06_internal.h"

namespace {

bool IsDataLine(const char* line) { return !F06_IsTextLineStart(line[0], line[0] != '\0' ? line[1] : '\0'); }

}  // namespace

bool F06_IsTextLineStart(char first, char second)
{
    const unsigned char c = static_cast<unsigned char>(first);
    // Plain ASCII letters and digits are told without the locale's tables; other bytes ask them.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= '0' && c <= '9') return false;
    if (c >= 0x80 && std::isalpha(c)) return true;
    switch (first) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '<':
    case '>':
    case '=':
    case '*': return true;
    case '-': return !std::isdigit(static_cast<unsigned char>(second));
    default: return false;
    }
}

bool F06_ReadDataLine(bool skipText, bool stopAtPageBreak, const char* p1, const char* p2, const char* p3)
{
    F06ReaderState* s = F06_State();
    std::memset(s->patternSeen, 0, sizeof s->patternSeen);
    const char* patterns[3] = {p1, p2, p3};
    while (true) {
        Txt_ReadLine(s->line);
        const bool pageBreak = Txt_LastLineFiltered();
        if (pageBreak) {
            // A substructure run names the component of the page's tables in its header.
            s->component = F06_PageName(s->line, "COMPONENT");
            s->substructure = s->component.empty() ? std::string() : F06_PageName(Txt_LastSkippedLine(), "SUBSTRUCTURE");
            if (s->firstSubstructure.empty()) s->firstSubstructure = s->substructure;
            // The line passed over under the page header is a message when the solver began the
            // page with one ("*** USER FATAL MESSAGE ..."): it counts as any other.
            char skipped[TXT_SKIPPED_LINE_CHARS];
            std::snprintf(skipped, sizeof skipped, "%s", Txt_LastSkippedLine()[0] != '\0' ? Txt_LastSkippedLine() + 1 : "");
            Txt_Trim(skipped);
            if (std::strncmp(skipped, "***", 3) == 0) F06_StoreSolverMessage(skipped);
            if (stopAtPageBreak) return false;
            // The first line after a page break always counts as text.
            if (s->line[0] != '\0' && IsDataLine(s->line)) s->line[0] = 'A';
        }
        if (skipText) {
            for (int32_t k = 0; k < 3; ++k)
                if (patterns[k] != nullptr && s->patternSeen[k] == 0 && std::strstr(s->line, patterns[k]) != nullptr)
                    s->patternSeen[k] = 1;
            // The file's last line is still a line: only a read past the end ends the search.
            const bool pastEnd = !Txt_LineWasRead();
            if (!IsDataLine(s->line) && !pastEnd) continue;
            if (!pastEnd) s->dataLineSeen = 1;
            return !pastEnd;
        }
        if (pageBreak || !Txt_LineWasRead()) return false;
        if (!IsDataLine(s->line)) return false;
        s->dataLineSeen = 1;
        return true;
    }
}

bool F06_DetectComplex(bool keepLine, bool lookForOption, bool* optionFound)
{
    F06ReaderState* s = F06_State();
    if (lookForOption && optionFound != nullptr) *optionFound = false;
    if (std::strstr(s->line, "C O M P L E X") == nullptr) {
        s->complex = 0;
        return true;
    }
    s->complex = 1;
    if (s->analysisType == ATYPE_STATIC) s->analysisType = ATYPE_FREQUENCY;
    char next[F06_LINE_MAX];
    Txt_ReadLine(next);
    s->magnitudePhase = std::strstr(next, "MAGNITUDE") != nullptr ? 1 : 0;
    if (lookForOption && optionFound != nullptr && std::strstr(next, "OPTION =") != nullptr) *optionFound = true;
    if (!keepLine) std::memcpy(s->line, next, sizeof next);
    return keepLine;
}

void F06_LettersToBlanks(char* text)
{
    for (char* p = text; *p != '\0'; ++p)
        if (std::isalpha(static_cast<unsigned char>(*p))) *p = ' ';
}

void F06_SlashesToBlanks(char* text)
{
    for (char* p = text; *p != '\0'; ++p)
        if (*p == '/') *p = ' ';
}

bool F06_AllocStepTable()
{
    F06ReaderState* s = F06_State();
    try {
        s->stepTable.clear();
        s->stepTable.reserve(F06_MAX_STEPS);
    } catch (const std::bad_alloc&) {
        Msg_Print(MSGF_ERROR, F06_MSG_NO_STEP_TABLE);
        return false;
    }
    return true;
}

void F06_FreeStepTable()
{
    F06ReaderState* s = F06_State();
    if (s->sort2 == 0) return;
    std::vector<F06StepEntry>().swap(s->stepTable);
}

int32_t F06_Split(const char* text)
{
    F06ReaderState* s = F06_State();
    s->numbersOk = 1;
    // The text is copied (it may be the line itself) and split there: no table of fixed fields to
    // clear and fill for every line.
    s->splitText.assign(text != nullptr ? text : "");
    s->fieldCount = Fld_SplitInPlace(s->splitText.data(), s->fields);
    return s->fieldCount;
}

const char* F06_FieldText(int32_t k)
{
    const F06ReaderState* s = F06_State();
    return k >= 1 && k <= s->fieldCount ? s->fields[k - 1] : "";
}

int32_t F06_FieldCount() { return F06_State()->fieldCount; }

bool F06_FieldInt(int32_t k, int32_t* out)
{
    *out = 0;
    const F06ReaderState* s = F06_State();
    if (k < 1 || k > s->fieldCount) return false;
    const char* text = s->fields[k - 1];
    if (text[0] == '\0') return false;  // an empty field is no ID
    char buf[FLD_FIELD_CHARS];
    std::memcpy(buf, text, std::strlen(text) + 1);  // a field has 79 characters at most
    return Fld_ParseInt(buf, 0, out);
}

bool F06_FieldRealOk(int32_t k, double* out)
{
    *out = 0.0;
    const F06ReaderState* s = F06_State();
    if (k < 1 || k > s->fieldCount) return false;
    return Fld_ParseReal(s->fields[k - 1], 0.0, out);
}

double F06_FieldReal(int32_t k)
{
    double v = 0.0;
    if (!F06_FieldRealOk(k, &v) && k >= 1 && k <= F06_State()->fieldCount) F06_State()->numbersOk = 0;
    return v;
}

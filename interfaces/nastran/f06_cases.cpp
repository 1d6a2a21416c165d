// Result cases of the printed-output reader: case headings (subcase, mode, step, SORT2 entity),
// the output set of each case made at its first stored value, set titles by analysis type and
// dialect, the split of a SORT1 case whose entities repeat, and the SORT2 step table.
#include <algorithm>
#include <vector>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/records/output_record.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

constexpr double F06_STEP_EXACT = 1e-8;

void ReadNextLine() { F06_ReadDataLine(false, false, nullptr, nullptr, nullptr); }

// The program code an output set records for the dialect.
int32_t SetProgramCode(int32_t dialect)
{
    switch (dialect) {
    case PROG_KZW_NASTRAN: return OSRC_KZW_NASTRAN;
    case PROG_VYR_NASTRAN: return OSRC_VYR_NASTRAN;
    case PROG_JEL_NASTRAN: return OSRC_JEL_NASTRAN;
    default: return OSRC_COSMIC_NASTRAN;
    }
}

const char* DialectMark(int32_t dialect)
{
    switch (dialect) {
    case PROG_KZW_NASTRAN: return "KZW/";
    case PROG_VYR_NASTRAN: return "VYR/";
    case PROG_JEL_NASTRAN: return "JEL/";
    default: return " ";
    }
}

}  // namespace

// The mode number printed after the eigenvector words of a title; 0 when there is none.
int32_t F06_ModeNumberOf(const char* title)
{
    if (title == nullptr) return 0;
    const char* p = std::strstr(title, "E I G E N V E C T O R");
    if (p == nullptr) return 0;
    while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
    long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)) && n < 100000000; ++p) n = n * 10 + (*p - '0');
    return static_cast<int32_t>(n);
}

void F06_ReadEigenvalueTable()
{
    F06ReaderState* s = F06_State();
    bool rows = false;
    for (int32_t header = 0;;) {
        ReadNextLine();
        if (!Txt_LineWasRead()) return;
        int32_t mode = 0, order = 0;
        double eigenvalue = 0, radians = 0, cycles = 0;
        const bool row = F06_Split(s->line) >= 5 && F06_FieldInt(1, &mode) && F06_FieldInt(2, &order) && mode > 0 &&
                         F06_FieldRealOk(3, &eigenvalue) && F06_FieldRealOk(4, &radians) &&
                         F06_FieldRealOk(5, &cycles);
        if (row) {
            s->eigenRows[mode] = {eigenvalue, cycles};
            rows = true;
            continue;
        }
        // A solver's message boxed in stars between the headings and the rows is passed over.
        const size_t n = std::strlen(s->line);
        if (!rows && n > 0 && (s->line[0] == '*' || s->line[n - 1] == '*')) continue;
        // The column headings before the first row; after the rows, the table has ended.
        if (rows || ++header > 4) return;
    }
}

namespace {

void BuildCaseTitle(const F06ReaderState* s, const char* titleText, char* title, size_t size);

// The title of the current case's set: a component's case adds the component's name, so that
// the sets of one mode or step of a substructure run tell their components apart.
void BuildTitle(const F06ReaderState* s, const char* titleText, char* title, size_t size)
{
    BuildCaseTitle(s, titleText, title, size);
    const auto c = s->cases.find(s->caseNumber);
    if (c != s->cases.end() && c->second.repeat > 0) {
        const size_t used = std::strlen(title);
        if (used + 1 < size) std::snprintf(title + used, size - used, " #%ld", static_cast<long>(c->second.repeat + 1));
    }
    if (c == s->cases.end() || c->second.component.empty()) return;
    // The component first (after its substructure, when that is not the listing's first), as a
    // set title keeps 25 characters: where the whole does not fit, a step's case number and a
    // mode's "Hz" go, the step's time and the mode's number and frequency stay.
    constexpr size_t SET_TITLE_CHARS = sizeof(OutputSetRecord::title) - 1;
    const F06Case& k = c->second;
    std::string name = k.component;
    if (!k.substructure.empty() && k.substructure != s->firstSubstructure) name = k.substructure + "." + name;
    std::string whole = name + " " + title;
    const size_t time = whole.find(" Time ");
    const size_t number = whole.find(" Case ");
    if (whole.size() > SET_TITLE_CHARS && time != std::string::npos && number != std::string::npos && number < time)
        whole.erase(number, time - number);
    if (whole.size() > SET_TITLE_CHARS && whole.size() > 3 && whole.compare(whole.size() - 3, 3, " Hz") == 0)
        whole.resize(whole.size() - 3);
    std::snprintf(title, size, "%s", whole.c_str());
}

void BuildCaseTitle(const F06ReaderState* s, const char* titleText, char* title, size_t size)
{
    Txt_ResetRing();
    const long caseNumber = static_cast<long>(F06_PrintedCase(s->caseNumber));
    switch (s->analysisType) {
    case ATYPE_MODES: {
        int32_t mode = F06_ModeNumberOf(titleText);
        if (mode == 0) mode = static_cast<int32_t>(caseNumber);
        // A complex mode by its number and both parts of its eigenvalue, as the OUTPUT2 reader
        // titles the same mode.
        if (s->complexMode) {
            const char* re = Txt_FormatRealFirst(s->eigenvalue, 10, 7, false);
            const char* im = Txt_FormatRealFirst(s->eigenvalueImaginary, 10, 7, false);
            std::snprintf(title, size, "E%ld,%s,%s", static_cast<long>(mode), re, im);
            return;
        }
        // A buckling mode by its factor, whatever the listing printed as its frequency.
        if (s->buckling)
            std::snprintf(title, size, "Eigenvalue %ld %s", static_cast<long>(mode),
                          Txt_FormatRealFirst(s->eigenvalue, 10, 7, true));
        else if (s->frequency != 0.0)
            std::snprintf(title, size, "Mode %ld %s Hz", static_cast<long>(mode),
                          Txt_FormatRealFirst(s->frequency, 10, 7, true));
        else std::snprintf(title, size, "Eigenvalue %s", Txt_FormatRealFirst(s->eigenvalue, 10, 7, true));
        return;
    }
    case ATYPE_FREQUENCY:
        std::snprintf(title, size, "Case %ld Freq %s", caseNumber,
                      Txt_FormatRealFirst(s->stepValue, 10, 7, true));
        return;
    case ATYPE_RANDOM: std::snprintf(title, size, "X-Y Plot Summary"); return;
    case ATYPE_TRANSIENT:
    case ATYPE_TRANSIENT_HEAT: {
        // A time step's set by its time, the start (time 0) included; a transient case without a
        // step of its own (a heading that gave no time) by its case.
        const auto step = s->cases.find(s->caseNumber);
        if (s->analysisType == ATYPE_TRANSIENT && s->stepValue == 0.0 && (step == s->cases.end() || step->second.caseValue == 0.0)) {
            std::snprintf(title, size, "%sNASTRAN Case %ld", DialectMark(s->programCode),
                          caseNumber);
            return;
        }
        std::snprintf(title, size, "Case %ld Time %s", caseNumber,
                      Txt_FormatRealFirst(s->stepValue, 10, 7, true));
        return;
    }
    default:
        if (s->stepValue != 0.0)
            std::snprintf(title, size, "Case %ld Time %s", caseNumber,
                          Txt_FormatRealFirst(s->stepValue, 10, 7, true));
        else
            std::snprintf(title, size, "%sNASTRAN Case %ld", DialectMark(s->programCode),
                          caseNumber);
        return;
    }
}

void WriteCase(int32_t key, double eigenvalue, double caseValue, double stepValue)
{
    F06ReaderState* s = F06_State();
    s->cases[key] = F06Case{eigenvalue, caseValue, stepValue, s->eigenvalueImaginary, s->complexMode != 0};
    s->writeOk = 1;
}

}  // namespace

int32_t F06_FirstFreeCase(int32_t from)
{
    const F06ReaderState* s = F06_State();
    int32_t key = from < 1 ? 1 : from;
    for (auto it = s->cases.lower_bound(key); it != s->cases.end() && it->first == key; ++it) ++key;
    return key;
}

int32_t F06_PrintedCase(int32_t key)
{
    const F06ReaderState* s = F06_State();
    if (key > F06_COMPONENT_CASE_FIRST) return key;
    const auto c = s->cases.find(key);
    return c != s->cases.end() && c->second.baseCase != 0 ? c->second.baseCase : key;
}

std::string F06_PageName(const char* line, const char* word)
{
    constexpr size_t TITLE_COLUMNS = 60;  // the header's title and subtitle come first
    const std::string spaced = std::string(word) + " ";
    const char* at = std::strstr(line, spaced.c_str());
    if (at == nullptr || static_cast<size_t>(at - line) < TITLE_COLUMNS) return std::string();
    const char* p = at + std::strlen(word);
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p != '\0' && *p != ' ') ++p;
    std::string name(start, static_cast<size_t>(p - start));
    while (*p == ' ') ++p;
    return *p == '\0' ? name : std::string();
}

void F06_ParseModeFrequency(const char* text) { F06_State()->frequency = F06_Split(text) > 0 ? F06_FieldReal(3) : 0.0; }

void F06_BeginSubcaseOrMode(const char* text, int32_t kind)
{
    F06ReaderState* s = F06_State();
    F06_Split(text);
    s->complexMode = 0;
    s->eigenvalueImaginary = 0.0;
    if (kind == 1) {
        int32_t n = 0;
        F06_FieldInt(2, &n);
        s->caseNumber = n;
        s->analysisType = ATYPE_STATIC;
    } else {
        s->analysisType = ATYPE_MODES;
        s->eigenvalue = F06_FieldReal(3);
        bool found = false;
        // A mode's heading finds its own case, not one of its components or repeated tables (their
        // keys count down below every mode's, so they come first): those are taken from it after.
        for (int32_t pass = 0; pass < 2 && !found; pass++) {
            for (const auto& [key, c] : s->cases) {
                if (c.eigenvalue == s->eigenvalue && !c.complexMode && (pass == 1 || c.baseCase == 0)) {
                    s->caseNumber = c.baseCase != 0 ? c.baseCase : key;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            s->caseNumber = F06_FirstFreeCase(s->caseNumber);
            WriteCase(s->caseNumber, s->eigenvalue, 0.0, 0.0);
        }
    }
    ReadNextLine();
}

void F06_BeginComplexMode(const char* text)
{
    F06ReaderState* s = F06_State();
    // "COMPLEX EIGENVALUE = re, im": the two parts after the equals sign, a comma between them.
    const char* at = std::strchr(text, '=');
    char* end = nullptr;
    const double re = at != nullptr ? std::strtod(at + 1, &end) : 0.0;
    const char* p = end != nullptr ? end : "";
    while (*p == ' ' || *p == ',') ++p;
    const double im = std::strtod(p, nullptr);
    s->analysisType = ATYPE_MODES;
    s->complexMode = 1;
    s->eigenvalue = re;
    s->eigenvalueImaginary = im;
    bool found = false;
    for (int32_t pass = 0; pass < 2 && !found; pass++) {
        for (const auto& [key, c] : s->cases) {
            if (c.complexMode && c.eigenvalue == re && c.imaginary == im && (pass == 1 || c.baseCase == 0)) {
                s->caseNumber = c.baseCase != 0 ? c.baseCase : key;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        s->caseNumber = F06_FirstFreeCase(s->caseNumber);
        WriteCase(s->caseNumber, re, 0.0, 0.0);
    }
    ReadNextLine();
}

void F06_BeginStep(const char* text, int32_t fieldIndex)
{
    F06ReaderState* s = F06_State();
    s->complexMode = 0;
    s->eigenvalueImaginary = 0.0;
    if (s->programCode == PROG_VYR_NASTRAN && std::strchr(text, '.') == nullptr) {
        ReadNextLine();
        return;
    }
    F06_Split(text);
    s->stepValue = F06_FieldReal(fieldIndex + 1);
    bool found = false;
    for (const auto& [key, c] : s->cases) {
        if (c.stepValue == s->stepValue && c.eigenvalue == s->eigenvalue) {
            s->caseNumber = key;
            found = true;
            break;
        }
    }
    if (!found) {
        s->caseNumber = s->cases.empty() ? 1 : s->cases.rbegin()->first + 1;
        WriteCase(s->caseNumber, s->eigenvalue, s->caseNumber, s->stepValue);
    }
    ReadNextLine();
}

void F06_BeginSort2Entity(const char* text, int32_t fieldIndex)
{
    F06ReaderState* s = F06_State();
    F06_Split(text);
    int32_t id = 0;
    F06_FieldInt(fieldIndex + 1, &id);
    s->sort2EntityId = id;
    ReadNextLine();
}

bool F06_TakeSort2Entity(int32_t* entityId)
{
    F06ReaderState* s = F06_State();
    *entityId = s->sort2EntityId;
    if (s->sort2EntityId == 0) return false;
    s->sort2EntityId = 0;
    return true;
}

namespace {

// The case of eigenvector number mode under the current eigenvalue. Modes that share an
// eigenvalue (repeated roots) share their heading, so the heading alone finds the first of them:
// the number the table prints tells them apart, and a number not met yet is a case of its own.
void TakeModeCase(int32_t mode)
{
    F06ReaderState* s = F06_State();
    if (mode <= 0) return;
    const bool complexMode = s->complexMode != 0;
    const auto current = s->cases.find(s->caseNumber);
    if (current != s->cases.end() && current->second.mode == mode) return;
    for (int32_t pass = 0; pass < 2; pass++) {
        for (const auto& [key, c] : s->cases) {
            if (c.mode == mode && c.complexMode == complexMode && c.eigenvalue == s->eigenvalue &&
                (!complexMode || c.imaginary == s->eigenvalueImaginary) && (pass == 1 || c.baseCase == 0)) {
                s->caseNumber = c.baseCase != 0 ? c.baseCase : key;
                return;
            }
        }
    }
    if (current != s->cases.end() && current->second.mode == 0 && current->second.complexMode == complexMode &&
        current->second.eigenvalue == s->eigenvalue) {
        current->second.mode = mode;
        return;
    }
    s->caseNumber = F06_FirstFreeCase(s->caseNumber);
    WriteCase(s->caseNumber, s->eigenvalue, 0.0, 0.0);
    s->cases[s->caseNumber].mode = mode;
}

// The case of the page's component under the current case: a substructure run prints one table
// for each component under the same subcase, mode or step heading, with the same grid IDs, and
// each is a case (and a set) of its own. Without a component the case stays as it is found.
void TakeComponentCase()
{
    F06ReaderState* s = F06_State();
    const auto current = s->cases.find(s->caseNumber);
    const bool part = current != s->cases.end() && current->second.baseCase != 0;
    const int32_t base = part ? current->second.baseCase : s->caseNumber;
    const std::string have = current != s->cases.end() ? current->second.component : std::string();
    const std::string haveOf = current != s->cases.end() ? current->second.substructure : std::string();
    if (have == s->component && haveOf == s->substructure) return;
    if (s->component.empty()) {
        s->caseNumber = base;
        return;
    }
    int32_t key = F06_COMPONENT_CASE_FIRST;
    for (const auto& [k, c] : s->cases) {
        if (c.baseCase == base && c.component == s->component && c.substructure == s->substructure) {
            s->caseNumber = k;
            return;
        }
        if (k <= key) key = k - 1;
    }
    const auto b = s->cases.find(base);
    F06Case c = b != s->cases.end() ? b->second : F06Case{s->eigenvalue, 0.0, s->stepValue};
    c.baseCase = base;
    c.component = s->component;
    c.substructure = s->substructure;
    s->cases[key] = c;
    s->caseNumber = key;
}

}  // namespace

bool F06_SelectCaseOutputSet(const char* titleText, bool heat)
{
    F06ReaderState* s = F06_State();
    if (s->caseNumber == 0) s->caseNumber = 1;
    if (s->analysisType == ATYPE_MODES) TakeModeCase(F06_ModeNumberOf(titleText));
    TakeComponentCase();
    if (heat && s->analysisType == ATYPE_STATIC) s->analysisType = ATYPE_SS_HEAT;
    if (s->caseNumber == s->currentCase && s->currentSetId > 0) return true;
    const auto link = s->caseSets.find(s->caseNumber);
    if (link != s->caseSets.end()) {
        s->currentCase = s->caseNumber;
        s->currentSetId = link->second;
        return true;
    }
    const bool modes = s->analysisType == ATYPE_MODES;
    if (modes && !s->complexMode) {
        // The eigenvalue table the listing printed gives the mode's eigenvalue and frequency.
        int32_t mode = F06_ModeNumberOf(titleText);
        if (mode == 0) mode = F06_PrintedCase(s->caseNumber);
        const auto row = s->eigenRows.find(mode);
        if (row != s->eigenRows.end()) {
            s->eigenvalue = row->second.first;
            s->frequency = row->second.second;
        }
    }
    char title[64];
    BuildTitle(s, titleText, title, sizeof title);
    const bool buckling = s->buckling && !s->complexMode;
    const int32_t type = modes && buckling ? ATYPE_BUCKLING : s->analysisType;
    // A complex mode's set holds the real part of its eigenvalue.
    const double value =
        modes ? (buckling || s->complexMode ? s->eigenvalue : s->frequency) : s->stepValue;
    const int32_t set = Out_CreateSet(type, SetProgramCode(s->programCode), value, title);
    if (set <= 0) {
        // No set: nothing is current, so no table stores into a set that does not exist.
        s->currentCase = 0;
        s->currentSetId = 0;
        return false;
    }
    s->currentCase = s->caseNumber;
    s->currentSetId = set;
    Out_AppendSetNotes(set, s->fileName, true);
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), static_cast<long>(set));
    s->caseSets[s->currentCase] = set;
    s->writeOk = 1;
    return true;
}

int32_t F06_CreateCaseFreeSet()
{
    F06ReaderState* s = F06_State();
    char title[64];
    BuildTitle(s, nullptr, title, sizeof title);
    const int32_t set = Out_CreateSet(s->analysisType, SetProgramCode(s->programCode), 0.0, title);
    if (set <= 0) return 0;
    Out_AppendSetNotes(set, s->fileName, true);
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), static_cast<long>(set));
    return set;
}

namespace {

// A mode's table printed again for points its set holds already (the cosine and sine halves of a
// cyclic symmetry mode print under one heading): a case and set of its own for each repeat,
// titled with the mode's title and "#2", "#3". A table that prints no mode number (the element
// tables, printed after every mode's eigenvectors) goes to the first set of its root that lacks
// the value: the mode's own set, its repeats, then those of the next mode of a repeated root.
bool TakeRepeatCase(int32_t vectorId, int32_t entityId, const char* titleText)
{
    F06ReaderState* s = F06_State();
    auto holds = [&](int32_t setId) {
        const int32_t dataSet = Out_GetVectorDataSet(setId, vectorId);
        float value = 0.0f;
        return dataSet != 0 && Out_GetValue(dataSet, entityId, &value);
    };
    if (!holds(s->currentSetId)) return true;
    const auto current = s->cases.find(s->caseNumber);
    if (current == s->cases.end()) return true;
    const F06Case now = current->second;
    const int32_t base = now.baseCase != 0 && now.repeat > 0 ? now.baseCase : s->caseNumber;
    const auto baseAt = s->cases.find(base);
    const F06Case first = baseAt != s->cases.end() ? baseAt->second : now;
    auto repeatsOf = [&](int32_t of, std::vector<int32_t>* keys) {
        std::vector<std::pair<int32_t, int32_t>> found;
        for (const auto& [k, c] : s->cases)
            if (c.baseCase == of && c.repeat > 0) found.push_back({c.repeat, k});
        std::sort(found.begin(), found.end());
        for (const auto& [r, k] : found) keys->push_back(k);
        return found.empty() ? 0 : found.back().first;
    };
    std::vector<int32_t> chain = {base};
    const int32_t repeats = repeatsOf(base, &chain);
    if ((titleText == nullptr || F06_ModeNumberOf(titleText) <= 0) && first.component.empty() && first.baseCase == 0) {
        std::vector<std::pair<int32_t, int32_t>> modes;
        for (const auto& [k, c] : s->cases)
            if (k != base && c.baseCase == 0 && c.repeat == 0 && !c.complexMode && first.complexMode == 0 &&
                c.eigenvalue == first.eigenvalue && c.mode > first.mode && c.component.empty())
                modes.push_back({c.mode, k});
        std::sort(modes.begin(), modes.end());
        for (const auto& [m, k] : modes) {
            chain.push_back(k);
            repeatsOf(k, &chain);
        }
    }
    const auto at = std::find(chain.begin(), chain.end(), s->caseNumber);
    for (auto k = at == chain.end() ? chain.begin() : at + 1; k != chain.end(); ++k) {
        const auto link = s->caseSets.find(*k);
        if (link != s->caseSets.end() && holds(link->second)) continue;
        s->caseNumber = *k;
        s->currentCase = 0;
        if (!F06_SelectCaseOutputSet(titleText, false)) return false;
        if (!holds(s->currentSetId)) return true;
    }
    // Every set of the root holds it: a repeat of the mode of its own.
    int32_t key = F06_COMPONENT_CASE_FIRST;
    for (const auto& [k, c] : s->cases)
        if (k <= key) key = k - 1;
    F06Case c = first;
    c.baseCase = base;
    c.repeat = repeats + 1;
    s->cases[key] = c;
    s->caseNumber = key;
    s->currentCase = 0;
    return F06_SelectCaseOutputSet(titleText, false);
}

}  // namespace

bool F06_PrepareSetForValue(int32_t vectorId, int32_t entityId, const char* titleText)
{
    F06ReaderState* s = F06_State();
    if (s->sort2 || (s->analysisType != ATYPE_STATIC && s->analysisType != ATYPE_MODES)) return true;
    if (s->analysisType == ATYPE_MODES) return TakeRepeatCase(vectorId, entityId, titleText);
    while (true) {
        const int32_t dataSet = Out_GetVectorDataSet(s->currentSetId, vectorId);
        float value = 0.0f;
        if (dataSet == 0 || !Out_GetValue(dataSet, entityId, &value)) return true;
        // The entity already has a value: the table belongs to a further case.
        s->currentCase += 1;
        s->caseNumber = s->currentCase;
        const auto link = s->caseSets.find(s->caseNumber);
        if (link == s->caseSets.end()) break;
        s->currentSetId = link->second;
    }
    s->currentCase = 0;
    s->caseNumber = F06_FirstFreeCase(s->caseNumber);
    WriteCase(s->caseNumber, s->eigenvalue, 0.0, 0.0);
    return F06_SelectCaseOutputSet(titleText, false);
}

int32_t F06_StepOutputSet(double value, bool heat)
{
    F06ReaderState* s = F06_State();
    const int32_t count = static_cast<int32_t>(s->stepTable.size());
    if (count > 0 && s->currentStep + 1 < count &&
        std::fabs(s->stepTable[static_cast<size_t>(s->currentStep + 1)].value - value) < F06_STEP_EXACT) {
        s->currentStep += 1;
        return s->stepTable[static_cast<size_t>(s->currentStep)].setId;
    }
    const double tolerance = s->readNonlinear ? 1e-4 : 1e-5;
    for (int32_t i = 0; i < count; ++i) {
        const double v = s->stepTable[static_cast<size_t>(i)].value;
        const double d = std::fabs(v - value);
        if (d < F06_STEP_EXACT || d < std::fabs(v) * tolerance) {
            if (d > F06_STEP_EXACT) {
                Txt_ResetRing();
                Msg_Print(MSGF_ERROR, F06_MSG_MERGING_STEPS, Txt_FormatReal(v, 12, 6), Txt_FormatReal(value, 12, 6));
            }
            s->currentStep = i;
            return s->stepTable[static_cast<size_t>(i)].setId;
        }
    }
    if (count >= F06_MAX_STEPS) {
        // Extra steps are skipped, never stored into a set that does not exist.
        if (!s->stepsDropped) Msg_Print(MSGF_WARNING, F06_MSG_TOO_MANY_STEPS, static_cast<long>(F06_MAX_STEPS));
        s->stepsDropped = 1;
        return 0;
    }
    // A step's case number is one no case of another kind holds: a SORT2 step never lands in the
    // set of a mode or a subcase read before it.
    int32_t key = count + 1;
    while (s->cases.count(key) != 0 || s->caseSets.count(key) != 0) ++key;
    s->caseNumber = key;
    s->stepValue = value;
    // A complex table's steps are frequencies (a frequency response), a real table's times.
    s->analysisType = heat ? ATYPE_TRANSIENT_HEAT : s->complex ? ATYPE_FREQUENCY : ATYPE_TRANSIENT;
    WriteCase(s->caseNumber, s->eigenvalue, s->caseNumber, s->stepValue);
    if (!F06_SelectCaseOutputSet(nullptr, false)) return 0;
    s->stepTable.push_back(F06StepEntry{value, s->currentSetId});
    s->lastStep = count;
    s->currentStep = s->lastStep;
    return s->currentSetId;
}

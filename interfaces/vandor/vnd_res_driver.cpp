// The Vandor results reader's entry: the choice of file and form, the listing's page dispatch,
// the output set of each case with its title, the frequency and buckling tables, the line
// routines, and the clean-up that finishes every output set the reading made.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/vandor/vandor_results.h"
#include "interfaces/vandor/vnd_res_internal.h"
#include "interfaces/vandor/vnd_strings.h"
#include "platform/win/win_defs.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"

namespace {

// Reads analysis results from a heat file, a text listing or a family of binary files into output
// sets. Vnd_ReadResults creates one state, reachable through g_vndRes for the length of the
// reading, and hands control to the reader that fits the path. Page headings in a listing set the
// analysis type and, through Vnd_SelectCaseSet, the current output set, into which the pages that
// follow are read. The state's case table ties case numbers to sets; at the end VndResCleanup
// finishes every set in it before the state is deleted.
struct VndResModule {
    VndReadState* state = nullptr;
};
VndResModule g_vndRes;

bool VndResContains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// Field 0 of the line with every character but the digits blanked.
void VndResSplitDigits(const char* from)
{
    // Works on a copy, so that s->line stays whole for messages and page readers. "LOAD CASE
    // NUMBER.  12" leaves 12 as field 0 of the shared field table.
    char text[VND_RES_LINE_CHARS];
    Txt_CopyBounded(text, from, sizeof text);
    Vnd_CleanNumericLine(text, 0);
    Fld_SplitFields(text);
}

// The code decides the file pattern, the label and the filter; the false of a cancelled prompt
// ends the reading in Vnd_ReadResults.
bool VndResChooseFile(int32_t code, char* path)
{
    path[0] = '\0';
    if (code == VND_RESULTS_HARNIK)
        return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.sdb", STR_READ_OUTPUT_FROM, STR_HARNIK_LABEL,
                                      VND_RES_STR_HARNIK_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr,
                                      nullptr);
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.lcd", STR_READ_OUTPUT_FROM, VND_STR_VANDOR,
                                  VND_RES_STR_RESULTS_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr,
                                  nullptr);
}

// The listing's pages until its end or a stop.
void VndResListingPages()
{
    VndReadState* s = g_vndRes.state;
    // The loop tests the line already in s->line and reads on itself only in branches that call no
    // page reader. A page reader therefore has to move past its heading, as Vnd_ReadEigenTable
    // does, stopping at the first line it did not use.
    s->haveLine = Vnd_ResNextLine();
    while (s->haveLine && s->ok) {
        const char* line = s->line;
        if (VndResContains(line, "M O D E   S H A P E   N O .")) {
            // Only an unset type becomes modes: after a buckling table the type stays buckling, so
            // the shape's set is titled as an eigenvalue.
            if (s->analysisType == ATYPE_NONE) s->analysisType = ATYPE_MODES;
            VndResSplitDigits(line);
            // A heading without a usable case number, or a set that cannot be made, ends the whole
            // listing here and in the other branches that select a case.
            if (!Vnd_SelectCaseSet(Fld_Table()->field[0], -1, 0.0)) break;
            Vnd_ReadNodalVectors(false, 0);
        } else if (VndResContains(line, "D I S P L A C E M E N T S")) {
            // This heading's number, if any, is not read; the values go to the set selected last.
            // Without one, only the heading is passed over and the rows below fall through the
            // loop as unknown lines.
            if (s->outputSet == 0) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_NO_CASE, line);  // no set holds the page's values
                s->haveLine = Vnd_ResNextLine();
                continue;
            }
            Vnd_ReadNodalVectors(false, 0);
        } else if (VndResContains(line, "R E A C T I O N    F O R C E S") ||
                   VndResContains(line, "R E A C T I O N    F O R C E")) {
            // The singular heading is the beginning of the plural one, so the plural has to be
            // tested to tell the two forms apart.
            const int32_t form = VndResContains(line, "R E A C T I O N    F O R C E S") ? 1 : 0;
            if (s->outputSet == 0) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_NO_CASE, line);
                s->haveLine = Vnd_ResNextLine();
                continue;
            }
            Vnd_ReadReactionPage(form);
        } else if (VndResContains(line, "E R R O R    E S T I M A T I O N")) {
            if (s->outputSet == 0) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_NO_CASE, line);
                s->haveLine = Vnd_ResNextLine();
                continue;
            }
            Vnd_ReadErrorEstimatePage();
        } else if (VndResContains(line, "F R E Q U E N C Y   A N A L Y S I S")) {
            // The type is set before the call, because Vnd_ReadEigenTable picks its value column
            // by it.
            s->analysisType = ATYPE_MODES;
            Vnd_ReadEigenTable();
        } else if (VndResContains(line, "B U C K L I N G    E I G E N V A L")) {
            s->analysisType = ATYPE_BUCKLING;
            Vnd_ReadEigenTable();
        } else if (VndResContains(line, "STRESS OUTPUT FOR") ||
                   VndResContains(line, "STRESS, FORCE, AND MOMENT OUTPUT FOR")) {
            // Without a case banner before it (no analysis type) or a case number the page has no set.
            const char* at = std::strstr(line, "CASE");
            if (at == nullptr || s->analysisType == ATYPE_NONE) {
                Msg_Print(MSGF_ERROR, VND_RES_MSG_NO_CASE, line);
                s->haveLine = Vnd_ResNextLine();
            } else {
                // Digits are taken from "CASE" onwards, so a number earlier in the heading cannot
                // be mistaken for the case.
                VndResSplitDigits(at);
                if (!Vnd_SelectCaseSet(Fld_Table()->field[0], -1, 0.0)) break;
                Vnd_ReadElementStressPage();
            }
        } else if (VndResContains(line, "LOAD CASE NUMBER.")) {
            // This banner makes the case current; the displacement, reaction and error pages after
            // it go to its set until another case is selected.
            s->analysisType = ATYPE_STATIC;
            VndResSplitDigits(line);
            if (!Vnd_SelectCaseSet(Fld_Table()->field[0], -1, 0.0)) break;
            s->haveLine = Vnd_ResNextLine();
        } else {
            s->haveLine = Vnd_ResNextLine();
        }
    }
}

// The listing: the banner, the question, the pages. False when the file is to be chosen again.
bool VndResReadListing(const char* path, bool pathGiven, bool* stop)
{
    VndReadState* s = g_vndRes.state;
    // Used for the first opening and again after a fruitless search for the banner; the line
    // filter is set each time.
    auto open = [&]() {
        if (!Txt_Open(path, TXT_SKIP_EMPTY | TXT_TRIM | TXT_DROP_MATCHING, 0, VND_RES_LINE_CHARS)) return false;
        Txt_AddLineFilter("CALCULATION OF", "ELEMENT GROUP");
        Msg_Print(MSGF_WARNING, MSG_READING);
        return true;
    };
    // True together with stop tells the caller that nothing was read and the clean-up can be left
    // out; false asks for another file.
    if (!open()) {
        *stop = true;
        return true;
    }
    bool found = false;
    while (Vnd_ResNextLine())
        if (VndResContains(s->line, "DATE:") || VndResContains(s->line, "PROBLEM NAME:")) {
            found = true;
            break;
        }
    if (found) {
        // Shows the banner line already found and up to two lines after it. The pages are then
        // read from the line after these.
        for (int32_t i = 0; i < 3; ++i) {
            if (i > 0 && !Vnd_ResNextLine()) break;
            Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, s->line);
        }
        // A path handed in by the caller is read without a question, so a false result arises only
        // for a file chosen in the dialog.
        if (!pathGiven && Msg_Ask(MB_YESNO, MSG_BEGIN_READING, path) != 1) {
            Txt_Close();
            return false;
        }
    } else {
        // The search has run to the end of the file, so it is opened anew and the pages start from
        // the first line.
        Txt_Close();
        if (!open()) {
            *stop = true;
            return true;
        }
    }
    VndResListingPages();
    return true;
}

// One binary file of the base path, with its question; false ends the reading (no clean-up).
bool VndResBinary(const char* path, const char* ext, const char* what, bool (*read)())
{
    VndReadState* s = g_vndRes.state;
    char file[FILE_MAX_PATH];
    Txt_CopyBounded(file, path, sizeof file);
    // A name that cannot be formed or a file that does not exist is no failure: true lets the next
    // file of the family be tried.
    if (!File_SetExtension(file, ext, true)) return true;
    if (!File_Exists(file, nullptr, nullptr)) return true;
    if (Msg_Ask(MB_YESNO, VND_RES_MSG_READ_FILE, what) != 1) {
        // Noted so that a reading without output sets is not reported as an invalid file when the
        // user has said no.
        s->declined = true;
        return true;
    }
    s->file = File_Open(file, false, true);
    if (s->file == FILE_INVALID_HANDLE) return false;
    int64_t size = 0;
    File_Size(file, &size);
    s->fileSize = size;
    // Points into this function's own buffer, so it is set back to null below before the buffer
    // goes.
    s->filePath = file;
    const bool goOn = read();
    File_Close(s->file);
    s->file = FILE_INVALID_HANDLE;
    s->filePath = nullptr;
    return goOn;
}

void VndResCleanup()
{
    VndReadState* s = g_vndRes.state;
    Txt_Close();
    if (s->file != FILE_INVALID_HANDLE) {
        File_Close(s->file);
        s->file = FILE_INVALID_HANDLE;
    }
    // The table holds just the sets this reading created, so sets already in the model are not
    // touched. It is emptied afterwards, so anything that asks whether cases were found must do so
    // earlier.
    for (const auto& [number, set] : s->cases) Out_RunCleanup(set, true, true, true);
    s->modeValues.clear();
    s->cases.clear();
}

}  // namespace

VndReadState* Vnd_ResState() { return g_vndRes.state; }

bool Vnd_ResNextLine()
{
    VndReadState* s = g_vndRes.state;
    // Emptied first, so that after a false return no text of the previous line can match a
    // heading.
    s->line[0] = '\0';
    if (Txt_AtEnd()) return false;
    Txt_ReadLine(s->line);
    if (!Txt_LineWasRead()) return false;
    s->line[VND_RES_LINE_CHARS - 1] = '\0';
    return true;
}

bool Vnd_ResLineIsData()
{
    const VndReadState* s = g_vndRes.state;
    // Data is whatever does not begin with a letter, and that includes an empty line. The cast
    // keeps characters above 127 from reaching isalpha as negative values.
    return s->haveLine && !std::isalpha(static_cast<unsigned char>(s->line[0]));
}

// Blanks characters in place and keeps the length, so columns do not shift. Mode 0 leaves digits
// alone, which turns "1.5" into "1 5"; other modes keep numbers with signs, decimals and
// exponents.
void Vnd_CleanNumericLine(char* text, int32_t mode)
{
    for (char* p = text; *p; ++p) {
        const char c = *p;
        if (mode == 0) {
            if (c < '0' || c > '9') *p = ' ';
            continue;
        }
        // An E stays only before a sign and a point only before a digit. "X=1.2E+03 NODE 5." keeps
        // 1.2E+03 and 5, while the E of NODE and the last point become blanks. A lower-case e is
        // always blanked.
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'E') *p = ' ';
        else if (c == '=' || c == '*' || c == '/' || c == '(' || c == ')') *p = ' ';
        else if (c == 'E' && p[1] != '+' && p[1] != '-') *p = ' ';
        else if (c == '.' && !(p[1] >= '0' && p[1] <= '9')) *p = ' ';
    }
}

// Separates numbers printed without a gap: "1.234E+05-2.345E+03" becomes "1.234E+05 -2.345E+03".
// The size is that of the whole buffer, terminator included.
void Vnd_SplitExponents(char* text, int32_t size)
{
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] != 'E' || (text[i + 1] != '+' && text[i + 1] != '-')) continue;
        // The exponent's two digits end at i + 3; a character right after them starts a number.
        if (text[i + 2] == '\0' || text[i + 3] == '\0' || text[i + 4] == '\0' || text[i + 4] == ' ') continue;
        const int32_t n = static_cast<int32_t>(std::strlen(text));
        if (n + 2 > size) return;  // no room for the blank
        // Moves the rest up by one with its terminator. In the example n is 19 and i is 5, so 19 -
        // 9 + 1 = 11 bytes move. The ranges overlap, hence memmove.
        std::memmove(text + i + 5, text + i + 4, static_cast<size_t>(n - (i + 4) + 1));
        text[i + 4] = ' ';
    }
}

// Makes the set of a case current, creating it at the first request. With -1 the number is parsed
// from field and the value is looked up here; otherwise the caller supplies both. False leaves no
// new entry in the case table.
bool Vnd_SelectCaseSet(const char* field, int32_t caseNumber, double value)
{
    VndReadState* s = g_vndRes.state;
    bool fromListing = false;
    if (caseNumber == -1) {
        char text[FLD_FIELD_CHARS];
        Txt_CopyBounded(text, field, sizeof text);
        if (!Fld_ParseInt(text, 0, &caseNumber) || caseNumber == 0) return false;
        fromListing = true;
    }
    if (s->analysisType == ATYPE_MODES || s->analysisType == ATYPE_BUCKLING) {
        auto it = s->modeValues.find(caseNumber);
        // The value comes from the last eigenvalue table read; a mode missing there keeps the
        // value passed in.
        if (fromListing) value = it != s->modeValues.end() ? it->second : value;
    } else if ((s->analysisType == ATYPE_SS_HEAT || s->analysisType == ATYPE_TRANSIENT_HEAT) && fromListing) {
        double v = 0.0;
        // The time is taken from field 1 of the shared field table, so the caller's split of the
        // line must still stand.
        value = Fld_ParseReal(Fld_Table()->field[1], 0.0, &v) ? v : 0.0;
    }
    char title[64];
    const char* number = Txt_FormatRealFirst(value, 10, 7, true);
    switch (s->analysisType) {
    case ATYPE_MODES:
        std::snprintf(title, sizeof title, "Mode %ld %s Hz", static_cast<long>(caseNumber), number);
        break;
    case ATYPE_BUCKLING:
        std::snprintf(title, sizeof title, "Eigen %ld %s", static_cast<long>(caseNumber), number);
        break;
    case ATYPE_SS_HEAT:
    case ATYPE_TRANSIENT_HEAT:
        std::snprintf(title, sizeof title, "Time %ld - %s", static_cast<long>(caseNumber), number);
        break;
    default: std::snprintf(title, sizeof title, "Vandor Case %ld", static_cast<long>(caseNumber)); break;
    }
    auto found = s->cases.find(caseNumber);
    if (found != s->cases.end()) {
        s->caseNumber = caseNumber;
        s->outputSet = found->second;
        OutputSetRecord r;
        // A known case under the same analysis type is used as it stands. Under another type its
        // title, value and type are rewritten, so case 1 first met as static becomes "Mode 1 ..."
        // when a mode shape selects it.
        if (!Db_Read(found->second, &r) || r.analysisType == s->analysisType) return true;
        Txt_CopyBounded(r.title, title, sizeof r.title);
        r.value = value;
        r.analysisType = s->analysisType;
        return Db_Write(found->second, &r);
    }
    const int32_t set = Out_CreateSet(s->analysisType, 7, value, title);
    if (set == 0) return false;
    // Entered only once the set exists; this entry is what brings the set to the final clean-up.
    s->cases[caseNumber] = set;
    Msg_Print(MSGF_WARNING, MSG_CREATING, Shell_EntityTypeName(DBT_OUTPUT_SET), 1L * set);
    s->caseNumber = caseNumber;
    s->outputSet = set;
    return true;
}

void Vnd_ReadEigenTable()
{
    VndReadState* s = g_vndRes.state;
    // Each table replaces the values of the one before, so mode numbers that occur in both do not
    // mix.
    s->modeValues.clear();
    // Skips to the column heading and then one line further. If the file ends first, haveLine is
    // false and no row is read.
    while ((s->haveLine = Vnd_ResNextLine()) && !VndResContains(s->line, "NUMBER")) {}
    s->haveLine = s->haveLine && Vnd_ResNextLine();
    while (Vnd_ResLineIsData()) {
        Fld_SplitFields(s->line);
        int32_t mode = 0;
        double v = 0.0;
        char text[FLD_FIELD_CHARS];
        Txt_CopyBounded(text, Fld_Table()->field[0], sizeof text);
        Fld_ParseInt(text, 0, &mode);
        // The value stands in the second column of a buckling table and in the third of a
        // frequency table.
        Fld_ParseReal(Fld_Table()->field[s->analysisType == ATYPE_BUCKLING ? 1 : 2], 0.0, &v);
        s->modeValues[mode] = v;
        s->haveLine = Vnd_ResNextLine();
    }
}

// Returns false only for a reading inside another or when state->failed is set; a cancelled
// dialog, a refused path and a cleared ok flag alone still give true.
bool Vnd_ReadResults(const char* givenPath, int32_t code)
{
    if (g_vndRes.state != nullptr) return false;  // no reading inside a reading
    char path[FILE_MAX_PATH] = "";
    const bool pathGiven = givenPath != nullptr && givenPath[0] != '\0';
    if (pathGiven) {
        // Leaves room for a four-character extension such as ".HTO" and the terminator, which the
        // derived names below rely on.
        if (std::strlen(givenPath) + 4 >= sizeof path) {
            Msg_Print(MSGF_ERROR, VND_RES_MSG_PATH, givenPath);  // no room for a derived name
            return true;
        }
        Txt_CopyBounded(path, givenPath, sizeof path);
        if (code != VND_RESULTS_HARNIK) {
            char heat[FILE_MAX_PATH];
            std::snprintf(heat, sizeof heat, "%s.HTO", path);
            // A heat file beside the given base name takes precedence: for "job", an existing
            // "job.HTO" is read instead of the listing or binary files.
            if (File_Exists(heat, nullptr, nullptr)) Txt_CopyBounded(path, heat, sizeof path);
        }
    }
    VndReadState* state = new VndReadState{};
    state->ok = 1;
    // Set explicitly, because the clean-up closes any handle that differs from this value.
    state->file = FILE_INVALID_HANDLE;
    g_vndRes.state = state;
    bool cleanUp = true, chosen = true;
    const int32_t errorsBefore = Msg_ErrorsPrinted();
    OutBulkScope bulk;  // the values go to the pages a whole vector at a time
    // Goes round again only when a file from the dialog is declined; with a given path every
    // branch ends in a break.
    for (;;) {
        if (!pathGiven && !VndResChooseFile(code, path)) {
            cleanUp = false;
            chosen = false;
            break;
        }
        if (std::strlen(path) + 4 >= sizeof path) {
            Msg_Print(MSGF_ERROR, VND_RES_MSG_PATH, path);
            cleanUp = false;
            break;
        }
        if (code == VND_RESULTS_HARNIK) {
            state->heatMode = true;
        } else {
            // Decided anew on each turn, since another choice may be of another form. Heat is
            // tested first, and a path that is neither heat nor listing is taken as the base name
            // of the binary files.
            state->heatMode = VndResContains(path, ".hto") || VndResContains(path, ".HTO");
            state->listingMode = !state->heatMode && (VndResContains(path, ".out") || VndResContains(path, ".OUT"));
        }
        if (state->heatMode) {
            state->file = File_Open(path, false, true);
            if (state->file == FILE_INVALID_HANDLE) {
                cleanUp = false;
                break;
            }
            int64_t size = 0;
            File_Size(path, &size);
            state->fileSize = size;
            state->filePath = path;
            bool declined = false;
            Vnd_ReadHeatFile(pathGiven, &declined);
            if (declined && !pathGiven) {
                // The handle has to be closed before the next turn opens another file into the
                // same field.
                File_Close(state->file);
                state->file = FILE_INVALID_HANDLE;
                continue;
            }
            state->declined = state->declined || declined;
            break;
        }
        if (state->listingMode) {
            bool stop = false;
            if (!VndResReadListing(path, pathGiven, &stop)) {
                if (pathGiven) break;
                continue;
            }
            // A listing that could not be opened made no sets, so the clean-up is not asked for.
            cleanUp = !stop;
            break;
        }
        // The files are read in this order, and the first false skips those after it.
        if (!VndResBinary(path, ".lcd", "Displacement", Vnd_ReadDisplacementFile) ||
            !VndResBinary(path, ".lcm", "Mode Shape", Vnd_ReadModeFile) ||
            !VndResBinary(path, ".ste", "Stress", Vnd_ReadStressFile)) {
            // A file that cannot be opened ends the reading; the sets made before are finished.
        }
        break;
    }
    // Ended before the clean-up runs over the sets; a failure here makes the function return
    // false.
    if (!bulk.End()) {
        state->ok = 0;
        state->failed = 1;
    }
    // A file chosen that gave no output set and said nothing of why holds no results of this
    // program: it is refused by name (a file the user chose not to read is none).
    const bool nothingSaid = Msg_ErrorsPrinted() == errorsBefore;
    // Has to come before the clean-up, which empties the case table tested here.
    if (chosen && state->cases.empty() && nothingSaid && !state->declined && path[0] != '\0')
        Msg_Print(MSGF_REFUSAL, MSG_NOT_VALID_FILE, path, code == VND_RESULTS_HARNIK ? "Heat Transfer Results File"
                                                                                    : "Vandor Results File");
    // Sets that were made are finished even where cleanUp was turned off. This also closes the
    // heat file, which its branch leaves open.
    if (cleanUp || !state->cases.empty()) VndResCleanup();
    Txt_Close();
    // Copied out because the state is deleted before the return.
    const bool read = state->failed == 0;
    g_vndRes.state = nullptr;
    delete state;
    return read;
}

// Drops a state that is still standing; left there, it would make every later Vnd_ReadResults
// return false at once. With no state the delete does nothing.
void Vnd_ReadResultsReset()
{
    delete g_vndRes.state;
    g_vndRes = VndResModule{};
}

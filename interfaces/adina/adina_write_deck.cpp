// The ADINA writer's entry and working record: the starting values, the questions before the file
// (the file is opened only after dialog 253 was answered OK, so Cancel leaves an existing file as it
// was), the program cards, the banner with the analysis commands, and the blocks in their order.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/adina/adina_messages.h"
#include "interfaces/adina/adina_writer.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "platform/win/win_defs.h"

// Adina_WriteDeck keeps one AdinaWriterState on its stack, fills it through Adina_ResetState, lets
// the options dialog edit it and hands it to Adina_WriteDeckFile, which writes the blocks. The
// dialog and the argument-less writers get no record passed to them, so AdinaActiveWriter must
// point at it while they run, and it is null again afterwards. Chosen load sets travel separately
// in g_adinaWriter. A failure shows either in the record's ok flag or in the output file's error
// state, and both are tested between blocks.
AdinaWriterState* AdinaActiveWriter = nullptr;

namespace {

constexpr int32_t ADINA_SELECT_LIST = 1;
constexpr int32_t ADINA_CATEGORY_PLAIN = 23, ADINA_SELECT_RULE_NONE = 90;

// Outlives a single run: the clock stays until it is replaced or AdinaWriter_Reset runs, while
// caseSets is emptied at both ends of Adina_WriteDeck. A null clock means the system time.
struct AdinaWriterModule {
    time_t (*clock)() = nullptr;
    std::vector<int32_t> caseSets;
};
AdinaWriterModule g_adinaWriter;

bool AdinaSectionOk(const AdinaWriterState* s) { return s->ok && OutFile_Error() == 0; }

// Static analysis without buckling, like transient, gets just the two output volume lines at the
// end. The Sturm check, starting vector and interval settings are written for subspace iteration
// alone, so with determinant search they have no effect on the deck.
void AdinaWriteAnalysis(const AdinaWriterState* s)
{
    auto real = Adina_Real;
    if (s->analysisType == ATYPE_STATIC && s->buckling) OutFile_Printf("BUCKLINGLOADS\n");
    if (s->analysisType == ATYPE_MODES) {
        OutFile_Printf(s->subspace ? "FREQUENCIES SUBSPACE-ITERATION\n" : "FREQUENCIES DETERMINANT-SEARCH\n");
        OutFile_Printf("NEIG = %ld\n", static_cast<long>(s->frequencyCount));
        OutFile_Printf("NMOD = %ld\n", static_cast<long>(s->modeCount));
        if (s->rigidBodyModes) {
            OutFile_Printf("IRBM = 1\n");
            OutFile_Printf("RBMSH = %s\n", real(s->rigidBodyShift));
        }
        OutFile_Printf("COFQ = %s\n", real(s->cutoffFrequency));
        OutFile_Printf("NITEMM = %ld\n", static_cast<long>(s->maxIterations));
        if (s->subspace) {
            if (s->sturmCheck) OutFile_Printf("IFSS = 1\n");
            if (s->lanczosVectors) OutFile_Printf("ISVTYP = 1\n");
            if (s->frequencyInterval) {
                OutFile_Printf("INTERVAL = 1\n");
                // Two Adina_Real results are in use within this one call, so the formatter must
                // not return the same buffer for both.
                OutFile_Printf("SHIFT1 = %s,SHIFT2 = %s\n", real(s->minFrequency), real(s->maxFrequency));
            }
        }
    }
    OutFile_Printf("PRINTOUT VOLUME = MAXIMUM\n");
    OutFile_Printf("PORTHOLE VOLUME = MAXIMUM FORM=YES FILE=60\n");
}

// The closing ADINA command is written only when each block before it succeeded, so a deck cut
// short lacks it. AdinaActiveWriter must already be set, because Adina_WriteHeader reads the title
// through it.
void AdinaWriteBlocks(AdinaWriterState* s)
{
    Adina_WriteProgramCards(s->analysisType);
    Adina_WriteHeader();
    if (OutFile_Error() != 0) return;
    AdinaWriteAnalysis(s);
    Adina_WriteNodes();
    // These four run in array order with a check before each; the first check also covers the
    // analysis commands and nodes written above. Boundaries stay outside the table because they
    // take the constraint set as an argument.
    void (*const blocks[])() = {Adina_WriteSkewSystems, Adina_WriteMasses, Adina_WriteMaterials, Adina_WriteElements};
    for (auto block : blocks) {
        if (!AdinaSectionOk(s)) return;
        block();
    }
    if (!AdinaSectionOk(s)) return;
    Adina_WriteBoundaries(s->constraintSet);
    if (!AdinaSectionOk(s)) return;
    Adina_WriteLoadCases();
    if (!AdinaSectionOk(s)) return;
    Adina_ReportGeometryConditions();
    OutFile_Printf("*\nADINA\n*\n");
}

}  // namespace

void Adina_ResetState(AdinaWriterState* s, int32_t analysisType)
{
    // Clearing by bytes is valid only while the record holds plain data; a member such as
    // std::vector would be broken by it.
    std::memset(s, 0, sizeof *s);
    s->ok = 1;
    s->analysisType = analysisType;
    // Buckling becomes static plus a flag, so later tests for ATYPE_STATIC, such as the program
    // card and the load set question, cover it too.
    if (analysisType == ATYPE_BUCKLING) {
        s->analysisType = ATYPE_STATIC;
        s->buckling = 1;
    }
    const ModelHeader* h = Db_Header();
    // Without a model header the set ids stay 0 from the clearing above.
    if (h != nullptr) {
        s->constraintSet = h->activeId[DBT_CONSTRAINT_SET];
        s->masterDofSet = h->activeId[DBT_CONSTRAINT_SET];
        s->pressureSet = h->activeId[DBT_LOAD_SET];
    }
    s->frequencyCount = 10;
    s->cutoffFrequency = 1.0e8;
    s->maxIterations = 60;
    s->lastProperty = -1;
    s->lastElementType = -1;
}

char* Adina_Real(double v) { return Txt_FormatReal(v, 12, 7); }

void Adina_SetClock(time_t (*clock)()) { g_adinaWriter.clock = clock; }

void AdinaWriter_Reset()
{
    g_adinaWriter = AdinaWriterModule{};
    AdinaActiveWriter = nullptr;
}

// Leaves positive ids in ascending order without duplicates: {3, 0, 1, 3} becomes {1, 3}. The
// argument must not be the vector returned by Adina_CaseSets, since that is emptied before the
// argument is read.
void Adina_SetCaseSets(const std::vector<int32_t>& sets)
{
    g_adinaWriter.caseSets.clear();
    for (int32_t s : sets)
        if (s > 0) g_adinaWriter.caseSets.push_back(s);
    // Sorting comes first because std::unique removes only neighbouring duplicates.
    std::sort(g_adinaWriter.caseSets.begin(), g_adinaWriter.caseSets.end());
    g_adinaWriter.caseSets.erase(std::unique(g_adinaWriter.caseSets.begin(), g_adinaWriter.caseSets.end()),
                                 g_adinaWriter.caseSets.end());
}

// Refers to the live list, so a caller that needs the ids after the run must copy them.
const std::vector<int32_t>& Adina_CaseSets() { return g_adinaWriter.caseSets; }

// Expects the type as stored by Adina_ResetState; a raw ATYPE_BUCKLING would get no FEPROGRAM
// line.
void Adina_WriteProgramCards(int32_t analysisType)
{
    if (analysisType == ATYPE_STATIC || analysisType == ATYPE_MODES) OutFile_Printf("FEPROGRAM PROGRAM = ADINA\n");
    else if (analysisType == ATYPE_TRANSIENT) OutFile_Printf("FEPROGRAM PROGRAM = ADINA-T\n");
    OutFile_Printf("CONTROL MODE = NONINTERACTIVE\n");
}

void Adina_WriteHeader()
{
    const AdinaWriterState* s = AdinaActiveWriter;
    char stars[81];
    std::memset(stars, '*', 80);
    stars[80] = '\0';
    char caption[200];
    Txt_CopyBounded(caption, Shell_Caption(), sizeof caption);
    Deck_CleanText(caption);
    char model[300];
    Txt_CopyBounded(model, Model_FileName() != nullptr ? Model_FileName() : "", sizeof model);
    Deck_CleanText(model);
    const time_t now = g_adinaWriter.clock != nullptr ? g_adinaWriter.clock() : std::time(nullptr);
    struct tm local;
    // asctime_r ends its text with a newline, so the date line below has none in its format. This
    // starting value supplies the newline if the time cannot be converted.
    char date[64] = "\n";
    if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
    OutFile_Printf("%s\n", stars);
    OutFile_Printf("*****  Written by : %s\n", caption);
    OutFile_Printf("*****  Version    : %4.2lf\n", 7.1);
    // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
    char shown[80];
    // The label takes 20 columns, which leaves 60 of the 80 for the path.
    OutFile_Printf("*****  From Model : %s\n", Txt_CopyTail(shown, model, 61));
    OutFile_Printf("*****  Date       : %s", date);
    OutFile_Printf("%s\n", stars);
    OutFile_Printf("*\nFILEUNITS LIST=8 LOG=7 ECHO=7\n*\nDATABASE CREATE\n");
    if (s->title[0] != '\0') {
        // Cleaning works on a copy, so the title in the record stays as entered.
        char title[ADINA_TITLE_CHARS + 1];
        Txt_CopyBounded(title, s->title, sizeof title);
        Deck_CleanText(title);
        // A quote would end the string early.
        for (char* c = title; *c != '\0'; ++c)
            if (*c == '\'') *c = '"';
        OutFile_Printf("HEADING STRING = '%s'\n", title);
    }
}

// True means that opening, all blocks and closing succeeded. The caller owns the record, and
// AdinaActiveWriter is cleared on both ways out so that it never outlives it.
bool Adina_WriteDeckFile(const char* path, bool append, AdinaWriterState* s)
{
    AdinaActiveWriter = s;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        AdinaActiveWriter = nullptr;
        return false;
    }
    AdinaWriteBlocks(s);
    bool complete = s->ok != 0;
    if (OutFile_Error() != 0) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // Closing can still fail on buffered data, so its result counts too.
    if (OutFile_Close() != 0) complete = false;
    AdinaActiveWriter = nullptr;
    return complete;
}

// Each question is asked only if the one before let the command go on. A flipped model sets
// *changed to 1 even if the user cancels later; it is never set to 0 here, so the caller must
// initialise it. Null is accepted.
void Adina_WriteDeck(int32_t analysisType, uint8_t* changed)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    AdinaWriterState s;
    Adina_ResetState(&s, analysisType);
    g_adinaWriter.caseSets.clear();
    const HWND owner = Shell_MainWindow();
    const ModelHeader* h = Db_Header();
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(owner, &flipped, true, true, true, true, 1, 1, false);
        if (flipped && changed != nullptr) *changed = 1;
    }
    char path[FILE_MAX_PATH] = "";
    bool append = false;
    int32_t filter = 0;
    go = go && IfacePrompt_ChooseFile(owner, path, "*.in", STR_WRITE_MODEL_TO, ADINA_STR_LABEL, ADINA_STR_FILTER,
                                      IFACE_FILE_WRITE | IFACE_FILE_APPEND, &filter, &append);
    if (go) {
        // The dialog works on this record in place, so its choices are in s when it closes.
        AdinaActiveWriter = &s;
        go = IfacePrompt_RunDialog(owner, ADINA_IDD_OPTIONS) == IDOK;
        AdinaActiveWriter = nullptr;
    }
    if (go && s.analysisType == ATYPE_STATIC && s.otherLoads) {
        // With no load sets to choose from, the option is switched off and the deck is still
        // written, unlike an empty choice below.
        if (Db_CountRecords(DBT_LOAD_SET) == 0) {
            s.otherLoads = 0;
        } else {
            // Both lists are emptied first so that picks from an earlier selection cannot carry
            // over.
            Db_DeleteSet(DBT_ID_BITS, ADINA_SELECT_LIST);
            Db_DeleteSet(DBT_ID_RANGES, ADINA_SELECT_LIST);
            const int32_t chosen =
                IfacePrompt_SelectEntities(owner, IFACE_SELECT_IDS, ADINA_SELECT_RULE_NONE, ADINA_CATEGORY_PLAIN,
                                           DBT_LOAD_SET, STR_SELECT_MANY_TO_TRANSLATE, DBT_ID_RANGES, ADINA_SELECT_LIST,
                                           1, DBT_ID_BITS, ADINA_SELECT_LIST, 1, 1);
            Db_DeleteSet(DBT_ID_RANGES, ADINA_SELECT_LIST);
            std::vector<int32_t> sets;
            // Walking the model's own load sets and testing each against the bit list keeps out
            // ids that do not exist.
            if (chosen > 0)
                for (int32_t id : Db_Ids(DBT_LOAD_SET))
                    if (IdList_Contains(DBT_ID_BITS, ADINA_SELECT_LIST, id)) sets.push_back(id);
            Adina_SetCaseSets(sets);
            // Nothing chosen ends the command before the file is touched.
            if (sets.empty()) go = false;
        }
    }
    // The returned result is not needed here, because open and write failures are reported inside
    // and the next line asks the message system for errors.
    if (go) Adina_WriteDeckFile(path, append, &s);
    if (go && Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    g_adinaWriter.caseSets.clear();
}

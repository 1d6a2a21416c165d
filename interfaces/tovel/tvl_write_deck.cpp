// The Tovel 2 / SPRINT writer's entry: the checks and option dialogs, the system definition file in
// its fixed order, and the shared pieces (header, comment lines, nodes, the ZERO block, DOF sets,
// the element-number list).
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
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/links/links.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/tovel/tovel_writer.h"
#include "interfaces/tovel/tvl_messages.h"
#include "interfaces/tovel/tvl_write_internal.h"
#include "loads/expansion/expand_constraints.h"
#include "platform/win/win_defs.h"

// The options of the export now running, not owned. Tvl_WriteDeck sets it around each option
// dialog and Tvl_WriteDefinitionFile around the writing, and both clear it afterwards, because the
// options are a local of Tvl_WriteDeck. Tvl_WriteConstraints, Tvl_WriteDofSets and
// Tvl_NumberElement use it without a null test, so they may be called just while it is set.
TovelWriteOptions* TvlActiveOptions = nullptr;

namespace {

constexpr int32_t TVL_SELECT_LIST = 1;  // DBT_ID_BITS scratch list of the chosen load sets
constexpr int32_t TVL_CATEGORY_PLAIN = 23, TVL_SELECT_RULE_NONE = 90;

// State that outlives a single export: the installed hooks, an optional clock and the place of the
// line count, which Tvl_WriteHeader notes and Tvl_WriteLineCount uses up.
struct TvlWriterModule {
    TvlWriterHooks hooks{};
    time_t (*clock)() = nullptr;
    int64_t linesLineAt = -1;  // where the header's line of the file's line count stands, -1: none
};
TvlWriterModule g_tvlWriter;

// Without a hook the comment lines are written.
bool TvlSkipComments() { return g_tvlWriter.hooks.skipComments && g_tvlWriter.hooks.skipComments(); }

bool TvlOutputOk() { return OutFile_Error() == 0; }

// The definition file's parts after the header, each skipped after an output error.
void TvlWriteDefinitionParts(TovelWriteOptions* o)
{
    Tvl_WriteHeader();
    if (!TvlOutputOk()) return;
    if (o->title[0] != '\0') {
        // Deck_CleanText works in place, so it is given a copy and the title in the options stays
        // as entered.
        char title[TVL_TITLE_CHARS + 1];
        Txt_CopyBounded(title, o->title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf("TITLE   %s\n", title);
    }
    // Format levels add to the file step by step: REPORT from level 2, the laminate database from
    // level 4.
    if (o->formatLevel > 1) OutFile_Printf("REPORT\n");
    if (!TvlOutputOk()) return;
    Tvl_WriteNodes();
    if (!TvlOutputOk()) return;
    OutFile_Printf("ANALYZE\n");
    if (o->formatLevel > 3 && o->laminateDatabase[0] != '\0') {
        char name[TVL_PATH_CHARS + 1];
        Txt_CopyBounded(name, o->laminateDatabase, sizeof name);
        Deck_CleanText(name);
        OutFile_Printf("LAMINATE DATABASE %s\n", name);
    }
    if (!TvlOutputOk()) return;
    Tvl_WriteElements();
    // definitionComplete is looked at again after the elements. If it is 0, the constraints and
    // END DEFINITION are left out, and Tvl_WriteDefinitionFile returns false.
    if (!TvlOutputOk() || !o->definitionComplete) return;
    Tvl_WriteConstraints();
    if (!TvlOutputOk()) return;
    // The DOF sets are left out for static analysis.
    if (o->analysisType != ATYPE_STATIC) Tvl_WriteDofSets();
    if (!TvlOutputOk()) return;
    OutFile_Printf("END DEFINITION\n");
}

// The nodal constraint of the expanded set with any fixed DOF, united with the permanent ones.
bool TvlFixedDofs(int32_t nodeId, int32_t set, bool withPermanent, uint8_t dof[6])
{
    bool any = false;
    NodalConstraintRecord c;
    // Set 0 stands for no constraint set; then just the permanent constraints can fix a freedom.
    const bool has = set > 0 && Db_Read(nodeId, &c, set);
    NodeRecord n;
    const bool node = withPermanent && Db_Read(nodeId, &n);
    for (int32_t k = 0; k < 6; ++k) {
        // A freedom is fixed if either source fixes it: TX from the set and TZ from the node give
        // 1, 0, 1, 0, 0, 0. Anything but 0 in the records becomes 1.
        dof[k] = static_cast<uint8_t>((has && c.dof[k] != 0) || (node && n.permConstraint[k] != 0));
        any = any || dof[k] != 0;
    }
    // The file has no nodal systems: freedoms fixed in a node's output system are fixed in global axes.
    NodeRecord at;
    // The node is read again here because the read above is skipped when permanent constraints are
    // not wanted.
    if (any && Db_Read(nodeId, &at) && at.outCsys != 0) {
        bool widened = false;
        // The conversion reads these codes while it writes dof, so it needs a copy of its input.
        const uint8_t local[6] = {dof[0], dof[1], dof[2], dof[3], dof[4], dof[5]};
        Deck_ConstraintCodesToGlobal(nodeId, at.outCsys, local, dof, &widened);
        // Noted for the message that Deck_NameTurnedNodes gives once the file is written.
        Deck_NoteTurnedNode(nodeId, widened);
    }
    return any;
}

// Writes the comment line that names a constraint set, or nothing if its record cannot be read.
void TvlSetComment(int32_t set)
{
    ConstraintSetRecord cs{};
    if (!Db_Read(set, &cs)) return;
    // One character longer than the field, which leaves room for the end mark after a title that
    // fills it.
    char title[sizeof cs.title + 1];
    Txt_CopyBounded(title, cs.title, sizeof title);
    Tvl_WriteCommentLine(DBT_CONSTRAINT_SET, set, title);
}

// The load sets of a static solution file, asked again while more than one holds element
// temperatures; false on Cancel or when none is chosen.
bool TvlChooseLoadSets(std::vector<int32_t>* sets)
{
    for (;;) {
        // Each round starts with empty scratch lists, so a choice from the round before does not
        // count again.
        Db_DeleteSet(DBT_ID_BITS, TVL_SELECT_LIST);
        Db_DeleteSet(DBT_ID_RANGES, TVL_SELECT_LIST);
        const int32_t chosen = IfacePrompt_SelectEntities(
            Shell_MainWindow(), IFACE_SELECT_IDS, TVL_SELECT_RULE_NONE, TVL_CATEGORY_PLAIN, DBT_LOAD_SET,
            STR_SELECT_MANY_TO_TRANSLATE, DBT_ID_RANGES, TVL_SELECT_LIST, 1, DBT_ID_BITS, TVL_SELECT_LIST, 1, 1);
        Db_DeleteSet(DBT_ID_RANGES, TVL_SELECT_LIST);
        sets->clear();
        // The chosen ids are collected in the order Db_Ids gives them, not the order of picking.
        if (chosen > 0)
            for (int32_t id : Db_Ids(DBT_LOAD_SET))
                if (IdList_Contains(DBT_ID_BITS, TVL_SELECT_LIST, id)) sets->push_back(id);
        Db_DeleteSet(DBT_ID_BITS, TVL_SELECT_LIST);
        // This test comes after the lists are deleted, so a Cancel leaves no scratch records
        // behind.
        if (chosen < 1 || sets->empty()) return false;
        if (Tvl_CheckLoadSets(sets->data(), static_cast<int32_t>(sets->size()))) return true;
    }
}

// Asks for the file first and, for static analysis, for the load sets. A Cancel at either returns
// false before Tvl_WriteSolutionFile is called. Other analyses pass an empty list with count 0.
bool TvlWriteSolution(TovelWriteOptions* o)
{
    char path[FILE_MAX_PATH] = "";
    bool append = false;
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.txt",
                                o->programCode == PROG_SPRINT ? TVL_STR_SPRINT : TVL_STR_TOVEL, TVL_STR_SOLUTION,
                                TVL_STR_FILTER, IFACE_FILE_WRITE | IFACE_FILE_APPEND, nullptr, &append))
        return false;
    std::vector<int32_t> sets;
    if (o->analysisType == ATYPE_STATIC && !TvlChooseLoadSets(&sets)) return false;
    return Tvl_WriteSolutionFile(path, append, o, sets.data(), static_cast<int32_t>(sets.size()), true);
}

}  // namespace

void Tvl_InstallWriterHooks(const TvlWriterHooks& hooks) { g_tvlWriter.hooks = hooks; }
// A clock set here goes before the hook's clock and the system time. Null takes it away again.
void Tvl_SetClock(time_t (*clock)()) { g_tvlWriter.clock = clock; }

// Drops the clock and the active options; the installed hooks stay.
void TovelWriter_Reset()
{
    g_tvlWriter.clock = nullptr;
    TvlActiveOptions = nullptr;
}

// Fills in the state the dialogs start from. What is not set by name is 0 from the memset, such as
// the title, the constraint set and the count of numbered elements.
void Tvl_InitOptions(TovelWriteOptions* o, int32_t analysisType, int32_t programCode)
{
    std::memset(o, 0, sizeof *o);
    // High enough for both REPORT and the laminate database line.
    o->formatLevel = 4;
    o->programCode = programCode;
    o->analysisType = analysisType;
    o->definitionComplete = 1;
    o->writeDefinition = 1;
    o->writeSolution = 1;
    o->membraneOption = 1;
    o->bendingOption = 2;
    o->normalStiffnessScale = 0.0001;
    o->useConstraintSet = 1;
    // Mode 2 makes Tvl_WriteDofSets write a bare ELIMINATE, which needs no constraint set.
    o->dofSetMode = 2;
    o->lastMaterialAngle = TVL_NO_ANGLE;
    o->lastMaterialCsys = -1;
    o->eigenvectorThreshold = 0.001;
    o->useAllModes = 1;
    o->firstMode = 1;
    o->lastMode = 1;
    o->modeIncrement = 1;
    o->outputIncrement = 1;
}

void Tvl_WriteBlankLine() { OutFile_Printf("\n"); }

// Writes one comment line with the entity's type, id and title. A null or empty title is replaced
// by the untitled text, and a long one is cut to the buffer.
void Tvl_WriteCommentLine(int32_t entityType, int32_t id, const char* title)
{
    if (TvlSkipComments()) return;
    char text[64] = "";
    if (title == nullptr || title[0] == '\0') Msg_LoadString(MSG_UNTITLED, text, sizeof text);
    else Txt_CopyBounded(text, title, sizeof text);
    Deck_CleanText(text);
    OutFile_Printf("C %s %s %ld : %s\n", Shell_Caption(), Shell_EntityTypeName(entityType), static_cast<long>(id),
                   text);
}

// Writes the comment block at the head of the file and then calls the hook for model notes. It
// also notes where the line count stands, so it must come before Tvl_WriteLineCount.
void Tvl_WriteHeader()
{
    if (!TvlSkipComments()) {
        char stars[76];
        std::memset(stars, '*', 75);
        stars[75] = '\0';
        OutFile_Printf("C %s\n", stars);
        OutFile_Printf("C   Written by : %s\n", Shell_Caption());
        OutFile_Printf("C   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char model[80];
            // The text before the path takes 17 columns, and 17 + 63 = 80.
            OutFile_Printf("C   From Model : %s\n",
                           Txt_CopyTail(model, Model_FileName() != nullptr ? Model_FileName() : "", 63));
        }
        // A clock given through Tvl_SetClock goes first, then the hook's, then the system's.
        const time_t now = g_tvlWriter.clock         ? g_tvlWriter.clock()
                           : g_tvlWriter.hooks.clock ? g_tvlWriter.hooks.clock()
                                                     : std::time(nullptr);
        struct tm local;
        // asctime_r ends its text with a line end, and the format below has none. The default
        // keeps the line closed when the time cannot be converted.
        char date[64] = "\n";
        if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
        OutFile_Printf("C   Date       : %s", date);
        // The count of the file's lines is known only once it is written: the line is written again
        // in place then, its width kept. A file that cannot be returned to (a FIFO) gets "-" there,
        // a count the reader does not hold the file to, in a line of the same width.
        g_tvlWriter.linesLineAt = -1;
        if (OutFile_Seekable()) {
            g_tvlWriter.linesLineAt = OutFile_Tell();
            OutFile_Printf("%s%-10ld\n", TVL_LINES_TEXT, 0L);
        } else {
            OutFile_Printf("%s%-10s\n", TVL_LINES_TEXT, "-");
        }
        OutFile_Printf("C %s\n", stars);
        OutFile_Printf("C\n");
    }
    // This stands outside the test above: the hook is called even when comments are skipped.
    if (g_tvlWriter.hooks.writeModelNotes) g_tvlWriter.hooks.writeModelNotes(Deck_WriteNoteLine);
}

// Puts the final count into the line Tvl_WriteHeader left for it. It must run after the last line
// is written and before the file is closed. Nothing is done without a noted place, after an output
// error or when no count is to be had.
void Tvl_WriteLineCount()
{
    const int64_t at = g_tvlWriter.linesLineAt;
    // Cleared before any return, so the place serves one file at most.
    g_tvlWriter.linesLineAt = -1;
    // Taken before the line is written again, so that the rewrite cannot add to the count.
    const int64_t lines = OutFile_LinesWritten();
    // The field is ten characters wide and 9999999999 is the largest number that fits. A longer
    // one would run over the start of the next line.
    if (at < 0 || lines < 0 || lines > 9999999999LL || OutFile_Error() != 0) return;
    OutFile_Seek(at);
    OutFile_Printf("%s%-10lld\n", TVL_LINES_TEXT, static_cast<long long>(lines));
    OutFile_Seek(-1);
}

// Writes the node table. The heading waits for the first node that can be read, so a model without
// nodes gets neither heading nor closing blank line.
void Tvl_WriteNodes()
{
    int32_t count = 0;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (!Db_Read(id, &n)) continue;
        if (count++ == 0) OutFile_Printf("NODAL POINT LOCATIONS\n");
        // Three results of Tvl_R12 are in use within one call, so it must not hand out one and the
        // same buffer each time.
        OutFile_Printf("%8ld %12s %12s %12s\n", static_cast<long>(id), Tvl_R12(n.x), Tvl_R12(n.y), Tvl_R12(n.z));
        if (n.outCsys != 0) Deck_NoteTurnedNode(id, false);  // the file has no nodal systems
    }
    if (count > 0) Tvl_WriteBlankLine();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(DBT_NODE));
}

// Writes a node's fixed freedoms: one ALL line when all six are fixed, otherwise a line for each.
// Node 25 with the three translations fixed gives TX 25, TY 25 and TZ 25. With none fixed nothing
// is written.
void Tvl_WriteDofList(int32_t nodeId, const uint8_t dof[6])
{
    static const char* const LABELS[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    bool all = true;
    for (int32_t k = 0; k < 6; ++k) all = all && dof[k] != 0;
    if (all) {
        OutFile_Printf("ALL %ld\n", static_cast<long>(nodeId));
        return;
    }
    for (int32_t k = 0; k < 6; ++k)
        if (dof[k] != 0) OutFile_Printf("%s %ld\n", LABELS[k], static_cast<long>(nodeId));
}

// Writes the ZERO block from the chosen constraint set and the permanent constraints of the nodes.
// Without a usable set the nodes are still gone through, since permanent constraints alone can
// fill the block.
void Tvl_WriteConstraints()
{
    TovelWriteOptions* o = TvlActiveOptions;
    const int32_t set = o->constraintSet;
    const bool used = o->useConstraintSet && set > 0 && Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, set);
    if (used) {
        // The geometric constraints are expanded first, because TvlFixedDofs reads nodal records.
        // The set is restored before and after, so the expansion starts from the stored set and
        // does not stay in the model.
        Expand_RestoreConstraints(set);
        Expand_GeometricConstraints(set, -1, false, true);
        TvlSetComment(set);
        // Constraint equations are reported as an error, but the rest of the set is still written.
        if (Db_CountRecords(DBT_CONSTRAINT_EQ, set) > 0)
            Msg_Print(MSGF_ERROR, TVL_MSG_NOT_SUPPORTED, Shell_EntityTypeName(DBT_CONSTRAINT_EQ));
    }
    bool any = false;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        uint8_t dof[6];
        if (!TvlFixedDofs(id, used ? set : 0, true, dof)) continue;
        // The keyword is written with the first fixed node, so an empty block does not appear.
        if (!any) OutFile_Printf("ZERO\n");
        any = true;
        Tvl_WriteDofList(id, dof);
    }
    if (used) Expand_RestoreConstraints(set);
    if (any) Tvl_WriteBlankLine();
    Deck_NameUnwrittenConstraintSets({used ? set : 0});
    if (used && any)
        Msg_Print(MSGF_WARNING, TVL_MSG_SET_TRANSLATED, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                  static_cast<long>(set));
}

// Writes the DOF sets in one of three ways: mode 2 gives a bare ELIMINATE, mode 0 an ACTIVATE list
// and other modes an ELIMINATE list. The lists come from a constraint set, and without that set
// nothing is written.
void Tvl_WriteDofSets()
{
    TovelWriteOptions* o = TvlActiveOptions;
    if (o->dofSetMode == 2) {
        OutFile_Printf("ELIMINATE\n");
        Tvl_WriteBlankLine();
        return;
    }
    const int32_t set = o->dofSetConstraintSet;
    if (set <= 0 || !Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, set)) return;
    Expand_RestoreConstraints(set);
    Expand_GeometricConstraints(set, -1, false, true);
    TvlSetComment(set);
    bool any = false;
    // Goes through the set's constraint records after the expansion, so expanded nodes are
    // included. Permanent constraints are left out here, as these freedoms are a selection and not
    // supports.
    for (int32_t id : Db_Ids(DBT_CONSTRAINT, set)) {
        uint8_t dof[6];
        if (!TvlFixedDofs(id, set, false, dof)) continue;
        if (!any) OutFile_Printf(o->dofSetMode == 0 ? "ACTIVATE\n" : "ELIMINATE\n");
        any = true;
        Tvl_WriteDofList(id, dof);
    }
    Expand_RestoreConstraints(set);
    if (any) {
        Tvl_WriteBlankLine();
        Msg_Print(MSGF_WARNING, TVL_MSG_SET_TRANSLATED, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                  static_cast<long>(set));
    }
}

// The element-number list lives in a scratch set of its own: the main set of these records holds
// the nodes' links to geometry, which an export must not touch.
void Tvl_ClearElementNumbers() { Db_DeleteSet(DBT_ID_ORDER, TVL_NUMBER_SET); }

// Gives an element the next number of the file, counted from 1 in the order of the calls: elements
// 40 and 57 become 1 and 2. The count moves on after a successful write, so a failure leaves no
// gap.
bool Tvl_NumberElement(int32_t elementId)
{
    TovelWriteOptions* o = TvlActiveOptions;
    IdOrderEntryRecord r{};
    r.entity = o->elementNumbers + 1;
    if (!Db_Write(elementId, &r, TVL_NUMBER_SET)) return false;
    o->elementNumbers = r.entity;
    return true;
}

// Gives the number from Tvl_NumberElement, or 0 for an element that has none; real numbers start
// at 1.
int32_t Tvl_ElementNumber(int32_t elementId)
{
    IdOrderEntryRecord r{};
    return Db_Read(elementId, &r, TVL_NUMBER_SET) ? r.entity : 0;
}

// Writes the whole definition file and returns true if it is complete. The outcome also goes into
// definitionComplete, and the active options are cleared on both ways out.
bool Tvl_WriteDefinitionFile(const char* path, bool append, TovelWriteOptions* o)
{
    TvlActiveOptions = o;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        o->definitionComplete = 0;
        TvlActiveOptions = nullptr;
        return false;
    }
    TvlWriteDefinitionParts(o);
    // These messages follow the parts because the writing above notes what they name, such as the
    // turned nodes.
    Deck_NameTurnedNodes();
    Deck_NameUnwrittenMaterialTables();  // a material entry holds constants only
    Deck_NameUnwrittenMaterialValues({42, 48, 50, 54, 56, 100});  // no field in the format
    Deck_NameUnwrittenMassProducts();  // a MASS entry holds the three moments
    Deck_NameUnwrittenDirectionalMasses();  // and one mass
    // A connection is a beam: the file holds no bar.
    Deck_NameBarsAsBeams();
    // Done before the error test below, so that a failure in rewriting the line is reported too.
    Tvl_WriteLineCount();
    bool complete = o->definitionComplete != 0;
    // A failed write is reported rather than leaving a shortened file that looks complete.
    if (OutFile_Error() != 0) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // Closing can fail as well, for instance when buffered text is written out then. The box is
    // shown just if the file counted as complete until now, so one failure does not give two.
    if (OutFile_Close() != 0) {
        if (complete) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
        complete = false;
    }
    if (!complete) o->definitionComplete = 0;
    TvlActiveOptions = nullptr;
    return complete;
}

// Runs the whole export: checks, options, definition file, solution file. It returns 1 when every
// step asked for succeeded and 0 after a Cancel or a failure. A step that was switched off does
// not count against the result.
uint8_t Tvl_WriteDeck(int32_t analysisType, int32_t programCode, uint8_t* modelChanged)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    TovelWriteOptions o;
    Tvl_InitOptions(&o, analysisType, programCode);
    const ModelHeader* h = Db_Header();
    // A model that is not rebuilt goes on just if the question is answered with 1.
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, false, false, false, 2, 2, false);
        // Reported even when the check stops the export, since the model has been changed by then.
        if (flipped && modelChanged != nullptr) *modelChanged = 1;
    }
    if (go) {
        // The dialog is given no options of its own, so they are set up for it here and taken away
        // when it closes.
        TvlActiveOptions = &o;
        const int32_t dialog = programCode == PROG_SPRINT ? TVL_IDD_SPRINT_OPTIONS : TVL_IDD_OPTIONS;
        go = IfacePrompt_RunDialog(Shell_MainWindow(), dialog) == IDOK;
        TvlActiveOptions = nullptr;
    }
    if (!go) {
        return 0;
    }
    // SPRINT version 2 reads the neutral file the CAEFEM link writes: the whole export goes there.
    if (o.formatLevel == TVL_FORMAT_HANDOFF) {
        const char written = Caefem_WriteDeck(analysisType, programCode, modelChanged, 0);
        return static_cast<uint8_t>(written);
    }
    bool ok = true;
    if (o.writeDefinition) {
        char path[FILE_MAX_PATH] = "";
        bool append = false;
        ok = IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.txt",
                                    programCode == PROG_SPRINT ? TVL_STR_SPRINT : TVL_STR_TOVEL, TVL_STR_DEFINITION,
                                    TVL_STR_FILTER, IFACE_FILE_WRITE | IFACE_FILE_APPEND, nullptr, &append);
        if (ok) {
            // The model's active constraint set is put in before the second dialog runs, as its
            // starting value.
            if (h != nullptr) o.constraintSet = h->activeId[DBT_CONSTRAINT_SET];
            TvlActiveOptions = &o;
            ok = IfacePrompt_RunDialog(Shell_MainWindow(), TVL_IDD_SYSTEM) == IDOK;
            TvlActiveOptions = nullptr;
        }
        if (ok) ok = Tvl_WriteDefinitionFile(path, append, &o);
    }
    // A cancelled or failed definition file also stops the solution file.
    if (ok && o.writeSolution) ok = TvlWriteSolution(&o);
    // The element numbers stay until both files are done and are removed whatever the outcome.
    Tvl_ClearElementNumbers();
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    return ok ? 1 : 0;
}

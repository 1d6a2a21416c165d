// The Vandor writer's entry: the questions and checks before the file, the comment header, the
// section writers in their order, the run commands of the analysis type, and the shared pieces
// (working record, hooks, entity comment line, DOF labels).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/vandor/vnd_write_internal.h"
#include "platform/win/win_defs.h"

// Writes a model out as a Vandor command file: it asks its questions, opens the file, runs the
// section writers one after another and ends with the run commands or with a line saying that
// there is no run. Vnd_WriteDeck keeps the working record on its stack and publishes it through
// this pointer; the writers read their options from it and leave flags in it for later sections.
// So a writer that uses the record may run only while the pointer is set, and the order of the
// sections counts. A cleared ok or a file error ends the sequence early.
VndWriteOptions* VndActiveWriter = nullptr;

namespace {

// Unlike the working record, this outlives one file: installed hooks stay until
// VandorWriter_Reset, while linesLineAt belongs to the file being written.
struct VndWriterModule {
    VndWriterHooks hooks{};
    int64_t linesLineAt = -1;  // where the opening block's "Lines" line stands, -1: none
};
VndWriterModule g_vndWriter;

// Two separate signals stop the sections: ok, which a writer clears in the working record, and the
// error state of the output file.
bool VndSectionOk() { return VndActiveWriter->ok && OutFile_Error() == 0; }

// Looks for the first record from ID_MIN upwards; getting no id back means that the model has none
// of this type.
bool VndAnyOf(int32_t type) { return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }

// Puts the count of the file's lines into the block's "Lines" line once the last line is written,
// so that the reader tells a file that lost a whole line; nothing where the block gave none.
void VndWriteLineCount()
{
    const int64_t at = g_vndWriter.linesLineAt;
    // Cleared ahead of the early returns, so that an offset from this file can't be used on a
    // later one.
    g_vndWriter.linesLineAt = -1;
    const int64_t lines = OutFile_LinesWritten();
    // The field is ten characters wide, and 9999999999 is the largest count that fits. A longer
    // one would run over the line end and into the next line.
    if (at < 0 || lines < 1 || lines > 9999999999LL) return;
    if (!OutFile_FlushOk()) return;  // a failed file keeps its failure and its reason
    OutFile_Seek(at);
    // Must give the same number of bytes as the line Vnd_WriteHeader put here, since it overwrites
    // that line in place: same prefix, ten columns, left-aligned.
    OutFile_Printf("%s%-10lld\n", VND_LINES_TEXT, static_cast<long long>(lines));
    OutFile_Seek(-1);
}

void VndWriteSections()
{
    VndWriteOptions* o = VndActiveWriter;
    Vnd_ResetNodeSystems();
    Vnd_WriteHeader();
    if (OutFile_Error() != 0) return;
    // The order matters: the element pass sets hasRigidElements and advances lastExtraNode, so the
    // rigid coupling comes after it. The loop checks for failure after each writer, and nothing
    // further is written once one has failed.
    void (*const model[])() = {Vnd_WriteCoordSystems, Vnd_WriteNodes,    Vnd_WriteCurves,
                               Vnd_WriteMaterials,    Vnd_WriteElements, Vnd_WriteRigidCoupling};
    for (auto writer : model) {
        writer();
        if (!VndSectionOk()) return;
    }
    const int32_t type = o->analysisType;
    // Heat analyses take no constraint section here; they get their initial temperatures further
    // down instead. Set 0 means that no constraint set was chosen.
    if ((type == ATYPE_STATIC || type == ATYPE_MODES || type == ATYPE_BUCKLING) && o->constraintSet != 0) {
        Vnd_WriteConstraints(false, o->constraintSet);
        if (!VndSectionOk()) return;
    }
    // Not tied to a chosen set: with constraintSet 0 the call is still made for these three
    // analysis types.
    if (type == ATYPE_STATIC || type == ATYPE_MODES || type == ATYPE_BUCKLING)
        Deck_NameUnwrittenConstraintSets({o->constraintSet});
    if (VndAnyOf(DBT_LOAD_SET)) {
        Vnd_WriteLoadCases();
        if (!VndSectionOk()) return;
    }
    if (type == ATYPE_SS_HEAT || type == ATYPE_TRANSIENT_HEAT) {
        Vnd_WriteInitialTemperatures(o->initialTemperatureSet);
        if (!VndSectionOk()) return;
    }
    Vnd_ReportLostNodeSystems();
    // The run commands come last because they read flags such as radiationWritten and
    // loadCasesWritten, which have to be settled by then. With writeRunCommands off the call is
    // skipped and run is false.
    const bool run = o->writeRunCommands && Vnd_WriteRunCommands();
    // A file without a run says so at its end, so that its reader tells it from one cut short.
    if (!run && OutFile_Error() == 0 && !Vnd_SkipComments()) OutFile_Printf("%s\n", VND_NO_RUN_END);
    // A cancelled file is going to be dropped by Vnd_WriteDeck, so its count is not filled in.
    if (!o->cancelled) VndWriteLineCount();
}

}  // namespace

void Vnd_InstallWriterHooks(const VndWriterHooks& hooks) { g_vndWriter.hooks = hooks; }

// Drops the installed hooks together with the rest of the module state, so hooks have to be
// installed after a reset, not before it.
void VandorWriter_Reset()
{
    g_vndWriter = VndWriterModule{};
    VndActiveWriter = nullptr;
    Vnd_ClearRealTables();
    Vnd_ResetNodeSystems();
}

// An unset hook counts as "write the comments".
bool Vnd_SkipComments() { return g_vndWriter.hooks.skipComments && g_vndWriter.hooks.skipComments(); }

// Up to three results are used in a single printf here, so the text returned by one call has to
// survive the calls that follow it in the same statement.
const char* Vnd_Real(double v) { return Txt_FormatReal(v, 12, 7); }

void Vnd_InitOptions(VndWriteOptions* o, int32_t analysisType)
{
    // Everything not set below starts as zero: no sets chosen, no load flags, empty group table,
    // lastExtraNode 0. The record must therefore stay a plain type that can be cleared bytewise.
    std::memset(o, 0, sizeof *o);
    o->analysisType = analysisType;
    o->ok = 1;
    o->firstLaminate = 1;
    // -1 is also the value the element pass writes as "ACTSET ECS -1", so a first solid that needs
    // that system writes no line for it.
    o->currentEcs = -1;
    // No property has a negative number, so the first element's real constants never look as if
    // they were already active.
    o->currentRc = -1;
    o->writeRunCommands = 1;
    o->reactionForces = 1;
    o->softSpringConstant = 1e-6;
    o->localSpringConstant = 1e10;
    o->frequencyCount = 1;
    o->subspaceIterations = 16;
    o->eigenTolerance = 1e-5;
    o->searchTolerance = 0.5;
    o->absoluteZeroOffset = 460.0;
    o->reformIterations = 1;
    o->equilibriumStepInterval = 1;
    o->maxEquilibriumIterations = 20;
    o->convergenceTolerance = 0.001;
    o->stopTime = 10.0;
    o->timeIncrement = 1.0;
    o->printFrequency = 1;
    if (analysisType == ATYPE_BUCKLING) o->method = 0;
}

// Id 0 stands for "no reference" and is turned away before the database is asked. After false the
// record must not be used.
bool Vnd_ReadElement(int32_t id, ElementRecord* e)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, e);
}

bool Vnd_ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, p);
}

// Gives the coordinates as stored, without checking that they are finite; the element pass does
// that itself. On false xyz is left as it was.
bool Vnd_ReadNodeAt(int32_t id, double xyz[3])
{
    NodeRecord n;
    int32_t at = id;
    if (id <= 0 || !Db_Read(at, &n)) return false;
    xyz[0] = n.x;
    xyz[1] = n.y;
    xyz[2] = n.z;
    return true;
}

// On false outCsys is untouched, so callers set a default first.
bool Vnd_ReadNodeCsys(int32_t id, int32_t* outCsys)
{
    NodeRecord n;
    int32_t at = id;
    if (id <= 0 || !Db_Read(at, &n)) return false;
    *outCsys = n.outCsys;
    return true;
}

// System 2 is spherical by its number alone; from 3 up the type of the defined system decides, and
// lower numbers are never spherical.
bool Vnd_SphericalCsys(int32_t csys) { return csys == 2 || (csys >= 3 && Csys_Type(csys) == 2); }

// The first unused property number above the given one: with 8 and 9 in use, after = 7 gives 10. A
// result above ID_MAX means that none was free.
int32_t Vnd_NextFreePropertyId(int32_t after)
{
    int32_t id = after + 1;
    while (id <= ID_MAX && Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) ++id;
    return id;
}

void Vnd_WriteTitleComment(int32_t entityType, int32_t id, char* title)
{
    // An empty title is replaced in the caller's own buffer, even when comments are skipped, so
    // that buffer must be writable and have room for 26 characters. A null title is printed as
    // empty text.
    if (title != nullptr && title[0] == '\0') Msg_LoadString(MSG_UNTITLED, title, 26);
    if (Vnd_SkipComments()) return;
    char clean[27];
    Txt_CopyBounded(clean, title != nullptr ? title : "", sizeof clean);
    Deck_CleanText(clean);
    OutFile_Printf("C* %s %s %ld : %s\n", Shell_Caption(), Shell_EntityTypeName(entityType), static_cast<long>(id),
                   clean);
}

// Label needs room for three characters, the terminator included. An index outside 0 to 5 gives an
// empty label.
void Vnd_DofLabel(int32_t index, char* label)
{
    static const char* const LABELS[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
    if (index >= 0 && index < 6) std::strcpy(label, LABELS[index]);
    else label[0] = '\0';
}

void Vnd_WriteHeader()
{
    if (!Vnd_SkipComments()) {
        char stars[76];
        std::memset(stars, '*', 75);
        stars[75] = '\0';
        OutFile_Printf("C* %s\n", stars);
        OutFile_Printf("C*   Written by : %s\n", Shell_Caption());
        OutFile_Printf("C*   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char model[80];
            // The text before the path takes 18 columns, which leaves 62 of the 80.
            OutFile_Printf("C*   From Model : %s\n",
                           Txt_CopyTail(model, Model_FileName() != nullptr ? Model_FileName() : "", 62));
        }
        const time_t now = g_vndWriter.hooks.clock ? g_vndWriter.hooks.clock() : std::time(nullptr);
        struct tm local;
        // asctime_r ends its text with a newline, and the format below adds none. The starting
        // value keeps the line closed when the time cannot be converted.
        char date[64] = "\n";
        if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
        OutFile_Printf("C*   Date       : %s", date);
        // The count of the file's lines is known only once it is written: the line is written again
        // in place then, its width kept. A file that cannot be returned to (a FIFO) gets "-" there,
        // a count the reader does not hold the file to, in a line of the same width.
        g_vndWriter.linesLineAt = -1;
        if (OutFile_Seekable()) {
            // The offset has to be taken directly before the line is printed, as VndWriteLineCount
            // later overwrites from exactly here.
            g_vndWriter.linesLineAt = OutFile_Tell();
            OutFile_Printf("%s%-10ld\n", VND_LINES_TEXT, 0L);
        } else {
            OutFile_Printf("%s%-10s\n", VND_LINES_TEXT, "-");
        }
        OutFile_Printf("C* %s\n", stars);
        OutFile_Printf("C*\n");
    }
    // Stands outside the comment test: the notes are offered even when the comment block is
    // skipped.
    if (g_vndWriter.hooks.writeModelNotes)
        g_vndWriter.hooks.writeModelNotes(Deck_WriteNoteLine);
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->title[0] != '\0') {
        // One byte more than the header's field, so that a title filling the whole field still has
        // room for its terminator.
        char title[sizeof h->title + 1];
        Txt_CopyBounded(title, h->title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf("TITLE,%s\n", title);
    }
}

// Returns true only when an R_ command was written. On false VndWriteSections closes the file with
// the no-run line, unless the file itself has failed.
bool Vnd_WriteRunCommands()
{
    VndWriteOptions* o = VndActiveWriter;
    OutFile_Printf("DATA_CHECK\n");
    OutFile_Printf("RENUMBER,1\n");
    OutFile_Printf("PRINT_OPS,1,1,1,1,0,1,0,0,0,0\n");
    if (OutFile_Error() != 0) return false;
    switch (o->analysisType) {
    case ATYPE_STATIC: {
        // Room for all three letters and the terminator. Gravity with thermal loads gives "GT";
        // without any of them the field stays empty.
        char flags[4] = "";
        if (o->centrifugalWritten) std::strcat(flags, "C");
        if (o->gravityWritten) std::strcat(flags, "G");
        if (o->thermalLoadsWritten) std::strcat(flags, "T");
        OutFile_Printf("STRESS,1\n");
        OutFile_Printf("A_STATIC,%s,%i,%i,%s,%s,0,0\n", flags, o->inPlaneStiffening ? 1 : 0, o->softSprings ? 1 : 0,
                       Vnd_Real(o->softSpringConstant), Vnd_Real(o->localSpringConstant));
        int32_t option = 0;
        // The option's numbers differ from the file's: 1 becomes 2 and 3 becomes 1. Any other
        // value is reported, and the line is written with 0.
        switch (o->failureTheory) {
        case 0: option = 0; break;
        case 1: option = 2; break;
        case 3: option = 1; break;
        default: Msg_Print(MSGF_ERROR, VND_MSG_THEORY); break;
        }
        OutFile_Printf("A_STRESS,0,0,1,1,,%i\n", static_cast<int>(option));
        OutFile_Printf("R_STATIC\n");
        return true;
    }
    case ATYPE_MODES: {
        static const char* const LETTERS[] = {"S", "L", "GS", "GJ", "I"};
        // Method 4, letter I, asks for one frequency whatever the count says: method 4 with a
        // count of 10 starts "A_FREQUENCY,1,I". A method of 5 or more leaves the letter field
        // blank.
        OutFile_Printf("A_FREQUENCY,%ld,", static_cast<long>(o->method == 4 ? 1 : o->frequencyCount));
        if (o->method < 5) OutFile_Printf("%s", LETTERS[o->method]);
        OutFile_Printf(",%ld,%i,%i,%s,%i,%s,%i,%s,,,%i\n", static_cast<long>(o->subspaceIterations),
                       o->sturmCheck ? 1 : 0, static_cast<int>(o->shiftMethod), Vnd_Real(o->shiftValue),
                       (o->inPlaneStiffening || o->loadCasesWritten) ? 1 : 0, Vnd_Real(o->eigenTolerance),
                       o->softSprings ? 1 : 0, Vnd_Real(o->softSpringConstant), o->consistentMass ? 1 : 0);
        OutFile_Printf("R_FREQUENCY\n");
        return true;
    }
    case ATYPE_BUCKLING: {
        static const char* const LETTERS[] = {"I", "S", "L"};
        OutFile_Printf("A_BUCKLING,%ld,", static_cast<long>(o->method == 0 ? 1 : o->frequencyCount));
        if (o->method < 3) OutFile_Printf("%s", LETTERS[o->method]);
        OutFile_Printf(",%ld,%i,%i,%s,%s,%i,%s\n", static_cast<long>(o->subspaceIterations), o->sturmCheck ? 1 : 0,
                       static_cast<int>(o->shiftMethod), Vnd_Real(o->shiftValue), Vnd_Real(o->eigenTolerance),
                       o->softSprings ? 1 : 0, Vnd_Real(o->softSpringConstant));
        OutFile_Printf("R_BUCKLING\n");
        return true;
    }
    case ATYPE_TRANSIENT_HEAT:
    case ATYPE_SS_HEAT: {
        const bool transient = o->analysisType == ATYPE_TRANSIENT_HEAT;
        if (transient)
            OutFile_Printf("TIMES,%s,%s,%s\n", Vnd_Real(o->startTime), Vnd_Real(o->stopTime),
                           Vnd_Real(o->timeIncrement));
        // Both lines depend on radiation having been written, so a model without it carries
        // neither.
        if (o->radiationWritten) {
            OutFile_Printf("TOFFSET,%s\n", Vnd_Real(o->absoluteZeroOffset));
            OutFile_Printf("SB_CONST,%s\n", Vnd_Real(o->stefanBoltzmann));
        }
        OutFile_Printf("HT_SOLN,%i,%i,%s\n", static_cast<int>(o->method), o->lineSearch ? 1 : 0,
                       Vnd_Real(o->searchTolerance));
        OutFile_Printf("HT_OUTPUT,%ld,%ld,%i\n", static_cast<long>(o->printFrequency),
                       static_cast<long>(o->printFrequency), o->gradientFlux ? 1 : 0);
        OutFile_Printf("A_THERMAL,%c,%s,%ld,%ld,%ld\n", transient ? 'T' : 'S', Vnd_Real(o->convergenceTolerance),
                       static_cast<long>(o->reformIterations), static_cast<long>(o->equilibriumStepInterval),
                       static_cast<long>(o->maxEquilibriumIterations));
        OutFile_Printf("R_THERMAL\n");
        return true;
    }
    default: break;
    }
    return false;
}

void Vnd_WriteDeck(int32_t analysisType, uint8_t* modelChanged)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    VndWriteOptions options;
    Vnd_InitOptions(&options, analysisType);
    VndActiveWriter = &options;
    // Used on every way out: options is a local, and VndActiveWriter would otherwise point to a
    // dead stack frame after the return.
    auto stop = [&]() {
        Vnd_ClearRealTables();
        VndActiveWriter = nullptr;
    };
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1) return stop();
    bool flipped = false;
    const bool planar = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, true, true, true, 3, 3, false);
    // Set before any later exit, so the caller learns of a changed model even if the user then
    // backs out.
    if (flipped && modelChanged != nullptr) *modelChanged = 1;
    if (!planar) return stop();
    char path[DECK_PATH_CHARS] = "";
    bool append = false;
    // The file is chosen and the options are answered before anything is opened, so leaving either
    // dialog touches no file.
    if (!Deck_ChooseFile(false, "GFM", ".gfm", "*.gfm", VND_STR_VANDOR, VND_STR_FILTER, path, &append)) return stop();
    const bool heat = analysisType == ATYPE_SS_HEAT || analysisType == ATYPE_TRANSIENT_HEAT;
    if (IfacePrompt_RunDialog(Shell_MainWindow(), heat ? VND_IDD_HEAT_OPTIONS : VND_IDD_OPTIONS) != IDOK) return stop();
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return stop();
    }
    VndWriteSections();
    Vnd_ClearRealTables();
    // Only a cancel without a file error leaves quietly; a file that failed goes on to the error
    // report below.
    if (options.cancelled && OutFile_Error() == 0) {
        OutFile_Cancel();  // the file chosen stays as it was
        return stop();
    }
    if (OutFile_Error() != 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    // A failed close is reported only if no error has come up before it, so one failure does not
    // bring two boxes.
    if (OutFile_Close() != 0 && !Msg_ErrorOccurred())
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    // Also covers errors that the section writers reported while the file itself was written
    // without trouble.
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    stop();
}

// The IGES import: options, the sections of the file, the attribute and geometry passes, and the
// work after the file is read (database update, point merge, summary of what was read).
#include <cstring>
#include <memory>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "editing/merge/merge_coincident.h"
#include "editing/update/update_database.h"
#include "solids/iges/iges_state.h"
#include "solids/xlate_launch.h"

namespace {
enum : int32_t {
    MSG_SUMMARY = 10492,
    MSG_SURFACES_LOST = 27601,
    MSG_NOT_READ = 27602,
    MSG_NOTHING_KEPT = 27603,
    MSG_NOT_REMOVED = 27604,
    MERGE_LIST = 1,
    ASK_CANCEL = 0,
    ASK_READ = 1,
    ASK_ALTERNATE = 12001,
};

struct SummaryRow {
    const char* name;
    int32_t type;
};
// In the order of the counters.
constexpr SummaryRow SUMMARY[IGES_CNT_KINDS] = {{"Transformation Matrices", 124},
                                                {"Colors", 314},
                                                {"Layers", 406},
                                                {"Circular Arcs", 100},
                                                {"Ellipses", 104},
                                                {"Planes", 108},
                                                {"Lines", 110},
                                                {"Parametric Splines", 112},
                                                {"Points", 116},
                                                {"Ruled Surfaces", 118},
                                                {"Surfaces of Revolution", 120},
                                                {"Tabulated Cylindrical Surface", 122},
                                                {"B-Splines", 126},
                                                {"B-Spline Surface", 128},
                                                {"Trimmed Surface", 144},
                                                {"Faces", 510},
                                                {"Manifold Solid B-Rep Objects", 186}};

// Names of the entity types the reader has no converter for that files commonly hold (the
// annotation and structure entities among them), and of the analytic surfaces, which are named
// when no face of the B-rep form bounds them.
const char* SkippedTypeName(int32_t type)
{
    switch (type) {
    case 106: return "Copious Data";
    case 130: return "Offset Curve";
    case 140: return "Offset Surface";
    case 141: return "Boundary";
    case 143: return "Bounded Surface";
    case 190: return "Plane Surface";
    case 192: return "Right Circular Cylindrical Surface";
    case 194: return "Right Circular Conical Surface";
    case 196: return "Spherical Surface";
    case 198: return "Toroidal Surface";
    case 212: return "General Note";
    case 308: return "Subfigure Definition";
    case 402: return "Associativity Instance";
    case 408: return "Singular Subfigure Instance";
    default: return "no converter";
    }
}

// Curves, surfaces and solids (types 100 to 199) and the B-rep topology (500 to 599).
bool IsGeometryType(int32_t type) { return (type >= 100 && type < 200) || (type >= 500 && type < 600); }

IgesAskOptions g_ask = nullptr;
IgesDialogs g_dialogs{};

bool OpenFile(const char* path) { return Txt_Open(path, 0, 0, IGES_LINE_MAX); }

// Both passes over the open file; false when the file could not be opened again. A pass that
// ran out of lines names every entity whose parameter data it did not reach.
bool ReadPasses(const char* path)
{
    IgesReaderState& s = *g_iges;
    if (!s.attributesPresent) {
        if (!Iges_ReadEntities(false)) Iges_NameUnread();
        return true;
    }
    if (!Iges_ReadEntities(true)) {
        Iges_NameUnread();
        return true;
    }
    if (s.transformsPresent && !Iges_MatricesToCsys()) {
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "The transformation matrices of the file cannot be made");
        Iges_NameUnread();
        return true;
    }
    Msg_Print(MSGF_WARNING, MSG_READING);
    Txt_Close();
    if (!OpenFile(path)) return false;
    s.section = IGES_SEC_NONE;
    s.seq = 0;
    s.line[0] = '\0';
    s.pos = 0;
    if (!Iges_ReadEntities(false)) Iges_NameUnread();
    return true;
}

void MergePoints()
{
    Msg_Print(MSGF_WARNING, MSG_MERGING);
    Db_DeleteSet(DBT_ID_BITS, MERGE_LIST);
    for (int32_t id : Db_Ids(DBT_POINT)) {
        PointRecord p;
        int32_t key = id;
        if (!Db_Read(key, &p)) continue;
        if (p.pointKind != POINT_SOLID_VERTEX) IdList_Add(DBT_ID_BITS, MERGE_LIST, id);
    }
    const IgesReaderState& s = *g_iges;
    Merge_CheckCoincident(DBT_POINT, DBT_ID_BITS, MERGE_LIST, MERGE_LIST,
                          s.o.tolerance >= 0 ? s.o.tolerance : s.resolution, true, false, false, false, false, false);
    Db_DeleteSet(DBT_ID_BITS, MERGE_LIST);
}

// Steps after the file: the database update, the merge, the summary and the closing message. A
// file that did not come in whole (any error since the import began) leaves nothing in the model:
// what it made is removed, so the model is as it was.
void Finish(const IgesModelMark& mark, int32_t errorsBefore)
{
    const IgesReaderState& s = *g_iges;
    bool lost = s.surfacesLost > 0 || s.entitiesLost > 0 || Msg_ErrorsPrinted() > errorsBefore;
    for (const auto& [type, n] : s.skippedTypes) lost = lost || IsGeometryType(type);
    if (lost) {
        const int32_t made = Iges_CountMadeSince(mark);
        const int32_t left = Iges_RemoveMadeSince(mark);
        Msg_Print(MSGF_ERROR, MSG_NOTHING_KEPT, long(made - left));
        if (left > 0) Msg_Print(MSGF_ERROR, MSG_NOT_REMOVED, long(left));
    }
    Model_UpdateDatabase(false, !lost);
    if (!lost && s.o.mergePoints) MergePoints();
    if (!lost)
        for (int32_t k = 0; k < IGES_CNT_KINDS; k++)
            if (s.counts.n[k] != 0)
                Msg_Print(MSGF_HILITE, MSG_SUMMARY, long(s.counts.n[k]), SUMMARY[k].name, SUMMARY[k].type);
    // Geometry and topology not read is a loss of the model the file describes; annotation and
    // structure entities (groups, notes, views) are named as a warning.
    for (const auto& [type, n] : s.skippedTypes)
        Msg_Print(IsGeometryType(type) ? MSGF_ERROR : MSGF_WARNING, MSG_NOT_READ, long(n), long(type),
                  SkippedTypeName(type));
    if (s.surfacesLost > 0) Msg_Print(MSGF_ERROR, MSG_SURFACES_LOST, long(s.surfacesLost));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}

// One import; options null asks them after the global section.
bool Run(const char* path, const IgesReadOptions* options, IgesReadCounts* counts)
{
    auto state = std::make_unique<IgesReaderState>();
    IgesReaderState& s = *state;
    s.recordDelim = ';';
    s.paramDelim = ',';
    s.modelScale = 1.0;
    s.weightGradations = 1;
    s.unitsFlag = 1;
    if (options != nullptr) s.o = *options;
    struct Scope {
        ~Scope()
        {
            Txt_Close();
            if (g_iges != nullptr) Iges_ReleaseSurfaces();
            g_iges = nullptr;
        }
    } scope;
    g_iges = &s;
    if (!OpenFile(path)) {
        // The line reader has already named a file that is no text.
        if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
        return false;
    }
    Msg_Print(MSGF_WARNING, MSG_READING);
    const int32_t errorsBefore = Msg_ErrorsPrinted();
    IgesModelMark mark;
    Iges_MarkModel(&mark);
    // What failed, for a file that ends (or is empty) before its entities: said, never a "No Errors".
    const char* cut = "it holds no IGES start section";
    bool ok = Iges_ReadStartSection();
    if (ok) {
        cut = "its global section is missing, cut short or bad";
        ok = Iges_ReadGlobalSection();
    }
    if (ok) {
        if (options == nullptr) {
            IgesReadOptions asked;
            int32_t answer = ASK_CANCEL;  // nothing to ask with: nothing is read
            if (g_ask != nullptr) answer = g_ask(&asked, s.resolution);
            else if (g_dialogs.askOptions != nullptr) answer = g_dialogs.askOptions(&asked, s.resolution);
            if (answer == ASK_CANCEL) return true;
            if (answer == ASK_ALTERNATE) {
                Txt_Close();
                g_iges = nullptr;
                Iges_ImportViaTranslator(path);
                return true;
            }
            s.o = asked;
        }
        if (s.o.tolerance >= 0) s.resolution = s.o.tolerance < 1e-15 ? 1e-15 : s.o.tolerance;
        // The engine is made ready before the passes, so that trimmed surfaces on planes (which
        // need no converter of their own to ask for it) still become sheets.
        if (s.o.surfaces) Iges_EngineReady();
        cut = "its directory entry section is missing, cut short or bad";
        ok = Iges_ReadDirectory();
    }
    if (!ok) {
        // Nothing was read: no database update, and the reason said unless the reader said one.
        if (Msg_ErrorsPrinted() == errorsBefore) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_READ_ERROR, path, cut);
        return true;  // the file was opened and judged: false is kept for a file that cannot be
    }
    if (!ReadPasses(path)) {
        if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
        Finish(mark, errorsBefore);
        return true;
    }
    if (Iges_CheckSections(path)) Iges_CheckRecordSpans();
    Txt_Close();
    if (s.o.surfaces && s.engineAvailable) Iges_MakeRevolutions();
    // The faces and solids are made (or named as not made) of a broken file too; a file that did
    // not come in whole is removed again as a whole.
    if (s.o.surfaces && s.engineAvailable) {
        Iges_EnterBrepFaces();
        if (s.trimmedPresent) Iges_CreateTrimmedSurfaces();
        if (!s.brepSolids.empty()) Iges_CreateBrepSolids();
        if (s.trimmedPresent) Iges_RemoveConstructionGeometry();
        Iges_CreateUntrimmedSurfaces();
    }
    Finish(mark, errorsBefore);
    if (counts != nullptr) *counts = s.counts;
    return true;
}
}  // namespace

bool Iges_ReadFile(const char* path, const IgesReadOptions& options, IgesReadCounts* counts)
{
    if (counts != nullptr) *counts = IgesReadCounts{};
    return Run(path, &options, counts);
}

bool Iges_Import(const char* path)
{
    char chosen[4096] = "";
    if (path == nullptr || *path == '\0') {
        if (g_dialogs.chooseFile == nullptr || !g_dialogs.chooseFile(chosen, sizeof chosen)) return true;
        path = chosen;
    }
    return Run(path, nullptr, nullptr);
}

void Iges_SetOptionsAsker(IgesAskOptions ask) { g_ask = ask; }

void Iges_InstallDialogs(const IgesDialogs& dialogs)
{
    if (dialogs.askOptions) g_dialogs.askOptions = dialogs.askOptions;
    if (dialogs.chooseFile) g_dialogs.chooseFile = dialogs.chooseFile;
}

void Iges_Reset() { g_ask = nullptr; }

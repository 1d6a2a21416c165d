// Engine libraries: selection, loading from the program's folder, binding by ordinal, version
// check, start and end; the geometry-engine switch.
#include "solids/binding/engine_binding.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/settings.h"
#include "solids/binding/engine_bind_thunks.h"
#include "solids/binding/engine_table.h"

namespace {

// Indexed by engine number, like the notice and name arrays below, so all three must keep the same
// order: 0 is the engine Kernel_RequireParasolid accepts. Kernel_LoadLibrary turns "paraengine"
// into "libparaengine.so".
const char* const ENGINE_LIBRARIES[KERNEL_ENGINE_COUNT] = {"paraengine", "acisengine"};
// Bytes of the model header set to 1 when an engine is started with the model open.
constexpr int32_t MODEL_HEADER_ENGINE_USED = 4649;
constexpr int32_t MSG_LOADING_ENGINE = 10846;
constexpr int32_t MSG_ENGINE_NOTICE[KERNEL_ENGINE_COUNT] = {10927, 10808};
constexpr int32_t MSG_OLD_ENGINE = 10844;
constexpr int32_t MSG_NOT_PARASOLID = 10972;
constexpr int32_t MSG_ENGINES_OFF = 25100;
constexpr int32_t ENGINE_NAME_IDS[KERNEL_ENGINE_COUNT] = {21854, 21853};
// Kernel_LoadEngineName passes this size on without knowing the real buffer, so its callers must
// supply at least 10 bytes.
constexpr int32_t ENGINE_NAME_SIZE = 10;

// A non-null lib is the sign, used throughout, that an engine is loaded. Kernel_RegisterEngine is
// given the address of the table here.
struct LoadedEngine {
    LibHandle lib = nullptr;
    SolidEngine table{};
};

// The one state shared by all functions below. current is -1 until an engine is selected, and
// selecting does not load: the selected engine and the loaded ones are tracked apart, and both
// engines may be loaded at once.
struct KernelBindingState {
    int32_t current = -1;
    bool geometrySwitch = true;
    bool journal = false;
    bool missingReported = false;
    bool updateSurfaces = false;
    void (*selectHook)() = nullptr;
    char folder[4096] = "";
    char stem[260] = "";
    LoadedEngine engines[KERNEL_ENGINE_COUNT];
    SolidEngineTable entries{};
};
KernelBindingState s_bind;

// Ordinals count from 1, so ordinal 1 is row 0. Neither the range nor a null entry is checked
// here: call it only for an engine whose exports are bound, with F matching the export's
// signature.
template <class F> F BoundEntry(int32_t engine, int32_t ordinal)
{
    return reinterpret_cast<F>(s_bind.entries.entry[ordinal - 1][engine]);
}

// Pointers into an unloaded library would dangle, so they go whenever its handle does.
void ClearEntries(int32_t engine)
{
    for (auto& pair : s_bind.entries.entry) pair[engine] = nullptr;
}

// The engine is unregistered before its code is unloaded, so the program cannot reach the table
// while its functions vanish. It also serves a load that failed halfway, before any table was
// registered.
void FreeLibrary(int32_t engine)
{
    LoadedEngine& e = s_bind.engines[engine];
    Kernel_RegisterEngine(engine, nullptr);
    if (e.lib != nullptr) Lib_Unload(e.lib);
    e = LoadedEngine{};
    ClearEntries(engine);
}

// Given to the engine as its print function. The text is formatted here, cut at 1023 characters,
// and passed on through "%s", so a percent sign in the finished line is not read as a format
// again.
void PrintText(int32_t flags, const char* format, ...)
{
    char line[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    Msg_PrintText(flags, 0, "%s", line);
}

// Free of an engine's memory (the program-side table returns nothing).
void FreeThunk0(void* block) { BoundEntry<SolidFreeFn>(0, SOLID_ORD_FREE)(block); }
// The table's free takes only the block, with no engine number, so each engine needs a function of
// its own to reach its own allocator.
void FreeThunk1(void* block) { BoundEntry<SolidFreeFn>(1, SOLID_ORD_FREE)(block); }

// Binds an export whose type is the table entry's own; one the engine has not built stays null.
template <class F> void Direct(int32_t engine, F* slot, int32_t ordinal)
{
    *slot = KernelBind_EngineBuilds(engine, ordinal) ? BoundEntry<F>(engine, ordinal) : nullptr;
}

// The program-side table of a loaded engine: exports of the entry's own type directly, the others
// through the adapters of engine_bind_thunks.cpp.
void BindTable(int32_t engine)
{
    SolidEngine& t = s_bind.engines[engine].table;
    t = SolidEngine{};
    t.free = engine == 0 ? FreeThunk0 : FreeThunk1;
    Direct(engine, &t.getBodyUsing, SOLID_ORD_GET_BODY_USING);
    Direct(engine, &t.isBodyWire, SOLID_ORD_IS_BODY_WIRE);
    Direct(engine, &t.findScale, SOLID_ORD_FIND_SCALE);
    Direct(engine, &t.getCurveEndpoints, SOLID_ORD_GET_CURVE_ENDPOINTS);
    Direct(engine, &t.evalCurve, SOLID_ORD_EVAL_CURVE);
    Direct(engine, &t.evalCurveTangent, SOLID_ORD_EVAL_CURVE_TANGENT);
    Direct(engine, &t.xyzToS, SOLID_ORD_XYZ_TO_S);
    Direct(engine, &t.lengthCurve, SOLID_ORD_LENGTH_CURVE);
    Direct(engine, &t.partialLengthCurve, SOLID_ORD_PARTIAL_LENGTH_CURVE);
    Direct(engine, &t.copyBCurve, SOLID_ORD_COPY_B_CURVE);
    Direct(engine, &t.bCurveGetInterval, SOLID_ORD_B_CURVE_GET_INTERVAL);
    // This entry and makeArc stay null for engine 1, because KernelBind_EngineBuilds refuses their
    // ordinals there.
    Direct(engine, &t.makeLine, SOLID_ORD_MAKE_LINE);
    Direct(engine, &t.makeArc, SOLID_ORD_MAKE_ARC);
    Direct(engine, &t.getCurveList, SOLID_ORD_GET_CURVE_LIST);
    Direct(engine, &t.getFaceList, SOLID_ORD_GET_FACE_LIST);
    Direct(engine, &t.getPointList, SOLID_ORD_GET_POINT_LIST);
    Direct(engine, &t.getOrderedFaceCurveList, SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST);
    Direct(engine, &t.faceIsPlanar, SOLID_ORD_FACE_IS_PLANAR);
    Direct(engine, &t.projectOntoSurfaces, SOLID_ORD_PROJECT_ONTO_SURFACES);
    Direct(engine, &t.massProp, SOLID_ORD_MASS_PROP);
    Direct(engine, &t.isBodySheet, SOLID_ORD_IS_BODY_SHEET);
    Direct(engine, &t.deleteEntity, SOLID_ORD_DELETE_ENTITY);
    Direct(engine, &t.loopFindFeature, SOLID_ORD_LOOP_FIND_FEATURE);
    Direct(engine, &t.edgeFindInternalLoop, SOLID_ORD_EDGE_FIND_INTERNAL_LOOP);
    Direct(engine, &t.splitEdge, SOLID_ORD_SPLIT_EDGE);
    Direct(engine, &t.projectOntoSolid, SOLID_ORD_PROJECT_ONTO_SOLID);
    Direct(engine, &t.faceIsClosed, SOLID_ORD_FACE_IS_CLOSED);
    Direct(engine, &t.faceHasPole, SOLID_ORD_FACE_HAS_POLE);
    Direct(engine, &t.adjustClosedParam, SOLID_ORD_ADJUST_CLOSED_PARAM);
    Direct(engine, &t.evalCurveEndTangent, SOLID_ORD_EVAL_CURVE_END_TANGENT);
    // The adapters take exports from Kernel_EngineEntry, some already while filling, so the
    // library must be loaded and all ordinals bound by now. Registration comes last, when the
    // table is full.
    KernelBind_Thunks(engine, &t);
    KernelBind_Curves(engine, &t);
    KernelBind_Sheets(engine, &t);
    Kernel_RegisterEngine(engine, &t);
}

// Undo keeps the engines in step: a checkpoint on every loaded engine, or a roll back or forward.
bool CheckpointEngines(int32_t slot, int32_t slots)
{
    // One engine's failure makes the result false but does not end the loop: the other still gets
    // its checkpoint. With no engine loaded the result is true.
    bool ok = true;
    for (int32_t e = 0; e < KERNEL_ENGINE_COUNT; ++e)
        if (s_bind.engines[e].lib != nullptr && !BoundEntry<SolidCheckpointFn>(e, SOLID_ORD_CHECKPOINT)(slot, slots))
            ok = false;
    return ok;
}
void GoToEngines(int32_t back, int32_t here, int32_t ahead, int32_t direction)
{
    for (int32_t e = 0; e < KERNEL_ENGINE_COUNT; ++e)
        if (s_bind.engines[e].lib != nullptr)
            BoundEntry<SolidGoToCheckpointFn>(e, SOLID_ORD_GO_TO_CHECKPOINT)(back, here, ahead, direction > 0 ? 1 : 0);
}

// The stem of the engines' scratch files: undo journal 0's name without its extension.
void BuildStem()
{
    char journal[4096] = "";
    s_bind.stem[0] = '\0';
    if (!Journal_FileName(journal, sizeof journal, true, 0)) return;
    const size_t n = std::strlen(journal);
    // The last four characters are cut as the extension: a 12-character name leaves a stem of 8. A
    // name of four characters or fewer, or a stem over 259, leaves the stem empty.
    if (n > 4 && n - 4 < sizeof s_bind.stem) {
        std::memcpy(s_bind.stem, journal, n - 4);
        s_bind.stem[n - 4] = '\0';
    }
}

}  // namespace

const SolidEngineTable& Kernel_EntryTable() { return s_bind.entries; }

// Runs on every Kernel_Load, even of a loaded engine, so the hook can run many times for engine 1.
// The update flag it sets stays on when engine 0 is selected later; only Kernel_SetUpdateSurfaces
// clears it.
void Kernel_Select(int32_t engine)
{
    s_bind.current = engine;
    if (engine != 1) return;
    s_bind.updateSurfaces = true;
    if (s_bind.selectHook != nullptr) s_bind.selectHook();
}
void Kernel_SetSelectHook(void (*hook)()) { s_bind.selectHook = hook; }
bool Kernel_UpdateSurfaces() { return s_bind.updateSurfaces; }
void Kernel_SetUpdateSurfaces(bool on) { s_bind.updateSurfaces = on; }
int32_t Kernel_Selected() { return s_bind.current; }
bool Kernel_IsCurrent(int32_t engine)
{
    return engine >= 0 && engine < KERNEL_ENGINE_COUNT && s_bind.current == engine;
}

// Tests the selection only; the engine need not be loaded.
bool Kernel_RequireParasolid()
{
    if (Kernel_IsCurrent(0)) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_PARASOLID);
    return false;
}

void Kernel_LoadEngineName(int32_t engine, char* text)
{
    // A number outside the range, such as -1 for nothing selected, gets the untitled text instead
    // of an engine name.
    const int32_t id = engine >= 0 && engine < KERNEL_ENGINE_COUNT ? ENGINE_NAME_IDS[engine] : MSG_UNTITLED;
    text[0] = '\0';
    Msg_LoadString(id, text, ENGINE_NAME_SIZE);
}

LibHandle Kernel_LoadLibrary(const char* baseName)
{
    char file[260];
    const int n = std::snprintf(file, sizeof file, "lib%s.so", baseName);
    // A name that would be cut is refused, since it would name another file. The prefix and suffix
    // take 6 characters, so a base name of up to 253 fits.
    if (n < 0 || n >= static_cast<int>(sizeof file)) return nullptr;
    char path[4096];
    if (s_bind.folder[0] != '\0') {
        const int m = std::snprintf(path, sizeof path, "%s/%s", s_bind.folder, file);
        if (m < 0 || m >= static_cast<int>(sizeof path)) return nullptr;
    } else if (!Lib_PathBesideProgram(file, path, sizeof path)) {
        return nullptr;
    }
    return Lib_Load(path);  // refuses a relative path: the search order never chooses
}

// Needs the engine's library handle to be set already. A missing export is stored as null and
// reported by its ordinal.
bool Kernel_BindEntry(int32_t engine, int32_t ordinal)
{
    if (engine < 0 || engine >= KERNEL_ENGINE_COUNT || ordinal < 1 || ordinal > SOLID_ENTRY_COUNT) return false;
    LibEntry e = Lib_Entry(s_bind.engines[engine].lib, ordinal);
    s_bind.entries.entry[ordinal - 1][engine] = e;
    if (e != nullptr) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MISSING_ENTRY, static_cast<long>(ordinal));
    return false;
}

// The engine stays selected even when its load fails. The steps depend on each other: exports are
// bound before the version is asked, the version is checked before the engine is started, and the
// table is built only for a started engine.
bool Kernel_Load(int32_t engine)
{
    if (engine < 0 || engine >= KERNEL_ENGINE_COUNT) return false;
    Kernel_Select(engine);
    LoadedEngine& e = s_bind.engines[engine];
    if (e.lib != nullptr) return true;
    s_bind.missingReported = false;
    Msg_Print(MSGF_HILITE, MSG_LOADING_ENGINE);
    Msg_Print(MSGF_HILITE, MSG_ENGINE_NOTICE[engine]);
    e.lib = Kernel_LoadLibrary(ENGINE_LIBRARIES[engine]);
    if (e.lib == nullptr) {
        // Copied before any message is printed, so the text shown is the reason for this load's
        // failure.
        char reason[160];
        std::snprintf(reason, sizeof reason, "%s", Lib_LastError());
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLIDS_MODULE);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SYSTEM_TEXT, reason);
        // Set only when the library itself could not be loaded; a missing export or an old version
        // leaves it false.
        s_bind.missingReported = true;
        return false;
    }
    // From here on every failure frees the library: it is never left loaded but unstarted.
    bool ok = true;
    // Stops at the first missing export, so the user gets one message box and not one for each
    // ordinal.
    for (int32_t ordinal = 1; ordinal <= SOLID_ENTRY_COUNT && ok; ++ordinal) ok = Kernel_BindEntry(engine, ordinal);
    if (ok) {
        double version = 0.0;
        int32_t major = 0, minor = 0, point = 0;
        ok = BoundEntry<SolidVersionFn>(engine, SOLID_ORD_VERSION)(&version, &major, &minor, &point);
        // The small tolerance absorbs rounding in the version number: one 1e-10 below the required
        // value passes, one 0.1 below is refused.
        if (ok && version < SOLID_INTERFACE_VERSION - 1e-9) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_OLD_ENGINE, version, SOLID_INTERFACE_VERSION);
            ok = false;
        }
    }
    if (ok) {
        BuildStem();
        // The engine gets its print functions, record callback, model header and scratch stem
        // before it is started.
        BoundEntry<SolidIOFn>(engine, SOLID_ORD_IO)(PrintText, Msg_Print, Kernel_RecordCallback, Db_Header(),
                                                    s_bind.stem);
        // Goes in as the request and comes back as the answer: with 5 undo levels it is passed as
        // 1, and a 0 on return means the engine cannot roll back.
        uint8_t rollback = Core_Settings().UndoLevels > 0 ? 1 : 0;
        ok = BoundEntry<SolidStartFn>(engine, SOLID_ORD_START)(&rollback, s_bind.journal ? 1 : 0);
        if (ok && rollback == 0 && Core_Settings().UndoLevels > 0) {
            // The engine cannot roll back: undo stays off for the rest of the run.
            Core_Settings().UndoLevels = 0;
            Journal_Start(false);
        }
    }
    if (!ok) {
        FreeLibrary(engine);
        return false;
    }
    // Engine 0 marks byte 4649 and engine 1 byte 4650, only after a successful start.
    reinterpret_cast<uint8_t*>(Db_Header())[MODEL_HEADER_ENGINE_USED + engine] = 1;
    BindTable(engine);
    // Both hooks walk all loaded engines, so setting the same pair again for a second engine is
    // harmless.
    Journal_SetEngineHooks(CheckpointEngines, GoToEngines);
    // The commands before the engine made no body of it: every slot gets a mark of it as it is, so
    // that undo and redo of those commands find the engine as they left it. The running command's
    // slot is marked last, as its present state.
    const int32_t levels = Journal_Levels();
    if (levels > 0) {
        const int32_t slots = levels + 1;
        // With 3 levels there are 4 slots; at stamp 6 the loop marks slots 3, 0, 1 and then 2,
        // which is 6 % 4, the running command's own.
        const int32_t stamp = Journal_Stamp();
        bool marked = true;
        for (int32_t n = 1; n <= slots; ++n)
            if (!BoundEntry<SolidCheckpointFn>(engine, SOLID_ORD_CHECKPOINT)((stamp + n) % slots, slots))
                marked = false;
        if (marked) Journal_EngineStarted();
        else Journal_Reset(true);  // the engine cannot go back: no step before it can be undone whole
    }
    return true;
}

// One failure turns the geometry switch off, so Kernel_Ensure then refuses at once instead of
// repeating the load and its messages. With nothing selected the load fails too, and the switch
// goes off without a message.
bool Kernel_LoadOnDemand()
{
    if (Kernel_Load(Kernel_Selected())) return true;
    s_bind.geometrySwitch = false;
    return false;
}

// report governs only the message for the switch being off; a failing load prints its own messages
// either way.
bool Kernel_Ensure(bool report)
{
    if (!s_bind.geometrySwitch) {
        if (report) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ENGINES_OFF);
        return false;
    }
    // An engine table installed without a library (a stand-in) serves as it is.
    if (Kernel_Current() != nullptr && !Kernel_LibraryLoaded(Kernel_Selected())) return true;
    return Kernel_LoadOnDemand();
}

// Unlike Kernel_Ensure it ignores the geometry switch, so it tries the load even after an earlier
// failure. Success does not turn the switch back on.
bool Kernel_EnsureInterface()
{
    if (Kernel_Current() != nullptr && !Kernel_LibraryLoaded(Kernel_Selected())) return true;
    return Kernel_LoadOnDemand();
}

void Kernel_SetGeometrySwitch(bool on) { s_bind.geometrySwitch = on; }
bool Kernel_GeometrySwitch() { return s_bind.geometrySwitch; }
void Kernel_SetJournalFlag(bool on) { s_bind.journal = on; }

void Kernel_BodyStreamName(int32_t solidId, int32_t engine, char* out, int32_t outSize)
{
    // Solid 12 gives "12.x_t" for engine 0 and "12.sat" for any other number.
    std::snprintf(out, static_cast<size_t>(outSize), "%ld.%s", static_cast<long>(solidId), engine == 0 ? "x_t" : "sat");
}

// The adapters cast the result to the export's own type. It is null for a bad number or an engine
// that is not loaded, so test it before calling where the load is not certain.
void* Kernel_EngineEntry(int32_t engine, int32_t ordinal)
{
    if (engine < 0 || engine >= KERNEL_ENGINE_COUNT || ordinal < 1 || ordinal > SOLID_ENTRY_COUNT) return nullptr;
    if (s_bind.engines[engine].lib == nullptr) return nullptr;
    return reinterpret_cast<void*>(s_bind.entries.entry[ordinal - 1][engine]);
}

bool Kernel_LibraryLoaded(int32_t engine)
{
    return engine >= 0 && engine < KERNEL_ENGINE_COUNT && s_bind.engines[engine].lib != nullptr;
}

bool Kernel_LibraryMissingReported() { return s_bind.missingReported; }

void Kernel_EndEngines()
{
    const int32_t current = s_bind.current;
    for (int32_t e = 0; e < KERNEL_ENGINE_COUNT; ++e) {
        if (s_bind.engines[e].lib == nullptr) continue;
        // Each engine is the selected one while it ends, and it must end before its library is
        // unloaded. For engine 1 this also runs the select hook.
        Kernel_Select(e);
        BoundEntry<SolidEndFn>(e, SOLID_ORD_END)();
        FreeLibrary(e);
    }
    // Assigned directly, because Kernel_Select would run the hook once more for engine 1.
    s_bind.current = current;
}

// Null or an empty text goes back to looking beside the program. It affects later loads only.
void Kernel_SetLibraryFolder(const char* absoluteFolder)
{
    std::snprintf(s_bind.folder, sizeof s_bind.folder, "%s", absoluteFolder != nullptr ? absoluteFolder : "");
}

void Kernel_ResetLoad()
{
    for (int32_t e = 0; e < KERNEL_ENGINE_COUNT; ++e) {
        s_bind.engines[e] = LoadedEngine{};
        ClearEntries(e);
    }
    // With the switch on again, the next Kernel_Ensure retries a load that failed before. The
    // selection, folder and hook keep their values.
    s_bind.geometrySwitch = true;
}

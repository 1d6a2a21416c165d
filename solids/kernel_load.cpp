// Engine libraries: loading, binding, start-up, the record callback and the end.
#include "solids/kernel_load.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "platform/lib/library.h"
#include "solids/solid_bodies.h"
#include "solids/solid_engine.h"

namespace {

// Indexed by engine number, so the order must agree with the engine tests elsewhere: 0 is the x_t
// engine, 1 the sat engine.
const char* const ENGINE_FILES[KERNEL_ENGINES] = {"libparaengine.so", "libacisengine.so"};

// One engine's library, its entry addresses and the table handed to the binding. A null lib means
// not loaded, and the other functions here rely on that test before they call an entry.
struct LoadedEngine {
    LibHandle lib = nullptr;
    LibEntry entries[SOLID_ENTRY_COUNT] = {};
    SolidEngine table{};
};

// Has static storage because the registered tables are passed by address and must outlive the load
// call.
struct KernelLoadState {
    LoadedEngine engines[KERNEL_ENGINES];
    bool journal = false;
    char stem[260] = "";
};
KernelLoadState s_load;

template <class F>
F Entry(int32_t engine, int32_t ordinal) {
    // Ordinals start at 1 and the array at 0, so ordinal 1 is entries[0]. There is no check here:
    // the engine must be loaded and the ordinal in range. Kernel_EngineEntry is the checked way in
    // for other code.
    return reinterpret_cast<F>(s_load.engines[engine].entries[ordinal - 1]);
}

// Withdraws the table before the library goes, since its pointers lead into that library's code.
// Clearing the whole slot then makes the engine count as not loaded, so a later Kernel_Load starts
// afresh. Also works on a half-finished load.
void Unload(int32_t engine) {
    LoadedEngine& e = s_load.engines[engine];
    Kernel_RegisterEngine(engine, nullptr);
    if (e.lib != nullptr) Lib_Unload(e.lib);
    e = LoadedEngine{};
}

void PrintText(int32_t flags, const char* format, ...) {
    // Longer text is cut to 1023 characters.
    char line[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    // The finished line goes through "%s", so a percent sign in it is not read as a format again.
    Msg_PrintText(flags, 0, "%s", line);
}

// Free of the current engine's memory (the program-side table returns nothing).
void FreeThunk0(void* block) { Entry<SolidFreeFn>(0, SOLID_ORD_FREE)(block); }
void FreeThunk1(void* block) { Entry<SolidFreeFn>(1, SOLID_ORD_FREE)(block); }

// The entries whose program-side signature is the contract's own.
void BindTable(int32_t engine) {
    SolidEngine& t = s_load.engines[engine].table;
    // Starts from an empty table, so members not set below stay empty.
    t = SolidEngine{};
    t.free = engine == 0 ? FreeThunk0 : FreeThunk1;
    t.isBodyWire = Entry<bool (*)(int32_t)>(engine, SOLID_ORD_IS_BODY_WIRE);
    t.isBodySheet = Entry<bool (*)(int32_t)>(engine, SOLID_ORD_IS_BODY_SHEET);
    t.deleteEntity = Entry<bool (*)(int32_t)>(engine, SOLID_ORD_DELETE_ENTITY);
    t.findScale = Entry<double (*)(int32_t, int32_t)>(engine, SOLID_ORD_FIND_SCALE);
    t.projectOntoSurfaces =
        Entry<bool (*)(int32_t, const int32_t*, const double*, double*)>(engine, SOLID_ORD_PROJECT_ONTO_SURFACES);
    t.projectOntoSolid = Entry<bool (*)(int32_t, const double*, double*)>(engine, SOLID_ORD_PROJECT_ONTO_SOLID);
    Kernel_RegisterEngine(engine, &t);
}

// Undo keeps the engines in step: a checkpoint on every loaded engine, or a roll back or forward.
bool CheckpointEngines(int32_t slot, int32_t slots) {
    // A failure is remembered but does not end the loop, so the remaining loaded engines still get
    // the checkpoint and stay in step with each other.
    bool ok = true;
    for (int32_t e = 0; e < KERNEL_ENGINES; ++e)
        if (s_load.engines[e].lib != nullptr && !Entry<SolidCheckpointFn>(e, SOLID_ORD_CHECKPOINT)(slot, slots))
            ok = false;
    return ok;
}
// Unload leaves the journal hooks installed, so the test on lib is what keeps both hooks from
// calling into a library that is gone. A positive direction is passed on as 1, zero or negative as
// 0.
void GoToEngines(int32_t back, int32_t here, int32_t ahead, int32_t direction) {
    for (int32_t e = 0; e < KERNEL_ENGINES; ++e)
        if (s_load.engines[e].lib != nullptr)
            Entry<SolidGoToCheckpointFn>(e, SOLID_ORD_GO_TO_CHECKPOINT)(back, here, ahead, direction > 0 ? 1 : 0);
}

bool Read(int32_t type, int32_t id, void* record) {
    // The database call takes the key by address; a copy keeps the caller's ID out of its reach.
    int32_t at = id;
    return Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, SET_MAIN, &at, record, 0);
}
bool Write(int32_t type, int32_t id, void* record) {
    int32_t at = id;
    return Db_AccessRecord(DB_OP_WRITE, type, DB_SEEK_NONE, SET_MAIN, &at, record, 0);
}
// Turns the "new" marker into the next free ID of that record type and leaves a real ID alone. The
// result is written through id, which is how the engine learns the number its entity received.
int32_t Claim(int32_t type, int32_t* id) {
    if (*id == SOLID_NEW_ID) *id = Db_Header()->nextFreeId[type];
    return *id;
}

// Creates or updates the program record of an engine entity. An existing record is read first so
// that fields not set here survive; a new ID, or one that cannot be read, starts from an
// initialised record. Claim comes after that test, because it replaces the marker the test looks
// for.
bool StoreRecord(int32_t kind, int32_t handle, int32_t* id, const void* data) {
    // The callback carries no engine number, so the record is credited to the selected engine;
    // this is why Kernel_Load selects before it starts one.
    const int32_t engine = Kernel_Selected() == 1 ? 1 : 0;
    switch (kind) {
    case SOLID_KIND_POINT: {
        const auto* p = static_cast<const SolidPointPayload*>(data);
        PointRecord r;
        if (*id == SOLID_NEW_ID || !Read(DBT_POINT, *id, &r)) Ent_InitPoint(&r, 0, 0, 0);
        // Without a payload an existing point keeps its coordinates and a new one stays at the
        // origin.
        if (p != nullptr) {
            r.x = p->xyz[0];
            r.y = p->xyz[1];
            r.z = p->xyz[2];
        }
        r.pointKind = POINT_SOLID_VERTEX;
        r.vertexHandle = handle;
        return Ent_StorePoint(Claim(DBT_POINT, id), &r, false, false);
    }
    case SOLID_KIND_CURVE: {
        const auto* c = static_cast<const SolidCurvePayload*>(data);
        CurveRecord r;
        if (*id == SOLID_NEW_ID || !Read(DBT_CURVE, *id, &r)) Ent_InitCurve(&r, CURVE_SOLID_EDGE, 0, 0, 0, 0, 0);
        if (c != nullptr) {
            r.point[0] = c->points[0];
            r.point[1] = c->points[1];
        }
        r.kind = CURVE_SOLID_EDGE;
        r.edgeHandle = handle;
        r.engineIndex = static_cast<uint8_t>(engine);
        return Ent_StoreCurve(Claim(DBT_CURVE, id), &r, nullptr, false);
    }
    case SOLID_KIND_SURFACE: {
        SurfaceRecord r;
        if (*id == SOLID_NEW_ID || !Read(DBT_SURFACE, *id, &r)) Ent_InitRecord(DBT_SURFACE, &r);
        r.kind = SURF_SOLID_FACE;
        r.faceHandle = handle;
        r.engineIndex = static_cast<uint8_t>(engine);
        return Write(DBT_SURFACE, Claim(DBT_SURFACE, id), &r);
    }
    case SOLID_KIND_SOLID: {
        SolidRecord r;
        const bool exists = *id != SOLID_NEW_ID && Read(DBT_SOLID, *id, &r);
        if (!exists) Ent_InitRecord(DBT_SOLID, &r);
        r.bodyHandle = handle;
        r.engineIndex = static_cast<uint8_t>(engine);
        if (data != nullptr) {
            // Clearing first and copying one byte less than the field keeps the title terminated,
            // however long the name is. Without a name the old title stays.
            std::memset(r.title, 0, sizeof r.title);
            std::strncpy(r.title, static_cast<const char*>(data), sizeof r.title - 1);
        }
        if (!Write(DBT_SOLID, Claim(DBT_SOLID, id), &r)) return false;
        // Claim has already put the real ID in *id, so the volume entry gets the solid's own
        // number. It is added only when missing, so storing a solid again does not reset an
        // existing one.
        if (!Db_RecordExists(DBT_SOLID_VOLUME, SET_MAIN, *id)) {
            SolidVolumeEntry v = {DBT_SOLID, 0};
            return Write(DBT_SOLID_VOLUME, *id, &v);
        }
        return true;
    }
    default: return false;   // facet records come with the engines' tessellation
    }
}

}  // namespace

void Kernel_SetJournalFlag(bool on) { s_load.journal = on; }

void Kernel_BodyStreamName(int32_t solidId, int32_t engine, char* out, int32_t outSize) {
    // Solid 12 gives "12.x_t" for engine 0 and "12.sat" otherwise.
    std::snprintf(out, static_cast<size_t>(outSize), "%ld.%s", static_cast<long>(solidId), engine == 0 ? "x_t" : "sat");
}

bool Kernel_RecordCallback(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void* data) {
    if (id == nullptr) return false;
    if (op == SOLID_OP_QUERY) {
        if (kind == SOLID_KIND_BATCH_OPEN) return true;
        // In a query the handle parameter carries the surface's record ID, and the engine's face
        // handle is returned through id.
        if (kind == SOLID_KIND_SURFACE) {
            SurfaceRecord r;
            if (!Read(DBT_SURFACE, handle, &r)) return false;
            *id = r.faceHandle;
            return true;
        }
        return false;
    }
    if (op == SOLID_OP_STORE) return StoreRecord(kind, handle, id, data);
    // An entity still marked as new has no record, so there is nothing to delete and the call
    // fails.
    if (op == SOLID_OP_DELETE && *id != SOLID_NEW_ID) {
        // The kind is used directly as the record type, so these four kind values must stay equal
        // to their database types.
        int32_t type = kind;
        if (kind != SOLID_KIND_POINT && kind != SOLID_KIND_CURVE && kind != SOLID_KIND_SURFACE && kind != SOLID_KIND_SOLID)
            return false;
        int32_t at = *id;
        return Db_AccessRecord(DB_OP_DELETE, type, DB_SEEK_NONE, SET_MAIN, &at, nullptr, 0);
    }
    return false;
}

void* Kernel_EngineEntry(int32_t engine, int32_t ordinal) {
    if (engine < 0 || engine >= KERNEL_ENGINES || ordinal < 1 || ordinal > SOLID_ENTRY_COUNT) return nullptr;
    if (s_load.engines[engine].lib == nullptr) return nullptr;
    return reinterpret_cast<void*>(s_load.engines[engine].entries[ordinal - 1]);
}

bool Kernel_Load(int32_t engine) {
    if (engine < 0 || engine >= KERNEL_ENGINES) return false;
    // Selected before the test for a loaded library, so an engine that is already in memory also
    // becomes current. The selection remains even when the load fails.
    Kernel_Select(engine);
    LoadedEngine& e = s_load.engines[engine];
    if (e.lib != nullptr) return true;
    Msg_Print(0x10, 10846);
    Msg_Print(0x10, engine == 0 ? 10927 : 10808);
    char path[4096];
    if (Lib_PathBesideProgram(ENGINE_FILES[engine], path, sizeof path)) e.lib = Lib_Load(path);
    if (e.lib == nullptr) {
        Msg_Print(0x40, 10897);
        Msg_PrintText(0x40, 0, "%s", Lib_LastError());
        return false;
    }
    // Nonzero means that not every entry was bound. Refusing the library here is what lets the
    // rest of the file call entries without testing them for null.
    if (Lib_BindEntries(e.lib, e.entries, SOLID_ENTRY_COUNT) != 0) {
        Unload(engine);
        return false;
    }
    double version = 0.0;
    int32_t major = 0, minor = 0, point = 0;
    // The small margin absorbs rounding in the reported number: with 7.1 required, 7.09999999995
    // passes and 7.0999 does not.
    if (!Entry<SolidVersionFn>(engine, SOLID_ORD_VERSION)(&version, &major, &minor, &point) ||
        version < SOLID_INTERFACE_VERSION - 1e-9) {
        Msg_Print(0x40, 10844, version, SOLID_INTERFACE_VERSION);
        Unload(engine);
        return false;
    }
    // The stem: the first undo journal file's name without its extension; the engine's scratch
    // files go beside it.
    char journal[4096] = "";
    // Stays empty if there is no journal name, or if it is too short or too long for the buffer.
    s_load.stem[0] = '\0';
    if (Journal_FileName(journal, sizeof journal, true, 0)) {
        const size_t n = std::strlen(journal);
        // Drops the last four characters, a dot and a three-letter extension: "undo.jnl" has 8, so
        // "undo" is kept. The second test leaves room for the terminator.
        if (n > 4 && n - 4 < sizeof s_load.stem) {
            std::memcpy(s_load.stem, journal, n - 4);
            s_load.stem[n - 4] = '\0';
        }
    }
    // Output functions, record callback, header and stem are handed over before the start entry
    // runs, so they are in place if the engine uses them while starting.
    Entry<SolidIOFn>(engine, SOLID_ORD_IO)(PrintText, Msg_Print, Kernel_RecordCallback, Db_Header(), s_load.stem);
    Journal_Close();
    Journal_Reset(false);
    // The engine is told to keep rollback data only when the journal has undo levels.
    uint8_t rollback = Journal_Levels() > 0 ? 1 : 0;
    if (!Entry<SolidStartFn>(engine, SOLID_ORD_START)(&rollback, s_load.journal ? 1 : 0)) {
        Unload(engine);
        return false;
    }
    // Registered last, so an engine that failed any step above never offers its table or receives
    // checkpoints through a first installation of the hooks.
    BindTable(engine);
    Journal_SetEngineHooks(CheckpointEngines, GoToEngines);
    return true;
}

void Kernel_EndEngines() {
    for (int32_t e = 0; e < KERNEL_ENGINES; ++e) {
        if (s_load.engines[e].lib == nullptr) continue;
        // The engine's own end must run while its code is still loaded, hence before Unload.
        Entry<SolidEndFn>(e, SOLID_ORD_END)();
        Unload(e);
    }
}

void Kernel_ResetLoad() {
    for (int32_t e = 0; e < KERNEL_ENGINES; ++e) s_load.engines[e] = LoadedEngine{};
}

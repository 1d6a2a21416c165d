// Solid bodies of the model: loaded into their engines when a model opens, written back into their
// streams when it is saved, unloaded and the engines ended when it closes. A solid whose engine
// cannot be loaded keeps its records (engine handle 0) and its stream exactly as they were.
#include "solids/solid_bodies.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_hooks.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "solids/kernel_load.h"
#include "solids/solid_engine.h"

namespace {
// The one piece of state here is which engine is selected, -1 standing for none. Kernel_Select
// sets it, Kernel_EnsureInterface loads from it, and Kernel_SaveBody moves it to the engine of the
// body it handles.
struct SolidBodiesState {
    int32_t selected = -1;
};
SolidBodiesState s_solids;

// Walks the main set's records of one type in ID order and hands each to visit as a copy. The copy
// is written back only when visit returns true, so a visitor that changes a field must say so or
// the change is lost. Records that cannot be read are passed over.
template <typename T, typename F>
void EachRecord(int32_t type, F visit) {
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        T r;
        std::memset(&r, 0, sizeof r);
        int32_t at = id;
        if (Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, SET_MAIN, &at, &r, 0) && visit(id, &r)) {
            // The key goes to the read by address, so it is set again from id before the write.
            // The search for the next record also continues from id.
            at = id;
            Db_AccessRecord(DB_OP_WRITE, type, DB_SEEK_NONE, SET_MAIN, &at, &r, 0);
        }
    }
}

// The IDs are gathered before any work starts, so loading or dropping bodies, which rewrites solid
// records, does not happen in the middle of the walk.
std::vector<int32_t> SolidIds() {
    std::vector<int32_t> ids;
    EachRecord<SolidRecord>(DBT_SOLID, [&](int32_t id, SolidRecord*) {
        ids.push_back(id);
        return false;
    });
    return ids;
}

bool ReadSolid(int32_t id, SolidRecord* r) {
    int32_t at = id;
    return Db_AccessRecord(DB_OP_READ, DBT_SOLID, DB_SEEK_NONE, SET_MAIN, &at, r, 0);
}
bool WriteSolid(int32_t id, SolidRecord* r) {
    int32_t at = id;
    return Db_AccessRecord(DB_OP_WRITE, DBT_SOLID, DB_SEEK_NONE, SET_MAIN, &at, r, 0);
}
}  // namespace

bool Kernel_AnyEngineLoaded() {
    // An engine counts as loaded when its start entry can be resolved; the same test guards the
    // save and unload paths below.
    for (int32_t e = 0; e < KERNEL_ENGINES; ++e)
        if (Kernel_EngineEntry(e, SOLID_ORD_START) != nullptr) return true;
    return false;
}

void Kernel_Select(int32_t engine) { s_solids.selected = engine; }
int32_t Kernel_Selected() { return s_solids.selected; }

// Goes by the engine named in the solid's record, not by the selected one. On failure *handle is
// left as the caller set it.
bool Kernel_LoadBody(int32_t solidId, int32_t* handle, int32_t offset) {
    SolidRecord r;
    if (!ReadSolid(solidId, &r)) return false;
    if (!Kernel_Load(r.engineIndex)) return false;
    // A nonzero handle is taken to mean that the body is already in its engine, so the stream is
    // not opened a second time. That holds only if handles of an earlier session have been
    // cleared, which Kernel_LoadAllBodies does before it calls this.
    if (r.bodyHandle != 0) {
        *handle = r.bodyHandle;
        return true;
    }
    char stream[64];
    Kernel_BodyStreamName(solidId, r.engineIndex, stream, sizeof stream);
    auto open = reinterpret_cast<SolidOpenBodyFn>(Kernel_EngineEntry(r.engineIndex, SOLID_ORD_OPEN_BODY));
    int32_t body = 0;
    if (open == nullptr || !open(stream, &body, offset, Db_RootStorage())) {
        Msg_Print(0x40, 11078, static_cast<long>(solidId), stream);
        return false;
    }
    // Without this second read, the write below would put back the copy taken before the stream
    // was opened and undo what the callback stored.
    if (!ReadSolid(solidId, &r)) return false;   // the callback has rewritten it
    r.bodyHandle = body;
    *handle = body;
    return WriteSolid(solidId, &r);
}

bool Kernel_LoadAllBodies() {
    const std::vector<int32_t> solids = SolidIds();
    if (solids.empty()) return true;
    Msg_Print(0x10, 10954, static_cast<long>(solids.size()));
    // Handles kept in the records from an earlier session mean nothing now.
    EachRecord<PointRecord>(DBT_POINT, [](int32_t, PointRecord* p) {
        // Returning false for a handle that is already zero spares the record a needless write.
        if (p->vertexHandle == 0) return false;
        p->vertexHandle = 0;
        return true;
    });
    EachRecord<CurveRecord>(DBT_CURVE, [](int32_t, CurveRecord* c) {
        if (c->edgeHandle == 0) return false;
        c->edgeHandle = 0;
        return true;
    });
    EachRecord<SurfaceRecord>(DBT_SURFACE, [](int32_t, SurfaceRecord* s) {
        if (s->faceHandle == 0) return false;
        s->faceHandle = 0;
        return true;
    });
    bool ok = true;
    // One flag per engine. After the first refusal the test below stops at the flag, so ten solids
    // of an engine that will not load cause one attempt, not ten.
    bool refused[KERNEL_ENGINES] = {};
    for (int32_t id : solids) {
        SolidRecord r;
        if (!ReadSolid(id, &r)) continue;
        if (r.bodyHandle != 0) {
            r.bodyHandle = 0;
            WriteSolid(id, &r);
        }
        // An engine that cannot be loaded leaves its solids as they are: records without handles
        // and streams untouched, to be written back byte for byte.
        const int32_t engine = r.engineIndex < KERNEL_ENGINES ? r.engineIndex : 0;
        if (refused[engine] || !Kernel_Load(engine)) {
            refused[engine] = true;   // asked once per opening
            ok = false;
            continue;
        }
        int32_t body = 0;
        // A body that fails to load makes the result false, but the loop goes on with the
        // remaining solids.
        if (!Kernel_LoadBody(id, &body, 0)) ok = false;
    }
    return ok;
}

// The two flags choose the engine call. Write alone saves and keeps the body, write with unload
// lets the close call do both, and unload alone deletes the body without touching its stream. A
// solid without a loaded body gives false.
bool Kernel_SaveBody(int32_t solidId, bool write, bool unload) {
    SolidRecord r;
    if (!ReadSolid(solidId, &r) || r.bodyHandle == 0 || (!write && !unload)) return false;
    if (Kernel_EngineEntry(r.engineIndex, SOLID_ORD_START) == nullptr) return false;
    Kernel_Select(r.engineIndex);
    bool ok = true;
    if (write) {
        char stream[64];
        Kernel_BodyStreamName(solidId, r.engineIndex, stream, sizeof stream);
        auto close = reinterpret_cast<SolidCloseBodyFn>(Kernel_EngineEntry(r.engineIndex, SOLID_ORD_CLOSE_BODY));
        ok = close(stream, r.bodyHandle, 0.0, 0, unload ? 1 : 0, Db_RootStorage());
    } else {
        auto del = reinterpret_cast<SolidDeleteEntityFn>(Kernel_EngineEntry(r.engineIndex, SOLID_ORD_DELETE_ENTITY));
        ok = del(r.bodyHandle);
    }
    // The record loses its handle whatever the engine call returned; ok still carries that result
    // to the caller.
    if (unload) {
        r.bodyHandle = 0;
        WriteSolid(solidId, &r);
    }
    return ok;
}

bool Kernel_UnloadAll(bool save, bool unload, bool endEngines) {
    if (!Kernel_AnyEngineLoaded()) return true;
    const std::vector<int32_t> solids = SolidIds();
    if (unload && !solids.empty()) Msg_Print(0x10, 10955, static_cast<long>(solids.size()));
    bool ok = true;
    for (int32_t id : solids) {
        SolidRecord r;
        // Solids of an engine that is not loaded have no body here: their streams stay as read.
        if (!ReadSolid(id, &r) || r.bodyHandle == 0 || Kernel_EngineEntry(r.engineIndex, SOLID_ORD_START) == nullptr)
            continue;
        if (!Kernel_SaveBody(id, save, unload)) {
            ok = false;
            if (save) Msg_Print(0x40, 11255, "Solid", static_cast<long>(id));
        }
    }
    // The engines end only after the loop, because saving and deleting bodies go through their
    // entries.
    if (endEngines) Kernel_EndEngines();
    return ok;
}

// Depends on an earlier Kernel_Select, since selecting only stores the number and loads nothing.
bool Kernel_EnsureInterface() { return Kernel_Load(Kernel_Selected()); }

void Kernel_InstallModelHooks() {
    ModelHooks hooks{};
    hooks.anyEngineLoaded = Kernel_AnyEngineLoaded;
    hooks.unloadBodies = Kernel_UnloadAll;
    Model_InstallHooks(hooks);
}

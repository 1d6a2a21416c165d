// Solid bodies of the model: loaded into their engines when a model opens, written back into their
// streams when it is saved, unloaded and the engines ended when it closes. A solid whose engine
// cannot be loaded keeps its records (engine handle 0) and its stream exactly as they were.
#include "solids/binding/solid_bodies.h"

#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_hooks.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/settings.h"
#include "core/util/file_util.h"
#include "platform/cfb/cfb.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {
constexpr int32_t MSG_LOADING_PARTS = 10954, MSG_UNLOADING_PARTS = 10955, MSG_SOLID_LOAD_FAILED = 11078,
                  MSG_UNLOAD_ERROR = 11255;

struct SolidBodiesState {
    std::set<int32_t> unavailable;  // solids whose bodies could not be loaded this session
};
SolidBodiesState s_solids;

template <typename T, typename F> void EachRecord(int32_t type, F visit)
{
    for (int32_t id : Db_Ids(type)) {
        T r;
        std::memset(&r, 0, sizeof r);
        int32_t at = id;
        if (Db_ReadBytes(type, at, &r, 0) && visit(id, &r)) {
            at = id;
            Db_WriteBytes(type, at, &r, 0);
        }
    }
}

std::vector<int32_t> SolidIds()
{
    std::vector<int32_t> ids;
    EachRecord<SolidRecord>(DBT_SOLID, [&](int32_t id, SolidRecord*) {
        ids.push_back(id);
        return false;
    });
    return ids;
}

}  // namespace

bool Kernel_AnyEngineLoaded()
{
    for (int32_t e = 0; e < KERNEL_ENGINES; ++e)
        if (Kernel_EngineEntry(e, SOLID_ORD_START) != nullptr) return true;
    return false;
}

namespace {
// A temporary file for a body of the second engine, which reads and writes files only.
bool TempBodyFile(char* out) { return App_TempFileName(Core_Settings().DiskModelScr, "SOL", 0, out) != 0; }

// Body streams live in the model's own storage beside its data, where deleting a solid removes
// them and the neutral file reads and writes them. Models saved by earlier builds kept them in the
// file's root storage: a body the model storage lacks is read from there.
CfbStorage* BodyReadStorage(const char* stream)
{
    CfbStream* s = nullptr;
    if (Db_ModelStorage() != nullptr && Db_OpenStream(true, Db_ModelStorage(), stream, &s) == CFB_OK) {
        Cfb_CloseStream(s);
        return Db_ModelStorage();
    }
    return Db_RootStorage();
}

// After a body was written into the model storage, an old copy in the root storage is stale.
void DropOldBodyCopy(const char* stream)
{
    if (Db_ModelStorage() != nullptr && Db_RootStorage() != nullptr) Cfb_DestroyElement(Db_RootStorage(), stream);
}

void ClearStaleHandles()
{
    EachRecord<PointRecord>(DBT_POINT, [](int32_t, PointRecord* p) {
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
}
}  // namespace

bool Kernel_LoadBody(int32_t solidId, int32_t* handle, int32_t offset)
{
    SolidRecord r;
    if (!Db_Read(solidId, &r)) return false;
    const int32_t engine = r.engineIndex == ENGINE_PARASOLID ? 0 : 1;
    Kernel_Select(engine);
    if (r.bodyHandle != 0) {
        *handle = r.bodyHandle;
        return true;
    }
    if (!Kernel_EnsureInterface()) return false;
    char stream[64];
    Kernel_BodyStreamName(solidId, engine, stream, sizeof stream);
    auto open = reinterpret_cast<SolidOpenBodyFn>(Kernel_EngineEntry(engine, SOLID_ORD_OPEN_BODY));
    char temp[APP_MAX_PATH] = "";
    bool ok = open != nullptr;
    CfbStorage* storage = BodyReadStorage(stream);
    if (ok && engine == 1) ok = TempBodyFile(temp) && File_CopyStreamToFile(stream, storage, temp);
    int32_t body = 0;
    // The second engine reads a file: no storage, or it would look for a stream of that name.
    if (ok) ok = engine == 1 ? open(temp, &body, offset, nullptr) : open(stream, &body, offset, storage);
    if (temp[0] != '\0') File_Delete(temp);
    if (!ok) {
        Msg_Print(MSGF_ERROR, MSG_SOLID_LOAD_FAILED, static_cast<long>(solidId), stream);
        Kernel_MarkSolidUnavailable(solidId);
        return false;
    }
    s_solids.unavailable.erase(solidId);
    if (!Db_Read(solidId, &r)) return false;  // the callback has rewritten it
    r.bodyHandle = body;
    *handle = body;
    return Db_Write(solidId, &r);
}

bool Kernel_FacetBody(int32_t engine, int32_t body)
{
    typedef bool (*FacetFn)(int32_t body, double quality, const void* hatch);
    auto facet = reinterpret_cast<FacetFn>(Kernel_EngineEntry(engine, SOLID_ORD_FACET_BODY));
    const ModelHeader* h = Db_Header();
    return facet != nullptr && h != nullptr &&
           facet(body, ModelHeader_FacetQuality(h), reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS);
}

bool Kernel_LoadAllBodies()
{
    s_solids.unavailable.clear();
    const std::vector<int32_t> solids = SolidIds();
    if (solids.empty()) return true;
    Msg_Print(MSGF_HILITE, MSG_LOADING_PARTS, static_cast<long>(solids.size()));
    // Handles kept in the records from an earlier session mean nothing now.
    ClearStaleHandles();
    bool ok = true;
    bool refused[KERNEL_ENGINES] = {};
    bool told = false;
    for (int32_t id : solids) {
        SolidRecord r;
        if (!Db_Read(id, &r)) continue;
        if (r.bodyHandle != 0) {
            r.bodyHandle = 0;
            Db_Write(id, &r);
        }
        // A solid whose engine cannot be loaded keeps its records (without handles) and its
        // stream exactly as read; it is marked unavailable for this session, and the next
        // session with the engine loads it whole.
        const int32_t engine = r.engineIndex == ENGINE_PARASOLID ? 0 : 1;
        Kernel_Select(engine);
        if (refused[engine] || !Kernel_EnsureInterface()) {
            if (!refused[engine] && !told && !Kernel_LibraryMissingReported())
                Msg_Print(MSGF_ERROR, MSG_NO_SOLIDS_MODULE);
            told = true;
            refused[engine] = true;
            Kernel_MarkSolidUnavailable(id);
            ok = false;
            continue;
        }
        int32_t body = 0;
        if (!Kernel_LoadBody(id, &body, 0)) ok = false;
    }
    return ok;
}

bool Kernel_SolidUnavailable(int32_t solidId) { return s_solids.unavailable.count(solidId) != 0; }
bool Kernel_AnySolidUnavailable() { return !s_solids.unavailable.empty(); }
void Kernel_MarkSolidUnavailable(int32_t solidId) { s_solids.unavailable.insert(solidId); }
void Kernel_ForgetUnavailable() { s_solids.unavailable.clear(); }

bool Kernel_SaveBody(int32_t solidId, bool write, bool unload)
{
    SolidRecord r;
    if (!write && !unload) return false;
    if (!Db_Read(solidId, &r) || r.bodyHandle == 0) return false;
    const int32_t engine = r.engineIndex == ENGINE_PARASOLID ? 0 : 1;
    if (!Kernel_LibraryLoaded(engine)) return false;
    Kernel_Select(engine);
    bool ok = true;
    if (write) {
        char stream[64];
        Kernel_BodyStreamName(solidId, engine, stream, sizeof stream);
        auto close = reinterpret_cast<SolidCloseBodyFn>(Kernel_EngineEntry(engine, SOLID_ORD_CLOSE_BODY));
        if (engine == 1) {
            char temp[APP_MAX_PATH] = "";
            ok = TempBodyFile(temp) && close(temp, r.bodyHandle, 0.0, 0, unload ? 1 : 0, nullptr) &&
                 File_CopyFileToStream(temp, stream, Db_ModelStorage());
            if (temp[0] != '\0') File_Delete(temp);
        } else {
            ok = close(stream, r.bodyHandle, 0.0, 0, unload ? 1 : 0, Db_ModelStorage());
        }
        if (ok) DropOldBodyCopy(stream);
    } else {
        auto del = reinterpret_cast<SolidDeleteEntityFn>(Kernel_EngineEntry(engine, SOLID_ORD_DELETE_ENTITY));
        ok = del(r.bodyHandle);
    }
    if (unload) {
        r.bodyHandle = 0;
        Db_Write(solidId, &r);
    }
    return ok;
}

bool Kernel_UnloadAll(bool save, bool unload, bool endEngines)
{
    if (unload) s_solids.unavailable.clear();  // the model's records go with its bodies
    if (!Kernel_AnyEngineLoaded()) return true;
    const std::vector<int32_t> solids = SolidIds();
    if (unload && !solids.empty()) Msg_Print(MSGF_HILITE, MSG_UNLOADING_PARTS, static_cast<long>(solids.size()));
    bool ok = true;
    for (int32_t id : solids) {
        SolidRecord r;
        // Solids of an engine that is not loaded have no body here: their streams stay as read.
        if (!Db_Read(id, &r) || r.bodyHandle == 0 || Kernel_EngineEntry(r.engineIndex, SOLID_ORD_START) == nullptr)
            continue;
        if (!Kernel_SaveBody(id, save, unload)) {
            ok = false;
            if (save) Msg_Print(MSGF_ERROR, MSG_UNLOAD_ERROR, "Solid", static_cast<long>(id));
        }
    }
    if (endEngines) Kernel_EndEngines();
    return ok;
}

void Kernel_InstallModelHooks()
{
    ModelHooks hooks{};
    hooks.anyEngineLoaded = Kernel_AnyEngineLoaded;
    hooks.unloadBodies = Kernel_UnloadAll;
    Model_InstallHooks(hooks);
}

namespace {
constexpr int32_t FACET_MAX_POINTS = 675;
struct FacetBufferState {
    double* points = nullptr;  // FACET_MAX_POINTS positions of three doubles
    double* params = nullptr;  // FACET_MAX_POINTS parameters
    bool locked = false;
};
FacetBufferState s_facets;
typedef bool (*SolidFacetCurveFn)(int32_t edge, double quality, double size, int32_t max, double* points,
                                  double* params, int32_t* count);
}  // namespace

bool Kernel_FacetBuffers(bool allocate, bool release)
{
    if (allocate) {
        if (s_facets.points == nullptr) s_facets.points = new (std::nothrow) double[FACET_MAX_POINTS * 3];
        if (s_facets.params == nullptr) s_facets.params = new (std::nothrow) double[FACET_MAX_POINTS];
        s_facets.locked = s_facets.points != nullptr && s_facets.params != nullptr;
        return s_facets.locked;
    }
    s_facets.locked = false;
    if (release) {
        delete[] s_facets.points;
        delete[] s_facets.params;
        s_facets.points = s_facets.params = nullptr;
    }
    return true;
}

bool Kernel_StorePolyline(int32_t curveId, const double* points, int32_t count)
{
    Db_DeleteFromAllSets(DBT_EDGE_POLYLINE, curveId);
    for (int32_t first = 0, chunk = 1; first < count; first += EDGE_POLYLINE_POINTS, ++chunk) {
        EdgePolylineRecord r;
        std::memset(&r, 0, sizeof r);
        r.count = count - first < EDGE_POLYLINE_POINTS ? count - first : EDGE_POLYLINE_POINTS;
        std::memcpy(r.point, points + 3 * first, sizeof(double) * 3 * static_cast<size_t>(r.count));
        r.last = first + r.count >= count ? 1 : 0;
        int32_t at = curveId;
        if (!Db_Write(at, &r, chunk)) return false;
    }
    return true;
}

bool Kernel_StoreFacets(int32_t curveId, int32_t edgeHandle, double quality, double size)
{
    if (!s_facets.locked && !Kernel_FacetBuffers(true, false)) return false;
    Db_DeleteFromAllSets(DBT_EDGE_POLYLINE, curveId);
    auto facet = reinterpret_cast<SolidFacetCurveFn>(Kernel_EngineEntry(Kernel_Selected(), SOLID_ORD_FACET_CURVE));
    int32_t count = 0;
    if (facet == nullptr ||
        !facet(edgeHandle, quality, size, FACET_MAX_POINTS, s_facets.points, s_facets.params, &count))
        return false;
    if (count < 0 || count > FACET_MAX_POINTS) return false;
    return Kernel_StorePolyline(curveId, s_facets.points, count);
}

// Suppression marks: the options, the mean edge length, the automatic criteria through the solid
// engine, restore all and the manual marks.
#include "mesh/mesh_suppress.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "core/shell.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_FEATURES = 11004, MSG_SURFACES = 11005, MSG_EDGES = 11006, MSG_NOT_ON_LOOP = 11002,
                  MSG_NO_FEATURE = 11003;

struct SuppressState {
    // Zero means no solid is remembered. Static storage makes that the starting value, and
    // forgetting writes it again.
    int32_t rememberedSolid;
};
SuppressState s_suppress;

// The solid's body handle with its engine made current; null when it cannot be reached.
const SolidEngine* SelectBody(int32_t solidId, int32_t* body)
{
    SolidRecord r;
    int32_t key = solidId;
    if (!Db_Read(key, &r)) return nullptr;
    // The selection must come before Kernel_Current, which returns whichever engine is active at
    // that moment.
    Kernel_Select(r.engineIndex);
    *body = r.bodyHandle;
    return Kernel_Current();
}

// Appends the body's positive curve ids to out without clearing it first. A null engine, a missing
// table entry or a failed call gives false and leaves out unchanged, so callers may pass
// SelectBody's result straight in.
bool CurveList(const SolidEngine* e, int32_t body, std::vector<int32_t>* out)
{
    int32_t count = 0;
    int32_t* list = nullptr;
    if (e == nullptr || e->getCurveList == nullptr || !e->getCurveList(body, &count, &list)) return false;
    for (int32_t k = 0; k < count; k++)
        if (list[k] > 0) out->push_back(list[k]);
    // The engine handed out this array, so it goes back through the engine's own free, and only
    // after the ids have been copied.
    if (e->free != nullptr) e->free(list);
    return true;
}

// Works as CurveList does, for the ids of the body's faces.
bool FaceList(const SolidEngine* e, int32_t body, std::vector<int32_t>* out)
{
    int32_t count = 0;
    int32_t* list = nullptr;
    if (e == nullptr || e->getFaceList == nullptr || !e->getFaceList(body, &count, &list)) return false;
    for (int32_t k = 0; k < count; k++)
        if (list[k] > 0) out->push_back(list[k]);
    if (e->free != nullptr) e->free(list);
    return true;
}

// Marks every entity of a feature table (curves positive, surfaces negated, 0 ends).
int32_t MarkFeature(const int32_t* table, const FeatureSuppressionOptions& o)
{
    int32_t changed = 0;
    for (int32_t k = 0; k < SUPPRESS_FEATURE_MAX && table[k] != 0; k++)
        if (table[k] > 0 ? Mesh_MarkCurve(table[k], o) : Mesh_MarkSurface(-table[k], o)) changed++;
    return changed;
}

}  // namespace

bool Mesh_MarkCurve(int32_t curveId, const FeatureSuppressionOptions& o)
{
    CurveRecord c;
    // An entity already in the wanted mode counts as unchanged and keeps its colour. The totals of
    // all callers rest on this.
    if (!Db_Read(curveId, &c) || c.fileFlag == o.mode) return false;
    c.fileFlag = o.mode;
    if (o.colourCurves) c.color = o.curveColour;
    int32_t key = curveId;
    return Db_Write(key, &c);
}

bool Mesh_MarkSurface(int32_t surfaceId, const FeatureSuppressionOptions& o)
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s) || s.underlying == o.mode) return false;
    // This field holds the surface's suppression mark. Mesh_SurfacesCmd skips every surface where
    // it is not zero.
    s.underlying = o.mode;
    if (o.colourSurfaces) s.color = o.surfaceColour;
    int32_t key = surfaceId;
    return Db_Write(key, &s);
}

double Mesh_SuppressMeanEdgeLength(int32_t solidId)
{
    int32_t body = 0;
    const SolidEngine* e = SelectBody(solidId, &body);
    std::vector<int32_t> curves;
    if (!CurveList(e, body, &curves)) return 0.0;
    double total = 0.0;
    for (int32_t id : curves) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) continue;
        total += Curve_Length(&c, &b, false);
    }
    // A body without curves divides by 1, so the mean becomes 0 instead of 0/0.
    const double count = curves.empty() ? 1.0 : static_cast<double>(curves.size());
    return total / count;
}

void Mesh_InitSuppressOptions(int32_t solidId, FeatureSuppressionOptions* o)
{
    // Clears the choice flags for edges, loops, surfaces and restore all, which get no value
    // below.
    std::memset(o, 0, sizeof *o);
    o->automatic = o->byFeatureSize = o->byFaceArea = o->byEdgeLength = 1;
    // With a mean length of 120 the limits become 2 for features, 4 for face area and 0.2 for
    // edges. If the solid cannot be read, all three are 0.
    const double L = Mesh_SuppressMeanEdgeLength(solidId);
    o->featureSize = L / 60.0;
    o->faceArea = (L / 60.0) * (L / 60.0);
    o->edgeLength = L / 600.0;
    o->mode = 1;
    o->colourSurfaces = o->colourCurves = 1;
    o->surfaceColour = o->curveColour = SUPPRESS_DEFAULT_COLOUR;
    o->selectionList = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
}

// Runs the enabled criteria in the order features, faces, edges. Each sees the marks left by those
// before it, so an entity that meets several criteria is counted once, under the first that marked
// it.
int32_t Mesh_SuppressAutomatic(int32_t solidId, const FeatureSuppressionOptions& o)
{
    int32_t features = 0, surfaces = 0, edges = 0;
    if (o.byFeatureSize) {
        int32_t body = 0, count = 0;
        int32_t* loops = nullptr;
        const SolidEngine* e = SelectBody(solidId, &body);
        if (e != nullptr && e->getSmallLoopList != nullptr && e->loopFindFeature != nullptr &&
            e->getSmallLoopList(body, 1, o.featureSize, &count, &loops)) {
            for (int32_t k = 0; k < count; k++) {
                // Zeroed afresh for each loop, because MarkFeature stops at the first 0 and must
                // not run on into entries of an earlier feature.
                int32_t table[SUPPRESS_FEATURE_MAX] = {};
                if (e->loopFindFeature(loops[k], SUPPRESS_FEATURE_MAX, table)) features += MarkFeature(table, o);
            }
            if (e->free != nullptr) e->free(loops);
        }
    }
    if (o.byFaceArea) {
        int32_t body = 0;
        const SolidEngine* e = SelectBody(solidId, &body);
        std::vector<int32_t> faces;
        if (e != nullptr && e->areaFace != nullptr && FaceList(e, body, &faces)) {
            for (int32_t id : faces) {
                SurfaceRecord s;
                // Faces already marked, for example as part of a small feature, are passed over
                // before the engine is asked for their area.
                if (!Db_Read(id, &s) || s.underlying == o.mode) continue;
                // The limit itself is excluded: with a limit of 4, an area of 3.9 is marked and an
                // area of 4 stays.
                if (e->areaFace(s.faceHandle, 0) < o.faceArea && Mesh_MarkSurface(id, o)) surfaces++;
            }
        }
    }
    if (o.byEdgeLength) {
        int32_t body = 0;
        const SolidEngine* e = SelectBody(solidId, &body);
        std::vector<int32_t> curves;
        if (e != nullptr && e->lengthCurve != nullptr && CurveList(e, body, &curves)) {
            for (int32_t id : curves) {
                CurveRecord c;
                if (!Db_Read(id, &c) || c.fileFlag == o.mode) continue;
                // The length comes from the engine through the curve's edge handle, not from
                // Curve_Length as in the mean.
                if (e->lengthCurve(c.edgeHandle) < o.edgeLength && Mesh_MarkCurve(id, o)) edges++;
            }
        }
    }
    if (features > 0) Msg_Print(MSGF_HILITE, MSG_FEATURES, static_cast<long>(features));
    if (surfaces > 0) Msg_Print(MSGF_HILITE, MSG_SURFACES, static_cast<long>(surfaces));
    if (edges > 0) Msg_Print(MSGF_HILITE, MSG_EDGES, static_cast<long>(edges));
    return features + surfaces + edges;
}

// Clears the marks of all listed curves and faces, whether set automatically or by hand. The
// options are copied so that mode can be forced to 0, while the colour settings still apply to
// each entity that changes.
int32_t Mesh_RestoreAllFeatures(int32_t solidId, const FeatureSuppressionOptions& options)
{
    FeatureSuppressionOptions o = options;
    o.mode = 0;
    int32_t body = 0, changed = 0;
    const SolidEngine* e = SelectBody(solidId, &body);
    std::vector<int32_t> curves, faces;
    // The results may be ignored: a list that cannot be fetched stays empty, and the other is
    // still restored.
    CurveList(e, body, &curves);
    FaceList(e, body, &faces);
    for (int32_t id : curves)
        if (Mesh_MarkCurve(id, o)) changed++;
    for (int32_t id : faces)
        if (Mesh_MarkSurface(id, o)) changed++;
    return changed;
}

// One selection list serves all three choices, and the flag decides whether its ids are read as
// curves or surfaces. The mode comes from the options, so the same path marks and restores.
int32_t Mesh_SuppressSelected(int32_t solidId, const FeatureSuppressionOptions& o)
{
    int32_t changed = 0;
    const int32_t list = o.selectionList;
    if (o.edgesChosen) {
        // Starting from -1 lets the first call find the lowest id in the list, and each later call
        // continues after the id just handled.
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
            if (Mesh_MarkCurve(id, o)) changed++;
    }
    if (o.surfacesChosen) {
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
            if (Mesh_MarkSurface(id, o)) changed++;
    }
    if (o.loopsChosen) {
        (void)solidId;
        // Here the ids are picked edges: each leads to its internal loop, the loop to its feature,
        // and the whole feature is marked. A pick that fails prints an error and the rest go on.
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
            CurveRecord c;
            if (!Db_Read(id, &c)) continue;
            // The engine is taken from each curve's own record, so the picks need not share one
            // engine and solidId is not needed.
            Kernel_Select(c.engineIndex);
            const SolidEngine* e = Kernel_Current();
            int32_t loop = 0;
            if (e == nullptr || e->edgeFindInternalLoop == nullptr || !e->edgeFindInternalLoop(c.edgeHandle, &loop)) {
                Msg_Print(MSGF_ERROR, MSG_NOT_ON_LOOP, Shell_EntityTypeName(DBT_CURVE), static_cast<long>(id));
                continue;
            }
            int32_t table[SUPPRESS_FEATURE_MAX] = {};
            if (e->loopFindFeature == nullptr || !e->loopFindFeature(loop, SUPPRESS_FEATURE_MAX, table)) {
                Msg_Print(MSGF_ERROR, MSG_NO_FEATURE, Shell_EntityTypeName(DBT_CURVE), static_cast<long>(id));
                continue;
            }
            // Two picked edges of the same feature do not count twice, since the second finds the
            // marks already set and adds 0.
            changed += MarkFeature(table, o);
        }
    }
    return changed;
}

int32_t Mesh_SuppressedSolid() { return s_suppress.rememberedSolid; }

void Mesh_ForgetSuppressedSolid() { s_suppress.rememberedSolid = 0; }

void Mesh_RememberSuppressedSolid(int32_t solidId) { s_suppress.rememberedSolid = solidId; }

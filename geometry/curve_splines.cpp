// Splines through located positions (as points on the curve or as its control points, projected
// onto the workplane or not) and the spline along a chain of curves: a cubic Bezier for four
// positions, else a B-spline of the model's spline order whose control points are new points. A
// chain is joined exactly by the current solid engine when one is loaded, else sampled and fitted.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/util/vec_math.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/engine_curves.h"
#include "geometry/geom_messages.h"
#include "geometry/spline_math.h"
#include "geometry/topology.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr double SPLINE_FAR = 9.99e30;
// Prompts by (project, control points), to abort and, from four locations on, to create.
constexpr int32_t P_ABORT[2][2] = {{22496, 22495}, {22494, 22493}};
constexpr int32_t P_CREATE[2][2] = {{22500, 22499}, {22498, 22497}};

int32_t SplineOrder() { return Curve_SplineOrderSetting(); }

int32_t NewListSet() { return Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_AT_OR_AFTER, 1); }

bool WriteEntry(int32_t set, int32_t entry, const double p[3])
{
    PointListRecord r{};
    r.x = p[0], r.y = p[1], r.z = p[2];
    return Db_Write(entry, &r, set);
}

bool ReadEntry(int32_t set, int32_t entry, double p[3])
{
    PointListRecord r;
    if (!Db_Read(entry, &r, set)) return false;
    p[0] = r.x, p[1] = r.y, p[2] = r.z;
    return true;
}

// Stores the count list entries as the B-spline's control points and the curve. Anything
// stored is removed again when a later store fails.
bool StoreFromList(int32_t set, int32_t count, BsplineRecord* b)
{
    if (count > BSPLINE_MAX_POINTS) return false;
    bool ok = true;
    int32_t stored = 0;
    for (int32_t k = 0; k < count && ok; k++) {
        double p[3] = {0, 0, 0};
        PointRecord pt;
        ok = ReadEntry(set, k + 1, p);
        Ent_InitPoint(&pt, p[0], p[1], p[2]);
        const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
        ok = ok && Ent_StorePoint(id, &pt, false, false);
        if (ok) b->point[stored++] = id;
    }
    b->count = count;
    b->domainStart = b->knot[0];
    b->domainEnd = b->knot[count + b->order - 1];
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_BSPLINE, 0, 0, 0, 0, 0);
    c.kind = CURVE_BSPLINE;
    ok = ok && Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &c, b, true);
    if (!ok)
        for (int32_t k = 0; k < stored; k++) {
            int32_t id = b->point[k];
            if (Db_IsUnreferenced(DBT_POINT, SET_MAIN, id)) Db_Delete(DBT_POINT, id);
        }
    return ok;
}

// A B-spline through (or on) the count list entries. An order above the count is lowered to it
// for this curve: a B-spline needs at least as many control points as its order.
bool BsplineFromList(int32_t set, int32_t count, bool controlPoints)
{
    if (count < 2 || count > BSPLINE_MAX_POINTS) return false;
    BsplineRecord b{};
    b.order = std::min(SplineOrder(), count);
    b.count = count;
    if (controlPoints) Spline_UniformKnots(true, &b);
    else if (!Spline_FitThroughPoints(count, count, &b, set)) return false;
    return StoreFromList(set, count, &b);
}

}  // namespace

bool Curve_ApplySplineThroughPoints(const double (*pts)[3], int32_t count, bool project, bool controlPoints)
{
    if (count < 4 || count > BSPLINE_MAX_POINTS) return false;
    const int32_t set = NewListSet();
    if (Id_IsNone(set)) return false;
    std::vector<std::array<double, 3>> p(count);
    for (int32_t i = 0; i < count; i++) {
        if (project) Curve_ProjectToWorkplane(pts[i], p[i].data());
        else std::memcpy(p[i].data(), pts[i], sizeof p[i]);
        if (!WriteEntry(set, i + 1, p[i].data())) {
            Db_DeleteSet(DBT_POINT_LIST, set);
            return false;
        }
    }
    bool ok;
    if (count == 4) {
        double q1[3], q2[3];
        if (controlPoints) {
            std::memcpy(q1, p[1].data(), sizeof q1);
            std::memcpy(q2, p[2].data(), sizeof q2);
        } else {
            Curve_BezierInnerPoints(p[0].data(), p[1].data(), p[2].data(), p[3].data(), q1, q2);
        }
        ok = Ent_CreateSpline(p[0].data(), q1, q2, p[3].data(), true);
    } else {
        ok = BsplineFromList(set, count, controlPoints);
    }
    Db_DeleteSet(DBT_POINT_LIST, set);
    return ok;
}

// ---- along a chain of curves

namespace {

bool Joined(int32_t a, int32_t b)
{
    CurveRecord ca, cb;
    BsplineRecord ba, bb;
    if (!Curve_ReadById(a, &ca, &ba) || !Curve_ReadById(b, &cb, &bb)) return false;
    bool aStart = false, bEnd = false, closed = false;
    return Curve_JoinEnds(&ca, &cb, &aStart, &bEnd, 0, nullptr, a, b, false, &closed);
}

bool Close(const double a[3], const double b[3], double tol)
{
    return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol && std::fabs(a[2] - b[2]) < tol;
}

bool ReadEndPoints(int32_t id, double s[3], double e[3])
{
    CurveRecord c;
    BsplineRecord b;
    return Curve_ReadById(id, &c, &b) && Curve_EvalPoint(&c, &b, 0.0, s) && Curve_EvalPoint(&c, &b, 1.0, e);
}

// Whether each curve of a chain runs forward: its end meets the next curve, or, for the last curve,
// its start meets the one before (within tol in every coordinate).
bool ChainForward(const std::vector<int32_t>& chain, double tol, std::vector<bool>* forward)
{
    forward->assign(chain.size(), true);
    const size_t last = chain.size() - 1;
    for (size_t i = 0; i < chain.size(); i++) {
        double s[3], e[3], os[3], oe[3];
        if (!ReadEndPoints(chain[i], s, e)) return false;
        if (i < last) {
            if (!ReadEndPoints(chain[i + 1], os, oe)) return false;
            (*forward)[i] = Close(e, os, tol) || Close(e, oe, tol);
        } else if (i > 0) {
            if (!ReadEndPoints(chain[i - 1], os, oe)) return false;
            (*forward)[i] = Close(s, os, tol) || Close(s, oe, tol);
        }
    }
    return true;
}

typedef bool (*ReverseCurveFn)(int32_t curve);
typedef bool (*JoinCurvesFn)(int32_t a, int32_t b, int32_t* curve);
constexpr int32_t MSG_OTHER_ENGINE = 10987;  // a solid edge of the engine not current

// The chain joined exactly by the current solid engine and stored as one program curve. False with
// nothing stored when a curve cannot go to the engine, comes from the other engine, is an edge of
// another scale, or a join fails: the caller then samples the chain.
bool JoinThroughEngine(const std::vector<int32_t>& chain, const std::vector<bool>& forward)
{
    const SolidEngine* e = Kernel_Current();
    auto join = KernelEntry<JoinCurvesFn>(SOLID_ORD_JOIN_B_CURVES);
    auto reverse = KernelEntry<ReverseCurveFn>(SOLID_ORD_REVERSE_B_CURVE);
    if (e == nullptr || join == nullptr) return false;
    const double scale = ModelHeader_UsableGeomScale(Db_Header());
    std::vector<int32_t> made;  // engine curves of this join, deleted when it ends
    int32_t joined = 0;
    bool ok = true;
    for (size_t i = 0; i < chain.size() && ok; i++) {
        CurveRecord c;
        static BsplineRecord b;
        if (!Curve_ReadById(chain[i], &c, &b)) {
            ok = false;
            break;
        }
        int32_t handle = 0;
        if (c.kind == CURVE_SOLID_EDGE) {
            if (!Kernel_IsCurrent(c.engineIndex) || c.edgeHandle == 0) {
                Msg_Print(MSGF_ERROR, MSG_OTHER_ENGINE, EntityType_Name(DBT_CURVE), static_cast<long>(chain[i]));
                ok = false;
                break;
            }
            handle = c.edgeHandle;
            const double bodyScale = i > 0 && e->findScale != nullptr ? e->findScale(handle, SOLID_SCALE_EDGE) : scale;
            if (bodyScale > 0 && std::fabs(bodyScale - scale) > 1e-8) {
                ok = false;
                break;
            }
        } else if (c.kind >= CURVE_LINE && c.kind <= CURVE_BSPLINE) {
            double t0 = b.domainStart, t1 = b.domainEnd;
            if (!Kernel_CurveToBSpline(&c, &b, &t0, &t1, scale, &handle)) {
                ok = false;
                break;
            }
            made.push_back(handle);
        } else {
            ok = false;
            break;
        }
        // The first engine joins curves as they run, so a reversed one is turned first; the second
        // engine's join turns them itself.
        if (!forward[i] && Kernel_Selected() == ENGINE_PARASOLID && reverse != nullptr) reverse(handle);
        if (joined == 0) {
            joined = handle;
            continue;
        }
        int32_t next = 0;
        if (!join(joined, handle, &next)) {
            ok = false;
            break;
        }
        made.push_back(next);
        joined = next;
    }
    ok = ok && joined != 0 && Kernel_EdgeToCurve(0, joined);
    if (e->deleteEntity != nullptr)
        for (int32_t h : made) e->deleteEntity(h);
    return ok;
}

}  // namespace

bool Curve_ChainCurves(const int32_t* ids, int32_t count, std::vector<int32_t>* chain)
{
    chain->clear();
    std::vector<int32_t> rest(ids, ids + count);
    std::sort(rest.begin(), rest.end());
    if (rest.empty()) return false;
    chain->push_back(rest.front());
    rest.erase(rest.begin());
    for (;;) {
        int32_t found = -1, candidates = 0;
        for (size_t i = 0; i < rest.size(); i++)
            if (Joined(chain->back(), rest[i])) {
                if (found < 0) found = static_cast<int32_t>(i);
                candidates++;
            }
        if (found < 0) break;
        // Two curves leaving one end make a branch, not a chain.
        if (candidates > 1 && chain->size() > 1) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_LOOP, static_cast<long>(chain->back()),
                      static_cast<long>(rest[found]));
            return false;
        }
        chain->push_back(rest[found]);
        rest.erase(rest.begin() + found);
    }
    return true;
}

bool Curve_ApplySplineAlongCurves(const int32_t* ids, int32_t count)
{
    std::vector<int32_t> chain;
    if (!Curve_ChainCurves(ids, count, &chain)) return false;
    double lmax = -SPLINE_FAR, lmin = SPLINE_FAR;
    std::vector<double> lengths;
    for (int32_t id : chain) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) return false;
        const double l = Curve_Length(&c, &b, false);
        lengths.push_back(l);
        lmax = std::max(lmax, l);
        lmin = std::min(lmin, l);
    }
    if (!(lmin > 0)) return false;
    const double lmid = (lmax + lmin) / 4, tol = 1e-4 * lmin;
    std::vector<bool> forward;
    if (!ChainForward(chain, tol, &forward)) return false;
    if (Kernel_Ensure(false) && JoinThroughEngine(chain, forward)) return true;
    // The samples first, so a chain that needs more points than a B-spline can hold is refused
    // before anything is stored.
    std::vector<std::array<double, 3>> samples;
    const size_t last = chain.size() - 1;
    for (size_t i = 0; i < chain.size(); i++) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(chain[i], &c, &b)) return false;
        const double l = lengths[i];
        int32_t n = static_cast<int32_t>(l > lmid ? 10 * l / lmax : l / lmin);
        int32_t divisions = 0, centre = 0, kind = 0;
        double bias = 1.0, *params = nullptr;
        if (Curve_MeshDivisions(chain[i], &c, &b, true, &divisions, &bias, &centre, &kind, &params)) n = divisions;
        Curve_FreeDivisions(&params);
        n = n + 1;
        const double step = 1.0 / n;
        const int32_t samplesHere = i == last ? n + 1 : n;
        for (int32_t k = 0; k < samplesHere; k++) {
            std::array<double, 3> p;
            if (!Curve_EvalPoint(&c, &b, forward[i] ? k * step : 1.0 - k * step, p.data())) return false;
            samples.push_back(p);
            if (samples.size() > static_cast<size_t>(BSPLINE_MAX_POINTS)) return false;
        }
    }
    const int32_t set = NewListSet();
    if (Id_IsNone(set)) return false;
    bool ok = true;
    for (size_t k = 0; k < samples.size() && ok; k++)
        ok = WriteEntry(set, static_cast<int32_t>(k + 1), samples[k].data());
    ok = ok && BsplineFromList(set, static_cast<int32_t>(samples.size()), false);
    Db_DeleteSet(DBT_POINT_LIST, set);
    return ok;
}

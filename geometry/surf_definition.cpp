// Loading and evaluating surface definitions, with the small operations built on them.
#include "geometry/surf_definition.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "geometry/curve_length.h"
#include "geometry/spline_math.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

// Turns a stored surface into a SurfaceDefinition and computes points and tangents on it from (u,
// v). Surf_LoadDefinition reads the curves, boundary plane or face handle into one heap block, and
// the evaluation functions then work from that block, branching on kindInEffect, until
// Surf_FreeDefinition releases it. Surfaces spanned by edge curves are blended here, solid faces
// are passed to their engine, and planar boundaries use an origin and two axes. The view projector
// is shared by the whole file and has to be set before a definition is loaded for a view. The
// point, centroid and planarity queries at the end take a surface ID and do their own reading.
constexpr double SURFDEF_RAD_TO_DEG = 57.29577951308232;
constexpr double TANGENT_STEP = 1e-4;

bool ReadCurveAndSpline(int32_t id, CurveRecord* c, BsplineRecord* b)
{
    // An empty B-spline passes here, with count 0 exempt from the usability test; LoadEdge turns
    // it down afterwards with its own check.
    if (!Curve_ReadById(id, c, b)) return false;
    // A B-spline whose counts do not fit its record cannot be loaded.
    return c->kind != CURVE_BSPLINE || b->count == 0 || Spline_IsUsable(b);
}

SurfViewProjector s_projector = nullptr;

bool ProjectPos(const ViewDrawState* view, double p[3])
{
    // Without a view the point stays in model coordinates and the call succeeds. With a view but
    // no projector set it fails, and that makes the load of an edge fail too.
    if (view == nullptr) return true;
    return s_projector != nullptr && s_projector(view, p);
}

// Reads an edge curve into its evaluation block; kinds 0 to 3 refuse solid edges.
bool LoadEdge(SurfaceDefinition* d, int32_t slot, int32_t curveId, bool reversed, bool divisions)
{
    CurveEvalBlock* e = &d->edge[slot];
    CurveRecord c;
    if (!ReadCurveAndSpline(curveId, &c, &e->bspline)) return false;
    if (c.kind == CURVE_SOLID_EDGE || c.kind < CURVE_LINE || c.kind > CURVE_SOLID_EDGE) return false;
    e->curveId = curveId;
    e->kind = c.kind;
    e->reversed = reversed;
    e->bias = 1.0;
    if (c.kind == CURVE_BSPLINE) {
        if (e->bspline.count < 1) return false;
        for (int32_t i = 0; i < e->bspline.count; i++)
            if (!Curve_ReadPoint(e->bspline.point[i], e->pos[i]) || !ProjectPos(d->view, e->pos[i])) return false;
    } else {
        for (int32_t i = 0; i < CURVE_POINT_SLOTS; i++) {
            // Unused point slots are skipped and keep the zeros of the cleared definition block.
            if (c.point[i] == 0) continue;
            if (!Curve_ReadPoint(c.point[i], e->pos[i]) || !ProjectPos(d->view, e->pos[i])) return false;
        }
    }
    if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        int32_t segments = 1;
        double angleRad = 0;
        // The arc's radius, axes and angle are derived from the points after projection, so for a
        // view they describe the arc in view coordinates. The angle is kept in degrees, the unit
        // Turn takes; EdgeAt converts it back to radians.
        Curve_ArcSetupForChords(0.0, c.kind, e->pos, &segments, &angleRad, &e->radius, e->axes);
        e->angle = angleRad * SURFDEF_RAD_TO_DEG;
    }
    if (divisions && slot < 4) {
        int32_t n = 0, centre = 0, kind = 0;
        double bias = 1.0;
        double* params = nullptr;
        // A curve without a size of its own still gets its divisions from the default size.
        Curve_MeshDivisions(curveId, &c, &e->bspline, false, &n, &bias, &centre, &kind, &params);
        if (n >= 2) {
            // n is one more than the number of divisions, so n = 5 is stored as 4, and an n below
            // 2 leaves the edge without any. The params array now belongs to the edge and is
            // released with the definition.
            e->divisionCount = n - 1;
            e->bias = bias;
            e->centre = centre;
            e->geometric = kind;
            e->divisions = params;
        }
    }
    return true;
}

// Mesh divisions of opposite edges a and b made equal (a takes b's only when b has explicit
// parameters and a has none).
void Equalise(SurfaceDefinition* d, int32_t a, int32_t b)
{
    CurveEvalBlock* ea = &d->edge[a];
    CurveEvalBlock* eb = &d->edge[b];
    // Only the counts are compared: edges with equal counts keep their own parameters, even where
    // these differ.
    if (ea->divisionCount == eb->divisionCount) return;
    // With 4 divisions and no parameters on a, and 6 with parameters on b, a becomes 6. With no
    // parameters on either, b follows a and becomes 4. After the first case both edges point to
    // one array, which is why releasing a definition looks for duplicates.
    if (eb->divisions != nullptr && ea->divisions == nullptr) {
        ea->divisionCount = eb->divisionCount;
        ea->divisions = eb->divisions;
    } else {
        if (eb->divisions != ea->divisions) Curve_FreeDivisions(&eb->divisions);
        eb->divisionCount = ea->divisionCount;
        eb->divisions = ea->divisions;
    }
}

// An edge at parameter s; arcs and circles straight from their frame.
bool EdgeAt(const SurfaceDefinition* d, int k, double s, double out[3])
{
    // s runs along the curve's own direction; the reversed flag is not looked at here, so callers
    // pass 1 - s for a reversed edge.
    const CurveEvalBlock* e = &d->edge[k];
    if (e->kind == CURVE_ARC || e->kind == CURVE_CIRCLE) {
        Curve_ArcPointAtAngle(s, e->angle / SURFDEF_RAD_TO_DEG, e->radius, e->axes, e->pos, out);
        return true;
    }
    return Curve_EvalBlock(e, s, out);
}

// The point p turned by degrees about the unit axis through base.
void Turn(double degrees, const double base[3], const double axis[3], const double p[3], double out[3])
{
    const double a = degrees / SURFDEF_RAD_TO_DEG, c = std::cos(a), s = std::sin(a);
    double v[3], x[3];
    for (int i = 0; i < 3; i++) v[i] = p[i] - base[i];
    Vec_Cross(axis, v, &x[0], &x[1], &x[2]);
    const double along = Vec_Dot(axis, v) * (1 - c);
    // Sums the offset scaled by the cosine, the cross product scaled by the sine and the part
    // along the axis, which is right only for an axis of length 1. Turning (1, 0, 0) by 90 degrees
    // about z through the origin gives c = 0, s = 1 and x = (0, 1, 0), hence (0, 1, 0).
    for (int i = 0; i < 3; i++) out[i] = base[i] + v[i] * c + x[i] * s + axis[i] * along;
}

// Fills the edges of d from the curves of s, which is the mapping surface when a boundary has one.
// The Bezier branch stores a net of points and returns early; the other kinds store true edges,
// then a revolution axis if needed and the four corners. d->sideCode has to be set beforehand, as
// it decides whether three or four curves are read.
bool LoadProgramEdges(SurfaceDefinition* d, const SurfaceRecord* s, int32_t kind, bool divisions, bool equalise)
{
    if (kind == SURF_BEZIER) {
        CurveRecord cr[6];
        BsplineRecord* br = new (std::nothrow) BsplineRecord[6];
        if (br == nullptr) return false;
        bool ok = true;
        for (int i = 0; i < 6 && ok; i++) {
            d->edge[i].curveId = s->curve[i];
            d->edge[i].reversed = s->reversed[i] != 0;
            d->edge[i].bias = 1.0;
            // All six curves are required here, and the first one that is absent or unreadable
            // ends the loop.
            ok = s->curve[i] != 0 && ReadCurveAndSpline(s->curve[i], &cr[i], &br[i]) && cr[i].kind != CURVE_SOLID_EDGE;
            if (ok) d->edge[i].kind = cr[i].kind;
            if (ok && divisions && i < 4) {
                int32_t n = 0, centre = 0, k = 0;
                double bias = 1.0;
                double* params = nullptr;
                if (Curve_MeshDivisions(s->curve[i], &cr[i], &br[i], false, &n, &bias, &centre, &k, &params)) {
                    d->edge[i].divisionCount = n - 1;
                    d->edge[i].bias = bias;
                    d->edge[i].centre = centre;
                    d->edge[i].geometric = k;
                    d->edge[i].divisions = params;
                }
            }
        }
        // The 4 x 4 net: slot, the net entries at t = 0, 1/3, 2/3, 1 (-1: not taken).
        static const int8_t NET[6][4][2] = {
            {{0, 0}, {0, 1}, {0, 2}, {0, 3}},   {{-1, 0}, {1, 3}, {2, 3}, {-1, 0}}, {{3, 3}, {3, 2}, {3, 1}, {3, 0}},
            {{-1, 0}, {2, 0}, {1, 0}, {-1, 0}}, {{-1, 0}, {1, 1}, {1, 2}, {-1, 0}}, {{-1, 0}, {2, 2}, {2, 1}, {-1, 0}},
        };
        double net[4][4][3] = {};
        for (int slot = 0; slot < 6 && ok; slot++)
            for (int k = 0; k < 4 && ok; k++) {
                if (NET[slot][k][0] < 0) continue;
                double t = k / 3.0;
                if (s->reversed[slot]) t = 1.0 - t;
                double* p = net[NET[slot][k][0]][NET[slot][k][1]];
                ok = Curve_EvalPoint(&cr[slot], &br[slot], t, p) && ProjectPos(d->view, p);
            }
        delete[] br;
        if (!ok) return false;
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) std::memcpy(d->edge[i].pos[j], net[i][j], sizeof net[i][j]);
        return true;
    }
    const int32_t last = d->sideCode == 4 ? 3 : 2;
    for (int32_t i = 0; i <= last; i++)
        if (s->curve[i] == 0 || !LoadEdge(d, i, s->curve[i], s->reversed[i] != 0, divisions)) return false;
    if (d->sideCode == 2) {
        // The third curve becomes the side u = 0 and the side v = 1 collapses onto its start.
        d->edge[3] = d->edge[2];
        CurveEvalBlock* e2 = &d->edge[2];
        double corner[3];
        if (!Curve_EvalBlock(&d->edge[3], d->edge[3].reversed ? 1.0 : 0.0, corner)) return false;
        // The collapsed side takes the kind of the side opposite, so that the pairwise tests for
        // lines in the ruled case and for arcs in the revolved case still see a matching pair. A
        // B-spline is replaced by a line whose points all lie on the corner.
        e2->kind = d->edge[0].kind == CURVE_BSPLINE ? CURVE_LINE : d->edge[0].kind;
        e2->bias = 1.0;
        e2->radius = 0.0;  // an arc of no radius stays on its centre, the corner
        for (int i = 0; i < CURVE_POINT_SLOTS; i++) std::memcpy(e2->pos[i], corner, sizeof corner);
    }
    if (divisions && equalise) {
        Equalise(d, 0, 2);
        Equalise(d, 1, 3);
    }
    if (kind == SURF_REVOLVED) {
        const auto arc = [&](int k) { return d->edge[k].kind == CURVE_ARC || d->edge[k].kind == CURVE_CIRCLE; };
        // a and b are the opposite edges that act as arcs: 0 and 2 if both are, otherwise 1 and 3.
        // EvalProgram makes the same choice, and the two have to agree or points would turn about
        // the wrong centre.
        const int a = arc(0) && arc(2) ? 0 : 1, b = a + 2;
        double axis[3], ref[3];
        for (int i = 0; i < 3; i++) {
            axis[i] = d->edge[b].pos[0][i] - d->edge[a].pos[0][i];
            ref[i] = d->edge[a].axes[2][i];
        }
        Vec_Normalize(&axis[0], &axis[1], &axis[2], true);
        Vec_Normalize(&ref[0], &ref[1], &ref[2], true);
        const double x = Vec_Dot(axis, ref);
        // The axis follows the line between the two arc centres but ends up pointing against ref.
        // With centres (0, 0, 0) and (0, 0, 5) and ref (0, 0, 1), x is 1 and the axis becomes (0,
        // 0, -1). When the centre line is at right angles to ref it gives no usable sign, and -ref
        // itself is taken.
        if (std::fabs(x) < 1e-8)
            for (int i = 0; i < 3; i++) axis[i] = -ref[i];
        else if (x > 0)
            for (int i = 0; i < 3; i++) axis[i] = -axis[i];
        std::memcpy(d->axis, axis, sizeof axis);
    }
    // Each corner is the start of its edge in the direction round the surface, which is parameter
    // 1 on a reversed curve. Corners 0 to 3 thus lie at (0, 0), (1, 0), (1, 1) and (0, 1).
    for (int k = 0; k < 4; k++) EdgeAt(d, k, d->edge[k].reversed ? 1.0 : 0.0, d->corner[k]);
    return true;
}

void EvalProgram(const SurfaceDefinition* d, int32_t kind, double u, double v, double out[3])
{
    const CurveEvalBlock* e = d->edge;
    out[0] = out[1] = out[2] = 0.0;
    switch (kind) {
    case SURF_BILINEAR: {
        // The edges' start points (not an arc's centre slot, which a reversed arc would not change).
        const double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++) out[i] += w[k] * d->corner[k][i];
        return;
    }
    case SURF_RULED: {
        double a[3], b[3];
        // Two straight sides 0 and 2 say nothing of a curved pair, so sides 3 and 1 are joined
        // along u instead; otherwise sides 0 and 2 are joined along v.
        if (e[0].kind != CURVE_LINE || e[2].kind != CURVE_LINE) {
            EdgeAt(d, 0, e[0].reversed ? 1 - u : u, a);
            // Edges run round the surface, so side 2 goes from u = 1 to u = 0: u = 0.25 reads an
            // unreversed curve at 0.75. Side 3 runs against v in the same way.
            EdgeAt(d, 2, e[2].reversed ? u : 1 - u, b);
            for (int i = 0; i < 3; i++) out[i] = a[i] + v * (b[i] - a[i]);
        } else {
            EdgeAt(d, 3, e[3].reversed ? v : 1 - v, a);
            EdgeAt(d, 1, e[1].reversed ? 1 - v : v, b);
            for (int i = 0; i < 3; i++) out[i] = a[i] + u * (b[i] - a[i]);
        }
        return;
    }
    case SURF_REVOLVED: {
        const auto arc = [&](int k) { return e[k].kind == CURVE_ARC || e[k].kind == CURVE_CIRCLE; };
        double p[3];
        if (arc(0) && arc(2)) {
            EdgeAt(d, 1, e[1].reversed ? 1 - v : v, p);
            // Edge 1 lies at u = 1, where the turn is zero; at u = 0 it has been turned by the
            // arc's whole angle.
            Turn((1 - u) * e[0].angle, e[0].pos[0], d->axis, p, out);
        } else {
            EdgeAt(d, 0, e[0].reversed ? 1 - u : u, p);
            Turn((1 - v) * e[1].angle, e[1].pos[0], d->axis, p, out);
        }
        return;
    }
    case SURF_COONS: {
        double a[3], b[3], c[3], f[3];
        const double(*k)[3] = d->corner;
        EdgeAt(d, 0, e[0].reversed ? 1 - u : u, a);
        EdgeAt(d, 1, e[1].reversed ? 1 - v : v, b);
        EdgeAt(d, 2, e[2].reversed ? u : 1 - u, c);
        EdgeAt(d, 3, e[3].reversed ? v : 1 - v, f);
        for (int i = 0; i < 3; i++)
            out[i] = (1 - v) * a[i] + u * b[i] + v * c[i] + (1 - u) * f[i] -
                     ((1 - u) * (1 - v) * k[0][i] + u * (1 - v) * k[1][i] + u * v * k[2][i] + (1 - u) * v * k[3][i]);
        return;
    }
    case SURF_BEZIER: {
        const auto bern = [](double s, double w[4]) {
            const double r = 1 - s;
            w[0] = r * r * r;
            w[1] = 3 * s * r * r;
            w[2] = 3 * s * s * r;
            w[3] = s * s * s;
        };
        double bu[4], bv[4];
        bern(u, bu);
        bern(v, bv);
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++)
                for (int c = 0; c < 3; c++) out[c] += bv[j] * bu[i] * e[i].pos[j][c];
        return;
    }
    default: return;
    }
}

// Carries an evaluated point into the view. Only solid faces and planar boundaries need it, since
// the edge points of the other kinds were projected while loading.
void ProjectOntoSurface(const SurfaceDefinition* d, double p[3])
{
    if (d->view != nullptr) ProjectPos(d->view, p);
}

}  // namespace

void Surf_FreeDefinition(SurfaceDefinition** definition)
{
    if (definition == nullptr || *definition == nullptr) return;
    SurfaceDefinition* d = *definition;
    // Edges may share one parameter array (equalised or collapsed sides): each goes once.
    for (int i = 0; i < 6; i++) {
        double* p = d->edge[i].divisions;
        if (p == nullptr) continue;
        for (int j = i + 1; j < 6; j++)
            if (d->edge[j].divisions == p) d->edge[j].divisions = nullptr;
        Curve_FreeDivisions(&d->edge[i].divisions);
    }
    std::free(d->memory);
    *definition = nullptr;
}

void Surf_SetViewProjector(SurfViewProjector projector) { s_projector = projector; }

// *definition must be null or point to a block from an earlier load, which is then reused. On
// failure the block is freed and the pointer set to null, also when the caller brought it. A view
// is accepted only together with project.
bool Surf_LoadDefinition(const ViewDrawState* view, int32_t surfaceId, const SurfaceRecord* record,
                         SurfaceDefinition** definition, bool meshDivisions, bool equalise, bool project)
{
    SurfaceDefinition* d = *definition;
    if (d == nullptr) {
        d = static_cast<SurfaceDefinition*>(std::calloc(1, sizeof(SurfaceDefinition)));
        if (d == nullptr) return false;
        d->memory = d;
        *definition = d;
    } else {
        // The block is cleared and reused; only its old division arrays are released.
        for (int i = 0; i < 6; i++) {
            double* p = d->edge[i].divisions;
            if (p == nullptr) continue;
            for (int j = i + 1; j < 6; j++)
                if (d->edge[j].divisions == p) d->edge[j].divisions = nullptr;
            Curve_FreeDivisions(&d->edge[i].divisions);
        }
        // Clearing has to follow the release above, as it wipes the array pointers. Later steps
        // count on zeros: absent points, axes and divisions are never set explicitly.
        std::memset(static_cast<void*>(d), 0, sizeof *d);
        d->memory = d;
    }
    d->surfaceId = surfaceId;
    d->view = view;
    d->kind = record->kind;
    d->kindInEffect = record->kind;
    d->sideCode = record->curve[3] != 0 ? 4 : 2;
    bool ok = view == nullptr || project;
    if (ok) {
        switch (record->kind) {
        case SURF_BILINEAR:
        case SURF_RULED:
        case SURF_REVOLVED:
        case SURF_COONS:
        case SURF_BEZIER:
            if (record->kind == SURF_BEZIER) d->sideCode = 4;
            ok = LoadProgramEdges(d, record, record->kind, meshDivisions, equalise);
            break;
        case SURF_SOLID_FACE:
            d->faceHandle = record->faceHandle;
            d->engineIndex = record->engineIndex;
            break;
        case SURF_BOUNDARY: {
            BoundaryRecord* b = new (std::nothrow) BoundaryRecord;
            int32_t key = surfaceId;
            // The boundary record comes from the database by surfaceId, while the other kinds work
            // from the record passed in.
            ok = b != nullptr && Db_Read(key, b);
            if (ok && b->mappingSurface != 0) {
                SurfaceRecord m;
                key = b->mappingSurface;
                ok = Db_Read(key, &m) && m.kind >= SURF_BILINEAR && m.kind <= SURF_BEZIER;
                if (ok) {
                    d->mappingSurface = b->mappingSurface;
                    // A boundary with a mapping surface is evaluated as that surface, so
                    // kindInEffect then differs from kind. The range test above admits only kinds
                    // built from edge curves, never another boundary or a solid face.
                    d->kindInEffect = m.kind;
                    d->sideCode = m.kind == SURF_BEZIER || m.curve[3] != 0 ? 4 : 2;
                    ok = LoadProgramEdges(d, &m, m.kind, meshDivisions, equalise);
                }
            } else if (ok) {
                d->kindInEffect = SURF_BOUNDARY;
                ok = Surf_LoadPlanarBoundary(b, d);
            }
            delete b;
            break;
        }
        default: ok = false;
        }
    }
    if (!ok) Surf_FreeDefinition(definition);
    return ok;
}

void Surf_EvalDefinition(const SurfaceDefinition* d, bool normalised, double u, double v, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    switch (d->kindInEffect) {
    case SURF_SOLID_FACE: {
        // The selected engine is shared state, so it is chosen anew for each evaluation rather
        // than once at load.
        Kernel_Select(d->engineIndex);
        const SolidEngine* e = Kernel_Current();
        bool ok = false;
        if (e != nullptr) {
            if (normalised && e->rationalUVtoXYZ) ok = e->rationalUVtoXYZ(d->faceHandle, u, v, out);
            if (!normalised && e->uvToXYZ) ok = e->uvToXYZ(d->faceHandle, u, v, out);
        }
        if (!ok) out[0] = out[1] = out[2] = 0.0;
        else ProjectOntoSurface(d, out);
        return;
    }
    case SURF_BOUNDARY: {
        double uu = u, vv = v;
        if (normalised) {
            // Stretches 0 to 1 over the stored range: with a range of 2 to 6, u = 0.25 becomes 3.
            // The flag has no effect on surfaces built from edges, which take 0 to 1 in either
            // case.
            uu = d->uRange[0] + u * (d->uRange[1] - d->uRange[0]);
            vv = d->vRange[0] + v * (d->vRange[1] - d->vRange[0]);
        }
        for (int i = 0; i < 3; i++) out[i] = d->origin[i] + uu * d->xAxis[i] + vv * d->yAxis[i];
        ProjectOntoSurface(d, out);
        return;
    }
    default: EvalProgram(d, d->kindInEffect, u, v, out);
    }
}

void Surf_EvalMeshParams(const SurfaceDefinition* d, double u, double v, double out[3])
{
    // Solid faces are given u and v in the engine's own parameters, all other kinds as fractions
    // from 0 to 1.
    Surf_EvalDefinition(d, d->kindInEffect != SURF_SOLID_FACE, u, v, out);
}

void Surf_EvalTangents(const SurfaceDefinition* d, double u, double v, double tu[3], double tv[3])
{
    switch (d->kindInEffect) {
    case SURF_SOLID_FACE: {
        Kernel_Select(d->engineIndex);
        const SolidEngine* e = Kernel_Current();
        if (e == nullptr || e->evalFaceTangents == nullptr || !e->evalFaceTangents(d->faceHandle, u, v, tu, tv))
            tu[0] = tu[1] = tu[2] = tv[0] = tv[1] = tv[2] = 0.0;
        break;
    }
    case SURF_BOUNDARY:
        std::memcpy(tu, d->xAxis, sizeof d->xAxis);
        std::memcpy(tv, d->yAxis, sizeof d->yAxis);
        break;
    case SURF_BILINEAR: {
        const double(*c)[3] = d->corner;
        for (int i = 0; i < 3; i++) {
            tu[i] = (c[1][i] - c[0][i]) * (1 - v) + (c[2][i] - c[3][i]) * v;
            tv[i] = (c[3][i] - c[0][i]) * (1 - u) + (c[2][i] - c[1][i]) * u;
        }
        break;
    }
    default: {
        // Differences one small step into the surface from (u, v).
        const double ua = u >= 0.5 ? u - TANGENT_STEP : u, ub = ua + TANGENT_STEP;
        const double va = v >= 0.5 ? v - TANGENT_STEP : v, vb = va + TANGENT_STEP;
        double p0[3], pu[3], pv[3];
        EvalProgram(d, d->kindInEffect, ua, va, p0);
        EvalProgram(d, d->kindInEffect, ub, va, pu);
        EvalProgram(d, d->kindInEffect, ua, vb, pv);
        for (int i = 0; i < 3; i++) {
            tu[i] = pu[i] - p0[i];
            tv[i] = pv[i] - p0[i];
        }
    }
    }
    Vec_Normalize(&tu[0], &tu[1], &tu[2], true);
    Vec_Normalize(&tv[0], &tv[1], &tv[2], true);
}

bool Surf_EvalPoint(int32_t surfaceId, bool normalised, double u, double v, double out[3])
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s)) return false;
    SurfaceDefinition* d = nullptr;
    // Loads and frees a whole definition for one point; code that needs many points does better to
    // load once and call Surf_EvalDefinition.
    if (!Surf_LoadDefinition(nullptr, surfaceId, &s, &d, false, false, false)) return false;
    Surf_EvalDefinition(d, normalised, u, v, out);
    Surf_FreeDefinition(&d);
    return true;
}

bool Surf_FaceCentroid(int32_t surfaceId, double out[3])
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s)) return false;
    if (s.kind != SURF_SOLID_FACE) return false;
    Kernel_Select(s.engineIndex);
    const SolidEngine* e = Kernel_Current();
    double amount = 0, moments[9] = {}, periphery = 0;
    return e != nullptr && e->massProp != nullptr && e->massProp(s.faceHandle, &amount, out, moments, &periphery);
}

bool Surf_BoundaryParamToPoint(int32_t curveId, double t, bool direction, int32_t surfaceId,
                               const SurfaceRecord* surface, const double point[3], double* u, double* v)
{
    // On a three-sided surface slot 2 is the side u = 0, matching the move LoadProgramEdges makes,
    // and it falls through to the last branch.
    const bool three = surface->curve[3] == 0;
    for (int slot = 0; slot < 4; slot++) {
        if (surface->curve[slot] != curveId || curveId == 0) continue;
        // On slot 0 with an unreversed curve and t = 0.25, direction false gives u = 0.25 and
        // direction true gives 0.75; a reversed curve swaps the two.
        const bool same = direction == (surface->reversed[slot] != 0);
        if (slot == 0) {
            *v = 0;
            *u = same ? t : 1 - t;
        } else if (slot == 1) {
            *u = 1;
            *v = same ? t : 1 - t;
        } else if (slot == 2 && !three) {
            *v = 1;
            *u = same ? 1 - t : t;
        } else {
            *u = 0;
            *v = same ? 1 - t : t;
        }
        return true;
    }
    // A curve that is not one of the sides has no direct mapping, so the point itself is
    // projected; only this path reads point.
    return Surf_ProjectOnDefinition(surfaceId, surface, point, SURF_TOL_FINE, u, v);
}

bool Surf_IsPlanar(int32_t surfaceId, double corners[4][3])
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s)) return false;
    static const double CORNER_UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (s.kind == SURF_SOLID_FACE) {
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        double n[3];
        if (e == nullptr || e->faceIsPlanar == nullptr || !e->faceIsPlanar(s.faceHandle, n)) return false;
        if (corners != nullptr && e->rationalUVtoXYZ != nullptr)
            for (int k = 0; k < 4; k++) e->rationalUVtoXYZ(s.faceHandle, CORNER_UV[k][0], CORNER_UV[k][1], corners[k]);
        return true;
    }
    // Revolved, Bezier and boundary surfaces are reported as not planar without being examined.
    if (s.kind != SURF_BILINEAR && s.kind != SURF_RULED && s.kind != SURF_COONS) return false;
    bool curved = false;
    for (int k = 0; k < 4; k++) {
        if (s.curve[k] == 0) continue;
        CurveRecord c;
        BsplineRecord b;
        // An unreadable curve counts as curved, which leads to the fuller test. With straight
        // sides the four corners decide; otherwise five inner points are added, nine in all.
        if (!Curve_ReadById(s.curve[k], &c, &b) || c.kind != CURVE_LINE) curved = true;
    }
    SurfaceDefinition* d = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaceId, &s, &d, false, false, false)) return false;
    static const double EXTRA_UV[5][2] = {{0.5, 0.5}, {0.3, 0.3}, {0.3, 0.7}, {0.7, 0.7}, {0.7, 0.3}};
    double pts[9][3];
    for (int k = 0; k < 4; k++) Surf_EvalDefinition(d, true, CORNER_UV[k][0], CORNER_UV[k][1], pts[k]);
    int32_t n = 4;
    if (curved)
        for (int k = 0; k < 5; k++) Surf_EvalDefinition(d, true, EXTRA_UV[k][0], EXTRA_UV[k][1], pts[n++]);
    Surf_FreeDefinition(&d);
    // Copied before the test, so a caller also gets the corners of a surface found not to be
    // planar; the earlier false returns leave them untouched.
    if (corners != nullptr) std::memcpy(corners, pts, sizeof(double) * 12);
    double normal[3];
    return Vec_Coplanar(n, pts, normal);
}

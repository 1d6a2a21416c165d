// The solid-engine forms of the extruded, revolved and swept surfaces: the program's curves become
// engine curves, the engine makes a sheet per curve, and a curve it consumed goes to the
// construction layer. A command that made no sheet at all reports failure.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_hooks.h"
#include "geometry/surface_commands.h"
#include "geometry/topology.h"
#include "engines/common/solid_sheets.h"
#include "core/msg/message_ask.h"
#include "solids/binding/engine_binding.h"
#include "geometry/construction_layer.h"
#include "geometry/engine_curves.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_EXTRUDE_FAILED = 13003, MSG_REVOLVE_FAILED = 13004;
constexpr int32_t MSG_EDGE_FAILED = 13000, MSG_TRIANGLE_FAILED = 13001, MSG_RULED_FAILED = 13002,
                  MSG_LOFT_FAILED = 13005, MSG_POINT_LOFT_FAILED = 13006;
constexpr int32_t ASK_POINT_LOFT = 18000;
constexpr int32_t MSG_PLANE_FAILED = 13007, MSG_SPHERE_FAILED = 13008;
// Radii closer than this make a cylinder rather than a cone.
constexpr double SAME_RADIUS = 1e-8;
// Shared by the best fit, the trimmed face and the curves laid on a plane.
constexpr double FIT_TOLERANCE = 1e-6;
constexpr int32_t LOFT_POINTS = 20;

// Model lengths are divided by this to get engine units.
double GeomScale() { return ModelHeader_UsableGeomScale(Db_Header()); }

double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A line as a straight engine curve from its end points in engine units.
bool LineToEngine(const CurveRecord& c, const BsplineRecord& b, int32_t* handle, double* t0, double* t1)
{
    const SolidEngine* e = Kernel_Current();
    // Both end points go in one array: the start in the first three values, the end in the last
    // three.
    double ends[6];
    if (e == nullptr || e->makeBCurveFromLine == nullptr || !Curve_EvalPoint(&c, &b, 0, ends) ||
        !Curve_EvalPoint(&c, &b, 1, ends + 3))
        return false;
    const double scale = GeomScale();
    for (double& v : ends) v /= scale;
    *t0 = 0, *t1 = 1;
    return e->makeBCurveFromLine(ends, handle);
}

// A profile of the ruled sheet: a line through the engine's line (range (0, 0)), an edge of the
// current engine as it is ((0, 1) when its body is a wire), other kinds as Surf_EngineCurve.
bool RuledProfile(int32_t curveId, int32_t* handle, double* t0, double* t1)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;
    *t0 = *t1 = 0;
    if (c.kind == CURVE_LINE) {
        // The line's own range is dropped, so the caller keeps (0, 0).
        double d0 = 0, d1 = 0;
        return LineToEngine(c, b, handle, &d0, &d1);
    }
    if (c.kind == CURVE_SOLID_EDGE) {
        // A handle means something only to the engine that made it, so an edge of another engine
        // is refused.
        if (!Kernel_IsCurrent(c.engineIndex) || c.edgeHandle == 0) return false;
        *handle = c.edgeHandle;
        // Without a body lookup the body is -1 and the edge keeps the range (0, 0).
        const int32_t body = e->getBodyUsing != nullptr ? e->getBodyUsing(c.edgeHandle) : -1;
        if (body >= 0 && e->isBodyWire != nullptr && e->isBodyWire(body)) *t1 = 1;
        return true;
    }
    return Surf_EngineCurve(curveId, handle, t0, t1);
}

// A solid edge of the current engine that is a circular arc as an engine arc through its start,
// middle and end (*arc 0 for any other curve); false when such an arc cannot be made.
bool ArcEdgeCurve(int32_t curveId, int32_t* arc)
{
    *arc = 0;
    CurveRecord c;
    BsplineRecord b;
    // An unreadable curve also returns true with no arc; the caller then tries Surf_EngineCurve,
    // which fails on it and lets the curve be skipped.
    if (!Curve_ReadById(curveId, &c, &b) || c.kind != CURVE_SOLID_EDGE || !Kernel_IsCurrent(c.engineIndex) ||
        c.edgeHandle == 0 || !Kernel_CurveIsArc(&c, &b))
        return true;
    return Kernel_ArcToBCurve(&c, &b, arc) && *arc != 0;
}

}  // namespace

// Decides whether a command takes the engine form or the own records, by the engine's calls being
// present. The engine forms lean on this answer: PlaneEntries, for one, uses two of the calls
// without testing them.
bool Surf_UseEngine(SurfEngineSheet sheet)
{
    if (!Kernel_Ensure(false)) return false;
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;
    switch (sheet) {
    case SURF_SHEET_EXTRUDED: return e->makeExtrudedFace != nullptr;
    case SURF_SHEET_REVOLVED: return e->makeRevolvedFace != nullptr;
    case SURF_SHEET_SWEPT:
        // One of the three calls is enough here, because the kind of the path, known only later,
        // picks which is used. Surf_ApplyEngineSweep therefore tests each pointer again.
        return e->makeExtrudedFace != nullptr || e->makeRevolvedFace != nullptr || e->createSweep != nullptr;
    case SURF_SHEET_RULED: return e->makeRuledFace != nullptr;
    case SURF_SHEET_LOFTED: return e->makeLoftedFace != nullptr;
    case SURF_SHEET_PLANE: return e->makePlanarSurface != nullptr;
    // An engine without the cone sheet refuses cones rather than handing them to the own records.
    case SURF_SHEET_CYLINDER: return e->makeCylindricalFace != nullptr;
    case SURF_SHEET_SPHERE: return e->makeSphericalSurface != nullptr;
    case SURF_SHEET_EDGE:
        // Engine 0 gets a grid of points, or rows narrowing to an apex for three sides, so it
        // needs both calls. The others fit a face to the edge curves themselves.
        return Kernel_Selected() == 0 ? e->makeFaceFromPoints != nullptr && e->makeTriangularFaceFromPoints != nullptr
                                      : e->makeBestFitFace != nullptr;
    case SURF_SHEET_TRIANGLE:
        // These are the calls of the plane-and-trim route in Surf_EngineTriangle, which engine 0
        // takes.
        return Kernel_Selected() == 0 ? e->makePlanarSurface != nullptr && e->bCurveGetInterval != nullptr &&
                                            e->makeSPCurveFrom3D != nullptr && e->makeTrimmedFace != nullptr
                                      : e->makeBestFitFace != nullptr;
    }
    return false;
}

// Gives an engine handle and range for a program curve. The range doubles as a signal: (0, 0) for
// an edge used as it is, (-1, -1) for a full circle, otherwise what the conversion reported.
bool Surf_EngineCurve(int32_t curveId, int32_t* handle, double* t0, double* t1)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    if (c.kind == CURVE_SOLID_EDGE) {
        // An edge serves only the engine that owns it, as it is.
        if (!Kernel_IsCurrent(c.engineIndex) || c.edgeHandle == 0) return false;
        *handle = c.edgeHandle;
        *t0 = *t1 = 0;
        return true;
    }
    // The test relies on the convertible kinds lying together between CURVE_LINE and
    // CURVE_BSPLINE.
    if (c.kind < CURVE_LINE || c.kind > CURVE_BSPLINE) return false;
    if (!Kernel_CurveToBSpline(&c, &b, t0, t1, GeomScale(), handle)) return false;
    if (c.kind == CURVE_CIRCLE) *t0 = *t1 = -1.0;  // the whole closed curve
    return true;
}

// Makes one sheet per curve and succeeds when at least one was made. The value is a distance for
// an extrusion and an angle for a revolution; base, direction and value are passed on without
// scaling.
bool Surf_EngineExtrudeRevolve(bool extrude, const std::vector<int32_t>& curves, const double base[3],
                               const double direction[3], double value)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;
    int32_t made = 0;
    for (int32_t id : curves) {
        int32_t handle = 0;
        double t0 = 0, t1 = 0;
        int32_t arc = 0;
        // A circular edge that cannot become an engine arc ends the whole command, even after
        // earlier sheets were made, while other unconvertible curves are just passed over.
        if (!ArcEdgeCurve(id, &arc)) return false;
        if (arc != 0) {
            handle = arc;  // a circular edge goes as an engine arc over the edge's own range
        } else if (!Surf_EngineCurve(id, &handle, &t0, &t1)) {
            continue;  // not convertible: skipped
        }
        const bool ok =
            extrude ? e->makeExtrudedFace != nullptr && e->makeExtrudedFace(handle, t0, t1, base, direction, value)
                    : e->makeRevolvedFace != nullptr && e->makeRevolvedFace(handle, t0, t1, base, direction, value);
        if (!ok) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, extrude ? MSG_EXTRUDE_FAILED : MSG_REVOLVE_FAILED, static_cast<long>(id));
            // A sheet that fails is reported by its curve's id and the rest still get their turn;
            // the curve keeps its layer.
            continue;
        }
        made++;
        Kernel_SetCurveLayer(id, true);
    }
    return made > 0;
}

// Sweeps each section along the path, with the operation picked by the path: a line extrudes, an
// arc or circle revolves, and other kinds use the engine's sweep. It returns true once at least
// one sheet exists, even if a later section stops the loop.
bool Surf_ApplyEngineSweep(const std::vector<int32_t>& sections, int32_t pathId)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || sections.empty()) return false;
    CurveRecord path, first;
    BsplineRecord pathB, firstB;
    if (!Curve_ReadById(pathId, &path, &pathB) || !Curve_ReadById(sections.front(), &first, &firstB)) return false;
    // An edge of a solid as the path becomes a program curve for the sweep's length, deleted again
    // with its points when the sweep ends.
    if (path.kind == CURVE_SOLID_EDGE) {
        // Kernel_EdgeToCurve returns no id, so the next free one is noted first and checked for a
        // record afterwards.
        const int32_t temporary = Db_Header()->nextFreeId[DBT_CURVE];
        if (!Kernel_IsCurrent(path.engineIndex) || !Kernel_EdgeToCurve(pathId, 0)) return false;
        // The call repeats itself with the temporary curve as the path. The result is held in a
        // variable so that the curve is deleted on success and failure alike.
        const bool made = Db_RecordExists(DBT_CURVE, SET_MAIN, temporary) && Surf_ApplyEngineSweep(sections, temporary);
        Geom_DeleteCurveWithPoints(temporary);
        return made;
    }
    if (path.kind < CURVE_LINE || path.kind > CURVE_BSPLINE) return false;

    // The path runs from its end nearer the first cross section.
    double m[3], p0[3], p1[3];
    // The first section is represented by its point at parameter 0.5, and that one choice of
    // direction serves all the sections.
    if (!Curve_EvalPoint(&first, &firstB, 0.5, m) || !Curve_EvalPoint(&path, &pathB, 0, p0) ||
        !Curve_EvalPoint(&path, &pathB, 1, p1))
        return false;
    // With equal distances the path keeps its own direction.
    const bool reversed = Distance(p0, m) > Distance(p1, m);

    int32_t made = 0;
    for (int32_t id : sections) {
        CurveRecord c;
        BsplineRecord b;
        // An unreadable section is skipped, whereas one that cannot be converted ends the loop
        // further down.
        if (!Curve_ReadById(id, &c, &b)) continue;
        int32_t profile = 0;
        double t0 = 0, t1 = 0;
        bool converted = false;
        if (c.kind == CURVE_LINE) converted = LineToEngine(c, b, &profile, &t0, &t1);
        else if (c.kind == CURVE_SOLID_EDGE)
            converted = Kernel_IsCurrent(c.engineIndex) && e->copyBCurve != nullptr &&
                        e->copyBCurve(c.edgeHandle, &profile, &t0, &t1);
        else if (c.kind <= CURVE_BSPLINE) {
            converted = Kernel_CurveToBSpline(&c, &b, &t0, &t1, GeomScale(), &profile);
            // A circle is given here as 0 to 1, not with the (-1, -1) that Surf_EngineCurve uses
            // for a closed curve.
            if (c.kind == CURVE_CIRCLE) t0 = 0.0, t1 = 1.0;
        }
        if (!converted) return made > 0;

        bool ok = false;
        if (path.kind == CURVE_LINE) {
            double dir[3];
            const double length = Distance(p0, p1);
            // A path without length has no direction, and the division below would be by zero.
            if (length <= 0) return made > 0;
            // The direction is a unit vector away from the end the sweep starts at. For a path
            // from (0, 0, 0) to (0, 0, 5) that is reversed, the sheet starts at z = 5 and runs 5
            // along (0, 0, -1), back to z = 0.
            for (int k = 0; k < 3; k++) dir[k] = (p1[k] - p0[k]) / length * (reversed ? -1 : 1);
            ok =
                e->makeExtrudedFace != nullptr && e->makeExtrudedFace(profile, t0, t1, reversed ? p1 : p0, dir, length);
        } else if (path.kind == CURVE_ARC || path.kind == CURVE_CIRCLE) {
            double n[3], centre[3], s[3], en[3], angle = 0, radius = 0;
            if (!Curve_ArcGeometry(&path, n, centre, s, en, &angle, &radius)) return made > 0;
            // Turning by the same angle about the opposite axis runs the arc from its end back to
            // its start, so the angle itself stays as it is.
            if (reversed) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
            ok = e->makeRevolvedFace != nullptr && e->makeRevolvedFace(profile, t0, t1, centre, n, angle);
        } else {
            // Curve_Reverse works in place, so it gets a copy; the original path is needed again
            // for the next section.
            CurveRecord pc = path;
            BsplineRecord pb = pathB;
            if (reversed) Curve_Reverse(&pc, &pb);
            int32_t pathHandle = 0;
            double s0 = 0, s1 = 0;
            ok = Kernel_CurveToBSpline(&pc, &pb, &s0, &s1, GeomScale(), &pathHandle) && e->createSweep != nullptr &&
                 e->createSweep(profile, pathHandle);
        }
        if (ok) made++;
    }
    return made > 0;
}

// Makes a ruled sheet between two curves. line1 and line2 are ids of helper lines, 0 for none. On
// failure the curves and the helper lines all stay as they were.
bool Surf_EngineRuled(int32_t curve1, int32_t curve2, uint8_t flag1, uint8_t flag2, int32_t line1, int32_t line2)
{
    const SolidEngine* e = Kernel_Current();
    int32_t h1 = 0, h2 = 0;
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    if (e == nullptr || !RuledProfile(curve1, &h1, &a0, &a1) || !RuledProfile(curve2, &h2, &b0, &b1)) return false;
    // The flags orient the two profiles, and the ranges carry RuledProfile's signals: (0, 0) or
    // (0, 1) for an edge.
    if (e->makeRuledFace == nullptr || !e->makeRuledFace(h1, h2, flag1, flag2, a0, a1, b0, b1)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_RULED_FAILED);
        return false;
    }
    // The joining lines only served to orient the curves.
    if (line1 != 0) Geom_DeleteCurveWithPoints(line1);
    if (line2 != 0) Geom_DeleteCurveWithPoints(line2);
    // Done only after the sheet exists, so a failed command leaves the curves on their layers.
    Kernel_SetCurveLayer(curve1, true);
    Kernel_SetCurveLayer(curve2, true);
    Display_Regenerate(0, true);
    return true;
}

// Lofts through the curves in the given order. If the engine refuses them, the user may accept a
// second try, a face through points sampled on the curves.
bool Surf_EngineLoft(const std::vector<int32_t>& curves)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || curves.empty()) return false;
    std::vector<CurveSpan> spans(curves.size());
    for (size_t i = 0; i < curves.size(); i++) {
        CurveSpan& s = spans[i];
        std::memset(&s, 0, sizeof s);
        // A loft needs its full set of sections, so one curve that cannot be converted fails the
        // command, unlike in an extrusion.
        if (!Surf_EngineCurve(curves[i], &s.curve, &s.start, &s.end)) return false;
    }
    bool made = e->makeLoftedFace != nullptr && e->makeLoftedFace(spans.data(), static_cast<int32_t>(spans.size()));
    if (!made) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_LOFT_FAILED);
        // Any answer but 1 ends the command, with the curves untouched.
        if (Msg_Ask(MB_YESNO, ASK_POINT_LOFT) != 1) return false;
        // Twenty points of each curve, in engine units.
        const double scale = GeomScale();
        std::vector<double> points;
        points.reserve(curves.size() * LOFT_POINTS * 3);
        for (int32_t id : curves) {
            CurveRecord c;
            BsplineRecord b;
            if (!Curve_ReadById(id, &c, &b)) return false;
            for (int32_t i = 0; i < LOFT_POINTS; i++) {
                double p[3];
                // Dividing by 19 puts the first sample at parameter 0 and the twentieth at exactly
                // 1, so both ends of each curve are included.
                if (!Curve_EvalPoint(&c, &b, static_cast<double>(i) / (LOFT_POINTS - 1), p)) return false;
                // The points of one curve follow each other before the next curve begins, matching
                // the count of curves and then of points in the call below.
                for (double v : p) points.push_back(v / scale);
            }
        }
        made = e->makeFaceFromPoints != nullptr &&
               e->makeFaceFromPoints(points.data(), static_cast<int32_t>(curves.size()), LOFT_POINTS);
        if (!made) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_POINT_LOFT_FAILED);
            return false;
        }
    }
    // Reached by either route once a face exists.
    for (int32_t id : curves) Kernel_SetCurveLayer(id, true);
    return true;
}

// Engine 0 gets points: the sides are sampled into a 10 x 10 grid, the inside is blended from
// them, and the grid becomes a face. Other engines are sent to Surf_EngineBestFitEdges. The sides
// must form a loop with flags as Surf_EdgeLoopFlags gives them.
bool Surf_EngineEdgeSurface(const EdgeCurvesInput* input)
{
    if (Kernel_Selected() != 0) return Surf_EngineBestFitEdges(input);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;
    constexpr int N = 10;
    // The first index runs along curve 0 and the second along curve 1, both from 0 to 9.
    double g[N][N][3];
    // Both the setting and the curve must be there, so a four-sided input with an empty slot 3 is
    // treated as a triangle.
    const bool four = input->fourSided != 0 && input->curve[3] != 0;
    // Side k of the grid from curve `slot`, run forward when `forward` says so.
    auto side = [&](int slot, bool forward, auto&& at) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(input->curve[slot], &c, &b)) return false;
        for (int k = 0; k < N; k++) {
            // Steps of 1/9 take in both ends of the curve; k = 3 gives 1/3, or 2/3 when the curve
            // is read backwards.
            const double t = static_cast<double>(k) / (N - 1);
            if (!Curve_EvalPoint(&c, &b, forward ? t : 1 - t, at(k))) return false;
        }
        return true;
    };
    const uint8_t* f = input->reversed;
    // The loop goes round the grid from (0, 0) to (9, 0) along curve 0, then to (9, 9) along curve
    // 1.
    if (!side(0, !f[0], [&](int k) { return g[k][0]; }) || !side(1, !f[1], [&](int k) { return g[N - 1][k]; }))
        return false;
    if (four) {
        // The loop comes back along these two sides, from (9, 9) to (0, 9) and on to (0, 0),
        // against the rising index. An unreversed curve is therefore read backwards, which is why
        // the test is the opposite of the one for sides 0 and 1.
        if (!side(2, f[2] != 0, [&](int k) { return g[k][N - 1]; }) ||
            !side(3, f[3] != 0, [&](int k) { return g[0][k]; }))
            return false;
    } else {
        // With three sides the third curve leads from the apex straight back to (0, 0), so it
        // fills the row that side 3 would fill.
        if (!side(2, f[2] != 0, [&](int k) { return g[0][k]; })) return false;
        // The missing side shrinks to a point: the whole last column takes the apex (9, 9), which
        // lets the same blend work for a triangle.
        for (int k = 0; k < N; k++) std::memcpy(g[k][N - 1], g[N - 1][N - 1], sizeof g[k][N - 1]);
    }
    // The inside blended from the four sides.
    for (int i = 1; i < N - 1; i++)
        for (int j = 1; j < N - 1; j++) {
            const double u = static_cast<double>(i) / (N - 1), v = static_cast<double>(j) / (N - 1);
            // A Coons blend: the sum of the two blends between opposite sides, less the bilinear
            // blend of the corners, which would otherwise count twice. With u = 0 the corner terms
            // cancel and just g[0][j] is left, so the inside runs smoothly into the sides.
            for (int k = 0; k < 3; k++)
                g[i][j][k] = (1 - v) * g[i][0][k] + v * g[i][N - 1][k] + (1 - u) * g[0][j][k] + u * g[N - 1][j][k] -
                             (1 - u) * (1 - v) * g[0][0][k] - (1 - u) * v * g[0][N - 1][k] -
                             u * (1 - v) * g[N - 1][0][k] - u * v * g[N - 1][N - 1][k];
        }
    const double scale = GeomScale();
    std::vector<double> points;
    // Appends one grid point in engine units; the order of the calls is the order the engine sees.
    auto put = [&](int i, int j) {
        for (int k = 0; k < 3; k++) points.push_back(g[i][j][k] / scale);
    };
    bool made = false;
    if (four) {
        // The second index runs fastest, giving 100 points in ten runs of ten.
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++) put(i, j);
        made = e->makeFaceFromPoints != nullptr && e->makeFaceFromPoints(points.data(), N, N);
    } else {
        // Rows of 10, 8, 6, 6 and 4 points towards the apex, then the apex.
        static const std::vector<std::pair<int, std::vector<int>>> ROWS = {{0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                                                           {2, {0, 1, 3, 4, 5, 6, 8, 9}},
                                                                           {4, {0, 2, 4, 5, 7, 9}},
                                                                           {6, {0, 2, 4, 5, 7, 9}},
                                                                           {8, {0, 3, 6, 9}},
                                                                           {9, {0}}};
        // The first number of an entry is the grid's second index, the list holds the first
        // indices. That makes 10 + 8 + 6 + 6 + 4 + 1 = 35 points, and the last column needs one
        // because all its points are the apex.
        for (const auto& [column, rows] : ROWS)
            for (int row : rows) put(row, column);
        made = e->makeTriangularFaceFromPoints != nullptr &&
               e->makeTriangularFaceFromPoints(points.data(), static_cast<int32_t>(points.size() / 3));
    }
    if (!made) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EDGE_FAILED);
        return false;
    }
    // The empty slot of a three-sided input is passed over.
    for (int i = 0; i < 4; i++)
        if (input->curve[i] != 0) Kernel_SetCurveLayer(input->curve[i], true);
    return true;
}

bool Surf_EngineCorners(const int32_t lines[4])
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->makeRuledFace == nullptr) return false;
    int32_t h1 = 0, h3 = 0;
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    CurveRecord c1, c3;
    BsplineRecord s1, s3;
    // The ranges reported by the conversion are not used further; the call below gives both lines
    // as 0 to 1.
    if (!Curve_ReadById(lines[0], &c1, &s1) || !Curve_ReadById(lines[2], &c3, &s3) ||
        !Kernel_CurveToBSpline(&c1, &s1, &a0, &a1, GeomScale(), &h1) ||
        !Kernel_CurveToBSpline(&c3, &s3, &b0, &b1, GeomScale(), &h3))
        return false;  // the lines stay
    // Lines 1 and 3 both run from the first side to the third: neither is reversed.
    const bool made = e->makeRuledFace(h1, h3, 0, 1, 0.0, 1.0, 0.0, 1.0);
    // The lines were drawn just for this face, so they go whether or not the engine made it.
    for (int i = 0; i < 4; i++)
        if (lines[i] != 0) Geom_DeleteCurveWithPoints(lines[i]);
    if (made) Display_Regenerate(0, true);
    return made;
}

// Makes a plane of the given width and height and reports a failure itself. No handle is asked
// for, in contrast to CornerPlane.
bool Surf_EnginePlane(const double o[3], const double normal[3], const double xAxis[3], double width, double height)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->makePlanarSurface == nullptr ||
        !e->makePlanarSurface(o, normal, xAxis, 0.0, nullptr, 1, width, height)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLANE_FAILED);
        return false;
    }
    return true;
}

// Makes the side of a cylinder or a cone, and leaves the message on failure to the caller. axis
// and x must be unit vectors, since the heights and radii are multiplied straight onto them.
bool Surf_EngineCylinder(const double base[3], const double axis[3], double height, const double x[3],
                         const SurfPrimitiveParams* p)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;
    double bottom[3], top[3];
    for (int k = 0; k < 3; k++) {
        // Points on the bottom and top circles in the same direction x. With radius 5, top radius
        // 3 and height 10 they lie at base + 5x and base + 10 axis + 3x, and the line between them
        // is the cone's slope.
        bottom[k] = base[k] + p->radius * x[k];
        top[k] = base[k] + height * axis[k] + p->topOuter * x[k];
    }
    if (std::fabs(p->radius - p->topOuter) >= SAME_RADIUS)
        return e->makeConicalFace != nullptr &&
               e->makeConicalFace(base, axis, height, bottom, top, p->radius, p->topOuter);
    // With equal radii the bottom point alone fixes the radius, so the top one is not passed.
    return e->makeCylindricalFace != nullptr && e->makeCylindricalFace(base, axis, height, bottom);
}

// The centre, directions and radius are passed on as given; a missing call and a refusal by the
// engine end in the same message.
bool Surf_EngineSphere(const double centre[3], const double polar[3], const double x[3], double radius)
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->makeSphericalSurface == nullptr || !e->makeSphericalSurface(centre, polar, x, radius)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SPHERE_FAILED);
        return false;
    }
    return true;
}

namespace {

// Entries of the best fit: each curve through the engine's B-spline conversion, range 0 to 1.
bool FitEntries(const int32_t* curves, int32_t count, int32_t loop, std::vector<TrimCurveEntry>* out)
{
    out->clear();
    for (int32_t i = 0; i < count; i++) {
        // Empty slots add no entry, so three-sided and four-sided inputs share this loop.
        if (curves[i] == 0) continue;
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(curves[i], &c, &b)) return false;
        TrimCurveEntry entry;
        std::memset(&entry, 0, sizeof entry);
        double t0 = 0, t1 = 0;
        // The range reported here is dropped in favour of 0 to 1.
        if (!Kernel_CurveToBSpline(&c, &b, &t0, &t1, GeomScale(), &entry.curve)) return false;
        entry.loop = loop;
        entry.start = 0.0;
        entry.end = 1.0;
        out->push_back(entry);
    }
    // With no curve at all there is nothing to fit, so that counts as a failure.
    return !out->empty();
}

// The bare engine plane of three corners: through the first line's start, its normal the cross
// product of the first line and the second line's end, its X axis along the first line.
bool CornerPlane(const int32_t lines[3], int32_t* plane)
{
    const SolidEngine* e = Kernel_Current();
    CurveRecord c1, c2;
    BsplineRecord s1, s2;
    double p0[3], p1[3], p2[3];
    // The second line runs from corner 1 to corner 2, so its parameter 1 gives the third corner.
    if (e == nullptr || e->makePlanarSurface == nullptr || !Curve_ReadById(lines[0], &c1, &s1) ||
        !Curve_ReadById(lines[1], &c2, &s2) || !Curve_EvalPoint(&c1, &s1, 0, p0) || !Curve_EvalPoint(&c1, &s1, 1, p1) ||
        !Curve_EvalPoint(&c2, &s2, 1, p2))
        return false;
    const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    // For corners (0, 0, 0), (4, 0, 0) and (0, 3, 0) this is (0, 0, 12), which becomes the unit
    // normal (0, 0, 1), with (1, 0, 0) as the X axis. The order of the corners decides which way
    // the normal points.
    double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    double x[3] = {a[0], a[1], a[2]};
    if (!SolidSheet_Unit(n) || !SolidSheet_Unit(x)) return false;  // corners in one line: no plane
    return e->makePlanarSurface(p0, n, x, 0.0, plane, 0, 0.0, 0.0);
}

// Each line as curves on the plane (loop 0, range 0 to 1), in line order.
bool PlaneEntries(int32_t plane, const int32_t lines[3], std::vector<TrimCurveEntry>* out)
{
    // The engine and its two calls used below are not tested here: Surf_UseEngine must have
    // accepted SURF_SHEET_TRIANGLE before this runs.
    const SolidEngine* e = Kernel_Current();
    out->clear();
    for (int i = 0; i < 3; i++) {
        CurveRecord c;
        BsplineRecord b;
        int32_t handle = 0, count = 0, on[SOLID_SP_CURVES_MAX] = {};
        double t0 = 0, t1 = 0;
        // The order matters: the conversion gives the handle, bCurveGetInterval replaces t0 and t1
        // with that handle's interval, and the curve is laid on the plane over just that interval.
        if (!Curve_ReadById(lines[i], &c, &b) || !Kernel_CurveToBSpline(&c, &b, &t0, &t1, GeomScale(), &handle) ||
            !e->bCurveGetInterval(handle, &t0, &t1) ||
            !e->makeSPCurveFrom3D(plane, handle, &count, on, t0, t1, FIT_TOLERANCE) || count < 1 ||
            count > SOLID_SP_CURVES_MAX)
            return false;
        // One line may come back as several curves on the plane. Each gets an entry of its own, in
        // order, so the boundary stays connected; start and loop keep the 0 from the clearing.
        for (int32_t k = 0; k < count; k++) {
            TrimCurveEntry entry;
            std::memset(&entry, 0, sizeof entry);
            entry.curve = on[k];
            entry.end = 1.0;
            out->push_back(entry);
        }
    }
    return true;
}

}  // namespace

// Fits a face to the edge curves within the tolerance. The direction flags are not used, and a
// failure returns false without a message.
bool Surf_EngineBestFitEdges(const EdgeCurvesInput* input)
{
    const SolidEngine* e = Kernel_Current();
    std::vector<TrimCurveEntry> entries;
    if (e == nullptr || e->makeBestFitFace == nullptr || !FitEntries(input->curve, 4, 1, &entries)) return false;
    if (!e->makeBestFitFace(entries.data(), static_cast<int32_t>(entries.size()), FIT_TOLERANCE, "Edge Surface"))
        return false;
    // The curves move to the construction layer only once the face exists.
    for (int i = 0; i < 4; i++)
        if (input->curve[i] != 0) Kernel_SetCurveLayer(input->curve[i], true);
    return true;
}

// Makes a flat face on the three lines that Surf_ApplyCorners draws, by trimming a plane with
// engine 0 and by a best fit with the others.
bool Surf_EngineTriangle(const int32_t lines[3])
{
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr) return false;
    std::vector<TrimCurveEntry> entries;
    bool made = false;
    if (Kernel_Selected() == 0) {
        // The first engine trims a bare plane through the corners along the lines laid on it.
        int32_t plane = 0;
        // Failing this early, for example with the corners in one line, returns before the message
        // and the deletion, so the lines stay in the model.
        if (!CornerPlane(lines, &plane) || !PlaneEntries(plane, lines, &entries)) return false;
        made = e->makeTrimmedFace != nullptr &&
               e->makeTrimmedFace(plane, entries.data(), static_cast<int32_t>(entries.size()), FIT_TOLERANCE,
                                  "Triangular Face");
    } else {
        if (e->makeBestFitFace == nullptr || !FitEntries(lines, 3, 0, &entries)) return false;
        made =
            e->makeBestFitFace(entries.data(), static_cast<int32_t>(entries.size()), FIT_TOLERANCE, "Triangular Face");
    }
    if (!made) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TRIANGLE_FAILED);
    // From here on the lines are used up: they are deleted even when the engine refused the face.
    for (int i = 0; i < 3; i++) Geom_DeleteCurveWithPoints(lines[i]);
    if (made) Display_Regenerate(0, true);
    return made;
}

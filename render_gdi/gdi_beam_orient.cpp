// Orientation arrows, curved beam arcs, element axes and beam sections on curves.
#include "render_gdi/gdi_beam_orient.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "views/view_geom_sampling.h"
#include "render_gdi/gdi_beam_section.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_geom_curves.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/sym_arrows.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Draws how line elements and beam-meshed curves are oriented: orientation and y-axis arrows,
// curved beam arcs, and cross sections at the ends. Three adapters are installed in the element
// drawing's decoration table and forward to the public functions here. An element's arc has to be
// drawn before its section, because s_arc carries the end tangents from one to the other. Curves
// go another way: Gdi_CurveBeamStations works out positions and local axes in model coordinates,
// and Gdi_DrawCurveBeamSection projects them and draws the section.
constexpr double RAD_TO_DEG = 57.29577951308232;

// The tangent references of the curved beam arc drawn last, for the sections at its ends.
struct ArcRefs {
    // Compared by address and never read through; null means that no arc is waiting for its
    // section.
    const ElementRecord* element = nullptr;
    double refA[3] = {0, 0, 0}, refB[3] = {0, 0, 0};
};
ArcRefs s_arc;

// An id of zero or less fails without a database read, so absent references can be passed straight
// in.
template <typename Record> bool ReadOrientRecord(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return id > 0 && Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

bool OrientNodeAt(int32_t id, double out[3])
{
    NodeRecord n;
    if (!ReadOrientRecord(DBT_NODE, id, &n)) return false;
    out[0] = n.x, out[1] = n.y, out[2] = n.z;
    return true;
}

void Sub(const double a[3], const double b[3], double out[3])
{
    for (int32_t k = 0; k < 3; k++) out[k] = a[k] - b[k];
}

void OrientCross(const double a[3], const double b[3], double out[3]) { Vec_Cross(a, b, &out[0], &out[1], &out[2]); }

double Len(const double v[3]) { return Vec_Length(v[0], v[1], v[2]); }

void OrientUnit(double v[3]) { Vec_Normalize(&v[0], &v[1], &v[2], true); }

// For these types Gdi_LineElementAxes ignores the record's orientation and makes up a reference
// direction.
bool WithoutOrientation(int32_t type)
{
    return type == ELEM_ROD || type == ELEM_TUBE || type == ELEM_LINK || type == ELEM_SPRING ||
           type == ELEM_DOF_SPRING || type == ELEM_PLOT_ONLY || type == ELEM_STIFFNESS_MATRIX;
}

void ArrowLook(const ViewDrawState* ds, int32_t item, uint32_t color, int32_t style, uint32_t* c, int32_t* s)
{
    *c = color, *s = style;
    // With item mode 0 the arrow keeps the element's own colour and style; any other mode takes
    // both from the view.
    if (Gdi_ItemMode(ds, item) != 0) {
        const uint16_t w = Gdi_ItemWord(ds, item);
        *c = Gdi_DeviceColor(ds, w);
        *s = Gdi_StyleOf(w);
    }
}

// A result that is not finite counts as a failure too, so callers never pass such a point on to
// drawing.
bool ProjectModel(const ViewDrawState* ds, const double p[3], double out[3])
{
    return View_ProjectEntity(ds, DBT_CSYS, 0, out, &p[0], &p[1], &p[2]) && std::isfinite(out[0]) &&
           std::isfinite(out[1]) && std::isfinite(out[2]);
}

// ---- element decorations

void SectionDecoration(ViewDrawState* ds, const ElementRecord* e, const double (*pts)[3], uint32_t color, int32_t style)
{
    const double line[2][3] = {{pts[0][0], pts[0][1], pts[0][2]}, {pts[1][0], pts[1][1], pts[1][2]}};
    // On a straight element each end refers to the opposite end, so both references point inwards
    // along the line.
    const double* refA = line[1];
    const double* refB = line[0];
    // After an arc, the references follow the tangents at its ends, so that the sections stand
    // square to the arc and not to the chord.
    if (s_arc.element == e) refA = s_arc.refA, refB = s_arc.refB;
    Gdi_DrawBeamSection(ds, e, line, line, refA, refB, nullptr, nullptr, color, style);
    // Used once and then cleared, since a later element may be held at the same address.
    s_arc.element = nullptr;
}

bool ArcDecoration(ViewDrawState* ds, const ElementRecord* e, const double (*pts)[3], uint32_t color, int32_t style)
{
    const double ends[2][3] = {{pts[0][0], pts[0][1], pts[0][2]}, {pts[1][0], pts[1][1], pts[1][2]}};
    double label[3];
    int32_t window[2];
    // Cleared first, so that a failed arc leaves the section with the straight references.
    s_arc.element = nullptr;
    if (!Gdi_DrawCurvedBeamArc(ds, e, ends, color, style, label, window, s_arc.refA, s_arc.refB)) return false;
    s_arc.element = e;
    return true;
}

bool OrientationDecoration(ViewDrawState* ds, const ElementRecord* e, const double a[3], const double b[3],
                           uint32_t color, int32_t style)
{
    // A copy is needed because Gdi_DrawElementOrientation writes the normalised vector back into
    // the record it is given.
    ElementRecord copy = *e;
    const double line[2][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
    return Gdi_DrawElementOrientation(ds, &copy, line, b, color, style);
}

}  // namespace

// Takes its points in view coordinates and turns them back into model coordinates, in which the
// arrows are built. On success outside the gap case below, e->orient holds the unit vector that
// was used.
bool Gdi_DrawElementOrientation(ViewDrawState* ds, ElementRecord* e, const double linePts[2][3],
                                const double farPoint[3], uint32_t color, int32_t style)
{
    uint32_t oc, yc;
    int32_t os, ys;
    ArrowLook(ds, GDI_ITEM_ELEM_SHAPE, color, style, &oc, &os);
    ArrowLook(ds, GDI_ITEM_ELEM_YAXIS, color, style, &yc, &ys);
    const bool showOrient = Gdi_ItemOn(ds, GDI_ITEM_ELEM_SHAPE), showY = Gdi_ItemOn(ds, GDI_ITEM_ELEM_YAXIS);
    const double percent = ds->view->other_vector_length;
    double end[3];
    double base[3], pa[3] = {linePts[0][0], linePts[0][1], linePts[0][2]};
    View_ViewToModel(ds, pa, &base[0], &base[1], &base[2]);
    if (e->elemType == ELEM_GAP) {
        PropertyRecord p;
        // A gap with this option takes its direction from the property's coordinate system,
        // starting from (0, 1, 0). That single arrow replaces both others and has the y-axis look
        // if that item is on.
        if (ReadOrientRecord(DBT_PROPERTY, e->property, &p) && p.optionA != 0) {
            double dir[3] = {0, 1, 0};
            Csys_VectorFromGlobal(p.csys, base, dir);
            return Sym_VectorArrow(ds, base, dir, false, percent, showY ? yc : oc, showY ? ys : os, 1, true, end);
        }
    }
    double v[3];
    // An orientation node wins over the stored vector, and the direction then runs from the first
    // node to it.
    if (e->orientNode > 0) {
        double o[3], n1[3];
        if (!OrientNodeAt(e->orientNode, o) || !OrientNodeAt(e->node[0], n1)) return false;
        Sub(o, n1, v);
    } else {
        std::memcpy(v, e->orient, sizeof v);
    }
    OrientUnit(v);
    std::memcpy(e->orient, v, sizeof v);
    if (showOrient && !Sym_VectorArrow(ds, base, v, false, percent, oc, os, 1, true, end)) return false;
    if (showY) {
        double pb[3] = {linePts[1][0], linePts[1][1], linePts[1][2]}, pf[3] = {farPoint[0], farPoint[1], farPoint[2]};
        double mb[3], mf[3], d1[3], d2[3], t[3], y[3];
        View_ViewToModel(ds, pb, &mb[0], &mb[1], &mb[2]);
        View_ViewToModel(ds, pf, &mf[0], &mf[1], &mf[2]);
        Sub(mb, base, d1);
        Sub(mf, base, d2);
        // The first product is normal to the plane of axis and orientation, and the second turns
        // back into that plane, square to the line towards the far point. With both lines along x
        // and v halfway between x and y, t points along z and y comes out as (0, 1, 0).
        OrientCross(d1, v, t);
        OrientCross(t, d2, y);
        OrientUnit(y);
        if (!Sym_VectorArrow(ds, base, y, false, percent, yc, ys, 1, true, end)) return false;
    }
    return true;
}

// Builds the arc from its chord, its radius and the side given by the orientation, all in view
// coordinates. The output points are written only once the checks have passed, so after false they
// must not be used.
bool Gdi_DrawCurvedBeamArc(ViewDrawState* ds, const ElementRecord* e, const double ends[2][3], uint32_t color,
                           int32_t style, double labelPoint[3], int32_t labelWindow[2], double refA[3], double refB[3])
{
    PropertyRecord p;
    if (!ReadOrientRecord(DBT_PROPERTY, e->property, &p)) return false;
    const double R = p.value[17];
    const double* A = ends[0];
    const double* B = ends[1];
    double k[3];
    Sub(B, A, k);
    const double L = Len(k);
    // No circle of radius R spans a chord longer than 2R. The comparisons are written negated so
    // that a NaN is refused as well.
    if (!(L > 1e-15) || !(2 * R >= L) || !std::isfinite(R)) return false;
    double P[3], Q[3];
    if (!View_ProjectEntity(ds, DBT_NODE, e->node[0], P, nullptr, nullptr, nullptr)) return false;
    if (e->orientNode > 0) {
        if (!View_ProjectEntity(ds, DBT_NODE, e->orientNode, Q, nullptr, nullptr, nullptr)) return false;
    } else {
        // Without an orientation node, a point is made by adding the stored vector to the first
        // node, because the projection takes points and not directions.
        double n1[3];
        if (!OrientNodeAt(e->node[0], n1)) return false;
        for (int32_t i = 0; i < 3; i++) n1[i] += e->orient[i];
        if (!ProjectModel(ds, n1, Q)) return false;
    }
    double qp[3], n[3];
    Sub(Q, P, qp);
    OrientCross(qp, k, n);
    if (!(Len(n) > 1e-15)) return false;  // an orientation along the chord gives no arc plane
    // Theta is half the arc's angle and phi the angle at A between chord and centre. A chord of 10
    // with radius 10 gives 30 and 60 degrees. The limit of 1.0 keeps rounding from pushing asin
    // out of its range.
    const double theta = std::asin(std::min(1.0, L / 2 / R)) * RAD_TO_DEG, phi = 90 - theta;
    double start[3], centre[3], M[3];
    // A point R along the chord, turned by phi about A, lands on the centre; A turned by theta
    // about that centre lands on the middle of the arc. Both turns use the same normal, so the
    // middle lies between A and B.
    for (int32_t i = 0; i < 3; i++) start[i] = A[i] + R * k[i] / L;
    Vec_RotateAboutAxis(phi, A, n, start, &centre[0], &centre[1], &centre[2]);
    Vec_RotateAboutAxis(theta, centre, n, A, &M[0], &M[1], &M[2]);
    // The order is centre, start, middle, end; the arc setup and the point evaluation below use
    // the same array.
    const double pos[4][3] = {
        {centre[0], centre[1], centre[2]}, {A[0], A[1], A[2]}, {M[0], M[1], M[2]}, {B[0], B[1], B[2]}};
    int32_t chords = 1;
    double angle = 0, radius = 0, axes[3][3] = {};
    Curve_ArcSetup(ds, CURVE_ARC, pos, &chords, &angle, &radius, axes);
    Gdi_DrawCurveArc(ds, pos, chords, angle, radius, axes, color, style, false);
    std::memcpy(labelPoint, M, sizeof M);
    View_ModelToScreen(ds, M[0], M[1], &labelWindow[0], &labelWindow[1]);
    double a1[3], b1[3], u[3], w[3];
    // Points just inside the two ends give the tangents there, both directed into the arc.
    Curve_ArcPointAtAngle(0.001, angle, radius, axes, pos, a1);
    Curve_ArcPointAtAngle(0.999, angle, radius, axes, pos, b1);
    Sub(a1, A, u);
    Sub(b1, B, w);
    OrientUnit(u);
    OrientUnit(w);
    // Placed one chord length away, the distance the references have on a straight element.
    for (int32_t i = 0; i < 3; i++) refA[i] = A[i] + L * u[i], refB[i] = B[i] + L * w[i];
    return true;
}

// Codes 2 to 4 and 7 to 9 give a global axis, 0 and 5 the local y, 1 and 6 the local z. In a
// deformed view X may be replaced by the undeformed axis, so the caller must not count on it
// staying as passed.
void Gdi_LineElementAxes(const ViewDrawState* ds, int32_t code, const ElementRecord* e, double X[3], double out[3])
{
    double V[3] = {e->orient[0], e->orient[1], e->orient[2]};
    const bool global = (code >= 2 && code <= 4) || (code >= 7 && code <= 9);
    if (global) {
        out[0] = out[1] = out[2] = 0;
        // Maps both groups onto 0 to 2: codes 3 and 8 both give index 1, the global y.
        out[(code - 2) % 5] = 1;
    } else if (code >= 0 && code <= 9) {
        const bool deformed = Gdi_Deformed(ds);
        // The orientation belongs to the undeformed element, so the axes are found there first,
        // and the deformed direction is kept for the turn at the end.
        double Xd[3] = {X[0], X[1], X[2]};
        if (deformed) {
            double n2[3], n1[3];
            // The undeformed axis needs both nodes; with either missing the given axis stays.
            if (OrientNodeAt(e->node[1], n2) && OrientNodeAt(e->node[0], n1)) Sub(n2, n1, X);
        }
        if (WithoutOrientation(e->elemType)) {
            out[0] = out[1] = out[2] = 0;
            double ref[3] = {0, 0, 1};
            // The reference is global z, or global x when the element itself runs along z and the
            // cross product would vanish.
            if (std::fabs(X[0]) < 1e-8 && std::fabs(X[1]) < 1e-8) ref[0] = 1, ref[2] = 0;
            OrientCross(ref, X, V);
            OrientUnit(V);
            // An element without length has no side direction, and the result stays zero.
            if (Len(V) < 1e-8) return;
        } else if (e->orientNode > 0) {
            double o[3], n1[3];
            if (!OrientNodeAt(e->orientNode, o) || !OrientNodeAt(e->node[0], n1)) return;
            Sub(o, n1, V);
        }
        OrientCross(X, V, out);
        if (code == 0 || code == 5) {
            double y[3];
            // The product before gave the local z; crossing it with X gives the y that lies in the
            // plane of X and V.
            OrientCross(out, X, y);
            std::memcpy(out, y, sizeof y);
        }
        if (deformed) {
            double axis[3];
            // Turns the result by the rotation that takes the undeformed axis to the deformed one.
            // Parallel axes give a zero product and need no turn.
            OrientCross(X, Xd, axis);
            const double zero[3] = {0, 0, 0};
            const double turned[3] = {out[0], out[1], out[2]};
            if (Len(axis) > 1e-15)
                Vec_RotateAboutAxis(Vec_AngleBetween(X, Xd), zero, axis, turned, &out[0], &out[1], &out[2]);
        }
    }
    OrientUnit(out);
}

// Returns -1 without a readable property, 0 when the curve cannot be evaluated, and 1 when the
// stations are filled. All positions are in model coordinates. The order matters: the first two
// offset modes move the points before the axes are built, the third needs the finished axes.
int32_t Gdi_CurveBeamStations(const CurveRecord* c, const BsplineRecord* b, GdiCurveStations* out)
{
    PropertyRecord& p = out->property;
    if (!ReadOrientRecord(DBT_PROPERTY, c->meshProperty, &p)) return -1;
    double* A = out->line[0];
    double* B = out->line[1];
    double* A2 = out->dir[0];
    double* B2 = out->dir[1];
    // Sections stand at 0.1 and 0.9 of the curve, and a second point 0.001 further in at each
    // gives the tangent.
    if (!Curve_EvalPoint(c, b, 0.1, A) || !Curve_EvalPoint(c, b, 0.9, B) || !Curve_EvalPoint(c, b, 0.101, A2) ||
        !Curve_EvalPoint(c, b, 0.899, B2))
        return 0;
    const int32_t type = p.propType;
    const bool beamLike = type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM;
    // The low two bits hold two choices: 2 and 3 reverse the direction, 1 and 3 read meshOrient as
    // a point and not as a vector. A stored 6 counts as 2.
    const int32_t omode = c->orientMode & 3;
    out->reversed = omode >= 2;
    if (beamLike && c->offsetMode == 0) {
        // Station and tangent point move by the same amount, so the tangent keeps its direction.
        for (int32_t i = 0; i < 3; i++) {
            A[i] += c->meshOffsetA[i], A2[i] += c->meshOffsetA[i];
            B[i] += c->meshOffsetB[i], B2[i] += c->meshOffsetB[i];
        }
    } else if (beamLike && c->offsetMode == 1) {
        // The points move away from the point in meshOffsetA by this distance: with r 2, a station
        // 10 away ends up 12 away. Each point has its own direction, so the tangents follow the
        // shifted curve.
        const double r = c->meshOffsetB[0];
        for (double* q : {A, A2, B, B2}) {
            double d[3];
            Sub(q, c->meshOffsetA, d);
            OrientUnit(d);
            for (int32_t i = 0; i < 3; i++) q[i] += r * d[i];
        }
    }
    double tA[3], tB[3];
    Sub(A2, A, tA);
    // Subtracted the other way round than at A, because B2 lies before B; both tangents then run
    // with the curve.
    Sub(B, B2, tB);
    OrientUnit(tA);
    OrientUnit(tB);
    if (omode >= 2)
        for (int32_t i = 0; i < 3; i++) tA[i] = -tA[i], tB[i] = -tB[i];
    double oA[3], oB[3];
    const bool oriented = beamLike || type == ELEM_GAP || type == ELEM_CURVED_TUBE;
    if (oriented) {
        if (omode == 0 || omode == 2) {
            std::memcpy(oA, c->meshOrient, sizeof oA);
            std::memcpy(oB, c->meshOrient, sizeof oB);
        } else {
            // An orientation point gives each station its own direction, while a vector serves
            // both alike.
            Sub(c->meshOrient, A, oA);
            Sub(c->meshOrient, B, oB);
        }
    } else {
        const double gy[3] = {0, 1, 0}, gz[3] = {0, 0, 1};
        // Other types get global y as reference, or global z once the tangent is within about 26
        // degrees of y, where y would give a poor cross product.
        std::memcpy(oA, std::fabs(tA[1]) > 0.9 ? gz : gy, sizeof oA);
        std::memcpy(oB, std::fabs(tB[1]) > 0.9 ? gz : gy, sizeof oB);
    }
    double *yA = out->y[0], *zA = out->z[0], *yB = out->y[1], *zB = out->z[1];
    // Builds axes square to each other: z from tangent and orientation, then y from z and tangent.
    // An orientation that leans along the curve therefore still gives a y at right angles to it.
    OrientCross(tA, oA, zA);
    OrientUnit(zA);
    OrientCross(zA, tA, yA);
    OrientUnit(yA);
    OrientCross(tB, oB, zB);
    OrientUnit(zB);
    OrientCross(zB, tB, yB);
    OrientUnit(yB);
    if (beamLike && c->offsetMode == 2) {
        // The curve keeps no local offsets of its own: the property's apply.
        for (int32_t i = 0; i < 3; i++) {
            const double dA = -p.value[52] * yA[i] - p.value[53] * zA[i];
            const double dB = -p.value[52] * yB[i] - p.value[53] * zB[i];
            // The tangent points move along, so that the references keep their direction from the
            // stations.
            A[i] += dA, A2[i] += dA, B[i] += dB, B2[i] += dB;
        }
    }
    // Copied after the offsets, so that an unshifted section sits on the final line.
    std::memcpy(out->section, out->line, sizeof out->section);
    const double* v = p.value;
    // Limited to ELEM_BEAM because the slots mean other things elsewhere: Gdi_DrawCurvedBeamArc
    // reads value 17 as the arc's radius.
    out->shifted = type == ELEM_BEAM && (v[16] != 0 || v[17] != 0 || v[36] != 0 || v[37] != 0);
    if (out->shifted)
        for (int32_t i = 0; i < 3; i++) {
            out->section[0][i] = A[i] + v[16] * yA[i] + v[17] * zA[i];
            out->section[1][i] = B[i] + v[36] * yB[i] + v[37] * zB[i];
        }
    return 1;
}

// False means that the property could not be read. A curve that cannot be evaluated or projected
// gives true with nothing drawn.
bool Gdi_DrawCurveBeamSection(ViewDrawState* ds, const CurveRecord* c, const BsplineRecord* b, uint32_t color,
                              int32_t style)
{
    GdiCurveStations st;
    const int32_t got = Gdi_CurveBeamStations(c, b, &st);
    if (got <= 0) return got == 0;
    const double *A = st.line[0], *B = st.line[1], *A2 = st.dir[0], *B2 = st.dir[1];
    double pA[3], pB[3], pA2[3], pB2[3], tipA[3], tipB[3], yAp[3], yBp[3];
    double ay[3], by[3];
    // The y axis is projected as the tip of a unit arrow, and subtracting the projected station
    // later leaves its direction in the view.
    for (int32_t i = 0; i < 3; i++) ay[i] = A[i] + st.y[0][i], by[i] = B[i] + st.y[1][i];
    if (!ProjectModel(ds, A, pA) || !ProjectModel(ds, B, pB) || !ProjectModel(ds, A2, pA2) ||
        !ProjectModel(ds, B2, pB2) || !ProjectModel(ds, ay, tipA) || !ProjectModel(ds, by, tipB))
        return true;
    Sub(tipA, pA, yAp);
    Sub(tipB, pB, yBp);
    const double line[2][3] = {{pA[0], pA[1], pA[2]}, {pB[0], pB[1], pB[2]}};
    double sect[2][3];
    std::memcpy(sect, line, sizeof sect);
    if (st.shifted && (!ProjectModel(ds, st.section[0], sect[0]) || !ProjectModel(ds, st.section[1], sect[1])))
        return true;
    // Mirrors the reference points about their stations for a reversed beam: a station at 10 with
    // its reference at 10.1 gets one at 9.9.
    if (st.reversed)
        for (int32_t i = 0; i < 3; i++) pA2[i] = 2 * line[0][i] - pA2[i], pB2[i] = 2 * line[1][i] - pB2[i];
    // The section drawing expects an element, so a temporary one carries the property and the
    // type, with all else zero.
    ElementRecord e;
    std::memset(&e, 0, sizeof e);
    e.property = c->meshProperty;
    e.elemType = st.property.propType;
    Gdi_DrawBeamSection(ds, &e, sect, line, pA2, pB2, yAp, yBp, color, style);
    return true;
}

void Gdi_InstallBeamDecorations()
{
    // Starts from the table in force and puts it back changed, so that entries set elsewhere are
    // kept.
    GdiElementDecorations d = Gdi_ElementDecorations();
    d.beamSection = SectionDecoration;
    d.curvedBeamArc = ArcDecoration;
    d.orientation = OrientationDecoration;
    Gdi_SetElementDecorations(d);
}

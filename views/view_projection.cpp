// View projection and window mapping.
#include "views/view_projection.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "geometry/surf_definition.h"
#include "platform/win/win.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "core/link_anchor.h"

namespace {

// Maps between model coordinates, rotated view coordinates and window pixels. View_SetupProjection
// must run first: it fills the draw state with the matrix, scales, offsets and depth range that
// the conversions in both directions read. Entity projection adds deformation, rotation and
// perspective in that order, while picking goes back from a pixel to the workplane and may snap.
// The workplane, nearest-entity search and GL deformation come from hooks held in a file-wide
// state. Separate helpers place text blocks and find the free area beside them, and a static
// object registers the projection for surface points.
constexpr int32_t DBT_NODE_DEFORMATION = 82;

// Image of a stored node deformation record. It is read as raw bytes with its own size, so field
// order and the 16 byte total must match the database. Only the three displacement components are
// used here.
struct NodeDeformation {
    int32_t word;
    float d[3];
};
static_assert(sizeof(NodeDeformation) == 16);

// The hooks are optional: each use tests its pointer for null and does without it.
struct ProjectionState {
    ViewProjectionHooks hooks;
};
ProjectionState s_proj;

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Rotation and perspective taper shared by projection and View_RotatePoint.
void Rotate(const double p[3], const double m[9], double out[3])
{
    // The rows of m are the view axes. The second component is negated so that it grows downwards
    // like window rows; View_ViewToModel has to undo the same sign.
    out[0] = Dot(m, p);
    out[1] = -Dot(m + 3, p);
    out[2] = Dot(m + 6, p);
}

// Perspective factor: 1 at nearDepth, falling linearly to 0 at vanishDepth. With near 10 and
// vanish -10, a depth of 0 gives 0.5. The two depths must differ.
double Taper(const ViewDrawState* ds, double w) { return (w - ds->vanishDepth) / (ds->nearDepth - ds->vanishDepth); }

bool Perspective(const ViewDrawState* ds)
{
    return ds->view != nullptr && ds->view->item_draw[VIEW_ITEM_PERSPECTIVE] != 0;
}

// Rectangles that merely share an edge do not overlap.
bool Overlaps(const RECT& a, const RECT& o)
{
    return !(o.left >= a.right || o.right <= a.left || o.top >= a.bottom || o.bottom <= a.top);
}

// Empty and inverted rectangles count as 0, which View_FreeAreaBeside relies on to discard strips.
// The product is formed in 64 bits so that large sides cannot overflow it.
int64_t Area(const RECT& r)
{
    const int64_t w = r.right - r.left, h = r.bottom - r.top;
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

void View_SetProjectionHooks(const ViewProjectionHooks& hooks) { s_proj.hooks = hooks; }
// Drops the hooks too, so workplane queries return the defaults and nearest-entity snapping does
// nothing until hooks are set again.
void View_ProjectionReset() { s_proj = ProjectionState{}; }

void View_GetWorkplane(ViewWorkplane* wp)
{
    *wp = ViewWorkplane{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, VIEW_SNAP_SCREEN, 1.0, 1.0, {0, 12, 0, 12}, 1, 1, 1, 1.0, 4,
                        0,         1,         0};
    // The defaults are in place before the hook runs, so a hook may fill in just the fields it
    // knows.
    if (s_proj.hooks.workplane != nullptr) s_proj.hooks.workplane(wp);
}

// Builds the row-major product Rx * Ry * Rz from angles in degrees, so a point turns about Z
// first, then Y, then X. With only Z at 90, model X maps to (0, 1, 0), which Rotate turns into -1,
// upwards on the screen. The result is a pure rotation, and View_ViewToModel depends on that when
// it uses the transpose as the inverse.
void View_BuildMatrix(const double angles[3], double m[9])
{
    const double a = angles[0] * VEC_DEG_TO_RAD, b = angles[1] * VEC_DEG_TO_RAD, c = angles[2] * VEC_DEG_TO_RAD;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                 sc = std::sin(c);
    const double rx[9] = {1, 0, 0, 0, ca, -sa, 0, sa, ca};
    const double ry[9] = {cb, 0, sb, 0, 1, 0, -sb, 0, cb};
    const double rz[9] = {cc, -sc, 0, sc, cc, 0, 0, 0, 1};
    double t[9];
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
            t[3 * i + j] = rx[3 * i] * ry[j] + rx[3 * i + 1] * ry[3 + j] + rx[3 * i + 2] * ry[6 + j];
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
            m[3 * i + j] = t[3 * i] * rz[j] + t[3 * i + 1] * rz[3 + j] + t[3 * i + 2] * rz[6 + j];
}

void View_SetupProjection(ViewDrawState* ds, const ViewRecord* view, int32_t left, int32_t top, int32_t right,
                          int32_t bottom)
{
    // Only the pointer is kept, so the view record must outlive the use of this draw state.
    ds->view = view;
    ds->winLeft = left;
    ds->winTop = top;
    ds->winRight = right;
    ds->winBottom = bottom;
    // Right and bottom are inclusive: 0 to 799 is 800 pixels wide, with its centre at 400.
    ds->winWidth = right - left + 1;
    ds->winHeight = bottom - top + 1;
    ds->winShort = ds->winWidth < ds->winHeight ? ds->winWidth : ds->winHeight;
    ds->pixCenterX = left + ds->winWidth / 2;
    ds->pixCenterY = top + ds->winHeight / 2;
    // Zero means not yet set, here and for the aspect below; a value set by the caller is kept.
    if (ds->frameFactor == 0.0) ds->frameFactor = 1.0;
    View_BuildMatrix(view->rotation, ds->matrix);
    // Without a model header a unit cube around the origin stands in for the extents, so the
    // diagonal stays above zero.
    double box[6] = {-0.5, 0.5, -0.5, 0.5, -0.5, 0.5};
    if (const ModelHeader* h = Db_Header()) std::memcpy(box, h->extents, sizeof box);
    const double dx = box[1] - box[0], dy = box[3] - box[2], dz = box[5] - box[4];
    ds->modelDiagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The negated test also catches a NaN, which a plain comparison with zero would let through to
    // the division below.
    if (!(ds->modelDiagonal > 0.0)) ds->modelDiagonal = 1.0;
    if (ds->aspect == 0.0) ds->aspect = 1.0;
    // At scale 1 the model diagonal spans the shorter window side: 600 pixels and a diagonal of
    // 300 give 2 pixels per unit.
    ds->xScale = ds->winShort * view->scale / ds->modelDiagonal;
    ds->yScale = ds->xScale * ds->aspect;
    // Needs the matrix built above, since the centre is kept in rotated view coordinates.
    Rotate(view->center, ds->matrix, ds->center);
    for (int32_t k = 0; k < 3; k++) {
        // Starting from inverted limits lets the first corner set both ends of each range.
        ds->modelBox[2 * k] = DBL_MAX;
        ds->modelBox[2 * k + 1] = -DBL_MAX;
    }
    for (int32_t c = 0; c < 8; c++) {
        // The bits of c choose the maximum for X, Y and Z: c = 5 is the corner with maximum X,
        // minimum Y and maximum Z.
        const double p[3] = {box[c & 1], box[2 + ((c >> 1) & 1)], box[4 + ((c >> 2) & 1)]};
        double q[3];
        Rotate(p, ds->matrix, q);
        for (int32_t k = 0; k < 3; k++) {
            if (q[k] < ds->modelBox[2 * k]) ds->modelBox[2 * k] = q[k];
            if (q[k] > ds->modelBox[2 * k + 1]) ds->modelBox[2 * k + 1] = q[k];
        }
    }
    ds->nearDepth = ds->modelBox[5];
    // The vanishing depth lies behind the box by perspective_distance times its depth. For depths
    // 0 to 10 and a distance of 2 it is -20, so the far face is drawn at 20/30 of the near face's
    // size.
    ds->vanishDepth = ds->modelBox[4] - view->perspective_distance * (ds->modelBox[5] - ds->modelBox[4]);
    // These offsets make the view centre land exactly on the centre pixel.
    ds->pixOffsetX = ds->pixCenterX - ds->center[0] * ds->xScale;
    ds->pixOffsetY = ds->pixCenterY - ds->center[1] * ds->yScale;
}

bool View_ProjectEntity(const ViewDrawState* ds, int32_t type, int32_t id, double out[3], const double* x,
                        const double* y, const double* z)
{
    // Stays at the origin when no coordinates are given and the ID is not positive, or when the
    // record cannot be read. The projection then still runs and returns true.
    double p[3] = {0, 0, 0};
    // Coordinates count as given only when all three pointers are set; they then replace the
    // database read.
    const bool given = x != nullptr && y != nullptr && z != nullptr;
    if (id > 0 && !given) {
        if (type == DBT_POINT) {
            PointRecord r;
            int32_t key = id;
            if (Db_Read(key, &r)) {
                p[0] = r.x;
                p[1] = r.y;
                p[2] = r.z;
            }
        } else if (type == DBT_NODE) {
            NodeRecord r;
            int32_t key = id;
            if (Db_Read(key, &r)) {
                p[0] = r.x;
                p[1] = r.y;
                p[2] = r.z;
            }
        } else {
            return false;
        }
    } else if (given) {
        p[0] = *x;
        p[1] = *y;
        p[2] = *z;
    }
    const ViewRecord* v = ds->view;
    // Deformation is limited to nodes with a non-zero ID. A negative ID skips the read above but
    // still selects the deformation of its absolute value, for callers that pass coordinates. It
    // is added before the rotation because displacements are in model axes.
    if (type == DBT_NODE && id != 0 && v != nullptr &&
        (v->deform_style == DEFORM_STYLE_DEFORM ||
         ((v->deform_style == DEFORM_STYLE_ANIMATE || v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET) &&
          v->skip_deformation == 0)))
        View_DeformedPosition(ds, id < 0 ? -id : id, &p[0], &p[1], &p[2]);
    Rotate(p, ds->matrix, out);
    if (Perspective(ds)) {
        const double t = Taper(ds, out[2]);
        // The stereo shift moves the point that the horizontal taper converges on. At the near
        // depth the factor is 1 and the shift cancels out. With centre 0, shift 2, u = 4 and a
        // factor of 0.5 the result is (4 + 2) * 0.5 - 2 = 1.
        out[0] = (out[0] + ds->stereoShift - ds->center[0]) * t + ds->center[0] - ds->stereoShift;
        out[1] = (out[1] - ds->center[1]) * t + ds->center[1];
    }
    return true;
}

void View_ModelToScreen(const ViewDrawState* ds, double u, double v, int32_t* x, int32_t* y)
{
    *x = Vec_RoundToShort(u * ds->xScale + ds->pixOffsetX);
    *y = Vec_RoundToShort(v * ds->yScale + ds->pixOffsetY);
}

// Inverts View_ModelToScreen up to pixel rounding. The result is in rotated view coordinates and
// still includes perspective, which only View_ViewToModel can remove because that takes a depth.
// Both scales must be non-zero.
void View_ScreenToModel(const ViewDrawState* ds, int32_t x, int32_t y, double* u, double* v)
{
    *u = (x - ds->pixCenterX) / ds->xScale + ds->center[0];
    *v = (y - ds->pixCenterY) / ds->yScale + ds->center[1];
}

// Works without a draw state. The four trailing pointers are read only with perspective on, so
// callers may pass null for them otherwise.
void View_RotatePoint(double x, double y, double z, double out[3], const double m[9], bool perspective,
                      const double* nearDepth, const double* vanishDepth, const double* centerU, const double* centerV)
{
    const double p[3] = {x, y, z};
    Rotate(p, m, out);
    if (perspective) {
        const double t = (out[2] - *vanishDepth) / (*nearDepth - *vanishDepth);
        out[0] = (out[0] - *centerU) * t + *centerU;
        out[1] = (out[1] - *centerV) * t + *centerV;
    }
}

// Removes the perspective, then multiplies by the transposed matrix. The perspective step
// overwrites p, so a caller that still needs the view coordinates must keep its own copy.
void View_ViewToModel(const ViewDrawState* ds, double p[3], double* x, double* y, double* z)
{
    if (Perspective(ds)) {
        const double t = Taper(ds, p[2]);
        p[0] = (p[0] - ds->center[0]) / t + ds->center[0];
        p[1] = (p[1] - ds->center[1]) / t + ds->center[1];
    }
    const double* m = ds->matrix;
    // The minus undoes the downward Y of Rotate.
    const double u = p[0], v = -p[1], w = p[2];
    *x = m[0] * u + m[3] * v + m[6] * w;
    *y = m[1] * u + m[4] * v + m[7] * w;
    *z = m[2] * u + m[5] * v + m[8] * w;
}

// Turns a pixel into a model point: a line along the view depth is cut with the workplane, the hit
// is taken back to model axes and then optionally snapped. pickedId stays 0 unless point or node
// snapping finds something.
void View_ScreenToModel3D(const ViewDrawState* ds, bool snap, int32_t wx, int32_t wy, int32_t csys, double* x,
                          double* y, double* z, int32_t* pickedId)
{
    *pickedId = 0;
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    double o[3], n[3];
    View_RotatePoint(wp.origin[0], wp.origin[1], wp.origin[2], o, ds->matrix, false, nullptr, nullptr, nullptr,
                     nullptr);
    // The normal is rotated as a second point and the rotated origin subtracted, which leaves a
    // direction in view coordinates.
    View_RotatePoint(wp.origin[0] + wp.normal[0], wp.origin[1] + wp.normal[1], wp.origin[2] + wp.normal[2], n,
                     ds->matrix, false, nullptr, nullptr, nullptr, nullptr);
    for (int32_t k = 0; k < 3; k++) n[k] -= o[k];
    double line[3] = {0, 0, 0};
    View_ScreenToModel(ds, wx, wy, &line[0], &line[1]);
    const double dir[3] = {0, 0, 1};
    double hit[3];
    if (!Vec_IntersectLinePlane(line, dir, o, n, &hit[0], &hit[1], &hit[2])) {
        // Workplane seen edge-on: the plane through its origin facing the viewer.
        const double* r2 = ds->matrix + 6;
        // The third matrix row is the depth axis in model coordinates, so after rotation this
        // normal points straight along the view line.
        View_RotatePoint(wp.origin[0] + r2[0], wp.origin[1] + r2[1], wp.origin[2] + r2[2], n, ds->matrix, false,
                         nullptr, nullptr, nullptr, nullptr);
        for (int32_t k = 0; k < 3; k++) n[k] -= o[k];
        if (!Vec_IntersectLinePlane(line, dir, o, n, &hit[0], &hit[1], &hit[2])) {
            // Last resort: the cursor position at the depth of the workplane origin.
            hit[0] = line[0];
            hit[1] = line[1];
            hit[2] = o[2];
        }
    }
    View_ViewToModel(ds, hit, x, y, z);
    // Snapping works on global coordinates, so it has to come before the conversion to csys at the
    // end.
    if (snap) {
        if (wp.snapMode == VIEW_SNAP_GRID) {
            View_SnapToGrid(x, y, z, false);
        } else if ((wp.snapMode == VIEW_SNAP_POINT || wp.snapMode == VIEW_SNAP_NODE) &&
                   s_proj.hooks.findNearest != nullptr) {
            // The search gets the cursor position from line, not from hit, which View_ViewToModel
            // may have changed.
            const int32_t type = wp.snapMode == VIEW_SNAP_POINT ? DBT_POINT : DBT_NODE;
            *pickedId = s_proj.hooks.findNearest(ds, type, line[0], line[1]);
            int32_t key = *pickedId;
            if (type == DBT_POINT) {
                PointRecord r;
                // When nothing was found or the read fails, x, y and z keep the workplane hit.
                if (key > 0 && Db_ReadBytes(type, key, &r, DB_ALL_RECORD)) {
                    *x = r.x;
                    *y = r.y;
                    *z = r.z;
                }
            } else {
                NodeRecord r;
                if (key > 0 && Db_ReadBytes(type, key, &r, DB_ALL_RECORD)) {
                    *x = r.x;
                    *y = r.y;
                    *z = r.z;
                }
            }
        }
    }
    // With csys 0 the result stays in global coordinates.
    if (csys > 0) Csys_PointFromGlobal(csys, x, y, z);
}

// Moves a point to the nearest grid crossing of the workplane. Any distance along the normal is
// dropped, so the result lies in the plane. With force it snaps even when another snap mode is
// active; both spacings must be non-zero.
void View_SnapToGrid(double* x, double* y, double* z, bool force)
{
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    if (wp.snapMode != VIEW_SNAP_GRID && !force) return;
    double xa[3] = {wp.xAxis[0], wp.xAxis[1], wp.xAxis[2]};
    Vec_Unit(&xa[0], &xa[1], &xa[2]);
    double ya[3];
    // The direction of ya does not matter to the grid lines, because the offset is measured and
    // rebuilt along the same axis.
    Vec_Cross(xa, wp.normal, &ya[0], &ya[1], &ya[2]);
    Vec_Unit(&ya[0], &ya[1], &ya[2]);
    const double d[3] = {*x - wp.origin[0], *y - wp.origin[1], *z - wp.origin[2]};
    // With a spacing of 0.5 an offset of 1.3 becomes 2.6 steps, rounds to 3 and gives 1.5.
    const double a = Vec_RoundReal(Dot(d, xa) / wp.xSpacing) * wp.xSpacing;
    const double b = Vec_RoundReal(Dot(d, ya) / wp.ySpacing) * wp.ySpacing;
    *x = wp.origin[0] + a * xa[0] + b * ya[0];
    *y = wp.origin[1] + a * xa[1] + b * ya[1];
    *z = wp.origin[2] + a * xa[2] + b * ya[2];
}

void View_DeformedPosition(const ViewDrawState* ds, int32_t nodeId, double* x, double* y, double* z)
{
    const double dmax = ds->deformVector.absMax;
    // Without a positive maximum there is nothing to scale by, and the point stays where it is.
    if (!(dmax > 0.0) || ds->view == nullptr) return;
    const ViewRecord* v = ds->view;
    // With the item on, the largest displacement is drawn deformLength long: a maximum of 0.02 and
    // a length of 5 give 250, so 0.01 moves a node by 2.5. Otherwise the view's absolute scale
    // applies. frameFactor multiplies both.
    const double factor = v->item_draw[VIEW_ITEM_DEFORMED_STYLE] != 0 ? ds->frameFactor * ds->deformLength / dmax
                                                                      : v->deform_absolute_scale * ds->frameFactor;
    NodeDeformation rec;
    int32_t key = nodeId;
    float d[3];
    // The record stored for this view comes first; the GL hook is asked only when there is none
    // and a render mode is on. If neither has data the node stays undeformed.
    if (Db_ReadBytes(DBT_NODE_DEFORMATION, key, &rec, static_cast<int32_t>(sizeof rec), ds->viewId)) {
        std::memcpy(d, rec.d, sizeof d);
    } else if (v->render_mode != 0 && s_proj.hooks.glDeformation != nullptr && s_proj.hooks.glDeformation(nodeId, d)) {
    } else {
        return;
    }
    *x += factor * d[0];
    *y += factor * d[1];
    *z += factor * d[2];
}

void View_PercentToClient(HWND window, double xPercent, double yPercent, int32_t* x, int32_t* y)
{
    // x and y are left untouched for an invalid window, so callers should set them beforehand.
    if (!Win_IsWindow(window)) return;
    RECT r;
    Win_GetClientRect(window, &r);
    *x = r.left + static_cast<int32_t>(std::trunc(std::abs(r.right - r.left) * xPercent / 100.0));
    *y = r.top + static_cast<int32_t>(std::trunc(std::abs(r.bottom - r.top) * yPercent / 100.0));
}

double View_XyAxisValue(const ViewDrawState* ds, int32_t plotType, double value, bool xAxis)
{
    // The view's own axes style, when there is a view, overrides the plotType argument.
    if (ds != nullptr && ds->view != nullptr) plotType = ds->view->item_label_mode[VIEW_ITEM_XY_AXES_STYLE];
    // Type 1 has a logarithmic Y axis, 3 a logarithmic X axis and 2 both. On such an axis the
    // value is an exponent, so 2 comes back as 100.
    const bool log = xAxis ? (plotType == 2 || plotType == 3) : (plotType == 1 || plotType == 2);
    return log ? std::pow(10.0, value) : value;
}

// Sets only the edges that follow from the anchor x, y and the block size. The other edges keep
// the caller's values, so r must arrive filled: code 0 leaves left and top alone, code 7 right and
// bottom. An unknown code changes nothing.
void View_PlaceBlockRect(RECT* r, int32_t code, int32_t x, int32_t y, int32_t w, int32_t h)
{
    switch (code) {
    case 0:
        r->right = x + w;
        r->bottom = y + h;
        break;
    case 1:
        // Halving is done in integers, so an odd width loses a pixel: 101 gives a rectangle 100
        // wide.
        r->left = x - w / 2;
        r->right = x + w / 2;
        r->bottom = y + h;
        break;
    case 2:
        r->left = x - w;
        r->bottom = y + h;
        break;
    case 3:
        r->top = y;
        r->right = x + w;
        r->bottom = y + h;
        break;
    case 4:
        r->left = x - w;
        r->top = y;
        r->bottom = y + h;
        break;
    case 5:
        r->top = y;
        r->right = x + w;
        break;
    case 6:
        r->left = x - w / 2;
        r->top = y;
        r->right = x + w / 2;
        break;
    case 7:
        r->left = x - w;
        r->top = y;
        break;
    default: break;
    }
}

void View_RemainingRect(RECT* area, RECT block)
{
    const RECT copy = *area;
    *area = View_FreeAreaBeside(copy, block);
}

// Cuts a into the full strips left of, right of, above and below o and returns the largest. For a
// 100 by 100 area with a block 30 wide and 20 high in the top left corner, the right strip has
// 7000 and the lower one 8000, so the lower one wins.
RECT View_FreeAreaBeside(RECT a, RECT o)
{
    if (!Overlaps(a, o)) return a;
    RECT c[4] = {a, a, a, a};
    // Where o leaves no room on a side, the strip collapses to zero width or height and is skipped
    // below.
    c[0].right = (a.left < o.left && o.left < a.right) ? o.left : a.left;
    c[1].left = (a.left < o.right && o.right < a.right) ? o.right : a.right;
    c[2].bottom = (a.top < o.top && o.top < a.bottom) ? o.top : a.top;
    c[3].top = (a.top < o.bottom && o.bottom < a.bottom) ? o.bottom : a.bottom;
    for (int32_t i = 0; i < 4; i++) {
        const int64_t ai = Area(c[i]);
        if (ai <= 0) continue;
        bool best = true;
        for (int32_t j = 0; j < 4; j++)
            if (Area(c[j]) > ai) best = false;
        if (best) return c[i];
    }
    // Reached when o covers a completely and no strip has an area; the whole area is then returned
    // unchanged.
    return a;
}

namespace {

// Surfaces loaded for drawing project their defining points through this view's projection.
bool ProjectSurfacePoint(const ViewDrawState* view, double p[3])
{
    double out[3];
    // Type point with ID 0 and given coordinates avoids both the database read and the node
    // deformation, leaving rotation and perspective.
    if (!View_ProjectEntity(view, DBT_POINT, 0, out, &p[0], &p[1], &p[2])) return false;
    std::memcpy(p, out, sizeof out);
    return true;
}

// The constructor of the static object registers the projector during program start-up, so no
// explicit call is needed. It runs among the other static initialisers, whose order across source
// files is not fixed.
struct SurfaceProjectorInstaller {
    SurfaceProjectorInstaller() { Surf_SetViewProjector(ProjectSurfacePoint); }
} s_surfaceProjectorInstaller;

}  // namespace

TARKO_LINK_ANCHOR(SurfaceProjector)

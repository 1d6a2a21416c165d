// Thickness solids of line and planar elements.
#include "render_gdi/gdi_thick.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_points.h"
#include "views/view_projection.h"

namespace {

// Grows line, triangle and quadrilateral elements into the corner points of a solid, working in
// projected view coordinates. Gdi_ThickElementShape is the entry: for a line it asks
// Gdi_BeamSectionBox for two section directions and the extents at both ends, and for a planar
// element it moves the points along the normal by the distances from Gdi_PlateFiberDistances. Both
// helpers read the element's property. When either gives false, the element keeps its points and
// topology, because the solid is built in a local array and copied out at the end.
template <typename Record> bool ReadThickRecord(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

// Extents of the stress recovery points C, D, E, F at values[first..first+7] less the offsets.
void RecoveryExtents(const double* v, double oy, double oz, double e[4])
{
    // The four points lie in v as y, z pairs. Points (2,1), (2,-1), (-2,-1), (-2,1) with offsets
    // 0.5 and 0 give the extents 1.5, 1, -2.5, -1, in the order +y, +z, -y, -z.
    double ymax = v[0], ymin = v[0], zmax = v[1], zmin = v[1];
    for (int32_t k = 1; k < 4; k++) {
        ymax = std::max(ymax, v[2 * k]), ymin = std::min(ymin, v[2 * k]);
        zmax = std::max(zmax, v[2 * k + 1]), zmin = std::min(zmin, v[2 * k + 1]);
    }
    e[0] = ymax - oy, e[1] = zmax - oz, e[2] = ymin - oy, e[3] = zmin - oz;
}

bool AllZero(const double v[3]) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

}  // namespace

void Gdi_EquivRectSection(double area, double ia, double ib, double extents[4])
{
    extents[0] = extents[1] = extents[2] = extents[3] = 0;
    // The test is negated so that a value that is not a number also leaves the extents at zero.
    if (!(area > 1e-15 && ia > 1e-15 && ib > 1e-15)) return;
    // For a rectangle h by w the ratio ia / ib is (h / w) squared, so area divided by its root is
    // w squared. Area 4, ia 5.333 and ib 0.3333 give a ratio of 16, w = 1 and h = 4, and so the
    // extents 2, 0.5, -2, -0.5.
    const double w = std::sqrt(area / std::sqrt(ia / ib)), h = area / w;
    extents[0] = h / 2, extents[1] = w / 2, extents[2] = -h / 2, extents[3] = -w / 2;
}

bool Gdi_BeamSectionBox(const ViewDrawState* ds, const ElementRecord* element, const double (*points)[3],
                        const double (*linePoints)[3], double yDir[3], double zDir[3], double extentsA[4],
                        double extentsB[4])
{
    // The two directions come back unnormalised, so a caller must scale them before use. After a
    // false result the outputs may be partly written and mean nothing.
    PropertyRecord p;
    if (!ReadThickRecord(DBT_PROPERTY, element->property, &p)) return false;
    const int32_t type = element->elemType;
    if (type == ELEM_ROD || type == ELEM_TUBE || type == ELEM_CURVED_TUBE) {
        // A negative size is as unusable as a zero one: no box.
        const double r = type == ELEM_ROD ? (p.value[0] > 0 ? std::sqrt(p.value[0] / M_PI) : 0) : p.value[0] / 2;
        const double x[3] = {points[0][0] - points[1][0], points[0][1] - points[1][1], points[0][2] - points[1][2]};
        const double c3[3] = {ds->matrix[2], ds->matrix[5], ds->matrix[8]};
        const double c2[3] = {ds->matrix[1], ds->matrix[4], ds->matrix[7]};
        // A round section needs no given orientation, so any direction across the axis will do.
        // The matrix's third column is crossed with the axis, and the second stands in when the
        // two are parallel. An element of no length fails both times.
        Vec_Cross(c3, x, &yDir[0], &yDir[1], &yDir[2]);
        if (AllZero(yDir)) {
            Vec_Cross(c2, x, &yDir[0], &yDir[1], &yDir[2]);
            if (AllZero(yDir)) return false;
        }
        Vec_Cross(x, yDir, &zDir[0], &zDir[1], &zDir[2]);
        if (!(r > 0)) return false;
        for (double* e : {extentsA, extentsB}) e[0] = e[1] = r, e[2] = e[3] = -r;
        return true;
    }
    if (type != ELEM_BAR && type != ELEM_BEAM && type != ELEM_CURVED_BEAM) return false;
    NodeRecord first;
    if (!ReadThickRecord(DBT_NODE, element->node[0], &first)) return false;
    double q[3];
    // The third point that fixes the section's plane is either a node or the first node plus the
    // orientation vector. It is projected so that it can be compared with the line's points.
    if (element->orientNode != 0) {
        NodeRecord o;
        if (!ReadThickRecord(DBT_NODE, element->orientNode, &o)) return false;
        if (!View_ProjectEntity(ds, DBT_POINT, 0, q, &o.x, &o.y, &o.z)) return false;
    } else {
        double x = first.x + element->orient[0], y = first.y + element->orient[1], z = first.z + element->orient[2];
        if (!View_ProjectEntity(ds, DBT_POINT, 0, q, &x, &y, &z)) return false;
    }
    const int32_t m = ds->view->deform_style;
    const bool deformed = m == 1 || ((m == 2 || m == 3) && ds->view->skip_deformation == 0);
    // The third point must follow end A, or the section would turn when the line is moved. The
    // displacement of the node is added first and then the step from the node to the offset end: a
    // displacement of (3,0) and an offset of (0,1) move it by (3,1).
    if (deformed || !AllZero(element->offsetA) || !AllZero(element->offsetB)) {
        double byId[3];
        if (!Gdi_ProjectNode(ds, element->node[0], byId)) return false;
        if (deformed) {
            double plain[3];
            if (!View_ProjectEntity(ds, DBT_POINT, 0, plain, &first.x, &first.y, &first.z)) return false;
            for (int32_t c = 0; c < 3; c++) q[c] += byId[c] - plain[c];
        }
        if (!AllZero(element->offsetA) || !AllZero(element->offsetB))
            for (int32_t c = 0; c < 3; c++) q[c] += linePoints[0][c] - byId[c];
    }
    const double x[3] = {linePoints[0][0] - linePoints[1][0], linePoints[0][1] - linePoints[1][1],
                         linePoints[0][2] - linePoints[1][2]};
    const double toQ[3] = {q[0] - linePoints[0][0], q[1] - linePoints[0][1], q[2] - linePoints[0][2]};
    // The z direction is square to the plane of the axis and the third point. Crossing it with the
    // axis again gives y, in that plane and pointing to the third point's side.
    Vec_Cross(x, toQ, &zDir[0], &zDir[1], &zDir[2]);
    Vec_Cross(zDir, x, &yDir[0], &yDir[1], &yDir[2]);
    const bool inertia = Gdi_ItemOption(ds, GDI_ITEM_ELEM_SHAPE) == 2;
    const bool beam = type == ELEM_BEAM;
    // Shape option 2 uses the rectangle equivalent to the area and inertias; other options use the
    // recovery points. The offsets in values 16 and 17 are taken for beams only.
    if (inertia) Gdi_EquivRectSection(p.value[0], p.value[1], p.value[2], extentsA);
    else RecoveryExtents(&p.value[8], beam ? p.value[16] : 0, beam ? p.value[17] : 0, extentsA);
    // End B's values lie 20 places after those of end A: 0 becomes 20, 8 becomes 28 and 16 becomes
    // 36. Without the option the section is the same at both ends.
    if (beam && p.optionA != 0) {
        if (inertia) Gdi_EquivRectSection(p.value[20], p.value[21], p.value[22], extentsB);
        else RecoveryExtents(&p.value[28], p.value[36], p.value[37], extentsB);
    } else {
        for (int32_t k = 0; k < 4; k++) extentsB[k] = extentsA[k];
    }
    return true;
}

bool Gdi_PlateFiberDistances(const ElementRecord* element, double upper[8], double lower[8])
{
    // The distances are signed and run along the normal, one pair for each of eight node slots.
    // Nothing is written when the result is false.
    PropertyRecord p;
    if (!ReadThickRecord(DBT_PROPERTY, element->property, &p)) return false;
    const int32_t type = element->elemType;
    const double* v = p.value;
    bool perCorner = false;
    auto thickness = [&]() {
        // A negative (or not a number) thickness is no thickness either: the plate stays flat.
        if (!(v[0] > 0)) return false;
        upper[0] = v[0] / 2, lower[0] = -v[0] / 2;
        return true;
    };
    auto fibre = [&]() {
        // Two zeros mean that no fibre distances are given. Otherwise their order does not matter:
        // -0.2 and 0.3 give upper 0.3 and lower -0.2 either way round.
        if (v[8] == 0 && v[9] == 0) return false;
        upper[0] = std::max(v[8], v[9]), lower[0] = std::min(v[8], v[9]);
        return true;
    };
    auto corner = [&](int32_t s, double t) { upper[s] = t / 2, lower[s] = -t / 2; };
    auto average = [&](int32_t s, int32_t a, int32_t b) {
        upper[s] = (upper[a] + upper[b]) / 2, lower[s] = (lower[a] + lower[b]) / 2;
    };
    // The comparisons depend on the order of the element type constants, with each parabolic type
    // closing its range.
    if (type >= ELEM_SHEAR && type <= ELEM_MEMBRANE_PARABOLIC) {
        if (!thickness()) return false;
    } else if ((type >= ELEM_BENDING_PLATE && type <= ELEM_BENDING_PLATE_PARABOLIC) ||
               (type >= ELEM_PLANE_STRAIN && type <= ELEM_PLANE_STRAIN_PARABOLIC)) {
        if (!fibre() && !thickness()) return false;
    } else if (type == ELEM_PLATE || type == ELEM_PLATE_PARABOLIC) {
        if (!fibre()) {
            if (!thickness()) return false;
            // Corner thicknesses count only when the second and third are both set. Slots the
            // topology does not use then stay unwritten, so a caller has to skip them, as
            // Gdi_ThickElementShape does by testing for node ID 0.
            if (v[1] != 0 && v[2] != 0) {
                perCorner = true;
                corner(0, v[0]), corner(1, v[1]), corner(2, v[2]);
                switch (element->topology) {
                case TOPO_TRIA6: average(4, 0, 1), average(5, 1, 2), average(6, 2, 0); break;
                // Slots 4 and up are midsides and take the mean of their two corners: thicknesses
                // 0.2 and 0.4 give upper 0.1 and 0.2, and 0.15 between them.
                case TOPO_QUAD4: corner(3, v[3]); break;
                case TOPO_QUAD8:
                    corner(3, v[3]);
                    average(4, 0, 1), average(5, 1, 2), average(6, 2, 3), average(7, 3, 0);
                    break;
                default: break;
                }
            }
        }
    } else if (type == ELEM_LAMINATE || type == ELEM_LAMINATE_PARABOLIC) {
        double total = Prop_LaminateThickness(p);
        if (p.optionB != 0) total *= 2;
        // The first value is the bottom surface, and 0 there centres the laminate. A total of 0.2
        // runs from -0.05 to 0.15 for a value of -0.05, and from -0.1 to 0.1 for 0.
        lower[0] = v[0], upper[0] = v[0] + total;
        if (lower[0] == 0) lower[0] = -total / 2, upper[0] = total / 2;
    } else {
        return false;
    }
    if (!perCorner)
        for (int32_t s = 1; s < 8; s++) upper[s] = upper[0], lower[s] = lower[0];
    return true;
}

int32_t Gdi_ThickElementShape(const ViewDrawState* ds, const ElementRecord* element, double (*points)[3],
                              int32_t (*positions)[2], int32_t* nodeIds, const double (*linePoints)[3])
{
    const int32_t topo = element->topology;
    // Unset slots stay at zero. For planar elements the whole array is copied out, so points and
    // positions need room for ELEM_NODE_SLOTS entries.
    double c[ELEM_NODE_SLOTS][3] = {};
    int32_t result = topo;
    if (topo == TOPO_LINE2) {
        double y[3], z[3], ea[4], eb[4];
        if (!Gdi_BeamSectionBox(ds, element, points, linePoints, y, z, ea, eb)) return topo;
        Vec_Normalize(&y[0], &y[1], &y[2], true);
        Vec_Normalize(&z[0], &z[1], &z[2], true);
        for (int32_t end = 0; end < 2; end++) {
            const double* pe = points[end];
            const double* e = end == 0 ? ea : eb;
            // The pairs go round the section, and end B repeats the same order, so corner k and
            // corner k + 4 lie on one long edge as the brick topology expects.
            const double pairs[4][2] = {{e[0], e[1]}, {e[0], e[3]}, {e[2], e[3]}, {e[2], e[1]}};
            for (int32_t k = 0; k < 4; k++)
                for (int32_t i = 0; i < 3; i++) c[4 * end + k][i] = pe[i] + y[i] * pairs[k][0] + z[i] * pairs[k][1];
        }
        for (int32_t k = 0; k < 8; k++)
            for (int32_t i = 0; i < 3; i++) points[k][i] = c[k][i];
        if (positions != nullptr)
            for (int32_t k = 0; k < 8; k++)
                View_ModelToScreen(ds, points[k][0], points[k][1], &positions[k][0], &positions[k][1]);
        return TOPO_BRICK8;
    }
    switch (topo) {
    case TOPO_TRIA3: result = TOPO_WEDGE6; break;
    case TOPO_TRIA6: result = TOPO_WEDGE15; break;
    case TOPO_QUAD4: result = TOPO_BRICK8; break;
    case TOPO_QUAD8: result = TOPO_BRICK20; break;
    default: return topo;
    }
    const double a[3] = {points[1][0] - points[0][0], points[1][1] - points[0][1], points[1][2] - points[0][2]};
    const double b[3] = {points[2][0] - points[0][0], points[2][1] - points[0][1], points[2][2] - points[0][2]};
    double n[3];
    Vec_Cross(a, b, &n[0], &n[1], &n[2]);
    // View coordinates have y reversed, as the minus sign in Gdi_DrawVectorsAtPoint shows, and a
    // cross product taken in them comes out reversed too. Negating it turns the normal back.
    for (double& v : n) v = -v;
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    double up[8], lo[8];
    if (!Gdi_PlateFiberDistances(element, up, lo)) return topo;
    for (int32_t i = 0; i < 4; i++) {
        if (element->node[i] == 0) continue;
        // The lower surface takes slots 0 to 3 and the upper 4 to 7. A triangle has no fourth
        // node, so its slots 3 and 7 stay empty.
        for (int32_t k = 0; k < 3; k++)
            c[i][k] = points[i][k] + n[k] * lo[i], c[i + 4][k] = points[i][k] + n[k] * up[i];
    }
    if (topo == TOPO_TRIA6 || topo == TOPO_QUAD8) {
        for (int32_t i = 4; i < 8; i++) {
            if (element->node[i] != 0) {
                // Midside i goes to slot i + 4 below and i + 12 above, so midside 5 fills slots 9
                // and 17. A missing midside is put halfway between its corners: for 7 these are 3
                // and 0 below, 7 and 4 above.
                for (int32_t k = 0; k < 3; k++)
                    c[i + 4][k] = points[i][k] + n[k] * lo[i], c[i + 12][k] = points[i][k] + n[k] * up[i];
            } else {
                Gdi_MidPoint(ds, c, nullptr, i + 4, i - 4, i == 7 ? 0 : i - 3);
                Gdi_MidPoint(ds, c, nullptr, i + 12, i, i == 7 ? 4 : i + 1);
            }
        }
        for (int32_t i = 0; i < 4; i++)
            if (element->node[i] != 0) Gdi_MidPoint(ds, c, nullptr, i + 12, i, i + 4);
    }
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++)
        for (int32_t i = 0; i < 3; i++) points[k][i] = c[k][i];
    if (positions != nullptr)
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++)
            View_ModelToScreen(ds, points[k][0], points[k][1], &positions[k][0], &positions[k][1]);
    if (nodeIds != nullptr)
        for (int32_t k = 0; k < 4; k++) nodeIds[k + 4] = nodeIds[k];
    return result;
}

// Load and temperature draw callbacks.
#include "render_gdi/sym_load_draw.h"

#include <cmath>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "geometry/surf_definition.h"
#include "loads/loads/load_direction.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_record_read.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "render_gdi/sym_load_figures.h"
#include "render_gdi/sym_load_scale.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"
#include "views/view_projection.h"

namespace {

// Turns load and temperature records into symbols: a callback reads the record from the view's
// load set, drops it when its layer is hidden, and branches on the load kind. The branch finds the
// place (node, element centre, face, or points along a curve or surface) and, where needed, a
// direction, then calls a figure function that does the drawing. Kinds up to 47 belong to nodes
// and elements, 81 to 101 to points, 121 to 153 to curves and 161 to 193 to surfaces. Records that
// cannot be read are passed over with a true result.
constexpr int32_t ELEM_TYPE_SOLID_FIRST = 25, ELEM_TYPE_SOLID_LAST = 26;

// First point's value of a function; 0 when it has none.
double FirstFunctionValue(int32_t function)
{
    if (function == 0) return 0;
    // The points of a function are stored in the set numbered by the function, so the search for
    // the lowest ID runs inside that set.
    const int32_t first = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_AFTER, function, ID_MIN, 1);
    FunctionPointRecord fp;
    return !Id_IsNone(first) && Gdi_ReadRecordSized(DBT_FUNCTION_POINT, function, first, &fp) ? fp.y : 0.0;
}

// Model position of a node, moved to its deformed place when the view shows the deformed shape. ID
// 0 or an unreadable node gives false and leaves p untouched.
bool LoadNodePosition(const ViewDrawState* ds, int32_t id, double p[3])
{
    NodeRecord n;
    if (id == 0 || !Gdi_ReadRecordSized(DBT_NODE, SET_MAIN, id, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    if (Gdi_Deformed(ds)) View_DeformedPosition(ds, id, &p[0], &p[1], &p[2]);
    return true;
}

bool ProjectLoadPoint(const ViewDrawState* ds, const double p[3], double out[3])
{
    return View_ProjectEntity(ds, 0, 0, out, &p[0], &p[1], &p[2]);
}

// Heat flux, convection and radiation on a face: the direction handed to the figure.
bool ThermalFaceDirection(const ViewDrawState* ds, const ElementRecord& e, const LoadRecord& l, double center[3],
                          double direction[3])
{
    double n[3];
    if (!Sym_LoadFaceNodes(ds, e, LoadRec_Face(l), center, n, nullptr, nullptr)) return false;
    // For heat flux, a nonzero first option replaces the face normal by a given direction; the
    // face must still be found first, since it supplies the centre.
    if (l.kind == 44 && l.option[0] != 0) {
        // Heat flux in a given direction: by functions when the sixth names one (their values as
        // they are), else the stored direction vector made unit.
        if (l.function2[0] != 0) {
            // These values are not made unit, so their size also scales the arrow. The first
            // function alone decides this branch; a zero in the second or third gives a component
            // of 0.
            for (int i = 0; i < 3; i++) direction[i] = FirstFunctionValue(l.function2[i]);
            return true;
        }
        double d[3] = {l.value2[0], l.value2[1], l.value2[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A zero vector stays zero rather than being divided by its length.
        for (int i = 0; i < 3; i++) direction[i] = len > 0 ? d[i] / len : 0.0;
        return true;
    }
    const bool solid = e.elemType >= ELEM_TYPE_SOLID_FIRST && e.elemType <= ELEM_TYPE_SOLID_LAST;
    // Faces 1 and 2 of elements outside the solid types point along the normal, everything else
    // against it. Face 1 of a type 25 element therefore gets -n.
    const double sign = LoadRec_Face(l) <= 2 && !solid ? 1.0 : -1.0;
    for (int i = 0; i < 3; i++) direction[i] = sign * n[i];
    return true;
}

void DrawFaceThermal(ViewDrawState* ds, const ElementRecord& e, const LoadRecord& l)
{
    double center[3] = {0, 0, 0};
    if (l.kind == 45 && l.option[0] != 0) {
        double n[3];
        // Line elements skip the face lookup, because their figure is built from the two nodes and
        // does not use center.
        if (e.topology == TOPO_LINE2 || Sym_LoadFaceNodes(ds, e, LoadRec_Face(l), center, n, nullptr, nullptr))
            Sym_DrawElementFaceLoad(ds, e, center, l);
        return;
    }
    if (e.topology == TOPO_LINE2) {
        // Line elements show their thermal loads at the centre, pointing down the screen.
        if (Sym_ElementCenter(ds, l.entity, &center[0], &center[1], &center[2])) Sym_DrawLineThermalLoad(ds, center, l);
        return;
    }
    double d[3];
    if (!ThermalFaceDirection(ds, e, l, center, d)) return;
    // The caller lets in kinds 44 to 46 alone, so the last branch is radiation.
    if (l.kind == 44) Sym_DrawHeatFlux(ds, center, d, l);
    else if (l.kind == 45) Sym_DrawConvection(ds, center, d, l);
    else Sym_DrawRadiation(ds, center, d, l);
}

// Draws a force between two or three nodes with the head at the first one. Two nodes are joined
// directly; three are joined to their common middle, which is taken from the projected points.
bool DrawNonlinearForce(ViewDrawState* ds, const LoadRecord& l)
{
    const uint16_t word = Sym_LoadColorWord(ds, SYM_ITEM_NONLINEAR, l.color, l.layer);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    const int32_t ids[3] = {l.entity, l.entity2, l.entity3};
    const int32_t count = l.entity3 != 0 ? 3 : 2;
    double p[3][3];
    for (int32_t k = 0; k < count; k++) {
        double m[3];
        // The nodes are resolved and projected before any line is drawn, so a false result leaves
        // nothing half drawn. A missing node gives false as well.
        if (!LoadNodePosition(ds, ids[k], m) || !ProjectLoadPoint(ds, m, p[k])) return false;
    }
    double s[3];
    if (count == 3) {
        for (int i = 0; i < 3; i++) s[i] = (p[0][i] + p[1][i] + p[2][i]) / 3;
        for (int32_t k = 0; k < 3; k++) Gdi_Line3D(ds, s[0], s[1], s[2], p[k][0], p[k][1], p[k][2], color, style);
    } else {
        for (int i = 0; i < 3; i++) s[i] = p[1][i];
        Gdi_Line3D(ds, s[0], s[1], s[2], p[0][0], p[0][1], p[0][2], color, style);
    }
    // s is the middle of three nodes or the second of two, so the head points from there to the
    // first node.
    Sym_Arrow3D(ds, s, p[0], color, style, 1, 0.0);
    if (ds->view->item_label_mode[SYM_ITEM_NONLINEAR] == 1) {
        int32_t x = 0, y = 0;
        View_ModelToScreen(ds, s[0], s[1], &x, &y);
        // The label carries the magnitude without its sign and stands beside the middle or second
        // node, one symbol size off in both directions.
        View_DrawValueIdLabel(ds, std::fabs(l.value[0]), l.function[0], 8, 5, x + ds->symbolSize, y + ds->symbolSize,
                              static_cast<uint16_t>(ds->view->item_color[SYM_ITEM_LABELS]), word,
                              ds->view->item_label_mode[SYM_ITEM_LABELS], 1, 2);
    }
    return true;
}

// End values at their arrow ends, each aligned away from the other end; or the phase between them.
void DistributedLabels(ViewDrawState* ds, const LoadRecord& l, const double ea[3], const double eb[3])
{
    // Mode 1 labels both end values, mode 2 puts one phase label halfway between the ends, and
    // other modes draw none.
    const int32_t mode = ds->view->item_label_mode[SYM_ITEM_DISTRIBUTED];
    if (mode != 1 && mode != 2) return;
    const uint16_t word = Sym_LoadColorWord(ds, SYM_ITEM_DISTRIBUTED, l.color, l.layer);
    const uint16_t labelWord = static_cast<uint16_t>(ds->view->item_color[SYM_ITEM_LABELS]);
    const int32_t font = ds->view->item_label_mode[SYM_ITEM_LABELS];
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    View_ModelToScreen(ds, ea[0], ea[1], &ax, &ay);
    View_ModelToScreen(ds, eb[0], eb[1], &bx, &by);
    if (mode == 2) {
        View_DrawValueLabel(ds, l.value[SYM_LOAD_PHASE_VALUE], 8, 5, (ax + bx) / 2, (ay + by) / 2, labelWord, word,
                            font, 1, 2);
        return;
    }
    // The codes 1 and 2 are opposite alignments, and the second end takes 3 minus the first. With
    // ax = 300 and bx = 100 the first label gets 2 and the second 1; equal positions still get
    // different codes.
    const int32_t hA = ax >= bx ? 2 : 1, vA = ay >= by ? 2 : 1;
    View_DrawValueIdLabel(ds, std::fabs(l.value[0]), l.function[0], 8, 5, ax, ay, labelWord, word, font, hA, vA);
    View_DrawValueIdLabel(ds, std::fabs(l.value[1]), l.function[0], 8, 5, bx, by, labelWord, word, font, 3 - hA,
                          3 - vA);
}

// The symbol of a load on geometry at one of its places. Vector loads start from the stored
// record at every place, since the direction and system steps change it.
void GeomLoadAt(ViewDrawState* ds, const GeometryLoadRecord& g, const double p[3])
{
    const int32_t kind = g.load.kind;
    // A zero direction is enough here, as the heat flux figure for these kinds is a diamond that
    // ignores it.
    const double none[3] = {0, 0, 0};
    // The same ranges that Sym_DrawVectorLoad knows among the geometry kinds; a kind added here
    // needs a place there too, or it draws nothing.
    const bool vector = (kind >= 81 && kind <= 88) || (kind >= 121 && kind <= 132) || (kind >= 161 && kind <= 172);
    if (vector) {
        GeometryLoadRecord copy = g;
        // The direction is worked out for this very place, so it can differ along a curve or
        // surface. A failure leaves out this place and not the others.
        if (!Load_ResolveDirection(&copy, p, nullptr)) return;
        Sym_ToLoadCsys(p, &copy);
        Sym_DrawVectorLoad(ds, p, copy.load);
        return;
    }
    switch (kind) {
    case 89:
    case 133:
    case 139:
    case 173:
    case 179: {
        // The temperature figure does not test the display item itself, so the test has to stand
        // here.
        if (!Gdi_ItemOn(ds, SYM_ITEM_THERMAL)) return;
        // The third value and the third function of the load carry the temperature. Wrapping them
        // in a record lets geometry loads share the figure of nodal and element temperatures.
        TemperatureRecord t{};
        t.temperature = g.load.value[2];
        t.color = g.load.color, t.layer = g.load.layer, t.function = g.load.function[2];
        Sym_DrawTemperature(ds, p, t);
        return;
    }
    case 90:
    case 134:
    case 135:
    case 136:
    case 174:
    case 175:
    case 176: Sym_DrawHeatFlux(ds, p, none, g.load); return;
    case 91:
    case 137:
    case 143:
    case 177:
    case 183: Sym_DrawHeatGeneration(ds, p, g.load); return;
    case 138:
    case 140:
    case 141:
    case 142: Sym_DrawLineThermalLoad(ds, p, g.load); return;
    case 178:
    case 180:
    case 181:
    case 182: {
        const int32_t item = kind == 178   ? SYM_ITEM_PRESSURE
                             : kind == 180 ? SYM_ITEM_HEAT_FLUX
                             : kind == 181 ? SYM_ITEM_CONVECTION
                                           : SYM_ITEM_RADIATION;
        double n[3];
        // The item is tested first, so the surface normal is not worked out for symbols that are
        // switched off.
        if (!Gdi_ItemOn(ds, item) || !Surf_NormalNearPoint(g.load.entity, false, p, n)) return;
        if (kind == 178) Sym_DrawPressure(ds, p, n, g.load);
        else if (kind == 180) Sym_DrawHeatFlux(ds, p, n, g.load);
        else {
            // The back side of the surface takes the other normal.
            if (LoadRec_Face(g.load) == 2) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
            if (kind == 181) Sym_DrawConvection(ds, p, n, g.load);
            else Sym_DrawRadiation(ds, p, n, g.load);
        }
        return;
    }
    default: break;
    }
    // The ten fluid kinds of points, curves and surfaces end up here. A kind in none of those
    // blocks gives -1, which must not reach Gdi_ItemOn as an item.
    const int32_t item = Sym_FluidItem(kind);
    if (item >= 0 && Gdi_ItemOn(ds, item)) Sym_DrawFluidLoad(ds, item, p, g.load);
}

}  // namespace

int32_t Sym_FirstSurfacePlace(int32_t surfaceId)
{
    int32_t head[4] = {};  // record 1: [1] the record ID of the first place
    return Gdi_ReadRecordSized(DBT_SURFACE_POINTS_HEAD, surfaceId, 1, &head) && head[1] > 0 ? head[1] : 0;
}

// Copies the first three of the six numbers in a place record. False also serves as the end mark
// for the walk in Sym_DrawGeomLoad.
bool Sym_SurfacePlace(int32_t surfaceId, int32_t place, double p[3])
{
    double rec[6];  // position first
    if (!Gdi_ReadRecordSized(DBT_SURFACE_POINTS, surfaceId, place, &rec)) return false;
    p[0] = rec[0], p[1] = rec[1], p[2] = rec[2];
    return true;
}

bool Sym_AnyMeshLoadDrawn(const ViewDrawState* ds)
{
    for (int32_t item : {SYM_ITEM_FORCE, SYM_ITEM_MOMENT, SYM_ITEM_PRESSURE, SYM_ITEM_ACCELERATION, SYM_ITEM_VELOCITY,
                         SYM_ITEM_NONLINEAR, SYM_ITEM_ENFORCED, SYM_ITEM_HEAT_GENERATION, SYM_ITEM_HEAT_FLUX,
                         SYM_ITEM_CONVECTION, SYM_ITEM_RADIATION})
        if (Gdi_ItemOn(ds, item)) return true;
    return false;
}

// Draws one load of the view's load set on a node or element. Each branch tests its display item
// before reading nodes or elements, except the vector loads, whose item depends on the kind and is
// tested in Sym_DrawVectorLoad.
bool Sym_DrawLoad(ViewDrawState* ds, int32_t loadId, int32_t)
{
    LoadRecord l;
    // The null tests come first because the load set is read through the view. An unreadable load
    // still returns true, as there is nothing to draw.
    if (ds == nullptr || ds->view == nullptr || !Gdi_ReadRecordSized(DBT_LOAD, ds->view->load_set, loadId, &l))
        return true;
    if (!Gdi_LayerVisible(ds, l.layer)) return true;
    double p[3];
    ElementRecord e;
    const int32_t kind = l.kind;
    if (kind >= 1 && kind <= 8) {
        if (LoadNodePosition(ds, l.entity, p)) Sym_DrawVectorLoad(ds, p, l);
    } else if (kind == 10) {
        const double none[3] = {0, 0, 0};
        if (Gdi_ItemOn(ds, SYM_ITEM_HEAT_FLUX) && LoadNodePosition(ds, l.entity, p)) Sym_DrawHeatFlux(ds, p, none, l);
    } else if (kind == 11) {
        if (Gdi_ItemOn(ds, SYM_ITEM_HEAT_GENERATION) && LoadNodePosition(ds, l.entity, p))
            Sym_DrawHeatGeneration(ds, p, l);
    } else if (kind == 47) {
        if (Gdi_ItemOn(ds, SYM_ITEM_HEAT_GENERATION) && Sym_ElementCenter(ds, l.entity, &p[0], &p[1], &p[2]))
            Sym_DrawHeatGeneration(ds, p, l);
    } else if (kind == 12) {
        // The one path that can return false.
        if (Gdi_ItemOn(ds, SYM_ITEM_NONLINEAR)) return DrawNonlinearForce(ds, l);
    } else if (kind >= 13 && kind <= 22) {
        const int32_t item = Sym_FluidItem(kind);
        if (item >= 0 && Gdi_ItemOn(ds, item) && LoadNodePosition(ds, l.entity, p)) Sym_DrawFluidLoad(ds, item, p, l);
    } else if (kind == 41) {
        double ea[3], eb[3];
        // ea and eb are filled when the arrows were drawn, so the labels depend on that result.
        if (Gdi_ItemOn(ds, SYM_ITEM_DISTRIBUTED) && Gdi_ReadRecordSized(DBT_ELEMENT, SET_MAIN, l.entity, &e) &&
            Sym_DrawDistributedLoad(ds, e, l, ea, eb))
            DistributedLabels(ds, l, ea, eb);
    } else if (kind == 42) {
        double n[3], corners[4][3];
        int32_t count = 0;
        if (!Gdi_ItemOn(ds, SYM_ITEM_PRESSURE) || !Gdi_ReadRecordSized(DBT_ELEMENT, SET_MAIN, l.entity, &e) ||
            !Sym_LoadFaceNodes(ds, e, LoadRec_Face(l), p, n, corners, &count))
            return true;
        // A nonzero first option means one value per corner; otherwise a single pressure stands at
        // the face centre.
        if (l.option[0] != 0) {
            Sym_DrawCornerPressures(ds, p, n, corners, count, l);
        } else {
            // The arrow body stands on the side opposite the normal. A positive pressure has its
            // head on the face, so the arrow then points along n.
            const double d[3] = {-n[0], -n[1], -n[2]};
            Sym_DrawPressure(ds, p, d, l);
        }
    } else if (kind >= 44 && kind <= 46) {
        const int32_t item = kind == 44 ? SYM_ITEM_HEAT_FLUX : kind == 45 ? SYM_ITEM_CONVECTION : SYM_ITEM_RADIATION;
        if (Gdi_ItemOn(ds, item) && Gdi_ReadRecordSized(DBT_ELEMENT, SET_MAIN, l.entity, &e)) DrawFaceThermal(ds, e, l);
    }
    return true;
}

// Draws a load on geometry at its point, or at the symbol places of its curve or surface. For a
// point load piece has no effect.
bool Sym_DrawGeomLoad(ViewDrawState* ds, int32_t loadId, int32_t piece)
{
    GeometryLoadRecord g;
    if (ds == nullptr || ds->view == nullptr || !Gdi_ReadRecordSized(DBT_GEOM_LOAD, ds->view->load_set, loadId, &g))
        return true;
    if (!Gdi_LayerVisible(ds, g.load.layer) || g.expanded != 0) return true;
    const int32_t kind = g.load.kind;
    if (kind >= 81 && kind <= 101) {
        PointRecord pt;
        if (!Gdi_ReadRecordSized(DBT_POINT, SET_MAIN, g.load.entity, &pt)) return true;
        const double p[3] = {pt.x, pt.y, pt.z};
        GeomLoadAt(ds, g, p);
    } else if (kind >= 121 && kind <= 153) {
        double places[SYM_GEOM_LOAD_PLACES][3];
        int32_t count = 0;
        if (!Sym_CurveSymbolPoints(ds, g.load.entity, &count, places)) return true;
        // The second bound keeps the index inside places whatever count comes back. Piece 3 draws
        // places[2] alone, and a piece beyond count draws nothing.
        for (int32_t i = 0; i < count && i < SYM_GEOM_LOAD_PLACES; i++)
            if (piece <= 0 || piece == i + 1) GeomLoadAt(ds, g, places[i]);
    } else if (kind >= 161 && kind <= 193) {
        const int32_t surface = g.load.entity;
        // The places have to be worked out before the table is read below.
        if (!Sym_SurfaceSymbolPoints(ds, surface)) return true;
        // A piece names the place's record (as the depth list does); 0 walks them all.
        for (int32_t id = piece >= 1 ? piece : Sym_FirstSurfacePlace(surface); id > 0 && !Id_IsNone(id); id++) {
            double place[3];
            // Place records have consecutive IDs, and the first one that does not read ends the
            // walk. With records 7 to 10 the loop draws four symbols and stops at 11.
            if (!Sym_SurfacePlace(surface, id, place)) break;
            GeomLoadAt(ds, g, place);
            if (piece >= 1) break;
        }
    }
    return true;
}

// A nodal temperature is stored under the ID of its node, so nodeId finds both the record and the
// position.
bool Sym_DrawNodalTemperature(ViewDrawState* ds, int32_t nodeId, int32_t)
{
    TemperatureRecord t;
    if (ds == nullptr || ds->view == nullptr || !Gdi_ReadRecordSized(DBT_NODAL_TEMP, ds->view->load_set, nodeId, &t))
        return true;
    double p[3];
    if (Gdi_LayerVisible(ds, t.layer) && LoadNodePosition(ds, nodeId, p)) Sym_DrawTemperature(ds, p, t);
    return true;
}

// Works like the nodal callback, with the record stored under the element ID and the symbol at the
// element centre.
bool Sym_DrawElementTemperature(ViewDrawState* ds, int32_t elementId, int32_t)
{
    TemperatureRecord t;
    if (ds == nullptr || ds->view == nullptr || !Gdi_ReadRecordSized(DBT_ELEM_TEMP, ds->view->load_set, elementId, &t))
        return true;
    double p[3];
    if (Gdi_LayerVisible(ds, t.layer) && Sym_ElementCenter(ds, elementId, &p[0], &p[1], &p[2]))
        Sym_DrawTemperature(ds, p, t);
    return true;
}

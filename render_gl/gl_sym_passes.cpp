// The load passes of the OpenGL view: every load, temperature and geometry load of the view's
// load set compiled into the window's load and geometry load lists, each sent to its arrow,
// glyph or distributed-load drawer at the node, element centre, face centre or symbol place it
// stands on. A record, node, element, face or place that does not read skips that one symbol.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "geometry/surf_definition.h"
#include "loads/loads/load_direction.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_slots.h"
#include "render_gl/gl_sym.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"

namespace {

// Compiles the loads of the view's load set into two display lists, one for loads on nodes and
// elements together with temperatures, one for loads on geometry. Both entry points open their
// list, walk the record ids, filter by layer and group and pass what remains to a dispatcher that
// works by ranges of the load kind. The dispatcher finds the place and, where the kind needs it, a
// direction, and then calls the arrow, glyph or distributed-load drawer. Geometry loads may be
// drawn at several places, each from a fresh copy of the record.
enum : int32_t {
    OPTION_PRESSURE = 17,
    OPTION_HEAT_GENERATION = 66,
    OPTION_HEAT_FLUX = 67,
    OPTION_CONVECTION = 68,
    OPTION_RADIATION = 69,
    PASS_OPTION_DISTRIBUTED = 71,
};
constexpr int32_t ELEM_TYPE_SOLID_FIRST = 25, ELEM_TYPE_SOLID_LAST = 26;
// Sym_CurveSymbolPoints is not told the size of the array it fills, so this must not be less than
// the most points it can write.
constexpr int32_t CURVE_PLACES = 10;

// The size read is that of Record, so type and struct must belong together. For function points
// the set argument carries the function id.
template <typename Record> bool ReadLoadRecord(int32_t type, int32_t set, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, static_cast<int32_t>(sizeof *r), set);
}

template <typename Fn> void ForEachLoadId(int32_t type, int32_t set, Fn fn)
{
    for (int32_t id : Db_Ids(type, set)) fn(id);
}

// Needs a view; both entry points return early when there is none.
bool Drawn(const ViewDrawState* ds, int32_t option) { return ds->view->item_draw[option] != 0; }
// Must be true before ds->group is dereferenced or handed on.
bool LoadGroupShown(const ViewDrawState* ds) { return ds->groupShown != 0 && ds->group != nullptr; }

// The y value of the function's first point; 0 when it has none.
double FirstFunctionValue(int32_t function)
{
    // Seeks the lowest point id stored under the function; the function id stands where other
    // tables have their set.
    const int32_t id = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_AFTER, function, ID_MIN, 1);
    FunctionPointRecord p;
    // A point that does not read or has a non-finite y also counts as 0, so no NaN reaches the
    // arrow direction.
    if (Id_IsNone(id) || !ReadLoadRecord(DBT_FUNCTION_POINT, function, id, &p) || !std::isfinite(p.y)) return 0.0;
    return p.y;
}

// Heat flux, convection and radiation on an element: a glyph on line elements, else an arrow on
// the loaded face.
void FaceThermal(const ViewDrawState* ds, const ElementRecord& e, LoadRecord* l)
{
    double c[3], n[3];
    if (e.topology == TOPO_LINE2) {
        // A line element has no face to take a normal from, so the glyph at its centre stands in
        // for the arrow.
        if (Sym_ElementCenter(ds, l->entity, &c[0], &c[1], &c[2])) Gl_DrawLoadGlyph(ds, c[0], c[1], c[2], *l);
        return;
    }
    if (!Sym_LoadFaceNodes(ds, e, LoadRec_Face(*l), c, n, nullptr, nullptr)) return;
    const bool given = l->option[0] != 0;
    if (given && l->kind == 45) {
        Gl_DrawElementFaceLoad(ds, e, c, *l);
        return;
    }
    double dir[3];
    if (given && l->kind == 44) {
        double d[3];
        // The first function id decides for all three components. This branch keeps the length of
        // the vector, while the other one scales it to 1.
        if (l->function2[0] != 0) {
            for (int i = 0; i < 3; i++) d[i] = -FirstFunctionValue(l->function2[i]);
        } else {
            const double len =
                std::sqrt(l->value2[0] * l->value2[0] + l->value2[1] * l->value2[1] + l->value2[2] * l->value2[2]);
            // A zero or non-finite vector has no direction; the symbol is left out rather than
            // divided by zero.
            if (!(len > 0) || !std::isfinite(len)) return;
            for (int i = 0; i < 3; i++) d[i] = -l->value2[i] / len;
        }
        // Undoes the minus sign of both branches, so the arrow gets the given direction itself:
        // value2 = (0, 0, 5) gives d = (0, 0, -1) and dir = (0, 0, 1).
        for (int i = 0; i < 3; i++) dir[i] = -d[i];
    } else {
        const bool solid = e.elemType >= ELEM_TYPE_SOLID_FIRST && e.elemType <= ELEM_TYPE_SOLID_LAST;
        // The two minus signs cancel for faces 1 and 2 of an element that is not solid, so dir is
        // +n there; on solids and on other faces it is -n.
        const double sign = (LoadRec_Face(*l) == 1 || LoadRec_Face(*l) == 2) && !solid ? -1.0 : 1.0;
        for (int i = 0; i < 3; i++) dir[i] = -sign * n[i];
    }
    Gl_DrawLoadArrow(ds, c, l, dir);
}

// Kinds outside the branches draw nothing. Among them are 9 and 43, the temperatures, which
// Temperatures draws from their own tables.
void DrawLoad(const ViewDrawState* ds, LoadRecord* l)
{
    static const double kNone[3] = {0, 0, 0};
    const bool deformed = Gl_SymDeformed(ds);
    const int32_t kind = l->kind;
    double p[3];
    ElementRecord e;
    if (kind >= 1 && kind <= 8) {
        if (Gl_SymNodePosition(ds, l->entity, deformed, p)) Gl_DrawLoadArrow(ds, p, l, kNone);
    } else if (kind == 10 || kind == 11 || (kind >= 13 && kind <= 22)) {
        // Gl_DrawLoadGlyph tests the same options again; asking here saves the position lookup
        // when the symbol is switched off.
        if (kind == 10 && !Drawn(ds, OPTION_HEAT_FLUX)) return;
        if (kind == 11 && !Drawn(ds, OPTION_HEAT_GENERATION)) return;
        if (Gl_SymNodePosition(ds, l->entity, deformed, p)) Gl_DrawLoadGlyph(ds, p[0], p[1], p[2], *l);
    } else if (kind == 47) {
        if (Drawn(ds, OPTION_HEAT_GENERATION) && Sym_ElementCenter(ds, l->entity, &p[0], &p[1], &p[2]))
            Gl_DrawLoadGlyph(ds, p[0], p[1], p[2], *l);
    } else if (kind == 41) {
        if (Drawn(ds, PASS_OPTION_DISTRIBUTED) && ReadLoadRecord(DBT_ELEMENT, SET_MAIN, l->entity, &e))
            Gl_DrawDistributedLoad(ds, e, *l);
    } else if (kind == 42) {
        double n[3];
        if (!Drawn(ds, OPTION_PRESSURE) || !ReadLoadRecord(DBT_ELEMENT, SET_MAIN, l->entity, &e) ||
            !Sym_LoadFaceNodes(ds, e, LoadRec_Face(*l), p, n, nullptr, nullptr))
            return;
        const double sign = l->value[0] > 0 ? -1.0 : 1.0;
        const double d[3] = {sign * n[0], sign * n[1], sign * n[2]};
        Gl_DrawLoadArrow(ds, d, l, p);
    } else if (kind >= 44 && kind <= 46) {
        // Each of the three kinds has its own view option, tested before the element is read.
        const int32_t option = kind == 44 ? OPTION_HEAT_FLUX : kind == 45 ? OPTION_CONVECTION : OPTION_RADIATION;
        if (Drawn(ds, option) && ReadLoadRecord(DBT_ELEMENT, SET_MAIN, l->entity, &e)) FaceThermal(ds, e, l);
    }
}

// Temperatures of one kind: the group's members of the category when a group is shown, else
// every record of the load set. No layer filter applies.
void Temperatures(const ViewDrawState* ds, int32_t type, int32_t category, int32_t kind)
{
    const int32_t set = ds->view->load_set;
    const bool deformed = Gl_SymDeformed(ds);
    // Temperature records are not loads, so a zeroed load carries what the glyph drawer reads:
    // kind, colour and layer. The kind stays fixed for the pass, the other two are replaced for
    // each record.
    LoadRecord scratch{};
    scratch.kind = kind;
    auto draw = [&](int32_t id) {
        TemperatureRecord t;
        double p[3];
        if (!ReadLoadRecord(type, set, id, &t)) return;
        scratch.color = t.color;
        scratch.layer = t.layer;
        // The record id is also the id of the node or element it belongs to, so it gives the place
        // directly.
        const bool placed = type == DBT_NODAL_TEMP ? Gl_SymNodePosition(ds, id, deformed, p)
                                                   : Sym_ElementCenter(ds, id, &p[0], &p[1], &p[2]);
        if (placed) Gl_DrawLoadGlyph(ds, p[0], p[1], p[2], scratch);
    };
    if (LoadGroupShown(ds)) {
        const int32_t list = ds->group->listSet[category];
        // A shown group without a list for this category draws no temperatures; it does not fall
        // back to the whole set.
        if (list <= 0) return;
        // Starting from -1 asks for the first member; the loop ends when the list returns an
        // invalid id.
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); Id_IsValid(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            draw(id);
    } else {
        ForEachLoadId(type, set, draw);
    }
}

// A vector load on a point, curve or surface place, always from the untouched copy.
void GeomVector(const ViewDrawState* ds, const GeometryLoadRecord& copy, const double p[3])
{
    static const double kNone[3] = {0, 0, 0};
    // The next two calls may write to the record. Working on a copy keeps the result for one place
    // from leaking into the next place of the same load.
    GeometryLoadRecord g = copy;
    // Runs before the change of coordinate system, which works on the record this call has
    // resolved; a direction that cannot be resolved skips only this place.
    if (!Load_ResolveDirection(&g, p, nullptr)) return;
    Sym_ToLoadCsys(p, &g);
    Gl_DrawLoadArrow(ds, p, &g.load, kNone);
}

// vectorLast is the last kind drawn as an arrow. On points it is 88, so kind 88 gets an arrow and
// 89 a temperature glyph; on curves it is 132.
void GeomPlace(const ViewDrawState* ds, const GeometryLoadRecord& copy, const double p[3], int32_t vectorLast)
{
    const int32_t kind = copy.load.kind;
    if (kind <= vectorLast) GeomVector(ds, copy, p);
    else Gl_DrawLoadGlyph(ds, p[0], p[1], p[2], copy.load);
}

// Surfaces need more than the split in GeomPlace: kinds 178 and 180 to 182 take their direction
// from the surface normal near the place.
void SurfacePlace(const ViewDrawState* ds, const GeometryLoadRecord& copy, const double p[3])
{
    const int32_t kind = copy.load.kind;
    if (kind <= 172) {
        GeomVector(ds, copy, p);
    } else if (kind == 178 || (kind >= 180 && kind <= 182)) {
        if (kind == 178 && !Drawn(ds, OPTION_PRESSURE)) return;
        double n[3];
        if (!Surf_NormalNearPoint(copy.load.entity, true, p, n)) return;
        GeometryLoadRecord g = copy;
        if (kind == 178) {
            const double sign = g.load.value[0] > 0 ? 1.0 : -1.0;
            const double d[3] = {sign * n[0], sign * n[1], sign * n[2]};
            Gl_DrawLoadArrow(ds, d, &g.load, p);
        } else {
            // Face 2 is the reverse side, so the normal is turned round before it serves as the
            // arrow direction.
            if (LoadRec_Face(g.load) == 2) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
            Gl_DrawLoadArrow(ds, p, &g.load, n);
        }
    } else {
        Gl_DrawLoadGlyph(ds, p[0], p[1], p[2], copy.load);
    }
}

// The kind range tells which geometry the entity id refers to: 81 to 101 a point, 121 to 153 a
// curve, 161 to 193 a surface. Other kinds are ignored.
void DrawGeomLoad(const ViewDrawState* ds, const GeometryLoadRecord& copy)
{
    const int32_t kind = copy.load.kind;
    if ((kind >= 81 && kind <= 101)) {
        PointRecord pt;
        if (!ReadLoadRecord(DBT_POINT, SET_MAIN, copy.load.entity, &pt)) return;
        const double p[3] = {pt.x, pt.y, pt.z};
        GeomPlace(ds, copy, p, 88);
    } else if (kind >= 121 && kind <= 153) {
        double places[CURVE_PLACES][3];
        int32_t count = 0;
        if (!Sym_CurveSymbolPoints(ds, copy.load.entity, &count, places)) return;
        // The second test keeps the reads inside the array whatever count was returned.
        for (int32_t k = 0; k < count && k < CURVE_PLACES; k++) GeomPlace(ds, copy, places[k], 132);
    } else if (kind >= 161 && kind <= 193) {
        double places[GL_SYM_SURFACE_ROOM][3];
        const int32_t count = Gl_SymSurfacePoints(ds, copy.load.entity, places, GL_SYM_SURFACE_ROOM);
        for (int32_t k = 0; k < count; k++) SurfacePlace(ds, copy, places[k]);
    }
}

}  // namespace

void Gl_DrawLoadSymbols(ViewDrawState* ds)
{
    if (ds == nullptr || ds->view == nullptr) return;
    const int32_t list = Gl_SymSlotList(ds, GL_LIST_LOADS);
    if (list <= 0) return;
    const GlModuleTable& gl = g_glModule;
    // No path returns between here and GL_EndList. Without a load set the list is compiled empty,
    // so symbols from an earlier set disappear.
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE);
    const int32_t set = ds->view->load_set;
    if (set > 0) {
        ForEachLoadId(DBT_LOAD, set, [&](int32_t id) {
            LoadRecord l;
            if (!ReadLoadRecord(DBT_LOAD, set, id, &l) || !Gl_SymLayerShown(ds, l.layer)) return;
            // The group test comes after the read and the layer test, so it is asked only for
            // loads that could be drawn.
            if (LoadGroupShown(ds) && !Sym_LoadInGroup(set, id, ds->group)) return;
            DrawLoad(ds, &l);
        });
        // Kinds 9 and 43 are supplied here because the pass takes none from the records; Classify
        // maps both to the temperature glyph.
        Temperatures(ds, DBT_NODAL_TEMP, GCAT_NODAL_LOAD, 9);
        Temperatures(ds, DBT_ELEM_TEMP, GCAT_ELEM_LOAD, 43);
    }
    gl.GL_EndList();
}

void Gl_DrawGeomLoadSymbols(ViewDrawState* ds)
{
    if (ds == nullptr || ds->view == nullptr) return;
    const int32_t list = Gl_SymSlotList(ds, GL_LIST_GEOMETRY_LOADS);
    if (list <= 0) return;
    const GlModuleTable& gl = g_glModule;
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE);
    const int32_t set = ds->view->load_set;
    if (set > 0) {
        ForEachLoadId(DBT_GEOM_LOAD, set, [&](int32_t id) {
            GeometryLoadRecord g;
            // Layer and expanded flag come from the record, so they are only looked at after a
            // successful read. A load marked as expanded gets no symbol here.
            if (!ReadLoadRecord(DBT_GEOM_LOAD, set, id, &g) || !Gl_SymLayerShown(ds, g.load.layer) || g.expanded != 0)
                return;
            if (LoadGroupShown(ds) && !Sym_GeomLoadInGroup(set, id, ds->group)) return;
            DrawGeomLoad(ds, g);
        });
    }
    gl.GL_EndList();
}

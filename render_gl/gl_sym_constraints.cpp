// Constraint symbols of the OpenGL view: a solid corner tetrahedron at every constrained node, a
// smaller centred one at constrained points and the symbol places of constrained curves and
// surfaces, and a dotted spider from the centre of every constraint equation to its nodes (on
// the undeformed positions). The degrees of freedom are not shown.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/group_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/lists/id_list.h"
#include "core/group_codes.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_slots.h"
#include "render_gl/gl_sym.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"

namespace {

// Compiles the constraint symbols of a view into one display list. Gl_DrawConstraintSymbols opens
// the list, takes the constraint set from the view and runs up to three passes: nodal and geometry
// constraints under one view option, equations under another. Each pass walks the ids of its
// record type, skips records that do not read or are filtered out by layer or group, sets the
// colour and then emits vertices. Tetrahedra go through a callback, so that one shape serves both
// fill and outline.
constexpr int32_t OPTION_CONSTRAINT = 20, OPTION_EQUATION = 21;

// The byte count comes from Record, so type must name the table that stores exactly that struct.
template <typename Record> bool ReadConstraintRecord(int32_t type, int32_t set, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, static_cast<int32_t>(sizeof *r), set);
}

// Tests the pointer as well as the flag; InCategory dereferences ds->group and may only be called
// after this returned true.
bool ConstraintGroupShown(const ViewDrawState* ds) { return ds->groupShown != 0 && ds->group != nullptr; }

bool InCategory(const ViewDrawState* ds, int32_t category, int32_t id)
{
    // A category without a list (0 or less) has no members, so with a group shown nothing of that
    // category is drawn.
    const int32_t list = ds->group->listSet[category];
    return list > 0 && IdList_Contains(DBT_GROUP_LIST, list, id);
}

// Packs the arguments of TetraStrip behind one pointer, because Gl_SymOutline replays the shape
// through a const void* callback.
struct Tetra {
    double first[3], p[3], size;
};

void TetraStrip(const void* arg)
{
    const Tetra& t = *static_cast<const Tetra*>(arg);
    const GlModuleTable& gl = g_glModule;
    const double* P = t.p;
    const double b = t.size;
    gl.GL_Begin(GL_SYM_TRIANGLE_STRIP);
    gl.GL_Vertex3d(t.first[0], t.first[1], t.first[2]);
    gl.GL_Vertex3d(P[0], P[1] + b, P[2]);
    gl.GL_Vertex3d(P[0] + b, P[1], P[2]);
    gl.GL_Vertex3d(P[0], P[1], P[2] + b);
    // Repeating the first two vertices closes the solid: six strip vertices give four triangles,
    // one for each face.
    gl.GL_Vertex3d(t.first[0], t.first[1], t.first[2]);
    gl.GL_Vertex3d(P[0], P[1] + b, P[2]);
    gl.GL_End();
}

// The corner tetrahedron at P (first = P) or the one centred on P (first = P - size / 2).
void DrawTetra(const ViewDrawState* ds, const double P[3], double size, bool centred)
{
    Tetra t{};
    // Only the first corner moves when centred. With P at the origin and size 2 it goes to (-1,
    // -1, -1), while the others stay at 2 along each axis.
    for (int i = 0; i < 3; i++) t.p[i] = P[i], t.first[i] = centred ? P[i] - size / 2 : P[i];
    t.size = size;
    g_glModule.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    TetraStrip(&t);
    Gl_SymOutline(ds, TetraStrip, &t);
}

template <typename Fn> void ForEachConstraintId(int32_t type, int32_t set, Fn fn)
{
    for (int32_t id : Db_Ids(type, set)) fn(id);
}

// A nodal constraint is stored under the id of its node, so the same id reads the record, finds
// the position and is looked up in the group.
void NodalConstraints(const ViewDrawState* ds, int32_t set, double size)
{
    const bool deformed = Gl_SymDeformed(ds);
    ForEachConstraintId(DBT_CONSTRAINT, set, [&](int32_t id) {
        NodalConstraintRecord r;
        double P[3];
        if (!ReadConstraintRecord(DBT_CONSTRAINT, set, id, &r) || !Gl_SymLayerShown(ds, r.layer)) return;
        if (!Gl_SymNodePosition(ds, id, deformed, P)) return;
        if (ConstraintGroupShown(ds) && !InCategory(ds, GCAT_NODAL_CONSTRAINT, id)) return;
        Gl_SymColor(ds, OPTION_CONSTRAINT, r.color, r.layer);
        DrawTetra(ds, P, size, false);
    });
}

void GeometryConstraints(const ViewDrawState* ds, int32_t set, double size)
{
    ForEachConstraintId(DBT_GEOM_CONSTRAINT, set, [&](int32_t id) {
        GeometryConstraintRecord r;
        if (!ReadConstraintRecord(DBT_GEOM_CONSTRAINT, set, id, &r) || r.expanded != 0) return;
        if (ConstraintGroupShown(ds) && !Sym_GeomConstraintInGroup(set, id, ds)) return;
        if (!Gl_SymLayerShown(ds, r.layer)) return;
        // Shared by all entity types. Sym_CurveSymbolPoints receives no capacity, so the room must
        // also cover the most points it can write.
        double places[GL_SYM_SURFACE_ROOM][3];
        // Stays 0 for an entity type not handled below, which then draws nothing.
        int32_t count = 0;
        if (r.entityType == DBT_POINT) {
            PointRecord pt;
            if (!ReadConstraintRecord(DBT_POINT, SET_MAIN, r.entity, &pt)) return;
            places[0][0] = pt.x, places[0][1] = pt.y, places[0][2] = pt.z;
            count = 1;
        } else if (r.entityType == DBT_CURVE) {
            if (!Sym_CurveSymbolPoints(ds, r.entity, &count, places)) count = 0;
        } else if (r.entityType == DBT_SURFACE) {
            count = Gl_SymSurfacePoints(ds, r.entity, places, GL_SYM_SURFACE_ROOM);
        }
        for (int32_t k = 0; k < count; k++) {
            Gl_SymColor(ds, OPTION_CONSTRAINT, r.color, r.layer);
            DrawTetra(ds, places[k], size, true);
        }
    });
}

void Equations(const ViewDrawState* ds, int32_t set)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_Enable(GLC_LINE_STIPPLE);
    gl.GL_LineStipple(4, 0xAAAA);
    ForEachConstraintId(DBT_CONSTRAINT_EQ, set, [&](int32_t id) {
        ConstraintEquationRecord r;
        if (!ReadConstraintRecord(DBT_CONSTRAINT_EQ, set, id, &r) || !Gl_SymLayerShown(ds, r.layer)) return;
        if (ConstraintGroupShown(ds) && !Sym_ConstraintEqnInGroup(set, id, ds)) return;
        // The spider stays on the undeformed nodes.
        double at[CONSTRAINT_EQ_TERMS][3], c[3] = {0, 0, 0};
        int32_t count = 0;
        // Found nodes are packed to the front of at; an unused or unreadable term leaves count
        // alone, so the next one reuses its slot.
        for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; t++) {
            if (r.node[t] == 0 || !Gl_SymNodePosition(ds, r.node[t], false, at[count])) continue;
            for (int i = 0; i < 3; i++) c[i] += at[count][i];
            count++;
        }
        // Without a found node there is no centre, and the division below would be by zero.
        if (count == 0) return;
        // The centre is the mean of the found nodes only: x values 0 and 3 with a third node
        // unreadable give 1.5.
        for (double& x : c) x /= count;
        Gl_SymColor(ds, OPTION_EQUATION, r.color, r.layer);
        gl.GL_Begin(GLC_LINES);
        for (int32_t k = 0; k < count; k++) {
            gl.GL_Vertex3d(c[0], c[1], c[2]);
            gl.GL_Vertex3d(at[k][0], at[k][1], at[k][2]);
        }
        gl.GL_End();
    });
    // Stippling is GL state that outlives this pass, so it is switched off before anything else is
    // drawn.
    gl.GL_Disable(GLC_LINE_STIPPLE);
}

}  // namespace

void Gl_DrawConstraintSymbols(ViewDrawState* ds)
{
    if (ds == nullptr || ds->view == nullptr) return;
    const int32_t list = Gl_SymSlotList(ds, GL_LIST_CONSTRAINTS);
    if (list <= 0) return;
    const GlModuleTable& gl = g_glModule;
    // From here on there is no early return, so GL_EndList is reached. With no set or both options
    // off the list is still compiled, empty, which replaces its earlier contents.
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE);
    const ViewRecord* v = ds->view;
    const int32_t set = v->constraint_set;
    const double D = Gl_SymViewDiagonal(ds), S = Gl_SymDeviceScale(ds);
    if (set > 0 && v->item_draw[OPTION_CONSTRAINT] != 0) {
        // Sizes follow the view diagonal: with D = 1050 and S = 1 a nodal symbol is 7 long and a
        // geometry symbol 3.
        NodalConstraints(ds, set, D / 150 * S);
        GeometryConstraints(ds, set, D / 350 * S);
    }
    if (set > 0 && v->item_draw[OPTION_EQUATION] != 0) Equations(ds, set);
    gl.GL_EndList();
}

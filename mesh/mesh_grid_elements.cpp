// Mapped grid generator: cells walked layer by layer, row by row; each cell's corner pattern gives
// its elements, parabolic grids add the in-between positions as midside nodes.
#include "mesh/mesh_grid_elements.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_store.h"
#include "entities/elements/elem_types.h"
#include "entities/entity_hooks.h"
#include "mesh/mesh_ui_hooks.h"
#include "platform/win/win.h"

namespace {

// Builds elements over nodes that already exist, looked up by grid position in an ID order set.
// Mesh_GenerateGridElements walks the cells and passes corner lists to Emit; MakeElement turns
// them into node IDs and a topology, and StoreGridElement gives the result an ID and stores it.
// Positions count from 1, and a cell spans one step, which is 2 for parabolic types so that
// midside nodes fall in between. Mesh_GridStep and the generator both derive the type through
// ActiveElementType, so the linear-twin switch has to stay the same between the two calls. The
// first failure ends the walk.
constexpr int32_t ELEMENT_ID_LIMIT = 99999999;

// A corner of an element: a grid position, or the apex of a collapsed row or layer, whose midside
// partner position follows from the other corner of the edge.
struct Corner {
    // For a row apex i and j are not used, and for the layer apex none of the three is;
    // CornerIndex and MidIndex supply the positions.
    int32_t i, j, k;
    int32_t apex;  // 0 none, 1 row apex R(k), 2 layer apex T
};

struct Grid {
    int32_t set, n1, n2, n3, s;
    bool solid;
};

int32_t Index(const Grid& g, int32_t i, int32_t j, int32_t k)
{
    return Mesh_GridIndex(i, j, g.solid ? k : 1, g.n1, g.n2);
}

// The grid position halfway along the edge a-b.
int32_t MidIndex(const Grid& g, Corner a, Corner b)
{
    if (a.apex == 1 && b.apex == 1) return Index(g, 1, g.n2, (a.k + b.k) / 2);
    if (a.apex != 0 && b.apex == 0) std::swap(a, b);
    // The apex row is entered at the other corner's own column, not at column 1. With n2 = 5,
    // corner (3, 3, 1) and the row apex give (3, 4, 1); column 1 would give (2, 4, 1), which is
    // off this edge.
    if (b.apex == 1 && a.apex == 0) b = {a.i, g.n2, b.k, 0};
    else if (b.apex == 2 && a.apex == 0) b = {a.i, a.j, g.n3, 0};
    else if (b.apex == 2 && a.apex == 1) {
        a = {1, g.n2, a.k, 0};
        b = {1, g.n2, g.n3, 0};
    }
    // The halving is exact because midsides are asked for only at step 2, where the two ends of an
    // edge are 0 or 2 apart in each index: 3 and 5 give 4.
    return Index(g, (a.i + b.i) / 2, (a.j + b.j) / 2, (a.k + b.k) / 2);
}

int32_t CornerIndex(const Grid& g, const Corner& c)
{
    if (c.apex == 1) return Index(g, 1, g.n2, c.k);
    if (c.apex == 2) return Index(g, 1, 1, g.n3);
    return Index(g, c.i, c.j, c.k);
}

struct GridRun {
    Grid g;
    // Serves as the template for the whole run: property, type and orientation stay, while
    // MakeElement rewrites nodes and topology for each element.
    ElementRecord rec;
    int32_t elementList, geometryId, count;
    int32_t nextId;
    bool report, check;
    HWND parent;
};

bool ReadGrid(const Grid& g, int32_t index, int32_t* node)
{
    IdOrderEntryRecord r;
    int32_t key = index;
    if (!Db_Read(key, &r, g.set)) return false;
    *node = r.entity;
    return true;
}

bool GridNodePos(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

double Det3(const double a[3], const double b[3], const double c[3])
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// The sign of the volume of a brick or wedge from its corner slots: the bottom face's two edge
// directions against the direction from the bottom face's centre to the top face's.
double SolidSign(const int32_t* node, int32_t corners)
{
    const int32_t per = corners / 2;
    double p[8][3];
    for (int32_t c = 0; c < corners; c++) {
        // A wedge leaves slot 3 empty, so its corners 3, 4, 5 are found in slots 4, 5, 6.
        const int32_t slot = per == 3 && c >= 3 ? c + 1 : c;
        if (!GridNodePos(node[slot], p[c])) return 1.0;
    }
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0}, e1[3], e2[3], up[3];
    for (int32_t c = 0; c < per; c++)
        for (int32_t d = 0; d < 3; d++) {
            lo[d] += p[c][d] / per;
            hi[d] += p[c + per][d] / per;
        }
    for (int32_t d = 0; d < 3; d++) {
        if (per == 4) {
            // Averages of opposite edges, so all four corners of the face count. On a unit cube e1
            // is (1, 0, 0), e2 (0, 1, 0) and up (0, 0, 1), and the result is 1.
            e1[d] = (p[1][d] + p[2][d] - p[0][d] - p[3][d]) / 2;
            e2[d] = (p[2][d] + p[3][d] - p[0][d] - p[1][d]) / 2;
        } else {
            e1[d] = p[1][d] - p[0][d];
            e2[d] = p[2][d] - p[0][d];
        }
        up[d] = hi[d] - lo[d];
    }
    return Det3(e1, e2, up);
}

// Bottom and top exchanged: the same solid with positive volume.
void FlipSolid(int32_t* node, int32_t topology)
{
    const bool brick = topology == TOPO_BRICK8 || topology == TOPO_BRICK20;
    const int32_t per = brick ? 4 : 3;
    for (int32_t c = 0; c < per; c++) {
        std::swap(node[c], node[c + 4]);
        // Bottom midsides, from slot 8, trade places with the top ones, from 16; those on the
        // upright edges, from 12, stay because each still joins the same two corners. In a linear
        // element these slots are all 0 and the swap changes nothing.
        std::swap(node[8 + c], node[16 + c]);
    }
}

// One element of the corners given (the corner count and whether the grid is solid fix the shape).
bool MakeElement(GridRun& run, const Corner* c, int32_t corners)
{
    const Grid& g = run.g;
    const bool para = g.s == 2;
    int32_t topo;
    static const int32_t SLOTS_TRI[] = {0, 1, 2};
    static const int32_t SLOTS_QUAD[] = {0, 1, 2, 3};
    static const int32_t SLOTS_TET[] = {0, 1, 2, 4};
    static const int32_t SLOTS_WEDGE[] = {0, 1, 2, 4, 5, 6};
    static const int32_t SLOTS_BRICK[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Midside slot, corner a, corner b (corner numbers in the element's corner order).
    static const int32_t MID_TRI[][3] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}};
    static const int32_t MID_QUAD[][3] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
    static const int32_t MID_TET[][3] = {{8, 0, 1}, {9, 1, 2}, {10, 2, 0}, {12, 0, 3}, {13, 1, 3}, {14, 2, 3}};
    static const int32_t MID_WEDGE[][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 0}, {12, 0, 3}, {13, 1, 4},
                                           {14, 2, 5}, {16, 3, 4}, {17, 4, 5}, {18, 5, 3}};
    static const int32_t MID_BRICK[][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                                           {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};
    const int32_t* slots;
    const int32_t(*mids)[3];
    int32_t midCount;
    if (corners == 2) {
        topo = TOPO_LINE2;
        slots = SLOTS_QUAD;
        mids = nullptr;
        midCount = 0;
    } else if (corners == 3) {
        topo = para ? TOPO_TRIA6 : TOPO_TRIA3;
        slots = SLOTS_TRI;
        mids = MID_TRI;
        midCount = 3;
    } else if (corners == 4 && !g.solid) {
        // Four corners mean a quad on a plane grid and a tetrahedron in a solid one, so the corner
        // count alone does not settle the shape.
        topo = para ? TOPO_QUAD8 : TOPO_QUAD4;
        slots = SLOTS_QUAD;
        mids = MID_QUAD;
        midCount = 4;
    } else if (corners == 4) {
        topo = para ? TOPO_TETRA10 : TOPO_TETRA4;
        slots = SLOTS_TET;
        mids = MID_TET;
        midCount = 6;
    } else if (corners == 6) {
        topo = para ? TOPO_WEDGE15 : TOPO_WEDGE6;
        slots = SLOTS_WEDGE;
        mids = MID_WEDGE;
        midCount = 9;
    } else {
        topo = para ? TOPO_BRICK20 : TOPO_BRICK8;
        slots = SLOTS_BRICK;
        mids = MID_BRICK;
        midCount = 12;
    }
    int32_t* node = run.rec.node;
    // The record is reused, so without this a triangle made after a quad would keep the quad's
    // fourth node.
    std::memset(node, 0, sizeof run.rec.node);
    for (int32_t n = 0; n < corners; n++)
        if (!ReadGrid(g, CornerIndex(g, c[n]), &node[slots[n]])) return false;
    if (para && corners > 2)
        for (int32_t m = 0; m < midCount; m++)
            if (!ReadGrid(g, MidIndex(g, c[mids[m][1]], c[mids[m][2]]), &node[mids[m][0]])) return false;
    run.rec.topology = topo;
    // Comes after the midsides are read, so that the flip moves them along with their corners.
    // Tetrahedra and plane shapes keep the order they were given.
    if ((corners == 6 || corners == 8) && SolidSign(node, corners) < 0) FlipSolid(node, topo);
    return true;
}

bool StoreGridElement(GridRun& run)
{
    const ModelHeader* h = Db_Header();
    const int32_t step = h && h->idIncrement[DBT_ELEMENT] > 0 ? h->idIncrement[DBT_ELEMENT] : 1;
    const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, run.nextId, step);
    if (!Id_IsValid(id) || id > ELEMENT_ID_LIMIT) return false;
    run.nextId = id;
    ElementRecord e = run.rec;
    // A rejected element ends the run. The counter and the element list below are touched only
    // once the element is stored.
    if (run.check && !Elem_CheckDefinition(0, id, &e, run.report, false, false, false, false, false)) return false;
    if (!Elem_Store(id, &e, false, false)) return false;
    run.count++;
    if (run.elementList != 0) IdList_Add(DBT_ID_BITS, run.elementList, id);
    return true;
}

bool Emit(GridRun& run, std::initializer_list<Corner> corners, bool collapse)
{
    Corner c[8];
    int32_t n = 0;
    for (const Corner& x : corners) c[n++] = x;
    if (!MakeElement(run, c, n)) return false;
    // Where a cell's left side has shrunk to a point, slots 0 and 3 hold the same node: 7, 8, 9, 7
    // becomes the triangle 7, 8, 9. Parabolic quads are not converted.
    if (collapse && run.rec.topology == TOPO_QUAD4 && run.rec.node[0] == run.rec.node[3]) {
        run.rec.node[3] = 0;
        run.rec.topology = TOPO_TRIA3;
    }
    return StoreGridElement(run);
}

// Set while a mapper generates a parabolic mesh in its linear twin, converted afterwards.
bool g_linearTwin = false;

int32_t ActiveElementType()
{
    const ModelHeader* h = Db_Header();
    int32_t type = h ? h->defaultSubKind[DBT_ELEMENT] : 0;
    const int32_t property = h ? h->activeId[DBT_PROPERTY] : 0;
    PropertyRecord prop;
    int32_t key = property;
    if (property != 0 && Db_Read(key, &prop)) type = prop.propType & 0xff;
    // Within this range the even type numbers are the parabolic ones. They are changed here,
    // before a step or an element record is derived from the type.
    if (g_linearTwin && type >= ELEM_SHEAR_PARABOLIC && type <= ELEM_SOLID_PARABOLIC && type % 2 == 0)
        Elem_SetParabolic(&type, false);
    return type;
}

}  // namespace

// The setting holds until the next call, so a mapper that turns it on has to turn it off again, or
// later grids are also made in the linear twin.
void Mesh_GridUseLinearTwin(bool on) { g_linearTwin = on; }

int32_t Mesh_GridStep()
{
    const int32_t type = ActiveElementType();
    // At step 2 each direction needs an odd number of positions: 5 positions make two cells,
    // starting at 1 and 3.
    return type % 2 == 0 && type >= ELEM_SHEAR_PARABOLIC && type <= ELEM_SOLID_PARABOLIC ? 2 : 1;
}

bool Mesh_GenerateGridElements(HWND parent, int32_t gridSet, int32_t shape, uint8_t right, int32_t alternate,
                               int32_t kind, int32_t n1, int32_t n2, int32_t n3, int32_t elementList,
                               int32_t geometryId, bool report, bool check, int32_t* created)
{
    if (created) *created = 0;
    GridRun run{};
    run.parent = parent;
    run.elementList = elementList;
    run.geometryId = geometryId;
    run.report = report;
    run.check = check;
    Ent_InitRecord(DBT_ELEMENT, &run.rec);
    const ModelHeader* h = Db_Header();
    run.rec.property = h ? h->activeId[DBT_PROPERTY] : 0;
    const int32_t elemType = ActiveElementType();
    run.rec.elemType = elemType;
    run.rec.attachTo = geometryId;
    run.nextId = h && h->nextFreeId[DBT_ELEMENT] > 0 ? h->nextFreeId[DBT_ELEMENT] : 1;
    if (elemType == ELEM_BAR || elemType == ELEM_BEAM || elemType == ELEM_CURVED_BEAM || elemType == ELEM_GAP ||
        elemType == ELEM_CURVED_TUBE) {
        const int32_t was = Win_SetCursor(IDC_ARROW);
        double length = 1.0, base[3] = {0, 0, 0}, dir[3] = {1, 0, 0};
        const bool ok = MeshUi_DefineVector(parent, TITLE_ORIENT_VECTOR, true, &length, base, dir);
        Win_SetCursor(was);
        if (!ok) return false;
        for (int32_t d = 0; d < 3; d++) run.rec.orient[d] = dir[d];
    }
    // Apart from GRID_LINE, shape picks the plane or the solid branch. A kind that does not go
    // with it matches no branch, and the call succeeds with 0 elements.
    const bool solidShape = shape == TOPO_TETRA4 || shape == TOPO_WEDGE6 || shape == TOPO_BRICK8;
    const bool planeShape = shape == TOPO_TRIA3 || shape == TOPO_QUAD4;
    const int32_t s = Mesh_GridStep();
    run.g = {gridSet, n1, n2, n3, s, false};
    bool ok = true;

    if (kind == GRID_LINE) {
        // Lines use every position and have no midside nodes, whatever step the type gave: 4
        // positions make 3 elements.
        run.g.s = 1;
        for (int32_t m = 1; ok && m < n1; m++) ok = Emit(run, {{m, 1, 1, 0}, {m + 1, 1, 1, 0}}, false);
    } else if ((kind == GRID_TRIANGLE || kind == GRID_QUAD || kind == GRID_QUAD_COLLAPSE) && planeShape) {
        const bool collapse = kind == GRID_QUAD_COLLAPSE;
        for (int32_t j = 1; ok && j < n2; j += s)
            for (int32_t i = 1; ok && i < n1; i += s) {
                const Corner c00{i, j, 1, 0}, c10{i + s, j, 1, 0}, c11{i + s, j + s, 1, 0}, c01{i, j + s, 1, 0};
                // The last row narrows to a single node, so each of its cells gives one triangle
                // to the apex. With n2 = 5 and step 2 that is the row starting at j = 3.
                if (kind == GRID_TRIANGLE && j == n2 - s) {
                    ok = Emit(run, {c00, c10, {1, n2, 1, 1}}, false);
                } else if (shape == TOPO_QUAD4) {
                    ok = Emit(run, {c00, c10, c11, c01}, collapse);
                } else {
                    // Cell numbers counted from 1: at step 2, i = 1, 3, 5 are cells 1, 2, 3. Using
                    // i itself would spoil the alternation, because at step 2 it is odd
                    // throughout.
                    const int32_t ci = s == 1 ? i : (i + 1) / 2, cj = s == 1 ? j : (j + 1) / 2;
                    // With alternate set and right 1, cell (1, 1) has an even sum and takes the
                    // right pattern and cell (2, 1) the left, as on a chessboard. The right
                    // pattern cuts along c00-c11, the left along c10-c01.
                    const bool rightPattern = alternate ? right != (ci + cj) % 2 : right == 1;
                    if (rightPattern) ok = Emit(run, {c00, c11, c01}, false) && Emit(run, {c00, c10, c11}, false);
                    else ok = Emit(run, {c00, c10, c01}, false) && Emit(run, {c10, c11, c01}, false);
                }
            }
    } else if ((kind == GRID_QUAD || kind == GRID_PYRAMID || kind == GRID_WEDGE || kind == GRID_BRICK) && solidShape) {
        // Has to be set before the first Emit; otherwise Index would put each corner in layer 1.
        run.g.solid = true;
        for (int32_t k = 1; ok && k < n3; k += s)
            for (int32_t j = 1; ok && j < n2; j += s)
                for (int32_t i = 1; ok && i < n1; i += s) {
                    const int32_t ci = s == 1 ? i : (i + 1) / 2, cj = s == 1 ? j : (j + 1) / 2,
                                  ck = s == 1 ? k : (k + 1) / 2;
                    auto at = [&](int32_t a, int32_t b, int32_t c) {
                        return Corner{i + a * s, j + b * s, k + c * s, 0};
                    };
                    const Corner c000 = at(0, 0, 0), c100 = at(1, 0, 0), c110 = at(1, 1, 0), c010 = at(0, 1, 0);
                    const Corner c001 = at(0, 0, 1), c101 = at(1, 0, 1), c111 = at(1, 1, 1), c011 = at(0, 1, 1);
                    const Corner rk{1, n2, k, 1}, rk1{1, n2, k + s, 1}, t{1, 1, n3, 2};
                    const bool lastRow = (kind == GRID_QUAD || kind == GRID_WEDGE) && j == n2 - s;
                    const bool lastLayer = (kind == GRID_QUAD || kind == GRID_PYRAMID) && k == n3 - s;
                    const bool parity = right == (ci + cj + ck) % 2;
                    if (lastLayer && kind == GRID_QUAD && lastRow) {
                        ok = Emit(run, {c000, c100, rk, t}, false);
                    } else if (lastLayer) {
                        // Each cell narrows to a pyramid with its tip at t and is cut into two
                        // tetrahedra along a base diagonal, whichever solid shape was asked for.
                        if (parity)
                            ok = Emit(run, {c000, c110, c010, t}, false) && Emit(run, {c000, c100, c110, t}, false);
                        else ok = Emit(run, {c000, c100, c010, t}, false) && Emit(run, {c100, c110, c010, t}, false);
                    } else if (lastRow) {
                        // The row apex turns the cell into a wedge. It is cut into three
                        // tetrahedra when that shape is wanted and otherwise kept as one wedge,
                        // for brick grids as well.
                        if (shape == TOPO_TETRA4)
                            ok = Emit(run, {c000, c100, rk, rk1}, false) && Emit(run, {c000, c100, rk1, c001}, false) &&
                                 Emit(run, {c100, rk1, c001, c101}, false);
                        else ok = Emit(run, {c000, c100, rk, c001, c101, rk1}, false);
                    } else if (shape == TOPO_BRICK8) {
                        ok = Emit(run, {c000, c100, c110, c010, c001, c101, c111, c011}, false);
                    } else if (shape == TOPO_WEDGE6) {
                        // The layer does not enter the sum, so wedges stacked on each other split
                        // along the same diagonal and share whole faces.
                        const bool rightPattern = alternate ? right != (ci + cj) % 2 : right == 1;
                        if (rightPattern)
                            ok = Emit(run, {c000, c110, c010, c001, c111, c011}, false) &&
                                 Emit(run, {c000, c100, c110, c001, c101, c111}, false);
                        else
                            ok = Emit(run, {c000, c100, c010, c001, c101, c011}, false) &&
                                 Emit(run, {c100, c110, c010, c101, c111, c011}, false);
                    } else if (parity) {
                        // Four corner tetrahedra around a central one. Neighbouring cells take
                        // opposite patterns, so both cut their common face along the same
                        // diagonal: here the face at i + s is cut c110-c101, which is c010-c001 of
                        // the next cell in the other pattern.
                        ok = Emit(run, {c000, c110, c010, c011}, false) && Emit(run, {c000, c100, c110, c101}, false) &&
                             Emit(run, {c110, c011, c101, c111}, false) && Emit(run, {c000, c101, c011, c001}, false) &&
                             Emit(run, {c000, c110, c011, c101}, false);
                    } else {
                        ok = Emit(run, {c000, c100, c010, c001}, false) && Emit(run, {c100, c110, c010, c111}, false) &&
                             Emit(run, {c010, c001, c111, c011}, false) && Emit(run, {c100, c111, c001, c101}, false) &&
                             Emit(run, {c100, c111, c010, c001}, false);
                    }
                }
    }
    // Written on failure too, when it gives the number of elements stored before the walk stopped.
    if (created) *created = run.count;
    if (!ok) return false;
    if (report) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_COUNT_CREATED, static_cast<long>(run.count), Entities_TypeName(DBT_ELEMENT, name));
    }
    return true;
}

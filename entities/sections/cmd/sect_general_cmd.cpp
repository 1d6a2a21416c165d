// The general section solver's driver: the section picked as a surface (meshed for the purpose, or
// its existing mesh) or as selected plate-like elements, its axes, the mesh turned into section
// coordinates and integrated, the results printed, and the outline of the mesh kept.
#include "entities/sections/cmd/sect_general_cmd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/curve_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/sections/sect_values.h"
#include "editing/delete/del_delete.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/properties/cmd/prop_edit.h"
#include "entities/sections/sect_messages.h"
#include "entities/sections/sect_outline.h"
#include "entities/sections/sect_shapes.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "mesh/mesh_size_word.h"
#include "mesh/mesh_surface_cmd.h"
#include "platform/win/win.h"

namespace {

// Computes the properties of a general cross section from plate elements, taken from a surface or
// selected directly. Sect_ComputeGeneral settles the elements, origin and plane normal, squares up
// the y and z axes, and has BuildMesh project the nodes onto them before the integration runs.
// Where a surface needs a mesh, TempMesh makes one in the model database itself, so Restore has to
// follow Make whether it succeeded or not. The section mesh carries its own coordinates and
// corners, so the integration and the outline do not go back to the database.
constexpr int32_t DBT_ID_BITS = 78;
constexpr int32_t MSG_BAD_VECTOR_SURFACE = 11192, MSG_BAD_VECTOR_MESH = 11193;
constexpr int32_t STR_SELECT_CHECK_ONE = 22410, STR_DEFINE_Y = 22408;
constexpr int32_t STR_ORIENTATION = 22398, STR_SECT_ORIGIN = 22397, STR_AXIS = 22409;
constexpr int32_t MSG_ALREADY_MESHED = 15158, MSG_MESHING = 10439;
// A temporary mesh with fewer elements is deleted and made again finer, at most four times, unless
// the caller keeps the size.
constexpr int32_t MESH_MIN_ELEMENTS = 500;

void SectionCross(const double a[3], const double b[3], double out[3]) { Vec_Cross(a, b, &out[0], &out[1], &out[2]); }

// Makes v unit; false for a null vector.
bool Normalise(double v[3])
{
    // The negated test also rejects a length that is not a number, which a plain "less than" would
    // let through.
    if (!(Vec_Length(v[0], v[1], v[2]) > 1e-15)) return false;
    Vec_Unit(&v[0], &v[1], &v[2]);
    return true;
}

bool ReadExistingElement(int32_t id, ElementRecord* e)
{
    return Db_RecordExists(DBT_ELEMENT, SET_MAIN, id) && Db_Read(id, e);
}

bool ReadExistingNode(int32_t id, NodeRecord* n) { return Db_RecordExists(DBT_NODE, SET_MAIN, id) && Db_Read(id, n); }

// Corners sit in the first node slots, so the 6- and 8-node elements are treated as straight-sided
// and their further nodes are ignored. A count of 0 marks a topology that the callers skip.
int32_t CornerCount(const ElementRecord& e)
{
    switch (e.topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: return 3;
    case TOPO_QUAD4:
    case TOPO_QUAD8: return 4;
    default: return 0;
    }
}

bool NodeXyz(int32_t id, double p[3])
{
    NodeRecord n;
    if (!ReadExistingNode(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// Normal of the first plate-like element, from its node slots 0, 1, 2.
bool MeshNormal(const std::vector<int32_t>& elements, double n[3])
{
    for (int32_t id : elements) {
        ElementRecord e;
        if (!ReadExistingElement(id, &e) || CornerCount(e) == 0) continue;
        double a[3], b[3], c[3];
        if (!NodeXyz(e.node[0], a) || !NodeXyz(e.node[1], b) || !NodeXyz(e.node[2], c)) continue;
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        SectionCross(u, v, n);
        // An element whose first three nodes lie on one line gives a null cross product and the
        // search goes on. The node order decides the sign: (0,0,0), (1,0,0), (0,1,0) gives
        // (0,0,1), the reverse order (0,0,-1).
        if (Normalise(n)) return true;
    }
    return false;
}

// Asks for the section y axis until it is not along the normal; false on cancel.
bool AskAxis(HWND owner, const double normal[3], int32_t badMessage, double origin[3], double axis[3])
{
    for (;;) {
        double length = 1;
        if (!CmdInput_DefineVector(owner, STR_DEFINE_Y, origin, axis, &length)) return false;
        double y[3] = {axis[0], axis[1], axis[2]};
        // The limit of 0.9 keeps y at least about 26 degrees away from the normal line, since the
        // part of y lying in the section plane is what survives in Sect_ComputeGeneral. The test
        // uses a unit copy; axis itself goes back with the length it was entered with.
        if (Normalise(y) && std::fabs(Vec_Dot(y, normal)) <= 0.9) return true;
        Msg_Print(MSGF_ERROR | MSGF_BOX, badMessage);
    }
}

void PrintAxes(const double o[3], const double y[3], const double z[3])
{
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_ORIENTATION);
    auto f = [](double v) { return Txt_FormatReal(v, 12, 6); };
    Msg_PrintId(MSGF_NEWLINE, 0, STR_SECT_ORIGIN, f(o[0]), f(o[1]), f(o[2]));
    Msg_PrintId(MSGF_NEWLINE, 0, STR_AXIS, 'Y', f(y[0]), f(y[1]), f(y[2]));
    Msg_PrintId(MSGF_NEWLINE, 0, STR_AXIS, 'Z', f(z[0]), f(z[1]), f(z[2]));
}

// The elements of a surface (a scratch bit list for the collection).
std::vector<int32_t> SurfaceElements(int32_t surface)
{
    std::vector<int32_t> ids;
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    // Without a free scratch set the result is empty, which callers cannot tell from a surface
    // without elements.
    if (Id_IsNone(set) || !IdList_Reserve(DBT_ID_BITS, set)) return ids;
    if (IdList_CollectGeomElements(DBT_SURFACE, surface, DBT_ID_BITS, set, true, true, false))
        for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, set, id))
            ids.push_back(id);
    Db_DeleteSet(DBT_ID_BITS, set);
    return ids;
}

// Section mesh of the elements (ascending IDs; other topologies dropped) in the section axes.
SectionMesh BuildMesh(std::vector<int32_t> elements, const double o[3], const double y[3], const double z[3])
{
    // Sorting and removing duplicates keeps an element listed twice from being integrated twice,
    // and makes the order independent of the selection order.
    std::sort(elements.begin(), elements.end());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    std::vector<std::array<int32_t, 4>> corners;
    std::map<int32_t, int32_t> index;
    for (int32_t id : elements) {
        ElementRecord e;
        if (!ReadExistingElement(id, &e)) continue;
        const int32_t k = CornerCount(e);
        if (k == 0) continue;
        std::array<int32_t, 4> c{};
        // A triangle repeats its first corner in the fourth slot: nodes 7, 8, 9 become 7, 8, 9, 7.
        // The integration and the outline recognise triangles by that repetition.
        for (int32_t i = 0; i < 4; i++) c[static_cast<size_t>(i)] = e.node[i < k ? i : 0];
        corners.push_back(c);
        for (int32_t i = 0; i < k; i++) index[e.node[i]] = 0;
    }
    SectionMesh m;
    // The map runs in ascending node ID, so nodes 12, 40 and 75 become section nodes 1, 2 and 3.
    // Numbers start at 1 because the corner lists of a section mesh are 1-based, while the
    // coordinates lie in yz as pairs from slot 0.
    for (auto& [node, at] : index) {
        double p[3] = {0, 0, 0};
        NodeXyz(node, p);
        const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
        m.yz.push_back(Vec_Dot(d, y));
        m.yz.push_back(Vec_Dot(d, z));
        at = ++m.nodes;
    }
    for (const auto& c : corners) {
        for (int32_t node : c) m.corners.push_back(index[node]);
        m.elements++;
    }
    return m;
}

// First unused ID at or after from, or 0 when there is none. A from of 0 or less starts the search
// at 1.
int32_t FreeId(int32_t type, int32_t from)
{
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, from > 0 ? from : 1, 1);
    return Id_IsNone(id) ? 0 : id;
}

// Deletes the elements and the nodes they leave unused.
void DeleteElements(const std::vector<int32_t>& ids)
{
    if (ids.empty()) return;
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set) || !IdList_Reserve(DBT_ID_BITS, set)) return;
    for (int32_t id : ids) IdList_Add(DBT_ID_BITS, set, id);
    Del_DeleteElementsWithDependents(set, true, false, false);
    Db_DeleteSet(DBT_ID_BITS, set);
}

// A temporary mesh of a surface under a temporary PLOT PLANAR property; everything it changes is
// put back by Restore (the curves' mesh divisions included).
struct TempMesh {
    int32_t surface = 0;
    int32_t activeProperty = 0, activeType = 0;
    int32_t nextProperty = 0, nextNode = 0, nextElement = 0;
    int32_t property = 0;
    std::vector<std::pair<int32_t, CurveRecord>> curves;  // as they were
    std::vector<int32_t> before;                          // elements the surface had
    std::vector<int32_t> elements;                        // the temporary ones

    static bool ReadCurve(int32_t id, CurveRecord* c)
    {
        return Db_RecordExists(DBT_CURVE, SET_MAIN, id) && Db_Read(id, c);
    }
    static void WriteCurve(int32_t id, CurveRecord* c) { Db_Write(id, c); }

    // Meshes the surface with a chosen number of divisions on its curves and leaves the new
    // elements in the elements list. A false return can come after curves, property or elements
    // were already changed, so the caller must still run Restore.
    bool Make(bool quiet, bool keepSize)
    {
        // The active property and the next free IDs are noted before anything is created, because
        // Restore has nothing else to go back to.
        ModelHeader* h = Db_Header();
        activeProperty = h->activeId[DBT_PROPERTY];
        activeType = Prop_ActiveType();
        nextProperty = h->nextFreeId[DBT_PROPERTY];
        nextNode = h->nextFreeId[DBT_NODE];
        nextElement = h->nextFreeId[DBT_ELEMENT];
        int32_t engine = 0, count = 0;
        int32_t* list = nullptr;
        if (!Surf_GetCurves(surface, &engine, &count, &list)) return false;
        std::vector<double> length;
        for (int32_t i = 0; i < count; i++) {
            CurveRecord c;
            if (!ReadCurve(list[i], &c)) continue;
            // The saved records and the length list grow together, so index i means the same curve
            // in both; an unreadable curve is left out of both.
            curves.emplace_back(list[i], c);
            length.push_back(Curve_Length(&c, nullptr, false));
        }
        Surf_FreeCurves(engine, list);
        if (curves.empty()) return false;
        double total = 0;
        for (double l : length) total += l;
        // The first element size is a tenth of the mean curve length.
        double q = total / static_cast<double>(length.size()) / 10;
        if (!(q > 0)) return false;
        // Divisions of a curve at size q, held between 2 and 360.
        auto divisions = [&](double l) {
            const long n = std::lround(l / q);
            return n > 359 ? 360 : static_cast<int32_t>(std::max(2L, n));
        };
        // Shrinks the size until the curves have 125 divisions in total, in at most four steps.
        // Four curves of length 10 start at q = 1 with 40 divisions; q = 0.32 gives 4 x 31 = 124,
        // and q = 0.31744 gives 4 x 32 = 128, which ends the loop.
        for (int32_t pass = 0; pass < 4; pass++) {
            int32_t sum = 0;
            for (double l : length) sum += divisions(l);
            if (sum >= 125) break;
            q = q * sum / 125;
        }
        for (int32_t refine = 0;; refine++) {
            for (size_t i = 0; i < curves.size(); i++) {
                // Starts from the saved record on each pass, so refinements do not build on one
                // another and the saved record stays fit for Restore.
                CurveRecord c = curves[i].second;
                int32_t word = 0;
                Mesh_CombineOptionBits(divisions(length[i]), 0, 0, 0, &word);
                c.meshDivisions = word;
                c.meshBias = 1.0f;
                WriteCurve(curves[i].first, &c);
            }
            // One property serves all refinement passes. It is made active before the mesher is
            // called, and a failed write resets property to 0 so that Restore does not try to
            // delete it.
            if (property == 0) {
                PropertyRecord p;
                memset(&p, 0, sizeof p);
                p.propType = ELEM_PLOT_PLANAR;
                property = FreeId(DBT_PROPERTY, 1);
                int32_t id = property;
                if (property == 0 || !Db_Write(id, &p)) {
                    property = 0;
                    return false;
                }
                h->activeId[DBT_PROPERTY] = property;
                Prop_SetActiveType(ELEM_PLOT_PLANAR);
            }
            if (!quiet) Msg_Print(MSGF_HILITE, MSG_MESHING, "Surface", static_cast<long>(surface));
            const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
            if (Id_IsNone(set) || !IdList_Reserve(DBT_ID_BITS, set)) return false;
            IdList_Add(DBT_ID_BITS, set, surface);
            uint8_t failed = 0;
            const bool meshed = Mesh_SurfacesCmd(0, DBT_ID_BITS, set, 0, 0, 0, 4, &failed, 0, 1);
            Db_DeleteSet(DBT_ID_BITS, set);
            // A surface that already had a mesh now carries both; the elements noted in before are
            // filtered out so that the user's own are neither integrated here nor deleted later.
            // The binary search relies on before being sorted.
            elements.clear();
            for (int32_t id : SurfaceElements(surface))
                if (!std::binary_search(before.begin(), before.end(), id)) elements.push_back(id);
            if (!meshed || failed || elements.empty()) return false;
            const int32_t l = static_cast<int32_t>(elements.size());
            if (keepSize || l >= MESH_MIN_ELEMENTS || refine >= 4) return true;
            // The coarse mesh has to go before the next pass, or SurfaceElements would return both
            // meshes together.
            DeleteElements(elements);
            elements.clear();
            // The element count grows with the inverse square of the size, so this aims at 1000
            // elements: 250 elements give a factor of 0.5, and half the size makes about four
            // times as many.
            q *= std::sqrt(l / 1000.0);
        }
    }

    void Restore()
    {
        // Elements go first, since they refer to the temporary property deleted next.
        DeleteElements(elements);
        elements.clear();
        ModelHeader* h = Db_Header();
        if (property != 0) {
            int32_t id = property;
            Db_Delete(DBT_PROPERTY, id);
            h->activeId[DBT_PROPERTY] = activeProperty;
            Prop_SetActiveType(activeType);
            property = 0;
        }
        for (auto& [id, c] : curves) WriteCurve(id, &c);
        // The next free IDs are looked up last, when the deletions have released the temporary
        // ones; the search starts at the remembered number, so that number is taken again if it is
        // free.
        h->nextFreeId[DBT_PROPERTY] = FreeId(DBT_PROPERTY, nextProperty);
        h->nextFreeId[DBT_NODE] = FreeId(DBT_NODE, nextNode);
        h->nextFreeId[DBT_ELEMENT] = FreeId(DBT_ELEMENT, nextElement);
    }
};

}  // namespace

bool Sect_ComputeGeneral(HWND owner, int32_t kind, bool quiet, int32_t* outlineSet, int32_t surfaceId,
                         const double* origin, const double* yAxis, bool keepSize, double* result)
{
    double local[SR_COUNT] = {};
    // With no caller's array the values go into a local one, so printing and the outline need no
    // null checks.
    if (!result) result = local;
    double o[3] = {0, 0, 0}, y[3] = {1, 0, 0}, n[3] = {0, 0, 1};
    if (origin) std::copy(origin, origin + 3, o);
    if (yAxis) std::copy(yAxis, yAxis + 3, y);
    std::vector<int32_t> elements;
    TempMesh temp;
    if (kind == SECT_KIND_SURFACE) {
        Msg_Print(MSGF_HILITE, MSG_SECTION_PREPARING);
        const bool given = surfaceId > 0;
        if (!given) {
            surfaceId = Dlg_SelectEntity(owner, DBT_SURFACE, STR_SELECT_CHECK_ONE, 0, 0, 1);
            if (surfaceId < 1) return false;
        }
        // The normal at the middle of the surface is enough to judge the y axis; without one the
        // global z direction stands in.
        if (!Surf_NormalAtParam(surfaceId, 0.5, 0.5, n)) n[0] = n[1] = 0, n[2] = 1;
        if (!given && !AskAxis(owner, n, MSG_BAD_VECTOR_SURFACE, o, y)) return false;
        elements = SurfaceElements(surfaceId);
        // The question appears in quiet runs as well. Answer 1 integrates the existing mesh;
        // another answer leaves that mesh in place and adds a temporary one beside it.
        if (!elements.empty() && Msg_Ask(MB_YESNO, MSG_ALREADY_MESHED, static_cast<long>(surfaceId)) != 1) {
            temp.before = elements;
            std::sort(temp.before.begin(), temp.before.end());
            elements.clear();
        }
        if (elements.empty()) {
            temp.surface = surfaceId;
            const bool made = temp.Make(quiet, keepSize);
            elements = temp.elements;
            if (!made) {
                temp.Restore();
                return false;
            }
        }
    } else if (kind == SECT_KIND_ELEMENTS) {
        if (CmdInput_SelectEntities(owner, DBT_ELEMENT, PROMPT_SELECT_TO_CHECK, &elements) < 1) return false;
        MeshNormal(elements, n);
        if (!AskAxis(owner, n, MSG_BAD_VECTOR_MESH, o, y)) return false;
    } else {
        return false;
    }
    // From here the first usable element decides the normal in place of the surface. A reversed
    // normal reverses z and leaves y as it is.
    if (kind == SECT_KIND_SURFACE) MeshNormal(elements, n);
    if (!Normalise(y)) y[0] = 1, y[1] = y[2] = 0;
    double z[3];
    // Takes the part of y along the normal away by two cross products. With n = (0,0,1) and y =
    // (0.6,0,0.8), z becomes (0,1,0) and y becomes (1,0,0).
    SectionCross(n, y, z);
    Normalise(z);
    SectionCross(z, n, y);
    Normalise(y);
    if (!keepSize) Msg_Print(MSGF_HILITE, MSG_SECTION_COMPUTING);
    if (!quiet) PrintAxes(o, y, z);

    SectionMesh mesh = BuildMesh(elements, o, y, z);
    // The integration shifts, renumbers and may turn round the elements of the mesh it is given,
    // so a second attempt has to start from this untouched copy.
    const SectionMesh copy = mesh;
    double out[SR_COUNT] = {};
    bool ok = Section_IntegrateMesh(&mesh, out);
    if (!ok) {
        mesh = copy;
        ok = Section_IntegrateMesh(&mesh, out);
        if (!ok) Msg_Print(MSGF_ERROR, MSG_SECTION_FAILED);
    }
    // Shear areas outside the section are no computed values: nothing of them is given.
    if (ok && out[SR_AREA] > 0 && !Section_SolvedValuesHold(out)) {
        Msg_Print(MSGF_ERROR, MSG_SECTION_FAILED);
        ok = false;
    }
    // An empty or vanishing section also counts as a successful integration but leaves the area at
    // 0, and then the caller's values stay as they were. The copy must come before the outline,
    // which writes the perimeter into result and would otherwise be overwritten with 0.
    if (ok && out[SR_AREA] > 0) std::copy(out, out + SR_COUNT, result);
    if (!quiet) Sect_PrintResults(result);
    else if (outlineSet) Sect_OutlineFromMesh(outlineSet, mesh, result);
    temp.Restore();
    return ok;
}

// zub_DBNextEntity ... zub_DBPutElement: direct access to model records of the main set.
// Reals cross as floats; IDs given as floats are truncated toward zero. A Put reads the record,
// replaces its listed fields and writes it whole; the references it changes move their counters.
#include "automation/api_db.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "automation/api_ids.h"
#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"

namespace {

// Highest record type number a script may name; NextEntity and Exist test the script's type
// against it through TypeOk before they call the database.
constexpr int32_t DB_TYPE_LAST = 111;
constexpr int32_t SURFACE_EDGES = 6;

bool TypeOk(int32_t type) { return type >= 0 && type <= DB_TYPE_LAST; }

// A float given for an integer, truncated toward zero; out of range or not a number gives 0.
int32_t ToInt(float f)
{
    // The upper test is >= because 2147483648 (2 to the 31st) is exact as a float while the
    // largest int32 is not; the lower bound is exact and itself allowed. Casting a float outside
    // this range is undefined in C++, so the test must stay ahead of the cast. For example 7.9
    // gives 7, -2.9 gives -2 and 3e9 gives 0.
    if (!std::isfinite(f) || f >= 2147483648.0f || f < -2147483648.0f) return 0;
    return (int32_t)f;
}

// No length is checked here: the script's array must hold every slot the handler touches, for
// example nine floats for GetNode.
float* Floats(BasArg* a) { return static_cast<float*>(a->ptr); }

// Reads one whole record. It also tests for an open model and for valid record and set IDs, so
// handlers that start with it need no tests of their own. On false the contents of rec are not to
// be used.
template <typename T> bool Read(int32_t type, int32_t set, int32_t id, T* rec)
{
    if (!Api_ModelOpen() || !Api_IdOk(id) || !Api_IdOk(set)) return false;
    // Clears the record first, so bytes the read does not fill are zero instead of leftover stack
    // contents. This needs record types that are plain data.
    std::memset(rec, 0, sizeof *rec);
    int32_t at = id;
    return Db_ReadBytes(type, at, rec, DB_ALL_RECORD, set);
}

// Writes one whole record. It does not test the model or the ID itself; the Put handlers call it
// only after Read has accepted the same ID.
template <typename T> bool Write(int32_t type, int32_t id, T* rec)
{
    int32_t at = id;
    return Db_WriteBytes(type, at, rec, DB_ALL_RECORD);
}

// Moves one reference: the old target's counter down, the new one's up.
void MoveRef(int32_t targetType, int32_t referringKind, int32_t oldId, int32_t newId)
{
    // An unchanged reference must not touch the counters. The ID tests below let an empty slot
    // take part: 12 to 0 only lowers record 12, and 0 to 15 only raises record 15.
    if (oldId == newId) return;
    if (Api_IdOk(oldId)) Db_AdjustRefCounts(targetType, SET_MAIN, oldId, oldId, 1, referringKind, -1);
    if (Api_IdOk(newId)) Db_AdjustRefCounts(targetType, SET_MAIN, newId, newId, 1, referringKind, 1);
}

const char* NextEntity(BasArg* a, double* result)
{
    const int32_t mode = a[2].l;
    // The search direction decides which "none" value the script gets, and it is set before the
    // argument checks, so a rejected call answers like a search that found nothing.
    const bool down = mode == DB_SEEK_PREV || mode == DB_SEEK_AT_OR_BEFORE;
    *result = down ? ID_NONE_DOWN : ID_NONE_UP;
    if (!Api_ModelOpen() || !TypeOk(a[1].l) || mode < 1 || mode > 4) return nullptr;
    // Any nonzero first argument is passed on as 1.
    const int32_t id = Db_NextId(a[0].l != 0 ? 1 : 0, a[1].l, mode, SET_MAIN, a[3].l, 1);
    if (Api_IdOk(id)) *result = id;
    return nullptr;
}

// Answers -1, Basic's True, or 0. The model and type tests come first, so the database is not
// asked about a type above DB_TYPE_LAST.
const char* Exist(BasArg* a, double* result)
{
    *result = Api_ModelOpen() && TypeOk(a[0].l) && Db_RecordExists(a[0].l, SET_MAIN, a[1].l) ? -1 : 0;
    return nullptr;
}

const char* GetPoint(BasArg* a, double* result)
{
    PointRecord p;
    *result = 0;
    if (!Read(DBT_POINT, SET_MAIN, a[0].l, &p)) return nullptr;
    float* xyz = Floats(&a[1]);
    xyz[0] = (float)p.x, xyz[1] = (float)p.y, xyz[2] = (float)p.z;
    *result = -1;
    return nullptr;
}

// Slot 0 takes the kind, the point IDs follow from slot 1, and slots 6 to 8 take the mesh
// divisions, edge handle and engine index. PutCurve reads the same layout but stops after slot 6.
const char* GetCurve(BasArg* a, double* result)
{
    CurveRecord c;
    *result = 0;
    if (!Read(DBT_CURVE, SET_MAIN, a[0].l, &c)) return nullptr;
    float* d = Floats(&a[1]);
    d[0] = (float)c.kind;
    for (int32_t k = 0; k < CURVE_POINT_SLOTS; ++k) d[1 + k] = (float)c.point[k];
    d[6] = (float)c.meshDivisions;
    d[7] = (float)c.edgeHandle;
    d[8] = (float)c.engineIndex;
    *result = -1;
    return nullptr;
}

// The six edge curves fill slots 1 to 6, with the face handle and engine index after them.
// PutSurface takes back only the kind and the curves.
const char* GetSurface(BasArg* a, double* result)
{
    SurfaceRecord s;
    *result = 0;
    if (!Read(DBT_SURFACE, SET_MAIN, a[0].l, &s)) return nullptr;
    float* d = Floats(&a[1]);
    d[0] = (float)s.kind;
    for (int32_t k = 0; k < SURFACE_EDGES; ++k) d[1 + k] = (float)s.curve[k];
    d[7] = (float)s.faceHandle;
    d[8] = (float)s.engineIndex;
    *result = -1;
    return nullptr;
}

const char* GetNode(BasArg* a, double* result)
{
    NodeRecord n;
    *result = 0;
    if (!Read(DBT_NODE, SET_MAIN, a[0].l, &n)) return nullptr;
    float* d = Floats(&a[1]);
    d[0] = (float)n.x, d[1] = (float)n.y, d[2] = (float)n.z;
    // The six permanent constraint flags follow the coordinates, in slots 3 to 8; PutNode expects
    // them in the same places.
    for (int32_t k = 0; k < 6; ++k) d[3 + k] = (float)n.permConstraint[k];
    *result = -1;
    return nullptr;
}

// Line elements and the triangles and quadrilaterals carry an orientation.
bool HasOrientation(const ElementRecord& e)
{
    const int32_t t = e.elemType;
    // The topology test is a range, so it depends on the numbering: every code from TOPO_TRIA3
    // through TOPO_QUAD8 counts as carrying an orientation.
    return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_GAP || t == ELEM_CURVED_TUBE ||
           (e.topology >= TOPO_TRIA3 && e.topology <= TOPO_QUAD8);
}

const char* GetElement(BasArg* a, double* result)
{
    ElementRecord e;
    *result = 0;
    if (!Read(DBT_ELEMENT, SET_MAIN, a[0].l, &e)) return nullptr;
    float* d = Floats(&a[1]);
    d[0] = (float)e.elemType;
    d[1] = (float)e.property;
    d[2] = (float)e.topology;
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) d[3 + k] = (float)e.node[k];
    if (HasOrientation(e)) {
        // An orientation node takes precedence over the vector. Only one form is written, the node
        // in slot 23 or the vector in slots 24 to 26; the slots of the other form keep what the
        // script's array held.
        if (e.orientNode != 0) d[23] = (float)e.orientNode;
        else
            for (int32_t k = 0; k < 3; ++k) d[24 + k] = (float)e.orient[k];
    }
    *result = -1;
    return nullptr;
}

// The kinds of loads on points, curves and surfaces by the nodal or elemental kind they stand for.
struct KindRange {
    int32_t first, last;            // given kinds
    int32_t point, curve, surface;  // the first translated kind, 0 for none
};
// Each row maps a run of consecutive kinds onto equally ordered runs for points, curves and
// surfaces, so only the first translated kind is stored. The kind one past LOAD_ROTATION becomes
// LOAD_CURVE_ROTATION + 1 on a curve. Renumbering the kinds inside a run breaks the mapping.
const KindRange KIND_RANGES[] = {
    {LOAD_FORCE, LOAD_FORCE, LOAD_POINT_FORCE, LOAD_CURVE_FORCE, LOAD_SURFACE_FORCE},
    {LOAD_MOMENT, LOAD_MOMENT, LOAD_POINT_MOMENT, LOAD_CURVE_MOMENT, LOAD_SURFACE_MOMENT},
    {LOAD_DISPLACEMENT, LOAD_DISPLACEMENT, LOAD_POINT_DISPLACEMENT, LOAD_CURVE_DISPLACEMENT, LOAD_SURFACE_DISPLACEMENT},
    {LOAD_ROTATION, LOAD_NODAL_HEAT_FLUX, LOAD_POINT_ROTATION, LOAD_CURVE_ROTATION, LOAD_SURFACE_ROTATION},
    {LOAD_NODAL_HEAT_GEN, LOAD_NODAL_HEAT_GEN, LOAD_POINT_HEAT_GEN, LOAD_CURVE_HEAT_GEN, LOAD_SURFACE_HEAT_GEN},
    {LOAD_FLUID_FIRST, LOAD_FLUID_LAST, LOAD_POINT_FLUID_FIRST, LOAD_CURVE_FLUID_FIRST, LOAD_SURFACE_FLUID_FIRST},
    {LOAD_PRESSURE, LOAD_ELEM_HEAT_GEN, 0, LOAD_CURVE_PRESSURE, LOAD_SURFACE_PRESSURE},
    {LOAD_CURVE_FORCE_PER_NODE, LOAD_CURVE_FORCE_PER_NODE, 0, 0, LOAD_SURFACE_FORCE_PER_NODE},
    {LOAD_CURVE_MOMENT_PER_NODE, LOAD_CURVE_MOMENT_PER_NODE, 0, 0, LOAD_SURFACE_MOMENT_PER_NODE},
    {LOAD_CURVE_HEAT_FLUX_PER_NODE, LOAD_CURVE_HEAT_FLUX_PER_NODE, 0, 0, LOAD_SURFACE_HEAT_FLUX_PER_NODE},
};

// Stores the float's bit pattern in an integer word, since the load values array mixes floats and
// integers: 1.0f is stored as 0x3F800000, not as 1. The memcpy avoids reading a float through an
// integer pointer.
void PutFloat(int32_t* word, float f) { std::memcpy(word, &f, sizeof f); }

// Words 4 and 6 are function IDs stored as integers; words 0 to 3 and 5 are float bit patterns.
// Word 7 is the face for an element load, 0 for a geometry load, and is left alone for a nodal
// load.
void FillLoadValues(const LoadRecord& l, int32_t* v, bool element, bool geometry)
{
    PutFloat(&v[0], (float)l.value[0]);
    PutFloat(&v[1], (float)l.value[1]);
    PutFloat(&v[2], (float)l.value[2]);
    PutFloat(&v[3], (float)l.value[0]);
    v[4] = l.function[0];
    PutFloat(&v[5], (float)l.value[4]);  // the phase
    v[6] = l.function[4];
    if (element) v[7] = LoadRec_Face(l);
    else if (geometry) v[7] = 0;
}

// The first record of a type in a set, from the lowest ID, that match accepts.
template <typename T, typename Match> bool FindFirst(int32_t type, int32_t set, T* rec, Match match)
{
    // Walks the set in ascending ID order until the search returns an ID that Api_IdOk rejects.
    // Every record is read in turn, so the cost grows with the size of the set.
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1); Api_IdOk(id);
         id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1)) {
        // A record that cannot be read is passed over and the search goes on.
        if (Read(type, set, id, rec) && match(*rec)) return true;
    }
    return false;
}

// Nodal and elemental loads are looked up with the script's kind as given; for geometry the kind
// is first translated by Api_GeometryLoadKind. When several loads match, the one with the lowest
// ID answers.
const char* GetLoad(BasArg* a, double* result)
{
    const int32_t type = a[0].l, kind = a[1].l, id = a[2].l, set = a[3].l;
    int32_t* values = static_cast<int32_t*>(a[4].ptr);
    int32_t* variation = static_cast<int32_t*>(a[6].ptr);
    *result = 0;
    if (!Api_ModelOpen() || !Api_IdOk(set)) return nullptr;
    if (type == DBT_NODE || type == DBT_ELEMENT) {
        LoadRecord l;
        if (!FindFirst(DBT_LOAD, set, &l, [&](const LoadRecord& r) { return r.entity == id && r.kind == kind; }))
            return nullptr;
        FillLoadValues(l, values, type == DBT_ELEMENT, false);
        *result = -1;
        return nullptr;
    }
    const int32_t geometryKind = Api_GeometryLoadKind(type, kind);
    if (geometryKind == 0) return nullptr;
    GeometryLoadRecord g;
    if (!FindFirst(DBT_GEOM_LOAD, set, &g,
                   [&](const GeometryLoadRecord& r) { return r.load.entity == id && r.load.kind == geometryKind; }))
        return nullptr;
    FillLoadValues(g.load, values, false, true);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&g);
    // The direction method decides which words of the variation array are filled: method 1 copies
    // the 12 words of the record that start at dirBase, methods 2 and 4 put the direction entity
    // in word 14 or 15. Other methods leave the array unchanged. The raw copy ties the script's
    // layout to the field order from dirBase on.
    if (g.dirMethod == 1) std::memcpy(variation, raw + offsetof(GeometryLoadRecord, dirBase), 12 * 4);
    else if (g.dirMethod == 2) variation[14] = g.dirEntity;
    else if (g.dirMethod == 4) variation[15] = g.dirEntity;
    *result = -1;
    return nullptr;
}

const char* GetBC(BasArg* a, double* result)
{
    const int32_t type = a[0].l, id = a[1].l, set = a[2].l;
    float* dof = Floats(&a[3]);
    *result = 0;
    // Stays null until a constraint is found, and so also serves as the "not found" mark below.
    const uint8_t* bytes = nullptr;
    NodalConstraintRecord n;
    GeometryConstraintRecord g;
    if (type == DBT_NODE) {
        // A nodal constraint is stored under the node's own ID, so one read finds it. Geometry
        // constraints have IDs of their own and must be searched by entity and entity type; that
        // branch tests the model and set itself because the search starts before any Read.
        if (Read(DBT_CONSTRAINT, set, id, &n)) bytes = n.dof;
    } else if (Api_ModelOpen() && Api_IdOk(set) &&
               FindFirst(DBT_GEOM_CONSTRAINT, set, &g,
                         [&](const GeometryConstraintRecord& r) { return r.entity == id && r.entityType == type; })) {
        bytes = g.dof;
    }
    if (!bytes) return nullptr;
    for (int32_t k = 0; k < 6; ++k) dof[k] = (float)bytes[k];
    *result = -1;
    return nullptr;
}

const char* GetBoundary(BasArg* a, double* result)
{
    *result = 0;
    std::vector<BoundaryRecord> holder(1);  // 3840 bytes: not on the script's stack
    BoundaryRecord& b = holder[0];
    if (!Read(DBT_BOUNDARY, SET_MAIN, a[0].l, &b)) return nullptr;
    // The curve IDs are handed over in a script list, whose number the script receives in slot 1.
    // The list is reserved only after the boundary has been read, so a missing boundary takes up
    // no list.
    const int32_t list = Db_NextSet(1, DBT_SCRIPT_LIST, DB_SEEK_AT_OR_AFTER, 1);
    if (!Api_IdOk(list) || !IdList_Reserve(DBT_SCRIPT_LIST, list)) return nullptr;
    // A zero ends the curve IDs before the array's full length.
    for (int32_t k = 0; k < BOUNDARY_MAX_CURVES && b.curve[k] != 0; ++k) IdList_Add(DBT_SCRIPT_LIST, list, b.curve[k]);
    float* d = Floats(&a[1]);
    d[0] = (float)b.mappingSurface;
    d[1] = (float)list;
    *result = -1;
    return nullptr;
}

struct TitlePlace {
    int32_t type, offset, length;
};
// Byte offset and field length of the title within each record type. These are plain numbers, so a
// change to one of the record layouts must be repeated here.
const TitlePlace TITLES[] = {
    {DBT_MATERIAL, 1928, 26}, {DBT_PROPERTY, 1912, 26}, {DBT_LOAD_SET, 400, 26},  {DBT_CONSTRAINT_SET, 8, 26},
    {DBT_VIEW, 0, 28},        {DBT_GROUP, 825, 26},     {DBT_OUTPUT_SET, 16, 26}, {DBT_LAYER, 8, 26},
};

const char* GetTitle(BasArg* a, double* result)
{
    std::string* title = a[2].str;
    // Cleared before any check, so every failure leaves the script an empty title.
    title->clear();
    *result = 0;
    if (!Api_ModelOpen() || !Api_IdOk(a[1].l)) return nullptr;
    for (const TitlePlace& t : TITLES) {
        if (t.type != a[0].l) continue;
        const int32_t size = Db_RecordSize(t.type);
        // Keeps the title field inside the buffer, which is only as long as the database's record
        // size.
        if (size < t.offset + t.length) return nullptr;
        std::vector<char> rec((size_t)size, '\0');
        int32_t at = a[1].l;
        if (!Db_ReadBytes(t.type, at, rec.data(), DB_ALL_RECORD)) return nullptr;
        const char* text = rec.data() + t.offset;
        // A title that fills its field may have no terminating zero, so the length is limited to
        // the field: at most 26 characters for a material.
        title->assign(text, strnlen(text, (size_t)t.length));
        *result = -1;
        return nullptr;
    }
    return nullptr;
}

// A point's coordinates refer to no other record, so no counters move here.
const char* PutPoint(BasArg* a, double* result)
{
    PointRecord p;
    *result = 0;
    if (!Read(DBT_POINT, SET_MAIN, a[0].l, &p)) return nullptr;
    const float* xyz = Floats(&a[1]);
    p.x = xyz[0], p.y = xyz[1], p.z = xyz[2];
    if (Write(DBT_POINT, a[0].l, &p)) *result = -1;
    return nullptr;
}

const char* PutCurve(BasArg* a, double* result)
{
    CurveRecord c;
    *result = 0;
    const int32_t id = a[0].l;
    if (!Read(DBT_CURVE, SET_MAIN, id, &c)) return nullptr;
    // The old point IDs are needed after the write to lower the counters of the points the curve
    // leaves.
    const CurveRecord old = c;
    const float* d = Floats(&a[1]);
    c.kind = ToInt(d[0]);
    for (int32_t k = 0; k < CURVE_POINT_SLOTS; ++k) c.point[k] = ToInt(d[1 + k]);
    c.meshDivisions = ToInt(d[6]);
    // The counters move only after the write succeeds, so a failed write leaves them in step with
    // the stored record.
    if (!Write(DBT_CURVE, id, &c)) return nullptr;
    for (int32_t k = 0; k < CURVE_POINT_SLOTS; ++k) MoveRef(DBT_POINT, DBT_CURVE, old.point[k], c.point[k]);
    *result = -1;
    return nullptr;
}

const char* PutSurface(BasArg* a, double* result)
{
    SurfaceRecord s;
    *result = 0;
    const int32_t id = a[0].l;
    if (!Read(DBT_SURFACE, SET_MAIN, id, &s)) return nullptr;
    const SurfaceRecord old = s;
    const float* d = Floats(&a[1]);
    s.kind = ToInt(d[0]);
    for (int32_t k = 0; k < SURFACE_EDGES; ++k) s.curve[k] = ToInt(d[1 + k]);
    if (!Write(DBT_SURFACE, id, &s)) return nullptr;
    // References move slot by slot. If two edges merely swap curves 3 and 4, each curve is lowered
    // once and raised once and its count ends unchanged.
    for (int32_t k = 0; k < SURFACE_EDGES; ++k) MoveRef(DBT_CURVE, DBT_SURFACE, old.curve[k], s.curve[k]);
    *result = 1;  // this one answers 1
    return nullptr;
}

const char* PutNode(BasArg* a, double* result)
{
    NodeRecord n;
    *result = 0;
    if (!Read(DBT_NODE, SET_MAIN, a[0].l, &n)) return nullptr;
    const float* d = Floats(&a[1]);
    n.x = d[0], n.y = d[1], n.z = d[2];
    // Flags are truncated like other integers, so 0.9 stores 0.
    for (int32_t k = 0; k < 6; ++k) n.permConstraint[k] = (uint8_t)ToInt(d[3 + k]);
    if (Write(DBT_NODE, a[0].l, &n)) *result = -1;
    return nullptr;
}

// Whether an element of this type names its property (and counts on it).
bool NamesProperty(int32_t elemType)
{
    return elemType != ELEM_PLOT_ONLY && elemType != ELEM_RIGID && elemType != ELEM_PLOT_PLANAR;
}

// Replaces the type, property, topology and nodes. The orientation slots that GetElement fills are
// not read back; the record keeps its own orientation.
const char* PutElement(BasArg* a, double* result)
{
    ElementRecord e;
    *result = 0;
    const int32_t id = a[0].l;
    if (!Read(DBT_ELEMENT, SET_MAIN, id, &e)) return nullptr;
    const ElementRecord old = e;
    const float* d = Floats(&a[1]);
    e.elemType = ToInt(d[0]);
    e.property = ToInt(d[1]);
    e.topology = ToInt(d[2]);
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) e.node[k] = ToInt(d[3 + k]);
    if (!Write(DBT_ELEMENT, id, &e)) return nullptr;
    // The property counter depends on the element type as well as on the property ID. Changing an
    // element with property 7 to ELEM_RIGID lowers 7's count even if the ID stays 7, because the
    // new side is passed as 0.
    MoveRef(DBT_PROPERTY, DBT_ELEMENT, NamesProperty(old.elemType) ? old.property : 0,
            NamesProperty(e.elemType) ? e.property : 0);
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) MoveRef(DBT_NODE, DBT_ELEMENT, old.node[k], e.node[k]);
    *result = -1;
    return nullptr;
}

}  // namespace

// Returns 0 for a kind outside the table, for a type other than point, curve or surface, and for a
// kind with no counterpart on that geometry, such as a pressure on a point.
int32_t Api_GeometryLoadKind(int32_t type, int32_t kind)
{
    for (const KindRange& r : KIND_RANGES) {
        if (kind < r.first || kind > r.last) continue;
        const int32_t first = type == DBT_POINT     ? r.point
                              : type == DBT_CURVE   ? r.curve
                              : type == DBT_SURFACE ? r.surface
                                                    : 0;
        return first == 0 ? 0 : first + (kind - r.first);
    }
    return 0;
}

// The handlers read their arguments by position and do not check the count, so each name must be
// paired with a handler that matches its argument order.
void Api_InstallDb()
{
    Api_SetHandler("DBNextEntity", NextEntity);
    Api_SetHandler("DBExist", Exist);
    Api_SetHandler("DBGetPoint", GetPoint);
    Api_SetHandler("DBGetCurve", GetCurve);
    Api_SetHandler("DBGetSurface", GetSurface);
    Api_SetHandler("DBGetNode", GetNode);
    Api_SetHandler("DBGetElement", GetElement);
    Api_SetHandler("DBGetLoad", GetLoad);
    Api_SetHandler("DBGetBC", GetBC);
    Api_SetHandler("DBGetBoundary", GetBoundary);
    Api_SetHandler("DBGetTitle", GetTitle);
    Api_SetHandler("DBPutPoint", PutPoint);
    Api_SetHandler("DBPutCurve", PutCurve);
    Api_SetHandler("DBPutSurface", PutSurface);
    Api_SetHandler("DBPutNode", PutNode);
    Api_SetHandler("DBPutElement", PutElement);
}

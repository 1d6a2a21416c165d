// zub_NodeCreate ... zub_LayerCreate: nodes, elements and layers one at a time, node links of
// geometry, the orientation of one line element and the measures of one element.
#include <cmath>
#include <cstring>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/layer_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_mass.h"
#include "entities/elements/elem_store.h"

namespace {

// Creates and changes nodes, elements and layers from script arguments, and holds the ID helpers
// that the other model families share. Creation follows one path: choose the ID, check the values,
// start from the existing record or a fresh one, fill it and store it. Records count how often
// others name them, so replacing one must give back its old references as well as raise the new.
// Node and element creation answer with the ID, made negative when a record was replaced.
constexpr int32_t ZUB_NEW_ID = -1;
// Layout of the script's element data: 0 type, 1 property, 2 topology, nodes from 3, orientation
// node at 23, orientation vector in 24 to 26.
constexpr int32_t ZUB_ELEM_DATA = 27;
constexpr int32_t ZUB_DATA_ORIENT_NODE = 23;
constexpr size_t ZUB_LAYER_TITLE = 25;

// -1 takes the next free ID; any other value must be a storable ID.
int32_t TargetId(int32_t type, int32_t id)
{
    if (id == ZUB_NEW_ID) return ZubModel_NextFreeId(type);
    // 0 tells the caller that no ID can be used.
    return ZubModel_IdOk(id) ? id : 0;
}

// The types whose orientation can be set here. ElemCreate ignores orientation data for other
// types, and ElemOrient leaves them unchanged.
bool OrientedLine(int32_t type)
{
    return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM || type == ELEM_GAP ||
           type == ELEM_CURVED_TUBE;
}

// For the three types excluded here, the property field is not counted as a reference.
bool TypeNamesProperty(int32_t type)
{
    return type != ELEM_PLOT_ONLY && type != ELEM_RIGID && type != ELEM_PLOT_PLANAR;
}

// The range test relies on the numeric order of the topology codes; the pyramid lies inside the
// range and is taken out by name.
bool KnownTopology(int32_t topo) { return topo >= TOPO_LINE2 && topo <= TOPO_CONTACT && topo != TOPO_PYRAMID; }

// An ID of 0 means an empty slot and has no count to move.
void Ref(int32_t type, int32_t id, int32_t delta)
{
    if (id != 0) Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, DBT_ELEMENT, delta);
}

// The element's own references (what Elem_Store raises), moved by delta.
void ElementRefs(int32_t id, const ElementRecord& e, int32_t delta)
{
    // This must cover the same fields as the store, or counts drift with each replacement. A node
    // that fills two slots is moved twice, once per slot.
    if (TypeNamesProperty(e.elemType)) Ref(DBT_PROPERTY, e.property, delta);
    Ref(DBT_NODE, e.orientNode, delta);
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) Ref(DBT_NODE, e.node[k], delta);
    Ref(DBT_CONTACT_SEGMENT, e.masterSegment, delta);
    Ref(DBT_CONTACT_SEGMENT, e.slaveSegment, delta);
    if (e.nodeListA != 0) Elem_CheckReferences(e.nodeListA, delta, false, id);
    if (e.nodeListB != 0) Elem_CheckReferences(e.nodeListB, delta, false, id);
}

// Answers 12 for a new node 12 and -12 when node 12 already existed.
const char* NodeCreate(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t id = TargetId(DBT_NODE, a[0].l);
    const double x = a[5].d, y = a[6].d, z = a[7].d;
    if (id == 0 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return nullptr;
    NodeRecord rec;
    NodeRecord old;
    // An existing node is replaced under its own ID: its counters and unset fields stay, and the
    // coordinate systems it named give back the references the store raises again.
    const bool replaced = ZubModel_Read(DBT_NODE, id, &old);
    // A fresh record starts from the defaults; an existing one keeps whatever is not assigned
    // below.
    if (replaced) rec = old;
    else Ent_InitRecord(DBT_NODE, &rec);
    rec.x = x;
    rec.y = y;
    rec.z = z;
    rec.color = (uint16_t)(a[1].l & 0xFFFF);
    rec.layer = a[2].l;
    rec.defCsys = a[3].l;
    rec.outCsys = a[4].l;
    if (!Ent_StoreNode(id, &rec, false)) return nullptr;
    if (replaced) {
        // The old references go after the store, so a failed store returns with the counts
        // untouched here. If a coordinate system stays the same, its raise and this drop cancel
        // out.
        Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, old.defCsys, 0, 1, DBT_NODE, -1);
        Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, old.outCsys, 0, 1, DBT_NODE, -1);
    }
    *result = replaced ? -id : id;
    return nullptr;
}

// Checks all input and the finished definition before any count changes, so a rejected element
// leaves the model as it was.
const char* ElemCreate(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t id = TargetId(DBT_ELEMENT, a[0].l);
    if (id == 0) return nullptr;
    const float* data = static_cast<const float*>(a[1].ptr);
    int32_t v[ZUB_ELEM_DATA];
    // All 27 values must be finite, but only the first 24 become integers; the last three are the
    // orientation vector and stay floats.
    for (int32_t k = 0; k < ZUB_ELEM_DATA; ++k)
        if (!std::isfinite(data[k]) || (k < 24 && !ZubModel_FloatToInt(data[k], &v[k]))) return nullptr;
    const int32_t type = v[0], topology = v[2];
    if (type <= ELEM_NONE || type >= ELEM_TYPE_COUNT || !KnownTopology(topology)) return nullptr;
    // Nodes and the orientation node may be 0 for an empty slot, but not negative or above the
    // highest ID.
    for (int32_t k = 3; k <= ZUB_DATA_ORIENT_NODE; ++k)
        if (v[k] < 0 || v[k] > ID_MAX) return nullptr;

    ElementRecord old;
    const bool replaced = ZubModel_Read(DBT_ELEMENT, id, &old);
    ElementRecord rec;
    if (replaced) rec = old;
    else Ent_InitRecord(DBT_ELEMENT, &rec);
    rec.elemType = type;
    rec.property = v[1];
    rec.topology = topology;
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) rec.node[k] = v[3 + k];
    if (OrientedLine(type)) {
        // A node takes precedence: the vector is copied only when no orientation node is given. A
        // replaced element that has a node therefore keeps its earlier vector in the record.
        rec.orientNode = v[ZUB_DATA_ORIENT_NODE];
        if (rec.orientNode == 0)
            for (int32_t k = 0; k < 3; ++k) rec.orient[k] = data[24 + k];
    }
    if (!Elem_CheckDefinition(0, id, &rec, true, false, true, false, false, true)) return nullptr;
    // The replaced record's references go before the store raises the new ones; a failed store
    // gives them back, so the counters stay true either way.
    if (replaced) ElementRefs(id, old, -1);
    if (!Elem_Store(id, &rec, true, false)) {
        if (replaced) ElementRefs(id, old, 1);
        return nullptr;
    }
    *result = replaced ? -id : id;
    return nullptr;
}

// Gives a line element an orientation vector in place of its orientation node. An element of
// another type is left alone and still answers -1; 0 means a failed read, check or write.
const char* ElemOrient(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t id = a[0].l;
    ElementRecord rec;
    if (!ZubModel_Read(DBT_ELEMENT, id, &rec)) return nullptr;
    const double* vec = static_cast<const double*>(a[1].ptr);
    if (!OrientedLine(rec.elemType)) {
        *result = -1;
        return nullptr;
    }
    // The argument holds six values, and the direction is the last three; the first three are not
    // used.
    if (!std::isfinite(vec[3]) || !std::isfinite(vec[4]) || !std::isfinite(vec[5])) return nullptr;
    // The old node is remembered because the record's field is cleared before its reference can be
    // given back.
    const int32_t oldNode = rec.orientNode;
    for (int32_t k = 0; k < 3; ++k) rec.orient[k] = vec[3 + k];
    rec.orientNode = 0;
    if (!Elem_CheckDefinition(0, id, &rec, true, false, false, true, false, false)) return nullptr;
    // The record is written directly and not through the element store, so its other references
    // are not raised a second time. The one count that changes is lowered only after the write has
    // worked.
    if (!ZubModel_Write(DBT_ELEMENT, id, &rec)) return nullptr;
    Ref(DBT_NODE, oldNode, -1);
    *result = -1;
    return nullptr;
}

// Answers 0 when no model is open, the ID is out of range or the measures cannot be worked out, so
// a script cannot tell these cases from a true area of 0.
const char* ElemGetArea(BasArg* a, double* result)
{
    ElementMeasures m;
    *result = (Api_ModelOpen() && ZubModel_IdOk(a[0].l) && Elem_MassProperties(a[0].l, &m)) ? m.area : 0.0;
    return nullptr;
}

// Runs the same full calculation as the area and picks another member, so a script that asks for
// both has it done twice.
const char* ElemGetVolume(BasArg* a, double* result)
{
    ElementMeasures m;
    *result = (Api_ModelOpen() && ZubModel_IdOk(a[0].l) && Elem_MassProperties(a[0].l, &m)) ? m.volume : 0.0;
    return nullptr;
}

// Nodes can be linked to these four types only; any other type makes attach and remove answer 0.
bool LinkType(int32_t type)
{
    return type == DBT_POINT || type == DBT_CURVE || type == DBT_SURFACE || type == DBT_SOLID_VOLUME;
}

// The script gives node, type, geometry ID, while the link call wants type, geometry ID, node, so
// the order changes on the way.
const char* NodeAttach(BasArg* a, double* result)
{
    *result = 0;
    if (Api_ModelOpen() && LinkType(a[1].l) && ZubModel_IdOk(a[0].l) && ZubModel_IdOk(a[2].l) &&
        IdList_AddGeomLink(a[1].l, a[2].l, a[0].l))
        *result = 1;
    return nullptr;
}

// Mirrors NodeAttach with the same checks and the same change of order.
const char* NodeRemove(BasArg* a, double* result)
{
    *result = 0;
    if (Api_ModelOpen() && LinkType(a[1].l) && ZubModel_IdOk(a[0].l) && ZubModel_IdOk(a[2].l) &&
        IdList_RemoveGeomLink(a[1].l, a[2].l, a[0].l))
        *result = 1;
    return nullptr;
}

// An existing layer is refused and not replaced, unlike nodes and elements. Success answers -1,
// not the ID.
const char* LayerCreate(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id) || Db_RecordExists(DBT_LAYER, SET_MAIN, id)) return nullptr;
    LayerRecord rec;
    std::memset(&rec, 0, sizeof rec);
    // A missing title becomes empty, and longer ones are cut at 25 characters.
    std::strncpy(rec.title, a[1].text ? a[1].text : "", ZUB_LAYER_TITLE);
    rec.color = (uint16_t)(a[2].l & 0xFFFF);
    if (ZubModel_Write(DBT_LAYER, id, &rec)) *result = -1;
    return nullptr;
}

}  // namespace

bool ZubModel_IdOk(int32_t id) { return id >= ID_MIN && id <= ID_MAX; }

bool ZubModel_FloatToInt(float f, int32_t* out)
{
    // The upper test uses 2147483648 because a float cannot hold 2147483647. That bound is
    // excluded, while -2147483648 is a valid int32 and passes.
    if (!std::isfinite(f) || f >= 2147483648.0f || f < -2147483648.0f) return false;
    *out = (int32_t)f;
    return true;
}

int32_t ZubModel_FillBits(int32_t list, int32_t set)
{
    // Clearing comes before the list number is checked, so a bad number leaves an empty set. A
    // failed add leaves the members copied up to then.
    Db_DeleteSet(DBT_ID_BITS, set);
    if (!ZubModel_IdOk(list)) return -1;
    int32_t count = 0;
    // The search starts from -1 to include the first member and ends when the returned ID is
    // outside the valid range.
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, list, -1); ZubModel_IdOk(id);
         id = IdList_Next(DBT_SCRIPT_LIST, list, id), ++count)
        if (!IdList_Add(DBT_ID_BITS, set, id)) return -1;
    return count;
}

int32_t ZubModel_NextFreeId(int32_t type)
{
    // With IDs 1, 2 and 5 in use this finds 3. If the header says 6 and 6 is free, the answer is
    // 6; if 6 is taken, it is 3. When neither can be used, the answer is 0.
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    const int32_t next = Db_Header()->nextFreeId[type];
    // The header's next free ID when it is free; else the lowest free one.
    if (ZubModel_IdOk(next) && !Db_RecordExists(type, SET_MAIN, next)) return next;
    return ZubModel_IdOk(id) ? id : 0;
}

// Connects the script names to the local handlers above.
void Api_InstallModelElem()
{
    Api_SetHandler("NodeCreate", NodeCreate);
    Api_SetHandler("ElemCreate", ElemCreate);
    Api_SetHandler("ElemOrient", ElemOrient);
    Api_SetHandler("ElemGetArea", ElemGetArea);
    Api_SetHandler("ElemGetVolume", ElemGetVolume);
    Api_SetHandler("NodeAttach", NodeAttach);
    Api_SetHandler("NodeRemove", NodeRemove);
    Api_SetHandler("LayerCreate", LayerCreate);
}

// The single entry that installs all seven families; a new family needs its call added here.
void Api_InstallModel()
{
    Api_InstallModelElem();
    Api_InstallModelProp();
    Api_InstallModelMatl();
    Api_InstallModelLoad();
    Api_InstallModelMesh();
    Api_InstallModelVec();
    Api_InstallModelGrp();
}

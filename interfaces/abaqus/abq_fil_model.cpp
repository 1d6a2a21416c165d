// The model records of an ABAQUS results file: elements (with one property per element type and
// one shared material), nodes, node and element sets as groups, the list of elements with reduced
// integration, and the check of the imported elements.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "entities/elements/elem_check.h"
#include "interfaces/abaqus/abq_fil_internal.h"

namespace {

// Positions in a group's ruleSet array. ReadSet stores the group's own ID in one of them, the ID
// under which it also stores the member ranges.
constexpr int32_t RULE_NODES_BY_ID = 17, RULE_ELEMENTS_BY_ID = 21;
// ReadSet empties this set before filling it and again when it is done, so nothing may be kept in
// it across a call.
constexpr int32_t SET_MEMBERS = SET_MAIN;  // the scratch bit set that gathers a set's members

bool Write(int32_t type, int32_t id, void* record) { return Db_WriteBytes(type, id, record, 0); }

bool Read(int32_t type, int32_t id, void* record, int32_t size) { return Db_ReadBytes(type, id, record, size); }

// One row of the table below, which is searched from the top for a pattern found anywhere in the
// element name. Row order therefore decides: CPS3 also contains S3, and gets type 19 instead of 17
// only because its row comes first. A longer, more specific pattern must stand before any shorter
// one it contains.
struct NamePattern {
    const char* pattern;
    int32_t topology, elementType;
};
// ABAQUS element names by the first pattern they contain.
constexpr NamePattern kPatterns[] = {
    {"C3D4", TOPO_TETRA4, 25},   {"C3D6", TOPO_WEDGE6, 25},   {"C3D8", TOPO_BRICK8, 25},    {"C3D10", TOPO_TETRA10, 26},
    {"C3D15", TOPO_WEDGE15, 26}, {"C3D20", TOPO_BRICK20, 26}, {"C3D27", TOPO_BRICK20, 26},  {"CPE3", TOPO_TRIA3, 19},
    {"CPE4", TOPO_QUAD4, 19},    {"CPE6", TOPO_TRIA6, 20},    {"CPE8", TOPO_QUAD8, 20},     {"CPS3", TOPO_TRIA3, 19},
    {"CPS4", TOPO_QUAD4, 19},    {"CPS6", TOPO_TRIA6, 20},    {"CPS8", TOPO_QUAD8, 20},     {"CGPE6", TOPO_TRIA6, 19},
    {"CGPE8", TOPO_QUAD8, 20},   {"C2D3", TOPO_TRIA3, 19},    {"C2D4", TOPO_QUAD4, 19},     {"C2D6", TOPO_TRIA6, 20},
    {"C2D8", TOPO_QUAD8, 20},    {"STRI3", TOPO_TRIA3, 17},   {"S3", TOPO_TRIA3, 17},       {"STRI6", TOPO_TRIA6, 18},
    {"S4", TOPO_QUAD4, 17},      {"S8R", TOPO_QUAD8, 18},     {"S9R", TOPO_QUAD8, 18},      {"DS4", TOPO_QUAD4, 17},
    {"DS8", TOPO_QUAD8, 18},     {"C1D2", TOPO_LINE2, 1},     {"F2D2", TOPO_LINE2, 10},     {"DC1D2", TOPO_LINE2, 1},
    {"B31", TOPO_LINE2, 5},      {"B33", TOPO_LINE2, 5},      {"B34", TOPO_LINE2, 5},       {"PIPE31", TOPO_LINE2, 3},
    {"B21", TOPO_LINE2, 5},      {"B23", TOPO_LINE2, 5},      {"PIPE21", TOPO_LINE2, 3},    {"T3D2", TOPO_LINE2, 1},
    {"T2D2", TOPO_LINE2, 1},     {"F3D3", TOPO_TRIA3, 32},    {"F3D4", TOPO_QUAD4, 32},     {"R3D3", TOPO_TRIA3, 32},
    {"R3D4", TOPO_QUAD4, 32},    {"CAX3", TOPO_TRIA3, 23},    {"CAX4", TOPO_QUAD4, 23},     {"CAX6", TOPO_TRIA6, 24},
    {"CAX8", TOPO_QUAD8, 24},    {"CAXA4", TOPO_QUAD4, 23},   {"CAXA8", TOPO_QUAD8, 24},    {"CGAX3", TOPO_TRIA3, 23},
    {"CGAX4", TOPO_QUAD4, 23},   {"CGAX6", TOPO_TRIA6, 24},   {"CGAX8", TOPO_QUAD8, 24},    {"M3D3", TOPO_TRIA3, 13},
    {"M3D4", TOPO_QUAD4, 13},    {"M3D6", TOPO_TRIA6, 14},    {"M3D8", TOPO_QUAD8, 14},     {"M3D9", TOPO_QUAD8, 14},
    {"SAX1", TOPO_LINE2, 10},    {"FAX2", TOPO_LINE2, 10},    {"SAXA1", TOPO_LINE2, 10},    {"R2D2", TOPO_LINE2, 10},
    {"RAX2", TOPO_LINE2, 10},    {"RB2D2", TOPO_LINE2, 10},   {"RB3D2", TOPO_LINE2, 10},    {"ELBOW31", TOPO_LINE2, 31},
    {"GAP", TOPO_LINE2, 9},      {"MASS", TOPO_POINT1, 27},   {"ROTARYI", TOPO_POINT1, 27}, {"SPRINGA", TOPO_LINE2, 6},
    {"SPRING2", TOPO_LINE2, 7},  {"DASHPOTA", TOPO_LINE2, 6}, {"DASHPOT2", TOPO_LINE2, 7},
};

// The node slots that the file's node IDs fill, in file order; -1 ends the list.
const int8_t* SlotOrder(int32_t topology)
{
    static const int8_t kPoint[] = {0, -1};
    static const int8_t kLine2[] = {0, 1, -1};
    // An unknown topology gets an empty list, so its node words are not read.
    static const int8_t kNone[] = {-1};
    static const int8_t kTria3[] = {0, 1, 2, -1};
    static const int8_t kQuad4[] = {0, 1, 2, 3, -1};
    // Slot 3 stays unused: the fourth to sixth node go to slots 4 to 6. The six-node wedge shares
    // this order, with its second triangle in slots 4 to 6.
    static const int8_t kTria6[] = {0, 1, 2, 4, 5, 6, -1};
    static const int8_t kEight[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    static const int8_t kTetra4[] = {0, 1, 2, 4, -1};
    static const int8_t kTetra10[] = {0, 1, 2, 4, 8, 9, 10, 12, 13, 14, -1};
    static const int8_t kWedge15[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 16, 17, 18, 12, 13, 14, -1};
    // The file lists the midside nodes of the second face before those of the edges joining the
    // two faces, and the slots hold them the other way round. So the 13th node goes to slot 16 and
    // the 17th to slot 12. A C3D27 element uses this list too, and its last seven nodes are left
    // unread.
    static const int8_t kBrick20[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 12, 13, 14, 15, -1};
    switch (topology) {
    case TOPO_POINT1: return kPoint;
    case TOPO_LINE2: return kLine2;
    case TOPO_TRIA3: return kTria3;
    case TOPO_QUAD4: return kQuad4;
    case TOPO_TRIA6: return kTria6;
    case TOPO_WEDGE6: return kTria6;
    case TOPO_QUAD8: return kEight;
    case TOPO_BRICK8: return kEight;
    case TOPO_TETRA4: return kTetra4;
    case TOPO_TETRA10: return kTetra10;
    case TOPO_WEDGE15: return kWedge15;
    case TOPO_BRICK20: return kBrick20;
    default: return kNone;
    }
}

// The one material of the import, made at the first element that needs a property.
bool EnsureMaterial()
{
    AbqResultsState* s = g_AbqFil;
    if (s->materialId != 0) return true;
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    m.matlType = 0;
    const int32_t id = Db_NextId(1, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    // The ID is kept in the state only after a successful write. After a failure materialId stays
    // 0, and the next element that needs a property tries again.
    if (id < ID_MIN || id > ID_MAX || !Write(DBT_MATERIAL, id, &m)) return false;
    s->materialId = id;
    return true;
}

// Makes the property of an element type at its first use and remembers its ID, so later elements
// of that type share it. The type is used directly as an index into propertyOfType, so it must be
// below ELEM_TYPE_COUNT. The material comes first because the property record stores its ID.
bool EnsureProperty(int32_t elementType)
{
    AbqResultsState* s = g_AbqFil;
    if (s->propertyOfType[elementType] != 0) return true;
    if (!EnsureMaterial()) return false;
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = elementType;
    p.material = s->materialId;
    const int32_t id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (id < ID_MIN || id > ID_MAX || !Write(DBT_PROPERTY, id, &p)) return false;
    s->propertyOfType[elementType] = id;
    return true;
}

// Reads a set record's members into a group: a new group with start, else the last one.
void ReadSet(bool start, bool nodes)
{
    AbqResultsState* s = g_AbqFil;
    Db_DeleteSet(DBT_ID_BITS, SET_MEMBERS);
    char name[9] = {};
    // A reference into the state, so the group made by a start record is still known when its
    // continuation records arrive in later calls.
    int32_t& groupId = nodes ? s->nodeSetGroup : s->elementSetGroup;
    if (start) {
        if (Abq_FilReadText(true, name) == nullptr) name[0] = '\0';
        // The file pads names to 8 characters: "PLATE   " becomes "PLATE".
        for (int32_t i = 7; i >= 0 && name[i] == ' '; i--) name[i] = '\0';
        GroupRecord g;
        Ent_InitRecord(DBT_GROUP, &g);
        std::memcpy(g.title, name, sizeof name);
        const ModelHeader* h = Db_Header();
        // One above the highest group ID in use, or 1 when there are no groups. Gaps lower down
        // are not filled.
        const int32_t id = (h->recordCount[DBT_GROUP] > 0 ? h->highestId[DBT_GROUP] : 0) + 1;
        if (id < ID_MIN || id > ID_MAX) {
            // With 0 here, the continuation records of this set are ignored instead of adding
            // their members to the previous group.
            groupId = 0;
            return;
        }
        g.ruleSet[nodes ? RULE_NODES_BY_ID : RULE_ELEMENTS_BY_ID] = id;
        g.evalFlags = GRP_EVAL_PENDING;
        if (!Write(DBT_GROUP, id, &g)) {
            groupId = 0;
            return;
        }
        groupId = id;
        s->groupsCreated++;
    }
    if (groupId == 0) return;
    bool ok = true;
    while (s->wordsLeft > 0) {
        const int32_t member = Abq_FilReadInt(true);
        if (member < 0) break;
        // The add stands before "&& ok" so that it still runs after an earlier failure. IDs out of
        // range are passed over without counting as an error.
        if (member >= ID_MIN && member <= ID_MAX) ok = IdList_Add(DBT_ID_BITS, SET_MEMBERS, member) && ok;
    }
    ok = IdList_ToRanges(DBT_ID_BITS, SET_MEMBERS, DBT_GROUP_RULE, groupId, 1) && ok;
    if (!ok && start)
        Msg_Print(MSGF_ERROR, ABQ_MSG_SET_ERROR, Shell_EntityTypeName(nodes ? DBT_NODE : DBT_ELEMENT), name);
    Db_DeleteSet(DBT_ID_BITS, SET_MEMBERS);
}

}  // namespace

// Tests the name last read into elementTypeName, so that must be read first. The record is changed
// only on a match.
bool Abq_MatchResultElementName(const char* pattern, int32_t topology, int32_t elementType, ElementRecord* record)
{
    if (std::strstr(g_AbqFil->elementTypeName, pattern) == nullptr) return false;
    record->topology = topology;
    record->elemType = elementType;
    return true;
}

// Answers from the list that Abq_ReadElement fills, so it holds only for elements whose records
// were already read.
bool Abq_IsReduced(int32_t elementId)
{
    return elementId >= ID_MIN && elementId <= ID_MAX &&
           IdList_Contains(DBT_ID_BITS, g_AbqFil->reducedListSet, elementId);
}

// Words must be taken in file order: ID, type name, then nodes. Without create, only the reduced
// integration list is updated and the database gets no element.
void Abq_ReadElement(bool create)
{
    AbqResultsState* s = g_AbqFil;
    const int32_t id = Abq_FilReadInt(true);
    Abq_FilReadElementTypeName();
    if (id < ID_MIN || id > ID_MAX) return;
    // An R in the name marks reduced integration, as in C3D8R. The STRI shells are kept out
    // because their R belongs to the base name.
    if (std::strchr(s->elementTypeName, 'R') != nullptr && std::strstr(s->elementTypeName, "STRI") == nullptr)
        IdList_Add(DBT_ID_BITS, s->reducedListSet, id);
    if (!create) return;
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    bool matched = false;
    for (const NamePattern& p : kPatterns)
        if (Abq_MatchResultElementName(p.pattern, p.topology, p.elementType, &e)) {
            matched = true;
            break;
        }
    // The match is tested first, so a name without a pattern creates neither a property nor a
    // material.
    if (!matched || !EnsureProperty(e.elemType)) return;
    e.property = s->propertyOfType[e.elemType];
    for (const int8_t* slot = SlotOrder(e.topology); *slot >= 0 && s->wordsLeft > 0; slot++) {
        const int32_t node = Abq_FilReadInt(true);
        if (node < 0) break;
        // A node ID out of range leaves 0 in its slot but still uses the slot up, so the nodes
        // after it keep their places.
        e.node[*slot] = node >= ID_MIN && node <= ID_MAX ? node : 0;
    }
    Write(DBT_ELEMENT, id, &e);
}

void Abq_ReadNode()
{
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    const int32_t id = Abq_FilReadInt(true);
    // A coordinate missing from the record reads as 0.0, so a node given with only x and y lies in
    // the plane z = 0.
    n.x = Abq_FilReadReal(true);
    n.y = Abq_FilReadReal(true);
    n.z = Abq_FilReadReal(true);
    // Skipped before the ID test, so the reader leaves this record behind even when the node is
    // rejected.
    Abq_FilSkipRecord();
    if (id < ID_MIN || id > ID_MAX) return;
    Write(DBT_NODE, id, &n);
}

void Abq_ReadNodeSet(bool start) { ReadSet(start, true); }
void Abq_ReadElementSet(bool start) { ReadSet(start, false); }

// Returns true when at least one element failed, not when the model is good. It also changes the
// model: line elements without an orientation are given one before they are checked.
bool Abq_CheckImportedModel()
{
    Msg_Print(MSGF_WARNING, MSG_CHECKING_MODEL);
    bool failed = false;
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); id >= ID_MIN && id <= ID_MAX;
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        ElementRecord e;
        if (!Read(DBT_ELEMENT, id, &e, sizeof e)) continue;
        const int32_t t = e.elemType;
        // Only elements with neither an orientation node nor a vector are filled in, so an
        // existing orientation is kept. Of these types, the name table yields 5, 9 and 31.
        if ((t == 2 || t == 5 || t == 8 || t == 9 || t == 31) && e.orientNode == 0 && e.orient[0] == 0.0 &&
            e.orient[1] == 0.0 && e.orient[2] == 0.0) {
            NodeRecord a, b;
            // If either end node cannot be read, the orientation stays zero and the element goes
            // to the check as it is.
            if (Read(DBT_NODE, e.node[0], &a, sizeof a) && Read(DBT_NODE, e.node[1], &b, sizeof b)) {
                const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
                // Z x d; a line along Z has none, and takes global X, which is perpendicular to it.
                double v[3] = {-d[1], d[0], 0.0};
                // A line along X with d = (2, 0, 0) gives v = (0, 2, 0), which is global Y. With d
                // = (0, 0, 3) both components vanish and v becomes (1, 0, 0). The vector is stored
                // without being scaled to unit length.
                if (std::sqrt(v[0] * v[0] + v[1] * v[1]) < 1e-15) v[0] = 1.0, v[1] = 0.0, v[2] = 0.0;
                std::memcpy(e.orient, v, sizeof v);
                Write(DBT_ELEMENT, id, &e);
            }
        }
        // A failing element is reported and stays in the database, and the loop goes on so that
        // one pass names every failure.
        if (!Elem_CheckDefinition(0, id, &e, true, false, true, true, false, false)) {
            Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), (long)id);
            failed = true;
        }
    }
    return failed;
}

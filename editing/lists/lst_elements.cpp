// The element listing: a block of lines an element, by its type and topology.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_nodes.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_types.h"
#include "entities/properties/prop_store.h"

namespace {

// Prints a block for each chosen element: title, property line, the optional lines its type and
// topology allow, and at last its nodes. The nodes come from the record's own slots, from stored
// node lists or, for contact, as a pair of segments. Several record fields are shared between
// kinds of element, so orient, offsetA and the releases may be read only after the type or
// topology has been tested. ElementKey supplies the order in which the walk visits the blocks.
constexpr int32_t IDD_ELEMENT_OPTIONS = 149;
enum : int32_t {
    MSG_TITLE = 21491,
    MSG_PARABOLIC = 21490,
    MSG_NO_PROPERTY = 20870,
    MSG_PROPERTY = 20254,
    MSG_ORIENT_NODE = 20255,
    MSG_ORIENT_VECTOR = 20256,
    MSG_OFFSET = 20257,
    MSG_RELEASE = 20258,
    MSG_MATL_ANGLE = 20857,
    MSG_PLATE_OFFSET = 21797,
    MSG_RIGID_MASTER = 21762,
    MSG_INTERP_MASTER = 21763,
    MSG_SLAVE_NODES = 21764,
    MSG_INTERP_SLAVE = 21765,
    MSG_RIGID_SLAVE = 21766,
    MSG_NODES = 20259,
    MSG_MORE_NODES = 20260,
    MSG_CONTACT = 22440,
    MSG_MASTER_LIST = 21555,
    MSG_SLAVE_LIST = 21556,
};
constexpr double PLATE_OFFSET_ZERO = 1e-15;

const char* TopologyName(int32_t topology)
{
    // Indexed by topology number, so the order is fixed and TOPO_CONTACT must remain the index of
    // the last name.
    static const char* const kNames[] = {
        "Line2",           "Line3",  "Tria3",   "Tria6",   "Quad4",   "Quad8", "Tetra4",  "Wedge6",
        "Brick8",          "Point1", "Tetra10", "Wedge15", "Brick20", "Rigid", "Unknown", "Master-Slave Lists",
        "Contact Segments"};
    return topology >= 0 && topology <= TOPO_CONTACT ? kNames[topology] : "Unknown";
}

bool OneOf(int32_t type, std::initializer_list<int32_t> types)
{
    for (int32_t t : types)
        if (t == type) return true;
    return false;
}

// The entries of a node list in ascending entry ID; an entry that cannot be read has node 0.
std::vector<NodeListEntry> NodeList(int32_t set)
{
    std::vector<NodeListEntry> out;
    // A list number of 0 or below means the element has no list and yields an empty result.
    if (set <= 0) return out;
    for (int32_t id : Db_Ids(DBT_ID_TABLE, set)) {
        NodeListEntry e{};
        int32_t key = id;
        // Clears the entry again, since a failed read may have filled it in part. It is still
        // added, so the following entries keep their places.
        if (!Db_Read(key, &e, set)) e = NodeListEntry{};
        out.push_back(e);
    }
    return out;
}

// A freedom that is on prints as its number counted from 1, so index 2 gives '3'; one that is off
// keeps its column with a dash.
char DofChar(uint8_t on, int32_t i) { return on != 0 ? static_cast<char>('1' + i) : '-'; }

// Reads exactly eight IDs whatever the element uses, so the caller must supply eight.
void PrintNodeRow(int32_t msg, const int32_t nodes[8])
{
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, msg, Txt_FormatInt(nodes[0]), Txt_FormatInt(nodes[1]), Txt_FormatInt(nodes[2]),
                Txt_FormatInt(nodes[3]), Txt_FormatInt(nodes[4]), Txt_FormatInt(nodes[5]), Txt_FormatInt(nodes[6]),
                Txt_FormatInt(nodes[7]));
}

void PrintRigid(const ElementRecord& e)
{
    // A rigid element has no end releases; the same bytes hold the interpolation switch in
    // releaseB[0] and the freedoms of the master node in releaseA.
    const bool interpolation = e.releaseB[0] != 0;
    const uint8_t* d = e.releaseA;
    Msg_PrintId(MSGF_NEWLINE, 0, interpolation ? MSG_INTERP_MASTER : MSG_RIGID_MASTER, static_cast<long>(e.node[0]),
                DofChar(d[0], 0), DofChar(d[1], 1), DofChar(d[2], 2), DofChar(d[3], 3), DofChar(d[4], 4),
                DofChar(d[5], 5));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SLAVE_NODES);
    for (const NodeListEntry& n : NodeList(e.nodeListA)) {
        if (n.node == 0) continue;  // an entry that cannot be read is skipped
        if (interpolation) {
            Txt_ResetRing();
            // Under interpolation each listed node brings its own freedoms and factor; a plain
            // rigid element prints only the node.
            const uint8_t* f = n.dof;
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_INTERP_SLAVE, static_cast<long>(n.node), DofChar(f[0], 0),
                        DofChar(f[1], 1), DofChar(f[2], 2), DofChar(f[3], 3), DofChar(f[4], 4), DofChar(f[5], 5),
                        Txt_FormatReal(n.factor, 12, 6));
        } else {
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_RIGID_SLAVE, static_cast<long>(n.node));
        }
    }
}

void PrintListRows(int32_t set, int32_t firstMsg)
{
    const std::vector<NodeListEntry> list = NodeList(set);
    bool first = true;
    for (size_t at = 0; at < list.size(); at += 8) {
        // Starts out as zeros, so ten entries give a full row and a second one with two nodes and
        // six zeros.
        int32_t row[8] = {};
        for (size_t i = 0; i < 8 && at + i < list.size(); ++i) row[i] = list[at + i].node;
        if (row[0] == 0) continue;
        PrintNodeRow(first ? firstMsg : MSG_MORE_NODES, row);
        // Cleared only once a row was really printed, so the titled message goes to the first
        // visible row.
        first = false;
    }
}

// Leaves out untouched when the element cannot be read, has no centroid for a coordinate key, or
// the key does not apply.
void ElementKey(int32_t id, int32_t key, LstKey* out)
{
    ElementRecord e;
    if (!Db_Read(id, &e, 1)) return;
    switch (key) {
    case SORT_COLOR: *out = {true, false, e.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, e.layer, 0.0}; break;
    case SORT_DEFINITION: *out = {true, false, e.property, 0.0}; break;
    case SORT_TYPE: *out = {true, false, e.elemType, 0.0}; break;
    case SORT_MIN_ID: {
        // Empty slots are skipped, and an element with no node in its slots keeps ID_MAX and sorts
        // last in ascending order.
        int32_t least = ID_MAX;
        for (int32_t n : e.node)
            if (n != 0 && n < least) least = n;
        *out = {true, false, least, 0.0};
        break;
    }
    case SORT_X:
    case SORT_Y:
    case SORT_Z: {
        double x = 0, y = 0, z = 0;
        if (Elem_Centroid(id, &e, &x, &y, &z))
            *out = {true, true, 0, Lst_CoordinateKey(x, y, z, Lst_SortOptions().listCsys, key)};
        break;
    }
    default: break;
    }
}

}  // namespace

void Lst_ElementBlock(int32_t set, int32_t id)
{
    ElementRecord e;
    if (!Db_Read(id, &e, set)) return;
    const int32_t type = e.elemType;
    const int32_t topo = e.topology;
    char typeName[40] = "", parabolic[40] = "";
    Msg_LoadString(Prop_TypeNameId(type), typeName, sizeof typeName);
    // Only the even type numbers from 12 to 26 get the extra word; for the others the empty text
    // fills its place in the title.
    if (OneOf(type, {12, 14, 16, 18, 20, 22, 24, 26})) Msg_LoadString(MSG_PARABOLIC, parabolic, sizeof parabolic);
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_TITLE, EntityType_Name(DBT_ELEMENT), static_cast<long>(id), typeName,
                parabolic, TopologyName(topo));

    // These three types print no property number, but colour, layer and attachment are still
    // shown.
    if (OneOf(type, {ELEM_PLOT_ONLY, ELEM_RIGID, ELEM_PLOT_PLANAR}))
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_NO_PROPERTY, static_cast<unsigned>(e.color), static_cast<long>(e.layer),
                    static_cast<long>(e.attachTo));
    else
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_PROPERTY, static_cast<long>(e.property), static_cast<unsigned>(e.color),
                    static_cast<long>(e.layer), static_cast<long>(e.attachTo));

    if (topo == TOPO_LINE2) {
        // The three exclusion lists for line elements grow from step to step: orientation leaves
        // out seven types, offsets also 9 and 31, releases also 8. Type 9 thus shows its
        // orientation but no offsets, and type 8 shows offsets but no releases.
        if (!OneOf(type, {1, 3, 4, 6, 7, 10, 30})) {
            // An orientation node takes precedence; the vector is printed only when there is none.
            if (e.orientNode != 0) {
                Msg_PrintId(MSGF_NEWLINE, 0, MSG_ORIENT_NODE, static_cast<long>(e.orientNode));
            } else {
                Txt_ResetRing();
                Msg_PrintId(MSGF_NEWLINE, 0, MSG_ORIENT_VECTOR, Txt_FormatReal(e.orient[0], 12, 6),
                            Txt_FormatReal(e.orient[1], 12, 6), Txt_FormatReal(e.orient[2], 12, 6));
            }
        }
        if (!OneOf(type, {1, 3, 4, 6, 7, 9, 10, 30, 31})) {
            const double* ends[2] = {e.offsetA, e.offsetB};
            for (int32_t end = 0; end < 2; ++end) {
                const double* v = ends[end];
                // Each end is judged by itself, so an offset at the second end alone prints one
                // line, numbered 2.
                if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) continue;
                Txt_ResetRing();
                Msg_PrintId(MSGF_NEWLINE, 0, MSG_OFFSET, end + 1, Txt_FormatReal(v[0], 12, 6),
                            Txt_FormatReal(v[1], 12, 6), Txt_FormatReal(v[2], 12, 6));
            }
        }
        if (!OneOf(type, {1, 3, 4, 6, 7, 8, 9, 10, 30, 31})) {
            bool any = false;
            for (int32_t i = 0; i < 6; ++i) any = any || e.releaseA[i] != 0 || e.releaseB[i] != 0;
            // Unlike the offsets, the releases of both ends share a line, so one released freedom
            // at either end prints both.
            if (any) {
                char a[7], b[7];
                Lst_FormatDofs(e.releaseA, a);
                Lst_FormatDofs(e.releaseB, b);
                Msg_PrintId(MSGF_NEWLINE, 0, MSG_RELEASE, a, b);
            }
        }
    }
    // On plane shapes the first orientation number holds the material angle. The range test relies
    // on the three- to eight-node topologies being numbered in one run.
    if (topo >= TOPO_TRIA3 && topo <= TOPO_QUAD8 && e.materialAngleSet != 0) {
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_MATL_ANGLE, Txt_FormatReal(e.orient[0], 12, 6));
    }
    // Plates keep their offset in the first number of offsetA, the field used above for the first
    // end of a line element. The tiny limit hides rounding remains, and the absolute value lets
    // negative offsets through.
    if (type >= ELEM_MEMBRANE && type <= ELEM_LAMINATE_PARABOLIC && std::fabs(e.offsetA[0]) > PLATE_OFFSET_ZERO) {
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLATE_OFFSET, Txt_FormatReal(e.offsetA[0], 12, 6));
    }

    const int32_t slots = Elem_NodeSlots(topo);
    // Rigid and contact are tested before the slot count because their nodes or segments are
    // printed from other fields.
    if (topo == TOPO_RIGID) {
        PrintRigid(e);
    } else if (topo == TOPO_CONTACT) {
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_CONTACT, Txt_FormatInt(e.masterSegment), Txt_FormatInt(e.slaveSegment));
    } else if (slots >= 1) {
        PrintNodeRow(MSG_NODES, &e.node[0]);
        // Rows follow in steps of eight, so 10 slots give two rows and 20 give three. Each row
        // shows all its places, used or not.
        if (slots > 8) PrintNodeRow(MSG_MORE_NODES, &e.node[8]);
        if (slots > 16) {
            // Only slots 16 to 19 are taken from the record; zeros fill the row up to the eight
            // IDs PrintNodeRow reads.
            const int32_t last[8] = {e.node[16], e.node[17], e.node[18], e.node[19], 0, 0, 0, 0};
            PrintNodeRow(MSG_MORE_NODES, last);
        }
    } else {
        // Reached when the topology has no node slots of its own; an empty list prints no row and
        // no title.
        PrintListRows(e.nodeListA, MSG_MASTER_LIST);
        PrintListRows(e.nodeListB, MSG_SLAVE_LIST);
    }
}

void Lst_ListElements()
{
    if (!Lst_BuildSortList(DBT_ELEMENT, ElementKey)) return;
    // No page heading is given, since each block opens with its own title line.
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    Lst_WalkSorted([](int32_t id, int32_t) { Lst_ElementBlock(1, id); }, 0);
    List_End();
}

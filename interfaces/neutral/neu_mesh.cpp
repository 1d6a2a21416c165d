// Neutral-file blocks of the mesh: nodes (403, oldest 3), elements (404, oldest 4) with their
// node lists, contact segments (615) and the association of nodes with geometry (514).
#include <cstring>
#include <map>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/group_codes.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neu_record_codec.h"
#include "loads/expansion/expand_contact.h"

namespace {

// Reported when an interpolating rigid element is written to a version before 4.5, whose layout
// takes the nodes but not their factors.
constexpr int32_t MSG_NO_INTERPOLATION = 10857;
// Reported with the element ID when a rigid element's list has more nodes than the old layout has
// slots.
constexpr int32_t MSG_RIGID_TOO_MANY = 10858;
// Set numbers under DBT_ID_BITS in which Neu_ReadOldElements notes the IDs of old springs and old
// dampers, since both kinds become ELEM_DOF_SPRING.
constexpr int32_t OLD_SPRING_LIST = 5;
constexpr int32_t OLD_DAMPER_LIST = 6;
constexpr int32_t MAX_LIST_ENTRIES = 1000000;  // a node list longer than this is not believed

// Reads one node list (entries up to the end line) into a new set of node-list entries; the
// set number, or 0 when nothing was stored. False when a write failed.
bool ReadNodeList(int32_t* setOut)
{
    *setOut = 0;
    // From 4.5 on, an entry carries a number, a factor and the freedom flags after the node ID;
    // before that the line holds the node ID alone.
    const bool values = Neu_ReadFrom(4.5);
    int32_t set = 0;
    int32_t count = 0;
    NeutralReadContext* c = Neu_ReadState();
    while (true) {
        Neu_NextLine();
        IdTableRecord e{};
        Neu_ReadId(false, &e.node);
        if (values) {
            int16_t v = 0;
            Neu_ReadShort(&v);
            e.reserved4 = v;
            Neu_ReadReal(&e.factor);
            for (uint8_t& f : e.dof) Neu_ReadBool(&f);
        }
        // Tested only after the value fields are read, so that the end line is consumed as
        // completely as an entry. The truncated test stops the loop when the file breaks off
        // before an end line.
        if (e.node < 1 || c->truncated) {
            break;
        }
        // Surplus entries are still read up to the end line, so the reader stays in step with the
        // file; they are just not stored.
        if (count >= MAX_LIST_ENTRIES) continue;
        // The set is taken with the first entry that is stored, so an empty list uses no set
        // number and the caller gets 0.
        if (set == 0) {
            set = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, 1);
            if (set < 1 || set > ID_MAX) {
                c->running = 0;
                return false;
            }
        }
        // Entries are numbered 1, 2, 3 and so on in file order, which is the order WriteNodeList
        // later walks them in.
        ++count;
        if (!Neu_StoreRecord(DBT_ID_TABLE, set, count, &e)) return false;
    }
    *setOut = set;
    return true;
}

// Writes the entries of one node list and its end line, in the layout ReadNodeList expects. A set
// without entries gives the end line alone, which reads back as no list.
void WriteNodeList(int32_t set)
{
    const bool values = Neu_WriteFrom(4.5);
    for (int32_t id = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
         id = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_NEXT, set, id, 1)) {
        IdTableRecord e;
        int32_t rid = id;
        // An entry that cannot be read is left out; the walk goes on from its ID, so the entries
        // after it are still written.
        if (!Db_Read(rid, &e, set)) continue;
        Neu_WriteId(e.node);
        if (values) {
            Neu_WriteShort(static_cast<int16_t>(e.reserved4));
            Neu_WriteReal(e.factor);
            for (uint8_t f : e.dof) Neu_WriteBool(f);
        }
        Neu_EndLine();
    }
    // The end line must carry the same fields as an entry, because ReadNodeList reads the value
    // fields before it looks at the ID. The six zeros stand in for the freedom flags.
    Neu_WriteId(-1);
    if (values) {
        Neu_WriteShort(0);
        Neu_WriteReal(0.0);
        for (int i = 0; i < 6; ++i) Neu_WriteBool(0);
    }
    Neu_EndLine();
}

}  // namespace

// ---------------------------------------------------------------- nodes

namespace {

// A node line's fields; false when the ID had to keep its value (see Neu_ApplyIdOffset).
template <class In> bool GetNodeFields(In& in, bool layerColor, bool kind, int32_t* id, NodeRecord* r)
{
    // This one field list serves three kinds of In: the size count, the binary record and the
    // field-by-field reader. A field added here is therefore counted and read alike in each. The
    // size pass hands in a null id.
    const bool offsetOk = in.Id(false, id);
    in.Id(true, &r->defCsys);
    in.Id(true, &r->outCsys);
    // Fields the version does not hold are left untouched, so the caller's record must already
    // contain their defaults.
    if (layerColor) {
        in.Id(false, &r->layer);
        in.UShort(&r->color);
    }
    in.Bools(r->permConstraint, 6);
    // The coordinates go through a local array because Reals takes a run of values, while the
    // record has three separate members.
    double xyz[3];
    in.Reals(xyz, 3);
    r->x = xyz[0];
    r->y = xyz[1];
    r->z = xyz[2];
    if (kind) in.Int(&r->nodeKind);
    return offsetOk;
}

// Counterpart of GetNodeFields: the order of fields and the two version switches have to stay the
// same in both, or nodes written here are read back shifted.
template <class Out> void PutNodeFields(Out& o, bool layerColor, bool kind, int32_t id, const NodeRecord& r)
{
    o.Int(id);
    o.Int(r.defCsys);
    o.Int(r.outCsys);
    if (layerColor) {
        o.Int(r.layer);
        o.Int(r.color);
    }
    o.Bools(r.permConstraint, 6);
    const double xyz[3] = {r.x, r.y, r.z};
    o.Reals(xyz, 3);
    if (kind) o.Int(r.nodeKind);
    o.EndLine();
}

}  // namespace

// Reads the node block record by record. The block end is tested only after a record, so the
// reader must already stand on the first one when this is called.
bool Neu_ReadNodes()
{
    const bool layerColor = Neu_ReadFrom(4.0);
    const bool kind = Neu_ReadFrom(4.4);
    const bool oldColors = layerColor && Neu_OldColors();
    int32_t count = 0;
    NodeRecord r;
    Ent_InitRecord(DBT_NODE, &r);
    // Keeps an untouched default record. Each node starts from it, so a field missing in an old
    // version gets its default and not the value of the node before.
    const NodeRecord init = r;
    NeuRecordSize size;
    // Runs the field list once only to learn how many bytes a binary record takes in this version.
    // What it may leave in r does not matter, as the loop resets r first.
    GetNodeFields(size, layerColor, kind, nullptr, &r);
    do {
        r = init;
        int32_t id = 0;
        bool offsetOk;
        // A null result means the record cannot be taken in one piece, and the same fields are
        // then read one at a time.
        if (const uint8_t* b = Neu_BinaryTake(size.bytes)) {
            NeuBinaryIn in{b};
            offsetOk = GetNodeFields(in, layerColor, kind, &id, &r);
        } else {
            NeuFieldIn in;
            offsetOk = GetNodeFields(in, layerColor, kind, &id, &r);
        }
        if (oldColors) Neu_ConvertOldColor(&r.color);
        // An out-of-range kind turns into a plain node; the node itself is kept.
        if (r.nodeKind < NODE_KIND_NODE || r.nodeKind > NODE_KIND_EXTRA) r.nodeKind = NODE_KIND_NODE;
        // A skipped node has already been read in full, so dropping it does not disturb the
        // position in the file.
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_NODE, SET_MAIN, id)) {
            if (!Neu_HoldRecord(DBT_NODE, SET_MAIN, id, &r, static_cast<int32_t>(sizeof r))) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    // Held records have to be flushed before the block is reported as translated; leaving this out
    // could lose the last nodes held.
    if (!Neu_FlushHeld()) return false;
    Neu_ReportTranslated(count, DBT_NODE);
    return true;
}

// Writes the node block with the layout of the target version. The layout is settled once before
// the loop, so all nodes of the block have the same fields.
void Neu_WriteNodes()
{
    const bool layerColor = Neu_WriteFrom(4.0);
    const bool kind = Neu_WriteFrom(4.4);
    int32_t count = 0;
    Neu_BeginBlock(403);
    NodeRecord r;
    NeuWriteWalk walk{DBT_NODE, static_cast<int32_t>(sizeof r)};
    NeuRecordSize size;
    PutNodeFields(size, layerColor, kind, 0, r);
    int32_t id = 0;
    for (const void* at; (at = Neu_NextWriteRecord(&walk, &id)) != nullptr;) {
        const NodeRecord& n = *static_cast<const NodeRecord*>(at);
        // Room is asked for a whole record at once. Without it the node is written field by field
        // through the same PutNodeFields, so both ways give the same order.
        if (uint8_t* p = Neu_BinaryRoom(size.bytes)) {
            NeuBinaryOut o{p};
            PutNodeFields(o, layerColor, kind, id, n);
        } else {
            NeuFieldOut o;
            PutNodeFields(o, layerColor, kind, id, n);
        }
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_NODE);
}

// ---------------------------------------------------------------- elements

// A rigid element of a file before 4.5: its node IDs 2 to 20 become node list 1.
bool Neu_StoreExtraElementNodes(int32_t, ElementRecord* r)
{
    // In the old layout a nonzero first flag of releaseB marks an interpolating element. Then
    // orient[0] holds the one factor for all its nodes and releaseA the freedoms, and both are
    // copied into every entry.
    const bool interpolation = r->releaseB[0] != 0;
    int32_t set = 0;
    int32_t count = 0;
    for (int32_t slot = 1; slot < ELEM_NODE_SLOTS; ++slot) {
        // Empty slots are passed over without using up an entry number: nodes in slots 1 and 4
        // become entries 1 and 2. Slot 0 is never touched, as that node stays with the element.
        if (r->node[slot] == 0) continue;
        if (set == 0) {
            set = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, 1);
            if (!Neu_ValidId(set)) {
                Neu_ReadState()->running = 0;
                return false;
            }
        }
        IdTableRecord e{};
        e.node = r->node[slot];
        if (interpolation) {
            e.factor = r->orient[0];
            std::memcpy(e.dof, r->releaseA, sizeof e.dof);
        }
        // The node moves to the list and leaves the element, so that it is not named in both
        // places.
        r->node[slot] = 0;
        if (!Neu_StoreRecord(DBT_ID_TABLE, set, ++count, &e)) return false;
    }
    // Without any extra node no set was taken, and nodeListA stays as the caller left it.
    if (set != 0) r->nodeListA = set;
    return true;
}

// A rigid element written before 4.5: node list 1 goes back into node IDs 2 to 20 of the copy.
void Neu_CheckOldElementFormat(int32_t id, ElementRecord* r)
{
    // Only reports the loss: the nodes are still written below, but the factors and freedoms of
    // the entries are not carried over.
    if (r->releaseB[0] != 0) Msg_Print(MSGF_ERROR, MSG_NO_INTERPOLATION);
    if (r->nodeListA == 0) return;
    int32_t slot = 1;
    bool tooMany = false;
    for (int32_t e = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, r->nodeListA, 1, 1); Neu_ValidId(e);
         e = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_NEXT, r->nodeListA, e, 1)) {
        IdTableRecord t;
        int32_t rid = e;
        if (!Db_Read(rid, &t, r->nodeListA)) continue;
        // Slot 0 belongs to the element's own node, so with 20 slots there is room for 19 list
        // nodes. Of a list of 25 the first 19 are written, and the message is given once for the
        // element.
        if (slot >= ELEM_NODE_SLOTS) {
            tooMany = true;
            break;
        }
        r->node[slot++] = t.node;
    }
    if (tooMany) Msg_Print(MSGF_ERROR, MSG_RIGID_TOO_MANY, static_cast<long>(id));
    // Clearing the number in the copy keeps the list itself from being written too. This matters
    // at 4.4, where the element line does have columns for lists.
    r->nodeListA = 0;
}

namespace {

// What of an element record the file's version holds, and whether geometry goes with it.
struct ElementVersions {
    // The version flags select which columns exist. geometry affects writing only: it decides
    // whether attachTo is written as stored or as 0.
    bool v44, v50, v60, geometry;
};

// An element's fields up to its node lists; false when the ID had to keep its value.
template <class In> bool GetElementFields(In& in, const ElementVersions& v, int32_t* id, ElementRecord* r,
                                          int32_t lists[4])
{
    // As with nodes, the size count, the binary reader and the field reader all run through this
    // list, and the size pass gives a null id.
    const bool offsetOk = in.Id(false, id);
    in.UShort(&r->color);
    in.Id(false, &r->property);
    in.Int(&r->elemType);
    // The file holds the topology as a short, so it is read into one and then assigned to the
    // record's field.
    int16_t topo = 0;
    in.Short(&topo);
    r->topology = topo;
    in.Id(false, &r->layer);
    in.Id(false, &r->orientNode);
    in.Bool(&r->materialAngleSet);
    if (v.v50) in.Id(false, &r->attachTo);
    if (v.v60) {
        in.Int(&r->formulation);
        in.Id(false, &r->masterSegment);
        in.Id(false, &r->slaveSegment);
    }
    in.NextLine();
    // The twenty node slots are spread over two lines of ten.
    in.Ids(false, r->node, 10);
    in.NextLine();
    in.Ids(false, r->node + 10, 10);
    in.NextLine();
    in.Reals(r->orient, 3);
    in.NextLine();
    in.Reals(r->offsetA, 3);
    in.NextLine();
    in.Reals(r->offsetB, 3);
    in.NextLine();
    in.Bools(r->releaseA, 6);
    in.Bools(r->releaseB, 6);
    // Four list numbers close the element from 4.4 on. They go to the caller and not into the
    // record, because the lists themselves follow later and get new set numbers.
    if (v.v44)
        for (int32_t k = 0; k < 4; ++k) in.Int(&lists[k]);
    return offsetOk;
}

// Must match GetElementFields field by field and line by line; a column added to one has to be
// added to the other under the same version switch.
template <class Out> void PutElementFields(Out& o, const ElementVersions& v, int32_t id, const ElementRecord& r)
{
    o.Int(id);
    o.Int(r.color);
    o.Int(r.property);
    o.Int(r.elemType);
    o.Int(r.topology);
    o.Int(r.layer);
    o.Int(r.orientNode);
    o.Bool(r.materialAngleSet);
    // The column has to be there from 5.0 on even when no geometry is written. It then holds 0, so
    // the element does not refer to geometry that is absent from the file.
    if (v.v50) o.Int(v.geometry ? r.attachTo : 0);
    if (v.v60) {
        o.Int(r.formulation);
        o.Int(r.masterSegment);
        o.Int(r.slaveSegment);
    }
    o.EndLine();
    o.Ids(r.node, 10);
    o.EndLine();
    o.Ids(r.node + 10, 10);
    o.EndLine();
    o.Reals(r.orient, 3);
    o.EndLine();
    o.Reals(r.offsetA, 3);
    o.EndLine();
    o.Reals(r.offsetB, 3);
    o.EndLine();
    o.Bools(r.releaseA, 6);
    o.Bools(r.releaseB, 6);
    if (v.v44) {
        o.Int(r.nodeListA);
        o.Int(r.nodeListB);
        // An element record has two node lists, so the third and fourth columns are always 0 and
        // no lists follow for them.
        o.Int(0);
        o.Int(0);
    }
    o.EndLine();
}

}  // namespace

// Reads each element and then the node lists that follow it, which must be consumed whether or not
// the element is kept. An old rigid element gets its list built from its own node slots instead.
bool Neu_ReadElements()
{
    const bool v44 = Neu_ReadFrom(4.4);
    const bool v45 = Neu_ReadFrom(4.5);
    const bool v50 = Neu_ReadFrom(5.0);
    const bool v60 = Neu_ReadFrom(6.0);
    const bool oldColors = Neu_OldColors();
    int32_t count = 0;
    ElementRecord init;
    Ent_InitRecord(DBT_ELEMENT, &init);
    const ElementVersions v{v44, v50, v60, true};
    NeuRecordSize size;
    {
        // The size pass works on a scratch record so that init keeps its defaults. The node lists
        // are not part of this size; ReadNodeList reads them on its own.
        ElementRecord scratch = init;
        int32_t lists[4];
        GetElementFields(size, v, nullptr, &scratch, lists);
    }
    do {
        ElementRecord r = init;
        int32_t id = 0;
        // Files from 4.4 to 5.0 may name four node lists; the element keeps the first two, and the
        // entries of the others are read past so that the next element starts where it should.
        int32_t lists[4] = {0, 0, 0, 0};
        bool offsetOk;
        if (const uint8_t* b = Neu_BinaryTake(size.bytes)) {
            NeuBinaryIn in{b};
            offsetOk = GetElementFields(in, v, &id, &r, lists);
        } else {
            NeuFieldIn in;
            offsetOk = GetElementFields(in, v, &id, &r, lists);
        }
        if (oldColors) Neu_ConvertOldColor(&r.color);
        // From 6.0 on, the last two columns are not taken as announcing lists, so nothing is read
        // for them.
        if (v44 && v60) lists[2] = lists[3] = 0;
        r.nodeListA = 0;
        r.nodeListB = 0;
        // The type and topology are checked here, but a bad element is not left at once: its lists
        // still stand between it and the next element.
        const bool valid = Neu_ValidId(id) && r.elemType >= 0 && r.elemType < ELEM_TYPE_COUNT && r.topology >= 0 &&
                           r.topology <= TOPO_NONE;
        const bool keep = valid && !Neu_MustSkipRecord(offsetOk, DBT_ELEMENT, SET_MAIN, id);
        // The node lists follow in any case: they are read (and dropped with a dropped element).
        for (int k = 0; k < 4; ++k) {
            // The number in the file only tells whether a list follows. With lists 7, 0, 3, 0 in a
            // 5.0 file, two lists are read: the first goes into a new set named by nodeListA, the
            // second is read and deleted again.
            if (lists[k] == 0) continue;
            int32_t set = 0;
            if (!ReadNodeList(&set)) return false;
            const bool held = keep && k < 2;
            if (!held && set != 0) Db_DeleteSet(DBT_ID_TABLE, set);
            // An empty list gives set 0, so the element then names no list at all.
            if (k < 2) (k == 0 ? r.nodeListA : r.nodeListB) = held ? set : 0;
        }
        if (keep) {
            // Has to come before the record is held, because it moves nodes out of r and sets
            // nodeListA.
            if (r.elemType == ELEM_RIGID && !v45 && !Neu_StoreExtraElementNodes(id, &r)) return false;
            if (!Neu_HoldRecord(DBT_ELEMENT, SET_MAIN, id, &r, static_cast<int32_t>(sizeof r))) return false;
            ++count;
        }
        // Leaves the element's last line, or the end line of its last list, since ReadNodeList
        // stops on that line and does not step past it.
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    if (!Neu_FlushHeld()) return false;
    Neu_ReportTranslated(count, DBT_ELEMENT);
    return true;
}

// Writes each element followed directly by its node lists. Layouts before 4.5 need changes to some
// elements, and those are made in a copy so that the stored record stays as it is.
void Neu_WriteElements()
{
    const bool v44 = Neu_WriteFrom(4.4);
    const bool v45 = Neu_WriteFrom(4.5);
    const bool v50 = Neu_WriteFrom(5.0);
    const bool v60 = Neu_WriteFrom(6.0);
    const bool geometry = Neu_WriteState()->writeGeometry != 0;
    int32_t count = 0;
    Neu_BeginBlock(404);
    ElementRecord r;
    NeuWriteWalk walk{DBT_ELEMENT, static_cast<int32_t>(sizeof r)};
    const ElementVersions v{v44, v50, v60, geometry};
    NeuRecordSize size;
    PutElementFields(size, v, 0, ElementRecord{});
    int32_t id = 0;
    for (const void* at; (at = Neu_NextWriteRecord(&walk, &id)) != nullptr;) {
        // Written as stored, or from a copy when the older layouts change what is written.
        const ElementRecord* e = static_cast<const ElementRecord*>(at);
        // Two cases need the copy: a rigid element before 4.5, whose list goes back into the node
        // slots, and any element before 4.4, whose lists the file cannot name.
        if ((e->elemType == ELEM_RIGID && !v45) || !v44) {
            r = *e;
            if (r.elemType == ELEM_RIGID && !v45) Neu_CheckOldElementFormat(id, &r);
            if (!v44) {
                r.nodeListA = 0;
                r.nodeListB = 0;
            }
            e = &r;
        }
        if (uint8_t* p = Neu_BinaryRoom(size.bytes)) {
            NeuBinaryOut o{p};
            PutElementFields(o, v, id, *e);
        } else {
            NeuFieldOut o;
            PutElementFields(o, v, id, *e);
        }
        // Written from the same record as the element line, so a list follows exactly when its
        // column is nonzero. The order A, then B is the order in which the reader assigns them.
        if (e->nodeListA != 0) WriteNodeList(e->nodeListA);
        if (e->nodeListB != 0) WriteNodeList(e->nodeListB);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_ELEMENT);
}

namespace {
// What an element kind of the old block turns into. Where topology is -1, the shape number in the
// file decides.
struct OldElementKind {
    int32_t type;
    int32_t topology;  // -1: from the old shape
    bool orientFromNode4;
};
// Indexed by the kind number in the file, 0 to 12, so the order of the rows is part of the format.
// Rows 5 and 6 are equal on purpose of the mapping; the ID lists keep them apart.
const OldElementKind OLD_KINDS[13] = {
    {ELEM_ROD, TOPO_LINE2, false},
    {ELEM_BAR, TOPO_LINE2, true},
    {ELEM_TUBE, TOPO_LINE2, false},
    {ELEM_LINK, TOPO_LINE2, false},
    {ELEM_BEAM, TOPO_LINE2, true},
    {ELEM_DOF_SPRING, TOPO_LINE2, false},
    {ELEM_DOF_SPRING, TOPO_LINE2, false},
    {ELEM_CURVED_BEAM, TOPO_LINE2, true},
    {ELEM_SHEAR, TOPO_QUAD4, false},
    {ELEM_PLATE, -1, false},
    {24, TOPO_TRIA6, false},
    {ELEM_SOLID, -1, false},
    {ELEM_MASS, TOPO_POINT1, false},
};
}  // namespace

// Reads the old element block, which has one fixed layout and is always read field by field. Each
// kind is translated through OLD_KINDS, then its nodes are rearranged where the old order differs.
bool Neu_ReadOldElements()
{
    NeutralReadContext* c = Neu_ReadState();
    int32_t count = 0;
    ElementRecord init;
    Ent_InitRecord(DBT_ELEMENT, &init);
    do {
        ElementRecord r = init;
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadUShort(&r.color);
        // Converted without a version test, unlike in Neu_ReadElements.
        Neu_ConvertOldColor(&r.color);
        Neu_ReadId(false, &r.property);
        int16_t kind = 0;
        int16_t shape = 0;
        uint8_t extra = 0;
        Neu_ReadShort(&kind);
        Neu_ReadShort(&shape);
        Neu_ReadBool(&extra);
        Neu_NextLine();
        for (int i = 0; i < 8; ++i) Neu_ReadId(false, &r.node[i]);
        // The flag tells whether orientation, offsets and releases follow on four more lines. When
        // it is zero they keep the defaults from init.
        if (extra) {
            Neu_NextLine();
            for (double& v : r.orient) Neu_ReadReal(&v);
            Neu_NextLine();
            for (double& v : r.offsetA) Neu_ReadReal(&v);
            Neu_NextLine();
            for (double& v : r.offsetB) Neu_ReadReal(&v);
            Neu_NextLine();
            for (uint8_t& f : r.releaseA) Neu_ReadBool(&f);
            for (uint8_t& f : r.releaseB) Neu_ReadBool(&f);
        }
        // The kind must be checked before it is used as an index into the table. A line with a bad
        // kind has been read in full by now and is simply dropped.
        bool keep = kind >= 0 && kind <= 12 && Neu_ValidId(id);
        if (keep) {
            const OldElementKind& k = OLD_KINDS[kind];
            r.elemType = k.type;
            r.topology = k.topology;
            // For plates the shape number serves as the topology and also picks the type: 2 and 4
            // give ELEM_PLATE, 3 and 5 ELEM_PLATE_PARABOLIC. Any other shape drops the element.
            if (kind == 9) {
                keep = shape >= 2 && shape <= 5;
                r.elemType = (shape == 2 || shape == 4) ? ELEM_PLATE : ELEM_PLATE_PARABOLIC;
                r.topology = shape;
            } else if (kind == 11) {
                // Solids take the shape as topology too, but keep the type from the table; only 6,
                // 7 and 8 are accepted.
                keep = shape >= 6 && shape <= 8;
                r.topology = shape;
            }
            if (k.orientFromNode4) {
                // For these kinds the fourth node ID is the orientation node. Its slot is cleared,
                // or it would count as a node of the element as well.
                r.orientNode = r.node[3];
                r.node[3] = 0;
            }
            if (r.topology == TOPO_TRIA6 || r.topology == TOPO_TETRA4 || r.topology == TOPO_WEDGE6) {
                // Goes from the top slot down so that each value is moved before it is
                // overwritten: 14, 15, 16 in slots 4 to 6 end up in 5 to 7. Going upward would
                // copy 14 into all three.
                for (int i = 7; i >= 5; --i) r.node[i] = r.node[i - 1];
                r.node[3] = 0;
                r.node[4] = 0;
            }
        }
        if (keep && !Neu_MustSkipRecord(offsetOk, DBT_ELEMENT, SET_MAIN, id)) {
            // Done only for elements that are kept, so the two lists never name an element dropped
            // by this read. oldSprings records that at least one was noted.
            if (kind == 5 || kind == 6) {
                c->running = IdList_Add(DBT_ID_BITS, kind == 5 ? OLD_SPRING_LIST : OLD_DAMPER_LIST, id) ? 1 : 0;
                if (!c->running) return false;
                c->oldSprings = 1;
            }
            if (!Neu_HoldRecord(DBT_ELEMENT, SET_MAIN, id, &r, static_cast<int32_t>(sizeof r))) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    if (!Neu_FlushHeld()) return false;
    Neu_ReportTranslated(count, DBT_ELEMENT);
    return true;
}

// ---------------------------------------------------------------- contact segments

bool Neu_ReadContactSegments()
{
    NeutralReadContext* c = Neu_ReadState();
    int32_t count = 0;
    // Each segment is a few fixed lines followed by entries up to an end line. Unlike nodes and
    // elements, segments are stored at once and not held, so no flush is needed at the end.
    do {
        ContactSegmentRecord r;
        Ent_InitRecord(DBT_CONTACT_SEGMENT, &r);
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadUShort(&r.color);
        Neu_ConvertOldColor(&r.color);
        Neu_ReadId(false, &r.layer);
        int16_t out = 0;
        Neu_ReadShort(&out);
        r.outputType = out;
        Neu_ReadId(false, &r.refNode);
        Neu_ReadBool(&r.rigid);
        Neu_NextLine();
        Neu_ReadString(r.title, sizeof r.title);
        Neu_NextLine();
        for (double& v : r.boxMin) Neu_ReadReal(&v);
        for (double& v : r.boxMax) Neu_ReadReal(&v);
        const bool keep = Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_CONTACT_SEGMENT, SET_MAIN, id);
        // Entries already stored under this ID are removed first. Otherwise replacing a segment of
        // five entries by one of three would leave the old entries 4 and 5 in place.
        if (keep) Db_DeleteSet(DBT_CONTACT_ENTRY, id);
        int32_t entry = 0;
        while (true) {
            Neu_NextLine();
            ContactSegmentEntry e{};
            int16_t type = 0;
            Neu_ReadInt(&e.entity);
            Neu_ReadInt(&e.side);
            Neu_ReadShort(&type);
            Neu_ReadByte(&e.expansionMark);
            e.entityType = type;
            // The end line has -1 in both the entity and the side; a single -1 is still an entry.
            // The other tests end the loop where the end line is missing: a truncated file, or a
            // text file at its end with an empty line.
            if ((e.entity == -1 && e.side == -1) || c->truncated || (!c->binary && Neu_AtEnd() && c->line[0] == '\0'))
                break;
            // Entries of a dropped segment are read but not stored, which brings the reader to the
            // next segment. Stored ones are numbered from 1 in file order.
            if (keep && !Neu_StoreRecord(DBT_CONTACT_ENTRY, id, ++entry, &e)) return false;
        }
        if (keep) {
            if (!Neu_StoreRecord(DBT_CONTACT_SEGMENT, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_CONTACT_SEGMENT);
    return true;
}

namespace {
// The next contact segment the write takes after id (0 to start), read into r; 0 past the last.
int32_t NextSegment(int32_t id, ContactSegmentRecord* r)
{
    // A segment that cannot be read is passed over, so 0 always means the end of the walk and
    // never a failed read.
    for (id = Neu_NextWriteId(DBT_CONTACT_SEGMENT, id); id != 0; id = Neu_NextWriteId(DBT_CONTACT_SEGMENT, id)) {
        int32_t rid = id;
        if (Db_Read(rid, r)) return id;
    }
    return 0;
}
}  // namespace

// Writes each segment's fixed lines, its entries and an end line, in the order
// Neu_ReadContactSegments takes them.
void Neu_WriteContactSegments()
{
    int32_t count = 0;
    Neu_BeginBlock(615);
    ContactSegmentRecord r;
    for (int32_t id = NextSegment(0, &r); id != 0; id = NextSegment(id, &r)) {
        // Makes sure the title ends within its array before it is written as a string; a title
        // that fills the array loses its last character.
        r.title[sizeof r.title - 1] = '\0';
        Neu_WriteId(id);
        Neu_WriteShort(r.color);
        Neu_WriteId(r.layer);
        Neu_WriteShort(r.outputType);
        Neu_WriteId(r.refNode);
        Neu_WriteBool(r.rigid);
        Neu_EndLine();
        Neu_WriteString(r.title);
        Neu_EndLine();
        for (double v : r.boxMin) Neu_WriteReal(v);
        for (double v : r.boxMax) Neu_WriteReal(v);
        Neu_EndLine();
        for (int32_t e = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_AFTER, id, 1, 1); Neu_ValidId(e);
             e = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_NEXT, id, e, 1)) {
            ContactSegmentEntry t;
            int32_t tid = e;
            if (!Db_Read(tid, &t, id)) continue;
            Neu_WriteInt(t.entity);
            Neu_WriteInt(t.side);
            Neu_WriteShort(t.entityType);
            Neu_WriteSmallInt(t.expansionMark);
            Neu_EndLine();
        }
        // The end line has the four fields of an entry, because the reader takes all four before
        // it tests for the two -1 values.
        Neu_WriteInt(-1);
        Neu_WriteInt(-1);
        Neu_WriteShort(0);
        Neu_WriteSmallInt(0);
        Neu_EndLine();
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_CONTACT_SEGMENT);
}

// The contact segments as the programs that take plain lists read them: each segment expanded onto
// the mesh, its nodes (output kind 7) or its contact area per node (kind 8), then the expansion
// removed again.
void Neu_WriteContactSegmentLists()
{
    // The expansion must be in place before the nodes and areas are collected, and it changes
    // stored data until the restore at the end. A return added in between would have to restore it
    // as well.
    Expand_ContactSegmentOnMesh(0, 0, true, true);
    Neu_BeginBlock(616);
    ContactSegmentRecord r;
    for (int32_t id = NextSegment(0, &r); id != 0; id = NextSegment(id, &r)) {
        if (r.outputType == DBT_NODE) {
            // As a set, it names a node once even if several entries of the segment share it, and
            // gives the nodes in ascending order.
            std::set<int32_t> nodes;
            Expand_ContactSegmentNodes(id, &nodes);
            Neu_WriteId(id);
            Neu_EndLine();
            for (int32_t n : nodes) {
                Neu_WriteId(n);
                Neu_EndLine();
            }
        } else if (r.outputType == DBT_ELEMENT) {
            bool axisymmetric = false;
            const std::map<int32_t, double> areas = Expand_ContactNodeAreas(id, &axisymmetric);
            Neu_WriteId(id);
            Neu_WriteBool(axisymmetric ? 1 : 0);
            Neu_EndLine();
            for (const auto& [key, value] : areas) {
                Neu_WriteInt(key);
                // Areas are written in single precision, so digits beyond that are lost.
                Neu_WriteFloat(static_cast<float>(value));
                Neu_EndLine();
            }
        } else {
            // A segment with another output kind has no header written yet, so the end line is
            // skipped for it too.
            continue;
        }
        Neu_WriteInt(-1);
        Neu_WriteInt(-1);
        Neu_EndLine();
    }
    Neu_EndBlock();
    Expand_RestoreContactSegments(0, true);
}

namespace {
// The geometry kinds of block 514, by their number in the file.
constexpr int32_t GEOM_KIND_TYPES[4] = {DBT_POINT, DBT_CURVE, DBT_SURFACE, DBT_SOLID_VOLUME};

// Finds a set number to use for temporary lists, or 0 when there is none. Callers have to test for
// 0 before they use it.
int32_t FreeScratchSet(int32_t type)
{
    const int32_t set = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, 1);
    return Neu_ValidId(set) ? set : 0;
}
}  // namespace

// For each geometry entity, gathers the nodes of its ranges in a scratch ID list and then links
// them to it in one step. Without a scratch set the lines are still read, but nothing is linked.
bool Neu_ReadGeometryAssociativity()
{
    NeutralReadContext* c = Neu_ReadState();
    const int32_t bits = FreeScratchSet(DBT_ID_BITS);
    do {
        int32_t kind = -1;
        int32_t geomId = 0;
        Neu_ReadInt(&kind);
        Neu_ReadId(false, &geomId);
        if (kind < 0 || kind > 3 || c->truncated) {
            // An unknown kind ends the block: its lines cannot be told apart.
            if (bits != 0) Db_DeleteSet(DBT_ID_BITS, bits);
            // The rest of the block is skipped and the read goes on as a success; links made for
            // earlier entities stay.
            Neu_SkipBlock();
            return true;
        }
        // Emptied for each entity, or the nodes of the one before would be linked to this one too.
        if (bits != 0) Db_DeleteSet(DBT_ID_BITS, bits);
        while (true) {
            Neu_NextLine();
            int32_t first = 0;
            int32_t last = 0;
            Neu_ReadId(false, &first);
            Neu_ReadId(false, &last);
            if (first < 1 || Neu_Exhausted()) break;
            if (last < first) last = first;
            if (bits == 0) continue;
            // Only nodes of the model are linked: a range as wide as the ID space costs no more
            // than the nodes it holds.
            for (int32_t n = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, first, 1);
                 Neu_ValidId(n) && n <= last; n = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, n, 1))
                if (!IdList_Add(DBT_ID_BITS, bits, n)) {
                    c->running = 0;
                    return false;
                }
        }
        // With an invalid geometry ID the ranges have been read past, and no links are made.
        if (bits != 0 && Neu_ValidId(geomId) &&
            !IdList_MoveGeomLinks(DBT_ID_BITS, bits, GEOM_KIND_TYPES[kind], geomId, false)) {
            c->running = 0;
            return false;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    if (bits != 0) Db_DeleteSet(DBT_ID_BITS, bits);
    return true;
}

// Writes, for each point, curve, surface and solid, the nodes linked to it as ID ranges. Entities
// left without nodes do not appear in the block.
void Neu_WriteGeometryAssociativity()
{
    if (!Neu_WriteFrom(5.0)) return;
    const int32_t bits = FreeScratchSet(DBT_ID_BITS);
    const int32_t ranges = FreeScratchSet(DBT_ID_RANGES);
    Neu_BeginBlock(514);
    // Both scratch sets are needed. If either is missing the loop does not run, and the block is
    // written empty.
    for (int32_t kind = 0; kind < 4 && bits != 0 && ranges != 0; ++kind) {
        const int32_t type = GEOM_KIND_TYPES[kind];
        for (int32_t id = Neu_NextWriteId(type, 0); id != 0; id = Neu_NextWriteId(type, id)) {
            if (!IdList_CollectGeomLinks(type, id, DBT_ID_BITS, bits, true, false, false)) continue;
            if (Neu_GroupOnly()) {
                // Only the group's nodes.
                for (int32_t n = IdList_Next(DBT_ID_BITS, bits, -1); n >= 1 && n <= ID_MAX;
                     n = IdList_Next(DBT_ID_BITS, bits, n))
                    if (!Neu_GroupAllows(GCAT_NODE, n)) IdList_Remove(DBT_ID_BITS, bits, n);
            }
            // The ranges are added to what the set already holds, so those of the entity before
            // have to go first.
            Db_DeleteSet(DBT_ID_RANGES, ranges);
            if (!IdList_ToRanges(DBT_ID_BITS, bits, DBT_ID_RANGES, ranges, IDRANGE_ADD)) continue;
            // The first range is looked up before the header is written, so an entity whose nodes
            // were all outside the group leaves no header behind.
            int32_t r = Db_NextId(0, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, ranges, 1, 1);
            if (!Neu_ValidId(r)) continue;
            Neu_WriteInt(kind);
            Neu_WriteId(id);
            Neu_EndLine();
            for (; Neu_ValidId(r); r = Db_NextId(0, DBT_ID_RANGES, DB_SEEK_NEXT, ranges, r, 1)) {
                IdRangeRecord range;
                int32_t rid = r;
                if (!Db_ReadAs(DBT_ID_RANGES, rid, &range, ranges)) continue;
                Neu_WriteId(range.from);
                Neu_WriteId(range.to == range.from ? 0 : range.to);
                Neu_EndLine();
            }
            // The reader ends the ranges on a first value below 1; the second -1 fills the line to
            // the two fields it reads.
            Neu_WriteId(-1);
            Neu_WriteId(-1);
            Neu_EndLine();
        }
    }
    Neu_EndBlock();
    if (bits != 0) Db_DeleteSet(DBT_ID_BITS, bits);
    if (ranges != 0) Db_DeleteSet(DBT_ID_RANGES, ranges);
}

// What can be put on the model only after the last pass: beam end releases on their elements,
// the rigid flag and reference node of rigid bodies' contact segments, whole-element surface
// entries turned into entries of free edges or faces, plate elements with nodal thicknesses given
// properties of their own, the section constants of standard-shape beams, and node output systems
// of transforms that were never written (a read that ended early).
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/properties/prop_section.h"
#include "interfaces/abaqus/abq_read_internal.h"
#include "entities/elements/elem_free_tables.h"

namespace {

// Position of the element list in GroupRecord::listSet; the value stored there is the number of a
// DBT_GROUP_LIST set.
constexpr int32_t LIST_ELEMENTS = 8;

// Flags 0 to 5 belong to end A and 6 to 11 to end B, but only positions 3 to 5 of each end reach
// the element: flags[4] sets releaseA[4], flags[10] sets releaseB[4]. Releases are only added,
// never cleared, so repeated calls for one element combine. An element that cannot be read is
// passed over.
void Release(int32_t elementId, const std::array<uint8_t, 12>& flags)
{
    ElementRecord e;
    if (!Abq_ReadElementRecord(elementId, &e)) return;
    for (int32_t d = 3; d < 6; ++d) {
        if (flags[d]) e.releaseA[d] = 1;
        if (flags[6 + d]) e.releaseB[d] = 1;
    }
    Db_Write(elementId, &e);
}

// Walks the group's element list from -1 until no next ID comes. The result is empty when the
// group cannot be read or its list number is 0 or below.
std::vector<int32_t> GroupElements(int32_t group)
{
    std::vector<int32_t> ids;
    GroupRecord g;
    int32_t key = group;
    if (!Db_Read(key, &g)) return ids;
    const int32_t list = g.listSet[LIST_ELEMENTS];
    if (list <= 0) return ids;
    for (int32_t n = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(n); n = IdList_Next(DBT_GROUP_LIST, list, n))
        ids.push_back(n);
    return ids;
}

// Returns the entries without their keys, because WriteEntries numbers them anew.
std::vector<ContactSegmentEntry> Entries(int32_t segment)
{
    std::vector<ContactSegmentEntry> out;
    for (int32_t id : Db_Ids(DBT_CONTACT_ENTRY, segment)) {
        ContactSegmentEntry e;
        int32_t key = id;
        if (Db_Read(key, &e, segment)) out.push_back(e);
    }
    return out;
}

// Rewrites the entries of a segment, numbered from 1 without gaps.
void WriteEntries(int32_t segment, const std::vector<ContactSegmentEntry>& entries)
{
    // The old set goes first: if the new list is shorter, old entries with higher keys would
    // otherwise stay in the segment.
    Db_DeleteSet(DBT_CONTACT_ENTRY, segment);
    int32_t key = 0;
    for (const ContactSegmentEntry& e : entries) {
        ++key;
        int32_t k = key;
        ContactSegmentEntry copy = e;
        Db_Write(k, &copy, segment);
    }
}

// The elements read in a scratch bit-set list; 0 when none could be made.
int32_t ElementsReadList()
{
    AbqInputReader* r = Abq_Reader();
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    // A return of 0 makes both callers stop before they change a segment.
    if (Id_IsNone(set)) return 0;
    // The set belongs to the caller, which deletes it once the free edges or faces are collected.
    for (const int32_t id : r->elementsRead) IdList_Add(DBT_ID_BITS, set, id);
    return set;
}

// Replaces each whole-element entry (face `whole`) of the segments by entries of its free faces.
void ExpandWholeElements(const std::set<int32_t>& segments, int32_t whole,
                         const std::map<int32_t, std::vector<int32_t>>& freeFaces)
{
    for (const int32_t segment : segments) {
        std::vector<ContactSegmentEntry> out;
        for (const ContactSegmentEntry& e : Entries(segment)) {
            // Entries that are no elements, or that already name a particular side, are kept as
            // they are and in their order. The marker `whole` differs by caller: 7 for edges, 0
            // for faces.
            if (e.entityType != 8 || e.side != whole) {
                out.push_back(e);
                continue;
            }
            const auto found = freeFaces.find(e.entity);
            if (found == freeFaces.end()) continue;  // no free face: the entry goes
            for (const int32_t face : found->second) {
                // Copying the entry keeps its other fields. An element with free sides 3 and 5
                // thus turns one whole-element entry into two that differ only in side.
                ContactSegmentEntry n = e;
                n.side = face;
                out.push_back(n);
            }
        }
        WriteEntries(segment, out);
    }
}

}  // namespace

// Set releases are resolved through the group's stored list, so the groups must be filled before
// this runs. An element named both directly and through a set gets the releases of both.
void Abq_FixReleases()
{
    AbqInputReader* r = Abq_Reader();
    for (const auto& [element, flags] : r->elementReleases) Release(element, flags);
    for (const auto& [group, flags] : r->setReleases)
        for (const int32_t element : GroupElements(group)) Release(element, flags);
}

// For each body, collects its elements and then looks for the first contact segment that belongs
// to it. Each body marks at most one segment; a body without a match changes nothing.
void Abq_FixRigidBodies()
{
    AbqInputReader* r = Abq_Reader();
    for (const auto& body : r->rigidBodies) {
        std::set<int32_t> elements;
        if (body[0] == 1) {
            for (const int32_t id : r->elementsRead) {
                ElementRecord e;
                // Kind 1 finds elements by the property they have now. Abq_FixNodalThickness moves
                // elements to new properties, so those elements would no longer match if it had
                // run before this.
                if (Abq_ReadElementRecord(id, &e) && e.property == body[1]) elements.insert(id);
            }
        } else {
            for (const int32_t id : GroupElements(body[1])) elements.insert(id);
        }
        for (int32_t s : Db_Ids(DBT_CONTACT_SEGMENT)) {
            ContactSegmentRecord seg;
            int32_t key = s;
            if (!Db_Read(key, &seg)) continue;
            const std::vector<ContactSegmentEntry> entries = Entries(s);
            bool taken = false;
            // The first entry whose type equals the segment's outputType decides for the whole
            // segment; both branches leave the loop whether or not it matched.
            for (const ContactSegmentEntry& e : entries) {
                if (seg.outputType == 8 && e.entityType == 8) {
                    taken = elements.count(e.entity) > 0;
                    break;
                }
                if (seg.outputType == 11 && e.entityType == 11) {
                    // Entries of type 11 are compared with a property ID, so only a body of kind 1
                    // can match; for kind 2, body[1] is a group number.
                    taken = body[0] == 1 && e.entity == body[1];
                    break;
                }
            }
            if (!taken) continue;
            seg.rigid = 1;
            seg.refNode = body[2];
            key = s;
            Db_Write(key, &seg);
            break;
        }
    }
}

// Builds the free edges of the elements read in a scratch table, translates each into a face
// number of its element, and lets ExpandWholeElements replace the entries of side 7. If no free
// edge is found the map stays empty, and those entries are removed.
void Abq_FixSurfaceEdges()
{
    AbqInputReader* r = Abq_Reader();
    const int32_t list = ElementsReadList();
    if (list == 0) return;
    const int32_t table = Db_NextSet(1, DBT_FREE_EDGE, DB_SEEK_AT_OR_AFTER, 1);
    std::map<int32_t, std::vector<int32_t>> freeEdges;
    if (!Id_IsNone(table) && ElemFree_BuildEdges(list, table) > 0) {
        for (int32_t id : Db_Ids(DBT_FREE_EDGE, table)) {
            FreeEdgeRecord fe;
            int32_t key = id;
            ElementRecord e;
            if (!Db_Read(key, &fe, table) || !Abq_ReadElementRecord(fe.element, &e)) continue;
            // Edge k (1 to F) runs from corner k - 1 to corner k (F back to corner 0): face k + 2.
            const int32_t corners = (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6) ? 3 : 4;
            for (int32_t k = 1; k <= corners; ++k) {
                // The remainder closes the loop of corners: on a quadrilateral k = 4 joins node[3]
                // to node[0] and gives face 6; on a triangle k = 3 joins node[2] to node[0] and
                // gives face 5.
                const int32_t a = e.node[k - 1], b = e.node[k % corners];
                const int32_t mid = (e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8) ? e.node[4 + k - 1] : 0;
                // Node 0 means no node. Without that test, an empty slot in the free edge record
                // would match the mid value 0 of an element without midside nodes.
                auto on = [&](int32_t n) { return n != 0 && (n == a || n == b || n == mid); };
                if (on(fe.node[0]) && on(fe.node[1])) {
                    std::vector<int32_t>& faces = freeEdges[fe.element];
                    // Two free edge records can lie on the same element edge, for instance one on
                    // each side of a midside node; the face is listed once.
                    if (std::find(faces.begin(), faces.end(), k + 2) == faces.end()) faces.push_back(k + 2);
                    break;
                }
            }
        }
        // Sorting makes the order of the new entries independent of the order of the free edge
        // table.
        for (auto& f : freeEdges) std::sort(f.second.begin(), f.second.end());
    }
    if (!Id_IsNone(table)) Db_DeleteSet(DBT_FREE_EDGE, table);
    Db_DeleteSet(DBT_ID_BITS, list);
    ExpandWholeElements(r->edgeSurfaces, 7, freeEdges);
}

// Works like Abq_FixSurfaceEdges, but the free face record already holds the face number, so no
// nodes are compared. Here side 0 marks a whole element.
void Abq_FixSurfaceFaces()
{
    AbqInputReader* r = Abq_Reader();
    const int32_t list = ElementsReadList();
    if (list == 0) return;
    const int32_t table = Db_NextSet(1, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, 1);
    std::map<int32_t, std::vector<int32_t>> freeFaces;
    if (!Id_IsNone(table) && ElemFree_BuildFaces(list, table) > 0) {
        for (int32_t id : Db_Ids(DBT_FREE_FACE, table)) {
            FreeFaceRecord ff;
            int32_t key = id;
            if (Db_Read(key, &ff, table)) freeFaces[ff.element].push_back(ff.face);
        }
        for (auto& f : freeFaces) std::sort(f.second.begin(), f.second.end());
    }
    if (!Id_IsNone(table)) Db_DeleteSet(DBT_FREE_FACE, table);
    Db_DeleteSet(DBT_ID_BITS, list);
    ExpandWholeElements(r->faceSurfaces, 0, freeFaces);
}

// Gives each listed plate element a property that carries its corner thicknesses. Elements with
// equal thicknesses and the same source property share one new property, found through `variants`.
void Abq_FixNodalThickness()
{
    AbqInputReader* r = Abq_Reader();
    // Thickness variants: corner thicknesses and the property they came from -> the property made.
    std::vector<std::pair<std::array<double, 5>, int32_t>> variants;
    // Midside nodes whose own thickness is not the mean of their edge's corners: the property
    // holds the corners only, and a midside node takes that mean.
    std::set<int32_t> midsidesLost;
    for (const int32_t id : r->nodalThicknessElements) {
        ElementRecord e;
        if (!Abq_ReadElementRecord(id, &e)) continue;
        int32_t corners = 0;
        if (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6) corners = 3;
        else if (e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8) corners = 4;
        else continue;
        // The source property is part of the key, so equal thicknesses on different properties do
        // not share a variant. A triangle leaves the fourth thickness at 0.
        std::array<double, 5> v{0, 0, 0, 0, static_cast<double>(e.property)};
        for (int32_t i = 0; i < corners; ++i) {
            const auto t = r->nodalThickness.find(e.node[i]);
            // A corner without a thickness takes the previous corner's value, and the first corner
            // takes 1.0. With only the second and fourth corners given as 2.0 and 3.0, the result
            // is 1, 2, 2, 3.
            v[i] = t != r->nodalThickness.end() ? t->second : (i == 0 ? 1.0 : v[i - 1]);
        }
        if (e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8)
            for (int32_t i = 0; i < corners; ++i) {
                const auto t = r->nodalThickness.find(e.node[corners + i]);
                if (t == r->nodalThickness.end()) continue;
                const double mean = 0.5 * (v[i] + v[(i + 1) % corners]);
                // The tolerance is relative for means above 1 and absolute below: 2e-6 for a mean
                // of 200, 1e-8 for a mean of 0.5.
                if (std::fabs(t->second - mean) > 1e-8 * std::max(1.0, std::fabs(mean)))
                    midsidesLost.insert(e.node[corners + i]);
            }
        int32_t made = 0;
        for (const auto& [values, property] : variants) {
            bool same = true;
            for (int32_t k = 0; k < 5; ++k)
                if (std::fabs(values[k] - v[k]) > 1e-8) same = false;
            if (same) {
                made = property;
                break;
            }
        }
        if (made == 0) {
            PropertyRecord p;
            int32_t key = e.property;
            // Without a source property there is nothing to copy, and the element keeps the
            // property number it has.
            if (!Db_Read(key, &p)) continue;
            // Only the first four values change; everything else in the new property comes from
            // the source property.
            for (int32_t k = 0; k < 4; ++k) p.value[k] = v[k];
            made = r->nextPropertyId < ID_MIN ? ID_MIN : r->nextPropertyId;
            // A failed write ends the step: elements already handled keep their new property, the
            // rest their old one.
            if (!Abq_WriteProperty(made, &p)) return;
            r->nextPropertyId = made + 1;
            variants.push_back({v, made});
        }
        e.property = made;
        Db_Write(id, &e);
    }
    // The set counts a midside node shared by several elements once, and its first member is the
    // lowest node number.
    if (!midsidesLost.empty())
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Midside Node Thickness(es) of *NODAL THICKNESS Not Kept (Node %ld first): a Shell's "
                      "Midside Node Takes the Mean of its Edge's Corner Thicknesses.",
                      static_cast<long>(midsidesLost.size()), static_cast<long>(*midsidesLost.begin()));
}

// A section that cannot be computed does not stop the loop: its property is named, counted and
// kept, and a total follows at the end.
void Abq_FixBeamSections()
{
    int32_t refused = 0;
    for (const int32_t id : Abq_Reader()->standardBeams) {
        Msg_Print(MSGF_WARNING, ABQ_MSG_BEAM_SECTIONS, 1L * id);
        if (Prop_UpdateSection(id, true, false, true)) continue;
        refused++;
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Property %ld is kept without section values: its section cannot be computed", 1L * id);
    }
    if (refused > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Property(s) kept without section values: their sections cannot be computed (each is "
                      "named above)",
                      1L * refused);
}

void Abq_DropUnwrittenTransforms()
{
    AbqInputReader* r = Abq_Reader();
    std::set<int32_t> missing;
    for (const AbqName& n : r->names[ABQ_NAMES_TRANSFORM])
        if (n.id > 0 && !Db_RecordExists(DBT_CSYS, SET_MAIN, n.id)) missing.insert(n.id);
    if (missing.empty()) return;
    // Transform IDs follow the highest system of the model before the read: only nodes of this
    // read can name them.
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord node;
        if (!Db_Read(id, &node) || !missing.count(node.outCsys)) continue;
        // System 0 is the global one, so the node no longer refers to a system that does not
        // exist.
        node.outCsys = 0;
        Db_Write(id, &node);
    }
}

// Element-based rigid bodies of the ABAQUS deck: the elements of rigid contact segments collected
// before the element section, their rigid element names, and each segment's *RIGID BODY and
// *SURFACE DEFINITION.
#include <cstdio>
#include <cstring>
#include <map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/util/deck_output.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "loads/expansion/expand_contact.h"

namespace {

constexpr int32_t MSG_NODE_RIGID_BODY = 11167;
constexpr int32_t MSG_MULTIPLE_BODIES = 11168;
constexpr int32_t MSG_RIGID_TYPE = 11169;
// These codes are compared with two different fields: outputType of a segment, which says how the
// segment is given, and entityType of an entry, which says what that one entry refers to.
constexpr int32_t ENTRY_NODES = 7, ENTRY_ELEMENTS = 8, ENTRY_PROPERTIES = 11;

// Abq_CollectRigidBodies fills this map. Abq_RigidElementName and the explicit branch of
// Abq_WriteContactSegmentSurface read it, so the collection has to run before either of them, and
// Abq_ClearRigidBodies empties it at the end.
struct AbqRigidModule {
    std::map<int32_t, int32_t> segmentOf;  // element of a rigid body -> its contact segment
};
AbqRigidModule g_abqRigid;

// Calls f(entry) for every entry of a segment, in entry order.
template <typename F> void ForEachEntry(int32_t segment, F f)
{
    for (int32_t r : Db_Ids(DBT_CONTACT_ENTRY, segment)) {
        ContactSegmentEntry entry;
        int32_t at = r;
        if (Db_Read(at, &entry, segment)) f(entry);
    }
}

// Fills the scratch list with the elements of the properties the segment lists.
void CollectPropertyElements(int32_t segment, int32_t listSet)
{
    // Emptied first, so that what an earlier segment left in the list is not taken for this one's.
    Db_DeleteSet(DBT_ID_BITS, listSet);
    ForEachEntry(segment, [&](const ContactSegmentEntry& entry) {
        if (entry.entityType != ENTRY_PROPERTIES) return;
        // Goes through all elements of the model once for each property entry, so the cost grows
        // with entries times elements.
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            if (Db_Read(id, &e) && e.property == entry.entity) IdList_Add(DBT_ID_BITS, listSet, id);
        }
    });
}

// Claims an element for a segment. The first segment to claim it keeps it: a later claim prints
// the message and leaves the owner in segmentOf unchanged.
void Take(int32_t elementId, int32_t segment)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    if (IdList_Contains(DBT_ID_BITS, ABQ_SET_RIGID_BODY_ELEMS, elementId)) {
        Msg_Print(MSGF_ERROR, MSG_MULTIPLE_BODIES, static_cast<long>(elementId));
        return;
    }
    ElementRecord e;
    if (!Db_Read(elementId, &e)) return;
    const int32_t t = e.topology;
    // An explicit deck takes any topology here, but Abq_RigidElementName still names just lines,
    // triangles and quadrilaterals and returns false for the rest.
    if (o->explicitDeck || t == TOPO_LINE2 || t == TOPO_TRIA3 || t == TOPO_QUAD4) {
        // The id set and the map are filled together: the set answers the duplicate test above,
        // the map tells which segment owns the element.
        IdList_Add(DBT_ID_BITS, ABQ_SET_RIGID_BODY_ELEMS, elementId);
        g_abqRigid.segmentOf[elementId] = segment;
    } else {
        Msg_Print(MSGF_ERROR, MSG_RIGID_TYPE, static_cast<long>(elementId));
    }
}

}  // namespace

void Abq_CollectRigidBodies()
{
    // Both stores are reset together; an element left in the set from an earlier run would be
    // reported as a multiple claim.
    g_abqRigid.segmentOf.clear();
    Db_DeleteSet(DBT_ID_BITS, ABQ_SET_RIGID_BODY_ELEMS);
    // Segments given on curves and surfaces get entries for the nodes and element faces there, for
    // the rigid bodies and the contact sections alike; the driver removes them after the deck.
    Expand_RestoreContactSegments(-1, true);
    // A failure clears keepGoing but does not leave the function; the loop below still collects
    // from the entries there are.
    if (!Expand_ContactSegmentOnMesh(-1, 0, true, true)) ActiveWriterOptions->keepGoing = 0;
    for (int32_t seg : Db_Ids(DBT_CONTACT_SEGMENT)) {
        ContactSegmentRecord s;
        if (!Db_Read(seg, &s) || !s.rigid) continue;
        // A segment given by nodes has no elements to make rigid, so it is reported and left out.
        if (s.outputType == ENTRY_NODES) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NODE_RIGID_BODY, static_cast<long>(seg));
            continue;
        }
        if (s.outputType == ENTRY_ELEMENTS) {
            ForEachEntry(seg, [&](const ContactSegmentEntry& entry) {
                if (entry.entityType == ENTRY_ELEMENTS) Take(entry.entity, seg);
            });
        } else if (s.outputType == ENTRY_PROPERTIES) {
            // Goes by way of the scratch set because Take adds to the rigid body set, and the set
            // being walked must not be the one that grows.
            CollectPropertyElements(seg, ABQ_SET_SCRATCH);
            for (int32_t id = IdList_Next(DBT_ID_BITS, ABQ_SET_SCRATCH, -1); !Id_IsNone(id);
                 id = IdList_Next(DBT_ID_BITS, ABQ_SET_SCRATCH, id))
                Take(id, seg);
            Db_DeleteSet(DBT_ID_BITS, ABQ_SET_SCRATCH);
        }
    }
}

// Looks the element up among the collected ones. When it returns false, because the element was
// not collected or its topology has no rigid name, none of the output arguments has been written.
bool Abq_RigidElementName(const ElementRecord* e, char* name, int32_t* nodeCount, int32_t elementId, int32_t* segment)
{
    const auto it = g_abqRigid.segmentOf.find(elementId);
    if (it == g_abqRigid.segmentOf.end()) return false;
    const AbqWriteOptions* o = ActiveWriterOptions;
    const char* text = nullptr;
    switch (e->topology) {
    case TOPO_LINE2:
        *nodeCount = 2;
        // The order of the tests matters: planar goes before axisymmetric, and both before the
        // explicit flag, so an axisymmetric explicit deck gets RAX2.
        text = o->planarModel ? "R2D2" : o->axisymmetricModel ? "RAX2" : o->explicitDeck ? "R2D2" : "RB3D2";
        break;
    case TOPO_TRIA3:
        *nodeCount = 3;
        text = "R3D3";
        break;
    case TOPO_QUAD4:
        *nodeCount = 4;
        text = "R3D4";
        break;
    default: return false;
    }
    std::snprintf(name, ABQ_ELEMENT_NAME_SIZE, "%s", text);
    *segment = it->second;
    return true;
}

// Writes the rigid body of a segment, if it is one, and then its contact surface, which deformable
// segments get as well. listSet is working space: whatever the caller had in it may be lost.
void Abq_WriteContactSegmentSurface(int32_t listSet, int32_t segmentId)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    ContactSegmentRecord s;
    if (!Db_Read(segmentId, &s)) return;
    char title[27];
    // Copies a fixed 26 characters and adds the terminator itself, so the stored title need not
    // have one.
    std::memcpy(title, s.title, 26);
    title[26] = '\0';
    Abq_WriteComment(DBT_CONTACT_SEGMENT, segmentId, title);
    const long seg = segmentId;
    if (s.rigid && s.outputType != ENTRY_NODES) {
        if (o->explicitDeck) {
            Db_DeleteSet(DBT_ID_BITS, listSet);
            if (s.outputType == ENTRY_PROPERTIES) CollectPropertyElements(segmentId, listSet);
            else
                ForEachEntry(segmentId, [&](const ContactSegmentEntry& entry) {
                    if (entry.entityType == ENTRY_ELEMENTS) IdList_Add(DBT_ID_BITS, listSet, entry.entity);
                });
            // Keeps the elements that Take gave to this segment. If segments 3 and 5 both list
            // element 40 and 3 came first, 40 is dropped from the set of 5, so that it belongs to
            // one rigid body.
            for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(id);
                 id = IdList_Next(DBT_ID_BITS, listSet, id)) {
                const auto it = g_abqRigid.segmentOf.find(id);
                if (it == g_abqRigid.segmentOf.end() || it->second != segmentId)
                    IdList_Remove(DBT_ID_BITS, listSet, id);
            }
            Abq_WriteIdSet(DBT_ID_BITS, DBT_CONTACT_SEGMENT, nullptr, segmentId, nullptr, "ELSET", "ELSET", listSet);
            Db_DeleteSet(DBT_ID_BITS, listSet);
        }
        OutFile_Printf("*RIGID BODY, ELSET = CS%ld, REF NODE = %ld\n\n", seg, static_cast<long>(s.refNode));
    }
    if (s.outputType == ENTRY_ELEMENTS) {
        OutFile_Printf("*SURFACE DEFINITION, NAME=CS%ld\n", seg);
        ForEachEntry(segmentId, [&](const ContactSegmentEntry& entry) {
            ElementRecord e;
            if (entry.entityType != ENTRY_ELEMENTS || !Db_Read(entry.entity, &e)) return;
            const long id = entry.entity;
            const int32_t face = entry.side;
            switch (e.elemType) {
            case ELEM_PLANE_STRAIN:
            case ELEM_PLANE_STRAIN_PARABOLIC:
            case ELEM_AXISYMMETRIC:
            case ELEM_AXISYMMETRIC_PARABOLIC:
                // Sides 3 to 6 of these plane elements become S1 to S4: side 3 gives S1, side 6
                // gives S4. Sides outside that range write no line.
                if (face >= 3 && face <= 6) OutFile_Printf(" %ld, S%ld\n", id, static_cast<long>(face - 2));
                break;
            case ELEM_SOLID:
            case ELEM_SOLID_PARABOLIC:
                // Solid sides already have the deck's numbering, so no shift is applied.
                if (face >= 1 && face <= 6) OutFile_Printf(" %ld, S%ld\n", id, static_cast<long>(face));
                break;
            default:
                // The remaining element types have two sides, 1 for SPOS and 2 for SNEG; another
                // side number writes nothing.
                if (face == 1 || face == 2) OutFile_Printf(" %ld, %s\n", id, face == 1 ? "SPOS" : "SNEG");
                break;
            }
        });
    } else if (s.outputType == ENTRY_PROPERTIES) {
        // Collected again, because the rigid part above either emptied the list after use or did
        // not fill it.
        CollectPropertyElements(segmentId, listSet);
        Abq_WriteIdSet(DBT_ID_BITS, DBT_CONTACT_SEGMENT, nullptr, segmentId, nullptr, "ELSET", "ELSET", listSet);
        Db_DeleteSet(DBT_ID_BITS, listSet);
        OutFile_Printf("*SURFACE DEFINITION, NAME=CS%ld\nCS%ld,\n", seg, seg);
    }
}

// After this Abq_RigidElementName returns false for any element until the next collection. The id
// set ABQ_SET_RIGID_BODY_ELEMS is not touched here.
void Abq_ClearRigidBodies() { g_abqRigid = AbqRigidModule{}; }

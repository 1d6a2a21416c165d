// The LS-DYNA writer's contact segments and contact pairs: segments expanded onto the mesh and
// written as node, shell, segment or part sets (or rigid parts), the "*CONTACT_" cards of the
// contact-pair elements with their boxes. The expansion is removed by the deck's frame on every
// path.
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_faces.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "loads/expansion/expand_contact.h"

namespace {

// The title field is copied as 26 raw bytes and terminated here, so a title that fills the whole
// field still ends properly.
std::string DynaContactTitle(const ContactSegmentRecord& c)
{
    char t[27];
    std::memcpy(t, c.title, 26);
    t[26] = '\0';
    Deck_CleanText(t);
    return t;
}

// The part a property stands for: its material-based part, else the property itself.
int32_t DynaContactPart(int32_t property)
{
    // The map need not hold every property: if it maps 5 to 12, property 5 gives 12, while a
    // property 6 without an entry gives 6.
    const auto& map = DynaActiveOptions->scratch.propertyPart;
    const auto it = map.find(property);
    return it != map.end() ? it->second : property;
}

// A property counts as rigid when its material is of type MATL_OTHER with library subtype 20. If
// the property or its material cannot be read the answer is false, and the caller treats the part
// as deformable.
bool DynaContactRigidMaterial(int32_t property)
{
    PropertyRecord p;
    MaterialRecord m;
    return Db_Read(property, &p) && Db_Read(p.material, &m) && m.matlType == MATL_OTHER && m.librarySubType == 20;
}

// The reference node's fixed freedoms (its own and, with a constraint set, that set's) kept for the
// rigid material of the property.
void DynaContactKeepRigidConstraints(int32_t property, int32_t refNode)
{
    PropertyRecord p;
    NodeRecord n;
    if (!Db_Read(property, &p) || !Db_Read(refNode, &n)) return;
    DynaRigidConstraintRecord r{n.outCsys, {}};
    NodalConstraintRecord c{};
    const int32_t set = DynaActiveOptions->constraintSetId;
    // The set is consulted only when one is chosen (id above 0) and it has a record for this node;
    // otherwise the node's own permanent constraints decide alone.
    const bool constrained = set > 0 && Db_Read(refNode, &c, set);
    // The conditional covers the whole "or" expression: a freedom is 1 when either source fixes
    // it, else 0. A node fixed in freedom 0 with a set fixing freedom 2 gives 1, 0, 1, 0, 0, 0.
    for (int32_t k = 0; k < 6; ++k) r.fixed[k] = n.permConstraint[k] || (constrained && c.dof[k]) ? 1 : 0;
    // Stored by material, not by property: when two rigid properties share a material, the one
    // handled last replaces the entry of the first.
    DynaActiveOptions->scratch.rigidConstraints[p.material] = r;
}

// A range test that relies on the order of the element type constants: a type placed between these
// two counts as planar.
bool DynaContactIsPlanar(int32_t type) { return type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC; }

// Reduces the segment to parts. If one part can stand for it, the part goes into segmentPart and
// no set is written; Dyna_WriteContact then refers to the part directly. Only a segment that is
// not rigid and covers several parts gets a PART_LIST set under its own id. An empty segment
// leaves neither an entry nor a set.
void DynaContactPropertySegment(int32_t id, const ContactSegmentRecord& c)
{
    DynaScratch& s = DynaActiveOptions->scratch;
    std::set<int32_t> properties;
    Expand_ContactSegmentIds(id, &properties, false);
    if (properties.empty()) return;
    const std::string title = DynaContactTitle(c);
    if (properties.size() == 1) {
        const int32_t property = *properties.begin(), part = DynaContactPart(property);
        if (c.rigid) {
            // A part whose material is already rigid needs no switch card; only the freedoms of
            // its reference node are kept. Any other part is turned rigid by *DEFORMABLE_TO_RIGID.
            if (DynaContactRigidMaterial(property)) {
                if (c.refNode > 0) {
                    DynaContactKeepRigidConstraints(property, c.refNode);
                    s.rigidPartOfNode[c.refNode] = part;
                }
            } else {
                Dyna_WriteCommentLine(DBT_CONTACT_SEGMENT, id, title.c_str());
                OutFile_Printf("*DEFORMABLE_TO_RIGID\n %ld\n", static_cast<long>(part));
            }
        }
        s.segmentPart[id] = part;
        return;
    }
    std::set<int32_t> parts;
    // Several properties can stand for the same part, so this set may be smaller than the set of
    // properties and may even come down to one part.
    for (int32_t p : properties) parts.insert(DynaContactPart(p));
    if (c.rigid) {
        // The set is ordered, so the master is the lowest part id. Parts 4, 7 and 9 give the cards
        // "7, 4" and "9, 4", and the contact then names part 4 for the whole segment.
        const int32_t master = *parts.begin();
        bool first = true;
        for (int32_t part : parts) {
            if (first) {
                if (c.refNode > 0 && DynaContactRigidMaterial(part)) {
                    DynaContactKeepRigidConstraints(part, c.refNode);
                    s.rigidPartOfNode[c.refNode] = part;
                }
                first = false;
                continue;
            }
            Dyna_WriteCommentLine(DBT_CONTACT_SEGMENT, id, title.c_str());
            OutFile_Printf("*DEFORMABLE_TO_RIGID\n %ld, %ld\n", static_cast<long>(part), static_cast<long>(master));
        }
        s.segmentPart[id] = master;
        return;
    }
    if (parts.size() == 1) {
        s.segmentPart[id] = *parts.begin();
        return;
    }
    Dyna_WriteSetList(DBT_CONTACT_SEGMENT, title.c_str(), id, "PART_LIST",
                      std::vector<int32_t>(parts.begin(), parts.end()), id);
}

// Chooses the kind of set by the element classes found. With any solid the segment becomes a
// segment set of faces; with planar elements alone it becomes a shell list and is noted in
// shellSegments, so that Dyna_WriteContact can tell the two apart. With neither class no set is
// written.
void DynaContactElementSegment(int32_t id, const ContactSegmentRecord& c)
{
    DynaScratch& s = DynaActiveOptions->scratch;
    ExpandFaceMasks masks;
    if (!Expand_CopyContactEntries(id, &masks)) return;
    ContactElementClasses classes{};
    Expand_ClassifyContactElements(masks, &classes);
    if (classes.solid) {
        // A mixed segment is reported but still written: the set that follows takes the faces of
        // the solids and passes over the planar elements.
        if (classes.planar) Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_CONTACT_MIXED, static_cast<long>(id));
        Dyna_WriteSegmentSet(id, id, masks, true);
    } else if (classes.planar) {
        if (classes.edgesUsed) Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_CONTACT_EDGES, static_cast<long>(id));
        std::vector<int32_t> shells;
        for (const auto& [element, faces] : masks) shells.push_back(element);
        Dyna_WriteSetList(DBT_CONTACT_SEGMENT, DynaContactTitle(c).c_str(), id, "SHELL_LIST", shells, id);
        // Without this entry Dyna_WriteContact would give the type code of a segment set for an id
        // that was written as a shell list.
        s.shellSegments.insert(id);
    }
    if (c.rigid && c.refNode > 0) s.rigidPartOfNode[c.refNode] = id;
}

}  // namespace

// Writes one line of four nodes for each marked face. Faces that cannot be written are passed over
// one by one, so the rest of the set still comes out. solidsOnly restricts the set to solid
// elements, as DynaContactElementSegment asks for.
void Dyna_WriteSegmentSet(int32_t setId, int32_t segmentId, const ExpandFaceMasks& masks, bool solidsOnly)
{
    ContactSegmentRecord c{};
    Db_Read(segmentId, &c);
    Dyna_WriteCommentLine(DBT_CONTACT_SEGMENT, segmentId, DynaContactTitle(c).c_str());
    OutFile_Printf("*SET_SEGMENT\n %ld\n", static_cast<long>(setId));
    for (const auto& [element, faces] : masks) {
        ElementRecord e;
        if (!Db_Read(element, &e)) continue;
        const bool solid = e.elemType == ELEM_SOLID || e.elemType == ELEM_SOLID_PARABOLIC;
        if (solidsOnly && !solid) continue;
        // Face numbers start at 1, and the mask is indexed by the face number itself, so entry 0
        // is not looked at.
        for (int32_t face = 1; face <= ELEM_MAX_FACES; ++face) {
            if (faces[face] == 0) continue;
            const bool planarType = DynaContactIsPlanar(e.elemType);
            // On a planar element only faces 1 and 2 are its two sides. Higher numbers are edges,
            // which have no place in a set of surface segments, so they are reported and left out.
            if (planarType && face > 2) {
                Msg_Print(MSGF_ERROR, DYNA_MSG_CONTACT_PLATE_EDGE, static_cast<long>(element), face);
                continue;
            }
            int32_t nodes[ELEM_FACE_NODES];
            uint8_t edge = 0, triangle = 0, midside = 0;
            if (!Gdi_ElementFaceNodes(e, face, nodes, 1, 0, &edge, &triangle, &midside)) continue;
            // The line holds corner nodes only, so a face with midside nodes is reported instead
            // of being written without them.
            if (midside) {
                Msg_Print(MSGF_ERROR, DYNA_MSG_CONTACT_PARABOLIC, static_cast<long>(element), face);
                continue;
            }
            // A triangle is written as a four-node line with its last node repeated: 11, 12, 13
            // becomes 11, 12, 13, 13.
            long n[4] = {nodes[0], nodes[1], nodes[2], triangle ? nodes[2] : nodes[3]};
            // Turns the node order round, which flips the normal of the segment, for solid faces
            // and for side 2 of a planar element. The quad 1, 2, 3, 4 becomes 1, 4, 3, 2; the
            // triangle 11, 12, 13, 13 becomes 11, 13, 12, 12, where the repeated node has to be
            // set again after the swap.
            if (solid || face == 2) {
                if (triangle) {
                    std::swap(n[1], n[2]);
                    n[3] = n[2];
                } else {
                    std::swap(n[1], n[3]);
                }
            }
            OutFile_Printf(" %ld, %ld, %ld, %ld\n", n[0], n[1], n[2], n[3]);
        }
    }
}

// Has to run before Dyna_WriteContact for the same deck: the loop fills shellSegments and
// segmentPart, from which that function takes the type code and the id of each segment.
void Dyna_WriteContactSegmentSets()
{
    Expand_RestoreContactSegments(-1, true);
    if (Db_CountRecords(DBT_CONTACT_SEGMENT) == 0) return;
    Expand_ContactSegmentOnMesh(-1, 0, true, false);
    for (int32_t id : Db_Ids(DBT_CONTACT_SEGMENT)) {
        ContactSegmentRecord c;
        if (!Db_Read(id, &c)) continue;
        // Type 7 is written as a node list, 8 by its elements and 11 by its properties. A segment
        // of any other type gets no set.
        switch (c.outputType) {
        case 7: {
            std::set<int32_t> nodes;
            Expand_ContactSegmentNodes(id, &nodes);
            Dyna_WriteSetList(DBT_CONTACT_SEGMENT, DynaContactTitle(c).c_str(), id, "NODE_LIST",
                              std::vector<int32_t>(nodes.begin(), nodes.end()), id);
            break;
        }
        case 8: DynaContactElementSegment(id, c); break;
        case 11: DynaContactPropertySegment(id, c); break;
        default: break;
        }
    }
}

// Returns false, with no card written and no id used, when Expand_ContactBoxBounds yields no box.
// The caller must test the result before it uses nextBoxId.
bool Dyna_WriteContactBox(double x1, double y1, double z1, double x2, double y2, double z2, bool check)
{
    const double a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
    double max[3], min[3];
    if (!Expand_ContactBoxBounds(a, b, check, max, min)) return false;
    DynaWriteOptions* o = DynaActiveOptions;
    // The id is raised before it is printed, so after the call nextBoxId is the id of the box just
    // written: 4 before the call gives box 5. The bounds go out in pairs, minimum and maximum for
    // each axis in turn.
    OutFile_Printf("*DEFINE_BOX\n %ld, %s, %s, %s, %s, %s, %s\n", static_cast<long>(++o->nextBoxId),
                   Txt_FormatReal(min[0], 8, 4), Txt_FormatReal(max[0], 8, 4), Txt_FormatReal(min[1], 8, 4),
                   Txt_FormatReal(max[1], 8, 4), Txt_FormatReal(min[2], 8, 4), Txt_FormatReal(max[2], 8, 4));
    return true;
}

// Builds the text that follows "*CONTACT_". The option numbers are the value numbers of the
// contact property, which lie at indexes 31 to 33 of the array. A kind outside 1 to 12 gives
// AUTOMATIC_GENERAL.
std::string Dyna_ContactKeyword(int32_t kind, bool twoSurface, bool slaveByNodes, bool option32, bool option33,
                                bool option34)
{
    const bool single = !twoSurface;
    // The order of the tests sets the precedence: a single surface wins over slave nodes, and
    // slave nodes win over one-way. Kind 1 with two surfaces, no slave nodes and option32 gives
    // AUTOMATIC_ONE_WAY_SURFACE_TO_SURFACE.
    auto pick = [&](const char* singleText, const char* nodes, const char* oneWay, const char* surface) {
        if (single) return std::string(singleText);
        if (slaveByNodes) return std::string(nodes);
        if (option32 && oneWay != nullptr) return std::string(oneWay);
        return std::string(surface);
    };
    switch (kind) {
    case 1:
        return "AUTOMATIC" +
               pick("_SINGLE_SURFACE", "_NODES_TO_SURFACE", "_ONE_WAY_SURFACE_TO_SURFACE", "_SURFACE_TO_SURFACE");
    case 2: return pick("SINGLE_SURFACE", "NODES_TO_SURFACE", "ONE_WAY_SURFACE_TO_SURFACE", "SURFACE_TO_SURFACE");
    case 3: return slaveByNodes ? "CONSTRAINT_NODES_TO_SURFACE" : "CONSTRAINT_SURFACE_TO_SURFACE";
    // There is no one-way form here: the null makes pick ignore option32 and fall through to the
    // surface form.
    case 4: return pick("ERODING_SINGLE_SURFACE", "ERODING_NODES_TO_SURFACE", nullptr, "ERODING_SURFACE_TO_SURFACE");
    case 5: return option34 ? "FORCE_TRANSDUCERS_PENALTY" : "FORCE_TRANSDUCERS_CONSTRAINT";
    case 6:
        if (slaveByNodes) return "FORMING_NODES_TO_SURFACE";
        return option32 ? "FORMING_ONE_WAY_SURFACE_TO_SURFACE" : "FORMING_SURFACE_TO_SURFACE";
    case 7:
        if (slaveByNodes) return "RIGID_NODES_TO_RIGID_BODY";
        return option32 ? "RIGID_BODY_ONE_WAY_TO_RIGID_BODY" : "RIGID_BODY_TWO_WAY_TO_RIGID_BODY";
    case 8: return "SINGLE_EDGE";
    case 9: return option34 ? "SLIDING_ONLY_PENALTY" : "SLIDING_ONLY";
    case 10: return slaveByNodes ? "TIEBREAK_NODES_TO_SURFACE" : "TIEBREAK_SURFACE_TO_SURFACE";
    case 11:
        return std::string(slaveByNodes ? "TIED_NODES_TO_SURFACE" : "TIED_SURFACE_TO_SURFACE") +
               (option33 ? "_OFFSET" : "");
    case 12: return std::string("TIED_SHELL_EDGE_TO_SURFACE") + (option33 ? "_OFFSET" : "");
    default: return "AUTOMATIC_GENERAL";
    }
}

// Writes the boxes first and then the contact card with its data lines. Returns false, before any
// output, only when the slave segment cannot be read; a property that cannot be read still gives
// an AUTOMATIC_GENERAL contact.
bool Dyna_WriteContact(int32_t property, int32_t master, int32_t slave)
{
    const DynaScratch& s = DynaActiveOptions->scratch;
    // A segment paired with itself is a single-surface contact, which is marked by master 0.
    if (master == slave) master = 0;
    const bool twoSurface = master != 0;
    ContactSegmentRecord b{};
    if (!Db_Read(slave, &b)) return false;
    // Gives the LS-DYNA segment type: 0 segment set, 1 shell set, 2 part set, 3 single part, 4
    // node set. For type 3 the id changes as well: segment 20 that stands for part 7 is written as
    // 7, not 20.
    auto segmentType = [&s](int32_t id, const ContactSegmentRecord& c, int32_t* setId) {
        *setId = id;
        if (c.outputType == 7) return 4;
        if (c.outputType == 8) return s.shellSegments.count(id) != 0 ? 1 : 0;
        const auto part = s.segmentPart.find(id);
        if (part != s.segmentPart.end()) {
            *setId = part->second;
            return 3;
        }
        return 2;
    };
    int32_t slaveId = slave, masterId = master;
    const int32_t sstyp = segmentType(slave, b, &slaveId);
    const bool byNodes = sstyp == 4;
    // The box is a keyword of its own, so it has to be out before the contact card begins. Its id
    // is taken at once, because the master's box raises nextBoxId again.
    const int32_t slaveBox =
        Dyna_WriteContactBox(b.boxMin[0], b.boxMin[1], b.boxMin[2], b.boxMax[0], b.boxMax[1], b.boxMax[2], true)
            ? DynaActiveOptions->nextBoxId
            : 0;
    int32_t mstyp = 0, masterBox = 0;
    bool two = twoSurface;
    if (twoSurface) {
        ContactSegmentRecord a{};
        Db_Read(master, &a);
        masterBox =
            Dyna_WriteContactBox(a.boxMin[0], a.boxMin[1], a.boxMin[2], a.boxMax[0], a.boxMax[1], a.boxMax[2], true)
                ? DynaActiveOptions->nextBoxId
                : 0;
        // Nodes cannot serve as the master surface. The error is reported, and the keyword is then
        // chosen as for a single surface.
        if (a.outputType == 7) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_CONTACT_MASTER_NODES, static_cast<long>(master));
            two = false;
        } else {
            mstyp = segmentType(master, a, &masterId);
        }
    }
    PropertyRecord p{};
    const bool hasProperty = Db_Read(property, &p);
    const double* v = p.value;  // value k of the contact property is v[k - 1]
    // The kind is stored as a real number and is rounded to the nearest integer. Without a
    // property it is 0, which also selects no extra line at the end.
    const int32_t kind = hasProperty ? static_cast<int32_t>(std::lround(v[30])) : 0;
    const std::string keyword =
        hasProperty ? Dyna_ContactKeyword(kind, two, byNodes, v[31] != 0, v[32] != 0, v[33] != 0) : "AUTOMATIC_GENERAL";
    auto real = [](double x) { return Txt_FormatReal(x, 8, 4); };
    OutFile_Printf("*CONTACT_%s\n %ld, %ld, %1i", keyword.c_str(), static_cast<long>(slaveId),
                   static_cast<long>(twoSurface ? masterId : 0), sstyp);
    // The fields are told apart by their commas, so an absent value still writes its comma.
    // Dropping it would move every later field one place forward.
    if (two) OutFile_Printf(", %ld", static_cast<long>(mstyp));
    else OutFile_Printf(", ");
    if (slaveBox != 0) OutFile_Printf(", %ld", static_cast<long>(slaveBox));
    else OutFile_Printf(", ");
    if (masterBox != 0) OutFile_Printf(",  %ld", static_cast<long>(masterBox));
    else OutFile_Printf(",  ");
    OutFile_Printf(", %ld, %ld\n", std::lround(v[44]), std::lround(v[45]));
    OutFile_Printf(" %s, %s, %s, %s, %s,", real(v[0]), real(v[2]), real(v[3]), real(v[4]), real(v[5]));
    OutFile_Printf(" %ld, %s,", std::lround(v[33]), real(v[34]));
    if (v[35] != 0) OutFile_Printf(" %s", real(v[35]));
    OutFile_Printf("\n");
    // Zero means not set. These two factors and the last four are then written as 1.0, while the
    // two fields between them stay blank for the solver's own default.
    OutFile_Printf(" %s, %s", v[36] == 0 ? "1.0" : real(v[36]), v[37] == 0 ? "1.0" : real(v[37]));
    OutFile_Printf(", %s", v[38] == 0 ? "  " : real(v[38]));
    OutFile_Printf(", %s", v[39] == 0 ? "  " : real(v[39]));
    for (int32_t k = 40; k <= 43; ++k) OutFile_Printf(", %s", v[k] == 0 ? "1.0" : real(v[k]));
    OutFile_Printf("\n");
    auto real10 = [](double x) { return Txt_FormatReal(x, 10, 6); };
    // Some kinds need one more line, which must follow the common three directly because the
    // solver reads these lines by position. The case chosen here must therefore agree with the
    // keyword written above.
    switch (kind) {
    case 3: OutFile_Printf(" %ld\n", std::lround(v[57])); break;
    case 4: OutFile_Printf(" %ld, %ld, %ld\n", std::lround(v[54]), std::lround(v[55]), std::lround(v[56])); break;
    case 7:
        OutFile_Printf(" %ld, %ld", std::lround(v[46]), std::lround(v[47]));
        if (v[48] != 0) OutFile_Printf(", %s", real10(v[48]));
        OutFile_Printf("\n");
        break;
    case 10:
        // The first two values go out as they are, zero included; the last two become 2.0 when
        // they are zero.
        OutFile_Printf(" %s, %s, %s, %s\n", real10(v[49]), real10(v[50]), v[51] == 0 ? "2.0" : real10(v[51]),
                       v[52] == 0 ? "2.0" : real10(v[52]));
        break;
    case 11:
    case 12: OutFile_Printf(" %s, %s, %ld\n", real10(v[49]), real10(v[50]), std::lround(v[53])); break;
    default: break;
    }
    return true;
}

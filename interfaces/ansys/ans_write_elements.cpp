// The element pass: for every element in ID order the ESYS, MAT, REAL and TYPE switches, its real
// constants and element type, any extra node or keypoint, and its EN and EMORE cards.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/shell.h"
#include "core/util/deck_line.h"
#include "core/util/deck_output.h"
#include "core/util/vec_math.h"
#include "core/msg/message_ask.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_loads.h"
#include "platform/win/win_defs.h"

void Ans_ClearRealTables();

namespace {

// Carries facts between writers of one deck. The node writer's marks must be complete before the
// element pass reads them, and leftOut is filled by that pass for later queries through
// Ans_ElementLeftOut. The node data and leftOut are emptied by Ans_ClearNodeMarks, the count by
// Ans_ClearElementTables.
struct AnsElementsModule {
    std::vector<uint8_t> writtenNodes;    // by node ID, 1: the node writer wrote the node
    std::vector<int32_t> permanentNodes;  // nodes with a permanent constraint, from the node writer's walk
    bool nodesKnown = false;              // the node writer ran in this deck
    std::set<int32_t> leftOut;            // elements the element writer of this deck left out
    int32_t written = 0;
};
AnsElementsModule g_ansElements;

const char* ElemName() { return Shell_EntityTypeName(DBT_ELEMENT); }

// Node slots an element of this kind and topology names in its cards.
int32_t UsedSlots(int32_t kind, int32_t topology, int32_t slots[ELEM_NODE_SLOTS])
{
    // The record keeps its nodes in brick positions, so smaller shapes leave gaps. A six-node
    // triangle has corners in 0 to 2 and midsides in 4 to 6 with slot 3 unused; a four-node
    // tetrahedron has its apex in slot 4. Reading the first N slots instead would pick up unused
    // entries.
    static const int32_t LINE[] = {0, 1}, TRIA3[] = {0, 1, 2}, QUAD4[] = {0, 1, 2, 3}, TRIA6[] = {0, 1, 2, 4, 5, 6},
                         QUAD8[] = {0, 1, 2, 3, 4, 5, 6, 7}, TETRA4[] = {0, 1, 2, 4}, WEDGE6[] = {0, 1, 2, 4, 5, 6},
                         BRICK8[] = {0, 1, 2, 3, 4, 5, 6, 7}, TETRA10[] = {0, 1, 2, 4, 8, 9, 10, 12, 13, 14},
                         WEDGE15[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18},
                         BRICK20[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
                         POINT[] = {0};
    const int32_t* list = nullptr;
    int32_t count = 0;
    auto use = [&](const int32_t* l, int32_t c) {
        list = l;
        count = c;
    };
    // Point and line kinds are settled by kind alone, whatever topology the record holds; the rest
    // go by topology.
    switch (kind) {
    case ELEM_MASS: use(POINT, 1); break;
    // Slot 1 is not listed because the second node is optional: WriteConnectivity creates one when
    // it is absent.
    case ELEM_MASS_MATRIX: use(POINT, 1); break;
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_TUBE:
    case ELEM_PLOT_ONLY:
    case ELEM_STIFFNESS_MATRIX: use(LINE, 2); break;
    default:
        switch (topology) {
        case TOPO_TRIA3: use(TRIA3, 3); break;
        case TOPO_QUAD4: use(QUAD4, 4); break;
        case TOPO_TRIA6: use(TRIA6, 6); break;
        case TOPO_QUAD8: use(QUAD8, 8); break;
        case TOPO_TETRA4: use(TETRA4, 4); break;
        case TOPO_WEDGE6: use(WEDGE6, 6); break;
        case TOPO_BRICK8: use(BRICK8, 8); break;
        case TOPO_TETRA10: use(TETRA10, 10); break;
        case TOPO_WEDGE15: use(WEDGE15, 15); break;
        case TOPO_BRICK20: use(BRICK20, 20); break;
        // An unlisted topology gives a count of 0, so MissingNode has nothing to check and reports
        // no missing node. ConnectivityKnown therefore has to judge the topology first.
        default: break;
        }
    }
    for (int32_t i = 0; i < count; ++i) slots[i] = list[i];
    // Entries of slots from this count onward are left unset and must not be read.
    return count;
}

// The first node the element names that the deck does not define, 0 when all are there.
int32_t MissingNode(const ElementRecord& e, int32_t kind)
{
    int32_t slots[ELEM_NODE_SLOTS];
    const int32_t count = UsedSlots(kind, e.topology, slots);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t node = e.node[slots[i]];
        // -1 marks a needed slot that holds no node ID, as opposed to an ID the deck lacks. The
        // caller tests for nonzero and shows it as node 0 in its message.
        if (node <= 0) return -1;
        // After a node writer run, the marks decide, not the model: a node can exist there and
        // still not have been written. An ID past the end of the vector was never marked, so it
        // counts as missing.
        if (g_ansElements.nodesKnown) {
            const auto& w = g_ansElements.writtenNodes;
            if (static_cast<size_t>(node) >= w.size() || w[static_cast<size_t>(node)] == 0) return node;
        } else if (!Db_RecordExists(DBT_NODE, SET_MAIN, node)) {
            return node;
        }
    }
    return 0;
}

// Decides whether an unreadable property leaves the element out. Kinds exempted here go on without
// a REAL switch when the property cannot be read.
bool NeedsProperty(int32_t kind)
{
    return kind != ELEM_PLOT_ONLY && kind != ELEM_RIGID && kind != ELEM_PLOT_PLANAR && kind != ELEM_SLIDE_LINE;
}

// For these kinds the MAT switch is suppressed while REAL is still written, so the deck's current
// material stays that of an earlier element.
bool NoMaterialCard(int32_t kind)
{
    switch (kind) {
    case 4:
    case 6:
    case 7:
    case 9:
    case 10:
    case 21:
    case 22:
    case 27:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33:
    case 34: return true;
    default: return false;
    }
}

// Has two results: the plate angle left in the writer state, and the ESYS switch for solids. It
// must run before the real constants are written, because the caller compares the angle with the
// previous element's to decide whether new constants are needed.
void MaterialAxes(const ElementRecord& e, int32_t kind, int32_t elementId)
{
    AnsysWriterState* s = AnsysActiveWriter;
    // Reset for each element, so that an angle from an earlier plate does not carry over to an
    // element without one.
    s->materialAngleGiven = 0;
    s->materialAngle = 0.0;
    switch (kind) {
    case 11:
    case 19:
    case 20:
    case 23:
    case 24:
        // For these kinds a nonzero angle is only reported. The element is still written, with
        // materialAngle left at 0.
        if (e.materialAngleSet && e.orient[0] != 0.0)
            Msg_Print(MSGF_ERROR, ANS_MSG_MATERIAL_AXES, ElemName(), static_cast<long>(elementId));
        break;
    case 13:
    case 15:
    case 17:
    case 18:
    case 21:
    case 22:
        if (e.materialAngleSet) {
            s->materialAngle = e.orient[0];
            // Set even for an angle of 0, so that a given zero can be told from no angle at all.
            s->materialAngleGiven = 1;
        }
        break;
    case 25:
    case 26: {
        // With the property's REAL still in force, the ESYS chosen for it is taken to hold as
        // well. currentReal starts at -1, so the first solid does not stop here.
        if (e.property == s->currentReal) break;
        PropertyRecord p;
        if (!Ans_ReadProperty(e.property, &p)) break;
        int32_t csys = p.csys;
        if (p.optionA != 0) {
            // The property asks for material axes along the element's own axes: a system of zero
            // rotation selected by ESYS, which the solid takes as its element axes.
            if (kind == 26 || s->linearSolidChoice == 73) {
                Msg_Print(MSGF_ERROR, ANS_MSG_SOLID_AXES_INVALID, Shell_EntityTypeName(DBT_PROPERTY),
                          static_cast<long>(e.property));
                // After the message the element falls back to the global system and is still
                // written.
                csys = 0;
            } else {
                // One such system serves all solids that need it: it is written on first use and
                // its number kept in the writer state.
                if (s->solidLocalCsys == 0) {
                    // ANSYS reserves numbers up to 10 for its own coordinate systems, so local
                    // ones start at 11. If the model already has systems 11 and 12, the loop stops
                    // at 13.
                    int32_t c = 11;
                    while (c < ID_MAX && Db_RecordExists(DBT_CSYS, SET_MAIN, c)) ++c;
                    s->solidLocalCsys = c;
                    OutFile_Printf("LOCAL,%ld,%u,%s,%s,%s,%s,%s,%s\n", static_cast<long>(c), 0u, Ans_Real(0),
                                   Ans_Real(0), Ans_Real(0), Ans_Real(0), Ans_Real(0), Ans_Real(0));
                }
                csys = s->solidLocalCsys;
            }
        }
        // ESYS stays in force in the deck until changed, so it is written on a change alone.
        if (csys != s->currentEsys) {
            OutFile_Printf("%s,%ld\n", "ESYS", static_cast<long>(csys));
            s->currentEsys = csys;
        }
        break;
    }
    default: break;
    }
}

// Relies on ConnectivityKnown and MissingNode having passed the element: the last branch of
// several shape choices takes whatever topology remains. zPoint orients bars and beams, yPoint
// curved tubes; other kinds ignore both.
void WriteConnectivity(const ElementRecord& e, int32_t kind, int32_t id, const double zPoint[3], const double yPoint[3])
{
    AnsysWriterState* s = AnsysActiveWriter;
    const int32_t* n = e.node;
    const long ei = id;
    auto L = [](int32_t v) { return static_cast<long>(v); };
    // Composed by hand, not by printf: a deck has a line or more per element.
    auto put = [&](const char* head, bool withId, const int32_t* sl, int32_t count) {
        DeckLine line;
        line.PutText(head);
        if (withId) line.PutLong(ei, 0);
        for (int32_t k = 0; k < count; ++k) {
            line.PutChar(',');
            line.PutLong(n[sl[k]], 0);
        }
        OutFile_WriteLine(&line);
    };
    auto en4 = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        const int32_t sl[4] = {a, b, c, d};
        put("EN,", true, sl, 4);
    };
    auto en8 = [&](const int32_t sl[8]) { put("EN,", true, sl, 8); };
    auto emore8 = [&](const int32_t sl[8]) { put("EMORE", false, sl, 8); };
    switch (kind) {
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP: OutFile_Printf("%s%ld,%ld,%ld\n", "EN,", ei, L(n[0]), L(n[1])); break;
    case ELEM_BAR:
    case ELEM_BEAM: {
        int32_t k;
        // The orientation node has to be in the deck before the EN card that names it, so it is
        // written first and its number comes back in k.
        Ans_WriteExtraNode(&k, zPoint[0], zPoint[1], zPoint[2]);
        OutFile_Printf("%s%ld,%ld,%ld,%ld\n", "EN,", ei, L(n[0]), L(n[1]), L(k));
        break;
    }
    case ELEM_CURVED_TUBE: {
        double p0[3] = {0, 0, 0};
        Ans_ReadNodeAt(n[0], p0);
        int32_t k;
        // Mirrors the y point through the first node, so K lies on the opposite side. With the
        // node at (1,0,0) and yPoint at (1,1,0), K is placed at (1,-1,0).
        Ans_WriteExtraNode(&k, 2 * p0[0] - yPoint[0], 2 * p0[1] - yPoint[1], 2 * p0[2] - yPoint[2]);
        OutFile_Printf("%s%ld,%ld,%ld,%ld\n", "EN,", ei, L(n[0]), L(n[1]), L(k));
        break;
    }
    case ELEM_PLOT_ONLY: {
        // Two fresh keypoints are made for each such element, even where neighbouring lines share
        // a node. No EN card is written, so the element's own ID does not appear in the deck.
        const long k1 = ++s->keypointCounter;
        OutFile_Printf("KNODE,%ld,%ld\n", k1, L(n[0]));
        const long k2 = ++s->keypointCounter;
        OutFile_Printf("KNODE,%ld,%ld\n", k2, L(n[1]));
        OutFile_Printf("L,%ld,%ld,1\n", k1, k2);
        break;
    }
    case 11:
    case 13:
    case 15:
    case 17:
    case 19:
    case 21:
    case 23:
        if (e.topology == TOPO_QUAD4) en4(0, 1, 2, 3);
        else en4(0, 1, 2, 2);
        break;
    case 18:
    case 20:
    case 22:
    case 24: {
        // The triangle's collapsed side runs from corner 2 to itself, so its midside position
        // repeats corner 2. The real midsides 4, 5 and 6 fill the other three positions.
        static const int32_t QUAD8[8] = {0, 1, 2, 3, 4, 5, 6, 7}, TRIA6[8] = {0, 1, 2, 2, 4, 5, 2, 6};
        en8(e.topology == TOPO_QUAD8 ? QUAD8 : TRIA6);
        break;
    }
    case ELEM_SOLID: {
        // Smaller shapes are collapsed bricks: the wedge repeats the third corner of both faces,
        // and the tetrahedron folds the whole top face onto its apex in slot 4.
        static const int32_t BRICK[8] = {0, 1, 2, 3, 4, 5, 6, 7}, WEDGE[8] = {0, 1, 2, 2, 4, 5, 6, 6},
                             TETRA[8] = {0, 1, 2, 2, 4, 4, 4, 4};
        en8(e.topology == TOPO_BRICK8 ? BRICK : e.topology == TOPO_WEDGE6 ? WEDGE : TETRA);
        break;
    }
    case ELEM_SOLID_PARABOLIC:
        if (e.topology == TOPO_BRICK20) {
            // ANSYS takes the midsides of the bottom face, then of the top face, then of the
            // upright edges. The record holds the upright ones in 12 to 15, ahead of the top ones
            // in 16 to 19, hence the jump in B and the separate last card.
            static const int32_t A[8] = {0, 1, 2, 3, 4, 5, 6, 7}, B[8] = {8, 9, 10, 11, 16, 17, 18, 19};
            en8(A);
            emore8(B);
            OutFile_Printf("%s,%ld,%ld,%ld,%ld\n", "EMORE", L(n[12]), L(n[13]), L(n[14]), L(n[15]));
        } else if (e.topology == TOPO_WEDGE15) {
            // The same order as the brick, with collapsed edges filled by their corners: 2 on the
            // bottom, 6 on the top. The fourth upright edge coincides with the third, so slot 14
            // is named twice.
            static const int32_t A[8] = {0, 1, 2, 2, 4, 5, 6, 6}, B[8] = {8, 9, 2, 10, 16, 17, 6, 18};
            en8(A);
            emore8(B);
            OutFile_Printf("%s,%ld,%ld,%ld,%ld\n", "EMORE", L(n[12]), L(n[13]), L(n[14]), L(n[14]));
        } else if (e.topology == TOPO_TETRA10) {
            // These settings call for a true ten-node tetrahedron, written as eight nodes and two
            // more. Otherwise it becomes a twenty-node brick collapsed onto the apex, needing
            // three cards.
            if (s->tetraAsSolid92 || s->heatTransfer || (e.formulation & (ANS_FORM_STANDARD | ANS_FORM_REDUCED)) != 0) {
                static const int32_t A[8] = {0, 1, 2, 4, 8, 9, 10, 12};
                en8(A);
                OutFile_Printf("%s,%ld,%ld\n", "EMORE", L(n[13]), L(n[14]));
            } else {
                static const int32_t A[8] = {0, 1, 2, 2, 4, 4, 4, 4}, B[8] = {8, 9, 2, 10, 4, 4, 4, 4};
                en8(A);
                emore8(B);
                OutFile_Printf("%s,%ld,%ld,%ld,%ld\n", "EMORE", L(n[12]), L(n[13]), L(n[14]), L(n[14]));
            }
        }
        break;
    case ELEM_MASS: OutFile_Printf("%s%ld,%ld\n", "EN,", ei, L(n[0])); break;
    case ELEM_MASS_MATRIX: {
        // The matrix's second node: the element's own when it has one, else a new node at the first.
        int32_t second = n[1];
        // A slot naming a node the model lacks is treated like an empty one. The new node takes
        // the first node's position, so the matrix element has zero length.
        if (second <= 0 || !Db_RecordExists(DBT_NODE, SET_MAIN, second)) {
            double p0[3] = {0, 0, 0};
            Ans_ReadNodeAt(n[0], p0);
            Ans_WriteExtraNode(&second, p0[0], p0[1], p0[2]);
        }
        OutFile_Printf("%s%ld,%ld,%ld\n", "EN,", ei, L(n[0]), L(second));
        break;
    }
    case ELEM_STIFFNESS_MATRIX: {
        double a[3], b[3];
        // Any measurable distance between the two nodes is reported, but the card is written all
        // the same. The test is skipped if either node cannot be read.
        if (Ans_ReadNodeAt(n[0], a) && Ans_ReadNodeAt(n[1], b) &&
            Vec_Length(a[0] - b[0], a[1] - b[1], a[2] - b[2]) > 1e-15)
            Msg_Print(MSGF_ERROR, ANS_MSG_STIFFNESS_APART, ElemName(), ei, Shell_EntityTypeName(DBT_NODE), L(n[0]),
                      L(n[1]));
        OutFile_Printf("%s%ld,%ld,%ld\n", "EN,", ei, L(n[0]), L(n[1]));
        break;
    }
    default: break;
    }
}

// Whether the kind and topology have cards of their own (false: reported and left out).
bool ConnectivityKnown(int32_t kind, int32_t topology, int32_t id)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    bool ok = true;
    switch (kind) {
    case ELEM_PLOT_ONLY: ok = !s->restrictedForm; break;
    case ELEM_LAMINATE:
        if (topology == TOPO_QUAD4 || s->restrictedForm) {
            Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, ElemName(), static_cast<long>(id));
            return false;
        }
        ok = topology == TOPO_TRIA3;
        break;
    case ELEM_SHEAR:
        // This case gives its own message and returns at once, so the general message at the end
        // does not report the element a second time.
        if (topology == TOPO_TRIA3 || s->restrictedForm) {
            Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, ElemName(), static_cast<long>(id));
            return false;
        }
        ok = topology == TOPO_QUAD4;
        break;
    case 13:
    case 15:
    case 17:
    case 19:
    case 23: ok = topology == TOPO_QUAD4 || topology == TOPO_TRIA3; break;
    case 18:
    case 20:
    case 22:
    case 24: ok = !s->restrictedForm && (topology == TOPO_QUAD8 || topology == TOPO_TRIA6); break;
    case ELEM_SOLID: ok = topology == TOPO_BRICK8 || topology == TOPO_WEDGE6 || topology == TOPO_TETRA4; break;
    case ELEM_SOLID_PARABOLIC:
        ok = !s->restrictedForm && (topology == TOPO_BRICK20 || topology == TOPO_WEDGE15 || topology == TOPO_TETRA10);
        break;
    case ELEM_MASS_MATRIX:
    case ELEM_STIFFNESS_MATRIX: ok = !s->restrictedForm; break;
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 9:
    case 27:
    case 31: ok = true; break;
    // A kind not listed above is refused here, so a new kind needs an entry here as well as its
    // cards in WriteConnectivity.
    default: ok = false; break;
    }
    if (!ok) Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
    return ok;
}

}  // namespace

// nodeId must not be negative, since it is used directly as an index.
void Ans_MarkNodeWritten(int32_t nodeId)
{
    auto& w = g_ansElements.writtenNodes;
    // Grows by half the present size beyond the need, so that marking ascending IDs does not
    // resize every time. With 100 entries, node 100 gives 100 + 1 + 50 = 151. The new entries are
    // 0, meaning not written.
    if (static_cast<size_t>(nodeId) >= w.size()) w.resize(static_cast<size_t>(nodeId) + 1 + w.size() / 2, 0);
    w[static_cast<size_t>(nodeId)] = 1;
}
int32_t Ans_WrittenElementCount() { return g_ansElements.written; }

void Ans_NotePermanentlyConstrainedNode(int32_t nodeId) { g_ansElements.permanentNodes.push_back(nodeId); }

const std::vector<int32_t>* Ans_PermanentlyConstrainedNodesSeen()
{
    // An empty list means the node writer ran and found no such node, whereas null means nobody
    // looked. The pointer refers to the live list, whose contents go at the next
    // Ans_ClearNodeMarks.
    return g_ansElements.nodesKnown ? &g_ansElements.permanentNodes : nullptr;
}

// Does not touch leftOut or the node marks, so Ans_ElementLeftOut still answers after this call.
void Ans_ClearElementTables()
{
    Ans_ClearElementTypes();
    Ans_ClearRealTables();
    g_ansElements.written = 0;
}

// Also forgets which elements were left out, so calling it between the element pass and a writer
// that asks Ans_ElementLeftOut would make those elements look written.
void Ans_ClearNodeMarks(bool nodesKnown)
{
    g_ansElements.writtenNodes.clear();
    // clear() alone keeps the capacity; this asks for the memory, which grows with the highest
    // node ID, to be given back.
    g_ansElements.writtenNodes.shrink_to_fit();
    g_ansElements.permanentNodes.clear();
    g_ansElements.permanentNodes.shrink_to_fit();
    g_ansElements.nodesKnown = nodesKnown;
    g_ansElements.leftOut.clear();
}

// Elements the pass skips without recording also answer false: rigid and contact elements, and
// kinds a heat transfer deck lacks.
bool Ans_ElementLeftOut(int32_t elementId) { return g_ansElements.leftOut.count(elementId) != 0; }

// MAT, REAL, TYPE and ESYS stay in force from card to card, so the writer state remembers the last
// values and the loop writes a switch when one changes. Each element is first checked, then gets
// its axes, real constants, type and node cards in that order. Failed checks put it in leftOut, so
// later writers can ask about it.
void Ans_WriteElements()
{
    AnsysWriterState* s = AnsysActiveWriter;
    Ans_ClearElementTypes();
    Ans_ClearRealTables();
    // -1 is meant to match no property and no kind, so the first element cannot reuse switches
    // left from an earlier pass.
    s->currentReal = -1;
    s->currentElementType = -1;
    s->currentType = 0;
    int32_t count = 0;
    long barsAsBeams = 0;
    std::set<int32_t> plotLines, notThermal;  // plot elements as lines; kinds a heat deck lacks
    std::set<int32_t> freedomless;            // DOF springs whose property names no freedom
    // A batch of elements at a time: one page lookup a batch instead of one a record.
    for (DbBatchWalk<ElementRecord> walk; walk.Next();) {
        const int32_t id = walk.Id();
        ElementRecord& e = walk.Record();
        if (Ans_IsRigidContactElement(id)) continue;
        // The kind is the low byte of elemType: 0x0119 gives 0x19, which is 25. It is a local
        // copy, so turning a bar into a beam below leaves the record's type alone.
        int32_t kind = e.elemType & 0xff;
        if (s->heatTransfer && !Ans_IsElementTypeWritable(kind)) {
            // Rigid and contact-pair elements are not listed as lacking a heat element, because
            // they have their own writers.
            if (kind != ELEM_RIGID && kind != ELEM_CONTACT_PAIR) notThermal.insert(id);
            continue;
        }
        if (kind == ELEM_RIGID || kind == ELEM_CONTACT_PAIR) continue;  // written by their own writers
        // Kinds and layouts without cards, and elements naming a node the deck lacks, are left out
        // before any card is written for them.
        if (!ConnectivityKnown(kind, e.topology, id)) {
            g_ansElements.leftOut.insert(id);
            continue;
        }
        const int32_t missing = MissingNode(e, kind);
        if (missing != 0) {
            g_ansElements.leftOut.insert(id);
            // The -1 for an empty slot is shown as node 0.
            Msg_Print(MSGF_ERROR, ANS_MSG_ELEMENT_SKIPPED, ElemName(), static_cast<long>(id),
                      Shell_EntityTypeName(DBT_NODE), static_cast<long>(missing > 0 ? missing : 0));
            continue;
        }
        double zPoint[3] = {0, 0, 0}, yPoint[3] = {0, 0, 0};
        bool barAsBeam = false;
        if (kind == ELEM_BAR || kind == ELEM_BEAM || kind == ELEM_CURVED_BEAM || kind == ELEM_CURVED_TUBE) {
            Ans_GetBeamEndOffsets(&e, s->beamOffsets, zPoint, yPoint);
            // The curved tube is exempt because its K node comes from yPoint, not zPoint.
            if (kind != ELEM_CURVED_TUBE) {
                double a[3] = {0, 0, 0};
                Ans_ReadNodeAt(e.node[0], a);
                const double away = Vec_Length(zPoint[0] - a[0], zPoint[1] - a[1], zPoint[2] - a[2]);
                // Written as a negated comparison so that a distance that is not a number is
                // refused too.
                if (!(away > 0.5)) {
                    // A zero-length axis or an orientation along it leaves the element without axes.
                    Msg_Print(MSGF_ERROR, ANS_MSG_BEAM_AXIS, ElemName(), static_cast<long>(id));
                    g_ansElements.leftOut.insert(id);
                    continue;
                }
            }
            if (kind == ELEM_BAR) {
                bool any = false;
                for (int k = 0; k < 3; ++k) any = any || e.offsetA[k] != 0.0 || e.offsetB[k] != 0.0;
                for (int k = 0; k < 6; ++k) any = any || e.releaseA[k] != 0 || e.releaseB[k] != 0;
                // The bar element has no offsets nor releases: such a bar goes out as a beam.
                if (any) {
                    // Changed before the keys, real constants and type are worked out, so they are
                    // all those of a beam. A single nonzero offset component or release flag is
                    // enough.
                    kind = ELEM_BEAM;
                    barAsBeam = true;
                }
            }
        }
        int32_t key1 = 0, key2 = 0;
        // The keys are settled before any switch is written, so an element refused here leaves no
        // cards behind. Plot elements have no element type and skip this step.
        if (kind != ELEM_PLOT_ONLY && !Ans_ElementTypeKeys(&e, kind, id, &key1, &key2)) {
            g_ansElements.leftOut.insert(id);
            continue;
        }
        // Asked at the first parabolic laminate and then kept, since both answers are nonzero: a
        // result of 0 picks 91, any other 99.
        if (kind == ELEM_LAMINATE_PARABOLIC && s->laminateElement == 0)
            s->laminateElement = Msg_Ask(MB_YESNO, ANS_ASK_LAMINATE99) == 0 ? 91 : 99;
        // Reports the offset but does not leave the plate out.
        if (kind >= 13 && kind <= 22 && std::fabs(e.offsetA[0]) > 1e-15)
            Msg_Print(MSGF_ERROR, ANS_MSG_PLATE_OFFSETS, ElemName(), static_cast<long>(id));
        const PropertyRecord* cached = Ans_CachedProperty(e.property);
        const bool haveProperty = cached != nullptr;
        if (NeedsProperty(kind) && !haveProperty) {
            Msg_Print(MSGF_ERROR, ANS_MSG_PROPERTY_UNREADABLE, Shell_EntityTypeName(DBT_PROPERTY),
                      static_cast<long>(e.property));
            g_ansElements.leftOut.insert(id);
            continue;
        }
        // Must come while currentReal still names the previous element's constants, and before the
        // angle comparison below.
        MaterialAxes(e, kind, id);
        // Constants are reused when property, kind and angle all match the previous element's. Two
        // plates of property 5 at angles 0 and 30 go through Ans_WriteRealConstants separately.
        // Beams always go through it, even with an unchanged property.
        if (haveProperty && !(e.property == s->currentReal && kind != ELEM_BEAM && kind == s->currentElementType &&
                              std::fabs(s->materialAngle - s->previousMaterialAngle) <= 1e-8)) {
            int32_t variant = 0;
            const bool result = Ans_WriteRealConstants(e.property, kind, id, &variant, e.formulation);
            s->previousMaterialAngle = s->materialAngle;
            if (!result) {
                s->currentElementType = kind;
                // With continueFlag clear the walk ends here: later elements are not written and
                // not put in leftOut. The count and closing messages below still cover what was
                // written so far.
                if (!s->continueFlag) break;
                g_ansElements.leftOut.insert(id);
                continue;
            }
            // A variant of 0 stands for the property's own number; any other value is itself the
            // real constant number to compare with the one in force.
            const bool same = (variant == 0 && e.property == s->currentReal && kind == s->currentElementType) ||
                              (variant != 0 && variant == s->currentReal);
            if (Ans_IsElementTypeWritable(kind) && (!same || s->newRealAllocated)) {
                if (!NoMaterialCard(kind)) OutFile_Printf("MAT,%ld\n", static_cast<long>(cached->material));
                // A newly allocated set wins over a variant, and a variant over the property's ID.
                // For property 5 with nothing allocated, variant 0 gives REAL,5 and variant 1001
                // gives REAL,1001.
                const int32_t real = s->newRealAllocated ? s->lastExtraReal : variant != 0 ? variant : e.property;
                OutFile_Printf("REAL,%ld\n", static_cast<long>(real));
                s->currentReal = real;
            }
        }
        // Updated only now, because the tests above need the previous element's kind.
        s->currentElementType = kind;
        if (kind != ELEM_PLOT_ONLY && !Ans_SelectElementType(kind, key1, key2, id)) {
            if (Ans_FindElementType(kind, key1, key2) != 0)
                Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
            g_ansElements.leftOut.insert(id);
            continue;
        }
        // Counts elements that passed all the checks, including plot elements that go out as
        // lines.
        ++count;
        if (barAsBeam) ++barsAsBeams;
        if (kind == ELEM_PLOT_ONLY) plotLines.insert(id);
        if (kind == ELEM_DOF_SPRING && key1 == 0) freedomless.insert(id);
        WriteConnectivity(e, kind, id, zPoint, yPoint);
    }
    if (barsAsBeams > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%ld Bar Element(s) written as Beam Element(s)", barsAsBeams);
    // The type table stays for the writers after this one (point masses of reference nodes): a
    // type they add takes the next free number instead of redefining one of the element types.
    Ans_ClearRealTables();
    // Stored even when the walk stopped early, so Ans_WrittenElementCount gives the elements
    // actually written.
    g_ansElements.written = count;
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), ElemName());
    Deck_NameOrientationVectorsAs("K nodes");  // a beam's element card orients it by a node
    // The deck has no plot-only element: such an element goes out as a line between keypoints.
    Deck_NameElementsWrittenAs(plotLines, "lines between keypoints (L)");
    // KEYOPT(2) 0 makes the spring element act along its axis: a DOF spring whose property names
    // no freedom reads back as a spring.
    Deck_NameElementsWrittenAs(freedomless,
                               "Spring Element(s) (COMBIN14, KEYOPT(2) 0): their property names no freedom");
    Deck_NameElementsSkipped(notThermal, "the heat transfer deck has no element of their kind");
}

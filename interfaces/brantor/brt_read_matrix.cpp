// The matrix-addition group of the Brantor reader: MADDEL elements built from MADDX terms up to
// ENDEL become springs, MADDXINC runs and stand-alone MADDX terms become DOF springs, grounded
// where a term acts on one node only.
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "entities/elements/elem_check.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t BRT_MSG_SKIPPING = 10100;            // "Skipping %s"
constexpr int32_t BRT_MSG_MADDEL_UNSUPPORTED = 10519;  // "Skipping unsupported matrix addition element %ld."
constexpr int32_t BRT_MSG_MADDX_UNSUPPORTED = 10520;   // "Skipping some unsupported MADDX commands."

enum BrtMatrixCard : int32_t {
    BRT_MATRIX_OTHER = 0,
    BRT_MATRIX_END,
    BRT_MATRIX_ENDEL,
    BRT_MATRIX_MADDEL,
    BRT_MATRIX_MADDX,
    BRT_MATRIX_MADDXINC,
};

// One MADDX term: node i, node j, DOF i, DOF j and the first stiffness term.
struct BrtMatrixTerm {
    int32_t nodeI, nodeJ, dofI, dofJ;
    double k[3];
};

// Search starts of the read: the next free property and node IDs move up as records are made.
int32_t g_brtMatrixNextProperty = 1;
int32_t g_brtMatrixNextNode = 1;

// The DOF springs of a group's MADDXINC runs and MADDX terms, which carry no element numbers,
// and the properties of all its springs, which no matrix card numbers: how many were made and
// their first and last numbers, named when the group ends.
struct BrtUnnumberedSprings {
    int64_t count;
    int32_t first, last;
    int64_t properties;
    int32_t firstProperty, lastProperty;
};
BrtUnnumberedSprings g_brtUnnumbered{};

// The card of the current line. Keywords are read at the width of the card they may be, so that
// column-form cards with long node numbers still name themselves.
int32_t BrtMatrixCardOf()
{
    Brt_ReadKeyword(8);
    if (Brt_KeywordIs("END", true)) return BRT_MATRIX_END;
    if (Brt_KeywordIs("ENDEL", true)) return BRT_MATRIX_ENDEL;
    if (Brt_KeywordIs("MADDXINC", true)) return BRT_MATRIX_MADDXINC;
    Brt_ReadKeyword(6);
    if (Brt_KeywordIs("MADDEL", false)) return BRT_MATRIX_MADDEL;
    Brt_ReadKeyword(5);
    if (Brt_KeywordIs("MADDX", true)) return BRT_MATRIX_MADDX;
    if (Brt_KeywordIs("ENDEL", true)) return BRT_MATRIX_ENDEL;
    return BRT_MATRIX_OTHER;
}

BrtMatrixTerm BrtReadTerm()
{
    Brt_SetFieldLayout(5, 7, 4, 1, 1, 18, 18, 18);
    Brt_SplitFields();
    BrtMatrixTerm t{};
    t.nodeI = Brt_IntField(1, 0);
    t.nodeJ = Brt_IntField(2, 0);
    t.dofI = Brt_IntField(3, 0);
    t.dofJ = Brt_IntField(4, 0);
    for (int32_t k = 0; k < 3; ++k) t.k[k] = Brt_RealField(5 + k, 0.0);
    return t;
}

bool BrtNextMatrixLine()
{
    if (Brt_NextCardLine()) return true;
    g_BrtRead.keyword[0] = '\0';
    return false;
}

int32_t BrtNewSpringProperty(int32_t type, double stiffness, uint8_t translational, int32_t dofA, int32_t dofB)
{
    BrtReadState& s = g_BrtRead;
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = type;
    p.value[0] = stiffness;
    p.optionB = translational;
    p.optionC = static_cast<uint8_t>(dofA);
    p.optionD = static_cast<uint8_t>(dofB);
    const int32_t id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, g_brtMatrixNextProperty, 1);
    s.ok = !Id_IsNone(id) && Db_Write(id, &p) ? 1 : 0;
    if (!s.ok) return 0;
    g_brtMatrixNextProperty = id;
    BrtUnnumberedSprings& u = g_brtUnnumbered;
    if (u.properties++ == 0) u.firstProperty = id;
    u.lastProperty = id;
    return id;
}

// A copy of the node under the next free node ID, fixed in all six freedoms: the far end of a
// spring that acts on one node. 0 when the node does not exist or the write failed.
int32_t BrtGroundingNode(int32_t node)
{
    BrtReadState& s = g_BrtRead;
    NodeRecord n;
    if (!Db_Read(node, &n)) return 0;
    NodeRecord g;
    Ent_InitRecord(DBT_NODE, &g);
    g.x = n.x;
    g.y = n.y;
    g.z = n.z;
    g.defCsys = n.defCsys;
    g.outCsys = n.outCsys;
    g.nodeKind = n.nodeKind;
    for (uint8_t& c : g.permConstraint) c = 1;
    const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, g_brtMatrixNextNode, 1);
    s.ok = !Id_IsNone(id) && Ent_StoreNode(id, &g, false) ? 1 : 0;
    if (!s.ok) return 0;
    g_brtMatrixNextNode = id;
    return id;
}

// Element IDs of the springs the file does not number start above every ID the file's element
// cards take, their family offsets included.
int32_t BrtFirstFreeElementStart()
{
    const BrtReadState& s = g_BrtRead;
    int64_t top = s.overallMax;
    for (int32_t f = 0; f < BRT_FAMILIES; ++f)
        if (s.familyMin[f]<BRT_NO_ID&& static_cast<int64_t>(s.familyMax[f]) + s.familyOffset[f]> top)
            top = static_cast<int64_t>(s.familyMax[f]) + s.familyOffset[f];
    return top + 1 <= ID_MAX ? static_cast<int32_t>(top + 1) : 1;
}

bool BrtStoreSpring(int32_t id, int32_t type, int32_t nodeA, int32_t nodeB, int32_t property, int32_t fileId,
                    int64_t* count)
{
    BrtReadState& s = g_BrtRead;
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = TOPO_LINE2;
    e.property = property;
    e.node[0] = nodeA;
    e.node[1] = nodeB;
    if (!Elem_CheckDefinition(0, id, &e, false, false, true, false, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(fileId));
        s.correctionsFailed = 1;
    }
    s.ok = Db_Write(id, &e) ? 1 : 0;
    if (s.ok) ++*count;
    return s.ok != 0;
}

bool BrtStoreDofSpring(int32_t nodeA, int32_t nodeB, int32_t property, int64_t* count)
{
    const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, BrtFirstFreeElementStart(), 1);
    if (Id_IsNone(id)) {
        g_BrtRead.ok = 0;
        return false;
    }
    if (!BrtStoreSpring(id, ELEM_DOF_SPRING, nodeA, nodeB, property, id, count)) return false;
    BrtUnnumberedSprings& u = g_brtUnnumbered;
    if (u.count++ == 0) u.first = id;
    u.last = id;
    return true;
}

// MADDEL with its MADDX terms up to ENDEL; the ENDEL line (or the first line the element cannot
// use) is current afterwards. True when the current line still has to be looked at.
bool BrtReadMatrixElement(int64_t* count)
{
    BrtReadState& s = g_BrtRead;
    Brt_SetFieldLayout(6, 6, 5, 5, 5);
    Brt_SplitFields();
    const int32_t fileId = Brt_IntField(1, 0);
    const int32_t nodeA = Brt_IntField(2, 0);
    const int32_t nodeB = Brt_IntField(3, 0);
    if (nodeA == 0 || nodeB == 0) {
        Msg_Print(MSGF_WARNING, BRT_MSG_SKIPPING, s.keyword);
        return false;
    }
    const int64_t id = static_cast<int64_t>(fileId) + s.familyOffset[BRT_FAMILY_MATRIX];
    bool valid = fileId >= ID_MIN && id <= ID_MAX && nodeA >= ID_MIN && nodeB >= ID_MIN;
    if (!valid) Brt_RefuseLine();
    bool onA = false, onB = false, between = false;
    double stiffness = 0.0;
    uint8_t translational = 1;
    int32_t card = BRT_MATRIX_OTHER;
    while (BrtNextMatrixLine()) {
        card = BrtMatrixCardOf();
        if (card == BRT_MATRIX_ENDEL || card == BRT_MATRIX_END) break;
        if (card != BRT_MATRIX_MADDX || !valid) continue;
        const BrtMatrixTerm t = BrtReadTerm();
        if (t.nodeI == nodeA && t.nodeJ == nodeA && t.dofI == t.dofJ && (t.dofI == 1 || t.dofI == 4)) {
            onA = true;
            stiffness = t.k[0];
            translational = t.dofI == 1 ? 1 : 0;
        } else if (t.nodeI == nodeB && t.nodeJ == nodeB && t.dofI == t.dofJ) {
            onB = true;
        } else if ((t.nodeI == nodeA && t.nodeJ == nodeB) || (t.nodeI == nodeB && t.nodeJ == nodeA)) {
            between = true;
        } else {
            Msg_Print(MSGF_ERROR, BRT_MSG_MADDEL_UNSUPPORTED, static_cast<long>(fileId));
            valid = false;
        }
    }
    if (valid && onA && onB && between) {
        const int32_t property = BrtNewSpringProperty(ELEM_SPRING, stiffness, translational, 0, 0);
        if (s.ok) BrtStoreSpring(static_cast<int32_t>(id), ELEM_SPRING, nodeA, nodeB, property, fileId, count);
    }
    // A group END inside the element closes the group too.
    return card == BRT_MATRIX_END;
}

// MADDXINC: one DOF-spring property and a run of DOF springs from node i to node j.
void BrtReadMatrixRun(int64_t* count)
{
    BrtReadState& s = g_BrtRead;
    Brt_SetFieldLayout(8, 4, 4, 1, 1, 4, 4, 4, 4, 18);
    Brt_SplitFields();
    int64_t nodeI = Brt_IntField(1, 0), nodeJ = Brt_IntField(2, 0);
    const int32_t dofI = Brt_IntField(3, 0), dofJ = Brt_IntField(4, 0);
    int64_t stepI = Brt_IntField(5, 1), stepJ = Brt_IntField(6, 1);
    int64_t lastI = Brt_IntField(7, 0), lastJ = Brt_IntField(8, 0);
    const double stiffness = Brt_RealField(9, 0.0);
    if (lastI < nodeI) lastI = nodeI;
    if (lastJ < nodeJ) lastJ = nodeJ;
    if (stepI < 0 && stepJ < 0) {
        stepI = -stepI;
        stepJ = -stepJ;
    }
    if (stepI == 0) stepI = 1;
    if (stepJ == 0) stepJ = 1;
    // The run ends when either rising node passes its last; a falling node only sets how low the
    // run reaches. A run that would name a node below 1 (or a node beyond the ID range) is refused
    // before anything is made.
    int64_t runs = -1;
    if (stepI > 0) runs = (lastI - nodeI) / stepI + 1;
    if (stepJ > 0) {
        const int64_t r = (lastJ - nodeJ) / stepJ + 1;
        runs = runs < 0 || r < runs ? r : runs;
    }
    const int64_t endI = nodeI + (runs - 1) * stepI, endJ = nodeJ + (runs - 1) * stepJ;
    const int64_t limit = Brt_RangeLimit();
    if (nodeI < ID_MIN || nodeJ < ID_MIN || endI < ID_MIN || endJ < ID_MIN || endI > ID_MAX || endJ > ID_MAX ||
        lastI > ID_MAX || lastJ > ID_MAX || (limit > 0 && runs > limit)) {
        Brt_RefuseLine();
        return;
    }
    if (!IfaceRead_GenerationFits(runs, static_cast<int32_t>(sizeof(ElementRecord)), s.line)) {
        s.badLine = 1;
        return;
    }
    const int32_t property = BrtNewSpringProperty(ELEM_DOF_SPRING, stiffness, 0, dofI, dofJ);
    for (int64_t r = 0; r < runs && s.ok; ++r) {
        const int32_t a = static_cast<int32_t>(nodeI + r * stepI);
        int32_t b = static_cast<int32_t>(nodeJ + r * stepJ);
        if (a == b && dofI == dofJ) {
            b = BrtGroundingNode(a);
            if (b == 0) continue;
        }
        BrtStoreDofSpring(a, b, property, count);
    }
}

// The stand-alone MADDX terms: grounded term cards, or three cards (two diagonal terms and the
// coupling between them, in any order) that make one DOF spring.
struct BrtTermCollection {
    int32_t cards;
    bool diagonal[2];
    int32_t node[2], dof[2];
    double stiffness;
    bool coupling;
    BrtMatrixTerm couple;
};

void BrtForgetTerms(BrtTermCollection* c, bool report)
{
    if (report && c->cards > 0) Msg_Print(MSGF_ERROR, BRT_MSG_MADDX_UNSUPPORTED);
    *c = BrtTermCollection{};
}

bool BrtTermJoins(const BrtMatrixTerm& couple, int32_t node, int32_t dof)
{
    return (couple.nodeI == node && couple.dofI == dof) || (couple.nodeJ == node && couple.dofJ == dof);
}

void BrtReadLooseTerm(BrtTermCollection* c, int64_t* count)
{
    BrtReadState& s = g_BrtRead;
    const BrtMatrixTerm t = BrtReadTerm();
    if (t.nodeJ == 0 && (t.dofI == 1 || t.dofI == 4)) {
        BrtForgetTerms(c, true);
        if (t.nodeI < ID_MIN) {
            Brt_RefuseLine();
            return;
        }
        for (int32_t k = 0; k < 3 && s.ok; ++k) {
            if (t.k[k] == 0.0) continue;
            const int32_t property = BrtNewSpringProperty(ELEM_DOF_SPRING, t.k[k], 0, t.dofI + k, t.dofI + k);
            const int32_t ground = s.ok ? BrtGroundingNode(t.nodeI) : 0;
            if (ground != 0) BrtStoreDofSpring(t.nodeI, ground, property, count);
        }
        return;
    }
    // A term naming node 0 joins nothing: the collection is given up.
    if (t.nodeI < ID_MIN || t.nodeJ < ID_MIN) {
        ++c->cards;
        BrtForgetTerms(c, true);
        return;
    }
    if (t.nodeI == t.nodeJ && t.dofI == t.dofJ) {
        const int32_t slot = c->diagonal[0] ? 1 : 0;
        const bool repeated = c->diagonal[0] && c->node[0] == t.nodeI && c->dof[0] == t.dofI;
        if (c->diagonal[1] || repeated || (c->coupling && !BrtTermJoins(c->couple, t.nodeI, t.dofI))) {
            ++c->cards;
            BrtForgetTerms(c, true);
            return;
        }
        c->diagonal[slot] = true;
        c->node[slot] = t.nodeI;
        c->dof[slot] = t.dofI;
        if (slot == 0) c->stiffness = t.k[0];
    } else {
        bool joins = !c->coupling;
        for (int32_t d = 0; d < 2 && joins; ++d)
            if (c->diagonal[d] && !BrtTermJoins(t, c->node[d], c->dof[d])) joins = false;
        if (!joins) {
            ++c->cards;
            BrtForgetTerms(c, true);
            return;
        }
        c->coupling = true;
        c->couple = t;
    }
    if (++c->cards < 3) return;
    const int32_t property = BrtNewSpringProperty(ELEM_DOF_SPRING, c->stiffness, 0, c->dof[0], c->dof[1]);
    if (s.ok) BrtStoreDofSpring(c->node[0], c->node[1], property, count);
    BrtForgetTerms(c, false);
}

}  // namespace

void BrtMatrix_Reset()
{
    g_brtMatrixNextProperty = 1;
    g_brtMatrixNextNode = 1;
    g_brtUnnumbered = BrtUnnumberedSprings{};
}

void Brt_ReadMatrixCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    BrtTermCollection loose{};
    int32_t card = BrtMatrixCardOf();
    while (!s.atEnd && card != BRT_MATRIX_END && s.ok) {
        if (card != BRT_MATRIX_MADDX) BrtForgetTerms(&loose, true);
        if (card == BRT_MATRIX_MADDEL) {
            if (BrtReadMatrixElement(&count)) break;
            if (s.atEnd) break;
        } else if (card == BRT_MATRIX_MADDXINC) {
            BrtReadMatrixRun(&count);
        } else if (card == BRT_MATRIX_MADDX) {
            BrtReadLooseTerm(&loose, &count);
        } else if (Brt_NameIsPrefixOf("MASSX", s.keyword)) {
            Brt_CountSkippedMassTerm();
        }
        if (!s.ok || !BrtNextMatrixLine()) break;
        card = BrtMatrixCardOf();
    }
    if (s.ok) BrtForgetTerms(&loose, true);
    if (s.atEnd) s.keyword[0] = '\0';
    Brt_ReportTranslated(count, DBT_ELEMENT);
    BrtUnnumberedSprings& u = g_brtUnnumbered;
    if (u.count > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld DOF Spring Element(s) numbered %ld to %ld, after the file's elements: MADDXINC and MADDX "
                      "terms carry no element numbers",
                      static_cast<long>(u.count), static_cast<long>(u.first), static_cast<long>(u.last));
    if (u.properties > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Spring Property(s) made under the next free numbers, %ld to %ld: matrix terms carry no "
                      "property numbers",
                      static_cast<long>(u.properties), static_cast<long>(u.firstProperty),
                      static_cast<long>(u.lastProperty));
    u = BrtUnnumberedSprings{};
}

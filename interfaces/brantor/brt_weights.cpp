// Point masses of the Brantor file both ways: WGHT cards written for mass elements (weights, the
// masses times the gravitational constant), and WGHTGEN, WGHTG and WGHT cards collected while
// reading and turned into mass elements at ENDGEOM.
#include <cstring>
#include <vector>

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
#include "core/util/deck_output.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t BRT_MSG_WGHT_CSYS = 10092;     // "WGHT CSys (%ld) must match Nodal Output CSys (%ld) for ..."
constexpr int32_t BRT_MSG_MASS_OFFSETS = 10114;  // "Skipping Offsets on Mass Element %ld."
// Mx, My, Mz, Ixx, Iyy, Izz in the mass property's values.
constexpr int32_t BRT_MASS_SLOTS[6] = {7, 11, 12, 1, 3, 6};

// One card's node range and its values as weights, not yet divided by gravity: three directions
// first, then three inertias.
struct BrtWeightEntry {
    int32_t first, last, step;
    double w[6];
};
std::vector<BrtWeightEntry> g_brtWeights;  // the weights of the read, made into masses at ENDGEOM

}  // namespace

// The list lives outside g_BrtRead, so BrtReadState_Reset does not empty it and it needs its own
// reset.
void BrtWeights_Reset() { g_brtWeights.clear(); }

// Only collects the cards. Masses need their nodes' output systems, so nothing is looked up or
// stored until Brt_StoreWeights runs.
void Brt_ReadWeightCards()
{
    BrtReadState& s = g_BrtRead;
    Brt_ReadKeyword(7);
    while (!s.atEnd && !Brt_KeywordIs("END", true) && s.ok) {
        // The defaults matter: WGHT sets no step and keeps 1, and the two generating forms leave
        // the inertias at zero.
        BrtWeightEntry e{0, 0, 1, {}};
        bool card = true;
        if (Brt_KeywordIs("WGHTGEN", true)) {
            // In columns this puts the keyword in 1 to 7, the first node in 8 to 12, the last in
            // 13 to 17, the step in 18 to 21 and the weight in 22 to 31.
            Brt_SetFieldLayout(7, 5, 5, 4, 10);
            Brt_SplitFields();
            e.first = Brt_IntField(1, 0);
            e.last = Brt_IntField(2, e.first);
            e.step = Brt_IntField(3, 1);
            // The single weight acts in all three directions.
            e.w[0] = e.w[1] = e.w[2] = Brt_RealField(4, 0.0);
        } else if (Brt_KeywordIs("WGHTG", true)) {
            Brt_SetFieldLayout(7, 5, 5, 4, 10, 10, 10);
            Brt_SplitFields();
            e.first = Brt_IntField(1, 0);
            e.last = Brt_IntField(2, e.first);
            e.step = Brt_IntField(3, 1);
            for (int32_t k = 0; k < 3; ++k) e.w[k] = Brt_RealField(4 + k, 0.0);
        } else if (Brt_KeywordIs("WGHT", true)) {
            Brt_SetFieldLayout(4, 8, 10, 10, 10, 10, 10, 10);
            Brt_SplitFields();
            e.first = e.last = Brt_IntField(1, 0);
            for (int32_t k = 0; k < 6; ++k) e.w[k] = Brt_RealField(2 + k, 0.0);
        } else {
            card = false;
            Brt_NoteStrayCard();
        }
        if (card) {
            // Brt_StoreWeights relies on this check: a step of zero or less would keep its node
            // loop from ending.
            if (e.step <= 0 || e.first < ID_MIN || e.last < e.first || e.last > ID_MAX) Brt_RefuseLine();
            else g_brtWeights.push_back(e);
        }
        if (!Brt_NextCardLine()) {
            s.keyword[0] = '\0';
            break;
        }
        std::strcpy(s.previousKeyword, "WGHT");  // continuation lines are WGHT cards
        Brt_ReadKeyword(7);
    }
}

// Turns each collected range into one mass element per existing node. Call it once the nodes are
// in the database, since a node not found gets no mass. The list is emptied at the end, also after
// a failed write, so a second call adds nothing.
void Brt_StoreWeights()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    int32_t property = 0, propertyCsys = -1, lastProperty = 1, lastElement = 1, firstElement = 0, lastMade = 0;
    int32_t firstProperty = 0, properties = 0;
    for (const BrtWeightEntry& w : g_brtWeights) {
        bool firstNode = true;
        for (int64_t n = w.first; n <= w.last && s.ok; n += w.step) {
            NodeRecord node;
            if (!Db_Read(static_cast<int32_t>(n), &node)) continue;
            // Nodes of one card share a property while their output system stays the same. Only
            // the latest system is remembered: nodes with systems 0, 0, 5, 0 make three
            // properties. A new card starts a new one, as its weights may differ.
            if (firstNode || node.outCsys != propertyCsys) {
                PropertyRecord p;
                Ent_InitRecord(DBT_PROPERTY, &p);
                p.propType = ELEM_MASS;
                p.csys = node.outCsys;
                // Weights and inertias are both divided by gravity: 98.1 with gravity 9.81 is
                // stored as 10.
                for (int32_t k = 0; k < 6; ++k) p.value[BRT_MASS_SLOTS[k]] = w.w[k] / s.gravity;
                property = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, lastProperty, 1);
                s.ok = !Id_IsNone(property) && Db_Write(property, &p) ? 1 : 0;
                // The next search starts from here instead of from 1, which saves passing over the
                // numbers just used; lastElement does the same for elements.
                lastProperty = property;
                if (s.ok && properties++ == 0) firstProperty = property;
                propertyCsys = node.outCsys;
                firstNode = false;
            }
            ElementRecord e;
            Ent_InitRecord(DBT_ELEMENT, &e);
            e.elemType = ELEM_MASS;
            e.topology = TOPO_POINT1;
            e.property = property;
            e.node[0] = static_cast<int32_t>(n);
            const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, lastElement, 1);
            // Testing s.ok first keeps an element from being written when its property could not
            // be stored.
            s.ok = s.ok && !Id_IsNone(id) && Db_Write(id, &e) ? 1 : 0;
            lastElement = id;
            if (!s.ok) continue;
            if (count++ == 0) firstElement = id;
            lastMade = id;
        }
        if (!s.ok) break;
    }
    // Collected cards are reported even if none of their nodes exist, with a count of zero.
    if (!g_brtWeights.empty()) Brt_ReportTranslated(count, DBT_ELEMENT);
    // A WGHT card names its nodes only: its masses and their properties take the lowest free numbers.
    if (count > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Mass Element(s) numbered %ld to %ld on %ld Property(s) numbered %ld to %ld, the lowest free "
                      "numbers: WGHT cards carry no element or property numbers",
                      static_cast<long>(count), static_cast<long>(firstElement), static_cast<long>(lastMade),
                      static_cast<long>(properties), static_cast<long>(firstProperty),
                      static_cast<long>(lastProperty));
    g_brtWeights.clear();
}

// Writes one card per mass element whose node shares the property's coordinate system, and adds
// the masses handled to the caller's count.
void Brt_WriteWeightCards(int32_t* count)
{
    const double g = g_BrtWrite.gravity;
    // handled includes masses that end up without a card, and feeds the group end and the caller's
    // count; written counts the cards alone, for the closing message.
    int32_t handled = 0, first = 0, last = 0;
    long written = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        PropertyRecord p;
        if (!Db_Read(id, &e) || e.elemType != ELEM_MASS || e.property <= 0 || !Db_Read(e.property, &p)) continue;
        ++handled;
        NodeRecord n;
        if (!Db_Read(e.node[0], &n)) continue;
        // Offsets are only reported; the mass still gets its card, without them.
        if (p.value[8] != 0.0 || p.value[9] != 0.0 || p.value[10] != 0.0)
            Msg_Print(MSGF_ERROR, BRT_MSG_MASS_OFFSETS, static_cast<long>(id));
        // The card has no field for a system, and the reader gives the new property the node's
        // output system. Values in any other system would come back along the wrong axes, so that
        // mass is left out.
        if (n.outCsys != p.csys) {
            Msg_Print(MSGF_ERROR, BRT_MSG_WGHT_CSYS, static_cast<long>(p.csys), static_cast<long>(n.outCsys),
                      static_cast<long>(id));
            continue;
        }
        // Masses become weights again: 10 with gravity 9.81 is written as 98.1.
        const double* v = p.value;
        OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s,%s\n", "WGHT", static_cast<long>(e.node[0]), Brt_Real(v[7] * g),
                       Brt_Real(v[11] * g), Brt_Real(v[12] * g), Brt_Real(v[1] * g), Brt_Real(v[3] * g),
                       Brt_Real(v[6] * g));
        Brt_NoteUnnumberedProperty(e.property);
        // first and last follow the elements that got a card, so the message does not name skipped
        // ones as its ends.
        if (written++ == 0) first = id;
        last = id;
    }
    Brt_WriteGroupEnd(handled);
    *count += handled;
    // A WGHT card names its node only: the reader numbers masses in the order of their cards.
    if (written > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "%ld Mass Element(s), %ld to %ld, written as WGHT cards without element numbers: read back "
                      "they take the next free numbers",
                      written, static_cast<long>(first), static_cast<long>(last));
}

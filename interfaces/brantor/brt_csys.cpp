// Coordinate systems of the Brantor reader: systems made from three points (NEWSYS, NEWSYSA,
// NEWSYSJ set the system later nodes are given in) and the ASYSG group that gives nodes their
// output systems.
#include <cstring>
#include <map>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/interfaces_messages.h"

namespace {

// Makes coordinate systems from three points and puts them to use in two ways. A NEWSYS card
// stores the id as the active system in the model header, where Brt_CurrentCsys finds it; an ASYSG
// card writes it into the output system of node ranges. Both go through Brt_MakeCsysFromPoints,
// which returns 0 when no system was made. Nodes named on a card are looked up in the model, so
// they must be stored before it is read.
constexpr int32_t BRT_MSG_OUTPUT_ASSIGNED = 10096;  // "Output Coordinate Systems Assigned for %ld %s(s)."

bool BrtNodePoint(int32_t id, double p[3])
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

void BrtSetCurrentCsys(int32_t id)
{
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_CSYS] = id;
}

}  // namespace

int32_t Brt_CurrentCsys()
{
    const ModelHeader* h = Db_Header();
    const int32_t id = h != nullptr ? h->activeId[DBT_CSYS] : 0;
    // An active id whose record no longer exists counts as 0, no system.
    return id > 0 && Db_RecordExists(DBT_CSYS, SET_MAIN, id) ? id : 0;
}

int32_t Brt_MakeCsysFromPoints(const double p0[3], const double p1[3], const double p2[3], int32_t requested)
{
    BrtReadState& s = g_BrtRead;
    // Points on one line fix no plane. The result is 0 but ok stays set, so reading goes on,
    // unlike after a failed store.
    if (Vec_Collinear(p0, p1, p2)) {
        Msg_Print(MSGF_ERROR, BRT_MSG_COLLINEAR);
        return 0;
    }
    double rows[3][3];
    for (int32_t k = 0; k < 3; ++k) {
        rows[0][k] = p0[k];
        rows[1][k] = p1[k];
        rows[2][k] = p2[k];
    }
    // The points in rows are turned into axes in place, so the origin is taken from p0 and not
    // from rows.
    Vec_PointsToAxes(rows);
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    c.kind = 0;
    c.refCsys = 0;
    for (int32_t k = 0; k < 3; ++k) c.origin[k] = p0[k];
    Vec_AnglesFromRotation(rows, &c.angles[0], &c.angles[1], &c.angles[2]);
    int32_t id = requested;
    // A requested number is kept if it is free and from 3 to ID_MAX. Otherwise, as with a request
    // of 0, the search for an id starts at 3.
    if (id < 3 || id > ID_MAX || Db_RecordExists(DBT_CSYS, SET_MAIN, id))
        id = Db_NextId(1, DBT_CSYS, DB_SEEK_AT_OR_AFTER, SET_MAIN, 3, 1);
    if (Id_IsNone(id) || !Db_Write(id, &c)) {
        s.ok = 0;
        return 0;
    }
    return id;
}

void Brt_ReadNewSystemCard()
{
    BrtReadState& s = g_BrtRead;
    const bool byNodeAndPoints = Brt_KeywordIs("NEWSYSA", true), byNodes = Brt_KeywordIs("NEWSYSJ", true);
    if (byNodeAndPoints) Brt_SetFieldLayout(7, 7, 23, 7, 7, 7, 7, 7);
    else if (byNodes) Brt_SetFieldLayout(7, 7, 8, 8);
    else Brt_SetFieldLayout(7, 7, 8, 8, 7, 7, 7, 7, 7, 7);
    Brt_SplitFields();
    const int32_t fields = byNodeAndPoints ? 7 : byNodes ? 3 : 9;
    // The test is on text: a card with blank fields returns to system 0, while written zeros count
    // as points.
    bool empty = true;
    for (int32_t k = 1; k <= fields; ++k) empty = empty && s.field[k][0] == '\0';
    if (empty) {
        BrtSetCurrentCsys(0);
        return;
    }
    double p[3][3];
    if (byNodes) {
        for (int32_t k = 0; k < 3; ++k)
            if (!BrtNodePoint(Brt_IntField(1 + k, 0), p[k])) return;
    } else if (byNodeAndPoints) {
        if (!BrtNodePoint(Brt_IntField(1, 0), p[0])) return;
        // Fields 2 to 7 fill the last two points: k = 4 reads field 6 into p[2][1].
        for (int32_t k = 0; k < 6; ++k) p[1 + k / 3][k % 3] = Brt_RealField(2 + k, 0.0);
    } else {
        for (int32_t k = 0; k < 9; ++k) p[k / 3][k % 3] = Brt_RealField(1 + k, 0.0);
    }
    const int32_t id = Brt_MakeCsysFromPoints(p[0], p[1], p[2], 0);
    if (id > 0) BrtSetCurrentCsys(id);
}

void Brt_ReadOutputSystemCards()
{
    BrtReadState& s = g_BrtRead;
    std::map<int32_t, int32_t> made;  // system number of the file to the system made for it
    int64_t count = 0;
    Brt_ReadKeyword(5);
    while (!s.atEnd && !Brt_KeywordIs("END", true) && s.ok) {
        if (Brt_KeywordIs("ASYSG", true)) {
            Brt_SetFieldLayout(5, 7, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5);
            Brt_SplitFields();
            const int32_t number = Brt_IntField(1, 0);
            int32_t system = 0;
            auto it = made.find(number);
            if (it != made.end()) {
                system = it->second;
            } else {
                double p[3][3];
                bool nodes = true;
                for (int32_t k = 0; k < 3; ++k) nodes = BrtNodePoint(Brt_IntField(2 + k, 0), p[k]) && nodes;
                if (!nodes) {
                    // Without its three nodes the card has no system: the nodes keep theirs.
                    Msg_Print(MSGF_ERROR, BRT_MSG_ASYSG_NODES, s.line);
                } else {
                    system = Brt_MakeCsysFromPoints(p[0], p[1], p[2], number);
                    // The id can differ from the file's number when that is taken or below 3,
                    // hence the map. Later cards with this number reuse the system without reading
                    // their three nodes.
                    if (system > 0) made[number] = system;
                }
            }
            // Three ranges of first, last and step start at fields 5, 8 and 11. First 12 with the
            // rest blank gives node 12 alone.
            for (int32_t r = 0; r < 3 && system > 0 && s.ok; ++r) {
                const int32_t first = Brt_IntField(5 + 3 * r, 0);
                const int32_t last = Brt_IntField(6 + 3 * r, first), step = Brt_IntField(7 + 3 * r, 1);
                // A blank range does not end the card; a later one still counts.
                if (first == 0) continue;
                if (step <= 0 || first < ID_MIN || last < first || last > ID_MAX) {
                    Brt_RefuseLine();
                    continue;
                }
                for (int64_t n = first; n <= last && s.ok; n += step) {
                    NodeRecord node;
                    if (!Db_Read(static_cast<int32_t>(n), &node)) continue;
                    node.outCsys = system;
                    s.ok = Db_Write(static_cast<int32_t>(n), &node) ? 1 : 0;
                    ++count;
                }
            }
        } else {
            Brt_NoteStrayCard();
        }
        if (!s.ok || !Brt_NextCardLine()) {
            // At the end of the file s.line still holds the last card, so its keyword is emptied.
            if (s.atEnd) s.keyword[0] = '\0';
            break;
        }
        Brt_ReadKeyword(5);
    }
    Msg_Print(MSGF_WARNING, BRT_MSG_OUTPUT_ASSIGNED, static_cast<long>(count), Shell_EntityTypeName(DBT_NODE));
}

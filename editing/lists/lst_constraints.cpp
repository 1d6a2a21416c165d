// The constraint listing (per constraint set its nodal constraints, constraints on points,
// curves and surfaces, and equations, each kind under its heading) and the contact segment
// listing (a segment with its entries).
#include <cstring>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "editing/delete/del_commands.h"
#include "core/group_codes.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "editing/lists/lst_model.h"

namespace {

// Prints chosen constraint sets and contact segments from ID lists that must be filled beforehand.
// For constraints, each chosen set is taken in turn and its records are filtered by the requested
// kinds and by the lists of chosen nodes, points, curves and surfaces. The line printers get only
// IDs and read the records themselves, so a record that cannot be read prints nothing. A stop by
// the user travels up as false and ends the loop over the sets, after which the listing is still
// closed.
constexpr int32_t MSG_CONSTRAINTS_ON = 21995, MSG_NODAL = 20377, MSG_GEOMETRY = 21996, MSG_EQUATION = 20378,
                  MSG_TERM = 20379, MSG_SEGMENT = 22447, MSG_ENTRY_FACE = 22443, MSG_ENTRY = 22444,
                  MSG_ENTRY_POSITIVE = 22445, MSG_ENTRY_NEGATIVE = 22446;

// The record type is given twice, as type and as T, and this wrapper does not compare them, so the
// caller must pair them rightly.
template <typename T> bool ReadConstraintRecord(int32_t type, int32_t set, int32_t id, T* r)
{
    int32_t key = id;
    return Db_ReadAs(type, key, r, set);
}

// True only when all six are zero; the line printers use it to leave out constraints that hold no
// freedom.
bool NoDofs(const uint8_t dof[6])
{
    for (int32_t i = 0; i < 6; ++i)
        if (dof[i] != 0) return false;
    return true;
}

// Walks the set's records of type in ascending ID with the abort check before and the poll after
// each; false when the user stopped.
template <typename F> bool WalkSet(int32_t type, int32_t set, F each)
{
    for (int32_t id : Db_Ids(type, set)) {
        if (List_CheckAbort()) return false;
        each(id);
        if (List_PollAbort()) return false;
    }
    return true;
}

bool ListConstraintSet(int32_t set, uint32_t kinds)
{
    // The title record of a constraint set lies in set 1 under the set's number as its ID, while
    // the constraints themselves lie in the set of that number.
    Lst_ConstraintSetLine(1, set);
    if (kinds & CONSTRAINT_MASK_NODAL) {
        // The heading is requested before the records are looked at, so a kind without matches
        // asks for one too.
        List_PageCheck(Lst_PrintKindHeading, 1, DBT_CONSTRAINT, 0);
        // Probes for a first nodal constraint, so that a long list of chosen nodes is not walked
        // for a set that has none.
        if (!Id_IsNone(Db_NextId(0, DBT_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1))) {
            // A nodal constraint has the ID of its node, so the chosen nodes are walked directly
            // instead of filtering the set's records.
            for (int32_t n = IdList_Next(DBT_ID_BITS, LST_CON_NODES, -1); !Id_IsNone(n);
                 n = IdList_Next(DBT_ID_BITS, LST_CON_NODES, n)) {
                if (List_CheckAbort()) return false;
                Lst_NodalConstraintLine(set, n);
                if (List_PollAbort()) return false;
            }
        }
    }
    // Ties each request bit to the entity type stored in the records and to the list with the
    // chosen IDs of that type.
    const struct {
        uint32_t bit;
        int32_t type, list;
    } geometry[] = {{CONSTRAINT_MASK_POINT, DBT_POINT, LST_CON_POINTS},
                    {CONSTRAINT_MASK_CURVE, DBT_CURVE, LST_CON_CURVES},
                    {CONSTRAINT_MASK_SURFACE, DBT_SURFACE, LST_CON_SURFACES}};
    // All three kinds share one record type, so the set is walked once per requested kind to group
    // the lines under their headings. With points and curves requested that makes two walks, each
    // passing over the other's records.
    for (const auto& g : geometry) {
        if ((kinds & g.bit) == 0) continue;
        List_PageCheck(Lst_PrintConstraintsOnHeading, 1, g.type, 0);
        const bool ok = WalkSet(DBT_GEOM_CONSTRAINT, set, [&](int32_t id) {
            // The type must match as well as the ID, since point 5 and curve 5 have the same
            // number and the lists hold bare IDs.
            GeometryConstraintRecord c;
            if (ReadConstraintRecord(DBT_GEOM_CONSTRAINT, set, id, &c) && c.entityType == g.type &&
                IdList_Contains(DBT_ID_BITS, g.list, c.entity))
                Lst_GeomConstraintLine(set, id);
        });
        if (!ok) return false;
    }
    if (kinds & CONSTRAINT_MASK_EQUATION) {
        List_PageCheck(Lst_PrintKindHeading, 1, DBT_CONSTRAINT_EQ, 0);
        // Equations are filtered by the chosen nodes inside the line printer, so the walk visits
        // each one in the set.
        if (!WalkSet(DBT_CONSTRAINT_EQ, set, [&](int32_t id) { Lst_ConstraintEquationLines(set, id, LST_CON_NODES); }))
            return false;
    }
    return true;
}

}  // namespace

// The second parameter is ignored; it is there to fit the heading callback of List_PageCheck.
void Lst_PrintKindHeading(int32_t type, int32_t)
{
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_PLURAL, EntityType_Name(type));
}

void Lst_PrintConstraintsOnHeading(int32_t type, int32_t)
{
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_CONSTRAINTS_ON, EntityType_Name(type));
}

void Lst_ConstraintSetLine(int32_t set, int32_t id)
{
    ConstraintSetRecord r;
    if (!ReadConstraintRecord(DBT_CONSTRAINT_SET, set, id, &r)) return;
    Lst_PrintEntityHeader(DBT_CONSTRAINT_SET, id, r.title, static_cast<int32_t>(sizeof r.title));
}

// Joins two records with the same ID: the node from set 1 supplies the output system, the
// constraint supplies freedoms, colour and layer. Nothing is printed when either is unreadable.
void Lst_NodalConstraintLine(int32_t constraintSet, int32_t node)
{
    NodeRecord n;
    NodalConstraintRecord c;
    if (!ReadConstraintRecord(DBT_NODE, 1, node, &n) ||
        !ReadConstraintRecord(DBT_CONSTRAINT, constraintSet, node, &c) || NoDofs(c.dof))
        return;
    // Six freedoms and the closing zero.
    char dofs[7];
    Lst_FormatDofs(c.dof, dofs);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_NODAL, static_cast<long>(node), dofs, static_cast<long>(n.outCsys),
                static_cast<unsigned>(c.color), static_cast<long>(c.layer));
}

void Lst_GeomConstraintLine(int32_t constraintSet, int32_t id)
{
    GeometryConstraintRecord c;
    if (!ReadConstraintRecord(DBT_GEOM_CONSTRAINT, constraintSet, id, &c) || NoDofs(c.dof)) return;
    char dofs[7];
    Lst_FormatDofs(c.dof, dofs);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_GEOMETRY, EntityType_Name(c.entityType), static_cast<long>(c.entity), dofs,
                static_cast<unsigned>(c.color), static_cast<long>(c.layer));
}

// An equation is printed whole as soon as one of its nodes is in the list. With terms on nodes 5
// and 9 and only 9 chosen, both terms appear.
void Lst_ConstraintEquationLines(int32_t constraintSet, int32_t id, int32_t nodeList)
{
    ConstraintEquationRecord e;
    if (!ReadConstraintRecord(DBT_CONSTRAINT_EQ, constraintSet, id, &e)) return;
    bool selected = false;
    for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS && !selected; ++i)
        selected = e.node[i] != 0 && IdList_Contains(DBT_ID_BITS, nodeList, e.node[i]);
    if (!selected) return;
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_EQUATION, static_cast<long>(id), static_cast<unsigned>(e.color),
                static_cast<long>(e.layer));
    for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS; ++i) {
        // Node 0 marks an unused term; the loop goes on because used terms may follow it.
        if (e.node[i] == 0) continue;
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_TERM, static_cast<long>(e.node[i]), static_cast<int>(e.dof[i]),
                    Txt_FormatReal(e.coefficient[i], 12, 6));
    }
}

void Lst_ListConstraints(uint32_t kinds)
{
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    for (int32_t set = IdList_Next(DBT_ID_BITS, LST_CON_SETS, -1); !Id_IsNone(set);
         set = IdList_Next(DBT_ID_BITS, LST_CON_SETS, set)) {
        // Leaves the loop instead of returning, so that List_End is reached.
        if (List_CheckAbort() || !ListConstraintSet(set, kinds)) break;
    }
    List_End();
}

void Lst_ContactSegmentBlock(int32_t set, int32_t id)
{
    ContactSegmentRecord r;
    if (!ReadConstraintRecord(DBT_CONTACT_SEGMENT, set, id, &r)) return;
    Lst_PrintEntityHeader(DBT_CONTACT_SEGMENT, id, r.title, static_cast<int32_t>(sizeof r.title));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SEGMENT, static_cast<unsigned>(r.color), static_cast<long>(r.layer),
                static_cast<long>(r.refNode), EntityType_Name(r.outputType), r.rigid != 0 ? 'Y' : 'N');
    // The entries of a segment are stored in a set numbered by the segment's ID; the set parameter
    // addresses only the segment record.
    for (int32_t e : Db_Ids(DBT_CONTACT_ENTRY, id)) {
        ContactSegmentEntry c;
        if (!ReadConstraintRecord(DBT_CONTACT_ENTRY, id, e, &c)) continue;
        const char* name = EntityType_Name(c.entityType);
        const long entity = c.entity;
        // The meaning of side depends on the entity type. On a curve or surface only its lowest
        // bit counts, so 3 selects the positive message; on an element the number is printed as it
        // is, so 3 appears as 3. Other types print no line.
        switch (c.entityType) {
        case DBT_CURVE:
        case DBT_SURFACE:
            Msg_PrintId(MSGF_NEWLINE, 0, (c.side & 1) ? MSG_ENTRY_POSITIVE : MSG_ENTRY_NEGATIVE, name, entity);
            break;
        case DBT_NODE:
        case DBT_PROPERTY: Msg_PrintId(MSGF_NEWLINE, 0, MSG_ENTRY, name, entity); break;
        case DBT_ELEMENT: Msg_PrintId(MSGF_NEWLINE, 0, MSG_ENTRY_FACE, name, entity, static_cast<long>(c.side)); break;
        default: break;
        }
    }
}

void Lst_ListContactSegments()
{
    // No sort key is offered for segments, so the order is fixed to ascending in the shared
    // options before the bit set becomes the sort list.
    Lst_SortOptions().ascending = 1;
    if (!IdList_ToSortList(DBT_ID_SORT, DBT_ID_BITS, LST_SCRATCH, LST_SCRATCH)) return;
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    Lst_WalkSorted([](int32_t id, int32_t) { Lst_ContactSegmentBlock(1, id); }, 0);
    List_End();
}

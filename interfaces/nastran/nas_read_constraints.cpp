// Constraint cards of the bulk-data reader: SPC and SPC1 (nodal constraints), MPC (constraint
// equations), SPCADD and MPCADD (sets combined into another), the removal of combined sets after the
// read, and the degree-of-freedom set cards (ASET ... SUPORT1), each kind a constraint set of its own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/msg/message_ask.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_read_elements.h"
#include "interfaces/nastran/nas_read_internal.h"
#include "platform/win/win_defs.h"

namespace {

const char* const SET_TITLES[] = {"NASTRAN SPC %ld", "NASTRAN MPC %ld", "NASTRAN SPCADD %ld", "NASTRAN MPCADD %ld"};
const char* const DOF_SET_TITLES[] = {"NASTRAN ASET", "NASTRAN BSET", "NASTRAN QSET",
                                      "NASTRAN OMIT", "NASTRAN CSET", "NASTRAN SUPORT"};

// The set becomes the active one, but for a set of analysis-set cards (active false): the case
// control's SPC request names the set an export constrains, never an ASET or SUPORT set.
bool WriteSet(int32_t id, const char* title, bool active = true)
{
    BulkReaderState* s = Bulk_State();
    ConstraintSetRecord rec;
    Ent_InitRecord(DBT_CONSTRAINT_SET, &rec);
    Txt_CopyBounded(rec.title, title, sizeof rec.title);
    int32_t key = id;
    const bool ok = Db_Write(key, &rec);
    s->continueRead = ok ? 1 : 0;
    if (!ok) return false;
    ++s->nConstraintSets;
    s->constraintSetsMade.insert(id);
    if (active) Db_Header()->activeId[DBT_CONSTRAINT_SET] = id;
    return true;
}

// Adds the selected freedoms to the node's constraint in the set; freedoms already fixed stay.
bool AddDofs(int32_t set, int32_t node, const uint8_t flags[6], bool keepGoing = true)
{
    if (Bulk_CardSkipped()) return false;  // the read goes on with the next card
    NodalConstraintRecord rec;
    int32_t key = node;
    if (!Db_Read(key, &rec, set)) Ent_InitRecord(DBT_CONSTRAINT, &rec);
    for (int32_t i = 0; i < 6; ++i)
        if (flags[i]) rec.dof[i] = 1;
    key = node;
    const bool ok = Db_Write(key, &rec, set);
    if (keepGoing) Bulk_State()->continueRead = ok ? 1 : 0;
    return ok;
}

void Digits(int32_t n, uint8_t flags[6])
{
    Bulk_FieldDofs(n, flags);
}

// Every existing node from..to (clipped to the ID range) gets the freedoms; false at a failed write.
bool AddDofsToRange(int32_t set, int32_t from, int32_t to, const uint8_t flags[6])
{
    if (!Txt_ClipIdRange(&from, &to, 1, ID_MIN, ID_MAX)) return true;
    for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1); !Id_IsNone(id) && id <= to;
         id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1))
        if (!AddDofs(set, id, flags)) return false;
    return true;
}

// Grid IDs from field first of this line and fields 2 to 9 of each continuation, up to the first
// that is not positive; each gets the freedoms. A blank field is passed over: the list goes on in
// the later fields and lines. False at a failed write.
bool AddDofsToList(int32_t set, int32_t first, const uint8_t flags[6])
{
    BulkReaderState* s = Bulk_State();
    do {
        for (int32_t f = first; f <= 9; ++f) {
            if (Bulk_FieldEmpty(f)) continue;
            int32_t g = 0;
            if (!Bulk_FieldId(f, 0, &g)) continue;  // named, read as blank
            if (g <= 0) return true;
            if (!AddDofs(set, g, flags)) return false;
        }
        first = 2;
    } while (Bulk_ReadContinuation(s->line));
    return true;
}

int32_t SetIdField()
{
    int32_t id = -1;
    if (!Bulk_FieldInt(2, -1, &id)) return -1;
    return id;
}

bool CopyEquations(int32_t from, int32_t to, int32_t* next)
{
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_EQ, from)) {
        ConstraintEquationRecord eq;
        int32_t key = id;
        if (!Db_Read(key, &eq, from)) continue;
        key = (*next)++;
        Db_Write(key, &eq, to);
    }
    return true;
}

void MergeConstraints(int32_t from, int32_t to)
{
    for (int32_t id : Db_Ids(DBT_CONSTRAINT, from)) {
        NodalConstraintRecord rec;
        int32_t key = id;
        if (Db_Read(key, &rec, from)) AddDofs(to, id, rec.dof, false);
    }
}

bool SetIsEmpty(int32_t set)
{
    for (int32_t type : {DBT_CONSTRAINT_EQ, DBT_CONSTRAINT, DBT_GEOM_CONSTRAINT})
        if (!Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1))) return false;
    return true;
}

}  // namespace

bool Bulk_UseConstraintSet(int32_t setId, int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    if (setId < ID_MIN || setId > ID_MAX) {
        s->continueRead = 0;
        return false;
    }
    if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, setId)) {
        char title[64];
        std::snprintf(title, sizeof title, SET_TITLES[kind], 1L * setId);
        if (!WriteSet(setId, title)) return false;
    }
    Db_Header()->activeId[DBT_CONSTRAINT_SET] = setId;
    return true;
}

void Bulk_DeclareConstraintSet(int32_t kind) { Bulk_UseConstraintSet(SetIdField(), kind); }

void Bulk_ReadSpcCard(int32_t kind)
{
    const int32_t set = SetIdField();
    if (!Bulk_UseConstraintSet(set, 0)) return;
    uint8_t flags[6];
    if (kind == 0) {
        for (int32_t f : {3, 6}) {
            int32_t g = 0;
            if (!Bulk_FieldId(f, 0, &g) || g <= 0) continue;
            Digits(f + 1, flags);
            if (!AddDofs(set, g, flags)) return;
            if (std::fabs(Bulk_FieldReal(f + 2, 0.0)) > 1e-15)
                Msg_Print(MSGF_ERROR, BULK_MSG_ENFORCED_SKIPPED, 1L * g, 1L * set);
        }
        return;
    }
    // Components pushed across the end of their field (a blank before them) read as fewer
    // components and a grid that is not meant: the card is not read.
    if (Bulk_FieldRunsOn(3)) {
        Bulk_NoteBadField(3, "runs on into the next field (its columns moved); the card is not read");
        return;
    }
    // SPC1's components are digits 1 to 6: 0 names no freedom, and the set would be lost unseen.
    if (Bulk_FieldDofs(3, flags) && std::strchr(Bulk_Field(3), '0') != nullptr &&
        std::find(flags, flags + 6, uint8_t{1}) == flags + 6) {
        Bulk_NoteBadField(3, "names no freedom; the card is not read");
        return;
    }
    if (std::strstr(Bulk_Field(5), "THRU")) {
        int32_t from = -1, to = -1;
        Bulk_FieldId(4, -1, &from);
        Bulk_FieldId(6, -1, &to);
        AddDofsToRange(set, from, to, flags);
        return;
    }
    AddDofsToList(set, 4, flags);
}

void Bulk_ReadMpcCard()
{
    BulkReaderState* s = Bulk_State();
    const int32_t set = SetIdField();
    if (!Bulk_UseConstraintSet(set, 1)) return;
    ConstraintEquationRecord eq;
    Ent_InitRecord(DBT_CONSTRAINT_EQ, &eq);
    std::memset(eq.coefficient, 0, sizeof eq.coefficient);
    std::memset(eq.node, 0, sizeof eq.node);
    std::memset(eq.dof, 0, sizeof eq.dof);
    int32_t n = 0;
    bool tooLong = false;
    bool first = true;
    do {
        if (!first && n >= CONSTRAINT_EQ_TERMS) tooLong = true;
        first = false;
        for (int32_t f : {3, 6}) {
            int32_t g = 0, c = 0;
            if (!Bulk_FieldId(f, 0, &g) || g < 1) continue;
            Bulk_FieldId(f + 1, 0, &c);
            int32_t dof = 0;
            if (c >= 1 && c <= 6) {
                dof = c;
            } else if (c == 0) {
                NodeRecord node;
                if (Bulk_ReadNode(g, &node) && (node.nodeKind == NODE_KIND_SCALAR || node.nodeKind == NODE_KIND_EXTRA))
                    dof = 1;
            }
            if (dof == 0) continue;  // a group not taken leaves nothing in the equation
            if (n >= CONSTRAINT_EQ_TERMS) {
                tooLong = true;
                continue;
            }
            eq.node[n] = g;
            eq.dof[n] = static_cast<uint8_t>(dof);
            eq.coefficient[n] = Bulk_FieldReal(f + 2, 0.0);
            ++n;
        }
    } while (Bulk_ReadContinuation(s->line));
    if (tooLong) {
        Msg_Print(MSGF_ERROR, BULK_MSG_MPC_TOO_LONG, Shell_EntityTypeName(DBT_NODE), 1L * eq.node[0],
                  static_cast<int>(CONSTRAINT_EQ_TERMS));
        return;
    }
    if (n == 0 || Bulk_CardSkipped()) return;  // an equation without terms constrains nothing
    int32_t key = Db_NextId(1, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, set, 1, 1);
    const bool ok = !Id_IsNone(key) && Db_Write(key, &eq, set);
    s->continueRead = ok ? 1 : 0;
}

void Bulk_ReadSetCombinationCard(int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    const bool spc = kind == 1;
    const int32_t combined = SetIdField();
    if (!Bulk_UseConstraintSet(combined, spc ? 2 : 3)) return;
    int32_t next = 1;
    if (!spc) {
        const int32_t last = Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_BEFORE, combined, ID_MAX, 1);
        if (!Id_IsNone(last)) next = last + 1;
    }
    int32_t first = 3;
    do {
        for (int32_t f = first; f <= 9; ++f) {
            if (Bulk_FieldEmpty(f)) continue;  // a blank slot: the list goes on after it
            int32_t source = 0;
            if (!Bulk_FieldInt(f, 0, &source) || source <= 0) return;
            // A set combined into itself would be emptied by the removal of combined sets.
            if (source == combined) continue;
            if (spc) {
                MergeConstraints(source, combined);
                s->spcCombined.insert(source);
            } else {
                CopyEquations(source, combined, &next);
                s->mpcCombined.insert(source);
            }
        }
        first = 2;
    } while (Bulk_ReadContinuation(s->line));
}

void Bulk_DeleteCombinedConstraintSets()
{
    BulkReaderState* s = Bulk_State();
    if (s->mpcCombined.empty() && s->spcCombined.empty()) return;
    if (Msg_Ask(MB_YESNO, BULK_MSG_DELETE_COMBINED_QUESTION) != 1) return;
    std::set<int32_t> all = s->mpcCombined;
    all.insert(s->spcCombined.begin(), s->spcCombined.end());
    for (int32_t set : all) {
        if (s->mpcCombined.count(set)) Db_DeleteSet(DBT_CONSTRAINT_EQ, set);
        if (s->spcCombined.count(set)) Db_DeleteSet(DBT_CONSTRAINT, set);
        if (SetIsEmpty(set)) {
            int32_t key = set;
            Db_Delete(DBT_CONSTRAINT_SET, key);
            // The count of sets translated counts the sets the model holds at the end.
            if (s->constraintSetsMade.erase(set) > 0) --s->nConstraintSets;
        }
    }
}

void Bulk_ReadDofSetCard(int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    const int32_t k = kind / 2;
    if (kind % 2 == 1 && std::strstr(Bulk_Field(3), "ALL")) {
        // Nothing of the card is kept, not even its kind's set.
        Msg_Print(MSGF_ERROR, BULK_MSG_DOF_ALL, Bulk_Field(1));
        return;
    }
    if (s->dofSetCsets[k] == 0) {
        const int32_t id = Db_NextId(1, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        if (Id_IsNone(id)) {
            s->continueRead = 0;
            return;
        }
        if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, id) && !WriteSet(id, DOF_SET_TITLES[k], false)) return;
        s->dofSetCsets[k] = id;
        // An export writes the set back as the cards it was read from.
        Nas_DeckChoicesReading()->analysisSets[k] = id;
    }
    const int32_t set = s->dofSetCsets[k];
    // A field without any of the digits names the one freedom of a scalar point.
    auto components = [](int32_t n, uint8_t flags[6]) {
        Digits(n, flags);
        if (!(flags[0] | flags[1] | flags[2] | flags[3] | flags[4] | flags[5])) flags[0] = 1;
    };
    uint8_t flags[6];
    if (kind % 2 == 0) {
        for (int32_t f : {2, 4, 6, 8}) {
            int32_t g = 0;
            if (!Bulk_FieldId(f, 0, &g) || g <= 0) continue;
            components(f + 1, flags);
            if (!AddDofs(set, g, flags)) return;
        }
        return;
    }
    components(2, flags);
    if (std::strstr(Bulk_Field(4), "THRU")) {
        int32_t from = -1, to = -1;
        Bulk_FieldId(3, -1, &from);
        Bulk_FieldId(5, -1, &to);
        AddDofsToRange(set, from, to, flags);
        return;
    }
    AddDofsToList(set, 3, flags);
}

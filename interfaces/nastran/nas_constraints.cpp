// Constraint cards: the nodal constraints of every constraint set as SPC/SPC1 cards or, for a set
// assigned to an analysis set, as OMIT/ASET/QSET/SUPORT/CSET/BSET cards; constraint equations as MPC.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"
#include "loads/expansion/expand_constraints.h"

namespace {

const char* const SET_CARDS[6] = {"OMIT", "ASET", "QSET", "SUPORT", "CSET", "BSET"};

bool ModelHasConstraintSets()
{
    const ModelHeader* h = Db_Header();
    if (h) return h->highestId[DBT_CONSTRAINT_SET] >= h->lowestId[DBT_CONSTRAINT_SET];
    return !Id_IsNone(Db_NextId(0, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
}

// Constraints on geometry reach the deck as the nodal constraints of their expansion; a set whose
// constraints on geometry could not all be expanded is named as written incomplete.
void ExpandNasGeometryConstraints(int32_t setId)
{
    Expand_RestoreConstraints(setId);
    if (!Expand_GeometricConstraints(setId, -1, false, true))
        Msg_Print(MSGF_ERROR, MSG_GEOMETRY_CONSTRAINTS_INCOMPLETE, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                  static_cast<long>(setId));
}

// One freedom list of a node held at 0 in the set: SPC1 in the GENESIS dialect, else SPC.
void WriteSpcEntry(int32_t set, int32_t node, const char* comp)
{
    const NastranWriterState* s = Nas_State();
    const int32_t w = s->fieldWidth;
    if (s->programCode == PROG_GENESIS)
        Nas_Printf("%-8s%*ld%*s%*ld\n", Nas_CardName("SPC1"), w, static_cast<long>(set), w, comp, w,
                   static_cast<long>(node));
    else
        Nas_Printf("%-8s%*ld%*ld%*s%*s\n", Nas_CardName("SPC"), w, static_cast<long>(set), w, static_cast<long>(node), w,
                   comp, w, Txt_FormatReal(0.0, w, s->fieldPrecision));
}

// The solver applies an SPCD only on a freedom the case's SPC set holds: each freedom a case of
// the set moves and the set leaves free goes into it, named (a note: the motion is the model's);
// the cases of the set whose load set leaves such a freedom unmoved then hold it at 0, named as a
// change of what they solve.
void HoldEnforcedFreedoms(int32_t set)
{
    int32_t heldStill = 0;
    const std::map<int32_t, uint8_t> moved = Nas_EnforcedFreedomsOfSpcSet(set, &heldStill);
    long added = 0;
    for (const auto& [node, mask] : moved) {
        if (!Db_RecordExists(DBT_NODE, SET_MAIN, node) || Nas_PointComponent(node, 1) == 0) continue;
        NodalConstraintRecord c{};
        int32_t key = node;
        const bool constrained = Db_Read(key, &c, set);
        char comp[8] = "";
        int n = 0;
        for (int i = 0; i < 6; ++i)
            if (((mask >> i) & 1u) && !(constrained && c.dof[i])) comp[n++] = static_cast<char>('1' + i);
        comp[n] = '\0';
        if (n == 0) continue;
        WriteSpcEntry(set, node, comp);
        added += n;
    }
    if (added == 0) return;
    char text[320];
    std::snprintf(text, sizeof text,
                  "%ld freedom(s) with an enforced motion that %s %ld leaves free are held by its SPC entries in the "
                  "deck, so that the solver applies the motion.",
                  added, Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(set));
    Msg_Print(MSGF_ERROR | MSGF_NOTE, MSG_PLAIN_TEXT, text);
    if (heldStill == 0) return;
    std::snprintf(text, sizeof text,
                  "%ld case(s) of %s %ld have a load set that does not move those freedoms: they are held at 0 there.",
                  static_cast<long>(heldStill), Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(set));
    Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
}

}  // namespace

void Nas_WriteConstraintSets()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_NameEnforcedWithoutSpcSet();
    if (!ModelHasConstraintSets()) return;
    Nas_SetFieldMode(NAS_CLASS_CONSTRAINT);
    const int32_t w = s->fieldWidth;
    int32_t sets = 0;
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) {
        ConstraintSetRecord rec;
        int32_t key = set;
        if (!Db_Read(key, &rec)) continue;
        ExpandNasGeometryConstraints(set);
        ++sets;
        char title[26];
        Txt_CopyBounded(title, rec.title, sizeof title);
        Nas_WriteEntityComment(DBT_CONSTRAINT_SET, set, title);
        int32_t kind = -1;
        for (int32_t k = 0; k < 6; ++k)
            if (s->setFlags[k] && s->setIds[k] == set) {
                kind = k;
                break;
            }
        for (int32_t node : Db_Ids(DBT_CONSTRAINT, set)) {
            NodalConstraintRecord c;
            int32_t nk = node;
            if (!Db_Read(nk, &c, set)) continue;
            if (!Db_RecordExists(DBT_NODE, SET_MAIN, node)) {
                // A constraint on a node that no longer exists would make the solver fail.
                Msg_Print(MSGF_ERROR, NAS_MSG_MISSING_NODE, static_cast<long>(node),
                          Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(set));
                continue;
            }
            char comp[8] = "";
            const bool point = Nas_PointComponent(node, 1) == 0;
            if (!point) {
                int n = 0;
                for (int i = 0; i < 6; ++i)
                    if (c.dof[i]) comp[n++] = static_cast<char>('1' + i);
                comp[n] = '\0';
                if (n == 0) continue;
            }
            if (kind >= 0) Nas_Printf("%-8s%*ld%*s\n", Nas_CardName(SET_CARDS[kind]), w, static_cast<long>(node), w, comp);
            else WriteSpcEntry(set, node, comp);
        }
        if (kind < 0) HoldEnforcedFreedoms(set);
        Expand_RestoreConstraints(set);
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(sets), Shell_EntityTypeName(DBT_CONSTRAINT_SET));
}

void Nas_WriteMpcRequest(int32_t set, const char* spacing)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_Printf("  MPC%s= %ld\n", spacing, static_cast<long>(set));
    if (s->mpcCaseCount < static_cast<int32_t>(sizeof s->mpcCaseSets / sizeof s->mpcCaseSets[0]))
        s->mpcCaseSets[s->mpcCaseCount++] = set;
}

void Nas_WriteConstraintEquations()
{
    NastranWriterState* s = Nas_State();
    if (!s || !ModelHasConstraintSets()) return;
    Nas_SetFieldMode(NAS_CLASS_CONSTRAINT);
    const int32_t w = s->fieldWidth;
    const char* b = s->blankField;
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) {
        if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, set)) continue;
        for (int32_t eq : Db_Ids(DBT_CONSTRAINT_EQ, set)) {
            ConstraintEquationRecord r;
            int32_t key = eq;
            if (!Db_Read(key, &r, set)) continue;
            ++s->eqnCount;
            int32_t k = 0;
            for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t) {
                const int32_t node = r.node[t];
                if (node == 0) continue;
                const long comp = Nas_PointComponent(node, r.dof[t]);
                const char* a = Nas_Real(r.coefficient[t], DBT_CONSTRAINT_EQ, eq);
                if (k == 0)
                    Nas_Printf("%-8s%*ld%*ld%*ld%*s", Nas_CardName("MPC"), w, static_cast<long>(set), w,
                               static_cast<long>(node), w, comp, w, a);
                else if (k % 2 == 0)
                    Nas_Printf("%s%*s%*ld%*ld%*s", Nas_ContinuationPair(), w, b, w, static_cast<long>(node), w, comp, w,
                               a);
                else
                    Nas_Printf("%s%*ld%*ld%*s%*s", Nas_ContinuationBreak(b, -1), w, static_cast<long>(node), w, comp, w,
                               a, w, b);
                ++k;
            }
            if (k == 0) continue;
            if (k % 2 == 1) Nas_Printf("%s\n", Nas_ContinuationBreak(b, -1));
            else Nas_Printf("\n");
        }
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(s->eqnCount), Shell_EntityTypeName(DBT_CONSTRAINT_EQ));
    // Equations of a set no case asks for by MPC hold nothing the solver applies.
    int32_t unasked = 0;
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) {
        bool asked = false;
        for (int32_t i = 0; i < s->mpcCaseCount; ++i) asked = asked || s->mpcCaseSets[i] == set;
        if (!asked) unasked += Db_CountRecords(DBT_CONSTRAINT_EQ, set);
    }
    if (unasked > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld %s(s) written in sets no case of the deck asks for by MPC: the solver applies none of them",
                      static_cast<long>(unasked), Shell_EntityTypeName(DBT_CONSTRAINT_EQ));
}

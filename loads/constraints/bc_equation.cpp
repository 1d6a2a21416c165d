// Constraint equations: the term operations on the record, which the dialog and the program files share.
#include "loads/constraints/bc_equation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"
#include "loads/constraints/bc_nodal.h"
#include "loads/constraints/bc_sets.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits a constraint equation as a packed list of terms held in parallel coefficient, node and DOF
// arrays. Node 0 marks the end, so filled terms must stay contiguous: appending writes at the
// count, setting refuses rows beyond it, and removing closes the gap. These operations change only
// the record passed in.
constexpr int32_t MSG_TOO_MANY_TERMS = 10965;
constexpr int32_t STR_DOF_NAMES = 21892;

}  // namespace

int32_t Bc_EquationTermCount(const ConstraintEquationRecord& e)
{
    // The limit is tested before the node, so a full record is not read past its end.
    int32_t n = 0;
    while (n < CONSTRAINT_EQ_TERMS && e.node[n] != 0) ++n;
    return n;
}

bool Bc_AppendEquationTerms(ConstraintEquationRecord* e, double coefficient, const std::vector<int32_t>& nodes,
                            const uint8_t dofs[6])
{
    // Nodes 5 and 9 with TX and TZ give the terms 5 TX, 5 TZ, 9 TX, 9 TZ.
    int32_t n = Bc_EquationTermCount(*e);
    for (int32_t node : nodes)
        for (int32_t k = 0; k < 6; ++k) {
            if (!dofs[k]) continue;
            // Tested only when another term is due, so an exact fit succeeds. On failure the terms
            // that fitted stay: 68 filled plus 3 asked for keeps two of them.
            if (n == CONSTRAINT_EQ_TERMS) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_MANY_TERMS, static_cast<long>(CONSTRAINT_EQ_TERMS));
                return false;
            }
            e->coefficient[n] = coefficient;
            e->node[n] = node;
            e->dof[n] = static_cast<uint8_t>(k + 1);
            ++n;
        }
    return true;
}

bool Bc_SetEquationTerm(ConstraintEquationRecord* e, int32_t row, double coefficient, int32_t node, int32_t dof)
{
    // A node of 0 is refused because it would end the list here and hide the terms after it.
    if (row < 0 || row >= Bc_EquationTermCount(*e) || node <= 0 || dof < 1 || dof > 6) return false;
    e->coefficient[row] = coefficient;
    e->node[row] = node;
    e->dof[row] = static_cast<uint8_t>(dof);
    return true;
}

bool Bc_RemoveEquationTerm(ConstraintEquationRecord* e, int32_t row)
{
    if (row < 0 || row >= Bc_EquationTermCount(*e)) return false;
    // Each slot takes its right neighbour, so the loop stops one short of the end.
    for (int32_t t = row; t + 1 < CONSTRAINT_EQ_TERMS; ++t) {
        e->coefficient[t] = e->coefficient[t + 1];
        e->node[t] = e->node[t + 1];
        e->dof[t] = e->dof[t + 1];
    }
    // The last slot has no neighbour to copy. In a full record it would otherwise stay as a
    // duplicate, and the count would remain 70 instead of 69.
    e->coefficient[CONSTRAINT_EQ_TERMS - 1] = 0.0;
    e->node[CONSTRAINT_EQ_TERMS - 1] = 0;
    e->dof[CONSTRAINT_EQ_TERMS - 1] = 0;
    return true;
}

std::string Bc_EquationTermLine(const ConstraintEquationRecord& e, int32_t row)
{
    char name[21], dof[16] = "", line[96];
    const int32_t d = e.dof[row];
    // A DOF outside 1 to 6 leaves the name empty.
    if (d >= 1 && d <= 6) Msg_LoadString(STR_DOF_NAMES + d - 1, dof, sizeof dof);
    const double c = e.coefficient[row];
    // The sign is printed apart from the magnitude, so -2.5 reads "- 2.5".
    std::snprintf(line, sizeof line, "%c %s * %s %ld %s", c >= 0.0 ? '+' : '-', Txt_FormatReal(std::fabs(c), 10, 7),
                  Entities_TypeName(DBT_NODE, name), static_cast<long>(e.node[row]), dof);
    Txt_ResetRing();
    return line;
}

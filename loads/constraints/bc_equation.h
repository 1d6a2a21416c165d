// Model > Constraint > Equation... and dialog 129: a constraint equation built term by term. The
// term operations work on the record alone, so the dialog and program files share them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_defs.h"

struct ConstraintEquationRecord;

// Filled terms from term 1 up to the first empty one.
int32_t Bc_EquationTermCount(const ConstraintEquationRecord& e);
// Appends coefficient x (node, DOF) for each node and each DOF set in dofs (TX..RZ order); false
// (with message 10965) when 70 terms were reached before all were added.
bool Bc_AppendEquationTerms(ConstraintEquationRecord* e, double coefficient, const std::vector<int32_t>& nodes,
                            const uint8_t dofs[6]);
// Term row (from 0) takes the values; false when the row is not filled or the node or DOF (1..6)
// is not valid.
bool Bc_SetEquationTerm(ConstraintEquationRecord* e, int32_t row, double coefficient, int32_t node, int32_t dof);
// Removes term row (from 0), closing the gap; false when the row is not filled.
bool Bc_RemoveEquationTerm(ConstraintEquationRecord* e, int32_t row);
// The list line of term row: "+ 2.5 * Node 7 TX".
std::string Bc_EquationTermLine(const ConstraintEquationRecord& e, int32_t row);

// The plain listings of the List menu: coordinate systems, constraint sets with their
// constraints and equations, contact segments, functions with their points, layers and variables.
// Each command selects, then hands the chosen IDs to its listing below; no state of its own.
#pragma once
#include <cstdint>

// Constraint listing: the set list and the entity lists the command fills (bit-set lists).
enum : int32_t {
    LST_CON_SETS = 1,
    LST_CON_NODES = 2,
    LST_CON_POINTS = 3,
    LST_CON_CURVES = 4,
    LST_CON_SURFACES = 5,
};

int32_t Lst_LayersCmd();
int32_t Lst_VariablesCmd();

// Listings after the selection: systems of bit-set list 1 by the sort options; constraint sets of
// list 1 by the kinds (ConstraintTypeMask bits) and entity lists 2 to 5; contact segments and
// functions of list 1 (function id alone when it is above 0).
void Lst_ListCoordSys();
void Lst_ListConstraints(uint32_t kinds);
void Lst_ListContactSegments();
void Lst_ListFunctions(int32_t id);

// Headings (List_PageCheck callbacks).
void Lst_BlankHeading(int32_t first, int32_t second);
void Lst_PrintKindHeading(int32_t type, int32_t second);
void Lst_PrintConstraintsOnHeading(int32_t type, int32_t second);
void Lst_NoHeading(int32_t first, int32_t second);
void Lst_VariableHeading(int32_t first, int32_t second);

// Printers; each prints nothing when its record is missing.
void Lst_CoordSysBlock(int32_t set, int32_t id, int32_t listCsys);
void Lst_ConstraintSetLine(int32_t set, int32_t id);
void Lst_NodalConstraintLine(int32_t constraintSet, int32_t node);
void Lst_GeomConstraintLine(int32_t constraintSet, int32_t id);
void Lst_ConstraintEquationLines(int32_t constraintSet, int32_t id, int32_t nodeList);
void Lst_ContactSegmentBlock(int32_t set, int32_t id);
void Lst_FunctionHeader(int32_t set, int32_t id);
void Lst_FunctionValues(int32_t id);
void Lst_LayerLine(int32_t id);
void Lst_VariableLine(int32_t id);

// Tools > Check > Constraints: the command over the constraint factors of the active set.
#pragma once
#include "loads/constraints/bc_check.h"

// Asks whether permanent constraints count, computes the factors of the active set and lists them.
void Bc_CheckConstraintsCmd();

// Tools > Check > Constraints: how well the active constraint set holds the model against rigid
// motion, as constraint factors per global direction and the spread of the constrained nodes.
#pragma once
#include <cstdint>

struct BcCheckFactors {
    double sum[6];            // |global components| of fixed TX..RZ summed over the checked nodes
    double separation[3][3];  // [direction d][coordinate]: spread of the nodes constraining d
    bool found;               // any checked node had a fixed DOF
};

// The factors of the nodes used by elements (node slots and node lists), from their nodal
// constraints in the set and, with permanent, their permanent constraints. False when no element
// uses a node (nothing to check).
bool Bc_ConstraintFactors(int32_t constraintSet, bool permanent, BcCheckFactors* out);

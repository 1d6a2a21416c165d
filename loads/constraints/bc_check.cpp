// The constraint check: factors and separations of the constrained nodes, and their listing.
#include "loads/constraints/bc_check.h"

#include <cmath>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"

namespace {

// Measures how firmly the constrained nodes hold the model. Element nodes are gathered into a set
// first, so a node shared by several elements counts once. Each node's fixed flags are then turned
// into global vectors, whose sizes add to the sums and whose translation directions widen one box
// each. The box sizes become the separations at the end.
constexpr double BOX_EMPTY = 9.99e30;
constexpr double SMALL_COMPONENT = 1e-8;

void AddNodeList(int32_t listSet, std::set<int32_t>* nodes)
{
    for (int32_t e : Db_Ids(DBT_ID_TABLE, listSet)) {
        IdTableRecord row;
        int32_t at = e;
        if (Db_Read(at, &row, listSet) && row.node > 0) nodes->insert(row.node);
    }
}

// The nodes that elements use: their node slots and their node lists.
std::set<int32_t> ElementNodes()
{
    std::set<int32_t> nodes;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t at = id;
        if (!Db_Read(at, &e)) continue;
        for (int32_t n : e.node)
            if (n > 0) nodes.insert(n);
        if (e.nodeListA != 0) AddNodeList(e.nodeListA, &nodes);
        if (e.nodeListB != 0) AddNodeList(e.nodeListB, &nodes);
    }
    return nodes;
}

// The fixed flags as a vector in the node's output system turned global; tiny components dropped.
void ToGlobal(const NodeRecord& n, int32_t node, const uint8_t* fixed, double v[3])
{
    // The three flags turn as one vector: TX alone, in a system turned 45 degrees about Z, gives
    // about 0.707 in both X and Y.
    for (int k = 0; k < 3; ++k) v[k] = fixed[k] != 0 ? 1.0 : 0.0;
    if (n.outCsys != 0) Csys_NodeVectorToGlobal(n.outCsys, node, v);
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Turning leaves rounding residue; without this cut the exact zero test in
    // Bc_ConstraintFactors would count the node in a direction it does not hold.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(v[k]) < SMALL_COMPONENT * length) v[k] = 0.0;
}

}  // namespace

bool Bc_ConstraintFactors(int32_t constraintSet, bool permanent, BcCheckFactors* out)
{
    *out = BcCheckFactors{};
    const std::set<int32_t> nodes = ElementNodes();
    if (nodes.empty()) return false;
    double lo[3][3], hi[3][3];
    for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 3; ++c) {
            // The box starts inside out, so the first node sets both ends.
            lo[d][c] = BOX_EMPTY;
            hi[d][c] = -BOX_EMPTY;
        }
    for (int32_t id : nodes) {
        NodeRecord n;
        int32_t at = id;
        if (!Db_Read(at, &n)) continue;
        uint8_t fixed[6] = {0, 0, 0, 0, 0, 0};
        if (permanent)
            for (int k = 0; k < 6; ++k) fixed[k] = n.permConstraint[k];
        NodalConstraintRecord c;
        at = id;
        // The nodal constraint is looked up under the node's own ID. Its flags are OR-ed with the
        // permanent ones, so a DOF fixed by both counts once; a set of 0 or below adds nothing.
        if (constraintSet > 0 && Db_Read(at, &c, constraintSet))
            for (int k = 0; k < 6; ++k) fixed[k] = static_cast<uint8_t>(fixed[k] | c.dof[k]);
        double t[3], r[3];
        ToGlobal(n, id, fixed, t);
        ToGlobal(n, id, fixed + 3, r);
        const double position[3] = {n.x, n.y, n.z};
        for (int k = 0; k < 3; ++k) {
            out->sum[k] += std::fabs(t[k]);
            out->sum[3 + k] += std::fabs(r[k]);
            // Rotations enter the sums only; the boxes follow translations.
            if (t[k] == 0.0) continue;
            for (int c = 0; c < 3; ++c) {
                if (position[c] < lo[k][c]) lo[k][c] = position[c];
                if (position[c] > hi[k][c]) hi[k][c] = position[c];
            }
        }
        for (int k = 0; k < 6; ++k)
            if (fixed[k] != 0) out->found = true;
    }
    for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 3; ++c) {
            // Nodes holding X at y = 0 and y = 4 give separation[0][1] = 4. A single node gives 0,
            // and an untouched box has a negative spread that also becomes 0.
            const double spread = hi[d][c] - lo[d][c];
            out->separation[d][c] = spread > 0.0 ? spread : 0.0;
        }
    return true;
}

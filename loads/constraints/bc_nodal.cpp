// Nodal constraints: the DOF patterns, the working record and its application to nodes.
#include "loads/constraints/bc_nodal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "entities/entity_hooks.h"
#include "loads/constraints/bc_sets.h"
#include "loads/loads/load_faces.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

// Puts one nodal constraint, held in a shared working record, onto a list of nodes in the active
// constraint set. Callers fill the record through Bc_NodalState, and Bc_ApplyNodal reads it. The
// questions to the user come first, so a cancel leaves the model untouched; the last loop then
// writes the constraints and moves the nodes to the chosen output system. The reference counters
// of nodes and coordinate systems are adjusted along the way and have to keep matching the
// records.
const uint8_t BC_DOF_PATTERNS[10][6] = {
    {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 0, 1, 1},
    {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 1, 0}, {0, 1, 1, 1, 0, 0}, {1, 0, 1, 0, 1, 0}, {1, 1, 0, 0, 0, 1},
};

namespace {

constexpr int32_t MSG_ALREADY_EXIST_OVERWRITE = 15011;
constexpr int32_t MSG_UPDATE_OUTPUT_CSYS = 15012;
constexpr int32_t NODAL_ASK_YES_NO_CANCEL = 3;
constexpr int32_t REF_KIND_NODE = DBT_NODE;

BcNodalState s_nodal;

bool ReadNodeRecord(int32_t id, NodeRecord* n)
{
    int32_t at = id;
    return Db_ReadBytes(DBT_NODE, at, n, sizeof n[0]);
}

// A node is constrained through a permanent flag or through a nonzero counter of constraint
// records. The counter is not tied to the active set, so a constraint in another set counts too.
bool Constrained(const NodeRecord& n)
{
    for (uint8_t b : n.permConstraint)
        if (b) return true;
    // The record is read as an array of int32_t, so k counts in 4-byte steps from its start; a
    // negative k is taken as no counter.
    const int32_t k = Db_CounterIndex(DBT_CONSTRAINT, DBT_NODE);
    const auto* counters = reinterpret_cast<const int32_t*>(&n);
    return k >= 0 && counters[k] != 0;
}

void CountCsys(int32_t csys, int32_t delta)
{
    // IDs 0 to 2 are not counted: moving a node from system 1 to system 5 just raises the counter
    // of 5.
    if (csys > 2) Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, csys, 0, 1, REF_KIND_NODE, delta);
}

}  // namespace

BcNodalState& Bc_NodalState() { return s_nodal; }

bool Bc_ApplyNodal(const std::vector<int32_t>& nodes)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    int32_t answer = ENT_ASK_YES;
    for (int32_t node : nodes)
        if (Db_RecordExists(DBT_CONSTRAINT, set, node)) {
            char name[21];
            answer = Entities_Ask(NODAL_ASK_YES_NO_CANCEL, MSG_ALREADY_EXIST_OVERWRITE,
                                  Entities_TypeName(DBT_CONSTRAINT, name));
            if (answer == ENT_ASK_CANCEL) return false;
            break;
        }
    // One answer holds for all nodes: yes replaces, no combines. With no constraint found, answer
    // still has its start value of yes.
    const bool overwrite = answer == ENT_ASK_YES;
    for (int32_t node : nodes) {
        NodeRecord n;
        if (!ReadNodeRecord(node, &n) || n.outCsys == s_nodal.csys || !Constrained(n)) continue;
        if (Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_UPDATE_OUTPUT_CSYS) != ENT_ASK_YES) return false;
        break;
    }
    for (int32_t node : nodes) {
        NodalConstraintRecord c;
        const bool existed = LoadSet_Read(DBT_CONSTRAINT, set, node, &c);
        if (!existed || overwrite) {
            NodalConstraintRecord w{};
            std::memcpy(w.dof, s_nodal.dof, 6);
            w.color = s_nodal.color;
            w.layer = s_nodal.layer;
            if (!Loads_WriteRecord(DBT_CONSTRAINT, set, node, &w)) return false;
            // An overwritten constraint was counted when it was created, so counting it again
            // would leave the node's counter too high.
            if (!existed) Bc_CountMember(DBT_CONSTRAINT, node, &w, 1);
        } else {
            c.color = s_nodal.color;
            c.layer = s_nodal.layer;
            Db_EnsureLayer(c.layer);
            // Combining can fix more DOFs but frees none: 1 1 0 0 0 0 with a working 0 1 1 0 0 0
            // gives 1 1 1 0 0 0.
            for (int k = 0; k < 6; ++k) c.dof[k] = static_cast<uint8_t>(c.dof[k] | s_nodal.dof[k]);
            if (!Loads_WriteRecord(DBT_CONSTRAINT, set, node, &c)) return false;
        }
        NodeRecord n;
        if (ReadNodeRecord(node, &n) && n.outCsys != s_nodal.csys) {
            // The old system is released before outCsys is replaced, since its ID is lost from the
            // record afterwards.
            CountCsys(n.outCsys, -1);
            n.outCsys = s_nodal.csys;
            CountCsys(n.outCsys, 1);
            int32_t at = node;
            if (!Db_Write(at, &n)) return false;
        }
    }
    return true;
}

// Constraint cards: the D (or master-DOF M) lines of a constraint set with the nodes' permanent
// constraints, its constraint equations as CE lines, and rigid elements as CERIG or CP coupled sets.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/msg/message_ask.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_node_systems.h"
#include "loads/expansion/expand_constraints.h"
#include "platform/win/win_defs.h"

namespace {

// While this is true, Ans_WriteConstraintSet shows the selection box if its caller asks for one;
// otherwise it takes the set it was given.
bool g_stepDialogs = true;

// The IDs of the nodes that carry a permanent constraint, in ID order, from a walk over the node
// pages: most models have none, and the walk reads only the six flags of each record.
std::vector<int32_t> PermanentlyConstrainedNodes()
{
    std::vector<int32_t> ids;
    // The lambda captures nothing and reaches the result vector through the context pointer, so
    // the last argument of Db_VisitPages must be that vector.
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                    int32_t recordSize) -> bool {
        std::vector<int32_t>* found = static_cast<std::vector<int32_t>*>(context);
        for (int32_t slot = 0; slot < slots; ++slot) {
            if (!Db_SlotInUse(useBits, slot)) continue;
            uint8_t dof[6];
            // Records lie recordSize bytes apart, and the six flags are copied out by their offset
            // in NodeRecord, so the record need not be read whole. A slot's node ID is firstId
            // plus the slot: firstId 1 and slot 4 give node 5.
            std::memcpy(dof, records + static_cast<size_t>(slot) * recordSize + offsetof(NodeRecord, permConstraint),
                        sizeof dof);
            if (Ans_AnyDof(dof)) found->push_back(firstId + slot);
        }
        return true;
    };
    Db_VisitPages(DBT_NODE, SET_MAIN, visit, &ids);
    return ids;
}

// Every node's permanent constraints, with the notice before the first.
void WritePermanentOnly(int32_t set)
{
    // In the master-DOF pass Ans_WriteDofLines would turn these constraints into M lines, so
    // nothing is written then.
    if (AnsysActiveWriter->masterDofPass != 0) return;
    bool told = false;
    // The node writer's list when it ran in this deck; else a walk over the node pages.
    const std::vector<int32_t>* seen = Ans_PermanentlyConstrainedNodesSeen();
    // A null list means that the node writer has not run, while an empty one means that it found
    // no such node; the pages are walked for null alone.
    const std::vector<int32_t> walked = seen ? std::vector<int32_t>{} : PermanentlyConstrainedNodes();
    for (int32_t id : seen ? *seen : walked) {
        NodeRecord n;
        int32_t at = id;
        if (!Db_Read(at, &n)) continue;
        // The list supplies just the IDs; the flags come from the record as it stands now.
        if (!Ans_AnyDof(n.permConstraint)) continue;
        if (!told)
            Msg_Print(MSGF_WARNING, ANS_MSG_PERMANENT_CONSTRAINTS, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                      static_cast<long>(set));
        told = true;
        Ans_WriteDofLines(id, n.permConstraint);
    }
}

// The set is the owner of its equations, so asking for the first ID from ID_MIN on under that
// owner shows whether there is one.
bool HasEquations(int32_t set)
{
    return set > 0 && !Id_IsNone(Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

void WriteEquations(int32_t set)
{
    AnsysWriterState* s = AnsysActiveWriter;
    // After the deck has left /PREP7 the equations cannot follow a change of set, so a difference
    // is only reported. With ceSet 3, a set 4 that has equations gives the message, and so does a
    // set without any; with ceSet 0 a set without equations passes quietly.
    if (!s->inPrep7 && s->revision != 4) {
        const bool has = HasEquations(set);
        if ((has && s->ceSet != set) || (!has && s->ceSet != 0)) Msg_Print(MSGF_ERROR, ANS_MSG_CE_CHANGED);
        return;
    }
    // CESIZE has to stand before the first CE line, and the flag keeps it to one per deck. A set
    // without equations does not trigger it.
    if (s->revision == 4 && !s->ceSizeWritten && HasEquations(set)) {
        OutFile_Printf("CESIZE,%i\n", CONSTRAINT_EQ_TERMS);
        s->ceSizeWritten = 1;
    }
    s->ceSet = set;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_EQ, set)) {
        ConstraintEquationRecord ce;
        int32_t at = id;
        if (!Db_Read(at, &ce, set)) continue;
        // All terms are tested before the first is written, so an equation with an infinite or
        // undefined coefficient is left out whole. Terms with node 0 are unused, and their
        // coefficients do not count.
        bool finite = true;
        for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t)
            if (ce.node[t] != 0 && !std::isfinite(ce.coefficient[t])) finite = false;
        if (!finite) {
            Msg_Print(MSGF_ERROR, ANS_MSG_NOT_FINITE, "Constraint Equation", static_cast<long>(id));
            continue;
        }
        // A CE line takes three terms, and each further line repeats the equation number and the
        // constant: seven terms make lines of 3, 3 and 1. Terms are counted as they are written,
        // so unused ones between them leave no gap.
        int32_t onLine = 0;
        for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t) {
            if (ce.node[t] == 0) continue;
            if (onLine == 0) OutFile_Printf("CE,%ld,0.0", static_cast<long>(id));
            char label[8];
            // The equation stores its freedoms from 1, the labels count from 0: dof 1 is UX.
            Ans_DofLabel(ce.dof[t] - 1, label);
            OutFile_Printf(",%ld,%-4s,%s", static_cast<long>(ce.node[t]), label, Ans_Real(ce.coefficient[t]));
            if (++onLine == 3) {
                OutFile_Printf("\n");
                onLine = 0;
            }
        }
        // A line filled with three terms has already been ended above; this ends a shorter last
        // one.
        if (onLine != 0) OutFile_Printf("\n");
    }
}

// The dependent nodes of a rigid element's node list, nodes 0 left out; false when the list is
// missing or empty.
bool DependentNodes(const ElementRecord& e, std::vector<int32_t>* nodes)
{
    nodes->clear();
    if (e.nodeListA <= 0) return false;
    // Entries are taken in ID order and a node listed twice stays twice; an entry that cannot be
    // read is passed over.
    for (int32_t id : Db_Ids(DBT_ID_TABLE, e.nodeListA)) {
        NodeListEntry entry;
        int32_t at = id;
        if (!Db_Read(at, &entry, e.nodeListA)) continue;
        if (entry.node != 0) nodes->push_back(entry.node);
    }
    return !nodes->empty();
}

}  // namespace

void Ans_SetStepDialogs(bool on) { g_stepDialogs = on; }
bool Ans_StepDialogs() { return g_stepDialogs; }

// One line is written per flagged freedom, and the pass decides its kind: D lines carry the value
// 0.0, M lines carry none. Flags 1,0,0,0,0,1 for node 12 give "D,12,UX  ,0.0" and "D,12,ROTZ,0.0".
void Ans_WriteDofLines(int32_t nodeId, const uint8_t dof[6])
{
    const bool master = AnsysActiveWriter->masterDofPass != 0;
    for (int32_t k = 0; k < 6; ++k) {
        if (!dof[k]) continue;
        char label[8];
        Ans_DofLabel(k, label);
        OutFile_Printf(master ? "M," : "D,");
        OutFile_Printf("%ld,", static_cast<long>(nodeId));
        OutFile_Printf("%-4s", label);
        if (!master) OutFile_Printf(",0.0");
        OutFile_Printf("\n");
    }
}

namespace {
std::set<int32_t> g_ansConstraintSetsWritten;  // the sets the load steps of the deck hold
}  // namespace

// The list grows with each load step, so it has to be emptied before another deck starts or it
// would still name the former deck's sets.
void Ans_ForgetConstraintSetsWritten() { g_ansConstraintSetsWritten.clear(); }
const std::set<int32_t>& Ans_ConstraintSetsWritten() { return g_ansConstraintSetsWritten; }

// False means that the user cancelled the selection. A set that is 0 or does not exist still
// returns true, with the permanent constraints written alone.
bool Ans_WriteConstraintSet(bool select, int32_t set)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const bool haveSets = !Id_IsNone(Db_NextId(0, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
    // A model without sets shows no empty selection box; neither constraintSetInForce nor the list
    // of written sets changes here.
    if (select && !haveSets) {
        WritePermanentOnly(0);
        return true;
    }
    if (select && g_stepDialogs) {
        const int32_t chosen =
            IfacePrompt_SelectEntity(Shell_MainWindow(), DBT_CONSTRAINT_SET, ANS_STR_SELECT_ONE, 0, set, 1);
        if (chosen < 0) return false;
        set = chosen;
    }
    // The set used in the master-DOF pass does not become the one in force for the load step.
    if (!s->masterDofPass) s->constraintSetInForce = set;
    // The number is noted before the set is looked up, so 0 or the number of a missing set may be
    // in the list too.
    g_ansConstraintSetsWritten.insert(set);
    ConstraintSetRecord cs;
    int32_t at = set;
    if (set <= 0 || !Db_Read(at, &cs)) {
        WritePermanentOnly(set);
        return true;
    }
    // What an earlier expansion left is removed first, so that this set's constraints on geometry
    // are not added on top of it. The loop below reads their result as nodal records, so the
    // second restore has to wait until the loop is done.
    Expand_RestoreConstraints(set);
    Expand_GeometricConstraints(set, -1, false, true);
    bool told = false;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        // The flags start at 0 for each node, so a node without a record in the set can still get
        // lines from its permanent constraints.
        uint8_t dof[6] = {};
        NodalConstraintRecord c;
        int32_t key = id;
        if (Db_Read(key, &c, set))
            for (int32_t k = 0; k < 6; ++k) dof[k] = c.dof[k] != 0;
        if (!s->masterDofPass) {
            NodeRecord n;
            key = id;
            if (Db_Read(key, &n) && Ans_AnyDof(n.permConstraint)) {
                if (!told)
                    Msg_Print(MSGF_WARNING, ANS_MSG_PERMANENT_CONSTRAINTS, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                              static_cast<long>(set));
                told = true;
                // Merging both sources before writing gives one line per freedom: a set that holds
                // UX on a node permanently held in UX and UY yields one UX and one UY line.
                for (int32_t k = 0; k < 6; ++k) dof[k] = dof[k] || n.permConstraint[k];
            }
        }
        if (Ans_AnyDof(dof)) Ans_WriteDofLines(id, dof);
    }
    Expand_RestoreConstraints(set);
    if (!s->masterDofPass) WriteEquations(set);
    Msg_Print(MSGF_WARNING, ANS_MSG_SET_TRANSLATED, Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(set));
    return true;
}

void Ans_WriteRigidCoupling()
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (!s->rigidPresent) return;
    // Asked once, so the whole deck uses a single form, CERIG or CP.
    const bool cerig = Msg_Ask(MB_YESNO, ANS_ASK_CERIG) == 1;
    struct Coupled {
        int32_t number, count;
    };
    std::map<int32_t, Coupled> table[6];  // per DOF: independent node -> its coupled set
    int32_t nextSet = 0, cpSize = 10;
    std::set<int32_t> written;  // the rigid elements written: the lines carry no element number
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        // A rigid element with releaseB[0] set is passed over without a message.
        if (!Ans_ReadElement(id, &e) || e.elemType != ELEM_RIGID || e.releaseB[0] != 0) continue;
        std::vector<int32_t> nodes;
        if (!DependentNodes(e, &nodes) || e.node[0] == 0) {
            Msg_Print(MSGF_ERROR, ANS_MSG_RIGID_NO_NODES, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
            continue;
        }
        // A coupled set ties each node's freedom along its own nodal axes: over nodes of different
        // output systems it would tie unlike directions, so such an element is not written at all.
        if (!cerig) {
            NodeRecord a;
            int32_t key = e.node[0];
            // An independent node that cannot be read counts as having system 0, and a dependent
            // node that cannot be read is not compared.
            const int32_t csys = Db_Read(key, &a) ? a.outCsys : 0;
            int32_t other = 0;
            for (int32_t node : nodes) {
                NodeRecord n;
                key = node;
                if (Db_Read(key, &n) && n.outCsys != csys) {
                    other = node;
                    break;
                }
            }
            if (other != 0) {
                const char* kind = Shell_EntityTypeName(DBT_NODE);
                Msg_Print(MSGF_ERROR, ANS_MSG_MIXED_CSYS, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id),
                          kind, static_cast<long>(e.node[0]), kind, static_cast<long>(other));
                continue;
            }
            // One cylindrical or spherical system turns its axes from node to node: the same holds.
            if (!Deck_RigidAxesAlike(id, csys, e.node[0], nodes)) continue;
        }
        // Noted only after the checks above, so the closing notice does not name an element that
        // was left out.
        written.insert(id);
        const long independent = e.node[0];
        const uint8_t* dof = e.releaseA;
        const bool all = Ans_AnyDof(dof) && dof[0] && dof[1] && dof[2] && dof[3] && dof[4] && dof[5];
        if (cerig) {
            const bool translations = dof[0] && dof[1] && dof[2] && !dof[3] && !dof[4] && !dof[5];
            for (int32_t node : nodes) {
                OutFile_Printf("CERIG,%ld,%ld", independent, static_cast<long>(node));
                // Revision 5 spells the freedoms out as labels, or ALL for all six. Otherwise a
                // number stands for them: 0 for all six, 1 for the three translations. Any other
                // combination is reported for each dependent node and written with 0.
                if (s->revision == 5) {
                    if (all) {
                        OutFile_Printf(",ALL\n");
                        continue;
                    }
                    for (int32_t k = 0; k < 6; ++k) {
                        if (!dof[k]) continue;
                        char label[8];
                        Ans_DofLabel(k, label);
                        OutFile_Printf(",%s", label);
                    }
                    OutFile_Printf("\n");
                } else if (all) {
                    OutFile_Printf(",0\n");
                } else if (translations) {
                    OutFile_Printf(",1\n");
                } else {
                    Msg_Print(MSGF_ERROR, ANS_MSG_RIGID_DOF_LOST, static_cast<long>(id), static_cast<long>(node));
                    OutFile_Printf(",0\n");
                }
            }
            continue;
        }
        // k counts the independent node along with the dependent ones.
        const int32_t k = 1 + static_cast<int32_t>(nodes.size());
        int32_t size = 0;
        int32_t number[6] = {};
        bool existed[6] = {};
        for (int32_t d = 0; d < 6; ++d) {
            if (!dof[d]) continue;
            // Elements sharing an independent node extend the same coupled set, separately for
            // each freedom. Node 5 with dependents 6 and 7 opens a set with count 3; a second
            // element on node 5 with 8 and 9 adds k - 1 = 2, as node 5 is already in, which makes
            // 5.
            auto it = table[d].find(e.node[0]);
            if (it != table[d].end()) {
                number[d] = it->second.number;
                existed[d] = true;
                size = std::max(size, it->second.count + k);
                it->second.count += k - 1;
            } else {
                number[d] = ++nextSet;
                table[d][e.node[0]] = Coupled{number[d], k};
                size = std::max(size, k);
            }
        }
        // The size must be announced before the CP lines that need it. cpSize remembers the
        // largest so far, starting from 10, so a line appears only when a set outgrows it.
        if (s->revision == 4 && size > cpSize) {
            OutFile_Printf("CPSIZE,%ld\n", static_cast<long>(size));
            cpSize = size;
        }
        for (int32_t d = 0; d < 6; ++d) {
            if (!dof[d]) continue;
            char label[8];
            Ans_DofLabel(d, label);
            std::vector<int32_t> list;
            // A set that existed before already holds the independent node, so it is listed for a
            // new set alone.
            if (!existed[d]) list.push_back(e.node[0]);
            list.insert(list.end(), nodes.begin(), nodes.end());
            OutFile_Printf("CP,%ld,%s", static_cast<long>(number[d]), label);
            for (size_t j = 0; j < list.size(); ++j) {
                // A line takes nine nodes; the next repeats the set number, which adds its nodes
                // to the same set. Twelve nodes make lines of 9 and 3.
                if (j > 0 && j % 9 == 0) OutFile_Printf("\nCP,%ld,%s", static_cast<long>(number[d]), label);
                OutFile_Printf(",%ld", static_cast<long>(list[j]));
            }
            OutFile_Printf("\n");
        }
    }
    Deck_NameElementsWrittenAs(written, cerig ? "CERIG lines without element numbers: read back they take free numbers"
                                              : "CP coupled sets without element numbers: read back they take free "
                                                "numbers");
}

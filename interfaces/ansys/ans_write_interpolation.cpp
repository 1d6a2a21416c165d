// Interpolation elements as RBE3 commands over parameter arrays of nodes and weights, with a tiny
// point mass on a reference node that no structural element holds, so the solver keeps its DOF.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/ansys/ans_write_internal.h"

namespace {

// Turns the model's interpolation elements into deck commands, one element at a time. The main
// loop picks the rigid-element records whose releaseB[0] is set, gathers their node and weight
// entries, and refuses an element whose weights cannot define its reference node. For the others
// the reference mass goes out first, then the two parameter arrays, the RBE3 commands that read
// them and the lines that clear them. The active writer state carries the last generated element
// ID and whether the mass attributes have gone out, so one element's output depends on those
// before it.
std::vector<IdTableRecord> InterpolationEntries(int32_t list)
{
    std::vector<IdTableRecord> out;
    if (list <= 0) return out;
    for (int32_t id : Db_Ids(DBT_ID_TABLE, list)) {
        IdTableRecord r;
        int32_t at = id;
        if (Db_Read(at, &r, list) && r.node != 0) out.push_back(r);
    }
    return out;
}

// Whether an element the deck writes, other than rigid and interpolation elements, holds the node.
bool HeldByStructure(int32_t node)
{
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Ans_ReadElement(id, &e) || e.elemType == ELEM_RIGID || !Ans_IsElementTypeWritable(e.elemType)) continue;
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
            if (e.node[k] == node) return true;
    }
    return false;
}

}  // namespace

// Writes nothing for a node that a structural element already holds, since that element gives the
// node its DOF. The check may scan the whole element table on each call, so its cost grows with
// the number of interpolation elements times the number of elements.
void Ans_WriteReferenceMass(const ElementRecord& e)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const int32_t node = e.node[0];
    if (node <= 0 || HeldByStructure(node)) return;
    // The point mass takes the lowest element ID above the last one generated that the model
    // does not use.
    int32_t id = s->lastExtraElementId + 1;
    while (id < ID_MAX && Db_RecordExists(DBT_ELEMENT, SET_MAIN, id)) ++id;
    // Storing the ID keeps the next mass off it: with 1000 generated last and 1001 used by the
    // model, this mass gets 1002 and the next search starts at 1003.
    s->lastExtraElementId = id;
    // The real constant set and the element type are chosen on first use; later EN lines rely on
    // both still being current in the deck.
    if (s->rigidFirstUse) {
        s->rigidFirstUse = 0;
        const int32_t real = Ans_NextFreeReal();
        OutFile_Printf("R,%ld,%s,%s,%s\n", static_cast<long>(real), Ans_Real(1e-8), Ans_Real(1e-8), Ans_Real(1e-8));
        OutFile_Printf("REAL,%ld\n", static_cast<long>(real));
        if (!Ans_SelectElementType(ELEM_MASS, 0, 2, id)) return;
    }
    OutFile_Printf("EN,%ld,%ld\n", static_cast<long>(id), static_cast<long>(node));
}

void Ans_WriteInterpolationElements()
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (!s->interpolationPresent) return;
    if (s->revision == 4) {
        Msg_Print(MSGF_ERROR, ANS_MSG_INTERPOLATION_V4);
        return;
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Ans_ReadElement(id, &e) || e.elemType != ELEM_RIGID || e.releaseB[0] == 0) continue;
        const std::vector<IdTableRecord> entries = InterpolationEntries(e.nodeListA);
        // Weights that are not numbers, or all zero, leave the reference node undefined.
        bool weighted = !entries.empty() && e.node[0] != 0;
        double total = 0.0;
        for (const IdTableRecord& r : entries) {
            if (!std::isfinite(r.factor)) weighted = false;
            total += std::fabs(r.factor);
        }
        // Magnitudes are added, so weights 1 and -1 total 2 and pass. The negated comparison is
        // also true for a NaN total.
        if (!(total > 0.0)) weighted = false;
        if (!weighted) {
            Msg_Print(MSGF_ERROR, ANS_MSG_NO_WEIGHTS, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
            continue;
        }
        Ans_WriteReferenceMass(e);
        const long c = static_cast<long>(entries.size());
        OutFile_Printf("*DIM,RBE3_ND,ARRAY,%ld\n", c);
        OutFile_Printf("*DIM,RBE3_WT,ARRAY,%ld\n", c);
        bool compared = false;
        for (size_t j = 0; j < entries.size(); ++j) {
            OutFile_Printf("*SET,RBE3_ND(%ld),%ld\n", static_cast<long>(j + 1), static_cast<long>(entries[j].node));
            OutFile_Printf("*SET,RBE3_WT(%ld),%s\n", static_cast<long>(j + 1), Ans_Real(entries[j].factor));
            // The commands below use the element's own DOFs in releaseA. Entries whose DOFs differ
            // are reported at the first mismatch and not again for this element.
            if (!compared) {
                bool same = true;
                for (int32_t k = 0; k < 6; ++k) same = same && ((entries[j].dof[k] != 0) == (e.releaseA[k] != 0));
                if (!same) {
                    Msg_Print(MSGF_HILITE, ANS_MSG_INTERPOLATION_DOFS, static_cast<long>(id));
                    compared = true;
                }
            }
        }
        bool all = true;
        for (int32_t k = 0; k < 6; ++k) all = all && e.releaseA[k] != 0;
        if (all) {
            OutFile_Printf("RBE3,%ld,ALL,RBE3_ND(1),RBE3_WT(1)\n", static_cast<long>(e.node[0]));
        } else {
            // Each DOF that is set gets its own command: releaseA of 1,1,1,0,0,0 gives three RBE3
            // lines over the same two arrays.
            for (int32_t k = 0; k < 6; ++k) {
                if (!e.releaseA[k]) continue;
                char label[8];
                Ans_DofLabel(k, label);
                OutFile_Printf("RBE3,%ld,%s,RBE3_ND(1),RBE3_WT(1)\n", static_cast<long>(e.node[0]), label);
            }
        }
        // *SET without a value deletes the parameter, so the next element can dimension both
        // arrays to its own entry count.
        OutFile_Printf("*SET,RBE3_ND\n");
        OutFile_Printf("*SET,RBE3_WT\n");
    }
}

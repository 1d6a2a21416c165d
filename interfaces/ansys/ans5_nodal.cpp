// The nodal solution and the reactions of a revision 5 result set: one nodal vector per DOF of the
// DOF table, values of nodes with an output system turned into global components, displacements
// beyond 1e29 dropped, and the reaction groups into constraint forces, moments and heat flows.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "interfaces/ansys/ans5_internal.h"
#include "interfaces/iface_columns.h"
#include "results/output_store.h"

namespace {

constexpr double ANS5_BIG_VALUE = 1e29;

struct DofRow {
    int32_t code, vectorId, outputType;
    const char* title;
    int32_t flag;  // 1 structural, 2 temperature
    int32_t triple, member;
};
constexpr DofRow kDofs[] = {
    {1, 2, 1, "X Translation", 1, 0, 0},      {2, 3, 1, "Y Translation", 1, 0, 1},
    {3, 4, 1, "Z Translation", 1, 0, 2},      {4, 6, 1, "X Rotation", 1, 1, 0},
    {5, 7, 1, "Y Rotation", 1, 1, 1},         {6, 8, 1, "Z Rotation", 1, 1, 2},
    {7, 22, 0, "X Mag Potential", 0, 2, 0},   {8, 23, 0, "Y Mag Potential", 0, 2, 1},
    {9, 24, 0, "Z Mag Potential", 0, 2, 2},   {10, 12, 0, "X Velocity", 0, 3, 0},
    {11, 13, 0, "Y Velocity", 0, 3, 1},       {12, 14, 0, "Z Velocity", 0, 3, 2},
    {19, 103, 0, "Pressure", 0, -1, 0},       {20, 31, 6, "Temperature", 2, -1, 0},
    {21, 104, 0, "Voltage", 0, -1, 0},        {22, 105, 0, "Scalar Magnetic Potential", 0, -1, 0},
    {23, 110, 0, "Kinetic Energy", 0, -1, 0}, {24, 111, 0, "Energy Dissipation", 0, -1, 0},
};

const DofRow* DofOf(int32_t code)
{
    for (const DofRow& r : kDofs)
        if (r.code == code) return &r;
    return nullptr;
}

constexpr int32_t SYSTEM_UNKNOWN = INT32_MIN;

// NodeSystem of the node at an internal index, read from the model once a read.
int32_t IndexSystem(int32_t index)
{
    Ans5ReaderState* s = g_Ans5;
    if (s->nodeSystems.size() != s->nodeIds.size()) s->nodeSystems.assign(s->nodeIds.size(), SYSTEM_UNKNOWN);
    int32_t& system = s->nodeSystems[(size_t)index];
    if (system == SYSTEM_UNKNOWN) system = Ans_NodeOutputSystem(s->nodeIds[(size_t)index]);
    return system;
}

// The nodal solution's columns, kept with their room from one result set of a read to the next.
IfaceColumns s_nodalColumns;

struct ReactionGroup {
    int32_t nodeIndex;
    uint8_t flags[6];
};

}  // namespace

void Ans5_NotePassedOver(int32_t index)
{
    Ans5ReaderState* s = g_Ans5;
    if (s->nodePassedOver.size() != s->nodeIds.size()) s->nodePassedOver.assign(s->nodeIds.size(), 0);
    s->nodePassedOver[(size_t)index] = 1;
}

void Ans5_ReleaseNodalColumns() { s_nodalColumns = IfaceColumns{}; }

void Ans5_RotateNodalTriple(int32_t csys, int32_t nodeId, double* row, int32_t xPos, int32_t yPos, int32_t zPos)
{
    double v[3] = {row[xPos - 1], row[yPos - 1], zPos > 0 ? row[zPos - 1] : 0.0};
    Csys_NodeVectorToGlobal(csys, nodeId, v);
    row[xPos - 1] = v[0];
    row[yPos - 1] = v[1];
    if (zPos > 0) row[zPos - 1] = v[2];
}

bool Ans5_ReadNodalSolution(int32_t position, int32_t nodes, int32_t dofs)
{
    Ans5ReaderState* s = g_Ans5;
    if (position <= 0) return true;
    if (dofs < 0 || dofs > ANS5_MAX_DOFS) return false;
    int32_t slots[ANS5_MAX_DOFS] = {};
    int32_t triples[4][3] = {};
    for (int32_t k = 1; k <= dofs && k < (int32_t)s->dofCodes.size(); k++) {
        const DofRow* r = DofOf(s->dofCodes[(size_t)k]);
        if (r == nullptr) continue;
        slots[k - 1] = Ans5_Vector(r->vectorId, r->outputType, "%s", r->title);
        if (r->triple >= 0) triples[r->triple][r->member] = k;
        if (r->flag == 1) s->structural = 1;
        if (r->flag == 2) s->temperature = 1;
    }
    Msg_Print(MSGF_WARNING, MSG_READING_DISPLACEMENTS, (long)s->outputSet);
    if (!Ans5_SeekWord((int64_t)position + 2, true)) return true;
    // Without a degree of freedom a node's record holds no word: nothing is to be read or stored,
    // however many nodes the header names (a node at a time, a damaged count of a billion nodes
    // would read an empty record a billion times).
    if (dofs <= 0) return true;
    const int32_t known = (int32_t)s->nodeIds.size() - 1;
    // The nodes' values go to the store as whole columns, one a degree of freedom.
    IfaceColumns& columns = s_nodalColumns;
    IfaceCol_Start(&columns, dofs, slots);
    // The nodes' records are read a run at a time where the file holds the run whole, else a node
    // at a time as far as the file goes.
    const int32_t run = dofs > 0 ? ANS5_SLOTS / dofs : 1;
    int32_t runFirst = 1, runNodes = 0;
    bool runs = true;  // until a run is not held whole
    // Nodes of the run that follow one another and are stored, handed to the columns together
    // (before the next run is read, a message is said, or a node goes its own way).
    int32_t spanFirst = 0, spanNodes = 0;
    auto storeSpan = [&]() {
        if (spanNodes == 0) return true;
        const bool ok = IfaceCol_AddRows(&columns, (size_t)spanNodes, &s->nodeIds[(size_t)spanFirst],
                                         s->values + (size_t)(spanFirst - runFirst) * (size_t)dofs, (size_t)dofs);
        spanNodes = 0;
        s->storeOk = ok ? 1 : 0;
        return ok;
    };
    bool runBig = false;  // a value of the run is beyond ANS5_BIG_VALUE
    for (int32_t n = 1; n <= nodes; n++) {
        if (n >= runFirst + runNodes) {
            if (!storeSpan()) return false;
            runFirst = n;
            runNodes = std::min(run, nodes - n + 1);
            const int64_t at = s->position;
            if (runs && runNodes > 1 && Ans5_ReadRecord(2, dofs * runNodes, true)) {
                // The values behind those of a record start at 0 for the element records after.
                s->valuesHigh = std::max(s->valuesHigh, dofs * runNodes);
            } else {
                s->position = at;
                runs = runs && runNodes == 1;
                runNodes = 1;
                if (!Ans5_ReadRecord(2, dofs, true)) break;  // the file ends: no later node can be read
            }
            // Most runs hold no value to drop: one pass over the run tells, before a node at a time.
            int32_t big = 0;
            for (int32_t i = 0; i < dofs * runNodes; i++) big |= std::fabs(s->values[i]) > ANS5_BIG_VALUE;
            runBig = big != 0;
        }
        if ((n & 4095) == 0) Ans5_ShowProgress();
        double* row = s->values + (size_t)(n - runFirst) * (size_t)dofs;  // the node's values, turned and stored in place
        if (n > known) continue;
        const int32_t nodeId = s->nodeIds[(size_t)n];
        for (int32_t k = 0; k < dofs && runBig; k++) {
            if (slots[k] == 0 || !(std::fabs(row[k]) > ANS5_BIG_VALUE)) continue;
            row[k] = 0.0;
            if (!s->largeReported && !storeSpan()) return false;
            // The solver's mark of a value it has not: a note (shown in the error colour), no loss.
            if (!s->largeReported) Msg_Print(MSGF_ERROR | MSGF_NOTE, ANS_MSG_BIG_VALUE, ANS5_BIG_VALUE);
            s->largeReported = 1;
        }
        const int32_t system = IndexSystem(n);
        if (system < 0) {
            Ans5_NotePassedOver(n);
            continue;
        }
        if (system > 0)
            for (const auto& t : triples)
                if (t[0] > 0 && t[1] > 0) Ans5_RotateNodalTriple(system, nodeId, row, t[0], t[1], t[2]);
        // A row the columns do not gather (an ID out of range, columns taken row by row) goes on
        // its own inside the span, as IfaceCol_AddRows takes it.
        if (spanNodes > 0 && spanFirst + spanNodes != n && !storeSpan()) return false;
        if (spanNodes == 0) spanFirst = n;
        spanNodes++;
    }
    if (!storeSpan()) return false;
    if (!IfaceCol_Flush(&columns)) {
        s->storeOk = 0;
        return false;
    }
    return true;
}

namespace {

// A reaction of a node at an internal index, its output system known (the read's own record of
// the node's system, as Ans_StoreNodalSix would find it in the model).
bool StoreIndexedReaction(int32_t system, int32_t nodeId, const int32_t dataSets[6], double values[6])
{
    Ans5ReaderState* s = g_Ans5;
    if (system > 0) {
        Csys_NodeVectorToGlobal(system, nodeId, values);
        Csys_NodeVectorToGlobal(system, nodeId, values + 3);
    }
    s->storeOk = Out_PutEntityValues(6, nodeId, dataSets, values) ? 1 : 0;
    return s->storeOk != 0;
}

}  // namespace

bool Ans5_ReadReactions(int32_t position, int32_t entries, int32_t dofs)
{
    Ans5ReaderState* s = g_Ans5;
    if (position <= 0) return true;
    if (dofs <= 0 || entries < 0 || entries > s->fileBytes / 4) return true;
    std::vector<ReactionGroup> groups;
    if (Ans5_SeekWord((int64_t)position + 2, true)) {
        ReactionGroup open{0, {}};
        for (int32_t i = 0; i < entries; i++) {
            int32_t e = 0;
            if (!Ans5_ReadWord(&e)) continue;
            if (e < 1) continue;
            const int32_t nodeIndex = (e - 1) / dofs + 1, dof = (e - 1) % dofs + 1;
            if (dof > 6) {
                Msg_Print(MSGF_ERROR, ANS_MSG_REACTION_DOF);
                return true;
            }
            if (nodeIndex != open.nodeIndex) {
                if (open.nodeIndex != 0) groups.push_back(open);
                open = ReactionGroup{nodeIndex, {}};
            }
            open.flags[dof - 1] = 1;
        }
        if (open.nodeIndex != 0) groups.push_back(open);
    } else {
        return true;
    }
    static const int32_t kIds[6] = {52, 53, 54, 56, 57, 58};
    static const char* const kTitles[6] = {"X Constraint Force",  "Y Constraint Force",  "Z Constraint Force",
                                           "X Constraint Moment", "Y Constraint Moment", "Z Constraint Moment"};
    int32_t forceSlots[6] = {}, heatSlot = 0;
    if (s->structural)
        for (int32_t j = 0; j < 6; j++) forceSlots[j] = Ans5_Vector(kIds[j], ANS_OUT_FORCE, "%s", kTitles[j]);
    if (s->temperature) heatSlot = Ans5_Vector(40, ANS_OUT_TEMP, "%s", "Heat Flow Reaction");
    Msg_Print(MSGF_WARNING, MSG_READING_CONSTRAINT_FORCES, (long)s->outputSet);
    if (!Ans5_SeekWord((int64_t)position + entries + 5, true)) return true;
    const int32_t known = (int32_t)s->nodeIds.size() - 1;
    for (const ReactionGroup& g : groups) {
        double force[6] = {}, heat = 0.0;
        for (int32_t d = 0; d < 6; d++) {
            if (!g.flags[d]) continue;
            double v = 0.0;
            if (!Ans5_ReadDouble(&v)) v = 0.0;
            const int32_t code = d + 1 < (int32_t)s->dofCodes.size() ? s->dofCodes[(size_t)(d + 1)] : 0;
            if (code >= 1 && code <= 6) force[code - 1] = v;
            else if (code == 20) heat = v;
        }
        if (g.nodeIndex > known) continue;
        const int32_t nodeId = s->nodeIds[(size_t)g.nodeIndex];
        // A node the model does not hold (system -1) takes no reaction.
        const int32_t system = IndexSystem(g.nodeIndex);
        if (system < 0) {
            Ans5_NotePassedOver(g.nodeIndex);
            continue;
        }
        if (s->structural && !StoreIndexedReaction(system, nodeId, forceSlots, force)) return false;
        if (s->temperature) {
            s->storeOk = Out_PutEntityValues(1, nodeId, &heatSlot, &heat) ? 1 : 0;
            if (!s->storeOk) return false;
        }
    }
    return true;
}

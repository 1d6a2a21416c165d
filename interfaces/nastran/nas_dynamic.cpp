// Cards of the dynamic solutions beside the loads: the frequency lists of frequency-response,
// random and response-spectrum decks (FREQ, FREQ1-4, the DTI,SPSEL spectrum table) and the
// initial conditions (TIC) of transient decks.
#include <cmath>
#include <map>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"
#include "loads/expansion/expand_loads.h"

namespace {

enum : int32_t {
    MSG_NO_FREQUENCY_TABLE = 10727,  // "You must select a Solution Frequency Table in %s %ld ..."
    MSG_NO_INITIAL_CONDITIONS = 10765,
};

// The random analysis's chosen load sets and the response spectrum's nodes.
constexpr int32_t SELECTION_LIST = 1;

// Shared by the functions of this file, so a card must be written before another is begun;
// WriteFunctionFrequencies restarts it too.
NasCard g_card;

// FREQ | S | the x of every point of function f.
void WriteFunctionFrequencies(int32_t sid, int32_t f)
{
    NasCard_Begin(&g_card, "FREQ", DBT_FUNCTION, f);
    NasCard_Int(&g_card, sid);
    // The set ID and the function ID are separate: the caller decides under which set the list
    // appears. A point that cannot be read is skipped and the card goes on without it.
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, f)) {
        FunctionPointRecord p;
        int32_t key = id;
        if (Db_Read(key, &p, f)) NasCard_Real(&g_card, p.x);
    }
    NasCard_Write(&g_card);
}

}  // namespace

// Writes the range card chosen by the load set's input type (frequency and random analyses only),
// then the frequency list of its function, if it has one. A response spectrum analysis with a
// second function also gets that function's list and the spectrum table. The error at the end
// appears only when no frequency card came out.
void Nas_WriteFrequencies(int32_t setId)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_SetFieldMode(NAS_CLASS_LOAD);
    LoadSetRecord ls;
    int32_t key = setId;
    // Tells whether a range card already uses the set's ID, which decides the ID of the function's
    // list below.
    bool written = false;
    if (setId > 0 && Db_Read(key, &ls)) {
        const int32_t at = s->analysisType;
        NasCard* c = &g_card;
        if (at == ATYPE_FREQUENCY || at == ATYPE_RANDOM) {
            const bool log = ls.freqLogInterpolation != 0;
            switch (ls.freqInputType) {
            case 1:
                if (log) {
                    // FREQ2 takes the end frequency and spaces its steps logarithmically, while
                    // FREQ1 below takes an increment.
                    NasCard_Begin(c, "FREQ2", DBT_LOAD_SET, setId);
                    NasCard_Int(c, setId);
                    NasCard_Real(c, ls.freqMin);
                    NasCard_Real(c, ls.freqMax);
                    NasCard_Int(c, ls.freqPerMode);
                } else {
                    // At least one step, since the count divides the range: 10 to 110 in 50 steps
                    // gives an increment of 2.0, and a count of 0 would divide by zero.
                    const int32_t nf = ls.freqPerMode < 1 ? 1 : ls.freqPerMode;
                    NasCard_Begin(c, "FREQ1", DBT_LOAD_SET, setId);
                    NasCard_Int(c, setId);
                    NasCard_Real(c, ls.freqMin);
                    NasCard_Real(c, (ls.freqMax - ls.freqMin) / nf);
                    NasCard_Int(c, nf);
                }
                NasCard_Write(c);
                written = true;
                break;
            case 2: {
                const char* type = log ? "LOG" : "LINEAR";
                NasCard_Begin(c, "FREQ3", DBT_LOAD_SET, -1);
                NasCard_Int(c, setId);
                NasCard_Real(c, ls.freqMin);
                NasCard_Real(c, ls.freqMax);
                // The two dialect families put the point count and the spacing word in each other's place.
                if (s->programCode == PROG_KZW_NASTRAN) {
                    NasCard_Text(c, type);
                    NasCard_Int(c, ls.freqPerMode);
                } else {
                    NasCard_Int(c, ls.freqPerMode);
                    NasCard_Text(c, type);
                }
                // The cluster is the last field, so leaving it out shifts nothing and the solver's
                // default applies.
                if (ls.freqCluster > 0.0) NasCard_Real(c, ls.freqCluster);
                NasCard_Write(c);
                written = true;
                break;
            }
            case 3:
                // Other dialects get no card for this input type, so without a frequency function
                // the call ends in the error message.
                if (s->programCode == PROG_KZW_NASTRAN) {
                    NasCard_Begin(c, "FREQ4", DBT_LOAD_SET, -1);
                    NasCard_Int(c, setId);
                    NasCard_Real(c, ls.freqMin);
                    NasCard_Real(c, ls.freqMax);
                    // The spread about each mode is held in percent and written as a fraction: 10
                    // becomes 0.1.
                    NasCard_Real(c, ls.freqCluster * 0.01);
                    NasCard_Int(c, ls.freqPerMode);
                    NasCard_Write(c);
                    written = true;
                }
                break;
            default: break;
            }
        }
        if (ls.freqFunction != 0) {
            // After a range card the list takes the same set ID, so the solver combines both under
            // one selection; alone it goes under the function's own ID.
            WriteFunctionFrequencies(written ? setId : ls.freqFunction, ls.freqFunction);
            written = true;
            if (at != ATYPE_RESPONSE_SPECTRUM) return;
            if (ls.psdFunction != 0) {
                // In a response spectrum analysis no range card was written, so the first list
                // went out under its function's ID and the set's ID is still free for this one.
                WriteFunctionFrequencies(setId, ls.psdFunction);
                // The spectrum table: the damping and frequency functions and the nodes whose
                // spectra are asked for.
                NasCard_Begin(c, "DTI", DBT_LOAD_SET, -1);
                NasCard_Text(c, "SPSEL");
                NasCard_Int(c, 1);
                NasCard_Int(c, ls.psdFunction);
                NasCard_Int(c, ls.freqFunction);
                // Starting from -1 gives the first listed node; an invalid ID ends the walk.
                for (int32_t n = IdList_Next(DBT_ID_BITS, SELECTION_LIST, -1); Id_IsValid(n);
                     n = IdList_Next(DBT_ID_BITS, SELECTION_LIST, n))
                    NasCard_Int(c, n);
                NasCard_Write(c);
                // The node selection is used up here, after the table is written: another call
                // needs it filled again.
                Db_DeleteSet(DBT_ID_BITS, SELECTION_LIST);
                return;
            }
        }
    }
    if (!written)
        Msg_Print(MSGF_ERROR, MSG_NO_FREQUENCY_TABLE, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(setId));
}

// Works in two passes because a TIC card carries displacement and velocity of one component
// together, while the loads give them separately. The first pass gathers them by node, the second
// writes a card for each component with a non-zero value.
void Nas_WriteInitialConditions(int32_t sid, int32_t setId)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_SetFieldMode(NAS_CLASS_LOAD);
    // Initial displacements and velocities by node, six components each; a later load on the same
    // node and component overwrites an earlier one.
    struct Initial {
        double u[6] = {0, 0, 0, 0, 0, 0};
        double v[6] = {0, 0, 0, 0, 0, 0};
    };
    std::map<int32_t, Initial> initial;
    LoadSetRecord ls;
    int32_t key = setId;
    if (setId > 0 && Db_Read(key, &ls)) {
        // Has to run before the load IDs are listed, and is matched by Expand_RemoveExpanded after
        // the loop. The loop therefore skips loads with continue; an early return would leave the
        // expanded loads in the model.
        Nas_ExpandLoadSet(setId);
        for (int32_t id : Db_Ids(DBT_LOAD, setId)) {
            LoadRecord r;
            int32_t lk = id;
            if (!Db_Read(lk, &r, setId)) continue;
            if (r.kind < LOAD_DISPLACEMENT || r.kind > LOAD_ROT_VELOCITY || !LoadRec_AnyComponent(r)) continue;
            // A NaN or infinity would spread to all three components in the rotations below, so
            // the load is reported and dropped whole.
            if (!std::isfinite(r.value[0]) || !std::isfinite(r.value[1]) || !std::isfinite(r.value[2])) {
                Msg_Print(MSGF_ERROR, NAS_MSG_LOAD_NOT_FINITE, static_cast<long>(id), static_cast<long>(setId));
                continue;
            }
            // The chosen components in the load's system, then in the node's output system.
            double v[3] = {r.value[0], r.value[1], r.value[2]};
            Csys_NodeVectorFromGlobal(r.csys, r.entity, v);
            // The component switches refer to the axes of the load's system, so they are applied
            // between the two rotations; done in global axes they would remove the wrong parts.
            for (int i = 0; i < 3; ++i)
                if (!LoadRec_ComponentOn(r, i)) v[i] = 0.0;
            Csys_NodeVectorToGlobal(r.csys, r.entity, v);
            NodeRecord n;
            int32_t nk = r.entity;
            // Output system 0 means the global axes, in which the vector already stands.
            if (Db_Read(nk, &n) && n.outCsys != 0) Csys_NodeVectorFromGlobal(n.outCsys, r.entity, v);
            // Clears rotation round-off relative to the vector's length: (5, 3e-16, 0) has a
            // threshold of 5e-8, so its second part becomes exactly 0. The exact zero test in the
            // writing pass would otherwise let a stray TIC card through.
            const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (int i = 0; i < 3; ++i)
                if (std::fabs(v[i]) < 1e-8 * len) v[i] = 0.0;
            Initial& at = initial[r.entity];
            double* slots = (r.kind == LOAD_DISPLACEMENT || r.kind == LOAD_ROTATION) ? at.u : at.v;
            // Translations fill slots 0-2 and rotations 3-5: a rotational velocity about z lands
            // in v[5] and is written as component 6.
            const int first = (r.kind == LOAD_DISPLACEMENT || r.kind == LOAD_VELOCITY) ? 0 : 3;
            for (int i = 0; i < 3; ++i) slots[first + i] = v[i];
        }
        Expand_RemoveExpanded(setId, true);
    }
    long lines = 0;
    NasCard* c = &g_card;
    for (const auto& [node, at] : initial) {
        NodeRecord n;
        int32_t nk = node;
        // Scalar and extra points have a single freedom without a direction, so their component is
        // written as 0 rather than 1-6.
        const bool point = Db_Read(nk, &n) && (n.nodeKind == NODE_KIND_SCALAR || n.nodeKind == NODE_KIND_EXTRA);
        for (int k = 0; k < 6; ++k) {
            // The solver takes a freedom without a TIC card as starting at rest from zero, so
            // nothing is lost by skipping it.
            if (at.u[k] == 0.0 && at.v[k] == 0.0) continue;
            NasCard_Begin(c, "TIC", DBT_LOAD, -1);
            NasCard_Int(c, sid);
            NasCard_Int(c, node);
            NasCard_Int(c, point ? 0 : k + 1);
            NasCard_RealZ(c, at.u[k]);
            NasCard_RealZ(c, at.v[k]);
            NasCard_Write(c);
            ++lines;
        }
    }
    // Covers a missing set, a set without usable loads and one whose values are all zero.
    if (lines == 0)
        Msg_Print(MSGF_ERROR, MSG_NO_INITIAL_CONDITIONS, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(setId));
}

// The end of the ALGOR model file: nodal loads and masses per load case (summed per node, ended by
// the end record), the element-load-case multipliers of each load case, and the eigenvalue control
// record of a modal write. The per-node sums live in memory for one load case.
#include <array>
#include <cmath>
#include <map>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/algor/algor_write_internal.h"
#include "interfaces/algor/algor_writer.h"

namespace {

using AlgorNodalSums = std::map<int32_t, std::array<double, 6>>;

// Mass contributions on each mass element's node: gravity forces of a static load set (set given)
// or masses and inertias of a modal write (set null).
void AlgorCollectMassLoads(const LoadSetRecord* set, AlgorNodalSums* sums)
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    if (!o->massElementsPresent) return;
    // A null set means a modal write, so set must not be read before this is checked; the gravity
    // line below tests it for the same reason.
    const bool modal = set == nullptr;
    // A static set without body acceleration puts no force on a mass.
    if (!modal && !set->accelBodyLoad) return;
    const double w = o->weightConstant;
    const double gravity[3] = {modal ? 0.0 : set->accel[0], modal ? 0.0 : set->accel[1], modal ? 0.0 : set->accel[2]};
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e) || (e.elemType != ELEM_MASS && e.elemType != ELEM_MASS_MATRIX)) continue;
        PropertyRecord p;
        if (!Db_Read(e.property, &p)) continue;
        // The terms are added to global components without any rotation, so a mass given in
        // another system is left out entirely, not just reported.
        if (p.csys != 0) {
            Msg_Print(MSGF_ERROR, ALGOR_MSG_MASS_NOT_GLOBAL, static_cast<long>(id));
            continue;
        }
        const double* v = p.value;
        // Offsets are only reported: the mass still counts, as if it sat on the node.
        if (v[8] != 0.0 || v[9] != 0.0 || v[10] != 0.0)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_MASS_OFFSETS, static_cast<long>(id));
        double mass[3], inertia[3];
        bool products = false;
        if (e.elemType == ELEM_MASS) {
            // An ordinary mass element has one mass per axis in slots 7, 11 and 12. Its inertias
            // are packed by rows of the lower triangle, so slots 1, 3 and 6 are the diagonal and
            // 2, 4 and 5 the products.
            mass[0] = v[7], mass[1] = v[11], mass[2] = v[12];
            inertia[0] = v[1], inertia[1] = v[3], inertia[2] = v[6];
            products = v[2] != 0.0 || v[4] != 0.0 || v[5] != 0.0;
        } else {
            // Only the diagonal of the matrix is used, hence the report. A step of 7 moves one row
            // down and one column right: the third mass is v[14] and the third inertia v[35].
            Msg_Print(MSGF_ERROR, ALGOR_MSG_MASS_MATRIX, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
            // The diagonal of the 6 by 6 matrix, stored row by row.
            for (int32_t k = 0; k < 3; ++k) mass[k] = v[7 * k], inertia[k] = v[7 * (3 + k)];
        }
        double c[6] = {0, 0, 0, 0, 0, 0};
        for (int32_t k = 0; k < 3; ++k) {
            // The modal value is mass times the weight constant. In a static set the constant
            // cancels and mass times acceleration remains: mass 2, constant 10 and acceleration -5
            // give 20 * -0.5 = -10.
            if (gravity[k] != 0.0 || modal) c[k] = mass[k] * w;
            if (!modal) c[k] *= gravity[k] / w;
        }
        // Only a modal write uses the three rotational places, for the inertias. A static write
        // has no use for them and reports any that are set.
        if (modal) {
            for (int32_t k = 0; k < 3; ++k) c[3 + k] = inertia[k] * w;
            if (products) Msg_Print(MSGF_ERROR, ALGOR_MSG_MASS_PRODUCTS, static_cast<long>(id));
        } else if (inertia[0] != 0.0 || inertia[1] != 0.0 || inertia[2] != 0.0 || products) {
            Msg_Print(MSGF_ERROR, ALGOR_MSG_STATIC_INERTIAS, static_cast<long>(id));
        }
        // A new map entry starts at zero, so several masses on one node, and later its forces, add
        // up into one record.
        auto& s = (*sums)[e.node[0]];
        for (int32_t k = 0; k < 6; ++k) s[k] += c[k];
    }
}

// The forces and moments of a load set on nodes that exist, by global component.
void AlgorCollectNodalForces(int32_t loadSet, AlgorNodalSums* sums)
{
    long lineLoads = 0;  // the model file has no record for them: named once with their count
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet)) continue;
        if (l.kind == LOAD_DISTRIBUTED) ++lineLoads;
        if (l.kind != LOAD_FORCE && l.kind != LOAD_MOMENT) continue;
        // Tested before the map is touched, as a lookup would already create an entry and so a
        // record for a node that is not in the file.
        if (!Db_RecordExists(DBT_NODE, SET_MAIN, l.entity)) continue;
        auto& s = (*sums)[l.entity];
        const int32_t at = l.kind == LOAD_FORCE ? 0 : 3;
        // The global vector the record means: its flags name components of its own system.
        double v[3];
        Deck_LoadVectorInSystem(l, 0, v);
        // A non-finite component is passed over, as adding it would spoil the node's whole sum.
        for (int32_t k = 0; k < 3; ++k)
            if (std::isfinite(v[k])) s[at + k] += v[k];
    }
    if (lineLoads > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping %ld Distributed Load(s) of Load Set %ld: not written",
                      lineLoads, static_cast<long>(loadSet));
}

// Writes one record per node in ascending order. False means a node number did not fit its five
// columns; the caller then stops without the end record.
bool AlgorWriteLoadRecords(const AlgorNodalSums& sums, long loadCase)
{
    for (auto& [node, v] : sums) {
        if (!Algor_FitsField(node, 5, DBT_NODE, node, "node")) return false;
        OutFile_Printf("%5ld%5ld%10s%10s%10s%10s%10s%10s%2i\n", static_cast<long>(node), loadCase, Algor_Real(v[0]),
                       Algor_Real(v[1]), Algor_Real(v[2]), Algor_Real(v[3]), Algor_Real(v[4]), Algor_Real(v[5]), 1);
    }
    return true;
}

}  // namespace

void Algor_WriteNodalLoads()
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    const auto& sets = Algor_CaseSets();
    if (o->analysisType == ATYPE_STATIC) {
        if (sets.empty() && o->massElementsPresent) Msg_Print(MSGF_ERROR, ALGOR_MSG_MASSES_SKIPPED);
        if (!sets.empty() && o->massElementsPresent) Deck_NameUnwrittenStaticMasses(sets);
        long c = 0;
        // Cases are numbered by their place in this list, not by set ID.
        // Algor_WriteCaseMultipliers goes through the same list, so its records line up with these
        // numbers. The sums start afresh for each set.
        for (int32_t s : sets) {
            AlgorNodalSums sums;
            LoadSetRecord set{};
            // An unreadable set is treated as cleared and not skipped, so the cases after it keep
            // their numbers.
            if (!Db_Read(s, &set)) set = LoadSetRecord{};
            AlgorCollectMassLoads(&set, &sums);
            AlgorCollectNodalForces(s, &sums);
            if (!AlgorWriteLoadRecords(sums, ++c)) return;
        }
    } else {
        // A modal write has no load cases: its masses go out once, under case 0.
        AlgorNodalSums sums;
        AlgorCollectMassLoads(nullptr, &sums);
        if (!AlgorWriteLoadRecords(sums, 0)) return;
    }
    // Node 0 ends the list and is needed even when no node is loaded.
    OutFile_Printf("%5i\n", 0);
}

void Algor_WriteCaseMultipliers()
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    const auto& sets = Algor_CaseSets();
    const double w = o->weightConstant;
    auto record = [](double a, double b, double c, double d) {
        OutFile_Printf("%10s%10s%10s%10s\n", Algor_Real(a), Algor_Real(b), Algor_Real(c), Algor_Real(d));
    };
    // Without load cases there is still one record, in which only the boundary switch matters.
    if (o->analysisType != ATYPE_STATIC) {
        record(0, 0, 0, o->boundaryOn ? 1 : 0);
        return;
    }
    // One switch for three kinds of load: it cannot turn on temperature without pressure. Each
    // case gets the same value, hence the warning when there are several.
    const double d = (o->temperatureActive || o->pressureOn || o->boundaryOn) ? 1 : 0;
    // The master control record counts one case when there are no sets, so one record has to
    // follow here.
    if (sets.empty()) {
        record(0, 0, 0, d);
        return;
    }
    if (sets.size() > 1 && d != 0) Msg_Print(MSGF_WARNING, ALGOR_MSG_ALL_CASES);
    for (int32_t s : sets) {
        LoadSetRecord set{};
        if (!Db_Read(s, &set)) set = LoadSetRecord{};
        double g[3] = {0, 0, 0};
        // The element groups wrote weights that already contain the constant, so the acceleration
        // is divided by it: 9.81 with a constant of 9.81 gives a multiplier of 1.
        if (set.accelBodyLoad)
            for (int32_t k = 0; k < 3; ++k) g[k] = set.accel[k] / w;
        record(g[0], g[1], g[2], d);
    }
}

void Algor_WriteModalControl()
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    // The Sturm check field is inverted: 0 asks for the check and 1 leaves it out.
    OutFile_Printf("%5i%5i%5ld%10s%10s     %5ld%10s%5i\n", 0, o->sturmCheck ? 0 : 1,
                   static_cast<long>(o->maxIterations), Algor_Real(o->convergenceTolerance),
                   Algor_Real(o->cutoffFrequency), static_cast<long>(o->rigidBodyModes), Algor_Real(o->shiftFrequency),
                   0);
}

// Error estimate: how much the values around an element (nodal source) or a node (elemental
// source) disagree, stored as a new vector of the other entity kind.
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "results/output_cmd_common.h"
#include "results/output_compare.h"
#include "results/output_convert.h"
#include "results/output_store.h"
#include "results/post_view_internal.h"

namespace {

// Magnitudes up to this count as zero: a sum, count or absMax this small is never used as a
// divisor.
constexpr double ESTIMATE_TINY = 1e-15;

// Adds one value to the running statistics. The first value sets both extremes, because a zeroed
// struct would otherwise put a false 0 among them: 5 and 7 would give a minimum of 0.
void Take(OutValueStats* s, double v)
{
    if (s->count == 0) {
        s->minimum = s->maximum = s->sum = v;
        s->count = 1;
        return;
    }
    if (v < s->minimum) s->minimum = v;
    if (v > s->maximum) s->maximum = v;
    s->sum += v;
    s->count += 1;
}

bool ReadEstimateElement(int32_t id, ElementRecord* e) { return Post_ReadElement(id, e); }

}  // namespace

// Turns the statistics into one number; d is the larger distance of an extreme from the mean a.
// For 10, 10 and 40 with absMax 50, a is 20 and d is 20, so methods 0 to 5 give 30, 20, 150, 100,
// 60 and 40.
double Output_ErrorMeasure(int32_t method, double skipBelow, double absMax, const OutValueStats* s)
{
    // When the values cancel out, as -5 and 5 do, the mean is taken as 0 and the methods that
    // divide by it (2 and 3) give 0.
    const bool valid = std::fabs(s->count) > ESTIMATE_TINY && std::fabs(s->sum) > ESTIMATE_TINY;
    const double a = valid ? s->sum / s->count : 0.0;
    const double d = std::fmax(std::fabs(s->maximum - a), std::fabs(s->minimum - a));
    double m = 0;
    switch (method) {
    case 0: m = std::fabs(s->maximum - s->minimum); break;
    case 1: m = d; break;
    case 2: m = valid ? std::fabs((s->maximum - s->minimum) / a) * 100.0 : 0.0; break;
    case 3: m = valid ? d * 100.0 / std::fabs(a) : 0.0; break;
    case 4: m = std::fabs(absMax) > ESTIMATE_TINY ? std::fabs((s->maximum - s->minimum) / absMax) * 100.0 : 0.0; break;
    case 5: m = std::fabs(absMax) > ESTIMATE_TINY ? d * 100.0 / absMax : 0.0; break;
    default: break;
    }
    // A measure below the limit becomes 0 and is still stored; a NaN measure fails the comparison
    // and becomes 0 too.
    return m >= skipBelow ? m : 0.0;
}

// Returns the ID of the new vector, or 0 when it could not be set up.
int32_t Output_ErrorEstimate(const ErrorEstimateOptions* o)
{
    OutputVectorRecord source{};
    if (!Out_ReadVector(o->outputSet, o->outputVector, &source)) return 0;
    // The group is brought up to date before the vector is written: a group that fails leaves
    // no vector behind.
    std::vector<int32_t> elements;
    if (!Out_CollectElements(o->group, &elements)) return 0;
    // A copy, because source is still needed below for its data set and absMax.
    OutputVectorRecord est = source;
    if (!OutCmd_NewDataSet(&est)) return 0;
    std::memset(est.component, 0, sizeof est.component);
    const bool nodal = source.entityKind == OUT_KIND_NODAL;
    est.entityKind = nodal ? OUT_KIND_ELEMENTAL : OUT_KIND_NODAL;
    est.calc = 0;
    est.compLayout = 0;
    est.centroid = 1;
    char title[40];
    std::snprintf(title, sizeof title, "ERROR ESTIMATE %ld", (long)o->outputVector);
    OutCmd_SetTitle(est.title, title);
    const int32_t id = Out_FirstFreeVectorId(o->outputSet, OUT_ID_FIRST_FREE);
    if (id >= ID_MAX || !Out_WriteVector(o->outputSet, id, &est)) return 0;
    Msg_Print(MSGF_HILITE, OUTCMD_MSG_COPYING, Shell_EntityTypeName(DBT_OUTPUT_VECTOR), (long)id);
    const double absMax = source.absMax;
    if (nodal) {
        for (int32_t e : elements) {
            ElementRecord rec{};
            if (!ReadEstimateElement(e, &rec)) continue;
            OutValueStats s{};
            for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) {
                float v = 0;
                // Empty slots and nodes without a value are left out, so they do not pull the mean
                // towards 0.
                if (rec.node[k] > 0 && Out_GetValue(source.dataSet, rec.node[k], &v)) Take(&s, v);
            }
            // An element none of whose nodes holds a value is given no estimate.
            if (s.count == 0) continue;
            if (!OutCmd_PutValue(est.dataSet, e, Output_ErrorMeasure(o->method, o->skipBelow, absMax, &s))) break;
        }
    } else {
        // Elements list their nodes but not the reverse, so the statistics of all nodes build up
        // together. A node gets an entry only with its first value, so its count is never 0.
        std::map<int32_t, OutValueStats> nodes;
        for (int32_t e : elements) {
            float v = 0;
            ElementRecord rec{};
            if (!Out_GetValue(source.dataSet, e, &v) || !ReadEstimateElement(e, &rec)) continue;
            for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++)
                if (rec.node[k] > 0) Take(&nodes[rec.node[k]], v);
        }
        // The map hands out the nodes in rising ID order.
        for (const auto& [n, s] : nodes)
            if (!OutCmd_PutValue(est.dataSet, n, Output_ErrorMeasure(o->method, o->skipBelow, absMax, &s))) break;
    }
    Out_FinishVector(o->outputSet, id, true, &est);
    return id;
}

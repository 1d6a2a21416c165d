// Output conversion between nodes and elements.
#include "results/output_convert.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "results/output_store.h"

namespace {

// Builds a converted vector by walking elements and merging their values straight into a newly
// reserved data set. Both public conversions follow one sequence: check the entity kind, clear the
// scratch, reserve a data set, fill it, finish the vector record and leave through EndConversion.
// The elemental-to-nodal direction reads its running result back from the data set it is filling
// and keeps contribution counts and midside pairs in the shared s_convert, so two conversions must
// not overlap. The caller's record is replaced only after success.
constexpr int32_t MSG_CONVERTING = 10167;
constexpr int32_t STR_AVG_CONVERTED = 20566;
constexpr int32_t STR_MAX_CONVERTED = 21186;
constexpr int32_t STR_MIN_CONVERTED = 22458;
constexpr int32_t ENTITY_KIND_NODAL = 7;
constexpr int32_t ENTITY_KIND_ELEMENTAL = 8;
constexpr int32_t CONV_TITLE_CHARS = 25;
// The title is cut by writing a NUL at this index, so the record field must hold the characters
// and the terminator.
static_assert(CONV_TITLE_CHARS < static_cast<int32_t>(sizeof(OutputVectorRecord::title)));
// Start value for the smallest-magnitude search; a nodal value of lower magnitude replaces it.
constexpr double NO_MINIMUM = 9.99e30;

// Scratch of one conversion: contributions per node and the end nodes of each midside node.
struct ConvertState {
    // Weight of the value already stored at a node, needed to extend a running average; the
    // largest and smallest modes leave it at 1.
    std::unordered_map<int32_t, int32_t> counts;
    // Keyed by midside node, so a node shared by several elements is averaged once, from the pair
    // stored last.
    std::map<int32_t, std::pair<int32_t, int32_t>> pairs;
};
ConvertState s_convert;

void ClearScratch()
{
    s_convert.counts.clear();
    s_convert.pairs.clear();
}

// Midside slot k of a quadratic topology: its two end slots; false for any other slot.
struct MidsideRow {
    int32_t slot, a, b;
};
// Each row reads midside slot, then its two ends: {4, 0, 1} puts slot 4 between corners 0 and 1.
// Triangles leave slot 3 out, so midside numbering starts at 4 as for quadrilaterals.
const MidsideRow kTria6[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}};
const MidsideRow kQuad8[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
// The fourth corner sits in slot 4, not 3, which is why the rows for slots 12 to 14 end there.
const MidsideRow kTetra10[] = {{8, 0, 1}, {9, 1, 2}, {10, 2, 0}, {12, 0, 4}, {13, 1, 4}, {14, 2, 4}};
const MidsideRow kWedge15[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 0}, {12, 0, 4}, {13, 1, 5},
                               {14, 2, 6}, {16, 4, 5}, {17, 5, 6}, {18, 6, 4}};
const MidsideRow kBrick20[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                               {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};

// The row count is deduced from the array, so a table can grow without a separate length to
// maintain. On a miss a and b are left untouched.
template <size_t N> bool FindRow(const MidsideRow (&rows)[N], int32_t slot, int32_t* a, int32_t* b)
{
    for (const MidsideRow& r : rows)
        if (r.slot == slot) {
            *a = r.a;
            *b = r.b;
            return true;
        }
    return false;
}

// Topologies without a table fall to the default and register no pairs, so their nodes keep the
// directly combined values.
bool MidsideEnds(int32_t topology, int32_t slot, int32_t* a, int32_t* b)
{
    switch (topology) {
    case TOPO_TRIA6: return FindRow(kTria6, slot, a, b);
    case TOPO_QUAD8: return FindRow(kQuad8, slot, a, b);
    case TOPO_TETRA10: return FindRow(kTetra10, slot, a, b);
    case TOPO_WEDGE15: return FindRow(kWedge15, slot, a, b);
    case TOPO_BRICK20: return FindRow(kBrick20, slot, a, b);
    default: return false;
    }
}

enum class Combine { Average, Largest, Smallest };

// A method outside the maximum and minimum codes counts as an average; as UsesCorners rejects
// unknown codes, such a code acts like OUT_CONVERT_AVERAGE_SKIP_CORNER.
Combine CombineOf(int32_t method)
{
    switch (method) {
    case OUT_CONVERT_MAXIMUM:
    case OUT_CONVERT_MAX_SKIP_CORNER: return Combine::Largest;
    case OUT_CONVERT_MINIMUM:
    case OUT_CONVERT_MIN_SKIP_CORNER: return Combine::Smallest;
    default: return Combine::Average;
    }
}

bool UsesCorners(int32_t method)
{
    return method == OUT_CONVERT_AVERAGE || method == OUT_CONVERT_MAXIMUM || method == OUT_CONVERT_MINIMUM;
}

bool PutConvertedValue(int32_t dataSet, int32_t id, double value) { return Out_PutValueRange(1, id, dataSet, &value); }

// The elements visited: all in ascending ID, or the element members of an evaluated group.
bool CollectElements(int32_t groupId, std::vector<int32_t>* ids)
{
    if (groupId == 0) {
        for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
             id >= ID_MIN && id <= ID_MAX; id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1))
            ids->push_back(id);
        return true;
    }
    // The group is evaluated before it is read, so the list number taken from the record reflects
    // its current rules.
    uint8_t evaluated = 0;
    GroupRecord group;
    if (!Grp_Evaluate(groupId, 0, &evaluated) || !Grp_Read(groupId, &group)) return false;
    const int32_t list = group.listSet[GCAT_ELEMENT];
    // A group without an element list is a success with no elements, which leads to a conversion
    // without values and not to an error.
    if (list == 0) return true;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); id >= ID_MIN && id <= ID_MAX;
         id = IdList_Next(DBT_GROUP_LIST, list, id))
        ids->push_back(id);
    return true;
}

int32_t FirstFreeVectorId(int32_t setId) { return Out_FirstFreeVectorId(setId, OUT_ID_FIRST_FREE); }

void PrintConverting(int32_t fromType, int32_t toType)
{
    Msg_Print(MSGF_WARNING, MSG_CONVERTING, Shell_EntityTypeName(fromType), Shell_EntityTypeName(toType));
}

// The new vector in the caller's record, finished and, with store, written with its title.
bool FinishConversion(bool store, int32_t setId, int32_t vectorId, int32_t newId, int32_t dataSet, int32_t entityKind,
                      int32_t method, OutputVectorRecord* record)
{
    // The record arrives as a copy of the source, so fields not set here carry over to the new
    // vector.
    record->dataSet = dataSet;
    // The component links name vectors that belong to the source, for example its corner data, and
    // do not describe the converted values.
    std::memset(record->component, 0, sizeof record->component);
    record->compLayout = 0;
    record->centroid = 1;
    record->entityKind = entityKind;
    if (store) {
        const Combine c = CombineOf(method);
        const int32_t strId =
            c == Combine::Average ? STR_AVG_CONVERTED : (c == Combine::Largest ? STR_MAX_CONVERTED : STR_MIN_CONVERTED);
        char format[160] = "";
        char title[160] = "";
        Msg_LoadString(strId, format, sizeof format);
        std::snprintf(title, sizeof title, format, static_cast<long>(vectorId));
        // A 30-character text keeps its first 25 characters; for a shorter one the earlier
        // terminator still ends the string.
        title[CONV_TITLE_CHARS] = '\0';
        // The whole field is cleared first, so no tail of the source title remains behind a
        // shorter new one.
        std::memset(record->title, 0, sizeof record->title);
        std::memcpy(record->title, title, std::strlen(title));  // at most 25 characters, NUL after
    }
    return Out_FinishVector(setId, newId, store, record);
}

// Ends a conversion: scratch cleared always; on failure the values written so far are removed
// so that no data set without a vector is left in the model.
bool EndConversion(bool ok, int32_t dataSet)
{
    ClearScratch();
    // Data set 0 means none was obtained, so there is nothing to remove.
    if (!ok && dataSet != 0) Db_DeleteSet(DBT_OUTPUT_DATA, dataSet);
    return ok;
}

bool ElementalToNodal(int32_t setId, int32_t groupId, const OutputVectorRecord& source, int32_t method, int32_t dataSet)
{
    // Corner data: component slot k names the vector holding corner k of every element.
    int32_t cornerSet[ELEM_NODE_SLOTS] = {};
    // With a skip-corner method the array stays zero, and each node then receives the element's
    // centre value.
    if (UsesCorners(method))
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++)
            if (source.component[k] != 0) cornerSet[k] = Out_GetVectorDataSet(setId, source.component[k]);

    std::vector<int32_t> elements;
    if (!CollectElements(groupId, &elements)) return false;
    const Combine combine = CombineOf(method);
    for (int32_t id : elements) {
        ElementRecord element;
        float v = 0.0f;
        // An element without a source value contributes nothing, so a node touched only by such
        // elements gets no converted value.
        if (!Db_Read(id, &element) || !Out_GetValue(source.dataSet, id, &v)) continue;
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) {
            const int32_t node = element.node[k];
            if (node <= 0) continue;
            int32_t a = 0, b = 0;
            // The pair is only recorded here, because the end nodes may still receive
            // contributions from later elements. A midside node whose end slot is empty makes the
            // store fail and ends the conversion.
            if (MidsideEnds(element.topology, k, &a, &b) &&
                !Out_StoreConversionPair(node, element.node[a], element.node[b]))
                return false;
            float corner = 0.0f;
            // The corner value is chosen per element and slot; where the corner vector has no
            // entry for this element, the centre value stands in.
            const double contribution =
                cornerSet[k] != 0 && Out_GetValue(cornerSet[k], id, &corner) ? corner : static_cast<double>(v);
            float current = 0.0f;
            double value = contribution;
            // A value already present in the new data set marks the node as reached before; the
            // first contribution is stored unchanged with a count of 1.
            if (Out_GetValue(dataSet, node, &current)) {
                int32_t& count = s_convert.counts[node];
                if (combine == Combine::Average) {
                    // Running mean: contributions 10, 20 and 60 give 10, then (1 * 10 + 20) / 2 =
                    // 15, then (2 * 15 + 60) / 3 = 30.
                    value = (count * static_cast<double>(current) + contribution) / (count + 1);
                    count++;
                } else if (combine == Combine::Largest) {
                    // Magnitudes are compared but the signed value is kept, so -50 replaces 30. On
                    // a tie the earlier value stays.
                    value = std::fabs(contribution) > std::fabs(current) ? contribution : current;
                } else {
                    value = std::fabs(contribution) < std::fabs(current) ? contribution : current;
                }
            } else {
                s_convert.counts[node] = 1;
            }
            if (!PutConvertedValue(dataSet, node, value)) return false;
        }
    }
    // Runs after all elements, when the end nodes hold their final values. The mean of the ends
    // replaces what the midside node gathered itself: ends of 10 and 20 give 15. If either end has
    // no value, the gathered one stays.
    for (const auto& [midside, ends] : s_convert.pairs) {
        float a = 0.0f, b = 0.0f;
        if (!Out_GetValue(dataSet, ends.first, &a) || !Out_GetValue(dataSet, ends.second, &b)) continue;
        if (!PutConvertedValue(dataSet, midside, (static_cast<double>(a) + b) / 2.0)) return false;
    }
    return true;
}

// Combines the values at each element's nodes into one element value. Corner vectors play no part
// here, so a skip-corner method gives the same result as its plain form.
bool NodalToElemental(int32_t groupId, const OutputVectorRecord& source, int32_t method, int32_t dataSet)
{
    std::vector<int32_t> elements;
    if (!CollectElements(groupId, &elements)) return false;
    const Combine combine = CombineOf(method);
    for (int32_t id : elements) {
        ElementRecord element;
        if (!Db_Read(id, &element)) continue;
        double current = combine == Combine::Smallest ? NO_MINIMUM : 0.0;
        // Counts values for the average but is held at 1 for largest and smallest, so the final
        // division leaves those unchanged.
        int32_t n = 0;
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) {
            float u = 0.0f;
            // Nodes without a value are left out of the divisor too: 10, 20 and 30 on a four-node
            // element whose last node has none give 60 / 3 = 20.
            if (element.node[k] <= 0 || !Out_GetValue(source.dataSet, element.node[k], &u)) continue;
            if (combine == Combine::Average) {
                current += u;
                n++;
            } else if (combine == Combine::Largest) {
                // The n == 0 test accepts the first value whatever its magnitude.
                if (n == 0 || std::fabs(u) > std::fabs(current)) current = u;
                n = 1;
            } else {
                if (std::fabs(u) < std::fabs(current)) current = u;
                n = 1;
            }
        }
        // An element with no nodal value gets no entry, which also keeps the division away from
        // zero.
        if (n > 0 && !PutConvertedValue(dataSet, id, current / n)) return false;
    }
    return true;
}

}  // namespace

void Out_ConvertReset() { ClearScratch(); }

// Fills the shared scratch that ElementalToNodal reads in its last step; clearing that scratch
// discards the pair.
bool Out_StoreConversionPair(int32_t midsideNode, int32_t endA, int32_t endB)
{
    if (midsideNode <= 0 || endA <= 0 || endB <= 0) return false;
    s_convert.pairs[midsideNode] = {endA, endB};
    return true;
}

bool Out_CollectElements(int32_t groupId, std::vector<int32_t>* ids) { return CollectElements(groupId, ids); }

bool Out_ConvertElementalToNodal(bool store, int32_t setId, int32_t vectorId, int32_t groupId,
                                 OutputVectorRecord* record, int32_t method)
{
    // Tested before anything is touched, so a record of the wrong kind leaves the scratch and the
    // model unchanged.
    if (record->entityKind != ENTITY_KIND_ELEMENTAL) return false;
    PrintConverting(DBT_ELEMENT, DBT_NODE);
    ClearScratch();
    const int32_t dataSet = Out_NextDataSet();
    if (dataSet == 0) return EndConversion(false, 0);
    const int32_t newId = FirstFreeVectorId(setId);
    bool ok = ElementalToNodal(setId, groupId, *record, method, dataSet);
    if (ok) {
        // Finishing works on a copy, so after a failure the caller's record still describes the
        // source vector.
        OutputVectorRecord result = *record;
        ok = FinishConversion(store, setId, vectorId, newId, dataSet, ENTITY_KIND_NODAL, method, &result);
        if (ok) *record = result;
    }
    return EndConversion(ok, dataSet);
}

bool Out_ConvertNodalToElemental(bool store, int32_t setId, int32_t vectorId, int32_t groupId,
                                 OutputVectorRecord* record, int32_t method)
{
    // Mirror of the elemental direction: the source must be nodal, and the same copy and clean-up
    // rules apply.
    if (record->entityKind != ENTITY_KIND_NODAL) return false;
    PrintConverting(DBT_NODE, DBT_ELEMENT);
    ClearScratch();
    const int32_t dataSet = Out_NextDataSet();
    if (dataSet == 0) return EndConversion(false, 0);
    const int32_t newId = FirstFreeVectorId(setId);
    bool ok = NodalToElemental(groupId, *record, method, dataSet);
    if (ok) {
        OutputVectorRecord result = *record;
        ok = FinishConversion(store, setId, vectorId, newId, dataSet, ENTITY_KIND_ELEMENTAL, method, &result);
        if (ok) *record = result;
    }
    // Both outcomes leave through here, so the scratch is empty afterwards and a failed run drops
    // its data set.
    return EndConversion(ok, dataSet);
}

// Helpers shared by the display-table builders of a results view: the elements a view visits,
// record access to nodes, elements and the view's tables, and range tracking of a vector copy.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/element_record.h"
#include "core/records/output_record.h"

constexpr double POST_RANGE_UNSET = 9.99e30;

// Nodes of the group's member elements and the group's own nodes, ascending, each once.
void Post_GroupNodes(const struct GroupRecord* group, std::vector<int32_t>* ids);
bool Post_ReadElement(int32_t id, ElementRecord* element);
bool Post_ReadNodePosition(int32_t id, double p[3]);
bool Post_ReadTable(int32_t type, int32_t set, int32_t id, void* record, int32_t size);
bool Post_WriteTable(int32_t type, int32_t set, int32_t id, const void* record, int32_t size);
// Records of one display table held back and written a run at a time (Db_WriteSorted): the same
// records as one Post_WriteTable each in the order added, with each page visited once per run. An
// ID not above the last one held sends the held run out first. Add and Flush are false once a
// write failed (what was written before stays); Flush must end every run.
struct PostTableRun {
    int32_t type, set, size;
    std::vector<int32_t> ids;
    std::vector<uint8_t> bytes;
    bool failed = false;
    PostTableRun(int32_t t, int32_t s, int32_t n) : type(t), set(s), size(n) {}
    bool Add(int32_t id, const void* record);
    bool Flush();
};
// Elements of planar (11-24, 32) and solid (25, 26) types.
bool Post_IsPlanarType(int32_t elemType);
bool Post_IsCornerType(int32_t elemType);
// The data set of vector vectorId in the set, 0 when it does not exist.
int32_t Post_DataSetOf(int32_t setId, int32_t vectorId);

// Maximum and minimum with their IDs, started unset.
struct PostRange {
    double maximum = -POST_RANGE_UNSET, minimum = POST_RANGE_UNSET;
    int32_t maxId = 0, minId = 0;
    void Add(double v, int32_t id)
    {
        if (v > maximum) maximum = v, maxId = id;
        if (v < minimum) minimum = v, minId = id;
    }
    bool Found() const { return maximum >= minimum; }
    // Into a vector copy: maximum, minimum, their IDs and the absolute maximum.
    void Store(OutputVectorRecord* r) const;
};

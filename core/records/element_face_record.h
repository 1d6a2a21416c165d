// Face records of planar elements sorted into closed shells (DBT_ELEMENT_FACE, 91): one per
// element, keyed by element ID, with its plane, corners, neighbours across its edges and whether
// its normal points out of its shell.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_ELEMENT_FACE = 91;

struct ElementFaceRecord {
    static constexpr int32_t DB_TYPE = DBT_ELEMENT_FACE;
    double normal[3];      // 0: unit normal of the element as it is after the sorting (reversed or not)
    double centroid[3];    // 24
    int32_t corner[4];     // 48: slots 0 to 3 as read before any reversal; the fourth is 0 for a triangle
    int32_t neighbour[4];  // 64: element across each local edge, negated when it runs the shared
                           //     edge the same way (inconsistent orientation); 0 when none
    uint8_t outward;       // 80: 1 when the element now points out of its shell
    uint8_t unused81[7];   // 81
};

static_assert(sizeof(ElementFaceRecord) == 88);
static_assert(offsetof(ElementFaceRecord, normal) == 0);
static_assert(offsetof(ElementFaceRecord, centroid) == 24);
static_assert(offsetof(ElementFaceRecord, corner) == 48);
static_assert(offsetof(ElementFaceRecord, neighbour) == 64);
static_assert(offsetof(ElementFaceRecord, outward) == 80);

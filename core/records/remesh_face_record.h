// AutoRemesh face table (type 98, 240 bytes): one record per triangle of a shell being regrouped
// into nearly flat regions, keyed by the element ID, saved with the model.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_REMESH_FACE = 98;
constexpr int32_t REMESH_EDGE_NONE = 0, REMESH_EDGE_FLAT = 1, REMESH_EDGE_FOLD_IN = 2, REMESH_EDGE_FOLD_OUT = 3;

struct RemeshFaceRecord {
    static constexpr int32_t DB_TYPE = DBT_REMESH_FACE;
    int32_t element;         // 0
    int32_t corner[3];       // 4
    int32_t neighbour[3];    // 16: the face across edge k (corner k to k + 1), 0 none
    double edgeAngle[3];     // 32: degrees between the two faces' normals, 0 for a flat edge
    int32_t edgeKind[3];     // 56: REMESH_EDGE_*
    uint8_t pad68[4];        // 68
    double length[3];        // 72
    double angle[3];         // 96: corner angles, degrees
    double largestAngle;     // 120
    double smallestAngle;    // 128
    double shortest;         // 136
    int32_t smallestCorner;  // 144
    int32_t largestCorner;   // 148
    int32_t shortestEdge;    // 152
    int32_t longestEdge;     // 156
    int32_t otherEdge;       // 160
    uint8_t pad164[4];       // 164
    double ratio;            // 168: longest / shortest
    double centre[3];        // 176
    double normal[3];        // 200
    double perimeter;        // 224
    int32_t region;          // 232
    uint8_t pad236[4];       // 236
};
static_assert(sizeof(RemeshFaceRecord) == 240);
static_assert(offsetof(RemeshFaceRecord, neighbour) == 16);
static_assert(offsetof(RemeshFaceRecord, edgeAngle) == 32);
static_assert(offsetof(RemeshFaceRecord, edgeKind) == 56);
static_assert(offsetof(RemeshFaceRecord, length) == 72);
static_assert(offsetof(RemeshFaceRecord, angle) == 96);
static_assert(offsetof(RemeshFaceRecord, largestAngle) == 120);
static_assert(offsetof(RemeshFaceRecord, smallestAngle) == 128);
static_assert(offsetof(RemeshFaceRecord, shortest) == 136);
static_assert(offsetof(RemeshFaceRecord, smallestCorner) == 144);
static_assert(offsetof(RemeshFaceRecord, otherEdge) == 160);
static_assert(offsetof(RemeshFaceRecord, ratio) == 168);
static_assert(offsetof(RemeshFaceRecord, centre) == 176);
static_assert(offsetof(RemeshFaceRecord, normal) == 200);
static_assert(offsetof(RemeshFaceRecord, perimeter) == 224);
static_assert(offsetof(RemeshFaceRecord, region) == 232);

// Freebody display of a results view: applied, reaction, multipoint reaction and element loads of
// the output set summed per node of a freebody group (the view's node table), their arrows with
// value labels, and the total load on the group's interface reduced to one force and moment.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Freebody flags (view freebody_flags) and options (freebody_options).
enum : int32_t {
    POST_FB_SHOW = 0,
    POST_FB_APPLIED = 1,
    POST_FB_REACTION = 2,
    POST_FB_MPC_REACTION = 3,
    POST_FB_INTERNAL = 4,
    POST_FB_EXTERNAL = 5,
    POST_FB_TOTAL = 6,
};
enum : int32_t {
    POST_FBO_FORCES = 0,
    POST_FBO_MOMENTS = 1,
    POST_FBO_ALL_INTERNAL = 2,
    POST_FBO_SUMMATION = 3,
    POST_FBO_MIN_MAGNITUDE = 4,
    POST_FBO_COMPONENTS = 5,
    POST_FBO_X = 6,
    POST_FBO_Y = 7,
    POST_FBO_Z = 8,
    POST_FBO_SCALE = 9,
    POST_FBO_INTERFACE = 10,
    POST_FBO_ENTITY_COLORS = 11,
};

// The six output vector IDs (force X, Y, Z, moment X, Y, Z) of a nodal load kind (POST_FB_APPLIED,
// _REACTION, _MPC_REACTION, _TOTAL) in an output set; false for other kinds.
bool Post_FreebodyKindVectors(int32_t setId, int32_t kind, int32_t ids[6]);
bool Post_BuildVectorDisplayData(ViewDrawState* ds);
double Post_FreebodyArrowLength(const ViewDrawState* ds, double magnitude, double factor);
// points: model positions of the element's node slots; with slotCount 1 the eight slots of
// slotMap are visited, else the twenty node slots.
void Post_DrawVectorArrows(ViewDrawState* ds, int32_t elementId, const int32_t* nodes, const double (*points)[3],
                           const int32_t* slotMap, int32_t slotCount);
void Post_DrawNodeMarks(ViewDrawState* ds, bool sumOnly);
void Post_AccumulateFreebodyLoad(ViewDrawState* ds, bool moment, double px, double py, double pz, double vx, double vy,
                                 double vz);

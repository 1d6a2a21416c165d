// Cut division for a plane that is a face's pole development: there lengths on the face are the
// plane's times a factor that varies over the plane, so a cut is divided by its length on the face
// and the face sizes at its ends, not by its plane length and the plane sizes.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/boundary_point_record.h"

struct BoundaryRecord;

constexpr int32_t BMESH_DEVELOPED_SAMPLES = 48;

// A cut measured on the face: its samples' plane fractions and face lengths from its start, its
// face length and the face length of each end's plane size.
struct DevelopedCut {
    double t[BMESH_DEVELOPED_SAMPLES + 1];
    double along[BMESH_DEVELOPED_SAMPLES + 1];
    double face, sizeA, sizeB;
};

// Whether the current run meshes in a pole development of a face.
bool BMesh_CutsDeveloped(const BoundaryRecord* boundary);
// The cut a-b measured on the face; false when a sample has no face point or a length is 0.
bool BMesh_MeasureDevelopedCut(const BoundaryRecord* boundary, const BoundaryPointRecord* a,
                               const BoundaryPointRecord* b, DevelopedCut* cut);
// Fractions of the cut's face length to fractions of its plane length.
void BMesh_DevelopedFractionsToPlane(const DevelopedCut* cut, std::vector<double>* fractions);
// The face sizes at the ends of the cut a-b: each end's plane size measured along the cut on the
// face, a boundary point's over its whole plane step, a cut's point at the face's factor where it
// lies (0 where the face gives none).
void BMesh_DevelopedEndSizes(const BoundaryRecord* boundary, const BoundaryPointRecord* a,
                             const BoundaryPointRecord* b, double* faceA, double* faceB);
// The plane size at fraction f of the cut a-b (plane sizes at its ends) whose length on the face
// is graded from the face size faceA at a to faceB at b (BMesh_DevelopedEndSizes); the plane's
// graded size when the face gives none.
double BMesh_DevelopedPointSize(const BoundaryRecord* boundary, const BoundaryPointRecord* a,
                                const BoundaryPointRecord* b, double faceA, double faceB, double f);

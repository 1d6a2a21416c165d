// Automatic mesh sizing: chooses the element count of every curve that bounds a set of surfaces
// before they are meshed. Runs a uniform initial sizing and then the optional stages (growth
// fields, curvature refinement, vertex grading, mapped balancing) in a fixed order; each stage
// reads the counts the earlier ones left in the curve records. Owns the options of the run.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct CurveRecord;

struct AutoSizeOptions {
    double elementSize;
    double maxFeatureSize;
    double maxAngle;             // degrees per element on curved solid edges, 0 off
    int32_t minElements;         // 0 no minimum
    int32_t maxFeatureElements;  // 0 stage off
    uint8_t replaceAll;
    uint8_t mappedRefinement;
    uint8_t refineSurfaceMesh;
    uint8_t adjacentMatching;
    uint8_t hexMeshing;
    uint8_t adjustColours;
    uint8_t removeSlaving;
    uint8_t growthOn;
    uint8_t refinementOn;
    uint8_t surfaceRefinementOn;
    double growthFactor;
    double refinementRatio;
    uint8_t vertexRatioOn;
    double vertexRatio;
};

// The options of the run in progress (null outside a run); the dialog reads and fills it.
AutoSizeOptions* Mesh_AutoSizeOptions();

// Sizes the curves of the surfaces in bit-set list surfaceSet. 0 when the user cancels, else 1.
// Silent runs ask nothing and use the defaults (the solid meshing drivers call it this way).
uint8_t Mesh_ComputeSolidSizes(HWND parent, int32_t surfaceSet, uint8_t forSurfaces, uint8_t multiSolid,
                               uint8_t silent);

// The dialog step of a run that is not silent (dialog 405 for surfaces, 333 for solids, asked
// through the mesh hooks): true on OK with the options edited. Tests replace it through this hook
// (null restores the dialog).
using MeshAutoSizeDialogHook = bool (*)(HWND parent, bool forSurfaces, AutoSizeOptions* options);
void Mesh_SetAutoSizeDialogHook(MeshAutoSizeDialogHook hook);

// Count after the angle check of a curved solid edge; other curves keep n.
int32_t Mesh_RefineCurveByAngle(const CurveRecord* curve, double maxAngle, int32_t n);

// Stages.
void Mesh_SetSurfaceGrowth(int32_t surfaceSet, double growthFactor, double refinementRatio);
void Mesh_RefineCurvesByCurvature(int32_t curveSet, double elementSize, double ratio);
// Half the tangent of half the angle the chord anchor-other subtends on the circle about centre;
// a chord longer than the diameter gives 9.99e30 (it fails any ratio test).
double Mesh_ChordRatio(const double anchor[3], const double other[3], const double centre[3]);
// Elements an arc of the given angle needs so that no element exceeds the ratio, from n up.
int32_t Mesh_ArcCountForRatio(double angleDegrees, int32_t n, double ratio);
// Lowers the total count of every loop of a solid face whose perimeter over pi is below the
// feature size to maxElements (curves of one element stay).
void Mesh_LimitSmallFeatures(int32_t surfaceSet, int32_t maxElements, double maxFeatureSize);
void Mesh_BalanceMappedSurfaces(int32_t surfaceSet, double elementSize);
// Gives each straight curve of a curved face in surfaceSet elements at most a fixed ratio longer
// than those of a curve it meets in the face's loop that the angle check made finer than the
// element size (minElements the least count by size).
void Mesh_MatchLinesOnCurvedFaces(int32_t surfaceSet, double elementSize, int32_t minElements);
// Gives the curve n elements, spreading added elements over its custom intervals when it has them.
void Mesh_SetCurveCount(int32_t curveId, int32_t n);

// Vertex grading.
void Mesh_GradeAtVertices(int32_t curveSet, double elementSize, double ratio);
void Mesh_GradedCounts(double length, double* g0, double* g1, double elementSize, double* r, int32_t* c0, int32_t* c1);
double Mesh_SolveGrowthRatio(double length, double elementSize, double g0, double g1, int32_t c0, int32_t c1,
                             double q0);
bool Mesh_WriteGradedCurveMesh(int32_t curveId, double elementSize, double r, double hS, double hE, int32_t nS,
                               int32_t nE);

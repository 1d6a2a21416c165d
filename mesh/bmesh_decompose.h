// Decomposition meshing of one boundary loop: a loop with as many points as the element has
// corners becomes an element; a larger loop is split by its best straight cut, whose new points
// become nodes (a flat face's four-point loop whose diagonals both leave a poor triangle may
// close round a node at its centre). The loop stack grows by one loop per cut and shrinks by
// one per element.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/boundary_point_record.h"

struct BoundaryRecord;

// One step on the current loop (*loop): an element, or a cut that makes loop *loop + 1 current.
bool BMesh_DecomposeStep(const BoundaryRecord* boundary, int32_t* loop);
// The score of the cut from position c to d of the loop first..last; 0 for a cut that is refused or
// no better than best.
double BMesh_ScoreCut(const BoundaryRecord* boundary, int32_t loop, int32_t first, int32_t last, int32_t c, int32_t d,
                      double best, double relax);
// Number of segments along the cut A-B (and, unless countOnly, their fractions 0..1 in fractions).
void BMesh_CutPoints(const BoundaryRecord* boundary, const BoundaryPointRecord* a, const BoundaryPointRecord* b,
                     double* length, std::vector<double>* fractions, int32_t* count, int32_t o1, int32_t o2,
                     bool measure, bool countOnly);
bool BMesh_MakeCut(const BoundaryRecord* boundary, int32_t* loop, int32_t first, int32_t last, int32_t c, int32_t d);
bool BMesh_AddCutPoints(const BoundaryRecord* boundary, int32_t loop, int32_t* position, const BoundaryPointRecord* a,
                        const BoundaryPointRecord* b, bool includeA, bool includeB, uint8_t boundaryFlag,
                        int32_t segments, std::vector<double>* fractions, int32_t source, uint8_t group);
// The lowest free node (DBT_NODE) or element ID. A run adds entities without freeing any below the
// last one found, so each search starts there instead of at the first ID; whoever frees a node or
// element during a run restarts the searches.
int32_t BMesh_NextFreeId(int32_t type);
void BMesh_RestartFreeIds();
bool BMesh_AddPoint(const BoundaryRecord* boundary, int32_t loop, int32_t* position, double x, double y, float size,
                    uint8_t boundaryFlag, int32_t source, uint8_t group);

void BMesh_SideCounts(int32_t first, int32_t last, int32_t c, int32_t d, int32_t* o1, int32_t* o2);
bool BMesh_Collinear3(int32_t loop, int32_t p1, int32_t p2, int32_t p3, double tolerance);
double BMesh_AngleApprox(double x);
// Candidate cuts of a loop of n points: spans n/2 down to 2, each start 1..n once.
struct BMeshCutSearch {
    int32_t n, span, start;
};
void BMesh_CutStartSearch(BMeshCutSearch* search, int32_t n);
bool BMesh_CutNextCandidate(BMeshCutSearch* search, int32_t* c, int32_t* d);
double BMesh_PlaneToModelRatio(const BoundaryRecord* boundary, const BoundaryPointRecord* a,
                               const BoundaryPointRecord* b, double length);
void BMesh_RefineCutForCurvature(const BoundaryPointRecord* a, const BoundaryPointRecord* b, double tolerance,
                                 int32_t* count, std::vector<double>* fractions);

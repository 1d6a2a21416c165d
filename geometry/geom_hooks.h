// The services of the folders above geometry that its constructions call: the deletion of
// entities (editing/delete), the merge of coincident points and curves (editing/merge), and the
// plane fitted to a point list and the mesh points of curves (mesh). Each of those folders
// installs its entries from its own code; an entry not installed does nothing and answers false.
#pragma once
#include <cstdint>

struct GeomDeleteHooks {
    // Deletes the entity of the type (no question, no report); the number deleted.
    int32_t (*deleteEntity)(int32_t type, int32_t id);
    // Deletes a curve, then each of its points that no other entity uses.
    void (*deleteCurveWithPoints)(int32_t curveId);
};
struct GeomMergeHooks {
    // Merges the coincident points among the points of bit-set list pointSet at the model's merge
    // tolerance (no groups, no listing).
    bool (*mergeCoincidentPoints)(int32_t pointSet);
    // Merges the coincident curves among the curves of bit-set list curveSet, silently.
    void (*mergeCoincidentCurves)(int32_t curveSet);
};
struct GeomMeshHooks {
    // The unit normal of the plane through the points of point-list set pointListSet; false when
    // they span no plane.
    bool (*fitPlane)(int32_t pointListSet, double normal[3]);
    // Splits the curve's mesh sizes at parameter t with one element in the new interval.
    bool (*addCurveMeshPoint)(int32_t curveId, double t);
};

// Each installs the entries that are not null, keeping the others.
void Geom_InstallDeleteHooks(const GeomDeleteHooks& hooks);
void Geom_InstallMergeHooks(const GeomMergeHooks& hooks);
void Geom_InstallMeshHooks(const GeomMeshHooks& hooks);

int32_t Geom_DeleteEntity(int32_t type, int32_t id);
void Geom_DeleteCurveWithPoints(int32_t curveId);
bool Geom_MergeCoincidentPoints(int32_t pointSet);
void Geom_MergeCoincidentCurves(int32_t curveSet);
bool Geom_FitPlane(int32_t pointListSet, double normal[3]);
bool Geom_AddCurveMeshPoint(int32_t curveId, double t);

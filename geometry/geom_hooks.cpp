// The services of editing and mesh that geometry calls, forwarded to the entries installed.
#include "geometry/geom_hooks.h"

namespace {

struct GeomHooks {
    GeomDeleteHooks del;
    GeomMergeHooks merge;
    GeomMeshHooks mesh;
};
GeomHooks s_geomHooks{};

}  // namespace

void Geom_InstallDeleteHooks(const GeomDeleteHooks& hooks)
{
    if (hooks.deleteEntity) s_geomHooks.del.deleteEntity = hooks.deleteEntity;
    if (hooks.deleteCurveWithPoints) s_geomHooks.del.deleteCurveWithPoints = hooks.deleteCurveWithPoints;
}

void Geom_InstallMergeHooks(const GeomMergeHooks& hooks)
{
    if (hooks.mergeCoincidentPoints) s_geomHooks.merge.mergeCoincidentPoints = hooks.mergeCoincidentPoints;
    if (hooks.mergeCoincidentCurves) s_geomHooks.merge.mergeCoincidentCurves = hooks.mergeCoincidentCurves;
}

void Geom_InstallMeshHooks(const GeomMeshHooks& hooks)
{
    if (hooks.fitPlane) s_geomHooks.mesh.fitPlane = hooks.fitPlane;
    if (hooks.addCurveMeshPoint) s_geomHooks.mesh.addCurveMeshPoint = hooks.addCurveMeshPoint;
}

int32_t Geom_DeleteEntity(int32_t type, int32_t id)
{
    return s_geomHooks.del.deleteEntity ? s_geomHooks.del.deleteEntity(type, id) : 0;
}

void Geom_DeleteCurveWithPoints(int32_t curveId)
{
    if (s_geomHooks.del.deleteCurveWithPoints) s_geomHooks.del.deleteCurveWithPoints(curveId);
}

bool Geom_MergeCoincidentPoints(int32_t pointSet)
{
    return s_geomHooks.merge.mergeCoincidentPoints && s_geomHooks.merge.mergeCoincidentPoints(pointSet);
}

void Geom_MergeCoincidentCurves(int32_t curveSet)
{
    if (s_geomHooks.merge.mergeCoincidentCurves) s_geomHooks.merge.mergeCoincidentCurves(curveSet);
}

bool Geom_FitPlane(int32_t pointListSet, double normal[3])
{
    return s_geomHooks.mesh.fitPlane && s_geomHooks.mesh.fitPlane(pointListSet, normal);
}

bool Geom_AddCurveMeshPoint(int32_t curveId, double t)
{
    return s_geomHooks.mesh.addCurveMeshPoint && s_geomHooks.mesh.addCurveMeshPoint(curveId, t);
}

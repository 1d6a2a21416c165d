// Curve copies onto copied points: the curve worker of the copy commands and the collection of the
// points a curve uses (its five point slots and the control points of its B-spline record).
#pragma once
#include <cstdint>

bool Copy_AddCurvePoints(int32_t curveId, int32_t pointList);
// Curves of the list onto the points mapped by pointMapSet (unmapped points stay); curveMapSet 0
// keeps no curve map. False at the first failed store or write.
bool Copy_CopyCurves(int32_t list, int32_t pointMapSet, bool useCurrent, int32_t curveMapSet);

// Surfaces onto the curves mapped by curveMapSet (a boundary surface maps its boundary record's
// curves), volumes onto the surfaces mapped by surfaceMapSet; 0 keeps no map of the copies.
bool Copy_CopySurfaces(int32_t list, int32_t curveMapSet, bool useCurrent, int32_t surfaceMapSet);
bool Copy_CopyVolumes(int32_t list, int32_t surfaceMapSet, bool useCurrent, int32_t volumeMapSet);
// Adds the curves of the listed surfaces (boundary curves included) and the surfaces of volumes.
bool Copy_AddSurfaceCurves(int32_t surfaceList, int32_t curveList);
bool Copy_AddVolumeSurfaces(int32_t volumeList, int32_t surfaceList);

// Radial copies of arcs and circles (type 71 records in arcSet keyed by a point of the arc: the
// centre point's ID as a double, then the point's offset from the centre). Record: for curves
// (kind DBT_CURVE) every non-centre point of each arc or circle; for surfaces or volumes (other
// kinds) an arc centred away from the copy centre is refused with the error box 10852. Restore:
// after the points were copied with pointMapSet, copies of arc points follow their moved centre.
bool Copy_RecordArcOffsets(int32_t kind, const double centre[3], int32_t curveList, int32_t arcSet);
void Copy_RestoreArcOffsets(int32_t pointMapSet, int32_t arcSet);

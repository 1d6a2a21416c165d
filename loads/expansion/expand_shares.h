// Nodal shares of loads on curves and surfaces: tributary lengths along a curve and tributary
// areas over the element faces on a surface, as lengths and areas or as fractions of the whole,
// with the larger midside shares of parabolic elements. Reads the share preferences; no state.
#pragma once
#include <cstdint>
#include <vector>

#include "loads/expansion/expand_lists.h"

struct ElementRecord;

// Whether the elements that use the nodes are all linear or all parabolic; collects the midside
// nodes of the parabolic ones. Message 11027 and false for a mix (or for neither).
bool Expand_ClassifyAttached(int32_t geomType, const std::vector<int32_t>& nodes, ExpandNodeSet* midside, bool* linear);
// Curve length from parameter 0 to the point of the curve nearest the position (with a node, its
// position is copied there first); -1e30 when the curve or the node cannot be read.
double Expand_CurveLengthToNearest(int32_t curveId, int32_t nodeId, double position[3]);
// Sorts the shares by their arc-length keys and gives each node its tributary length (a fraction
// of the covered length with total); midside correction when parabolic and adjusted.
bool Expand_CurveNodeShares(ExpandShareList* shares, const ExpandNodeSet& midside, bool total, bool linear, bool adjust,
                            int32_t curveId);
bool Expand_CurveMidsideCorrection(ExpandShareList* shares, const ExpandNodeSet& midside);
// True with the curve's length when its two ends meet.
bool Expand_ClosedCurveLength(int32_t curveId, double* length);
// Tributary areas of every node over the faces (fractions of the whole area with total).
bool Expand_SurfaceNodeShares(const std::vector<ExpandFace>& faces, ExpandShareList* shares, bool total, bool adjust);
// Adds one face's shares: the face's corner node IDs in slots 0.. and its midside nodes from slot 4
// of element.
bool Expand_FaceAreaShares(const ElementRecord* element, ExpandShareList* shares, double area, bool parabolic,
                           bool triangle, bool adjust);

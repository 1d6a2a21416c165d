// Sweep faces for hexahedral sizing: the base/top preference drawn from the faces' shapes, the
// comparison of candidate pairs, loop turning by side, refusal reports, the chaining of sweeps of
// touching solids into links, and the edge groups shared between solids and linked face pairs.
#pragma once
#include <cstdint>
#include <vector>

#include "mesh/mesh_autosize_groups.h"

// The shape of one face of a solid as the base/top search sees it.
struct SweepFaceShape {
    int32_t surface;
    int32_t loops;  // loops left after suppressed ones are dropped
    int32_t sides;  // sides of its single loop at 15 degrees (0 when it has several loops)
};

constexpr int32_t MSG_HEX_BLIND_HOLE = 11200;
constexpr int32_t MSG_HEX_HOLES = 11201;
constexpr int32_t MSG_HEX_MANY_SIDED = 11202;
constexpr int32_t MSG_HEX_TRIANGLES = 11203;
constexpr int32_t MSG_HEX_NO_BASE = 11205;
constexpr int32_t MSG_HEX_SIZING = 11207;

// Preferred base u and top v (0 = none) from the faces' shapes; returns 0, or the number of the
// message refusing the solid.
int32_t Mesh_PreferredSweepFaces(const std::vector<SweepFaceShape>& faces, int32_t* u, int32_t* v);

// True when a candidate (corner value, entry count) is at least as good as the best so far, which
// it then becomes. Both bests start at 0.
bool Mesh_BetterSweepCandidate(double value, int32_t count, double* bestValue, int32_t* bestCount);

// Turns the first count - 1 entries of a single loop's curves and sides together so that the run
// of the side holding curve starts at entry 0. False when the curve is not in the loop.
bool Mesh_RotateLoopToSide(int32_t curve, int32_t count, int32_t* curves, int32_t* sides);

// Prints the message with the solid ID (error) when report is set; with adjustColours every
// listed surface takes colour 4.
void Mesh_ReportHexFailure(int32_t solid, int32_t message, const std::vector<int32_t>& faces, bool adjustColours,
                           bool report);

// A solid's sweep faces, and one link of a sweep chain: second is linked to first (solid 0 for
// the link across a coincident face pair, negative when the solid is run from its top).
struct SweepFaces {
    int32_t base, top, solid;
};
struct SweepLink {
    int32_t first, second, solid;
};
constexpr int32_t MSG_HEX_NO_CHAIN = 11234;

// Chains the sweeps of solids through coincident face pairs (2 surface IDs a pair) so that each
// sweep continues the one before it; rings of paired solids are cut open once. Records that fit
// no chain are appended as their own link and listed in leftover.
std::vector<SweepLink> Mesh_ChainSweepFaces(const std::vector<SweepFaces>& records, const std::vector<int32_t>& pairs,
                                            std::vector<int32_t>* leftover);
// Writes the chains: every face of a link loses a previous link, then each second face is linked
// to its first (approach 6). Solids left out of every chain are reported.
void Mesh_LinkSweepFaces(const std::vector<int32_t>& pairs, const std::vector<SweepFaces>& records);

// Extends the face-pair list (the last of lists; the others are the solids' lists): where both
// curves runs of a face pair lie in solid members of several curves with equal curve counts,
// copies of those two members (kind 5) are appended as a new group, so that the solids' sweep
// runs and the linked runs are equalised together.
void Mesh_AddSharedEdgeGroups(std::vector<EdgeGroupList>* lists);

// The hex stage of automatic sizing: for each solid a base and a top face found by walking its
// faces, the edge groups that make every ring from base to top carry one division, the links of
// the sweeps, and the closing check that the sizing gives a valid sweep.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "mesh/mesh_autosize_groups.h"
#include "mesh/mesh_autosize_hex.h"

// One face of a solid as the sweep walk sees it: its loops (curve IDs without sign, suppressed
// loops dropped) and, for a single loop of at least four curves, the side of each curve at 15
// degrees with the loop turned to start at a corner.
struct SweepTopoFace {
    int32_t surface;
    std::vector<std::vector<int32_t>> loops;
    std::vector<int32_t> sides;  // one per curve of loops[0]; empty when not assigned
    bool outerGone;              // the outer loop itself is suppressed: the face is passed over
};

// Judges a candidate pair (base, top): its corner value and entry count.
using SweepPairQuality = std::function<double(int32_t base, int32_t top, int32_t* count)>;

// Finds base and top of a solid from its faces. quality (may be empty) is set when coincident
// pairs are present: candidates are then compared instead of taking the first. Returns 0 with
// base/top set, or the number of the refusing message.
int32_t Mesh_FindSweepFacesIn(const std::vector<SweepTopoFace>& faces, const SweepPairQuality& quality, int32_t* base,
                              int32_t* top);

// Appends the solid's sweep members to list: group 0 the curves in the sweep direction, one group
// per side of the base. baseSides5 (may be empty) are the base's sides at 5 degrees, used when its
// approach (baseApproach) is mapped, with baseLoop5 its loop as they turn it. True when every
// loop of the base was walked.
bool Mesh_BuildSweepEdgeGroupsIn(const std::vector<SweepTopoFace>& faces, int32_t base, int32_t top,
                                 int32_t baseApproach, const std::vector<int32_t>& baseLoop5,
                                 const std::vector<int32_t>& baseSides5, EdgeGroupList* list);

// Reads the faces of a solid from the model and its engine; false when it has none.
bool Mesh_ReadSweepFaces(int32_t solid, std::vector<SweepTopoFace>* faces);

// The largest |cos| at the 15-degree corners of two faces and the larger of their entry counts.
double Mesh_FacePairCornerQuality(int32_t a, int32_t b, int32_t* count);

// Base and top of one solid; pairs are the coincident face pairs of the run (2 IDs a pair). On
// failure the refusal (and 11205) is reported when report is set; true when both were found.
// A top that already has a mesh approach of its own, or is linked elsewhere, becomes the base.
bool Mesh_FindSweepFaces(int32_t solid, const std::vector<int32_t>& pairs, bool adjustColours, bool report,
                         int32_t* base, int32_t* top);
bool Mesh_BuildSweepEdgeGroups(int32_t solid, int32_t base, int32_t top, EdgeGroupList* list);

// Reports (11207, faces recoloured) every solid whose side faces are not four-sided or whose
// opposite sides carry different totals. False when a face's outer loop was suppressed, which
// ends the check for every remaining solid.
bool Mesh_CheckSweepMapping(const std::vector<SweepFaces>& records);

// The whole hex stage over the solids of a run (ascending IDs), with the run's coincident pairs.
void Mesh_SizeForHexSweep(const std::vector<int32_t>& solids, const std::vector<int32_t>& pairs, bool adjustColours);

// Output at element corners: elemental centre values extrapolated to the corners of planar and
// solid elements (inverse-distance node averages inside a region, linear extrapolation on its
// boundary), one new vector per corner linked from the source. Owns the options of the run.
#pragma once
#include <cstdint>

#include "core/records/output_record.h"
#include "platform/win/win_defs.h"

struct ElementRecord;
struct SegmentOptions;

struct CornerOptions {
    uint8_t allSets;
    uint8_t allVectors;
    uint8_t acrossAll;        // 1 across all elements, 0 segment first
    uint8_t projectCentroid;  // 1 project the centroid onto the edge, 0 centroid value at the edge middle
    int32_t outputSet;
    int32_t outputVector;
};

// The corner values of one segment (element list segmentList, its boundary nodes in
// boundaryList, both bit-set lists) into the data sets of the corner vectors.
bool Output_ExtrapolateToCorners(const OutputVectorRecord* source, const int32_t cornerDataSets[8], int32_t segmentList,
                                 int32_t boundaryList, bool projectCentroid);
// One boundary corner: neighbours (-1 for none), the corner slot, per slot its boundary flag,
// position and value, the centre and its value; stores the estimate for the element.
void Output_ExtrapolateCorner(const int32_t neighbours[3], int32_t corner, const uint8_t boundary[8],
                              const double position[8][3], const double value[8], const double centre[3],
                              double centreValue, int32_t dataSet, int32_t elementId, const ElementRecord* element,
                              bool projectCentroid);
// The work after the dialogs: segments (segment options used when not across all elements),
// boundary nodes and the corner vectors of every chosen vector. overwrite: 1 yes, 0 no, -1 ask.
// False when the run stopped on a failure (reported).
bool Output_CornerRun(const CornerOptions* options, SegmentOptions* segments, int32_t overwrite);

// SAP4 results files of the test frame (sap_frame.h) for the reader's tests: node records of
// the frame's nodes and a static file with every group of the frame and two boundary entries.
#pragma once
#include <array>
#include <vector>

#include "tests/support/sap_results_writer.h"

using SapW = SapResultsWriter;
using SapSix = std::array<double, 6>;

// Node records of the frame's nodes (1 to 9, 12 to 17) with values that name node and set.
inline void SapFrameNodes(SapW& w, int32_t sets)
{
    for (int32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17}) {
        std::vector<SapSix> v;
        for (int32_t s = 1; s <= sets; ++s) v.push_back({n + 0.1 * s, -n - 0.1 * s, 0.5 * n, 0, 0, 0.01 * s});
        w.Node(n, v);
    }
}

// A static file of the frame: two load cases, one stress block with every group (the brick
// with all corners), two boundary entries on node 1 and (strangers) two nodes the model lacks.
inline SapResultsWriter SapStaticFrameResults(bool strangers = true)
{
    SapW w;
    w.Header("FRAME STATIC", strangers ? 17 : 15, 5, 2, 0, 0);
    w.BoundaryTable({{1, 1, 1, 0, 0}, {2, 1, 0, 1, 0}});
    SapFrameNodes(w, 2);
    if (strangers) {
        w.Node(98, {SapSix{}, SapSix{}});                  // not in the model, all 0
        w.Node(99, {SapSix{1, 0, 0, 0, 0, 0}, SapSix{}});  // not in the model
    }
    w.I(1).I(1).I(2);  // one block: cases 1 to 2
    w.GroupControl(1, 1);
    for (int32_t c = 1; c <= 2; ++c) w.I(1).I(c).D(10.0 * c).D(25.0 * c);
    w.GroupControl(2, 1);
    for (int32_t c = 1; c <= 2; ++c) {
        w.I(1).I(c);
        for (int32_t k = 1; k <= 12; ++k) w.D(100.0 * c + k);
    }
    w.GroupControl(6, 1);
    for (int32_t c = 1; c <= 2; ++c) w.I(1).I(c).Ds({1, 2, 3, 4, 5, 6});
    w.GroupControl(8, 1, 1);
    w.I(54);
    for (int32_t c = 1; c <= 2; ++c)
        for (int32_t b = 0; b < 9; ++b) {
            w.I(1).I(c).I(0);
            for (int32_t k = 0; k < 6; ++k) w.D(1000.0 * c + 10 * b + k);
        }
    w.GroupControl(7, 2);
    for (int32_t e = 1; e <= 2; ++e)
        for (int32_t c = 1; c <= 2; ++c) w.BoundaryRecord(e, 5.0 * e * c, 0.5 * e);
    return w;
}

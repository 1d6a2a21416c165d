// Word layouts of OUTPUT2 element tables for plates, membranes and shells: the centroid rows of
// the plain plates and membranes, and the corner layouts, whose centre and corner groups repeat
// the plain plate row of the same table kind with corner codes and corner fibre keys.
#include "interfaces/nastran/op2_elements_table.h"

namespace {

using PlateKind = Op2TableKind;
constexpr PlateKind PLATE_RF = OP2_REAL_FORCE, PLATE_CF = OP2_COMPLEX_FORCE, PLATE_RS = OP2_REAL_STRESS,
                    PLATE_CS = OP2_COMPLEX_STRESS, PLATE_RE = OP2_REAL_STRAIN, PLATE_CE = OP2_COMPLEX_STRAIN;
constexpr int32_t BOT = OP2_LAYER_BOTTOM, MID = OP2_LAYER_MID, TOP = OP2_LAYER_TOP, NL = OP2_NO_LAYER,
                  NC = OP2_NO_CORNER;
constexpr int32_t FIBRE = 1, CURVATURE = 2;
constexpr int32_t VS = OP2_KEY_VS, VC = OP2_KEY_VC;

// Fibre distance keys at the centre and at a corner.
constexpr int32_t KEY_BOTTOM_FIBRE = 6044, KEY_TOP_FIBRE = 6043;
constexpr int32_t KEY_CORNER_BOTTOM_FIBRE = 100008, KEY_CORNER_TOP_FIBRE = 100007;

#define PLAIN 6, 7, 8, 15, 17, 18, 19, 33, 74, 118
#define SHELL_FORCE 33, 74, 118
#define BENDING_FORCE 6, 8, 15, 17, 18, 19

const Op2LayoutRow kPlateRows[] = {
    {PLATE_RF, {SHELL_FORCE}, 9, 0, {}, {{1, {7006, 7007, 7008, 7011, 7012, 7013, 7014, 7015}}}},
    {PLATE_RF, {BENDING_FORCE}, 6, 0, {}, {{1, {7011, 7012, 7013, 7014, 7015}}}},
    {PLATE_CF,
     {SHELL_FORCE},
     17,
     0,
     {},
     {{1, {7006, 7007, 7008, 7011, 7012, 7013, 7014, 7015, -7006, -7007, -7008, -7011, -7012, -7013, -7014, -7015}}}},
    {PLATE_CF, {BENDING_FORCE}, 11, 0, {}, {{1, {7011, 7012, 7013, 7014, 7015, -7011, -7012, -7013, -7014, -7015}}}},
    {PLATE_RS,
     {PLAIN},
     17,
     0,
     {},
     {{1, {KEY_BOTTOM_FIBRE}},
      {2, {7020, 7021, 7023, 7029, 7026, 7027}, BOT},
      {9, {KEY_TOP_FIBRE}},
      {10, {7020, 7021, 7023, 7029, 7026, 7027}, TOP}}},
    {PLATE_CS,
     {PLAIN},
     15,
     0,
     {},
     {{1, {KEY_BOTTOM_FIBRE}},
      {2, {7020, -7020, 7021, -7021, 7023, -7023}, BOT},
      {8, {KEY_TOP_FIBRE}},
      {9, {7020, -7020, 7021, -7021, 7023, -7023}, TOP}}},
    {PLATE_RE,
     {PLAIN},
     17,
     0,
     {},
     {{1, {KEY_BOTTOM_FIBRE}},
      {2, {7065, 7066, 7068, 7074, 7071, 7072, VS}, BOT},
      {9, {KEY_TOP_FIBRE}},
      {10, {7065, 7066, 7068, 7074, 7071, 7072, VS}, TOP}},
     FIBRE},
    {PLATE_RE,
     {PLAIN},
     17,
     0,
     {},
     {{2, {7065, 7066, 7068, 7074, 7071, 7072, VS}, MID}, {10, {6070, 6071, 6072, 6073, 6074, 6075, VC}}},
     CURVATURE},
    {PLATE_CE,
     {PLAIN},
     15,
     0,
     {},
     {{1, {KEY_BOTTOM_FIBRE}},
      {2, {7065, -7065, 7066, -7066, 7068, -7068}, BOT},
      {8, {KEY_TOP_FIBRE}},
      {9, {7065, -7065, 7066, -7066, 7068, -7068}, TOP}},
     FIBRE},
    {PLATE_CE,
     {PLAIN},
     15,
     0,
     {},
     {{2, {7065, -7065, 7066, -7066, 7068, -7068}, MID}, {9, {6070, -6070, 6071, -6071, 6072, -6072}}},
     CURVATURE},
    // Membranes.
    {PLATE_RS, {9, 16, 62, 63}, 8, 0, {}, {{1, {7020, 7021, 7023, 7029, 7026, 7027}, MID}}},
    {PLATE_CS, {9, 16, 62, 63}, 7, 0, {}, {{1, {7020, -7020, 7021, -7021, 7023, -7023}, MID}}},
};

#undef PLAIN
#undef SHELL_FORCE
#undef BENDING_FORCE

// Corner plates and their corner counts.
struct CornerPlate {
    int32_t type;
    int32_t corners;
};
const CornerPlate kCornerPlates[] = {{64, 4}, {82, 4}, {144, 4}, {70, 3}, {75, 3}};

// The corner layout: an element ID, one unstored word, then the centre and each corner as a group
// of the plain row's width whose first word (the grid) is not stored.
void ApplyCornerLayout(const Op2LayoutRow& plain, const Op2LayoutQuery& q, int32_t corners, Op2WordLayout* layout)
{
    const int32_t g = plain.stride;
    layout->stride = 2 + g * (corners + 1);
    for (int32_t group = 0; group <= corners; group++) {
        const int32_t corner = group == 0 ? NC : group - 1;
        for (const Op2KeyRun& run : plain.runs) {
            if (run.start == 0) break;
            Op2KeyRun moved = run;
            int32_t layer = run.layer;
            for (int32_t i = 0; i < OP2_RUN_KEYS && moved.keys[i] != 0; i++) {
                if (group == 0) break;
                if (moved.keys[i] == KEY_BOTTOM_FIBRE) {
                    moved.keys[i] = KEY_CORNER_BOTTOM_FIBRE;
                    layer = BOT;
                } else if (moved.keys[i] == KEY_TOP_FIBRE) {
                    moved.keys[i] = KEY_CORNER_TOP_FIBRE;
                    layer = TOP;
                }
            }
            Op2_PutKeys(layout, q, 2 + g * group + run.start, moved.keys, Op2_RunLength(moved), layer, corner);
        }
    }
}

}  // namespace

bool Op2_PlateLayout(const Op2LayoutQuery& q, Op2WordLayout* layout)
{
    for (const CornerPlate& c : kCornerPlates) {
        if (c.type != q.type) continue;
        // The corner groups repeat the row of the four-node shell.
        Op2LayoutQuery plainQuery = q;
        plainQuery.type = 33;
        for (const Op2LayoutRow& row : kPlateRows)
            if (Op2_RowMatches(row, plainQuery)) {
                ApplyCornerLayout(row, q, c.corners, layout);
                return true;
            }
        return false;
    }
    return Op2_ApplyLayoutRows(kPlateRows, sizeof kPlateRows / sizeof kPlateRows[0], q, layout);
}

// Word layouts of OUTPUT2 element tables for solids (centre and corner groups), axisymmetric
// rings and triangles, heat-transfer element output (chosen by entry width alone) and strain
// energy.
#include "interfaces/nastran/nas_result_ids.h"
#include "interfaces/nastran/op2_elements_table.h"

namespace {

using SolidKind = Op2TableKind;
constexpr SolidKind SOLID_RF = OP2_REAL_FORCE, SOLID_RS = OP2_REAL_STRESS, SOLID_CS = OP2_COMPLEX_STRESS,
                    SOLID_RE = OP2_REAL_STRAIN, SOLID_CE = OP2_COMPLEX_STRAIN;

// A solid and its corner count; its corners take the hexahedron corner codes of the tables.
struct SolidShape {
    int32_t type;
    int32_t corners;
};
const SolidShape kSolids[] = {{39, 4}, {68, 6}, {67, 8}};  // tetrahedron, wedge, hexahedron

// The keys of words 1 to G - 1 of every group.
struct SolidGroup {
    SolidKind kind;
    int32_t width;  // G
    int32_t keys[OP2_RUN_KEYS];
};
const SolidGroup kSolidGroups[] = {
    {SOLID_RS, 21, {60010, 60013, 60016, 60019, 60020, 60021, 60029, 60031, 60011, 60014,
                    60017, 60022, 60023, 60024, 60012, 60015, 60018, 60025, 60026, 60027}},
    {SOLID_RE, 21, {60050, 60053, 60056, 60062, 60063, 60064, 60060, 60061, 60051, 60054,
                    60057, 60065, 60066, 60067, 60052, 60055, 60058, 60068, 60069, 60070}},
    {SOLID_CS, 13, {60010, 60011, 60012, 60013, 60014, 60015, -60010, -60011, -60012, -60013, -60014, -60015}},
    {SOLID_CE, 13, {60050, 60051, 60052, 60053, 60054, 60055, -60050, -60051, -60052, -60053, -60054, -60055}},
};

// Axisymmetric rings.
const Op2LayoutRow kRingRows[] = {
    {SOLID_RF, {36}, 10, 0, {}, {{1, {6046, 6047, 6048, 6049, 6050, 6051, 6052, 6053, 6054}}}},
    {SOLID_RF, {37}, 13, 0, {}, {{1, {6046, 6047, 6048, 6049, 6050, 6051, 6052, 6053, 6054, 6055, 6056, 6057}}}},
    {SOLID_RS, {36}, 5, 0, {}, {{1, {6028, 6029, 6030, 6031}}}},
};

// Axisymmetric triangle: a centre group and three corner groups, each led by an unstored word.
struct TriangleGroup {
    SolidKind kind;
    int32_t width;
    int32_t centre[OP2_RUN_KEYS];
    int32_t corner[OP2_RUN_KEYS];
};
const TriangleGroup kTriangleGroups[] = {
    {SOLID_RS, 8, {6028, 6029, 6030, 6031, 6032, 6033, 6035}, {100010, 100011, 100012, 100013, 100014, 100015, 100017}},
    {SOLID_CS,
     9,
     {6028, -6028, 6029, -6029, 6030, -6030, 6031, -6031},
     {100010, -100010, 100011, -100011, 100012, -100012, 100013, -100013}},
};
constexpr int32_t AXISYM_TRIANGLE = 53;

// Heat-transfer element output by entry width.
struct HeatRow {
    int32_t width;
    int32_t start;
    int32_t keys[OP2_RUN_KEYS];
};
const HeatRow kHeatRows[] = {
    {8, 3, {80030, 80031, 80032, 80033, 80034}},
    {9, 3, {80010, 80011, 80012, 80020, 80021, 80022}},
    {10, 3, {80010, 80011, 80012, 80020, 80021, 80022}},
};

const int32_t kEnergyKeys[] = {80000, 80001, 80002, 0};
constexpr int32_t ENERGY_STRIDE = 4;

}  // namespace

bool Op2_SolidLayout(const Op2LayoutQuery& q, Op2WordLayout* layout)
{
    for (const SolidShape& shape : kSolids) {
        if (shape.type != q.type) continue;
        for (const SolidGroup& g : kSolidGroups) {
            if (g.kind != q.kind) continue;
            layout->stride = 4 + g.width * (shape.corners + 1);
            // The real groups give the mean pressure, -(sx + sy + sz) / 3 (of strains likewise),
            // where the store holds the mean stress, +(sx + sy + sz) / 3, as it derives it from
            // any solver's components.
            if (g.kind == SOLID_RS) layout->negatedKey = 60029;
            if (g.kind == SOLID_RE) layout->negatedKey = 60060;
            for (int32_t group = 0; group <= shape.corners; group++) {
                const int32_t corner = group == 0 ? OP2_NO_CORNER : Nas_SolidCornerCode(shape.corners, group - 1);
                Op2_PutKeys(layout, q, 4 + g.width * group + 1, g.keys, g.width - 1, OP2_NO_LAYER, corner);
            }
            return true;
        }
        return false;
    }
    if (q.type == AXISYM_TRIANGLE) {
        for (const TriangleGroup& g : kTriangleGroups) {
            if (g.kind != q.kind) continue;
            layout->stride = 1 + 4 * g.width;
            Op2_PutKeys(layout, q, 2, g.centre, g.width - 1, OP2_NO_LAYER, OP2_NO_CORNER);
            for (int32_t corner = 0; corner < 3; corner++)
                Op2_PutKeys(layout, q, 1 + g.width * (corner + 1) + 1, g.corner, g.width - 1, OP2_NO_LAYER, corner);
            return true;
        }
        return false;
    }
    return Op2_ApplyLayoutRows(kRingRows, sizeof kRingRows / sizeof kRingRows[0], q, layout);
}

bool Op2_HeatLayout(int32_t width, Op2WordLayout* layout)
{
    const Op2LayoutQuery q{OP2_REAL_FORCE, 0, width, false, false};
    for (const HeatRow& row : kHeatRows) {
        if (row.width != width) continue;
        layout->stride = row.width;
        Op2_PutKeys(layout, q, row.start, row.keys, OP2_RUN_KEYS, OP2_NO_LAYER, OP2_NO_CORNER);
        return true;
    }
    return false;
}

bool Op2_EnergyLayout(Op2WordLayout* layout)
{
    const Op2LayoutQuery q{OP2_REAL_FORCE, 0, ENERGY_STRIDE, false, false};
    layout->stride = ENERGY_STRIDE;
    Op2_PutKeys(layout, q, 1, kEnergyKeys, 3, OP2_NO_LAYER, OP2_NO_CORNER);
    return true;
}

// Word layouts of OUTPUT2 nonlinear stress tables: nonlinear gaps, rods, beams, plates and solids,
// and the element types whose entries are groups of integration or corner points, some with
// averaged centroid values.
#include "interfaces/nastran/nas_result_ids.h"
#include "interfaces/nastran/op2_elements_table.h"

namespace {

constexpr int32_t NONLIN_BOT = OP2_LAYER_BOTTOM, NONLIN_MID = OP2_LAYER_MID, NONLIN_TOP = OP2_LAYER_TOP,
                  NONLIN_NC = OP2_NO_CORNER;
constexpr int32_t CENTRE = -1;  // a group stored at the centroid

const int32_t kSolidKeys[] = {60010, 60011, 60012, 60013, 60014, 60015, 60031, 60072,
                              60073, 60050, 60051, 60052, 60053, 60054, 60055, 0};
const int32_t kGroupSolidKeys[] = {60010, 60011, 60012, 60013, 60014, 60015, 60029, 60074,
                                   60050, 60051, 60052, 60053, 60054, 60055, 0};
const int32_t kGroupPlateKeys[] = {7020, 7021, 7022, 7023, 7030, 7049, 7065, 7066, 7067, 7068, 0};

const Op2LayoutRow kNonlinearRows[] = {
    {OP2_REAL_STRESS, {86}, 11, 0, {}, {{1, {3226, 3228, 3229, 3230, 3231, 3232, 3233, 3234}}}},
    {OP2_REAL_STRESS, {87, 89, 92}, 7, 0, {}, {{1, {3183, 3285, 3434, 3286, 3287, 3186}}}},
    {OP2_REAL_STRESS,
     {88, 90},
     13,
     0,
     {},
     {{2, {7020, 7021}, NONLIN_MID}, {5, {7023, 7033, 7088, 7089, 7065, 7066}, NONLIN_MID}, {12, {7068}, NONLIN_MID}}},
    {OP2_REAL_STRESS,
     {88, 90},
     25,
     0,
     {},
     {{1, {6044}},
      {2, {7020, 7021}, NONLIN_BOT},
      {5, {7023, 7033, 7088, 7089, 7065, 7066}, NONLIN_BOT},
      {12, {7068}, NONLIN_BOT}}},
};
// The top fibre half of the 25-word plate entry.
const Op2KeyRun kPlateTopRuns[] = {{13, {6043}},
                                   {14, {7020, 7021}, NONLIN_TOP},
                                   {17, {7023, 7033, 7088, 7089, 7065, 7066}, NONLIN_TOP},
                                   {24, {7068}, NONLIN_TOP}};

// Nonlinear solids: an element ID, an unstored word, then 16-word groups (centre, corners).
struct NonlinearSolid {
    int32_t type;
    int32_t corners;
};
const NonlinearSolid kNonlinearSolids[] = {{85, 4}, {91, 6}, {93, 8}};
constexpr int32_t SOLID_GROUP = 16;

// Point-group element types: Q groups of G words from word 2; mapped groups go to a corner or
// the centre; averaged slots hold the centroid average over all groups.
struct GroupType {
    int32_t types[2];
    int32_t width;   // G
    int32_t groups;  // Q
    const int32_t* keys;
    int32_t mapped[10][2];  // (group, corner code or CENTRE); group -1 ends the list
    bool averaged;
};
const GroupType kGroupTypes[] = {
    {{201, 214}, 11, 4, kGroupPlateKeys, {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {-1, 0}}, true},
    {{211, 213}, 11, 3, kGroupPlateKeys, {{0, 0}, {1, 1}, {2, 2}, {-1, 0}}, true},
    {{206, 212}, 11, 1, kGroupPlateKeys, {{0, CENTRE}, {-1, 0}}, false},
    {{208, 215}, 11, 9, kGroupPlateKeys, {{0, 0}, {2, 1}, {4, CENTRE}, {6, 3}, {8, 2}, {-1, 0}}, false},
    {{202, 0}, 15, 8, kGroupSolidKeys, {{0, 6}, {1, 7}, {2, 5}, {3, 4}, {4, 2}, {5, 3}, {6, 1}, {7, 0}, {-1, 0}}, true},
    {{204, 0}, 15, 6, kGroupSolidKeys, {{-1, 0}}, true},
    {{205, 0}, 15, 1, kGroupSolidKeys, {{0, CENTRE}, {-1, 0}}, false},
    {{207, 0},
     15,
     27,
     kGroupSolidKeys,
     {{0, 6}, {2, 7}, {6, 5}, {8, 4}, {13, CENTRE}, {18, 2}, {20, 3}, {24, 1}, {26, 0}, {-1, 0}},
     false},
    {{209, 0},
     15,
     21,
     kGroupSolidKeys,
     {{4, 1}, {5, 2}, {6, 0}, {7, CENTRE}, {18, 5}, {19, 6}, {20, 4}, {-1, 0}},
     false},
    {{210, 0}, 15, 5, kGroupSolidKeys, {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, CENTRE}, {-1, 0}}, false},
};

}  // namespace

bool Op2_NonlinearLayout(const Op2LayoutQuery& query, Op2WordLayout* layout)
{
    Op2LayoutQuery q = query;
    q.kind = OP2_REAL_STRESS;
    if (Op2_ApplyLayoutRows(kNonlinearRows, sizeof kNonlinearRows / sizeof kNonlinearRows[0], q, layout)) {
        if (layout->stride == 25)
            for (const Op2KeyRun& run : kPlateTopRuns)
                Op2_PutKeys(layout, q, run.start, run.keys, Op2_RunLength(run), run.layer, run.corner);
        return true;
    }
    if (q.type == 94) {
        // Beam: four points of 6 words at each end, the first word of each point not stored.
        layout->stride = 51;
        for (int32_t end = 0; end < 2; end++)
            for (int32_t k = 1; k <= 4; k++) {
                const int32_t at = (end == 0 ? 2 : 27) + 6 * (k - 1) + 1;
                const int32_t keys[] = {(end == 0 ? 3138 : 3150) + k, (end == 0 ? 3359 : 3369) + k,
                                        (end == 0 ? 3379 : 3389) + k, (end == 0 ? 3399 : 3409) + k,
                                        (end == 0 ? 3419 : 3429) + k};
                Op2_PutKeys(layout, q, at, keys, 5, OP2_NO_LAYER, NONLIN_NC);
            }
        return true;
    }
    for (const NonlinearSolid& solid : kNonlinearSolids) {
        if (solid.type != q.type) continue;
        layout->stride = 2 + SOLID_GROUP * (solid.corners + 1);
        for (int32_t g = 0; g <= solid.corners; g++)
            Op2_PutKeys(layout, q, 2 + SOLID_GROUP * g + 1, kSolidKeys, SOLID_GROUP - 1, OP2_NO_LAYER,
                        g == 0 ? NONLIN_NC : Nas_SolidCornerCode(solid.corners, g - 1));
        return true;
    }
    for (const GroupType& t : kGroupTypes) {
        if (t.types[0] != q.type && t.types[1] != q.type) continue;
        layout->stride = 2 + t.width * t.groups;
        for (int32_t i = 0; i < 10 && t.mapped[i][0] >= 0; i++) {
            const int32_t corner = t.mapped[i][1] == CENTRE ? NONLIN_NC : t.mapped[i][1];
            Op2_PutKeys(layout, q, 2 + t.width * t.mapped[i][0] + 1, t.keys, t.width - 1, OP2_NO_LAYER, corner);
        }
        if (t.averaged) {
            layout->averagedSlots = t.width;
            layout->averagedOffset = 2;
            // The first averaged slot (the group's point word) is not stored.
            Op2_PutKeys(layout, q, layout->stride + 1, t.keys, t.width - 1, OP2_NO_LAYER, NONLIN_NC);
        }
        return true;
    }
    return false;
}

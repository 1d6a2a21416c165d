// The OUTPUT2 vector catalogue: every column an OUTPUT2 table reader stores is named by a
// catalogue ID; the row of the ID gives the vector's title and output type, and its position rule
// moves plate values to their layer, ply or corner and solid values to their corner. Second parts
// of complex values go to the offset vectors of the table's complex form.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "interfaces/nastran/op2_internal.h"
#include "results/output_store.h"

namespace {

// The rule says how a row's base ID is moved and its title worded for a layer or corner, with n
// the zero-based corner. The quantity text of plate and solid rows goes through Op2_PlateTitle or
// Op2_SolidTitle; the three corner rules are worked out in Op2_CatalogueEntry itself, where a
// missing corner counts as n = 0. A new rule needs its own case in that switch, since there is no
// default branch to write a title.
enum Op2Rule : int32_t {
    OP2_RULE_NONE,
    OP2_RULE_PLATE,         // layer or ply, centre or corner
    OP2_RULE_SOLID,         // centre or corner
    OP2_RULE_CORNER_10,     // ID + 10 n
    OP2_RULE_CORNER_PLATE,  // ID + 50000 (n + 1)
    OP2_RULE_CORNER_50000,  // ID + 50000 n
};

// One catalogue entry, keyed by the base ID, before a layer, corner or complex offset is added.
// How title is used depends on rule: the corner rules pass it to snprintf as the format string, so
// such a row must hold one %i and no other conversion, while the other rules print it as plain
// text through %s.
struct Op2CatalogueRow {
    int32_t id;
    int32_t outputType;
    Op2Rule rule;
    const char* title;  // the quantity text of plate and solid rows; %i takes corner n + 1
};

// Ascending IDs.
const Op2CatalogueRow kCatalogue[] = {
    {2, 1, OP2_RULE_NONE, "T1 Translation"},
    {3, 1, OP2_RULE_NONE, "T2 Translation"},
    {4, 1, OP2_RULE_NONE, "T3 Translation"},
    {6, 1, OP2_RULE_NONE, "R1 Rotation"},
    {7, 1, OP2_RULE_NONE, "R2 Rotation"},
    {8, 1, OP2_RULE_NONE, "R3 Rotation"},
    {12, 2, OP2_RULE_NONE, "T1 Velocity"},
    {13, 2, OP2_RULE_NONE, "T2 Velocity"},
    {14, 2, OP2_RULE_NONE, "T3 Velocity"},
    {16, 2, OP2_RULE_NONE, "R1 Angular Velocity"},
    {17, 2, OP2_RULE_NONE, "R2 Angular Velocity"},
    {18, 2, OP2_RULE_NONE, "R3 Angular Velocity"},
    {22, 2, OP2_RULE_NONE, "T1 Acceleration"},
    {23, 2, OP2_RULE_NONE, "T2 Acceleration"},
    {24, 2, OP2_RULE_NONE, "T3 Acceleration"},
    {26, 2, OP2_RULE_NONE, "R1 Angular Acceleration"},
    {27, 2, OP2_RULE_NONE, "R2 Angular Acceleration"},
    {28, 2, OP2_RULE_NONE, "R3 Angular Acceleration"},
    {31, 6, OP2_RULE_NONE, "Temperature"},
    {42, 3, OP2_RULE_NONE, "T1 Applied Force"},
    {43, 3, OP2_RULE_NONE, "T2 Applied Force"},
    {44, 3, OP2_RULE_NONE, "T3 Applied Force"},
    {46, 3, OP2_RULE_NONE, "R1 Applied Moment"},
    {47, 3, OP2_RULE_NONE, "R2 Applied Moment"},
    {48, 3, OP2_RULE_NONE, "R3 Applied Moment"},
    {52, 3, OP2_RULE_NONE, "T1 Constraint Force"},
    {53, 3, OP2_RULE_NONE, "T2 Constraint Force"},
    {54, 3, OP2_RULE_NONE, "T3 Constraint Force"},
    {56, 3, OP2_RULE_NONE, "R1 Constraint Moment"},
    {57, 3, OP2_RULE_NONE, "R2 Constraint Moment"},
    {58, 3, OP2_RULE_NONE, "R3 Constraint Moment"},
    {59, 6, OP2_RULE_NONE, "Thermal Constraint Load"},
    {60, 6, OP2_RULE_NONE, "Thermal Applied Load"},
    {121, 6, OP2_RULE_NONE, "Enthalpy"},
    {122, 6, OP2_RULE_NONE, "Enthalpy Rate"},
    {152, 3, OP2_RULE_NONE, "T1 MultiPoint Force"},
    {153, 3, OP2_RULE_NONE, "T2 MultiPoint Force"},
    {154, 3, OP2_RULE_NONE, "T3 MultiPoint Force"},
    {156, 3, OP2_RULE_NONE, "R1 MultiPoint Moment"},
    {157, 3, OP2_RULE_NONE, "R2 MultiPoint Moment"},
    {158, 3, OP2_RULE_NONE, "R3 MultiPoint Moment"},
    {159, 6, OP2_RULE_NONE, "Thermal MultiPoint Load"},
    {162, 3, OP2_RULE_NONE, "T1 Summed GPForce"},
    {163, 3, OP2_RULE_NONE, "T2 Summed GPForce"},
    {164, 3, OP2_RULE_NONE, "T3 Summed GPForce"},
    {166, 3, OP2_RULE_NONE, "R1 Summed GPMoment"},
    {167, 3, OP2_RULE_NONE, "R2 Summed GPMoment"},
    {168, 3, OP2_RULE_NONE, "R3 Summed GPMoment"},
    {172, 3, OP2_RULE_NONE, "T1 Applied GPForce"},
    {173, 3, OP2_RULE_NONE, "T2 Applied GPForce"},
    {174, 3, OP2_RULE_NONE, "T3 Applied GPForce"},
    {176, 3, OP2_RULE_NONE, "R1 Applied GPMoment"},
    {177, 3, OP2_RULE_NONE, "R2 Applied GPMoment"},
    {178, 3, OP2_RULE_NONE, "R3 Applied GPMoment"},
    {182, 3, OP2_RULE_NONE, "T1 Constraint GPForce"},
    {183, 3, OP2_RULE_NONE, "T2 Constraint GPForce"},
    {184, 3, OP2_RULE_NONE, "T3 Constraint GPForce"},
    {186, 3, OP2_RULE_NONE, "R1 Constraint GPMoment"},
    {187, 3, OP2_RULE_NONE, "R2 Constraint GPMoment"},
    {188, 3, OP2_RULE_NONE, "R3 Constraint GPMoment"},
    {192, 3, OP2_RULE_NONE, "T1 MultiPoint GPForce"},
    {193, 3, OP2_RULE_NONE, "T2 MultiPoint GPForce"},
    {194, 3, OP2_RULE_NONE, "T3 MultiPoint GPForce"},
    {196, 3, OP2_RULE_NONE, "R1 MultiPoint GPMoment"},
    {197, 3, OP2_RULE_NONE, "R2 MultiPoint GPMoment"},
    {198, 3, OP2_RULE_NONE, "R3 MultiPoint GPMoment"},
    {3000, 3, OP2_RULE_NONE, "Bar EndA Plane1 Moment"},
    {3001, 3, OP2_RULE_NONE, "Bar EndA Plane2 Moment"},
    {3002, 3, OP2_RULE_NONE, "Bar EndB Plane1 Moment"},
    {3003, 3, OP2_RULE_NONE, "Bar EndB Plane2 Moment"},
    {3004, 3, OP2_RULE_NONE, "Bar EndA Pl1 Shear Force"},
    {3005, 3, OP2_RULE_NONE, "Bar EndA Pl2 Shear Force"},
    {3006, 3, OP2_RULE_NONE, "Bar EndB Pl1 Shear Force"},
    {3007, 3, OP2_RULE_NONE, "Bar EndB Pl2 Shear Force"},
    {3008, 3, OP2_RULE_NONE, "Bar EndA Axial Force"},
    {3009, 3, OP2_RULE_NONE, "Bar EndB Axial Force"},
    {3010, 3, OP2_RULE_NONE, "Bar EndA Torque Force"},
    {3011, 3, OP2_RULE_NONE, "Bar EndB Torque Force"},
    {3014, 3, OP2_RULE_NONE, "Beam EndA Plane1 Moment"},
    {3015, 3, OP2_RULE_NONE, "Beam EndA Plane2 Moment"},
    {3016, 3, OP2_RULE_NONE, "Beam EndB Plane1 Moment"},
    {3017, 3, OP2_RULE_NONE, "Beam EndB Plane2 Moment"},
    {3018, 3, OP2_RULE_NONE, "Beam EndA Pl1 Shear Force"},
    {3019, 3, OP2_RULE_NONE, "Beam EndA Pl2 Shear Force"},
    {3020, 3, OP2_RULE_NONE, "Beam EndB Pl1 Shear Force"},
    {3021, 3, OP2_RULE_NONE, "Beam EndB Pl2 Shear Force"},
    {3022, 3, OP2_RULE_NONE, "Beam EndA Axial Force"},
    {3023, 3, OP2_RULE_NONE, "Beam EndB Axial Force"},
    {3024, 3, OP2_RULE_NONE, "Beam EndA Torque Force"},
    {3025, 3, OP2_RULE_NONE, "Beam EndB Torque Force"},
    {3026, 3, OP2_RULE_NONE, "Beam EndA Warping Torque"},
    {3027, 3, OP2_RULE_NONE, "Beam EndB Warping Torque"},
    {3028, 3, OP2_RULE_NONE, "Spring Axial Force"},
    {3036, 3, OP2_RULE_NONE, "Rod Axial Force"},
    {3038, 3, OP2_RULE_NONE, "Rod Torque Force"},
    {3075, 4, OP2_RULE_NONE, "Bar EndA Pt1 Bend Stress"},
    {3076, 4, OP2_RULE_NONE, "Bar EndA Pt2 Bend Stress"},
    {3077, 4, OP2_RULE_NONE, "Bar EndA Pt3 Bend Stress"},
    {3078, 4, OP2_RULE_NONE, "Bar EndA Pt4 Bend Stress"},
    {3083, 4, OP2_RULE_NONE, "Bar EndB Pt1 Bend Stress"},
    {3084, 4, OP2_RULE_NONE, "Bar EndB Pt2 Bend Stress"},
    {3085, 4, OP2_RULE_NONE, "Bar EndB Pt3 Bend Stress"},
    {3086, 4, OP2_RULE_NONE, "Bar EndB Pt4 Bend Stress"},
    {3107, 4, OP2_RULE_NONE, "Bar EndA Axial Stress"},
    {3108, 4, OP2_RULE_NONE, "Bar EndB Axial Stress"},
    {3109, 4, OP2_RULE_NONE, "Bar EndA Max Comb Stress"},
    {3110, 4, OP2_RULE_NONE, "Bar EndA Min Comb Stress"},
    {3111, 4, OP2_RULE_NONE, "Bar EndB Max Comb Stress"},
    {3112, 4, OP2_RULE_NONE, "Bar EndB Min Comb Stress"},
    {3113, 4, OP2_RULE_NONE, "Bar Tension M.S."},
    {3114, 4, OP2_RULE_NONE, "Bar Compression M.S."},
    {3139, 4, OP2_RULE_NONE, "Beam EndA Pt1 Comb Stress"},
    {3140, 4, OP2_RULE_NONE, "Beam EndA Pt2 Comb Stress"},
    {3141, 4, OP2_RULE_NONE, "Beam EndA Pt3 Comb Stress"},
    {3142, 4, OP2_RULE_NONE, "Beam EndA Pt4 Comb Stress"},
    {3151, 4, OP2_RULE_NONE, "Beam EndB Pt1 Comb Stress"},
    {3152, 4, OP2_RULE_NONE, "Beam EndB Pt2 Comb Stress"},
    {3153, 4, OP2_RULE_NONE, "Beam EndB Pt3 Comb Stress"},
    {3154, 4, OP2_RULE_NONE, "Beam EndB Pt4 Comb Stress"},
    {3164, 4, OP2_RULE_NONE, "Beam EndA Max Comb Stress"},
    {3165, 4, OP2_RULE_NONE, "Beam EndA Min Comb Stress"},
    {3166, 4, OP2_RULE_NONE, "Beam EndB Max Comb Stress"},
    {3167, 4, OP2_RULE_NONE, "Beam EndB Min Comb Stress"},
    {3168, 4, OP2_RULE_NONE, "Beam Tension M.S."},
    {3169, 4, OP2_RULE_NONE, "Beam Compression M.S."},
    {3182, 4, OP2_RULE_NONE, "Spring Axial Stress"},
    {3183, 4, OP2_RULE_NONE, "Rod Axial Stress"},
    {3184, 5, OP2_RULE_NONE, "Rod Axial Strain"},
    {3185, 4, OP2_RULE_NONE, "Rod Axial Stress M.S."},
    {3186, 4, OP2_RULE_NONE, "Rod Torsional Stress"},
    {3187, 4, OP2_RULE_NONE, "Rod Torsional Stress M.S."},
    {3226, 3, OP2_RULE_NONE, "Gap X Force"},
    {3228, 3, OP2_RULE_NONE, "Gap Y Shear Force"},
    {3229, 3, OP2_RULE_NONE, "Gap Z Shear Force"},
    {3230, 1, OP2_RULE_NONE, "Gap Axial Displacement"},
    {3231, 1, OP2_RULE_NONE, "Gap Total V Displacement"},
    {3232, 1, OP2_RULE_NONE, "Gap Total W Displacement"},
    {3233, 1, OP2_RULE_NONE, "Gap Slip V Displacement"},
    {3234, 1, OP2_RULE_NONE, "Gap Slip W Displacement"},
    {3285, 4, OP2_RULE_NONE, "Rod Equivalent Stress"},
    {3286, 5, OP2_RULE_NONE, "Rod Plastic Strain"},
    {3287, 5, OP2_RULE_NONE, "Rod Creep Strain"},
    {3360, 4, OP2_RULE_NONE, "Beam EndA Pt1 Eqv Stress"},
    {3361, 4, OP2_RULE_NONE, "Beam EndA Pt2 Eqv Stress"},
    {3362, 4, OP2_RULE_NONE, "Beam EndA Pt3 Eqv Stress"},
    {3363, 4, OP2_RULE_NONE, "Beam EndA Pt4 Eqv Stress"},
    {3370, 4, OP2_RULE_NONE, "Beam EndB Pt1 Eqv Stress"},
    {3371, 4, OP2_RULE_NONE, "Beam EndB Pt2 Eqv Stress"},
    {3372, 4, OP2_RULE_NONE, "Beam EndB Pt3 Eqv Stress"},
    {3373, 4, OP2_RULE_NONE, "Beam EndB Pt4 Eqv Stress"},
    {3380, 5, OP2_RULE_NONE, "Beam EndA Pt1 TotalStrain"},
    {3381, 5, OP2_RULE_NONE, "Beam EndA Pt2 TotalStrain"},
    {3382, 5, OP2_RULE_NONE, "Beam EndA Pt3 TotalStrain"},
    {3383, 5, OP2_RULE_NONE, "Beam EndA Pt4 TotalStrain"},
    {3390, 5, OP2_RULE_NONE, "Beam EndB Pt1 TotalStrain"},
    {3391, 5, OP2_RULE_NONE, "Beam EndB Pt2 TotalStrain"},
    {3392, 5, OP2_RULE_NONE, "Beam EndB Pt3 TotalStrain"},
    {3393, 5, OP2_RULE_NONE, "Beam EndB Pt4 TotalStrain"},
    {3400, 5, OP2_RULE_NONE, "Beam EndA Pt1 PlastStrain"},
    {3401, 5, OP2_RULE_NONE, "Beam EndA Pt2 PlastStrain"},
    {3402, 5, OP2_RULE_NONE, "Beam EndA Pt3 PlastStrain"},
    {3403, 5, OP2_RULE_NONE, "Beam EndA Pt4 PlastStrain"},
    {3410, 5, OP2_RULE_NONE, "Beam EndB Pt1 PlastStrain"},
    {3411, 5, OP2_RULE_NONE, "Beam EndB Pt2 PlastStrain"},
    {3412, 5, OP2_RULE_NONE, "Beam EndB Pt3 PlastStrain"},
    {3413, 5, OP2_RULE_NONE, "Beam EndB Pt4 PlastStrain"},
    {3420, 5, OP2_RULE_NONE, "Beam EndA Pt1 CreepStrain"},
    {3421, 5, OP2_RULE_NONE, "Beam EndA Pt2 CreepStrain"},
    {3422, 5, OP2_RULE_NONE, "Beam EndA Pt3 CreepStrain"},
    {3423, 5, OP2_RULE_NONE, "Beam EndA Pt4 CreepStrain"},
    {3430, 5, OP2_RULE_NONE, "Beam EndB Pt1 CreepStrain"},
    {3431, 5, OP2_RULE_NONE, "Beam EndB Pt2 CreepStrain"},
    {3432, 5, OP2_RULE_NONE, "Beam EndB Pt3 CreepStrain"},
    {3433, 5, OP2_RULE_NONE, "Beam EndB Pt4 CreepStrain"},
    {3434, 5, OP2_RULE_NONE, "Rod Total Strain"},
    {3435, 5, OP2_RULE_NONE, "Rod Axial Strain M.S."},
    {3436, 5, OP2_RULE_NONE, "Rod Torsional Strain"},
    {3437, 5, OP2_RULE_NONE, "Rod Torsional Strain M.S."},
    {3438, 5, OP2_RULE_NONE, "Beam EndA Pt1 Comb Strain"},
    {3439, 5, OP2_RULE_NONE, "Beam EndA Pt2 Comb Strain"},
    {3440, 5, OP2_RULE_NONE, "Beam EndA Pt3 Comb Strain"},
    {3441, 5, OP2_RULE_NONE, "Beam EndA Pt4 Comb Strain"},
    {3442, 5, OP2_RULE_NONE, "Beam EndB Pt1 Comb Strain"},
    {3443, 5, OP2_RULE_NONE, "Beam EndB Pt2 Comb Strain"},
    {3444, 5, OP2_RULE_NONE, "Beam EndB Pt3 Comb Strain"},
    {3445, 5, OP2_RULE_NONE, "Beam EndB Pt4 Comb Strain"},
    {3446, 5, OP2_RULE_NONE, "Beam EndA Max Comb Strain"},
    {3447, 5, OP2_RULE_NONE, "Beam EndA Min Comb Strain"},
    {3448, 5, OP2_RULE_NONE, "Beam EndB Max Comb Strain"},
    {3449, 5, OP2_RULE_NONE, "Beam EndB Min Comb Strain"},
    {3450, 5, OP2_RULE_NONE, "Beam Strain Tension M.S."},
    {3451, 5, OP2_RULE_NONE, "Beam Strain Compress M.S."},
    {3452, 5, OP2_RULE_NONE, "Bar EndA Pt1 Bend Strain"},
    {3453, 5, OP2_RULE_NONE, "Bar EndA Pt2 Bend Strain"},
    {3454, 5, OP2_RULE_NONE, "Bar EndA Pt3 Bend Strain"},
    {3455, 5, OP2_RULE_NONE, "Bar EndA Pt4 Bend Strain"},
    {3456, 5, OP2_RULE_NONE, "Bar EndB Pt1 Bend Strain"},
    {3457, 5, OP2_RULE_NONE, "Bar EndB Pt2 Bend Strain"},
    {3458, 5, OP2_RULE_NONE, "Bar EndB Pt3 Bend Strain"},
    {3459, 5, OP2_RULE_NONE, "Bar EndB Pt4 Bend Strain"},
    {3460, 5, OP2_RULE_NONE, "Bar EndA Axial Strain"},
    {3461, 5, OP2_RULE_NONE, "Bar EndB Axial Strain"},
    {3462, 5, OP2_RULE_NONE, "Bar EndA Max Comb Strain"},
    {3463, 5, OP2_RULE_NONE, "Bar EndA Min Comb Strain"},
    {3464, 5, OP2_RULE_NONE, "Bar EndB Max Comb Strain"},
    {3465, 5, OP2_RULE_NONE, "Bar EndB Min Comb Strain"},
    {3466, 5, OP2_RULE_NONE, "Bar Strain Tension M.S."},
    {3467, 5, OP2_RULE_NONE, "Bar Strain Compress M.S."},
    {3468, 5, OP2_RULE_NONE, "Spring Axial Strain"},
    {6001, 3, OP2_RULE_NONE, "ShearPan Pt1 from Pt4"},
    {6002, 3, OP2_RULE_NONE, "ShearPan Pt1 from Pt2"},
    {6003, 3, OP2_RULE_NONE, "ShearPan Pt2 from Pt1"},
    {6004, 3, OP2_RULE_NONE, "ShearPan Pt2 from Pt3"},
    {6005, 3, OP2_RULE_NONE, "ShearPan Pt3 from Pt2"},
    {6006, 3, OP2_RULE_NONE, "ShearPan Pt3 from Pt4"},
    {6007, 3, OP2_RULE_NONE, "ShearPan Pt4 from Pt3"},
    {6008, 3, OP2_RULE_NONE, "ShearPan Pt4 from Pt1"},
    {6011, 3, OP2_RULE_NONE, "ShearPan Pt1 Kick Force"},
    {6012, 3, OP2_RULE_NONE, "ShearPan Pt2 Kick Force"},
    {6013, 3, OP2_RULE_NONE, "ShearPan Pt3 Kick Force"},
    {6014, 3, OP2_RULE_NONE, "ShearPan Pt4 Kick Force"},
    {6015, 3, OP2_RULE_NONE, "ShearPan Shear Force12"},
    {6016, 3, OP2_RULE_NONE, "ShearPan Shear Force23"},
    {6017, 3, OP2_RULE_NONE, "ShearPan Shear Force34"},
    {6018, 3, OP2_RULE_NONE, "ShearPan Shear Force41"},
    {6019, 4, OP2_RULE_NONE, "Shear Panel Max Stress"},
    {6020, 4, OP2_RULE_NONE, "Shear Panel Avg Stress"},
    {6021, 4, OP2_RULE_NONE, "Shear Panel Stress M.S."},
    {6028, 4, OP2_RULE_NONE, "Axisym Radial Stress"},
    {6029, 4, OP2_RULE_NONE, "Axisym Azimuth Stress"},
    {6030, 4, OP2_RULE_NONE, "Axisym Axial Stress"},
    {6031, 4, OP2_RULE_NONE, "Axisym Shear Stress"},
    {6032, 4, OP2_RULE_NONE, "Axisym Max Prin Stress"},
    {6033, 4, OP2_RULE_NONE, "Axisym Max Shear Stress"},
    {6034, 4, OP2_RULE_NONE, "Axisym Octahedral Stress"},
    {6035, 4, OP2_RULE_NONE, "Axisym Von Mises Stress"},
    {6043, 4, OP2_RULE_NONE, "Plate Top Fiber"},
    {6044, 4, OP2_RULE_NONE, "Plate Bottom Fiber"},
    {6046, 3, OP2_RULE_NONE, "Axisym C1 Radial Force"},
    {6047, 3, OP2_RULE_NONE, "Axisym C1 Circum Force"},
    {6048, 3, OP2_RULE_NONE, "Axisym C1 Axial Force"},
    {6049, 3, OP2_RULE_NONE, "Axisym C2 Radial Force"},
    {6050, 3, OP2_RULE_NONE, "Axisym C2 Circum Force"},
    {6051, 3, OP2_RULE_NONE, "Axisym C2 Axial Force"},
    {6052, 3, OP2_RULE_NONE, "Axisym C3 Radial Force"},
    {6053, 3, OP2_RULE_NONE, "Axisym C3 Circum Force"},
    {6054, 3, OP2_RULE_NONE, "Axisym C3 Axial Force"},
    {6055, 3, OP2_RULE_NONE, "Axisym C4 Radial Force"},
    {6056, 3, OP2_RULE_NONE, "Axisym C4 Circum Force"},
    {6057, 3, OP2_RULE_NONE, "Axisym C4 Axial Force"},
    {6070, 5, OP2_RULE_PLATE, "X Normal Curvature"},
    {6071, 5, OP2_RULE_PLATE, "Y Normal Curvature"},
    {6072, 5, OP2_RULE_PLATE, "XY Shear Curvature"},
    {6073, 5, OP2_RULE_PLATE, "PrnCurvature Angle"},
    {6074, 5, OP2_RULE_PLATE, "MajorPrn Curvature"},
    {6075, 5, OP2_RULE_PLATE, "MinorPrn Curvature"},
    {6076, 5, OP2_RULE_PLATE, "MaxShear Curvature"},
    {6077, 5, OP2_RULE_PLATE, "VonMises Curvature"},
    {6080, 5, OP2_RULE_NONE, "Shear Panel Max Strain"},
    {6081, 5, OP2_RULE_NONE, "Shear Panel Avg Strain"},
    {6082, 5, OP2_RULE_NONE, "Shear Panel Strain M.S."},
    {7006, 3, OP2_RULE_PLATE, "X Membrane Force"},
    {7007, 3, OP2_RULE_PLATE, "Y Membrane Force"},
    {7008, 3, OP2_RULE_PLATE, "XY Membrane Force"},
    {7011, 3, OP2_RULE_PLATE, "X Bending Moment"},
    {7012, 3, OP2_RULE_PLATE, "Y Bending Moment"},
    {7013, 3, OP2_RULE_PLATE, "XY Bending Moment"},
    {7014, 3, OP2_RULE_PLATE, "X TransShear Force"},
    {7015, 3, OP2_RULE_PLATE, "Y TransShear Force"},
    {7020, 4, OP2_RULE_PLATE, "X Normal Stress"},
    {7021, 4, OP2_RULE_PLATE, "Y Normal Stress"},
    {7022, 4, OP2_RULE_PLATE, "Z Normal Stress"},
    {7023, 4, OP2_RULE_PLATE, "XY Shear Stress"},
    {7024, 4, OP2_RULE_PLATE, "YZ Shear Stress"},
    {7025, 4, OP2_RULE_PLATE, "XZ Shear Stress"},
    {7026, 4, OP2_RULE_PLATE, "MajorPrn Stress"},
    {7027, 4, OP2_RULE_PLATE, "MinorPrn Stress"},
    {7029, 4, OP2_RULE_PLATE, "PrnStress Angle"},
    {7030, 4, OP2_RULE_PLATE, "Mean Stress"},
    {7031, 4, OP2_RULE_PLATE, "MaxShear Stress"},
    {7033, 4, OP2_RULE_PLATE, "VonMises Stress"},
    {7049, 5, OP2_RULE_PLATE, "Volume Strain"},
    {7065, 5, OP2_RULE_PLATE, "X Normal Strain"},
    {7066, 5, OP2_RULE_PLATE, "Y Normal Strain"},
    {7067, 5, OP2_RULE_PLATE, "Z Normal Strain"},
    {7068, 5, OP2_RULE_PLATE, "XY Shear Strain"},
    {7069, 5, OP2_RULE_PLATE, "YZ Shear Strain"},
    {7070, 5, OP2_RULE_PLATE, "XZ Shear Strain"},
    {7071, 5, OP2_RULE_PLATE, "MajorPrn Strain"},
    {7072, 5, OP2_RULE_PLATE, "MinorPrn Strain"},
    {7074, 5, OP2_RULE_PLATE, "PrnStrain Angle"},
    {7076, 5, OP2_RULE_PLATE, "MaxShear Strain"},
    {7077, 5, OP2_RULE_PLATE, "VonMises Strain"},
    {7088, 5, OP2_RULE_PLATE, "Plastic Strain"},
    {7089, 5, OP2_RULE_PLATE, "Creep Strain"},
    {7090, 0, OP2_RULE_PLATE, "Fib Fail Index"},
    {7091, 0, OP2_RULE_PLATE, "Bond Fail Index"},
    {60010, 4, OP2_RULE_SOLID, "X Normal Stress"},
    {60011, 4, OP2_RULE_SOLID, "Y Normal Stress"},
    {60012, 4, OP2_RULE_SOLID, "Z Normal Stress"},
    {60013, 4, OP2_RULE_SOLID, "XY Shear Stress"},
    {60014, 4, OP2_RULE_SOLID, "YZ Shear Stress"},
    {60015, 4, OP2_RULE_SOLID, "ZX Shear Stress"},
    {60016, 4, OP2_RULE_SOLID, "Max Prin Stress"},
    {60017, 4, OP2_RULE_SOLID, "Min Prin Stress"},
    {60018, 4, OP2_RULE_SOLID, "Int Prin Stress"},
    {60019, 4, OP2_RULE_SOLID, "DirCos 11 Stress"},
    {60020, 4, OP2_RULE_SOLID, "DirCos 12 Stress"},
    {60021, 4, OP2_RULE_SOLID, "DirCos 13 Stress"},
    {60022, 4, OP2_RULE_SOLID, "DirCos 21 Stress"},
    {60023, 4, OP2_RULE_SOLID, "DirCos 22 Stress"},
    {60024, 4, OP2_RULE_SOLID, "DirCos 23 Stress"},
    {60025, 4, OP2_RULE_SOLID, "DirCos 31 Stress"},
    {60026, 4, OP2_RULE_SOLID, "DirCos 32 Stress"},
    {60027, 4, OP2_RULE_SOLID, "DirCos 33 Stress"},
    {60028, 4, OP2_RULE_SOLID, "Max Shear Stress"},
    {60029, 4, OP2_RULE_SOLID, "Mean Stress"},
    {60031, 4, OP2_RULE_SOLID, "Von Mises Stress"},
    {60050, 5, OP2_RULE_SOLID, "X Normal Strain"},
    {60051, 5, OP2_RULE_SOLID, "Y Normal Strain"},
    {60052, 5, OP2_RULE_SOLID, "Z Normal Strain"},
    {60053, 5, OP2_RULE_SOLID, "XY Shear Strain"},
    {60054, 5, OP2_RULE_SOLID, "YZ Shear Strain"},
    {60055, 5, OP2_RULE_SOLID, "ZX Shear Strain"},
    {60056, 5, OP2_RULE_SOLID, "Max Prin Strain"},
    {60057, 5, OP2_RULE_SOLID, "Min Prin Strain"},
    {60058, 5, OP2_RULE_SOLID, "Int Prin Strain"},
    {60060, 5, OP2_RULE_SOLID, "Mean Strain"},
    {60061, 5, OP2_RULE_SOLID, "Von Mises Strain"},
    {60062, 5, OP2_RULE_SOLID, "DirCos 11 Strain"},
    {60063, 5, OP2_RULE_SOLID, "DirCos 12 Strain"},
    {60064, 5, OP2_RULE_SOLID, "DirCos 13 Strain"},
    {60065, 5, OP2_RULE_SOLID, "DirCos 21 Strain"},
    {60066, 5, OP2_RULE_SOLID, "DirCos 22 Strain"},
    {60067, 5, OP2_RULE_SOLID, "DirCos 23 Strain"},
    {60068, 5, OP2_RULE_SOLID, "DirCos 31 Strain"},
    {60069, 5, OP2_RULE_SOLID, "DirCos 32 Strain"},
    {60070, 5, OP2_RULE_SOLID, "DirCos 33 Strain"},
    {60072, 5, OP2_RULE_SOLID, "Plastic Strain"},
    {60073, 5, OP2_RULE_SOLID, "Creep Strain"},
    {60074, 5, OP2_RULE_SOLID, "Volumetric Strain"},
    {80000, 0, OP2_RULE_NONE, "Strain Energy"},
    {80001, 0, OP2_RULE_NONE, "Strain Energy Percent"},
    {80002, 0, OP2_RULE_NONE, "Strain Energy Density"},
    {80010, 6, OP2_RULE_NONE, "Elem X Temp Gradient"},
    {80011, 6, OP2_RULE_NONE, "Elem Y Temp Gradient"},
    {80012, 6, OP2_RULE_NONE, "Elem Z Temp Gradient"},
    {80020, 6, OP2_RULE_NONE, "Elem X Heat Flux"},
    {80021, 6, OP2_RULE_NONE, "Elem Y Heat Flux"},
    {80022, 6, OP2_RULE_NONE, "Elem Z Heat Flux"},
    {80030, 6, OP2_RULE_NONE, "Elem Applied Load"},
    {80031, 6, OP2_RULE_NONE, "Elem Free Convection"},
    {80032, 6, OP2_RULE_NONE, "Elem Forced Convection"},
    {80033, 6, OP2_RULE_NONE, "Elem Radiation"},
    {80034, 6, OP2_RULE_NONE, "Elem Total Heat Flow"},
    {85000, 3, OP2_RULE_CORNER_10, "Elem C%i T1 GPForce"},
    {85001, 3, OP2_RULE_CORNER_10, "Elem C%i T2 GPForce"},
    {85002, 3, OP2_RULE_CORNER_10, "Elem C%i T3 GPForce"},
    {85003, 3, OP2_RULE_CORNER_10, "Elem C%i R1 GPMoment"},
    {85004, 3, OP2_RULE_CORNER_10, "Elem C%i R2 GPMoment"},
    {85005, 3, OP2_RULE_CORNER_10, "Elem C%i R3 GPMoment"},
    {100007, 4, OP2_RULE_CORNER_PLATE, "PltC%i Top Fiber"},
    {100008, 4, OP2_RULE_CORNER_PLATE, "PltC%i Bottom Fiber"},
    {100010, 4, OP2_RULE_CORNER_50000, "Axisym C%i Radial Stress"},
    {100011, 4, OP2_RULE_CORNER_50000, "Axisym C%i Azimuth Stress"},
    {100012, 4, OP2_RULE_CORNER_50000, "Axisym C%i Axial Stress"},
    {100013, 4, OP2_RULE_CORNER_50000, "Axisym C%i Shear Stress"},
    {100014, 4, OP2_RULE_CORNER_50000, "Axisym C%i Max Prin Stress"},
    {100015, 4, OP2_RULE_CORNER_50000, "Axisym C%i Max Shear Stress"},
    {100016, 4, OP2_RULE_CORNER_50000, "Axisym C%i Octahedral Stress"},
    {100017, 4, OP2_RULE_CORNER_50000, "Axisym C%i Von Mises Stress"},
};

// Finds the row of a base ID by binary search, which works only while kCatalogue stays in
// ascending order: a row inserted out of place can make itself or its neighbours impossible to
// find. Returns null for an ID that has no row.
const Op2CatalogueRow* FindRow(int32_t id)
{
    // The end is kept at hand because it is both the limit of the search and the mark of an ID
    // beyond the last row.
    const auto* end = std::end(kCatalogue);
    // lower_bound gives the first row whose ID is not less than the one sought, which need not be
    // a match. For ID 5, which has no row, it stops at the row of 6.
    const auto* row =
        std::lower_bound(std::begin(kCatalogue), end, id, [](const Op2CatalogueRow& r, int32_t v) { return r.id < v; });
    // The end test must come first, as an ID above 100017 leaves row one past the table, where
    // there is nothing to read. The equality test then turns a gap in the numbering into null.
    return row != end && row->id == id ? row : nullptr;
}

// Whatever is neither top nor mid reads as "Bot", so the caller must first make sure that the
// layer lies in the range from top to bottom. Op2_PlateTitle calls it just inside that branch.
const char* LayerText(int32_t layer) { return layer == OP2_LAYER_TOP ? "Top" : layer == OP2_LAYER_MID ? "Mid" : "Bot"; }

}  // namespace

// Moves a plate quantity's base ID to its place and writes the matching title. The shift is added
// to *id, so the caller must pass the base ID; a second call on the same variable would shift it
// again. At the first corner the ID is 93200 above that of the centre for the same layer, with or
// without a layer, and each further corner adds 50000.
void Op2_PlateTitle(int32_t* id, int32_t layer, int32_t corner, char* title, int32_t titleSize, const char* quantity)
{
    // A negative corner counts as the centre, just as OP2_NO_CORNER does. Corners are zero-based,
    // so 0 is a real corner unless it is the value of that constant.
    const bool centre = corner == OP2_NO_CORNER || corner < 0;
    // The order of the tests matters: the no-layer value is taken out first, then the top, mid and
    // bottom values, and any number left over is a ply. A ply number that fell within the
    // top-to-bottom range would be titled as a fibre layer.
    if (layer == OP2_NO_LAYER) {
        if (centre) {
            *id += 200;
            // For example, 7033 at the centre without a layer becomes 7233, "Plate VonMises
            // Stress".
            snprintf(title, (size_t)titleSize, "%s %s", "Plate", quantity);
        } else {
            *id += 93400 + 50000 * corner;
            // The title counts corners from 1 while the ID uses the zero-based number. 7033 at
            // corner 0 becomes 7033 + 93400 = 100433, "PltC1 VonMises Stress", and at corner 1 it
            // becomes 150433, "PltC2 VonMises Stress".
            snprintf(title, (size_t)titleSize, "%s%i %s", "PltC", corner + 1, quantity);
        }
    } else if (layer >= OP2_LAYER_TOP && layer <= OP2_LAYER_BOTTOM) {
        // Neighbouring layers lie 200 IDs apart. The force, stress and strain rows from 7006 to
        // 7091 span less than that, so within this group the same shift of 200 per layer keeps two
        // layers from meeting.
        if (centre) {
            *id += 200 * (layer + 2);
            // The layer is written as a word here, not as a number, giving for instance "Plate Top
            // X Normal Stress" for the top layer of 7020.
            snprintf(title, (size_t)titleSize, "%s %s %s", "Plate", LayerText(layer), quantity);
        } else {
            *id += 93000 + 200 * (layer + 3) + 50000 * corner;
            // Same wording with the one-based corner, such as "PltC3 Bot X Normal Stress" for
            // corner 2 of the bottom layer.
            snprintf(title, (size_t)titleSize, "%s%i %s %s", "PltC", corner + 1, LayerText(layer), quantity);
        }
    } else {
        *id += 200 * (layer + 2);
        // A ply has no corner variants: corner is not looked at here, so calls that differ only by
        // corner give the same ID and title. With ply 12, taken as lying outside the top-to-bottom
        // range, 7020 moves by 200 * 14 = 2800 to 9820, "Lam Ply12 X Normal Stress".
        snprintf(title, (size_t)titleSize, "Lam Ply%ld %s", (long)layer, quantity);
    }
}

// The counterpart of Op2_PlateTitle for solids, which have no layers. It too adds to *id and so
// expects the base ID.
void Op2_SolidTitle(int32_t* id, int32_t corner, char* title, int32_t titleSize, const char* quantity)
{
    // Unlike a plate, a solid keeps its base ID at the centre: 60031 stays 60031 and is titled
    // "Solid Von Mises Stress". A negative corner is again read as the centre.
    if (corner == OP2_NO_CORNER || corner < 0) {
        snprintf(title, (size_t)titleSize, "Solid %s", quantity);
    } else {
        *id += 10000 + 200 * corner;
        // Corner 0 of 60010 becomes 70010, "SolidC1 X Normal Stress", and corner 2 becomes 70410,
        // "SolidC3 X Normal Stress". The solid rows run from 60010 to 60074, so the step of 200
        // per corner leaves room for the whole group.
        snprintf(title, (size_t)titleSize, "SolidC%i %s", corner + 1, quantity);
    }
}

// Turns a base ID and position into the final ID, title and output type. *id is both input and
// output, and holds the moved ID on return. The ID must be positive and free of complex offsets,
// because the row is looked up by it before anything is added; Op2_CreateVector takes care of
// both. Titles longer than titleSize are cut by snprintf.
bool Op2_CatalogueEntry(int32_t* id, int32_t layer, int32_t corner, char* title, int32_t titleSize, int32_t* outputType)
{
    // The row is fetched before *id changes. The cases below rely on row for the base ID, since
    // *id may already have been moved.
    const Op2CatalogueRow* row = FindRow(*id);
    // An ID without a row is left as it is, and title and type still get values, so a caller that
    // does not test the result can go on with them.
    if (!row) {
        snprintf(title, (size_t)titleSize, "%s", "Untitled");
        *outputType = 0;
        return false;
    }
    *outputType = row->outputType;
    // The corner rules have no centre form, so a centre or negative corner falls back to the first
    // corner, n = 0. Plate and solid rows do not use n: they get the corner as passed, because for
    // them centre and first corner are different vectors.
    const int32_t n = corner == OP2_NO_CORNER || corner < 0 ? 0 : corner;
    switch (row->rule) {
    case OP2_RULE_NONE: snprintf(title, (size_t)titleSize, "%s", row->title); break;
    case OP2_RULE_PLATE:
        Op2_PlateTitle(id, layer, corner, title, titleSize, row->title);
        // A bond lies between two plies, so the title written by Op2_PlateTitle is replaced by one
        // naming both, such as "Lam Bond12-13 Fail Index" for layer 12. The ID keeps the plate
        // shift. The test reads row->id because *id no longer equals 7091 here.
        if (row->id == 7091)
            snprintf(title, (size_t)titleSize, "Lam Bond%ld-%ld Fail Index", (long)layer, (long)layer + 1);
        break;
    case OP2_RULE_SOLID: Op2_SolidTitle(id, corner, title, titleSize, row->title); break;
    case OP2_RULE_CORNER_10:
        *id += 10 * n;
        // The six rows end in 0 to 5, so a step of 10 keeps the corners apart. 85001 at corner 2
        // becomes 85021, "Elem C3 T2 GPForce".
        snprintf(title, (size_t)titleSize, row->title, n + 1);
        break;
    case OP2_RULE_CORNER_PLATE:
        *id += 50000 * (n + 1);
        // Here even the first corner moves: 100007 at corner 0 becomes 150007, "PltC1 Top Fiber",
        // and at corner 1 it becomes 200007.
        snprintf(title, (size_t)titleSize, row->title, n + 1);
        break;
    case OP2_RULE_CORNER_50000:
        *id += 50000 * n;
        // In this rule the first corner keeps the base ID: 100010 at corner 0 stays 100010,
        // "Axisym C1 Radial Stress", and at corner 3 it becomes 250010, "Axisym C4 Radial Stress".
        snprintf(title, (size_t)titleSize, row->title, n + 1);
        break;
    }
    return true;
}

// Finds or creates the vector of one column in the current output set and returns what the output
// store gives for it; *vectorId receives the final ID. A negative id marks the second part of a
// complex value. Call it after Op2_SelectOutputSet, which sets currentSetId and resets complexForm
// to 0, and after any Op2_SetComplexForm for the table, since both values are read here.
int32_t Op2_CreateVector(int32_t id, int32_t layer, int32_t corner, int32_t* vectorId)
{
    // The sign must be noted before abs removes it, as catalogue IDs are positive and the lookup
    // would find no row for a negative one.
    const bool second = id < 0;
    id = std::abs(id);
    char title[64];
    int32_t outputType = 0;
    // The result is not tested: an ID without a row still yields a vector, under its own number,
    // titled "Untitled" and with output type 0. The complex offsets come after this call because
    // the lookup needs the base ID.
    Op2_CatalogueEntry(&id, layer, corner, title, (int32_t)sizeof title, &outputType);
    // In form 1 both parts are moved by OP2_REAL_OFFSET and the second by OP2_MAG_PHASE_OFFSET as
    // well. In form 2 the first part keeps the plain ID and the second gets the one offset. In
    // form 0 nothing is added, so 2 and -2 lead to the same vector. Both parts carry the same
    // title and type and differ by ID alone.
    if (g_Op2->complexForm == 1) {
        id += OP2_REAL_OFFSET + (second ? OP2_MAG_PHASE_OFFSET : 0);
    } else if (g_Op2->complexForm == 2 && second) {
        id += OP2_MAG_PHASE_OFFSET;
    }
    *vectorId = id;
    // A vector that the set already holds is reused, so further tables with the same column add to
    // it. Zero means that there is none yet, and the vector is then requested with its type and
    // title.
    const int32_t existing = Out_GetVectorDataSet(g_Op2->currentSetId, id);
    if (existing != 0) return existing;
    return Out_FindOrCreateVector(g_Op2->currentSetId, id, outputType, title);
}

// Prepares all columns of a table at once. On entry ids holds catalogue IDs, negative for second
// parts; on return each nonzero entry has been replaced by the result of Op2_CreateVector. The
// array must therefore be filled afresh before another call, or those results would be looked up
// as catalogue IDs. ranges, layers and corners may be null; otherwise each needs count entries.
void Op2_CreateVectors(int32_t count, int32_t* ids, Op2VectorRange* ranges, const int32_t* layers,
                       const int32_t* corners)
{
    // Clearing comes before the loop so that skipped columns are left with an all-zero range
    // rather than with old contents.
    if (ranges) memset(ranges, 0, sizeof(Op2VectorRange) * (size_t)count);
    for (int32_t c = 0; c < count; c++) {
        // A zero marks a column that is not stored; it stays 0 in ids, which lets the caller
        // recognise it afterwards.
        if (ids[c] == 0) continue;
        int32_t vectorId = 0;
        // A missing array passes layer 0 or corner 0, not OP2_NO_LAYER or OP2_NO_CORNER. For rows
        // with OP2_RULE_NONE the two values have no effect; for plate and solid rows they choose
        // the position, so the caller should pass arrays where that matters.
        ids[c] = Op2_CreateVector(ids[c], layers ? layers[c] : 0, corners ? corners[c] : 0, &vectorId);
        if (ranges) {
            // The range keeps the final vector ID, with layer, corner and complex offsets
            // included, since ids[c] now holds the store's result instead.
            ranges[c].vectorId = vectorId;
            // The minimum and maximum start from opposite signs of the undefined value, as a
            // starting point for collecting the column's real extremes. They are set again on each
            // call, even when the vector already existed, so the range covers just the values
            // gathered after this call.
            ranges[c].minValue = OUTPUT_UNDEFINED;
            ranges[c].maxValue = -OUTPUT_UNDEFINED;
        }
    }
}

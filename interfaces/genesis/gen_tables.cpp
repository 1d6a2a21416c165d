// The GENESIS reader's vector table: for each result kind (and element kind for stresses,
// strains and forces) the output vectors of the values in their order.
#include "interfaces/genesis/genesis_results.h"

namespace {

#define GEN_ROW(kind, e0, e1, e2, e3, type, ids, titles)                                                               \
    {                                                                                                                  \
        kind, {e0, e1, e2, e3}, type, (int32_t)(sizeof ids / sizeof ids[0]), ids, titles                               \
    }

constexpr int32_t kGenDispIds[] = {2, 3, 4, 6, 7, 8};
constexpr const char* kGenDispTitles[] = {"T1 Translation", "T2 Translation", "T3 Translation",
                                          "R1 Rotation",    "R2 Rotation",    "R3 Rotation"};
constexpr int32_t kGenRodStressIds[] = {3183};
constexpr const char* kGenRodStressTitles[] = {"Rod Axial Stress"};
constexpr int32_t kGenBarStressIds[] = {3091, 3092, 3093, 3094, 3099, 3100, 3101, 3102};
constexpr const char* kGenBarStressTitles[] = {"Bar EndA Pt1 Stress", "Bar EndA Pt2 Stress", "Bar EndA Pt3 Stress",
                                               "Bar EndA Pt4 Stress", "Bar EndB Pt1 Stress", "Bar EndB Pt2 Stress",
                                               "Bar EndB Pt3 Stress", "Bar EndB Pt4 Stress"};
constexpr int32_t kGenPlateStressIds[] = {7431, 7433, 7426, 7427, 7420, 7421, 7423,
                                          7031, 7033, 7026, 7027, 7020, 7021, 7023};
constexpr const char* kGenPlateStressTitles[] = {
    "Plate Bot MaxShear Stress", "Plate Bot VonMises Stress", "Plate Bot MajorPrn Stress", "Plate Bot MinorPrn Stress",
    "Plate Bot X Normal Stress", "Plate Bot Y Normal Stress", "Plate Bot XY Shear Stress", "Plate Top MaxShear Stress",
    "Plate Top VonMises Stress", "Plate Top MajorPrn Stress", "Plate Top MinorPrn Stress", "Plate Top X Normal Stress",
    "Plate Top Y Normal Stress", "Plate Top XY Shear Stress"};
constexpr int32_t kGenSolidStressIds[] = {60010, 60011, 60012, 60013, 60014, 60015, 60031,
                                          60032, 60028, 60029, 60016, 60018, 60017};
constexpr const char* kGenSolidStressTitles[] = {
    "Solid X Normal Stress", "Solid Y Normal Stress", "Solid Z Normal Stress", "Solid XY Shear Stress",
    "Solid YZ Shear Stress", "Solid ZX Shear Stress", "Solid VonMises Stress", "Solid OctShear Stress",
    "Solid MaxShear Stress", "Solid Pressure Stress", "Solid Max Prin Stress", "Solid Int Prin Stress",
    "Solid Min Prin Stress"};
constexpr int32_t kGenSpringStressIds[] = {3182};
constexpr const char* kGenSpringStressTitles[] = {"Spring Axial Stress"};
constexpr int32_t kGenPanelStressIds[] = {0, 0, 0, 0, 6020, 6019};
constexpr const char* kGenPanelStressTitles[] = {"", "", "", "", "Shear Panel Avg Stress", "Shear Panel Max Stress"};
constexpr int32_t kGenPlateStrainIds[] = {7476, 7477, 7471, 7472, 7465, 7466, 7468, 7076, 7077, 7071, 7072,
                                          7065, 7066, 7068, 7265, 7266, 7268, 0,    0,    6070, 6071, 6072};
constexpr const char* kGenPlateStrainTitles[] = {"Plate Bot MaxShear Strain",
                                                 "Plate Bot VonMises Strain",
                                                 "Plate Bot MajorPrn Strain",
                                                 "Plate Bot MinorPrn Strain",
                                                 "Plate Bot X Normal Strain",
                                                 "Plate Bot Y Normal Strain",
                                                 "Plate Bot XY Shear Strain",
                                                 "Plate Top MaxShear Strain",
                                                 "Plate Top VonMises Strain",
                                                 "Plate Top MajorPrn Strain",
                                                 "Plate Top MinorPrn Strain",
                                                 "Plate Top X Normal Strain",
                                                 "Plate Top Y Normal Strain",
                                                 "Plate Top XY Shear Strain",
                                                 "Plate Mid X Normal Strain",
                                                 "Plate Mid Y Normal Strain",
                                                 "Plate Mid XY Shear Strain",
                                                 "",
                                                 "",
                                                 "Plate X Normal Curvature",
                                                 "Plate Y Normal Curvature",
                                                 "Plate XY Shear Curvature"};
constexpr int32_t kGenSolidStrainIds[] = {60050, 60051, 60052, 60053, 60054, 60055, 60061,
                                          60071, 60059, 60060, 60056, 60058, 60057};
constexpr const char* kGenSolidStrainTitles[] = {
    "Solid X Normal Strain", "Solid Y Normal Strain",    "Solid Z Normal Strain", "Solid XY Shear Strain",
    "Solid YZ Shear Strain", "Solid ZX Shear Strain",    "Solid VonMises Strain", "Solid OctShear Strain",
    "Solid MaxShear Strain", "Solid DeltaVolume Strain", "Solid Max Prin Strain", "Solid Int Prin Strain",
    "Solid Min Prin Strain"};
constexpr int32_t kGenRodForceIds[] = {3036, 3037};
constexpr const char* kGenRodForceTitles[] = {"Rod EndA Axial Force", "Rod EndB Axial Force"};
constexpr int32_t kGenBarForceIds[] = {3008, 3004, 3005, 3010, 3001, 3000, 3009, 3006, 3007, 3011, 3003, 3002};
constexpr const char* kGenBarForceTitles[] = {
    "Bar EndA Axial Force",     "Bar EndA Pl1 Shear Force", "Bar EndA Pl2 Shear Force", "Bar EndA Torque Force",
    "Bar EndA Plane2 Moment",   "Bar EndA Plane1 Moment",   "Bar EndB Axial Force",     "Bar EndB Pl1 Shear Force",
    "Bar EndB Pl2 Shear Force", "Bar EndB Torque Force",    "Bar EndB Plane2 Moment",   "Bar EndB Plane1 Moment"};
constexpr int32_t kGenPlateForceIds[] = {7206, 7207, 7208, 0, 0, 7211, 7212, 7213};
constexpr const char* kGenPlateForceTitles[] = {
    "Plate X Membrane Force", "Plate Y Membrane Force", "Plate XY Membrane Force", "", "",
    "Plate X Bending Moment", "Plate Y Bending Moment", "Plate XY Bending Moment"};
constexpr int32_t kGenSpringForceIds[] = {3028};
constexpr const char* kGenSpringForceTitles[] = {"Spring Axial Force"};
constexpr int32_t kGenPanelForceIds[] = {6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008,
                                         6011, 6015, 6012, 6016, 6013, 6017, 6014, 6018};
constexpr const char* kGenPanelForceTitles[] = {
    "ShearPan Pt1 from Pt4",   "ShearPan Pt1 from Pt2",  "ShearPan Pt2 from Pt1",   "ShearPan Pt2 from Pt3",
    "ShearPan Pt3 from Pt2",   "ShearPan Pt3 from Pt4",  "ShearPan Pt4 from Pt3",   "ShearPan Pt4 from Pt1",
    "ShearPan Pt1 Kick Force", "ShearPan Shear Force12", "ShearPan Pt2 Kick Force", "ShearPan Shear Force23",
    "ShearPan Pt3 Kick Force", "ShearPan Shear Force34", "ShearPan Pt4 Kick Force", "ShearPan Shear Force41"};
constexpr int32_t kGenNodalStressIds[] = {91, 92, 93, 94, 95, 96, 101, 112, 100, 102, 97, 99, 98};
constexpr const char* kGenNodalStressTitles[] = {
    "Nodal X Normal Stress", "Nodal Y Normal Stress", "Nodal Z Normal Stress", "Nodal XY Shear Stress",
    "Nodal YZ Shear Stress", "Nodal ZX Shear Stress", "Nodal VonMises Stress", "Nodal OctShear Stress",
    "Nodal MaxShear Stress", "Nodal Pressure Stress", "Nodal Max Prin Stress", "Nodal Int Prin Stress",
    "Nodal Min Prin Stress"};
constexpr int32_t kGenConstraintIds[] = {52, 53, 54, 56, 57, 58};
constexpr const char* kGenConstraintTitles[] = {"T1 Constraint Force",  "T2 Constraint Force",  "T3 Constraint Force",
                                                "R1 Constraint Moment", "R2 Constraint Moment", "R3 Constraint Moment"};
constexpr int32_t kGenAppliedIds[] = {42, 43, 44, 46, 47, 48};
constexpr const char* kGenAppliedTitles[] = {"T1 Applied Force",  "T2 Applied Force",  "T3 Applied Force",
                                             "R1 Applied Moment", "R2 Applied Moment", "R3 Applied Moment"};
constexpr int32_t kGenTemperatureIds[] = {31};
constexpr const char* kGenTemperatureTitles[] = {"Temperature"};

const GenesisVectorRow kGenRows[] = {
    GEN_ROW(1, 0, -1, -1, -1, 1, kGenDispIds, kGenDispTitles),
    GEN_ROW(5, 0, -1, -1, -1, 1, kGenDispIds, kGenDispTitles),
    GEN_ROW(2, 1, -1, -1, -1, 4, kGenRodStressIds, kGenRodStressTitles),
    GEN_ROW(2, 2, -1, -1, -1, 4, kGenBarStressIds, kGenBarStressTitles),
    GEN_ROW(2, 3, 4, -1, -1, 4, kGenPlateStressIds, kGenPlateStressTitles),
    GEN_ROW(2, 7, 8, 9, 12, 4, kGenSolidStressIds, kGenSolidStressTitles),
    GEN_ROW(2, 10, -1, -1, -1, 4, kGenSpringStressIds, kGenSpringStressTitles),
    GEN_ROW(2, 15, -1, -1, -1, 4, kGenPanelStressIds, kGenPanelStressTitles),
    GEN_ROW(3, 3, 4, -1, -1, 5, kGenPlateStrainIds, kGenPlateStrainTitles),
    GEN_ROW(3, 7, 8, 9, 12, 5, kGenSolidStrainIds, kGenSolidStrainTitles),
    GEN_ROW(4, 1, -1, -1, -1, 3, kGenRodForceIds, kGenRodForceTitles),
    GEN_ROW(4, 2, -1, -1, -1, 3, kGenBarForceIds, kGenBarForceTitles),
    GEN_ROW(4, 3, 4, -1, -1, 3, kGenPlateForceIds, kGenPlateForceTitles),
    GEN_ROW(4, 10, -1, -1, -1, 3, kGenSpringForceIds, kGenSpringForceTitles),
    GEN_ROW(4, 15, -1, -1, -1, 3, kGenPanelForceIds, kGenPanelForceTitles),
    GEN_ROW(6, 0, -1, -1, -1, 4, kGenNodalStressIds, kGenNodalStressTitles),
    GEN_ROW(7, 0, -1, -1, -1, 3, kGenConstraintIds, kGenConstraintTitles),
    GEN_ROW(8, 0, -1, -1, -1, 3, kGenAppliedIds, kGenAppliedTitles),
    GEN_ROW(9, 0, -1, -1, -1, 6, kGenTemperatureIds, kGenTemperatureTitles),
};

#undef GEN_ROW

}  // namespace

const GenesisVectorRow* Genesis_VectorRow(int32_t resultKind, int32_t elementKind)
{
    const bool elemental = resultKind >= 2 && resultKind <= 4;
    for (const GenesisVectorRow& row : kGenRows) {
        if (row.resultKind != resultKind) continue;
        if (!elemental) return &row;
        for (int32_t k : row.elementKinds)
            if (k == elementKind) return &row;
    }
    return nullptr;
}

// Mid-surfaces of thin walls for both engines: the sheet midway between two opposite faces of a
// solid (planes, coaxial cylinders, coaxial cones, else the faces offset by half the measured wall),
// marked with its source faces and the wall thickness; the face opposite a face across the wall;
// and whether a face of such a sheet still lies between its two source faces.
#pragma once
#include <cstdint>

struct SolidMidRules {
    const char* title;
    // The thickness is stored only on a sheet trimmed to its solid.
    bool thickOnlyInSolid;
    // Opposite-face rays start a tenth of the thickness in and end at twice it; otherwise they
    // start just inside the face and run on.
    bool oppositeRayBounded;
    // The mid-sheet test asks for equal distances to both sources (and equal radii of coaxial
    // cylinders); otherwise finding both suffices.
    bool midSheetMeasures;
};
constexpr SolidMidRules SOLID_MID_FIRST_ENGINE = {"MidPlane Surfaces", false, true, true};
constexpr SolidMidRules SOLID_MID_SECOND_ENGINE = {"Mid-Surface", true, false, false};

// A new sheet midway between faces a and b of one solid, reported as a solid of the model and
// marked with the faces' program IDs and, when measured, the wall thickness (model units). With
// inSolid the sheet is first cut to the part inside the solid. False, nothing made or reported,
// when the faces are of different bodies or of a sheet, do not face each other, or no sheet fits.
bool SolidMid_CreateMidFace(const SolidMidRules& r, int32_t a, int32_t b, bool inSolid);
// The program ID of the face across the material from face within thickness (model units): the
// face most rays from face hit, all of them closer than the thickness. 0 when none; -1 when the
// face found carries no program ID.
int32_t SolidMid_FindOppositeFace(const SolidMidRules& r, int32_t face, double thickness);
// Whether a face of a mid-surface sheet lies midway between the sheet's two source faces.
bool SolidMid_IsFaceMidSheet(const SolidMidRules& r, int32_t face);
// Half the wall between faces a and b measured by rays from the smaller face (kernel units).
bool SolidMid_MeasureHalfThickness(int32_t a, int32_t b, double* half);

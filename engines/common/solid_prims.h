// Primitives, Booleans, cuts, sweeps and rigid transforms of both engines over the geometry library layer:
// every operation that changes an existing body builds its result first and changes the body only
// when that worked, inside the program-ID bracket, then reports and facets the bodies it made or
// changed. Each engine states where it differs in one rule table; the exports shared by both are
// in solid_prims_exports.cpp.
#pragma once
#include <cstdint>
#include <exception>

struct SolidPrimsRules {
    // A primitive kind outside 0 to 4 makes a block centred in x and y; otherwise it is refused.
    bool otherKindCentredBlock = false;
    // A Boolean code outside 1 to 4 unites; otherwise it is refused.
    bool otherOpUnites = false;
    // Plane cuts use a disc of the given size as radius round the point; otherwise a square of
    // side twice the size, its sides along the reference direction.
    bool discCutter = false;
    // A face cut uses the face's surface over its whole parameter box; otherwise the face with its
    // holes filled, and a face without holes is refused.
    bool faceCutWholeSurface = false;
    // Every body a face cut hands over, the cut body too, takes this title (null: titles stay).
    const char* faceCutTitle = nullptr;
    // Only a planar face is revolved.
    bool revolvePlanarOnly = false;
    // Reflection writes the normalised normal back into the caller's array.
    bool reflectNormalisesNormal = false;
    // Sweeps start at the path end nearer the profile; otherwise the path runs as given (or from
    // its end when asked) and a sweep the kit cannot make that way is retried the other way round.
    bool sweepFromNearEnd = false;
    const char* sweepTitle = "";
    // A Boolean the kit refuses prints message 11105 with the layer's error number and text.
    bool reportFailedBoolean = false;
};

constexpr SolidPrimsRules SOLID_PRIMS_FIRST_ENGINE = {true,  true,  false, true,         "Sectioned Body",
                                                      false, false, true,  "Swept Body", false};
constexpr SolidPrimsRules SOLID_PRIMS_SECOND_ENGINE = {false, false, true,  false,           nullptr,
                                                       true,  true,  false, "Swept Surface", true};

// Fuzzy tolerance of Booleans and splits (kernel units).
constexpr double SOLID_BOOLEAN_FUZZY = 1e-5;
// Bodies nearer than this (kernel units) clash.
constexpr double SOLID_CLASH_DISTANCE = 1e-4;

enum : int32_t { SOLID_BOOL_UNITE = 1, SOLID_BOOL_SUBTRACT = 2, SOLID_BOOL_INTERSECT = 3, SOLID_BOOL_EMBED = 4 };

// A new body in model units (dims by magnitude, the height's sign its direction), marked with the
// model's scale factor; nothing reported.
bool SolidPrims_MakePrimitive(const SolidPrimsRules& r, int32_t kind, const double d[3], const double origin[3],
                              const double xdir[3], const double ydir[3], int32_t* body);
// The target takes the result (its first lump; further lumps are new bodies); the tool is used
// up and its solid record deleted only then. A failed Boolean changes nothing. A sheet tool of a
// subtraction or embedding splits the target along it. True when a body was reported.
bool SolidPrims_Boolean(const SolidPrimsRules& r, int32_t target, int32_t tool, int32_t op);
// The body keeps the side behind the plane (against the normal); the other side becomes new
// bodies. False, with nothing changed, when the plane misses the body or the cut fails.
bool SolidPrims_CutWithPlane(const SolidPrimsRules& r, int32_t body, const double point[3], const double normal[3],
                             const double xdir[3], double size);
// The body split along a face's surface: it keeps its largest piece; the others become new bodies.
bool SolidPrims_CutWithFace(const SolidPrimsRules& r, int32_t body, int32_t face);
// Rigid transforms and uniform scaling in kernel units, in place; nothing reported. A zero axis
// or normal, a zero or non-finite factor is refused with the body unchanged.
bool SolidPrims_Translate(int32_t body, const double v[3]);
bool SolidPrims_Rotate(int32_t body, const double point[3], const double axis[3], double degrees);
bool SolidPrims_Reflect(const SolidPrimsRules& r, int32_t body, const double point[3], double normal[3]);
bool SolidPrims_Scale(int32_t body, const double centre[3], double factor);
// The sheet body revolved (radians) or extruded into a solid in place, closed faces split, its
// scale mark kept (the model's when it had none).
bool SolidPrims_Revolve(const SolidPrimsRules& r, int32_t body, const double point[3], const double axis[3],
                        double angle);
bool SolidPrims_Extrude(int32_t body, const double v[3]);
// A new body of profile swept along path, reported with the engine's title.
bool SolidPrims_Sweep(const SolidPrimsRules& r, int32_t profile, int32_t path, bool reversePath);
// Whether two bodies touch or overlap.
bool SolidPrims_Clash(int32_t a, int32_t b);

// Shared steps the engines' own entries use.
double SolidPrims_ScaleOf(int32_t entity);  // the body's (or owning body's) factor, 1.0 unmarked
double SolidPrims_ModelScale();
// Solid_SaveBody and Solid_FacetBody with the model header's quality and hatch counts.
bool SolidPrims_Report(int32_t body, const char* title);

// An entry's work: an exception inside gives false.
template <class F> bool SolidPrims_Guarded(F work)
{
    try {
        return work();
    } catch (const std::exception&) {
        return false;
    }
}

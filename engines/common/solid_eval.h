// Face, edge and loop queries of both engines over the geometry library layer: the program's parameters
// (the face parameter factor zub_rp, each engine's exchange of u and v by surface kind), model
// units (the body's scale factor) and program IDs. Each engine states where it differs in one
// rule table; the exports themselves are in solid_eval_exports.cpp.
#pragma once
#include <cstdint>

struct SolidEvalRules {
    // Bit k set: faces whose surface kind (Occ_FaceSurfaceKind) is k present the kit's u as v and
    // its v as u, so that poles and closed directions fall where the engine promises them.
    uint32_t swapKinds = 0;
    // Rational parameters span the face's stored box (zub_box0 to 3) when it has one; otherwise,
    // and always without this rule, the face's own parameter box.
    bool storedBox = false;
    // Solid_EvalCurve at exactly 0 or 1 answers the edge's vertex points.
    bool vertexEnds = false;
    // A pole is reported only when it is a u value, and the u flag is always set.
    bool poleInUOnly = false;
    // Solid_XYZtoUV falls back on the surface's own parameters of the point when the face has no
    // nearest point.
    bool surfaceFallback = false;
    // Tolerance of bringing an edge parameter into the edge's interval by periods.
    double periodTol = 1e-6;
    // Solid_XYZtoS on a periodic curve turns a fraction of -1 into 1.
    bool wrapMinusOne = false;
};

// The rules of each engine: the first never exchanges a surface's parameters but a revolved
// surface's (pole in u along the profile), the second exchanges them on cones, spheres, tori and
// revolved surfaces (latitude in u).
constexpr SolidEvalRules SOLID_EVAL_FIRST_ENGINE = {1u << 6, false, true, false, false, 1e-6, true};
constexpr SolidEvalRules SOLID_EVAL_SECOND_ENGINE = {
    (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6), true, false, true, true, 1e-8, false};

// Limits of the face parameter factor: a factor between them counts as 1.
constexpr double SOLID_RP_HIGH = 1.000000000000001;
constexpr double SOLID_RP_LOW = 0.999999999999999;

// The conventions of one face: which parameters are exchanged, its factor and its body's scale.
struct SolidFaceFrame {
    int32_t face = 0;
    bool swap = false;
    double rp = 1.0;
    double scale = 1.0;
};
bool SolidEval_Frame(const SolidEvalRules& rules, int32_t face, SolidFaceFrame* frame);
// Whether the rules exchange u and v on a face of this surface kind (Occ_FaceSurfaceKind).
bool SolidEval_Swaps(const SolidEvalRules& rules, int32_t kind);
// Program parameters to the kit's and back.
void SolidEval_ToKit(const SolidFaceFrame& f, double u, double v, double kit[2]);
void SolidEval_FromKit(const SolidFaceFrame& f, const double kit[2], double uv[2]);
// The box that rational parameters span, in the engine's parameters (u0, u1, v0, v1).
bool SolidEval_RationalBox(const SolidEvalRules& rules, const SolidFaceFrame& f, double box[4]);
double SolidEval_Scale(int32_t entity);  // the owning body's scale factor, 1.0 unmarked

// Faces.
bool SolidEval_UVtoXYZ(const SolidEvalRules& r, int32_t face, const double uv[2], double xyz[3]);
bool SolidEval_SurfaceXYZtoUV(const SolidEvalRules& r, int32_t face, const double xyz[3], double uv[2]);
bool SolidEval_XYZtoUV(const SolidEvalRules& r, int32_t face, const double xyz[3], double uv[2]);
bool SolidEval_RationalUVtoUV(const SolidEvalRules& r, int32_t face, const double f[2], double uv[2]);
bool SolidEval_RationalUVtoXYZ(const SolidEvalRules& r, int32_t face, const double f[2], double xyz[3]);
bool SolidEval_FaceNormal(const SolidEvalRules& r, int32_t face, const double uv[2], double n[3]);
bool SolidEval_FaceTangents(const SolidEvalRules& r, int32_t face, const double uv[2], double du[3], double dv[3]);
bool SolidEval_FaceContainment(const SolidEvalRules& r, int32_t face, int32_t n, const double* f, uint8_t* inside,
                               double* xyz);
void SolidEval_AdjustClosedParam(const SolidEvalRules& r, int32_t face, double uref, double vref, double* u, double* v,
                                 int32_t* changed);
bool SolidEval_FaceHasPole(const SolidEvalRules& r, int32_t face, double* pole, uint8_t* poleInU);
bool SolidEval_FaceIsFourSided(int32_t face, int32_t ids[4]);
// An edge without a curve (a pole's) that carries no program ID: the program has no curve of it.
bool SolidEval_IsUnreportedPole(int32_t edge);

bool SolidEval_FaceIsClosed(const SolidEvalRules& r, int32_t face, uint8_t* uClosed, uint8_t* vClosed, double* uPeriod,
                            double* vPeriod);
bool SolidEval_FaceIsPlanar(int32_t face, double normal[3]);

// Edges: t is the edge fraction, 0 at the edge's start and 1 at its end.
bool SolidEval_EvalCurve(const SolidEvalRules& r, int32_t edge, double t, double xyz[3]);
bool SolidEval_EvalCurveTangent(int32_t edge, double t, double dir[3]);
bool SolidEval_EvalCurveEndTangent(int32_t edge, uint8_t atStart, double dir[3]);
bool SolidEval_XYZtoS(const SolidEvalRules& r, int32_t edge, const double xyz[3], double* t);

// Topology lists in program IDs (-1 for an entity without one), in memory from Solid_Alloc.
bool SolidTopo_List(int32_t entity, int32_t cls, int32_t* count, int32_t** ids);
bool SolidTopo_CurveEndpoints(int32_t edge, int32_t ids[2]);
int32_t SolidTopo_BodyUsing(int32_t entity);
bool SolidTopo_AttachedFaces(int32_t entity, int32_t* count, uint8_t* twoSided, int32_t** ids);
bool SolidTopo_OrderedFaceCurves(int32_t face, int32_t* loops, int32_t* entries, int32_t** ids);
bool SolidTopo_SmallLoops(int32_t entity, uint8_t innerOnly, double size, int32_t* count, int32_t** loops);
bool SolidTopo_EdgeInternalLoop(int32_t edge, int32_t* loop);
// Working lists of the feature walk.
constexpr int32_t SOLID_FEATURE_LIST = 500;
bool SolidTopo_LoopFeature(int32_t loop, int32_t capacity, int32_t* ids);

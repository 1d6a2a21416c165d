// Our reader of VDA-FS 2.0 files (a public text format of polynomial curves and surfaces): the
// header, POINT, PSET, MDI, CURVE, SURF, CONS, FACE and TOP statements; GROUP and SET statements
// are read past. Plain data, no geometry kit: the builder turns it into shapes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Read results (0 success); a failed read's code becomes vdaconv's exit code.
enum VdaError : int {
    VDA_OK = 0,
    VDA_ERR_OPEN = 2,       // the file cannot be read
    VDA_ERR_SYNTAX = 3,     // not VDA-FS: a statement or value that cannot be read
    VDA_ERR_ENTITY = 4,     // an entity whose values do not fit its kind
    VDA_ERR_REFERENCE = 5,  // a name that no earlier entity of the right kind has
    VDA_ERR_LIMIT = 6,      // larger than the reader takes
    VDA_ERR_ABORT = 7,      // stopped by the user
};

// Limits that keep one file's work bounded.
constexpr size_t VDA_MAX_FILE = size_t(256) << 20;
constexpr int32_t VDA_MAX_ORDER = 22;        // coefficients per segment and direction
constexpr int32_t VDA_MAX_SEGMENTS = 10000;  // segments of a curve, patches of a surface row
constexpr int32_t VDA_MAX_LOOPS = 10000;

// A piecewise polynomial in the global parameter: segment i runs over [pars[i], pars[i+1]] with
// local parameter (s - pars[i]) / (pars[i+1] - pars[i]); its coefficients are dim blocks of
// orders[i] values (all x, then all y, ...), lowest power first.
struct VdaCurve {
    int32_t dim = 3;
    std::vector<double> pars;
    std::vector<int32_t> orders;
    std::vector<std::vector<double>> coef;
};
// Patches (i, j), i along s fastest; each has orders (ou, ov) and 3 blocks of ou*ov values,
// a(k, l) at k + l*ou.
struct VdaSurf {
    std::vector<double> s, t;  // patch boundaries (patch counts + 1 each)
    std::vector<int32_t> ou, ov;
    std::vector<std::vector<double>> coef;
    int32_t PatchesS() const { return static_cast<int32_t>(s.size()) - 1; }
    int32_t PatchesT() const { return static_cast<int32_t>(t.size()) - 1; }
};
// A curve on a surface: the two-dimensional curve in the surface's parameters.
struct VdaCons {
    int32_t surf = -1;   // index in VdaModel::surfs
    int32_t curve = -1;  // the matching space curve, -1 when none
    double s1 = 0, s2 = 0;
    VdaCurve uv;
};
struct VdaTrim {
    int32_t cons = -1;
    double s1 = 0, s2 = 0;
};
struct VdaFace {
    int32_t surf = -1;
    std::vector<std::vector<VdaTrim>> loops;  // the first the outer
};
struct VdaTopPair {
    int32_t face1 = -1, face2 = -1;
};
struct VdaModel {
    std::vector<std::string> header;
    std::vector<std::string> curveNames, surfNames, consNames, faceNames;
    std::vector<VdaCurve> curves;
    std::vector<VdaSurf> surfs;
    std::vector<VdaCons> cons;
    std::vector<VdaFace> faces;
    std::vector<VdaTopPair> tops;
    int32_t points = 0;   // POINT, PSET and MDI statements (points give no bodies)
    int32_t skipped = 0;  // statements of other kinds
};

// Reads VDA-FS text; on failure *where names the statement (or line) at fault.
int Vda_Parse(const char* data, size_t size, VdaModel* out, std::string* where);
int Vda_ReadFile(const char* path, VdaModel* out, std::string* where);

// The value of a curve at global parameter s (the segment holding s; ends clamp).
void Vda_EvalCurve(const VdaCurve& c, double s, double* out);

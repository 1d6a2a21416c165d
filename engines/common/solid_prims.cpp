// Primitives, Booleans, cuts, sweeps and rigid transforms of both engines (see the header).
#include "engines/common/solid_prims.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/model_header.h"
#include "engines/common/solid_ids.h"
#include "engines/common/solid_io.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_measure.h"

// Bodies are int32 handles into the kernel layer, and a changed body keeps its handle because it
// adopts a result built under another one. Booleans and cuts go through Commit, which adopts
// between SolidIds_Snapshot and SolidIds_Reconcile and then reports the bodies; translation,
// rotation, reflection and scaling go through Apply, which does neither. Revolve and Extrude adopt
// through AdoptSplit and leave reporting to the caller. A body's scale factor travels as its
// OCC_ATTR_SC mark: a model length divided by the factor is a kernel length, so two bodies must be
// brought to one factor before they are combined.
extern const SolidIdRules SOLID_ENGINE_ID_RULES;
extern "C" bool Solid_SaveBody(int32_t body, const char* title, int32_t idOffset);
extern "C" bool Solid_FacetBody(int32_t entity, double quality, const void* hatch);

namespace {

// A null pointer counts as not finite, so callers need no separate null test before they index the
// array.
bool FiniteVector(const double v[3])
{
    return v != nullptr && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
double Norm(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
bool IsBody(int32_t h) { return Occ_Class(h) == OCC_CLASS_BODY; }

// Zero handles are skipped, so a list may hold the outcome of copies that failed.
void DeleteAll(const std::vector<int32_t>& bodies)
{
    for (int32_t b : bodies)
        if (b != 0) Occ_Delete(b);
}

// Closed faces of a body split; a body without any is left alone, its parts and their facets
// untouched.
void SplitSeams(int32_t body)
{
    int32_t split = 0, warnings = 0;
    // Splitting is optional: when it fails the body simply stays as it was, and callers are not
    // told.
    if (Occ_HasSeams(body) && Occ_SplitClosedFaces(body, &split, &warnings) == OCC_OK) Occ_Adopt(body, split);
}

// The body takes over result (result's handle goes); the closed faces of the new shape split.
bool AdoptSplit(int32_t body, int32_t result)
{
    // The seams are split after the adoption because the split works on the shape the body has
    // just taken over.
    if (Occ_Adopt(body, result) != OCC_OK) return false;
    SplitSeams(body);
    return true;
}

// A copy with no program IDs (new records when it is reported), marked with scale.
int32_t StrippedCopy(int32_t body, double scale)
{
    int32_t copy = 0;
    if (Occ_Copy(body, &copy) != OCC_OK) return 0;
    Occ_AttrStrip(copy, OCC_ATTR_ID);
    Occ_AttrSetReal(copy, OCC_ATTR_SC, scale, true);
    return copy;
}

// A tool at the target's scale: the tool itself, or a scaled copy (kept IDs) that the caller
// deletes. 0 when it cannot be made.
int32_t AtScale(int32_t tool, double from, double to)
{
    // Returning the same handle for equal factors saves a copy, and the caller compares it with
    // tool to know whether there is anything to delete.
    if (std::fabs(from - to) <= 1e-8) return tool;
    // A kernel length times its factor is the model length, which must stay the same. With from 2
    // and to 1, f is 2: an edge of 5 kernel units stands for 10 model units and becomes 10 kernel
    // units at the target's factor.
    const double f = from / to;
    const double m[12] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, f, 0};
    int32_t scaled = 0;
    return Occ_Transform(tool, m, &scaled) == OCC_OK ? scaled : 0;
}

// The target changed into pieces[keep] and the other pieces made new bodies, inside the bracket
// on the target and (when it has a program ID) the consumed tool; every body then reported.
bool Commit(int32_t target, int32_t consumed, std::vector<int32_t> pieces, size_t keep, double scale, const char* title)
{
    std::vector<int32_t> results;
    const bool targetOnly = SOLID_ENGINE_ID_RULES.targetOnly;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i != keep && targetOnly) Occ_AttrStrip(pieces[i], OCC_ATTR_ID);  // new records for new bodies
    // A tool without a program ID stays out of the bracket, but it is still deleted further down.
    const int32_t tool = consumed != 0 && SolidIds_Get(consumed) != -1 ? consumed : 0;
    // The snapshot has to come before the adoption, while target still has its old shape.
    SolidIds_Snapshot(target, tool);
    if (!AdoptSplit(target, pieces[keep])) {
        // Reconciling with no results closes the bracket that the snapshot opened.
        SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, 0, nullptr);
        pieces.erase(pieces.begin() + static_cast<long>(keep));
        DeleteAll(pieces);
        return false;
    }
    // The target goes in first, and the marking loop below relies on index 0 being the target and
    // the rest being new bodies.
    results.push_back(target);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i == keep) continue;
        SplitSeams(pieces[i]);
        results.push_back(pieces[i]);
    }
    // The tool is given up only here, once the target has its new shape.
    if (consumed != 0) Occ_Delete(consumed);
    SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, static_cast<int32_t>(results.size()), results.data());
    bool any = false;
    for (size_t i = 0; i < results.size(); ++i) {
        // New bodies are marked whatever the factor. The target can go without when the factor is
        // 1.0, since an unmarked body reads as 1.0.
        if (i > 0 || scale != 1.0) Occ_AttrSetReal(results[i], OCC_ATTR_SC, scale, true);
        // The report stands left of the || on purpose: the other way round, the first success
        // would stop the remaining bodies from being saved and faceted.
        any = SolidPrims_Report(results[i], title) || any;
    }
    return any;
}

// The result's lumps: the result alone, or its pieces (the result then deleted).
std::vector<int32_t> LumpsOf(int32_t result)
{
    // The list returned is never empty, so callers may use piece 0 without a test; if the lumps
    // cannot be had, the whole result counts as one piece.
    std::vector<int32_t> pieces;
    if (Occ_Lumps(result, &pieces) == OCC_OK && pieces.size() > 1) {
        Occ_Delete(result);
        return pieces;
    }
    return {result};
}

// Index of the piece the body keeps: behind the plane, else the first.
size_t BehindPlane(const std::vector<int32_t>& pieces, const double p[3], const double n[3])
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        double box[6];
        if (!Occ_Box(pieces[i], box)) continue;
        double side = 0.0;
        // The signed distance of the box centre from the plane decides, not the exact shape. With
        // the plane at x = 0 and normal +x, a box from x = -4 to 2 has its centre at -1 and counts
        // as behind.
        for (int k = 0; k < 3; ++k) side += ((box[k] + box[k + 3]) / 2 - p[k]) * n[k];
        if (side < 0.0) return i;
    }
    return 0;
}

size_t Largest(const std::vector<int32_t>& pieces)
{
    size_t best = 0;
    // Starting below zero lets a piece of zero volume be chosen, and the strict comparison keeps
    // the earlier of equals: volumes 3, 8, 8 give index 1.
    double most = -1.0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double v = std::fabs(Occ_Volume(pieces[i]));
        if (v > most) most = v, best = i;
    }
    return best;
}

// The body split by a cutting sheet (deleted here); the body keeps pieces[keep(pieces)].
template <class Keep> bool SplitBy(int32_t body, int32_t cutter, int32_t consumed, const char* title, Keep keep)
{
    std::vector<int32_t> pieces;
    const int32_t rc = Occ_Split(body, cutter, SOLID_BOOLEAN_FUZZY, &pieces);
    // The cutter goes whether or not the split worked, so callers must not delete it again.
    Occ_Delete(cutter);
    if (rc != OCC_OK || pieces.size() < 2) {  // a cutter that misses the body changes nothing
        DeleteAll(pieces);
        return false;
    }
    // The factor is read before Commit changes the body, so the pieces carry the one it had before
    // the cut.
    return Commit(body, consumed, pieces, keep(pieces), SolidPrims_ScaleOf(body), title);
}

// m holds three rows of four: the linear part, then the shift in the fourth column. Finite inputs
// can still overflow while a caller computes the matrix, so the entries are tested here again. The
// scale mark is not touched.
bool Apply(int32_t body, const double m[12])
{
    for (int k = 0; k < 12; ++k)
        if (!std::isfinite(m[k])) return false;
    int32_t moved = 0;
    if (Occ_Transform(body, m, &moved) != OCC_OK) return false;
    if (Occ_Adopt(body, moved) != OCC_OK) {
        Occ_Delete(moved);
        return false;
    }
    return true;
}

}  // namespace

double SolidPrims_ScaleOf(int32_t entity)
{
    const int32_t body = Occ_Class(entity) == OCC_CLASS_BODY ? entity : Occ_OwningBody(entity);
    double scale = 1.0;
    return body != 0 && Occ_AttrGetReal(body, OCC_ATTR_SC, &scale) ? scale : 1.0;
}

double SolidPrims_ModelScale()
{
    const void* header = Solid_Registration().header;
    const double g = header != nullptr ? ModelHeader_GeomScale(header) : 1.0;
    // Callers divide by this factor, so a zero, negative or non-finite one from the header falls
    // back to 1.0.
    return std::isfinite(g) && g > 0.0 ? g : 1.0;
}

bool SolidPrims_Report(int32_t body, const char* title)
{
    // Only the saving decides the return value. Facets are made just for a saved body and when a
    // model header is registered, and their failure is not passed on.
    const bool saved = Solid_SaveBody(body, title, 0);
    const void* header = Solid_Registration().header;
    if (saved && header != nullptr)
        Solid_FacetBody(body, ModelHeader_FacetQuality(header),
                        static_cast<const uint8_t*>(header) + MODEL_HEADER_HATCH_COUNTS);
    return saved;
}

bool SolidPrims_MakePrimitive(const SolidPrimsRules& r, int32_t kind, const double d[3], const double origin[3],
                              const double xdir[3], const double ydir[3], int32_t* body)
{
    if (body == nullptr || !FiniteVector(d) || !FiniteVector(origin) || !FiniteVector(xdir) || !FiniteVector(ydir))
        return false;
    if (kind < OCC_PRIM_BLOCK_CENTRED || kind > OCC_PRIM_SPHERE) {
        if (!r.otherKindCentredBlock) return false;
        kind = OCC_PRIM_BLOCK_CENTRED;
    }
    const double g = SolidPrims_ModelScale();
    // Sizes and position go from model to kernel units: with a factor of 2, a side of 10 is built
    // as 5. The directions are passed on as given.
    const double dims[3] = {d[0] / g, d[1] / g, d[2] / g}, at[3] = {origin[0] / g, origin[1] / g, origin[2] / g};
    int32_t made = 0;
    if (Occ_MakePrimitive(kind, dims, at, xdir, ydir, &made) != OCC_OK) return false;
    // Blocks have only flat faces, so there is no closed face to look for.
    if (kind != OCC_PRIM_BLOCK_CENTRED && kind != OCC_PRIM_BLOCK) SplitSeams(made);
    Occ_AttrSetReal(made, OCC_ATTR_SC, g, true);
    *body = made;
    return true;
}

bool SolidPrims_Boolean(const SolidPrimsRules& r, int32_t target, int32_t tool, int32_t op)
{
    // The tool is used up by the operation, so a body cannot be its own tool.
    if (!IsBody(target) || !IsBody(tool) || target == tool) return false;
    if (Occ_BodyType(target) == OCC_BODY_WIRE || Occ_BodyType(tool) == OCC_BODY_WIRE) return false;
    if (op < SOLID_BOOL_UNITE || op > SOLID_BOOL_EMBED) {
        if (!r.otherOpUnites) return false;
        op = SOLID_BOOL_UNITE;
    }
    const double st = SolidPrims_ScaleOf(target), su = SolidPrims_ScaleOf(tool);
    const int32_t work = AtScale(tool, su, st);
    if (work == 0) return false;
    // Holds the scaled copy of the tool, if one was made, so that each way out below can delete it
    // while the caller's tool is left alone.
    std::vector<int32_t> temps;
    if (work != tool) temps.push_back(work);
    const bool subtracts = op == SOLID_BOOL_SUBTRACT || op == SOLID_BOOL_EMBED;
    if (subtracts && Occ_BodyType(tool) == OCC_BODY_SHEET) {
        // A sheet tool splits the target along it; the sheet is used up.
        int32_t cutter = 0;
        if (Occ_Copy(work, &cutter) != OCC_OK) {
            DeleteAll(temps);
            return false;
        }
        // The split deletes its cutter, hence the copy. The tool itself is passed as the consumed
        // body, so it goes only if the split succeeds.
        const bool ok = SplitBy(target, cutter, tool, nullptr, [](const std::vector<int32_t>&) { return size_t{0}; });
        DeleteAll(temps);
        return ok;
    }
    // Embedding falls into the subtraction here. A target of volume 100 and a tool of 30 that
    // overlap by 10 leave a target of 90 and a separate body of 10.
    const int32_t kop = op == SOLID_BOOL_UNITE       ? OCC_BOOL_UNITE
                        : op == SOLID_BOOL_INTERSECT ? OCC_BOOL_INTERSECT
                                                     : OCC_BOOL_SUBTRACT;
    // Embedding: the shared volume as a body of its own, from copies without program IDs, made
    // before the target changes so that a failure leaves both bodies as they were.
    int32_t inner = 0;
    if (op == SOLID_BOOL_EMBED) {
        const int32_t a = StrippedCopy(target, st), b = StrippedCopy(work, st);
        if (a == 0 || b == 0 || Occ_Boolean(a, b, OCC_BOOL_INTERSECT, SOLID_BOOLEAN_FUZZY, &inner) != OCC_OK) inner = 0;
        DeleteAll({a, b});
        if (inner == 0) {
            DeleteAll(temps);
            return false;
        }
    }
    int32_t result = 0;
    const int32_t rc = Occ_Boolean(target, work, kop, SOLID_BOOLEAN_FUZZY, &result);
    if (rc != OCC_OK) {
        const SolidMessagePrinter message = Solid_Registration().message;
        if (r.reportFailedBoolean && message != nullptr)
            message(SOLID_MSG_ERROR, MSG_KERNEL_ERROR, static_cast<long>(rc), Occ_ErrorText(rc));
        DeleteAll(temps);
        if (inner != 0) Occ_Delete(inner);
        return false;
    }
    DeleteAll(temps);
    // Commit gets the caller's tool, not the scaled copy, because the program ID and the handle to
    // be used up belong to the original.
    bool any = Commit(target, tool, LumpsOf(result), 0, st, nullptr);
    if (inner != 0) {
        // The shared volume may itself fall into several lumps; each becomes a body of its own at
        // the target's factor.
        for (int32_t piece : LumpsOf(inner)) {
            SplitSeams(piece);
            Occ_AttrSetReal(piece, OCC_ATTR_SC, st, true);
            any = SolidPrims_Report(piece, nullptr) || any;
        }
    }
    return any;
}

bool SolidPrims_CutWithPlane(const SolidPrimsRules& r, int32_t body, const double point[3], const double normal[3],
                             const double xdir[3], double size)
{
    if (!IsBody(body) || !FiniteVector(point) || !FiniteVector(normal) || !std::isfinite(size) || !(size > 0.0))
        return false;
    const double len = Norm(normal);
    if (len < 1e-12) return false;
    const double s = SolidPrims_ScaleOf(body);
    // The point and the size arrive in model units and are divided by the body's own factor,
    // unlike the arguments of the transforms below. The normal is only brought to unit length.
    const double p[3] = {point[0] / s, point[1] / s, point[2] / s};
    const double n[3] = {normal[0] / len, normal[1] / len, normal[2] / len};
    int32_t cutter = 0;
    if (Occ_MakeCutSheet(p, n, r.discCutter ? nullptr : xdir, size / s, r.discCutter, &cutter) != OCC_OK) return false;
    // The side is judged with the kernel-unit point, since the boxes of the pieces are in kernel
    // units too.
    return SplitBy(body, cutter, 0, nullptr,
                   [&](const std::vector<int32_t>& pieces) { return BehindPlane(pieces, p, n); });
}

bool SolidPrims_CutWithFace(const SolidPrimsRules& r, int32_t body, int32_t face)
{
    // The face has to belong to this very body; a face of another one is refused.
    if (!IsBody(body) || Occ_Class(face) != OCC_CLASS_FACE || Occ_OwningBody(face) != body) return false;
    int32_t cutter = 0, loops = 0;
    if (Occ_FaceCutter(face, r.faceCutWholeSurface, &cutter, &loops) != OCC_OK) return false;
    if (!r.faceCutWholeSurface && loops < 2) {  // nothing stands inside a face without holes
        Occ_Delete(cutter);
        return false;
    }
    return SplitBy(body, cutter, 0, r.faceCutTitle, Largest);
}

bool SolidPrims_Translate(int32_t body, const double v[3])
{
    if (!IsBody(body) || !FiniteVector(v)) return false;
    const double m[12] = {1, 0, 0, v[0], 0, 1, 0, v[1], 0, 0, 1, v[2]};
    return Apply(body, m);
}

bool SolidPrims_Rotate(int32_t body, const double point[3], const double axis[3], double degrees)
{
    if (!IsBody(body) || !FiniteVector(point) || !FiniteVector(axis) || !std::isfinite(degrees)) return false;
    const double len = Norm(axis);
    if (len < 1e-12) return false;
    const double k[3] = {axis[0] / len, axis[1] / len, axis[2] / len};
    const double a = degrees * 0.017453292519943295, c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Rodrigues' rotation about k through the point: x -> R (x - p) + p.
    const double R[3][3] = {{t * k[0] * k[0] + c, t * k[0] * k[1] - s * k[2], t * k[0] * k[2] + s * k[1]},
                            {t * k[0] * k[1] + s * k[2], t * k[1] * k[1] + c, t * k[1] * k[2] - s * k[0]},
                            {t * k[0] * k[2] - s * k[1], t * k[1] * k[2] + s * k[0], t * k[2] * k[2] + c}};
    double m[12];
    for (int i = 0; i < 3; ++i) {
        double rp = 0;
        for (int j = 0; j < 3; ++j) m[4 * i + j] = R[i][j], rp += R[i][j] * point[j];
        // The shift p - R p keeps the point in place. For 90 degrees about z through (1, 0, 0), R
        // p is (0, 1, 0) and the shift (1, -1, 0), so (2, 0, 0) goes to (1, 1, 0).
        m[4 * i + 3] = point[i] - rp;
    }
    return Apply(body, m);
}

bool SolidPrims_Reflect(const SolidPrimsRules& r, int32_t body, const double point[3], double normal[3])
{
    if (!IsBody(body) || !FiniteVector(point) || !FiniteVector(normal)) return false;
    const double len = Norm(normal);
    if (len < 1e-12) return false;
    const double n[3] = {normal[0] / len, normal[1] / len, normal[2] / len};
    // d is the plane's distance from the origin along n, and x goes to x - 2 (n.x - d) n. For the
    // plane z = 3 the last row becomes -z + 6, so z = 5 goes to 1.
    const double d = n[0] * point[0] + n[1] * point[1] + n[2] * point[2];
    double m[12];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[4 * i + j] = (i == j ? 1.0 : 0.0) - 2 * n[i] * n[j];
        m[4 * i + 3] = 2 * d * n[i];
    }
    if (!Apply(body, m)) return false;
    // The caller's array is written only after the body has changed, so a refused reflection
    // leaves it as it was.
    if (r.reflectNormalisesNormal)
        for (int k = 0; k < 3; ++k) normal[k] = n[k];
    return true;
}

bool SolidPrims_Scale(int32_t body, const double centre[3], double factor)
{
    if (!IsBody(body) || !FiniteVector(centre) || !std::isfinite(factor) || std::fabs(factor) < 1e-12) return false;
    const double f = factor;
    // The shift (1 - f) * centre holds the centre still: with f = 3 and a centre at 2 it is -4, so
    // 2 stays 2 and 5 goes to 11. A negative factor is accepted and also mirrors the body through
    // the centre.
    const double m[12] = {f, 0, 0, (1 - f) * centre[0], 0, f, 0, (1 - f) * centre[1], 0, 0, f, (1 - f) * centre[2]};
    return Apply(body, m);
}

bool SolidPrims_Revolve(const SolidPrimsRules& r, int32_t body, const double point[3], const double axis[3],
                        double angle)
{
    if (!IsBody(body) || Occ_BodyType(body) != OCC_BODY_SHEET || !FiniteVector(point) || !FiniteVector(axis))
        return false;
    if (r.revolvePlanarOnly) {
        std::vector<int32_t> faces;
        if (Occ_Parts(body, OCC_CLASS_FACE, &faces) != OCC_OK || faces.empty() || Occ_FaceSurfaceKind(faces[0]) != 1)
            return false;
    }
    const double scale = SolidPrims_ScaleOf(body);
    double marked = 0.0;
    // The factor alone cannot tell a body marked 1.0 from an unmarked one, so the presence of the
    // mark is recorded before the body is replaced. A body marked 1.0 keeps 1.0; an unmarked one
    // takes the model's factor at the end.
    const bool hadMark = Occ_AttrGetReal(body, OCC_ATTR_SC, &marked);
    int32_t result = 0;
    if (Occ_Revolve(body, point, axis, angle, &result) != OCC_OK) return false;
    int32_t clean = 0;
    // The clean-up is optional: if it fails, the revolved shape is used as it is.
    if (Occ_Cleanup(result, &clean) == OCC_OK) Occ_Adopt(result, clean);
    if (!AdoptSplit(body, result)) {
        Occ_Delete(result);
        return false;
    }
    Occ_AttrSetReal(body, OCC_ATTR_SC, hadMark ? scale : SolidPrims_ModelScale(), true);
    return true;
}

bool SolidPrims_Extrude(int32_t body, const double v[3])
{
    if (!IsBody(body) || Occ_BodyType(body) != OCC_BODY_SHEET || !FiniteVector(v)) return false;
    const double scale = SolidPrims_ScaleOf(body);
    int32_t result = 0;
    if (Occ_Extrude(body, v, &result) != OCC_OK) return false;
    // Until this adoption the sheet is untouched, so a failed extrusion leaves the caller's body
    // as it was.
    if (!AdoptSplit(body, result)) {
        Occ_Delete(result);
        return false;
    }
    Occ_AttrSetReal(body, OCC_ATTR_SC, scale, true);
    return true;
}

bool SolidPrims_Sweep(const SolidPrimsRules& r, int32_t profile, int32_t path, bool reversePath)
{
    int32_t body = 0;
    int32_t rc = Occ_Sweep(profile, path, reversePath, r.sweepFromNearEnd, &body);
    // Only the retry code leads to a second attempt, made once with the direction flipped; other
    // errors end the sweep.
    if (rc == OCC_SWEEP_RETRY && !r.sweepFromNearEnd) rc = Occ_Sweep(profile, path, !reversePath, false, &body);
    if (rc != OCC_OK) return false;
    SplitSeams(body);
    Occ_AttrSetReal(body, OCC_ATTR_SC, SolidPrims_ModelScale(), true);
    // The caller receives no handle, only true or false, so a body that could not be saved would
    // be out of reach and is deleted.
    if (!SolidPrims_Report(body, r.sweepTitle)) {
        Occ_Delete(body);
        return false;
    }
    return true;
}

bool SolidPrims_Clash(int32_t a, int32_t b)
{
    double distance = 0.0;
    // A distance that cannot be measured counts as no clash. The limit itself is outside: a gap of
    // 0.00005 clashes, one of exactly SOLID_CLASH_DISTANCE does not. Scale marks are not
    // considered here.
    return Occ_Distance(a, b, &distance) == OCC_OK && std::fabs(distance) < SOLID_CLASH_DISTANCE;
}

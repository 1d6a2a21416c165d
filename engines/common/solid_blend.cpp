// Fillets, chamfers, shells, offset faces, stitching and face removal of both engines (see the
// header).
#include "engines/common/solid_blend.h"
#include "engines/common/solid_sheets.h"

#include <cmath>
#include <vector>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_ids.h"
#include "engines/common/solid_io.h"
#include "engines/common/solid_prims.h"
#include "platform/occ/occ.h"

// Changes bodies in two stages: the kernel builds a separate result, and the old body then takes
// that result over under its own handle. Blending, hollowing, stitching two bodies and removing
// faces share CommitBlend for the second stage, which carries attributes across and brackets the
// exchange with an ID snapshot and a reconcile. Offsetting, stitching surfaces and the
// loop-bounded faces make new bodies instead. Until a result is adopted or handed over, the
// routine that asked for it must delete it on each failure path. What differs between the two
// engines comes in through the rules argument.
extern const SolidIdRules SOLID_ENGINE_ID_RULES;

namespace {

bool IsBodyHandle(int32_t h) { return Occ_Class(h) == OCC_CLASS_BODY; }

void DeleteBodies(const std::vector<int32_t>& bodies)
{
    // Zero entries are skipped, so a list holding a failed copy can be passed as it is.
    for (int32_t b : bodies)
        if (b != 0) Occ_Delete(b);
}

// The body-level attributes of from (ID, scale, thickness, mid-surface flags) given to to.
void KeepBodyAttributes(int32_t from, int32_t to)
{
    // Only attributes that from really has are written; one that is absent there leaves to
    // unchanged.
    for (int32_t k = 0; k < OCC_ATTR_COUNT; ++k) {
        const OccAttr a = static_cast<OccAttr>(k);
        if (Occ_AttrIsReal(a)) {
            double v = 0.0;
            if (Occ_AttrGetReal(from, a, &v)) Occ_AttrSetReal(to, a, v, true);
        } else {
            int32_t v = 0;
            if (Occ_AttrGetInt(from, a, &v)) Occ_AttrSetInt(to, a, v, true);
        }
    }
}

void SplitClosedFaces(int32_t body)
{
    // Works in place and gives no result: a body without seams, or one whose split fails, simply
    // stays unsplit.
    int32_t split = 0, warnings = 0;
    if (Occ_HasSeams(body) && Occ_SplitClosedFaces(body, &split, &warnings) == OCC_OK) Occ_Adopt(body, split);
}

// The body takes over result inside the bracket on body (and tool when it goes with it); the
// records of vanished parts are deleted and the kept parts keep their IDs.
bool CommitBlend(int32_t body, int32_t result, int32_t tool = 0)
{
    // Must come before the adoption, while body still carries its own attributes to copy from.
    KeepBodyAttributes(body, result);
    // A tool without an ID (-1) is left out of the snapshot by passing 0.
    SolidIds_Snapshot(body, tool != 0 && SolidIds_Get(tool) != -1 ? tool : 0);
    if (Occ_Adopt(body, result) != OCC_OK) {
        // The bracket is closed even on failure, here with no body listed. The result is deleted
        // too, so callers must not delete it again after a false return.
        SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, 0, nullptr);
        Occ_Delete(result);
        return false;
    }
    // Splitting and deleting the tool both happen before the reconcile, so that it sees the final
    // set of parts and the tool already gone.
    SplitClosedFaces(body);
    if (tool != 0) Occ_Delete(tool);
    SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, 1, &body);
    return true;
}

void Refused(const SolidBlendRules& r, int32_t rc)
{
    // Callers also come here when the kernel call succeeded but the commit failed. The code is
    // then OCC_OK, so OCC_FAILED is printed in its place rather than an error message for success.
    const SolidMessagePrinter message = Solid_Registration().message;
    if (r.reportFailures && message != nullptr)
        message(SOLID_MSG_ERROR, MSG_KERNEL_ERROR, static_cast<long>(rc == OCC_OK ? OCC_FAILED : rc),
                Occ_ErrorText(rc == OCC_OK ? OCC_FAILED : rc));
}

// The program deletes the solid of that ID together with its body.
void DeleteSolidRecord(int32_t id)
{
    const SolidRecordCallback record = Solid_Registration().record;
    if (record != nullptr) record(SOLID_OP_DELETE, SOLID_KIND_SOLID_VOLUME, 0, SOLID_MODEL_SET, &id, nullptr);
}

double ThicknessOf(int32_t body)
{
    // An absent attribute reads as 0, which SewingCopy takes as no thickness to pass on.
    double t = 0.0;
    return Occ_AttrGetReal(body, OCC_ATTR_TH, &t) ? t : 0.0;
}

void SetFacesThickness(int32_t body, double t)
{
    std::vector<int32_t> faces;
    if (Occ_Parts(body, OCC_CLASS_FACE, &faces) != OCC_OK) return;
    for (int32_t f : faces) Occ_AttrSetReal(f, OCC_ATTR_TH, t, true);
}

// A copy without program IDs, its thickness on every face.
int32_t SewingCopy(int32_t body)
{
    int32_t copy = 0;
    if (Occ_Copy(body, &copy) != OCC_OK) return 0;
    // The originals still stand with their IDs, so the copy must not carry the same ones.
    Occ_AttrStrip(copy, OCC_ATTR_ID);
    const double t = ThicknessOf(body);
    if (t > 0.0) SetFacesThickness(copy, t);
    return copy;
}

// The body (all given parts belong to it), 0 when they are not parts of one body.
int32_t OwnerOfAll(const int32_t* parts, int32_t n, int32_t cls)
{
    if (parts == nullptr || n < 1) return 0;
    const int32_t body = Occ_OwningBody(parts[0]);
    if (!IsBodyHandle(body)) return 0;
    // The loop starts at 0 although the first part chose the body, because that part's class has
    // not been checked yet. Repeated parts are accepted.
    for (int32_t i = 0; i < n; ++i)
        if (Occ_Class(parts[i]) != cls || Occ_OwningBody(parts[i]) != body) return 0;
    return body;
}

// The vertex two edges share, the first edge's start tried first; 0 when none.
int32_t SharedVertex(int32_t a, int32_t b)
{
    int32_t va[2] = {0, 0}, vb[2] = {0, 0};
    if (Occ_EdgeVertices(a, va) != OCC_OK || Occ_EdgeVertices(b, vb) != OCC_OK) return 0;
    // When the edges share both ends, the start of a wins: with a from 7 to 9 and b from 9 to 7
    // the answer is 7.
    for (int32_t v : va)
        if (v != 0 && (v == vb[0] || v == vb[1])) return v;
    return 0;
}

}  // namespace

bool SolidBlend_BlendEdges(const SolidBlendRules& r, const int32_t* edges, int32_t n, double size, bool chamfer)
{
    const int32_t body = OwnerOfAll(edges, n, OCC_CLASS_EDGE);
    // Written as a negated comparison, with zero and negative sizes refused. The size goes to the
    // kernel as given, without the division by scale that hollowing and offsetting make.
    if (body == 0 || !std::isfinite(size) || !(size > 0.0)) return false;
    int32_t result = 0;
    // The corner routine needs exactly two edges of a sheet, a fillet and the engine's rule. Two
    // edges without a common vertex give 0 and fall back to the ordinary edge blend.
    const int32_t corner = r.sheetCornerBlend && n == 2 && !chamfer && Occ_BodyType(body) == OCC_BODY_SHEET
                               ? SharedVertex(edges[0], edges[1])
                               : 0;
    const int32_t rc = corner != 0 ? Occ_BlendSheetCorner(corner, size, &result)
                                   : Occ_BlendEdges(body, edges, n, size, chamfer, &result);
    if (rc != OCC_OK) return false;
    if (!CommitBlend(body, result)) return false;
    SolidPrims_Report(body, nullptr);
    return true;
}

bool SolidBlend_Hollow(const SolidBlendRules& r, int32_t body, const int32_t* faces, int32_t n, double thickness)
{
    // With n at 0 the face list is not looked at, and the body is hollowed with no faces named.
    if (!IsBodyHandle(body) || n < 0 || (n > 0 && OwnerOfAll(faces, n, OCC_CLASS_FACE) != body)) return false;
    const double s = r.shellByBodyScale ? SolidPrims_ScaleOf(body) : SolidPrims_ModelScale();
    // A negative thickness passes; zero, infinite and NaN values are refused with a message.
    if (!std::isfinite(thickness) || !(std::fabs(thickness) > 0.0)) {
        Refused(r, OCC_FAILED);
        return false;
    }
    int32_t result = 0;
    // Converted to kernel units with the sign turned: a thickness of 10 at scale 1000 is passed as
    // -0.01.
    const int32_t rc = Occ_Hollow(body, faces, n, -(thickness / s), &result);
    if (rc != OCC_OK || !CommitBlend(body, result)) {
        Refused(r, rc);
        return false;
    }
    // Records the scale used for the division, which may be the model's rather than the one the
    // body carried.
    Occ_AttrSetReal(body, OCC_ATTR_SC, s, true);
    SolidPrims_Report(body, nullptr);
    return true;
}

bool SolidBlend_OffsetFace(const SolidBlendRules& r, int32_t face, double distance, bool report, int32_t* sheet)
{
    // Without a report the sheet's handle is the only way to reach it, so an output pointer is
    // required then.
    if (Occ_Class(face) != OCC_CLASS_FACE || (!report && sheet == nullptr) || !std::isfinite(distance)) return false;
    const double s = SolidPrims_ScaleOf(face);
    int32_t made = 0;
    const int32_t rc = Occ_OffsetFace(face, distance / s, &made);
    if (rc != OCC_OK) {
        Refused(r, rc);
        return false;
    }
    Occ_AttrStrip(made, OCC_ATTR_ID);
    // Any scale mark the kernel result brought along is cleared first, so an unreported sheet
    // carries one only if the rule asks for it.
    Occ_AttrDelete(made, OCC_ATTR_SC);
    if (report || r.offsetSheetMarked) Occ_AttrSetReal(made, OCC_ATTR_SC, s, true);
    if (!report) {
        *sheet = made;
        return true;
    }
    if (!SolidPrims_Report(made, r.offsetTitle)) {
        // The caller was given no handle in this mode, so a sheet that could not be reported is
        // deleted here.
        Occ_Delete(made);
        return false;
    }
    return true;
}

bool SolidBlend_StitchTwo(const SolidBlendRules& r, int32_t a, int32_t b, int32_t* out, double tolerance)
{
    if (!IsBodyHandle(a) || !IsBodyHandle(b) || a == b || out == nullptr) return false;
    const double tol =
        r.stitchUsesTolerance && std::isfinite(tolerance) && tolerance > 0.0 ? tolerance : SOLID_SEW_TOLERANCE;
    // Copies are sewn: both bodies stand until the result is known.
    const std::vector<int32_t> copies = {SewingCopy(a), SewingCopy(b)};
    if (copies[0] == 0 || copies[1] == 0) {
        DeleteBodies(copies);
        return false;
    }
    std::vector<int32_t> sewn, unsewn;
    const int32_t rc = Occ_Sew(copies.data(), 2, tol, true, &sewn, &unsewn);
    DeleteBodies(copies);
    // Accepted only as one sewn body with nothing left over that passes the check. Otherwise all
    // pieces are deleted, with a and b untouched.
    if (rc != OCC_OK || sewn.size() != 1 || !unsewn.empty() || !Occ_Check(sewn[0])) {
        DeleteBodies(sewn);
        DeleteBodies(unsewn);
        return false;
    }
    // Passing b as the tool makes the commit delete it once a has taken over the sewn body.
    if (!CommitBlend(a, sewn[0], b)) return false;
    Occ_AttrSetReal(a, OCC_ATTR_SC, SolidPrims_ScaleOf(a), true);
    *out = a;
    return true;
}

bool SolidBlend_StitchSurfaces(const int32_t* faces, int32_t n, uint8_t* sewn, uint8_t* mended, int32_t* count,
                               double tolerance)
{
    // Both flags are cleared before any argument is checked, so they read 0 after an early
    // refusal; count is written only once something has been sewn.
    if (sewn != nullptr) *sewn = 0;
    if (mended != nullptr) *mended = 0;
    if (faces == nullptr || n < 1 || sewn == nullptr || mended == nullptr || count == nullptr) return false;
    if (!std::isfinite(tolerance) || !(tolerance > 0.0)) return false;
    std::vector<int32_t> owners, copies;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t body = Occ_Class(faces[i]) == OCC_CLASS_FACE ? Occ_OwningBody(faces[i]) : 0;
        if (!IsBodyHandle(body)) {
            DeleteBodies(copies);
            return false;
        }
        // Whole bodies are sewn, not just the listed faces, so each owner is copied once: two
        // faces of one body and one of another give two copies.
        bool known = false;
        for (int32_t o : owners) known = known || o == body;
        if (known) continue;
        owners.push_back(body);
        copies.push_back(SewingCopy(body));
        if (copies.back() == 0) {
            DeleteBodies(copies);
            return false;
        }
    }
    std::vector<int32_t> joined, loose;
    const int32_t rc = Occ_Sew(copies.data(), static_cast<int32_t>(copies.size()), tolerance, true, &joined, &loose);
    DeleteBodies(copies);
    // Nothing sewn: the owners stay as they were.
    if (rc != OCC_OK || joined.empty()) {
        DeleteBodies(joined);
        DeleteBodies(loose);
        return false;
    }
    *sewn = 1;
    *count = static_cast<int32_t>(joined.size() + loose.size());
    for (int32_t o : owners) {
        // An owner without a valid ID has no record to go through and is deleted directly; the
        // others go by way of the program's record callback.
        const int32_t id = SolidIds_Get(o);
        if (id < 1) Occ_Delete(o);
        else DeleteSolidRecord(id);
    }
    const double g = SolidPrims_ModelScale();
    bool any = false;
    for (size_t i = 0; i < joined.size(); ++i) {
        const int32_t body = joined[i];
        const bool closed = Occ_BodyType(body) == OCC_BODY_SOLID;
        // Only the first joined body can set the mended flag and get the mended title, and only
        // when it closed into a solid.
        if (i == 0 && closed) *mended = 1;
        SplitClosedFaces(body);
        Occ_AttrSetReal(body, OCC_ATTR_SC, g, true);
        // The report stands left of the or, so it runs for each body even after an earlier one
        // succeeded.
        any = SolidPrims_Report(body, i == 0 && closed ? "Stitched/Mended Body" : "Stitched Body") || any;
    }
    for (int32_t body : loose) {
        SplitClosedFaces(body);
        // Pieces that joined nothing are kept only if they pass the check.
        if (!Occ_Check(body)) {
            Occ_Delete(body);
            continue;
        }
        Occ_AttrSetReal(body, OCC_ATTR_SC, g, true);
        any = SolidPrims_Report(body, "Stitched Body") || any;
    }
    // False here means that no body was reported; the owners are gone by then and the sewn flag
    // stays 1.
    return any;
}

bool SolidBlend_DeleteFaces(const int32_t* faces, int32_t n)
{
    const int32_t body = OwnerOfAll(faces, n, OCC_CLASS_FACE);
    if (body == 0) return false;
    int32_t result = 0;
    if (Occ_DeleteFaces(body, faces, n, &result) != OCC_OK) return false;
    if (!CommitBlend(body, result)) return false;
    // Unlike in blending, a failed report makes the whole call false, though the body has already
    // changed.
    return SolidPrims_Report(body, "DELFAS Body");
}

bool SolidBlend_DeleteSheetFace(const SolidBlendRules& r, int32_t face)
{
    if (Occ_Class(face) != OCC_CLASS_FACE) return false;
    const int32_t body = Occ_OwningBody(face);
    std::vector<int32_t> all;
    if (!IsBodyHandle(body) || Occ_Parts(body, OCC_CLASS_FACE, &all) != OCC_OK) {
        Refused(r, OCC_BAD_HANDLE);
        return false;
    }
    // Removing the only face would leave an empty sheet, so the solid's record is deleted instead.
    if (all.size() == 1) {
        const int32_t id = SolidIds_Get(body);
        if (id >= 1) DeleteSolidRecord(id);
        return true;
    }
    int32_t result = 0;
    const int32_t rc = Occ_RemoveSheetFace(face, &result);
    if (rc != OCC_OK || !CommitBlend(body, result)) {
        Refused(r, rc);
        return false;
    }
    if (r.reportAfterFaceRemoval) SolidPrims_Report(body, nullptr);
    return true;
}

namespace {

// The spans and loop numbers of the data's curve table; false for a table that cannot be read.
bool Spans(const TrimmedFaceData* d, std::vector<OccCurveSpan>* spans, std::vector<int32_t>* loops)
{
    // The two lists are filled in step: entry i of loops belongs to entry i of spans.
    if (d == nullptr || d->curves == nullptr || d->curveCount < 1) return false;
    for (int32_t i = 0; i < d->curveCount; ++i) {
        const TrimCurveEntry& c = d->curves[i];
        OccCurveSpan s;
        s.curve = c.curve;
        s.t0 = c.start;
        s.t1 = c.end;
        spans->push_back(s);
        loops->push_back(c.loop);
    }
    return true;
}

// The new sheet without program IDs handed over with its first face.
bool HandOver(int32_t made, int32_t* sheet, int32_t* face)
{
    // Takes ownership of made: it is deleted when no face can be found, and the outputs are set
    // only on success.
    Occ_AttrStrip(made, OCC_ATTR_ID);
    std::vector<int32_t> faces;
    if (Occ_Parts(made, OCC_CLASS_FACE, &faces) != OCC_OK || faces.empty()) {
        Occ_Delete(made);
        return false;
    }
    *sheet = made;
    *face = faces[0];
    return true;
}

}  // namespace

bool SolidBlend_TrimmedPlanarFace(const TrimmedFaceData* data, int32_t* sheet, int32_t* face, double tolerance)
{
    std::vector<OccCurveSpan> spans;
    std::vector<int32_t> loops;
    if (sheet == nullptr || face == nullptr || !Spans(data, &spans, &loops)) return false;
    int32_t made = 0;
    if (Occ_PlanarFaceFromLoops(spans.data(), loops.data(), static_cast<int32_t>(spans.size()), tolerance, &made) !=
        OCC_OK)
        return false;
    return HandOver(made, sheet, face);
}

bool SolidBlend_BestFitFace(const TrimmedFaceData* data, int32_t* body, int32_t* face, bool useSurface, int32_t surface)
{
    std::vector<OccCurveSpan> spans;
    std::vector<int32_t> loops;
    if (body == nullptr || face == nullptr || !Spans(data, &spans, &loops)) return false;
    // Surface 0 tells the kernel call that none is given, so a requested but missing surface is
    // refused instead of being silently ignored.
    if (useSurface && surface == 0) return false;
    int32_t made = 0;
    if (Occ_FaceThroughLoop(spans.data(), static_cast<int32_t>(spans.size()), useSurface ? surface : 0, &made) !=
        OCC_OK)
        return false;
    return HandOver(made, body, face);
}

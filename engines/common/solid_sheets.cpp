// Record checks, profile copies and the hand-over of new sheets (see the header).
#include "engines/common/solid_sheets.h"

#include <cmath>

#include "core/model_header.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_io.h"
#include "platform/occ/occ.h"

// Checks trimmed-face records, copies profile curves, splits ring edges and hands finished bodies
// to the model. Sheet makers take their profile copies first and hand over last; the hand-over
// marks the scale, saves and facets in that order. The model header is looked up on each call,
// with fixed fallbacks when it is null. A handle of 0 means none, and whoever receives a new
// handle has to delete it or pass it on.
extern "C" bool Solid_SaveBody(int32_t body, const char* title, int32_t idOffset);
extern "C" bool Solid_FacetBody(int32_t entity, double quality, const void* hatch);
extern "C" int32_t Solid_SetScale(int32_t body, double scale);

double SolidSheet_ModelScale()
{
    const void* header = Solid_Registration().header;
    const double g = header != nullptr ? ModelHeader_GeomScale(header) : 1.0;
    return g > 0.0 && std::isfinite(g) ? g : 1.0;
}

bool SolidSheet_Facet(int32_t body)
{
    const void* header = Solid_Registration().header;
    static const uint8_t NO_HATCH[2] = {0, 0};
    const double quality = header != nullptr ? ModelHeader_FacetQuality(header) : 0.0;
    const void* hatch = header != nullptr ? static_cast<const uint8_t*>(header) + MODEL_HEADER_HATCH_COUNTS : NO_HATCH;
    return Solid_FacetBody(body, quality, hatch);
}

bool SolidSheet_HandOver(int32_t body, const char* title, bool mark)
{
    if (mark) Solid_SetScale(body, SolidSheet_ModelScale());
    const bool saved = Solid_SaveBody(body, title, 0);
    SolidSheet_Facet(body);
    return saved;
}

bool SolidSheet_Loops(int32_t outer, int32_t inner, int32_t count, const TrimCurveEntry* curves,
                      std::vector<int32_t>* handles, std::vector<int32_t>* loopOf)
{
    handles->clear();
    loopOf->clear();
    if (outer < 0 || outer > 1 || inner < 0 || count < 1 || count > SOLID_TRIM_MAX_CURVES || curves == nullptr)
        return false;
    // Widened to 64 bits so that a huge inner count cannot overflow the sum; the same holds for
    // first + l below.
    const int64_t loops = static_cast<int64_t>(outer) + inner;
    if (loops < 1 || loops > count) return false;
    // Entries may be interleaved. With two loops and entries numbered 5, 6, 5, the handles come
    // out as entries 0, 2, 1 and loopOf as 0, 0, 1.
    const int64_t first = curves[0].loop;
    for (int64_t l = 0; l < loops; ++l) {
        const size_t before = handles->size();
        for (int32_t i = 0; i < count; ++i)
            if (curves[i].loop == first + l) {
                if (curves[i].curve == 0) return false;
                handles->push_back(curves[i].curve);
                loopOf->push_back(static_cast<int32_t>(l));
            }
        if (handles->size() == before) return false;  // a loop without curves
    }
    return true;
}

bool SolidSheet_Profile(int32_t handle, double start, double end, int32_t* copy, double* t0, double* t1, bool* closed)
{
    *copy = 0;
    *closed = start == -1.0 && end == -1.0;
    double a = 0.0, b = 0.0;
    if (Occ_CurveInterval(handle, &a, &b) != OCC_OK || Occ_CurveTrim(handle, a, b, copy) != OCC_OK) return false;
    // The range is read back from the copy, because the makers evaluate the copy and not the
    // caller's curve.
    if (Occ_CurveInterval(*copy, t0, t1) != OCC_OK) {
        Occ_Delete(*copy);
        *copy = 0;
        return false;
    }
    return true;
}

void SolidSheet_DeleteAll(const std::vector<int32_t>& handles)
{
    // Zero slots and dead handles are skipped, so a partly filled list from a failed build can be
    // passed as it is.
    for (int32_t h : handles)
        if (h != 0 && Occ_Class(h) != OCC_CLASS_NONE) Occ_Delete(h);
}

void SolidSheet_SplitRings(int32_t body, const std::vector<int32_t>& edges)
{
    for (int32_t e : edges) {
        int32_t v[2] = {0, 0};
        // Only an edge that starts and ends on the same vertex is a ring. The class is tested on
        // every pass, after earlier splits may have changed the body.
        if (Occ_Class(e) != OCC_CLASS_EDGE || Occ_EdgeVertices(e, v) != OCC_OK || v[0] != v[1]) continue;
        double t0 = 0, t1 = 0, mid[3];
        if (Occ_CurveInterval(e, &t0, &t1) != OCC_OK || Occ_CurveEval(e, (t0 + t1) / 2, mid) != OCC_OK) continue;
        int32_t split = 0;
        if (Occ_SplitEdge(e, mid, 1e-6, &split) != OCC_OK) continue;
        // The split runs the kit's general splitter over the whole body, which may also cut a face
        // along its own edges where they meet within its tolerance (a cylinder's face whose seam
        // runs into a hole): only a split that leaves the faces as they were is taken.
        std::vector<int32_t> before, after;
        const bool same = Occ_Parts(body, OCC_CLASS_FACE, &before) == OCC_OK &&
                          Occ_Parts(split, OCC_CLASS_FACE, &after) == OCC_OK && before.size() == after.size();
        // Adopting keeps the body's handle valid for the caller. A split that is not taken is
        // deleted and the ring stays as it was.
        if (!same || Occ_Adopt(body, split) != OCC_OK) Occ_Delete(split);
    }
}

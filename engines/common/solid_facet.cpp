/*
 * Tessellates a body or a single face and hands the result to the registered record callback as
 * vertex and facet records, and turns single edges into point lists for the caller. Body faceting
 * runs in two stages: all meshes and lines are first gathered in kernel units, then each face's
 * old records are deleted and its new ones stored. A refusal during gathering therefore leaves the
 * stored facets untouched. Lengths are multiplied by the body's scale factor only on output.
 */
#include "engines/common/solid_facet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engines/common/solid_eval.h"
#include "engines/common/solid_io.h"
#include "engines/common/solid_measure.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"
#include "platform/occ/occ_facet.h"
#include "platform/occ/occ_measure.h"

extern const SolidEvalRules SOLID_ENGINE_EVAL_RULES;

namespace {

// Linear deflection of the tessellation: a thousandth of the diagonal of the body's box. The angle
// of the facet quality governs curved faces; this bound keeps large gently curved faces (and the
// whole of a small body) close to their surfaces whatever the quality.
constexpr double SOLID_FACET_LINEAR_FRACTION = 1e-3;

// Everything one face hands over, made before any old record goes.
struct FaceOutput {
    int32_t face = 0;
    // Also the set number under which this face's vertex and facet records are stored.
    int32_t id = 0;
    double scale = 1.0;
    OccFaceMesh mesh;
    std::vector<std::vector<double>> lines;  // hatch lines then edge polylines, kernel units
};

bool Store(SolidRecordCallback rec, int32_t kind, int32_t set, int32_t id, void* payload)
{
    // The callback gets the address of a copy, so whatever it writes there cannot disturb the
    // caller's numbering.
    int32_t in = id;
    return rec(SOLID_OP_STORE, kind, 0, set, &in, payload);
}

void WriteFace(const SolidFacetRules& r, SolidRecordCallback rec, const FaceOutput& o)
{
    int32_t deleteId = o.id;
    rec(SOLID_OP_DELETE, SOLID_KIND_FACET, 0, SOLID_MODEL_SET, &deleteId, nullptr);
    const int32_t nodes = static_cast<int32_t>(o.mesh.xyz.size() / 3);
    for (int32_t i = 0; i < nodes; ++i) {
        SolidFacetVertexPayload v{};
        for (int32_t k = 0; k < 3; ++k) {
            // Positions take the scale factor; normals are directions and do not.
            v.xyz[k] = o.mesh.xyz[3 * i + k] * o.scale;
            v.normal[k] = o.mesh.normal[3 * i + k];
        }
        Store(rec, SOLID_KIND_FACET_VERTEX, o.id, i + 1, &v);
    }
    int32_t next = 2;  // record 1 holds the next free facet ID
    for (size_t t = 0; t < o.mesh.tri.size(); t += 3) {
        SolidFacetPayload f{};
        for (int32_t k = 0; k < 3; ++k) {
            // Mesh indices start at 0 and vertex records at 1, so a triangle of nodes 0, 1, 2
            // refers to records 1, 2, 3.
            f.vertex[k] = o.mesh.tri[t + k] + 1;
            f.flags[k] = o.mesh.boundary[t + k];
        }
        // The number advances only when the callback accepts the record, which keeps facet IDs
        // without gaps.
        if (Store(rec, SOLID_KIND_FACET, o.id, next, &f)) ++next;
    }
    // Line points continue the vertex numbering after the mesh. With 4 mesh nodes, a line of 3
    // points takes records 5, 6, 7, and its one facet record names 5 and 7. Its third vertex stays
    // 0, which no vertex record uses, and so sets it apart from a triangle.
    int32_t node = nodes + 1;
    for (const std::vector<double>& line : o.lines) {
        const int32_t first = node;
        for (size_t p = 0; p < line.size(); p += 3) {
            SolidFacetVertexPayload v{};
            for (int32_t k = 0; k < 3; ++k) v.xyz[k] = line[p + k] * o.scale;
            Store(rec, SOLID_KIND_FACET_VERTEX, o.id, node++, &v);
        }
        SolidFacetPayload f{};
        f.vertex[0] = first;
        f.vertex[1] = node - 1;
        if (Store(rec, SOLID_KIND_FACET, o.id, next, &f)) ++next;
    }
    // Written last because the next free ID is known only now: two triangles and one line, all
    // accepted, occupy 2 to 4 and leave 5 here.
    SolidFacetPayload head{};
    head.vertex[0] = next;
    Store(rec, SOLID_KIND_FACET, o.id, 1, &head);
    if (r.storeBox && nodes > 0) {
        SolidFaceFrame frame;
        if (SolidEval_Frame(SOLID_ENGINE_EVAL_RULES, o.face, &frame)) {
            // Starts inverted so that the first node replaces all four bounds; the nodes > 0
            // condition keeps these start values from being stored.
            double box[4] = {9.99e30, -9.99e30, 9.99e30, -9.99e30};
            for (int32_t i = 0; i < nodes; ++i) {
                double uv[2];
                // The box must be in the engine's parameters, since rational queries under the
                // stored box rule span it in that form.
                SolidEval_FromKit(frame, &o.mesh.uv[2 * i], uv);
                box[0] = std::min(box[0], uv[0]), box[1] = std::max(box[1], uv[0]);
                box[2] = std::min(box[2], uv[1]), box[3] = std::max(box[3], uv[1]);
            }
            for (int32_t k = 0; k < 4; ++k)
                Occ_AttrSetReal(o.face, static_cast<OccAttr>(OCC_ATTR_BOX0 + k), box[k], true);
        }
    }
}

}  // namespace

// Quality is the height of a chord's arc as a percentage of the radius: 1 - cos(angle / 2) =
// quality / 100. So 0 gives angle 0, 1 about 0.283 radians, 50 about 2.094 and 100 pi; larger
// values are coarser. Callers keep the input within 0 to 100, inside the range of acos.
double SolidFacet_Angle(double quality) { return 2.0 * std::acos(1.0 - quality / 100.0); }

bool SolidFacet_Body(const SolidFacetRules& r, int32_t entity, double quality, const int32_t hatch[2])
{
    const SolidRecordCallback rec = Solid_Registration().record;
    const int32_t cls = Occ_Class(entity);
    if (rec == nullptr || (cls != OCC_CLASS_BODY && cls != OCC_CLASS_FACE)) return false;
    if (!std::isfinite(quality) || quality < 0.0 || quality > 100.0) return false;
    const int32_t counts[2] = {hatch != nullptr ? hatch[0] : 0, hatch != nullptr ? hatch[1] : 0};
    std::vector<int32_t> faces;
    if (cls == OCC_CLASS_FACE) {
        faces.push_back(entity);
    } else if (Occ_Parts(entity, OCC_CLASS_FACE, &faces) != OCC_OK) {
        return false;
    }
    const int32_t body = cls == OCC_CLASS_BODY ? entity : Occ_OwningBody(entity);
    double box[6];
    // A single face is measured by its owning body's box, so it gets the same linear bound as when
    // the whole body is faceted. Without an owning body its own box serves.
    if (!Occ_Box(body != 0 ? body : entity, box)) return false;
    const double diagonal = std::hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
    // Quality 0 would ask for an angle of 0, hence the floor.
    const double angle = std::max(SolidFacet_Angle(quality), SOLID_FACET_MIN_ANGLE);
    const double linear = std::max(diagonal, 1e-9) * SOLID_FACET_LINEAR_FRACTION;

    // Every face's output is made first: a face the kit cannot facet, or one without a program
    // ID (whose records would land in set 0), refuses the call with the old facets in place.
    std::vector<FaceOutput> out(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        FaceOutput& o = out[i];
        o.face = faces[i];
        if (!Occ_AttrGetInt(o.face, OCC_ATTR_ID, &o.id) || o.id <= 0) return false;
        o.scale = SolidEval_Scale(o.face);
    }
    if (!Occ_Facet(entity, angle, linear)) return false;
    for (FaceOutput& o : out) {
        if (!Occ_FaceMesh(o.face, &o.mesh)) return false;
        Occ_FaceIsolines(o.face, counts, &o.lines);
        if (r.edgeLines) {
            std::vector<int32_t> edges;
            Occ_FaceEdges(o.face, &edges);
            for (int32_t e : edges) {
                std::vector<double> line;
                // An edge that yields no polyline is left out; it does not refuse the face.
                if (Occ_EdgePolyline(e, angle, linear, SOLID_FACET_MAX_POINTS, &line, nullptr)) o.lines.push_back(line);
            }
        }
    }
    // Old records start to go here, so every check that can refuse the call has to stay above this
    // loop.
    for (const FaceOutput& o : out) WriteFace(r, rec, o);
    return true;
}

// The rule decides what value means: a quality of 0 to 100 used together with size, or a chord
// measure for which size is ignored. The caller provides room for 3 * max doubles in points and,
// unless params is null, max in params. Nothing is written to them or to count when the result is
// false.
bool SolidFacet_Curve(const SolidFacetRules& r, int32_t edge, double value, double size, int32_t max, double* points,
                      double* params, int32_t* count)
{
    if (points == nullptr || count == nullptr || max < 2 || Occ_Class(edge) != OCC_CLASS_EDGE) return false;
    if (!std::isfinite(value) || value < 0.0) return false;
    const double s = SolidEval_Scale(edge);
    std::vector<double> xyz, t;
    bool made = false;
    if (r.curveByQuality) {
        if (value > 100.0 || !std::isfinite(size)) return false;
        const double angle = std::max(SolidFacet_Angle(value), SOLID_FACET_MIN_ANGLE);
        // Size is in model units, so dividing by s brings the chord to kernel units: value 10,
        // size 30 and s 2 give 0.5. Value 0 gives no positive chord and leads to the uniform
        // samples below.
        const double chord = (value / 100.0) * size / 3.0 / s;
        made = chord > 0 && Occ_EdgePolyline(edge, angle, chord, max, &xyz, &t);
        if (!made) {
            // Uniform samples: steps of the angle along the tightest radius, 2 on a straight curve.
            int32_t n = 2;
            double radius = 0;
            if (Occ_EdgeMinRadius(edge, &radius)) {
                const double step = angle * radius;
                double length = 0;
                Occ_CurveLength(edge, 0.0, 1.0, &length);
                // With a step of 1 and a length of 10 this gives 11 samples, held between 2 and
                // max; a zero step takes max.
                n = step > 0 ? std::max(2, std::min(static_cast<int32_t>(std::lround(length / step)) + 1, max)) : max;
            }
            made = Occ_EdgeSample(edge, n, &xyz, &t);
        }
    } else {
        double chord = value;
        if (!Occ_EdgeIsStraight(edge)) {
            double length = 0;
            if (!Occ_CurveLength(edge, 0.0, 1.0, &length)) return false;
            // On a curved edge the chord grows with the length: length 70 and value 5 give 1. A
            // straight edge uses value as it is.
            chord = length * value / 350.0;
        }
        made = chord > 0 && Occ_EdgePolyline(edge, 0.5, chord, max, &xyz, &t);
        // Falls back on max uniform samples; with a chord of 0 neither way runs and the call
        // fails.
        if (!made && chord > 0) made = Occ_EdgeSample(edge, max, &xyz, &t);
    }
    if (!made) return false;
    // The limit protects the caller's arrays whatever number of points came back.
    const int32_t n = std::min(static_cast<int32_t>(xyz.size() / 3), max);
    for (int32_t i = 0; i < 3 * n; ++i) points[i] = xyz[i] * s;
    if (params != nullptr)
        for (int32_t i = 0; i < n; ++i) params[i] = t[i];
    *count = n;
    return true;
}

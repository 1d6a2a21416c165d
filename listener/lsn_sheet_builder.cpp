// The body builder over the geometry library layer: checks each face's NURBS data, puts it in the kernel's
// form (v index fastest, lengths scaled, knots merged), decides whether the outer loop of a surface
// without boundary is dropped, makes the trimmed sheet and writes the assembly at the end.
#include "listener/lsn_sheet_builder.h"

#include <cmath>
#include <cstdio>

#include "listener/lsn_geometry_check.h"
#include "listener/lsn_session.h"
#include "platform/occ/occ_files.h"

namespace {

// Converts NURBS faces to kernel sheets one at a time and collects the bodies for a single part
// file. For each face, addSurface resets the per-face state and stores the converted surface,
// addTrimCurve appends curves tagged with their loop number, and finishFace makes the sheet and
// clears the state. The curves and the sheet depend on m_hasSurface, which is set only when
// addSurface accepts its data. After the last face, finish writes the bodies and stops the kernel;
// with m_ready at 0 the face calls build nothing.
void Bind(OccNurbsForm* f, std::vector<double>& v, std::vector<double>* k, std::vector<int32_t>* m)
{
    // The form only borrows these buffers, so the vectors must stay alive and unresized until the
    // kernel call is over.
    f->vertices = v.data();
    for (int d = 0; d < 2; ++d) {
        f->knots[d] = static_cast<int32_t>(k[d].size());
        f->knot[d] = k[d].data();
        f->mult[d] = m[d].data();
    }
}

// Whether two homogeneous vertices coincide within t in their first `coords` Cartesian values.
bool Coincide(const double* a, const double* b, int dim, bool rational, int coords, double t)
{
    // The buffers limit coords to 3.
    double p[3], q[3];
    lsn_Cartesian(a, dim, rational, coords, p);
    lsn_Cartesian(b, dim, rational, coords, q);
    for (int i = 0; i < coords; ++i)
        if (!(std::fabs(p[i] - q[i]) < t)) return false;
    return true;
}

}  // namespace

lsn_ParasolidBuilder::lsn_ParasolidBuilder() { m_ready = lsn_StartKernel() == 0 ? 1 : 0; }

// Harmless after an explicit finish, which does its work only once.
lsn_ParasolidBuilder::~lsn_ParasolidBuilder() { finish(); }

void lsn_ParasolidBuilder::setKnots(Form* f, int d, int degree, int count, const double* knots)
{
    std::vector<int> mults;
    lsn_MergeKnots(count, knots, &mults, &f->knots[d]);
    f->mults[d].assign(mults.begin(), mults.end());
    // Called for its side effect of snapping near-uniform knots; the knot type itself is not used.
    lsn_KnotType(degree, static_cast<int>(f->knots[d].size()), mults.data(), f->knots[d].data());
}

void lsn_ParasolidBuilder::addSurface(int uDegree, int vDegree, int uCount, int vCount, int vertexDim, int rational,
                                      const double* vertices, int, int uKnotCount, int vKnotCount, const double* uKnots,
                                      const double* vKnots, bool, bool, bool, bool)
{
    // The reset comes before any early return, so a refused face cannot inherit the curves or
    // flags of the one before.
    m_loop = -1;
    m_curves.clear();
    m_loopOf.clear();
    m_hasSurface = false;
    m_boundaryFree = m_dropOuter = false;
    if (!m_ready) return;
    const std::string why = lsn_CheckSurface(uDegree, vDegree, uCount, vCount, vertexDim, rational, vertices,
                                             uKnotCount, vKnotCount, uKnots, vKnots);
    if (!why.empty()) {
        std::printf("Face %d refused: %s\n", m_faceId, why.c_str());
        return;
    }
    const bool rat = rational == 1;
    Form& s = m_surface;
    s.form = OccNurbsForm();
    s.form.degree[0] = uDegree;
    s.form.degree[1] = vDegree;
    s.form.count[0] = uCount;
    s.form.count[1] = vCount;
    s.form.dim = vertexDim;
    s.form.rational = rat;
    s.vertices.assign(static_cast<size_t>(uCount) * vCount * vertexDim, 0.0);
    for (int i = 0; i < uCount; ++i)
        for (int j = 0; j < vCount; ++j) {
            // The stream runs u fastest and the kernel form v fastest. With uCount 3 and vCount 2,
            // vertex (1,1) is read from slot 1 + 3*1 = 4 and written to slot 1 + 2*1 = 3.
            const double* from = vertices + static_cast<size_t>(vertexDim) * (i + static_cast<size_t>(uCount) * j);
            double* to = &s.vertices[static_cast<size_t>(vertexDim) * (j + static_cast<size_t>(vCount) * i)];
            // The coordinates are already multiplied by the weight, so scaling them alone scales
            // the point: 6 with weight 2 is 3, and at scale 10 it becomes 60 / 2 = 30. Scaling the
            // weight too would cancel the effect.
            for (int k = 0; k < 3; ++k) to[k] = from[k] * m_scale;
            if (vertexDim == 4) to[3] = from[3];
        }
    setKnots(&s, 0, uDegree, uKnotCount, uKnots);
    setKnots(&s, 1, vDegree, vKnotCount, vKnots);
    m_uRange = {s.knots[0].front(), s.knots[0].back()};
    m_vRange = {s.knots[1].front(), s.knots[1].back()};

    // Closure and collapse on the stream's vertices, before scaling.
    auto at = [&](int i, int j) {
        return vertices + static_cast<size_t>(vertexDim) * (i + static_cast<size_t>(uCount) * j);
    };
    // The tolerance is in stream units here, matching the unscaled vertices.
    auto same = [&](const double* a, const double* b) { return Coincide(a, b, vertexDim, rat, 3, m_tolerance); };
    bool uClosed = uCount > 1, vClosed = vCount > 1;
    // Closed in u means that the first and last u columns coincide at every v.
    for (int j = 0; uClosed && j < vCount; ++j) uClosed = same(at(0, j), at(uCount - 1, j));
    for (int i = 0; vClosed && i < uCount; ++i) vClosed = same(at(i, 0), at(i, vCount - 1));
    auto columnCollapses = [&](int i) {
        for (int j = 1; j < vCount; ++j)
            if (!same(at(i, j), at(i, 0))) return false;
        return true;
    };
    auto rowCollapses = [&](int j) {
        for (int i = 1; i < uCount; ++i)
            if (!same(at(i, j), at(0, j))) return false;
        return true;
    };
    bool point = true;
    for (int j = 0; j < vCount && point; ++j)
        for (int i = 0; i < uCount && point; ++i) point = same(at(i, j), at(0, 0));
    // Returning here leaves m_hasSurface false, so the face's curves and its sheet are skipped as
    // well.
    if (point) {
        std::printf("Face %d refused: the surface collapses to a point\n", m_faceId);
        return;
    }
    // A direction has no boundary when it wraps around or when both its end edges shrink to
    // points. A torus is closed both ways; a sphere is closed one way and collapses at its two
    // poles. An open cylinder fails, because its end circles are real edges.
    m_boundaryFree = (uClosed || (columnCollapses(0) && columnCollapses(uCount - 1))) &&
                     (vClosed || (rowCollapses(0) && rowCollapses(vCount - 1)));
    // Starts out as droppable; addTrimCurve withdraws this at the first curve of loop 0 that
    // leaves the box sides.
    m_dropOuter = m_boundaryFree;
    m_hasSurface = true;
}

void lsn_ParasolidBuilder::addTrimCurve(int degree, int count, int vertexDim, int rational, const double* vertices, int,
                                        int knotCount, const double* knots, int, int)
{
    if (!m_ready || !m_hasSurface) return;
    const std::string why = lsn_CheckCurve(degree, count, vertexDim, rational, vertices, knotCount, knots);
    if (!why.empty()) {
        std::printf("Face %d: trimming curve refused: %s\n", m_faceId, why.c_str());
        return;
    }
    const bool rat = rational == 1;
    if (m_loop < 0) m_loop = 0;  // curves before any loop belong to the first
    // A curve of the first loop that runs along the parameter box keeps the outer loop droppable.
    if (m_boundaryFree && m_loop == 0) {
        bool onBoundary = false;
        const double t = m_tolerance;
        // A curve runs along a side when its first vertex lies on an end of the range in direction
        // d and all others keep that coordinate. With both ranges 0 to 1, (0,0) to (0,1) passes
        // for u, while (0,0.2) to (1,0.2) fails for both.
        for (int d = 0; d < 2 && !onBoundary && count > 1; ++d) {
            double first[2];
            lsn_Cartesian(vertices, vertexDim, rat, 2, first);
            const std::vector<double>& range = d == 0 ? m_uRange : m_vRange;
            if (!(std::fabs(first[d] - range[0]) < t || std::fabs(first[d] - range[1]) < t)) continue;
            bool all = true;
            for (int i = 1; i < count && all; ++i) {
                double p[2];
                lsn_Cartesian(vertices + static_cast<size_t>(vertexDim) * i, vertexDim, rat, 2, p);
                // Testing the control vertices is enough: with positive weights the curve stays
                // within their convex hull.
                all = std::fabs(p[d] - first[d]) <= t;
            }
            onBoundary = all;
        }
        if (!onBoundary) m_dropOuter = false;
    }
    Form c;
    c.form.degree[0] = degree;
    c.form.count[0] = count;
    c.form.dim = vertexDim;
    c.form.rational = rat;
    // Trim vertices are parameter values, not lengths, so they are copied without m_scale.
    c.vertices.assign(vertices, vertices + static_cast<size_t>(count) * vertexDim);
    setKnots(&c, 0, degree, knotCount, knots);
    m_curves.push_back(std::move(c));
    m_loopOf.push_back(m_loop);
}

void lsn_ParasolidBuilder::finishFace()
{
    if (m_ready && m_hasSurface) {
        size_t outer = 0;
        // Counts the leading curves of loop 0 to skip. Loop numbers 0,0,0,0,1,1 give outer = 4, so
        // only the two curves of loop 1 are passed on.
        if (m_boundaryFree && m_dropOuter && !m_curves.empty())
            while (outer < m_loopOf.size() && m_loopOf[outer] == 0) ++outer;
        std::vector<OccNurbsForm> forms;
        for (size_t i = outer; i < m_curves.size(); ++i) {
            // Bound only now that m_curves no longer grows; the copies in forms point into the
            // same buffers, which live until the clear below.
            Bind(&m_curves[i].form, m_curves[i].vertices, m_curves[i].knots, m_curves[i].mults);
            forms.push_back(m_curves[i].form);
        }
        // Stays parallel to forms and keeps the original numbers, so after a dropped outer loop
        // the first one is not 0.
        std::vector<int32_t> loops(m_loopOf.begin() + static_cast<std::ptrdiff_t>(outer), m_loopOf.end());
        Bind(&m_surface.form, m_surface.vertices, m_surface.knots, m_surface.mults);
        int32_t body = 0;
        bool fellBack = false;
        // The vertices were scaled, so the tolerance is scaled with them.
        const int32_t rc =
            Occ_MakeTrimmedSheet(m_surface.form, forms.data(), loops.data(), static_cast<int32_t>(forms.size()),
                                 m_tolerance * m_scale, &body, &fellBack);
        // A failed face adds no body, and later faces are still built.
        if (rc != OCC_OK) {
            std::printf("PK_BSURF_create error %ld.\n\r", static_cast<long>(rc));
        } else {
            if (fellBack) std::printf("Face %d: trim failed, the sheet covers the whole parameter box\n", m_faceId);
            m_bodies.push_back(body);
        }
    }
    m_hasSurface = false;
    m_loop = -1;
    m_curves.clear();
    m_loopOf.clear();
}

int lsn_ParasolidBuilder::finish()
{
    // A repeated call, such as the one from the destructor, returns the stored result without
    // writing or stopping again.
    if (m_finished) return m_result;
    m_finished = true;
    if (m_ready && !m_output.empty()) {
        std::string data;
        // The file is written only if the container was made, and m_result changes only if both
        // succeed. Having no bodies still writes a file and reports LSN_WROTE_EMPTY.
        if (Occ_WriteContainer(m_bodies.data(), static_cast<int32_t>(m_bodies.size()), true, false, &data) == OCC_OK &&
            OccFile_WritePart(m_output.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TARKO_LISTENER_1;USFLD_SIZE=0;") ==
                OCC_FILE_OK)
            m_result = m_bodies.empty() ? LSN_WROTE_EMPTY : LSN_WROTE_SHEETS;
    }
    // Comes after the write, which still needs the bodies held by the kernel, and runs even when
    // the start failed.
    lsn_StopModeler();
    m_ready = 0;
    return m_result;
}

// The cut's shared tables, the cutting frame, the division of solids into tetrahedra and the two
// tetrahedron cutters that append triangles to the triangle list.
#include <cmath>
#include <initializer_list>

#include "core/entity_types.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_slots.h"

namespace {

// Holds the tables shared by the section and isosurface drawers and turns tetrahedra into
// triangles with normals and colour levels. A drawer sizes the tables for its candidates, records
// a value range per solid, looks up how the solid divides, and passes four points at a time to one
// of the two cutters. Both cutters run the same edge walk and append to one triangle list, whose
// count is the write position. The cutting frame turns a plane into a constant u, so a plane cut
// compares a single coordinate.
GlFloatTable s_triangles, s_ranges, s_companion;

void FreeTable(GlFloatTable* t)
{
    void* p = t->data;
    Gl_FreeArray(&p, &t->handle);
    *t = GlFloatTable{};
}

bool AllocTable(GlFloatTable* t, int64_t cells)
{
    FreeTable(t);
    void* p = nullptr;
    if (!Gl_AllocArray(&p, &t->handle, cells < 1 ? 1 : cells, 1)) return false;
    t->data = static_cast<float*>(p);
    // At least one cell is requested, so a model without candidates still gets non-null data,
    // which the drawers test for.
    t->capacity = cells < 1 ? 1 : cells;
    return true;
}

// Wedge: FA (8) on corners 0 1 3 4, FB (9) on 1 2 4 5, FC (10) on 0 2 3 5, G (11).
constexpr GlCutCentre WEDGE_CENTRES[] = {
    {4, {0, 1, 3, 4}}, {4, {1, 2, 4, 5}}, {4, {0, 2, 3, 5}}, {6, {0, 1, 2, 3, 4, 5}}};
// Points 0 to 5 are corners and 8 to 11 are centres. Each side face is split around its own
// centre, the mean of its four corners, so two solids sharing the face split it alike whatever
// their corner order. Three sides give 12 tetrahedra and the two end triangles one each: 14.
constexpr int8_t WEDGE_TETS[14][4] = {{0, 1, 8, 11},  {0, 3, 8, 11},  {4, 3, 8, 11},  {1, 4, 8, 11},   // face FA
                                      {0, 2, 10, 11}, {2, 5, 10, 11}, {3, 5, 10, 11}, {0, 3, 10, 11},  // face FC
                                      {1, 2, 9, 11},  {2, 5, 9, 11},  {1, 4, 9, 11},  {4, 5, 9, 11},   // face FB
                                      {4, 5, 3, 11},  {0, 1, 2, 11}};                                  // end faces
// Hexahedron: F1 (8) .. F6 (13), G (14).
constexpr GlCutCentre HEX_CENTRES[] = {{4, {0, 1, 2, 3}},
                                       {4, {4, 5, 6, 7}},
                                       {4, {0, 1, 4, 5}},
                                       {4, {1, 2, 5, 6}},
                                       {4, {2, 3, 6, 7}},
                                       {4, {0, 3, 4, 7}},
                                       {8, {0, 1, 2, 3, 4, 5, 6, 7}}};
// Six faces of four edges each give 24 tetrahedra, all meeting at the solid's centre, point 14.
// That index is why the drawers hold 15 points.
constexpr int8_t HEX_TETS[24][4] = {{0, 1, 10, 14}, {0, 4, 10, 14}, {4, 5, 10, 14}, {1, 5, 10, 14},   // F3
                                    {0, 1, 8, 14},  {1, 2, 8, 14},  {2, 3, 8, 14},  {0, 3, 8, 14},    // F1
                                    {1, 2, 11, 14}, {1, 5, 11, 14}, {5, 6, 11, 14}, {2, 6, 11, 14},   // F4
                                    {4, 5, 9, 14},  {5, 6, 9, 14},  {6, 7, 9, 14},  {4, 7, 9, 14},    // F2
                                    {2, 3, 12, 14}, {2, 6, 12, 14}, {6, 7, 12, 14}, {3, 7, 12, 14},   // F5
                                    {0, 3, 13, 14}, {0, 4, 13, 14}, {3, 7, 13, 14}, {4, 7, 13, 14}};  // F6
constexpr int8_t TET_TETS[1][4] = {{0, 1, 2, 3}};

// Appends one vertex; the normal cells are written when its triangle is complete.
void AppendCutVertex(const double p[3], double level)
{
    GlFloatTable& t = s_triangles;
    // A full or unallocated table drops the vertex without writing.
    if (t.data == nullptr || t.count + GL_TRI_VERTEX_FLOATS > t.capacity) return;
    float* out = t.data + t.count;
    out[0] = static_cast<float>(p[0]), out[1] = static_cast<float>(p[1]), out[2] = static_cast<float>(p[2]);
    out[3] = out[4] = out[5] = 0.0f;
    out[6] = static_cast<float>(std::isfinite(level) ? level : 0.0);
    t.count += GL_TRI_VERTEX_FLOATS;
}

// Writes the normal (V2 - V1) x (V3 - V1) of the last three vertices into all three.
void CloseTriangle()
{
    GlFloatTable& t = s_triangles;
    // The product is not scaled to unit length. It overwrites the normal cells of all three
    // vertices, including normals copied along with earlier vertices.
    if (t.count < 3 * GL_TRI_VERTEX_FLOATS) return;
    float* v1 = t.data + t.count - 3 * GL_TRI_VERTEX_FLOATS;
    float* v2 = v1 + GL_TRI_VERTEX_FLOATS;
    float* v3 = v2 + GL_TRI_VERTEX_FLOATS;
    const double a[3] = {double(v2[0]) - v1[0], double(v2[1]) - v1[1], double(v2[2]) - v1[2]};
    const double b[3] = {double(v3[0]) - v1[0], double(v3[1]) - v1[1], double(v3[2]) - v1[2]};
    const float n[3] = {static_cast<float>(a[1] * b[2] - a[2] * b[1]), static_cast<float>(a[2] * b[0] - a[0] * b[2]),
                        static_cast<float>(a[0] * b[1] - a[1] * b[0])};
    for (float* v : {v1, v2, v3})
        for (int i = 0; i < 3; i++) v[3 + i] = n[i];
}

// The edge walk both cutters share: key is the cell compared with the value; plane cuts map the
// point (value, v, w) back through the frame, isosurfaces interpolate X, Y, Z.
void CutTetra(double value, const GlCutPoint p[4], int key, const GlCutFrame* frame)
{
    static constexpr int EDGES[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    int found = 0;
    for (const auto& e : EDGES) {
        const GlCutPoint& a = p[e[0]];
        const GlCutPoint& b = p[e[1]];
        // A corner exactly at the value counts as above. A face lying in the cut is therefore
        // produced by the tetrahedron whose fourth corner is below, and not again by its neighbour
        // on the other side.
        const bool aboveA = value <= a.c[key], aboveB = value <= b.c[key];
        if (aboveA == aboveB) continue;
        // The two ends lie on different sides, so finite values cannot be equal here. A NaN end
        // makes t NaN and the edge is skipped.
        const double t = (value - a.c[key]) / (b.c[key] - a.c[key]);
        if (!std::isfinite(t)) continue;
        auto lerp = [&](int i) { return a.c[i] + t * (b.c[i] - a.c[i]); };
        double xyz[3];
        if (frame != nullptr) {
            // u is set to the level itself rather than interpolated, which keeps the cut points in
            // the plane.
            const double uvw[3] = {value, lerp(1), lerp(2)};
            Gl_CutFrameToGlobal(*frame, uvw, xyz);
        } else {
            xyz[0] = lerp(0), xyz[1] = lerp(1), xyz[2] = lerp(2);
        }
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) continue;
        // Plane points hold u, v, w and then the colour level in cell 3. Isosurface points hold
        // the compared value in cell 3 and the colour level in cell 4.
        const double level = lerp(frame != nullptr ? 3 : 4);
        if (found == 3) {
            // Fourth point: the second triangle is (V2, V3, V4).
            GlFloatTable& t4 = s_triangles;
            // Two corners on each side cross four edges. With 0 and 1 above, the order is V1 on
            // 0-2, V2 on 0-3, V3 on 1-2, V4 on 1-3. V1 and V4 lie on edges without a common
            // corner, so V2-V3 is the diagonal both triangles share. Room for all three vertices
            // is checked before any is copied.
            if (t4.data == nullptr || t4.count + 3 * GL_TRI_VERTEX_FLOATS > t4.capacity) return;
            float* v2 = t4.data + t4.count - 2 * GL_TRI_VERTEX_FLOATS;
            for (int i = 0; i < 2 * GL_TRI_VERTEX_FLOATS; i++) t4.data[t4.count + i] = v2[i];
            t4.count += 2 * GL_TRI_VERTEX_FLOATS;
            AppendCutVertex(xyz, level);
            CloseTriangle();
            return;
        }
        AppendCutVertex(xyz, level);
        if (++found == 3) CloseTriangle();
    }
    // Skipped edges can leave one or two points. Removing them keeps the list in whole triangles.
    if (found > 0 && found < 3) s_triangles.count -= found * GL_TRI_VERTEX_FLOATS;  // no polygon
}

}  // namespace

void Gl_AppendSliceRange(GlFloatTable* ranges, int32_t r, double hi, double lo)
{
    float up = static_cast<float>(hi), down = static_cast<float>(lo);
    // Rounding to float may shrink the range, so each bound is moved outward if needed. A low
    // bound of 0.1 rounds up to about 0.1000000015 and is stepped down to about 0.099999994.
    // Callers check the capacity first.
    if (static_cast<double>(up) < hi) up = std::nextafter(up, HUGE_VALF);
    if (static_cast<double>(down) > lo) down = std::nextafter(down, -HUGE_VALF);
    float* e = ranges->data + ranges->count;
    e[0] = static_cast<float>(r), e[1] = up, e[2] = down;
    ranges->count += GL_SLICE_FLOATS;
}

GlFloatTable* Gl_TriangleList() { return &s_triangles; }
GlFloatTable* Gl_SliceRanges() { return &s_ranges; }
GlFloatTable* Gl_TriangleCompanion() { return &s_companion; }

void Gl_FreeCutTables() { FreeTable(&s_triangles), FreeTable(&s_ranges), FreeTable(&s_companion); }

bool Gl_AllocCutTables(int64_t tetrahedra, int64_t solids)
{
    Gl_FreeCutTables();
    // A tetrahedron yields at most two triangles, hence six vertices. The limit keeps the cell
    // products below from overflowing.
    if (tetrahedra < 0 || solids < 0 || tetrahedra > INT64_MAX / 64) return false;
    const bool ok = AllocTable(&s_ranges, solids * GL_SLICE_FLOATS) &&
                    AllocTable(&s_triangles, 6 * tetrahedra * GL_TRI_VERTEX_FLOATS) &&
                    AllocTable(&s_companion, 6 * tetrahedra * 3);
    if (!ok) Gl_FreeCutTables();
    return ok;
}

GlCutFrame Gl_CutFrameOf(const double normal[3])
{
    const double nx = normal[0] + 1e-15, ny = normal[1] + 1e-15, nz = normal[2] + 1e-15;
    double a = -std::atan(nz / nx);
    // Arctangents stay within a quarter turn, so u has no negative x part: a normal (-1, 0, 0)
    // gives u along +x, while (0, 0, 1) gives u along +z.
    double b = std::atan(ny / (nx / std::cos(a)));
    // A normal whose x and z vanish together after the offsets leaves no angle: u runs along y.
    if (!std::isfinite(a)) a = 0.0;
    if (!std::isfinite(b)) b = ny < 0 ? -M_PI / 2 : M_PI / 2;
    return GlCutFrame{std::cos(a), std::sin(a), std::cos(b), std::sin(b)};
}

void Gl_CutFrameToFrame(const GlCutFrame& f, const double p[3], double uvw[3])
{
    uvw[0] = p[0] * f.cosA * f.cosB + p[1] * f.sinB - p[2] * f.sinA * f.cosB;
    uvw[1] = -p[0] * f.cosA * f.sinB + p[1] * f.cosB + p[2] * f.sinA * f.sinB;
    uvw[2] = p[0] * f.sinA + p[2] * f.cosA;
}

void Gl_CutFrameToGlobal(const GlCutFrame& f, const double uvw[3], double p[3])
{
    // The frame's axes are orthonormal, so the inverse is the transpose of the matrix in
    // Gl_CutFrameToFrame. The two must change together.
    p[0] = uvw[0] * f.cosA * f.cosB - uvw[1] * f.cosA * f.sinB + uvw[2] * f.sinA;
    p[1] = uvw[0] * f.sinB + uvw[1] * f.cosB;
    p[2] = -uvw[0] * f.sinA * f.cosB + uvw[1] * f.sinA * f.sinB + uvw[2] * f.cosA;
}

void Gl_CutTetraByPlane(double level, const GlCutPoint p[4], const GlCutFrame& frame) { CutTetra(level, p, 0, &frame); }

void Gl_CutTetraByIsoValue(double iso, const GlCutPoint p[4]) { CutTetra(iso, p, 3, nullptr); }

int32_t Gl_SolidTetrahedra(int32_t corners, const int8_t (**tetrahedra)[4], const GlCutCentre** centres,
                           int32_t* centreCount)
{
    switch (corners) {
    case 4: *tetrahedra = TET_TETS, *centres = nullptr, *centreCount = 0; return 1;
    case 6: *tetrahedra = WEDGE_TETS, *centres = WEDGE_CENTRES, *centreCount = 4; return 14;
    case 8: *tetrahedra = HEX_TETS, *centres = HEX_CENTRES, *centreCount = 7; return 24;
    // The output arguments stay untouched here, so callers set them to null and zero beforehand.
    default: return 0;
    }
}

int32_t Gl_TetrahedraOfCode(int32_t code)
{
    // These counts size the triangle list and must equal the ones Gl_SolidTetrahedra returns.
    switch (Gl_SolidCorners(code)) {
    case 4: return 1;
    case 6: return 14;
    case 8: return 24;
    default: return 0;
    }
}

double Gl_CutColorLevel(double value, double minimum, double maximum, double factor)
{
    double l = 0.0;
    // The range maps to 0 to 1000 times the factor: 2.5 between 0 and 10 gives 250 at factor 1.
    // Values outside the range are not clamped.
    if (maximum > minimum) l = (value - minimum) / (maximum - minimum) * factor * 1000.0;
    else if (value > maximum) l = 1000.0 * factor;
    return std::isfinite(l) ? l : 0.0;
}

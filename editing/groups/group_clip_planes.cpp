// The clipping planes of a group made from a screen shape (the rectangle's sides or the polygon's
// edges for the view's screen axes) and from a box of eight corners, normals outwards.
#include <cmath>
#include <cstring>

#include "core/records/group_record.h"
#include "core/util/vec_math.h"
#include "editing/groups/group_commands_internal.h"

namespace {

// Fills the six plane slots of a group record with points and outward normals, either from a shape
// drawn on the screen or from a box. Both functions only change the record passed in; storing it
// is left to the caller. A screen shape uses at most four slots and switches the rest off, while a
// box fills all six.
enum : int32_t { KIND_SCREEN = 1, KIND_VOLUME = 3 };

void SubClip(const double a[3], const double b[3], double out[3])
{
    for (int32_t i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

}  // namespace

// Planes of a screen shape: the rectangle's four sides or the polygon's edges, normals outwards.
void Grp_ScreenPlanes(GroupRecord* g, int32_t method, bool inside, const double corners[4][3], const double h[3],
                      const double v[3], const double d[3])
{
    g->planeClipKind = KIND_SCREEN;
    std::memset(g->planeSide, 0, sizeof g->planeSide);
    std::memset(g->planeOn, 0, sizeof g->planeOn);
    std::memset(g->planePoint, 0, sizeof g->planePoint);
    std::memset(g->planeNormal, 0, sizeof g->planeNormal);
    g->planeClipOutside = inside ? 1 : 0;
    if (method == 0) {
        const double* a = corners[0];
        const double* b = corners[2];
        double ab[3];
        SubClip(b, a, ab);
        // The first two sides pass through corner a and must point away from b, the last two the
        // reverse. With a (0, 0, 0), b (4, 2, 0), h along x and v along y, the normals become (0,
        // -1, 0), (-1, 0, 0), (0, 1, 0) and (1, 0, 0).
        const double* normals[4] = {v, h, v, h};
        for (int32_t i = 0; i < 4; ++i) {
            const double* p = i < 2 ? a : b;
            double n[3] = {normals[i][0], normals[i][1], normals[i][2]};
            const double dot = Vec_Dot(n, ab);
            if ((i < 2 && dot > 0) || (i >= 2 && dot < 0))
                for (double& c : n) c = -c;
            std::memcpy(g->planePoint[i], p, sizeof g->planePoint[i]);
            std::memcpy(g->planeNormal[i], n, sizeof g->planeNormal[i]);
            g->planeOn[i] = 1;
        }
        return;
    }
    // Methods 1, 2 and 3 stand for two, three and four points; a larger one would overrun p.
    const int32_t n = method + 1;
    double p[4][3];
    std::memcpy(p, corners, sizeof p);
    if (n >= 3) {
        double a[3], b[3], c[3];
        SubClip(p[0], p[1], a);
        SubClip(p[2], p[1], b);
        Vec_Cross(a, b, &c[0], &c[1], &c[2]);
        // Swapping the first and third point reverses the way round, for three points as for four,
        // so that d cross edge points outwards below. Seen along d (0, 0, 1), the points (0, 0),
        // (4, 0), (0, 3) get swapped, and the first edge then has the normal (0.6, 0.8, 0).
        if (Vec_Dot(c, d) < 0)
            for (int32_t k = 0; k < 3; ++k) Vec_SwapReal(&p[0][k], &p[2][k]);
    }
    // Two points make one line; wrapping round would add the same line again with the opposite
    // normal.
    const int32_t planes = n == 2 ? 1 : n;
    for (int32_t i = 0; i < planes; ++i) {
        double e[3], nn[3];
        SubClip(p[(i + 1) % n], p[i], e);
        Vec_Cross(d, e, &nn[0], &nn[1], &nn[2]);
        Vec_Normalize(&nn[0], &nn[1], &nn[2], true);
        std::memcpy(g->planePoint[i], p[i], sizeof g->planePoint[i]);
        std::memcpy(g->planeNormal[i], nn, sizeof g->planeNormal[i]);
        g->planeOn[i] = 1;
    }
}

// The six faces of a box of eight corners, normals outwards.
void Grp_VolumePlanes(GroupRecord* g, bool inside, const double c[8][3])
{
    // Each row holds the corner the plane passes through and two more of that face, ordered so
    // that the cross product points outwards. This needs corners 0 to 3 around one face and 4 to 7
    // opposite them in the same order.
    static const int32_t kFaces[6][3] = {{0, 1, 2}, {6, 5, 4}, {0, 5, 1}, {6, 2, 1}, {6, 3, 2}, {0, 3, 4}};
    g->planeClipKind = KIND_VOLUME;
    g->planeClipOutside = inside ? 1 : 0;
    for (int32_t f = 0; f < 6; ++f) {
        const int32_t r = kFaces[f][0], q = kFaces[f][1], s = kFaces[f][2];
        double a[3], b[3];
        SubClip(c[s], c[r], a);
        SubClip(c[q], c[r], b);
        // These normals keep the length of the cross product; they are not brought to unit length.
        Vec_Cross(a, b, &g->planeNormal[f][0], &g->planeNormal[f][1], &g->planeNormal[f][2]);
        std::memcpy(g->planePoint[f], c[r], sizeof g->planePoint[f]);
        g->planeOn[f] = 1;
        g->planeSide[f] = 0;
    }
}

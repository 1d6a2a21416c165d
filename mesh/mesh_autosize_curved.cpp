// The sizing stage of straight curves along curved faces: a line that meets, on a curved face, a
// curve the angle check made finer than the element size is given elements no longer than a
// fixed ratio of that curve's, so that the face's triangles beside the line keep their shape.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_size_word.h"

namespace {

// A line's elements are at most this many times as long as those of the finer curve it meets:
// the diagonal of a cell so stretched still leaves angles above 30 degrees.
constexpr double CURVED_FACE_RATIO = 1.5;

struct CurveSize {
    double length = 0;  // 0 when the curve could not be read
    bool straight = false;
    bool solidEdge = false;  // the angle check refines only these
    int32_t count = 0;
};

CurveSize ReadSize(int32_t id)
{
    CurveSize s;
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return s;
    s.length = Curve_Length(&c, &b, false);
    s.solidEdge = c.kind == CURVE_SOLID_EDGE;
    double p[3], q[3];
    if (s.length > 0 && Curve_PointAtFraction(&c, &b, 0.0, p) && Curve_PointAtFraction(&c, &b, 1.0, q)) {
        const double chord = std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                       (q[2] - p[2]) * (q[2] - p[2]));
        s.straight = std::fabs(s.length - chord) <= 1e-9 * s.length;
    }
    s.count = Curve_DivisionCount(id, true);
    return s;
}

}  // namespace

void Mesh_MatchLinesOnCurvedFaces(int32_t surfaceSet, double elementSize, int32_t minElements)
{
    if (!(elementSize > 0)) return;
    for (int32_t s = IdList_Next(DBT_ID_BITS, surfaceSet, -1); s != ID_NONE_UP;
         s = IdList_Next(DBT_ID_BITS, surfaceSet, s)) {
        SurfaceRecord face;
        int32_t key = s;
        if (!Db_Read(key, &face) || face.kind != SURF_SOLID_FACE || Surf_IsPlanar(s, nullptr)) continue;
        int32_t flag = 0, loops = 0, count = 0, *list = nullptr;
        if (!Surf_GetOrientedCurves(s, &flag, &loops, &count, &list)) continue;
        std::vector<int32_t> all(list, list + count);
        Surf_FreeCurves(flag, list);
        for (size_t from = 0; from < all.size();) {
            size_t to = from;
            while (to < all.size() && all[to] != 0) to++;
            const size_t n = to - from;
            std::vector<CurveSize> sizes(n);
            for (size_t k = 0; k < n; k++) sizes[k] = ReadSize(std::abs(all[from + k]));
            for (size_t k = 0; k < n && n >= 2; k++) {
                const CurveSize& line = sizes[k];
                if (!line.straight || line.count < 1) continue;
                // The finest neighbour in the loop that the angle check refined past the size.
                double finest = 0;
                for (const size_t j : {(k + n - 1) % n, (k + 1) % n}) {
                    const CurveSize& other = sizes[j];
                    if (j == k || !other.solidEdge || other.straight || other.count < 1 || !(other.length > 0))
                        continue;
                    const int32_t bySize = std::max(minElements, Vec_Round(other.length / elementSize));
                    if (other.count <= bySize) continue;
                    const double spacing = other.length / other.count;
                    if (finest == 0 || spacing < finest) finest = spacing;
                }
                if (!(finest > 0) || line.length / line.count <= CURVED_FACE_RATIO * finest) continue;
                const double wanted = std::ceil(line.length / (CURVED_FACE_RATIO * finest) - 1e-9);
                const int32_t elements = static_cast<int32_t>(std::min<double>(wanted, MESHSIZE_MAX_COUNT));
                Mesh_SetCurveCount(std::abs(all[from + k]), elements);
                sizes[k].count = elements;
            }
            from = to + 1;
        }
    }
}

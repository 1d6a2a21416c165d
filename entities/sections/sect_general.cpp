// The general section solver's printed results and the outline of a section mesh.
#include "entities/sections/sect_general.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/curve_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/sections/sect_messages.h"
#include "entities/sections/sect_outline.h"
#include "entities/sections/sect_shapes.h"
#include "platform/win/win.h"

namespace {

// Prints the values of an integrated section and turns a section mesh into its outline. The
// outline is found by counting edges: those belonging to a single element form the boundary, are
// chained into loops over shared nodes, thinned of nearly straight points and stored as section
// points. Both functions work on plain arrays already computed by the integration, and the outline
// also writes the perimeter back into those results.
constexpr int32_t STR_RESULTS = 22385;

}  // namespace

// The values are read by their SR_ index. The perimeter, the moments about the principal axes and
// the combined yz shear area are part of the array but are not printed.
void Sect_PrintResults(const double* r)
{
    auto f = [](double v) { return Txt_FormatReal(v, 12, 6); };
    Msg_PrintText(MSGF_NEWLINE, 0, "");
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_RESULTS);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_AREA, f(r[SR_AREA]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_CENTROID, f(r[SR_CY]), f(r[SR_CZ]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_INERTIA, f(r[SR_IYY]), f(r[SR_IZZ]), f(r[SR_IYZ]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_PRINCIPAL_INERTIA, f(r[SR_I1]), f(r[SR_I2]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_GYRATION, f(r[SR_RY]), f(r[SR_RZ]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_PRINCIPAL_ANGLE, f(r[SR_ANGLE]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_POLAR_INERTIA, f(r[SR_IP]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_SHEAR_CENTER, f(r[SR_SCY]), f(r[SR_SCZ]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_SHEAR_CENTER_CENTROID, f(r[SR_SCY_C]), f(r[SR_SCZ_C]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_SHEAR_AREA, f(r[SR_ASY]), f(r[SR_ASZ]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_TORSION, f(r[SR_J]));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_SECT_WARPING, f(r[SR_WARP]));
}

void Sect_OutlineFromMesh(int32_t* set, const SectionMesh& mesh, double* result)
{
    // An empty mesh leaves both the set and the result untouched.
    if (mesh.nodes < 1 || mesh.elements < 1) return;
    // Edges as (lower, higher) node index; those used once bound the section.
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t e = 0; e < mesh.elements; e++) {
        const int32_t* c = &mesh.corners[4 * static_cast<size_t>(e)];
        // A triangle repeats its first corner in the fourth slot; taking three edges avoids a
        // fourth one of no length.
        const int32_t k = c[3] == c[0] ? 3 : 4;
        for (int32_t i = 0; i < k; i++)
            edges.emplace_back(std::min(c[i], c[(i + 1) % k]), std::max(c[i], c[(i + 1) % k]));
    }
    // Sorting brings equal edges together. Quads 1 2 3 4 and 2 5 6 3 both give the pair (2, 3),
    // which is dropped as an inner edge, and the other six edges remain as boundary.
    std::sort(edges.begin(), edges.end());
    std::vector<std::pair<int32_t, int32_t>> boundary;
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        while (j < edges.size() && edges[j] == edges[i]) j++;
        if (j - i == 1 && edges[i].first != edges[i].second) boundary.push_back(edges[i]);
        i = j;
    }
    // The boundary edges meeting at each node, two at most, with -1 for none. Slot 0 is unused
    // because node numbers start at 1.
    std::vector<std::array<int32_t, 2>> touch(static_cast<size_t>(mesh.nodes) + 1, {-1, -1});
    for (size_t b = 0; b < boundary.size(); b++)
        for (int32_t node : {boundary[b].first, boundary[b].second}) {
            auto& t = touch[static_cast<size_t>(node)];
            if (t[0] < 0) t[0] = static_cast<int32_t>(b);
            else if (t[1] < 0) t[1] = static_cast<int32_t>(b);
        }
    // Chain the edges into loops of node indices.
    std::vector<std::vector<int32_t>> loops;
    std::vector<uint8_t> used(boundary.size(), 0);
    // Walks from node to node, leaving each by the edge it did not arrive on, until it meets an
    // edge already used. In the two-quad example the walk starts on edge (1, 2) and collects 1 2 5
    // 6 3 4; the closing edge back to 1 is implied.
    for (size_t start = 0; start < boundary.size(); start++) {
        if (used[start]) continue;
        std::vector<int32_t> loop;
        size_t edge = start;
        int32_t from = boundary[start].first;
        while (!used[edge]) {
            used[edge] = 1;
            loop.push_back(from);
            const int32_t to = boundary[edge].first == from ? boundary[edge].second : boundary[edge].first;
            const auto& t = touch[static_cast<size_t>(to)];
            const int32_t next = t[0] == static_cast<int32_t>(edge) ? t[1] : t[0];
            // No second edge at this node: the chain ends open and is kept as it is.
            if (next < 0) break;
            edge = static_cast<size_t>(next);
            from = to;
        }
        loops.push_back(loop);
    }
    auto at = [&](int32_t node, double p[3]) {
        p[0] = mesh.yz[2 * static_cast<size_t>(node - 1)];
        p[1] = mesh.yz[2 * static_cast<size_t>(node - 1) + 1];
        p[2] = 0;
    };
    // Measured before the thinning below, which would cut corners off a curved boundary and
    // shorten it. Further loops, such as holes, add nothing.
    if (result && !loops.empty()) {
        double len = 0, a[3], b[3];
        const auto& l = loops[0];
        for (size_t i = 0; i < l.size(); i++) {
            at(l[i], a);
            at(l[(i + 1) % l.size()], b);
            len += std::hypot(b[0] - a[0], b[1] - a[1]);
        }
        result[SR_PERIM] = len;
    }
    // Drop nearly straight points: passes at 179 degrees, then (while asked) two at 165.
    for (auto& l : loops) {
        std::vector<uint8_t> mark(l.size(), 0);
        // Angle at point i between the directions to its two neighbours, with indices wrapping
        // round the loop: 180 degrees on a straight run, 90 at a square corner.
        auto angle = [&](size_t i) {
            const size_t n = l.size();
            double p[3], q[3], r[3];
            at(l[i], p);
            at(l[(i + 1) % n], q);
            at(l[(i + n - 1) % n], r);
            const double u[3] = {q[0] - p[0], q[1] - p[1], 0}, v[3] = {r[0] - p[0], r[1] - p[1], 0};
            return Vec_AngleBetween(u, v);
        };
        auto remove = [&](size_t i) {
            l.erase(l.begin() + static_cast<ptrdiff_t>(i));
            mark.erase(mark.begin() + static_cast<ptrdiff_t>(i));
        };
        bool again = false;
        for (size_t i = 0; i < l.size() && l.size() > 3;) {
            const double a = angle(i);
            if (a > 179) {
                const size_t n = l.size();
                // Both neighbours are marked before the removal shifts the indices. A marked point
                // is exempt from the coarser passes, which protects the ends of a straight run.
                mark[(i + n - 1) % n] = mark[(i + 1) % n] = 1;
                remove(i);
                if (i >= l.size()) break;
                // The index stays, because the next point has moved into this slot and must be
                // measured against its new neighbour. At least three points are left in a loop.
                continue;
            }
            if (a > 165) again = true;
            i++;
        }
        // A circle of 36 points has 170 degrees at each: the first of these passes removes every
        // second point, leaving 18 at 160 degrees, and the next finds nothing more to remove.
        for (int32_t pass = 2; pass <= 3 && again; pass++) {
            again = false;
            for (size_t i = 0; i < l.size() && l.size() > 3; i++) {
                if (mark[i] || !(angle(i) > 165)) continue;
                remove(i);
                again = true;  // the point that moved into place is skipped in this pass
            }
        }
    }
    std::vector<SectionPoint> points;
    for (const auto& l : loops) {
        for (size_t i = 0; i < l.size(); i++) {
            double p[3];
            at(l[i], p);
            SectionPoint s{};
            s.x = p[0];
            s.y = p[1];
            // A loop of four points is stored as start, vertex, vertex, end, so that several loops
            // can follow one another in a single list.
            s.kind = i == 0 ? SPT_LOOP_START : (i + 1 == l.size() ? SPT_LOOP_END : SPT_VERTEX);
            points.push_back(s);
        }
    }
    *set = Sect_StoreOutline(*set, static_cast<int32_t>(points.size()), points.data());
}

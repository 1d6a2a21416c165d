// The sum of forces of a load set.
#include "loads/loadsets/load_sum_forces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_face_geometry.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_rules.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Adds up the nodal forces and moments, distributed loads and pressures of a load set, then lists
// the sums. Load_SumForces keeps everything in global components with moments about the given
// location, and Load_ListSumForces converts to the chosen system only while printing. With
// expansion on, geometric loads are expanded into the set before the loop and removed after it, so
// nothing may return in between. Loads of other kinds are passed over.
constexpr int32_t STR_HEADER = 20552, STR_NODAL_FORCE = 20553, STR_TOTALS = 20556;
constexpr int32_t STR_LOCATION = 20557, STR_FORCES = 20558;
constexpr int32_t DISTRIBUTED_SEGMENTS = 25;

bool ReadNodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t at = id;
    if (!Db_Read(at, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// Adds the cross product of the arm from l to p with the force. A force (0, 0, 10) acting 2 along
// X from l adds (0, -20, 0).
void AddMoment(const double p[3], const double l[3], const double f[3], double m[3])
{
    const double r[3] = {p[0] - l[0], p[1] - l[1], p[2] - l[2]};
    m[0] += r[1] * f[2] - r[2] * f[1];
    m[1] += r[2] * f[0] - r[0] * f[2];
    m[2] += r[0] * f[1] - r[1] * f[0];
}

// A distributed load on a line element: 25 segments, each a point force at its middle.
void AddDistributed(const LoadRecord& r, const double l[3], SumForcesTotals* t)
{
    ElementRecord e;
    int32_t at = r.entity;
    if (!Db_Read(at, &e)) return;
    double a[3], b[3], dir[3] = {0, 0, 0};
    if (!ReadNodeAt(e.node[0], a) || !ReadNodeAt(e.node[1], b)) return;
    // Codes 1 to 3 are axes of the element and are turned to global; codes 4 to 6 are the global
    // axes, so 5 gives (0, 1, 0). Any other code adds nothing.
    const int32_t code = LoadRec_DirCode(r);
    if (code >= 1 && code <= 3) {
        double axis[3] = {0, 0, 0};
        axis[code - 1] = 1.0;
        if (!Csys_LineElemToGlobal(axis, r.entity, dir)) return;
    } else if (code >= 4 && code <= 6) {
        dir[code - 4] = 1.0;
    } else {
        return;
    }
    const double len =
        std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    const double w0 = r.value[0], w1 = r.value[1];
    for (int32_t k = 0; k < DISTRIBUTED_SEGMENTS; ++k) {
        // The middles lie at 0.02, 0.06 and so on up to 0.98 of the length. For a linear load the
        // force comes out exact: from 0 to 10 over a length of 5 the segments add up to 25. The
        // moment is a close approximation, as arm and load both vary along the line.
        const double s = (k + 0.5) / DISTRIBUTED_SEGMENTS;
        double p[3], f[3];
        const double w = w0 + s * (w1 - w0);
        for (int i = 0; i < 3; ++i) {
            p[i] = a[i] + s * (b[i] - a[i]);
            f[i] = w * dir[i] * len / DISTRIBUTED_SEGMENTS;
            // Distributed loads share this sum with the face pressures.
            t->pressureForce[i] += f[i];
            t->totalForce[i] += f[i];
        }
        AddMoment(p, l, f, t->totalMoment);
    }
}

std::string Real(double v) { return Txt_FormatReal(v, 12, 6); }

void PrintVector(int32_t msg, int32_t csys, const double location[3], const double v[3])
{
    // Converts a copy, so the caller's sums stay global. The location goes along because the axes
    // of a cylindrical or spherical system turn from point to point.
    double w[3] = {v[0], v[1], v[2]};
    Csys_VectorFromGlobal(csys, location, w);
    const std::string x = Real(w[0]), y = Real(w[1]), z = Real(w[2]);
    Msg_Print(0, msg, x.c_str(), y.c_str(), z.c_str());
}

void Blank() { Msg_PrintText(MSGF_NEWLINE, 0, "%s", ""); }

}  // namespace

void Load_SumForces(int32_t loadSet, const double location[3], bool expand, const std::vector<int32_t>* elements,
                    const std::vector<int32_t>* nodes, SumForcesTotals* t)
{
    std::memset(t, 0, sizeof *t);
    std::unordered_set<int32_t> elementSet, nodeSet;
    if (elements) elementSet.insert(elements->begin(), elements->end());
    if (nodes) nodeSet.insert(nodes->begin(), nodes->end());
    if (expand) {
        // Expanded loads already in the set would be counted next to the new ones, so they are
        // removed first.
        Expand_RemoveExpanded(loadSet, true);
        Expand_GeometricLoads(loadSet, -1, false, true);
    }
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, loadSet)) continue;
        // The node list filters only forces and moments, and the element list only distributed
        // loads and pressures. Each applies just when it was given.
        if ((r.kind == LOAD_FORCE || r.kind == LOAD_MOMENT) && nodes && !nodeSet.count(r.entity)) continue;
        if ((r.kind == LOAD_DISTRIBUTED || r.kind == LOAD_PRESSURE) && elements && !elementSet.count(r.entity))
            continue;
        if (r.kind == LOAD_FORCE || r.kind == LOAD_MOMENT) {
            double f[3] = {0, 0, 0};
            // A component that fails this test for system 0 counts as zero, whatever its value
            // holds.
            for (int i = 0; i < 3; ++i)
                if (Load_ComponentInCsys(i, 0, &r)) f[i] = r.value[i];
            double* sum = r.kind == LOAD_FORCE ? t->nodalForce : t->nodalMoment;
            // A nodal moment enters the total moment unchanged, wherever its node lies. A force
            // enters the total force and adds its moment about the location separately.
            double* total = r.kind == LOAD_FORCE ? t->totalForce : t->totalMoment;
            for (int i = 0; i < 3; ++i) {
                sum[i] += f[i];
                total[i] += f[i];
            }
            double p[3];
            // A force whose node cannot be read still counts in the force sums but adds no moment.
            if (r.kind == LOAD_FORCE && ReadNodeAt(r.entity, p)) AddMoment(p, location, f, t->totalMoment);
        } else if (r.kind == LOAD_DISTRIBUTED) {
            AddDistributed(r, location, t);
        } else if (r.kind == LOAD_PRESSURE) {
            int32_t topology = 0;
            double c[3], n[3], area = 0;
            if (!Elem_FaceGeometry(r.entity, LoadRec_Face(r), &topology, c, n, &area)) continue;
            double f[3];
            for (int i = 0; i < 3; ++i) {
                // Pressure times area along the face's normal, acting at the point c: a pressure
                // of 3 on an area of 2 with normal (0, 0, 1) gives (0, 0, 6).
                f[i] = r.value[0] * area * n[i];
                t->pressureForce[i] += f[i];
                t->totalForce[i] += f[i];
            }
            AddMoment(c, location, f, t->totalMoment);
        }
    }
    // The loop skips loads with continue and never returns, so this removal is reached each time.
    if (expand) Expand_RemoveExpanded(loadSet, true);
}

void Load_ListSumForces(int32_t loadSet, int32_t csys, const double location[3], const SumForcesTotals& t)
{
    Blank();
    Msg_Print(MSGF_HILITE, STR_HEADER, static_cast<long>(loadSet), static_cast<long>(csys));
    // The three lines use consecutive string numbers from STR_NODAL_FORCE, as the two totals do
    // from STR_FORCES.
    PrintVector(STR_NODAL_FORCE, csys, location, t.nodalForce);
    PrintVector(STR_NODAL_FORCE + 1, csys, location, t.nodalMoment);
    PrintVector(STR_NODAL_FORCE + 2, csys, location, t.pressureForce);
    Blank();
    Msg_Print(MSGF_HILITE, STR_TOTALS, static_cast<long>(csys));
    double l[3] = {location[0], location[1], location[2]};
    // The location is a point, so the origin of the system counts too, unlike for the force and
    // moment vectors.
    Csys_PointFromGlobal(csys, &l[0], &l[1], &l[2]);
    const std::string x = Real(l[0]), y = Real(l[1]), z = Real(l[2]);
    Msg_Print(0, STR_LOCATION, x.c_str(), y.c_str(), z.c_str());
    PrintVector(STR_FORCES, csys, location, t.totalForce);
    PrintVector(STR_FORCES + 1, csys, location, t.totalMoment);
}

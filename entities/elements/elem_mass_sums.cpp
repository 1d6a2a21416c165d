// Mass-properties sums over elements: lengths, areas, volumes, masses, their centres and the
// inertia about a coordinate system's origin and about the centre of mass; each element's line
// listed on request.
#include "entities/elements/elem_mass.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/entities_messages.h"

namespace {

// Adds up length, area, volume and mass over a list of elements and derives centres and inertias.
// Elem_ElementMass measures each element, and the sums are first formed about the global origin.
// After the loop the inertia is moved to the centre of the total mass; for a non-zero csys it is
// then turned into that system's axes and moved out to its origin. Each step uses the result of
// the one before, so their order matters.
constexpr int32_t STR_ELEMENT_LINE = 20527;

std::string Real(double v) { return Txt_FormatRealFirst(v, 10, 7, true); }

// Relies on the order of the topology numbers: triangles and quads form one run, and what is left
// up to TOPO_BRICK20 counts as a volume.
char MeasureLetter(int32_t topology)
{
    if (topology == TOPO_LINE2 || topology == TOPO_LINE3) return 'L';
    if (topology >= TOPO_TRIA3 && topology <= TOPO_QUAD8) return 'A';
    if (topology == TOPO_POINT1 || topology > TOPO_BRICK20) return ' ';
    return 'V';
}

void PrintElementLine(int32_t id, const ElementMass& em)
{
    const ElementMeasures& m = em.measures;
    const char letter = MeasureLetter(m.topology);
    const double measure = letter == 'L' ? m.length : letter == 'A' ? m.area : letter == 'V' ? m.volume : 0.0;
    const std::string a = Real(measure), b = Real(em.structural), c = Real(em.nonStructural), d = Real(em.total);
    const char* name = m.elemType >= 0 && m.elemType < ELEM_TYPE_COUNT ? MsgStr_Find(STR_TYPE_NAMES + m.elemType) : "";
    Msg_Print(0, STR_ELEMENT_LINE, static_cast<long>(id), a.c_str(), letter, b.c_str(), c.c_str(), d.c_str(),
              static_cast<long>(id), static_cast<long>(m.property), static_cast<long>(m.material), name ? name : "");
}

}  // namespace

void Elem_SumMassProperties(const std::vector<int32_t>& ids, int32_t csys, bool listLines, bool (*abort)(),
                            MassTotals* out)
{
    std::memset(out, 0, sizeof *out);
    double sum[3][3] = {};
    double about[6] = {};
    for (int32_t id : ids) {
        // Stopping early keeps the work done: the code below still forms centres and inertias from
        // the elements summed so far.
        if (abort != nullptr && abort()) break;
        ElementMass em;
        // An element without a computable mass is left out entirely, its length, area and volume
        // included, and is not counted.
        if (!Elem_ElementMass(id, &em)) continue;
        const ElementMeasures& m = em.measures;
        const double x = m.centroid[0], y = m.centroid[1], z = m.centroid[2], mt = em.total;
        out->length += m.length;
        out->area += m.area;
        out->volume += m.volume;
        const double masses[3] = {em.structural, em.nonStructural, em.total};
        for (int32_t k = 0; k < 3; ++k) {
            out->mass[k] += masses[k];
            for (int32_t c = 0; c < 3; ++c) sum[k][c] += masses[k] * m.centroid[c];
        }
        // Parallel-axis sum: the element acts as a point mass at its centroid, plus its own
        // inertia if it has one.
        about[0] += mt * (y * y + z * z) + em.inertia[0];
        about[1] += mt * (x * x + z * z) + em.inertia[1];
        about[2] += mt * (x * x + y * y) + em.inertia[2];
        about[3] += mt * x * y + em.inertia[3];
        about[4] += mt * y * z + em.inertia[4];
        about[5] += mt * x * z + em.inertia[5];
        ++out->counted;
        if (listLines) PrintElementLine(id, em);
    }
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t c = 0; c < 3; ++c) out->centre[k][c] = out->mass[k] != 0.0 ? sum[k][c] / out->mass[k] : 0.0;
    const double M = out->mass[2];
    const double X = out->centre[2][0], Y = out->centre[2][1], Z = out->centre[2][2];
    double* cg = out->aboutCg;
    // The same rule backwards. Masses of 2 at x = 1 and x = 3 give 20 about the origin; less 4 * 2
    // * 2 = 16, that leaves 4 about the centre.
    cg[0] = about[0] - M * (Y * Y + Z * Z);
    cg[1] = about[1] - M * (X * X + Z * Z);
    cg[2] = about[2] - M * (X * X + Y * Y);
    cg[3] = about[3] - M * X * Y;
    cg[4] = about[4] - M * Y * Z;
    cg[5] = about[5] - M * X * Z;
    std::memcpy(out->aboutCsys, about, sizeof about);
    if (csys == 0) return;
    // Centres in the system's own coordinates; inertias turned into its axes and moved to its origin.
    double rect[3] = {X, Y, Z};
    for (int32_t k = 0; k < 3; ++k)
        Csys_PointFromGlobal(csys, &out->centre[k][0], &out->centre[k][1], &out->centre[k][2]);
    // Must precede the sums below, which add to cg in the system's axes.
    Csys_TensorFromGlobal(csys, cg);
    CsysRecord rec;
    // The shift needs the centre as lengths along the system's axes, so it is converted apart from
    // the reported centres.
    Csys_GlobalToLocal(csys, &rec, &rect[0], &rect[1], &rect[2]);
    const double x = rect[0], y = rect[1], z = rect[2];
    double* a = out->aboutCsys;
    // Replaces the global values copied above.
    a[0] = M * (y * y + z * z) + cg[0];
    a[1] = M * (x * x + z * z) + cg[1];
    a[2] = M * (x * x + y * y) + cg[2];
    a[3] = M * x * y + cg[3];
    a[4] = M * y * z + cg[4];
    a[5] = M * x * z + cg[5];
}

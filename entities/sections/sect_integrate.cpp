// Integration of a section mesh: geometric values, then torsion and flexural shear by linear
// finite elements. Each element is split into four sub-triangles about its centre node, which is
// condensed out before assembly into one symmetric band matrix solved for three right-hand sides.
#include "entities/sections/sect_integrate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/msg/message_output.h"
#include "entities/sections/sect_shapes.h"

namespace {

// Computes the area, inertia, torsion, shear and warping values of a plane mesh given as y, z
// pairs and four 1-based corners per element. Section_IntegrateMesh drives it: sum the geometry,
// move the mesh to its centroid, renumber it for a narrow band, assemble, solve, then integrate
// the three solutions element by element. The steps share one Solver, whose coordinates must be
// reloaded after the mesh is moved or renumbered. The mesh is changed in place and after success
// stays centroidal, which the outline relies on.
constexpr double E_MOD = 3e7;
constexpr double NU = 0.3;
// This is 2 (1 + NU) and has to change together with NU.
constexpr double TWO_ONE_NU = 2.6;
// The modulus cancels out of the results, because the loads are divided by E and the solutions
// multiplied by G. Poisson's ratio does not cancel and does affect the shear values.
constexpr double G_MOD = E_MOD / TWO_ONE_NU;
// Unit shear forces; they are divided out again in the results.
constexpr double VY = 1, VZ = 1;
constexpr int32_t MSG_BAD_ELEMENT = 11153, MSG_AREA_TOO_SMALL = 11194;
// A node with more neighbours than this makes the renumbering give up and keep the numbering it
// was given.
constexpr int32_t MAX_NEIGHBOURS = 49;
constexpr double INTEGRATE_PI = 3.14159265358979323846;

// One element being worked on: corner node indices (0-based), the centre node in slot n.
struct Element {
    // For a triangle slot 3 repeats slot 0, and that is how the triangle flag is found.
    int32_t node[5];
    bool triangle;
};

struct SubTriangle {
    int32_t local[3];  // local node numbers 0 .. 4
    double area;
    double syy, szz, syz;     // integrals of y^2, z^2, y z
    double yb, zb;            // centroid
    double a[3], b[3], d[3];  // shape functions: constant, d/dy, d/dz
};

struct Solver {
    int32_t n = 0, m = 0;
    std::vector<double> y, z;  // n + 1: the last slot holds the current element's centre
    // Points into the mesh itself, so turned and renumbered corners are seen at once, unlike the
    // coordinates, which are copies.
    std::vector<int32_t>* corners = nullptr;
    // Load coefficients set by SetShearTerms: c0 and c1 belong to Psi, c2 and c3 to Phi.
    // ElementMatrix needs them in place.
    double c0 = 0, c1 = 0, c2 = 0, c3 = 0;
};

Element LoadElement(Solver& s, int32_t e)
{
    Element el;
    for (int32_t k = 0; k < 4; k++) el.node[k] = (*s.corners)[static_cast<size_t>(4 * e + k)] - 1;
    el.node[4] = s.n;
    el.triangle = el.node[3] == el.node[0];
    return el;
}

// Reverses a clockwise element (corners 1, 2, 3 taken) and writes the corners back.
void OrientElement(Solver& s, int32_t e, Element* el)
{
    const int32_t* c = el->node;
    const double cross =
        (s.y[c[1]] - s.y[c[0]]) * (s.z[c[2]] - s.z[c[0]]) - (s.y[c[2]] - s.y[c[0]]) * (s.z[c[1]] - s.z[c[0]]);
    // Swapping both pairs turns 1 2 3 4 into 4 3 2 1, and a triangle 1 2 3 1 into 1 3 2 1, which
    // still reads as a triangle. The corners are written back because later steps load the element
    // again from the mesh.
    if (cross < 0) {
        std::swap(el->node[0], el->node[3]);
        std::swap(el->node[1], el->node[2]);
        for (int32_t k = 0; k < 4; k++) (*s.corners)[static_cast<size_t>(4 * e + k)] = el->node[k] + 1;
    }
}

// Writes the mean of the corners into the shared last slot of y and z. It must run for an element
// before SubTri is used on it, since the next element overwrites the slot. A triangle divides by
// three so that its repeated corner does not count twice.
void CentreNode(Solver& s, const Element& el)
{
    const int32_t k = el.triangle ? 3 : 4;
    double sy = 0, sz = 0;
    for (int32_t i = 0; i < k; i++) {
        sy += s.y[el.node[i]];
        sz += s.z[el.node[i]];
    }
    s.y[s.n] = sy / k;
    s.z[s.n] = sz / k;
}

// Sub-triangle k (0 .. 3): corners k, k+1 and the centre, with moments and shape functions.
SubTriangle SubTri(const Solver& s, const Element& el, int32_t k)
{
    SubTriangle t{};
    t.local[0] = k;
    t.local[1] = (k + 1) % 4;
    t.local[2] = 4;
    double ya[3], za[3];
    for (int32_t i = 0; i < 3; i++) {
        ya[i] = s.y[el.node[t.local[i]]];
        za[i] = s.z[el.node[t.local[i]]];
    }
    // The area is signed, positive for counter-clockwise corners. In a triangle element
    // sub-triangle 3 runs from a node to itself, so its area is 0 and it adds nothing.
    t.area = ((za[1] - za[2]) * ya[0] + (za[2] - za[0]) * ya[1] + (za[0] - za[1]) * ya[2]) / 2;
    // Exact integrals for a straight-sided triangle. For corners (0,0), (1,0), (0,1) the area is
    // 0.5, szz and syy are 1/12 and syz is 1/24.
    t.szz =
        t.area / 6 * (za[0] * za[0] + za[1] * za[1] + za[2] * za[2] + za[0] * za[1] + za[1] * za[2] + za[2] * za[0]);
    t.syy =
        t.area / 6 * (ya[0] * ya[0] + ya[1] * ya[1] + ya[2] * ya[2] + ya[0] * ya[1] + ya[1] * ya[2] + ya[2] * ya[0]);
    t.syz = t.area / 12 *
            (2 * (ya[0] * za[0] + ya[1] * za[1] + ya[2] * za[2]) + ya[0] * za[1] + ya[1] * za[0] + ya[1] * za[2] +
             ya[2] * za[1] + ya[2] * za[0] + ya[0] * za[2]);
    t.yb = (ya[0] + ya[1] + ya[2]) / 3;
    t.zb = (za[0] + za[1] + za[2]) / 3;
    // A sub-triangle of practically no area gets zero shape functions instead of a division by
    // zero.
    const double h = std::fabs(t.area) > 1e-13 ? 1 / (2 * t.area) : 0;
    for (int32_t i = 0; i < 3; i++) {
        const int32_t j = (i + 1) % 3, l = (i + 2) % 3;
        // Shape function i is a + b y + d z, equal to 1 at its own corner and 0 at the other two.
        t.a[i] = h * (ya[j] * za[l] - ya[l] * za[j]);
        t.b[i] = h * (za[j] - za[l]);
        t.d[i] = h * (ya[l] - ya[j]);
    }
    return t;
}

// Element matrix (5 x 5) and loads (5 x 3: Psi, Phi, omega) over the four sub-triangles.
void ElementMatrix(const Solver& s, const Element& el, double K[5][5], double F[5][3])
{
    memset(K, 0, sizeof(double) * 25);
    memset(F, 0, sizeof(double) * 15);
    for (int32_t k = 0; k < 4; k++) {
        const SubTriangle t = SubTri(s, el, k);
        // The load c0 y + c1 z is multiplied by the shape function a + b y + d z and integrated:
        // P1 goes with a, and the parts of P2 and P3 led by TWO_ONE_NU go with b and d. The parts
        // led by NU act on the slopes alone, so they appear in P2 and P3 but not in P1.
        const double P1 = TWO_ONE_NU * t.area * (s.c0 * t.yb + s.c1 * t.zb);
        const double P2 = NU * (s.c0 * (t.syy - t.szz) / 2 + s.c1 * t.syz) + TWO_ONE_NU * (s.c0 * t.syy + s.c1 * t.syz);
        const double P3 = NU * (s.c0 * t.syz + s.c1 * (t.szz - t.syy) / 2) + TWO_ONE_NU * (s.c0 * t.syz + s.c1 * t.szz);
        // The same three integrals for Phi, with c2 and c3 in place of c0 and c1.
        const double Q1 = TWO_ONE_NU * t.area * (s.c2 * t.yb + s.c3 * t.zb);
        const double Q2 = NU * (s.c2 * (t.syy - t.szz) / 2 + s.c3 * t.syz) + TWO_ONE_NU * (s.c2 * t.syy + s.c3 * t.syz);
        const double Q3 = NU * (s.c2 * t.syz + s.c3 * (t.szz - t.syy) / 2) + TWO_ONE_NU * (s.c2 * t.syz + s.c3 * t.szz);
        for (int32_t i = 0; i < 3; i++) {
            const int32_t li = t.local[i];
            F[li][0] += P1 * t.a[i] + P2 * t.b[i] + P3 * t.d[i];
            F[li][1] += Q1 * t.a[i] + Q2 * t.b[i] + Q3 * t.d[i];
            // Load of the warping function: z times the y slope less y times the z slope, exact
            // because the slopes are constant within a sub-triangle.
            F[li][2] += (t.zb * t.b[i] - t.yb * t.d[i]) * t.area;
            for (int32_t j = 0; j < 3; j++) K[li][t.local[j]] += (t.b[i] * t.b[j] + t.d[i] * t.d[j]) * t.area;
        }
    }
}

struct Sums {
    // Here qy and syy are the integrals of y and y^2. The moment about the y axis therefore comes
    // from szz, not syy.
    double area = 0, qy = 0, qz = 0, syy = 0, szz = 0, syz = 0;
};

// Corner numbers must all name a node of the mesh.
bool CheckMesh(const SectionMesh& mesh)
{
    const int32_t n = mesh.nodes, m = mesh.elements;
    if (mesh.yz.size() < 2 * static_cast<size_t>(n) || mesh.corners.size() < 4 * static_cast<size_t>(m)) return false;
    for (int32_t e = 0; e < 4 * m; e++)
        if (mesh.corners[static_cast<size_t>(e)] < 1 || mesh.corners[static_cast<size_t>(e)] > n) return false;
    return true;
}

void LoadCoordinates(Solver& s, const SectionMesh& mesh)
{
    const int32_t n = s.n;
    s.y.assign(static_cast<size_t>(n) + 1, 0);
    s.z.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 0; i < n; i++) {
        s.y[static_cast<size_t>(i)] = mesh.yz[2 * static_cast<size_t>(i)];
        s.z[static_cast<size_t>(i)] = mesh.yz[2 * static_cast<size_t>(i) + 1];
    }
}

// Area and first and second moments about the origin; clockwise elements are turned round.
Sums SumGeometry(Solver& s)
{
    Sums g;
    for (int32_t e = 0; e < s.m; e++) {
        Element el = LoadElement(s, e);
        OrientElement(s, e, &el);
        CentreNode(s, el);
        for (int32_t k = 0; k < 4; k++) {
            const SubTriangle t = SubTri(s, el, k);
            // The corners were just turned counter-clockwise, but in a dented quad the centre can
            // still fall outside edge 1-2 and make this part negative. That is reported with the
            // element's position in the mesh, not its model ID; the signed areas still add up to
            // the area of the element.
            if (k == 0 && t.area < 0) Msg_Print(0x40, MSG_BAD_ELEMENT, static_cast<long>(e + 1));
            g.area += t.area;
            g.qy += t.area * t.yb;
            g.qz += t.area * t.zb;
            g.syy += t.syy;
            g.szz += t.szz;
            g.syz += t.syz;
        }
    }
    return g;
}

struct Geometry {
    double A, cy, cz, Iyy, Izz, Iyz, Ip, theta, IyyP, IzzP, IyzP, I1, I2;
};

// Centroid, centroidal and principal moments from the sums about the origin.
Geometry ComputeGeometry(const Sums& g)
{
    Geometry r;
    // The caller has already refused an area too small to divide by.
    const double A = g.area, cy = g.qy / A, cz = g.qz / A;
    // Parallel axis theorem: the moments about the origin less the area times the squared centroid
    // distance, or times the product of both distances for Iyz.
    const double Iyy = g.szz - A * cz * cz, Izz = g.syy - A * cy * cy, Iyz = g.syz - A * cy * cz;
    r.A = A;
    r.cy = cy;
    r.cz = cz;
    r.Iyy = Iyy;
    r.Izz = Izz;
    r.Iyz = Iyz;
    r.Ip = Iyy + Izz;
    // Without a product of inertia the given axes are already principal and the angle stays 0.
    // With Iyy = Izz = 2 and Iyz = 1 it is atan2(2, 0) / 2 = 45 degrees, which gives IyyP = 1,
    // IzzP = 3, I1 = 3 and I2 = 1.
    const double theta = std::fabs(Iyz) <= 1e-13 ? 0 : std::atan2(2 * Iyz, Izz - Iyy) / 2;
    const double cs = std::cos(theta), sn = std::sin(theta);
    r.theta = theta;
    r.IyyP = Iyy * cs * cs + Izz * sn * sn - 2 * Iyz * sn * cs;
    r.IzzP = Iyy * sn * sn + Izz * cs * cs + 2 * Iyz * sn * cs;
    r.IyzP = Iyz * std::cos(2 * theta) + (Iyy - Izz) / 2 * std::sin(2 * theta);
    if (std::fabs(r.IyzP) < 1e-12) r.IyzP = 0;
    const double rad = std::sqrt(Iyz * Iyz + (Iyy - Izz) * (Iyy - Izz) / 4);
    // I1 is the larger moment whatever the angle, while IyyP and IzzP stay tied to the turned y
    // and z axes.
    r.I1 = (Iyy + Izz) / 2 + rad;
    r.I2 = (Iyy + Izz) / 2 - rad;
    return r;
}

void MoveToCentroid(SectionMesh* mesh, const Geometry& g)
{
    for (int32_t i = 0; i < mesh->nodes; i++) {
        mesh->yz[2 * static_cast<size_t>(i)] -= g.cy;
        mesh->yz[2 * static_cast<size_t>(i) + 1] -= g.cz;
    }
}

// Undoes the shift when the integration fails later on. The new numbering and the turned corners
// stay, but they describe the same section.
void MoveBackFromCentroid(SectionMesh* mesh, const Geometry& g)
{
    for (int32_t i = 0; i < mesh->nodes; i++) {
        mesh->yz[2 * static_cast<size_t>(i)] += g.cy;
        mesh->yz[2 * static_cast<size_t>(i) + 1] += g.cz;
    }
}

struct ShearTerms {
    double D, GA, ay0, az0, ayz;
};

// Constants of the flexural shear problems; the load coefficients go into the solver.
ShearTerms SetShearTerms(Solver& s, const Geometry& g)
{
    const double Iyy = g.Iyy, Izz = g.Izz, Iyz = g.Iyz;
    ShearTerms h;
    // D becomes 0 when the material lies on one line. The divisions below still run then; the
    // caller tests D before using what they give.
    const double D = Iyy * Izz - Iyz * Iyz;
    const double Ny = NU * Izz, Nz = NU * Iyy, Nyz = NU * Iyz;
    h.D = D;
    h.GA = G_MOD * g.A;
    h.ay0 = -((Ny - Nz) * Iyy / 2 - Iyz * Nyz) / D / TWO_ONE_NU;
    h.az0 = -((Nz - Ny) * Izz / 2 - Iyz * Nyz) / D / TWO_ONE_NU;
    h.ayz = (Izz * Nyz - (Ny - Nz) * Iyz / 2) / D / TWO_ONE_NU;
    // For a section with Iyz = 0 these reduce to c0 = 1 / (E Izz) and c3 = 1 / (E Iyy), with c1
    // and c2 equal to 0.
    s.c0 = VY * Iyy / D / E_MOD;
    s.c1 = -VY * Iyz / D / E_MOD;
    s.c2 = -VZ * Iyz / D / E_MOD;
    s.c3 = VZ * Izz / D / E_MOD;
    return h;
}

// Element matrices with the centre node condensed out, added into the upper band.
void AssembleBand(Solver& s, int32_t b, std::vector<double>& band, std::vector<double>& rhs)
{
    double K[5][5], F[5][3];
    for (int32_t e = 0; e < s.m; e++) {
        const Element el = LoadElement(s, e);
        CentreNode(s, el);
        ElementMatrix(s, el, K, F);
        // The centre node belongs to this element alone, so it can be eliminated here: each entry
        // loses K[r][4] K[4][c] / k55 and each load K[r][4] F[4] / k55. The global system then has
        // one equation per mesh node. An element without area has k55 = 0 and skips the
        // correction.
        const double k55 = K[4][4];
        for (int32_t r = 0; r < 4; r++) {
            const int32_t gr = el.node[r];
            for (int32_t f = 0; f < 3; f++)
                rhs[3 * static_cast<size_t>(gr) + f] += F[r][f] - (k55 != 0 ? K[r][4] * F[4][f] / k55 : 0);
            for (int32_t c = 0; c < 4; c++) {
                const int32_t gc = el.node[c];
                // The matrix is symmetric, so the upper half is enough: row gr holds columns gr to
                // gr + b - 1. The offset gc - gr stays below b because b is the largest corner
                // difference in an element plus one. Equal numbers are kept, as a triangle's
                // repeated corner adds to the diagonal that way.
                if (gc < gr) continue;
                band[static_cast<size_t>(gr) * b + (gc - gr)] += K[r][c] - (k55 != 0 ? K[r][4] * K[4][c] / k55 : 0);
            }
        }
    }
}

// Each problem is fixed only up to a constant: hold node 1 at zero so the matrix is regular.
void FixFirstNode(std::vector<double>& band, std::vector<double>& rhs, int32_t b)
{
    // In this storage the first row holds all couplings of node 1, so clearing it removes both its
    // row and its column. A node further down would also have entries in the rows above. The
    // constant fixed here has no effect on the results: slopes ignore it, first moments about the
    // centroid cancel it, and the warping constant subtracts the mean.
    for (int32_t j = 0; j < b; j++) band[static_cast<size_t>(j)] = 0;
    band[0] = 1;
    rhs[0] = rhs[1] = rhs[2] = 0;
}

struct Integrals {
    // Integrals of u, u^2, u y and u z over the section; index 0 is Psi, 1 is Phi and 2 is omega.
    double iu[3] = {}, iu2[3] = {}, iuy[3] = {}, iuz[3] = {};
    double J = 0, SCy = 0, SCz = 0;
};

// Corner values of the three solutions, and the condensed centre value recovered from them.
void RecoverElementValues(const Element& el, const std::vector<double>& rhs, const double K[5][5], const double F[5][3],
                          double u[5][3])
{
    for (int32_t k = 0; k < 4; k++)
        for (int32_t f = 0; f < 3; f++) u[k][f] = rhs[3 * static_cast<size_t>(el.node[k]) + f];
    // Solves the centre node's own equation for its value once the corners are known. K and F must
    // be the full element arrays, before condensation, just as ElementMatrix builds them.
    for (int32_t f = 0; f < 3; f++) {
        double v = F[4][f];
        for (int32_t k = 0; k < 4; k++) v -= K[4][k] * u[k][f];
        u[4][f] = K[4][4] != 0 ? v / K[4][4] : 0;
    }
}

// Integrals of the solutions over one element, the torsion constant and the shear centre terms.
void IntegrateElement(const Solver& s, const Element& el, const double u[5][3], Integrals* in)
{
    const double ym = s.y[static_cast<size_t>(s.n)], zm = s.z[static_cast<size_t>(s.n)];
    const double r = (ym * ym - zm * zm) / 2;
    // The stresses below are plain averages over the sub-triangles with a real outer edge, three
    // in a triangle and four in a quad.
    const double share = el.triangle ? 3 : 4;
    double tyPsi = 0, tzPsi = 0, tyPhi = 0, tzPhi = 0, Ae = 0;
    for (int32_t k = 0; k < 4; k++) {
        const SubTriangle t = SubTri(s, el, k);
        Ae += t.area;
        double cc[3], bb[3], dd[3];
        for (int32_t f = 0; f < 3; f++) {
            cc[f] = bb[f] = dd[f] = 0;
            for (int32_t i = 0; i < 3; i++) {
                const double ui = u[t.local[i]][f];
                // Within the sub-triangle the solution is cc + bb y + dd z, so its integrals
                // follow exactly from the area, centroid and second moments.
                cc[f] += t.a[i] * ui;
                bb[f] += t.b[i] * ui;
                dd[f] += t.d[i] * ui;
            }
            const double c = cc[f], bv = bb[f], dv = dd[f];
            in->iu[f] += c * t.area + bv * t.yb * t.area + dv * t.zb * t.area;
            in->iu2[f] += c * c * t.area + 2 * c * bv * t.yb * t.area + 2 * c * dv * t.zb * t.area + bv * bv * t.syy +
                          2 * bv * dv * t.syz + dv * dv * t.szz;
            in->iuy[f] += c * t.yb * t.area + bv * t.syy + dv * t.syz;
            in->iuz[f] += c * t.zb * t.area + bv * t.syz + dv * t.szz;
        }
        // Without warping the slopes vanish and the sum is the polar moment, as for a circular
        // section; warping changes it for other shapes.
        in->J += (dd[2] * t.yb - bb[2] * t.zb) * t.area + t.syy + t.szz;
        // Leaves out the empty sub-triangle of a triangle element, in step with the divisor in
        // share.
        if (el.node[t.local[0]] != el.node[t.local[1]]) {
            tyPsi += G_MOD * (bb[0] - NU * (s.c1 * ym * zm + s.c0 * r)) / share;
            tzPsi += G_MOD * (dd[0] - NU * (s.c0 * ym * zm - s.c1 * r)) / share;
            tyPhi += G_MOD * (bb[1] - NU * (s.c3 * ym * zm + s.c2 * r)) / share;
            tzPhi += G_MOD * (dd[1] - NU * (s.c2 * ym * zm - s.c3 * r)) / share;
        }
    }
    // Moment of the element's shear stresses about the centroid, taken with the stress at the
    // element centre times its area. With unit forces this moment is the distance of the shear
    // centre from the centroid.
    in->SCz += (tyPsi * zm - tzPsi * ym) * Ae / VY;
    in->SCy += (tzPhi * ym - tyPhi * zm) * Ae / VZ;
}

// Results element by element.
Integrals IntegrateSolutions(Solver& s, const std::vector<double>& rhs)
{
    Integrals in;
    double K[5][5], F[5][3];
    for (int32_t e = 0; e < s.m; e++) {
        const Element el = LoadElement(s, e);
        CentreNode(s, el);
        // The element arrays are not kept from the assembly, so they are built again, from the
        // same coordinates and coefficients, before the centre values are recovered.
        ElementMatrix(s, el, K, F);
        double u[5][3];
        RecoverElementValues(el, rhs, K, F, u);
        IntegrateElement(s, el, u, &in);
    }
    return in;
}

void WriteResults(const Geometry& g, const ShearTerms& h, const Integrals& in, double* result)
{
    const double A = g.A, cy = g.cy, cz = g.cz, Iyy = g.Iyy, Izz = g.Izz, Iyz = g.Iyz, D = h.D;
    // These are factors by which the area is divided: with A = 6 and ay = 1.2 the shear area is 5.
    const double ay = (Iyy * in.iuy[0] - Iyz * in.iuz[0]) * h.GA / VY / D + h.ay0;
    const double az = (Izz * in.iuz[1] - Iyz * in.iuy[1]) * h.GA / VZ / D + h.az0;
    // The solution was found in centroidal coordinates; adding the centroid gives the shear centre
    // in the axes of the original mesh.
    const double SCy = in.SCy + cy, SCz = in.SCz + cz;
    // Warping constant about the shear centre: the warping function less its mean and linear parts.
    const double W =
        in.iu2[2] - ((in.iuz[2] * in.iuz[2] * Izz + in.iuy[2] * in.iuy[2] * Iyy - 2 * in.iuy[2] * in.iuz[2] * Iyz) / D +
                     in.iu[2] * in.iu[2] / A);

    // Clears the perimeter slot too, which is not computed here and stays 0 until the outline is
    // built.
    std::fill(result, result + SR_COUNT, 0.0);
    result[SR_AREA] = A;
    result[SR_CY] = cy;
    result[SR_CZ] = cz;
    result[SR_IYY] = Iyy;
    result[SR_IZZ] = Izz;
    // Rounding noise in a symmetric section is shown as 0: with Iyy = 100 and Izz = 1, a product
    // below 1e-8 in size is dropped.
    result[SR_IYZ] = std::fabs(Iyz) < 1e-8 * std::min(std::fabs(Iyy), std::fabs(Izz)) ? 0 : Iyz;
    result[SR_ANGLE] = g.theta * 180 / INTEGRATE_PI;
    result[SR_RY] = std::sqrt(Iyy / A);
    result[SR_RZ] = std::sqrt(Izz / A);
    result[SR_IP] = g.Ip;
    result[SR_I1] = g.I1;
    result[SR_I2] = g.I2;
    result[SR_IYY_P] = g.IyyP;
    result[SR_IZZ_P] = g.IzzP;
    result[SR_IYZ_P] = g.IyzP;
    result[SR_SCY] = SCy;
    result[SR_SCZ] = SCz;
    // The noise limit is relative to the centroid coordinate, so with a centroid at exactly 0 the
    // offset is passed on unchanged.
    result[SR_SCY_C] = std::fabs(SCy - cy) < 1e-6 * std::fabs(cy) ? 0 : SCy - cy;
    result[SR_SCZ_C] = std::fabs(SCz - cz) < 1e-6 * std::fabs(cz) ? 0 : SCz - cz;
    // A vanishing factor is reported as a shear area of 0 instead of a huge number.
    result[SR_ASY] = std::fabs(ay) > 1e-15 ? A / ay : 0;
    result[SR_ASZ] = std::fabs(az) > 1e-15 ? A / az : 0;
    result[SR_ASYZ] = std::fabs(h.ayz) > 1e-15 ? A / h.ayz : 0;
    result[SR_WARP] = W;
    result[SR_J] = in.J;
}

}  // namespace

// Gaussian elimination without row exchanges on a symmetric band matrix, for three right-hand
// sides stored side by side per node. Both arrays are overwritten: rhs ends up holding the
// solutions, and after a false return neither is usable.
bool SectFE_BandSolve(std::vector<double>& band, std::vector<double>& rhs, int32_t n, int32_t b)
{
    // Valid for i <= j < i + b; the loops below keep to that range.
    auto K = [&](int32_t i, int32_t j) -> double& { return band[static_cast<size_t>(i) * b + (j - i)]; };
    for (int32_t k = 0; k < n; k++) {
        const double pivot = K(k, k);
        if (pivot == 0 || !std::isfinite(pivot)) return false;
        const int32_t last = std::min(n - 1, k + b - 1);
        for (int32_t i = k + 1; i <= last; i++) {
            // By symmetry the entry below the pivot equals K(k, i), so the lower half is not
            // needed. For rows 4 2 and 2 3 with loads 8 and 7, f is 0.5, the second row becomes 2
            // with load 3, and the values are 1.5 and then 1.25.
            const double f = K(k, i) / pivot;
            if (f == 0) continue;
            for (int32_t j = i; j <= last; j++) K(i, j) -= f * K(k, j);
            for (int32_t r = 0; r < 3; r++)
                rhs[3 * static_cast<size_t>(i) + r] -= f * rhs[3 * static_cast<size_t>(k) + r];
        }
    }
    for (int32_t k = n - 1; k >= 0; k--) {
        const int32_t last = std::min(n - 1, k + b - 1);
        for (int32_t r = 0; r < 3; r++) {
            double v = rhs[3 * static_cast<size_t>(k) + r];
            for (int32_t j = k + 1; j <= last; j++) v -= K(k, j) * rhs[3 * static_cast<size_t>(j) + r];
            rhs[3 * static_cast<size_t>(k) + r] = v / K(k, k);
        }
    }
    return true;
}

// Renumbers the nodes to narrow the band and returns the band width of the numbering the mesh ends
// up with. When no better numbering is found, the mesh stays as it was and its own width is
// returned.
int32_t SectFE_ReduceBandwidth(SectionMesh* mesh)
{
    const int32_t n = mesh->nodes, m = mesh->elements;
    // Width is the largest difference of node numbers within an element plus one: an element on
    // nodes 3, 4 and 9 needs 7.
    auto width = [&](const std::vector<int32_t>& num) {
        int32_t w = 1;
        for (int32_t e = 0; e < m; e++) {
            int32_t lo = num[static_cast<size_t>(mesh->corners[4 * e] - 1)], hi = lo;
            for (int32_t k = 1; k < 4; k++) {
                const int32_t v = num[static_cast<size_t>(mesh->corners[static_cast<size_t>(4 * e + k)] - 1)];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            w = std::max(w, hi - lo + 1);
        }
        return w;
    };
    std::vector<int32_t> identity(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) identity[static_cast<size_t>(i)] = i;
    const int32_t b0 = width(identity);

    std::vector<std::vector<int32_t>> nb(static_cast<size_t>(n));
    // Records two nodes as neighbours of each other, once. False means a full list, and the
    // renumbering is then abandoned before anything in the mesh has changed.
    auto link = [&](int32_t a, int32_t b) {
        if (a == b) return true;
        auto& la = nb[static_cast<size_t>(a)];
        if (std::find(la.begin(), la.end(), b) != la.end()) return true;
        auto& lb = nb[static_cast<size_t>(b)];
        if (static_cast<int32_t>(la.size()) >= MAX_NEIGHBOURS || static_cast<int32_t>(lb.size()) >= MAX_NEIGHBOURS)
            return false;
        la.push_back(b);
        lb.push_back(a);
        return true;
    };
    for (int32_t e = 0; e < m; e++) {
        const int32_t* c = &mesh->corners[static_cast<size_t>(4 * e)];
        const int32_t k = c[3] == c[0] ? 3 : 4;
        for (int32_t i = 0; i < k; i++)
            if (!link(c[i] - 1, c[(i + 1) % k] - 1)) return b0;
    }

    // Start candidates: the extreme nodes in y and z; ties go to the node with fewer neighbours.
    std::vector<int32_t> cands;
    for (int32_t axis = 0; axis < 2; axis++)
        for (int32_t sign = -1; sign <= 1; sign += 2) {
            int32_t best = 0;
            for (int32_t i = 1; i < n; i++) {
                const double v = sign * mesh->yz[2 * static_cast<size_t>(i) + axis];
                const double bv = sign * mesh->yz[2 * static_cast<size_t>(best) + axis];
                // The tolerance makes nodes along a straight edge count as equally extreme, so
                // rounding does not decide between them.
                if (v > bv + 1e-8) best = i;
                else if (std::fabs(v - bv) <= 1e-8 &&
                         nb[static_cast<size_t>(i)].size() < nb[static_cast<size_t>(best)].size())
                    best = i;
            }
            if (std::find(cands.begin(), cands.end(), best) == cands.end()) cands.push_back(best);
        }

    // Numbers the nodes outward from start, one ring of neighbours per sweep, so that connected
    // nodes get close numbers. On a chain 1-3-2 started at its first node the order becomes 1, 3,
    // 2 and the width falls from 3 to 2.
    auto number = [&](int32_t start, std::vector<int32_t>* num) {
        num->assign(static_cast<size_t>(n), -1);
        std::vector<int32_t> level;  // sweep of each numbered node
        level.assign(static_cast<size_t>(n), -1);
        int32_t next = 0, sweep = 0;
        (*num)[static_cast<size_t>(start)] = next++;
        level[static_cast<size_t>(start)] = 0;
        int32_t remaining = n - 1;
        while (remaining > 0) {
            const int32_t before = remaining;
            for (int32_t i = 0; i < n; i++) {
                // Nodes numbered during this sweep carry the next level and wait for the next
                // sweep, which keeps the rings apart.
                if (level[static_cast<size_t>(i)] != sweep) continue;
                for (int32_t j : nb[static_cast<size_t>(i)]) {
                    if ((*num)[static_cast<size_t>(j)] >= 0) continue;
                    (*num)[static_cast<size_t>(j)] = next++;
                    level[static_cast<size_t>(j)] = sweep + 1;
                    remaining--;
                }
            }
            sweep++;
            // A sweep that numbers nothing means the rest cannot be reached from start, as in a
            // section of separate pieces; this start is then given up.
            if (remaining >= before) return false;
        }
        return true;
    };
    int32_t bestWidth = b0, bestStart = -1;
    std::vector<int32_t> num;
    for (int32_t c : cands) {
        if (!number(c, &num)) continue;
        const int32_t w = width(num);
        if (w < bestWidth) {
            bestWidth = w;
            bestStart = c;
        }
    }
    if (bestStart < 0) return b0;
    // num still holds the last candidate tried, so the best one is numbered again.
    number(bestStart, &num);
    std::vector<double> yz(mesh->yz.size());
    // Entries beyond the n nodes are carried over unchanged.
    std::copy(mesh->yz.begin() + 2 * static_cast<ptrdiff_t>(n), mesh->yz.end(),
              yz.begin() + 2 * static_cast<ptrdiff_t>(n));
    // Coordinates and corners have to move together: node i goes to slot num[i], and the corner
    // lists get the same number plus one.
    for (int32_t i = 0; i < n; i++) {
        yz[2 * static_cast<size_t>(num[static_cast<size_t>(i)])] = mesh->yz[2 * static_cast<size_t>(i)];
        yz[2 * static_cast<size_t>(num[static_cast<size_t>(i)]) + 1] = mesh->yz[2 * static_cast<size_t>(i) + 1];
    }
    mesh->yz.swap(yz);
    for (int32_t& c : mesh->corners)
        if (c >= 1 && c <= n) c = num[static_cast<size_t>(c - 1)] + 1;
    return bestWidth;
}

// Writes result at the very end, so a false return leaves it untouched. True does not promise
// values either: an empty mesh or a vanishing area returns true with result unchanged, which a
// caller can tell by presetting the area to 0.
bool Section_IntegrateMesh(SectionMesh* mesh, double* result)
{
    const int32_t n = mesh->nodes, m = mesh->elements;
    if (n < 1 || m < 1) return true;
    if (!CheckMesh(*mesh)) return false;

    Solver s;
    s.n = n;
    s.m = m;
    s.corners = &mesh->corners;
    LoadCoordinates(s, *mesh);

    // Geometric values.
    const Sums sums = SumGeometry(s);
    // Written as a negated comparison so that an area that is not a number is refused as well.
    if (!(sums.area >= 1e-15)) {
        Msg_Print(0x140, MSG_AREA_TOO_SMALL);
        return true;
    }
    const Geometry g = ComputeGeometry(sums);

    // Centroidal coordinates from here on.
    MoveToCentroid(mesh, g);
    // The width must come from the numbering the assembly will use, and the coordinates are
    // reloaded because the mesh was both moved and renumbered since the last load.
    const int32_t b = std::max<int32_t>(1, SectFE_ReduceBandwidth(mesh));
    LoadCoordinates(s, *mesh);

    const ShearTerms h = SetShearTerms(s, g);
    // The negated test also stops on a value that is not a number. This is the check that keeps
    // the quotients just computed by SetShearTerms from being used for a section without width or
    // height.
    if (!(h.D > 0) || !std::isfinite(h.D)) {
        MoveBackFromCentroid(mesh, g);
        return false;
    }

    std::vector<double> band((static_cast<size_t>(n) + 10) * static_cast<size_t>(b), 0.0);
    std::vector<double> rhs(3 * static_cast<size_t>(n) + 30, 0.0);
    AssembleBand(s, b, band, rhs);
    // The first node is fixed after the assembly, which would otherwise add to the cleared row,
    // and before the solver, which would meet a singular matrix without it.
    FixFirstNode(band, rhs, b);
    if (!SectFE_BandSolve(band, rhs, n, b)) {
        MoveBackFromCentroid(mesh, g);
        return false;
    }

    WriteResults(g, h, IntegrateSolutions(s, rhs), result);
    return true;
}

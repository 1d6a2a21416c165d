// The standard beam cross sections of the universal file: area, inertias, shear form factors,
// torsion and warping constants, plastic moduli and centroid, type by type, from closed forms and
// the usual fits for rolled shapes with fillets, tapered flanges and rounded tips.
#include "interfaces/unv/unv_section_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded to about fourteen significant digits, so results derived from these agree with full
// double precision to nearly its last places. Changing one of them shifts the final digits of many
// outputs.
constexpr double SEC_PI_4 = 0.78539816339745;
constexpr double SEC_PI_2 = 1.5707963267949;
constexpr double SEC_PI = 3.1415926535898;
constexpr double SEC_2PI = 6.2831853071796;
constexpr double SEC_PI_64 = 0.04908738521234063;
constexpr double SEC_PI_8 = 0.392699081698725;
constexpr double SEC_C = 1.0 - SEC_PI_4;  // a rounding of radius r has area SEC_C r^2
constexpr double SEC_RY = 0.223367938;    // centroid of a rounding from its corner, per radius
// Four times this is the 0.0298046256 that Sec_IShape writes out for its group of four fillets and
// its group of four tips, so the two numbers have to change together.
constexpr double SEC_RI = 0.0074511564;   // own inertia of a rounding, per radius^4

double Sec_Sq(double v) { return v * v; }

// The flange slope (degrees) as its angle's tangent and the half-complement angle with its tangent.
struct SecSlope {
    // theta and phi are in radians. A rounding of radius r between a sloped flange and a web has
    // area r^2 (tphi - phi): the kite out to the tangent points less the circle sector of angle 2
    // phi. With no slope, phi is pi/4 and tphi is 1, which gives SEC_C again.
    double theta, t, phi, tphi;
};
SecSlope Sec_Slope(double degrees)
{
    SecSlope s;
    s.theta = degrees * SEC_PI / 180.0;
    s.t = std::tan(s.theta);
    s.phi = (SEC_PI_2 - s.theta) / 2.0;
    s.tphi = std::tan(s.phi);
    return s;
}

// q is the square of the inner over the outer diameter, not the plain ratio. A solid section has q
// = 0 and gives 8.8 / 7.8 = 1.128; a very thin ring nears q = 1 and 58.8 / 31.2 = 1.885.
double Sec_RoundFactor(double q) { return (8.8 * Sec_Sq(1.0 + q) + 23.6 * q) / (7.8 * Sec_Sq(1.0 + q)); }

// Writes just the slots that apply and leaves the rest alone, as the other shape functions do, so
// it counts on Section_ComputeShape having zeroed them. For sides 4 and 2 the area is 8, o[1] is 8
// * 16 / 12 = 10.67 and o[2] is 8 * 4 / 12 = 2.67.
void Sec_Rectangle(const double* d, double* o)
{
    const double a_ = d[0] * d[1];
    o[0] = a_;
    o[1] = a_ * d[0] * d[0] / 12.0;
    o[2] = a_ * d[1] * d[1] / 12.0;
    o[3] = o[4] = 1.2;
    // The torsion fit needs the longer half side as a and the shorter as b, so rho stays within
    // 0..1 whichever way round the sides come. A square of side 2 has a = b = rho = 1 and a
    // constant of 5.3333 - 3.08 = 2.2533.
    const double a = std::max(d[0], d[1]) / 2.0, b = std::min(d[0], d[1]) / 2.0, rho = b / a;
    o[5] = (5.3333 - 3.36 * rho * (1.0 - std::pow(rho, 4) / 12.0)) * a * b * b * b;
    o[10] = a_ * d[0] / 4.0;
    o[11] = a_ * d[1] / 4.0;
    o[12] = (d[0] + d[1]) * a_ / 6.0;
    o[15] = 2.0 * (d[0] + d[1]);
    o[16] = d[0] / 2.0;
    o[17] = d[1] / 2.0;
}

void Sec_Box(const double* d, double* o)
{
    const double d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3];
    // d4 is the thickness taken off d1 and d3 the one taken off d2, so the walls that run along d1
    // are d3 thick. A 10 by 6 box with both at 1 has a hollow of 8 by 4 and an area of 60 - 32 =
    // 28.
    const double ai = d1 - 2.0 * d4, bi = d2 - 2.0 * d3;
    o[0] = d1 * d2 - ai * bi;
    o[1] = (d1 * d2 * d1 * d1 - ai * bi * ai * ai) / 12.0;
    o[2] = (d1 * d2 * d2 * d2 - ai * bi * bi * bi) / 12.0;
    // Area ratio of the walls along d1 to those along d2. Turning the section a quarter exchanges
    // the two pairs, hence the inverse for the other direction.
    const double m = d1 * d3 / (d2 * d4);
    o[3] = Section_ShearFormFactor(3, m, 0.0);
    o[4] = Section_ShearFormFactor(3, 1.0 / m, 0.0);
    // Closed thin-wall torsion, four times the squared mid-line area over the sum of length /
    // thickness round the wall, multiplied out so that d3 and d4 appear in one fraction.
    o[5] = 2.0 * d3 * d4 * Sec_Sq(d1 - d4) * Sec_Sq(d2 - d3) / (d1 * d4 + d2 * d3 - d3 * d3 - d4 * d4);
    o[10] = d2 * d4 * (d1 - d4) + 0.5 * d3 * ai * ai;
    o[11] = d1 * d3 * (d2 - d3) + 0.5 * d4 * bi * bi;
    o[12] = (d3 + d4) * (d1 - d4) * (d2 - d3);
    // A sixth of the area of the two walls along d2. The next line takes the radius of gyration of
    // one d1 by d3 wall together with this share.
    const double w = 2.0 * (d2 - d3) * d4 / 6.0;
    o[14] = std::sqrt((d1 * d3 * d1 * d1 + w * d4 * d4) / 12.0 / (w + d1 * d3));
    o[15] = 2.0 * (d1 + d2);
    o[16] = d1 / 2.0;
    o[17] = d2 / 2.0;
}

void Sec_Round(int32_t type, const double* d, double* o)
{
    // For type 3 the second dimension is the inner diameter, for the other types that come here it
    // is the wall thickness. Type 3 with 10 and 8 and type 4 with 10 and 1 describe the same ring.
    // The centroid slots stay zero for round sections.
    const double D = d[0], Di = type == 3 ? d[1] : d[0] - 2.0 * d[1];
    o[0] = (D * D - Di * Di) * SEC_PI_4;
    o[1] = o[2] = (std::pow(D, 4) - std::pow(Di, 4)) * SEC_PI_64;
    o[3] = o[4] = Sec_RoundFactor(Sec_Sq(Di / D));
    o[5] = 2.0 * o[1];
    o[10] = o[11] = (D * D * D - Di * Di * Di) / 6.0;
    // 0.2618 is pi / 12, the fully plastic torsion modulus of a circle per diameter cubed.
    // Sec_Polygon uses the same factor with equivalent diameters.
    o[12] = (D * D * D - Di * Di * Di) * 0.2618;
    o[15] = SEC_PI * D;
}

void Sec_RoundedTube(const double* d, double* o)
{
    const double d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3];
    // R is the outer corner radius, d4 the inner one and rm the mean. a and b are the straight
    // lengths left between corners, so each side has to be at least 2 R long for them to be
    // lengths at all.
    const double R = d4 + d3, a = d1 - 2.0 * R, b = d2 - 2.0 * R, rm = d3 / 2.0 + d4;
    // Two corners taken together as a half ring: aq is its area, ic its inertia about its own
    // centroid, and e below the distance of that centroid from the ring's centre. A zero wall
    // makes R equal d4 and the division 0 / 0, which Section_ComputeShape then turns into a
    // failure.
    const double aq = (R * R - d4 * d4) * SEC_PI_2;
    const double ic = (std::pow(R, 4) - std::pow(d4, 4)) * SEC_PI_8 -
                      0.28294212105225774 * Sec_Sq(R * R * R - d4 * d4 * d4) / (R * R - d4 * d4);
    const double e = (1.0 + Sec_Sq(d3 / rm) / 12.0) * 2.0 * rm / SEC_PI;
    o[0] = 2.0 * d3 * (a + b) + 2.0 * aq;
    // Each half ring sits e beyond the end of a straight of length b, so its lever arm from
    // mid-section is b / 2 + e. o[1] is the same sum with the two directions exchanged.
    o[2] = 2.0 * (aq * Sec_Sq(b / 2.0 + e) + ic) + 2.0 * d3 * b * b * b / 12.0 +
           2.0 * a * d3 * (d3 * d3 / 12.0 + Sec_Sq((d2 - d3) / 2.0));
    o[1] = 2.0 * (aq * Sec_Sq(a / 2.0 + e) + ic) + 2.0 * d3 * a * a * a / 12.0 +
           2.0 * b * d3 * (d3 * d3 / 12.0 + Sec_Sq((d1 - d3) / 2.0));
    o[3] = Section_ShearFormFactor(3, d1 / d2, 0.0);
    o[4] = Section_ShearFormFactor(3, d2 / d1, 0.0);
    // Area inside the wall's middle line: the full mid-line rectangle less (4 - pi) rm^2 for its
    // four rounded corners.
    const double am = 4.0 * ((d2 - d3) / 2.0) * ((d1 - d3) / 2.0) - 0.8584 * rm * rm;
    o[5] = 4.0 * am * am * d3 / (2.0 * (a + b) + SEC_PI_2 * rm);
    // Corner terms common to both plastic moduli. o[11] is o[10] with d1 and d2 exchanged, so an
    // edit to one belongs in the other too.
    const double c = 2.192 * d3 * d3 * d3 - 0.283 * d4 * d4 * d3;
    o[10] = d1 * d3 * (d1 / 2.0 + d2 - 0.858 * d4) + (0.575 * d4 - d2 - 2.429 * d1) * d3 * d3 + c;
    o[11] = d2 * d3 * (d2 / 2.0 + d1 - 0.858 * d4) + (0.575 * d4 - d1 - 2.429 * d2) * d3 * d3 + c;
    o[12] = 8.0 * d3 * ((d2 - d3) / 2.0) * ((d1 - d3) / 2.0);
    o[15] = 2.0 * a + 2.0 * b + SEC_2PI * R;
    o[16] = d1 / 2.0;
    o[17] = d2 / 2.0;
}

void Sec_Channel(const double* d, double* o)
{
    const double d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4], d6 = d[5];
    const SecSlope sl = Sec_Slope(d[6]);
    // s is how much the flange thickens from tip to web, and d3 is its thickness halfway along the
    // overhang, so tf is the tip thickness. With an overhang of 72, a tangent of 0.1 and d3 = 12,
    // s is 7.2, the tip 8.4 and the root 15.6. The flange is then a rectangle tf thick plus a
    // triangle of area at.
    const double s = (d2 - d4) * sl.t, tf = d3 - s / 2.0, hw = d1 - 2.0 * tf;
    const double af = d2 * tf, aw = hw * d4, at = (s / 2.0) * (d2 - d4);
    // Fillets at the web add area and rounded tips remove it, which is why ar and ap enter the
    // sums below with opposite signs.
    const double ar = d5 * d5 * (sl.tphi - sl.phi), ap = d6 * d6 * (sl.tphi - sl.phi);
    const double a = 2.0 * (af + at + ar - ap) + aw;
    o[0] = a;
    // Measured from the back of the web. The triangle's centroid lies a third of the overhang from
    // the web face because the flange is thickest there.
    const double xb = (af * d2 + aw * d4 / 2.0 + 2.0 * at * ((d2 - d4) / 3.0 + d4) + 2.0 * ar * (SEC_RY * d5 + d4) -
                       2.0 * ap * (d2 - SEC_RY * d6)) /
                      a;
    o[16] = xb;
    o[17] = d1 / 2.0;
    // Summed about the back of the web and moved to the centroid by the last term, so xb has to be
    // known first.
    o[1] = 2.0 * af * d2 * d2 / 3.0 + aw * d4 * d4 / 3.0 + at * Sec_Sq(d2 - d4) / 9.0 +
           2.0 * at * Sec_Sq((d2 - d4) / 3.0 + d4) + 2.0 * (SEC_RI * std::pow(d5, 4) + ar * Sec_Sq(d4 + SEC_RY * d5)) -
           2.0 * (SEC_RI * std::pow(d6, 4) + ap * Sec_Sq(d2 - SEC_RY * d6)) - a * xb * xb;
    o[2] = 2.0 * af * (d3 * d3 / 12.0 + Sec_Sq(d1 - tf) / 4.0) + aw * hw * hw / 12.0 + at * s * s / 18.0 +
           2.0 * at * Sec_Sq(hw / 2.0 - s / 3.0) +
           2.0 * (SEC_RI * std::pow(d5, 4) + ar * Sec_Sq(d1 / 2.0 - d3 - s / 2.0 - SEC_RY * d5)) -
           2.0 * (SEC_RI * std::pow(d6, 4) + ap * Sec_Sq(d1 / 2.0 - tf + SEC_RY * d6));
    o[3] = Section_ShearFormFactor(1, 2.0 * af / aw, d2 / (d1 - tf));
    o[4] = 1.5 * a / (2.0 * af);
    const double r = d5 != 0.0 ? d5 : 0.1 * d4;
    o[5] = Section_ChannelTorsion(d1, d2, d4, d3, r, d[6]);
    // Flange width and depth between the middle lines of the walls, as the thin-wall formulas for
    // warping and shear centre expect.
    const double bp = d2 - d4 / 2.0, hp = d1 - tf;
    o[6] = (bp * bp * bp * d3 * hp * hp / 12.0) * (2.0 * hp * d4 + 3.0 * bp * d3) / (hp * d4 + 6.0 * bp * d3);
    // Shear centre's distance from the web's middle line, on the side away from the flanges.
    // Adding xb - d4 / 2 turns it into the distance from the centroid. For bp = 3, hp = 10 and
    // both walls 1 thick, e0 is 27 / 28 = 0.96.
    const double e0 = 3.0 * d3 * bp * bp / (6.0 * bp * d3 + hp * d4);
    o[9] = e0 + xb - d4 / 2.0;
    o[14] = std::sqrt((Sec_Sq(d2 - d4) * aw + d2 * d3 * d2 * d2 + (aw / 6.0) * d4 * d4) / 12.0 /
                      (aw / 6.0 + af + at + ar - ap));
    // The plastic axis halves the area. When the overhangs outweigh the web it crosses the
    // flanges, otherwise it falls within the web, and y counts from the web's back in both cases.
    // With d1 = 10, d2 = 4 and walls of 1, 6 is not above 10, so y = 0.5 + 3 / 10 = 0.8, which
    // leaves 8 of the 16 units of area on either side.
    if (2.0 * d3 * (d2 - d4) > d1 * d4) {
        const double y = (d2 - (aw / 2.0 + ar) / d3) / 2.0;
        o[10] = 2.0 * ar * Sec_Sq(y - d4 - 0.2234 * r) + d3 * (Sec_Sq(d2 - y) + y * y) + (y - d4 / 2.0) * aw;
    } else {
        const double y = d4 / 2.0 + ((d2 - d4) * d3 + ar) / d1;
        o[10] = 2.0 * ar * Sec_Sq(d4 - y + 0.2234 * r) + (d1 / 2.0) * (Sec_Sq(d4 - y) + y * y) +
                (d2 - d4) * d3 * (d2 + d4 - 2.0 * y);
    }
    o[11] = (d1 - d3) * d2 * d3 + aw * hw / 4.0 + 2.0 * ar * (d1 / 2.0 - d3 - s / 2.0 - SEC_RY * d5) -
            2.0 * ap * (d1 / 2.0 - tf + SEC_RY * d6);
    o[12] = (d1 - d3) * d2 * d3 + aw * e0 * e0;
    // Each rounding shortens both edges it joins by tphi times its radius and puts back an arc of
    // 2 phi times the radius. Without slope that replaces 2 r by 1.571 r.
    o[15] = 2.0 * (std::sqrt(Sec_Sq(d2 - d4) + s * s) - (r + d6) * sl.tphi) + 2.0 * d2 + 2.0 * d1 - 2.0 * s -
            2.0 * (r + d6) * sl.tphi + 4.0 * sl.phi * (r + d6);
}

void Sec_Angle(const double* d, double* o)
{
    const double d1 = d[0], d2 = d[1], d3 = d[2], d5 = d[4], d6 = d[5];
    // A zero second thickness means both legs are d3 thick. d3 belongs to the leg along d1 and t2
    // to the leg along d2.
    const double t2 = d[3] != 0.0 ? d[3] : d3;
    const double ar = SEC_C * d5 * d5, ap = SEC_C * d6 * d6;
    // The corner square is counted with the d1 leg, so the d2 leg contributes just d2 - d3. Legs
    // of 100 by 10 and 80 by 8 give 1000 + 560 = 1560 before roundings.
    const double a = d3 * d1 + t2 * (d2 - d3) + ar - 2.0 * ap;
    o[0] = a;
    // xb runs along the d1 leg and yb along the d2 leg, both from the outer corner. The inertias
    // and the product of inertia below are summed about that corner and shifted by these, so they
    // depend on both being final.
    const double xb = ((0.2234 * d5 + d3) * ar + ((d2 - d3) * t2 * t2 + d1 * d1 * d3) / 2.0 -
                       ((d3 - 0.2234 * d6) + (d2 - 0.2234 * d6)) * ap) /
                      a;
    const double yb = ((0.2234 * d5 + t2) * ar + ((d1 - t2) * d3 * d3 + d2 * d2 * t2) / 2.0 -
                       ((t2 - 0.2234 * d6) + (d1 - 0.2234 * d6)) * ap) /
                      a;
    o[16] = xb;
    o[17] = yb;
    const double ia = (d3 * d3 * d3 * (d1 - t2) + d2 * d2 * d2 * t2) / 3.0 + ar * d3 * d3 + SEC_RI * std::pow(d5, 4) -
                      ap * Sec_Sq(d2 - 0.2234 * d6) - ap * Sec_Sq(d3 - 0.2234 * d6) - 0.03644 * std::pow(d6, 4) -
                      a * yb * yb;
    const double ib = (t2 * t2 * t2 * (d2 - d3) + d1 * d1 * d1 * d3) / 3.0 + ar * t2 * t2 + SEC_RI * std::pow(d5, 4) -
                      ap * Sec_Sq(d1 - 0.2234 * d6) - ap * Sec_Sq(t2 - 0.2234 * d6) - 0.03644 * std::pow(d6, 4) -
                      a * xb * xb;
    const double iab =
        (0.2234 * d5 + t2) * (0.2234 * d5 + d3) * ar + ((d1 + t2) * (d1 - t2) * d3 * d3 + d2 * d2 * t2 * t2) / 4.0 -
        ((t2 - 0.2234 * d6) * (d2 - 0.2234 * d6) + (d3 - 0.2234 * d6) * (d1 - 0.2234 * d6)) * ap - a * yb * xb;
    // With equal legs ia and ib coincide, and the arctangent would divide by zero or by rounding
    // noise, leaving the sign of the angle to chance. Symmetry fixes the axis at 45 degrees
    // instead.
    const bool equal = d1 == d2 && d3 == t2;
    const double alpha = equal ? SEC_PI_4 : std::atan(2.0 * iab / (ib - ia)) / 2.0;
    o[13] = equal ? 45.0 : alpha * 180.0 / SEC_PI;
    const double m = (ia + ib) / 2.0, h = (ia - ib) / 2.0;
    // The halved arctangent keeps alpha within 45 degrees either way, so for unequal legs o[2] is
    // the principal value that goes with ia and o[1] the one that goes with ib, whichever is
    // larger. Their sum stays ia + ib.
    o[2] = h * std::cos(2.0 * alpha) + m - iab * std::sin(2.0 * alpha);
    o[1] = iab * std::sin(2.0 * alpha) + m - h * std::cos(2.0 * alpha);
    o[3] = 2.1;
    o[4] = 2.3;
    const double tm = (d3 + t2) / 2.0, r = d5 != 0.0 ? d5 : 0.1 * tm;
    const double dd = Section_FilletCircleDiameter(r, d3, t2);
    // The circle that fits into the corner plus each leg as a thin rectangle with an end
    // correction. The second leg is shortened to d1 - t2 so that the corner is not counted twice.
    o[5] =
        std::pow(dd, 4) * (0.076 * r / tm + 0.07) +
        (1.0 - (1.0 - std::pow(t2 / d2, 4) / 12.0) * 0.63 * (t2 / d2)) * t2 * t2 * t2 * d2 / 3.0 +
        (1.0 - (1.0 - std::pow(d3 / (d1 - t2), 4) / 192.0) * 0.315 * d3 / (d1 - t2)) * d3 * d3 * d3 * (d1 - t2) / 3.0;
    // The shear centre of an angle lies where the middle lines of its legs cross. e1 and e2 lead
    // from there to the centroid along the legs, and the next lines turn them by alpha into the
    // principal axes, so alpha has to be settled before this.
    const double e1 = xb - t2 / 2.0, e2 = yb - d3 / 2.0;
    o[9] = e2 * std::sin(alpha) + e1 * std::cos(alpha);
    // Zero by symmetry for equal legs, and set outright so that no rounding residue appears.
    o[8] = equal ? 0.0 : e2 * std::cos(alpha) - e1 * std::sin(alpha);
    o[15] = SEC_PI * d6 + SEC_PI_2 * r + 2.0 * ((d1 + d2) - r - 2.0 * d6);
}

void Sec_Zee(const double* d, double* o)
{
    const double d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4];
    // d2 is the full width from tip to tip, so af covers both flanges outside the web. For d1 =
    // 100, d2 = 90 and walls of 10 it is 800, and the web adds 1000.
    const double af = (d2 - d4) * d3, ar = SEC_C * d5 * d5;
    // Fillet centroid measured from the section's centre. The shape maps onto itself in a half
    // turn, so that centre is the centroid and the inertias below need no shift.
    const double yr = d1 / 2.0 - d3 - SEC_RY * d5, xr = d4 / 2.0 + SEC_RY * d5;
    const double a = af + d1 * d4 + 2.0 * ar;
    o[0] = a;
    o[16] = d2 / 2.0;
    o[17] = d1 / 2.0;
    const double ix = d1 * d1 * d1 * d4 / 12.0 + af * (d3 * d3 / 12.0 + Sec_Sq(d1 - d3) / 4.0) +
                      2.0 * (SEC_RI * std::pow(d5, 4) + ar * yr * yr);
    const double iy =
        (d4 * d4 * d4 * (d1 - 2.0 * d3) + d2 * d2 * d2 * d3) / 12.0 + 2.0 * (SEC_RI * std::pow(d5, 4) + ar * xr * xr);
    const double ixy = af * (d1 - d3) * (d2 + d4) / 8.0 + 2.0 * ar * yr * xr;
    double beta = std::atan(2.0 * ixy / (iy - ix)) / 2.0;
    // Brings beta into the range above -90 up to 0 degrees; 30 becomes -60. The quarter turn
    // exchanges the two principal values, so with ixy above zero o[2] is the larger one for either
    // order of ix and iy.
    if (beta > 0.0) beta -= SEC_PI_2;
    o[13] = beta * 180.0 / SEC_PI;
    const double m = (ix + iy) / 2.0, h = (ix - iy) / 2.0;
    o[2] = h * std::cos(2.0 * beta) + m - ixy * std::sin(2.0 * beta);
    o[1] = ixy * std::sin(2.0 * beta) + m - h * std::cos(2.0 * beta);
    o[3] = Section_ShearFormFactor(1, af / (d1 * d4), d2 / (d1 - d3));
    o[4] = 1.2 * a / af;
    o[5] = Section_ZTorsion(d1, d2, d4, d3, d5);
    o[6] = (2.0 * Sec_Sq(d2 / 2.0 + (d1 - d3)) + (d2 / 2.0) * (d1 - d3) * (2.0 - d4 / d3)) * d3 * d2 * d2 * d2 *
           Sec_Sq(d1 - d3) / (96.0 * Sec_Sq(d2 + (d1 - d3)));
    o[15] = 2.0 * (d1 - d5) + 2.0 * (d2 - d5) + SEC_PI * d5;
}

void Sec_Hat(const double* d, double* o)
{
    const double d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4], d6 = d[5];
    // Cosine of the side walls' lean from upright, found from half the difference in width over
    // the wall height. For widths of 40 and 100 and a height of 40, the ratio 30 / 40 gives cw =
    // 0.8 and a sloped length of 50.
    const double cw = std::cos(std::atan(((d4 - d3) / 2.0) / (d2 - d5)));
    const double lw = (d2 - d5) / cw;
    const double a = d1 * d6 + (2.0 * lw + d3) * d5;
    o[0] = a;
    // Height of the centroid above the underside of the d1 by d6 plate. o[1] is summed directly
    // about this level, so yb has to come first.
    const double yb =
        (0.5 * d1 * d6 * d6 + d3 * d5 * (d2 - d5 / 2.0 + d6) + 2.0 * (d2 - d5) * d5 * (d2 / 2.0 + d6 - d5 / 2.0) / cw) /
        a;
    o[16] = yb;
    o[17] = d1 / 2.0;
    o[2] = 2.0 * d2 * d5 * d5 * d5 / 3.0 + Sec_Sq(d3 + d4 - 2.0 * d5) * lw * d5 / 8.0 + d3 * d3 * d3 * d5 / 12.0 +
           d1 * d1 * d1 * d6 / 12.0;
    o[1] = 2.0 * (Sec_Sq(d2 / 2.0 + d6 - d5 / 2.0 - yb) * (d2 - d5) * d5 / cw +
                  (1.0 - cw * cw) * d5 * d5 * d5 * d2 / (12.0 * cw) + cw * cw * lw * lw * lw * d5 / 12.0) +
           Sec_Sq(d2 - d5 / 2.0 + d6 - yb) * d3 * d5 + d5 * d5 * d5 * d3 / 12.0 + Sec_Sq(yb - d6 / 2.0) * d1 * d6 +
           d6 * d6 * d6 * d1 / 12.0;
    o[3] = a / (d1 * d6 + d3 * d5);
    o[4] = a / (2.0 * d2 * d5);
    // Area enclosed by the middle lines of hat and plate, a trapezoid's mean width times its
    // height. It enters the closed-cell part of the torsion constant squared.
    const double am = ((d3 - d5 + d4) / 2.0) * (d2 - d5 / 2.0 + d6 / 2.0);
    o[5] = d6 * d6 * d6 * 2.0 * (d1 - d4) / 3.0 + 4.0 * am * am / ((2.0 * (d2 - d5 / 2.0) / cw + d3) / d5 + d4 / d6);
    if (a / 2.0 > d1 * d6) {
        const double y = ((d2 - d5) + 2.0 * d6 + d3 * cw - d1 * d6 * cw / d5) / 2.0;
        o[10] = d5 * Sec_Sq(d2 + d6 - y - d5) / cw + d5 * Sec_Sq(y - d6) / cw + d1 * d6 * (y - d6 / 2.0) +
                d3 * d5 * (d2 + d6 - y - d5 / 2.0);
    } else {
        const double y = (d1 * d6 + (d2 - d5) * d5 / cw + d3 * d5) / (2.0 * d1);
        o[10] = d1 * Sec_Sq(d6 - y) / 4.0 + d1 * y * y / 4.0 + d3 * d5 * (d2 + d6 - y - d5 / 2.0) +
                (2.0 * (d2 - d5) * d5 / cw) * ((d2 - d5) / 2.0 + d6 - y);
    }
    o[11] = (d1 * d1 * d6 + d3 * d3 * d5) / 4.0 + 0.5 * d5 * (d2 - d5) * (d3 + d4 - d5) / cw;
    o[12] = d1 * d6 * (yb - d6 / 2.0) + d3 * d5 * (d2 + d6 - yb - d5 / 2.0) + 0.5 * d5 * (d2 - d5) * (d3 + d4);
    o[15] = d1 + 2.0 * d6 + (d1 - d4) + 2.0 * std::sqrt(d2 * d2 + Sec_Sq(d4 - d3)) + d3;
}

void Sec_Tee(const double* d, double* o)
{
    const double d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4], d6 = d[5];
    const SecSlope sl = Sec_Slope(d[6]);
    // s is the thickening over one overhang, tf the tip thickness and at one of the two triangles,
    // so at is doubled wherever the whole flange is meant. Heights in this function count from the
    // foot of the stem.
    const double s = ((d2 - d4) / 2.0) * sl.t, tf = d3 - s / 2.0;
    const double af = d2 * tf, aw = (d1 - tf) * d4, at = (s / 2.0) * (d2 - d4) / 2.0;
    const double ar = d5 * d5 * (sl.tphi - sl.phi), ap = d6 * d6 * (sl.tphi - sl.phi), hs = d1 - tf;
    const double a = af + aw + 2.0 * (at + ar - ap);
    o[0] = a;
    const double yb = (af * (d1 - tf / 2.0) + (aw / 2.0) * hs + 2.0 * at * (hs - s / 3.0) +
                       2.0 * ar * (hs - s - SEC_RY * d5) - 2.0 * ap * (SEC_RY * d6 + hs)) /
                      a;
    o[16] = d2 / 2.0;
    o[17] = yb;
    // The inertia is split because the radius of gyration in o[14] reuses i1Rest unchanged but
    // takes the flange with just a sixth of the stem.
    const double i1Flange = (af * d2 * d2 + aw * d4 * d4) / 12.0;
    const double i1Rest = at * Sec_Sq((d2 - d4) / 2.0) / 9.0 + 2.0 * at * Sec_Sq(d4 / 2.0 + (d2 - d4) / 6.0) +
                          2.0 * (SEC_RI * std::pow(d5, 4) + ar * Sec_Sq(d4 / 2.0 + SEC_RY * d5)) -
                          2.0 * (SEC_RI * std::pow(d6, 4) + ap * Sec_Sq(d2 / 2.0 - SEC_RY * d6));
    o[1] = i1Flange + i1Rest;
    // Taken about the foot of the stem, then moved to the centroid by the last term, which needs
    // yb.
    o[2] = (tf * tf / 12.0 + Sec_Sq(d1 - tf / 2.0)) * af + aw * hs * hs / 3.0 + at * s * s / 9.0 +
           2.0 * at * Sec_Sq(hs - s / 3.0) + 2.0 * (SEC_RI * std::pow(d5, 4) + ar * Sec_Sq(hs - s - SEC_RY * d5)) -
           2.0 * (SEC_RI * std::pow(d6, 4) + ap * Sec_Sq(SEC_RY * d6 + hs)) - a * yb * yb;
    o[3] = std::min(4.0, Section_ShearFormFactor(2, af / aw, d2 / (d1 - tf / 2.0)));
    o[4] = 1.2 * a / (d2 * d3);
    const double r = d5 != 0.0 ? d5 : 0.1 * d4;
    // Diameter of the circle that fits where stem and flange meet. It equals the dd expression for
    // flat flanges in Section_IBeamTorsion, rearranged: with d3 = d4 = 10 and r = 5, both give 15.
    const double dd = d3 + Sec_Sq(d4 / 2.0 + r) / (d3 + 2.0 * r);
    o[5] = std::pow(dd, 4) * (0.1 * r / d3 + 0.15) * std::min(d3, d4) / std::max(d3, d4) +
           (1.0 - (1.0 - std::pow(d3 / d2, 4) / 12.0) * 0.63 * d3 / d2) * af * d3 * d3 / 3.0 +
           (1.0 - (1.0 - std::pow(d4 / hs, 4) / 192.0) * 0.315 * d4 / hs) * aw * d4 * d4 / 3.0;
    // Negative while the centroid lies below the flange's middle, where the shear centre of a tee
    // is taken to be.
    o[8] = yb - (d1 - tf / 2.0);
    o[14] = std::sqrt(((af * d2 * d2 + (aw / 6.0) * d4 * d4) / 12.0 + i1Rest) / (aw / 6.0 + af + 2.0 * (at + ar - ap)));
    o[10] = (af * d2 + aw * d4) / 4.0 + 2.0 * at * (d4 / 2.0 + (d2 - d4) / 6.0) + 2.0 * ar * (d4 / 2.0 + SEC_RY * d5) -
            2.0 * ap * (d2 / 2.0 - SEC_RY * d6);
    if (aw + ar < af) {
        const double y = (d3 - (2.0 * ar + aw) / d2) / 2.0;
        o[11] = (Sec_Sq(d3 - y) + y * y) * d2 / 2.0 + (hs / 2.0 + y) * aw + 2.0 * ar * (y + s + SEC_RY * d5);
    } else {
        // Here y counts from the flange's underside down into the stem, while in the other branch
        // it counts up into the flange. Without fillets, hs = 90, d4 = 10 and af = 500 give y =
        // 20, with an area of 700 on each side.
        const double y = (hs - (2.0 * ar + af) / d4) / 2.0;
        o[11] = (Sec_Sq(hs - y) + y * y) * d4 / 2.0 + (d3 / 2.0 + y) * af + 2.0 * ar * (y - s - SEC_RY * d5) -
                2.0 * ap * (y + SEC_RY * d6);
    }
    o[12] = af * d2 / 4.0 + (d4 / 2.0) * hs * hs;
    o[15] = 2.0 * (std::sqrt(Sec_Sq((d2 - d4) / 2.0) + s * s) - (r + d6) * sl.tphi) +
            2.0 * (d1 - s - (r + d6) * sl.tphi) + d2 + d4 + 4.0 * sl.phi * (r + d6);
}

void Sec_IShape(const double* dim, double* o)
{
    double d[SECTION_SHAPE_DIMENSIONS];
    std::copy(dim, dim + SECTION_SHAPE_DIMENSIONS, d);
    // The flag is stored as a double, hence the rounding before the comparison. A value of 1 makes
    // the second flange repeat the first, and the local copy lets this happen without touching the
    // caller's dimensions.
    if (std::round(d[9]) == 1.0) {
        d[4] = d[1];
        d[5] = d[2];
    }
    const double d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4], d6 = d[5], d7 = d[6], d8 = d[7];
    const SecSlope sl = Sec_Slope(d[8]);
    const double s1 = ((d2 - d4) / 2.0) * sl.t, s2 = ((d5 - d4) / 2.0) * sl.t;
    const double tf1 = d3 - s1 / 2.0, tf2 = d6 - s2 / 2.0;
    const double af1 = d2 * tf1, af2 = d5 * tf2, aw = (d1 - tf1 - tf2) * d4;
    // Each of these covers both triangles of its flange, unlike at in Sec_Tee, which is one
    // triangle.
    const double at1 = s1 * (d2 - d4) / 2.0, at2 = s2 * (d5 - d4) / 2.0;
    const double ar = d7 * d7 * (sl.tphi - sl.phi), ap = d8 * d8 * (sl.tphi - sl.phi);
    // Distances from mid-depth to the inner faces of the two flanges at their tips. They differ
    // when the flanges have different thickness, so the web is not centred on mid-depth.
    const double u1 = d1 / 2.0 - tf1, u2 = d1 / 2.0 - tf2;
    const double a = af1 + af2 + aw + at1 + at2 + 4.0 * ar - 4.0 * ap;
    o[0] = a;
    // Centroid's offset from mid-depth, positive towards the second flange and zero for equal
    // flanges. o[17] subtracts it from d1 / 2 and so counts from the second flange's outer face.
    const double e =
        (af2 * (d1 - tf2) / 2.0 - af1 * (d1 - tf1) / 2.0 + (d4 / 2.0) * (u2 * u2 - u1 * u1) + at2 * (u2 - s2 / 3.0) -
         at1 * (u1 - s1 / 3.0) + 2.0 * ar * ((u2 - s2) - (u1 - s1)) - 2.0 * ap * (u2 - u1)) /
        a;
    o[16] = d5 / 2.0;
    o[17] = d1 / 2.0 - e;
    const double fillets = 0.0298046256 * std::pow(d7, 4) + 4.0 * ar * Sec_Sq(d4 / 2.0 + SEC_RY * d7);
    const double tips =
        0.0298046256 * std::pow(d8, 4) + 2.0 * ap * (Sec_Sq(d2 / 2.0 - SEC_RY * d8) + Sec_Sq(d5 / 2.0 - SEC_RY * d8));
    o[1] = (af1 * d2 * d2 + af2 * d5 * d5 + aw * d4 * d4) / 12.0 + at1 * Sec_Sq((d2 - d4) / 2.0) / 18.0 +
           at2 * Sec_Sq((d5 - d4) / 2.0) / 18.0 + at1 * Sec_Sq(d4 / 2.0 + (d2 - d4) / 6.0) +
           at2 * Sec_Sq(d4 / 2.0 + (d5 - d4) / 6.0) + fillets - tips;
    // Summed about mid-depth and then moved by e to the centroid.
    o[2] = (u1 * u1 * u1 + u2 * u2 * u2) * d4 / 3.0 + (tf1 * tf1 / 12.0 + Sec_Sq((d1 - tf1) / 2.0)) * af1 +
           (tf2 * tf2 / 12.0 + Sec_Sq((d1 - tf2) / 2.0)) * af2 + at1 * s1 * s1 / 18.0 + at1 * Sec_Sq(u1 - s1 / 3.0) +
           at2 * s2 * s2 / 18.0 + at2 * Sec_Sq(u2 - s2 / 3.0) + 0.0298046256 * std::pow(d7, 4) +
           2.0 * ar * (Sec_Sq(u1 - s1 - SEC_RY * d7) + Sec_Sq(u2 - s2 - SEC_RY * d7)) - 0.0298046256 * std::pow(d8, 4) -
           2.0 * ap * (Sec_Sq(SEC_RY * d8 + u1) + Sec_Sq(SEC_RY * d8 + u2)) - a * e * e;
    o[3] = Section_ShearFormFactor(1, (af1 + af2) / aw, ((d2 + d5) / 2.0) / d1);
    o[4] = 1.2 * a / (d2 * d3 + d5 * d6);
    const double r = d7 != 0.0 ? d7 : 0.1 * d4;
    o[5] = Section_IBeamTorsion(d1, d2, d5, d4, d3, d6, r, d[8]);
    const double hm = (d1 - tf1) / 2.0 + (d1 - tf2) / 2.0;
    const double top = d3 * d2 * d2 * d2, bottom = d6 * d5 * d5 * d5;
    // Squared distance between flange middles times the product of the flanges' lateral inertias
    // over their sum. For equal flanges it reduces to hm^2 d3 d2^3 / 24.
    o[6] = hm * hm * d3 * d6 * d2 * d2 * d2 * d5 * d5 * d5 / (12.0 * (top + bottom));
    // Distance of the shear centre from the second flange's middle line. The flange with the
    // greater lateral inertia pulls it closer, and equal flanges put it at hm / 2.
    const double es = top * hm / (top + bottom);
    o[8] = af1 == af2 ? 0.0 : (d1 - tf2) / 2.0 - es - e;
    const double flange[2][3] = {{af1, d2, at1}, {af2, d5, at2}};
    double q[2];
    for (int32_t i = 0; i < 2; ++i) {
        const double afi = flange[i][0], bi = flange[i][1], ati = flange[i][2];
        q[i] = (afi * bi * bi / 12.0 + d4 * d4 * d4 * (d1 - tf1 - tf2) / 72.0 + 0.5 * fillets - 0.5 * tips +
                ati * Sec_Sq((bi - d4) / 2.0) / 18.0 + ati * Sec_Sq(d4 / 2.0 + (bi - d4) / 6.0)) /
               (aw / 6.0 + afi + 2.0 * (ati + ar - ap));
    }
    // The weaker flange governs, so the smaller of the two squared radii is kept.
    o[14] = std::sqrt(std::min(q[0], q[1]));
    o[10] = (af1 * d2 + af2 * d5 + aw * d4) / 4.0 + 2.0 * at1 * (d4 / 2.0 + (d2 - d4) / 6.0) +
            2.0 * at2 * (d4 / 2.0 + (d5 - d4) / 6.0) + 4.0 * ar * (d4 / 2.0 + SEC_RY * d7) -
            2.0 * ap * ((d2 / 2.0 - SEC_RY * d8) + (d5 / 2.0 - SEC_RY * d8));
    double y;
    if (std::fabs(af2 - af1) < aw) y = (af2 - af1) / d4;
    else if (af2 > af1) y = ((af2 - af1 - aw) / 2.0) / d5 + u2;
    else y = -u1 - ((af1 - af2 - aw) / 2.0) / d2;
    o[11] = (Sec_Sq(u2 - y) + Sec_Sq(u1 + y)) * d4 / 2.0 + ((d1 - tf1) / 2.0 + y) * af1 + ((d1 - tf2) / 2.0 - y) * af2 +
            2.0 * at1 * (u1 - s1 / 3.0 + y) + 2.0 * at2 * (u2 - s2 / 3.0 - y) +
            2.0 * ar * ((u1 - s1 - SEC_RY * d7) + (u2 - s2 - SEC_RY * d7)) -
            2.0 * ap * ((SEC_RY * d8 + u1) + (SEC_RY * d8 + u2));
    const double w = (d1 - tf2) / 2.0 - es;
    o[12] = (Sec_Sq(u2 - w) + Sec_Sq(u1 + w)) * d4 / 2.0 + (hm - es) * af1 + af2 * es;
    o[15] = 2.0 * std::sqrt(Sec_Sq((d5 - d4) / 2.0) + s2 * s2) + 2.0 * std::sqrt(Sec_Sq((d2 - d4) / 2.0) + s1 * s1) +
            2.0 * (d1 - s1 - s2) + d2 + d5 - 8.0 * (r + d8) * sl.tphi + 8.0 * sl.phi * (r + d8);
}

bool Sec_Polygon(const double* d, double* o)
{
    // The count of sides arrives as a double and is rounded to a whole number. Fewer than three
    // sides make no polygon, and the function leaves before writing any output.
    const double n = std::round(d[0]);
    if (n < 3.0) return false;
    const double beta = SEC_PI / n;
    const bool even = std::fmod(n, 2.0) == 0.0;
    // Height per circumradius. An even polygon is measured flat to flat, an odd one from a corner
    // to the opposite flat: 1.732 for a hexagon, 1.5 for a triangle.
    const double k = even ? 2.0 * std::cos(beta) : 1.0 + std::cos(beta);
    double R, side, height;
    // A zero side length means that the height in d[2] sets the size; otherwise the side wins and
    // d[2] is not read.
    if (d[1] == 0.0) {
        height = d[2];
        R = height / k;
        side = 2.0 * R * std::sin(beta);
    } else {
        side = d[1];
        R = (side / 2.0) / std::sin(beta);
        height = R * k;
    }
    double hi = 0.0, ri = 0.0, ai = 0.0;
    if (d[3] != 0.0) {
        // The hollow loses one wall at a flat and wall / cos(beta) at a corner. An even polygon
        // has flats at both ends, while a triangle loses t + 2 t = 3 t.
        hi = even ? height - 2.0 * d[3] : height - d[3] - d[3] / std::cos(beta);
        ri = hi / k;
        ai = 2.0 * ri * std::sin(beta);
    }
    const double aOut = (side * side / 4.0) * n / std::tan(beta), aIn = (ai * ai / 4.0) * n / std::tan(beta);
    o[0] = aOut - aIn;
    // A regular polygon has the same inertia about every axis through its centre, so both slots
    // share it. A square of side 2 has R^2 = 2 and area 4, which gives (12 - 4) * 4 / 24 = 1.333.
    o[1] = o[2] = ((6.0 * R * R - side * side) * aOut - (6.0 * ri * ri - ai * ai) * aIn) / 24.0;
    o[3] = o[4] = Sec_RoundFactor(Sec_Sq(hi / height));
    // A solid section uses the area-to-the-fourth approximation, a hollow one the closed thin-wall
    // formula at the mean distance from centre to flats. Thickness zero has to take the first
    // form, since the second would vanish.
    o[5] = d[3] == 0.0 ? std::pow(o[0], 4) / (80.0 * o[1]) : n * Sec_Sq(std::cos(beta) * (R + ri) / 2.0) * side * d[3];
    const double de = 2.0 * R * std::cos(beta) + (2.0 * R - 2.0 * R * std::cos(beta)) / 3.0;
    const double di = 2.0 * ri * std::cos(beta) + (2.0 * ri - 2.0 * ri * std::cos(beta)) / 3.0;
    o[10] = o[11] = (de * de * de - di * di * di) / 6.0;
    o[12] = (de * de * de - di * di * di) * 0.2618;
    o[15] = n * side;
    return true;
}

}  // namespace

// Largest circle that touches the fillet and the two outer faces at an L-shaped corner. With r = 0
// and both walls of thickness t it is 1.17 t, and it grows with the fillet. Section_ChannelTorsion
// repeats the same expression with its own adjusted flange thickness.
double Section_FilletCircleDiameter(double r, double t1, double t2)
{
    return 2.0 * ((3.0 * r + t1 + t2) - std::sqrt(2.0 * (2.0 * r + t1) * (2.0 * r + t2)));
}

// m is the flange-to-web area ratio and n a width-to-depth ratio. Kind 3 does not use n, so its
// callers pass 0. As m goes to 0 the three kinds all fall to 15.3 / 13 = 1.177, a handy check
// after an edit. An unknown kind gives 0.
double Section_ShearFormFactor(int32_t kind, double m, double n)
{
    const double m2 = m * m, m3 = m2 * m, n2 = n * n;
    switch (kind) {
    case 1:
        return (6.0 * (2.0 + 12.0 * m + 25.0 * m2 + 15.0 * m3) + 0.3 * (11.0 + 66.0 * m + 135.0 * m2 + 90.0 * m3) +
                1.5 * m * n2 * (8.0 + 9.0 * m) + 30.0 * m * n2 * (1.0 + m)) /
               (13.0 * Sec_Sq(1.0 + 3.0 * m));
    case 2:
        return (12.0 * (1.0 + 8.0 * m + 23.0 * m2 + 16.0 * m3) + 0.3 * (11.0 + 88.0 * m + 248.0 * m2 + 216.0 * m3) +
                13.0 * m * n2 * (4.0 + 5.0 * m + m2) + 30.0 * m * n2 * (1.0 + m)) /
               (13.0 * Sec_Sq(1.0 + 4.0 * m));
    case 3:
        return ((12.0 + 72.0 * m + 150.0 * m2 + 90.0 * m3) + 0.3 * (11.0 + 66.0 * m + 135.0 * m2 + 90.0 * m3) +
                10.0 * m2 * (3.3 * m + 3.0 * m2)) /
               (13.0 * Sec_Sq(1.0 + 3.0 * m));
    default: return 0.0;
    }
}

double Section_ChannelTorsion(double h, double b, double tw, double tf, double r, double slope)
{
    const double t = Sec_Slope(slope).t;
    // t1 is the flange thickness at the tip and t2 at the web. m and q are relative to t2, so that
    // has to be nonzero.
    const double s = (b - tw) * t, t1 = tf - s / 2.0, t2 = tf + s / 2.0;
    const double m = tw / t2, q = r / t2;
    const double a0 = -0.0908 + 0.2621 * m + 0.1231 * q - 0.0752 * m * q - 0.0945 * m * m;
    const double a1 = -0.1325 + 0.3015 * m + 0.14 * q - 0.107 * m * q - 0.0956 * m * m;
    // Blends the fit for flat flanges with the one for a slope of 9.4623 degrees in a straight
    // line, and goes on along that line for steeper slopes.
    const double alpha = a0 + (a1 - a0) * slope / 9.4623;
    const double v = 0.10504 + 0.1 * t + 0.0848 * t * t + 0.06746 * t * t * t + 0.05153 * std::pow(t, 4);
    const double tb = t2 - ((t + 1.0) - std::sqrt(1.0 + t)) * r;
    const double dd = 2.0 * ((3.0 * r + tw + tb) - std::sqrt(2.0 * (2.0 * r + tw) * (2.0 * r + tb)));
    // Two corners, the web between the flanges, the two tapered flanges, less the losses at tips
    // and corners. At zero slope the loss terms come to about 0.42 tf^4, matching
    // Section_ZTorsion.
    return 2.0 * alpha * std::pow(dd, 4) + tw * tw * tw * (h - 2.0 * t2) / 3.0 + 2.0 * tw * t2 * t2 * t2 / 3.0 +
           ((b - tw) / 6.0) * (t1 + t2) * (t1 * t1 + t2 * t2) - 2.0 * v * std::pow(t1, 4) - 0.21 * std::pow(t2, 4);
}

double Section_ZTorsion(double h, double b, double tw, double tf, double r)
{
    const double m = tw / tf, q = r / tf;
    const double alpha = -0.0908 + 0.2621 * m + 0.1231 * q - 0.0752 * m * q - 0.0945 * m * m;
    const double dd = Section_FilletCircleDiameter(r, tw, tf);
    // b is the width from tip to tip, so the two flanges with their share of the web are b + tw
    // long together. The web is counted between the flanges, which keeps the corners from being
    // added twice.
    return 2.0 * alpha * std::pow(dd, 4) + tw * tw * tw * (h - 2.0 * tf) / 3.0 + tf * tf * tf * (b + tw) / 3.0 -
           0.42 * std::pow(tf, 4);
}

double Section_IBeamTorsion(double h, double b1, double b2, double tw, double t1, double t2, double r, double slope)
{
    const bool equal = b1 == b2 && t1 == t2;
    // Flat flanges need their own branch because the sloped one divides by the tangent of the
    // slope. The equal-flange return is the general sum with like terms gathered.
    if (slope == 0.0) {
        auto alpha = [&](double t) {
            const double m = tw / t, q = r / t;
            return -0.042 + 0.2204 * m + 0.1355 * q - 0.0865 * m * q - 0.0724 * m * m;
        };
        auto dd = [&](double t) { return (Sec_Sq(t + r) + tw * (r + tw / 4.0)) / (t + 2.0 * r); };
        if (equal)
            return 2.0 * alpha(t1) * std::pow(dd(t1), 4) + (h - t1 - t2) * tw * tw * tw / 3.0 +
                   0.6666666666666666 * b1 * t1 * t1 * t1 - 0.42 * std::pow(t1, 4);
        return alpha(t1) * std::pow(dd(t1), 4) + alpha(t2) * std::pow(dd(t2), 4) + tw * tw * tw * (h - t1 - t2) / 3.0 +
               b2 * t2 * t2 * t2 / 3.0 + b1 * t1 * t1 * t1 / 3.0 - 0.21 * std::pow(t1, 4) - 0.21 * std::pow(t2, 4);
    }
    const double T = Sec_Slope(slope).t;
    // One flange with half of the web, so that two calls make up the whole section. It divides by
    // r as well as by T, which is why Sec_IShape passes a small radius for a sharp corner.
    auto flange = [&](double b, double t) {
        const double s = (b - tw) * T / 2.0, ta = t - s / 2.0, tb = t + s / 2.0;
        const double m = tw / tb, q = r / tb;
        const double a0 = -0.042 + 0.2204 * m + 0.1355 * q - 0.0865 * m * q - 0.0724 * m * m;
        const double a1 = -0.0836 + 0.2536 * m + 0.1268 * q - 0.0806 * m * q - 0.0858 * m * m;
        const double alpha = a0 + (a1 - a0) * slope / 9.4623;
        const double g = (std::sqrt(1.0 / (T * T) + 1.0) - 1.0 - tw / (2.0 * r)) * r * T;
        const double te = b * T / 2.0 + ta;
        const double dd = (Sec_Sq(g + te) + tw * (r + tw / 4.0)) / (g + r + te);
        const double v = 0.10504 + 0.1 * T + 0.0848 * T * T + 0.06746 * T * T * T + 0.05153 * std::pow(T, 4);
        return alpha * std::pow(dd, 4) + tw * tw * tw * (h - 2.0 * tb) / 6.0 + tb * tb * tb * tw / 3.0 +
               (tb * tb + ta * ta) * (ta + tb) * (b - tw) / 12.0 - 2.0 * v * std::pow(ta, 4);
    };
    return equal ? 2.0 * flange(b1, t1) : flange(b1, t1) + flange(b2, t2);
}

bool Section_ComputeShape(int32_t type, const double d[SECTION_SHAPE_DIMENSIONS], double out[SECTION_SHAPE_OUTPUTS])
{
    // Clearing comes first because the shape functions fill just some of the slots. It also means
    // that out must not overlap d, or the dimensions would be erased before they are read.
    std::fill(out, out + SECTION_SHAPE_OUTPUTS, 0.0);
    bool ok = true;
    switch (type) {
    case 1: Sec_Rectangle(d, out); break;
    case 2: Sec_Box(d, out); break;
    case 3:
    case 4:
    case 5: Sec_Round(type, d, out); break;
    case 6: Sec_RoundedTube(d, out); break;
    case 7: Sec_Channel(d, out); break;
    case 8: Sec_Angle(d, out); break;
    case 9: Sec_Zee(d, out); break;
    case 10: Sec_Hat(d, out); break;
    case 11: Sec_Tee(d, out); break;
    case 12: Sec_IShape(d, out); break;
    case 13: ok = Sec_Polygon(d, out); break;
    default: ok = false; break;
    }
    out[7] = 0.0;
    // Zero or impossible dimensions tend to surface as infinities or NaN from a division or a
    // root. One such value fails the whole shape, and the outputs are cleared again so that no
    // half-filled set is left behind.
    for (int32_t i = 0; i < SECTION_SHAPE_OUTPUTS && ok; ++i) ok = std::isfinite(out[i]);
    if (!ok) std::fill(out, out + SECTION_SHAPE_OUTPUTS, 0.0);
    return ok;
}

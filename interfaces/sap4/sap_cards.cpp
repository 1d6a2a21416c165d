// The SAP4 card layout table and the node order of type 8 solids.
#include "interfaces/sap4/sap_cards.h"

// Holds the fixed-column layout of SAP4 input cards as data, and maps solid nodes between SAP4
// order and the model's slots. A row joins a card id to its printf format, the widths that format
// prints and the order of its fields, so a change to a format needs the same change in the other
// two texts. Real values go through "%10s" as text formatted beforehand, which leaves the number's
// precision to the caller. Runs of blanks inside a format are columns the card leaves empty, and a
// format with an inner line break prints two cards at once.
const SapCard SAP_CARDS[SAP_CARD_COUNT] = {
    {SAP_CARD_CONTROL, "%5ld%5ld%5ld%5ld%5i%5i%5i%5i%5i", "5 5 5 5 5 5 5 5 5",
     "nodes, groups, load cases, frequencies, analysis code, data check, 0, 0, 1"},
    {SAP_CARD_NODE, "%5ld%5s%5s%5s%5s%5s%5s%10s%10s%10s     %10s\n", "5 5 5 5 5 5 5 10 10 10 5 10",
     "node, codes TX TY TZ RX RY RZ (1 fixed, blank free), X, Y, Z, blanks, temperature"},
    {SAP_CARD_TRUSS_CONTROL, "%5i%5ld%5ld\n", "5 5 5", "1, elements, materials"},
    {SAP_CARD_TRUSS_MATERIAL, "%5ld%10s%10s%10s%10s%10s\n", "5 10 10 10 10 10",
     "material, E, alpha, mass density, area, weight density"},
    {SAP_CARD_TRUSS_ELEMENT, "%5ld%5ld%5ld%5ld%10s%5i\n", "5 5 5 5 10 5",
     "element, node I, node J, material, reference temperature, 0"},
    {SAP_CARD_BEAM_CONTROL, "%5i%5ld%5ld%5ld%5ld\n", "5 5 5 5 5",
     "2, elements, sections, fixed-end force sets, materials"},
    {SAP_CARD_BEAM_MATERIAL, "%5ld%10s%10s%10s%10s\n", "5 10 10 10 10",
     "material, E, nu, mass density, weight density"},
    {SAP_CARD_BEAM_SECTION, "%5ld%10s%10s%10s%10s%10s%10s\n", "5 10 10 10 10 10 10",
     "section, area, shear area Y, shear area Z, J, I2, I1"},
    {SAP_CARD_BEAM_FIXED_END, "%5ld%10s%10s%10s%10s%10s%10s\n     %10s%10s%10s%10s%10s%10s\n",
     "5 10 10 10 10 10 10 / 5 10 10 10 10 10 10", "set, end I F1 F2 F3 M1 M2 M3, blanks, end J F1 F2 F3 M1 M2 M3"},
    {SAP_CARD_BEAM_ELEMENT, "%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%i%i%i%i%i%i%i%i%i%i%i%i%8i\n",
     "5 5 5 5 5 5 5 5 5 5 1x12 8",
     "element, I, J, K, material, section, fixed-end sets A B C D, releases end I then J, 0"},
    {SAP_CARD_MEMBRANE_CONTROL, "%5i%5ld%5ld%5i%5i\n", "5 5 5 5 5", "3, elements, material sets, 1, 0"},
    {SAP_CARD_PLANE_CONTROL, "%5i%5ld%5ld%5i%5i%5i\n", "5 5 5 5 5 5",
     "4, elements, material sets, 1, kind (1 plane strain, 0 axisymmetric), 0"},
    {SAP_CARD_BRICK_CONTROL, "%5i%5ld%5ld%5ld\n", "5 5 5 5", "5, elements, materials, pressure entries"},
    {SAP_CARD_PLATE_CONTROL, "%5i%5ld%5ld\n", "5 5 5", "6, elements, materials"},
    {SAP_CARD_PLATE_MATERIAL, "%10ld                    %10s%10s%10s%10s\n", "10 20 10 10 10 10",
     "material, blanks, mass density, alpha11, alpha22, alpha12"},
    {SAP_CARD_PLATE_STIFFNESS, "%10s%10s%10s%10s%10s%10s\n", "10 10 10 10 10 10", "G11, G12, G13, G22, G23, G33"},
    {SAP_CARD_PLATE_ELEMENT, "%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%10s%10s%10s%10s\n", "5 5 5 5 5 5 5 5 10 10 10 10",
     "element, I, J, K, L (0 triangle), 0, material, 0, thickness, pressure, temperature change, 0"},
    {SAP_CARD_BOUNDARY_CONTROL, "%5i%5ld\n", "5 5", "7, elements"},
    {SAP_CARD_SOLID_CONTROL, "%5i%5ld%5ld%5ld%5ld%5ld%5i%5i%5i%5i\n", "5 5 5 5 5 5 5 5 5 5",
     "8, elements, materials, 1, 0, pressure entries, largest node count, stress output code, 3, 3"},
    {SAP_CARD_SOLID_MATERIAL, "%5ld%5i%10s%10s%-36s\n", "5 5 10 10 36",
     "material, temperature points (1), weight density, mass density, title"},
    {SAP_CARD_SOLID_ELASTIC, "%10s%10s%10s%10s%10s%10s%10s\n", "10 10 10 10 10 10 10",
     "temperature, E1, E2, E3, nu12, nu13, nu23"},
    {SAP_CARD_SOLID_SHEAR, "%10s%10s%10s%10s%10s%10s\n", "10 10 10 10 10 10", "G12, G13, G23, alpha1, alpha2, alpha3"},
    {SAP_CARD_SOLID_OUTPUT_1, "%5i%5i%5i%5i%5i%5i%5i%5i%5i\n", "5 x9", "21 5 6 7 8 1 2 3 4"},
    {SAP_CARD_SOLID_OUTPUT_2, "%5i%5i%5i%5i%5i%5i%5i\n", "5 x7", "21 5 6 15 1 2 11"},
    {SAP_CARD_SOLID_OUTPUT_3, "%5i%5i%5i%5i%5i\n", "5 x5", "21 5 6 15 26"},
    {SAP_CARD_SOLID_ELEMENT, "%5ld%5i%5i%5ld%5ld%5i%10s%5i%5i%5i%5i%2ld%2ld%2ld%2ld\n",
     "5 5 5 5 5 5 10 5 5 5 5 2 2 2 2",
     "element, nodes, nodes, material, 0, stress output code, reference temperature, 0 0 0 0, pressures A B C D"},
    {SAP_CARD_SOLID_NODES_8, "%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld\n", "5 x8", "nodes 1 to 8"},
    {SAP_CARD_SOLID_NODES_16, "%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld%5ld\n", "5 x16",
     "nodes 1 to 16"},
    {SAP_CARD_SOLID_NODES_LAST, "%5ld%5ld%5ld%5ld\n", "5 x4", "nodes 17 to 20"},
    {SAP_CARD_PIPE_CONTROL, "%5i%5ld%5ld%5ld%5ld\n", "5 5 5 5 5", "12, elements, materials, 1, sections"},
    {SAP_CARD_FACTORS_4, "%10s%10s%10s%10s\n", "10 10 10 10", "factors of letters A, B, C, D"},
    {SAP_CARD_FACTORS_5, "%10s%10s%10s%10s%10s\n", "10 10 10 10 10",
     "per letter: temperature, pressure, X, Y, Z acceleration"},
    {SAP_CARD_NODAL_LOAD, "%5ld%5ld%10s%10s%10s%10s%10s%10s\n", "5 5 10 10 10 10 10 10",
     "node, load case (0 masses), FX, FY, FZ, MX, MY, MZ"},
    {SAP_CARD_END, "%5i\n", "5", "0: end of the concentrated loads"},
    {SAP_CARD_MULTIPLIERS, "%10s%10s%10s%10s\n", "10 10 10 10", "multipliers of element load cases A, B, C, D"},
    {SAP_CARD_EIGEN, "%5i%5i%5ld%10s%10s%5i\n", "5 5 5 10 10 5",
     "0, 1 skips the Sturm check, iterations, tolerance, cut-off frequency, 0"},
};

const char* Sap_CardFormat(SapCardId id) { return SAP_CARDS[id].format; }

// The lookup serves both directions: a writer asks which model slot to print as SAP4 node k + 1,
// and the deck reader asks which slot the node read at position k belongs in. Both sides must
// therefore use the same shape numbers, which in the reader come from SapCollapsedShape.
int32_t Sap_SolidNodeSlot(int32_t shape, int32_t k)
{
    // Rows are shapes and columns are SAP4 positions. SAP4 nodes 1 to 4 lie on the model's slots 4
    // to 7 and nodes 5 to 8 on slots 0 to 3, so the two ends are exchanged. A wedge repeats slots
    // 6 and 2 where its fourth corners fall on the third, and a tetrahedron puts its first four
    // corners on slot 4. The mid-side node of an edge that has shrunk to a point has no slot: for
    // a wedge, k = 10 gives -1.
    static const int8_t SLOTS[3][20] = {
        {4, 5, 6, 7, 0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15},
        {4, 5, 6, 6, 0, 1, 2, 2, 16, 17, -1, 18, 8, 9, -1, 10, 12, 13, 14, 14},
        {4, 4, 4, 4, 0, 1, 2, 2, -1, -1, -1, -1, 8, 9, -1, 10, 12, 13, 14, 14},
    };
    // A shape or position outside the table gives the same -1 as a node the shape lacks, so
    // callers need one test before they index a node array with the result.
    if (shape < 0 || shape > 2 || k < 0 || k >= 20) return -1;
    return SLOTS[shape][k];
}

// Plate and solid stresses written as a listing and as an OUTPUT2 file from the same numbers: the
// two reads make the same vectors with the same values to 6 significant digits, including the
// ones the set's finishing derives from the stored components. Titles are not compared: the two
// readers' catalogues spell some of them differently ("VonMises" and "Von Mises").
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/records/element_record.h"
#include "core/settings.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_f06.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

constexpr double OP2_LISTING_ELEMENTS_PI = 3.14159265358979323846;

// A plane stress state at one fibre and the values both files print for it.
struct PlaneStress {
    // The order matters: MakePlane fills the struct by position, and both the file words and the
    // printed columns follow the same sequence.
    float fibre, sx, sy, txy;
    float angle, major, minor, vonMises;
};

// Gets the principal values from Mohr's circle with centre c and radius r. For sx 8, sy 2 and txy
// 4, c is 5, h is 3 and r is 5, which gives major 10, minor 0, an angle of about 26.57 degrees and
// von Mises 10. The work is done in double and narrowed once at the end, so both files start from
// the same floats.
PlaneStress MakePlane(float fibre, float sx, float sy, float txy)
{
    const double c = 0.5 * ((double)sx + sy), h = 0.5 * ((double)sx - sy);
    const double r = std::sqrt(h * h + (double)txy * txy);
    const double major = c + r, minor = c - r;
    // With atan2 the angle belongs to the major axis even when sx is below sy, and equal normals
    // cause no division by zero.
    const double angle = 0.5 * std::atan2(2.0 * txy, (double)sx - sy) * 180.0 / OP2_LISTING_ELEMENTS_PI;
    const double vm = std::sqrt(major * major - major * minor + minor * minor);
    return {fibre, sx, sy, txy, (float)angle, (float)major, (float)minor, (float)vm};
}

// The stress state of element e at place p (0 the centre, 1.. the corners) and fibre f (0 bottom).
PlaneStress PlateState(int32_t e, int32_t p, int32_t f)
{
    // The base differs for each element and place, since elements are 10 apart and the corners add
    // at most 6. Element 21 at its centre has base 210: the bottom fibre gets sx 210, sy -103.25
    // and txy 65.625, the top one sx 213.25 and txy 63.625 with sy unchanged.
    const float base = 10.0f * (float)e + 1.5f * (float)p;
    return MakePlane(f == 0 ? -0.05f : 0.05f, base + 3.25f * (float)f, -0.5f * base + 1.75f,
                     0.3125f * base - 2.0f * (float)f);
}

// Appends eight words in the column order of PlateValues; a change to one needs the same change in
// the other, or the two files no longer describe the same stresses.
void PlateWords(const PlaneStress& s, std::vector<uint32_t>* d)
{
    for (float v : {s.fibre, s.sx, s.sy, s.txy, s.angle, s.major, s.minor, s.vonMises}) d->push_back(Op2Writer::F(v));
}

std::string PlateValues(const PlaneStress& s)
{
    // Eight columns of a blank and 14 characters plus the line end take 121 characters, well
    // inside the buffer. The format prints seven significant digits, one more than Agree asks for.
    char row[200];
    std::snprintf(row, sizeof row, " %14.6E %14.6E %14.6E %14.6E %14.6E %14.6E %14.6E %14.6E\n", s.fibre, s.sx, s.sy,
                  s.txy, s.angle, s.major, s.minor, s.vonMises);
    return row;
}

// A principal solid state (no shear) at a place of an element, and its printed values.
struct SolidStress {
    float sx, sy, sz, mean, vonMises;
};

// Derives sy and sz from sx so that the three normals differ. Element 41 at its centre has sx
// 4101.25, sy -2047.625 and sz 1014.3125. The mean is a pressure, the negative of the average
// normal stress, here about -1022.65.
SolidStress SolidState(int32_t e, int32_t p)
{
    const double sx = 100.0 * e + 7.0 * p + 1.25, sy = -0.5 * sx + 3.0, sz = 0.25 * sx - 11.0;
    const double vm = std::sqrt(0.5 * ((sx - sy) * (sx - sy) + (sy - sz) * (sy - sz) + (sz - sx) * (sz - sx)));
    return {(float)sx, (float)sy, (float)sz, (float)(-(sx + sy + sz) / 3.0), (float)vm};
}

// One group of a solid entry: the grid, then the X, Y and Z rows of normal, shear, principal and
// direction cosines, with the mean pressure and von Mises after the X row's cosines.
void SolidWords(int32_t grid, const SolidStress& s, std::vector<uint32_t>* d)
{
    // A group takes 21 words: the grid, three rows of six, and the two extra values after the
    // first row.
    d->push_back((uint32_t)grid);
    // Without shear the normal stresses are themselves the principal ones, so each row repeats its
    // normal in the principal column and the cosines form an identity matrix.
    const float rows[3][6] = {{s.sx, 0, s.sx, 1, 0, 0}, {s.sy, 0, s.sy, 0, 1, 0}, {s.sz, 0, s.sz, 0, 0, 1}};
    for (int32_t r = 0; r < 3; r++) {
        for (float v : rows[r]) d->push_back(Op2Writer::F(v));
        if (r == 0) {
            d->push_back(Op2Writer::F(s.mean));
            d->push_back(Op2Writer::F(s.vonMises));
        }
    }
}

// Prints the state that SolidWords encodes, with the same zero shears and identity cosines; the
// mean pressure and von Mises stand on the X line alone.
std::string SolidRows(const char* place, const SolidStress& s)
{
    char text[600];
    std::snprintf(text, sizeof text,
                  "0       %8s  X %14.6E  XY %14.6E   A %14.6E  LX 1.00 0.00 0.00 %14.6E %14.6E\n"
                  "                          Y %14.6E  YZ %14.6E   B %14.6E  LY 0.00 1.00 0.00\n"
                  "                          Z %14.6E  ZX %14.6E   C %14.6E  LZ 0.00 0.00 1.00\n",
                  place, s.sx, 0.0, s.sx, s.mean, s.vonMises, s.sy, 0.0, s.sy, s.sz, 0.0, s.sz);
    return text;
}

// The relative part allows 0.001 at a value of 200; the small absolute part lets results that
// should be zero differ by rounding. A NaN on either side makes the comparison false, so a value
// found in one set only is reported as a disagreement.
bool Agree(double a, double b) { return std::fabs(a - b) <= 5e-6 * std::fmax(std::fabs(a), std::fabs(b)) + 1e-6; }

const char* const OP2_LISTING_ELEMENTS_PAGE =
    "1    ELEMENT PAIR RUN                      DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
    "     ELEMENT PAIR RUN\n"
    "0                                                                                                            SUBCASE 1\n"
    " \n";

}  // namespace

TEST_F(Op2ReadTest, ListingAndOutput2ElementStressesOfTheSameNumbersAgree)
{
    const std::vector<int32_t> quads = {21, 23}, trias = {31, 32}, tetras = {41};
    // The elements exist in the model: the set's finishing derives values for model elements only.
    // Corner results go to the element's node slots; a tetrahedron's corners sit in slots 1, 2, 3, 5.
    for (int32_t n = 1; n <= 4; n++) {
        PutNode(100 + n, n, 0, 0);
        PutNode(200 + n, n, 1, 0);
    }
    // Numbers the nodes upwards in the order of the slots given and leaves the other slots zero. A
    // failed ASSERT here returns from the lambda only, not from the test.
    auto putElement = [](int32_t id, std::initializer_list<int32_t> slots, int32_t firstNode) {
        ElementRecord e{};
        int32_t node = firstNode;
        for (int32_t slot : slots) e.node[slot] = node++;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    };
    for (int32_t e : quads) putElement(e, {0, 1, 2, 3}, 101);
    for (int32_t e : trias) putElement(e, {0, 1, 2}, 101);
    for (int32_t e : tetras) putElement(e, {0, 1, 2, 4}, 201);

    std::string listing = OP2_LISTING_ELEMENTS_PAGE;
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1X");

    // Quadrilaterals with corner output.
    listing += "                 S T R E S S E S   I N   Q U A D R I L A T E R A L   E L E M E N T S   ( Q U A D 4 )"
               "        OPTION = BILIN\n"
               "  ELEMENT              FIBER            STRESSES IN ELEMENT COORD SYSTEM             PRINCIPAL STRESSES"
               " (ZERO SHEAR)\n"
               "    ID      GRID-ID   DISTANCE        NORMAL-X       NORMAL-Y      SHEAR-XY      ANGLE         MAJOR"
               "         MINOR       VON MISES\n";
    std::vector<uint32_t> quadData;
    for (int32_t e : quads) {
        quadData.push_back((uint32_t)(e * 10 + 1));
        quadData.push_back(Op2Writer::Text("CEN/"));
        // Place 0 is the centre and 1 to 4 are the corners at grids 101 to 104. Each place adds a
        // bottom and a top line to the listing and the same two states to the data, so the files
        // stay in step.
        for (int32_t p = 0; p <= 4; p++) {
            char lead[64];
            // Only the centre line names the element; the corner lines carry just their grid and
            // belong to the element above.
            if (p == 0) std::snprintf(lead, sizeof lead, "0  %6d    CEN/4 ", e);
            else std::snprintf(lead, sizeof lead, "          %6d  ", 100 + p);
            listing += lead + PlateValues(PlateState(e, p, 0));
            listing += "                 " + PlateValues(PlateState(e, p, 1));
            quadData.push_back((uint32_t)(p == 0 ? 0 : 100 + p));
            PlateWords(PlateState(e, p, 0), &quadData);
            PlateWords(PlateState(e, p, 1), &quadData);
        }
    }
    // The width must match the words pushed per element: 2 leading words and five places of 1 grid
    // and 16 values make 87.
    std::vector<uint32_t> ident = Op2Writer::Ident(1, 5, 1, 0, 0, 0, 1, 87);
    ident[2] = 144;
    ident[10] = 1;  // fibre distances, von Mises
    w.Pair(ident, quadData);

    // Triangles, centroid only.
    listing += " \n                     S T R E S S E S   I N   T R I A N G U L A R   E L E M E N T S   ( T R I A 3 )\n"
               "  ELEMENT      FIBER               STRESSES IN ELEMENT COORD SYSTEM             PRINCIPAL STRESSES"
               " (ZERO SHEAR)\n"
               "    ID.       DISTANCE           NORMAL-X       NORMAL-Y      SHEAR-XY       ANGLE         MAJOR"
               "           MINOR        VON MISES\n";
    std::vector<uint32_t> triaData;
    // Only place 0 is written, so an entry is the element word and two fibres of eight values, the
    // 17 words given to Ident below.
    for (int32_t e : trias) {
        char lead[64];
        std::snprintf(lead, sizeof lead, "0  %6d ", e);
        listing += lead + PlateValues(PlateState(e, 0, 0));
        listing += "           " + PlateValues(PlateState(e, 0, 1));
        triaData.push_back((uint32_t)(e * 10 + 1));
        PlateWords(PlateState(e, 0, 0), &triaData);
        PlateWords(PlateState(e, 0, 1), &triaData);
    }
    // Ident builds a fresh record, so the element type and the stress flag set for the
    // quadrilaterals have to be set again.
    ident = Op2Writer::Ident(1, 5, 1, 0, 0, 0, 1, 17);
    ident[2] = 74;
    ident[10] = 1;
    w.Pair(ident, triaData);

    // Tetrahedra with corners.
    listing +=
        " \n                   S T R E S S E S   I N   T E T R A H E D R O N   S O L I D   E L E M E N T S"
        "   ( C T E T R A )\n"
        "               CORNER        ------CENTER AND CORNER POINT STRESSES---------       DIR.  COSINES       MEAN\n"
        "  ELEMENT-ID    GRID-ID       NORMAL              SHEAR             PRINCIPAL       -A-  -B-  -C-     "
        "PRESSURE       VON MISES\n";
    std::vector<uint32_t> tetraData;
    for (int32_t e : tetras) {
        char lead[64];
        std::snprintf(lead, sizeof lead, "0  %8d           0GRID CS  4 GP\n", e);
        listing += lead;
        // Four leading words come before five groups of 21, which makes the 109 words named in the
        // IDENT record. The grid count of 4 leaves out the centre group.
        tetraData.push_back((uint32_t)(e * 10 + 1));
        tetraData.push_back(0);
        tetraData.push_back(Op2Writer::Text("GRID"));
        tetraData.push_back(4);
        for (int32_t p = 0; p <= 4; p++) {
            const int32_t grid = p == 0 ? 0 : 200 + p;
            // The temporary string behind c_str() lives until the end of this full statement, so
            // the pointer is still valid inside SolidRows.
            listing += SolidRows(p == 0 ? "CENTER" : std::to_string(grid).c_str(), SolidState(e, p));
            SolidWords(grid, SolidState(e, p), &tetraData);
        }
    }
    ident = Op2Writer::Ident(1, 5, 1, 0, 0, 0, 1, 109);
    ident[2] = 39;
    w.Pair(ident, tetraData);
    w.EndBlock();
    listing += "                        * * * *  END OF JOB  * * * *\n";

    const std::string f06 = dir + "/elements.f06";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // listing before the reader opens it.
    std::ofstream(f06, std::ios::binary) << listing;
    // Turns direction cosines on for both reads and puts the setting back on every exit, including
    // the early return of a failed ASSERT. The member initializer saves the old value before the
    // constructor body changes it.
    struct CosinesOn {
        bool saved = Core_Settings().ReadDirCos;
        CosinesOn() { Core_Settings().ReadDirCos = true; }
        ~CosinesOn() { Core_Settings().ReadDirCos = saved; }
    } cosinesOn;
    // Each read must add exactly one set, so the listing's set is first + 1 and the OUTPUT2 one
    // first + 2.
    const int32_t first = SetCount();
    uint8_t unattended = 1;
    // The answers have to be in place before the read, which runs unattended; without corner
    // results in the listing, the two sets of vectors could not match.
    Nas_F06PresetAnswer(15054, 1);  // solid corners
    Nas_F06PresetAnswer(15060, 1);  // plate corners
    Nas_ReadF06(&unattended, 0, f06.c_str());
    Nas_F06Reset();
    Txt_ResetReader();
    ASSERT_EQ(SetCount() - first, 1);
    Read(w, 0, "elements.op2");
    ASSERT_EQ(SetCount() - first, 2);
    const int32_t fromListing = first + 1, fromOp2 = first + 2;

    std::set<int32_t> listingVectors, op2Vectors;
    // Steps through the existing vectors by asking for the first one at or after the last found
    // plus 1; zero or ID_NONE_UP ends the walk.
    for (int32_t v = Out_FirstVectorFrom(fromListing, 1); v > 0 && v != ID_NONE_UP;
         v = Out_FirstVectorFrom(fromListing, v + 1))
        listingVectors.insert(v);
    for (int32_t v = Out_FirstVectorFrom(fromOp2, 1); v > 0 && v != ID_NONE_UP; v = Out_FirstVectorFrom(fromOp2, v + 1))
        op2Vectors.insert(v);
    // The difference is checked in both directions, so a vector made by just one reader is named
    // along with its source.
    for (int32_t v : listingVectors)
        EXPECT_TRUE(op2Vectors.count(v)) << "vector " << v << " " << VectorTitle(fromListing, v)
                                         << " only from the listing";
    for (int32_t v : op2Vectors)
        EXPECT_TRUE(listingVectors.count(v))
            << "vector " << v << " " << VectorTitle(fromOp2, v) << " only from OUTPUT2";
    // Plate centre and corner stresses, solid centre and corner stresses all take part.
    for (int32_t v : {7420, 150007, 60031, 70010}) EXPECT_TRUE(listingVectors.count(v)) << v;

    std::vector<int32_t> elements = quads;
    elements.insert(elements.end(), trias.begin(), trias.end());
    elements.insert(elements.end(), tetras.begin(), tetras.end());
    int32_t compared = 0;
    for (int32_t v : listingVectors) {
        // Already reported above as missing, so it is not compared again.
        if (!op2Vectors.count(v)) continue;
        for (int32_t e : elements) {
            const float a = Value(fromListing, v, e), b = Value(fromOp2, v, e);
            // Most vectors cover only some of the elements, and a value absent from both sets is
            // agreement. A value absent from one set is counted and then fails in Agree.
            if (std::isnan(a) && std::isnan(b)) continue;
            ++compared;
            EXPECT_TRUE(Agree(a, b)) << "vector " << v << " " << VectorTitle(fromListing, v) << " element " << e << ": "
                                     << a << " " << b;
        }
    }
    // Guards against a pass in which hardly anything was compared, for example when nearly every
    // look-up gave NaN.
    EXPECT_GT(compared, 100);
}

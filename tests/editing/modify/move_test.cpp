// Moving entities in place: moves along a vector and radially, rotations against an independent
// axis-angle formula, alignment (opposite vectors included), scaling in a cylindrical system, and
// coordinate systems that carry the systems, points and nodes defined in them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/mod_pairs.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

// The numbers run without a gap because the cleanup loops go from MOVE_LIST to S2; a new list must
// lie within that range or be deleted by its own test.
constexpr int32_t MOVE_LIST = 11, SYSTEMS = 12, POINTS = 13, MOVE_NODES = 14, S1 = 15, S2 = 16;

// Replaces the list instead of adding to it, so a test can reuse one set number for several
// selections.
void MoveListOf(int32_t set, const std::vector<int32_t>& ids)
{
    Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t id : ids) IdList_Add(DBT_ID_BITS, set, id);
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed read
// the caller gets the zeros of the empty record.
std::vector<double> MoveNodeAt(int32_t id)
{
    NodeRecord n{};
    EXPECT_TRUE(Db_Read(id, &n)) << id;
    return {n.x, n.y, n.z};
}

CsysRecord CsysOf(int32_t id)
{
    CsysRecord c{};
    EXPECT_TRUE(Db_Read(id, &c)) << id;
    return c;
}

// Rodrigues' formula: v turned by angle degrees about the unit axis k through the origin.
std::vector<double> Rotated(std::vector<double> v, std::vector<double> k, double angle)
{
    // The axis may have any length except zero, since it is divided by its length here.
    const double n = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
    for (double& c : k) c /= n;
    const double t = angle * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double dot = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    std::vector<double> out(3);
    // The three terms are v cos, (k x v) sin and k (k.v)(1 - cos). For v = (2, 0, 0) turned 90
    // degrees about Z only the cross product is left, which gives (0, 2, 0).
    for (int i = 0; i < 3; ++i) out[i] = v[i] * c + cross[i] * s + k[i] * dot * (1 - c);
    return out;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, const char* what)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << what << " [" << i << "]";
}

// SetUp makes only the folder. Each test calls Open with its own fixture text, and may do so
// several times, once per case in a loop.
class MoveInPlace : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        std::string tmpl = "/tmp/tarko_move_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Open(const std::string& fixture)
    {
        // A model from an earlier Open is dropped before its file is removed and built again under
        // the same name.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        const std::string mod = dir + "/model.mod";
        std::filesystem::remove(mod);
        ASSERT_EQ(BuildModelFromText(fixture, mod), "");
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 100));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
    }
    // Ends a test by checking that the edits left the model consistent. It empties the id lists
    // first, as they are sets in the same database, so a test that goes on afterwards must fill
    // its lists again.
    static void ExpectClean()
    {
        for (int32_t set = MOVE_LIST; set <= S2; ++set) Db_DeleteSet(DBT_ID_BITS, set);
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        // Reports each problem as a failure of its own, so the log shows the text and not just a
        // false result.
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
};

TEST_F(MoveInPlace, AlongAVectorAndRadially)
{
    Open("node 1 1 2 3\nnode 2 3 4 0\nnode 3 0 0 0\n");
    MoveListOf(MOVE_LIST, {1});
    Mod_MoveAlongVector(DBT_NODE, MOVE_LIST, 0, 0, 2, 5);  // the direction is normalised
    ExpectNear(MoveNodeAt(1), {1, 2, 8}, "unit direction times length");
    Mod_MoveAlongVector(DBT_NODE, MOVE_LIST, 0, 0, 0, 5);
    ExpectNear(MoveNodeAt(1), {1, 2, 8}, "a zero direction moves nothing");
    MoveListOf(MOVE_LIST, {2, 3});
    // Node 2 at (3, 4, 0) is 5 from the centre, so its unit direction is (0.6, 0.8, 0) and a move
    // of 5 adds (3, 4, 0). Node 3 has no direction to move in.
    Mod_MoveRadially(DBT_NODE, MOVE_LIST, 0, 0, 0, 5);
    ExpectNear(MoveNodeAt(2), {6, 8, 0}, "radially away from the centre");
    ExpectNear(MoveNodeAt(3), {0, 0, 0}, "a node at the centre stays");
    ExpectClean();
}

// Move To sets only the flagged components, read in the given system: two nodes set to one X keep
// their Y and Z; in a cylindrical system T alone turns a node about the axis, radius and Z kept.
TEST_F(MoveInPlace, MoveToSetsOnlyTheFlaggedComponents)
{
    Open("csys 5 cyl 0 0 0 0 0 0\nnode 1 1 2 3\nnode 2 4 5 6\nnode 3 2 0 7\n");
    MoveListOf(MOVE_LIST, {1, 2});
    const bool onlyX[3] = {true, false, false}, onlyT[3] = {false, true, false};
    // The unflagged entries are zeros that differ from most of the nodes' own values, so using one
    // by mistake would show: node 1 would end at (9, 0, 0) instead of (9, 2, 3).
    const double x9[3] = {9, 0, 0}, t90[3] = {0, 90, 0};
    Mod_SetCoords(DBT_NODE, MOVE_LIST, 0, onlyX, x9);
    ExpectNear(MoveNodeAt(1), {9, 2, 3}, "first node");
    ExpectNear(MoveNodeAt(2), {9, 5, 6}, "second node");
    MoveListOf(MOVE_LIST, {3});
    // In system 5 node 3 has radius 2, angle 0 and Z 7; with the angle set to 90 it lands at (0,
    // 2, 7).
    Mod_SetCoords(DBT_NODE, MOVE_LIST, 5, onlyT, t90);
    ExpectNear(MoveNodeAt(3), {0, 2, 7}, "turned to 90 degrees");
    ExpectClean();
}

TEST_F(MoveInPlace, RotationsAgreeWithTheAxisAngleFormula)
{
    struct Case {
        std::vector<double> axis;
        double angle, distance;
    };
    // The axes are mostly not of unit length, and the angles include a negative one and one beyond
    // 180 degrees. The last two cases also shift along the axis, once forwards and once backwards.
    const Case cases[] = {{{0, 0, 1}, 90, 0}, {{1, 1, 1}, 120, 0}, {{0, 2, 0}, -37.5, 3}, {{3, -1, 2}, 200, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Open("node 1 1 2 3\n");
        MoveListOf(MOVE_LIST, {1});
        const double base[3] = {1, 1, 0};
        Mod_RotateCoords(DBT_NODE, MOVE_LIST, base, c.axis.data(), c.angle, c.distance);
        // Rotated turns about the origin, so it gets the node relative to the base: (1, 2, 3) -
        // (1, 1, 0) = (0, 1, 3). In the first case this turns to (-1, 0, 3), and adding the base
        // back gives (0, 1, 3).
        std::vector<double> want = Rotated({0, 1, 3}, c.axis, c.angle);
        const double n = std::sqrt(c.axis[0] * c.axis[0] + c.axis[1] * c.axis[1] + c.axis[2] * c.axis[2]);
        // The distance is measured along the unit axis, hence the division by the axis length.
        for (int i = 0; i < 3; ++i) want[i] += base[i] + c.distance * c.axis[i] / n;
        ExpectNear(MoveNodeAt(1), want, "rotated node");
        ExpectClean();
    }
}

TEST_F(MoveInPlace, AlignCarriesTheFirstDirectionOntoTheSecond)
{
    // A right angle, a general pair, two opposite pairs and one pair that already agrees. In the
    // last three the cross product of the two vectors is zero and cannot serve as the axis.
    const std::vector<std::vector<double>> pairs[] = {{{1, 0, 0}, {0, 1, 0}},
                                                      {{1, 2, 3}, {-2, 0.5, 1}},
                                                      {{0, 0, 1}, {0, 0, -3}},
                                                      {{1, 1, 0}, {-1, -1, 0}},
                                                      {{2, 0, 0}, {5, 0, 0}}};
    for (const auto& p : pairs) {
        double axis[3], angle;
        Mod_AlignRotation(p[0].data(), p[1].data(), axis, &angle);
        // Even when no turn is needed the axis must have a length, because Rotated divides by it.
        ASSERT_GT(std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]), 0.0);
        const std::vector<double> turned = Rotated(p[0], {axis[0], axis[1], axis[2]}, angle);
        // Only directions have to agree, as a rotation keeps the length: (0, 0, 1) can reach the
        // direction of (0, 0, -3) but not its size. Both sides are therefore divided by their
        // lengths.
        const double a = std::sqrt(turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2]);
        const double b = std::sqrt(p[1][0] * p[1][0] + p[1][1] * p[1][1] + p[1][2] * p[1][2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i] / a, p[1][i] / b, 1e-12) << p[1][0] << " " << i;
    }
}

TEST_F(MoveInPlace, ScaleInACylindricalSystemScalesRadiusAndAngle)
{
    const double r = 2, t = 30 * M_PI / 180;
    Open("csys 5 cyl 0 0 0 0 0 0\nnode 1 " + std::to_string(r * std::cos(t)) + " " + std::to_string(r * std::sin(t)) +
         " 4\n");
    // std::to_string keeps six decimals, too coarse for the 1e-9 tolerance, so the exact
    // coordinates are written over those from the fixture text.
    NodeRecord n{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &n));
    n.x = r * std::cos(t), n.y = r * std::sin(t);
    ASSERT_TRUE(Db_Write(key, &n));
    MoveListOf(MOVE_LIST, {1});
    const double centre[3] = {0, 0, 0}, factors[3] = {3, 2, 1};
    Mod_ScaleCoords(DBT_NODE, MOVE_LIST, 5, centre, factors);
    // The factors apply to radius, angle and Z in turn: 2 * 3 = 6, 30 * 2 = 60 degrees and 4 * 1 =
    // 4.
    ExpectNear(MoveNodeAt(1), {6 * std::cos(2 * t), 6 * std::sin(2 * t), 4}, "radius 6 at 60 degrees");
    ExpectClean();
}

// System 5 is moved; 6 is defined in 5 and 7 in 6, 8 stands apart. Nodes defined in 5 and 7 follow,
// the node in 8 stays, and the chain of 6 and 7 keeps its place relative to 5.
TEST_F(MoveInPlace, AMovedSystemCarriesItsDependents)
{
    Open("csys 5 rect 0 0 0 0 0 0\ncsys 6 rect 1 0 0 0 0 0 ref=5\ncsys 7 rect 1 1 0 0 0 0 ref=6\n"
         "csys 8 rect 0 0 0 0 0 0\nnode 1 2 0 0 5\nnode 2 1 1 1 7\nnode 3 2 0 0 8\n");
    MoveListOf(MOVE_LIST, {5});
    // From the one moved system this fills the lists of dependent systems, points and nodes; node
    // 2 is found only by following 7 to 6 to 5.
    ASSERT_TRUE(Mod_ExpandMoveSelection(MOVE_LIST, SYSTEMS, POINTS, MOVE_NODES, S1, S2));
    for (int32_t id : {6, 7}) EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, SYSTEMS, id)) << id;
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, SYSTEMS, 8));
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, SYSTEMS, 5)) << "the moved system is not its own dependent";
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, MOVE_NODES, 1));
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, MOVE_NODES, 2));
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, MOVE_NODES, 3));

    // Read before the transforms below, which rewrite the stored coordinates.
    const std::vector<double> before2 = MoveNodeAt(2);
    // The order matters. Nodes are converted first, while the systems they are defined in still
    // have their original coordinates, then the systems. After the turn the systems are restored
    // first, since the nodes are placed by means of them.
    Mod_TransformCoords(true, MOVE_LIST, DBT_NODE, MOVE_NODES);
    Mod_TransformCoords(true, MOVE_LIST, DBT_CSYS, SYSTEMS);
    const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    Mod_RotateCoords(DBT_CSYS, MOVE_LIST, base, z, 90, 10);
    Mod_TransformCoords(false, MOVE_LIST, DBT_CSYS, SYSTEMS);
    Mod_TransformCoords(false, MOVE_LIST, DBT_NODE, MOVE_NODES);

    // (2, 0, 0) turns to (0, 2, 0) and rises by 10. The origin of system 6 goes the same way from
    // (1, 0, 0) to (0, 1, 10).
    ExpectNear(MoveNodeAt(1), {0, 2, 10}, "node defined in the moved system");
    std::vector<double> want2 = Rotated(before2, {0, 0, 1}, 90);
    want2[2] += 10;
    ExpectNear(MoveNodeAt(2), want2, "node defined two systems down the chain");
    ExpectNear(MoveNodeAt(3), {2, 0, 0}, "node of an unrelated system stays");
    const CsysRecord c6 = CsysOf(6);
    ExpectNear({c6.origin[0], c6.origin[1], c6.origin[2]}, {0, 1, 10}, "dependent origin");
    EXPECT_NEAR(CsysOf(6).angles[2], 90, 1e-9);
    ExpectClean();
}

TEST_F(MoveInPlace, AReferenceCycleEndsTheExpansion)
{
    Open("csys 5 rect 0 0 0 0 0 0\ncsys 6 rect 0 0 0 0 0 0 ref=5\ncsys 7 rect 0 0 0 0 0 0 ref=6\n");
    CsysRecord c = CsysOf(6);
    c.refCsys = 7;  // 6 -> 7 -> 6, both hanging off nothing that is moved
    int32_t key = 6;
    ASSERT_TRUE(Db_Write(key, &c));
    MoveListOf(MOVE_LIST, {7});
    // System 6 refers to the moved 7, and 7 refers back to 6. The expansion has to stop there,
    // with 6 listed as a dependent and 7 left out because it is itself being moved.
    ASSERT_TRUE(Mod_ExpandMoveSelection(MOVE_LIST, SYSTEMS, POINTS, MOVE_NODES, S1, S2));
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, SYSTEMS, 6));
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, SYSTEMS, 7));
    Mod_TransformCoords(true, MOVE_LIST, DBT_CSYS, SYSTEMS);  // the frame walk ends too
    Mod_TransformCoords(false, MOVE_LIST, DBT_CSYS, SYSTEMS);
    // Clears the lists directly instead of through ExpectClean, as the model still holds the
    // reference cycle.
    for (int32_t set = MOVE_LIST; set <= S2; ++set) Db_DeleteSet(DBT_ID_BITS, set);
}

// A pair list is searched in key order by either member; a deleted pair is no longer found.
TEST_F(MoveInPlace, PairedIdsFoundByEitherMemberInKeyOrder)
{
    Open("node 1 0 0 0\n");
    constexpr int32_t PAIRS = 21;
    // Value 7 is in keys 1 and 2, and the lower key wins with partner 5. Key 3 is left out, so the
    // search must step over a gap in the keys.
    const int32_t pairs[][3] = {{1, 5, 7}, {2, 7, 9}, {4, 9, 5}};  // key, first, second
    for (const auto& p : pairs) {
        // The two ids fill the first words and the rest stay zero. The case that looks for 0
        // expects no match, so those spare words must not be compared.
        int32_t words[4] = {p[1], p[2], 0, 0};
        int32_t key = p[0];
        ASSERT_TRUE(Db_WriteBytes(DBT_ID_ORDER, key, words, sizeof words, PAIRS));
    }
    const struct {
        int32_t value;
        bool found;
        int32_t other, key;
    } cases[] = {{7, true, 5, 1}, {9, true, 7, 2}, {5, true, 7, 1}, {8, false, -1, -1}, {0, false, -1, -1}};
    for (const auto& c : cases) {
        // Both start at -1, the value the cases expect to find after a failed search.
        int32_t other = -1, key = -1;
        EXPECT_EQ(Mod_FindPairedId(PAIRS, c.value, &other, &key), c.found) << c.value;
        EXPECT_EQ(other, c.other) << c.value;
        EXPECT_EQ(key, c.key) << c.value;
    }
    int32_t other = 0, key = 1;
    // Value 5 was found in key 1 as a first member; with that pair gone the search reaches key 4,
    // where 5 is the second member and 9 its partner.
    ASSERT_TRUE(Db_Delete(DBT_ID_ORDER, key, PAIRS));
    ASSERT_TRUE(Mod_FindPairedId(PAIRS, 5, &other, &key));
    EXPECT_EQ(other, 9);
    EXPECT_EQ(key, 4);
    Db_DeleteSet(DBT_ID_ORDER, PAIRS);
    EXPECT_FALSE(Mod_FindPairedId(PAIRS, 5, &other, &key)) << "an empty set holds no pair";
}

// Rotate and Align of points judged by scipy's rotation matrices: each case turns three points about
// an axis through a base point (Rotate) or carries them from one vector onto another (Align: the
// move by P2 - P1, then the turn that takes D1 onto D2 about P2); scipy rebuilds the matrix from the
// axis and angle and finds the same positions.
TEST_F(MoveInPlace, RotateAndAlignAgreeWithScipyRotationMatrices)
{
    // A case uses either base, axis and angle or, when align is set, the two points and
    // directions; the other group stays zero.
    struct Case {
        double base[3], axis[3], angle;  // Rotate
        bool align;
        double p1[3], d1[3], p2[3], d2[3];  // Align
    };
    const Case cases[] = {
        {{1, 1, 0}, {0, 0, 1}, 90, false, {}, {}, {}, {}},
        {{-2, 0.5, 3}, {1, -2, 0.5}, 47.5, false, {}, {}, {}, {}},
        {{0, 0, 0}, {3, 1, -2}, -160, false, {}, {}, {}, {}},
        {{}, {}, 0, true, {0, 0, 0}, {1, 0, 0}, {1, 2, 3}, {0, 1, 1}},
        {{}, {}, 0, true, {1, -1, 2}, {0.3, 2, -1}, {-4, 0, 1}, {-0.3, -2, 1}},
    };
    const std::string script = dir + "/judge.py", data = dir + "/cases.txt", out = dir + "/judge.txt";
    std::ofstream cases_out(data);
    // Seventeen significant digits carry a double through text without loss.
    cases_out.precision(17);
    for (const Case& c : cases) {
        Open("point 1 1 2 3\npoint 2 -1 0.5 4\npoint 3 0 0 0\n");
        MoveListOf(MOVE_LIST, {1, 2, 3});
        double base[3], axis[3], angle = c.angle, shift[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) base[i] = c.base[i], axis[i] = c.axis[i];
        if (c.align) {
            // Align takes its axis and angle from here, replacing the zeros copied from the case.
            Mod_AlignRotation(c.d1, c.d2, axis, &angle);
            for (int i = 0; i < 3; ++i) shift[i] = c.p2[i] - c.p1[i], base[i] = c.p2[i];
            // The move normalises its direction, so the length of the shift is passed as the
            // distance to get the full P2 - P1.
            Mod_MoveAlongVector(DBT_POINT, MOVE_LIST, shift[0], shift[1], shift[2],
                                std::sqrt(shift[0] * shift[0] + shift[1] * shift[1] + shift[2] * shift[2]));
        }
        // Comes after the shift: the points must already be at P2, which is the base of the turn
        // for Align.
        Mod_RotateCoords(DBT_POINT, MOVE_LIST, base, axis, angle, 0);
        // One line per case with 19 numbers: base in 0 to 2, axis in 3 to 5, angle in 6, shift in
        // 7 to 9, then three points in 10 to 18. The slices in the script depend on this order.
        cases_out << base[0] << " " << base[1] << " " << base[2] << " " << axis[0] << " " << axis[1] << " " << axis[2]
                  << " " << angle << " " << shift[0] << " " << shift[1] << " " << shift[2];
        for (int32_t id = 1; id <= 3; ++id) {
            PointRecord p{};
            int32_t key = id;
            ASSERT_TRUE(Db_Read(key, &p));
            cases_out << " " << p.x << " " << p.y << " " << p.z;
        }
        cases_out << "\n";
        ExpectClean();
    }
    // Flushes the data to disk before the script opens it.
    cases_out.close();
    // The script's src rows repeat the three points of the fixture above and must change with
    // them. Points are rows here, so the matrix is applied from the right as its transpose.
    std::ofstream(script)
        << "import numpy as np\nfrom scipy.spatial.transform import Rotation\n"
           "src = np.array([[1, 2, 3], [-1, 0.5, 4], [0, 0, 0]], float)\nworst = 0.0\n"
           "for line in open('"
        << data
        << "'):\n"
           "    v = [float(t) for t in line.split()]\n"
           "    base, axis, angle, shift = np.array(v[0:3]), np.array(v[3:6]), v[6], np.array(v[7:10])\n"
           "    got = np.array(v[10:19]).reshape(3, 3)\n"
           "    r = Rotation.from_rotvec(np.radians(angle) * axis / np.linalg.norm(axis)).as_matrix()\n"
           "    want = (src + shift - base) @ r.T + base\n"
           "    worst = max(worst, float(np.abs(got - want).max()))\n"
           "print('worst %.3g' % worst)\n";
    // Needs python3 at this path with numpy and scipy; a failed import ends the script with a
    // non-zero status and fails the test. Error text goes into the same output file.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " > " + out + " 2>&1").c_str()), 0);
    std::ifstream in(out);
    std::string word;
    // Starts above the limit, so an empty output file cannot pass as a small error.
    double worst = 1;
    in >> word >> worst;
    EXPECT_EQ(word, "worst");
    EXPECT_LT(worst, 1e-9);
}

}  // namespace

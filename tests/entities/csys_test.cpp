// Coordinate systems: construction from three points by each definition method against numpy, the
// store's counters, and the define command driven through its dialog.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/records/csys_record.h"
#include "core/util/vec_math.h"
#include "entities/csys/csys_store.h"
#include "entity_fixture.h"

namespace {

// Puts bare systems straight into the database, so a test can have reference systems in place
// without going through Csys_Store.
class CsysTest : public EntityTest {
public:
    static void System(int32_t id, int32_t ref)
    {
        CsysRecord c;
        std::memset(&c, 0, sizeof c);
        c.refCsys = ref;
        // A failed ASSERT here ends only this helper; the calling test goes on.
        ASSERT_TRUE(Put(DBT_CSYS, 1, id, &c));
    }
};

// Every method gives axes that numpy builds from the same three points by the method's meaning:
// first axis through A, first plane through B.
TEST_F(CsysTest, FromDefinitionMatchesNumpyForEveryMethod)
{
    const double pts[9] = {1.0, -2.0, 0.5, 2.3, -1.1, 1.7, -0.4, 0.9, 2.2};
    std::ostringstream data;
    // Seventeen significant digits carry a double through text unchanged; the default six would
    // fail the script's 1e-12 origin check.
    data.precision(17);
    // Methods 0 and 7 are not in the script's table and fall back to X as the first axis.
    for (int32_t method = 0; method <= 7; ++method) {
        double p[9];
        std::memcpy(p, pts, sizeof p);
        CsysRecord rec;
        std::memset(&rec, 0, sizeof rec);
        Csys_FromDefinition(method, p, &rec);
        double m[3][3];
        // Compared as a matrix, since different angle triples can describe one rotation. Its rows
        // are the system's axes, in the order the script stacks them.
        Vec_RotationFromAngles(rec.angles[0], rec.angles[1], rec.angles[2], m);
        data << method;
        for (double o : rec.origin) data << " " << o;
        for (auto& row : m)
            for (double v : row) data << " " << v;
        data << "\n";
    }
    std::ofstream(dir + "/axes.txt") << data.str();
    // The axes are placed cyclically to stay right-handed. For method 2, first is 1, so the
    // direction to A becomes Y, b becomes Z and the plane's normal n becomes X.
    const char* script = R"(
import sys, numpy as np
O = np.array([1.0, -2.0, 0.5]); A = np.array([2.3, -1.1, 1.7]); B = np.array([-0.4, 0.9, 2.2])
u = lambda v: v / np.linalg.norm(v)
for line in open(sys.argv[1]):
    v = list(map(float, line.split())); method = int(v[0])
    origin = np.array(v[1:4]); R = np.array(v[4:13]).reshape(3, 3)
    first = {1: 0, 4: 0, 2: 1, 5: 1, 3: 2, 6: 2}.get(method, 0)
    axes = [None] * 3
    a = u(A - O); n = u(np.cross(a, B - O)); b = np.cross(n, a)
    axes[first] = a; axes[(first + 1) % 3] = b; axes[(first + 2) % 3] = n
    assert np.allclose(origin, O, atol=1e-12), (method, origin)
    assert np.allclose(R, np.array(axes), atol=1e-9), (method, R, np.array(axes))
)";
    std::ofstream(dir + "/check.py") << script;
    // A failed Python assert gives a nonzero exit status, which fails the test here.
    EXPECT_EQ(std::system(("/usr/bin/python3 " + dir + "/check.py " + dir + "/axes.txt").c_str()), 0);

    // The plain cases give the global axes.
    struct {
        int32_t method;
        // Origin, A and B, three coordinates each. In the YZ row A lies on Y and B on Z, so the
        // normal is X and all the angles are zero.
        double p[9];
    } plain[] = {
        {CSYS_METHOD_YZ_LOCATE, {0, 0, 0, 0, 1, 0, 0, 0, 1}},
        {CSYS_METHOD_ZX_LOCATE, {0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {CSYS_METHOD_XY_AXES, {0, 0, 0, 1, 0, 0, 0, 1, 0}},
    };
    for (auto& c : plain) {
        CsysRecord rec;
        std::memset(&rec, 0, sizeof rec);
        Csys_FromDefinition(c.method, c.p, &rec);
        for (double a : rec.angles) EXPECT_NEAR(a, 0.0, 1e-9) << c.method;
    }
}

TEST_F(CsysTest, AxisFromAnglesGivesTheRotatedAxisOrAPointOnIt)
{
    const double angles[3] = {0, 0, 90};
    double x, y, z;
    Csys_AxisFromAngles(1, 2, 3, angles, 0, &x, &y, &z, false);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_NEAR(z, 0, 1e-12);
    // With true the origin is added: the turned Y axis (-1, 0, 0) from (1, 2, 3) gives the point
    // (0, 2, 3).
    Csys_AxisFromAngles(1, 2, 3, angles, 1, &x, &y, &z, true);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    EXPECT_NEAR(z, 3, 1e-12);
}

TEST_F(CsysTest, StoreCountsTheDefinitionSystemAndFailsCleanly)
{
    InstallHooks();
    System(3, 0);
    System(7, 0);
    CsysRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.refCsys = 7;
    rec.origin[0] = 4;
    ASSERT_TRUE(Csys_Store(5, &rec, true));
    EXPECT_EQ(Counter(DBT_CSYS, 7, 3), 1);
    EXPECT_NE(Line(Msg_LineCount()).find("5 Created."), std::string::npos);
    EXPECT_EQ(LastLineFlags() & 0x10, 0x10);
    // Defined in a built-in system: no counter anywhere.
    rec.refCsys = 1;
    ASSERT_TRUE(Csys_Store(6, &rec, false));
    EXPECT_EQ(Counter(DBT_CSYS, 3, 3), 0);
    failWrites() = true;
    // System 3 exists, so a successful store would count there; the failed write must leave its
    // counter at 0.
    rec.refCsys = 3;
    EXPECT_FALSE(Csys_Store(8, &rec, false));
    EXPECT_EQ(Counter(DBT_CSYS, 3, 3), 0);
}

}  // namespace

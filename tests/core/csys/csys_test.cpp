// Coordinate-system transforms: the built-in systems, user systems nested in others (checked by
// numpy through the system's python), angles, vectors, tensors, the workplane and line elements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/function_record.h"
#include "platform/cfb/cfb.h"

namespace {

// Absolute tolerance, suited to the small coordinates used here. The invariant checks further down
// scale theirs, because a determinant can reach the order of 1e5.
constexpr double TOL = 1e-9;

// Gives each test its own empty model database in a fresh temporary directory. The transforms look
// systems, nodes and elements up by id, so a test first writes records through the helpers below
// and then calls the transform. The same ids can be reused from one test to the next.
class CsysTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        // Module state is shared by the whole process, so whatever an earlier test left behind is
        // cleared before a new model is created.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        Csys_Reset();
        Db_RegisterAllRecordSizes();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tarko_csys_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Csys_Reset();
        std::string cmd = "rm -rf '" + dir + "'";
        // A failed removal is reported without aborting, since the test body has already run.
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }

    // Writes a system record whose angles (degrees) and origin are taken as global values. ref is
    // only stored as the parent's id; nothing here applies the parent's placement, which is why
    // Nested converts first. A failed ASSERT leaves only this helper, not the calling test.
    static void System(int32_t id, uint8_t kind, double ax, double ay, double az, double ox, double oy, double oz,
                       int32_t ref = 0)
    {
        CsysRecord r;
        // The struct is written as a whole, so fields that are not set below must hold zero rather
        // than stack contents.
        memset(&r, 0, sizeof r);
        r.kind = kind;
        r.refCsys = ref;
        r.angles[0] = ax;
        r.angles[1] = ay;
        r.angles[2] = az;
        r.origin[0] = ox;
        r.origin[1] = oy;
        r.origin[2] = oz;
        ASSERT_TRUE(Db_Write(id, &r, 1));
    }
    // A system defined in parent: its origin in the parent's coordinates and angles in the parent's axes.
    static void Nested(int32_t id, uint8_t kind, int32_t parent, const double angles[3], const double origin[3])
    {
        // The conversions work in place, so the caller's arrays are copied; the nested test still
        // needs the local values for its output.
        double a[3] = {angles[0], angles[1], angles[2]};
        double o[3] = {origin[0], origin[1], origin[2]};
        // The parent must already be written. Conversion through a missing system leaves its
        // arguments unchanged, so the child would silently be stored as if its local placement
        // were global.
        Csys_AnglesToGlobal(parent, a);
        // The origin is read in the parent's own kind of coordinates: under a cylindrical parent,
        // (2.5, 135, -1) means r = 2.5, θ = 135°, z = -1.
        Csys_PointToGlobal(parent, &o[0], &o[1], &o[2]);
        System(id, kind, a[0], a[1], a[2], o[0], o[1], o[2], parent);
    }
    // Returns the stored record, with global angles and origin. The read result is not checked, so
    // call it only for ids the test has already written.
    static CsysRecord Load(int32_t id)
    {
        CsysRecord r;
        memset(&r, 0, sizeof r);
        Db_Read(id, &r, 1);
        return r;
    }
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        memset(&n, 0, sizeof n);
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Db_Write(id, &n, 1));
    }
    // Orientation comes either from a node or from a vector: callers pass orientNode = 0 to use
    // (vx, vy, vz), or a node id with a zero vector.
    static void LineElement(int32_t id, int32_t type, int32_t n1, int32_t n2, int32_t orientNode, double vx, double vy,
                            double vz)
    {
        ElementRecord e;
        memset(&e, 0, sizeof e);
        e.elemType = type;
        e.topology = TOPO_LINE2;
        e.node[0] = n1;
        e.node[1] = n2;
        e.orientNode = orientNode;
        e.orient[0] = vx;
        e.orient[1] = vy;
        e.orient[2] = vz;
        ASSERT_TRUE(Db_Write(id, &e, 1));
    }
};

// A macro rather than a function, so that a failure is reported at the line of the caller. The
// do/while wrapper makes it a single statement that can follow an unbraced if.
#define EXPECT_VEC3(x, y, z, ex, ey, ez)                                                                               \
    do {                                                                                                               \
        EXPECT_NEAR((x), (ex), TOL);                                                                                   \
        EXPECT_NEAR((y), (ey), TOL);                                                                                   \
        EXPECT_NEAR((z), (ez), TOL);                                                                                   \
    } while (0)

TEST_F(CsysTest, BuiltInSystemsConvertAboutTheGlobalOrigin)
{
    // Angles are in degrees. Cylindrical triples are (r, θ, z); spherical ones are (r, θ, φ) with
    // θ measured from +z, so (1, 90, 0) lies on the x axis and (1, 0, 45) on the z axis whatever φ
    // is. From global, θ comes back signed: (-1, -1) gives -135, not 225. At the origin and on the
    // z axis the undefined angles come back as 0.
    struct Case {
        int32_t id;
        bool toGlobal;
        double in[3], out[3];
    } cases[] = {
        {1, true, {2, 90, 5}, {0, 2, 5}}, {2, true, {1, 90, 0}, {1, 0, 0}},
        {2, true, {1, 0, 45}, {0, 0, 1}}, {2, false, {0, 0, -3}, {3, 180, 0}},
        {2, false, {0, 0, 0}, {0, 0, 0}}, {1, false, {-1, -1, 4}, {std::sqrt(2.0), -135, 4}},
        {0, true, {7, 8, 9}, {7, 8, 9}},  {0, false, {7, 8, 9}, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        double x = c.in[0], y = c.in[1], z = c.in[2];
        if (c.toGlobal) Csys_PointToGlobal(c.id, &x, &y, &z);
        else Csys_PointFromGlobal(c.id, &x, &y, &z);
        SCOPED_TRACE(testing::Message() << "system " << c.id << (c.toGlobal ? " to" : " from") << " global");
        EXPECT_VEC3(x, y, z, c.out[0], c.out[1], c.out[2]);
    }
    // Systems 0, 1 and 2 need no record, and their id equals their kind: rectangular, cylindrical,
    // spherical.
    for (int32_t id = 0; id < 3; ++id) EXPECT_EQ(Csys_Type(id), id);

    double v[3] = {1, 0, 0};
    // The location is a global position, not one in the system's own coordinates; read as (r, θ,
    // z) it would give r = 0 and a different radial direction.
    const double at[3] = {0, 5, 0};
    Csys_VectorToGlobal(1, at, v);  // radial at (0, 5, 0) points along global y
    EXPECT_VEC3(v[0], v[1], v[2], 0, 1, 0);
    Csys_VectorFromGlobal(1, at, v);
    EXPECT_VEC3(v[0], v[1], v[2], 1, 0, 0);

    double r = 2, t = 30;
    // Both values are overwritten in place: r = 2, t = 30° becomes x = 2 cos 30° = √3 and y = 2
    // sin 30° = 1.
    Csys_PolarToRect(&r, &t);
    EXPECT_NEAR(r, std::sqrt(3.0), TOL);
    EXPECT_NEAR(t, 1.0, TOL);
    Csys_RectToPolar(&r, &t);
    EXPECT_NEAR(r, 2.0, TOL);
    EXPECT_NEAR(t, 30.0, TOL);
}

TEST_F(CsysTest, UserSystemOriginAndRotation)
{
    // A quarter turn about z with the origin at x = 10: local (1, 0, 0) turns to (0, 1, 0), and
    // adding the origin gives (10, 1, 0).
    System(3, CSYS_RECT, 0, 0, 90, 10, 0, 0);
    double x = 1, y = 0, z = 0;
    Csys_PointToGlobal(3, &x, &y, &z);
    EXPECT_VEC3(x, y, z, 10, 1, 0);
    Csys_PointFromGlobal(3, &x, &y, &z);
    EXPECT_VEC3(x, y, z, 1, 0, 0);
    EXPECT_EQ(Csys_Type(3), CSYS_RECT);

    // The written-out rotation of a local position, with all three angles in play.
    System(4, CSYS_RECT, 20, 35, -60, 1, 2, 3);
    const double a = 20 * VEC_DEG_TO_RAD, b = 35 * VEC_DEG_TO_RAD, c = -60 * VEC_DEG_TO_RAD;
    const double cA = cos(a), sA = sin(a), cB = cos(b), sB = sin(b), cC = cos(c), sC = sin(c);
    const double lx = 0.3, ly = -1.7, lz = 2.2;
    x = lx, y = ly, z = lz;
    Csys_PointToGlobal(4, &x, &y, &z);
    // This is Rx(a)·Ry(b)·Rz(c) applied to the local point, then the origin added: the point turns
    // about z first, then y, then x, all about fixed axes. With three different nonzero angles, a
    // swapped order or a wrong sign shows up in the result.
    EXPECT_VEC3(x, y, z, cB * cC * lx - cB * sC * ly + sB * lz + 1,
                (cA * sC + sA * sB * cC) * lx + (cA * cC - sA * sB * sC) * ly - sA * cB * lz + 2,
                (sA * sC - cA * sB * cC) * lx + (sA * cC + cA * sB * sC) * ly + cA * cB * lz + 3);
}

// Void conversions through a missing system are silent no-ops, so callers that must know have to
// use Csys_Type (-1) or the functions that return bool.
TEST_F(CsysTest, MissingSystemLeavesEverythingUnchanged)
{
    EXPECT_EQ(Csys_Type(12), -1);
    EXPECT_EQ(Csys_Type(-4), -1);
    double x = 1, y = 2, z = 3;
    Csys_PointToGlobal(12, &x, &y, &z);
    Csys_PointFromGlobal(12, &x, &y, &z);
    Csys_ConvertPoint(12, 13, &x, &y, &z);
    EXPECT_VEC3(x, y, z, 1, 2, 3);
    CsysRecord r;
    EXPECT_FALSE(Csys_GlobalToLocal(12, &r, &x, &y, &z));
    EXPECT_FALSE(Csys_CurvilinearToRect(12, &r, &x, &y, &z));
    EXPECT_VEC3(x, y, z, 1, 2, 3);
    double v[3] = {4, 5, 6}, loc[3] = {1, 1, 1}, ang[3] = {10, 20, 30}, t[6] = {1, 2, 3, 4, 5, 6};
    Csys_VectorToGlobal(12, loc, v);
    Csys_VectorFromGlobal(12, loc, v);
    Csys_AnglesToGlobal(12, ang);
    Csys_AnglesFromGlobal(12, ang);
    Csys_TensorToGlobal(12, t);
    Csys_TensorFromGlobal(12, t);
    EXPECT_VEC3(v[0], v[1], v[2], 4, 5, 6);
    EXPECT_VEC3(ang[0], ang[1], ang[2], 10, 20, 30);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i], i + 1.0);
    // System 0 exists, so the failure here comes from the missing node 99.
    EXPECT_FALSE(Csys_NodeVectorToGlobal(0, 99, v));

    // A record of an unknown kind converts its coordinates to the origin rather than guessing.
    System(5, 7, 0, 0, 0, 0, 0, 0);
    x = 1, y = 2, z = 3;
    // True means the record was found, not that its kind was recognised; compare the false result
    // for system 12 above.
    EXPECT_TRUE(Csys_CurvilinearToRect(5, &r, &x, &y, &z));
    EXPECT_VEC3(x, y, z, 0, 0, 0);
}

// Systems of every kind nested two deep; numpy recomputes positions, vectors, angles and tensors.
TEST_F(CsysTest, NestedSystemsAgreeWithNumpy)
{
    // Each case becomes one line: a tag letter (N, P, V, A or T), the inputs, then the result
    // computed here, for the script to recompute. The file lies in the test directory, so TearDown
    // removes it.
    const std::string out = dir + "/cases.txt";
    FILE* f = fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);

    System(3, CSYS_RECT, 30, -20, 50, 1, 2, 3);
    const double childAngles[3][3] = {{10, 25, -40}, {-75, 5, 120}, {33, -61, 12}};
    const double childOrigin[3] = {0.5, -1, 2};
    // k is both the kind and the row of angles, so systems 4, 5 and 6 are rectangular, cylindrical
    // and spherical.
    for (int k = 0; k < 3; ++k) Nested(4 + k, static_cast<uint8_t>(k), 3, childAngles[k], childOrigin);
    // A spherical system placed by cylindrical coordinates of system 5 (cylindrical, nested in 3).
    const double deepAngles[3] = {-15, 40, 70}, deepOrigin[3] = {2.5, 135, -1};
    Nested(7, CSYS_SPH, 5, deepAngles, deepOrigin);

    // Writes the kind and the global placement. 17 significant digits let a double be read back
    // exactly, so the text format adds no error to the comparison.
    auto writeSystem = [&](int32_t id) {
        CsysRecord r = Load(id);
        fprintf(f, " %d %.17g %.17g %.17g %.17g %.17g %.17g", r.kind, r.angles[0], r.angles[1], r.angles[2],
                r.origin[0], r.origin[1], r.origin[2]);
    };
    // Leaves out kind and origin: angles and tensors are converted with the orientation of the
    // system's axes alone, without a location.
    auto writeAngles = [&](int32_t id) {
        CsysRecord r = Load(id);
        fprintf(f, " %.17g %.17g %.17g", r.angles[0], r.angles[1], r.angles[2]);
    };
    // Nesting: each child's stored global placement is its parent's applied to its own.
    struct Nest {
        int32_t child, parent;
        const double *angles, *origin;
    } nests[] = {{4, 3, childAngles[0], childOrigin},
                 {5, 3, childAngles[1], childOrigin},
                 {6, 3, childAngles[2], childOrigin},
                 {7, 5, deepAngles, deepOrigin}};
    for (const Nest& n : nests) {
        // An N line holds the parent's kind and placement, the child's local placement, and the
        // child's stored global one. The kind is needed because the local origin is in the
        // parent's coordinates.
        CsysRecord p = Load(n.parent), c = Load(n.child);
        fprintf(f, "N %d %.17g %.17g %.17g %.17g %.17g %.17g", Load(n.parent).kind, p.angles[0], p.angles[1],
                p.angles[2], p.origin[0], p.origin[1], p.origin[2]);
        fprintf(f, " %.17g %.17g %.17g %.17g %.17g %.17g", n.angles[0], n.angles[1], n.angles[2], n.origin[0],
                n.origin[1], n.origin[2]);
        fprintf(f, " %.17g %.17g %.17g %.17g %.17g %.17g\n", c.angles[0], c.angles[1], c.angles[2], c.origin[0],
                c.origin[1], c.origin[2]);
    }

    // Coordinates in each system (in the canonical ranges, so that they come back unchanged).
    const double coords[3][3][3] = {
        {{1, 2, 3}, {-4, 0.5, 7}, {0, 0, 0}},
        {{2, 30, 1}, {5, -170, -2}, {0.7, 90, 0}},
        {{3, 60, 45}, {1.5, 170, -120}, {2, 90, 180}},
    };
    const double comps[3] = {0.4, -1.3, 2.1};
    const int32_t systems[] = {4, 5, 6, 7};
    for (int32_t id : systems) {
        // The kind picks the row of coords, so systems 6 and 7, both spherical, share the same
        // points.
        const int kind = Load(id).kind;
        for (int i = 0; i < 3; ++i) {
            const double* c = coords[kind][i];
            double x = c[0], y = c[1], z = c[2];
            Csys_PointToGlobal(id, &x, &y, &z);
            fprintf(f, "P");
            writeSystem(id);
            fprintf(f, " %.17g %.17g %.17g %.17g %.17g %.17g\n", c[0], c[1], c[2], x, y, z);

            // Converted back in a copy, because x, y, z must stay global for the location used
            // below.
            double back[3] = {x, y, z};
            Csys_PointFromGlobal(id, &back[0], &back[1], &back[2]);
            SCOPED_TRACE(testing::Message() << "system " << id << " case " << i);
            EXPECT_VEC3(back[0], back[1], back[2], c[0], c[1], c[2]);

            // Components at that location, to global and back.
            const double loc[3] = {x, y, z};
            // In curvilinear systems the component directions turn with the position, so the way
            // back must be given the same global location.
            double v[3] = {comps[0], comps[1], comps[2]};
            Csys_VectorToGlobal(id, loc, v);
            fprintf(f, "V");
            writeSystem(id);
            fprintf(f, " %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", c[0], c[1], c[2], comps[0], comps[1],
                    comps[2], v[0], v[1], v[2]);
            Csys_VectorFromGlobal(id, loc, v);
            EXPECT_VEC3(v[0], v[1], v[2], comps[0], comps[1], comps[2]);
        }
        // Orientation angles and a full tensor in the system.
        double ang[3] = {12, -33, 71};
        Csys_AnglesToGlobal(id, ang);
        fprintf(f, "A");
        writeAngles(id);
        fprintf(f, " 12 -33 71 %.17g %.17g %.17g\n", ang[0], ang[1], ang[2]);
        Csys_AnglesFromGlobal(id, ang);
        // Rotation matrices are compared instead of angles because different triples can describe
        // one orientation: (12, -33, 71) and (192, 213, 251) give the same matrix.
        double check[3][3], want[3][3];
        Vec_RotationFromAngles(ang[0], ang[1], ang[2], check);
        Vec_RotationFromAngles(12, -33, 71, want);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(check[r][k], want[r][k], TOL);

        // Component order is xx, yy, zz, xy, yz, xz.
        const double t0[6] = {100, -40, 25, 30, -12, 8};
        double t[6];
        memcpy(t, t0, sizeof t);
        Csys_TensorToGlobal(id, t);
        fprintf(f, "T");
        writeAngles(id);
        for (double c : t0) fprintf(f, " %.17g", c);
        for (double c : t) fprintf(f, " %.17g", c);
        fprintf(f, "\n");
        Csys_TensorFromGlobal(id, t);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(t[i], t0[i], 1e-9) << "tensor component " << i;

        // From this system to another and back.
        double x = 0.25, y = 40, z = 30;
        Csys_ConvertPoint(id, 7, &x, &y, &z);
        Csys_ConvertPoint(7, id, &x, &y, &z);
        EXPECT_VEC3(x, y, z, 0.25, 40, 30);
    }
    // Closing flushes the buffered lines; the script started below would otherwise read a
    // truncated file.
    fclose(f);

    // Error output is merged into the pipe, so a Python traceback ends up in result and in the
    // failure message.
    const std::string cmd = "/usr/bin/python3 '" TARKO_SOURCE_DIR "/tests/core/csys/csys_check.py' '" + out + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string result;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) result += buf;
    // The output is read to its end first, so the script cannot block on a full pipe, and only
    // then is its exit status collected.
    ASSERT_EQ(pclose(p), 0) << result;
    EXPECT_EQ(result, "OK\n");
}

// The tensor turns as a whole: principal values and the three invariants stay, and a pure
// product of inertia xy = 1 rotated by 45° about z becomes xx = -1, yy = 1 (the tensor's
// off-diagonal term is -xy).
TEST_F(CsysTest, TensorRotationKeepsInvariants)
{
    double m[3][3];
    Vec_RotationFromAngles(0, 0, 45, m);
    double shear[6] = {0, 0, 0, 1, 0, 0};
    Csys_RotateTensor(m, shear);
    // The signs also fix the direction of rotation: turning the other way would give xx = 1, yy =
    // -1.
    const double want[6] = {-1, 1, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(shear[i], want[i], TOL) << i;

    // Trace, sum of the principal 2×2 minors, and determinant. The off-diagonal terms are the
    // negated products, so the triple product enters the determinant as -2 instead of +2. For {5,
    // 5, 5, 1, 1, 1} the results are 15, 72 and 125 - 2 - 15 = 108.
    auto invariants = [](const double t[6], double out[3]) {
        out[0] = t[0] + t[1] + t[2];
        out[1] = t[0] * t[1] + t[1] * t[2] + t[0] * t[2] - t[3] * t[3] - t[4] * t[4] - t[5] * t[5];
        out[2] =
            t[0] * t[1] * t[2] - 2 * t[3] * t[4] * t[5] - t[0] * t[4] * t[4] - t[1] * t[5] * t[5] - t[2] * t[3] * t[3];
    };
    // A general tensor, one with a repeated principal value (6, 6, 3), and one with an all-zero
    // diagonal. The angles include an exact quarter turn and a value beyond 180°.
    const double tensors[][6] = {{100, -40, 25, 30, -12, 8}, {5, 5, 5, 1, 1, 1}, {0, 0, 0, 2, -3, 4}};
    const double angles[][3] = {{30, -20, 50}, {90, 0, 0}, {-130, 75, 200}};
    for (const auto& t0 : tensors)
        for (const auto& a : angles) {
            double t[6];
            memcpy(t, t0, sizeof t);
            Vec_RotationFromAngles(a[0], a[1], a[2], m);
            Csys_RotateTensor(m, t);
            double i0[3], i1[3];
            invariants(t0, i0);
            invariants(t, i1);
            // The tolerance grows with the invariant: the first tensor's determinant is -128580,
            // which allows about 0.013. The added 1 keeps it above zero where the invariant is 0,
            // as for the trace of the third tensor.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(i1[k], i0[k], 1e-7 * (1 + std::fabs(i0[k])));
        }
}

TEST_F(CsysTest, WorkplaneCoordinates)
{
    double u, v, w;
    // This check has to come before a reader is installed below.
    Csys_GlobalToWorkplane(1, 2, 3, &u, &v, &w);  // no reader: the global XY plane
    EXPECT_VEC3(u, v, w, 1, 2, 3);
    Csys_SetWorkplaneReader([](CsysWorkplane* wp) {
        const CsysWorkplane tilted = {{1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
        *wp = tilted;
    });
    // Subtracting the plane's origin (1, 1, 0) leaves (3, 5, 8). The u, v and w axes are global y,
    // z and x, which gives (5, 8, 3).
    Csys_GlobalToWorkplane(4, 6, 8, &u, &v, &w);
    EXPECT_VEC3(u, v, w, 5, 8, 3);
    double x, y, z;
    Csys_WorkplaneToGlobal(u, v, w, &x, &y, &z);
    EXPECT_VEC3(x, y, z, 4, 6, 8);
}

TEST_F(CsysTest, LineElementAxes)
{
    Node(1, 0, 0, 0);
    Node(2, 5, 0, 0);
    Node(3, 0, 0, 7);
    Node(4, 1, 1, 1);
    Node(5, 2, 2, 2);
    LineElement(10, ELEM_BAR, 1, 2, 0, 0, 1, 0);
    LineElement(11, ELEM_BEAM, 1, 2, 3, 0, 0, 0);  // orientation node along global z
    LineElement(12, ELEM_BAR, 4, 5, 0, 1, 1, 1);   // orientation along the element: no axes
    LineElement(13, ELEM_ROD, 1, 2, 0, 0, 1, 0);   // no local axes for this type
    LineElement(14, ELEM_BAR, 1, 9, 0, 0, 1, 0);   // second node missing

    const double vec[3] = {1, 2, 3};
    double out[3];
    // The element runs along x with its orientation vector along y, so its axes match the global
    // ones and the vector is unchanged.
    ASSERT_TRUE(Csys_LineElemToLocal(vec, 10, out));
    EXPECT_VEC3(out[0], out[1], out[2], 1, 2, 3);

    // Orientation node above: local y is global z, local z is -global y.
    ASSERT_TRUE(Csys_LineElemToLocal(vec, 11, out));
    EXPECT_VEC3(out[0], out[1], out[2], 1, 3, -2);
    double back[3];
    ASSERT_TRUE(Csys_LineElemToGlobal(out, 11, back));
    EXPECT_VEC3(back[0], back[1], back[2], 1, 2, 3);

    // Marker values show that a failed call leaves the output array untouched.
    out[0] = out[1] = out[2] = -99;
    // Each id fails for a different reason: orientation parallel to the element, unsupported type,
    // missing end node, and an element that was not written.
    for (int32_t id : {12, 13, 14, 15}) {
        EXPECT_FALSE(Csys_LineElemToLocal(vec, id, out)) << id;
        EXPECT_FALSE(Csys_LineElemToGlobal(vec, id, out)) << id;
    }
    EXPECT_VEC3(out[0], out[1], out[2], -99, -99, -99);

    // A node vector in the built-in cylindrical system at node 2 (on the x axis).
    double v[3] = {0, 1, 0};
    ASSERT_TRUE(Csys_NodeVectorToGlobal(1, 2, v));
    EXPECT_VEC3(v[0], v[1], v[2], 0, 1, 0);
    ASSERT_TRUE(Csys_NodeVectorFromGlobal(2, 3, v));  // at node 3 on +z: θ = 0, φ = 0, so y is e_φ
    EXPECT_VEC3(v[0], v[1], v[2], 0, 0, 1);
}

TEST_F(CsysTest, FunctionType)
{
    FunctionRecord fn;
    memset(&fn, 0, sizeof fn);
    fn.funcType = FUNC_VS_TEMPERATURE;
    int32_t id = 6;
    ASSERT_TRUE(Db_Write(id, &fn, 1));
    EXPECT_EQ(Ent_FunctionType(6), FUNC_VS_TEMPERATURE);
    // A function that was not written and id 0 both give 0, so callers can treat 0 as no function
    // type.
    EXPECT_EQ(Ent_FunctionType(7), 0);
    EXPECT_EQ(Ent_FunctionType(0), 0);
}

}  // namespace

// The listener's part model and driver over a recording builder, and its NURBS checks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "listener/lsn_body_builder.h"
#include "listener/lsn_driver.h"
#include "listener/lsn_geometry_check.h"
#include "rql_test_util.h"

namespace {

// Logs every call with the values the builder would use.
class RecordingBuilder : public lsn_BodyBuilder {
public:
    std::ostringstream log;
    void setOutputName(const char* p) override { log << "out " << p << "\n"; }
    void setScale(double s) override { log << "scale " << s << "\n"; }
    void setTolerance(double t) override { log << "tol " << t << "\n"; }
    int isReady() override { return 1; }
    void nameFace(int id) override { log << "face " << id << "\n"; }
    void addSurface(int ud, int vd, int uc, int vc, int dim, int rat, const double* v, int, int ukc, int vkc,
                    const double* uk, const double* vk, bool, bool, bool, bool) override
    {
        // v[dim] is the first coordinate of the second control vertex, so the log shows vertex
        // order and stride; it needs at least two vertices. The last knots are read at count - 1,
        // so neither knot count may be zero.
        log << "surface " << ud << " " << vd << " " << uc << " " << vc << " " << dim << " " << rat << " v1 " << v[dim]
            << " " << ukc << " " << vkc << " " << uk[ukc - 1] << " " << vk[vkc - 1] << "\n";
    }
    void newLoop() override { log << "loop\n"; }
    void addTrimCurve(int deg, int count, int dim, int rat, const double* v, int, int kc, const double*, int,
                      int) override
    {
        log << "curve " << deg << " " << count << " " << dim << " " << rat << " " << v[0] << "," << v[1] << " " << kc
            << "\n";
    }
    void finishFace() override { log << "finish\n"; }
};

std::string Fixture(const char* name)
{
    std::ifstream in(std::string(TARKO_FIXTURES) + "/rql/faces/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the driver over stream text; answers the status, the builder's log and what was printed.
struct ConvertRun {
    int status;
    std::string calls;
    std::string printed;
};
ConvertRun Convert(const std::string& text)
{
    // The process id keeps test processes that run side by side off each other's file. Runs within
    // one process share the name, so each removes its file before it returns.
    const std::string path = ::testing::TempDir() + "/lsn_model_" + std::to_string(getpid()) + ".rql";
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // file before the driver opens it.
    std::ofstream(path) << text;
    RqlCapture cap;
    RecordingBuilder b;
    // The last argument stays 1.0 so that the logged scale is the stream's own length factor.
    const int status = lsn_ConvertStream(path.c_str(), &b, 1, 1.0);
    std::remove(path.c_str());
    return {status, b.log.str(), cap.text()};
}

int Count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

std::string Block(const std::string& text, const std::string& tag)
{
    const size_t a = text.find("<" + tag + ">");
    const size_t b = text.find("</" + tag + ">");
    // The 4 covers the three bracket and slash characters of the end tag and the newline behind
    // it: for PtPkg that is 5 + 4 = 9, the same 9 that the nesting test adds to step past it.
    return text.substr(a, b + tag.size() + 4 - a);
}

}  // namespace

TEST(ListenerModel, SquareFaceReachesBuilderInCallOrder)
{
    ConvertRun r = Convert(Fixture("square.rql"));
    EXPECT_EQ(r.status, LSN_CONVERT_OK);
    // Each trim has degree 1 and 2 points, so 2 + 1 + 1 = 4 knots. The start points run 0,0 then
    // 1,0 then 1,1 then 0,1, so a reordered or reversed edge changes the string.
    EXPECT_EQ(r.calls, "scale 1\ntol 1e-05\nface 10\nsurface 1 1 2 2 3 0 v1 1 4 4 1 1\nloop\n"
                       "curve 1 2 2 0 0,0 4\ncurve 1 2 2 0 1,0 4\ncurve 1 2 2 0 1,1 4\ncurve 1 2 2 0 0,1 4\nfinish\n");
}

TEST(ListenerModel, RationalTrimsAndSecondLoopKeepOrder)
{
    ConvertRun r = Convert(Fixture("hole.rql"));
    EXPECT_EQ(Count(r.calls, "loop\n"), 2);
    // A rational trim in the plane stores a weight as its third value, hence dimension 3; 9 points
    // of degree 2 need 9 + 2 + 1 = 12 knots. With "finish" right behind it, this curve must be the
    // last one of the face.
    EXPECT_NE(r.calls.find("curve 2 9 3 1 0.75,0.5 12\nfinish\n"), std::string::npos) << r.calls;
}

TEST(ListenerModel, RegionKindOneMarksNothing)
{
    ConvertRun r = Convert(Fixture("regions.rql"));
    EXPECT_EQ(Count(r.calls, "surface "), 2);
    EXPECT_NE(r.calls.find("face 10"), std::string::npos);
    EXPECT_EQ(r.calls.find("face 11"), std::string::npos);
    EXPECT_NE(r.calls.find("face 12"), std::string::npos);
    // The face of the kind-1 region gets no surface: its curves are dropped by the builder.
    EXPECT_EQ(Count(r.calls, "finish\n"), 3);
}

TEST(ListenerModel, LengthFactorOverScaleIsTheBuildScale)
{
    std::string text = Fixture("square.rql");
    // The export record's length factor is the first double after the three ints following the
    // transform: "0\n0\n0\n1.0" in the generated stream.
    const size_t at = text.find("0\n0\n0\n1.0\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 10, "0\n0\n0\n2.5\n");
    // "scale 2.5" and its newline are 10 characters, so the comparison also requires setScale to
    // be the driver's first call.
    EXPECT_EQ(Convert(text).calls.substr(0, 10), "scale 2.5\n");
}

// Records out of their nesting are refused and skipped whole; the rest of the stream builds.
TEST(ListenerModel, OutOfNestingRecordsAreRefused)
{
    // Each variant inserts a copy of a block that the square already holds. A second part or
    // representation that got built would raise the counts to 2 surfaces and 8 curves, so 1 and 4
    // show that it was dropped.
    const std::string base = Fixture("square.rql");
    const std::string part = Block(base, "PtPkg");
    struct Case {
        const char* what;
        std::string text;
        int surfaces;
        const char* line;
    };
    std::string inFace = base;
    // The offset steps over the 9 characters of the NRSurf end tag and its newline, which puts the
    // copy inside the still open GFa.
    inFace.insert(inFace.find("</NRSurf>") + 10, part);
    std::string secondPart = base;
    secondPart.insert(secondPart.find("</PtPkg>") + 9, part);
    std::string secondExport = base;
    secondExport.insert(secondExport.find("</PtPkg>") + 9, Block(base, "ExportPkg"));
    std::string curveInSurface = base;
    curveInSurface.insert(curveInSurface.find("</GFa>"), Block(base, "GEu"));
    std::string secondRep = base;
    secondRep.insert(secondRep.find("</PrTr>") + 8, Block(base, "PrTr"));
    const Case cases[] = {
        {"part package inside a face", inFace, 1, nullptr},
        {"second part package", secondPart, 1, "Part package not built"},
        {"second export package", secondExport, 1, nullptr},
        {"edge use inside a face", curveInSurface, 1, nullptr},
        {"second precise representation", secondRep, 1, nullptr},
    };
    for (const Case& c : cases) {
        ConvertRun r = Convert(c.text);
        EXPECT_EQ(r.status, LSN_CONVERT_OK) << c.what << "\n" << r.printed;
        EXPECT_EQ(Count(r.calls, "surface "), c.surfaces) << c.what;
        EXPECT_EQ(Count(r.calls, "curve "), 4) << c.what;
        if (c.line != nullptr) {
            EXPECT_NE(r.printed.find(c.line), std::string::npos) << c.what;
        }
    }
}

TEST(ListenerModel, UnreadableOrUnbuiltStreamsFail)
{
    RqlCapture cap;
    RecordingBuilder b;
    EXPECT_EQ(lsn_ConvertStream("/nonexistent/x.rql", &b, 1, 1.0), LSN_CONVERT_FAILED);
    EXPECT_EQ(cap.text(), "Internal Error 1 in TARKO RQL Listener V8.0.1\n");
    EXPECT_EQ(b.log.str(), "");

    std::string text = Fixture("square.rql");
    text.replace(text.find("export\n14\n"), 10, "export\n13\n");
    ConvertRun r = Convert(text);
    EXPECT_EQ(r.status, LSN_CONVERT_FAILED);
    EXPECT_EQ(r.calls, "");

    // A node-leaf package of another kind: skipped whole, and the part is reported as not built.
    text = Fixture("square.rql");
    text.replace(text.find("<NlPkg>\npre\n2\n"), 15, "<NlPkg>\npre\n1\n");
    r = Convert(text);
    EXPECT_EQ(r.status, LSN_CONVERT_OK);
    // Scale and tolerance are set before the part turns out to have nothing to build, so they are
    // the only calls.
    EXPECT_EQ(r.calls, "scale 1\ntol 1e-05\n");
    EXPECT_NE(r.printed.find("Part package not built: no precise representation"), std::string::npos) << r.printed;

    text = Fixture("square.rql");
    // The part is complete here and only the end of the export package is missing. The empty call
    // log shows that building waits until the package has closed, so no partial body reaches the
    // builder.
    text.resize(text.find("</ExportPkg>"));
    r = Convert(text);
    EXPECT_EQ(r.status, LSN_CONVERT_FAILED);
    EXPECT_NE(r.printed.find("Internal Error 1 in TARKO RQL Listener V8.0.1"), std::string::npos);
    EXPECT_EQ(r.calls, "");
}

TEST(ListenerModel, FullFaceListDropsTheExtraFace)
{
    std::string text = Fixture("regions.rql");
    text.replace(text.find("<GFaces>\npre\n3\n"), 15, "<GFaces>\npre\n2\n");
    ConvertRun r = Convert(text);
    EXPECT_EQ(r.calls.find("face 12"), std::string::npos);
    EXPECT_EQ(Count(r.calls, "finish\n"), 2);  // the third topological face has no link
}

TEST(ListenerKnots, MergeAndType)
{
    struct Case {
        int degree;
        std::vector<double> knots;
        std::vector<int> mults;
        int type;
    };
    // With degree 3, clamped ends have multiplicity 4. Knots 0, 0.5, 1 have equal spans and are
    // quasi-uniform; moving the middle one to 0.3 makes spans of 0.3 and 0.7, which leaves only
    // Bezier ends. An inner multiplicity equal to the degree, as in 4, 3, 4, is Bezier. In the
    // degree 1 row 1e-10 merges into 0, giving 3 and 1.
    const Case cases[] = {
        {3, {0, 0, 0, 0, 1, 1, 1, 1}, {4, 4}, LSN_KNOT_UNIFORM},
        {3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {4, 1, 4}, LSN_KNOT_QUASI_UNIFORM},
        {3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, {4, 3, 4}, LSN_KNOT_BEZIER},
        {3, {0, 0, 0, 0, 0.3, 1, 1, 1, 1}, {4, 1, 4}, LSN_KNOT_BEZIER_ENDS},
        {3, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1, 1}, LSN_KNOT_UNIFORM},
        {3, {0, 1, 2, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1}, LSN_KNOT_NONUNIFORM},
        {1, {0, 0, 1e-10, 1}, {3, 1}, LSN_KNOT_UNIFORM},
        // All knots equal: one distinct knot, no span; no division by zero.
        {1, {2, 2, 2, 2}, {4}, LSN_KNOT_NONUNIFORM},
    };
    for (const Case& c : cases) {
        std::vector<int> m;
        std::vector<double> k;
        const int n = lsn_MergeKnots(static_cast<int>(c.knots.size()), c.knots.data(), &m, &k);
        EXPECT_EQ(m, c.mults) << c.knots.size();
        EXPECT_EQ(lsn_KnotType(c.degree, n, m.data(), k.data()), c.type) << c.knots.size();
    }
    std::vector<double> near = {0, 1.00005, 2, 3};
    std::vector<int> m;
    std::vector<double> k;
    const int n = lsn_MergeKnots(4, near.data(), &m, &k);
    lsn_KnotType(1, n, m.data(), k.data());
    // The comparison is exact: after merging and typing, 1.00005 has become 1, so callers must not
    // expect near-uniform knots to keep their input values.
    EXPECT_EQ(k, (std::vector<double>{0, 1, 2, 3}));
}

TEST(ListenerKnots, BadGeometryIsNamed)
{
    // Four points of three values make a 2 by 2 net; with degree 1 each direction needs 2 + 1 + 1
    // = 4 knots.
    const double v3[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const double k[4] = {0, 0, 1, 1};
    const double down[4] = {0, 1, 0.5, 1};
    EXPECT_EQ(lsn_CheckSurface(1, 1, 2, 2, 3, 0, v3, 4, 4, k, k), "");
    EXPECT_NE(lsn_CheckSurface(1, 1, 2, 2, 2, 0, v3, 4, 4, k, k), "");     // dimension 2
    EXPECT_NE(lsn_CheckSurface(1, 1, 2, 2, 3, 1, v3, 4, 4, k, k), "");     // rational needs 4
    EXPECT_NE(lsn_CheckSurface(1, 1, 2, 2, 3, 0, v3, 3, 4, k, k), "");     // knot count
    EXPECT_NE(lsn_CheckSurface(1, 1, 2, 2, 3, 0, v3, 4, 4, down, k), "");  // decreasing
    // The knot count drops to 2 + 0 + 1 = 3 along with the degree, so the degree alone is wrong.
    EXPECT_NE(lsn_CheckSurface(0, 1, 2, 2, 3, 0, v3, 3, 4, k, k), "");     // degree 0
    EXPECT_NE(lsn_CheckSurface(1, 1, 2, 2, 3, 0, nullptr, 4, 4, k, k), "");
    const double c2[4] = {0, 0, 1, 0};
    EXPECT_EQ(lsn_CheckCurve(1, 2, 2, 0, c2, 4, k), "");
    EXPECT_NE(lsn_CheckCurve(1, 2, 3, 0, c2, 4, k), "");
    // The weight is the last of the three values, so the first point has weight 0 and the second
    // has 1.
    const double zeroW[6] = {0, 0, 0, 1, 0, 1};
    EXPECT_NE(lsn_CheckCurve(1, 2, 3, 1, zeroW, 4, k), "");
}

// The rqllisten program on generated face streams: exit status, messages, the output file's
// header, its sheets read back by the kernel layer, and their areas and extent judged by gmsh.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"

namespace {

// status is the exit code, or -1 if the program did not exit normally, for instance when a signal
// ended it. out holds standard output and standard error in one text.
struct Result {
    int status;
    std::string out;
};

// Single quotes keep the shell from splitting or expanding the text, and let an empty string
// arrive as an argument of its own. The text itself must not contain a single quote.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

Result Listen(const std::vector<std::string>& args)
{
    std::string cmd = TARKO_RQLLISTEN;
    for (const std::string& a : args) cmd += " " + Quote(a);
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    // Reads until the program closes its output, and only then lets pclose wait for it. Closing
    // the pipe earlier could end a program that is still writing and so change its status.
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out};
}

std::string Faces(const char* name) { return std::string(TARKO_FIXTURES) + "/rql/faces/" + name; }

// The process id keeps test processes that run at the same time from using each other's files.
std::string Scratch(const char* name) { return ::testing::TempDir() + "/lsn_" + std::to_string(getpid()) + "_" + name; }

// Returns an empty string for a file that cannot be opened. The tests below use that to check that
// no output was written.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// gmsh's judgement of an output file: area, box (6) and radius range (2).
std::vector<double> Judge(const std::string& path, const char* clmax)
{
    const std::string cmd =
        "/usr/bin/python3 " TARKO_SOURCE_DIR "/tests/listener/sheet_check.py " + Quote(path) + " " + clmax;
    FILE* p = popen(cmd.c_str(), "r");
    std::vector<double> v;
    char word[64];
    double x;
    // Reads word by word, at most 63 characters to fit the buffer, and keeps the words that begin
    // with a number, so labels drop out. Element 0 is the area, 1 to 3 the box minimum, 4 to 6 its
    // maximum, and 7 and 8 the radius range.
    while (std::fscanf(p, "%63s", word) == 1)
        if (std::sscanf(word, "%lf", &x) == 1) v.push_back(x);
    pclose(p);
    return v;
}

// Returns the number of sheet bodies, or -1 if the file cannot be read or parsed. A readable file
// without bodies gives 0, which is a different result. Both layers are reset before and after, so
// no state passes from one call to the next; the file layer is started first and reset last.
int SheetsReadBack(const std::string& path)
{
    OccFile_Reset();
    Occ_Reset();
    OccFile_Start();
    Occ_Start();
    std::string data;
    std::vector<int32_t> bodies;
    int count = -1;
    if (OccFile_ReadPart(path.c_str(), &data) == OCC_FILE_OK &&
        Occ_ReadContainer(data.data(), data.size(), &bodies, true) == OCC_OK) {
        count = 0;
        for (int32_t b : bodies) count += Occ_BodyType(b) == OCC_BODY_SHEET ? 1 : 0;
    }
    Occ_Reset();
    OccFile_Reset();
    return count;
}

}  // namespace

TEST(RqlListen, FixtureFacesHaveTheirClosedFormAreas)
{
    const double pi = std::acos(-1.0);
    // The expected result of one stream. clmax goes to the checking script as its mesh setting,
    // and line may be null when no particular message is expected.
    struct Case {
        const char* stream;
        double area;
        double tolerance;
        int sheets;
        const char* clmax;
        const char* line;  // a line the run must print
    };
    // The areas follow from simple shapes: the hole leaves 1 - pi / 16 = 0.8037, the cylinder
    // patch has 3 * pi = 9.4248, as a quarter turn of radius 2 and height 3 would, and the torus
    // with radii 3 and 1 has 12 * pi * pi = 118.44, with a wider tolerance. The crossing loop
    // cannot trim its face, so the whole unit box remains.
    const Case cases[] = {
        {"square.rql", 1.0, 1e-3, 1, "0.05", nullptr},
        {"hole.rql", 1.0 - pi * 0.25 * 0.25, 1e-3, 1, "0.02", nullptr},
        {"cylinder.rql", pi * 2.0 * 3.0 / 2.0, 1e-3, 1, "0.05", nullptr},
        // Closed in u and v: the outer loop along the box is dropped; the whole torus.
        {"closed.rql", 4.0 * pi * pi * 3.0 * 1.0, 2e-2, 1, "0.05", nullptr},
        {"crossing.rql", 1.0, 1e-3, 1, "0.05", "Face 10: trim failed, the sheet covers the whole parameter box"},
        // Regions of kinds 0, 1, 2: the face of the kind-1 region is not built.
        {"regions.rql", 2.0, 1e-3, 2, "0.05", nullptr},
    };
    for (const Case& c : cases) {
        const std::string out = Scratch("faces.x_t");
        Result r = Listen({Faces(c.stream), out, "1"});
        // This program ends with status 1 after a successful run, not with 0.
        EXPECT_EQ(r.status, 1) << c.stream << "\n" << r.out;
        // The expected text is 31 characters long including both newlines, so nothing may be
        // printed after it.
        EXPECT_EQ(r.out.substr(r.out.size() - 31), "\n--Parasolid Modeler Stopped--\n") << c.stream;
        if (c.line != nullptr) {
            EXPECT_NE(r.out.find(c.line), std::string::npos) << c.stream << "\n" << r.out;
        }
        EXPECT_EQ(SheetsReadBack(out), c.sheets) << c.stream;
        const std::vector<double> j = Judge(out, c.clmax);
        // Stops here if the script gave fewer or more numbers, since the checks below index into
        // the list.
        ASSERT_EQ(j.size(), 9u) << c.stream;
        EXPECT_NEAR(j[0], c.area, c.tolerance) << c.stream;
        if (std::string(c.stream) == "cylinder.rql") {
            // Homogeneous weights divided out: every node lies on the radius.
            EXPECT_NEAR(j[7], 2.0, 1e-6);
            EXPECT_NEAR(j[8], 2.0, 1e-6);
        }
        std::remove(out.c_str());
    }
}

// Bad faces are refused one by one with a line naming them; the good ones still build.
TEST(RqlListen, HostileFacesAreRefusedPerFace)
{
    const std::string out = Scratch("hostile.x_t");
    Result r = Listen({Faces("hostile.rql"), out, "1"});
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* line :
         {"Face 11 refused: the surface collapses to a point\n", "Face 12 refused: u: knots decrease\n",
          "Face 13 refused: rational surface without dimension 4\n",
          "Face 14: trimming curve refused: knot count is not vertex count + degree + 1\n",
          "Face 14: trim failed, the sheet covers the whole parameter box\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    // Face 14 loses only its trimming and still yields a sheet, so it is one of the two; faces 11,
    // 12 and 13 yield none.
    EXPECT_EQ(SheetsReadBack(out), 2);
    std::remove(out.c_str());
}

TEST(RqlListen, ScaleDividesLengthsAndHeaderIsExact)
{
    const std::string out = Scratch("Scaled.x_t");
    // Lengths are divided by the factor, so the unit square shrinks to a side of 1 / 39.37 =
    // 0.0254. That is why the mesh setting for the judgement is much smaller here than in the area
    // test.
    Result r = Listen({Faces("square.rql"), out, "39.37"});
    ASSERT_EQ(r.status, 1) << r.out;
    const std::vector<double> j = Judge(out, "0.002");
    ASSERT_EQ(j.size(), 9u);
    EXPECT_NEAR(j[4], 1.0 / 39.37, 2e-6);  // box max x (printed to 6 places)
    EXPECT_NEAR(j[5], 1.0 / 39.37, 2e-6);

    const std::string text = ReadAll(out);
    // The comparison ends at "DATE=", because what follows changes from run to run. KEY and FILE
    // both repeat the output path as it was given, capital letters included.
    const std::string head =
        "**ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz**************************\n"
        "**PARASOLID !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~0123456789**************************\n"
        "**PART1;\nMC=unknown;\nMC_MODEL=unknown;\nMC_ID=unknown;\nOS=unknown;\nOS_RELEASE=unknown;\n"
        "FRU=" +
        std::string(OCC_FILE_ORGANISATION) + ";\nAPPL=TARKO Version 6.00;\nSITE=" + OCC_FILE_SITE +
        ";\nUSER=unknown;\nFORMAT=text;\nGUISE=transmit;\nKEY=" + out + ";\nFILE=" + out + ";\nDATE=";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const size_t part2 = text.find(";\n**PART2;\n");
    ASSERT_NE(part2, std::string::npos);
    EXPECT_NE(text.find("**PART3;\n**END_OF_HEADER*****************************************************************\n"),
              std::string::npos);
    // Nothing is left beside the output under a scratch name.
    EXPECT_EQ(ReadAll(out + ".part" + std::to_string(getpid())), "");
    std::remove(out.c_str());
}

TEST(RqlListen, ArgumentsAndUnreadableInput)
{
    const std::string out = Scratch("none.x_t");
    Result r = Listen({Faces("square.rql"), out});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadAll(out), "");

    // Covers text that is no number, zero, a negative value, a number too large for a double, and
    // an empty argument. Each must be refused before an output file appears.
    for (const char* scale : {"abc", "0", "-2", "1e999", ""}) {
        r = Listen({Faces("square.rql"), out, scale});
        EXPECT_EQ(r.status, 2) << scale;
        EXPECT_NE(r.out.find("Scale factor refused"), std::string::npos) << scale;
        EXPECT_EQ(ReadAll(out), "") << scale;
    }
    // An overlong path gives the same status 2 as a bad scale, so the message has to tell the two
    // apart.
    r = Listen({std::string(300, 'a'), out, "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Path refused"), std::string::npos);

    // A missing input: the driver's line, and the empty assembly is still written.
    r = Listen({Scratch("missing.rql"), out, "39.37"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Internal Error 1 in TARKO RQL Listener V8.0.1\n"), std::string::npos) << r.out;
    // The result must be 0 and not -1: the file exists and parses, but holds no sheets.
    EXPECT_EQ(SheetsReadBack(out), 0);
    std::remove(out.c_str());

    // An output the file layer cannot create: no file, status 3.
    r = Listen({Faces("square.rql"), "/nonexistent/dir/out.x_t", "1"});
    EXPECT_EQ(r.status, 3) << r.out;
}

#include "listener/lsn_session.h"

// Compares the names that the file layer builds before and after the listener registers its own
// form.
TEST(RqlListen, FileLayerFormKeepsKeyCaseAndLongNames)
{
    struct Case {
        int32_t guise, format;
        const char* key;
        const char* engines;   // the engines' form
        const char* listener;  // the listener's form
    };
    // The engines' form turns the last part of the key into capitals, leaves the directory alone
    // and adds a short extension: "dir/Part_A" becomes "dir/PART_A.N_T". The listener's form keeps
    // the case and adds a long extension. The transmit key, which already has its extension,
    // passes through both unchanged.
    const Case cases[] = {
        {OCC_FILE_GUISE_SNAPSHOT, OCC_FILE_FORMAT_TEXT, "dir/Part_A", "dir/PART_A.N_T", "dir/Part_A.snp_txt"},
        {OCC_FILE_GUISE_JOURNAL, OCC_FILE_FORMAT_BINARY, "Jr", "JR.J_B", "Jr.jnl_bin"},
        {OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, "Out.X_t", "Out.X_t", "Out.X_t"},
    };
    for (int form = 0; form < 2; ++form) {
        OccFile_Reset();
        // The first pass runs without registration and the second registers between the reset and
        // the start of the layer.
        if (form == 1) lsn_RegisterFrustrum();
        OccFile_Start();
        for (const Case& c : cases) {
            std::string name;
            ASSERT_EQ(OccFile_FileName(c.guise, c.format, c.key, static_cast<int32_t>(std::strlen(c.key)), &name),
                      OCC_FILE_OK);
            EXPECT_EQ(name, form == 1 ? c.listener : c.engines);
        }
    }
    OccFile_Reset();
}

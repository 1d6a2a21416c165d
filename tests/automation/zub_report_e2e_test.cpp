// The report example end to end: the program reads a gmsh deck of a meshed box without errors, shows a contour of
// a posted vector, saves a bitmap equal to the reference picture and a JPEG, writes the neutral
// file and ends with status 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Capture(const std::string& cmd, int* status)
{
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    const int s = pclose(p);
    *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

TEST(ScriptReport, ProgramWritesPicturesAndNeutralFileHeadless)
{
    char tmpl[] = "/tmp/tarko_report_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // The tetrahedra of the box under property 1; gmsh writes no property cards, so the solid
    // property and its material go in before the deck's end.
    std::ofstream(dir + "/box.geo") << "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 3};\n"
                                       "Physical Volume(1) = {1};\nMesh.MeshSizeMax = 0.8;\n";
    int status = -1;
    Capture("cd '" + dir +
                "' && gmsh -3 -format bdf -o box.bdf box.geo && "
                "sed -i 's/^ENDDATA/PSOLID,1,1\\nMAT1,1,2.1E5,,0.3\\nENDDATA/' box.bdf",
            &status);
    ASSERT_EQ(status, 0);

    const std::string out = Capture("cd '" + dir +
                                        "' && TARKO_HEADLESS=1 '" TARKO_BINARY_DIR
                                        "/tarko' box.mod -P '" TARKO_SOURCE_DIR "/examples/scripts/report.bas'",
                                    &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("report: 300 nodes, 922 elements"), std::string::npos) << out;
    EXPECT_NE(out.find("report: pictures -1 -1"), std::string::npos) << out;
    EXPECT_NE(out.find("report: neutral file -1"), std::string::npos) << out;
    EXPECT_GT(std::filesystem::file_size(dir + "/report.neu"), 1000u);

    const std::string ae =
        Capture("compare -metric AE '" + dir +
                    "/report.bmp' '" TARKO_SOURCE_DIR "/tests/fixtures/render/script_report.png' null:",
                &status);
    EXPECT_EQ(ae, "0") << "pixels differing from the reference picture";
    EXPECT_NE(Capture("file -b '" + dir + "/report.jpg'", &status).find("JPEG image data"), std::string::npos);
    Capture("djpeg -pnm '" + dir + "/report.jpg' > /dev/null", &status);
    EXPECT_EQ(status, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace

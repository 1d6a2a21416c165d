// The built program draws and edits curves headless from program files through the menu rows
// and their dialogs: a filleted plate outline with a concentric circle, a spline through five
// locations and a broken side, sampled by geomtool for gmsh and meshio; and a file of refusals
// that ends with exit status 2 and the model as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A 10 x 6 rectangle (points 1-4, lines 1-4), its corners filleted with radius 1 (arcs 5-8; each
// fillet takes ten point IDs: four for the offsets that find the centre, which are deleted again,
// then centre, start, midpoint and end, then a new end for each trimmed line), a
// circle of radius 0.5 concentric with the first fillet (curve 9), a spline through five
// locations (curve 10), and the bottom side broken at its middle (curve 11).
const char* kOutline = R"($ plate outline
#LOG(run.log)
{~1164}<@10011>0<@10012>0<@10013>0<OK><@10011>10<@10012>6<@10013>0<OK>
{~1405}<@11201>1<@11202>4<@10204>1<@10205>1<@10206>0<@10501>1<OK><Esc>
{~1405}<@11201>1<@11202>2<@10204>9<@10205>1<@10206>0<@10501>1<OK><Esc>
{~1405}<@11201>2<@11202>3<@10204>9<@10205>5<@10206>0<@10501>1<OK><Esc>
{~1405}<@11201>3<@11202>4<@10204>1<@10205>5<@10206>0<@10501>1<OK><Esc>
{~1183}<@11201>5<@10502>0.5<OK><Esc>
{~1189}<@10011>2<@10012>2<@10013>0<OK><@10011>3<@10012>3<@10013>0<OK><@10011>5<@10012>2.5<@10013>0<OK><@10011>7<@10012>3.5<@10013>0<OK><@10011>8<@10012>2<@10013>0<OK><Esc><Esc>
{~1403}<@11701>1<@11702>1<OK><@10011>5<@10012>0<@10013>0<OK><Esc>
#DEF(C1, SQRT(SQR(XPT(12)-XPT(10))+SQR(YPT(12)-YPT(10))+SQR(ZPT(12)-ZPT(10))))
#DEF(C2, SQRT(SQR(XPT(22)-XPT(20))+SQR(YPT(22)-YPT(20))+SQR(ZPT(22)-ZPT(20))))
#DEF(C3, SQRT(SQR(XPT(32)-XPT(30))+SQR(YPT(32)-YPT(30))+SQR(ZPT(32)-ZPT(30))))
#DEF(C4, SQRT(SQR(XPT(42)-XPT(40))+SQR(YPT(42)-YPT(40))+SQR(ZPT(42)-ZPT(40))))
#DEF(L1, 2*ASIN(!C1/2)*3.14159265358979/180)
#DEF(L2, 2*ASIN(!C2/2)*3.14159265358979/180)
#DEF(L3, 2*ASIN(!C3/2)*3.14159265358979/180)
#DEF(L4, 2*ASIN(!C4/2)*3.14159265358979/180)
#ECHOV(L1, "FILLET1 %.9f")
#ECHOV(L2, "FILLET2 %.9f")
#ECHOV(L3, "FILLET3 %.9f")
#ECHOV(L4, "FILLET4 %.9f")
{FS}
)";

const char* kExpectedLengths = "FILLET1 1.570796327\nFILLET2 1.570796327\nFILLET3 1.570796327\nFILLET4 1.570796327\n";

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Output(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

std::string Dump(const std::string& model)
{
    return Output(std::string(TARKO_BINARY_DIR) + "/tools/dbtool dump '" + model + "'");
}

std::string Lines(const std::string& text, const char* prefix)
{
    std::string out;
    size_t at = 0;
    while ((at = text.find(prefix, at)) != std::string::npos) {
        const size_t end = text.find('\n', at);
        out += text.substr(at, end - at) + "\n";
        at = end;
    }
    return out;
}

TEST(CurveProgram, PlateOutlineIsFilletedBrokenAndSampledForGmsh)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Plate\"\n", dir.File("scratch.mod")), "");
    WriteFile(dir.File("plate_outline.prg"), kOutline);
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "plate_outline.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Lines(ReadFile(dir.File("run.log")), "FILLET"), kExpectedLengths) << run.out;

    const std::string dump = Dump(dir.File("scratch.mod"));
    EXPECT_NE(dump.find("type 4: 11 records"), std::string::npos) << dump;

    const std::string geomtool = std::string(TARKO_BINARY_DIR) + "/tools/geomtool";
    const TarkoRun sample = RunBuiltProgram(geomtool, dir.path, {"sample", "scratch.mod", "curves", "8", "c.msh"});
    ASSERT_EQ(sample.status, 0) << sample.err;
    const TarkoRun check = RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-check", "c.msh", "-v", "2"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    WriteFile(dir.File("count.py"), R"(import meshio
m = meshio.read('c.msh')
print('LINES', sum(len(b.data) for b in m.cells if b.type == 'line'))
)");
    const TarkoRun count = RunBuiltProgram("/usr/bin/python3", dir.path, {"count.py"});
    ASSERT_EQ(count.status, 0) << count.err;
    EXPECT_NE(count.out.find("LINES " + std::to_string(11 * 8) + "\n"), std::string::npos) << count.out;
}

// Each refusal answered: a line from a point to itself, a fillet of radius 0 (refused in the
// dialog, which is then cancelled), chamfer lengths beyond the lines, and an arc whose end is
// located on its centre.
const char* kRefusals = R"($ refusals
{~1166}<@11151>1<@11152>1<OK><CR>
{~1405}<@11201>1<@11202>2<@10204>1<@10205>1<@10206>0<@10501>0<OK><CR><Esc>
{~1406}<@11201>1<@11202>2<@10204>1<@10205>1<@10206>0<@10501>50<@10502>1<OK><CR>
{~1175}<@10011>0<@10012>0<@10013>0<OK><@10011>1<@10012>0<@10013>0<OK><@10011>0<@10012>0<@10013>0<OK><@10011>0<@10012>1<@10013>0<OK><CR>
{FS}
)";

TEST(CurveProgram, RefusalsEndWithStatusTwoAndLeaveTheModelAsItWas)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("point 1 0 0 0\npoint 2 10 0 0\npoint 3 0 6 0\nline 1 1 2\nline 2 1 3\n",
                                 dir.File("model.mod")),
              "");
    const std::string before =
        Lines(Dump(dir.File("model.mod")), "type 3:") + Lines(Dump(dir.File("model.mod")), "type 4:");
    WriteFile(dir.File("refuse.prg"), kRefusals);
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "refuse.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    for (const char* text :
         {"Unable to Create Zero Length Line.", "is not within Allowable Range", "Unable to create arc or circle."})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    const std::string after = Dump(dir.File("model.mod"));
    EXPECT_EQ(Lines(after, "type 3:") + Lines(after, "type 4:"), before);
}

// Trim (dialog 201 after the cutting-edge selection), Join (202), the equation (210) and blend
// (209) splines, the tangent circle (199 in its circle form) and Chamfer (200), each repeated
// once by the dispatcher and ended there with Escape.
const char* kEdits = R"($ trim, join, splines, tangent circle, chamfer
{~1401}<@11701>2<@11702>2<OK><@11201>1<@10201>8<@10202>0<@10203>0<OK><Esc>
{~1404}<@11201>3<@11202>4<@10204>1<@10205>8<@10206>0<OK><Esc>
{~1191}<@10501>1<@10503>2<@10506>3<@10508>-1<@10512>4<OK><Esc>
{~1193}<@11201>1<@10201>4<@10202>0<@10203>0<@11202>2<@10204>5<@10205>4<@10206>0<OK><Esc>
{~1182}<@11201>3<@11202>4<@10204>7<@10205>9<@10206>0<@10501>0.5<OK><Esc>
{~1406}<@11201>3<@11202>4<@10204>7<@10205>9<@10206>0<@10501>1<@10502>1<OK><Esc>
{FS}
)";

// "x1 y1 x2 y2" of a line in dbtool's fixture dump.
std::string LineEnds(const std::string& dump, int32_t id)
{
    std::istringstream in(dump);
    std::string word, line;
    std::map<int32_t, std::pair<double, double>> points;
    int32_t from = 0, to = 0;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int32_t n = 0, a = 0, b = 0;
        double x = 0, y = 0;
        l >> word >> n;
        if (word == "point" && (l >> x >> y)) points[n] = {x, y};
        if (word == "line" && n == id && (l >> a >> b)) from = a, to = b;
    }
    char out[128];
    std::snprintf(out, sizeof out, "%g %g %g %g", points[from].first, points[from].second, points[to].first,
                  points[to].second);
    return out;
}

TEST(CurveProgram, TrimJoinSplinesTangentCircleAndChamferFromTheirDialogs)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("point 1 0 0 0\npoint 2 10 0 0\npoint 3 5 -5 0\npoint 4 5 5 0\n"
                                 "point 5 0 8 0\npoint 6 4 8 0\npoint 7 8 10 0\npoint 8 8 14 0\n"
                                 "line 1 1 2\nline 2 3 4\nline 3 5 6\nline 4 7 8\n",
                                 dir.File("edit.mod")),
              "");
    WriteFile(dir.File("edit.prg"), kEdits);
    const TarkoRun run = RunTarko(dir.path, {"edit.mod", "-P", "edit.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string entities = Output(std::string(TARKO_BINARY_DIR) + "/tools/dbtool dump '" + dir.File("edit.mod") +
                                        "' --entities 2>/dev/null");
    EXPECT_EQ(LineEnds(entities, 1), "0 0 5 0") << "trimmed at the crossing, the picked end removed";
    EXPECT_EQ(LineEnds(entities, 3), "0 8 7 8") << "joined to the corner, then chamfered back";
    EXPECT_EQ(LineEnds(entities, 4), "8 9 8 14") << "joined to the corner, then chamfered back";
    EXPECT_EQ(LineEnds(entities, 8), "7 8 8 9") << "the chamfer";
    // The four lines, the two splines, the circle and the chamfer line.
    EXPECT_NE(Dump(dir.File("edit.mod")).find("type 4: 8 records"), std::string::npos);
}

// Every curve row of the menus once from a program file, on two lines and two arcs, each
// repetition ended with Escape. The model's horizontal/vertical line length is a new model's 1,
// so the horizontal, vertical and angled lines are made 1 long; the start-end-direction arc with
// its default tangent along the chord is refused.
const char* kEveryRow = R"($ every row once
{~1154}<@10011>1<@10012>1<@10013>0<OK><Esc>
{~1155}<@10011>2<@10012>2<@10013>0<OK><Esc>
{~1153}<@10011>0<@10012>5<@10013>1<OK><@10011>3<@10012>6<@10013>2<OK><Esc>
{~1167}<@10011>0<@10012>0<@10013>5<OK><@10011>1<@10012>1<@10013>5<OK><Esc>
{~1168}<OK><Esc>
{~1160}<@10011>1<@10012>7<@10013>0<OK><@10501>30<OK><Esc>
{~1161}<@10011>1<@10012>0<@10013>0<OK><@11201>1<@10501>45<OK><@10011>2<@10012>1<@10013>0<OK><Esc>
{~1156}<@10011>2<@10012>0<@10013>0<OK><@11201>1<OK><@10011>3<@10012>1<@10013>0<OK><Esc>
{~1157}<@11201>1<@10502>2<OK><@10011>1<@10012>-1<@10013>0<OK><Esc>
{~1158}<@11201>1<OK><OK><Esc>
{~1159}<@11201>1<@11202>2<OK><Esc>
{~1162}<@11201>3<OK><@10011>10<@10012>8<@10013>0<OK><@10011>12<@10012>3<@10013>0<OK><Esc>
{~1163}<@11201>3<@11202>4<OK><@10011>15<@10012>2<@10013>0<OK><Esc>
{~1165}<@10011>30<@10012>0<@10013>0<OK><@10011>31<@10012>0<@10013>0<OK><@10011>31<@10012>1<@10013>0<OK><Esc><A-Y>
{~1291}<@11201>1<@11202>2<OK><Esc>
{~1169}<@10011>40<@10012>0<@10013>0<OK><@10011>41<@10012>0<@10013>0<OK><@10011>40<@10012>1<@10013>0<OK><Esc>
{~1170}<@10011>50<@10012>0<@10013>0<OK><@10011>52<@10012>0<@10013>0<OK><@11001>2<OK><Esc>
{~1171}<@10011>60<@10012>0<@10013>0<OK><@10011>62<@10012>0<@10013>0<OK><@11001>90<OK><Esc>
{~1172}<@10011>70<@10012>0<@10013>0<OK><@10011>71<@10012>0<@10013>0<OK><@11001>120<OK><Esc>
{~1173}<@10011>80<@10012>0<@10013>0<OK><@10011>81<@10012>0<@10013>0<OK><@11001>1<OK><Esc>
{~1174}<@10011>90<@10012>0<@10013>0<OK><@10011>91<@10012>1<@10013>0<OK><@10011>92<@10012>0<@10013>0<OK><Esc>
{~1175}<@10011>100<@10012>0<@10013>0<OK><@10011>101<@10012>0<@10013>0<OK><@10011>100<@10012>1<@10013>0<OK><@10011>99<@10012>1<@10013>0<OK><Esc>
{~1176}<@10011>110<@10012>0<@10013>0<OK><@10011>112<@10012>0<@10013>0<OK><OK><Esc>
{~1177}<@10011>120<@10012>0<@10013>0<OK><@10011>121<@10012>0<@10013>0<OK><Esc>
{~1178}<@10011>130<@10012>0<@10013>0<OK><@10011>132<@10012>0<@10013>0<OK><Esc>
{~1179}<@10011>140<@10012>0<@10013>0<OK><@11001>1.5<OK><Esc>
{~1180}<@10011>150<@10012>0<@10013>0<OK><@10011>152<@10012>0<@10013>0<OK><@11001>2<OK><Esc>
{~1181}<@10011>5<@10012>5<@10013>0<OK><@11201>1<OK><Esc>
{~1184}<@10011>160<@10012>0<@10013>0<OK><@10011>161<@10012>1<@10013>0<OK><@10011>162<@10012>0<@10013>0<OK><Esc>
{~1185}<@10011>170<@10012>0<@10013>0<OK><@10011>171<@10012>0<@10013>0<OK><@10011>170<@10012>1<@10013>0<OK><Esc>
{~1186}<@10011>0<@10012>20<@10013>1<OK><@10011>1<@10012>21<@10013>1<OK><@10011>2<@10012>20<@10013>1<OK><@10011>3<@10012>21<@10013>1<OK><@10011>4<@10012>20<@10013>1<OK><Esc><Esc>
{~1187}<@10011>0<@10012>30<@10013>1<OK><@10011>1<@10012>31<@10013>1<OK><@10011>2<@10012>30<@10013>1<OK><@10011>3<@10012>31<@10013>1<OK><Esc><Esc>
{~1188}<@10011>0<@10012>40<@10013>0<OK><@10011>1<@10012>41<@10013>0<OK><@10011>2<@10012>40<@10013>0<OK><@10011>3<@10012>41<@10013>0<OK><@10011>4<@10012>40<@10013>0<OK><@10011>5<@10012>41<@10013>0<OK><Esc><Esc>
{~1192}<OK><OK><Esc>
{~1195}<@10011>0<@10012>60<@10013>0<OK><OK><@10501>3<@10502>1<OK><Esc>
{~1196}<@10011>0<@10012>70<@10013>0<OK><@10011>1<@10012>70<@10013>0<OK><@10011>4<@10012>74<@10013>0<OK><Esc>
{~1197}<@10011>0<@10012>80<@10013>0<OK><OK><@10501>45<@10502>1<OK><@10011>3<@10012>82<@10013>0<OK><Esc>
{~1194}<@11201>39<@10502>0.5<OK><@10011>3<@10012>71.5<@10013>0<OK><Esc>
{~1402}<@11701>1<@11702>1<OK><@10011>6<@10012>0<@10013>0<OK><Esc>
{~1298}<@11701>1<@11702>2<OK><Esc>
{FS}
)";

TEST(CurveProgram, EveryCurveRowRunsItsCommandFromAProgramFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("point 1 0 0 0\npoint 2 4 0 0\npoint 3 0 3 0\npoint 4 10 0 0\npoint 5 12 0 0\n"
                                 "point 6 10 2 0\npoint 7 8 0 0\npoint 8 20 0 0\npoint 9 22 0 0\npoint 10 20 2 0\n"
                                 "point 11 18 0 0\nline 1 1 2\nline 2 1 3\narc 3 4 5 6 7\narc 4 8 9 10 11\n",
                                 dir.File("rows.mod")),
              "");
    WriteFile(dir.File("rows.prg"), kEveryRow);
    const TarkoRun run = RunTarko(dir.path, {"rows.mod", "-P", "rows.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    size_t refusals = 0;
    for (size_t at = 0; (at = run.out.find("Unable to Create Zero Length Line.", at)) != std::string::npos; at++)
        refusals++;
    EXPECT_EQ(refusals, 0u) << run.out;
    EXPECT_NE(run.out.find("tangent lies along the line"), std::string::npos) << run.out;
    // 43 curves made: lines, arcs, circles, splines, the ellipse's four quarters, the closed
    // continuous lines' three, and the chain spline.
    EXPECT_NE(Dump(dir.File("rows.mod")).find("type 4: 47 records"), std::string::npos) << run.out;
}

}  // namespace

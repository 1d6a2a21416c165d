// The two roads to a deck give the same deck: nasdeck and File, Export of the program (each
// dialog confirmed as it opens) write the fixture cantilever byte for byte alike in every
// dialect, but for the date line, and expand loads on geometry alike; nasdeck names every error it
// counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_orientation.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

std::string WithoutDateLine(const std::string& path)
{
    std::ifstream in(path);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("$   Date ", 0) != 0) out += line + "\n";
    return out;
}

std::string Nasdeck() { return std::string(TARKO_BINARY_DIR) + "/tools/nasdeck"; }

}  // namespace

TEST(NasDeckRoads, NasdeckAndExportWriteTheSameDeckInEveryDialect)
{
    struct Dialect {
        const char* name;
        int code;
        const char* translate;  // the Translate dialog's choice
        int oks;                // the dialogs that follow the file dialog
    };
    const Dialect dialects[] = {
        {"KZW", 0, "<@14001><SP><@19000>K", 1},  {"ZYT", 1, "<@14001><SP><@19000>Z", 3},
        {"VYR", 13, "<@14001><SP><@19000>V", 3}, {"COSMIC", 14, "<@14001><SP><@19000>C", 3},
        {"ME", 22, "<@14001><SP><@19000>M", 3},  {"GENESIS", 24, "<@14024><SP>", 3},
        {"JEL", 26, "<@14001><SP><@19000>J", 1}, {"NE", 35, "<@14001><SP><@19000>N", 1},
    };
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    for (const Dialect& d : dialects) {
        SCOPED_TRACE(d.name);
        const std::string deck = std::string("cant") + std::to_string(d.code) + ".nas";
        std::string program = std::string("{FTM}") + d.translate + "<OK>\n" + deck + "<OK>\n";
        for (int i = 0; i < d.oks; ++i) program += "<OK>\n";
        std::ofstream(dir.File("export.prg")) << program << "#ECHO(exported)\n";
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "export.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string exported = WithoutDateLine(dir.File(deck));
        ASSERT_NE(exported.find("ENDDATA"), std::string::npos) << exported;
        // nasdeck overwrites the exported deck with its own.
        const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"cant.mod", deck, std::to_string(d.code)});
        EXPECT_EQ(tool.status, 0) << tool.err;
        EXPECT_EQ(WithoutDateLine(dir.File(deck)), exported);
    }
    // The COSMIC solver's words: the solution by name and plain output requests.
    const std::string cosmic = WithoutDateLine(dir.File("cant14.nas"));
    EXPECT_NE(cosmic.find("\nSOL STATICS\r"), std::string::npos) << cosmic;
    EXPECT_EQ(cosmic.find("CORNER"), std::string::npos) << cosmic;
    EXPECT_NE(cosmic.find("$   From Model : " + dir.File("cant.mod")), std::string::npos) << cosmic;
}

// A model the dialect cannot hold wholly: nasdeck prints the writer's error, exits 2, and the
// deck is still written to its end.
TEST(NasDeckRoads, NasdeckPrintsTheErrorsItCounts)
{
    TempFolder dir;
    std::ofstream(dir.File("tube.txt")) << "material 1 E=210000 nu=0.3\nproperty 1 TUBE 1 2.0 1.5\n"
                                           "property 2 ROD 1 2.0\nnode 1 0 0 0\nnode 2 1 0 0\n"
                                           "element 7 TUBE Line2 1 1 2 orient=0,0,1\nelement 8 ROD Line2 2 1 2\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("tube.txt"), dir.File("tube.mod")), "");
    const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"tube.mod", "tube.dat", "24"});
    EXPECT_EQ(tool.status, 2);
    EXPECT_NE(tool.err.find("nasdeck: Element Type not supported by Translator for Element 7."), std::string::npos)
        << tool.err;
    std::ifstream in(dir.File("tube.dat"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("ENDDATA"), std::string::npos);
}

// A warning in the error colour (laminates written with default orientations) is listed, raises no
// "Errors have Occurred" (once it did, beside a status of 0) and leaves the status of the run 0:
// the deck is complete.
TEST(NasDeckRoads, AWarningLeavesTheStatusZero)
{
    TempFolder dir;
    std::ofstream(dir.File("lam.txt")) << "material 1 E=210000 nu=0.3\nproperty 1 LAMINATE 1\nnode 1 0 0 0\n"
                                          "node 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                          "element 1 LAMINATE Quad4 1 1 2 3 4\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("lam.txt"), dir.File("lam.mod")), "");
    const char* warning =
        "1 Laminate Elements were written with default orientations. Usually laminates require a specified orientation.";
    const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"lam.mod", "lam.dat"});
    EXPECT_EQ(tool.status, 0) << tool.err;
    EXPECT_NE(tool.err.find(std::string("nasdeck: warning: ") + warning), std::string::npos) << tool.err;

    // What a user types: the Translate dialog, the file dialog and "NASTRAN Analysis Control", each
    // with its OK; #OPT(Y) answers "OK to Overwrite" when the deck
    // is there already and does nothing in a fresh folder. The second run is the same steps again
    // in the same folder, over the deck the first one wrote.
    std::ofstream(dir.File("export.prg"))
        << "{FTM}<@14001><SP><@19000>K<OK>\nlam.nas<OK>\n#OPT(Y)\n<OK>\n#ECHO(exported)\n";
    for (const char* pass : {"fresh folder", "deck already there"}) {
        SCOPED_TRACE(pass);
        const TarkoRun run = RunTarko(dir.path, {"lam.mod", "-P", "export.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find(warning), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Errors have Occurred. Check Message Window."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
        EXPECT_NE(WithoutDateLine(dir.File("lam.nas")).find("ENDDATA"), std::string::npos);
    }
}

namespace {

// A plate of 1 x 1 (surface 1, meshed 4 x 4 by the script) beside surface 2, which is left
// unmeshed; clamped along x = 0.
const char* const PLATE_FIXTURE = "title \"Plate\"\nmaterial 1 E=200e9 nu=0.3\nproperty 1 PLATE 1 0.01\n"
                                  "point 1 0 0 0\npoint 2 1 0 0\npoint 3 1 1 0\npoint 4 0 1 0\npoint 5 2 0 0\n"
                                  "point 6 2 1 0\nline 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nline 5 2 5\n"
                                  "line 6 5 6\nline 7 6 3\nsurface 1 0 1 2 3 4\nsurface 2 0 5 6 7 2\n";

std::string PlateScript(int32_t loadedSurface)
{
    return "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n"
           " phase As Single\n phasefn As Long\nEnd Type\n"
           "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n"
           " tz As Double\n u As Double\n curve As Long\n surface As Long\nEnd Type\n"
           "Sub Main\n Dim lv As LoadVals, ld As LoadDir\n"
           " r = zub_MAttrSurf(1, 1): r = zub_MSizeSurf(1, 0.25, 1)\n"
           " r = zub_ListAdd(1, 1): Print \"meshed \"; zub_MeshSurface(1, 1)\n"
           " r = zub_ListClear(1): r = zub_ListAdd(1, 4): r = zub_BCCreateSet(1, \"edge\")\n"
           " Print \"held \"; zub_BCCurve(1, 1)\n"
           " r = zub_ListClear(1): r = zub_ListAdd(1, " +
           std::to_string(loadedSurface) +
           ")\n lv.z = -100: r = zub_LoadCreateSet(1, \"total\")\n"
           " Print \"loaded \"; zub_LoadSurface(1, 1, 0, lv, 0, ld)\n"
           " Print \"saved \"; zub_FileSave()\nEnd Sub\n";
}

// The deck without the lines that name its file and its date.
std::string DeckBody(const std::string& path)
{
    std::ifstream in(path);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("$   Date ", 0) != 0 && line.rfind("ID ", 0) != 0) out += line + "\n";
    return out;
}

// The FORCE cards of a deck, in small fields or large (a value eight columns cannot carry puts its
// card in large fields): their count and the sum of F times N along axis (0 X, 1 Y, 2 Z).
int32_t SumForces(const std::string& deck, int32_t axis, double* total)
{
    int32_t forces = 0;
    *total = 0.0;
    std::istringstream lines(deck);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("FORCE ", 0) == 0) {
            ++forces;
            *total += std::stod(line.substr(32, 8)) * std::stod(line.substr(40 + 8 * axis, 8));
        } else if (line.rfind("FORCE*", 0) == 0) {
            std::string more;
            std::getline(lines, more);
            ++forces;
            *total += std::stod(line.substr(56, 16)) * std::stod(more.substr(8 + 16 * axis, 16));
        }
    }
    return forces;
}

}  // namespace

// A total force on a surface goes out as the same FORCE cards by File, Export and by nasdeck, each
// in its own process on the saved model (nasdeck once found no element face on the surface and
// wrote the deck without them); the solver's answer is the strip's under the force spread evenly.
// A total force on a surface with no mesh is refused alike: status 2, the expansion named, and no
// deck left by either road.
TEST(NasDeckRoads, ATotalForceOnASurfaceGoesOutAlikeOnBothRoads)
{
    const struct {
        const char* what;
        int32_t surface;
        bool expands;
    } CASES[] = {{"meshed surface", 1, true}, {"surface without a mesh", 2, false}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(PLATE_FIXTURE, dir.File("plate.mod")), "");
        std::ofstream(dir.File("plate.bas")) << PlateScript(c.surface);
        std::ofstream(dir.File("build.prg")) << "#RUN(plate.bas)\n";
        const TarkoRun built = RunTarko(dir.path, {"plate.mod", "-P", "build.prg"});
        ASSERT_EQ(built.status, 0) << built.out << built.err;
        ASSERT_NE(built.out.find("loaded -1"), std::string::npos) << built.out;
        ASSERT_NE(built.out.find("saved -1"), std::string::npos) << built.out;

        std::ofstream(dir.File("export.prg")) << "{FTM}<@14001><SP><@19000>C<OK>\nexported.inp<OK>\n<OK>\n<OK>\n<OK>\n";
        const TarkoRun exported = RunTarko(dir.path, {"plate.mod", "-P", "export.prg"});
        const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"plate.mod", "tool.inp", "14"});
        if (!c.expands) {
            const std::string named = "Unable to Expand Load on Surface 2.";
            EXPECT_EQ(exported.status, 2) << exported.out;
            EXPECT_NE(exported.out.find(named), std::string::npos) << exported.out;
            EXPECT_NE(exported.out.find("No deck was written"), std::string::npos) << exported.out;
            EXPECT_EQ(tool.status, 2) << tool.err;
            EXPECT_NE(tool.err.find(named), std::string::npos) << tool.err;
            EXPECT_FALSE(std::filesystem::exists(dir.File("exported.inp")));
            EXPECT_FALSE(std::filesystem::exists(dir.File("tool.inp")));
            continue;
        }
        ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
        ASSERT_EQ(tool.status, 0) << tool.err;
        const std::string deck = DeckBody(dir.File("tool.inp"));
        EXPECT_EQ(DeckBody(dir.File("exported.inp")), deck);
        double total = 0.0;
        EXPECT_EQ(SumForces(deck, 2, &total), 25) << deck;
        EXPECT_NEAR(total, -100.0, 1e-6);
        if (!Shared_Has(SHARED_NASTRAN95_EXE)) {
            GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
        }
        RunBuiltProgram(Shared_Path("judges/nastran95/run"), dir.path, {"tool.inp"});
        const TarkoRun shown = RunBuiltProgram(
            "/usr/bin/python3", dir.path,
            {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran/cosmic_listing.py", "displacements", "tool.out"});
        ASSERT_EQ(shown.status, 0) << shown.out << shown.err;
        double deepest = 0.0;
        std::istringstream rows(shown.out);
        for (int32_t point = 0, component = 0; rows >> point >> component;) {
            double value = 0.0;
            rows >> value;
            if (component == 3) deepest = std::min(deepest, value);
        }
        // Between the plate strip's q L^4 / 8D (6.8e-4) and the beam's q L^4 / 8EI (7.5e-4).
        EXPECT_GT(-deepest, 6.5e-4);
        EXPECT_LT(-deepest, 7.6e-4);
    }
}

// The same on the face of a solid (a STEP box gmsh's kernel wrote, imported and meshed with
// tetrahedra), whose nodes on the face's edges the expansion reaches through the face's bounds: the
// total force goes out as the same FORCE cards on both roads, summing to itself.
TEST(NasDeckRoads, ATotalForceOnAFaceOfASolidGoesOutAlikeOnBothRoads)
{
    const std::string loads = std::string(TARKO_SOURCE_DIR) + "/tests/loads";
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {loads + "/solid_faces.py", "make", dir.path}).status, 0);
    ASSERT_EQ(BuildModelFromText("title \"Faces\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("m.mod")),
              "");
    std::ofstream(dir.File("total.bas"))
        << "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n"
           " phase As Single\n phasefn As Long\nEnd Type\n"
           "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n"
           " tz As Double\n u As Double\n curve As Long\n surface As Long\nEnd Type\n"
           "Sub Main\n Dim lv As LoadVals, ld As LoadDir\n"
           " r = zub_ListAdd(1, 1): r = zub_LoadCreateSet(1, \"total\"): lv.x = 5\n"
           " Print \"loaded \"; zub_LoadSurface(1, 1, 0, lv, 0, ld)\n"
           " r = zub_ListClear(1): r = zub_ListAdd(1, 2): r = zub_BCCreateSet(1, \"held\")\n"
           " Print \"held \"; zub_BCSurface(1, 1)\n Print \"saved \"; zub_FileSave()\nEnd Sub\n";
    std::ofstream(dir.File("build.prg")) << "#DELAY(1)\n{FIG}box.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                            "{~1340}<@10501>1<OK><@19507>1<@13001><OFF><OK>\n#RUN(total.bas)\n";
    const TarkoRun built = RunTarko(dir.path, {"m.mod", "-P", "build.prg"});
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    ASSERT_NE(built.out.find("saved -1"), std::string::npos) << built.out;
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14001><SP><@19000>C<OK>\nexported.inp<OK>\n<OK>\n<OK>\n<OK>\n";
    const TarkoRun exported = RunTarko(dir.path, {"m.mod", "-P", "export.prg"});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"m.mod", "tool.inp", "14"});
    ASSERT_EQ(tool.status, 0) << tool.err;
    const std::string deck = DeckBody(dir.File("tool.inp"));
    EXPECT_EQ(DeckBody(dir.File("exported.inp")), deck);
    double total = 0.0;
    EXPECT_GT(SumForces(deck, 0, &total), 4) << deck;  // the face's corners and more
    EXPECT_NEAR(total, 5.0, 1e-4) << deck;
}

// Output choices a dialect cannot write, made in its case control dialog by a program file: each is
// named once as lost and the run ends 2, where a plain export ends 0. Corner output (its box is
// hidden in these dialects) is not requested; a post-processing file in the COSMIC dialect becomes
// the listing's or the punch file's requests (its NOPRINT would leave the run without results).
TEST(NasDeckRoads, AnOutputChoiceTheDialectCannotWriteIsNamed)
{
    const struct {
        const char* what;
        const char* dialect;  // the Translate dialog's key
        const char* caseChoice;
        const char* named;  // empty: nothing named
        const char* unwanted;
    } CASES[] = {
        {"COSMIC, plain", "C", "", "", "NOPRINT"},
        {"COSMIC, corner output", "C", "<@13022><ON>", "Element Corner Output is not written in the COSMIC dialect",
         "CORNER"},
        {"ZYT, corner output", "Z", "<@13022><ON>", "Element Corner Output is not written in the ZYT dialect", "CORNER"},
        {"COSMIC, post-processing only", "C", "<@19004><~1>",
         "A post-processing file (OUTPUT2) is not written in the COSMIC dialect: the results are requested in the "
         "listing only.",
         "NOPRINT"},
        {"COSMIC, punch and post-processing", "C", "<@19004><~4>", "requested in the punch file only.", "POST"},
    };
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    int32_t n = 0;
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        const std::string deck = "out" + std::to_string(++n) + ".inp";
        std::ofstream(dir.File("export.prg")) << "{FTM}<@14001><SP><@19000>" << c.dialect << "<OK>\n"
                                              << deck << "<OK>\n<OK>\n"
                                              << c.caseChoice << "<OK>\n<OK>\n#ECHO(exported)\n";
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "export.prg"});
        ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
        const bool named = c.named[0] != '\0';
        EXPECT_EQ(run.status, named ? 2 : 0) << run.out;
        if (named) {
            const size_t at = run.out.find(c.named);
            ASSERT_NE(at, std::string::npos) << run.out;
            EXPECT_EQ(run.out.find(c.named, at + 1), std::string::npos) << run.out;  // once
        }
        const std::string text = WithoutDateLine(dir.File(deck));
        EXPECT_NE(text.find("ENDDATA"), std::string::npos) << text;
        EXPECT_NE(text.find("DISPLACEMENT"), std::string::npos) << text;
        EXPECT_EQ(text.find(c.unwanted), std::string::npos) << text;
    }
}

namespace {

// Edits the model file in this process: what no fixture line holds (material angles, contact).
void EditModel(const std::string& path, void (*edit)())
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(path.c_str(), &settings));
    edit();
    ASSERT_TRUE(ModelDirect_Close(true));
    Cfb_Reset();
}

// Two axisymmetric quads in the XY plane, which the KZW dialect wants in XZ: the export turns the
// model and splits the quads into six-noded triangles. The quads carry a material angle of 30, and
// the model's orientation is a vector, so that the planar elements the split makes get theirs.
const char* const AXISYMMETRIC_FIXTURE = "material 1 E=210000 nu=0.3\nproperty 1 AXISYMMETRIC 1\n"
                                         "node 1 1 0 0\nnode 2 2 0 0\nnode 3 2 1 0\nnode 4 1 1 0\n"
                                         "node 5 3 0 0\nnode 6 3 1 0\n"
                                         "element 1 AXISYMMETRIC Quad4 1 1 2 3 4\n"
                                         "element 2 AXISYMMETRIC Quad4 1 2 5 6 3\n";

void OrientAxisymmetric()
{
    MaterialOrientationSetting s{};
    s.mode = ORIENT_VECTOR;
    s.vector[0] = 1.0;
    s.vector[1] = 1.0;
    Elem_SetOrientationSetting(s);
    for (int32_t id : {1, 2}) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(id, &e));
        e.orient[0] = 30.0;
        e.materialAngleSet = 1;
        ASSERT_TRUE(Db_Write(id, &e));
    }
}

// Two plates one above the other, each a contact segment of its element, and the contact pair
// of the two segments (which the COSMIC dialect cannot write: named on both roads).
const char* const CONTACT_FIXTURE = "material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 0.1\n"
                                    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                    "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
                                    "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 5 6 7 8\n";

void AddContact()
{
    for (int32_t segment : {1, 2}) {
        ContactSegmentRecord r{};
        r.outputType = 8;
        ASSERT_TRUE(Db_Write(segment, &r));
        ContactSegmentEntry entry{};
        entry.entityType = DBT_ELEMENT;
        entry.entity = segment;
        entry.side = 1;
        ASSERT_TRUE(Db_Write(1, &entry, segment));
    }
    ElementRecord pair;
    ASSERT_TRUE(Db_Read(1, &pair));
    pair.elemType = ELEM_CONTACT_PAIR;
    pair.topology = TOPO_CONTACT;
    pair.property = 0;
    for (int32_t& n : pair.node) n = 0;
    pair.masterSegment = 1;
    pair.slaveSegment = 2;
    ASSERT_TRUE(Db_Write(3, &pair));
}

}  // namespace

// Models the writer changes before it writes them, or whose elements name what lies outside the
// element records: File, Export (answering every question Yes) and nasdeck (which confirms what it
// is asked) write the same deck, each in its own process on the model as saved. nasdeck once took
// the deck's name for answers to the plane questions and wrote no deck.
TEST(NasDeckRoads, ModelsTheWriterTurnsOrSplitsOrPairsGoOutAlike)
{
    const struct {
        const char* what;
        const char* fixture;
        void (*edit)();
        int dialect;
        const char* answers;  // the export's, between the Translate dialog and the last OK
        int status;
        const char* wanted;   // in both decks (the axisymmetric one: the angle of a triangle the split made)
    } CASES[] = {
        {"axisymmetric quads with a material angle, turned and split", AXISYMMETRIC_FIXTURE, OrientAxisymmetric, 0,
         "{FTM}<@14001><SP><@19000>K<OK>\n#OPT(Y)\n#OPT(Y)\n<OK>\n#OPT(Y)\ndeck.nas<OK>\n", 0,
         "\n+EL    3     30."},
        {"a contact pair of two segments", CONTACT_FIXTURE, AddContact, 14,
         "{FTM}<@14001><SP><@19000>C<OK>\ndeck.nas<OK>\n<OK>\n<OK>\n", 2, "CQUAD4"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(c.fixture, dir.File("m.mod")), "");
        EditModel(dir.File("m.mod"), c.edit);
        if (HasFatalFailure()) return;
        std::filesystem::copy_file(dir.File("m.mod"), dir.File("saved.mod"));
        std::ofstream(dir.File("export.prg")) << c.answers << "<OK>\n#ECHO(exported)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "export.prg"});
        ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, c.status) << run.out;
        const std::string exported = DeckBody(dir.File("deck.nas"));
        EXPECT_NE(exported.find(c.wanted), std::string::npos) << exported;
        EXPECT_NE(exported.find("ENDDATA"), std::string::npos) << exported;
        // The export leaves the model as it turned it; nasdeck reads the model as it was saved.
        std::filesystem::copy_file(dir.File("saved.mod"), dir.File("m.mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"m.mod", "deck.nas", std::to_string(c.dialect)});
        EXPECT_EQ(tool.status, c.status) << tool.err;
        EXPECT_EQ(DeckBody(dir.File("deck.nas")), exported);
    }
}

// Element kinds on the way in and out of the decks whose readers split, join, number or skip what
// a file holds, run as a user runs them (File Export and File Import from program files): the
// Brantor mass-matrix terms, the spring element types of an ANSYS deck, the trace lines of a
// universal file and the Vandor elements of kinds the file has no card for. Each change is named
// once with its count, and the deck's text says what it holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string EKR_DBTOOL = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

std::string EkrSlurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;  // some decks end their lines CR LF
    return plain;
}

size_t EkrCount(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Runs the program file in the folder on the model; the run's output.
std::string EkrRun(const TempFolder& dir, const std::string& mod, const std::string& program)
{
    std::ofstream(dir.File("run.prg")) << program << "\n#ECHO(run done)\n";
    const TarkoRun run = RunTarko(dir.path, {mod, "-P", "run.prg"});
    EXPECT_NE(run.out.find("run done"), std::string::npos) << run.out << run.err;
    return run.out;
}

std::string EkrEmptyModel(const TempFolder& dir, const std::string& mod)
{
    return BuildModelFromText("", dir.File(mod));
}

// Opens the model file for direct record access; closed (with or without saving) by EkrClose.
bool EkrOpen(const std::string& mod)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    return ModelDirect_Open(mod.c_str(), &settings);
}
bool EkrClose(bool save)
{
    const bool ok = ModelDirect_Close(save);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

}  // namespace

// The writer puts a mass matrix down as MASSX terms on its node, which carry no element number;
// the reader makes no element of them: both say so, the reader with the count of terms and nodes.
TEST(ElementKindsReaders, BrantorMassTermsNamedBothWays)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 BEAM 1 12.5 833.3 208.3 0 1406.25\n"
                                 "property 2 MASS_MATRIX 0 5\nnode 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\n"
                                 "element 1 BEAM Line2 1 1 2 orient=0,1,0\nelement 2 BEAM Line2 1 2 3 orient=0,1,0\n"
                                 "element 3 MASS_MATRIX Point1 2 2\nelement 4 MASS_MATRIX Point1 2 3\n"
                                 "constraintset 1 title=Held\nconstraint 1 1 111111\n",
                                 dir.File("mass.mod")),
              "");
    const std::string written = EkrRun(dir, "mass.mod", "{FTM}<@14003><SP><OK>\nmass.sdn<OK>\n<@13017><SP><OK>\n");
    const std::string deck = EkrSlurp(dir.File("mass.sdn"));
    EXPECT_EQ(EkrCount(deck, "\nMASSX,2,2,"), 9u) << deck;
    EXPECT_NE(deck.find("\nMASSX,3,3,1,1,5.,"), std::string::npos) << deck;
    EXPECT_EQ(EkrCount(written, "2 Mass Matrix Element(s), 3 to 4, written as MASSX terms"), 1u) << written;

    // A file of the kind others write: four terms on two nodes besides a beam, one of them among
    // the matrix additions of a DOF spring.
    std::ofstream(dir.File("hand.sdn")) << "START            386.4\nMATLG,1,STEEL,210000.,0.3,0.,0.,\nEND\n"
                                           "NODE,1,0.,0.,0.\nNODE,2,10.,0.,0.\nEND\n"
                                           "BEAMG,1,,1,,2,,9999,1,1,000000,0.\nEND\n"
                                           "BPROP1,1,12.5,1406.25,208.3,833.3,,\nEND\n"
                                           "MASSX,1,1,1,1,5.,0.,0.\nMASSX,1,1,2,2,5.,0.,0.\n"
                                           "MASSX,2,2,1,1,7.,0.,0.\nEND\n"
                                           "MADDXINC,2,1,1,1,,,,,1500.\nMASSX,2,2,3,3,9.,0.,0.\nEND\n"
                                           "ENDGEOM\nALL DONE\n";
    ASSERT_EQ(EkrEmptyModel(dir, "back.mod"), "");
    const std::string read = EkrRun(dir, "back.mod", "#DELAY(1)\n{FIM}<@14003><SP><OK>\nhand.sdn<OK>\n{FS}");
    EXPECT_EQ(EkrCount(read, "Skipping 4 MASSX term(s) on 2 Node(s): mass matrices are not read"), 1u) << read;
    const std::string dump = RunBuiltProgram(EKR_DBTOOL, dir.path, {"dump", "back.mod", "--entities"}).out;
    EXPECT_NE(dump.find("element 1 BEAM Line2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("element 2 DOF_SPRING Line2"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("MASS_MATRIX"), std::string::npos) << dump;
}

// COMBIN14 holds both springs: KEYOPT(3) tells a translational spring from a torsional one, and
// KEYOPT(2) the freedom of a DOF spring. Each goes out with its keys and comes back as it was; a
// DOF spring whose property names no freedom can only go out as a spring, and is named.
TEST(ElementKindsReaders, AnsysSpringsKeepTheirKindAndFreedom)
{
    struct Case {
        int32_t element;
        int32_t type;
        uint8_t translational, dof;  // as made
        const char* card;            // the element type card of the deck
        int32_t typeBack;
        uint8_t translationalBack, dofBack;
    };
    const Case cases[] = {
        {1, ELEM_SPRING, 1, 0, "COMBIN14,0,0,0\n", ELEM_SPRING, 1, 0},
        {2, ELEM_SPRING, 0, 0, "COMBIN14,0,0,1\n", ELEM_SPRING, 0, 0},
        {3, ELEM_DOF_SPRING, 0, 3, "COMBIN14,0,3,0\n", ELEM_DOF_SPRING, 0, 3},
        {4, ELEM_DOF_SPRING, 0, 6, "COMBIN14,0,6,0\n", ELEM_DOF_SPRING, 0, 6},
        {5, ELEM_DOF_SPRING, 0, 0, "COMBIN14,0,0,0\n", ELEM_SPRING, 1, 0},
    };
    TempFolder dir;
    std::ostringstream text;
    text << "material 1 E=210000 nu=0.3\n";
    for (const Case& c : cases) {
        text << "property " << c.element << (c.type == ELEM_SPRING ? " SPRING" : " DOF_SPRING") << " 0 "
             << 1000 * c.element << "\n";
        text << "node " << 2 * c.element - 1 << " " << 10 * c.element << " 0 0\nnode " << 2 * c.element << " "
             << 10 * c.element + 5 << " 0 0\n";
        text << "element " << c.element << (c.type == ELEM_SPRING ? " SPRING" : " DOF_SPRING") << " Line2 " << c.element
             << " " << 2 * c.element - 1 << " " << 2 * c.element << "\n";
    }
    text << "constraintset 1 title=Held\nconstraint 1 1 111111\n";
    const std::string mod = dir.File("springs.mod");
    ASSERT_EQ(BuildModelFromText(text.str(), mod), "");
    ASSERT_TRUE(EkrOpen(mod));
    for (const Case& c : cases) {
        PropertyRecord p{};
        ASSERT_TRUE(Db_Read(c.element, &p));
        p.optionB = c.translational;
        p.optionC = p.optionD = c.dof;
        ASSERT_TRUE(Db_Write(c.element, &p));
    }
    ASSERT_TRUE(EkrClose(true));

    const std::string written = EkrRun(dir, "springs.mod",
                                       "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\nsprings.ans<OK>\n#DELAY(200)\n"
                                       "#OPT(N)\n#DELAY(1)\n<OK>\n#OPT(N)\n");
    const std::string deck = EkrSlurp(dir.File("springs.ans"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The element's card follows the TYPE card of its element type.
        const size_t en = deck.find("EN," + std::to_string(c.element) + ",");
        ASSERT_NE(en, std::string::npos) << deck;
        const size_t typeCard = deck.rfind("\nTYPE,", en);
        ASSERT_NE(typeCard, std::string::npos) << deck;
        const std::string type = deck.substr(typeCard + 6, deck.find('\n', typeCard + 1) - typeCard - 6);
        EXPECT_NE(deck.find("ET," + type + "," + c.card), std::string::npos) << "type " << type << "\n" << deck;
    }
    EXPECT_EQ(EkrCount(written, "1 DOF Spring Element(s), 5 to 5, written as Spring Element(s) (COMBIN14, "
                                "KEYOPT(2) 0): their property names no freedom"),
              1u)
        << written;

    ASSERT_EQ(EkrEmptyModel(dir, "back.mod"), "");
    EkrRun(dir, "back.mod", "#DELAY(1)\n{FIM}<@14004><SP><OK><@14002><SP><OK>springs.ans<OK><OK>\n{FS}");
    ASSERT_TRUE(EkrOpen(dir.File("back.mod")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        ElementRecord e{};
        PropertyRecord p{};
        ASSERT_TRUE(Db_Read(c.element, &e));
        EXPECT_EQ(e.elemType, c.typeBack);
        ASSERT_TRUE(Db_Read(e.property, &p));
        EXPECT_EQ(p.value[0], 1000.0 * c.element);
        if (c.typeBack == ELEM_SPRING) EXPECT_EQ(p.optionB, c.translationalBack);
        else EXPECT_EQ(p.optionC * 10 + p.optionD, c.dofBack * 11);
    }
    EkrClose(false);
}

// A trace line has a number of its own, not an element's: the reader gives each piece the lowest
// free element number and names the numbers it gave, and a polyline, which becomes one element a
// segment, is named as split.
TEST(ElementKindsReaders, UniversalTraceLinesNamedWithTheNumbersGiven)
{
    auto line = [](std::initializer_list<int> v) {
        std::string s;
        char field[16];
        for (int x : v) {
            std::snprintf(field, sizeof field, "%10d", x);
            s += field;
        }
        return s + "\n";
    };
    auto dataset = [](int number, const std::string& body) {
        char head[32];
        std::snprintf(head, sizeof head, "    -1\n%6d\n", number);
        return head + body + "    -1\n";
    };
    std::string nodes;
    for (int i = 1; i <= 8; ++i) {
        char coordinates[96];
        std::snprintf(coordinates, sizeof coordinates, "%25.16E%25.16E%25.16E\n", 1.0 * i, 2.0 * i, 0.0);
        nodes += line({i, 1, 1, 11}) + coordinates;
    }
    // Elements 1 and 4 hold their numbers; the trace lines are numbered 7 to 9: a line, a closed
    // triangle and a polyline of three segments.
    const std::string elements =
        line({1, 41, 1, 1, 7, 3}) + line({1, 2, 3}) + line({4, 41, 1, 1, 7, 3}) + line({2, 3, 4});
    const std::string traces = line({7, 2, 7}) + "\n" + line({5, 6}) + line({8, 4, 7}) + "\n" + line({1, 2, 3, 1}) +
                               line({9, 4, 7}) + "\n" + line({5, 6, 7, 8});
    TempFolder dir;
    std::ofstream(dir.File("traces.unv")) << dataset(2411, nodes) << dataset(2431, traces) << dataset(2412, elements);
    ASSERT_EQ(EkrEmptyModel(dir, "back.mod"), "");
    const std::string read =
        EkrRun(dir, "back.mod", "#DELAY(1)\n{FIM}<@14021><SP><OK>traces.unv<OK>\n<OK>\n<OK>\n{FS}");
    EXPECT_EQ(EkrCount(read, "5 Plot Element(s) numbered 2 to 7, the lowest free numbers, from 3 Trace Line(s)"), 1u)
        << read;
    EXPECT_EQ(EkrCount(read, "1 Trace Line(s) of several segments read as a Plot Only Element a segment"), 1u) << read;
    const std::string dump = RunBuiltProgram(EKR_DBTOOL, dir.path, {"dump", "back.mod", "--entities"}).out;
    for (const char* element : {"element 1 PLANE_STRAIN Tria3 1 1 2 3\n", "element 2 PLOT_ONLY Line2 0 5 6\n",
                                "element 3 PLOT_PLANAR Tria3 0 1 2 3\n", "element 4 PLANE_STRAIN Tria3 1 2 3 4\n",
                                "element 5 PLOT_ONLY Line2 0 5 6\n", "element 7 PLOT_ONLY Line2 0 7 8\n"})
        EXPECT_NE(dump.find(element), std::string::npos) << element << dump;
}

// An element of a kind or shape the command file has no card for is named once by its own line,
// however many elements of its kind there are and whether its kind took a group, and once a kind
// with the count.
TEST(ElementKindsReaders, VandorNamesEachElementWithoutACardOnce)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 ROD 1 2.0\n"
                                 "property 2 LINK 0 100 200 300 400 500 600\nproperty 3 DOF_SPRING 0 2500\n"
                                 "property 4 SOLID 1\n"
                                 "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 30 0 0\nnode 5 40 0 0\n"
                                 "node 6 50 0 0\nnode 7 0 10 0\nnode 8 10 10 0\nnode 9 5 5 10\n"
                                 "element 1 ROD Line2 1 1 2\nelement 2 LINK Line2 2 3 4\nelement 3 LINK Line2 2 4 5\n"
                                 "element 4 DOF_SPRING Line2 3 5 6\nelement 5 SOLID Pyramid 4 1 2 8 7 9\n"
                                 "constraintset 1 title=Held\nconstraint 1 1 111111\n",
                                 dir.File("kinds.mod")),
              "");
    const std::string written = EkrRun(dir, "kinds.mod", "{FTM}<@14007><SP><OK>\nkinds.gfm<OK>\n<OK>\n");
    const std::string deck = EkrSlurp(dir.File("kinds.gfm"));
    EXPECT_NE(deck.find("EL,1,CR,0,2 1 2\n"), std::string::npos) << deck;
    for (int id : {2, 3, 4, 5}) EXPECT_EQ(deck.find("EL," + std::to_string(id) + ","), std::string::npos) << deck;
    const char* const once[] = {
        "Element Type not supported by Translator for Element 2.",
        "Element Type not supported by Translator for Element 3.",
        "Element Type not supported by Translator for Element 4.",
        "Element 5 not supported by Translator.",
        "Skipping 2 Link Element(s), 2 to 3: not written",
        "Skipping 1 DOF Spring Element(s), 4 to 4: not written",
        "Skipping 1 Solid Element(s), 5 to 5: not written",
    };
    for (const char* text : once) EXPECT_EQ(EkrCount(written, text), 1u) << text << "\n" << written;
}

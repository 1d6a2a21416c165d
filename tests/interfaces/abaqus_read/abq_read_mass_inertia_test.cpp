// Masses with rotary inertias through File Export ABAQUS and File Import ABAQUS, each in a run of
// its own: a property of a mass and three inertias, one with products,
// a plain mass and an inertia alone come back as the properties they were, on the elements they
// were; a deck written by hand with MASS and ROTARYI elements of its own sets keeps them apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A written deck without its carriage returns.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The lines of a dump that start with word.
std::vector<std::string> Lines(const std::string& dump, const std::string& word)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    return out;
}

// The model's entities as fixture text (the groups of the deck's sets have no such form).
std::string Dump(const TempFolder& dir, const std::string& model)
{
    return RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", model, "--entities"})
        .out;
}

// The summary's count of records of a type ("type 24:" for groups).
std::string Count(const TempFolder& dir, const std::string& model, const std::string& type)
{
    const std::string out =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", model}).out;
    const size_t at = out.find("type " + type + ": ");
    return at == std::string::npos ? "none" : out.substr(at, out.find(" records", at) - at);
}

TarkoRun ImportInto(TempFolder& dir, const std::string& deck, const std::string& model)
{
    std::ofstream(dir.File("empty.txt")) << "";
    EXPECT_EQ(RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                              {"load", model, "empty.txt"})
                  .status,
              0);
    std::ofstream(dir.File("import.prg")) << "{FIM}<@14016><SP><OK>" << deck << "<OK>\n{FS}\n#ECHO(imported)\n";
    return RunTarko(dir.path, {model, "-P", "import.prg"});
}

}  // namespace

TEST(AbqReadMassInertia, MassesWithRotaryInertiasComeBackAsTheirProperties)
{
    TempFolder dir;
    // Property 2: a mass and three inertias on two nodes; 3: a mass and inertias with products;
    // 4: a mass alone; 5: an inertia alone. Element 20 comes after the masses.
    const std::string model =
        "title Masses\nmaterial 1 E=210000 nu=0.3 rho=7.85e-9\n"
        "property 1 BEAM 1 400 13333.3333 13333.3333 0 22492.3224\n"
        "property 2 MASS 0 0 0.0025 0 0.0035 0 0 0.0045 2.5 0 0 0 2.5 2.5\n"
        "property 3 MASS 0 0 0.5 0.125 0.75 -0.0625 0.03125 1.25 4 0 0 0 4 4\n"
        "property 4 MASS 0 0 0 0 0 0 0 0 1.5 0 0 0 1.5 1.5\n"
        "property 5 MASS 0 0 7 0 8 0 0 9 0\n"
        "node 1 0 0 0\nnode 2 500 0 0\nnode 3 1000 0 0\n"
        "element 1 BEAM Line2 1 1 2 orient=0,0,1\nelement 2 BEAM Line2 1 2 3 orient=0,0,1\n"
        "element 10 MASS Point1 2 2\nelement 11 MASS Point1 2 3\nelement 12 MASS Point1 3 3\n"
        "element 13 MASS Point1 4 2\nelement 14 MASS Point1 5 3\n"
        "element 20 BEAM Line2 1 1 3 orient=0,0,1\n"
        "constraintset 1 title=Root\nconstraint 1 1 111111\n";
    ASSERT_EQ(BuildModelFromText(model, dir.File("source.mod")), "");
    const std::string source = Dump(dir, "source.mod");
    std::ofstream(dir.File("export.prg"))
        << "{FTM}<@14016><SP><OK>\nmasses.inp<OK>\n<@13001><SP><@19511>1<OK>\n"
           "<@19000><DOWN><@11401>6<@14003><SP><OK>\n<Esc>\n#ECHO(exported)\n";
    const TarkoRun exported = RunTarko(dir.path, {"source.mod", "-P", "export.prg"});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    EXPECT_EQ(exported.out.find("not fully translated"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("Rotary inertias of 2 Mass Property(s) written as 3 ROTARYI Element(s), 21 to 23, at "
                                "the nodes of their MASS elements"),
              std::string::npos)
        << exported.out;
    const std::string deck = Slurp(dir.File("masses.inp"));
    // The tensor's entries: the products of the model negated.
    for (const char* text : {"*ELEMENT, TYPE=ROTARYI, ELSET=RIP2\n     21,      2\n     22,      3\n"
                             "*ELEMENT, TYPE=ROTARYI, ELSET=RIP3\n     23,      3\n",
                             "*MASS, ELSET=P2\n       2.5\n*ROTARY INERTIA, ELSET=RIP2\n    0.0025,    0.0035,    0.0045\n",
                             "*ROTARY INERTIA, ELSET=RIP3\n       0.5,      0.75,      1.25,    -0.125,"
                             "    0.0625,  -0.03125\n",
                             "*ROTARY INERTIA, ELSET=P5\n        7.,        8.,        9.\n"})
        EXPECT_NE(deck.find(text), std::string::npos) << text << "\nin\n" << deck;

    const TarkoRun imported = ImportInto(dir, "masses.inp", "read.mod");
    // The deck's *FREQUENCY is kept with its step for the export: nothing is lost.
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    EXPECT_EQ(imported.out.find("Step Procedures Not Kept"), std::string::npos) << imported.out;
    EXPECT_NE(imported.out.find("3 ROTARYI Element(s) read into the 2 Mass Property(s) of the MASS elements at their "
                                "nodes"),
              std::string::npos)
        << imported.out;
    const std::string read = Dump(dir, "read.mod");
    // Every mass property and element as it was (titles aside: the reader titles a property by its
    // set; the beam's takes a material of its own).
    const auto masses = [](const std::string& dump) {
        std::vector<std::string> out;
        for (const std::string& line : Lines(dump, "property"))
            if (line.find(" MASS ") != std::string::npos) out.push_back(line.substr(0, line.find(" title=")));
        return out;
    };
    EXPECT_EQ(masses(read), masses(source)) << read;
    EXPECT_EQ(masses(read).size(), 4u) << read;
    EXPECT_EQ(Lines(read, "element"), Lines(source, "element")) << read;
    // The groups of the sets GLOBAL, P1_1, P2 to P5 and OUT_BEAM; none of RIP2 and RIP3.
    EXPECT_EQ(Count(dir, "read.mod", "24"), "type 24: 7") << read;
}

TEST(AbqReadMassInertia, MassAndRotaryElementsOfADecksOwnSetsStayApart)
{
    TempFolder dir;
    // A deck's own sets, and sets named as the writer names them whose elements do not pair up
    // (an inertia at a node of no mass element): each keeps a property of its own.
    std::ofstream(dir.File("hand.inp"))
        << "*HEADING\nhand\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n"
           "*ELEMENT, TYPE=MASS, ELSET=M\n1, 1\n*ELEMENT, TYPE=ROTARYI, ELSET=R\n2, 1\n"
           "*ELEMENT, TYPE=MASS, ELSET=P7\n3, 1\n*ELEMENT, TYPE=ROTARYI, ELSET=RIP7\n4, 2\n"
           "*MASS, ELSET=M\n2.\n*ROTARY INERTIA, ELSET=R\n1., 2., 3., 0.5\n"
           "*MASS, ELSET=P7\n5.\n*ROTARY INERTIA, ELSET=RIP7\n4., 5., 6.\n";
    const TarkoRun imported = ImportInto(dir, "hand.inp", "hand.mod");
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    EXPECT_EQ(imported.out.find("read into the"), std::string::npos) << imported.out;
    const std::string read = Dump(dir, "hand.mod");
    EXPECT_EQ(Lines(read, "element").size(), 4u) << read;
    const std::vector<std::string> properties = Lines(read, "property");
    ASSERT_EQ(properties.size(), 4u) << read;
    // The product I12 of the tensor is the model's I21 negated.
    for (const char* values : {" MASS 0 0 0 0 0 0 0 0 2 0 0 0 2 2", " MASS 0 0 1 -0.5 2 0 0 3"})
        EXPECT_NE(read.find(values), std::string::npos) << values << "\nin\n" << read;
}

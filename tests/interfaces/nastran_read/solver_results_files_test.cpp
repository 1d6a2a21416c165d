// Results files a commercial solver wrote (../shared/data/nastran-output): each deck imported
// through File, Import into a model, its OUTPUT2 file read into it through File, Import from a
// program file and its listing through resread. The two files of one run give the same sets and
// values, to the digits the listing prints, every value lands on a node or element of the deck,
// and the buckling run's sets hold its buckling factors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kData = Shared_Path("data/nastran-output");
const std::string kDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";

bool HaveData() { return std::filesystem::exists(kData + "/plate.op2"); }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Dump {
    std::map<int32_t, std::pair<double, std::string>> sets;                 // value, title
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, std::string>> vectors;  // kind, title
    std::map<std::tuple<int32_t, int32_t, int32_t>, double> values;        // set, vector, entity
};

Dump Parse(const std::string& text)
{
    Dump d;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string word;
        w >> word;
        const size_t quote = line.find('"');
        const std::string title = quote == std::string::npos ? "" : line.substr(quote + 1, line.rfind('"') - quote - 1);
        if (word == "set") {
            int32_t id = 0;
            double value = 0;
            w >> id >> value;
            d.sets[id] = {value, title};
        } else if (word == "vector") {
            int32_t set = 0, id = 0, kind = 0;
            std::string k;
            w >> set >> id >> k >> kind;
            d.vectors[{set, id}] = {kind, title};
        } else if (word == "value") {
            int32_t set = 0, vector = 0, entity = 0;
            double value = 0;
            w >> set >> vector >> entity >> value;
            d.values[{set, vector, entity}] = value;
        }
    }
    return d;
}

// A deck of the folder, its include file put in place of the INCLUDE line, imported into a new
// model NAME.mod of dir through File, Import, Analysis Model.
void ImportDeck(const TempFolder& dir, const std::string& name)
{
    std::string deck = ReadText(kData + "/" + name + ".bdf");
    deck = std::regex_replace(deck, std::regex("(^|\n)INCLUDE '[Gg][Ee][Oo][Mm].[Ii][Nn][Cc]'[^\n]*\n"),
                              "$1" + ReadText(kData + "/geom.inc"));
    std::ofstream(dir.File(name + ".bdf")) << deck;
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"create", name + ".mod"}).status, 0);
    std::ofstream(dir.File("deck.prg")) << "#DELAY(1)\n{FIM}<OK>" << name << ".bdf<OK>\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {name + ".mod", "-P", "deck.prg"});
    // A card the reader passes over (the solver's PARAM requests, an INCLUDE put in place here) is
    // named as lost, and the read ends 2; a deck that names none ends 0.
    const bool named = run.out.find("\nSkipping ") != std::string::npos;
    ASSERT_EQ(run.status, named ? 2 : 0) << run.out << run.err;
    ASSERT_NE(run.out.find("deck imported"), std::string::npos) << run.out;
}

// The OUTPUT2 file of the run read into model through File, Import, Analysis Results.
Dump ImportOutput2(const TempFolder& dir, const std::string& name, const std::string& model)
{
    std::filesystem::copy_file(kData + "/" + name + ".op2", dir.File(name + ".op2"),
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir.File("results.prg")) << "#DELAY(1)\n{FIR}<OK>" << name << ".op2<OK>\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {model, "-P", "results.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("not a valid"), std::string::npos) << run.out;
    return Parse(RunBuiltProgram(kDbtool, dir.path, {"output", model, "--values"}).out);
}

std::set<std::pair<std::string, int32_t>> Entities(const TempFolder& dir, const std::string& model)
{
    std::set<std::pair<std::string, int32_t>> out;
    std::istringstream in(RunBuiltProgram(kDbtool, dir.path, {"dump", model, "--entities"}).out);
    std::string kind;
    int32_t id = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        if (w >> kind >> id && (kind == "node" || kind == "element")) out.insert({kind, id});
    }
    return out;
}

// Every value of a nodal vector lies on a node of the deck, of an element vector on an element.
void ExpectOnTheDeck(const Dump& d, const std::set<std::pair<std::string, int32_t>>& entities)
{
    int32_t wrong = 0;
    for (const auto& [key, value] : d.values) {
        const auto& [set, vector, entity] = key;
        const auto v = d.vectors.find({set, vector});
        ASSERT_NE(v, d.vectors.end());
        const std::string kind = v->second.first == 7 ? "node" : "element";
        if (!entities.count({kind, entity}) && ++wrong < 5)
            ADD_FAILURE() << "set " << set << " vector " << vector << " (" << v->second.second << "): no " << kind << " "
                          << entity;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

// The plate's static run and the modal run: the listing and the OUTPUT2 file give the same sets
// with the same values, displacements, constraint forces, stresses and strain energies alike. A
// listing prints seven digits of most numbers and four decimals of angles and percentages.
TEST(SolverResultsFiles, ListingAndOutput2FileOfOneRunAgree)
{
    if (!HaveData()) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.op2", "results a solver wrote");
    const struct {
        const char* name;
        size_t sets;
        int32_t firstVector;  // a vector of every set: the tables of the listing are there
        size_t leastValues;
        int32_t listingStatus;  // 2: the listing's tables of strains of bars, beams and rods are named as not read
    } runs[] = {
        {"plate", 1, 7020, 2500, 0},
        {"mode_solid_shell_bar", 3, 2, 5000, 2},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        ImportDeck(dir, r.name);
        const std::string model = std::string(r.name) + ".mod";
        std::filesystem::copy_file(dir.File(model), dir.File("listing.mod"));
        std::filesystem::copy_file(kData + "/" + r.name + ".f06", dir.File(std::string(r.name) + ".f06"));
        const TarkoRun listingRun = RunBuiltProgram(kResread, dir.path, {"nastran", std::string(r.name) + ".f06",
                                                                         "--model", "listing.mod", "--values"});
        ASSERT_EQ(listingRun.status, r.listingStatus) << listingRun.err;
        const Dump listing = Parse(listingRun.out);
        const Dump binary = ImportOutput2(dir, r.name, model);
        ASSERT_EQ(listing.sets.size(), r.sets);
        ASSERT_EQ(binary.sets.size(), r.sets);
        for (const auto& [id, set] : listing.sets) {
            SCOPED_TRACE(set.second);
            EXPECT_NEAR(binary.sets.at(id).first, set.first, 1e-6 * std::fabs(set.first));
            EXPECT_TRUE(binary.vectors.count({id, r.firstVector}));
        }
        // The largest value of each vector: a value near none of it is the noise of a zero.
        std::map<std::pair<int32_t, int32_t>, double> largest;
        for (const auto& [key, value] : listing.values) {
            double& most = largest[{std::get<0>(key), std::get<1>(key)}];
            most = std::max(most, std::fabs(value));
        }
        size_t compared = 0;
        int32_t wrong = 0;
        for (const auto& [key, value] : listing.values) {
            const auto& [set, vector, entity] = key;
            const auto other = binary.values.find(key);
            const std::string& title = listing.vectors.at({set, vector}).second;
            if (other == binary.values.end()) {
                if (++wrong < 5) ADD_FAILURE() << title << " of " << entity << " in set " << set << ": not in the OUTPUT2 read";
                continue;
            }
            // A mean the store derives from two columns each rounded to the listing's digits is
            // not compared: their cancellation may leave it far from the listing's digits. A
            // solid's mean stress is a column of both files, read with its sign turned by both.
            if (title.find(" Mean ") != std::string::npos && title.rfind("Solid", 0) != 0) continue;
            ++compared;
            const bool fixed = title.find("Angle") != std::string::npos || title.find("Percent") != std::string::npos;
            // One unit of the last digit printed; values the store derives from rounded columns
            // (means, totals) a little more.
            const double digits = fixed ? 5.01e-5
                                        : 1.5e-6 * std::fabs(value) + 1e-7 * largest[{set, vector}] + 1e-30;
            if (std::fabs(other->second - value) > digits && ++wrong < 5)
                ADD_FAILURE() << title << " of " << entity << " in set " << set << ": listing " << value << ", OUTPUT2 "
                              << other->second;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GE(compared, r.leastValues);
    }
}

// Every OUTPUT2 file of the folder, each ended by the end-of-file record, reads whole into the
// model of its deck with exit 0, its values on the deck's nodes and elements. The buckling run's
// subcase gives its static pre-load case and one set per buckling mode, valued and titled by the
// mode's factor, the grid point force balance of each mode (which the solver heads as a real
// mode) in the mode's own set.
TEST(SolverResultsFiles, EveryOutput2FileReadsWholeIntoItsDeck)
{
    if (!HaveData()) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.op2", "results a solver wrote");
    const struct {
        const char* name;
        size_t sets;
    } runs[] = {
        {"plate", 1}, {"solid_bending", 1}, {"static_solid_shell_bar", 1}, {"mode_solid_shell_bar", 3},
        {"buckling_solid_shell_bar", 5},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        TempFolder dir;
        ImportDeck(dir, r.name);
        const std::string model = std::string(r.name) + ".mod";
        std::filesystem::copy_file(kData + "/" + r.name + ".op2", dir.File(std::string(r.name) + ".op2"));
        const TarkoRun run =
            RunBuiltProgram(kResread, dir.path, {"nastran", std::string(r.name) + ".op2", "--model", model, "--values"});
        ASSERT_EQ(run.status, 0) << run.err;
        const Dump d = Parse(run.out);
        EXPECT_EQ(d.sets.size(), r.sets);
        EXPECT_GT(d.values.size(), 100u);
        ExpectOnTheDeck(d, Entities(dir, model));
        if (std::string(r.name) != "buckling_solid_shell_bar") continue;
        EXPECT_EQ(d.sets.at(1).second, "KZW/NASTRAN Case 1");
        const double factors[4] = {-4.93576602e+10, -5.80019405e+10, -3.79750744e+11, -4.28462539e+11};
        for (int32_t mode = 1; mode <= 4; mode++) {
            const auto& [value, title] = d.sets.at(mode + 1);
            EXPECT_NEAR(value, factors[mode - 1], 1e-8 * std::fabs(factors[mode - 1]));
            EXPECT_EQ(title.rfind("Eigenvalue " + std::to_string(mode) + " -", 0), 0u) << title;
            EXPECT_TRUE(d.vectors.count({mode + 1, 2})) << "mode shape of mode " << mode;
            EXPECT_TRUE(d.vectors.count({mode + 1, 162})) << "grid point forces of mode " << mode;
        }
    }
}

// File, Import, Analysis Results from a program file recorded in a model with a mesh: played into
// an empty model it answers the same dialogs and reads the same set.
TEST(SolverResultsFiles, OneProgramFileImportsIntoAnEmptyModelAndIntoTheDecksModel)
{
    if (!HaveData()) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.op2", "results a solver wrote");
    TempFolder dir;
    ImportDeck(dir, "plate");
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"create", "empty.mod"}).status, 0);
    const Dump meshed = ImportOutput2(dir, "plate", "plate.mod");
    const Dump empty = ImportOutput2(dir, "plate", "empty.mod");
    ASSERT_EQ(empty.sets.size(), 1u);
    EXPECT_EQ(empty.sets.at(1).second, meshed.sets.at(1).second);
    // The nodal values of the file alike (the corner stresses and the totals the store derives
    // need the elements and nodes that only the deck's model has).
    size_t nodal = 0;
    for (const auto& [key, value] : meshed.values) {
        const auto& [kind, title] = meshed.vectors.at({std::get<0>(key), std::get<1>(key)});
        if (kind != 7 || title.rfind("Total", 0) == 0) continue;
        ++nodal;
        const auto other = empty.values.find(key);
        ASSERT_NE(other, empty.values.end()) << "vector " << std::get<1>(key) << " entity " << std::get<2>(key);
        EXPECT_EQ(other->second, value);
    }
    EXPECT_GT(nodal, 400u);
}

// Every File Export and File Import road of analysis models, each leg a program file in its own
// process, against the one rule of a run's status: a model the road carries whole ends 0 with no
// "Errors have Occurred"; a model with a value the road names as lost ends 2 with the line that
// names it; a model the writer refuses ends 2 with its line and leaves no file; and a text of
// another kind given to the reader ends 2 with nothing of it in the model.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <sstream>
#include <vector>

#include "core/entity_types.h"
#include "core/records/load_record.h"
#include "tests/interfaces/round_trip/rt_summary.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Two plates held along one edge and pulled at a far corner: what every format holds.
const char* const SR_WHOLE =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 title=Steel\nproperty 1 PLATE 1 2.0 title=Plate\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 4 111111\n"
    "loadset 1 title=Pull\nload 1 force 6 50 - -\n";

// What a road loses of a model built on the plates: a damped DOF spring, a point mass with
// products of inertia, or a pressure on a plate's edge.
enum SrLoss { SR_SPRING, SR_MASS, SR_EDGE_PRESSURE };
// What a writer refuses: a model of nodes only, or a node number wider than the file's columns.
enum SrRefusal { SR_NO_REFUSAL, SR_NO_ELEMENTS, SR_WIDE_IDS };

struct SrRoad {
    const char* name;
    const char* file;
    const char* exportKeys;   // "@F" the file
    const char* importKeys;   // null where File Import reads no model of the format
    SrLoss loss;
    const char* lossLine;     // null where the format holds every value of the loss models
    SrRefusal refusal;
    const char* refusalKeys;  // the export's keys for the refused model
    const char* refusalLine;
};

const char* const SR_NASTRAN_EXPORT = "{FTM}<@14001><SP><OK>\n@F<OK>\n<@13002><ON><@19511>1<OK>\n";
const char* const SR_ALGOR_EXPORT =
    "{FTM}<@14006><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1"
    "<@13004><ON><OK>\n<@12503><SP><OK>\n";
const char* const SR_SAP_EXPORT =
    "{FTM}<@14018><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1"
    "<OK>\n<@13005><ON><@19508>1<OK>\n<Esc>\n";
const char* const SR_OLMID_EXPORT = "{FTM}<@14017><SP><OK>\n@F<OK>\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n";
const char* const SR_NO_ELEMENT_LINE =
    "No deck was written: the model holds no element, so its deck would hold nothing to solve.";
const char* const SR_NOT_WRITTEN = "Element Type not supported by Translator for Element 3.";

const std::vector<SrRoad>& SrRoads()
{
    static const std::vector<SrRoad> roads = {
        {"Nastran", "sr.nas", SR_NASTRAN_EXPORT, "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n", SR_EDGE_PRESSURE,
         "Pressure not supported on Face 3 of Element 1.", SR_NO_ELEMENTS, "{FTM}<@14001><SP><OK>\n@F<OK>\n",
         SR_NO_ELEMENT_LINE},
        {"Genesis", "sr.dat", "{FTM}<@14024><SP><OK>\n@F<OK>\n<OK>\n<OK>\n<OK>\n",
         "{FIM}<@14024><SP><OK>@F<OK>#OPT(Y)\n", SR_SPRING, "Damping not supported for Property 2.", SR_NO_ELEMENTS,
         "{FTM}<@14024><SP><OK>\n@F<OK>\n", SR_NO_ELEMENT_LINE},
        {"Abaqus", "sr.inp", "{FTM}<@14016><SP><OK>\n@F<OK>\n<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n<Esc>\n",
         "{FIM}<@14016><SP><OK>@F<OK>\n", SR_SPRING,
         "Combined Spring/Damper Elements are not Supported for Translator (Property 2).", SR_NO_REFUSAL, nullptr,
         nullptr},
        {"Ansys", "sr.ans",
         "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n#DELAY(200)\n#OPT(Y)\n#DELAY(1)\n@F<OK>\n#DELAY(200)\n#OPT(N)\n"
         "#OPT(N)\n#OPT(N)\n#DELAY(1)\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n",
         "{FIM}<@14004><SP><OK><@14002><SP><OK>@F<OK><OK>\n", SR_MASS,
         "Skipping I21, I31, and I32 Inertias on Mass Element 3.", SR_NO_REFUSAL, nullptr, nullptr},
        {"Universal", "sr.unv", "{FTM}<@14021><SP><OK>\n@F<OK>\n<OK>\n", "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         SR_SPRING, SR_NOT_WRITTEN, SR_NO_REFUSAL, nullptr, nullptr},
        {"Marc", "sr.dat",
         "{FTM}<@14032><SP><OK>\n@F<OK>\n<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<OK>\n<Esc>\n", nullptr,
         SR_MASS, "Rotary inertias of Property 4 not written: 1 Mass Element(s) keep only their masses.",
         SR_NO_REFUSAL, nullptr, nullptr},
        {"Tovel2", "sr.txt", "{FTM}<@14002><SP><OK>\n<OK>\n@F<OK>\n<OK>\nsol_@F<OK>\n<@12503><SP><OK>#OPT(PUSH)\n",
         "{FIM}<@14002><SP><OK>\n@F<OK>\n#OPT(N)\n#OPT(PUSH)\n#OPT(PUSH)\n"
         "{FIM}<@14002><SP><OK>\nsol_@F<OK>\n#OPT(N)\n#OPT(PUSH)\n#OPT(PUSH)\n",
         SR_SPRING, SR_NOT_WRITTEN, SR_NO_REFUSAL, nullptr, nullptr},
        {"Vandor", "sr.gfm", "{FTM}<@14007><SP><OK>\n@F<OK>\n<OK>\n<@12503><SP><OK>\n", "{FIM}<@14007><SP><OK>@F<OK>\n",
         SR_SPRING, "Skipping 1 DOF Spring Element(s), 3 to 3: not written", SR_NO_REFUSAL, nullptr, nullptr},
        {"Pondrel", "sr.pnd", "{FTM}<@14015><SP><OK>\n@F<OK>\n<OK>\n<OK>\n<@12503><SP><OK>\n",
         "{FIM}<@14015><SP><OK>\n@F<OK>\n<OK>\n", SR_SPRING, SR_NOT_WRITTEN, SR_NO_REFUSAL, nullptr, nullptr},
        {"Algor", "sr", SR_ALGOR_EXPORT, "{FIM}<@14006><SP><OK>@F<OK>#OPT(Y)\n", SR_SPRING, SR_NOT_WRITTEN,
         SR_WIDE_IDS, SR_ALGOR_EXPORT, "Node 12345678: node count 12345678 does not fit in 5 columns. File not completed."},
        {"Sap4", "sr.sap", SR_SAP_EXPORT, "{FIM}<@14018><SP><OK>@F<OK>\n#OPT(Y)\n<OK>\n<OK>\n", SR_SPRING,
         SR_NOT_WRITTEN, SR_WIDE_IDS, SR_SAP_EXPORT,
         "Node 12345678: node count 12345678 does not fit in 5 columns. Deck not completed."},
        {"Lumbra", "sr.lbn", "{FTM}<@14008><SP><OK>\n@F<OK>#OPT(PUSH)\n", "{FIM}<@14008><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         SR_SPRING, "Damping not supported for Property 2.", SR_NO_REFUSAL, nullptr, nullptr},
        {"LsDyna", "sr.dyn", "{FTM}<@14031><SP><OK>\n@F<OK>\n<OK>\n", nullptr, SR_SPRING, SR_NOT_WRITTEN,
         SR_NO_REFUSAL, nullptr, nullptr},
        {"Brantor", "sr.sdn", "{FTM}<@14003><SP><OK>\n@F<OK>\n<@13017><SP><OK>\n<@12503><SP><OK>\n",
         "{FIM}<@14003><SP><OK>\n@F<OK>\n", SR_SPRING, "Damping not supported for Property 2.", SR_NO_REFUSAL,
         nullptr, nullptr},
        {"Olmid", "sr.inp", SR_OLMID_EXPORT, nullptr, SR_SPRING, SR_NOT_WRITTEN, SR_WIDE_IDS, SR_OLMID_EXPORT,
         "Node 12345678 does not fit in 6 columns. Renumber the model; the deck is not complete."},
        {"Neutral", "sr.neu", "{~1039}\n@F<OK>\n<@11401>15<OK>\n", "{~1035}\n@F<OK>\n<@11401>0<OK>\n", SR_SPRING,
         nullptr, SR_NO_REFUSAL, nullptr, nullptr},
        // The link writers hand their program a neutral file.
        {"HarnikLink", "sr.neu", "{FTM}<@14033><SP><OK>\n@F<OK>\n<OK>\n", "{~1035}\n@F<OK>\n<@11401>0<OK>\n",
         SR_SPRING, nullptr, SR_NO_REFUSAL, nullptr, nullptr},
        {"FlowrinLink", "sr.neu", "{FTM}<@14028><SP><OK>\n@F<OK>\n<OK>\n", "{~1035}\n@F<OK>\n<@11401>0<OK>\n",
         SR_SPRING, nullptr, SR_NO_REFUSAL, nullptr, nullptr},
    };
    return roads;
}

// A deck written by hand, not by the program's writer, for the road whose own deck carries cards
// of the writer's that its reader does not keep (the output parameters of a NASTRAN deck).
const char* const SR_NASTRAN_DECK =
    "SOL 101\nCEND\nSPC = 1\nLOAD = 1\nBEGIN BULK\n"
    "GRID,1,,0.,0.,0.\nGRID,2,,10.,0.,0.\nGRID,3,,20.,0.,0.\nGRID,4,,0.,10.,0.\nGRID,5,,10.,10.,0.\n"
    "GRID,6,,20.,10.,0.\nCQUAD4,1,1,1,2,5,4\nCQUAD4,2,1,2,3,6,5\nPSHELL,1,1,2.,1,,1\n"
    "MAT1,1,210000.,,0.3,7.85-9\nSPC1,1,123456,1,4\nFORCE,1,6,0,1.,50.,0.,0.\nENDDATA\n";

std::string SrWith(std::string keys, const std::string& file)
{
    for (size_t at = keys.find("@F"); at != std::string::npos; at = keys.find("@F")) keys.replace(at, 2, file);
    return keys;
}

std::string SrBuild(const std::string& mod, const std::string& extra, bool edgePressure = false)
{
    return BuildModelFromTextAndEdit(std::string(SR_WHOLE) + extra, mod, [&] {
        return !edgePressure || RtWriteElementLoad(100, LOAD_PRESSURE, 1, 3, 1.5, 0.0);
    });
}

std::string SrLossModel(const std::string& mod, SrLoss loss)
{
    switch (loss) {
    case SR_SPRING:
        return SrBuild(mod, "property 2 DOF_SPRING 0 2500 0.01 title=Damped\nnode 7 30 10 0\n"
                            "element 3 DOF_SPRING Line2 2 6 7\n");
    case SR_MASS:
        return SrBuild(mod, "property 4 MASS 0 0 2.5e-3 1e-4 3.5e-3 2e-4 3e-4 4.5e-3 0.25 0 0 0 0.25 0.25 "
                            "title=Inertias\nelement 3 MASS Point1 4 6\n");
    case SR_EDGE_PRESSURE: return SrBuild(mod, "", true);
    }
    return "no such loss";
}

// The files of a folder other than the given ones (the model, the program, the settings).
std::set<std::string> SrOtherFiles(const std::string& folder, const std::set<std::string>& known)
{
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (known.count(name) == 0 && name != ".config") out.insert(name);
    }
    return out;
}

// A program file's run of keys on a model (empty: a new model), ending with a line of its own, so
// that a run whose keys went astray cannot pass for one that refused.
TarkoRun SrRun(const TempFolder& dir, const std::string& mod, const std::string& keys)
{
    std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n" << keys << "#ECHO(road done)\n";
    std::vector<std::string> args;
    if (!mod.empty()) args.push_back(mod);
    args.insert(args.end(), {"-P", "run.prg"});
    TarkoRun run = RunTarko(dir.path, args);
    EXPECT_NE(run.out.find("road done"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("Unable to set focus"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no input left for dialog"), std::string::npos) << run.err;
    return run;
}

// The count of records of a type in a model file (dbtool's dump), 0 when it holds none.
int SrRecords(const TempFolder& dir, const std::string& mod, int type)
{
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", mod});
    const std::string key = "type " + std::to_string(type) + ": ";
    const size_t at = dump.out.find(key);
    return at == std::string::npos ? 0 : std::atoi(dump.out.c_str() + at + key.size());
}

// The folder of a model a user keeps deep down: the path of the model MODEL in it is 250 characters
// (more only where the temporary folder's own path leaves no room), longer than a deck's line,
// which the writers' comment lines must not pass on to the deck.
constexpr size_t SR_DEEP_MODEL_PATH = 250;
struct SrDeepFolder {
    TempFolder& dir;
    std::string outer;
    SrDeepFolder(TempFolder& d, const std::string& model) : dir(d), outer(d.path)
    {
        static const std::string kWords[] = {"projects_of_the_structures_group", "bridge_over_the_river_second_design_loop",
                                             "after_the_review_of_the_foundations_and_piers", "models"};
        for (size_t i = 0; dir.path.size() + 1 + model.size() < SR_DEEP_MODEL_PATH; i++) {
            const size_t room = SR_DEEP_MODEL_PATH - dir.path.size() - 1 - model.size();
            // A folder name that would leave one character has one fewer, so the next can be two.
            std::string name = kWords[i % 4].substr(0, room - 1 == 1 ? room - 2 : room - 1);
            dir.path += "/" + name;
        }
        std::filesystem::create_directories(dir.path);
    }
    ~SrDeepFolder() { dir.path = outer; }
};

class ModelRoadStatus : public ::testing::TestWithParam<size_t> {};

TEST_P(ModelRoadStatus, WholeEndsZeroLossAndRefusalEndTwoWithTheirLines)
{
    const SrRoad& road = SrRoads()[GetParam()];
    SCOPED_TRACE(road.name);
    const std::string exportKeys = SrWith(road.exportKeys, road.file);
    {
        SCOPED_TRACE("whole");
        TempFolder dir;
        const SrDeepFolder deep(dir, "whole.mod");
        ASSERT_GE(dir.File("whole.mod").size(), SR_DEEP_MODEL_PATH);
        ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
        const TarkoRun out = SrRun(dir, "whole.mod", exportKeys);
        EXPECT_EQ(out.status, 0) << out.out;
        EXPECT_EQ(out.out.find("Errors have Occurred"), std::string::npos) << out.out;
        ASSERT_TRUE(std::filesystem::is_regular_file(dir.File(road.file)));
        if (road.importKeys != nullptr) {
            // The writer's own file, but for NASTRAN, whose deck carries cards its reader passes over
            // (named, status 2): that deck is read for its lines alone, then one written by hand.
            if (std::string(road.name) == "Nastran") {
                const TarkoRun own = SrRun(dir, "", "{FN}\n" + SrWith(road.importKeys, road.file));
                EXPECT_EQ(own.out.find("Line Truncated"), std::string::npos) << own.out;
                std::ofstream(dir.File(road.file)) << SR_NASTRAN_DECK;
            }
            const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road.importKeys, road.file) + "{FA}back.mod<OK>\n");
            EXPECT_EQ(in.status, 0) << in.out;
            EXPECT_EQ(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
            EXPECT_EQ(in.out.find("Line Truncated"), std::string::npos) << in.out;
            EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE), 6);
            EXPECT_EQ(SrRecords(dir, "back.mod", DBT_ELEMENT), 2);
        }
    }
    if (road.lossLine != nullptr) {
        SCOPED_TRACE("loss");
        TempFolder dir;
        ASSERT_EQ(SrLossModel(dir.File("loss.mod"), road.loss), "");
        const TarkoRun out = SrRun(dir, "loss.mod", exportKeys);
        EXPECT_EQ(out.status, 2) << out.out;
        EXPECT_NE(out.out.find(road.lossLine), std::string::npos) << out.out;
        EXPECT_NE(out.out.find("Errors have Occurred"), std::string::npos) << out.out;
    }
    if (road.refusal != SR_NO_REFUSAL) {
        SCOPED_TRACE("refused");
        TempFolder dir;
        const std::string text = road.refusal == SR_NO_ELEMENTS ? "node 1 0 0 0\nnode 2 10 0 0\n"
                                                                : std::string(SR_WHOLE) + "node 12345678 30 10 0\n"
                                                                                          "constraint 1 12345678 111111\n";
        ASSERT_EQ(BuildModelFromText(text, dir.File("refused.mod")), "");
        const TarkoRun out = SrRun(dir, "refused.mod", SrWith(road.refusalKeys, road.file));
        EXPECT_EQ(out.status, 2) << out.out;
        EXPECT_NE(out.out.find(road.refusalLine), std::string::npos) << out.out;
        EXPECT_EQ(SrOtherFiles(dir.path, {"refused.mod", "run.prg"}), std::set<std::string>{});
    }
    if (road.importKeys != nullptr) {
        SCOPED_TRACE("not a model");
        TempFolder dir;
        const std::string file = road.file;
        for (const std::string& name : {file, "sol_" + file})
            std::ofstream(dir.File(name)) << "This is a letter, not a model.\nIt has two lines of prose, 1 2 3.\n";
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road.importKeys, road.file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
        EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE), 0);
    }
}

// The model's entities as fixture text (dbtool's dump), one line a record, sorted.
std::vector<std::string> SrEntities(const TempFolder& dir, const std::string& mod)
{
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", mod, "--entities"});
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = dump.out.find('\n'); at != std::string::npos; from = at + 1, at = dump.out.find('\n', from))
        if (at > from) lines.push_back(dump.out.substr(from, at - from));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines of a dump that the whole file's dump does not hold: values a damaged file brought in
// that the file never said.
std::vector<std::string> SrForeign(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    std::vector<std::string> out;
    std::set_difference(part.begin(), part.end(), whole.begin(), whole.end(), std::back_inserter(out));
    return out;
}

// The places a road's own file is cut: count points inside lines (a cut byte that is not the
// first of a line) and count points at line ends short of the end, spread evenly over the file.
std::vector<size_t> SrCutPoints(const std::string& text, bool atLineEnds, size_t count)
{
    std::vector<size_t> candidates;
    for (size_t at = 1; at < text.size(); ++at)
        if ((text[at - 1] == '\n') == atLineEnds && text[at - 1] != '\r') candidates.push_back(at);
    std::vector<size_t> out;
    for (size_t i = 0; i < count && !candidates.empty(); ++i) {
        const size_t pick = candidates[(i * candidates.size()) / count + candidates.size() / (2 * count)];
        if (out.empty() || out.back() != pick) out.push_back(pick);
    }
    return out;
}

// The formats without an end of their own (the neutral files the links hand their programs): cut
// at a line end between two blocks, what is left is a whole file of fewer. (A Tovel, ABAQUS or
// Vandor file this program wrote opens with its comment block and ends with END DEFINITION, *END
// STEP or its run command, or the comment that ends a file of none; a universal or neutral file it
// wrote gives the count of its datasets or blocks in its header: cut short of either, it is
// refused.)
bool SrHasNoEnd(const SrRoad& road)
{
    for (const char* name : {"HarnikLink", "FlowrinLink"})
        if (std::string(road.name) == name) return true;
    return false;
}

// One damaged copy of the road's file read by File Import in its own process: it ends 0 only with
// the whole file's model, and 2 with the damage named and nothing the file did not say.
void SrReadDamaged(const SrRoad& road, const TempFolder& dir, const std::string& text,
                   const std::vector<std::string>& whole, const std::string& what, bool atLineEnd)
{
    SCOPED_TRACE(what);
    std::ofstream(dir.File(road.file), std::ios::binary | std::ios::trunc) << text;
    std::filesystem::remove(dir.File("back.mod"));
    const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road.importKeys, road.file) + "{FA}back.mod<OK>\n");
    const std::vector<std::string> got = SrEntities(dir, "back.mod");
    if (in.status == 0 && !(SrHasNoEnd(road) && atLineEnd)) {
        EXPECT_EQ(got, whole) << "read as whole at 0:\n" << in.out;
        return;
    }
    if (in.status == 0) {
        // A file of commands or blocks without an end of its own, cut between two of them, is a
        // whole file of fewer: its nodes, elements and materials are the whole file's.
        // Cut before its sections, an ABAQUS deck is a mesh of elements whose sets no section names
        // yet (a mesh deck as other programs write it): their property holds no material and no value.
        auto placeholder = [](const std::string& line) {
            std::istringstream f(line);
            std::string word, id, kind, material, next;
            f >> word >> id >> kind >> material >> next;
            return word == "property" && material == "0" && next.rfind("title=", 0) == 0;
        };
        std::vector<std::string> kept;
        for (const std::string& line : SrForeign(got, whole))
            if (line.rfind("node ", 0) == 0 || line.rfind("element ", 0) == 0 ||
                (line.rfind("property ", 0) == 0 && !placeholder(line)))
                kept.push_back(line);
        EXPECT_EQ(kept, std::vector<std::string>{}) << in.out;
        return;
    }
    EXPECT_EQ(in.status, 2) << in.out;
    // Named as cut, or refused with nothing of it read.
    // (A file without an end of its own cut between two commands ends 2 with what it lacks named.)
    const bool named = in.out.find("the file is cut after") != std::string::npos || got.empty() ||
                       (SrHasNoEnd(road) && atLineEnd);
    EXPECT_TRUE(named) << in.out;
    EXPECT_EQ(SrForeign(got, whole), std::vector<std::string>{}) << in.out;
}

// The roads whose readers know a cut file: every import road.
bool SrReadsCuts(const SrRoad& road) { return road.importKeys != nullptr; }

// The start of the line of text that holds at, and the start of the line after it.
std::pair<size_t, size_t> SrLineAround(const std::string& text, size_t at)
{
    const size_t start = text.rfind('\n', at) == std::string::npos || at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
    const size_t next = text.find('\n', at);
    return {start, next == std::string::npos ? text.size() : next + 1};
}

// The place just after the line end that opens what (after the text after), npos when not found.
size_t SrAfter(const std::string& text, const char* what, const char* after)
{
    const size_t from = text.find(after);
    const size_t at = from == std::string::npos ? from : text.find(what, from);
    return at == std::string::npos ? at : at + 1;
}

// The lines a transfer loses that the road's reader must see gone, where a road has them: the line
// that opens the Pondrel plates (its incidences would read as joints), lines of the universal file
// whose loss shifts what follows or leaves a value out unseen (a value line of the material, the
// entry of its default properties that chooses its Poisson's ratio, a value line of the plate's
// property table, the last line of the last constraint record), and a
// Lumbra card (the end packet would be read as a card of the packet before it).
std::vector<size_t> SrLostLinesAt(const SrRoad& road, const std::string& text)
{
    const std::string name = road.name;
    const auto found = [](size_t at) { return at == std::string::npos ? std::vector<size_t>{} : std::vector<size_t>{at}; };
    if (name == "Pondrel") return found(text.find("ELEMENT INCIDENCES"));
    if (name == "Universal") {
        std::vector<size_t> out;
        size_t at = text.find("CONSTANT", text.find("  1710"));
        for (int k = 0; k < 8 && at != std::string::npos; ++k) at = text.find("CONSTANT", at + 1);
        if (at != std::string::npos) out.push_back(text.find('\n', at) + 1);
        for (const size_t line : {text.find("\nPOISSONS RATIO                          VERSION :"),
                                  text.find("\n 2.000000000E+0", text.find("\n  2437\r")),
                                  text.rfind("\n         0         0         0", text.find("\n    -1", text.find("\n   791\r")))})
            if (line != std::string::npos) out.push_back(line + 1);
        return out;
    }
    // A bulk deck's cards carry no counts: its writer block's count of lines tells a support or a
    // load card lost.
    if (name == "Nastran" || name == "Genesis") {
        std::vector<size_t> out;
        for (const char* card : {"\nFORCE ", name == "Nastran" ? "\nSPC " : "\nSPC1 "})
            if (text.find(card) != std::string::npos) out.push_back(text.find(card) + 1);
        return out;
    }
    if (name == "Lumbra") {
        const size_t end = text.rfind("\n99");
        return found(end == std::string::npos ? end : SrLineAround(text, SrLineAround(text, end).first - 1).first);
    }
    return {};
}

// The road's own export cut inside lines and at line ends, each read in its own process, and,
// where the format frames its blocks with "-1" lines, the file missing one of them or a pair of
// them; its line ends doubled (CR CR LF) or cut between CR and LF; and, where the road has one, a
// line lost inside it.
TEST_P(ModelRoadStatus, ACutFileEndsTwoWithItsCutOrReadsWhole)
{
    const SrRoad& road = SrRoads()[GetParam()];
    SCOPED_TRACE(road.name);
    if (!SrReadsCuts(road)) GTEST_SKIP() << road.name << ": no model import road here";
    TempFolder dir;
    ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
    SrRun(dir, "whole.mod", SrWith(road.exportKeys, road.file));
    std::string text;
    {
        std::ifstream in(dir.File(road.file), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(text.empty());
    const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road.importKeys, road.file) + "{FA}back.mod<OK>\n");
    ASSERT_EQ(in.status, 0) << in.out;
    const std::vector<std::string> whole = SrEntities(dir, "back.mod");
    ASSERT_FALSE(whole.empty());
    for (const bool atLineEnds : {false, true})
        for (const size_t at : SrCutPoints(text, atLineEnds, atLineEnds ? 10 : 20))
            SrReadDamaged(road, dir, text.substr(0, at), whole,
                          std::string(atLineEnds ? "cut at a line end at byte " : "cut inside a line at byte ") +
                              std::to_string(at) + " of " + std::to_string(text.size()),
                          atLineEnds);
    // One block marker deleted: each "-1" line in turn would cost a process each; the middle one.
    std::vector<size_t> markers;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')) == "-1")
            markers.push_back(at);
    }
    if (markers.size() >= 2) {
        const size_t at = markers[markers.size() / 2];
        SrReadDamaged(road, dir, text.substr(0, at) + text.substr(text.find('\n', at) + 1), whole,
                      "block marker at byte " + std::to_string(at) + " deleted", false);
        // A closing marker with the opening one after it: the count stays even.
        for (size_t k = markers.size() / 2; k + 1 < markers.size(); ++k)
            if (SrLineAround(text, markers[k]).second == markers[k + 1]) {
                SrReadDamaged(road, dir,
                              text.substr(0, markers[k]) + text.substr(SrLineAround(text, markers[k + 1]).second),
                              whole, "block marker pair at byte " + std::to_string(markers[k]) + " deleted", false);
                break;
            }
    }
    // The dataset or block of the material gone whole (between two of them, as a cut between two
    // leaves them): the property that names it is read as the file gives it, and the reference
    // left dangling is named.
    for (const char* opens : {"\n  1710\r\n", "\n   601\r\n"}) {
        const size_t number = text.find(opens);
        if (number == std::string::npos ||
            !(SrHasNoEnd(road) || std::string(road.name) == "Universal" || std::string(road.name) == "Neutral"))
            continue;
        const size_t from = text.rfind('\n', number - 1) + 1;
        const size_t close = text.find("    -1", number + 1) != std::string::npos &&
                                     std::string(road.name) == "Universal"
                                 ? text.find("    -1", number + 1)
                                 : text.find("   -1", number + 1);
        ASSERT_NE(close, std::string::npos);
        SrReadDamaged(road, dir, text.substr(0, from) + text.substr(SrLineAround(text, close).second), whole,
                      std::string("the material's ") + (opens[3] == '1' ? "dataset" : "block") + " deleted", true);
    }
    // Line ends: each written twice over (CR CR LF), which reads as the file does; and the file in CR
    // LF ends cut between the CR and the LF of a line in its middle.
    std::string lf;
    for (const char ch : text)
        if (ch != '\r') lf += ch;
    std::string crcrlf, crlf;
    for (const char ch : lf) {
        if (ch == '\n') crcrlf += "\r\r", crlf += '\r';
        crcrlf += ch, crlf += ch;
    }
    SrReadDamaged(road, dir, crcrlf, whole, "line ends CR CR LF", false);
    const size_t cr = crlf.find("\r\n", crlf.size() / 2);
    ASSERT_NE(cr, std::string::npos);
    SrReadDamaged(road, dir, crlf.substr(0, cr + 1), whole, "CR LF file cut after the CR at byte " + std::to_string(cr),
                  false);
    for (const size_t lost : SrLostLinesAt(road, text)) {
        // Ends 2 with the line named; the nodes and elements it brings are the whole file's (a
        // property whose material or elements went with the line keeps less than it had).
        const auto [from, to] = SrLineAround(text, lost);
        SCOPED_TRACE("line " + text.substr(from, std::min<size_t>(to - from, 40)) + " lost");
        std::ofstream(dir.File(road.file), std::ios::binary | std::ios::trunc) << text.substr(0, from) + text.substr(to);
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road.importKeys, road.file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_TRUE(in.out.find("the file is cut after") != std::string::npos ||
                    in.out.find("Skipping") != std::string::npos || in.out.find(" of them: 1 missing.") != std::string::npos)
            << in.out;
        std::vector<std::string> kept;
        for (const std::string& line : SrForeign(SrEntities(dir, "back.mod"), whole))
            if (line.rfind("node ", 0) == 0 || line.rfind("element ", 0) == 0 || line.rfind("load ", 0) == 0)
                kept.push_back(line);
        EXPECT_EQ(kept, std::vector<std::string>{}) << in.out;
    }
}

// A neutral file missing one of its "-1" lines, or one line inside a block (a material's title:
// its records no longer fill its lines; the last line of a block, a set's title, a block's number
// line), or one line end inside a block (two one-line records joined), is refused with its line by
// every tool that reads one,
// each in its own process: neutool read (no model left behind), modconv_71 (no model made) and
// zub_FileNeutralRead in a script (answers false, the model's nodes as they were).
TEST(ModelReaderCuts, ANeutralFileMissingOneMarkerOrLineIsRefusedByEveryTool)
{
    TempFolder dir;
    ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
    const std::string bin = std::string(TARKO_BINARY_DIR);
    ASSERT_EQ(RunBuiltProgram(bin + "/tools/neutool", dir.path, {"write", "whole.mod", "whole.neu"}).status, 0);
    std::string whole;
    {
        std::ifstream in(dir.File("whole.neu"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each row: the line end before the line deleted, or (join) the line end deleted.
    // The words say what was found: a cut for the marker, the line of the damage for the others.
    const char* const cut = "the file is cut after";
    const char* const field = "the file has a bad field at line";
    const char* const damaged = "the file is damaged at line";
    const struct {
        const char* what;
        size_t (*before)(const std::string& t);
        const char* line;
        bool join = false;
    } rows[] = {
        {"a marker deleted", [](const std::string& t) { return t.find("\n   -1", t.size() / 2); }, cut},
        {"a material's title deleted",  // after the record's first line
         [](const std::string& t) { return t.find('\n', t.find('\n', t.find("\n   601\r\n") + 1) + 1); }, field},
        // A line of the values: the lines after it shift up one, every one still of numbers.
        {"a property's value line deleted",
         [](const std::string& t) {
             size_t at = t.find("\n   402\r\n");
             for (int k = 0; k < 20; ++k) at = t.find('\n', at + 1);
             return at;
         },
         field},
        // The block's last line: its last record reads on into the next block.
        {"a layer's title deleted, the last line of its block",
         [](const std::string& t) { return t.rfind('\n', t.find("\n   -1", t.find("\n   413\r\n") + 1) - 1); },
         damaged},
        // The set's first record reads as its title.
        {"a constraint set's title deleted", [](const std::string& t) { return t.find("\nHeld\r\n"); }, field},
        // The block's first line reads as its number.
        {"a block's number line deleted", [](const std::string& t) { return t.find("\n   412\r\n"); }, damaged},
        // A line end lost: two one-line records read as one, or the first record as the title.
        {"two constraints' lines joined",
         [](const std::string& t) { return t.find('\n', t.find('\n', t.find("\nHeld\r\n") + 1) + 1); }, field, true},
        {"a constraint set's title joined to its first record",
         [](const std::string& t) { return t.find('\n', t.find("\nHeld\r\n") + 1); }, field, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string text = whole;
        const size_t at = row.before(text);
        ASSERT_LT(at, text.size());
        if (row.join)
            text.erase(at - 1, 2);  // the CR LF
        else
            text.erase(at + 1, text.find('\n', at + 1) - at);
        std::filesystem::remove(dir.File("badn.mod"));
        std::filesystem::remove(dir.File("after.mod"));
        std::ofstream(dir.File("badn.neu"), std::ios::binary | std::ios::trunc) << text;
        const char* const line = row.line;

        const TarkoRun tool = RunBuiltProgram(bin + "/tools/neutool", dir.path, {"read", "badn.mod", "badn.neu"});
        EXPECT_NE(tool.status, 0) << tool.out << tool.err;
        EXPECT_NE((tool.out + tool.err).find(line), std::string::npos) << tool.out << tool.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("badn.mod")));

        const TarkoRun conv = RunBuiltProgram(bin + "/modconv_71", dir.path, {"badn.neu"});
        EXPECT_NE(conv.status, 0) << conv.out << conv.err;
        EXPECT_NE((conv.out + conv.err).find(line), std::string::npos) << conv.out << conv.err;
        EXPECT_EQ(SrRecords(dir, "badn.mod", DBT_NODE), 0);

        std::ofstream(dir.File("read.bas"), std::ios::trunc)
            << "Sub Main\n    Print \"answer \"; zub_FileNeutralRead(\"badn.neu\")\nEnd Sub\n";
        const TarkoRun script = SrRun(dir, "whole.mod", "#RUN(read.bas)\n{FA}after.mod<OK>\n");
        EXPECT_EQ(script.status, 2) << script.out;
        EXPECT_NE(script.out.find(line), std::string::npos) << script.out;
        EXPECT_NE(script.out.find("answer 0"), std::string::npos) << script.out;
        EXPECT_EQ(SrRecords(dir, "after.mod", DBT_NODE), 6);

        // File Import onto the model: refused with the model as it was, the blocks read before the
        // damage gone again; an Edit Undo after it finds the same model.
        const std::vector<std::string> before = SrEntities(dir, "whole.mod");
        for (const char* then : {"", "{~1101}\n"}) {
            SCOPED_TRACE(then[0] == '\0' ? "import" : "import, then undo");
            std::filesystem::remove(dir.File("after.mod"));
            const TarkoRun in = SrRun(dir, "whole.mod",
                                      std::string("{~1035}\nbadn.neu<OK>\n<@11401>0<OK>\n") + then + "{FA}after.mod<OK>\n");
            EXPECT_EQ(in.status, 2) << in.out;
            EXPECT_NE(in.out.find("Nothing of it was read."), std::string::npos) << in.out;
            EXPECT_EQ(SrEntities(dir, "after.mod"), before) << in.out;
        }
    }
}

// A node whose output system is a global one moved (its axes are the global axes) goes out in
// global axes where the file holds no output systems: the files mean what the model means, and the
// writers name it as a note: status 0, no "Errors have Occurred".
TEST(ModelRoadNotes, ANodeOfAnOutputSystemWithGlobalAxesEndsZeroWithItsNote)
{
    for (const char* name : {"Pondrel", "Algor", "Sap4", "Tovel2"}) {
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == name) road = &r;
        ASSERT_NE(road, nullptr);
        SCOPED_TRACE(name);
        TempFolder dir;
        std::string text = std::string("csys 7 rect 5 5 0 0 0 0 title=Shifted\n") + SR_WHOLE;
        text.replace(text.find("node 5 10 10 0\n"), 15, "node 5 10 10 0 out=7\n");
        ASSERT_EQ(BuildModelFromText(text, dir.File("note.mod")), "");
        const TarkoRun out = SrRun(dir, "note.mod", SrWith(road->exportKeys, road->file));
        EXPECT_EQ(out.status, 0) << out.out;
        EXPECT_EQ(out.out.find("Errors have Occurred"), std::string::npos) << out.out;
        EXPECT_NE(out.out.find("1 Node(s) with an Output Coordinate System the file does not hold"), std::string::npos)
            << out.out;
    }
}

// A file whose format holds several constraint sets but not which one the analysis uses (the
// universal file, the Lumbra file): the import makes the first that holds constraints the active
// one and says so once, a note at status 0, so that a deck written after it selects a set the
// user was told of.
TEST(ModelRoadNotes, AFileOfSeveralConstraintSetsNamesTheOneMadeActive)
{
    for (const char* name : {"Universal", "Lumbra"}) {
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == name) road = &r;
        ASSERT_NE(road, nullptr);
        SCOPED_TRACE(name);
        TempFolder dir;
        ASSERT_EQ(SrBuild(dir.File("sets.mod"), "constraintset 3 title=Other\nconstraint 3 2 111000\n"), "");
        SrRun(dir, "sets.mod", SrWith(road->exportKeys, road->file));
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 0) << in.out;
        EXPECT_EQ(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
        const std::string line = "The file holds 2 Constraint Set(s) of constraints and does not say which the analysis "
                                 "uses: Constraint Set 1 is made the active one.";
        EXPECT_NE(in.out.find(line), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find(line), in.out.rfind(line)) << in.out;
    }
}

// A value a reader does not carry, named: a material's temperature coefficients of an ANSYS deck
// (its first value kept) end the import with status 2 and the line, the rest read.
TEST(ModelReaderLoss, ATemperatureDependentAnsysMaterialEndsTwoWithItsLine)
{
    TempFolder dir;
    std::ofstream(dir.File("t.ans")) << "/PREP7\nN,1,0,0,0\nN,2,1,0,0\nMP,EX,3,2E5,1.5\nMP,NUXY,3,0.3\nFINISH\n";
    const TarkoRun in =
        SrRun(dir, "", "{FN}\n{FIM}<@14004><SP><OK><@14002><SP><OK>t.ans<OK><OK>\n{FA}back.mod<OK>\n");
    EXPECT_EQ(in.status, 2) << in.out;
    EXPECT_NE(in.out.find("Skipping additional material coefficients for Material 3."), std::string::npos) << in.out;
    EXPECT_NE(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
    EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE), 2);
}

// A line a reader passes over is classed by what it carries: a command or dataset with values of
// the model (a speed, a material table, a command or dataset the reader does not know) ends the
// import 2 with its line; one that carries none (a view, a solution control) is a note at 0. Each
// row is an import in its own process.
TEST(ModelReaderLoss, SkippedLinesEndTwoWhenTheyCarryValuesAndZeroWhenTheyCarryNone)
{
    const std::string ansys = "{FIM}<@14004><SP><OK><@14002><SP><OK>@F<OK><OK>\n";
    const struct {
        const char* name;
        const char* file;
        std::string keys;
        const char* text;
        int status;
        std::vector<const char*> lines;
    } rows[] = {
        {"ansys speed and tables", "t.ans", ansys,
         "/PREP7\nN,1,0,0,0\nN,2,1,0,0\nOMEGA,0.,0.,10.\nTB,BISO,1\nTBDATA,1,250.,1000.\n/VIEW,1,1,1,1\nFINISH\n", 2,
         {"Skipping OMEGA,0.,0.,10.", "Skipping TB,BISO,1", "Skipping TBDATA,1,250.,1000."}},
        {"ansys view only", "t.ans", ansys, "/PREP7\nN,1,0,0,0\nN,2,1,0,0\n/VIEW,1,1,1,1\nOUTRES,ALL,ALL\nFINISH\n", 0,
         {"Skipping /VIEW,1,1,1,1", "Skipping OUTRES,ALL,ALL"}},
        // The session commands of this program's own decks around the model's data.
        {"ansys own session commands", "t.ans", ansys,
         "/PREP7\n/NOPR\nIMMED,OFF\nN,1,0,0,0\nN,2,1,0,0\nKTEMP,-1\nIMMED,ON\nEPLOT\n/GOPR\nFINISH\n/SOLU\n"
         "FINISH\n/EXIT,SOLU\n",
         0,
         {"Skipping /NOPR", "Skipping IMMED,OFF", "Skipping KTEMP,-1", "Skipping /GOPR"}},
        {"pondrel unknown command", "t.pnd", "{FIM}<@14015><SP><OK>\n@F<OK>\n<OK>\n",
         "JOINT COORDINATES\n1 0. 0. 0.\n2 1. 0. 0.\nWIBBLE 3 4\nFINISH\n", 2, {"Skipping WIBBLE 3 4"}},
        {"pondrel joint load words that are no load key", "t.pnd", "{FIM}<@14015><SP><OK>\n@F<OK>\n<OK>\n",
         "JOINT COORDINATES\n1 0. 0. 0.\n2 1. 0. 0.\nLOADING 1\nJOINT LOADS\n2 FORCE X 10.\nFINISH\n", 2,
         {"Skipping 2 FORCE X 10."}},
        {"vandor unknown command", "t.gfm", "{FIM}<@14007><SP><OK>@F<OK>\n",
         "ND,1,0.,0.,0.\nND,2,1.,0.,0.\nWIBBLE,3\n", 2, {"Skipping WIBBLE,3"}},
        // An element line short of the nodes its count gives (a field lost): never a line of fewer.
        {"vandor element line short of its nodes", "t.gfm", "{FIM}<@14007><SP><OK>@F<OK>\n",
         "ND,1,0.,0.,0.\nND,2,1.,0.,0.\nEGROUP,1,TRUSS3D,1,0,,1\nACTSET EG 1\nRCONST,1,1,1,1,2.\nACTSET RC 1\n"
         "EL,1,SF,0,2 1\n",
         2, {"Skipping EL,1,SF,0,2 1"}},
        // A line long of its count (the count damaged, a node split by a blank): never a line of fewer.
        {"vandor element line long of its count", "t.gfm", "{FIM}<@14007><SP><OK>@F<OK>\n",
         "ND,1,0.,0.,0.\nND,2,1.,0.,0.\nEGROUP,1,TRUSS3D,1,0,,1\nACTSET EG 1\nRCONST,1,1,1,1,2.\nACTSET RC 1\n"
         "EL,1,SF,0,2 1 2 2\n",
         2, {"Skipping EL,1,SF,0,2 1 2 2"}},
        {"abaqus output requests only", "t.inp", "{FIM}<@14016><SP><OK>@F<OK>\n",
         "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*NODE PRINT\nU\n*EL PRINT\nS\n*EL PRINT\nE\n", 0,
         {"3 Output Request Keyword(s) passed over (*ELPRINT, *NODEPRINT)"}},
        {"abaqus unknown keyword", "t.inp", "{FIM}<@14016><SP><OK>@F<OK>\n",
         "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*NODE PRINT\nU\n*WIBBLE, SPEED=3\n1., 2.\n", 2,
         {"Skipping 1 *WIBBLE Keyword(s)", "1 Output Request Keyword(s) passed over (*NODEPRINT)"}},
        {"brantor run options only", "t.sdn", "{FIM}<@14003><SP><OK>\n@F<OK>\n",
         "NODE,1,0.,0.,0.\nNODE,2,1.,0.,0.\nEND\nOPTION                 0       1\nTITLE1  A TITLE\nENDMODEL\n", 0,
         {"2 Card(s) passed over (OPTION, TITLE1)"}},
        {"brantor unknown card", "t.sdn", "{FIM}<@14003><SP><OK>\n@F<OK>\n",
         "NODE,1,0.,0.,0.\nNODE,2,1.,0.,0.\nEND\nWIBBLE,3,4.\nWIBBLE,5,6.\nENDMODEL\n", 2,
         {"Skipping 2 WIBBLE Card(s): not read"}},
        // A restraint inside the nodes' group (its END line lost, or the card out of its place), a
        // load after ALL DONE among the run's options, and a card after ENDMODEL.
        {"brantor cards out of their place", "t.sdn", "{FIM}<@14003><SP><OK>\n@F<OK>\n",
         "NODE,1,0.,0.,0.\nRESTG,1,,,123456\nNODE,2,1.,0.,0.\nEND\nALL DONE\nOPTION                 0       1\n"
         "CONC,2,5.,,\nENDMODEL\nCONC,2,7.,,\n",
         2,
         {"Skipping 1 Card(s) inside a group of other cards (an END line lost or a card out of its place): not "
          "read (RESTG)",
          "Skipping 1 CONC Card(s): not read", "Skipping 1 Card(s) after ENDMODEL, the deck's last line: not read"}},
        // The nodes' END with a restraint run into it (the line end between them lost): the group
        // goes on, its cards named, the END line never read as an end.
        {"brantor END run into a card", "t.sdn", "{FIM}<@14003><SP><OK>\n@F<OK>\n",
         "NODE,1,0.,0.,0.\nNODE,2,1.,0.,0.\nENDRESTG,1,,,123456\nRESTG,2,,,123456\nEND\nENDMODEL\n", 2,
         {"Skipping 2 Card(s) inside a group of other cards (an END line lost or a card out of its place): not "
          "read (ENDRESTG, RESTG)"}},
        {"tovel solution controls only", "t.txt", "{FIM}<@14002><SP><OK>\n@F<OK>\n#OPT(N)\n#OPT(PUSH)\n#OPT(PUSH)\n",
         "NODAL POINT LOCATIONS 1\n1 0. 0. 0.\n2 1. 0. 0.\n\nTIME 1.\nANALYZE\n", 0,
         {"2 Line(s) passed over (ANALYZE, TIME)"}},
        {"universal unknown dataset", "t.unv", "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         "    -1\n  2411\n         1         1         1        11\n"
         "   0.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n"
         "         2         1         1        11\n"
         "   1.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n    -1\n"
         "    -1\n   794\n         1         2\n    -1\n",
         2, {"Skipping 1 Dataset(s) 794: not read"}},
        // A dataset of no lines carries nothing (a mesh program's empty 2477): a note, and beside
        // an unknown dataset of values still named as their loss.
        {"universal empty dataset", "t.unv", "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         "    -1\n  2411\n         1         1         1        11\n"
         "   0.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n"
         "         2         1         1        11\n"
         "   1.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n    -1\n"
         "    -1\n  2477\n    -1\n",
         0, {"Passing over 1 empty Dataset(s) 2477: they hold no values"}},
        {"universal empty and unknown datasets", "t.unv", "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         "    -1\n  2411\n         1         1         1        11\n"
         "   0.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n"
         "         2         1         1        11\n"
         "   1.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n    -1\n"
         "    -1\n  2477\n    -1\n    -1\n   794\n         1         2\n    -1\n",
         2, {"Passing over 1 empty Dataset(s) 2477: they hold no values", "Skipping 1 Dataset(s) 794: not read"}},
        // A mesh program's named group of the two nodes: the model takes no groups from the file.
        {"universal group of nodes", "t.unv", "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         "    -1\n  2411\n         1         1         1        11\n"
         "   0.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n"
         "         2         1         1        11\n"
         "   1.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n    -1\n"
         "    -1\n  2477\n         1         0         0         0         0         0         0         2\nends\n"
         "         7         1         0         0         7         2         0         0\n    -1\n",
         2, {"Skipping 1 Group(s) of Dataset(s) 2477 (members: 2 Node(s), 0 Element(s)): not read"}},
        // A beam's third line (its warping points), after the lines its reader takes: a loss where
        // it holds values, nothing where it holds blanks.
        {"nastran beam line its reader does not take", "t.nas", "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n",
         "SOL 101\nCEND\nBEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCBEAM,1,1,1,2,0.,1.,0.,,+B1\n"
         "+B1,,,,,,,,,+B2\n+B2,1,2\nPBEAM,1,1,1.,1.,1.,,1.\nMAT1,1,2.1+5,,.3\nENDDATA\n",
         2, {"1 continuation line(s) of CBEAM not read: its reader takes no more lines of the card (their values lost)"}},
        {"nastran beam line of blanks", "t.nas", "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n",
         "SOL 101\nCEND\nBEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCBEAM,1,1,1,2,0.,1.,0.,,+B1\n"
         "+B1,,,,,,,,,+B2\n+B2\nPBEAM,1,1,1.,1.,1.,,1.\nMAT1,1,2.1+5,,.3\nENDDATA\n",
         0, {"1 Element(s) Translated."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        std::ofstream(dir.File(row.file), std::ios::binary) << row.text;
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(row.keys, row.file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, row.status) << in.out;
        for (const char* line : row.lines) EXPECT_NE(in.out.find(line), std::string::npos) << line << "\n" << in.out;
        EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE), 2) << in.out;
    }
}

// What a file gives twice is named and ends the import 2: a joint or node given again (the
// coordinates of its first line lost). Each row an import in its own process.
TEST(ModelReaderLoss, AJointGivenTwiceEndsTwoWithItsLine)
{
    const struct {
        const char* name;
        const char* file;
        const char* keys;
        const char* text;
        const char* line;
    } rows[] = {
        {"pondrel joint given twice", "t.pnd", "{FIM}<@14015><SP><OK>\n@F<OK>\n<OK>\n",
         "JOINT COORDINATES\n1 0. 0. 0.\n2 1. 0. 0.\n1 5. 0. 0.\nFINISH\n",
         "1 Joint(s) given more than once: each keeps the coordinates of its last line."},
        {"vandor node given twice", "t.gfm", "{FIM}<@14007><SP><OK>@F<OK>\n",
         "ND,1,0.,0.,0.\nND,2,1.,0.,0.\nND,1,5.,0.,0.\n",
         "1 Node(s) given more than once in the file: each keeps its last line."},
        {"universal node given twice", "t.unv", "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         "    -1\n  2411\n         1         1         1        11\n"
         "   0.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n"
         "         2         1         1        11\n"
         "   1.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n    -1\n"
         "    -1\n  2411\n         1         1         1        11\n"
         "   5.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00\n    -1\n",
         "1 Node(s) given more than once in the file: each keeps the record it was given last."},
        {"nastran element given twice", "t.nas", "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n",
         "SOL 101\nCEND\nBEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nCROD,1,1,1,2\nCROD,1,1,2,1\nPROD,1,1,1.\n"
         "MAT1,1,2.1+5,,.3\nENDDATA\n",
         "1 Element card(s) give an ID an earlier card gave: each is kept under a new ID."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        std::ofstream(dir.File(row.file), std::ios::binary) << row.text;
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(row.keys, row.file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.line), std::string::npos) << in.out;
        EXPECT_NE(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
        EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE), 2) << in.out;
    }
}

// A large-field deck written by hand: the plates' grids, material, property, elements and load.
const char* const SR_NASTRAN_LARGE_DECK =
    "SOL 101\nCEND\nSPC = 1\nLOAD = 1\nBEGIN BULK\n"
    "GRID*                  1               0              0.              0.*G1\n*G1                   0.\n"
    "GRID*                  2               0             10.              0.*G2\n*G2                   0.\n"
    "GRID*                  3               0             20.              0.*G3\n*G3                   0.\n"
    "GRID*                  4               0              0.             10.*G4\n*G4                   0.\n"
    "GRID*                  5               0             10.             10.*G5\n*G5                   0.\n"
    "GRID*                  6               0             20.             10.*G6\n*G6                   0.\n"
    "CQUAD4,1,1,1,2,5,4\nCQUAD4,2,1,2,3,6,5\nPSHELL,1,1,2.,1,,1\nMAT1,1,210000.,,0.3,7.85-9\nSPC1,1,123456,1,4\n"
    "FORCE*                 1               6               0              1.*F1\n*F1                  50.              0.              0.\n"
    "ENDDATA\n";

// The first digit of the second line after the one holding what, in a universal file: past the
// dataset's number line and its record's first line.
size_t UnvSecondLineDigit(const std::string& t, const char* what)
{
    size_t at = t.find(what);
    if (at == std::string::npos) return at;
    at = t.find('\n', t.find('\n', at + 1) + 1);
    return at == std::string::npos ? at : t.find_first_of("123456789", at);
}

// The first of digits on the lines after the one holding keyword.
size_t SrDigitAfter(const std::string& t, const char* keyword, const char* digits)
{
    const size_t at = t.find(keyword);
    if (at == std::string::npos) return at;
    const size_t line = t.find('\n', at);
    return line == std::string::npos ? line : t.find(digits, line);
}

// A number field that holds something other than a number, as a transfer leaves it (a digit
// turned into the letter O, a control byte or a NUL), in each kind of record of the road's own
// export (and of decks in the other field forms; for ABAQUS also a support's freedom, a material's
// constant and a section's thickness): the line or card is skipped and named once with
// the count, or where the file's layout hangs on it (a count, a material) the reading stops there
// by name; status 2, and nothing comes in that the file never gave (a field read as 0). Each leg
// is an import in its own process.
TEST(ModelReaderDamage, AFieldThatIsNoNumberIsSkippedAndNamedNeverReadAsZero)
{
    const char* const skipped = "1 Line(s) Skipped: a Field Holds Something Other than a Number.";
    const char* const cardSkipped = "1 Card(s) Skipped: a Field Holds Something Other than a Number.";
    const char* const refused = "A Field Holds Something Other than a Number: ";
    const char* const records = "1 Record(s) Skipped: a Field Holds Something Other than a Number.";
    const char* const packetSkipped = "1 Data Packet(s) Skipped: a Field Holds Something Other than a Number.";
    // The first digit of what after the text from (the file's start when empty).
    const auto at = [](const std::string& t, const char* from, const char* what) {
        const size_t f = t.find(from);
        return f == std::string::npos ? f : t.find(what, f);
    };
    const struct {
        const char* road;
        const char* record;
        const char* deck;  // a deck written by hand, or null: the road's own export
        const char* from;  // the digit damaged: the first of what after from
        const char* what;
        const char* said;
        size_t (*digitAt)(const std::string& text) = nullptr;  // in place of from and what
        const char* left = nullptr;  // the record the other lines make without the skipped one, if any
    } rows[] = {
        {"Pondrel", "joint", nullptr, "JOINT COORDINATES", "20.", skipped},
        {"Pondrel", "material's constant", nullptr, "\nE ", "210000.", skipped, nullptr, "material 1 nu=0.3 rho=7.85e-09"},
        {"Pondrel", "constant's member list", nullptr, "\nE 210000. MEMBER ", "1", skipped, nullptr,
         "material 1 nu=0.3 rho=7.85e-09"},
        {"Algor", "node coordinate", nullptr, "\n    3,", "20.", skipped},
        {"Algor", "node constraint code", nullptr, "\n    4,", "1,", skipped},
        {"Algor", "plate element", nullptr, "\n    2,    2,", "3,", skipped},
        {"Algor", "nodal load", nullptr, "\n    6    1", "50.", skipped},
        {"Algor", "material", nullptr, "", "230769.2", refused},
        {"Sap4", "node coordinate", nullptr, "\n    3 ", "20.", skipped},
        {"Sap4", "node constraint code", nullptr, "\n    4 ", "1 ", skipped},
        {"Sap4", "plate element", nullptr, "\n    2    2", "2    3", skipped},
        {"Sap4", "concentrated load", nullptr, "\n    6    1", "50.", skipped},
        {"Sap4", "material", nullptr, "", "230769.2", refused},
        {"Brantor", "node", nullptr, "NODE,       3", "20.", skipped},
        {"Brantor", "material", nullptr, "MATLG", "210000.", skipped},
        {"Brantor", "plate element", nullptr, "QUADB,2", "3,", skipped},
        {"Brantor", "restraint", nullptr, "RESTG,4", "123456", skipped},
        {"Brantor", "load", nullptr, "CONC,6", "50.", skipped},
        {"Nastran", "GRID", nullptr, "GRID           5", "10.", cardSkipped},
        {"Nastran", "FORCE", nullptr, "FORCE ", "50.", cardSkipped},
        {"Nastran", "MAT1", nullptr, "MAT1 ", "210000.", cardSkipped},
        {"Nastran", "PSHELL", nullptr, "PSHELL ", "2.", cardSkipped},
        {"Nastran", "CQUAD4", nullptr, "CQUAD4         2", "3", cardSkipped},
        {"Nastran", "PSHELL's MID1", nullptr, "", "", cardSkipped,
         [](const std::string& t) { return t.find("\nPSHELL ") + 1 + 23; }},
        {"Nastran", "PSHELL's MID2", nullptr, "", "", cardSkipped,
         [](const std::string& t) { return t.find("\nPSHELL ") + 1 + 39; }},
        {"Genesis", "PSHELL's MID1", nullptr, "", "", cardSkipped,
         [](const std::string& t) { return t.find("\nPSHELL ") + 1 + 23; }},
        {"Nastran", "SPC", nullptr, "SPC            1       4", "123456", cardSkipped},
        {"Nastran", "free-field GRID", SR_NASTRAN_DECK, "GRID,5", "10.", cardSkipped},
        {"Nastran", "free-field FORCE", SR_NASTRAN_DECK, "FORCE", "50.", cardSkipped},
        {"Nastran", "free-field SPC1", SR_NASTRAN_DECK, "SPC1", "123456", cardSkipped},
        {"Nastran", "large-field GRID", SR_NASTRAN_LARGE_DECK, "GRID*                  5", "10.", cardSkipped},
        {"Nastran", "large-field FORCE", SR_NASTRAN_LARGE_DECK, "*F1", "50.", cardSkipped},
        {"Genesis", "GRID", nullptr, "GRID           5", "10.", cardSkipped},
        {"Genesis", "FORCE", nullptr, "FORCE ", "50.", cardSkipped},
        {"Vandor", "node coordinate", nullptr, "\nND ", "20.", skipped},
        {"Vandor", "element's node", nullptr, "", "", skipped,
         [](const std::string& t) { return t.find(" 5 4", t.find("\nEL,1,")) + 1; }},
        {"Vandor", "force", nullptr, "\nFND,", "50", skipped},
        {"Universal", "node coordinate", nullptr, "", "", records,
         [](const std::string& t) { return t.find("20.", t.find("\n         3         ", t.find("\n  2411"))); }},
        {"Universal", "element's node", nullptr, "", "", records,
         [](const std::string& t) { return UnvSecondLineDigit(t, "\n  2412"); }},
        {"Universal", "force", nullptr, "", "", records,
         [](const std::string& t) {
             const size_t set = t.find("\n   790\r");
             const size_t at = set == std::string::npos ? set : t.find("E+1", set);
             return at == std::string::npos ? at : t.rfind('5', at);
         }},
        {"Universal", "support's freedom", nullptr, "", "", records,
         [](const std::string& t) { return t.find(" 1 1 1 1 1 1", t.find("\n   791\r")) + 1; }},
        {"Universal", "force's switch", nullptr, "", "", records,
         [](const std::string& t) { return t.find(" 1 0 0 0 0 0", t.find("\n   790\r")) + 1; }},
        {"Universal", "material's count line", nullptr, "", "", records,
         [](const std::string& t) { return t.find("0  MATERIAL CLASS(ES)"); }},
        {"Neutral", "support's freedom", nullptr, "", "",
         "block 506 holds something other than its layout's values there",
         [](const std::string& t) { return SrDigitAfter(t, "\nHeld\r", "1,120,1,") + 8; }},  // past node, colour, layer
        {"Neutral", "force's direction", nullptr, "", "",
         "block 507 holds something other than its layout's values there",
         [](const std::string& t) { return t.find("\n1,0,0,", t.find("\n   507\r")) + 1; }},
        {"Lumbra", "force", nullptr, "", "", packetSkipped, [](const std::string& t) { return t.find("5.000000000E+1"); }},
        {"Lumbra", "force's switch", nullptr, "", "", packetSkipped,
         [](const std::string& t) { return t.find("0111000") + 1; }},
        {"Lumbra", "material's constant", nullptr, "", "", packetSkipped,
         [](const std::string& t) { return t.find("2.100000000E+5") + 6; }},
        {"Tovel2", "node coordinate", nullptr, "\n       3 ", "20.", skipped},
        // The model file's support line loses its node; the solution file read after it is whole.
        {"Tovel2", "support's node", nullptr, "\nALL ", "1", skipped},
        {"Abaqus", "node coordinate", nullptr, "", "", skipped,
         [](const std::string& t) { return SrDigitAfter(t, "*NODE", "20"); }},
        {"Abaqus", "element's node", nullptr, "", "", skipped,
         [](const std::string& t) { return SrDigitAfter(t, "*ELEMENT, TYPE=S4", "      5,") + 6; }},
        {"Abaqus", "force", nullptr, "", "", skipped, [](const std::string& t) { return SrDigitAfter(t, "*CLOAD", "50"); }},
        {"Abaqus", "support's freedom", nullptr, "", "", skipped,
         [](const std::string& t) { return SrDigitAfter(t, "*BOUNDARY", "4,    6") + 6; }, "constraint 1 4 111110"},
        {"Abaqus", "material's constant", nullptr, "", "", skipped,
         [](const std::string& t) { return SrDigitAfter(t, "*ELASTIC", "21"); }, "material 1 rho=7.85e-09 title=\"M1\""},
        {"Abaqus", "section's thickness", nullptr, "", "", skipped,
         [](const std::string& t) { return SrDigitAfter(t, "*SHELL SECTION", "2."); }, "property 1 PLATE 1 title=\"P1\""},
    };
    // Each road's whole file and what its import brings, once per road and deck.
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> wholes;
    // The Tovel solution file its export writes beside the model file, read after it: whole.
    std::map<std::string, std::string> solutions;
    TempFolder base;
    ASSERT_EQ(SrBuild(base.File("whole.mod"), ""), "");
    for (const auto& row : rows) {
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        SCOPED_TRACE(std::string(row.road) + " " + row.record);
        const std::string key = std::string(row.road) + (row.deck ? row.deck : "");
        TempFolder dir;
        if (wholes.count(key) == 0) {
            std::string text;
            if (row.deck != nullptr) {
                text = row.deck;
            } else {
                std::filesystem::copy_file(base.File("whole.mod"), dir.File("whole.mod"));
                SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
                std::ifstream in(dir.File(road->file), std::ios::binary);
                text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                std::ifstream sol(dir.File(std::string("sol_") + road->file), std::ios::binary);
                if (sol) solutions[key].assign(std::istreambuf_iterator<char>(sol), std::istreambuf_iterator<char>());
            }
            std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc) << text;
            const TarkoRun whole =
                SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
            ASSERT_EQ(whole.status, 0) << whole.out;
            wholes[key] = {text, SrEntities(dir, "back.mod")};
        }
        const std::string& text = wholes[key].first;
        if (solutions.count(key) != 0)
            std::ofstream(dir.File(std::string("sol_") + road->file), std::ios::binary | std::ios::trunc) << solutions[key];
        const size_t digit = row.digitAt != nullptr ? row.digitAt(text) : at(text, row.from, row.what);
        ASSERT_LT(digit, text.size()) << text;
        ASSERT_TRUE(text[digit] >= '0' && text[digit] <= '9') << text.substr(digit < 20 ? 0 : digit - 20, 40);
        for (const char bad : {'O', '\x01', '\0'}) {
            SCOPED_TRACE(bad == 'O' ? "a letter for a digit" : bad == '\0' ? "a NUL for a digit" : "a control byte");
            std::string damaged = text;
            damaged[digit] = bad;
            std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc) << damaged;
            std::filesystem::remove(dir.File("back.mod"));
            const TarkoRun in =
                SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
            EXPECT_EQ(in.status, 2) << in.out;
            // A NUL in the last lines of an ABAQUS deck reads as the end of a deck cut short: nothing
            // of it is read.
            const bool cut = bad == '\0' && in.out.find("Nothing of it was read.") != std::string::npos;
            EXPECT_TRUE(cut || in.out.find(row.said) != std::string::npos) << in.out;
            EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
            const std::vector<std::string> foreign = SrForeign(SrEntities(dir, "back.mod"), wholes[key].second);
            EXPECT_EQ(foreign, row.left && !cut ? std::vector<std::string>{row.left} : std::vector<std::string>{})
                << in.out;
        }
    }
}

// A blank put inside a number ("21 0000." for "210000."): where fields are parted by commas, or
// where the record then holds more values than its layout, the record is skipped and named, never
// read as two values or a shorter one. Each leg an import in its own process.
TEST(ModelReaderDamage, ABlankInsideANumberIsSkippedAndNamedNeverReadAsTwoValues)
{
    const char* const skipped = "1 Line(s) Skipped: a Field Holds Something Other than a Number.";
    const char* const defaulted =
        "1 Line(s) Read with a Field that Holds Something Other than a Number: the field taken as its default.";
    const char* const noMaterial = "property 1 PLATE 0 2 0 0 0 0 0 0 0 -1 1";
    const char* const miscount = "1 Line(s) Skipped: More or Fewer Values than the Entry Takes.";
    const struct {
        const char* road;
        const char* record;
        const char* from;  // the blank goes before the first of what after from
        const char* what;
        const char* said;
        const char* left;  // the record the other lines make without the skipped one, if any
    } rows[] = {
        {"Ansys", "material's constant", "\nEX,1,", "0000.", skipped, "material 1 nu=0.3 rho=7.85e-09"},
        {"Ansys", "force", "\nF,6,FX,", "0.", skipped, nullptr},
        {"Ansys", "node coordinate", "\nN,       2,", "0.", skipped, nullptr},
        {"Brantor", "restraint's freedoms", "\nRESTG,1,,,", "3456", skipped, nullptr},
        // Before the freedoms: the run moved a place right, never the first freedom left free.
        {"Brantor", "restraint's first freedom", "\nRESTG,4,,,", "123456", skipped, nullptr},
        {"Brantor", "boundary's first freedom", "\nBOUNG,4,,,", "111111", skipped, nullptr},
        // The gravity split or pushed past its column: taken as the default and named, never 386.
        {"Brantor", "START card's gravity", "START", "86.4", defaulted, nullptr},
        {"Brantor", "START card's gravity pushed", "START", "386.4", defaulted, nullptr},
        {"Pondrel", "material's constant", "\nE ", "10000.", skipped, "material 1 nu=0.3 rho=7.85e-09"},
        {"Vandor", "node coordinate", "\nND        2", "0.", skipped, nullptr},
        {"Neutral", "material's matrix", "\n230769.2", "3",
         "block 601 holds something other than its layout's values there", nullptr},
        {"Algor", "node coordinate", "\n    5,", "0.,", skipped, nullptr},
        {"Algor", "material's matrix", "\n  230769.2", "  69230", "A Field Holds Something Other than a Number: ", nullptr},
        // The line's last value pushed on past column 60: never read cut to "80769.2".
        {"Algor", "material's matrix, its last value", "\n  230769.2", "80769.23",
         "A Field Holds Something Other than a Number: ", nullptr},
        {"Sap4", "material's matrix, its last value", "\n  230769.2", "80769.23",
         "A Field Holds Something Other than a Number: ", nullptr},
        // Parts no writer gives a number (a zero before other digits, an exponent without its
        // digits): the line skipped, its plate left without a material.
        {"Tovel2", "material's constant", "\nMATERIAL PROPERTIES ", "0000.", skipped, noMaterial},
        {"Tovel2", "material's exponent", "\nMATERIAL PROPERTIES ", "9 ", skipped, noMaterial},
        // Both parts numbers: the line holds a value more than its material takes, never E = 2.
        {"Tovel2", "material's modulus split into two numbers", "\nMATERIAL PROPERTIES ", "10000.", miscount,
         noMaterial},
        {"Tovel2", "material's density split into two numbers", "\nMATERIAL PROPERTIES ", "85E-9", miscount,
         noMaterial},
        {"Tovel2", "Poisson's ratio split into two numbers", "\nMATERIAL PROPERTIES ", "3 ", miscount, noMaterial},
        {"Sap4", "concentrated load", "\n    6    1       ", "50.", skipped, nullptr},
        {"Sap4", "load case column", "\n    6", "    1       50.", skipped, nullptr},  // never a mass on node 6
        // The whole card a column right: its node column blank, never the end of the loads.
        {"Sap4", "load card's node column", "\n", "    6    1       50.", skipped, nullptr},
        {"Algor", "nodal load's node column", "\n", "    6    1       50.", skipped, nullptr},
        {"Universal", "constraint set's head", "\n   791\r\n", "1\r", "Skipping the rest of 1 Dataset(s) 791", nullptr},
        {"Universal", "support's switches", "\n         4         4 1 1 1 ", "1",
         "1 Record(s) Skipped: a Field Holds Something Other than a Number.", nullptr},
        // A comma-less value read by its blanks where it runs past its columns: never two values.
        {"Abaqus", "density", "\n*DENSITY", ".85E-9", skipped, "material 1 E=210000 nu=0.3 title=\"M1\""},
        // Every field stays a number, but the components run on into the grid's field.
        {"Genesis", "SPC1's components", "\nSPC1           1", "123456",
         "SPC1 1: field 3 (\"12345\") runs on into the next field", nullptr},
    };
    TempFolder base;
    ASSERT_EQ(SrBuild(base.File("whole.mod"), ""), "");
    for (const auto& row : rows) {
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        SCOPED_TRACE(std::string(row.road) + " " + row.record);
        TempFolder dir;
        std::filesystem::copy_file(base.File("whole.mod"), dir.File("whole.mod"));
        SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
        std::string text;
        {
            std::ifstream in(dir.File(road->file), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string imp = "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n";
        const TarkoRun whole = SrRun(dir, "", imp);
        ASSERT_EQ(whole.status, 0) << whole.out;
        const std::vector<std::string> wholeEntities = SrEntities(dir, "back.mod");
        const size_t f = text.find(row.from);
        const size_t digit = f == std::string::npos ? f : text.find(row.what, f + std::string(row.from).size() - 1);
        ASSERT_LT(digit, text.size()) << text;
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc)
            << text.substr(0, digit) << ' ' << text.substr(digit);
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", imp);
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        const std::vector<std::string> foreign = SrForeign(SrEntities(dir, "back.mod"), wholeEntities);
        EXPECT_EQ(foreign, row.left ? std::vector<std::string>{row.left} : std::vector<std::string>{}) << in.out;
    }
}

// The road's own export followed by a copy of itself (a copy made twice over onto one file): what
// it gives twice is named with its count, status 2, and the model is the whole file's, with no
// load summed with itself. Each leg an import in its own process.
TEST(ModelReaderDamage, AFileFollowedByItselfIsNamedAndReadOnce)
{
    const struct {
        const char* road;
        const char* line;
    } roads[] = {
        {"Neutral", "1 Load Set(s) given more than once in the file: each keeps what it was first given"},
        {"Universal", "Dataset(s) given again in the file line for line (the file or a part of it doubled)"},
        {"Vandor", "Command(s) given again in the file with the same values: each read once."},
        {"Ansys", "Line(s) after /EXIT,SOLU: the deck ends there"},
        {"Brantor", "Card(s) after ENDMODEL, the deck's last line: not read"},
    };
    for (const auto& row : roads) {
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        SCOPED_TRACE(row.road);
        TempFolder dir;
        ASSERT_EQ(SrBuild(dir.File("whole.mod"), "node 7 0 20 0\nnode 8 10 20 0\nnode 9 20 20 0\n"), "");
        SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
        std::string text;
        {
            std::ifstream in(dir.File(road->file), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_FALSE(text.empty());
        const TarkoRun whole = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        ASSERT_EQ(whole.status, 0) << whole.out;
        const std::vector<std::string> wholeDump = SrEntities(dir, "back.mod");
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc) << text + text;
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.line), std::string::npos) << in.out;
        EXPECT_NE(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
        EXPECT_EQ(SrEntities(dir, "back.mod"), wholeDump) << in.out;
    }
}

// A write of another model appended to a universal file of ours reads whole at 0: the appended
// part gives the first part's units, year table and systems again line for line, and that is no
// file doubled. A line lost from the first part is named as in a file alone. Each leg in its own
// process.
TEST(ModelReaderDamage, AWriteAppendedToAUniversalFileReadsWholeAndItsFirstPartsLostLinesAreNamed)
{
    TempFolder dir;
    ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
    ASSERT_EQ(BuildModelFromText("material 2 E=70000 nu=0.33 rho=2.7e-09 title=Alu\nproperty 2 PLATE 2 3.0 title=Thick\n"
                                 "node 101 0 0 5\nnode 102 10 0 5\nnode 103 0 10 5\nnode 104 10 10 5\n"
                                 "element 101 PLATE Quad4 2 101 102 104 103\n"
                                 "constraintset 2 title=Held2\nconstraint 2 101 111111\n"
                                 "loadset 2 title=Pull2\nload 2 force 104 75 - -\n",
                                 dir.File("other.mod")),
              "");
    SrRun(dir, "whole.mod", "{FTM}<@14021><SP><OK>\nsr.unv<OK>\n<OK>\n");
    SrRun(dir, "other.mod", "{FTM}<@14021><SP><OK>\nsr.unv<OK>\n#OPT(N)\n<OK>\n");
    std::string text;
    {
        std::ifstream in(dir.File("sr.unv"), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t second = text.find("   151\r\n", 10);
    ASSERT_NE(second, std::string::npos) << "a second part";
    const std::string import = "{FN}\n{FIM}<@14021><SP><OK>sr.unv<OK>\n<OK>\n<OK>\n{FA}back.mod<OK>\n";
    const TarkoRun whole = SrRun(dir, "", import);
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_EQ(whole.out.find("given again"), std::string::npos) << whole.out;
    EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE), 10) << whole.out;
    EXPECT_EQ(SrRecords(dir, "back.mod", DBT_ELEMENT), 3) << whole.out;
    // The line after the first part's "text" line (the first from there holding it), taken out; of
    // the second part's where asked.
    const auto without = [&](const std::string& before, int lineAfter, bool ofSecond = false) {
        size_t at = text.find(before, ofSecond ? second : 0);
        EXPECT_LT(at, ofSecond ? text.size() : second) << before;
        for (int k = 0; k < lineAfter; ++k) at = text.find('\n', at) + 1;
        return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
    };
    const struct {
        const char* what;
        std::string text;
        const char* line;
        bool read;
    } CASES[] = {
        {"a node's coordinates", without("  2411\r\n", 4),
         "Skipping the rest of 1 Dataset(s) 2411: a record's lines do not have the dataset's layout", true},
        {"an element's nodes", without("  2412\r\n", 2),
         "Skipping the rest of 1 Dataset(s) 2412: a record's lines do not have the dataset's layout", true},
        {"the line that closes the nodes", without("  2411\r\n", 13), "Nothing of it was read", false},
        // Read on, the "-1" after the units would be taken for their offset and all of the second
        // model passed over.
        {"the second part's unit factors", without("   164\r\n", 2, true),
         "its units dataset (164) holds 2 of its 3 lines (a line lost)", false},
        {"the second part's temperature offset", without("   164\r\n", 3, true),
         "its units dataset (164) holds 2 of its 3 lines (a line lost)", false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir.File("sr.unv"), std::ios::binary | std::ios::trunc) << c.text;
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", import);
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(c.line), std::string::npos) << in.out;
        EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE) > 0, c.read) << in.out;
    }
    // A second model that numbers its material, property and load set as the first does, with
    // other values: each kind given again is named, never the first model's plates made of the
    // second's material or its force joined to the first's load set unsaid.
    ASSERT_EQ(BuildModelFromText("material 1 E=70000 nu=0.33 rho=2.7e-09 title=Alu\nproperty 1 PLATE 1 3.0 title=Thick\n"
                                 "node 101 0 0 5\nnode 102 10 0 5\nnode 103 0 10 5\nnode 104 10 10 5\n"
                                 "element 101 PLATE Quad4 1 101 102 104 103\n"
                                 "loadset 1 title=PullB\nload 1 force 104 75 - -\n",
                                 dir.File("alike.mod")),
              "");
    std::filesystem::remove(dir.File("sr.unv"));
    SrRun(dir, "whole.mod", "{FTM}<@14021><SP><OK>\nsr.unv<OK>\n<OK>\n");
    SrRun(dir, "alike.mod", "{FTM}<@14021><SP><OK>\nsr.unv<OK>\n#OPT(N)\n<OK>\n");
    std::filesystem::remove(dir.File("back.mod"));
    const TarkoRun alike = SrRun(dir, "", import);
    EXPECT_EQ(alike.status, 2) << alike.out;
    for (const char* line : {"1 Material(s) given again in a later part of the file (a write appended to it) with other "
                             "values: each keeps the values it was given last.",
                             "1 Property(s) given again in a later part of the file (a write appended to it) with other "
                             "values: each keeps the values it was given last.",
                             "1 Load Set(s) given again in a later part of the file (a write appended to it): each is "
                             "read as one set, with the title first given and what every part gave it."})
        EXPECT_NE(alike.out.find(line), std::string::npos) << line << "\n" << alike.out;
    EXPECT_EQ(alike.out.find("No Errors"), std::string::npos) << alike.out;
    // Within one part: a dataset of a second model of other values (a material, a property, a
    // load set's other title) put after the one of the same ID, each kind named with its count; the
    // same values given again, a zero written in another form (as other writers write them; a
    // dataset given again line for line is a doubled file, named as such), read at 0.
    ASSERT_EQ(BuildModelFromText("material 2 E=80000 nu=0.3 rho=2.7e-09 title=Alu\nproperty 2 PLATE 2 4.0 title=Thick\n"
                                 "node 101 0 0 5\nnode 102 10 0 5\nnode 103 0 10 5\nnode 104 10 10 5\n"
                                 "element 101 PLATE Quad4 2 101 102 104 103\n"
                                 "loadset 2 title=Push2\nload 2 force 104 75 - -\n",
                                 dir.File("changed.mod")),
              "");
    const auto exported = [&](const char* model) {
        std::filesystem::remove(dir.File("sr.unv"));
        SrRun(dir, model, "{FTM}<@14021><SP><OK>\nsr.unv<OK>\n<OK>\n");
        std::ifstream in(dir.File("sr.unv"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string single = exported("other.mod"), changed = exported("changed.mod");
    // The dataset of the number, from its opening "-1" line to its closing one.
    const auto dataset = [](const std::string& of, const char* number) {
        const size_t head = of.find(std::string("\n") + number + "\r\n");
        if (head == std::string::npos) return std::string();
        const size_t open = of.rfind("    -1", head);
        return of.substr(open, of.find("    -1", head) + 8 - open);
    };
    const auto twice = [&](const char* number, const std::string& from) {
        const std::string first = dataset(single, number);
        std::string again = dataset(from, number);
        EXPECT_FALSE(first.empty() || again.empty()) << number;
        // A zero written with its exponent ("0.000000000E+0") written without it, in its columns.
        for (size_t zero = again.find(" 0.0"); &from == &single && zero != std::string::npos;
             zero = again.find(" 0.0", zero + 1)) {
            const size_t e = again.find_first_not_of("0.", zero + 1);
            if (e == std::string::npos || again.compare(e, 3, "E+0") != 0) continue;
            again.replace(e, 3, "000");
            break;
        }
        EXPECT_NE(again, first) << number;
        const size_t at = single.find(first) + first.size();
        return single.substr(0, at) + again + single.substr(at);
    };
    const struct {
        const char* what;
        std::string text;
        const char* line;  // nullptr: read at 0
    } TWICE[] = {
        {"a material", twice("  1710", changed),
         "1 Material(s) given twice in the file with other values: each keeps the values it was given last."},
        {"a property", twice("  2437", changed),
         "1 Property(s) given twice in the file with other values: each keeps the values it was given last."},
        {"a load set of another title", twice("   790", changed),
         "1 Load Set(s) given twice in the file with other titles: each is read as one set, with the title first "
         "given."},
        {"a material as it was", twice("  1710", single), nullptr},
        {"a property as it was", twice("  2437", single), nullptr},
    };
    for (const auto& c : TWICE) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir.File("sr.unv"), std::ios::binary | std::ios::trunc) << c.text;
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", import);
        EXPECT_EQ(in.status, c.line == nullptr ? 0 : 2) << in.out;
        EXPECT_NE(in.out.find(c.line == nullptr ? "No Errors" : c.line), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find("given again"), std::string::npos) << in.out;
        EXPECT_EQ(SrRecords(dir, "back.mod", DBT_ELEMENT), 1) << in.out;
    }
}

// A universal dataset of this program's export that lost one of its last lines: the units (the
// "-1" after them would be taken for their offset and the dataset after them passed over, the
// whole file lost unsaid) are refused with the model as it was; the last pressure of a load set,
// its value or its line after it lost, is named, never dropped at 0; so are a nodal temperature
// that lost its value line (never read as 0 from its function line) and a beam section cut short
// (never dropped unsaid, its rod without an area). Each leg in its own process.
TEST(ModelReaderDamage, AUniversalDatasetShortOfOneOfItsLastLinesIsNamed)
{
    TempFolder dir;
    // With a rod of area 5 (its beam section dataset 776) and two nodal temperatures (dataset 792).
    const std::string model = std::string(SR_WHOLE) +
                              "property 3 ROD 1 5.0 title=Rod\nnode 7 30 0 0\nelement 6 ROD Line2 3 3 7\n"
                              "loadset 2 title=Heat\nload 2 temperature 5 120\nload 2 temperature 6 80\n";
    ASSERT_EQ(BuildModelFromTextAndEdit(model, dir.File("whole.mod"),
                                        [] {
                                            return RtWriteElementLoad(2, LOAD_PRESSURE, 1, 1, 3.0, 0.0) &&
                                                   RtWriteElementLoad(3, LOAD_PRESSURE, 2, 1, 3.0, 0.0);
                                        }),
              "");
    ASSERT_EQ(BuildModelFromText("node 500 0 0 50\n", dir.File("host.mod")), "");
    SrRun(dir, "whole.mod", "{FTM}<@14021><SP><OK>\nsr.unv<OK>\n<OK>\n");
    std::string text;
    {
        std::ifstream in(dir.File("sr.unv"), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string import = "{FIM}<@14021><SP><OK>sr.unv<OK>\n<OK>\n<OK>\n{FA}back.mod<OK>\n";
    const TarkoRun whole = SrRun(dir, "", "{FN}\n" + import);
    ASSERT_EQ(whole.status, 0) << whole.out;
    ASSERT_EQ(SrRecords(dir, "back.mod", DBT_LOAD), 3) << whole.out;
    ASSERT_EQ(SrRecords(dir, "back.mod", DBT_NODAL_TEMP), 2) << whole.out;
    // The text with one line taken out: the k-th after the line opening the dataset (k > 0), or
    // the -k-th before the "-1" that closes it.
    const auto without = [&](const char* head, int k) {
        const size_t open = text.find(head);
        EXPECT_NE(open, std::string::npos) << head;
        if (open == std::string::npos) return text;
        size_t at = open;
        if (k > 0) {
            for (int i = 0; i < k; ++i) at = text.find('\n', at) + 1;
        } else {
            at = text.find("\n    -1\r\n", open) + 1;
            for (int i = 0; i < -k; ++i) at = text.rfind('\n', at - 2) + 1;
        }
        return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
    };
    const std::string units = "its units dataset (164) holds 2 of its 3 lines (a line lost)";
    const std::string pressures = "Skipping the rest of 1 Dataset(s) 790: a record's lines do not have the dataset's "
                                  "layout (a line lost, added or moved)";
    const char* const PRESSURES = "   790\r\n         1         2\r\n";
    const auto broken = [](const char* number) {
        return std::string("Skipping the rest of 1 Dataset(s) ") + number +
               ": a record's lines do not have the dataset's layout (a line lost, added or moved)";
    };
    const std::string temperatures = broken("792"), sections = broken("776");
    const char* const TEMPERATURES = "    -1\r\n   792\r\n         2         3         0\r\n";
    const char* const SECTIONS = "    -1\r\n   776\r\n";
    const struct {
        const char* what;
        std::string text;
        const std::string& line;
        int type;   // the records counted after the read; 0: the model as it was
        int count;
    } CASES[] = {
        {"the unit factors", without("   164\r\n", 2), units, 0, 0},
        {"the temperature offset", without("   164\r\n", 3), units, 0, 0},
        {"the last pressure's value", without(PRESSURES, -2), pressures, DBT_LOAD, 2},
        {"the line after the last pressure's value", without(PRESSURES, -1), pressures, DBT_LOAD, 2},
        // A temperature record without its value line: its function line ("0") is no value line.
        {"a temperature's value line", without(TEMPERATURES, 5), temperatures, DBT_NODAL_TEMP, 0},
        {"the last temperature's value line", without(TEMPERATURES, -2), temperatures, DBT_NODAL_TEMP, 1},
        // A beam section cut short by a lost line: the rod would come back without its area.
        {"a beam section's title", without(SECTIONS, 3), sections, DBT_PROPERTY, 2},
        {"a beam section's first value line", without(SECTIONS, 4), sections, DBT_PROPERTY, 2},
        {"a beam section's last line", without(SECTIONS, -1), sections, DBT_PROPERTY, 2},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, text);
        std::ofstream(dir.File("sr.unv"), std::ios::binary | std::ios::trunc) << c.text;
        std::filesystem::remove(dir.File("back.mod"));
        // Into a model that holds something, where the read that passed over the file said nothing.
        const TarkoRun in = SrRun(dir, "host.mod", import);
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(c.line), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
        if (c.type == 0) EXPECT_EQ(SrEntities(dir, "back.mod"), SrEntities(dir, "host.mod")) << in.out;
        else EXPECT_EQ(SrRecords(dir, "back.mod", c.type), c.count) << in.out;
    }
}

// Two lines of a record swapped inside a dataset or block where the format's layout tells them
// apart (a universal node's coordinates with the next node's numbers, a material property block's
// captions, a neutral property's count line with the line before it): the reader names it, status
// 2, and reads no value from a line not its own. Two lines of the same shape swapped (two lines of
// a neutral material's values) the format cannot tell apart. Each leg in its own process.
TEST(ModelReaderDamage, LinesSwappedInsideADatasetOrBlockAreNamed)
{
    // The start of the line holding what (after the line holding after), npos when not found.
    static const auto lineOf = [](const std::string& t, const char* what, const char* after) {
        const size_t from = t.find(after);
        const size_t at = from == std::string::npos ? from : t.find(what, from);
        return at == std::string::npos ? at : SrLineAround(t, at).first;
    };
    const struct {
        const char* road;
        const char* what;
        size_t (*first)(const std::string& text);  // the start of the first of the two lines swapped
        const char* line;
    } rows[] = {
        {"Universal", "a node's coordinates with the next node's numbers",
         [](const std::string& t) {
             const size_t id = lineOf(t, "         1", "\n  2411\r");
             return id == std::string::npos ? id : SrLineAround(t, id).second;
         },
         "Skipping the rest of 1 Dataset(s) 2411: a record's lines do not have the dataset's layout"},
        {"Universal", "an element's nodes with the next element's numbers",
         [](const std::string& t) {
             const size_t id = lineOf(t, "         1", "\n  2412\r");
             return id == std::string::npos ? id : SrLineAround(t, id).second;
         },
         "Skipping the rest of 1 Dataset(s) 2412: a record's lines do not have the dataset's layout"},
        {"Universal", "a property's version line with its text count",
         [](const std::string& t) { return lineOf(t, "VERSION NUMBER", "\n  1710\r"); },
         "property block 1 are not in their places"},
        {"Neutral", "a property's options with its count line",
         [](const std::string& t) {
             const size_t title = lineOf(t, "Plate", "\n   402\r");
             return title == std::string::npos ? title : SrLineAround(t, title).second;
         },
         "the file has a bad field at line 84: block 402 holds something other than its layout's values there"},
        // A plate material's matrix with the load factor line after it: the factor line ends at
        // column 40, so the matrix's values past it are damage, never E and nu read as zeros.
        {"Algor", "a plate material's matrix with the first factor line",
         [](const std::string& t) { return lineOf(t, "  230769.2  69230", ""); },
         "A Field Holds Something Other than a Number: "},
        {"Sap4", "a plate material's matrix with the first factor line",
         [](const std::string& t) { return lineOf(t, "  230769.2  69230", ""); },
         "A Field Holds Something Other than a Number: "},
        // A load's value line with the integer line after it: "50." in an integer field is
        // damage, never force 6 read as 0.
        {"Neutral", "a load's value line with the line after it",
         [](const std::string& t) { return SrAfter(t, "\n50.,0.,0.,", "\n   507\r"); },
         "block 507 holds something other than its layout's values there"},
        // The last card moved past ENDDATA: named, never the element dropped unsaid.
        {"Nastran", "the last card with ENDDATA", [](const std::string& t) { return SrAfter(t, "\nCQUAD4         2", ""); },
         "1 card(s) after ENDDATA not read, the first: CQUAD4         2"},
        // The first load before the load case that holds it: named, never a load set of its own
        // unsaid.
        {"Vandor", "the load case's line with the first load",
         [](const std::string& t) { return SrAfter(t, "\nACTSET LC,1", ""); },
         "1 Load Line(s) Before the First ACTSET LC: read into a Load Set of Their Own."},
        // The plates' END with the first boundary card: the card inside the plates' group is
        // named, never read into a constraint set of its own.
        {"Brantor", "the plates' END with the first boundary card",
         [](const std::string& t) { return lineOf(t, "END", "\nQUADB,2"); },
         "Skipping 1 Card(s) inside a group of other cards (an END line lost or a card out of its place): not read "
         "(BOUNG)"},
        {"Brantor", "the STATIC card with its load case's title",
         [](const std::string& t) { return lineOf(t, "STATIC", ""); },
         "Skipping 1 Card(s) where a load case's title line belongs (the title lost or out of its place): not read "
         "(CONC)"},
        {"Brantor", "a load case's title with its first load card",
         [](const std::string& t) { return lineOf(t, " Pull", "\nSTATIC"); },
         "Skipping 1 Card(s) where a load case's title line belongs (the title lost or out of its place): not read "
         "(CONC)"},
    };
    for (const auto& row : rows) {
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        SCOPED_TRACE(std::string(row.road) + ", " + row.what);
        TempFolder dir;
        ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
        SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
        std::string text;
        {
            std::ifstream in(dir.File(road->file), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const TarkoRun whole =
            SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        ASSERT_EQ(whole.status, 0) << whole.out;
        const std::vector<std::string> wholeDump = SrEntities(dir, "back.mod");
        const size_t first = row.first(text);
        ASSERT_NE(first, std::string::npos) << text;
        const auto [a, b] = SrLineAround(text, first);
        const size_t c = SrLineAround(text, b).second;
        const std::string swapped = text.substr(0, a) + text.substr(b, c - b) + text.substr(a, b - a) + text.substr(c);
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc) << swapped;
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.line), std::string::npos) << in.out;
        // A property whose elements went with the dataset keeps less than it had (no material):
        // less, not a value the file never gave.
        // Vandor loads read into a load set of their own keep their values (named above).
        const bool ownSet = std::string(row.road) == "Vandor";
        std::vector<std::string> foreign;
        for (const std::string& line : SrForeign(SrEntities(dir, "back.mod"), wholeDump))
            if (line.rfind("property 1 PLATE 0 ", 0) != 0 &&
                !(ownSet && (line.rfind("load 2 ", 0) == 0 || line.rfind("loadset 2 ", 0) == 0)))
                foreign.push_back(line);
        EXPECT_EQ(foreign, std::vector<std::string>{}) << in.out;
    }
}

// A Tovel 2, Vandor, ABAQUS, ANSYS, Brantor, NASTRAN or GENESIS export as this program wrote it before its comment
// block gave the count of the file's lines (the count's line left out): a line lost from it reads as the reader's
// entries tell it.
std::string SrWithoutLineCount(const std::string& text)
{
    for (const char* line : {"\nC   Lines      : ", "\nC*   Lines      : ", "\n**   Lines      : ",
                             "\n/COM   Lines      : ", "\n     Lines      : ", "\n$   Lines      : "}) {
        const size_t at = text.find(line);
        if (at != std::string::npos) return text.substr(0, at + 1) + text.substr(text.find('\n', at + 1) + 1);
    }
    return text;
}

// One keyword line of the ABAQUS road's own export lost, or joined with its first data line, or a
// section's thickness line lost: the data lines it leaves to the keyword before, the values run
// into the keyword line and the plates of no thickness are named, status 2, never read as that
// keyword's values (supports as a density table, element lines as nodes read whole). The deck is
// taken without its block's count of lines, as decks of other writers come (with it, any line lost
// refuses the deck). Each leg in its own process.
TEST(ModelReaderDamage, AnAbaqusKeywordLineLostLeavesItsLinesNamed)
{
    const char* const joined = "Keyword Line(s) Holding the Values of a Data Line (its Line End Lost)";
    const struct {
        const char* keyword;  // the line deleted
        const char* said;
        bool join = false;    // only its line end deleted: the keyword and its first data line joined
    } rows[] = {
        {"*BOUNDARY\r\n", "Material Data Line(s) Skipped: No Keyword of their Material Reads them"},
        {"*ELEMENT, TYPE=S4, ELSET=P1\r\n", "*NODE Line(s) Holding Values Past the Node's Three Coordinates"},
        {"        2.,          \r\n", "Shell or Membrane Section(s) without their Thickness Line"},
        // A material keyword's only data line, the next keyword at once after it.
        {"   210000.,       0.3,        0.\r\n", "1 Material Keyword(s) without their Data Line"},
        {"   7.85E-9\r\n", "1 Material Keyword(s) without their Data Line"},
        // The section lost: its set's plates keep a property of no thickness and no material.
        {"*SHELL SECTION, ELSET=P1, MATERIAL=M1\r\n", "2 Element(s) in 1 Element Set(s) No Section Names"},
        // The section's keyword line lost: its thickness line follows a set's members.
        {"*SHELL SECTION, ELSET=P1, MATERIAL=M1\r\n", "*ELSET Line(s) Holding a Real Number, No Member"},
        // A step's supports under the output request before them.
        {"*BOUNDARY, OP=NEW\r\n", "Line(s) of Numbers under an Output Request Skipped"},
        {"*DENSITY\r\n", joined, true},
        {"*ELASTIC, TYPE=ISOTROPIC\r\n", joined, true},
        {"*BOUNDARY\r\n", joined, true},
        {"*BOUNDARY, OP=NEW\r\n", joined, true},
        {"*CLOAD, OP=NEW\r\n", joined, true},
    };
    const SrRoad* road = nullptr;
    for (const SrRoad& r : SrRoads())
        if (std::string(r.name) == "Abaqus") road = &r;
    ASSERT_NE(road, nullptr);
    TempFolder base;
    ASSERT_EQ(SrBuild(base.File("whole.mod"), ""), "");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyword);
        TempFolder dir;
        std::filesystem::copy_file(base.File("whole.mod"), dir.File("whole.mod"));
        SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
        std::string text;
        {
            std::ifstream in(dir.File(road->file), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        text = SrWithoutLineCount(text);
        const size_t at = text.find(row.keyword);
        ASSERT_NE(at, std::string::npos) << text;
        const size_t from = row.join ? at + std::string(row.keyword).size() - 2 : at;
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc)
            << text.substr(0, from) + text.substr(at + std::string(row.keyword).size());
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
    }
}

// dbtool's dump of a model file but for the lines that tell one save from another (its name, the
// time of the save, the size of its data stream, which a rolled-back command leaves grown).
std::vector<std::string> SrDumpOfModel(const TempFolder& dir, const std::string& mod)
{
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", mod});
    std::vector<std::string> lines;
    std::istringstream in(dump.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model ", 0) != 0 && line.rfind("saved ", 0) != 0 && line.rfind("data stream ", 0) != 0)
            lines.push_back(line);
    return lines;
}

// An ABAQUS deck the reader gives up midway (a node or element ID of 0 after whole records, or as
// its first data line), imported into a model that holds entities: the line is named, status 2,
// and the model is the one the import found (dbtool's dump of it equal to that of the model saved
// without the import), not one holding what the deck gave before the line.
TEST(ModelReaderDamage, AnAbaqusReadThatBreaksOffLeavesTheModelAsItWas)
{
    const std::string head =
        "*NODE, NSET=N\n101, 0., 0., 0.\n102, 1., 0., 0.\n103, 1., 1., 0.\n104, 0., 1., 0.\n"
        "*ELEMENT, TYPE=S4, ELSET=P9\n101, 101, 102, 103, 104\n";
    const std::string tail = "*SHELL SECTION, ELSET=P9, MATERIAL=M9\n1.5\n*MATERIAL, NAME=M9\n*ELASTIC\n1000., 0.3\n";
    const struct {
        const char* name;
        std::string deck;
        const char* said;
    } rows[] = {
        {"a node ID of 0", head + tail + "*NODE\n0, 5., 5., 5.\n*BOUNDARY\n101, 1, 6\n",
         "*NODE Line with a Node ID outside 1 to 99999999: 0,5.,5.,5."},
        {"an element ID of 0", head + "0, 101, 102, 103, 104\n" + tail,
         "*ELEMENT Line with an Element ID outside 1 to 99999999: 0,101,102,103,104"},
        // Broken off at its first data line, before anything was stored: nothing to take back, and
        // no material or property made from the names the deck gave.
        {"a node ID of 0 first", "*NODE\n0, 5., 5., 5.\n" + head + tail,
         "*NODE Line with a Node ID outside 1 to 99999999: 0,5.,5.,5."},
        {"an element ID of 0 first", "*ELEMENT, TYPE=S4, ELSET=P9\n0, 101, 102, 103, 104\n" + head + tail,
         "*ELEMENT Line with an Element ID outside 1 to 99999999: 0,101,102,103,104"},
    };
    TempFolder dir;
    ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
    std::filesystem::copy_file(dir.File("whole.mod"), dir.File("held.mod"));
    SrRun(dir, "held.mod", "{FA}before.mod<OK>\n");
    const std::vector<std::string> before = SrDumpOfModel(dir, "before.mod");
    ASSERT_FALSE(before.empty());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(dir.File("broken.inp"), std::ios::binary | std::ios::trunc) << row.deck;
        std::filesystem::remove(dir.File("after.mod"));
        std::filesystem::copy_file(dir.File("whole.mod"), dir.File("held.mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        const TarkoRun in = SrRun(dir, "held.mod", "{FIM}<@14016><SP><OK>broken.inp<OK>\n{FA}after.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        EXPECT_NE(in.out.find("Deck not read: the model is as it was before the import"), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
        EXPECT_EQ(SrDumpOfModel(dir, "after.mod"), before) << in.out;
    }
}

// The ABAQUS and Vandor roads' own exports with comment lines and a blank line added after their
// closing line (a note made by hand): still whole, read as the file without them is, never as cut.
// With Undo Levels 0 no undo step holds the import: a read broken off before it stored anything
// leaves the model as it was (no view, layer, material or property made), and one broken off later
// keeps what it read and says so, with the counts and the groups of its sets.
TEST(ModelReaderDamage, AnAbaqusReadThatBreaksOffWithoutUndoSaysWhatItKept)
{
    const std::string nodes = "*NODE, NSET=N\n101, 0., 0., 0.\n102, 1., 0., 0.\n103, 1., 1., 0.\n104, 0., 1., 0.\n";
    const std::string rest = "*ELEMENT, TYPE=S4, ELSET=P9\n101, 101, 102, 103, 104\n"
                             "*SHELL SECTION, ELSET=P9, MATERIAL=M9\n1.5\n*MATERIAL, NAME=M9\n*ELASTIC\n1000., 0.3\n";
    TempFolder dir;
    std::filesystem::create_directories(dir.File("cfg/tarko"));
    std::ofstream(dir.File("cfg/tarko/TARKO.INI")) << "[TARKO]\nUndoLevels=0\n";
    TarkoRunOptions noUndo;
    noUndo.env = {{"XDG_CONFIG_HOME", dir.File("cfg")}};
    const auto run = [&](const std::string& mod, const std::string& keys) {
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n" << keys << "#ECHO(road done)\n";
        return RunTarko(dir.path, {mod, "-P", "run.prg"}, "", noUndo);
    };
    ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
    std::filesystem::copy_file(dir.File("whole.mod"), dir.File("held.mod"));
    run("held.mod", "{FA}before.mod<OK>\n");
    const std::vector<std::string> before = SrDumpOfModel(dir, "before.mod");
    ASSERT_FALSE(before.empty());
    const struct {
        const char* name;
        std::string deck;
        const char* said;
        bool kept;
    } rows[] = {
        {"a node ID of 0 first", "*NODE\n0, 5., 5., 5.\n" + nodes + rest,
         "Deck not read: nothing of it was stored, the model is as it was", false},
        {"an element ID of 0 after the nodes", nodes + "*ELEMENT, TYPE=S4, ELSET=P9\n0, 101, 102, 103, 104\n" + rest,
         "so what was read before the line that stopped it is kept: the counts below, and 1 Group(s) of its sets",
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(dir.File("broken.inp"), std::ios::binary | std::ios::trunc) << row.deck;
        std::filesystem::remove(dir.File("after.mod"));
        std::filesystem::copy_file(dir.File("whole.mod"), dir.File("held.mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        const TarkoRun in = run("held.mod", "{FIM}<@14016><SP><OK>broken.inp<OK>\n{FA}after.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
        const std::vector<std::string> after = SrDumpOfModel(dir, "after.mod");
        if (!row.kept) {
            EXPECT_EQ(after, before) << in.out;
            continue;
        }
        EXPECT_NE(in.out.find("4 Node(s) Translated."), std::string::npos) << in.out;
        EXPECT_NE(after, before) << "the nodes read are kept\n" << in.out;
    }
}

TEST(ModelReaderDamage, ACommentAfterTheWritersClosingLineIsNoCut)
{
    const struct {
        const char* road;
        const char* added;
    } rows[] = {
        {"Abaqus", "** checked by hand\r\n\r\n**\r\n"},
        {"Vandor", "C* checked by hand\r\n\r\n"},
    };
    TempFolder base;
    ASSERT_EQ(SrBuild(base.File("whole.mod"), ""), "");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.road);
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        TempFolder dir;
        std::filesystem::copy_file(base.File("whole.mod"), dir.File("whole.mod"));
        SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
        const TarkoRun whole = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}whole_back.mod<OK>\n");
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::app) << row.added;
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, whole.status) << in.out;
        EXPECT_EQ(in.out.find("the file is cut"), std::string::npos) << in.out;
        EXPECT_EQ(SrEntities(dir, "back.mod"), SrEntities(dir, "whole_back.mod"));
    }
}

// The ABAQUS road's own deck of three steps (one a load set) cut at the line end after its first
// *END STEP: its opening comment block gives the count of steps, so the deck is refused as cut,
// status 2, where it read as a whole deck of one step. A deck of the writer from before the block
// gave the count (the line taken out) reads as it ends, as it always did.
TEST(ModelReaderDamage, AnAbaqusDeckOfFewerStepsThanItsBlockGivesIsCut)
{
    const SrRoad* road = nullptr;
    for (const SrRoad& r : SrRoads())
        if (std::string(r.name) == "Abaqus") road = &r;
    ASSERT_NE(road, nullptr);
    TempFolder dir;
    ASSERT_EQ(SrBuild(dir.File("whole.mod"), "loadset 2 title=Push\nload 2 force 6 -50 - -\n"
                                             "loadset 3 title=Lift\nload 3 force 5 - - 20\n"),
              "");
    SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
    std::string text;
    {
        std::ifstream in(dir.File(road->file), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_NE(text.find("**   Steps      : 3       \r\n"), std::string::npos) << text;
    const TarkoRun whole = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file));
    EXPECT_EQ(whole.status, 0) << whole.out;
    const size_t end = text.find("*END STEP\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string cut = text.substr(0, end + 11);
    const struct {
        const char* name;
        std::string deck;
        int status;
        const char* said;
    } rows[] = {
        {"cut after its first step", cut, 2, "gives 3 step(s), and it ends after 1 *END STEP"},
        {"cut, from before the count",
         SrWithoutLineCount(cut.substr(0, cut.find("**   Steps")) + cut.substr(cut.find("**   Steps") + 28)), 0,
         "1 Load Set(s) Translated"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(dir.File("cut.inp"), std::ios::binary | std::ios::trunc) << row.deck;
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, "cut.inp"));
        EXPECT_EQ(in.status, row.status) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
    }
}

// The ANSYS road's own export with its element type's name damaged (a letter added, the next
// command run into it) or its real constant set lost: the type is no type the reader knows, never
// one taken by the name's number alone, and the elements of a set no R command gives are named
// once with their count, status 2. The deck is taken without its block's count of lines, as decks
// of other writers come (with it, a line lost refuses the deck). Each leg in its own process.
TEST(ModelReaderDamage, AnAnsysTypeNameOrRealSetDamagedIsNamed)
{
    const struct {
        const char* was;
        const char* is;
        const char* said;
    } rows[] = {
        {"ET,1,SHELL63\r\n", "ET,1,SHELL63X\r\n", "Skipping ET,1,SHELL63X"},
        {"ET,1,SHELL63\r\nTYPE,1\r\n", "ET,1,SHELL63TYPE,1\r\n", "Skipping ET,1,SHELL63TYPE,1"},
        {"R,1,2.\r\n", "", "2 Element(s) Name a Real Constant Set No R Command Gives, from Element 1"},
    };
    const SrRoad* road = nullptr;
    for (const SrRoad& r : SrRoads())
        if (std::string(r.name) == "Ansys") road = &r;
    ASSERT_NE(road, nullptr);
    TempFolder base;
    ASSERT_EQ(SrBuild(base.File("whole.mod"), ""), "");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.is);
        TempFolder dir;
        std::filesystem::copy_file(base.File("whole.mod"), dir.File("whole.mod"));
        SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
        std::string text;
        {
            std::ifstream in(dir.File(road->file), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        text = SrWithoutLineCount(text);
        const size_t at = text.find(row.was);
        ASSERT_NE(at, std::string::npos) << text;
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc)
            << text.substr(0, at) + row.is + text.substr(at + std::string(row.was).size());
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
        for (const std::string& line : SrEntities(dir, "back.mod"))
            EXPECT_EQ(line.find(" MEMBRANE "), std::string::npos) << line;
    }
}

// A support or a joint load naming a joint the Pondrel file never gives (a digit doubled on its
// way), and a joint load's block line joined to its first load (the line end between them lost),
// are skipped and named, status 2; the rest of the file is read.
TEST(ModelReaderDamage, APondrelSupportOrLoadOnAJointTheFileLacksIsNamed)
{
    const SrRoad* road = nullptr;
    for (const SrRoad& r : SrRoads())
        if (std::string(r.name) == "Pondrel") road = &r;
    ASSERT_NE(road, nullptr);
    TempFolder dir;
    ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
    SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
    std::string text;
    {
        std::ifstream in(dir.File(road->file), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const char* const missing = "1 Joint(s) named by Supports or Joint Loads that the File does not Give: skipped.";
    const char* const noNumber = "1 Line(s) Skipped: a Field Holds Something Other than a Number.";
    const struct {
        const char* name;
        std::string from, to;
        const char* said;
    } rows[] = {
        {"a support on a joint the file lacks", "\n4 FIXED", "\n44 FIXED", missing},
        {"a load on a joint the file lacks", "\n6 FX", "\n66 FX", missing},
        // The line end after the block line lost whole, or its LF alone (a CR left inside the line).
        {"a block line and its first load joined", "JOINT LOAD", "", "Skipping JOINT LOAD6 FX 50."},
        {"a block line and its first load joined by a CR", "JOINT LOAD", "\r", "Skipping JOINT LOAD"},
        // A plate thickness that is no number, or none at all: never a plate of no thickness.
        {"a thickness that is no number", "THICKNESS 2.", "THICKNESS 2O.", noNumber},
        {"a thickness line without its value", "THICKNESS 2.", "THICKNESS", noNumber},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string damaged = text;
        size_t at = damaged.find(row.from);
        ASSERT_NE(at, std::string::npos) << text;
        if (row.from == "JOINT LOAD") {
            at += row.from.size();
            const size_t next = damaged.find_first_not_of("\r\n", at);
            damaged.replace(at, next - at, row.to);
        } else {
            damaged.replace(at, row.from.size(), row.to);
        }
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc) << damaged;
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        EXPECT_EQ(SrRecords(dir, "back.mod", DBT_NODE), 6);
    }
}

// One line end of the road's own export lost (two lines joined into one), or left as a carriage
// return alone: the line that holds two is named, status 2, and no value of the model is read from
// the wrong line (a Tovel node block that runs into the next keyword, a NASTRAN card past column
// 80, a Pondrel header with its first data line, two load lines in one). A record the named line
// held is left out, or keeps less than it had. Each leg in its own process.
TEST(ModelReaderDamage, TwoLinesJoinedOrALoneReturnAreNamed)
{
    const struct {
        const char* road;
        const char* at;    // the line end after the first of this goes
        const char* glue;  // what takes its place
        const char* said;
        const char* less;  // the start of a record allowed to keep less than it had, if any
    } rows[] = {
        {"Tovel2", "\n\r\nANALYZE", "", "1 Node Block(s) Not Closed by an Empty Line, the First Ended by: ANALYZE",
         nullptr},
        {"Tovel2", "\n\r\nANALYZE", "\r", "1 Node Block(s) Not Closed by an Empty Line, the First Ended by: ANALYZE",
         nullptr},
        // In a file whose comment block gives the count of its lines, the line end lost is a line lost.
        {"Tovel2", "\n\r\nANALYZE", "", "line(s), and it holds", nullptr},
        {"Vandor", "\nRFND,1,UX", "", "1 Line(s) Skipped: a Field Holds Something Other than a Number.", "constraint 1 1 "},
        {"Pondrel", "\nELEMENT INCIDENCES", "", "Skipping ELEMENT INCIDENCES", "element 1 "},
        {"Pondrel", "\nSUPPORTS", "", "Skipping SUPPORTS", "constraint 1 1 "},
        {"Pondrel", "\n6 FX 50.", "", "Skipping 6 FX 50.3 FX 30. FY 20.", nullptr},
        {"Nastran", "\nFORCE          1       6", "", "1 card line(s) hold text past column 80, which no field reads",
         nullptr},
        {"Genesis", "\n$ TARKO Load Set", "\r", "1 line(s) hold a carriage return inside them", "load 1 force 6 "},
    };
    TempFolder base;
    ASSERT_EQ(SrBuild(base.File("whole.mod"), "load 1 force 3 30 20 -\n"), "");
    for (const auto& row : rows) {
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        SCOPED_TRACE(std::string(row.road) + " " + row.at + (row.glue[0] != '\0' ? " (a lone return)" : ""));
        TempFolder dir;
        std::filesystem::copy_file(base.File("whole.mod"), dir.File("whole.mod"));
        SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
        std::string text;
        {
            std::ifstream in(dir.File(road->file), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string imp = "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n";
        const TarkoRun whole = SrRun(dir, "", imp);
        ASSERT_EQ(whole.status, 0) << whole.out;
        const std::vector<std::string> wholeEntities = SrEntities(dir, "back.mod");
        if (std::string(row.said).find("line(s), and it holds") == std::string::npos) text = SrWithoutLineCount(text);
        const size_t at = text.find(row.at);
        ASSERT_NE(at, std::string::npos) << text;
        size_t end = text.find('\n', at + 1);
        ASSERT_NE(end, std::string::npos) << text;
        size_t from = end > 0 && text[end - 1] == '\r' ? end - 1 : end;
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc)
            << text.substr(0, from) << row.glue << text.substr(end + 1);
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", imp);
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        EXPECT_NE(in.out.find("Errors have Occurred"), std::string::npos) << in.out;
        std::vector<std::string> foreign;
        for (const std::string& line : SrForeign(SrEntities(dir, "back.mod"), wholeEntities))
            if (row.less == nullptr || line.rfind(row.less, 0) != 0) foreign.push_back(line);
        EXPECT_EQ(foreign, std::vector<std::string>{}) << in.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ModelRoadStatus, ::testing::Range<size_t>(0, SrRoads().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return SrRoads()[info.param].name; });


// Damage that leaves a line the format cannot mean, in the road's own export: a Brantor restraint
// whose freedom digit is lost (a digit then stands in another freedom's column), a Tovel 2
// isotropic material line cut after Poisson's ratio in a file that opens with the writer's block,
// and Tovel 2 lines lost whole whose loss leaves others without their meaning (an element entry,
// whose connections have no type, the material entry, whose elements have none). Each is named,
// status 2, nothing comes in that the file did not give; a Tovel 2 file refused unread neither
// counts nor updates anything (the solution file read after it updates once). Each leg in its
// own process.
TEST(ModelReaderDamage, ALineTheFormatCannotMeanIsNamed)
{
    const auto lineOf = [](const std::string& t, const char* start) {
        const size_t at = t.find(start);
        return at == std::string::npos ? std::pair<size_t, size_t>{at, at} : SrLineAround(t, at + 1);
    };
    const std::string noMaterial = "property 1 PLATE 0 2 0 0 0 0 0 0 0 -1 1";
    const struct {
        const char* road;
        const char* name;
        std::function<std::string(const std::string&)> damage;
        const char* said;
        size_t updates;                 // "Beginning Update of Database..." lines of the run
        std::vector<std::string> left;  // what the import holds that the whole file's does not
    } rows[] = {
        {"Brantor", "a restraint's freedom digit lost",
         [](const std::string& t) {
             std::string d = t;
             d.erase(d.find("RESTG,4,,,123456") + 13, 1);
             return d;
         },
         "1 DOF Card(s) Hold a Digit in a Column of Another Freedom (a column holds 0, 1 or its own number), read by "
         "column: RESTG,4,,,12356",
         1, {"constraint 1 4 111110"}},
        {"Tovel2", "an isotropic material line cut after Poisson's ratio",
         [](const std::string& t) {
             std::string d = t;
             const size_t at = d.find("\nMATERIAL PROPERTIES ");
             const size_t end = d.find_first_of("\r\n", at + 1);
             d.erase(d.rfind(' ', end), end - d.rfind(' ', end));
             return d;
         },
         "1 Line(s) Skipped: More or Fewer Values than the Entry Takes.", 2, {noMaterial}},
        {"Tovel2", "the element entry line lost, the block giving no count of lines",
         [&](const std::string& t) {
             const std::string u = SrWithoutLineCount(t);
             const auto [from, to] = lineOf(u, "\nQUADRILATERAL PLATE");
             return u.substr(0, from) + u.substr(to);
         },
         "2 CONNECT Line(s) Skipped: no Element Entry (its Type and Section) Came before them.", 2},
        // The block gives the count of the file's lines: a lost entry, material, orientation or
        // connection line leaves fewer, refused unread.
        {"Tovel2", "the element entry line lost",
         [&](const std::string& t) {
             const auto [from, to] = lineOf(t, "\nQUADRILATERAL PLATE");
             return t.substr(0, from) + t.substr(to);
         },
         "line(s), and it holds", 1},
        {"Tovel2", "the material entry line lost",
         [&](const std::string& t) {
             const auto [from, to] = lineOf(t, "\nMATERIAL PROPERTIES");
             return t.substr(0, from) + t.substr(to);
         },
         "whole lines are lost. Nothing of it was read.", 1},
        {"Tovel2", "a connection line lost",
         [&](const std::string& t) {
             const auto [from, to] = lineOf(t, "\nCONNECT");
             return t.substr(0, from) + t.substr(to);
         },
         "whole lines are lost. Nothing of it was read.", 1},
        {"Tovel2", "the quadrilateral entry read as a triangular one",
         [](const std::string& t) {
             std::string d = t;
             d.replace(d.find("QUADRILATERAL PLATE"), 13, "TRIANGULAR");
             return d;
         },
         "2 Line(s) Skipped: More or Fewer Values than the Entry Takes.", 2},
        {"Tovel2", "the material entry line lost, the block giving no count of lines",
         [&](const std::string& t) {
             const std::string u = SrWithoutLineCount(t);
             const auto [from, to] = lineOf(u, "\nMATERIAL PROPERTIES");
             return u.substr(0, from) + u.substr(to);
         },
         "2 Element(s) Read before any MATERIAL Entry: their Property Names No Material.", 2, {noMaterial}},
        {"Tovel2", "the file cut at a line end",
         [](const std::string& t) { return t.substr(0, t.find("\nANALYZE") + 1); }, "Nothing of it was read.", 1},
    };
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> wholes;
    std::map<std::string, std::string> solutions;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.road) + ": " + row.name);
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        TempFolder dir;
        if (wholes.count(row.road) == 0) {
            ASSERT_EQ(SrBuild(dir.File("whole.mod"), ""), "");
            SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
            std::ifstream in(dir.File(road->file), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ifstream sol(dir.File(std::string("sol_") + road->file), std::ios::binary);
            if (sol) solutions[row.road].assign(std::istreambuf_iterator<char>(sol), std::istreambuf_iterator<char>());
            const TarkoRun whole = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
            ASSERT_EQ(whole.status, 0) << whole.out;
            wholes[row.road] = {text, SrEntities(dir, "back.mod")};
        }
        const std::string damaged = row.damage(wholes[row.road].first);
        ASSERT_NE(damaged, wholes[row.road].first);
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc) << damaged;
        if (solutions.count(row.road) != 0)
            std::ofstream(dir.File(std::string("sol_") + road->file), std::ios::binary | std::ios::trunc)
                << solutions[row.road];
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, 2) << in.out;
        EXPECT_NE(in.out.find(row.said), std::string::npos) << in.out;
        EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
        size_t updates = 0;
        for (size_t at = in.out.find("Beginning Update of Database..."); at != std::string::npos;
             at = in.out.find("Beginning Update of Database...", at + 1))
            ++updates;
        EXPECT_EQ(updates, row.updates) << in.out;
        EXPECT_EQ(SrForeign(SrEntities(dir, "back.mod"), wholes[row.road].second), row.left) << in.out;
    }
}


// A line lost from inside a card or a group of the program's own exports of a bar: a continuation
// whose place another continuation takes, a card line whose continuations follow no card, a Brantor BPROP2 the writer gives after every BPROP1, an
// ANSYS MAT or REAL selector the writer gives before every element block, a freedom field holding
// a sign or a seventh digit. Each is named once, status 2, and the run says "Reading..." and its
// closing line once. Where the export's block gives the count of its lines, a line lost refuses
// the file unread; the rows of what the cards themselves tell take it as written before the count.
TEST(ModelReaderDamage, ALineLostFromACardOrItsGroupIsNamedOnce)
{
    const std::string bar = "material 2 E=70000 nu=0.33 rho=2.7e-09 title=Alu\n"
                            "property 2 BAR 2 3.0 1.0 1.0 0.5 0.5 title=Bar\nnode 10 30 0 0\n"
                            "element 5 BAR Line2 2 3 10 orient=0,0,1\n";
    const auto without = [](const char* start) {
        return [start](const std::string& t) {
            const size_t at = t.find(start);
            if (at == std::string::npos) return t;
            const auto [from, to] = SrLineAround(t, at + 1);
            return t.substr(0, from) + t.substr(to);
        };
    };
    const auto replaced = [](const char* was, const char* is) {
        return [was, is](const std::string& t) {
            std::string d = t;
            const size_t at = d.find(was);
            if (at != std::string::npos) d.replace(at, std::strlen(was), is);
            return d;
        };
    };
    // The data line after the first line that starts so: a support or load line of its keyword.
    const auto lineAfter = [](const char* start) {
        return [start](const std::string& t) {
            const size_t at = t.find(start);
            if (at == std::string::npos) return t;
            const size_t from = t.find('\n', at + 1) + 1;
            return t.substr(0, from) + t.substr(t.find('\n', from) + 1);
        };
    };
    // The line that starts so moved to stand before ENDDATA: a deck out of order, which the solver sorts.
    const auto movedToEnd = [](const char* start) {
        return [start](const std::string& t) {
            const size_t at = t.find(start);
            if (at == std::string::npos) return t;
            const auto [from, to] = SrLineAround(t, at + 1);
            std::string d = t.substr(0, from) + t.substr(to);
            return d.insert(d.find("\nENDDATA") + 1, t.substr(from, to - from));
        };
    };
    // The line that starts so moved to be the first line after BEGIN BULK, which follows no card.
    const auto movedToStart = [](const char* start) {
        return [start](const std::string& t) {
            const size_t at = t.find(start);
            if (at == std::string::npos) return t;
            const auto [from, to] = SrLineAround(t, at + 1);
            std::string d = t.substr(0, from) + t.substr(to);
            const size_t bulk = d.find("BEGIN BULK");
            return bulk == std::string::npos ? d : d.insert(d.find('\n', bulk) + 1, t.substr(from, to - from));
        };
    };
    // A damage done to the export as written before its block gave the count of its lines.
    const auto older = [](std::function<std::string(const std::string&)> damage) {
        return [damage](const std::string& t) { return damage(SrWithoutLineCount(t)); };
    };
    const std::string linesLost = "line(s), and it holds";
    const std::string lostBetween = "Card(s) Name a Continuation Line another Continuation Stands in place of";
    const std::string apart = "1 Continuation Line(s) Stand apart from any Card whose Mark Names them (mark +PR";
    const std::string widths = "1 Section(s) of this Program's File Given No BPROP2 Card, which its Writer Gives after "
                               "each BPROP1: their Depths and Weight are not Read (Section 2)";
    const std::string skipped = "1 Line(s) Skipped: a Field Holds Something Other than a Number.";
    const struct {
        const char* road;
        const char* name;
        std::function<std::string(const std::string&)> damage;
        std::string said;
        int status;
        const char* unsaid;  // words a row must not print
    } rows[] = {
        {"Nastran", "the PBAR's first continuation lost", older(without("\n+PR")), lostBetween, 2, nullptr},
        {"Genesis", "the PBAR's first continuation lost", older(without("\n+PR")), lostBetween, 2, nullptr},
        {"Nastran", "the PBAR's last continuation lost", older(without("\n+PA")),
         "1 Card(s) of this Program's Deck Name a Continuation Line that does not Follow them (mark +PA    2), which "
         "its Writer Gives after every Mark: read without it",
         2, nullptr},
        {"Genesis", "the PBAR's last continuation lost", older(without("\n+PA")),
         "1 Card(s) of this Program's Deck Name a Continuation Line that does not Follow them", 2, nullptr},
        {"Nastran", "the PBAR's card line lost", older(without("\nPBAR")), apart, 2, nullptr},
        {"Genesis", "the PBAR's card line lost", older(without("\nPBAR")), apart, 2, nullptr},
        // The NASTRAN and GENESIS blocks give the count too: a whole card lost (a support, a load, a grid no
        // element names), which its neighbours cannot tell, refuses the deck unread.
        {"Nastran", "an SPC card lost", without("\nSPC "), linesLost, 2, "Beginning Update"},
        {"Nastran", "a FORCE card lost", without("\nFORCE "), linesLost, 2, "Beginning Update"},
        {"Nastran", "the PBAR's first continuation lost", without("\n+PR"), linesLost, 2, "Beginning Update"},
        {"Nastran", "the block without its count of lines", without("\n$   Lines      : "), "Reading...", 0,
         "line(s), and it holds"},
        // A continuation moved after other cards is read where the solver sorts it: nothing is lost.
        {"Nastran", "the PBAR's last continuation moved before ENDDATA", movedToEnd("\n+PA"),
         "1 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark +PA    2): read after it, as "
         "the solver sorts the bulk data",
         0, "Stand apart"},
        {"Nastran", "the PBAR's last continuation moved to the first line of the bulk data", movedToStart("\n+PA"),
         "1 Continuation Line(s) Stood apart from the Card whose Mark Names them (mark +PA    2): read after it, as "
         "the solver sorts the bulk data",
         0, "Stand apart"},
        {"Genesis", "the PBAR's first continuation moved before ENDDATA", movedToEnd("\n+PR"),
         "2 Continuation Line(s) Stood apart from the Card whose Mark Names them", 0, "Stand apart"},
        // A file appended to holds a deck a write, each with its own count: a card lost from either is told.
        {"Nastran", "a FORCE card lost from the deck a second one was written after",
         [without](const std::string& t) { return without("\nFORCE ")(t) + t; }, linesLost, 2, "Beginning Update"},
        {"Nastran", "a FORCE card lost from the deck written after another",
         [without](const std::string& t) { return t + without("\nFORCE ")(t); },
         "the part written onto it from line", 2, "Beginning Update"},
        // The first deck's BEGIN BULK lost: its cards, up to its ENDDATA, stand in the case control
        // of the deck written after it, and are named, never passed over unsaid.
        {"Nastran", "the BEGIN BULK of a deck another was written after",
         older([without](const std::string& t) { return without("\nBEGIN BULK")(t) + t; }),
         "of the deck, up to an ENDDATA, stand before any BEGIN BULK (a deck whose BEGIN BULK line is lost, with "
         "another written after it): their bulk data cards are not read",
         2, "No Errors"},
        // So for a lost deck of any length: 2500 more grids before its ENDDATA.
        {"Nastran", "the BEGIN BULK of a long deck another was written after",
         older([without](const std::string& t) {
             std::string first = without("\nBEGIN BULK")(t), grids;
             const char* end = t.find("\r\n") != std::string::npos ? "\r\n" : "\n";
             for (int k = 1; k <= 2500; ++k) {
                 char line[64];
                 std::snprintf(line, sizeof line, "GRID    %-8d        %-8d0.0     0.0     %s", 100000 + k, k, end);
                 grids += line;
             }
             return first.insert(first.find("\nENDDATA") + 1, grids) + t;
         }),
         "of the deck, up to an ENDDATA, stand before any BEGIN BULK (a deck whose BEGIN BULK line is lost, with "
         "another written after it): their bulk data cards are not read",
         2, "No Errors"},
        {"Genesis", "an SPC1 card lost", without("\nSPC1 "), linesLost, 2, "Beginning Update"},
        {"Genesis", "a FORCE card lost", without("\nFORCE "), linesLost, 2, "Beginning Update"},
        {"Genesis", "the block without its count of lines", without("\n$   Lines      : "), "Reading...", 0,
         "line(s), and it holds"},
        {"Brantor", "a BPROP2 lost", older(without("\nBPROP2,2,")), widths, 2, nullptr},
        {"Brantor", "a sign in a freedom field", replaced("RESTG,4,,,123456", "RESTG,4,,,+12345"), skipped, 2,
         "read by column"},
        {"Brantor", "a seventh freedom digit in columns", replaced("RESTG,4,,,123456", "RESTG      4        1234567"),
         skipped, 2, nullptr},
        {"Ansys", "the bar's MAT line lost", older(without("\nMAT,2")),
         "1 REAL Line(s) of this Program's Deck Came without the MAT Line its Writer Gives before each: their "
         "Elements Take the Material Selected before (REAL,2)",
         2, nullptr},
        {"Ansys", "the bar's REAL line lost", older(without("\nREAL,2")),
         "1 Real Constant Set(s) of this Program's Deck Named by No Element: the REAL Line its Writer Gives before "
         "their Elements was Lost, and they Took the Set Selected before (R,2)",
         2, nullptr},
        // The ABAQUS, Vandor, ANSYS and Brantor blocks give the count of the lines written: a support or load line
        // lost, which no keyword or command can tell, leaves fewer and the file is refused unread.
        // Without the count (an older export) the file reads as before, "Reading..." once.
        {"Abaqus", "a *BOUNDARY data line lost", lineAfter("\n*BOUNDARY"), linesLost, 2, "Beginning Update"},
        {"Abaqus", "a *CLOAD data line lost", lineAfter("\n*CLOAD"), linesLost, 2, "Beginning Update"},
        {"Abaqus", "the block without its count of lines", without("\n**   Lines      : "), "Reading...", 0,
         "line(s), and it holds"},
        {"Vandor", "a support line lost", without("\nRFND,"), linesLost, 2, "Beginning Update"},
        {"Vandor", "a force line lost", without("\nFND,"), linesLost, 2, "Beginning Update"},
        {"Vandor", "the block without its count of lines", without("\nC*   Lines      : "), "Reading...", 0,
         "line(s), and it holds"},
        {"Ansys", "a support line lost", without("\nD,"), linesLost, 2, "Beginning Update"},
        {"Ansys", "a force line lost", without("\nF,"), linesLost, 2, "Beginning Update"},
        {"Ansys", "the bar's REAL line lost", without("\nREAL,2"), linesLost, 2, "Beginning Update"},
        {"Ansys", "the block without its count of lines", without("\n/COM   Lines      : "), "Reading...", 0,
         "line(s), and it holds"},
        {"Brantor", "a restraint line lost", without("\nRESTG,"), linesLost, 2, "Beginning Update"},
        {"Brantor", "a BPROP2 lost", without("\nBPROP2,2,"), linesLost, 2, "Beginning Update"},
        {"Brantor", "the block without its count of lines", without("\n     Lines      : "), "Reading...", 0,
         "line(s), and it holds"},
        {"Brantor", "the file cut at a line end", [](const std::string& t) { return t.substr(0, t.find("\nEND") + 1); },
         "Nothing of it was read.", 2, "Beginning Update of Database..."},
    };
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> wholes;
    const auto count = [](const std::string& out, const char* what) {
        size_t n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
        return n;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.road) + ": " + row.name);
        const SrRoad* road = nullptr;
        for (const SrRoad& r : SrRoads())
            if (std::string(r.name) == row.road) road = &r;
        ASSERT_NE(road, nullptr);
        TempFolder dir;
        if (wholes.count(row.road) == 0) {
            ASSERT_EQ(SrBuild(dir.File("whole.mod"), bar), "");
            SrRun(dir, "whole.mod", SrWith(road->exportKeys, road->file));
            std::ifstream in(dir.File(road->file), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const TarkoRun whole = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
            ASSERT_EQ(whole.status, 0) << whole.out;
            EXPECT_EQ(count(whole.out, "Reading..."), 1u) << whole.out;
            wholes[row.road] = {text, SrEntities(dir, "back.mod")};
        }
        const std::string damaged = row.damage(wholes[row.road].first);
        ASSERT_NE(damaged, wholes[row.road].first);
        std::ofstream(dir.File(road->file), std::ios::binary | std::ios::trunc) << damaged;
        std::filesystem::remove(dir.File("back.mod"));
        const TarkoRun in = SrRun(dir, "", "{FN}\n" + SrWith(road->importKeys, road->file) + "{FA}back.mod<OK>\n");
        EXPECT_EQ(in.status, row.status) << in.out;
        EXPECT_EQ(count(in.out, row.said.c_str()), 1u) << in.out;
        if (row.unsaid != nullptr) EXPECT_EQ(in.out.find(row.unsaid), std::string::npos) << in.out;
        EXPECT_LE(count(in.out, "Reading..."), 1u) << in.out;
        EXPECT_EQ(count(in.out, "Errors have Occurred"), row.status == 2 ? 1u : 0u) << in.out;
        if (row.status == 2) EXPECT_EQ(in.out.find("No Errors"), std::string::npos) << in.out;
        // What ends 0 lost nothing: the model is the whole file's.
        if (row.status == 0) EXPECT_EQ(SrEntities(dir, "back.mod"), wholes[row.road].second) << in.out;
    }
}

}  // namespace

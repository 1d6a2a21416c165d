// The COSMIC road as a user takes it, for the tests that judge exported decks by the COSMIC-dialect
// solver (../shared/judges/nastran95): a deck imported in the COSMIC dialect into an empty model and
// exported back by a program file, the solver's run and the roots of its listing that passed the
// solver's accuracy test.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

inline std::string RoadJudges() { return Shared_Path("judges/nastran95"); }
inline std::string RoadScript(const char* name)
{
    return std::string(TARKO_FIXTURES) + "/../interfaces/nastran/" + name;
}
inline bool RoadSolverPresent() { return Shared_Has(SHARED_NASTRAN95_EXE); }

inline std::string RoadRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Imports deck (text) in the COSMIC dialect into an empty model of the folder and exports it as
// back.inp for the analysis type, every dialog taking its defaults.
inline TarkoRun RoadTrip(const TempFolder& dir, const std::string& deck, const char* type)
{
    std::ofstream(dir.File("deck.nid")) << deck;
    std::ofstream(dir.File("original.inp")) << deck;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    EXPECT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n"
                                        << "{FTM}<@14001><SP><@19000>C<@19001>" << type << "<OK>\nback.inp<OK>\n"
                                        << "<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written back)\n";
    return RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
}

inline std::string RoadSolve(const TempFolder& dir, const std::string& deck)
{
    RunBuiltProgram(RoadJudges() + "/run", dir.path, {deck});
    return dir.File(deck.substr(0, deck.rfind('.')) + ".out");
}

// The roots that passed the solver's accuracy test, ascending; empty (with a failure) when fewer
// pass than the deck's extraction card asks.
inline std::vector<double> RoadPassedRoots(const TempFolder& dir, const std::string& listing,
                                           const std::string& deck)
{
    const TarkoRun r =
        RunBuiltProgram("/usr/bin/python3", dir.path, {RoadScript("cosmic_listing.py"), "roots", listing, deck});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::vector<double> roots;
    std::istringstream in(r.out);
    for (double v; in >> v;) roots.push_back(v);
    return roots;
}


// Laminate plies as other writers lay them out: one ply a line (the second ply's slot left blank),
// in small field, free field with continuation marks or with leading commas, and large field. Each
// layout of the two laminate strips is imported, exported and solved by the COSMIC-dialect solver,
// and must bend as the strips given two plies a line do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

std::string Small(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::string f : fields) {
        f.resize(8, ' ');
        line += f;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

struct Ply {
    const char* mid;
    const char* angle;
};

// The four plies of 0.025 of strip pid: 0/90/90/0 in material mid.
std::vector<Ply> Plies(const char* mid) { return {{mid, "0."}, {mid, "90."}, {mid, "90."}, {mid, "0."}}; }

std::string OnePlyALine(const char* pid, const char* mid, int layout)
{
    const std::vector<Ply> plies = Plies(mid);
    std::string card;
    switch (layout) {
    case 0:  // small field, "+" marks
        card = Small({"PCOMP", pid, "", "", "", "", "", "", "", "+"});
        for (size_t i = 0; i < plies.size(); ++i)
            card += Small({"+", plies[i].mid, ".025", plies[i].angle, "YES", "", "", "", "", i + 1 < plies.size() ? "+" : ""});
        break;
    case 1:  // free field with "+" marks
        card = std::string("PCOMP,") + pid + ",,,,,,,,+\n";
        for (size_t i = 0; i < plies.size(); ++i)
            card += std::string("+,") + plies[i].mid + ",.025," + plies[i].angle + ",YES,,,,," +
                    (i + 1 < plies.size() ? "+" : "") + "\n";
        break;
    case 2:  // free field, each continuation opening with a comma
        card = std::string("PCOMP,") + pid + "\n";
        for (const Ply& p : plies) card += std::string(",") + p.mid + ",.025," + p.angle + ",YES\n";
        break;
    default: {  // large field: one ply on the first line of each pair, the second line blank
        auto wide = [](const std::string& f) { return f + std::string(16 - f.size(), ' '); };
        card = std::string("PCOMP*  ") + wide(pid) + wide("") + wide("") + wide("") + "*P0\n";
        card += "*P0     " + wide("") + wide("") + wide("") + wide("") + "*Q0\n";
        for (size_t i = 0; i < plies.size(); ++i) {
            const std::string a = "*P" + std::to_string(i + 1), b = "*Q" + std::to_string(i + 1);
            card += "*Q" + std::to_string(i) + std::string(8 - b.size(), ' ') + wide(plies[i].mid) + wide(".025") +
                    wide(plies[i].angle) + wide("YES") + a + "\n";
            card += a + std::string(8 - a.size(), ' ') + wide("") + wide("") + wide("") + wide("") +
                    (i + 1 < plies.size() ? b : "") + "\n";
        }
        break;
    }
    }
    return card;
}

// The fixture with its two PCOMP cards (each three lines) in the layout given.
std::string Strips(int layout)
{
    std::string deck = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_laminate_strips.nid");
    for (const char* pid : {"1", "2"}) {
        const size_t at = deck.find(std::string("\nPCOMP   ") + pid) + 1;
        size_t end = at;
        for (int k = 0; k < 3; ++k) end = deck.find('\n', end) + 1;
        deck.replace(at, end - at, OnePlyALine(pid, pid, layout));
    }
    return deck;
}

}  // namespace

TEST(CosmicPlyLayouts, OnePlyALineKeepsEveryPlyInEachFieldForm)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    TempFolder reference;
    std::ofstream(reference.File("original.inp"))
        << RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_laminate_strips.nid");
    const std::string original = RoadSolve(reference, "original.inp");
    const char* const names[] = {"small field", "free field with marks", "free field with leading commas",
                                 "large field"};
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(names[layout]);
        TempFolder dir;
        const TarkoRun run = RoadTrip(dir, Strips(layout), "1");
        ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.out.find("Some Plys have been lost"), std::string::npos) << run.out;
        // Four plies of one material and thickness each: PCOMP1 with four angles.
        const std::string back = RoadRead(dir.File("back.inp"));
        int angles = 0;
        for (size_t at = back.find("      0.     90.     90.      0."); at != std::string::npos;
             at = back.find("      0.     90.     90.      0.", at + 1))
            ++angles;
        EXPECT_EQ(angles, 2) << back;
        const std::string second = RoadSolve(dir, "back.inp");
        const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                             {RoadScript("cosmic_listing.py"), "compare", original, second, "1e-6"});
        EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err << back;
    }
}

// PARAM,GRDPNT of an imported COSMIC deck comes back as the deck asked it: the solver's weight
// summary about the deck's grid, and none where the deck asked none; a grid the model lacks is no
// reference the solver takes (of 0 it warns that no such grid exists): the export names the card
// it leaves out.
#include <gtest/gtest.h>

#include <string>

#include "tests/interfaces/nastran/cosmic_road.h"

TEST(CosmicWeightSummary, ExportAsksTheSummaryTheDeckAsked)
{
    const std::string cantilever = RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_cantilever_modes.nid");
    ASSERT_NE(cantilever.find("BEGIN BULK\n"), std::string::npos);
    auto withParam = [&](const char* line) {
        std::string deck = cantilever;
        deck.insert(deck.find("BEGIN BULK\n") + 11, line);
        return deck;
    };
    struct Row {
        std::string deck;
        const char* card;       // the exported deck's PARAM line, or null: none
        const char* reference;  // what the listing's weight summary names, or null: no summary
    } rows[] = {
        {cantilever, nullptr, nullptr},
        {withParam("PARAM   GRDPNT  5\n"), "PARAM,GRDPNT,5", "REFERENCE POINT =        5"},
        {withParam("PARAM,GRDPNT,999\n"), nullptr, nullptr},
        {withParam("PARAM   GRDPNT  -1\n"), nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.card ? r.card : "no summary");
        TempFolder dir;
        const TarkoRun run = RoadTrip(dir, r.deck, "2");
        ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
        const std::string import = run.out.substr(0, run.out.find("File Export"));
        EXPECT_EQ(import.find("GRDPNT"), std::string::npos) << "the import named the parameter as lost\n" << run.out;
        if (r.deck.find("GRDPNT,999") != std::string::npos)
            EXPECT_NE(run.out.find("PARAM,GRDPNT not written: the COSMIC dialect takes only a grid of the model"),
                      std::string::npos)
                << run.out;
        const std::string back = RoadRead(dir.File("back.inp"));
        if (r.card) EXPECT_NE(back.find(std::string(r.card) + "\r\n"), std::string::npos) << back.substr(0, 1500);
        else EXPECT_EQ(back.find("GRDPNT"), std::string::npos) << back.substr(0, 1500);
        if (!RoadSolverPresent()) {
            std::printf("%s\n", Shared_Needs(SHARED_NASTRAN95_EXE, "NASTRAN-95; this deck not solved").c_str());
            continue;
        }
        const std::string listing = RoadRead(RoadSolve(dir, "back.inp"));
        EXPECT_EQ(listing.find("FATAL MESSAGE"), std::string::npos);
        if (r.reference) EXPECT_NE(listing.find(r.reference), std::string::npos);
        else EXPECT_EQ(listing.find("W E I G H T   G E N E R A T O R"), std::string::npos);
        // The deck's own grid is one the solver finds: no warning that it used the origin instead.
        if (r.card == nullptr || std::string(r.card) == "PARAM,GRDPNT,5")
            EXPECT_EQ(listing.find("WARNING MESSAGE 3041"), std::string::npos);
    }
}

// File Export in the COSMIC dialect from a program file that ends before the question the export
// asks of a model whose update found errors: the question takes its default (No), no deck is
// written, and the run says so and fails.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/interfaces/nastran/cosmic_road.h"

TEST(CosmicUnansweredExport, UpdateQuestionLeftUnansweredWritesNoDeckAndFails)
{
    TempFolder dir;
    // A rod naming a property the deck does not hold: the update after the import finds it (a rod
    // of a missing grid the read leaves out).
    std::ofstream(dir.File("deck.nid")) << "ID BROKEN,DECK\nSOL 1\nCEND\nDISP = ALL\nBEGIN BULK\n"
                                           "GRID    1               0.      0.      0.\n"
                                           "GRID    2               1.      0.      0.\n"
                                           "CROD    1       1       1       2\n"
                                           "MAT1    1       1.+7            .3\nENDDATA\n";
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("trip.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n"
                                           "{FTM}<@14001><SP><@19000>C<@19001>1<OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"trip.mod", "-P", "trip.prg"});
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("No deck was written: the model has not passed its update without errors"),
              std::string::npos)
        << run.out << run.err;
}

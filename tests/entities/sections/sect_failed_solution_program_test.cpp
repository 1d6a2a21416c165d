// A BEAM property given a box section through its Shape... button from a program file, OK on the
// section and on the property, Escape twice and File Save: a wall the solver can mesh gives the
// property its values; a wall of 1e-11 makes the solution fail, and walls of 1e-8 and 3e-10 give
// shear areas outside the section (one stored negative, 27 times the area) and are refused alike, and then the section dialog stays
// open (the second OK fails again, Escape leaves it and the next cancels the property dialog) and
// the saved model holds no property. It was stored with the exact inertias beside the torsion and
// shear values the failed solution left.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const BOX_BEAM_MODEL = "title \"Box\"\nmaterial 1 E=210000 nu=0.3 title=\"Steel\"\n"
                                   "node 1 0 0 0\nnode 2 10 0 0\n";

TEST(SectionFailedSolutionProgram, AFailedBoxSolutionStoresNoProperty)
{
    const struct {
        const char* wall;
        bool stored;
    } cases[] = {{"0.1", true}, {"1e-8", false}, {"3e-10", false}, {"1e-11", false}};
    for (const auto& c : cases) {
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(BOX_BEAM_MODEL, dir.File("box.mod")), "");
        std::ofstream(dir.File("box.prg"))
            << "{~1223}<@12501><PUSH><@14005><ON><OK><@19506>1<@12524><PUSH><@19000><~2><@10501>2<@10502>4<@10506>"
            << c.wall << "<OK><OK><Esc><Esc>\n{FS}\n#ECHO(box saved)\n";
        const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "box.prg"});
        ASSERT_NE(run.out.find("box saved"), std::string::npos) << c.wall << "\n" << run.out;
        const bool failed = run.out.find("Section Property Computation Failed.") != std::string::npos;
        EXPECT_EQ(failed, !c.stored) << c.wall << "\n" << run.out;
        EXPECT_EQ(run.status == 0, c.stored) << c.wall << "\n" << run.out;
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(dir.File("box.mod").c_str(), &s)) << c.wall;
        PropertyRecord p{};
        int32_t at = 1;
        const bool stored = Db_RecordExists(DBT_PROPERTY, SET_MAIN, 1) && Db_Read(at, &p);
        ModelDirect_Reset();
        Cfb_Reset();
        EXPECT_EQ(stored, c.stored) << c.wall << "\n" << run.out;
        if (stored) {
            // H 2, W 4, wall 0.1, element y to the right: Izz = (H W^3 - h w^3) / 12.
            EXPECT_NEAR(p.value[0], 8 - 1.8 * 3.8, 1e-6);
            EXPECT_NEAR(p.value[1], (2 * 64 - 1.8 * 3.8 * 3.8 * 3.8) / 12, 1e-5);
            EXPECT_GT(p.value[4], 0) << "a torsion constant from the solution";
            for (const int v : {5, 6}) {
                EXPECT_GT(p.value[v], 0) << "a shear area within the section";
                EXPECT_LE(p.value[v], p.value[0]) << "a shear area within the section";
            }
        }
    }
}

// Walls the dialog cannot store, through the same road: walls that meet (a box's wall of half its
// height, a tube's of its radius) are refused by name, walls too thin for the mesher (an I and a
// tube of 1e-6) fail as a solution does, and holes or sections too small for the mesher's plane
// are refused by name (they crashed it); no property is stored and the run ends with status 2.
TEST(SectionFailedSolutionProgram, WallsTheDialogCannotStoreAreNamed)
{
    const struct {
        const char* name;
        int shape;
        const char* dimensions;
        const char* said;
    } cases[] = {
        {"box walls meeting", 2, "<@10501>2<@10502>4<@10506>1",
         "Section refused: D6 = 1 of the Rectangular Tube is outside 1e-15 to 1, where its walls make a section"},
        {"tube walls meeting", 6, "<@10501>1.5<@10506>1.5",
         "Section refused: D6 = 1.5 of the Circular Tube is outside 1e-15 to 1.5, where its walls make a section"},
        {"I walls 1e-6", 9, "<@10501>10<@10502>4<@10503>4<@10504>1e-6<@10505>1e-6<@10506>1e-6",
         "Section Property Computation Failed."},
        {"tube wall 1e-6", 6, "<@10501>1.5<@10506>1e-6", "Section Property Computation Failed."},
        // Holes and sections the mesher's plane cannot resolve: refused by name, not a crash.
        {"box hole 2e-7", 2, "<@10501>2<@10502>4<@10506>0.9999999",
         "Section refused: the Rectangular Tube has walls too thin or is too small to mesh"},
        {"rectangle 1e-9 by 4", 1, "<@10501>1e-9<@10502>4",
         "Section refused: the Rectangular Bar has walls too thin or is too small to mesh"},
        {"circle 1e-12", 5, "<@10501>1e-12", "Section refused: the Circular Bar has walls too thin or is too small to mesh"},
        // Walls that meet on the other shapes.
        {"hat walls meeting", 14, "<@10501>2<@10502>4<@10503>8<@10506>2",
         "Section refused: D6 = 2 of the Hat Section is outside 1e-15 to 2, where its walls make a section"},
        {"I web of the flange width", 9, "<@10501>10<@10502>4<@10503>4<@10504>1<@10505>1<@10506>4",
         "Section refused: D6 = 4 of the I-Beam or Wide Flange (W) is outside 1e-15 to 4, where its walls make a section"},
        {"channel web of the flange width", 10, "<@10501>10<@10502>4<@10503>4<@10504>1<@10505>1<@10506>4",
         "Section refused: D6 = 4 of the Channel (C) Section is outside 1e-15 to 4, where its walls make a section"},
        {"zed web of the flange width", 13, "<@10501>10<@10502>4<@10503>4<@10504>1<@10505>1<@10506>4",
         "Section refused: D6 = 4 of the Z Section is outside 1e-15 to 4, where its walls make a section"},
        {"tee flange of the height", 12, "<@10501>2<@10502>4<@10504>2<@10506>1",
         "Section refused: D4 = 2 of the T Section is outside 1e-15 to 2, where its walls make a section"},
        {"angle leg of the height", 11, "<@10501>2<@10502>4<@10505>2<@10506>1",
         "Section refused: D5 = 2 of the Angle (L) Section is outside 1e-15 to 2, where its walls make a section"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(BOX_BEAM_MODEL, dir.File("box.mod")), "");
        std::ofstream(dir.File("box.prg")) << "{~1223}<@12501><PUSH><@14005><ON><OK><@19506>1<@12524><PUSH><@19000><~"
                                           << c.shape << ">" << c.dimensions
                                           << "<OK><OK><Esc><Esc>\n{FS}\n#ECHO(box saved)\n";
        const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "box.prg"});
        ASSERT_NE(run.out.find("box saved"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_EQ(run.status, 2) << run.out;
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(dir.File("box.mod").c_str(), &s));
        EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 1)) << run.out;
        ModelDirect_Reset();
        Cfb_Reset();
    }
}

}  // namespace

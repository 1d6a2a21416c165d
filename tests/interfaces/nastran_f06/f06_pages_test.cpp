// Grid-point tables over many pages: a table that reads on across page breaks whose heading
// repeats stores what the same listing stores when every page's heading differs a little (and so
// is read anew after each break), in every case the page heading decides: a grid at a page's start
// that the set already holds (from the table or from an earlier one), grids that fall, a subcase
// that changes at a break, modes, constraint forces and the rows after the last break.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

constexpr int32_t PAGED_NODES = 12;

// A listing of tables, each a heading and pages of rows; with vary, each page's column heading
// carries the page number, which the reader passes over as any heading text.
struct PagedListing {
    bool vary;
    std::string text;
    int32_t page = 0;
    void Page(const std::string& heading)
    {
        char header[160];
        std::snprintf(header, sizeof header,
                      "1    PAGE CHECK RUN                         DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE %5d\n"
                      "     PAGE CHECK RUN\n",
                      ++page);
        text += header + heading +
                "      POINT ID.   TYPE          T1             T2             T3             R1             R2"
                "             R3" +
                (vary ? "   " + std::to_string(page) : std::string()) + "\n";
    }
    void Table(const std::string& heading, const std::vector<std::vector<int32_t>>& pages, double scale)
    {
        for (const auto& rows : pages) {
            Page(heading);
            for (int32_t grid : rows) {
                char row[200];
                const double v = scale * grid;
                std::snprintf(row, sizeof row, "%14d      G   %13.6E  %13.6E  %13.6E  %13.6E  %13.6E  %13.6E\n", grid,
                              v, -2 * v, 0.5 * v, 0.0, 1e-3 * v, -v);
                text += row;
            }
        }
    }
};

std::string PagedSubcase(int32_t n, const char* title)
{
    return "0" + std::string(108, ' ') + "SUBCASE " + std::to_string(n) + "\n \n" + std::string(45, ' ') + title +
           "\n \n";
}

const char* const PAGED_DISPLACEMENTS = "D I S P L A C E M E N T   V E C T O R";
const char* const PAGED_SPC_FORCES = "F O R C E S   O F   S I N G L E - P O I N T   C O N S T R A I N T";

// The static listing, or with modes the modal one.
std::string BuildPagedListing(bool vary, bool modes)
{
    PagedListing l{vary};
    l.text = "1    PAGE CHECK RUN                         DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     0\n"
             "     PAGE CHECK RUN\n";
    l.text += modes ? "     SOL 103\n" : "     SOL 101\n";
    if (modes) {
        for (int32_t mode = 1; mode <= 3; ++mode) {
            char heading[400];
            std::snprintf(heading, sizeof heading,
                          "0%108sSUBCASE 1\n      EIGENVALUE =  %.6E\n          CYCLES =  %.6E         R E A L   E I "
                          "G E N V E C T O R   N O .          %d\n \n",
                          "", 3.9e4 * mode, 31.6 * mode, mode);
            l.Table(heading, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10}}, 0.1 * mode);
        }
        l.text += "                        * * * *  END OF JOB  * * * *\n";
        return l.text;
    }
    l.Table(PagedSubcase(1, PAGED_DISPLACEMENTS), {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, 1.0);
    l.Table(PagedSubcase(1, PAGED_SPC_FORCES), {{1, 3}, {5, 7}, {9, 11}, {12}}, -10.0);
    // Page three starts with a grid the table gave on page two: the rows go to the next case.
    l.Table(PagedSubcase(2, PAGED_DISPLACEMENTS), {{1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {7, 8}}, 2.0);
    // Page three's first grid is above the table's, but the set holds it from an earlier table.
    l.Table(PagedSubcase(3, PAGED_DISPLACEMENTS), {{10, 11, 12}}, 3.0);
    l.Table(PagedSubcase(3, PAGED_DISPLACEMENTS), {{1, 2, 3}, {4, 5, 6}, {10, 11, 12}, {7}}, 4.0);
    l.Table(PagedSubcase(4, PAGED_DISPLACEMENTS), {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}, 5.0);
    // The subcase changes at a page break inside the rows.
    l.Table(PagedSubcase(5, PAGED_DISPLACEMENTS), {{1, 2}, {3, 4}}, 6.0);
    l.Table(PagedSubcase(6, PAGED_DISPLACEMENTS), {{9, 10}, {11, 12}}, 7.0);
    l.text += "                        * * * *  END OF JOB  * * * *\n";
    return l.text;
}

}  // namespace

TEST_F(F06ReadTest, TablesReadOnAcrossRepeatedPageHeadingsAsWhenEachPageIsReadAnew)
{
    for (int32_t id = 1; id <= PAGED_NODES; ++id) AddNode(id, id, 0, 0);
    // Every set in order: its title, type and value, then each vector's values at every node.
    auto dump = [&](bool vary, bool modes) {
        DeleteOutput();
        const int32_t linesBefore = Msg_LineCount();
        Read(Write("pages.f06", BuildPagedListing(vary, modes)));
        std::vector<std::string> out;
        for (const auto& [set, info] : Sets()) {
            out.push_back(info.title + " type " + std::to_string(info.type) + " value " + std::to_string(info.value));
            for (int32_t vector : {2, 3, 4, 6, 7, 8, 52, 53, 54, 56, 57, 58}) {
                std::string values = VectorTitle(set, vector) + ":";
                for (int32_t node = 1; node <= PAGED_NODES; ++node) {
                    const double v = Value(set, vector, node);
                    values += std::isnan(v) ? " -" : " " + std::to_string(v);
                }
                out.push_back(values);
            }
        }
        for (int32_t i = linesBefore + 1; i <= Msg_LineCount(); ++i) out.push_back("message " + Line(i));
        return out;
    };
    // The static listing gives six sets (rows that repeat grids of their set go to the next case,
    // whose number the next subcase then shares), the modal one a set a mode.
    for (const bool modes : {false, true}) {
        SCOPED_TRACE(modes ? "modes" : "static");
        const std::vector<std::string> anew = dump(true, modes);
        const std::vector<std::string> across = dump(false, modes);
        EXPECT_EQ(Sets().size(), modes ? 3u : 6u);
        EXPECT_EQ(across, anew);
        if (modes) continue;
        // The rows after the break where the subcase changed are the new subcase's.
        int32_t fifth = 0, sixth = 0;
        for (const auto& [set, info] : Sets()) {
            if (info.title == "KZW/NASTRAN Case 5") fifth = set;
            if (info.title == "KZW/NASTRAN Case 6") sixth = set;
        }
        EXPECT_TRUE(std::isnan(Value(fifth, 2, 9)));
        EXPECT_DOUBLE_EQ(Value(sixth, 2, 9), 63.0);
    }
}

// The grid point force balance of a demonstration listing the COSMIC solver wrote (t16011a, a
// rotor blade of twelve TRIA2 plates and four CHEXA1 bricks): read into a model holding the
// deck's grids and elements, List Output Force Balance gives every row of the listing's tables,
// each element's share, the applied loads, the constraint forces and the totals, with the
// listing's six values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/msg/message_output.h"
#include "results/output_listings.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"
#include "tests/support/shared_data.h"

namespace {

// The test parses the same listing independently of the reader and compares the two results in
// both directions. The deck supplies grids and elements first, because the element shares refer to
// them; the listing is then read into that model and also scanned here into a map keyed by grid
// and source. Finally the force balance is listed to the message lines, whose rows are parsed back
// and looked up in the map.
const std::string kDemo = Shared_Path("data/nastran95-demo/t16011a");

// Cards are cut into fields of eight characters with k counted from 0, so k = 3 takes offsets 24
// to 31. A card too short to reach the field gives 0, and the size test keeps substr from
// throwing.
double Field(const std::string& card, int32_t k)
{
    const std::string f = card.size() > static_cast<size_t>(8 * k) ? card.substr(8 * k, 8) : "";
    return std::strtod(f.c_str(), nullptr);  // the deck's grids and plates have plain numbers
}

class F06ForceBalanceDemo : public F06ReadTest {};

TEST_F(F06ForceBalanceDemo, EveryRowOfTheListingsBalanceIsListed)
{
    if (!std::filesystem::exists(kDemo + ".out")) GTEST_SKIP() << Shared_Needs("data/nastran95-demo/t16011a.out", "a NASTRAN-95 demonstration listing");
    std::ifstream deck(kDemo + ".inp");
    std::vector<std::string> cards;
    for (std::string card; std::getline(deck, card);) {
        if (!card.empty() && card.back() == '\r') card.pop_back();
        cards.push_back(card);
    }
    for (size_t i = 0; i < cards.size(); i++) {
        const std::string& card = cards[i];
        // The names are compared with their padding to eight characters, so a longer card name
        // that merely begins the same way does not match.
        if (card.rfind("GRID    ", 0) == 0) {
            AddNode(static_cast<int32_t>(Field(card, 1)), Field(card, 3), Field(card, 4), Field(card, 5));
        } else if (card.rfind("CTRIA2  ", 0) == 0 || card.rfind("CHEXA1  ", 0) == 0) {
            const bool brick = card[1] == 'H';
            ElementRecord e{};
            e.elemType = brick ? ELEM_SOLID : ELEM_PLATE;
            e.topology = brick ? TOPO_BRICK8 : TOPO_TRIA3;
            // Field 1 is the element number and the corners start at field 3. A brick takes six
            // corners from fields 3 to 8 here, then corners 7 and 8 from fields 1 and 2 of the
            // next card.
            for (int32_t k = 0; k < (brick ? 6 : 3); k++) e.node[k] = static_cast<int32_t>(Field(card, 3 + k));
            if (brick && i + 1 < cards.size())  // the continuation holds the last two corners
                for (int32_t k = 0; k < 2; k++) e.node[6 + k] = static_cast<int32_t>(Field(cards[i + 1], 1 + k));
            ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, static_cast<int32_t>(Field(card, 1)), &e));
        }
    }
    // Only the listing is checked before skipping, so a missing or misparsed deck stops here
    // instead of showing up later as absent element shares.
    ASSERT_EQ(Db_CountRecords(DBT_ELEMENT, SET_MAIN), 16);
    Read(kDemo + ".out", 14);

    // The listing's rows: (grid, source) -> six values; a share's source is its element.
    std::map<std::pair<int32_t, std::string>, std::vector<double>> printed;
    std::ifstream listing(kDemo + ".out");
    bool balance = false;
    for (std::string l; std::getline(listing, l);) {
        // The balance runs over several pages, so the state holds from its heading until the
        // heading of another kind of table.
        if (l.find("G R I D   P O I N T   F O R C E   B A L A N C E") != std::string::npos) balance = true;
        else if (l.find("S T R E S S") != std::string::npos || l.find("F O R C E S") != std::string::npos ||
                 l.find("D I S P L A C E") != std::string::npos)
            balance = false;
        if (!balance || l.empty()) continue;
        // The first character is the print control column. Left in, a "0" there would become the
        // first word and the row would be dropped as having no grid number. Empty lines are
        // already gone, so substr(1) cannot throw.
        std::istringstream w(l.substr(1));
        std::vector<std::string> words;
        for (std::string x; w >> x;) words.push_back(x);
        // Nine words are a grid, an element, a word passed over and six values; eight are a grid,
        // a source and six values. Heading lines fall out because their first word does not
        // convert to a positive number.
        if ((words.size() != 9 && words.size() != 8) || std::atoi(words[0].c_str()) <= 0) continue;
        std::string source;
        size_t first = 2;
        if (words.size() == 9) {
            source = "Elem " + words[1];
            first = 3;
        } else if (words[1] == "APP-LOAD") source = "Applied Load";
        else if (words[1] == "F-OF-SPC") source = "Constraint";
        else if (words[1] == "F-OF-MPC") source = "MPC Load";
        else if (words[1] == "*TOTALS*") source = "** TOTAL **";
        else continue;
        std::vector<double> v;
        for (size_t k = first; k < words.size(); k++) v.push_back(std::strtod(words[k].c_str(), nullptr));
        printed[{std::atoi(words[0].c_str()), source}] = v;
    }
    // Guards against a scan that found little or nothing, which would leave the comparisons below
    // with almost nothing to check.
    ASSERT_GE(printed.size(), 90u);

    int32_t set = 0;
    for (const auto& [id, s] : Sets())
        if (Out_VectorExists(id, 162)) set = id;
    ASSERT_NE(set, 0);
    std::vector<int32_t> grids;
    for (int32_t id : Db_Ids(DBT_NODE)) grids.push_back(id);
    // Listing output starts after the lines the read itself printed, so those are not taken for
    // rows.
    const int32_t from = Msg_LineCount() + 1;
    Lst_ListForceBalance({set}, grids, 0);
    size_t matched = 0;
    std::set<std::pair<int32_t, std::string>> seen;
    for (int32_t n = from; n <= Msg_LineCount(); n++) {
        const std::string l = Line(n);
        int32_t grid = 0;
        if (l.size() < 30 || std::sscanf(l.c_str(), "%d", &grid) != 1) continue;
        // The source stands in a fixed column range and may contain blanks, as "Applied Load"
        // does, so it is cut by position and not by words.
        std::string source = l.substr(8, 15);
        source.erase(0, source.find_first_not_of(' '));
        std::istringstream w(l.substr(24));
        std::vector<double> v;
        for (double x; w >> x;) v.push_back(x);
        const auto it = printed.find({grid, source});
        ASSERT_NE(it, printed.end()) << "a row the listing lacks: " << l;
        ASSERT_EQ(v.size(), 6u) << l;
        // matched counts rows while seen holds distinct keys, so a row listed twice makes matched
        // too large even when no key is missing.
        ++matched;
        seen.insert(it->first);
        // The tolerance is relative above 1 and absolute below it: 5000 may differ by 0.01, 0.5 by
        // 0.000002.
        for (size_t k = 0; k < 6; k++)
            EXPECT_NEAR(v[k], it->second[k], 2e-6 * std::max(1.0, std::fabs(it->second[k]))) << l;
    }
    EXPECT_EQ(matched, printed.size());
    for (const auto& [key, v] : printed)
        EXPECT_TRUE(seen.count(key)) << "not listed: grid " << key.first << " " << key.second;
}

}  // namespace

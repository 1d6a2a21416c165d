// Helpers of the card tests of the deck writer: records put straight into the fixture model, a
// capture of what card writers print inside an export state, the messages window's text and the
// cross-reference check of the independent card reader.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "tests/interfaces/nastran/nas_fixture.h"

class NasDeckTest : public NasModelTest {
protected:
    static std::string JudgeDir() { return std::string(TARKO_FIXTURES) + "/../interfaces/nastran"; }
    // Runs the cross-reference check of the independent card reader on a deck file; "" when clean.
    static std::string CrossReference(const std::string& deck)
    {
        const std::string cmd =
            "/usr/bin/python3 -c \"import sys; sys.path.insert(0, '" + JudgeDir() +
            "'); import deck_judge as j; c = j.read_cards(sys.argv[1]); j.check_xref(c, sys.argv[1]); "
            "print('\\n'.join(j.errors)); sys.exit(1 if j.errors else 0)\" " +
            deck + " 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return "cannot run the judge";
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        return pclose(p) == 0 ? "" : out;
    }
    static std::string Messages()
    {
        std::string s;
        for (int32_t n = 1; n <= Msg_LineCount(); ++n) {
            char buf[MSG_HISTORY_RECORD_SIZE] = {0};
            if (Msg_ReadHistoryLine(n, buf)) s += std::string(buf) + "\n";
        }
        return s;
    }
    static void PutLoadSet(int32_t id, const LoadSetRecord& ls)
    {
        int32_t key = id;
        ASSERT_TRUE(Db_WriteBytes(DBT_LOAD_SET, key, const_cast<LoadSetRecord*>(&ls), 0));
    }
    static void PutLoad(int32_t set, int32_t id, const LoadRecord& r)
    {
        int32_t key = id;
        ASSERT_TRUE(Db_WriteBytes(DBT_LOAD, key, const_cast<LoadRecord*>(&r), 0, set));
    }
    static void PutFunction(int32_t id, int32_t type, const std::vector<std::pair<double, double>>& pts)
    {
        FunctionRecord f{};
        f.funcType = type;
        std::snprintf(f.title, sizeof f.title, "F%d", id);
        int32_t key = id;
        ASSERT_TRUE(Db_Write(key, &f));
        int32_t n = 0;
        for (const auto& [x, y] : pts) {
            FunctionPointRecord p{x, y};
            key = ++n;
            ASSERT_TRUE(Db_Write(key, &p, id));
        }
    }
    // Runs body inside an export state of this analysis type and dialect; the text without comments.
    template <typename F> std::string CaptureFor(int32_t analysis, int32_t code, int32_t setting, F body)
    {
        uint8_t change = 0;
        Nas_BeginState(analysis, code, &change, false);
        Nas_State()->fieldWidthSetting = setting;
        const std::string path = dir + "/part.txt";
        EXPECT_TRUE(OutFile_Open(path.c_str(), false));
        body();
        OutFile_Close();
        Nas_ClearScratchTables();
        Nas_EndState();
        std::string out;
        for (const std::string& l : Lines(ReadText(path)))
            if (l.empty() || l[0] != '$') out += (out.empty() ? "" : "\n") + l;
        return out;
    }
};

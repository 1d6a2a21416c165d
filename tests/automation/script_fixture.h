// Scripts run in the test process against a scratch model, with the declarations file beside
// them; Run answers the lines a script printed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/api_resolve.h"
#include "automation/basic_script.h"
#include "tests/support/scratch_model.h"

class ScriptTest : public ScratchModelTest {
protected:
    void OpenScriptModel(const char* prefix)
    {
        OpenScratchModel(prefix, 400);
        std::ofstream(dir + "/basichdr.zub") << Api_HeaderText();
    }
    void TearDown() override { CloseScratchModel(); }

    std::vector<std::string> Run(const std::string& text, int32_t expected = 0)
    {
        const std::string path = dir + "/t.bas";
        std::ofstream(path) << text;
        const int32_t first = Msg_LineCount() + 1;
        const std::string cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        const int32_t r = Basic_RunScript(path.c_str());
        std::filesystem::current_path(cwd);
        EXPECT_EQ(r, expected) << LastLine();
        std::vector<std::string> lines;
        for (int32_t n = first; n <= Msg_LineCount(); ++n) lines.push_back(Line(n));
        return lines;
    }
};

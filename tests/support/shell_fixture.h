// A started shell for tests of the main window's parts: the session reset, a temporary working
// folder that is also TEMP, the [TARKO] section of TARKO.INI written there, the window classes
// registered and the instance started; afterwards the model is discarded and all is put back.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "platform/win/win.h"
#include "tests/support/tarko_child.h"

class ShellTest : public ::testing::Test {
protected:
    TempFolder dir;
    char oldCwd[512] = "";

    // keys: the lines of TARKO.INI's [TARKO] section (an empty section takes every default);
    // model: a model file in the folder that the shell opens, as if named on its command line.
    void StartShell(const std::string& keys, const char* model = nullptr)
    {
        App_ResetSession();
        ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        setenv("TEMP", dir.path.c_str(), 1);
        std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n" << keys;
        const char* argv[] = {"tarko", model};
        ASSERT_TRUE(App_RegisterClasses());
        ASSERT_TRUE(App_InitInstance(model != nullptr ? 2 : 1, argv, SW_SHOWMAXIMIZED));
    }
    void TearDown() override
    {
        App_DiscardModel();
        App_ResetSession();
        unsetenv("TEMP");
        if (oldCwd[0] != '\0' && chdir(oldCwd) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd;
    }
};

// Shared set-up of the program-file tests: the whole application started in this process on the
// null window back end, a temporary folder as the current folder, and a driver that plays a text
// on the window layer's virtual clock (no test sleeps).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "core/msg/message_output.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "tests/support/tarko_child.h"

class PrgTest : public ::testing::Test {
protected:
    TempFolder dir;
    char oldCwd[1024] = "";
    void SetUp() override;
    void TearDown() override;
    // Starts the application with these command-line words after the program name.
    void Start(const std::vector<std::string>& words);
    // Plays text (a program file's content) until playback ends or maxTicks ticks passed.
    void Play(const std::string& text, int32_t maxTicks = 4000);
    // Lets the clock run until playback ends.
    void RunUntilStopped(int32_t maxTicks = 4000);
    // Every line of the messages window, joined with "\n".
    std::string Lines() const;
    int32_t errorsBefore = 0;
};

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

// Message output: formatting limits, flags, console mirror and the history ring.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/messages/app_services.h"
#include "app/messages/message_output.h"
#include "app/messages/message_strings.h"

namespace {

// Checks the message printer by what it sends to standard output and what it stores in the
// history. The message state is shared by the whole process, so it is reset before and after each
// test.
class MessageOutputTest : public ::testing::Test {
protected:
    void SetUp() override { Msg_Reset(); }
    void TearDown() override { Msg_Reset(); }
};

std::string HistoryLine(int32_t line)
{
    char buf[MSG_HISTORY_RECORD_SIZE];
    EXPECT_TRUE(Msg_ReadHistoryLine(line, buf));
    return buf;
}

TEST_F(MessageOutputTest, PrintFormatsFromStringTableToStdout)
{
    testing::internal::CaptureStdout();
    Msg_Print(0, 10004, "/tmp/a.dat", "No such file or directory");
    Msg_Print(MSGF_WARNING, 20001);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to Open File /tmp/a.dat: No such file or directory.\nTARKO\n");
}

TEST_F(MessageOutputTest, UnknownNumberPrintsEmptyLine)
{
    char buf[8] = "x";
    EXPECT_EQ(Msg_LoadString(424242, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // A size of 4 holds three characters and the terminator, so TARKO is cut to TAR and the count
    // returned is 3.
    EXPECT_EQ(Msg_LoadString(20001, buf, 4), 3);
    EXPECT_STREQ(buf, "TAR");
}

TEST_F(MessageOutputTest, HistoryKeepsLinesOnceReady)
{
    Msg_SetConsoleEcho(false);
    Msg_Print(0, 20001);  // before the history file exists: not stored
    ASSERT_TRUE(Msg_CreateHistoryFileIn("", 4));
    Msg_Print(MSGF_ERROR, 10010, "f", "why");
    EXPECT_EQ(Msg_LineCount(), 1);
    EXPECT_EQ(HistoryLine(1), "Error Reading File f: why.");
    EXPECT_TRUE(Msg_ErrorOccurred());
}

}  // namespace

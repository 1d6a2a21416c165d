// Shared set-up of the queue tests: a scratch queue folder, a fake clock, a process starter that
// records what it was asked to run, and the messages the queue printed.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <algorithm>
#include <string>
#include <vector>

#include "queue/queue_engine.h"
#include "queue/queue_files.h"
#include "queue/queue_settings.h"
#include "queue/queue_state.h"
#include "platform/proc/process.h"

// One accepted Start call. The arguments and folder are copied into strings, so a test can inspect
// them after the caller's pointers are gone.
struct QueueStarted {
    std::vector<std::string> argv;
    std::string folder;
    int32_t process;
};

class QueueTest : public ::testing::Test {
protected:
    // The hooks are plain function pointers without an object, so what they read and write is
    // static. It outlives each test object, which is why SetUp resets it.
    static inline int64_t now = 0;
    static inline std::vector<QueueStarted> started;
    static inline std::set<int32_t> running;
    static inline std::vector<std::string> messages;
    static inline bool refuseStart = false;
    std::filesystem::path dir;

    static int64_t Clock() { return now; }
    static int32_t Start(const char* const* argv, const char* folder, int32_t* process)
    {
        // A refusal comes before anything is recorded: started and running stay as they were and
        // *process is not written.
        if (refuseStart) return ENOENT;
        QueueStarted s;
        for (const char* const* a = argv; *a; ++a) s.argv.push_back(*a);
        s.folder = folder ? folder : "";
        // Numbers follow the count of recorded starts: the first is 1000, the third 1002. A test
        // that clears started begins again at 1000, so old entries in running, exitCodes or
        // signals would then apply to the new process.
        s.process = 1000 + static_cast<int32_t>(started.size());
        started.push_back(s);
        running.insert(s.process);
        *process = s.process;
        return 0;
    }
    // A process that ended exited with its code in exitCodes, or was killed by its signal in signals.
    static inline std::map<int32_t, int32_t> exitCodes, signals;
    static int32_t Poll(int32_t process, int32_t* code, int32_t* signal)
    {
        // A process runs until the test takes its number out of running, and until then code and
        // signal are left unwritten. Set exitCodes or signals before the next poll; without an
        // entry both are 0, a clean end.
        if (running.count(process)) return PROC_RUNNING;
        *code = exitCodes.count(process) ? exitCodes[process] : 0;
        *signal = signals.count(process) ? signals[process] : 0;
        return PROC_ENDED;
    }
    static void Output(const char* text) { messages.push_back(text); }

    void SetUp() override
    {
        char tmpl[] = "/tmp/tarko_queue_XXXXXX";
        // mkdtemp writes the unique name over the X's, so the template must be a writable array,
        // not a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The queue folder sits one level down, leaving room in dir for files outside the queue.
        std::filesystem::create_directory(dir / "q");
        Queue_ResetState();
        Queue_SetIniPath((dir / "Welk.ini").c_str());
        now = 1700000000;  // a fixed local date; tests that need an hour set it
        started.clear();
        running.clear();
        messages.clear();
        exitCodes.clear();
        signals.clear();
        refuseStart = false;
        Queue_SetClock(Clock);
        // Static, so the address handed over stays valid after SetUp returns.
        static const QueueProcessOps ops = {Start, Poll};
        Queue_SetProcessOps(&ops);
        Queue_SetMessageOutput(Output);
        std::snprintf(Queue_Server()->queDir, sizeof Queue_Server()->queDir, "%s", (dir / "q").c_str());
    }
    void TearDown() override
    {
        Queue_SetClock(nullptr);
        Queue_SetProcessOps(nullptr);
        Queue_SetMessageOutput(nullptr);
        Queue_SetIniPath(nullptr);
        // With an error code remove_all reports failure instead of throwing, and a leftover folder
        // fails no test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path Q() const { return dir / "q"; }
    static void Line(int32_t n, const char* title, const char* command, int32_t maxJob = 0)
    {
        QueueCommandLine& l = Queue_Server()->lines[n];
        std::snprintf(l.title, sizeof l.title, "%s", title);
        std::snprintf(l.command, sizeof l.command, "%s", command);
        l.maxJob = maxJob;
    }
    static void WriteText(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    // A submission's request file and its input file dropped into the queue folder.
    void Submit(const std::string& name, int32_t line, int32_t priority = PRIO_NORMAL, const std::string& extra = "")
    {
        // Nothing is taken until the test calls Queue_ScanJobFiles. extra lands after the last
        // key, still inside the section, so it must be whole lines.
        WriteText(Q() / (name + ".dat"), "deck of " + name + "\n");
        WriteText(Q() / (name + ".job"),
                  "[WelkServer]\nResubmit=N\nUser=ann\nClient=ws1\nJobname=" + name + "\nClientFile=C:\\work\\" + name +
                      ".dat\nServerFile=" + name + ".dat\nCommand=" + std::to_string(line) +
                      "\nCommandOpt=\nPriority=" + std::to_string(priority) + "\nRetrieve=N\nDelete=N\n" + extra);
    }
    void Request(const std::string& file, const std::string& key, const std::string& value)
    {
        WriteText(Q() / (file + ".job"), "[WelkServer]\n" + key + "=" + value + "\n");
    }
    static const JobRecord* Job(const char* name)
    {
        // The match is exact in case: with Q7 queued, asking for q7 gives null. The pointer leads
        // into the live table, so copy the record to compare it across a scan.
        for (const JobRecord& j : Queue_Server()->jobs)
            if (std::strcmp(j.name, name) == 0) return &j;
        return nullptr;
    }
    static uint8_t StatusOf(const char* name)
    {
        const JobRecord* j = Job(name);
        // 0 stands for a job the table does not hold.
        return j ? j->status : 0;
    }
    static std::vector<std::string> StartedJobs()
    {
        std::vector<std::string> names;
        // A job is named by the last part of its start folder, so q/done gives done, in order of
        // starting.
        for (const QueueStarted& s : started) names.push_back(std::filesystem::path(s.folder).filename().string());
        return names;
    }
};

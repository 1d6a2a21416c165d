// The server engine with a fake clock and starter: acceptance into job folders, the limits per
// command line and in total, the overnight window, ordering, requests, and hostile requests.
#include <ctime>

#include "queue_fixture.h"

namespace {

int64_t At(int hour, int minute)
{
    struct tm t = {};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 28;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&t));
}

}  // namespace

TEST_F(QueueTest, SubmissionMovesIntoItsJobFolderAndStartsThere)
{
    Line(0, "Solve", "solve %p out=%b.out");
    Submit("Run1", 0);
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("Run1"), JOB_ACTIVE);
    const std::filesystem::path folder = Q() / "Run1";
    EXPECT_TRUE(std::filesystem::exists(folder / "Run1.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Run1.job"));
    EXPECT_FALSE(std::filesystem::exists(Q() / "Run1.job"));
    EXPECT_EQ(std::string(Job("Run1")->serverFile), (folder / "Run1.dat").string());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].folder, folder.string());
    EXPECT_EQ(started[0].argv, (std::vector<std::string>{"solve", (folder / "Run1.dat").string(), "out=Run1.out"}));
    // the program ends: the next scan finds it Completed, and the queue file says so
    running.clear();
    now += 5;
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("Run1"), JOB_COMPLETED);
    EXPECT_EQ(Job("Run1")->finished, now);
    QueueFileContent* c = new QueueFileContent{};
    ASSERT_TRUE(Queue_ReadQueueFileAt((Q() / "Welk.que").c_str(), c));
    EXPECT_EQ(c->jobCount, 1);
    EXPECT_EQ(c->jobs[0].status, JOB_COMPLETED);
    EXPECT_EQ(c->lineCount, 1);
    delete c;
}

TEST_F(QueueTest, LimitsPerCommandLineAndInTotal)
{
    Queue_Server()->queNumJob = 2;
    Line(0, "A", "a", 1);
    Line(1, "B", "b", 0);  // 0: a limit of 1
    Submit("J1", 0);
    now += 1;
    Submit("J2", 0);
    Queue_ScanJobFiles();
    EXPECT_EQ(StartedJobs(), (std::vector<std::string>{"J1"}));
    Submit("J3", 1);
    now += 1;
    Queue_ScanJobFiles();  // J2 waits for J1's line; J3's line is free
    EXPECT_EQ(StartedJobs(), (std::vector<std::string>{"J1", "J3"}));
    EXPECT_EQ(StatusOf("J2"), JOB_PENDING);
    Queue_ScanJobFiles();  // two run: the total is reached
    EXPECT_EQ(started.size(), 2u);
    running.erase(started[0].process);
    Queue_ScanJobFiles();
    EXPECT_EQ(StartedJobs(), (std::vector<std::string>{"J1", "J3", "J2"}));

    // a linked line counts against the line it names
    Queue_ResetState();
    std::snprintf(Queue_Server()->queDir, sizeof Queue_Server()->queDir, "%s", Q().c_str());
    Queue_Server()->queNumJob = 5;
    Line(0, "A", "a", 1);
    Line(1, "B", "b", -1);
    started.clear();
    running.clear();
    Submit("L1", 0);
    Queue_ScanJobFiles();
    Submit("L2", 1);
    Queue_ScanJobFiles();
    EXPECT_EQ(StartedJobs(), (std::vector<std::string>{"L1"}));
    EXPECT_EQ(StatusOf("L2"), JOB_PENDING);
}

TEST_F(QueueTest, OvernightWindowAndOrder)
{
    struct Case {
        int32_t start, end, hhmm;
        bool allowed;
    } cases[] = {
        {1730, 700, 2310, true}, {1730, 700, 659, true},  {1730, 700, 701, false},  {800, 1700, 759, false},
        {800, 1700, 800, true},  {800, 1700, 1700, true}, {800, 1700, 1701, false}, {0, 0, 1234, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Queue_OvernightAllowed(c.start, c.end, c.hhmm), c.allowed)
            << c.start << "-" << c.end << " at " << c.hhmm;

    // through the engine: an overnight job waits at 7:01 and starts at 23:10
    Queue_Server()->queOvStart = 1730;
    Queue_Server()->queOvEnd = 700;
    Queue_Server()->queNumJob = 3;
    Line(0, "A", "a", 3);
    now = At(7, 1);
    Submit("Night", 0, PRIO_OVERNIGHT);
    Queue_ScanJobFiles();
    EXPECT_TRUE(started.empty());
    now = At(23, 10);
    Queue_ScanJobFiles();
    EXPECT_EQ(StartedJobs(), (std::vector<std::string>{"Night"}));

    // equal jobs start in submission order; a later High job before both (Night runs meanwhile)
    Queue_Server()->queNumJob = 1;
    for (const char* name : {"N1", "N2", "H3"}) {
        now += 1;
        Submit(name, 0, name[0] == 'H' ? PRIO_HIGH : PRIO_NORMAL);
        Queue_ScanJobFiles();
    }
    for (int i = 0; i < 3; ++i) {
        running.clear();
        Queue_ScanJobFiles();
    }
    EXPECT_EQ(StartedJobs(), (std::vector<std::string>{"Night", "H3", "N1", "N2"}));
}

TEST_F(QueueTest, RequestsFinishDeleteRetrieveAndPriority)
{
    Queue_Server()->queNumJob = 1;
    Line(0, "A", "a", 1);
    Submit("Act", 0);
    Queue_ScanJobFiles();
    now += 1;
    Submit("Pen", 0, PRIO_LOW);
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("Act"), JOB_ACTIVE);
    ASSERT_EQ(StatusOf("Pen"), JOB_PENDING);

    // deleting an Active job: the request goes, the job runs on
    Request("del1", "DeleteJob", "act");
    Queue_ScanJobFiles();
    EXPECT_FALSE(std::filesystem::exists(Q() / "del1.job"));
    EXPECT_EQ(StatusOf("Act"), JOB_ACTIVE);
    EXPECT_TRUE(std::filesystem::exists(Q() / "Act"));

    Request("Pen", "PriorityJob", "1");
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("Pen")->priority, PRIO_HIGH);
    Request("Pen", "PriorityJob", "7");  // not a priority: nothing changes
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("Pen")->priority, PRIO_HIGH);

    now += 10;
    Request("fin", "FinishJob", "ACT");
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("Act"), JOB_COMPLETED);
    EXPECT_EQ(Job("Act")->finished, now);
    Request("ret", "RetrieveJob", "Act");
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("Act"), JOB_RETRIEVED);
    Request("del2", "DeleteJob", "Act");
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("Act"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Q() / "Act"));
    Request("nobody", "DeleteJob", "Nobody");  // a name not in the queue: deleted without effect
    Queue_ScanJobFiles();
    EXPECT_FALSE(std::filesystem::exists(Q() / "nobody.job"));
}

// A request naming a job by a key given without a value asks nothing: it is set aside at once with
// the key named, whether the job records are all in use (it was taken for a submission and waited)
// or not (it was refused as naming no plain file name).
TEST_F(QueueTest, AJobKeyWithoutAValueIsSetAsideFullOrNot)
{
    Line(0, "A", "a", 1);
    for (const bool full : {false, true}) {
        for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i) {
            JobRecord& j = Queue_Server()->jobs[i];
            if (full) std::snprintf(j.name, sizeof j.name, "old%i", static_cast<int>(i));
            else j.name[0] = '\0';
            j.status = full ? JOB_COMPLETED : 0;
        }
        for (const char* key : {"FinishJob", "DeleteJob", "PriorityJob", "RetrieveJob"}) {
            SCOPED_TRACE(std::string(key) + (full ? " full" : " free"));
            messages.clear();
            Request("e", key, "");
            Queue_ScanJobFiles();
            EXPECT_FALSE(std::filesystem::exists(Q() / "e.job"));
            EXPECT_TRUE(std::filesystem::exists(Q() / "e.bad"));
            const std::string said = std::string("Request e.job holds a value no job can take: its ") + key +
                                     " is given without a value (it names no job); set aside as e.bad.";
            bool found = false;
            for (const std::string& m : messages) {
                found = found || m.find(said) != std::string::npos;
                EXPECT_EQ(m.find("waits"), std::string::npos) << m;
            }
            EXPECT_TRUE(found) << said;
            std::filesystem::remove(Q() / "e.bad");
        }
    }
}

// With every job record used only a submission waits (told once): the requests that end, delete
// or retrieve jobs are read as ever, so that a DeleteJob frees the record the submission takes.
TEST_F(QueueTest, AFullArrayHoldsOnlySubmissionsAndFailedStartsStayActiveUntilFinished)
{
    Line(0, "A", "a", 1);
    for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i) {
        JobRecord& j = Queue_Server()->jobs[i];
        std::snprintf(j.name, sizeof j.name, "old%i", static_cast<int>(i));
        j.status = i == 1 ? JOB_ACTIVE : JOB_COMPLETED;
        std::filesystem::create_directory(Q() / j.name);
    }
    Request("fin", "FinishJob", "old1");
    Request("ret", "RetrieveJob", "old4");
    Submit("New", 0);
    Queue_ScanJobFiles();
    Queue_ScanJobFiles();
    EXPECT_FALSE(std::filesystem::exists(Q() / "fin.job"));
    EXPECT_FALSE(std::filesystem::exists(Q() / "ret.job"));
    EXPECT_EQ(StatusOf("old1"), JOB_COMPLETED);
    EXPECT_EQ(StatusOf("old4"), JOB_RETRIEVED);
    EXPECT_TRUE(std::filesystem::exists(Q() / "New.job"));
    int told = 0;  // each waiting request is told once, however many scans pass
    for (const std::string& m : messages) {
        told += m.find("Request New.job waits: the queue holds 300 jobs, as many as it can") != std::string::npos;
        EXPECT_EQ(m.find("fin.job waits"), std::string::npos) << m;
    }
    EXPECT_EQ(told, 1);

    // a delete frees a record: the submission is taken; a program that cannot start leaves its
    // job Active without a program, named, until a FinishJob request ends it (the array full again)
    Request("zdel", "DeleteJob", "old3");
    refuseStart = true;
    Queue_ScanJobFiles();
    Queue_ScanJobFiles();
    EXPECT_FALSE(std::filesystem::exists(Q() / "zdel.job"));
    EXPECT_EQ(Job("old3"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Q() / "old3"));
    EXPECT_FALSE(std::filesystem::exists(Q() / "New.job"));
    EXPECT_EQ(StatusOf("New"), JOB_ACTIVE);
    EXPECT_EQ(Job("New")->process, 0);
    bool reported = false;
    for (const std::string& m : messages)
        reported = reported || m.find("New could not be started") != std::string::npos;
    EXPECT_TRUE(reported);
    Queue_ScanJobFiles();  // it still holds its place: nothing else of its line starts
    EXPECT_EQ(StatusOf("New"), JOB_ACTIVE);
    Request("fin2", "FinishJob", "new");
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("New"), JOB_COMPLETED);
}

// A job naming a command line the server does not define is finished with its reason at the next
// start, in place of waiting for ever; the other jobs start as before.
TEST_F(QueueTest, JobsOfUndefinedCommandLinesAreFinishedWithTheirReason)
{
    Line(0, "A", "a");
    Line(2, "Titled but empty", "");
    Queue_Server()->queNumJob = 5;
    const struct {
        const char* name;
        const char* command;
    } jobs[] = {{"seven", "7"}, {"minus", "-1"}, {"far", "999"}, {"empty", "2"}, {"good", "0"}};
    for (const auto& j : jobs) {
        Submit(j.name, 0);
        WriteText(Q() / (std::string(j.name) + ".job"),
                  "[WelkServer]\nResubmit=N\nUser=ann\nClient=ws1\nJobname=" + std::string(j.name) +
                      "\nClientFile=x.dat\nServerFile=" + j.name + ".dat\nCommand=" + j.command +
                      "\nCommandOpt=\nPriority=2\nRetrieve=N\nDelete=N\n");
    }
    Queue_ScanJobFiles();
    for (const char* name : {"seven", "minus", "far", "empty"}) {
        EXPECT_EQ(StatusOf(name), JOB_COMPLETED) << name;
        bool said = false;
        for (const std::string& m : messages)
            said = said || (m.find(std::string("Job ") + name + " names command line") != std::string::npos &&
                            m.find("not defined") != std::string::npos);
        EXPECT_TRUE(said) << name;
    }
    EXPECT_EQ(StatusOf("good"), JOB_ACTIVE);
    EXPECT_EQ(StartedJobs(), (std::vector<std::string>{"good"}));
}

TEST_F(QueueTest, HostileRequestsStayInsideTheQueueFolder)
{
    Line(0, "A", "a", 1);
    std::filesystem::create_directory(dir / "outside");
    WriteText(dir / "outside" / "keep.txt", "keep");
    struct Case {
        const char* file;
        const char* jobname;
        const char* serverFile;
    } cases[] = {
        {"up", "../outside", "up.dat"}, {"dot", ".", "dot.dat"}, {"empty", "", "x.dat"},
        {"ctl", "a\x01", "ctl.dat"},    {"srv", "srv", ".."},    {"back", "a\\b", "back.dat"},
    };
    for (const Case& c : cases) {
        WriteText(Q() / (std::string(c.file) + ".job"), std::string("[WelkServer]\nJobname=") + c.jobname +
                                                            "\nServerFile=" + c.serverFile +
                                                            "\nCommand=0\nPriority=2\n");
    }
    Queue_ScanJobFiles();
    for (const Case& c : cases) {
        EXPECT_FALSE(std::filesystem::exists(Q() / (std::string(c.file) + ".job"))) << c.file;
        EXPECT_TRUE(std::filesystem::exists(Q() / (std::string(c.file) + ".bad"))) << c.file;
    }
    EXPECT_TRUE(started.empty());
    // a job on an unused command line never runs: its options never become the program
    Submit("Opt", 7, PRIO_NORMAL);
    WriteText(Q() / "Opt.job", "[WelkServer]\nResubmit=N\nUser=ann\nClient=ws1\nJobname=Opt\nClientFile=Opt.dat\n"
                               "ServerFile=Opt.dat\nCommand=7\nCommandOpt=rm -rf x\nPriority=2\nRetrieve=N\nDelete=N\n");
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("Opt"), JOB_COMPLETED);
    EXPECT_TRUE(started.empty());
    // a delete request for a name that leads outside reaches nothing
    Request("del", "DeleteJob", "../outside");
    Queue_ScanJobFiles();
    EXPECT_TRUE(std::filesystem::exists(dir / "outside" / "keep.txt"));

    // the placeholders: one pass, a trailing "%" dropped, quotes group words
    QueueCommandLine line{};
    std::snprintf(line.command, sizeof line.command, "%s", "\"/opt/my solver\" -j%j -x%% in=%f 50%");
    JobRecord job{};
    std::snprintf(job.name, sizeof job.name, "a%%j");
    std::snprintf(job.serverFile, sizeof job.serverFile, "/q/a%%j/Run.1.dat");
    std::snprintf(job.options, sizeof job.options, "mem=%%b");
    std::vector<std::string> words;
    Queue_BuildCommand(&line, &job, true, &words);
    EXPECT_EQ(words, (std::vector<std::string>{"/opt/my solver", "-ja%j", "-x", "in=Run.1.dat", "50", "mem=Run.1"}));
    Queue_BuildCommand(&line, &job, false, &words);  // the console server: no %j
    EXPECT_EQ(words[1], "-j");
}

TEST_F(QueueTest, OrphansAndTheTimeWord)
{
    Line(0, "A", "a", 1);
    Submit("Gone", 0);
    Queue_ScanJobFiles();
    running.clear();
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("Gone"), JOB_COMPLETED);
    // an unreachable queue folder frees nothing
    std::snprintf(Queue_Server()->queDir, sizeof Queue_Server()->queDir, "%s", (dir / "absent").c_str());
    EXPECT_FALSE(Queue_DropOrphanJobs());
    EXPECT_NE(Job("Gone"), nullptr);
    std::snprintf(Queue_Server()->queDir, sizeof Queue_Server()->queDir, "%s", Q().c_str());
    std::filesystem::remove_all(Q() / "Gone");
    EXPECT_TRUE(Queue_DropOrphanJobs());
    EXPECT_EQ(Job("Gone"), nullptr);

    // two changes in one second carry different time words; a queue that did not change keeps its
    // word, however often the server starts again
    QueueFileContent* c = new QueueFileContent{};
    Queue_RefreshServerList();
    ASSERT_TRUE(Queue_ReadQueueFileAt((Q() / "Welk.que").c_str(), c));
    const int32_t first = c->time;
    Queue_Server()->jobs[0].priority = PRIO_HIGH;
    std::snprintf(Queue_Server()->jobs[0].name, sizeof Queue_Server()->jobs[0].name, "Next");
    std::filesystem::create_directory(Q() / "Next");
    Queue_RefreshServerList();
    ASSERT_TRUE(Queue_ReadQueueFileAt((Q() / "Welk.que").c_str(), c));
    EXPECT_EQ(c->time, first + 1);
    for (int32_t restart = 0; restart < 20; ++restart) {
        Queue_LoadQueueFile();
        Queue_RefreshServerList();
    }
    ASSERT_TRUE(Queue_ReadQueueFileAt((Q() / "Welk.que").c_str(), c));
    EXPECT_EQ(c->time, first + 1);
    delete c;
}

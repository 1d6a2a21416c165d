// The client's job commands against a shared-folder queue with the server engine in the same test:
// submission and its refusals, automatic retrieval into the remembered folder only, delete after
// retrieve with a failed copy, the command refusals, a dotted job name, and the format list.
#include <sys/wait.h>
#include <unistd.h>

#include "queue/queue_client_jobs.h"
#include "queue/queue_client_view.h"
#include "queue_fixture.h"

// Runs the client and the server engine in one process over one shared folder. A client command
// drops a request file into Q(), Queue_ScanJobFiles lets the server take it, and
// Queue_ClientReadQueue(true) then brings the client's own copy of the queue up to date. The tests
// therefore look at two states: Queue_Client()->queue is the client's copy, which a command may
// change at once, while StatusOf and Job show the server's record, which changes with the scan.
// Questions and notifications go to hooks that record their texts.
class QueueClientJobsTest : public QueueTest {
protected:
    // Static because the hooks are plain function pointers without a context argument. The values
    // outlive a single test, so SetUp clears them.
    static inline std::vector<std::string> asked;
    static inline bool answer = false;
    static inline std::vector<std::string> notified;
    std::filesystem::path work;

    static bool Ask(const char* text)
    {
        asked.push_back(text);
        return answer;
    }
    static void Notify(const char* file) { notified.push_back(file); }

    void SetUp() override
    {
        // The base goes first: dir and Q(), used further down, belong to it.
        QueueTest::SetUp();
        Queue_ResetClientSession();
        asked.clear();
        notified.clear();
        answer = false;
        Queue_SetAskHook(Ask);
        Queue_SetNotifyHook(Notify);
        work = dir / "work";
        std::filesystem::create_directory(work);
        // Server slot 0 is the one these tests submit to. Its name "Local" is also the key under
        // which a job's remembered destination is looked up.
        QueueServerEntry& e = Queue_Client()->servers[0];
        std::snprintf(e.name, sizeof e.name, "Local");
        e.method = XFER_SHARED;
        std::snprintf(e.queDir, sizeof e.queDir, "%s", Q().c_str());
        Line(0, "Solve", "solve %p");
        Queue_RefreshServerList();
        // The first read gives the client a queue copy to work on. A fatal failure here makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(Queue_ClientReadQueue(true));
    }
    void TearDown() override
    {
        // The hooks point at functions of this class, so they are taken out before the base cleans
        // up and another suite runs.
        Queue_SetAskHook(nullptr);
        Queue_SetNotifyHook(nullptr);
        QueueTest::TearDown();
    }
    QueueSubmitForm Form(const std::string& name, const std::string& file, bool retrieve = true, bool del = false)
    {
        // Zeroing the form leaves the options empty, notify off and the remaining fields 0, so a
        // test sets just what it wants to differ.
        QueueSubmitForm f = {};
        std::snprintf(f.jobname, sizeof f.jobname, "%s", name.c_str());
        std::snprintf(f.filename, sizeof f.filename, "%s", file.c_str());
        f.priority = PRIO_NORMAL;
        f.retrieve = retrieve;
        f.deleteAfter = del;
        return f;
    }
    // Submits name with its deck in work, and lets the server accept it.
    void SubmitDeck(const std::string& name, bool retrieve = true, bool del = false)
    {
        WriteText(work / (name + ".nas"), "deck\n");
        const QueueSubmitForm f = Form(name, (work / (name + ".nas")).string(), retrieve, del);
        // A failed ASSERT leaves this helper only. The calling test is marked failed but runs on
        // with its next line.
        ASSERT_TRUE(Queue_SubmitJob(&f));
        Queue_ScanJobFiles();
        ASSERT_TRUE(Queue_ClientReadQueue(true));
    }
    // The server's job ends having written files into its folder.
    void Finish(const std::string& name, const std::vector<std::string>& files)
    {
        for (const std::string& f : files) WriteText(Q() / name / f, "result " + f + "\n");
        // Emptying the list of running processes is what makes the next scan see the job as ended.
        // It ends whatever runs at that moment, not just the named job.
        running.clear();
        now += 5;
        Queue_ScanJobFiles();
        ASSERT_TRUE(Queue_ClientReadQueue(true));
    }
    // Looks in the client's copy, by exact and case-sensitive name. The result -1 means the copy
    // no longer holds the job, which is how the tests see a deletion before the server has acted.
    static int32_t IndexOf(const char* name)
    {
        for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i)
            if (std::strcmp(Queue_Client()->queue.jobs[i].name, name) == 0) return i;
        return -1;
    }
    // Stands in for a click in the job list. A name that is not in the copy gives -1, the same
    // value as no selection.
    static void Select(const char* name) { Queue_ClientSession()->selected = IndexOf(name); }
    std::vector<std::string> Names(const std::filesystem::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order. The sort is by byte value, so upper case comes
        // first: "DECK.OP2.bak" stands before "Deck.f06". Subfolders are listed like files.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(QueueClientJobsTest, SubmitDropsInputThenRequestWithItsKeys)
{
    WriteText(work / "Deck.nas", "deck\n");
    QueueSubmitForm f = Form("Deck", (work / "Deck.nas").string());
    std::snprintf(f.options, sizeof f.options, "mem=2gb");
    f.priority = PRIO_LOW;
    ASSERT_TRUE(Queue_SubmitJob(&f));
    ASSERT_TRUE(std::filesystem::exists(Q() / "Deck.nas"));
    JobRequest r;
    // The request has to be read before the scan below, because the server takes it out of the
    // queue folder.
    ASSERT_TRUE(Queue_ReadRequest((Q() / "Deck.job").c_str(), &r));
    char user[100], host[100];
    Queue_UserIdentity(user, sizeof user, host, sizeof host);
    EXPECT_STREQ(r.jobname, "Deck");
    EXPECT_STREQ(r.user, user);
    EXPECT_STREQ(r.client, host);
    // The request carries the resolved path, so the expected value is resolved too. Otherwise the
    // comparison would fail where the temporary folder is reached through a symbolic link.
    EXPECT_EQ(std::string(r.clientFile), std::filesystem::canonical(work / "Deck.nas").string());
    EXPECT_EQ(std::string(r.serverFile), (Q() / "Deck.nas").string());
    EXPECT_STREQ(r.command, "0");
    EXPECT_STREQ(r.commandOpt, "mem=2gb");
    EXPECT_STREQ(r.priority, "4");
    EXPECT_STREQ(r.retrieve, "Y");
    EXPECT_STREQ(r.deleteAfter, "N");
    EXPECT_STREQ(r.resubmit, "N");
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("Deck"), JOB_ACTIVE);

    // An input that cannot be copied (one of that name waits in the queue folder) sends no request.
    WriteText(work / "Other.nas", "deck\n");
    WriteText(Q() / "Other.nas", "someone else's\n");
    messages.clear();
    const QueueSubmitForm g = Form("Other", (work / "Other.nas").string());
    EXPECT_FALSE(Queue_SubmitJob(&g));
    EXPECT_FALSE(std::filesystem::exists(Q() / "Other.job"));
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the message is left open.
    EXPECT_EQ(messages[0].rfind("Unable to copy ", 0), 0u);
}

TEST_F(QueueClientJobsTest, SubmitRefusals)
{
    // Makes the name "Deck" taken, so that the row with "dECK" shows that uniqueness ignores case.
    SubmitDeck("Deck");
    WriteText(work / "in.nas", "deck\n");
    const std::string in = (work / "in.nas").string();
    // Each row must be refused with exactly one message. An empty message text means that only the
    // count is checked, not the wording.
    const struct {
        const char* name;
        std::string file;
        std::string message;
    } cases[] = {
        {"New", (work / "missing.nas").string(),
         "File " + (work / "missing.nas").string() + " does not exist. Try Again."},
        {"New", work.string(), ""},  // a folder is no input file
        {"dECK", in, "Jobname is invalid or not unique. Try Again."},
        {"", in, "Jobname is invalid. Try Again."},
        {"../up", in, "Jobname is invalid. Try Again."},
        {"a/b", in, "Jobname is invalid. Try Again."},
        {"..", in, "Jobname is invalid. Try Again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.file);
        messages.clear();
        const QueueSubmitForm f = Form(c.name, c.file);
        EXPECT_FALSE(Queue_SubmitJob(&f));
        ASSERT_EQ(messages.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(messages[0], c.message);
        }
    }
    // What remains is the accepted job's folder and the queue file. A refused submission that had
    // already copied its input or written a request would show up here.
    EXPECT_EQ(Names(Q()), (std::vector<std::string>{"Deck", "Welk.que"}));
}

TEST_F(QueueClientJobsTest, AutomaticRetrievalFetchesThePatternsIntoTheRememberedFolder)
{
    // The blanks around the list are deliberate: both patterns must still match.
    std::snprintf(Queue_Client()->fileRet, sizeof Queue_Client()->fileRet, " *.f06;*.op2 ");
    Queue_ClientSession()->startedForMain = true;
    // Differs from the path submitted below, so the notification check shows that the handed-over
    // name is reported and not the deck's own path.
    std::snprintf(Queue_ClientSession()->handedFile, sizeof Queue_ClientSession()->handedFile, "/m/Deck.nas");
    WriteText(work / "Deck.nas", "deck\n");
    QueueSubmitForm f = Form("Deck", (work / "Deck.nas").string());
    f.notify = true;
    ASSERT_TRUE(Queue_SubmitJob(&f));
    EXPECT_TRUE(Queue_ClientSession()->notifyPending);
    EXPECT_FALSE(Queue_ClientSession()->startedForMain);
    Queue_ScanJobFiles();
    ASSERT_TRUE(Queue_ClientReadQueue(true));
    Queue_AutoRetrieve();  // still Active: nothing
    EXPECT_EQ(Names(work), (std::vector<std::string>{"Deck.nas"}));
    // Changes the local deck after submission. If retrieval copied the server's input back, the
    // old text "deck" would return and the check below would catch it.
    WriteText(work / "Deck.nas", "edited meanwhile\n");
    // Deck.log fits neither pattern. DECK.OP2.bak contains the extension but does not end with it,
    // so it shows that a pattern has to cover the whole name.
    Finish("Deck", {"Deck.f06", "Deck.op2", "Deck.log", "DECK.OP2.bak"});
    Queue_AutoRetrieve();
    EXPECT_EQ(Names(work), (std::vector<std::string>{"Deck.f06", "Deck.nas", "Deck.op2"}));
    std::ifstream kept(work / "Deck.nas");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "edited meanwhile");  // the input is never fetched back
    EXPECT_EQ(notified, (std::vector<std::string>{"/m/Deck.nas"}));
    EXPECT_FALSE(Queue_ClientSession()->notifyPending);
    // The client marks its own copy at once. The server's record follows when the scan takes the
    // request.
    EXPECT_EQ(Queue_Client()->queue.jobs[IndexOf("Deck")].status, JOB_RETRIEVED);
    Queue_ScanJobFiles();  // the retrieve request reaches the server
    EXPECT_EQ(StatusOf("Deck"), JOB_RETRIEVED);

    // "*" takes everything but the input and the request.
    Queue_ResetClientSession();
    std::snprintf(Queue_Client()->fileRet, sizeof Queue_Client()->fileRet, "*");
    const std::filesystem::path all = dir / "all";
    std::filesystem::create_directory(all);
    // A copy of the record, not a reference, so the argument stays as it is even if the call
    // changes the slot in the queue.
    const JobRecord job = Queue_Client()->queue.jobs[IndexOf("Deck")];
    EXPECT_TRUE(Queue_CopyJobFiles(&job, all.c_str(), "*", IndexOf("Deck")));
    EXPECT_EQ(Names(all), (std::vector<std::string>{"DECK.OP2.bak", "Deck.f06", "Deck.log", "Deck.op2"}));
}

TEST_F(QueueClientJobsTest, AutomaticRetrievalNeverWritesWhereThisClientDidNotChoose)
{
    // A job of this user that asks for retrieval but was not submitted from here (the queue file
    // names a client file elsewhere): nothing is fetched anywhere.
    const std::filesystem::path elsewhere = dir / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    char user[100], host[100];
    Queue_UserIdentity(user, sizeof user, host, sizeof host);
    WriteText(Q() / "Alien.dat", "deck\n");
    // User and client are this test's own identity, so the job counts as ours. What holds
    // retrieval back is that no destination was remembered for it. Delete=Y would add a delete
    // request if retrieval went ahead, which the last check would show.
    WriteText(Q() / "Alien.job",
              "[WelkServer]\nResubmit=N\nUser=" + std::string(user) + "\nClient=" + host +
                  "\nJobname=Alien\nClientFile=" + (elsewhere / "Alien.dat").string() +
                  "\nServerFile=Alien.dat\nCommand=0\nCommandOpt=\nPriority=2\nRetrieve=Y\nDelete=Y\n");
    Queue_ScanJobFiles();
    Finish("Alien", {"Alien.f06"});
    // Without this the test could pass for the wrong reason, with a job that was not yet ready to
    // be fetched.
    ASSERT_EQ(Queue_Client()->queue.jobs[IndexOf("Alien")].status, JOB_COMPLETED);
    Queue_AutoRetrieve();
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_EQ(StatusOf("Alien"), JOB_COMPLETED);
    EXPECT_FALSE(std::filesystem::exists(Q() / "Alien.job"));
}

TEST_F(QueueClientJobsTest, DeleteAfterRetrieveWithAFailedCopyKeepsTheJob)
{
    std::snprintf(Queue_Client()->fileRet, sizeof Queue_Client()->fileRet, "*");
    SubmitDeck("Deck", true, true);
    // A folder bearing the result's name blocks that one copy. Deck.f06 is still fetched, yet the
    // job as a whole must not count as retrieved, or its deletion would lose Deck.op2.
    std::filesystem::create_directory(work / "Deck.op2");  // this copy fails
    Finish("Deck", {"Deck.f06", "Deck.op2"});
    Queue_AutoRetrieve();
    EXPECT_TRUE(std::filesystem::exists(work / "Deck.f06"));
    EXPECT_FALSE(std::filesystem::exists(Q() / "Deck.job"));  // no request of any kind
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("Deck"), JOB_COMPLETED);

    // once the copy can succeed, the next read fetches again and deletes the job
    std::filesystem::remove(work / "Deck.op2");
    Queue_AutoRetrieve();
    EXPECT_TRUE(std::filesystem::is_regular_file(work / "Deck.op2"));
    EXPECT_EQ(IndexOf("Deck"), -1);
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("Deck"), nullptr);
    char folder[4096];
    // The remembered folder goes with the job, so a later job of the same name does not inherit
    // it.
    EXPECT_FALSE(Queue_RememberedDestination("Local", "Deck", folder, sizeof folder));
}

TEST_F(QueueClientJobsTest, CommandRefusalsAndQuestions)
{
    SubmitDeck("Active");   // the engine starts it
    SubmitDeck("Pending");  // one at a time: this one waits
    SubmitDeck("Done");
    SubmitDeck("Back");
    running.clear();
    now += 5;
    Queue_ScanJobFiles();  // Active ends; Pending starts
    ASSERT_TRUE(Queue_ClientReadQueue(true));
    // Rearrange the copy as the test needs it.
    QueueFileContent& q = Queue_Client()->queue;
    // Only the client's copy is changed, and the server keeps its own statuses. Another client
    // read after this would overwrite the arrangement.
    q.jobs[IndexOf("Active")].status = JOB_ACTIVE;
    q.jobs[IndexOf("Pending")].status = JOB_PENDING;
    q.jobs[IndexOf("Done")].status = JOB_COMPLETED;
    q.jobs[IndexOf("Back")].status = JOB_RETRIEVED;
    // Bound to the slot Back occupies now. The user field is changed through it further down,
    // first to a stranger and later back to the owner.
    JobRecord& foreign = q.jobs[IndexOf("Back")];
    const struct {
        const char* job;
        bool answer;
        // The checks take no argument and work on the session's selection. They return a negative
        // value on refusal, otherwise the job's index.
        int32_t (*check)();
        const char* message;  // "" when none
        size_t questions;
        bool allowed;
    } cases[] = {
        {nullptr, false, Queue_RetrieveAllowed, "You must select a job from the list before you can retrieve it.", 0,
         false},
        {"Pending", false, Queue_RetrieveAllowed, "Only completed jobs can be retrieved.", 0, false},
        {"Done", false, Queue_RetrieveAllowed, "", 0, true},
        {"Back", false, Queue_RetrieveAllowed, "", 1, false},
        {"Back", true, Queue_RetrieveAllowed, "", 1, true},
        {"Active", false, Queue_PriorityAllowed, "Priority can only be changed on pending jobs.", 0, false},
        {"Pending", false, Queue_PriorityAllowed, "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job ? c.job : "(none)");
        messages.clear();
        asked.clear();
        answer = c.answer;
        if (c.job) Select(c.job);
        else Queue_ClientSession()->selected = -1;
        EXPECT_EQ(c.check() >= 0, c.allowed);
        if (c.message[0]) {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        }
        EXPECT_EQ(asked.size(), c.questions);
    }

    // Delete: Active refused, a foreign job refused outright, own job asked.
    messages.clear();
    Select("Active");
    // With -1 the job is taken from the selection, so each Select above a call decides what is
    // deleted.
    EXPECT_FALSE(Queue_DeleteJob(-1));
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to delete Active Jobs."});
    std::snprintf(foreign.user, sizeof foreign.user, "someone");
    messages.clear();
    Select("Back");
    EXPECT_FALSE(Queue_DeleteJob(-1));
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to complete operation. Back is not your job."});
    asked.clear();
    answer = false;
    Select("Done");
    EXPECT_FALSE(Queue_DeleteJob(-1));
    EXPECT_EQ(asked, std::vector<std::string>{"Ok to Delete Job Done ?"});
    EXPECT_FALSE(std::filesystem::exists(Q() / "Done.job"));
    answer = true;
    EXPECT_TRUE(Queue_DeleteJob(-1));
    EXPECT_TRUE(std::filesystem::exists(Q() / "Done.job"));
    EXPECT_EQ(IndexOf("Done"), -1);
    // a second request for the same job before the server took the first cannot be delivered
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("Done"), nullptr);

    // Resubmit: Pending refused; the question answered No sends nothing; Yes resubmits.
    messages.clear();
    Select("Pending");
    EXPECT_FALSE(Queue_ResubmitJob());
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to resubmit Active or Pending Jobs."});
    // Restores the owner from the server's record. With the foreign user still in place, the
    // ownership refusal would come before the question.
    std::snprintf(foreign.user, sizeof foreign.user, "%s", Job("Back")->user);
    Select("Back");
    asked.clear();
    answer = false;
    EXPECT_FALSE(Queue_ResubmitJob());
    EXPECT_EQ(asked, std::vector<std::string>{"Ok to Delete Job Back from Server and Resubmit ?"});
    EXPECT_FALSE(std::filesystem::exists(Q() / "Back.job"));
    answer = true;
    EXPECT_TRUE(Queue_ResubmitJob());
    JobRequest r;
    ASSERT_TRUE(Queue_ReadRequest((Q() / "Back.job").c_str(), &r));
    EXPECT_STREQ(r.resubmit, "Y");
    EXPECT_TRUE(std::filesystem::exists(Q() / "Back.nas"));
}

// If the request name were made by replacing an extension, run.2 would become run.job and clash
// with run.1. The whole name must survive, giving run.2.job.
TEST_F(QueueClientJobsTest, DottedJobNameKeepsItsWholeNameInRequests)
{
    SubmitDeck("run.1");
    SubmitDeck("run.2");  // waits behind run.1
    ASSERT_EQ(StatusOf("run.2"), JOB_PENDING);
    Select("run.2");
    ASSERT_GE(Queue_PriorityAllowed(), 0);
    EXPECT_TRUE(Queue_ChangePriority(Queue_ClientSession()->selected, PRIO_HIGH));
    EXPECT_TRUE(std::filesystem::exists(Q() / "run.2.job"));
    EXPECT_EQ(Queue_Client()->queue.jobs[IndexOf("run.2")].priority, PRIO_HIGH);
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("run.2")->priority, PRIO_HIGH);
}

TEST_F(QueueClientJobsTest, EditInputStartsTheEditorWithoutAShell)
{
    SubmitDeck("Deck");
    Select("Deck");
    messages.clear();
    EXPECT_FALSE(Queue_EditInput());
    EXPECT_EQ(messages, std::vector<std::string>{"You must configure your editor before you can use this command."});
    std::snprintf(Queue_Client()->editor, sizeof Queue_Client()->editor, "\"my editor\" -n; rm");
    started.clear();
    EXPECT_TRUE(Queue_EditInput());
    ASSERT_EQ(started.size(), 1u);
    const std::string file = Queue_Client()->queue.jobs[IndexOf("Deck")].clientFile;
    // The quoted part becomes one argument without its quotes, and the semicolon stays an ordinary
    // character. A shell would have ended the command there and run rm on the deck.
    EXPECT_EQ(started[0].argv, (std::vector<std::string>{"my editor", "-n;", "rm", file}));

    // A real editor is left running and reaped once it has ended: no process stays behind.
    Queue_SetProcessOps(nullptr);
    std::snprintf(Queue_Client()->editor, sizeof Queue_Client()->editor, "/bin/true");
    EXPECT_TRUE(Queue_EditInput());
    usleep(100000);  // it has ended by now
    // Polls for at most 200 rounds of 10 ms, about 2 seconds, until no detached process is left.
    for (int i = 0; i < 200 && Proc_ReapDetached() > 0; ++i) usleep(10000);
    int status = 0;
    // waitpid returns a process id only for an ended child nobody has collected. 0 means children
    // still run and -1 that there are none, so both pass.
    EXPECT_LE(waitpid(-1, &status, WNOHANG), 0);
}

TEST_F(QueueClientJobsTest, FormatListForTheMainProgram)
{
    const std::filesystem::path list = dir / "formats.bin";
    const std::string cmd = std::string(TARKO_BINARY_DIR) + "/queue/welkclient -cmd \"" + list.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(list, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A 4-byte number followed by 29 records of 56 bytes, 1628 bytes in all.
    ASSERT_EQ(bytes.size(), 4u + 29u * 56u);
    int32_t order = 0;
    std::memcpy(&order, bytes.data(), 4);
    EXPECT_EQ(order, 1);
    QueueFormatRecord r;
    // Row 17 has index 16, so it starts at 4 + 16 * 56 = 900. Codes count from 0 but the names
    // count from 1, hence code 16 beside "17..ABAQUS". Copying the bytes out avoids reading a
    // record at an unaligned address.
    std::memcpy(&r, bytes.data() + 4 + 16 * 56, sizeof r);  // row 17
    EXPECT_EQ(r.code, 16);
    EXPECT_STREQ(r.name, "17..ABAQUS");
    std::memcpy(&r, bytes.data() + 4, sizeof r);
    EXPECT_EQ(r.code, 0);
    EXPECT_STREQ(r.name, "1..KZW/NASTRAN");
    // A list that cannot be written must show in the exit status, the only result a calling
    // program gets from this run.
    EXPECT_NE(std::system((std::string(TARKO_BINARY_DIR) + "/queue/welkclient -cmd /nonexistent/dir/x").c_str()), 0);
}

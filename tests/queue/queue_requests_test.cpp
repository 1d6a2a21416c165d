// What the server takes from the queue folder: only whole requests, only the input file a request
// placed there, one job of a name in any case; and how a job's end is told.
#include <sys/stat.h>
#include <unistd.h>

#include "queue/queue_transfer.h"
#include "queue_fixture.h"

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Every file under a folder with its contents, for a before-and-after comparison.
std::map<std::string, std::string> Tree(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(e.path(), root).string();
        files[rel] = e.is_regular_file() ? ReadText(e.path()) : std::string("<folder>");
    }
    return files;
}

std::string Submission(const std::string& name, const std::string& serverFile, const std::string& resubmit = "N")
{
    return "[WelkServer]\nResubmit=" + resubmit + "\nUser=ann\nClient=ws1\nJobname=" + name + "\nClientFile=/w/" +
           serverFile + "\nServerFile=" + serverFile + "\nCommand=0\nCommandOpt=\nPriority=4\nRetrieve=N\nDelete=N\n";
}

bool Said(const std::vector<std::string>& messages, const std::string& text)
{
    for (const std::string& m : messages)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// A request whose input is not the file it placed beside itself is set aside by name; the jobs and
// folders it names stay as they were.
TEST_F(QueueTest, ARequestNamingAnythingButItsOwnInputIsSetAside)
{
    Line(0, "A", "a", 1);
    Queue_Server()->queNumJob = 1;
    Submit("done", 0);
    Submit("wait", 0);
    Queue_ScanJobFiles();  // done runs, wait waits
    ASSERT_EQ(StatusOf("done"), JOB_ACTIVE);
    running.clear();
    Queue_ScanJobFiles();  // done completes, wait runs
    ASSERT_EQ(StatusOf("done"), JOB_COMPLETED);
    ASSERT_EQ(StatusOf("wait"), JOB_ACTIVE);
    Submit("later", 0);
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("later"), JOB_PENDING);
    WriteText(Q() / "done" / "done.f06", "results\n");
    WriteText(Q() / "old.bad", "set aside before\n");
    WriteText(dir / "secret.txt", "outside\n");
    std::filesystem::create_symlink(dir / "secret.txt", Q() / "link.dat");
    WriteText(Q() / ".other.dat.4242.part", "half of a deck\n");
    std::filesystem::create_hard_link(Q() / "later" / "later.dat", Q() / "hard.dat");
    const struct {
        const char* serverFile;
        const char* why;
    } cases[] = {
        {"done", "which is a folder"},          {"wait", "which is a folder"},        {"later", "which is a folder"},
        {"Welk.que", "which is the queue file"}, {"WELK.QUE", "which is the queue file"},
        {"other.job", "which is a request file"}, {"hostile.job", "which is a request file"},
        {"old.bad", "which is a request set aside"}, {"link.dat", "which is no regular file"},
        {".other.dat.4242.part", "which is a file another transfer is still placing"},
        {"hard.dat", "which has 2 names (a hard link: another name elsewhere is linked to it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverFile);
        messages.clear();
        const JobRecord before[3] = {*Job("done"), *Job("wait"), *Job("later")};
        auto tree = Tree(Q());
        WriteText(Q() / "other.job", "[WelkServer]\nResubmit=N\n");  // another request, cut: set aside too
        WriteText(Q() / "hostile.job", Submission("hostile", c.serverFile));
        Queue_ScanJobFiles();
        EXPECT_EQ(Job("hostile"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(Q() / "hostile.job"));
        ASSERT_TRUE(std::filesystem::exists(Q() / "hostile.bad"));
        EXPECT_TRUE(Said(messages, "Request hostile.job names as its input file"));
        EXPECT_TRUE(Said(messages, c.why));
        std::filesystem::remove(Q() / "hostile.bad");
        std::filesystem::remove(Q() / "other.bad");
        auto after = Tree(Q());
        after.erase("Welk.que");  // rewritten by every refresh
        tree.erase("Welk.que");
        EXPECT_EQ(after, tree);
        const JobRecord now[3] = {*Job("done"), *Job("wait"), *Job("later")};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&before[i], &now[i], sizeof(JobRecord)), 0) << i;
    }
    EXPECT_EQ(ReadText(dir / "secret.txt"), "outside\n");
}

// A request takes only its own input file: a file another request names too is taken by neither,
// a file a job took before the request came sets the request aside with the job named, and a file
// of another user is refused; a missing input is awaited, said once.
TEST_F(QueueTest, ARequestTakesOnlyItsOwnInputFileAndNoRequestWaitsWithoutAWord)
{
    Line(0, "A", "a", 5);
    Queue_Server()->queNumJob = 5;
    // the thief's request and the owner's, both in the folder at one scan (the thief sorts first)
    WriteText(Q() / "victim.dat", "deck of victim\n");
    WriteText(Q() / "victim.job", Submission("victim", "victim.dat"));
    WriteText(Q() / "hostile.job", Submission("hostile", "victim.dat"));
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("hostile"), nullptr);
    EXPECT_EQ(Job("victim"), nullptr);
    EXPECT_TRUE(Said(messages, "Request hostile.job names as its input file victim.dat, which request victim.job names too"));
    EXPECT_TRUE(Said(messages, "Request victim.job names as its input file victim.dat, which request hostile.job names too"));
    EXPECT_TRUE(std::filesystem::exists(Q() / "hostile.bad"));
    EXPECT_TRUE(std::filesystem::exists(Q() / "victim.bad"));
    EXPECT_EQ(ReadText(Q() / "victim.dat"), "deck of victim\n");  // left where its client put it
    // the thief came between the owner's input and its request: the owner is told who took it
    messages.clear();
    WriteText(Q() / "own.dat", "deck of own\n");
    WriteText(Q() / "thief.job", Submission("thief", "own.dat"));
    Queue_ScanJobFiles();
    ASSERT_NE(Job("thief"), nullptr);
    WriteText(Q() / "own.job", Submission("own", "own.dat"));
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("own"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(Q() / "own.bad"));
    EXPECT_TRUE(Said(messages, "Request own.job names as its input file own.dat, which job thief took before it"));
    // an input not there yet is awaited, said once however many scans pass
    messages.clear();
    WriteText(Q() / "late.job", Submission("late", "late.dat"));
    Queue_ScanJobFiles();
    Queue_ScanJobFiles();
    int told = 0;
    for (const std::string& m : messages) told += m.find("Request late.job waits for its input file late.dat") != std::string::npos;
    EXPECT_EQ(told, 1);
    WriteText(Q() / "late.dat", "deck of late\n");
    Queue_ScanJobFiles();
    ASSERT_NE(Job("late"), nullptr);
    // a file of the name the same user's ended job took is that user's next input: awaited, then
    // taken; one a job still waiting or running took is not (the thief's above)
    messages.clear();
    for (JobRecord& j : Queue_Server()->jobs)
        if (std::strcmp(j.name, "late") == 0) j.status = JOB_COMPLETED;
    WriteText(Q() / "next.job", Submission("next", "late.dat"));
    Queue_ScanJobFiles();
    EXPECT_TRUE(Said(messages, "Request next.job waits for its input file late.dat"));
    WriteText(Q() / "late.dat", "next deck\n");
    Queue_ScanJobFiles();
    ASSERT_NE(Job("next"), nullptr);
    EXPECT_EQ(ReadText(Job("next")->serverFile), "next deck\n");
    // names that differ only in case are two files here: each request takes its own
    messages.clear();
    WriteText(Q() / "in.dat", "deck of lower\n");
    WriteText(Q() / "IN.DAT", "deck of upper\n");
    WriteText(Q() / "lower.job", Submission("lower", "in.dat"));
    WriteText(Q() / "upper.job", Submission("upper", "IN.DAT"));
    Queue_ScanJobFiles();
    ASSERT_NE(Job("lower"), nullptr);
    ASSERT_NE(Job("upper"), nullptr);
    EXPECT_EQ(ReadText(Job("lower")->serverFile), "deck of lower\n");
    EXPECT_EQ(ReadText(Job("upper")->serverFile), "deck of upper\n");
    EXPECT_FALSE(Said(messages, "names too"));
    // a file of another user (only a run as root can give one away)
    if (geteuid() == 0) {
        messages.clear();
        WriteText(Q() / "theirs.dat", "deck of another user\n");
        ASSERT_EQ(chown((Q() / "theirs.dat").c_str(), 4242, 4242), 0);
        WriteText(Q() / "mine.job", Submission("mine", "theirs.dat"));
        Queue_ScanJobFiles();
        EXPECT_EQ(Job("mine"), nullptr);
        EXPECT_TRUE(Said(messages, "which belongs to another user"));
        EXPECT_TRUE(std::filesystem::exists(Q() / "theirs.dat"));
    }
}

// A value its field cannot hold as written (longer than the field, a priority or flag no job
// takes) is set aside by name, never cut or replaced by a default; a flag in lower case is the flag.
TEST_F(QueueTest, ARequestValueItsFieldCannotHoldIsSetAside)
{
    Line(0, "A", "a", 1);
    const std::string fortyNine(49, 'x');
    const struct {
        const char* key;  // the line replaced
        std::string value;
        const char* said;  // empty: taken
    } cases[] = {
        {"Priority=4", "Priority=16", "its value of Priority is longer than the field a job holds it in"},
        {"Priority=4", "Priority=3", "its Priority 3 is not 1, 2, 4 or 8"},
        {"Priority=4", "Priority=x", "its Priority x is not 1, 2, 4 or 8"},
        {"Retrieve=N", "Retrieve=yes", "its value of Retrieve is longer than the field a job holds it in"},
        {"Delete=N", "Delete=Q", "its Delete Q is not Y or N"},
        {"Jobname=v", "Jobname=" + fortyNine + "AAAAAAAAAAA", "its value of Jobname is longer than the field"},
        {"Retrieve=N", "Retrieve=y", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        messages.clear();
        std::string text = Submission("v", "v.dat");
        text.replace(text.find(c.key), std::strlen(c.key), c.value);
        WriteText(Q() / "v.dat", "deck\n");
        WriteText(Q() / "v.job", text);
        Queue_ScanJobFiles();
        if (!*c.said) {
            ASSERT_NE(Job("v"), nullptr);
            EXPECT_EQ(Job("v")->retrieve[0], 'Y');
            continue;
        }
        EXPECT_EQ(Job("v"), nullptr);
        EXPECT_EQ(Job(fortyNine.c_str()), nullptr);
        EXPECT_TRUE(Said(messages, std::string("Request v.job holds a value no job can take: ") + c.said));
        EXPECT_TRUE(std::filesystem::exists(Q() / "v.bad"));
        EXPECT_TRUE(std::filesystem::exists(Q() / "v.dat"));
        std::filesystem::remove(Q() / "v.bad");
    }
}

// A request that gives a key twice means one of two things: it is set aside by name, never run
// with the first value.
TEST_F(QueueTest, ARequestGivingAKeyTwiceIsSetAsideAsAmbiguous)
{
    Line(0, "A", "a", 1);
    Line(1, "B", "b", 1);
    const std::string whole = Submission("two", "two.dat");
    // Filler past the section list the profile reader holds, with no key in it.
    std::string filler;
    for (int i = 0; i < 3000; ++i) filler += std::string(99, 'x') + "\n";
    const struct {
        std::string line;  // the line given again, with another value
        const char* said;
    } cases[] = {
        {"Jobname=evil\n", "is ambiguous: it gives the key Jobname more than once"},
        {"ServerFile=two.dat\n", "is ambiguous: it gives the key ServerFile more than once"},
        {"Command=1\n", "is ambiguous: it gives the key Command more than once"},
        {"priority=1\n", "is ambiguous: it gives the key Priority more than once"},
        {" Delete = Y\n", "is ambiguous: it gives the key Delete more than once"},
        // a second section of the name, in either case, gives the keys again
        {"[WelkServer]\nPriority=8\n", "is ambiguous: it holds the section [WelkServer] 2 times"},
        {"[welkserver]\nJobname=evil\n", "is ambiguous: it holds the section [WelkServer] 2 times"},
        // a key given again past what is read of a request
        {filler + "Priority=8\nCommand=1\n", "is incomplete: it is longer than the 262144 bytes a request is read to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        messages.clear();
        WriteText(Q() / "two.dat", "deck\n");
        WriteText(Q() / "two.job", whole + c.line);
        Queue_ScanJobFiles();
        EXPECT_EQ(Job("two"), nullptr);
        EXPECT_EQ(Job("evil"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(Q() / "two.bad"));
        EXPECT_TRUE(Said(messages, std::string("Request two.job ") + c.said));
        EXPECT_TRUE(std::filesystem::exists(Q() / "two.dat"));
        std::filesystem::remove(Q() / "two.bad");
    }
    EXPECT_TRUE(started.empty());
    // a one-key request too: neither job is deleted
    Submit("k1", 0);
    Submit("k2", 0);
    Queue_ScanJobFiles();
    running.clear();
    Queue_ScanJobFiles();
    Queue_ScanJobFiles();
    WriteText(Q() / "d.job", "[WelkServer]\nDeleteJob=k1\nDeleteJob=k2\n");
    Queue_ScanJobFiles();
    EXPECT_NE(Job("k1"), nullptr);
    EXPECT_NE(Job("k2"), nullptr);
    EXPECT_TRUE(Said(messages, "Request d.job is ambiguous: it gives the key DeleteJob more than once"));
}

// Job names are one in any case: a second submission is refused, a resubmission waits while the
// job it replaces runs, and a delete removes only the job it names.
TEST_F(QueueTest, NamesThatDifferOnlyInCaseAreOneJob)
{
    Line(0, "A", "a", 1);
    Submit("Q7", 0);
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("Q7"), JOB_ACTIVE);
    Submit("q7", 0);
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("q7"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(Q() / "q7.bad"));
    EXPECT_FALSE(std::filesystem::exists(Q() / "q7"));
    EXPECT_TRUE(Said(messages, "the queue holds job Q7"));
    // a resubmission of the running job in another case waits for it
    WriteText(Q() / "q7.dat", "deck\n");
    WriteText(Q() / "q7.job", Submission("q7", "q7.dat", "Y"));
    Queue_ScanJobFiles();
    EXPECT_TRUE(std::filesystem::exists(Q() / "q7.job"));
    EXPECT_EQ(Job("q7"), nullptr);
    running.clear();
    Queue_ScanJobFiles();  // Q7 is found ended after this scan's requests
    Queue_ScanJobFiles();  // the resubmission replaces it
    EXPECT_EQ(Job("Q7"), nullptr);
    ASSERT_NE(Job("q7"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Q() / "Q7"));

    // a queue written before names were one in any case holds both: a delete takes its own
    for (const char* name : {"R1", "r1"}) {
        JobRecord* free = nullptr;
        for (JobRecord& j : Queue_Server()->jobs)
            if (!free && j.name[0] == '\0') free = &j;
        ASSERT_NE(free, nullptr);
        std::snprintf(free->name, sizeof free->name, "%s", name);
        std::snprintf(free->command, sizeof free->command, "0");
        free->status = JOB_COMPLETED;
        std::filesystem::create_directory(Q() / name);
        WriteText(Q() / name / "out.txt", name);
    }
    Request("del", "DeleteJob", "r1");
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("r1"), nullptr);
    EXPECT_NE(Job("R1"), nullptr);
    EXPECT_EQ(ReadText(Q() / "R1" / "out.txt"), "R1");
}

// A request cut while it was written, at any key or inside a line, is set aside as incomplete and
// never run with defaults in place of what it lacks.
TEST_F(QueueTest, CutRequestsAreSetAsideAsIncompleteAndNeverRun)
{
    Line(0, "A", "a", 1);
    const std::string whole = Submission("cut", "cut.dat");
    std::vector<size_t> cuts;
    for (size_t i = 1; i < whole.size(); ++i) {
        if (whole[i - 1] == '\n') cuts.push_back(i);          // after every line
        if (whole[i] == '=') cuts.push_back(i + 1);            // inside every line
    }
    cuts.push_back(5);  // inside the section line
    for (size_t n : cuts) {
        SCOPED_TRACE(whole.substr(0, n));
        messages.clear();
        WriteText(Q() / "cut.dat", "deck\n");
        WriteText(Q() / "cut.job", whole.substr(0, n));
        Queue_ScanJobFiles();
        EXPECT_EQ(Job("cut"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(Q() / "cut.job"));
        EXPECT_TRUE(std::filesystem::exists(Q() / "cut.bad"));
        EXPECT_TRUE(Said(messages, "Request cut.job is incomplete: "));
        EXPECT_TRUE(std::filesystem::exists(Q() / "cut.dat"));  // the input stays where the client put it
        std::filesystem::remove(Q() / "cut.bad");
    }
    EXPECT_TRUE(started.empty());
    // a one-key request cut inside its value changes nothing
    Submit("keep", 0);
    Queue_ScanJobFiles();
    running.clear();
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("keep"), JOB_COMPLETED);
    WriteText(Q() / "d.job", "[WelkServer]\nDeleteJob=kee");
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("keep"), JOB_COMPLETED);
    EXPECT_TRUE(std::filesystem::exists(Q() / "d.bad"));
    // the whole request is taken
    WriteText(Q() / "cut.job", whole);
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("cut"), JOB_ACTIVE);
}

// A job's end says how its program ended.
TEST_F(QueueTest, AJobsEndSaysHowItsProgramEnded)
{
    Line(0, "A", "a", 5);
    Queue_Server()->queNumJob = 5;
    for (const char* name : {"ok", "failed", "killed"}) {
        Submit(name, 0);
        Queue_ScanJobFiles();
    }
    ASSERT_EQ(started.size(), 3u);
    exitCodes[started[1].process] = 3;
    signals[started[2].process] = 9;
    running.clear();
    messages.clear();
    Queue_ScanJobFiles();
    for (const char* name : {"ok", "failed", "killed"}) EXPECT_EQ(StatusOf(name), JOB_COMPLETED) << name;
    EXPECT_TRUE(Said(messages, "Job failed completed (exit 3)"));
    EXPECT_TRUE(Said(messages, "Job killed completed: its program was killed by signal 9"));
    EXPECT_FALSE(Said(messages, "Job ok completed"));  // a clean end is a note, not a message
}

// The client's files appear in the queue folder only once whole, and never over another file.
TEST_F(QueueTest, TheClientPlacesFilesWholeAndNeverReplaces)
{
    QueueServerEntry& e = Queue_Client()->servers[0];
    std::strcpy(e.name, "share");
    e.method = XFER_SHARED;
    WriteText(dir / "a.job", "[WelkServer]\nDeleteJob=x\n");
    std::string from = (dir / "a.job").string(), to = (Q() / "a.job").string();
    EXPECT_EQ(Queue_PlaceFile(from.data(), to.data()), 1);
    EXPECT_EQ(ReadText(to), "[WelkServer]\nDeleteJob=x\n");
    WriteText(dir / "a.job", "[WelkServer]\nDeleteJob=y\n");
    EXPECT_EQ(Queue_PlaceFile(from.data(), to.data()), 0);
    EXPECT_EQ(ReadText(to), "[WelkServer]\nDeleteJob=x\n");
    std::string missing = (dir / "absent" / "a.job").string();
    EXPECT_EQ(Queue_PlaceFile(from.data(), missing.data()), 0);
    for (const auto& f : std::filesystem::directory_iterator(Q()))
        EXPECT_EQ(f.path().filename().string().find(".part"), std::string::npos) << f.path();
}

// Whole requests an editor or another system wrote: the section line in another case or after a
// byte-order mark; and requests that could never be taken are set aside, not left for ever.
TEST_F(QueueTest, RequestsAreTakenAsTheProfileReaderTakesThemAndHopelessOnesSetAside)
{
    Line(0, "A", "a", 5);
    Queue_Server()->queNumJob = 5;
    WriteText(Q() / "low.dat", "deck\n");
    std::string low = Submission("low", "low.dat");
    low.replace(0, 12, "[welkserver]");
    WriteText(Q() / "low.job", low);
    WriteText(Q() / "bom.dat", "deck\n");
    WriteText(Q() / "bom.job", "\xEF\xBB\xBF" + Submission("bom", "bom.dat"));
    Queue_ScanJobFiles();
    Queue_ScanJobFiles();
    EXPECT_NE(Job("low"), nullptr);
    EXPECT_NE(Job("bom"), nullptr);
    // a file where the job's folder must go
    WriteText(Q() / "same", "not a folder\n");
    WriteText(Q() / "same.dat", "deck\n");
    WriteText(Q() / "same.job", Submission("same", "same.dat"));
    Queue_ScanJobFiles();
    EXPECT_TRUE(std::filesystem::exists(Q() / "same.bad"));
    EXPECT_TRUE(Said(messages, "whose folder cannot be made"));
    // a request named after the queue file keeps its whole name when set aside
    WriteText(Q() / "Welk.que.job", "[WelkServer]\nResubmit=N\n");
    Queue_ScanJobFiles();
    EXPECT_TRUE(std::filesystem::exists(Q() / "Welk.que.job.bad"));
    EXPECT_FALSE(std::filesystem::exists(Q() / "Welk.que.bad"));
}

// A job folder swapped for a link leads nowhere: a DeleteJob, a resubmission and the scan's sweep
// free the job by name and touch neither the link nor the folder it points to, and a job whose
// folder became a link is never started in it.
TEST_F(QueueTest, AJobFolderThatIsALinkIsNeverFollowed)
{
    Line(0, "A", "a", 5);
    Queue_Server()->queNumJob = 5;
    std::filesystem::create_directory(dir / "victim");
    WriteText(dir / "victim" / "thesis.txt", "precious\n");
    const auto victim = Tree(dir / "victim");
    const struct {
        const char* how;
        bool pending;  // swapped before the job ran
    } cases[] = {{"delete", false}, {"resubmit", false}, {"sweep", false}, {"start", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        messages.clear();
        started.clear();
        Queue_Server()->queNumJob = c.pending ? 0 : 5;
        Submit("swap", 0);
        Queue_ScanJobFiles();
        ASSERT_NE(Job("swap"), nullptr);
        if (!c.pending) {
            running.clear();
            Queue_ScanJobFiles();
            ASSERT_EQ(StatusOf("swap"), JOB_COMPLETED);
        }
        std::filesystem::rename(Q() / "swap", dir / "swap.moved");
        std::filesystem::create_directory_symlink(dir / "victim", Q() / "swap");
        const std::string how = c.how;
        if (how == "delete") {
            for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i)
                if (std::strcmp(Queue_Server()->jobs[i].name, "swap") == 0) Queue_ServerDeleteJob(i);
            EXPECT_TRUE(Said(messages, "Job swap is deleted from the queue, but its job folder"));
        } else if (how == "resubmit") {
            WriteText(Q() / "swap.dat", "new deck\n");
            WriteText(Q() / "swap.job", Submission("swap", "swap.dat", "Y"));
            Queue_ScanJobFiles();
            EXPECT_TRUE(std::filesystem::exists(Q() / "swap.bad"));  // its folder's place is taken
            std::filesystem::remove(Q() / "swap.bad");
            std::filesystem::remove(Q() / "swap.dat");
        } else if (how == "start") {
            Queue_Server()->queNumJob = 5;
            Queue_StartJobs();
            EXPECT_TRUE(started.empty());
            Queue_ScanJobFiles();
        } else {
            Queue_ScanJobFiles();
        }
        EXPECT_EQ(Job("swap"), nullptr);
        EXPECT_TRUE(started.empty() || !c.pending);
        if (how != "delete") EXPECT_TRUE(Said(messages, "is a link, not a folder")) << messages.size();
        EXPECT_TRUE(std::filesystem::is_symlink(Q() / "swap"));
        EXPECT_EQ(Tree(dir / "victim"), victim);
        std::filesystem::remove(Q() / "swap");
        std::filesystem::remove_all(dir / "swap.moved");
    }
}

// Only a request file its client placed is read: a link to another user's request is set aside by
// name and the request it points to runs; a FIFO is set aside, never waited on; a name holding a
// line end is set aside, shown with its line end written out, and writes no line of its own.
TEST_F(QueueTest, ARequestIsAPlainFileOfAPlainName)
{
    Line(0, "A", "a", 5);
    Queue_Server()->queNumJob = 5;
    WriteText(Q() / "v.dat", "deck of v\n");
    WriteText(Q() / "v.job", Submission("v", "v.dat"));
    std::filesystem::create_symlink(Q() / "v.job", Q() / "a.job");
    ASSERT_EQ(mkfifo((Q() / "f.job").c_str(), 0644), 0);
    WriteText(Q() / "n.dat", "deck of n\n");
    WriteText(Q() / "x\nJob payroll completed (exit 0).\nz.job", Submission("n", "n.dat"));
    Queue_ScanJobFiles();
    EXPECT_NE(Job("v"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(Q() / "v" / "v.job"));
    EXPECT_TRUE(Said(messages, "Request a.job is a link, not a request file"));
    EXPECT_TRUE(std::filesystem::is_symlink(Q() / "a.bad"));
    EXPECT_TRUE(Said(messages, "Request f.job is no regular file"));
    EXPECT_TRUE(std::filesystem::is_fifo(Q() / "f.bad"));
    EXPECT_EQ(Job("n"), nullptr);
    EXPECT_TRUE(Said(messages, "Request x\\nJob payroll completed (exit 0).\\nz.job has a name holding control characters"));
    EXPECT_TRUE(std::filesystem::exists(Q() / "n.dat"));
    for (const std::string& m : messages) EXPECT_EQ(m.find('\n'), std::string::npos) << m;
}

// A request no scan could ever take is set aside with its reason, never left to wait without a
// word: its job's folder is in the way (a file, or a folder a deleted job left) or cannot be made,
// or its input's place in the job folder passes what a job record holds. A DeleteJob of an Active
// job says why it deletes nothing.
TEST_F(QueueTest, ARequestThatCanNeverBeTakenIsSetAsideWithItsReason)
{
    Line(0, "A", "a", 5);
    Queue_Server()->queNumJob = 5;
    // a job whose program made a folder of its own: its delete keeps the folder, and says so
    Submit("sub", 0);
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("sub"), JOB_ACTIVE);
    Request("d1", "DeleteJob", "sub");
    Queue_ScanJobFiles();
    EXPECT_NE(Job("sub"), nullptr);
    EXPECT_TRUE(Said(messages, "Request d1.job asks to delete job sub, which is Active; it is not deleted"));
    running.clear();
    Queue_ScanJobFiles();
    std::filesystem::create_directory(Q() / "sub" / "out");
    Request("d2", "DeleteJob", "sub");
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("sub"), nullptr);
    EXPECT_TRUE(Said(messages, "its folder " + (Q() / "sub").string() + " is kept: it holds folders"));
    const std::string longName = std::string(240, 'L') + ".dat";  // a file name, but past 259 in the job folder
    const struct {
        const char* job;
        std::string input;
        const char* why;
    } cases[] = {
        {"sub", "sub.dat", "whose folder " /* the one the deleted job left */},
        {"long", longName, "whose place in the job folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        messages.clear();
        WriteText(Q() / c.input, "deck\n");
        WriteText(Q() / (std::string(c.job) + ".job"), Submission(c.job, c.input));
        Queue_ScanJobFiles();
        EXPECT_EQ(Job(c.job), nullptr);
        EXPECT_TRUE(std::filesystem::exists(Q() / (std::string(c.job) + ".bad")));
        EXPECT_TRUE(Said(messages, c.why)) << (messages.empty() ? "" : messages.back());
        EXPECT_TRUE(std::filesystem::exists(Q() / c.input));  // the input stays where its client put it
    }
}

// The queue's files judged by Python's own readers: "Welk.ini" and ".job" files by configparser,
// "Welk.que" by struct in both byte orders; settings defaults, ranges and the password's form.
#include <sys/stat.h>

#include "queue_fixture.h"

namespace {

// Runs a Python script with arguments; its standard output, or "ERROR" when it failed.
std::string Python(const std::string& script, const std::string& args)
{
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's script.
    const std::string path = "/tmp/tarko_queue_py_" + std::to_string(getpid()) + ".py";
    {
        // The inner block closes the stream, which flushes the script to disk before python3 opens
        // it.
        std::ofstream f(path);
        f << script;
    }
    FILE* p = popen(("/usr/bin/python3 " + path + " " + args + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while (p && (n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    // A failed popen gives -1 and a script that raised gives a nonzero status. Both take the
    // "ERROR " path, and since stderr is merged into the pipe the traceback appears in the failed
    // comparison.
    const int rc = p ? pclose(p) : -1;
    std::remove(path.c_str());
    return rc == 0 ? out : "ERROR " + out;
}

// RawConfigParser leaves "%" alone, so a value such as "solve %p" is not taken for an
// interpolation, and optionxform = str keeps the case of the keys. Each section becomes one line
// of key=value pairs in file order, which lets the tests compare order as well as content.
const char* QUEUE_PY_INI = R"(import configparser, sys
c = configparser.RawConfigParser(); c.optionxform = str
c.read(sys.argv[1])
for s in c.sections():
    print('[%s]' % s, ' '.join('%s=%s' % kv for kv in c.items(s)))
)";

}  // namespace

// Settings go from memory to the file, are read there by Python, and then come back through
// Queue_ReadClientSettings into a cleared state. The pointer c stays in use across
// Queue_ResetState, so the test relies on the state being cleared in place.
TEST_F(QueueTest, ClientSettingsRoundTripAndKeepThePasswordPrivate)
{
    QueueClientState* c = Queue_Client();
    c->actServ = 1;
    c->queTimer = 30;
    std::strcpy(c->cmdOpt, "mem=8");
    std::strcpy(c->servers[0].name, "Local");
    std::strcpy(c->servers[0].queDir, "/srv/queue");
    std::strcpy(c->servers[1].name, "Far");
    c->servers[1].method = XFER_FTP;
    std::strcpy(c->servers[1].ftpAddr, "ftp.example.net");
    std::strcpy(c->servers[1].ftpUser, "ann");
    std::strcpy(c->servers[1].ftpPass, "s3cr\xe9t\x80");  // bytes 0x80 and above
    ASSERT_TRUE(Queue_WriteClientSettings());
    const std::string ini = (dir / "Welk.ini").string();
    struct stat st;
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    // The stored password can be turned back into plain text, so the file has to be readable and
    // writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string seen = Python(QUEUE_PY_INI, ini);
    EXPECT_NE(seen.find("[WelkClient] ActServ=1 QueTimer=30 CmdOpt=mem=8 FileRet=* Editor= AutoRet=N AutoDel=N"),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find("[Server 0] ServName=Local Method=0 QueDir=/srv/queue"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("s3cr"), std::string::npos) << seen;
    // The search starts at the second server's section, so a password key of the first cannot
    // match. A missing section also ends as npos, which the next line catches.
    const size_t pass = seen.find("FTPPass=", seen.find("[Server 1]"));
    ASSERT_NE(pass, std::string::npos);
    // The password has 7 bytes, hence 14 digits. The 15th character taken is the separator after
    // the value, so the first non-digit must be at index 14; a longer value would give npos.
    EXPECT_EQ(seen.substr(pass + 8, 15).find_first_not_of("0123456789abcdef"), 14u);  // 2 x 7 digits
    EXPECT_EQ(seen.find("[Server 2]"), std::string::npos);

    // Without this reset the old values would still be in memory and the checks below would pass
    // even if nothing were read.
    Queue_ResetState();
    ASSERT_TRUE(Queue_ReadClientSettings());
    EXPECT_EQ(c->actServ, 1);
    EXPECT_EQ(c->queTimer, 30);
    EXPECT_STREQ(c->servers[1].ftpPass, "s3cr\xe9t\x80");
    EXPECT_EQ(c->servers[1].method, XFER_FTP);
    EXPECT_STREQ(c->servers[0].queDir, "/srv/queue");

    // defaults: no QueTimer polls every 10 s, a blank FileRet retrieves "*", out-of-range values default
    WriteText(dir / "Welk.ini", "[WelkClient]\nActServ=99\nFileRet=   \nAutoRet=Yes\n[Server 0]\nServName=S\nMethod=7\n"
                                "FTPPass=\n");
    // There is no reset before this read: the timer still holds 30 and actServ 1, so a missing or
    // refused key must actively put the default in place of the old value.
    ASSERT_TRUE(Queue_ReadClientSettings());
    EXPECT_EQ(c->queTimer, 10);
    EXPECT_STREQ(c->fileRet, "*");
    EXPECT_EQ(c->actServ, 0);
    EXPECT_TRUE(c->autoRet);
    EXPECT_EQ(c->servers[0].method, XFER_SHARED);
    EXPECT_STREQ(c->servers[0].ftpPass, "");
}

TEST_F(QueueTest, PasswordScrambleRoundTrip)
{
    // The cases cover the empty text, one character, a longer run of 16, and bytes at 0x7f and
    // above, where a signed char would go wrong if it were widened carelessly.
    for (const char* password : {"", "a", "0123456789abcdef", "\x80\xff\x7f !~"}) {
        char stored[128], back[64];
        Queue_ScramblePassword(password, stored, sizeof stored, false);
        EXPECT_EQ(std::strlen(stored), 2 * std::strlen(password));
        EXPECT_EQ(std::string(stored).find_first_not_of("0123456789abcdef"), std::string::npos);
        Queue_ScramblePassword(stored, back, sizeof back, true);
        EXPECT_STREQ(back, password);
    }
    char back[16];
    // The pair "41" is valid by itself, yet the result is empty: one bad digit rejects the whole
    // text and leaves no partial password.
    Queue_ScramblePassword("zz41", back, sizeof back, true);  // not hexadecimal: nothing is read
    EXPECT_STREQ(back, "");
}

TEST_F(QueueTest, ServerSettingsLinesAndTheQueueFileInBothByteOrders)
{
    WriteText(dir / "Welk.ini", "[WelkServer]\nQueDir=" + Q().string() +
                                    "\nQueNumJob=3\nCmdTitle0=Zero\nCmdCmd0=solve %p\nCmdMaxJob0=2\n"
                                    "CmdTitle1=One\nCmdCmd1=one\nCmdMaxJob1=-1\nCmdProg1=17\n"
                                    "CmdTitle3=Three\nCmdCmd3=three\nCmdMaxJob3=-2\nCmdProg3=99\n");
    ASSERT_TRUE(Queue_ReadServerSettings());
    QueueServerState* s = Queue_Server();
    EXPECT_EQ(s->queNumJob, 3);
    EXPECT_EQ(s->lines[1].maxJob, -1);  // linked to line 0
    EXPECT_EQ(s->lines[1].prog, 17);
    EXPECT_EQ(s->lines[3].maxJob, 0);  // it named a linked line
    EXPECT_EQ(s->lines[3].prog, 0);    // out of the list
    // a job record, then the settings written back: lines 0 and 1 only, and the queue file
    JobRecord& j = s->jobs[0];
    std::strcpy(j.name, "Run1");
    j.status = 3;
    j.priority = 3;
    j.submitted = 1234;
    std::strcpy(j.command, "1");
    // Queue_DropOrphanJobs frees a record whose job folder is gone, so Run1 gets its folder before
    // anything is written.
    std::filesystem::create_directory(Q() / "Run1");
    ASSERT_TRUE(Queue_WriteServerSettings());
    const std::string seen = Python(QUEUE_PY_INI, (dir / "Welk.ini").string());
    EXPECT_NE(seen.find("CmdTitle1=One"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("CmdTitle3"), std::string::npos) << seen;
    EXPECT_STREQ(Queue_StatusLetter(j.status), "R");
    EXPECT_STREQ(Queue_StatusWord(j.status), "Retrieved");
    EXPECT_STREQ(Queue_PriorityWord(j.priority), "Overnight");

    // Python decodes the file, writes it again big-endian; both read the same here
    const std::string que = (Q() / "Welk.que").string(), swapped = (dir / "swapped.que").string();
    // The file is a 12-byte header (byte order, time, row count), rows of 568 bytes with two
    // integers at 560 and 564, a job count, then the job records. With 2 rows the count is at 12 +
    // 1136 = 1148 and the first record at 1152. Only the integers are swapped; texts and the
    // status byte at 894 have no byte order.
    const std::string decoded = Python(R"(import struct, sys
d = open(sys.argv[1], 'rb').read()
order, time, rows = struct.unpack_from('<iii', d, 0)
print(order, rows, [d[12 + 568 * r: 12 + 568 * r + 50].split(b'\0')[0].decode() for r in range(rows)])
at = 12 + 568 * rows
jobs = struct.unpack_from('<i', d, at)[0]
p, sub = struct.unpack_from('<ii', d, at + 4)
print(jobs, p, sub, d[at + 4 + 16: at + 4 + 66].split(b'\0')[0].decode(), d[at + 4 + 894])
out = bytearray(d)
def swap(off): out[off:off + 4] = struct.pack('>i', struct.unpack_from('<i', d, off)[0])
for off in (0, 4, 8): swap(off)
for r in range(rows): swap(12 + 568 * r + 560); swap(12 + 568 * r + 564)
swap(at)
for k in range(4): swap(at + 4 + 4 * k)
open(sys.argv[2], 'wb').write(out)
)",
                                       que + " " + swapped);
    EXPECT_EQ(decoded, "1 2 ['Zero', 'One']\n1 3 1234 Run1 3\n");
    QueueFileContent* a = new QueueFileContent{};
    QueueFileContent* b = new QueueFileContent{};
    ASSERT_TRUE(Queue_ReadQueueFileAt(que.c_str(), a));
    ASSERT_TRUE(Queue_ReadQueueFileAt(swapped.c_str(), b));
    EXPECT_EQ(b->lineCount, 2);
    EXPECT_EQ(b->lines[1].maxJob, -1);
    EXPECT_EQ(b->jobs[0].submitted, 1234);
    // These compare raw bytes, so unused lines and whatever follows the end of each text must
    // match too, not just the visible values.
    EXPECT_EQ(std::memcmp(a->lines, b->lines, sizeof a->lines), 0);
    EXPECT_EQ(std::memcmp(a->jobs, b->jobs, sizeof(JobRecord)), 0);

    // a file that begins with 2, and counts past the file, are not read
    struct Bad {
        // Explicit lengths keep the embedded zero bytes. The first has order word 2; the second
        // claims 5 rows, 2840 bytes, after a bare header; the third claims 0x12d = 301 jobs, one
        // more than the queue holds, with none following.
        std::string bytes;
    } bad[] = {{std::string("\x02\0\0\0", 4) + std::string(20, '\0')},
               {std::string("\x01\0\0\0\0\0\0\0\x05\0\0\0", 12)},
               {std::string("\x01\0\0\0\0\0\0\0\0\0\0\0\x2d\x01\0\0", 16)}};
    for (const Bad& x : bad) {
        // 77 is a marker: a refused file must leave the caller's content untouched, so the parser
        // may not store counts before it has checked them.
        b->lineCount = 77;
        std::string reason;
        EXPECT_NE(Queue_ParseQueueFile(reinterpret_cast<const uint8_t*>(x.bytes.data()), x.bytes.size(), b, &reason),
                  QUEUE_FILE_OK);
        EXPECT_EQ(b->lineCount, 77);  // unchanged
    }
    delete a;
    delete b;
}

TEST_F(QueueTest, SubmissionFileIsReadByConfigparserAndByTheServer)
{
    JobRecord j{};
    std::strcpy(j.name, "Beam");
    std::strcpy(j.user, "ann");
    std::strcpy(j.client, "ws1");
    std::strcpy(j.clientFile, "C:\\work\\beam.dat");
    std::strcpy(j.serverFile, "\\\\srv\\q\\beam.dat");
    std::strcpy(j.command, "12");
    std::strcpy(j.options, "mem=4 scr=yes");
    j.priority = PRIO_LOW;
    std::strcpy(j.retrieve, "Y");
    std::strcpy(j.deleteAfter, "N");
    const std::string path = (Q() / "Beam.job").string();
    ASSERT_TRUE(Queue_WriteSubmission(path.c_str(), &j, true));
    EXPECT_FALSE(Queue_WriteSubmission(path.c_str(), &j, true));  // never over a request not yet taken
    // Only the first "=" separates key from value, so "mem=4 scr=yes" survives whole, and
    // backslashes are written without escaping. The true passed above becomes Resubmit=Y, and
    // PRIO_LOW is stored as 4.
    EXPECT_EQ(Python(QUEUE_PY_INI, path),
              "[WelkServer] Resubmit=Y User=ann Client=ws1 Jobname=Beam ClientFile=C:\\work\\beam.dat "
              "ServerFile=\\\\srv\\q\\beam.dat Command=12 CommandOpt=mem=4 scr=yes Priority=4 Retrieve=Y Delete=N\n");
    JobRequest r;
    ASSERT_TRUE(Queue_ReadRequest(path.c_str(), &r));
    EXPECT_STREQ(r.jobname, "Beam");
    EXPECT_STREQ(r.command, "12");
    EXPECT_STREQ(r.priority, "4");
    EXPECT_STREQ(r.resubmit, "Y");
    EXPECT_STREQ(Queue_ProgramTypeText(17), "17..ABAQUS");
    EXPECT_EQ(Queue_ProgramTypeValue(29), 29);
    // 29 is still accepted as a program type and 30 is past the end, where the text is null, so
    // callers must check before printing it.
    EXPECT_EQ(Queue_ProgramTypeText(30), nullptr);
}

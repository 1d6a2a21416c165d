// The crash save of the built program when it faults (in ordinary code, inside an allocator that
// holds its lock, in the middle of the cache's write-back) or is told to end while it works: each
// leaves a backup that opens with every record and the unsaved work, and the run ends with
// 128 + the signal instead of hanging.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "tests/app/startup/startup_helpers.h"

namespace {

constexpr int32_t kVariables = 60;

// A program file that defines V1 = 101 ... V60 = 160 (the unsaved work) and says when it is done.
std::string DefiningProgram(const std::string& tail)
{
    std::string text;
    for (int32_t i = 1; i <= kVariables; i++)
        text += "#DEF(V" + std::to_string(i) + ", " + std::to_string(100 + i) + ")\r\n";
    return text + "#ECHO(defined)\r\n" + tail;
}

struct Backup {
    bool opened = false;
    bool marker = false;
    bool crashMark = false;
    int32_t audit = -1;
    std::map<std::string, double> variables;
};

// Opens a backup directly: the marker point, the crash mark, the directory audit and every variable.
Backup ReadBackup(const std::string& path)
{
    Backup b;
    DbCacheSettings settings;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    b.opened = ModelDirect_Open(path.c_str(), &settings);
    if (b.opened) {
        b.marker = Db_RecordExists(DBT_POINT, SET_MAIN, 42);
        b.crashMark = Db_Header()->crashSaved != 0;
        b.audit = Db_Audit();
        int32_t id = 0;
        VariableRecord rec;
        while (Db_ReadNext(&id, &rec))
            b.variables[std::string(rec.name, strnlen(rec.name, sizeof rec.name))] = rec.value;
    }
    ModelDirect_Close(false);
    ModelDirect_Reset();
    return b;
}

void ExpectEveryVariable(const Backup& b, const std::string& where)
{
    EXPECT_EQ(b.variables.size(), static_cast<size_t>(kVariables)) << where;
    for (int32_t i = 1; i <= kVariables; i++) {
        auto it = b.variables.find("V" + std::to_string(i));
        ASSERT_NE(it, b.variables.end()) << where << ": V" << i;
        EXPECT_EQ(it->second, 100.0 + i) << where;
    }
}

TEST(CrashFault, EachFaultLeavesABackupThatOpensWithEveryRecord)
{
    struct Case {
        const char* name;
        std::vector<std::string> place;  // the words after -TESTFAULT
        bool preloadAllocator;
    } cases[] = {
        {"ordinary code", {}, false},
        {"inside the allocator", {"MALLOC"}, true},
        {"in the cache's write-back", {"CACHE"}, false},
    };
    for (const Case& c : cases) {
        TarkoRunOptions options;
        options.limitSeconds = 120;
        if (c.preloadAllocator) {
#ifdef TARKO_FAULT_MALLOC_LIB
            options.env.push_back({"LD_PRELOAD", TARKO_FAULT_MALLOC_LIB});
#else
            continue;  // a sanitizer build: its own allocator cannot be stood in front of
#endif
        }
        TempFolder dir, temp;
        WriteTextFile(dir.File("TARKO.INI"), "");
        ASSERT_TRUE(WriteMarkerModel(dir.File("work.mod"), 42));
        WriteTextFile(dir.File("defs.prg"), DefiningProgram(""));
        std::vector<std::string> args{"-TESTFAULT"};
        args.insert(args.end(), c.place.begin(), c.place.end());
        args.insert(args.end(), {"-P", "defs.prg", "work.mod"});
        TarkoRun run = RunTarko(dir.path, args, temp.path, options);

        EXPECT_EQ(run.status, 128 + SIGSEGV) << c.name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("defined"), std::string::npos) << c.name << "\n" << run.out;
        const std::string backup = temp.File("back000.mod");
        EXPECT_NE(run.err.find("An unrecoverable error has occurred. Your current session has been saved to " + backup +
                               ". To recover open that model, but check it carefully for errors."),
                  std::string::npos)
            << c.name << "\n"
            << run.err;
        const Backup b = ReadBackup(backup);
        ASSERT_TRUE(b.opened) << c.name;
        EXPECT_TRUE(b.marker) << c.name;
        EXPECT_TRUE(b.crashMark) << c.name;
        EXPECT_EQ(b.audit, 0) << c.name;
        ExpectEveryVariable(b, c.name);
    }
}

TEST(CrashFault, TerminationInTheMiddleOfTheWorkKeepsWhatWasDone)
{
    // The program file loops for ever after its work (label 1 jumps to itself); the request to end
    // comes while it runs.
    for (int sig : {SIGTERM, SIGHUP}) {
        TempFolder dir, temp;
        WriteTextFile(dir.File("TARKO.INI"), "");
        ASSERT_TRUE(WriteMarkerModel(dir.File("work.mod"), 42));
        WriteTextFile(dir.File("busy.prg"), DefiningProgram("#(1)#GOTO(1)\r\n"));
        TarkoRunOptions options;
        options.signalWhen = "defined";
        options.signal = sig;
        options.limitSeconds = 120;
        TarkoRun run = RunTarko(dir.path, {"-P", "busy.prg", "work.mod"}, temp.path, options);

        EXPECT_EQ(run.status, 128 + sig) << run.out << run.err;
        const std::string backup = temp.File("back000.mod");
        EXPECT_NE(run.err.find(std::string("The program was ended by a signal (") +
                               (sig == SIGTERM ? "SIGTERM" : "SIGHUP") + "). Your current session has been saved to " +
                               backup + ". To recover open that model"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("unrecoverable"), std::string::npos) << run.err;
        const Backup b = ReadBackup(backup);
        ASSERT_TRUE(b.opened) << sig;
        EXPECT_TRUE(b.marker);
        EXPECT_TRUE(b.crashMark);
        EXPECT_EQ(b.audit, 0);
        ExpectEveryVariable(b, "signal " + std::to_string(sig));
        // The model file itself is as it was saved.
        EXPECT_EQ(ReadBackup(dir.File("work.mod")).variables.size(), 0u);
    }
}

}  // namespace

// Shared set-up of the model lifecycle tests: default preferences, scratch and journal files in a
// temporary folder of the test's own (TEMP), commands run as the dispatcher frames them, snapshots
// of every record for comparisons, and failing I/O on the N-th write.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/settings.h"
#include "core/db/db.h"
#include "core/db/db_internal.h"
#include "core/db/journal.h"
#include "core/db/model_direct.h"
#include "core/db/model_file.h"
#include "core/util/file_util.h"
#include "core/msg/unattended_answer.h"
#include "platform/cfb/cfb.h"

// Fails the N-th write (counted over compound-file and journal writes alike) once armed.
struct FailingIo {
    static inline int64_t count = 0;
    static inline int64_t failAt = -1;  // 1-based; -1 never
    static inline bool reads = false;   // count reads too
    static inline int64_t failures = 0;
    static bool Hook(int32_t op, const char*, uint64_t, size_t)
    {
        if (op != CFB_IO_WRITE && op != CFB_IO_RESIZE && !(reads && op == CFB_IO_READ)) return true;
        if (++count == failAt) {
            failures++;
            return false;
        }
        return true;
    }
    static void Arm(int64_t n, bool withReads = false)
    {
        count = 0;
        failAt = n;
        reads = withReads;
        failures = 0;
        Cfb_SetIoHook(Hook);
        Journal_SetIoHook(Hook);
    }
    static void Disarm()
    {
        Cfb_SetIoHook(nullptr);
        Journal_SetIoHook(nullptr);
        failAt = -1;
    }
};

class ModelTest : public ::testing::Test {
protected:
    std::string dir;
    struct Saved {
        const char* name;
        std::string old;
        bool had = false;
    } saved[2] = {{"TEMP"}, {"TMPDIR"}};

    void SetUp() override
    {
        Model_Reset();
        Cfb_Reset();
        Msg_Reset();
        Msg_ResetUnattended();
        Core_ResetSettings();
        CoreSettings& p = Core_Settings();
        p.UseScratchFile = true;
        p.KillScratchFile = true;
        p.UndoLevels = 10;
        Db_RegisterAllRecordSizes();
        const char* tmp = getenv("TMPDIR");
        std::string tmpl = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/tarko_model_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_EQ(system(("mkdir -p '" + dir + "/temp'").c_str()), 0);
        // Both names of the temporary folder point at the test's own: the untitled model's scratch
        // file and the named models' copies are found there whatever the caller's TMPDIR.
        for (Saved& v : saved) {
            const char* t = getenv(v.name);
            v.had = t != nullptr;
            if (t) v.old = t;
            setenv(v.name, (dir + "/temp").c_str(), 1);
        }
    }
    void TearDown() override
    {
        FailingIo::Disarm();
        Model_Reset();
        Cfb_Reset();
        for (const Saved& v : saved) {
            if (v.had) setenv(v.name, v.old.c_str(), 1);
            else unsetenv(v.name);
        }
        if (system(("rm -rf '" + dir + "'").c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }

    std::string TempDir() const { return dir + "/temp"; }

    void NewModel()
    {
        Model_SetTitle("", false);
        Db_InitNewHeader(Db_Header());
        ASSERT_TRUE(Model_Open());
        Db_SetTracking(true, false);
    }
    void OpenModel(const std::string& path)
    {
        Model_SetTitle(path.c_str(), false);
        ASSERT_TRUE(Model_Open()) << path;
        Db_SetTracking(true, false);
    }

    // One command as the dispatcher frames it: the previous journal closed, this one begun, the
    // handler, then the direct indexes rebuilt.
    template <typename F> static void Command(int32_t id, const char* title, F handler)
    {
        if (!Journal_IsExempt(id)) {
            Journal_Close();
            Journal_BeginCommand(id, title);
        }
        handler();
        Db_BuildDirectIndexes();
    }
    static bool Undo()
    {
        Journal_Close();
        Journal_BeginCommand(1101, "Undo");
        return Journal_Undo();
    }
    static bool Redo()
    {
        Journal_Close();
        Journal_BeginCommand(1102, "Redo");
        return Journal_Redo();
    }

    static std::vector<uint8_t> Pattern(int32_t type, int32_t id, uint32_t salt)
    {
        std::vector<uint8_t> r((size_t)Db_RecordSize(type));
        uint32_t x = (uint32_t)type * 2654435761u ^ (uint32_t)id * 2246822519u ^ salt * 40503u;
        for (uint8_t& b : r) {
            x = x * 1664525u + 1013904223u;
            b = (uint8_t)(x >> 24);
        }
        return r;
    }
    static bool Write(int32_t type, int32_t id, uint32_t salt, int32_t set = SET_MAIN)
    {
        std::vector<uint8_t> r = Pattern(type, id, salt);
        return Db_WriteBytes(type, id, r.data(), 0, set);
    }
    static bool Delete(int32_t type, int32_t id, int32_t set = SET_MAIN) { return Db_Delete(type, id, set); }

    // Every record of every type and set, with the header's per-type statistics.
    typedef std::map<std::string, std::vector<uint8_t>> Snapshot;
    static Snapshot Snap()
    {
        Snapshot s;
        for (int32_t t = 0; t < DBT_TABLE_SIZE; t++) {
            if (Db_RecordSize(t) <= 0 || t == DBT_CHANGE_LOG) continue;
            for (int32_t set = Db_NextSet(0, t, DB_SEEK_AT_OR_AFTER, 1); set <= ID_MAX;
                 set = Db_NextSet(0, t, DB_SEEK_NEXT, set)) {
                for (int32_t id = Db_NextId(0, t, DB_SEEK_AT_OR_AFTER, set, 1, 1); id <= ID_MAX;
                     id = Db_NextId(0, t, DB_SEEK_NEXT, set, id, 1)) {
                    std::vector<uint8_t> r((size_t)Db_RecordSize(t));
                    int32_t i = id;
                    if (!Db_ReadBytes(t, i, r.data(), 0, set)) r.clear();
                    s[std::to_string(t) + "/" + std::to_string(set) + "/" + std::to_string(id)] = r;
                }
            }
            if (t < MODEL_HEADER_TYPES) {
                const ModelHeader* h = Db_Header();
                std::vector<uint8_t> stats(16);
                memcpy(&stats[0], &h->recordCount[t], 4);
                memcpy(&stats[4], &h->highestId[t], 4);
                memcpy(&stats[8], &h->lowestId[t], 4);
                memcpy(&stats[12], &h->nextFreeId[t], 4);
                s["stats/" + std::to_string(t)] = stats;
            }
        }
        return s;
    }
    // "" when equal, else the first key that differs.
    static std::string Diff(const Snapshot& a, const Snapshot& b)
    {
        for (const auto& [k, v] : a) {
            auto it = b.find(k);
            if (it == b.end()) return "only in first: " + k;
            if (it->second != v) return "differs: " + k;
        }
        for (const auto& [k, v] : b)
            if (!a.count(k)) return "only in second: " + k;
        return "";
    }
    // The directory as read back holds together, and the audit finds nothing.
    static bool Consistent()
    {
        int32_t bad = 0;
        return Db_ValidateDirectory(&bad) && Db_Audit() == 0;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::string out;
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) return out;
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
        return out;
    }
    static bool Exists(const std::string& path)
    {
        FILE* f = fopen(path.c_str(), "rb");
        if (f) fclose(f);
        return f != nullptr;
    }
};

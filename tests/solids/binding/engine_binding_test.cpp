// Loading, binding and refusing engine libraries (stand-in libraries in folders of their own),
// and the geometry-engine switch.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/settings.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"

namespace {
// The list is built on first use and outlives each test. The sink appends to it and the search
// helpers read it, so a test clears it at the point from which it wants to count.
std::vector<std::string>& Lines()
{
    static std::vector<std::string> l;
    return l;
}
// Building a std::string from a null pointer is undefined, so a call without text adds no line.
void Keep(const char*, const char* text)
{
    if (text != nullptr) Lines().push_back(text);
}
std::string All()
{
    std::string s;
    for (const auto& l : Lines()) s += l + "\n";
    return s;
}
// Counts lines, not occurrences: each find result adds 0 or 1, so a line holding the text twice
// still counts once.
int Count(const std::string& what)
{
    int n = 0;
    for (const auto& l : Lines()) n += l.find(what) != std::string::npos;
    return n;
}
std::string Folder(const char* variant) { return std::string(TARKO_FAKE_ENGINES) + "/" + variant; }
// Whether the library of a variant is still mapped into the process.
bool Mapped(const char* variant)
{
    // RTLD_NOLOAD hands back a handle only when the library is already resident, so asking never
    // loads it. A handle that is found adds a reference, and dlclose must drop it or the question
    // itself would keep the library mapped.
    void* h = dlopen((Folder(variant) + "/libparaengine.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h == nullptr) return false;
    dlclose(h);
    return true;
}
}  // namespace

class KernelBinding : public ScratchModelTest {
protected:
    // The list is cleared last, after the sink is installed, so lines left by an earlier test or
    // by the setup itself don't enter a test's counts.
    void SetUp() override
    {
        OpenScratchModel("binding", 200);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Msg_SetLogSink(Keep);
        Lines().clear();
    }
    // The engines are ended first, while the scratch model is still open and the sink still
    // installed.
    void TearDown() override
    {
        Kernel_EndEngines();
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Msg_SetLogSink(nullptr);
        CloseScratchModel();
    }
};

TEST_F(KernelBinding, RefusedLibrariesAreFreedAndTriedAgainLater)
{
    // Each text in printed must appear in exactly one line, each in notPrinted in none. For no77
    // the binding has to stop at the first missing function, so 78 is never reported.
    const struct {
        const char* variant;
        std::vector<std::string> printed;
        std::vector<std::string> notPrinted;
    } cases[] = {
        {"no77", {"Unable to Load Function 77 from Solid DLL."}, {"Function 78"}},
        {"v70", {"DLL is from Version 7. You are running Version 7.1 and"}, {}},
        {"nostart", {"Loading Geometry Engine..."}, {"Unable to Load Function"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        Lines().clear();
        // The previous round ended with a successful load, which sets this byte to 1. Starting
        // again from 0 lets the check below show that a refused library did not mark the model.
        reinterpret_cast<uint8_t*>(Db_Header())[4649] = 0;
        // A refused load leaves the switch off. Without turning it on again, the next round would
        // get the switched-off message instead of the refusal it tests.
        Kernel_SetGeometrySwitch(true);
        Kernel_SetLibraryFolder(Folder(c.variant).c_str());
        Kernel_Select(0);
        EXPECT_FALSE(Kernel_Ensure(true));
        for (const auto& p : c.printed) EXPECT_EQ(Count(p), 1) << All();
        for (const auto& p : c.notPrinted) EXPECT_EQ(Count(p), 0) << All();
        EXPECT_FALSE(Kernel_LibraryLoaded(0));
        EXPECT_FALSE(Mapped(c.variant)) << "a refused library stays loaded";
        // The first index is the function, counted from zero, and the second is the engine, so
        // this is function 1 of engine 0.
        EXPECT_EQ(Kernel_EntryTable().entry[0][0], nullptr);
        EXPECT_EQ(Kernel_Current(), nullptr);
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(Db_Header())[4649], 0);
        // The switch is off now: modeling commands are refused at once, with the reason.
        Lines().clear();
        EXPECT_FALSE(Kernel_Ensure(true));
        EXPECT_EQ(Count("geometry engines are switched off"), 1) << All();
        EXPECT_EQ(Count("Loading Geometry Engine"), 0);
        // An import still tries again, and takes a working library.
        Kernel_SetLibraryFolder(Folder("full").c_str());
        EXPECT_TRUE(Kernel_EnsureInterface());
        EXPECT_TRUE(Kernel_LibraryLoaded(0));
        // Ending the engines has to unmap the working library too, or the next round would start
        // with engine 0 already loaded.
        Kernel_EndEngines();
        EXPECT_FALSE(Mapped("full"));
    }
}

TEST_F(KernelBinding, AWorkingLibraryIsBoundWholeStartedAndMarked)
{
    Kernel_SetLibraryFolder(Folder("full").c_str());
    // A value other than 0 is needed here: an engine without roll-back marks sets it to 0, and
    // only a nonzero start shows the difference.
    Core_Settings().UndoLevels = 10;
    ASSERT_TRUE(Kernel_Load(0));
    EXPECT_TRUE(Kernel_IsCurrent(0));
    EXPECT_EQ(Count("Parasolid Solid Modeling Engine."), 1) << All();
    // A null at entry[76][0] would be reported as 77, the numbering the load messages use.
    for (int32_t k = 0; k < SOLID_ENTRY_COUNT; ++k) EXPECT_NE(Kernel_EntryTable().entry[k][0], nullptr) << k + 1;
    EXPECT_EQ(Kernel_EntryTable().entry[0][1], nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(Db_Header())[4649], 1);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(Db_Header())[4650], 0);
    EXPECT_EQ(Core_Settings().UndoLevels, 10);  // the engine kept its roll-back marks
    Lines().clear();
    // The second call succeeds without a loading line, so it found the engine already there.
    EXPECT_TRUE(Kernel_Load(0));  // loaded once
    EXPECT_EQ(Count("Loading Geometry Engine"), 0);
    EXPECT_TRUE(Kernel_RequireParasolid());
    // Engine 0 remains loaded; the refusal depends on which engine is selected.
    Kernel_Select(1);
    EXPECT_FALSE(Kernel_RequireParasolid());
    EXPECT_EQ(Count("is not a valid Parasolids object"), 1);
}

TEST_F(KernelBinding, BodiesOfAFailedLoadAreGivenBackToTheEngine)
{
    Kernel_SetLibraryFolder(Folder("full").c_str());
    // The import has to fail after the engine has already handed out bodies, which is why a
    // working library is used.
    EXPECT_FALSE(Xlate_ImportBody(XLATE_KIND_PARASOLID, (dir + "/any.x_t").c_str(), true, nullptr));
    auto deleted = reinterpret_cast<SolidGetThickFn>(Kernel_EngineEntry(0, SOLID_ORD_GET_THICK));
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted(501), 1.0);
    EXPECT_EQ(deleted(502), 1.0);
    EXPECT_EQ(Db_Header()->recordCount[DBT_SOLID], 0);
}

TEST_F(KernelBinding, AnEngineWithoutRollBackMarksTurnsUndoOff)
{
    Kernel_SetLibraryFolder(Folder("norollback").c_str());
    Core_Settings().UndoLevels = 10;
    ASSERT_TRUE(Kernel_Load(0));
    EXPECT_EQ(Core_Settings().UndoLevels, 0);
    EXPECT_EQ(Journal_Levels(), 0);  // later commands open no undo journal
    // Beginning a command succeeds even with no undo levels, so its result doesn't tell whether a
    // journal was opened.
    EXPECT_TRUE(Journal_BeginCommand(1032, "next"));
    EXPECT_FALSE(Journal_IsOpen());
    // Put back by hand, since neither SetUp nor TearDown here assigns this setting.
    Core_Settings().UndoLevels = 10;
}

TEST_F(KernelBinding, AMissingLibraryIsReportedWithTheLoadersReason)
{
    Kernel_SetLibraryFolder((dir + "/nothing_here").c_str());
    EXPECT_FALSE(Kernel_Load(0));
    EXPECT_EQ(Count("Unable to Load Solids Module."), 1) << All();
    EXPECT_EQ(Count("libparaengine.so"), 1) << All();  // the loader's own text names the file
    EXPECT_TRUE(Kernel_LibraryMissingReported());
    // Only an absolute folder is ever used: a relative one finds nothing, whatever the search path.
    Kernel_SetLibraryFolder("fake_engines/full");
    EXPECT_EQ(Kernel_LoadLibrary("paraengine"), nullptr);
}

TEST_F(KernelBinding, SelectingTheSecondEngineTurnsUpdateSurfacesOn)
{
    // Being static, the counter can be changed by a lambda that captures nothing. The initializer
    // runs once per process, so the assignment below is what gives a repeated run its zero.
    static int refreshed = 0;
    refreshed = 0;
    Kernel_SetSelectHook([] { ++refreshed; });
    Kernel_SetUpdateSurfaces(false);
    Kernel_Select(0);
    EXPECT_FALSE(Kernel_UpdateSurfaces());
    EXPECT_EQ(refreshed, 0);
    Kernel_Select(1);
    EXPECT_TRUE(Kernel_UpdateSurfaces());
    EXPECT_EQ(refreshed, 1);
    // Without this the hook would go on counting selections made by later tests.
    Kernel_SetSelectHook(nullptr);
}

TEST_F(KernelBinding, EngineNamesAndBodyStreams)
{
    // Ten bytes are exactly enough for "Parasolid", nine characters and the terminator.
    char name[10];
    const struct {
        int32_t engine;
        const char* name;
        // An index that names no engine, such as 5, gets the name "Untitled" but the same .sat
        // ending as engine 1.
        const char* stream;
    } cases[] = {{0, "Parasolid", "12.x_t"}, {1, "ACIS", "12.sat"}, {5, "Untitled", "12.sat"}};
    for (const auto& c : cases) {
        Kernel_LoadEngineName(c.engine, name);
        EXPECT_STREQ(name, c.name);
        char stream[32];
        Kernel_BodyStreamName(12, c.engine, stream, sizeof stream);
        EXPECT_STREQ(stream, c.stream);
    }
}

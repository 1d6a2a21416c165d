// Loading and binding the OpenGL module, with the broken modules the build makes.
#include "platform/lib/library.h"
#include "tests/render_gl/gl_fixture.h"

namespace {

TEST_F(GlTest, TheModuleBindsEveryEntryAndReportsItsVersion)
{
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Gl_ModuleLoaded());
    EXPECT_TRUE(Printed("Loading OpenGL Module..."));
    void* const* slots = reinterpret_cast<void* const*>(&g_glModule);
    for (int32_t i = 0; i < GL_MODULE_ENTRIES; i++) EXPECT_NE(slots[i], nullptr) << Gl_EntryNames()[i].name;
    EXPECT_EQ(Gl_EntryNames()[43].ordinal, 44);
    EXPECT_EQ(Gl_EntryNames()[72].ordinal, 79);
    double version = 0;
    EXPECT_NE(g_glModule.GL_Version(&version), 0);
    EXPECT_DOUBLE_EQ(version, 7.1);
    // Views follow their render flag only once the OpenGL view renderer is there.
    EXPECT_FALSE(Gl_DrawsViews());
    Gl_SetViewRendererReady(true);
    EXPECT_TRUE(Gl_DrawsViews());

    // A second load does nothing.
    const int32_t lines = Msg_LineCount();
    EXPECT_TRUE(Gl_LoadModule());
    EXPECT_EQ(Msg_LineCount(), lines);

    // Only leaving the program frees it.
    Gl_UnloadModule(false);
    EXPECT_TRUE(Gl_ModuleLoaded());
    Gl_UnloadModule(true);
    EXPECT_FALSE(Gl_ModuleLoaded());
    EXPECT_EQ(g_glModule.GL_Begin, nullptr);
}

TEST_F(GlTest, BrokenModulesLeaveTheProgramWithoutOpenGl)
{
    struct Case {
        const char* file;
        const char* message;
    };
    // The module lacking 44 lacks 39 as well: 44 is bound first.
    const Case cases[] = {
        {"glmod_no44.so", "Unable to Load Function 44 from OpenGL DLL."},
        {"glmod_v70.so",
         "OpenGL DLL is from Version 7. You are running Version 7.1 and must load the corresponding DLL."},
        {"missing.so",
         "Unable to Load OpenGL Module. Either you do not have, or have not installed this optional module."},
    };
    Gl_SetViewRendererReady(true);
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.file)) << c.file;
        EXPECT_FALSE(Gl_DrawsViews()) << c.file;
        EXPECT_FALSE(Gl_ModuleLoaded()) << c.file;
        EXPECT_EQ(g_glModule.GL_Begin, nullptr) << c.file;
        EXPECT_TRUE(Printed(c.message)) << c.file;
    }
    EXPECT_FALSE(Printed("Unable to Load Function 39"));
    // A view with its render flag set draws through the other renderer: the marks change nothing.
    Gl_InsertSlot(0);
    Gl_SetSlotView(0, 3);
    Gl_MarkDirty(3, true, true, GL_DIRTY_ALL);
    EXPECT_EQ(Gl_DirtyMarks(0), 0);
}

TEST_F(GlTest, TheModuleFileIsFoundRegardlessOfCase)
{
    char path[4096];
    // The test program's folder holds the module under its own name; a differently cased request finds it.
    ASSERT_TRUE(Lib_FindBesideProgram("VITREL11.SO", path, sizeof path));
    EXPECT_NE(std::string(path).find("/vitrel11.so"), std::string::npos);
    EXPECT_FALSE(Lib_FindBesideProgram("vitrel12.so", path, sizeof path));
}

}  // namespace

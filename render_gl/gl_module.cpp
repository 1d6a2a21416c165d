// Loading, binding and freeing the OpenGL module.
#include "render_gl/gl_module.h"

#include <cstdio>
#include <cstring>

#include "core/msg/message_output.h"
#include "platform/gl/gl_device.h"
#include "platform/lib/library.h"

// Finds the OpenGL library, loads it and fills one table of function pointers by entry number, all
// or nothing: a missing entry or too low a version unloads the library and empties the table
// again. One static state holds the library handle, the renderer's ready flag and an optional
// path; the handle is what the queries test. Gl_SetModulePath has to come before Gl_LoadModule to
// affect that load.
GlModuleTable g_glModule;

namespace {

constexpr int32_t IDS_GL_LOADING = 10960, IDS_GL_NO_MODULE = 10961, IDS_GL_OLD_VERSION = 10962, IDS_GL_NO_ENTRY = 10963;

// Row i describes slot i of GlModuleTable, so both must keep the same order. Numbers 73 to 78 have
// no row: 72 sits at index 71 and 79 follows at index 72.
const GlEntryName kNames[GL_MODULE_ENTRIES] = {
    {1, "GL_Begin"},
    {2, "GL_CallList"},
    {3, "GL_Clear"},
    {4, "GL_ClearColor"},
    {5, "GL_Color3f"},
    {6, "GL_Color3fv"},
    {7, "GL_ColorMaterial"},
    {8, "GL_ColorPointer"},
    {9, "GL_DepthFunc"},
    {10, "GL_Disable"},
    {11, "GL_DisableClientState"},
    {12, "GL_DrawArrays"},
    {13, "GL_Enable"},
    {14, "GL_EnableClientState"},
    {15, "GL_End"},
    {16, "GL_EndList"},
    {17, "GL_Flush"},
    {18, "GL_Lightf"},
    {19, "GL_Lightfv"},
    {20, "GL_LightModelf"},
    {21, "GL_LightModelfv"},
    {22, "GL_LightModeli"},
    {23, "GL_LineWidth"},
    {24, "GL_LoadIdentity"},
    {25, "GL_Materialf"},
    {26, "GL_Materialfv"},
    {27, "GL_MatrixMode"},
    {28, "GL_NewList"},
    {29, "GL_Ortho"},
    {30, "GL_PointSize"},
    {31, "GL_PolygonMode"},
    {32, "GL_PopMatrix"},
    {33, "GL_PushMatrix"},
    {34, "GL_Rotated"},
    {35, "GL_ShadeModel"},
    {36, "GL_Translatef"},
    {37, "GL_Vertex3f"},
    {38, "GL_VertexPointer"},
    {39, "GL_Viewport"},
    {40, "GL_CreateContext"},
    {41, "GL_DeleteContext"},
    {42, "GL_MakeCurrent"},
    {43, "GL_Version"},
    {44, "GL_NormalPointer"},
    {45, "GL_Normal3f"},
    {46, "GL_IsEnabled"},
    {47, "GL_Frustum"},
    {48, "GL_Perspective"},
    {49, "GL_NewNurbsRenderer"},
    {50, "GL_BeginCurve"},
    {51, "GL_EndCurve"},
    {52, "GL_NurbsCurve"},
    {53, "GL_DeleteNurbsRenderer"},
    {54, "GL_NurbsProperty"},
    {55, "GL_DrawBuffer"},
    {56, "GL_ClipPlane"},
    {57, "GL_Color4f"},
    {58, "GL_DepthMask"},
    {59, "GL_Hint"},
    {60, "GL_BlendFunc"},
    {61, "GL_LineStipple"},
    {62, "GL_Map1f"},
    {63, "GL_EvalCoord1f"},
    {64, "GL_MapGrid1f"},
    {65, "GL_EvalMesh1"},
    {66, "GL_DeleteLists"},
    {67, "GL_CallLists"},
    {68, "GL_ListBase"},
    {69, "GL_UseFontBitmaps"},
    {70, "GL_RasterPos2i"},
    {71, "GL_RasterPos3i"},
    {72, "GL_Scalef"},
    {79, "GL_LogicOp"},
    {80, "GL_TexCoord1f"},
    {81, "GL_TexImage1D"},
    {82, "GL_PixelStorei"},
    {83, "GL_TexEnvf"},
    {84, "GL_TexParameteri"},
    {85, "GL_ReadBuffer"},
    {86, "GL_CopyPixels"},
    {87, "GL_Vertex3d"},
    {88, "GL_Color3b"},
    {89, "GL_Color4b"},
    {90, "GL_Materialbv"},
};

struct ModuleState {
    // Set before binding starts, because Gl_BindEntry reads it. Later failures in Gl_LoadModule go
    // through Unbind, so after that call a non-null handle means a full table.
    LibHandle handle = nullptr;
    bool rendererReady = false;
    char pathOverride[1024] = {};
};
ModuleState s_module;
GlDynamicEntries s_dynamic;

// Table index of an ordinal (1-72 -> 0-71, 79-90 -> 72-83).
int32_t IndexOf(int32_t ordinal) { return ordinal <= 72 ? ordinal - 1 : ordinal - 7; }

// The hooks came from the library, so they are withdrawn before it is unloaded. Clearing the table
// leaves null pointers instead of addresses inside an unloaded library.
void Unbind()
{
    GlDev_SetModuleHooks(nullptr);
    if (s_module.handle) Lib_Unload(s_module.handle);
    s_module.handle = nullptr;
    g_glModule = GlModuleTable{};
}

}  // namespace

const GlEntryName* Gl_EntryNames() { return kNames; }

// The slot is written even when the lookup fails, so it then holds null and not its former value.
bool Gl_BindEntry(void** slot, int32_t ordinal, const char* /*name*/)
{
    // The number alone binds; the name is kept beside it for readers of the table.
    *slot = reinterpret_cast<void*>(Lib_Entry(s_module.handle, ordinal));
    return *slot != nullptr;
}

bool Gl_LoadModule()
{
    // A repeated call keeps the bound table and prints nothing.
    if (s_module.handle) return true;
    Gl_InitListNumbers();
    Msg_Print(MSGF_HILITE, IDS_GL_LOADING);
    char path[4096];
    bool found;
    if (s_module.pathOverride[0])
        found = std::snprintf(path, sizeof path, "%s", s_module.pathOverride) < static_cast<int>(sizeof path);
    else found = Lib_FindBesideProgram(GL_MODULE_FILE_NAME, path, sizeof path);
    // A file that is not found and one that does not load both end as a null handle, with the same
    // message.
    s_module.handle = found ? Lib_Load(path) : nullptr;
    if (!s_module.handle) {
        Msg_Print(MSGF_ERROR, IDS_GL_NO_MODULE);
        return false;
    }
    // Binding order: 1-38, 44, 39-43, 45-72, 79-90.
    int32_t order[GL_MODULE_ENTRIES];
    // The five runs add 38 + 1 + 5 + 28 + 12 = 84 numbers, which fills the array exactly.
    int32_t n = 0;
    for (int32_t k = 1; k <= 38; k++) order[n++] = k;
    order[n++] = 44;
    for (int32_t k = 39; k <= 43; k++) order[n++] = k;
    for (int32_t k = 45; k <= 72; k++) order[n++] = k;
    for (int32_t k = 79; k <= 90; k++) order[n++] = k;
    // Treats the struct as an array of pointers, so its members must all stay function pointers.
    // Entry 44 goes to slots[43] and entry 90 to slots[83].
    void** slots = reinterpret_cast<void**>(&g_glModule);
    for (int32_t i = 0; i < n; i++) {
        const int32_t ordinal = order[i];
        if (!Gl_BindEntry(&slots[IndexOf(ordinal)], ordinal, kNames[IndexOf(ordinal)].name)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, IDS_GL_NO_ENTRY, static_cast<long>(ordinal));
            Unbind();
            return false;
        }
    }
    double version = 0.0;
    if (!g_glModule.GL_Version(&version)) {
        Unbind();
        return false;
    }
    // The small tolerance accepts a 7.1 that arrives a rounding error low; 7.09 is still refused.
    if (version < GL_MODULE_MIN_VERSION - 1e-9) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, IDS_GL_OLD_VERSION, version, GL_MODULE_MIN_VERSION);
        Unbind();
        return false;
    }
    // Our module also borrows the drawing layer's rasters and fonts; one without that hand-over
    // binds, but its contexts have nothing to draw on.
    if (auto attach = reinterpret_cast<GlAttachHostFn>(Lib_Symbol(s_module.handle, GL_ATTACH_HOST_SYMBOL)))
        GlDev_SetModuleHooks(attach(GlDev_HostServices()));
    return true;
}

// Contexts are released first, while the table is still bound; after Unbind its entries are null.
void Gl_UnloadModule(bool exit)
{
    if (!exit || !s_module.handle) return;
    Gl_ReleaseAllContexts();
    Unbind();
}

bool Gl_ModuleLoaded() { return s_module.handle != nullptr; }
// Unbind leaves the ready flag alone, so the handle is tested as well.
bool Gl_DrawsViews() { return s_module.handle != nullptr && s_module.rendererReady; }
void Gl_SetViewRendererReady(bool ready) { s_module.rendererReady = ready; }

// The path is copied, so the caller's string need not outlive the call. Null or an empty string
// removes the override.
void Gl_SetModulePath(const char* path)
{
    std::snprintf(s_module.pathOverride, sizeof s_module.pathOverride, "%s", path ? path : "");
}

const GlDynamicEntries* Gl_DynamicEntries() { return &s_dynamic; }
void Gl_SetDynamicEntries(const GlDynamicEntries* entries) { s_dynamic = entries ? *entries : GlDynamicEntries{}; }

// The OpenGL module: loaded at start-up from the program's folder, bound by the numbers of its 84
// entries into one table (every OpenGL call of the program goes through it), freed at exit. The
// module handle tells the rest of the program whether views may draw through OpenGL.
#pragma once
#include <cstdint>

#include "render_gl/gl_slots.h"

typedef struct HDC__* HDC;
typedef void* GlContextHandle;
typedef void* GlNurbsHandle;

// The module's entries, in the order of their numbers (1-72, 79-90). Enumerations and bit masks
// are 32-bit unsigned, sizes and integers 32-bit signed, as the module's OpenGL 1.1 takes them.
struct GlModuleTable {
    void (*GL_Begin)(uint32_t mode);                                                       // 1
    void (*GL_CallList)(uint32_t list);                                                    // 2
    void (*GL_Clear)(uint32_t mask);                                                       // 3
    void (*GL_ClearColor)(float r, float g, float b, float a);                             // 4
    void (*GL_Color3f)(float r, float g, float b);                                         // 5
    void (*GL_Color3fv)(const float* rgb);                                                 // 6
    void (*GL_ColorMaterial)(uint32_t face, uint32_t mode);                                // 7
    void (*GL_ColorPointer)(int32_t size, uint32_t type, int32_t stride, const void* p);   // 8
    void (*GL_DepthFunc)(uint32_t func);                                                   // 9
    void (*GL_Disable)(uint32_t cap);                                                      // 10
    void (*GL_DisableClientState)(uint32_t array);                                         // 11
    void (*GL_DrawArrays)(uint32_t mode, int32_t first, int32_t count);                    // 12
    void (*GL_Enable)(uint32_t cap);                                                       // 13
    void (*GL_EnableClientState)(uint32_t array);                                          // 14
    void (*GL_End)();                                                                      // 15
    void (*GL_EndList)();                                                                  // 16
    void (*GL_Flush)();                                                                    // 17
    void (*GL_Lightf)(uint32_t light, uint32_t pname, float v);                            // 18
    void (*GL_Lightfv)(uint32_t light, uint32_t pname, const float* v);                    // 19
    void (*GL_LightModelf)(uint32_t pname, float v);                                       // 20
    void (*GL_LightModelfv)(uint32_t pname, const float* v);                               // 21
    void (*GL_LightModeli)(uint32_t pname, int32_t v);                                     // 22
    void (*GL_LineWidth)(float w);                                                         // 23
    void (*GL_LoadIdentity)();                                                             // 24
    void (*GL_Materialf)(uint32_t face, uint32_t pname, float v);                          // 25
    void (*GL_Materialfv)(uint32_t face, uint32_t pname, const float* v);                  // 26
    void (*GL_MatrixMode)(uint32_t mode);                                                  // 27
    void (*GL_NewList)(uint32_t list, uint32_t mode);                                      // 28
    void (*GL_Ortho)(double l, double r, double b, double t, double n, double f);          // 29
    void (*GL_PointSize)(double size);                                                     // 30
    void (*GL_PolygonMode)(uint32_t face, uint32_t mode);                                  // 31
    void (*GL_PopMatrix)();                                                                // 32
    void (*GL_PushMatrix)();                                                               // 33
    void (*GL_Rotated)(double angle, double x, double y, double z);                        // 34
    void (*GL_ShadeModel)(uint32_t mode);                                                  // 35
    void (*GL_Translatef)(double x, double y, double z);                                   // 36
    void (*GL_Vertex3f)(float x, float y, float z);                                        // 37
    void (*GL_VertexPointer)(int32_t size, uint32_t type, int32_t stride, const void* p);  // 38
    void (*GL_Viewport)(int32_t x, int32_t y, int32_t w, int32_t h);                       // 39
    GlContextHandle (*GL_CreateContext)(HDC dc);                                           // 40
    int32_t (*GL_DeleteContext)(GlContextHandle ctx);                                      // 41
    int32_t (*GL_MakeCurrent)(HDC dc, GlContextHandle ctx);                                // 42
    uint8_t (*GL_Version)(double* version);                                                // 43
    void (*GL_NormalPointer)(uint32_t type, int32_t stride, const void* p);                // 44
    void (*GL_Normal3f)(float x, float y, float z);                                        // 45
    uint8_t (*GL_IsEnabled)(uint32_t cap);                                                 // 46
    void (*GL_Frustum)(double l, double r, double b, double t, double n, double f);        // 47
    void (*GL_Perspective)(double fovy, double aspect, double n, double f);                // 48
    GlNurbsHandle (*GL_NewNurbsRenderer)();                                                // 49
    void (*GL_BeginCurve)(GlNurbsHandle n);                                                // 50
    void (*GL_EndCurve)(GlNurbsHandle n);                                                  // 51
    void (*GL_NurbsCurve)(GlNurbsHandle n, int32_t knotCount, float* knots, int32_t stride, float* control,
                          int32_t order, uint32_t type);                                                   // 52
    void (*GL_DeleteNurbsRenderer)(GlNurbsHandle n);                                                       // 53
    void (*GL_NurbsProperty)(GlNurbsHandle n, uint32_t prop, float v);                                     // 54
    void (*GL_DrawBuffer)(uint32_t buffer);                                                                // 55
    void (*GL_ClipPlane)(uint32_t plane, const double* equation);                                          // 56
    void (*GL_Color4f)(float r, float g, float b, float a);                                                // 57
    void (*GL_DepthMask)(int32_t flag);                                                                    // 58
    void (*GL_Hint)(uint32_t target, uint32_t mode);                                                       // 59
    void (*GL_BlendFunc)(uint32_t s, uint32_t d);                                                          // 60
    void (*GL_LineStipple)(int32_t factor, uint16_t pattern);                                              // 61
    void (*GL_Map1f)(uint32_t target, float u1, float u2, int32_t stride, int32_t order, const float* p);  // 62
    void (*GL_EvalCoord1f)(float u);                                                                       // 63
    void (*GL_MapGrid1f)(int32_t n, float u1, float u2);                                                   // 64
    void (*GL_EvalMesh1)(uint32_t mode, int32_t i1, int32_t i2);                                           // 65
    void (*GL_DeleteLists)(uint32_t list, int32_t range);                                                  // 66
    void (*GL_CallLists)(int32_t n, uint32_t type, const void* lists);                                     // 67
    void (*GL_ListBase)(uint32_t base);                                                                    // 68
    int32_t (*GL_UseFontBitmaps)(HDC dc, uint32_t first, uint32_t count, uint32_t listBase);               // 69
    void (*GL_RasterPos2i)(int32_t x, int32_t y);                                                          // 70
    void (*GL_RasterPos3i)(double x, double y, double z);                                                  // 71
    void (*GL_Scalef)(float x, float y, float z);                                                          // 72
    void (*GL_LogicOp)(uint32_t op);                                                                       // 79
    void (*GL_TexCoord1f)(float s);                                                                        // 80
    void (*GL_TexImage1D)(uint32_t target, int32_t level, int32_t components, int32_t width, int32_t border,
                          uint32_t format, uint32_t type, const void* pixels);         // 81
    void (*GL_PixelStorei)(uint32_t pname, int32_t v);                                 // 82
    void (*GL_TexEnvf)(uint32_t target, uint32_t pname, int32_t v);                    // 83
    void (*GL_TexParameteri)(uint32_t target, uint32_t pname, int32_t v);              // 84
    void (*GL_ReadBuffer)(uint32_t buffer);                                            // 85
    void (*GL_CopyPixels)(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t type);  // 86
    void (*GL_Vertex3d)(double x, double y, double z);                                 // 87
    void (*GL_Color3b)(uint32_t r, uint32_t g, uint32_t b);                            // 88
    void (*GL_Color4b)(uint32_t r, uint32_t g, uint32_t b, uint32_t a);                // 89
    void (*GL_Materialbv)(uint32_t face, uint32_t pname, const uint8_t* rgb);          // 90
};
constexpr int32_t GL_MODULE_ENTRIES = 84;
static_assert(sizeof(GlModuleTable) == GL_MODULE_ENTRIES * sizeof(void*));

// The bound table; every pointer is null while no module is loaded.
extern GlModuleTable g_glModule;

// Name and number of table entry i (0..83, in table order).
struct GlEntryName {
    int32_t ordinal;
    const char* name;
};
const GlEntryName* Gl_EntryNames();

// The module's file name, looked up in the program's folder regardless of case.
#define GL_MODULE_FILE_NAME "vitrel11.so"
constexpr double GL_MODULE_MIN_VERSION = 7.1;

bool Gl_LoadModule();
// Frees the module; only with exit set (a model restart keeps it).
void Gl_UnloadModule(bool exit);
bool Gl_ModuleLoaded();
// Whether views whose render flag is set are drawn through OpenGL: the module is loaded and the
// OpenGL view renderer has declared itself ready. Until then such views draw through GDI, so a
// loaded module never leaves a view blank.
bool Gl_DrawsViews();
void Gl_SetViewRendererReady(bool ready);
// Fills *slot with entry `ordinal` of the loaded module; false (slot null) when it has none.
bool Gl_BindEntry(void** slot, int32_t ordinal, const char* name);
// Tests: load the module from this absolute path instead (null: the program's folder).
void Gl_SetModulePath(const char* path);

// The live frames of the dynamic section cut and isosurface (GlDynamicEntries, views/view_gl_hooks.h).
const GlDynamicEntries* Gl_DynamicEntries();
void Gl_SetDynamicEntries(const GlDynamicEntries* entries);  // null: none

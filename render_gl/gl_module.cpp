// The OpenGL module's loading.
#include "render_gl/gl_module.h"

bool Gl_LoadModule() { return true; }
void Gl_UnloadModule(bool) {}
bool Gl_ModuleLoaded() { return false; }

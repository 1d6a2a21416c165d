// The OpenGL module: loaded at start-up, freed at exit. This first form has no module to load:
// every view is drawn by the other renderer.
#pragma once

bool Gl_LoadModule();
// Frees the module; only with exit set (a model restart keeps it).
void Gl_UnloadModule(bool exit);
bool Gl_ModuleLoaded();

// The per-render switches of the OpenGL view renderer.
#include "render_gl/gl_render_state.h"

namespace {
GlRenderSwitches s_switches;
}

GlRenderSwitches* Gl_Switches() { return &s_switches; }

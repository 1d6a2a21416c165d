// Mesa keeps per-buffer and per-display state of its renderers until the process ends; the leak
// checker of sanitizer builds is told to look past what those libraries allocate for themselves.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libGL.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n";
}

#include <cstdlib>

namespace {
// The software renderer draws on threads of its own, and writes its compiled shaders to a disk
// cache from another; the leak checker stops every thread at exit and has been seen to crash on
// them. The renderer draws on the calling thread with none, and the tests keep no shader cache.
const bool g_rendererThreadsOff = setenv("LP_NUM_THREADS", "0", 0) == 0;
const bool g_shaderCacheOff = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;
}  // namespace

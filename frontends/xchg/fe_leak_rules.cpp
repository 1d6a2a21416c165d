// The geometry kit's libraries keep registries and caches of their own until the process ends;
// the leak checker of sanitizer builds is told to look past what those libraries allocate.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libTKernel.so\n"
           "leak:libTKXSBase.so\n"
           "leak:libTK\n";
}

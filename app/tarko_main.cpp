// Entry of the main program. It grows into the full start-up in later steps; for now it reports
// its version so that the build and the run path are exercised end to end.
#include <cstdio>

#include "core/version.h"

int main(int, char**)
{
    std::printf("%s Version %.1f\n", TARKO_CAPTION, TARKO_VERSION);
    return 0;
}

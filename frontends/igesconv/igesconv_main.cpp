// igesconv's entry: the record file as the only argument.
#include <cstdio>

#include "frontends/common/fe_frame.h"
#include "frontends/igesconv/igesconv.h"

int main(int argc, char** argv)
{
    IgesParams p;
    if (!Fe_ReadRecord(argc, argv, &p, static_cast<int32_t>(sizeof p))) {
        std::printf("igesconv: expected one argument, a parameter file of %d bytes\n", static_cast<int>(sizeof p));
        return FE_EXIT_REFUSED;
    }
    return Igesconv_Run(p);
}

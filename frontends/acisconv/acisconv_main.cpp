// acisconv's entry: the record file as the only argument.
#include <cstdio>

#include "frontends/acisconv/acisconv.h"
#include "frontends/common/fe_frame.h"

int main(int argc, char** argv)
{
    AcisParams p;
    if (!Fe_ReadRecord(argc, argv, &p, static_cast<int32_t>(sizeof p))) {
        std::printf("acisconv: expected one argument, a parameter file of %d bytes\n", static_cast<int>(sizeof p));
        return FE_EXIT_REFUSED;
    }
    return Acisconv_Run(p);
}

// vdaconv's entry: the record file as the only argument.
#include <cstdio>

#include "frontends/common/fe_frame.h"
#include "frontends/vdaconv/vdaconv.h"

int main(int argc, char** argv)
{
    VdaParams p;
    if (!Fe_ReadRecord(argc, argv, &p, static_cast<int32_t>(sizeof p))) {
        std::printf("vdaconv: expected one argument, a parameter file of %d bytes\n", static_cast<int>(sizeof p));
        return VDACONV_FAILED;
    }
    return Vdaconv_Run(p);
}

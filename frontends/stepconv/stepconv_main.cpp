// stepconv's entry: the record file as the only argument.
#include "frontends/common/fe_frame.h"
#include "frontends/stepconv/stepconv.h"

int main(int argc, char** argv)
{
    StepParams p;
    if (!Fe_ReadRecord(argc, argv, &p, static_cast<int32_t>(sizeof p))) {
        std::printf("stepconv: expected one argument, a parameter file of %d bytes\n", static_cast<int>(sizeof p));
        return FE_EXIT_REFUSED;
    }
    return Stepconv_Run(p);
}

// Fuzz target: the expression evaluator over arbitrary texts, as program files and fields give
// them. Every evaluation must return to nesting depth 0 and accept only finite values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/msg/message_output.h"
#include "core/util/expr_eval.h"
#include "platform/win/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 400) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    double value = 0.0;
    const bool ok = Expr_Evaluate(text.c_str(), &value);
    if (Expr_Depth() != 0) std::abort();
    if (ok && !std::isfinite(value)) std::abort();
    return 0;
}

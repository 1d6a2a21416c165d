// The script interface's signature table: every `zub_` function with its arguments and result.
// One table drives name resolution, the checks of a call's arguments and the declarations file.
#pragma once
#include <cstdint>

enum ApiArgKind : uint8_t {
    AK_LONG,        // long by value
    AK_FLOAT,       // float by value
    AK_DOUBLE,      // double by value
    AK_TEXT,        // text the handler reads
    AK_LONG_REF,    // long out/in-out, long[n]
    AK_FLOAT_REF,   // float[n]
    AK_DOUBLE_REF,  // double out/in-out, double[n]
    AK_BYTE_OUT,    // one character written
    AK_TEXT_OUT,    // the script's string, replaced
    AK_RECORD,      // n 32-bit words of a record (a user type or a Long/Single array)
};
enum ApiDir : uint8_t { API_IN, API_OUT, API_INOUT };
enum ApiResult : uint8_t { API_RESULT_LONG, API_RESULT_DOUBLE };

struct ApiArg {
    const char* name;
    ApiArgKind kind;
    int32_t count;  // values (words for a record) the handler reads or writes
    ApiDir dir;
};

struct ApiFunction {
    const char* name;  // without the "zub_" prefix
    ApiResult result;
    const ApiArg* args;
    int32_t argCount;
};

constexpr int32_t API_FUNCTION_COUNT = 358;
extern const ApiFunction API_FUNCTIONS[API_FUNCTION_COUNT];

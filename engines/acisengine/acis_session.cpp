// The second engine library in its first form: registration and the version report. Every other
// entry of the contract is a stub that returns false until that engine's kernel work lands, so its
// Solid_Start refuses and the main program does not keep it loaded.
#include <cstdio>

#include "engines/common/solid_engine.h"
#include "platform/kernel/kernel.h"

#define ACIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
struct AcisSession {
    SolidMessagePrinter message = nullptr;
    SolidRecordCallback record = nullptr;
    const void* header = nullptr;
    char stem[260] = "";
};
AcisSession s_acis;
}  // namespace

ACIS_EXPORT const char* Solid_IO(SolidTextPrinter, SolidMessagePrinter message, SolidRecordCallback record,
                                 const void* modelHeader, const char* pathStem) {
    s_acis.message = message;
    s_acis.record = record;
    s_acis.header = modelHeader;
    std::snprintf(s_acis.stem, sizeof s_acis.stem, "%s", pathStem != nullptr ? pathStem : "");
    return s_acis.stem;
}

ACIS_EXPORT bool Solid_Version(double* version, int32_t* major, int32_t* minor, int32_t* point) {
    *version = SOLID_INTERFACE_VERSION;
    Kn_KitVersion(major, minor, point);
    return true;
}

// Registration and version report, the same in every engine library.
#include "engines/common/solid_io.h"

#include <cstdio>

#include "platform/occ/occ.h"

namespace {
SolidRegistration s_registration;
}

SolidRegistration& Solid_Registration() { return s_registration; }

// Keeps the five values; the stem is copied and the copy's address returned.
extern "C" __attribute__((visibility("default"))) const char* Solid_IO(SolidTextPrinter text,
                                                                       SolidMessagePrinter message,
                                                                       SolidRecordCallback record,
                                                                       const void* modelHeader, const char* pathStem)
{
    s_registration.text = text;
    s_registration.message = message;
    s_registration.record = record;
    s_registration.header = modelHeader;
    std::snprintf(s_registration.stem, sizeof s_registration.stem, "%s", pathStem != nullptr ? pathStem : "");
    return s_registration.stem;
}

// Interface version 7.1 and the geometry kit's version numbers.
extern "C" __attribute__((visibility("default"))) bool Solid_Version(double* version, int32_t* major, int32_t* minor,
                                                                     int32_t* point)
{
    *version = SOLID_INTERFACE_VERSION;
    Occ_KitVersion(major, minor, point);
    return true;
}

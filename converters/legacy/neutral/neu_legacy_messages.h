// Messages of the converters' neutral writer.
#pragma once
#include <cstdint>

namespace Legacy {

constexpr int32_t LNEU_MSG_CANNOT_OPEN = 10004;    // "Unable to Open File %s: %s."
constexpr int32_t LNEU_MSG_WRITE_ERROR = 10011;    // "Error Writing File %s: %s."
constexpr int32_t LNEU_MSG_ERRORS = 10088;         // "Errors have Occurred. Check Message Window."
constexpr int32_t LNEU_MSG_FIELD_PAST = 13750;     // a table field beyond its record
constexpr int32_t LNEU_MSG_COUNT_CLAMPED = 13751;  // a count beyond its record's room
constexpr int32_t LNEU_MSG_LINKS_CUT = 13752;      // a geometry link list that does not end
constexpr int32_t LNEU_MSG_BODY_CUT = 13753;       // body pieces that do not chain

}  // namespace Legacy

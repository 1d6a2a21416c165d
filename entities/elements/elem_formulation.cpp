// Element formulation words in the model header.
#include "entities/elements/elem_formulation.h"

#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_store.h"

// Reads one 4-byte word per element type from the model header, and its counterpart writes it; the
// bytes are copied because the address is computed from a byte offset. A type out of range reads
// as 0 and writes nothing.
int32_t Elem_FormulationWord(int32_t type)
{
    if (type < 0 || type >= ELEM_TYPE_COUNT) return 0;
    int32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(Db_Header()) + ELEM_FORMULATION_HEADER_OFFSET + 4 * type,
                sizeof word);
    return word;
}

void Elem_SetFormulationWord(int32_t type, int32_t word)
{
    if (type < 0 || type >= ELEM_TYPE_COUNT) return;
    std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + ELEM_FORMULATION_HEADER_OFFSET + 4 * type, &word,
                sizeof word);
}

int32_t Elem_AbaqusChoiceBit(int32_t choice)
{
    // Choice 1 gives bit 16 and choice 16 gives bit 31, the sign bit, so test the result against 0
    // and not for being positive.
    if (choice >= 1 && choice <= 16) return static_cast<int32_t>(1u << (15 + choice));
    if (choice == 17) return 1 << 14;
    if (choice == 18) return 1 << 15;
    return 0;
}

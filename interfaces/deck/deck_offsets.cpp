// Offsets a deck leaves out, named with their count.
#include "interfaces/deck/deck_offsets.h"

#include <set>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"

namespace {

void DeckNameOffsets(const std::set<int32_t>& ids, const char* kind, const char* why)
{
    if (ids.empty()) return;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping the offsets of %ld %s Element(s), %ld to %ld: %s",
                  static_cast<long>(ids.size()), kind, static_cast<long>(*ids.begin()),
                  static_cast<long>(*ids.rbegin()), why);
}

}  // namespace

void Deck_NameUnwrittenMassOffsets(const char* why)
{
    std::set<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        PropertyRecord p{};
        if (!Db_Read(id, &e) || e.elemType != ELEM_MASS || e.property <= 0 || !Db_Read(e.property, &p)) continue;
        if (p.value[8] != 0.0 || p.value[9] != 0.0 || p.value[10] != 0.0) ids.insert(id);
    }
    DeckNameOffsets(ids, "Mass", why);
}

void Deck_NameUnwrittenLineOffsets(const char* why)
{
    std::set<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        if (!Db_Read(id, &e) || (e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM)) continue;
        for (int k = 0; k < 3; ++k)
            if (e.offsetA[k] != 0.0 || e.offsetB[k] != 0.0) ids.insert(id);
    }
    DeckNameOffsets(ids, "Bar and Beam", why);
}

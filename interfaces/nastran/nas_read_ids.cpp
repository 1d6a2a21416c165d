// Duplicate IDs of the bulk-data reader: pass 0 collects the element and property IDs of the deck
// and asks once whether repeated IDs are renumbered; elements and properties are stored through
// here, and references look deck IDs up in the ID map of each card kind they may name.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/msg/message_ask.h"
#include "interfaces/nastran/nas_read_internal.h"
#include "platform/win/win_defs.h"

namespace {

int64_t MapKey(int32_t set, int32_t id) { return (static_cast<int64_t>(set) << 32) | static_cast<uint32_t>(id); }

void Collect(int32_t list, int32_t id)
{
    BulkReaderState* s = Bulk_State();
    if (id < 0 || id > ID_MAX || !s->collecting) return;  // an ID beyond the range is never stored
    std::vector<bool>& seen = list == BULK_IDS_ELEMENTS ? s->seenElements : s->seenProperties;
    const size_t at = static_cast<size_t>(id);
    if (at >= seen.size()) seen.resize(at < seen.size() * 2 ? seen.size() * 2 : at + 1);
    if (!seen[at]) {
        seen[at] = true;
        return;
    }
    s->renumber = Msg_Ask(MB_YESNO, BULK_MSG_DUPLICATES_QUESTION) == 1 ? 1 : 0;
    s->collecting = 0;
}

// Element classes: the element card codes a reference of that class may name, in search order.
const int32_t CLASS_1[] = {1, 2, 3, 0};
const int32_t CLASS_2[] = {29, 34, 38, 0};
const int32_t CLASS_3[] = {13, 0};
const int32_t CLASS_4[] = {14, 22, 29, 30, 31, 35, 38, 39, 40, 0};
const int32_t CLASS_5[] = {42, 43, 0};
const int32_t CLASS_6[] = {29, 30, 31, 38, 39, 40, 0};
const int32_t CLASS_7[] = {1, 2, 3, 33, 46, 21, 0};
const int32_t* const CLASSES[] = {CLASS_1, CLASS_2, CLASS_3, CLASS_4, CLASS_5, CLASS_6, CLASS_7};

// The property sets an element card code may name, in search order (empty: no map).
void PropertySets(int32_t code, int32_t sets[3])
{
    sets[0] = sets[1] = sets[2] = 0;
    switch (code) {
    case 1: sets[0] = 501; break;
    case 2: sets[0] = 502; break;
    case 3: sets[0] = 503; break;
    case 4:
    case 6: sets[0] = 505; break;
    case 8:
    case 10: sets[0] = 506; break;
    case 12: sets[0] = 507; break;
    case 13: sets[0] = 508; break;
    case 14:
    case 22:
    case 35: sets[0] = 521; break;
    case 17:
    case 18: sets[0] = 509; break;
    case 23:
    case 24:
    case 25:
    case 26: sets[0] = 512 + (code - 23); break;
    case 27:
    case 28: sets[0] = 516 + (code - 27); break;
    case 29:
    case 30:
    case 31:
    case 38:
    case 39:
    case 40:
        sets[0] = 520;
        sets[1] = 504;
        sets[2] = 510;
        break;
    case 32:
    case 42: sets[0] = 510; break;
    case 33: sets[0] = 518; break;
    case 34: sets[0] = 519; break;
    case 36:
    case 37: sets[0] = 522 + (code - 36); break;
    case 44:
    case 45: sets[0] = 524 + (code - 44); break;
    case 46: sets[0] = 526; break;
    default: break;
    }
}

// Whether this read stores an element or property of deckId for the first time; marks it stored.
// highest (the deck's highest ID of the kind) sizes the marks at once.
bool FirstStore(int32_t type, int32_t deckId, int32_t highest)
{
    BulkReaderState* s = Bulk_State();
    if (deckId < 0 || deckId > ID_MAX || (type != DBT_ELEMENT && type != DBT_PROPERTY))
        return s->storedOutside.insert(MapKey(type, deckId)).second;
    std::vector<bool>& stored = type == DBT_ELEMENT ? s->storedElements : s->storedProperties;
    const size_t at = static_cast<size_t>(deckId);
    if (at >= stored.size()) {
        size_t size = stored.size() * 2;
        if (highest >= 0 && highest <= ID_MAX && static_cast<size_t>(highest) >= size) size = static_cast<size_t>(highest) + 1;
        if (size > static_cast<size_t>(ID_MAX) + 1) size = static_cast<size_t>(ID_MAX) + 1;
        if (size <= at) size = at + 1;
        stored.resize(size);
    }
    if (stored[at]) return false;
    stored[at] = true;
    return true;
}

// Stores record under the deck ID, or under a new ID when the deck repeats the ID and the user chose
// renumbering. highest: the deck's highest ID of the kind, raised to a new ID; floor: a further lower
// bound of new IDs (the property cursor).
bool StoreId(int32_t type, int32_t set, int32_t deckId, void* record, int32_t length, int32_t* highest, int32_t floor,
             int32_t* storedId)
{
    BulkReaderState* s = Bulk_State();
    int32_t key = deckId;
    if (storedId) *storedId = deckId;
    // A card of an ID the deck gave before (a line given twice): the model cannot hold what the
    // deck says under that ID, whether the repeat is renumbered or overwrites; named at the end.
    if (!FirstStore(type, deckId, *highest)) ++s->givenAgain[type];
    if (!Db_RecordExists(type, SET_MAIN, deckId)) return Db_WriteBytes(type, key, record, length);
    const int64_t above = static_cast<int64_t>(*highest > floor ? *highest : floor) + 1;
    if (s->idMap.find(MapKey(set, deckId)) == s->idMap.end() && s->renumber && above <= ID_MAX) {
        // The first ID above the deck's that the model does not use yet: nothing unrelated is replaced.
        const int32_t newId = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, static_cast<int32_t>(above), 1);
        if (!Id_IsNone(newId)) {
            key = newId;
            if (!Db_WriteBytes(type, key, record, length)) return false;
            *highest = newId;
            s->idMap[MapKey(set, deckId)] = newId;
            if (storedId) *storedId = newId;
            // The deck's number is not the model's: said with both, as the cards that name it are mapped.
            Msg_Print(MSGF_WARNING, BULK_MSG_RENUMBERING, Shell_EntityTypeName(type), 1L * deckId, 1L * newId);
            return true;
        }
    }
    Msg_Print(MSGF_ERROR, BULK_MSG_OVERWRITING, Shell_EntityTypeName(type), 1L * deckId);
    return Db_WriteBytes(type, key, record, length);
}

}  // namespace

void Bulk_CollectIds(int32_t list, int32_t layout)
{
    BulkReaderState* s = Bulk_State();
    int32_t* highest = list == BULK_IDS_ELEMENTS ? &s->highestElement : &s->highestProperty;
    int32_t fields[4] = {2, 0, 0, 0};
    switch (layout) {
    case 2: fields[1] = 6; break;
    case 3:
        fields[1] = 4;
        fields[2] = 6;
        fields[3] = 8;
        break;
    case 4:
        if (Bulk_Field(6)[0] != '\0' && std::strchr(Bulk_Field(6), '.') == nullptr) fields[1] = 6;
        break;
    default: break;
    }
    for (int32_t f : fields) {
        if (f == 0) continue;
        int32_t id = -1;
        Bulk_FieldInt(f, -1, &id);
        if (id > *highest) *highest = id;
        Collect(list, id);
    }
}

bool Bulk_LookupIdMap(int32_t* id, int32_t set)
{
    const BulkReaderState* s = Bulk_State();
    const auto it = s->idMap.find(MapKey(set, *id));
    if (it == s->idMap.end()) return false;
    *id = it->second;
    return true;
}

void Bulk_MapPropertyId(int32_t* id, int32_t elementCode)
{
    if (!Bulk_State()->renumber) return;
    int32_t sets[3];
    PropertySets(elementCode, sets);
    for (int32_t set : sets)
        if (set != 0 && Bulk_LookupIdMap(id, set)) return;
}

bool Bulk_MapElementId(int32_t* id, int32_t elementClass)
{
    if (elementClass < 1 || elementClass > 7) return false;
    for (const int32_t* code = CLASSES[elementClass - 1]; *code; ++code)
        if (Bulk_LookupIdMap(id, *code)) return true;
    return false;
}

bool Bulk_StoreProperty(int32_t deckId, PropertyRecord* record, int32_t propertySet, int32_t* storedId)
{
    BulkReaderState* s = Bulk_State();
    return StoreId(DBT_PROPERTY, propertySet, deckId, record, sizeof *record, &s->highestProperty, s->nextProperty,
                   storedId);
}

bool Bulk_StoreElement(int32_t deckId, ElementRecord* record, int32_t elementCode, int32_t* storedId)
{
    BulkReaderState* s = Bulk_State();
    Bulk_MapPropertyId(&record->property, elementCode);
    return StoreId(DBT_ELEMENT, elementCode, deckId, record, sizeof *record, &s->highestElement, 0, storedId);
}

// The deck reader's eleven name tables: the names of sets, materials, orientations, transforms,
// amplitudes and surfaces met in the first pass, and the database IDs they are given after it.
#include <cstdio>
#include <cstring>
#include <new>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

constexpr int32_t ABQ_TABLE_STEP = 50;

// The highest ID of the type in the main set, 0 when there is none.
int32_t LastUsedName(int32_t type)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

// Gives the names of a table free IDs of the type from start on; answers the ID after the last one.
int32_t NumberFree(int32_t table, int32_t type, int32_t start)
{
    int32_t next = start;
    for (AbqName& n : Abq_Reader()->names[table]) {
        const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, next < 1 ? 1 : next, 1);
        n.id = Id_IsNone(id) ? -1 : id;
        if (!Id_IsNone(id)) next = id + 1;
    }
    return next;
}

}  // namespace

bool Abq_AddName(int32_t table, const char* name)
{
    AbqInputReader* r = Abq_Reader();
    if (table < 0 || table >= ABQ_NAME_TABLES) return false;
    std::vector<AbqName>& t = r->names[table];
    try {
        if (t.size() == t.capacity()) t.reserve(t.capacity() + ABQ_TABLE_STEP);
        AbqName entry{};
        entry.id = 1;
        std::snprintf(entry.name, sizeof entry.name, "%.*s", ABQ_NAME_CHARS, name);
        t.push_back(entry);
    } catch (const std::bad_alloc&) {
        // Entries are never lost silently: the read ends here.
        Msg_Print(MSGF_ERROR | MSGF_BOX, ABQ_MSG_NO_MEMORY);
        r->goOn = 0;
        return false;
    }
    return true;
}

int32_t Abq_FindName(int32_t table, const char* name)
{
    if (table < 0 || table >= ABQ_NAME_TABLES) return -1;
    char key[ABQ_NAME_CHARS + 4];
    std::snprintf(key, sizeof key, "%.*s", ABQ_NAME_CHARS, name);
    for (const AbqName& n : Abq_Reader()->names[table])
        if (std::strcmp(n.name, key) == 0) return n.id;
    return -1;
}

bool Abq_RegisterName(int32_t table, const char* name)
{
    if (name[0] == '\0') return true;
    char key[ABQ_NAME_CHARS + 4];
    std::snprintf(key, sizeof key, "%.*s", ABQ_NAME_CHARS, name);
    for (const AbqName& n : Abq_Reader()->names[table])
        if (std::strcmp(n.name, key) == 0) return true;
    return Abq_AddName(table, name);
}

void Abq_ClearNameTables()
{
    for (std::vector<AbqName>& t : Abq_Reader()->names) t.clear();
}

void Abq_FreeNameTables()
{
    for (std::vector<AbqName>& t : Abq_Reader()->names) std::vector<AbqName>().swap(t);
}

void Abq_NumberNames()
{
    AbqInputReader* r = Abq_Reader();
    const int32_t afterSections = NumberFree(ABQ_NAMES_SECTION_ELSET, DBT_PROPERTY, 1);
    NumberFree(ABQ_NAMES_INTERACTION, DBT_PROPERTY, afterSections);
    int32_t k = 1;
    for (AbqName& n : r->names[ABQ_NAMES_ORIENTATION]) n.id = k++;
    if (!r->names[ABQ_NAMES_TRANSFORM].empty()) {
        int32_t id = LastUsedName(DBT_CSYS) + 1;
        if (id < CSYS_FIRST_USER) id = CSYS_FIRST_USER;
        for (AbqName& n : r->names[ABQ_NAMES_TRANSFORM]) n.id = id++;
        r->nextCsysId = id;
    }
    const int32_t afterMaterials = NumberFree(ABQ_NAMES_MATERIAL, DBT_MATERIAL, 1);
    NumberFree(ABQ_NAMES_BEAM_MATERIAL, DBT_MATERIAL, afterMaterials);
    if (!r->names[ABQ_NAMES_AMPLITUDE].empty()) {
        int32_t id = LastUsedName(DBT_FUNCTION) + 1;
        for (AbqName& n : r->names[ABQ_NAMES_AMPLITUDE]) n.id = id++;
        r->nextFunctionId = id;
    }
    int32_t nextGroup = NumberFree(ABQ_NAMES_NSET, DBT_GROUP, 1);
    nextGroup = NumberFree(ABQ_NAMES_ELSET, DBT_GROUP, nextGroup);
    NumberFree(ABQ_NAMES_RIGID_SURFACE, DBT_GROUP, nextGroup);
    NumberFree(ABQ_NAMES_SURFACE, DBT_CONTACT_SEGMENT, 1);
    if (r->nextFunctionId == 0) r->nextFunctionId = LastUsedName(DBT_FUNCTION) + 1;
    if (r->nextCsysId == 0) {
        r->nextCsysId = LastUsedName(DBT_CSYS) + 1;
        if (r->nextCsysId < CSYS_FIRST_USER) r->nextCsysId = CSYS_FIRST_USER;
    }
}

bool Abq_MatchElementName(const char* pattern, int32_t topology, int32_t elementType, ElementRecord* element)
{
    if (!std::strstr(Abq_Reader()->elementTypeName, pattern)) return false;
    element->topology = topology;
    element->elemType = elementType;
    return true;
}

int32_t Abq_SectionElset(int32_t fieldIndex, PropertyRecord* property, const char** name, uint8_t* seen)
{
    const char* value = Abq_ParamValue(Abq_Field(fieldIndex));
    *name = value;
    std::snprintf(property->title, sizeof property->title, "%.25s", value);
    *seen = 1;
    return Abq_FindName(ABQ_NAMES_SECTION_ELSET, value);
}

bool Abq_NoteSectionOrientation(int32_t propertyId, const char* orientationName)
{
    const int32_t number = Abq_FindName(ABQ_NAMES_ORIENTATION, orientationName);
    if (number <= 0) return false;
    Abq_Reader()->sectionOrientation[propertyId] = number;
    return true;
}

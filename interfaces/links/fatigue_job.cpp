// The fatigue job's record and tables; see fatigue_job.h.
#include "interfaces/links/fatigue_job.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/record_address.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/output_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_types.h"
#include "interfaces/links/links_messages.h"

// Sets up and fills the fatigue job the dialogs work on. Fatigue_ResetJob gives it defaults and
// the numbers of two id lists, the table builders read those lists together with the model
// database, and the line functions turn table entries into display text. The builders run once per
// reset, so both lists need their members before the first build; a later change to a list does
// not reach its table.
FatigueJob* FatigueActiveJob = nullptr;

namespace {

// Plane, shell, axisymmetric and solid element types: what "Entire Model" analyses.
bool FatigueAreaOrSolid(int32_t type)
{
    // The range test relies on the numeric order of the ELEM_ codes: a type numbered between these
    // two is accepted without being named here.
    return (type >= ELEM_SHEAR && type <= ELEM_SOLID_PARABOLIC) || type == ELEM_PLOT_PLANAR;
}

// out must hold FATIGUE_TITLE_CHARS bytes. The emptiness test follows the trim, so a title of
// blanks also becomes the MSG_UNTITLED text.
void FatigueTitle(char* out, const char* title)
{
    char t[FATIGUE_TITLE_CHARS];
    Txt_CopyBounded(t, title, sizeof t);
    Txt_Trim(t);
    if (t[0] == '\0') Msg_LoadString(MSG_UNTITLED, t, sizeof t);
    Txt_CopyBounded(out, t, FATIGUE_TITLE_CHARS);
}

}  // namespace

void Fatigue_ResetJob(FatigueJob* job)
{
    *job = FatigueJob{};
    // The assignment above has zeroed every field, including the built flags and tables, so only
    // nonzero defaults follow. The list numbers are stored here; the lists' members are not
    // touched.
    job->elementList = FATIGUE_ELEMENT_LIST;
    job->setList = FATIGUE_SET_LIST;
    job->meanStressCorrection = 1;
    job->survivalCertainty = 50;
    job->maxStressRemoved = 10;
    // The design life must lie within its range when OK checks it; 1 repeat is the least sensible.
    job->designLife = 1;
    job->equivalentUnits = 1;
    Txt_CopyBounded(job->equivalentUnitName, "Repeats", sizeof job->equivalentUnitName);
}

int32_t Fatigue_AddModelElements(FatigueJob* job)
{
    int32_t added = 0;
    ElementRecord e{};
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        // The type sits in the low byte of elemType, so the higher bits are masked off before the
        // test.
        if (!Db_Read(id, &e) || !FatigueAreaOrSolid(e.elemType & 0xFF)) continue;
        if (IdList_Add(DBT_ID_BITS, job->elementList, id)) added++;
    }
    return added;
}

void Fatigue_BuildLoadTable(FatigueJob* job)
{
    if (job->loadsBuilt) return;
    // Set before the walk, so that a table that comes out empty also counts as built.
    job->loadsBuilt = true;
    job->loads.clear();
    OutputSetRecord set{};
    for (int32_t id = IdList_Next(DBT_ID_BITS, job->setList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, job->setList, id)) {
        if (!Db_Read(id, &set)) continue;
        FatigueLoadEntry e{};
        e.setId = id;
        FatigueTitle(e.title, set.title);
        e.divisor = 1;
        job->loads.push_back(e);
    }
}

void Fatigue_BuildMaterialTable(FatigueJob* job)
{
    if (job->materialsBuilt) return;
    job->materialsBuilt = true;
    job->materials.clear();
    std::vector<int32_t> ids;
    ElementRecord e{};
    PropertyRecord p{};
    for (int32_t id = IdList_Next(DBT_ID_BITS, job->elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, job->elementList, id)) {
        if (!Db_Read(id, &e) || Elem_TypeHasNoMaterial(e.elemType & 0xFF)) continue;
        // The order matters: p holds this element's property only after the read succeeds, so its
        // material is tested last.
        if (e.property <= 0 || !Db_Read(e.property, &p) || p.material <= 0) continue;
        ids.push_back(p.material);
    }
    // unique drops only adjacent duplicates, hence the sort first: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7. The table is therefore in ascending material order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    MaterialRecord m{};
    for (int32_t id : ids) {
        if (!Db_Read(id, &m)) continue;  // a property naming a missing material
        FatigueMaterialEntry entry{};
        entry.materialId = id;
        FatigueTitle(entry.title, m.title);
        entry.youngsModulus = m.value[0];
        entry.kf = 1;
        job->materials.push_back(entry);
    }
    // Counts entries, not ids: if material 7 of 3 and 7 cannot be read, the count is 1.
    job->materialCount = static_cast<int32_t>(job->materials.size());
}

void Fatigue_LoadLine(const FatigueLoadEntry& e, char* out, int32_t size)
{
    std::snprintf(out, static_cast<size_t>(size), "%ld..%s     %s    %s", static_cast<long>(e.setId), e.title,
                  e.timeHistory[0] != '\0' ? e.timeHistory : "Not Selected", Txt_FormatReal(e.divisor, 10, 7));
}

void Fatigue_MaterialLine(const FatigueMaterialEntry& e, char* out, int32_t size)
{
    char state[FATIGUE_PATH_CHARS + 16] = "";
    // Method 1 wins over kind. With another method, a nonzero kind shows "Generated" and kind 0
    // leaves the state empty.
    if (e.method == 1) std::snprintf(state, sizeof state, "Selected: %s", e.databaseName);
    else if (e.kind != 0) std::snprintf(state, sizeof state, "Generated");
    std::snprintf(out, static_cast<size_t>(size), "%ld..%s     %s", static_cast<long>(e.materialId), e.title, state);
}

FatigueLoadEntry* Fatigue_FindLoad(FatigueJob* job, int32_t setId)
{
    // The result points into the vector, so it is good only until the table is rebuilt or grows.
    for (FatigueLoadEntry& e : job->loads)
        if (e.setId == setId) return &e;
    return nullptr;
}

FatigueMaterialEntry* Fatigue_FindMaterial(FatigueJob* job, int32_t materialId)
{
    for (FatigueMaterialEntry& e : job->materials)
        if (e.materialId == materialId) return &e;
    return nullptr;
}

// zub_DeleteEnt*, zub_Dup*: the delete service and the copy services of the editing subsystem
// without dialogs: one copy, attributes kept, trap width 0.
#include "automation/zub_edit_dup.h"

#include <cmath>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_truth.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "editing/copy/copy_generate.h"
#include "editing/copy/copy_workers.h"
#include "editing/delete/del_delete.h"
#include "solids/binding/engine_binding.h"

namespace {

constexpr int32_t ZUB_DELETE_LIST = 1;

const char* Delete(int32_t type, int32_t list, int32_t single)
{
    Db_DeleteSet(DBT_ID_BITS, ZUB_DELETE_LIST);
    bool any = false;
    if (single != 0) {
        any = single > 0 && IdList_Add(DBT_ID_BITS, ZUB_DELETE_LIST, single);
    } else {
        for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_SCRIPT_LIST, list, id))
            any = IdList_Add(DBT_ID_BITS, ZUB_DELETE_LIST, id) || any;
    }
    if (any) Del_DeleteSelected(type, DBT_ID_BITS, ZUB_DELETE_LIST, 0, false, true);
    Db_DeleteSet(DBT_ID_BITS, ZUB_DELETE_LIST);
    return nullptr;
}

const char* DeleteEnt(BasArg* a, double* r)
{
    *r = YES;
    return Delete(a[1].l, a[0].l, 0);
}
const char* DeleteEntSingle(BasArg* a, double* r)
{
    *r = YES;
    return Delete(a[1].l, 0, a[0].l);
}

// Types the copy services take. Solids are copied in their engines, which must be loaded; they
// have no radial copy. Anything else is refused with its line rather than reported as done.
bool Copyable(int32_t type, bool radial)
{
    switch (type) {
    case DBT_POINT:
    case DBT_CURVE:
    case DBT_SURFACE:
    case DBT_VOLUME:
    case DBT_NODE:
    case DBT_ELEMENT: return true;
    case DBT_SOLID:
        if (radial) {
            Msg_PrintText(MSGF_NEWLINE, 0, "Solids cannot be copied radially.");
            return false;
        }
        return Kernel_Ensure(true);
    default: Msg_PrintText(MSGF_NEWLINE, 0, "Entity cannot be copied."); return false;
    }
}

double GenerateCopies(int32_t operation, int32_t list, int32_t type, const CopyTransform& t)
{
    if (!Copyable(type, operation == COPY_RADIAL)) return NO;
    return Copy_GenerateList(operation, type, DBT_SCRIPT_LIST, list, t) ? YES : NO;
}

// Elements 3 to 5 become the unit vector from the base point to the second point; a length that is
// not positive becomes their distance. The script sees both in its array.
void PrepareVector(double* v)
{
    double d[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
    const double len = Vec_Length(d[0], d[1], d[2]);
    if (len > 1e-15) Vec_Normalize(&d[0], &d[1], &d[2], true);
    else d[0] = d[1] = d[2] = 0;
    v[3] = d[0], v[4] = d[1], v[5] = d[2];
    if (!(v[6] > 0)) v[6] = len;
}

const char* DupCopy(BasArg* a, double* r)
{
    double* v = static_cast<double*>(a[2].ptr);
    PrepareVector(v);
    const CopyTransform t{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6], 0, 0, 0};
    *r = GenerateCopies(COPY_COPY, a[0].l, a[1].l, t);
    return nullptr;
}

const char* DupRadialCopy(BasArg* a, double* r)
{
    const double* c = static_cast<const double*>(a[2].ptr);
    const CopyTransform t{{c[0], c[1], c[2]}, {1, 0, 0}, a[3].d, 0, 0, 0};
    *r = GenerateCopies(COPY_RADIAL, a[0].l, a[1].l, t);
    return nullptr;
}

const char* DupRotate(BasArg* a, double* r)
{
    double* v = static_cast<double*>(a[2].ptr);
    PrepareVector(v);
    const CopyTransform t{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, 1, a[3].d, a[4].d, 0};
    *r = GenerateCopies(COPY_ROTATE, a[0].l, a[1].l, t);
    return nullptr;
}

const char* DupScale(BasArg* a, double* r)
{
    const double* b = static_cast<const double*>(a[3].ptr);
    const CopyTransform t{{b[0], b[1], b[2]}, {a[4].d, a[5].d, a[6].d}, 1, 0, 0, a[2].l};
    *r = GenerateCopies(COPY_SCALE, a[0].l, a[1].l, t);
    return nullptr;
}

const char* DupReflect(BasArg* a, double* r)
{
    double n[3] = {a[5].d, a[6].d, a[7].d};
    *r = NO;
    if (Vec_Length(n[0], n[1], n[2]) <= 1e-15) return nullptr;  // no plane
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    const CopyTransform t{{a[2].d, a[3].d, a[4].d}, {n[0], n[1], n[2]}, 1, 0, 0, 0};
    *r = GenerateCopies(COPY_REFLECT, a[0].l, a[1].l, t);
    return nullptr;
}

}  // namespace

void Zub_InstallEditDup()
{
    Api_SetHandler("DeleteEnt", DeleteEnt);
    Api_SetHandler("DeleteEntSingle", DeleteEntSingle);
    Api_SetHandler("DupCopy", DupCopy);
    Api_SetHandler("DupRadialCopy", DupRadialCopy);
    Api_SetHandler("DupRotate", DupRotate);
    Api_SetHandler("DupScale", DupScale);
    Api_SetHandler("DupReflect", DupReflect);
}

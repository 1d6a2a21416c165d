// The options of a hex meshing run: the defaults, the solid property it needs and dialog 295
// asked through the mesh hooks.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "mesh/mesh_hex_sweep.h"
#include "mesh/mesh_tet_cmd.h"
#include "mesh/mesh_ui_hooks.h"

bool Hex_ActiveTypeIsSolid()
{
    const ModelHeader* h = Db_Header();
    const int32_t id = h ? h->activeId[DBT_PROPERTY] : 0;
    PropertyRecord p;
    int32_t key = id;
    if (id == 0 || !Db_Read(key, &p)) return false;
    const int32_t type = p.propType & 0xff;
    return type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC;
}

bool Hex_InitOptions(HWND parent, int32_t firstSolid, bool attributesOffered, HexMeshOptions* o, bool noDialog)
{
    Hex_DefaultOptions(o, firstSolid, attributesOffered);
    Hex_SetOptions(o);
    if (!Mesh_EnsureSolidProperty(parent, true)) return false;
    if (noDialog) return Hex_ActiveTypeIsSolid();
    return MeshUi_HexOptions(parent);
}

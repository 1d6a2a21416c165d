// The meshers' requests to the user, forwarded to the hooks the mesh commands installed.
#include "mesh/mesh_ui_hooks.h"

namespace {
// Holds the single table of callbacks through which the meshers reach the user.
// Mesh_InstallUiHooks fills it, and each MeshUi_ function looks up its own entry at the moment of
// the call, passes its arguments on unchanged and returns the hook's answer. The table starts with
// all entries null, so a request made before installation takes the same path as a cancelled one.
MeshUiHooks s_meshUi{};
}  // namespace

void Mesh_InstallUiHooks(const MeshUiHooks& hooks)
{
    // Entries are taken one by one, so several callers can each supply a part of the table. An
    // installed hook can be replaced by a later call but not removed, since null means keep.
    if (hooks.selectEntities) s_meshUi.selectEntities = hooks.selectEntities;
    if (hooks.selectSolids) s_meshUi.selectSolids = hooks.selectSolids;
    if (hooks.selectIds) s_meshUi.selectIds = hooks.selectIds;
    if (hooks.selectEntity) s_meshUi.selectEntity = hooks.selectEntity;
    if (hooks.enterIntInRange) s_meshUi.enterIntInRange = hooks.enterIntInRange;
    if (hooks.enterRealInRange) s_meshUi.enterRealInRange = hooks.enterRealInRange;
    if (hooks.defineVector) s_meshUi.defineVector = hooks.defineVector;
    if (hooks.boundaryOptions) s_meshUi.boundaryOptions = hooks.boundaryOptions;
    if (hooks.geomOptions) s_meshUi.geomOptions = hooks.geomOptions;
    if (hooks.smoothOptions) s_meshUi.smoothOptions = hooks.smoothOptions;
    if (hooks.hexOptions) s_meshUi.hexOptions = hooks.hexOptions;
    if (hooks.tetMesh) s_meshUi.tetMesh = hooks.tetMesh;
    if (hooks.autoSizeOptions) s_meshUi.autoSizeOptions = hooks.autoSizeOptions;
    if (hooks.createMaterial) s_meshUi.createMaterial = hooks.createMaterial;
}

int32_t MeshUi_SelectEntities(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType,
                              int32_t title, int32_t rangeType, int32_t rangeList, int32_t clearRanges,
                              int32_t bitsType, int32_t bitsList, int32_t clearBits, int32_t convert)
{
    // The caller cannot tell a missing hook from the user's Cancel: both give -1.
    if (!s_meshUi.selectEntities) return -1;
    return s_meshUi.selectEntities(owner, mode, rule, category, entityType, title, rangeType, rangeList, clearRanges,
                                   bitsType, bitsList, clearBits, convert);
}

int32_t MeshUi_SelectSolids(HWND owner, int32_t rule, int32_t title, int32_t list)
{
    return s_meshUi.selectSolids ? s_meshUi.selectSolids(owner, rule, title, list) : -1;
}

int32_t MeshUi_SelectIds(HWND parent, int32_t entityType, int32_t titleId, std::vector<int32_t>* ids)
{
    // Without a hook ids is not touched and still holds what the caller put in, so the returned
    // count must be tested before the list is used.
    return s_meshUi.selectIds ? s_meshUi.selectIds(parent, entityType, titleId, ids) : -1;
}

int32_t MeshUi_SelectEntity(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage,
                            int32_t defaultId, uint8_t listFlag)
{
    if (!s_meshUi.selectEntity) return -1;
    return s_meshUi.selectEntity(owner, entityType, titleMessage, labelMessage, defaultId, listFlag);
}

bool MeshUi_EnterIntInRange(HWND owner, int32_t lower, int32_t upper, int32_t titleMessage, int32_t labelMessage,
                            int32_t* value)
{
    // The null test comes first and && stops there, so without a hook *value keeps its former
    // content.
    return s_meshUi.enterIntInRange && s_meshUi.enterIntInRange(owner, lower, upper, titleMessage, labelMessage, value);
}

// The bounds follow the two message numbers here, while MeshUi_EnterIntInRange takes them before.
// Mixed-up integer arguments would still compile, as they convert to double.
bool MeshUi_EnterRealInRange(HWND owner, int32_t titleMessage, int32_t labelMessage, double lower, double upper,
                             double* value)
{
    return s_meshUi.enterRealInRange &&
           s_meshUi.enterRealInRange(owner, titleMessage, labelMessage, lower, upper, value);
}

bool MeshUi_DefineVector(HWND owner, int32_t titleNumber, bool directionOnly, double* length, double base[3],
                         double direction[3])
{
    // length, base and direction are written by the hook alone; after false from a missing hook
    // they are as the caller left them.
    return s_meshUi.defineVector && s_meshUi.defineVector(owner, titleNumber, directionOnly, length, base, direction);
}

bool MeshUi_BoundaryOptions(HWND parent, BoundaryMeshOptions* options)
{
    return s_meshUi.boundaryOptions && s_meshUi.boundaryOptions(parent, options);
}

bool MeshUi_GeomOptions(HWND parent, GeomMeshOptions* options)
{
    return s_meshUi.geomOptions && s_meshUi.geomOptions(parent, options);
}

bool MeshUi_SmoothOptions(HWND parent, SmoothingOptions* options)
{
    return s_meshUi.smoothOptions && s_meshUi.smoothOptions(parent, options);
}

// No options block passes through here or through MeshUi_TetMesh; the caller gets only the yes or
// no.
bool MeshUi_HexOptions(HWND parent) { return s_meshUi.hexOptions && s_meshUi.hexOptions(parent); }

bool MeshUi_TetMesh(HWND window) { return s_meshUi.tetMesh && s_meshUi.tetMesh(window); }

bool MeshUi_CreateMaterial(HWND window, int32_t* made)
{
    // *made is meaningful only after true.
    return s_meshUi.createMaterial && s_meshUi.createMaterial(window, made);
}

bool MeshUi_AutoSizeOptions(HWND parent, bool forSurfaces, AutoSizeOptions* options)
{
    return s_meshUi.autoSizeOptions && s_meshUi.autoSizeOptions(parent, forSurfaces, options);
}

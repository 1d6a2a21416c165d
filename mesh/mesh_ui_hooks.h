// What the meshers ask of the user: entity selections, a number or a vector, and the option
// dialogs of the mesh runs, and a new material. The mesh commands install the answers
// (Mesh_InstallUiHooks, from Mesh_InstallCommandHooks at start-up); without them (a program of
// the model alone) every request is cancelled and the runs stop where they would have asked.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct AutoSizeOptions;
struct BoundaryMeshOptions;
struct GeomMeshOptions;
struct SmoothingOptions;

// The selection dialog's mode for entities by ID or by group.
constexpr int32_t MESH_SELECT_IDS_GROUPS = 17;

struct MeshUiHooks {
    // The selection dialog: the count selected, 0 or -1 (Cancel) as it reports.
    int32_t (*selectEntities)(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType,
                              int32_t title, int32_t rangeType, int32_t rangeList, int32_t clearRanges,
                              int32_t bitsType, int32_t bitsList, int32_t clearBits, int32_t convert);
    // Entities of a type chosen by the user under title titleId, in the order entered (ids holds
    // those offered at the start): their count, below 1 when none or cancelled.
    int32_t (*selectIds)(HWND parent, int32_t entityType, int32_t titleId, std::vector<int32_t>* ids);
    // Solids into the bit-set and range lists list (both cleared first) with picking limited to
    // solids: the count selected, -1 on Cancel.
    int32_t (*selectSolids)(HWND owner, int32_t rule, int32_t title, int32_t list);
    // One existing entity: its ID, -1 on Cancel.
    int32_t (*selectEntity)(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage,
                            int32_t defaultId, uint8_t listFlag);
    bool (*enterIntInRange)(HWND owner, int32_t lower, int32_t upper, int32_t titleMessage, int32_t labelMessage,
                            int32_t* value);
    bool (*enterRealInRange)(HWND owner, int32_t titleMessage, int32_t labelMessage, double lower, double upper,
                             double* value);
    bool (*defineVector)(HWND owner, int32_t titleNumber, bool directionOnly, double* length, double base[3],
                         double direction[3]);
    // Dialog 175 on the boundary mesher's block; true on OK.
    bool (*boundaryOptions)(HWND parent, BoundaryMeshOptions* options);
    // Dialog 207 on a geometry meshing command's options; true on OK.
    bool (*geomOptions)(HWND parent, GeomMeshOptions* options);
    // Dialog 179 on the smoothing options; true on OK.
    bool (*smoothOptions)(HWND parent, SmoothingOptions* options);
    // A new material from the material dialog: true with its ID in *made, false on Cancel.
    bool (*createMaterial)(HWND window, int32_t* made);
    // Dialog 405 (surfaces) or 333 (solids) on an automatic sizing run's options; true on OK.
    bool (*autoSizeOptions)(HWND parent, bool forSurfaces, AutoSizeOptions* options);
    // Dialog 283 on the tetrahedral meshing run's options (Mesh_SetTetOptions); true on OK.
    bool (*tetMesh)(HWND window);
    // Dialog 295 on the hex meshing run's options (Hex_SetOptions); true on OK.
    bool (*hexOptions)(HWND parent);
};

// Installs the entries of hooks that are not null, keeping the others.
void Mesh_InstallUiHooks(const MeshUiHooks& hooks);

// The requests, each answered by its hook or, without one, cancelled (-1 for the selections,
// false for the others).
int32_t MeshUi_SelectEntities(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType,
                              int32_t title, int32_t rangeType, int32_t rangeList, int32_t clearRanges,
                              int32_t bitsType, int32_t bitsList, int32_t clearBits, int32_t convert);
int32_t MeshUi_SelectSolids(HWND owner, int32_t rule, int32_t title, int32_t list);
int32_t MeshUi_SelectIds(HWND parent, int32_t entityType, int32_t titleId, std::vector<int32_t>* ids);
int32_t MeshUi_SelectEntity(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage,
                            int32_t defaultId, uint8_t listFlag);
bool MeshUi_EnterIntInRange(HWND owner, int32_t lower, int32_t upper, int32_t titleMessage, int32_t labelMessage,
                            int32_t* value);
bool MeshUi_EnterRealInRange(HWND owner, int32_t titleMessage, int32_t labelMessage, double lower, double upper,
                             double* value);
bool MeshUi_DefineVector(HWND owner, int32_t titleNumber, bool directionOnly, double* length, double base[3],
                         double direction[3]);
bool MeshUi_BoundaryOptions(HWND parent, BoundaryMeshOptions* options);
bool MeshUi_GeomOptions(HWND parent, GeomMeshOptions* options);
bool MeshUi_SmoothOptions(HWND parent, SmoothingOptions* options);
bool MeshUi_HexOptions(HWND parent);
bool MeshUi_TetMesh(HWND window);
bool MeshUi_AutoSizeOptions(HWND parent, bool forSurfaces, AutoSizeOptions* options);
bool MeshUi_CreateMaterial(HWND window, int32_t* made);

// Mesh > Geometry > Solids, Solids from Surfaces and Solids from Elements: fills closed volumes
// with 4- or 10-node tetrahedra, shell by shell, through the tetrahedral mesher library; and the
// automation's MeshSolid, MeshSolidFromSurf and MeshSolidFromEl.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct TetMeshOptions;

// Both modes clear: the solids mode. fromList: the script list (type 101) of the automation
// entries, 0 to select interactively; list: no options dialog, defaults apply. False when the
// selection was cancelled or empty, a solid could not be reached, or the closed-shell step
// failed or found free edges; also when a later step failed (surface meshing, a dialog, the
// mesher, smoothing), so callers can tell a run that made nothing from one that did.
bool Mesh_TetMeshSolids(HWND window, uint8_t surfacesMode, uint8_t elementsMode, int32_t fromList, uint8_t list);

// True when the last run's closed-shell step or a mesher run on one of its shells failed (the
// failing step printed why as an error); false after a run that met no such failure.
bool Mesh_TetLastRunFailed();

// Makes a solid property (type 25 or 26) the active one: the active property when it is solid;
// with reuseExisting, else the model's first solid property; else a new one of type 25 with the
// active material, else the model's first (the material editor runs first when the model has
// none). False when that editor was cancelled; with no material stored the active property
// becomes 0.
bool Mesh_EnsureSolidProperty(HWND window, bool reuseExisting);
// Before a run changes anything: true when a solid property or a material is there for the run to
// take, else opens the material dialog (false when it is cancelled).
bool Mesh_EnsureSolidMaterial(HWND window);

// The materials and properties of the model and the active ones, as a run finds them, so that a
// run cancelled without an undo journal to roll back (Undo Levels 0) can take back those it made.
struct MeshRunRecords {
    std::vector<int32_t> materials;
    std::vector<int32_t> properties;
    int32_t activeMaterial = 0;
    int32_t activeProperty = 0;
};
MeshRunRecords Mesh_NoteRunRecords();
// Deletes the properties and then the materials made since `before` and makes the active ones
// those of then. True when every one went and the model changed in nothing else since
// `changeBefore` (the change number then: each record made counts one change).
// `otherChanges`: changes since then that the caller takes back itself (the mesh sizes).
bool Mesh_TakeBackRunRecords(const MeshRunRecords& before, int32_t changeBefore, int32_t otherChanges = 0);
// The curves, their mesh segments and the surfaces as a run finds them before it computes mesh
// sizes, so that a run cancelled without an undo journal puts back the sizes it overwrote.
struct MeshSizeRecord {
    int32_t type = 0;
    int32_t id = 0;
    std::vector<uint8_t> bytes;
};
std::vector<MeshSizeRecord> Mesh_NoteSizeRecords();
// Writes back every noted record that differs and deletes the mesh segments made since; true
// when each write and delete went.
bool Mesh_RestoreSizeRecords(const std::vector<MeshSizeRecord>& before);
// True when the last run's Cancel took back by hand everything the run had changed.
bool Mesh_RunTakenBack();
void Mesh_SetRunTakenBack(bool takenBack);
// Fills the options and the active property (a solid property: the active one, else the lowest
// one, else a new one with the active material), then runs dialog 283 unless list is set.
bool Mesh_TetMeshOptionsDialog(HWND window, int32_t solid, uint8_t elementsMode, uint8_t surfacesMode,
                               uint8_t attributesAvailable, TetMeshOptions* options, uint8_t list);

// The nodes on the edges and vertices of solid face surfaceId into bit-set list `list` (a solid
// face's own node links do not reach them).
void Mesh_AddFaceEdgeNodes(int32_t surfaceId, int32_t list);
// Meshes the listed surfaces that carry no elements yet (triangles for defaultShape 2), merging
// with the nodes of those already meshed; false when that failed or was cancelled.
bool Mesh_SurfacesForSolid(HWND window, int32_t surfaceList, int32_t defaultShape, uint8_t* failed,
                           int32_t showProgress);

// Automation: make `property` active, then mesh the solids, surfaces or planar elements of script
// list `list`. -1 done, 0 not.
int32_t MeshSolid(int32_t list, int32_t property);
int32_t MeshSolidFromSurf(int32_t list, int32_t property);
int32_t MeshSolidFromEl(int32_t list, int32_t property);

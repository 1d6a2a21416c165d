// Entity deletion: the one routine through which entities of any type leave the model, keeping
// every reference counter true (what a deleted entity referred to is released, what depends on
// it goes with it), and the composite deletions built on it. No state beyond one call.
#pragma once
#include <cstdint>

struct LoadRecord;
struct GeometryConstraintRecord;

// Deletes entities of entityType: the members of the bit-set list (listType, listSet) when
// listSet >= 1, the single ID when listSet < 1 and id >= 1, else what the user selects. Entities
// still referenced are skipped. ask: confirm first; report: print the deleted and skipped counts.
// Gives the number deleted (0 when nothing happened or the call was refused).
int32_t Del_DeleteSelected(int32_t entityType, int32_t listType, int32_t listSet, int32_t id, bool ask, bool report);

// Lowers every counter that a load (or the head of a geometry load) holds; the caller deletes it.
void Del_ReleaseReferences(const LoadRecord* load, bool geometryLoad);
// Lowers the counter of the entity a geometric constraint is on.
void Del_ReleaseGeomConstraintRefs(const GeometryConstraintRecord* constraint);
// Clears the geometry association of every element whose curve, surface or solid/volume is gone.
void Del_ClearElementGeometryRefs();
// Removes a solid's body stream from the model storage (first engine's name, then the second's).
void Del_DeleteBodyFiles(int32_t solidId);
// Deletes a solid with its edges, faces and points, its records and its body in the engine.
void Del_DeleteSolid(int32_t solidId);
// Delete All: geometry, the analysis model or both; quiet skips the question and the unload.
void Del_DeleteAllCmd(bool geometry, bool model, bool quiet);
// Deletes the elements of bit-set list elementListSet, then those of their nodes, properties and
// materials (as asked) that nothing uses any more.
void Del_DeleteElementsWithDependents(int32_t elementListSet, bool nodes, bool properties, bool materials);
// Deletes a curve, then each of its points that no other entity uses.
void Del_DeleteCurveWithPoints(int32_t curveId);

// What deletion asks of the user interface: the selection of Del_DeleteSelected when it is given
// neither a list nor an ID (filling bit-set list 1 and range list 1, giving the count selected; plain:
// by ID only, without groups), and the closing of the window that shows a deleted view. The
// commands install them (Del_InstallCommandHooks); without them nothing is selected and no window closed.
struct DelHooks {
    int32_t (*selectEntities)(int32_t entityType, bool plain, int32_t prompt);
    void (*closeViewWindow)(int32_t viewId);
};
// Installs the entries of hooks that are not null, keeping the others.
void Del_InstallHooks(const DelHooks& hooks);

// Installs Del_DeleteSelected as the stores' deletion service and the element clean-up as Update
// Database's hook.
void Del_InstallStoreHook();

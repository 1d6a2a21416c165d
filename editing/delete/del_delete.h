// Deletion of one entity by ID when nothing refers to it any more, releasing what it refers to.
// This first form serves the geometry code: points and curves, no lists, no questions.
#pragma once
#include <cstdint>

// With listType 0 and an ID: deletes that point or curve when it exists and is unreferenced.
// Gives the number of entities deleted. Other entity types and list deletion are not built yet.
int32_t Del_DeleteSelected(int32_t entityType, int32_t listType, int32_t listSet, int32_t id, bool ask,
                           int32_t zero);
// Installs Del_DeleteSelected as the stores' deletion service.
void Del_InstallStoreHook();

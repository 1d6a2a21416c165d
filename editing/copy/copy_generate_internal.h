// The steps of a generate run that the generate commands (cmd/copy_generate_cmd.cpp) and the
// script form Copy_GenerateList share: the run's scratch lists, the transformation remembered
// for the dialogs, the options the Generation Options dialog reads, and one repetition.
#pragma once
#include <cstdint>

#include "editing/copy/copy_generate.h"

constexpr int32_t LIST_SELECTION = 1, LIST_GEN_NODES = 2, LIST_GEN_CURVES = 3, LIST_GEN_SURFACES = 4;
// Bodies copied in their engines (solids, and sheets made of solid faces); the temporary sheets and
// program curves made for this run, deleted when it ends; the curves made of solid edges.
constexpr int32_t LIST_BODIES = 5, LIST_TEMP_SOLIDS = 6, LIST_TEMP_CURVES = 7, LIST_CONVERTED = 8;
constexpr int32_t DBT_GENERATE_ARC_OFFSET = 71;

// Values the transformation dialogs open with: the last ones entered in this session.
struct CopyLastTransformation {
    double base[3];
    double vector[3] = {1, 0, 0};
    double length = 1.0;
    double angle = 0;
    double distance = 0;
    int32_t csys = 0;
    double planeAxis[3] = {0, 0, 1};
    bool baseSet = false;
};
CopyLastTransformation& Copy_LastTransformation();

// The options of the run in progress (Copy_CurrentOptions), published for its lifetime.
void Copy_PublishOptions(GenerateOptions* options);
struct CopyOptionsScope {
    explicit CopyOptionsScope(GenerateOptions* o) { Copy_PublishOptions(o); }
    ~CopyOptionsScope() { Copy_PublishOptions(nullptr); }
};

// Clears the run's lists; ends a run (its temporary solids and curves deleted, the lists cleared).
void Copy_ClearLists();
void Copy_FinishRun();
bool Copy_ListEmpty(int32_t list);
// Curves and surfaces of solid bodies taken care of, the selection rebuilt as ranges; false when a
// radial copy has nothing left to copy or a list fails.
bool Copy_PrepareSelection(int32_t operation, int32_t kind);
// The dependents that travel with the selection: the nodes of elements, the surfaces, curves and
// points of geometry.
bool Copy_CollectRelated(int32_t kind);
// Repetition j (repetition factor f) of the selection with the remembered transformation.
bool Copy_CopyOnce(int32_t operation, int32_t kind, const GenerateOptions& options, int32_t j, int32_t f,
                   int32_t arcSet);

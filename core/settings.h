// Core's settings: the values of the user's preferences that the database, the model file, the
// journal, the message service and the output store read. The preferences code of the shell
// fills them after every read of the preferences; other programs keep the defaults or set them.
#pragma once
#include <cstdint>

constexpr int32_t CORE_PATH_SIZE = 260;  // folder buffers, NUL included

struct CoreSettings {
    // model file and scratch copy
    bool UseScratchFile;                // work on a scratch copy of the model file
    bool KillScratchFile;               // remove the scratch file when the model closes
    bool MakeModelBackup;               // keep the previous model as .bak on save
    char DiskModelScr[CORE_PATH_SIZE];  // folder of scratch copies ("" the model's own)
    int32_t NeuDig;                     // digits of the neutral version handed to the converter
    // database cache
    int32_t MaxCachePages;
    int32_t CacheBlocksPerPage;
    int32_t MaxCacheLabel;
    // undo journal
    int32_t UndoLevels;
    char DiskUndo[CORE_PATH_SIZE];  // folder of the journal files ("" the scratch folder)
    // message history
    int32_t ScrollBufferLines;
    char DiskListBuff[CORE_PATH_SIZE];  // folder of the history file
    // views redraw after every change (an update of the whole model holds it off)
    bool AutoPlotOn;
    // output store: principal values computed with the stress tensors
    bool ComputePrinStress;
    // strains carry engineering shear (twice the tensor shear)
    bool EngrShrStrn;
    // results readers keep the direction cosines of solid principal stresses
    bool ReadDirCos;
    // The tolerance of merging coincident entities (Tools, Parameters; not a preference): 0
    // until set or computed from the model's extents when first needed.
    double MergeTolerance;
    // boundary mesher: triangulate at once instead of decomposing ("Use Fast Tri Mesher")
    bool MeshFastTri;
    // boundary mesher: keep the loops in memory blocks ("Surface Meshing in Memory")
    bool MeshMem;
    // OpenGL views look for a hardware-accelerated pixel format before a software one
    bool RenderHW;
};

CoreSettings& Core_Settings();
// Back to the defaults (the preferences' own defaults).
void Core_ResetSettings();

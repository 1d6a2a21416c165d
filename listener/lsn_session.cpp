// The listener's kernel session over the geometry library layer and its file layer.
#include "listener/lsn_session.h"

#include <cstdio>

#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"

void lsn_RegisterFrustrum()
{
    // The listener's form of the file layer: its own version in the header, keys used with their
    // case and the long extensions (transmit files appear only when complete, as everywhere).
    OccFilePolicy policy;
    policy.applVersion = 6.0;
    policy.keepKeyCase = true;
    policy.longNames = true;
    OccFile_SetPolicy(policy);
}

bool lsn_StartModeler()
{
    lsn_RegisterFrustrum();
    int rc = OccFile_Start();
    if (rc == OCC_FILE_OK) rc = Occ_Start();
    if (rc != 0) {
        std::printf("** can't start Parasolid modeler %i**\n", rc);
        return false;
    }
    return true;
}

int lsn_StartKernel() { return lsn_StartModeler() ? 0 : 1; }

int lsn_StopModeler()
{
    const bool running = Occ_Running();
    Occ_End();
    const int code = OccFile_Stop();
    if (running && code == OCC_FILE_OK) {
        std::printf("\n--Parasolid Modeler Stopped--\n");
        return 0;
    }
    std::printf("\n**Cannot Stop Par Modeler**\n");
    std::printf("Err:%d\n", running ? code : OCC_NOT_STARTED);
    return 1;
}

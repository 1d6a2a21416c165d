// The IGES reader reaches the approximation library through the entries installed here: the
// reader's tier may not call the library directly.
#include "app/iges_hooks.h"

#include "solids/iges/cmd/iges_dialog.h"
#include "solids/iges/iges_reader.h"
#include "wrappers/arcspline/arcspline.h"

// Weak: the program links the library, while the test programs that carry the shell need not
// load it (and its kit) at all; without it the reader leaves ranges and arcs as read.
#pragma weak NLIB_ConvertArcToBSpline
#pragma weak NLIB_GetInteriorBSpline
#pragma weak NLIB_FreeArray

void App_InstallIgesHooks()
{
    Iges_InstallImportDialogs();
    if (&NLIB_ConvertArcToBSpline == nullptr || &NLIB_GetInteriorBSpline == nullptr || &NLIB_FreeArray == nullptr)
        return;
    IgesSplineLibrary library{};
    library.convertArc = NLIB_ConvertArcToBSpline;
    library.interior = NLIB_GetInteriorBSpline;
    library.freeArray = NLIB_FreeArray;
    Iges_SetSplineLibrary(library);
}

// The IGES reader reaches the approximation library through the entries installed here: the
// reader's tier may not call the library directly.
#include "app/iges_hooks.h"

#include "solids/iges/iges_reader.h"
#include "wrappers/arcspline/arcspline.h"

void App_InstallIgesHooks()
{
    IgesSplineLibrary library{};
    library.convertArc = NLIB_ConvertArcToBSpline;
    library.interior = NLIB_GetInteriorBSpline;
    library.freeArray = NLIB_FreeArray;
    Iges_SetSplineLibrary(library);
}

// The geometry importers (by program code) and exporters (by export format) of File Import and
// Export, Geometry. A slot is wired by putting the entry (or a one-line adapter) in its place.
#include <algorithm>
#include <iterator>

#include "app/dispatch_tables.h"
#include "interfaces/cad_files/stl_file.h"
#include "interfaces/cad_files/cmd/stl_dialog.h"
#include "interfaces/cad_files/cmd/stl_export_cmd.h"
#include "interfaces/cad_files/vrml_export.h"
#include "interfaces/cad_files/cmd/vrml_dialog.h"
#include "solids/geometry_import.h"
// Part files of the solid engines.
#include "app/preferences.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
// The translator front ends.
#include "solids/xlate_launch.h"

namespace {
bool ImportDxf(const AppTranslateCall* c) { return Dxf_Import(c->path); }
// IGES: the front end behind "Alternate..." reads its part file at the preference's scale.
bool ImportIges(const AppTranslateCall* c)
{
    Xlate_SetImportScale(Pref_Record().AMMGeomScale);
    return Iges_Import(c->path);
}
bool ImportStl(const AppTranslateCall* c)
{
    Stl_Import(c->path);
    return true;
}
bool ExportStl(const AppTranslateCall*) { return Stl_Export(); }
// Part files: the import scale is the preference, which the read options may change.
bool ImportPart(const AppTranslateCall* c)
{
    Xlate_SetImportScale(Pref_Record().AMMGeomScale);
    const bool ok = Xlate_ImportBody(c->code, c->path, c->scaleGiven, nullptr);
    Pref_Record().AMMGeomScale = Xlate_ImportScale();
    return ok;
}
bool ExportPart(const AppTranslateCall* c)
{
    Kernel_Select(c->code == 1 ? 1 : 0);
    return Xlate_ExportBodies(c->parent, c->code, c->version, nullptr);
}
// Translator front ends: the import scale is the preference (the RQL listener is handed it).
bool ImportStep(const AppTranslateCall* c) { return Xlate_ImportStep(c->parent, c->path, c->scaleGiven); }
template <bool (*F)(HWND, const char*, int32_t)> bool ImportXlate(const AppTranslateCall* c)
{
    Xlate_SetImportScale(Pref_Record().AMMGeomScale);
    return F(c->parent, c->path, 0);
}
bool ExportStep(const AppTranslateCall* c) { return Xlate_ExportStep(c->parent, 4); }
bool ExportIges(const AppTranslateCall* c)
{
    return Iges_ExportViaTranslator(c->parent, static_cast<IgesParams*>(c->igesParams));
}
bool ExportVrml(const AppTranslateCall*)
{
    Vrml_Export();
    return true;
}

}  // namespace

AppTranslateEntry g_App_GeometryImporters[APP_GEOMETRY_CODES] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ImportDxf,   // 10 DXF
    ImportIges,  // 11 IGES
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ImportXlate<Xlate_ImportRql>,  // 21 Xlate_ImportRql (code, path, scaleGiven)
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ImportStl,  // 27 Stl_Import (path)
    nullptr,
    ImportPart,  // 29 Xlate_ImportBody (code, path, scaleGiven, none)
    ImportPart,  // 30 Xlate_ImportBody (code, path, scaleGiven, none)
    nullptr,
    nullptr,
    nullptr,
    ImportStep,  // 34 Xlate_ImportStep (code, path, scaleGiven)
    nullptr,
    nullptr,
    ImportXlate<Xlate_ImportCatia>,      // 37 Xlate_ImportCatia (code, path, scaleGiven)
    ImportXlate<Xlate_ImportProE>,       // 38 Xlate_ImportProE (code, path, scaleGiven)
    ImportXlate<Xlate_ImportVda>,        // 39 Xlate_ImportVda (code, path, scaleGiven)
    ImportXlate<Xlate_ImportSolidEdge>,  // 40 Xlate_ImportSolidEdge (code, path, scaleGiven)
    nullptr,
    ImportXlate<Xlate_ImportUg>,  // 42 Xlate_ImportUg (code, path, scaleGiven)
};
AppTranslateEntry g_App_GeometryExporters[APP_GEOMETRY_FORMATS] = {
    ExportPart,  // 0 Xlate_ExportBodies (parent, 0, version, none)
    ExportPart,  // 1 Xlate_ExportBodies (parent, 1, version, none)
    ExportStl,   // 2 Stl_Export ()
    ExportVrml,  // 3 Vrml_Export ()
    ExportStep,  // 4 Xlate_ExportStep (parent, 4)
    ExportIges,  // 5 Iges_ExportViaTranslator (parent, igesParams)
};

namespace {
AppTranslateEntry s_importers[APP_GEOMETRY_CODES];
AppTranslateEntry s_exporters[APP_GEOMETRY_FORMATS];
[[maybe_unused]] const bool s_geometrySaved =
    (std::copy(std::begin(g_App_GeometryImporters), std::end(g_App_GeometryImporters), s_importers),
     std::copy(std::begin(g_App_GeometryExporters), std::end(g_App_GeometryExporters), s_exporters), true);
}  // namespace

void App_ResetGeometryTables()
{
    std::copy(std::begin(s_importers), std::end(s_importers), g_App_GeometryImporters);
    std::copy(std::begin(s_exporters), std::end(s_exporters), g_App_GeometryExporters);
}

// Material, property and function library access and settings of their editors.
#include "app/material_library_hooks.h"

#include <cstdio>

#include "app/library.h"
#include "app/preferences.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/properties/cmd/prop_edit.h"
#include "loads/functions/cmd/func_dialog.h"

namespace {

bool ReadMaterial(HWND owner, MaterialRecord* rec, MaterialFunctionRecord* func, int32_t* id)
{
    int32_t carried = 0;
    if (!Lib_ReadEntry(owner, LIB_KIND_MATERIAL, rec, func, &carried, -1)) return false;
    *id = carried;
    return true;
}

bool WriteMaterial(const MaterialRecord* rec, const MaterialFunctionRecord* func)
{
    return Lib_WriteEntry(LIB_KIND_MATERIAL, rec, func, 0);
}

// Entries are offered for the page's property type; a linear type takes its parabolic twin.
bool ReadProperty(HWND owner, int32_t type, PropertyRecord* rec, int32_t* id)
{
    int32_t carried = 0;
    if (!Lib_ReadEntryOfType(owner, LIB_KIND_PROPERTY, rec, nullptr, &carried, -1, type)) return false;
    *id = carried;
    return true;
}

bool WriteProperty(const PropertyRecord* rec) { return Lib_WriteEntry(LIB_KIND_PROPERTY, rec, nullptr, 0); }

// A function entry brings its points into the function dialog's working list.
bool ReadFunction(HWND owner, FunctionRecord* rec)
{
    return Lib_ReadEntry(owner, LIB_KIND_FUNCTION, rec, nullptr, nullptr, -1);
}

bool WriteFunction(const FunctionRecord* rec, int32_t funcId)
{
    return Lib_WriteEntry(LIB_KIND_FUNCTION, rec, nullptr, funcId);
}

}  // namespace

void App_InstallMaterialLibraryHooks()
{
    MatlLibraryHooks hooks{ReadMaterial, WriteMaterial};
    Matl_SetLibraryHooks(&hooks);
    PropLibraryHooks props{ReadProperty, WriteProperty};
    Prop_SetLibraryHooks(&props);
    static const FuncLibraryHooks functions{ReadFunction, WriteFunction};
    Func_SetLibraryHooks(&functions);
}

void App_PushMaterialSettings()
{
    const PreferencesRecord& p = Pref_Record();
    MatlEditSettings& s = Matl_EditSettings();
    s.ThermOnly = p.ThermOnly;
    std::snprintf(s.MatlDefLib, sizeof s.MatlDefLib, "%s", p.MatlDefLib);
    Prop_EditSettings().ThermOnly = p.ThermOnly;
}

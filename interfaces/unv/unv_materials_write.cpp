// Dataset 1710 written: one dataset per material with a fixed list of properties by material type,
// values in the chosen unit system, a temperature table for every value that names a function,
// and the default-property list and material-type block that the reader selects by.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_unit_classes.h"

namespace {

// Writes each readable material of the model as its own dataset 1710, driven by fixed property
// tables, one for each family of material type. Unv_WriteMaterials walks the chosen table twice
// with the same calls: pass 0 writes the header and the property blocks, pass 1 writes the
// default-property list, where each property gets one line. The table entry picks the scalar, row
// or null writer, and UnvMw_Unit supplies the unit label, factor and offset that the writer
// applies. The reader goes by line position and column, so the order of lines, the rules between
// blocks and the field widths here must stay in step with it.
enum : int32_t { UNV_MW_SCALAR, UNV_MW_ROW, UNV_MW_NULL };
// Below every unit class index, so UnvMw_Unit leaves its defaults in place: "UNITLESS", factor 1,
// offset 0.
constexpr int32_t UNV_MW_UNITLESS = -1;

// One property of a written list: the value indices it writes (row: up to six), and for the
// heat generation rate the function slot that differs from its value index.
struct UnvWrittenProperty {
    // At most 40 characters, since the default-property line pads the name to 40 columns and a
    // longer one would push "VERSION :" out of the column where the reader looks for it. A
    // trailing blank does no harm: the reader trims its columns before it compares.
    const char* name;
    const char* dimension;
    int32_t unitClass;
    int32_t writer;
    int32_t count;
    // Indices into MaterialRecord::value, of which the first count are used. Their order is the
    // order in which the values go out.
    int32_t value[6];
    // Index into MaterialFunctionRecord::function. It is needed where the value index lies beyond
    // the 70 function slots: the heat generation rate takes value 100 but function slot 57.
    int32_t slot;  // -1: the value's own index
};

// A scalar property whose function slot is its value index.
#define UNV_P(name, dim, cls, value)                                                                                   \
    {                                                                                                                  \
        name, dim, cls, UNV_MW_SCALAR, 1, {value}, -1                                                                  \
    }
// A property written without a value. Its count is 0, so the {0} is a filler and does not refer to
// value 0.
#define UNV_N(name, dim, cls)                                                                                          \
    {                                                                                                                  \
        name, dim, cls, UNV_MW_NULL, 0, {0}, -1                                                                        \
    }
// One value serves all directions here: tension in X and in Y both go out from index 52,
// compression from 54. The orthotropic list takes Y from 53 and 55 instead.
const UnvWrittenProperty UNV_ISOTROPIC_LIST[] = {
    UNV_P("MODULUS OF ELASTICITY", "PRESSURE", UNV_STRESS, 0),
    UNV_P("SHEAR MODULUS", "PRESSURE", UNV_STRESS, 3),
    UNV_P("POISSONS RATIO", "DIMENSIONLESS", UNV_MW_UNITLESS, 6),
    UNV_P("COEFFICIENT OF THERMAL EXPANSION", "COEFFICIENT OF THERMAL EXPANSION", UNV_EXPANSION, 36),
    UNV_P("THERMAL CONDUCTIVITY", "CONDUCTIVITY", UNV_CONDUCTIVITY, 42),
    UNV_P("SPECIFIC HEAT", "SPECIFIC HEAT", UNV_SPECIFIC_HEAT, 48),
    {"HEAT GENERATION RATE", "HEAT FLUX PER UNIT VOLUME", UNV_HEAT_GENERATION, UNV_MW_SCALAR, 1, {100}, 57},
    UNV_P("MASS DENSITY", "MASS DENSITY", UNV_DENSITY, 49),
    UNV_P("STRUCTURAL ELEMENT DAMPING COEFFICIENT", "DIMENSIONLESS", UNV_MW_UNITLESS, 50),
    UNV_P("THERMAL EXPANSION REFERENCE TEMPERATURE", "TEMPERATURE", UNV_TEMPERATURE, 51),
    UNV_P("ALLOWABLE STRESS IN TENSION X-DIR", "PRESSURE", UNV_STRESS, 52),
    UNV_P("ALLOWABLE STRESS IN COMPRESSION X-DIR ", "PRESSURE", UNV_STRESS, 54),
    UNV_P("ALLOWABLE STRESS IN TENSION Y-DIR", "PRESSURE", UNV_STRESS, 52),
    UNV_P("ALLOWABLE STRESS IN COMPRESSION Y-DIR ", "PRESSURE", UNV_STRESS, 54),
    UNV_P("ALLOWABLE IN-PLANE SHEAR STRESS", "PRESSURE", UNV_STRESS, 56),
    UNV_N("YIELD STRESS", "PRESSURE", UNV_STRESS),
    UNV_N("CONVECTIVE FILM COEFFICIENT", "CONVECTION COEFFICIENT", UNV_CONVECTION),
    UNV_N("THERMAL CAPACITY PER UNIT AREA", "THERMAL CAPACITY PER UNIT AREA", UNV_HEAT_PER_AREA_DEGREE),
    UNV_N("SURFACE HEAT FLUX RATE", "HEAT FLUX PER UNIT AREA", UNV_HEAT_FLUX),
    UNV_N("VISCOSITY", "VISCOSITY", UNV_VISCOSITY),
    UNV_N("COEFFICIENT OF FRICTION", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("AREA FACTOR", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("EMISSIVITY", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("ABSORPTIVITY", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("HEAT FLUX RATE", "HEAT FLUX PER UNIT LENGTH", UNV_HEAT_RATE_PER_LENGTH),
    UNV_N("INTERACTION TERM FOR TSAI-WU", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("SWELLING COEFFICIENT", "DIMENSIONLESS", UNV_MW_UNITLESS),
};

// The directional values of expansion and conductivity are not adjacent: X, Y and Z stand at 36,
// 39, 41 and at 42, 45, 47. The indices between them are the off-diagonal terms that the
// anisotropic list writes.
const UnvWrittenProperty UNV_ORTHOTROPIC_LIST[] = {
    UNV_P("MODULUS OF ELASTICITY X", "PRESSURE", UNV_STRESS, 0),
    UNV_P("MODULUS OF ELASTICITY Y", "PRESSURE", UNV_STRESS, 1),
    UNV_P("MODULUS OF ELASTICITY Z", "PRESSURE", UNV_STRESS, 2),
    UNV_P("SHEAR MODULUS XY", "PRESSURE", UNV_STRESS, 3),
    UNV_P("SHEAR MODULUS YZ", "PRESSURE", UNV_STRESS, 4),
    UNV_P("SHEAR MODULUS XZ", "PRESSURE", UNV_STRESS, 5),
    UNV_P("POISSONS RATIO XY", "DIMENSIONLESS", UNV_MW_UNITLESS, 6),
    UNV_P("POISSONS RATIO YZ", "DIMENSIONLESS", UNV_MW_UNITLESS, 7),
    UNV_P("POISSONS RATIO XZ", "DIMENSIONLESS", UNV_MW_UNITLESS, 8),
    UNV_P("COEFFICIENT OF THERMAL EXPANSION X", "COEFFICIENT OF THERMAL EXPANSION", UNV_EXPANSION, 36),
    UNV_P("COEFFICIENT OF THERMAL EXPANSION Y", "COEFFICIENT OF THERMAL EXPANSION", UNV_EXPANSION, 39),
    UNV_P("COEFFICIENT OF THERMAL EXPANSION Z", "COEFFICIENT OF THERMAL EXPANSION", UNV_EXPANSION, 41),
    UNV_P("THERMAL CONDUCTIVITY X", "CONDUCTIVITY", UNV_CONDUCTIVITY, 42),
    UNV_P("THERMAL CONDUCTIVITY Y", "CONDUCTIVITY", UNV_CONDUCTIVITY, 45),
    UNV_P("THERMAL CONDUCTIVITY Z", "CONDUCTIVITY", UNV_CONDUCTIVITY, 47),
    UNV_P("MASS DENSITY", "MASS DENSITY", UNV_DENSITY, 49),
    UNV_P("SPECIFIC HEAT", "SPECIFIC HEAT", UNV_SPECIFIC_HEAT, 48),
    UNV_P("STRUCTURAL ELEMENT DAMPING COEFFICIENT", "DIMENSIONLESS", UNV_MW_UNITLESS, 50),
    UNV_P("THERMAL EXPANSION REFERENCE TEMPERATURE", "TEMPERATURE", UNV_TEMPERATURE, 51),
    {"HEAT GENERATION RATE", "HEAT FLUX PER UNIT VOLUME", UNV_HEAT_GENERATION, UNV_MW_SCALAR, 1, {100}, 57},
    UNV_P("ALLOWABLE STRESS IN TENSION X-DIR", "PRESSURE", UNV_STRESS, 52),
    UNV_P("ALLOWABLE STRESS IN COMPRESSION X-DIR ", "PRESSURE", UNV_STRESS, 54),
    UNV_P("ALLOWABLE STRESS IN TENSION Y-DIR", "PRESSURE", UNV_STRESS, 53),
    UNV_P("ALLOWABLE STRESS IN COMPRESSION Y-DIR ", "PRESSURE", UNV_STRESS, 55),
    UNV_P("ALLOWABLE IN-PLANE SHEAR STRESS", "PRESSURE", UNV_STRESS, 56),
    UNV_P("INTERACTION TERM FOR TSAI-WU", "DIMENSIONLESS", UNV_MW_UNITLESS, 57),
    UNV_N("CONVECTIVE FILM COEFFICIENT", "CONVECTION COEFFICIENT", UNV_CONVECTION),
    UNV_N("SURFACE HEAT FLUX RATE", "HEAT FLUX PER UNIT AREA", UNV_HEAT_FLUX),
    UNV_N("VISCOSITY", "VISCOSITY", UNV_VISCOSITY),
    UNV_N("COEFFICIENT OF FRICTION", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("HEAT FLUX RATE", "HEAT FLUX PER UNIT LENGTH", UNV_HEAT_RATE_PER_LENGTH),
    UNV_N("SWELLING COEFFICIENT IN X", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("SWELLING COEFFICIENT IN Y", "DIMENSIONLESS", UNV_MW_UNITLESS),
};

// The matrix goes out as its upper triangle, each row one value shorter than the one before:
// 6+5+4+3+2+1 = 21 values, indices 9 to 29. Row 6 has a single value and goes through the scalar
// writer, so its block has no over-riding dimension line. The expansion and conductivity rows put
// the X, Y and Z terms first and the three off-diagonal terms after them, which is why their
// indices are not in rising order.
const UnvWrittenProperty UNV_ANISOTROPIC_LIST[] = {
    {"ROW 1 MATERIAL PROPERTY MATRIX", "PRESSURE", UNV_STRESS, UNV_MW_ROW, 6, {9, 10, 11, 12, 13, 14}, -1},
    {"ROW 2 MATERIAL PROPERTY MATRIX", "PRESSURE", UNV_STRESS, UNV_MW_ROW, 5, {15, 16, 17, 18, 19}, -1},
    {"ROW 3 MATERIAL PROPERTY MATRIX", "PRESSURE", UNV_STRESS, UNV_MW_ROW, 4, {20, 21, 22, 23}, -1},
    {"ROW 4 MATERIAL PROPERTY MATRIX", "PRESSURE", UNV_STRESS, UNV_MW_ROW, 3, {24, 25, 26}, -1},
    {"ROW 5 MATERIAL PROPERTY MATRIX", "PRESSURE", UNV_STRESS, UNV_MW_ROW, 2, {27, 28}, -1},
    UNV_P("ROW 6 MATERIAL PROPERTY MATRIX", "PRESSURE", UNV_STRESS, 29),
    {"THERMAL EXPANSION VECTOR",
     "COEFFICIENT OF THERMAL EXPANSION",
     UNV_EXPANSION,
     UNV_MW_ROW,
     6,
     {36, 39, 41, 37, 40, 38},
     -1},
    {"THERMAL CONDUCTIVITY MATRIX", "CONDUCTIVITY", UNV_CONDUCTIVITY, UNV_MW_ROW, 6, {42, 45, 47, 43, 46, 44}, -1},
    UNV_P("MASS DENSITY", "MASS DENSITY", UNV_DENSITY, 49),
    UNV_P("SPECIFIC HEAT", "SPECIFIC HEAT", UNV_SPECIFIC_HEAT, 48),
    UNV_P("STRUCTURAL ELEMENT DAMPING COEFFICIENT", "DIMENSIONLESS", UNV_MW_UNITLESS, 50),
    UNV_P("THERMAL EXPANSION REFERENCE TEMPERATURE", "TEMPERATURE", UNV_TEMPERATURE, 51),
    UNV_P("ALLOWABLE STRESS IN TENSION X-DIR", "PRESSURE", UNV_STRESS, 52),
    UNV_P("ALLOWABLE STRESS IN COMPRESSION X-DIR ", "PRESSURE", UNV_STRESS, 54),
    UNV_P("ALLOWABLE STRESS IN TENSION Y-DIR", "PRESSURE", UNV_STRESS, 53),
    UNV_P("ALLOWABLE STRESS IN COMPRESSION Y-DIR ", "PRESSURE", UNV_STRESS, 55),
    UNV_P("ALLOWABLE IN-PLANE SHEAR STRESS", "PRESSURE", UNV_STRESS, 56),
    UNV_N("INTERACTION TERM FOR TSAI-WU", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("SWELLING COEFFICIENT IN X", "DIMENSIONLESS", UNV_MW_UNITLESS),
    UNV_N("SWELLING COEFFICIENT IN Y", "DIMENSIONLESS", UNV_MW_UNITLESS),
};
#undef UNV_P
#undef UNV_N

// The width of 25 matches the 25-column fields into which the reader splits its lines of reals.
char* UnvMw_Exp(double v) { return Txt_FormatExp(v, 25, 17); }

// The count fills columns 1 to 10 and the caption starts in column 13. The reader takes the number
// from the first ten columns and, for the captions it checks, compares the trimmed text from
// column 11 on.
void UnvMw_Title(int32_t count, const char* caption) { OutFile_Printf("%10i  %s\n", count, caption); }

// The label, factor and offset a unit class goes out with; dimensionless: "UNITLESS", 1 and 0.
void UnvMw_Unit(int32_t unitClass, const char** label, double* factor, double* offset)
{
    const UnvWriteOptions* o = Unv_Options();
    *label = "UNITLESS";
    *factor = 1.0;
    *offset = 0.0;
    // Catches the unitless marker -1 as well as an index past the tables, before either is used as
    // a subscript.
    if (unitClass < 0 || unitClass >= UNV_UNIT_CLASSES) return;
    *label = o->unitNames[unitClass];
    *factor = o->classFactor[unitClass];
    // Only temperatures have a shift. Callers subtract it after scaling: with factor 1.8 and
    // offset -32, a value of 100 goes out as 100 * 1.8 + 32 = 212.
    if (unitClass == UNV_TEMPERATURE) *offset = o->temperatureShift;
}

// Values three to a line, a short last line ended.
void UnvMw_Values(const std::vector<double>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        OutFile_Printf("%25s", UnvMw_Exp(values[i]));
        // One test covers both a full line and the last value, so six values end in a single
        // newline, not in an extra blank line. Seven values give lines of 3, 3 and 1; an empty
        // vector writes nothing.
        if (i % 3 == 2 || i + 1 == values.size()) OutFile_Printf("\n");
    }
}

void UnvMw_BlockHead(const char* name, const char* dimension, const char* label, bool row)
{
    OutFile_Printf("%s\n", name);
    // This version 1 must equal the one in UnvMw_DefaultLine: the reader applies a block only when
    // both the property and the version of a default entry match it.
    UnvMw_Title(1, "VERSION NUMBER");
    UnvMw_Title(0, "LINE(S) OF TEXT");
    OutFile_Printf("DIMENSIONS AND UNITS:\n");
    OutFile_Printf("%-40s%-40s\n", dimension, label);
    // The reader expects this line by the property's name, for shapes of 2 and above. A flag that
    // disagrees with the name shifts the lines that follow, and the reader then drops the whole
    // material as displaced.
    if (row) UnvMw_Title(0, "OVER-RIDING DIMENSION(S):");
}

// Puts "VERSION :" in columns 41 to 49 and the number in 51 to 60. The reader ends the default
// list at the first line without that caption in that place.
void UnvMw_DefaultLine(const char* name) { OutFile_Printf("%-40s%-10s%10i\n", name, "VERSION :", 1); }

// Appends the points in the order the database yields them, so the vectors should come in empty.
// False for an id of 0 or below, a function that cannot be read, or one without points; the scalar
// writer then falls back to a constant.
bool UnvMw_FunctionPoints(int32_t functionId, std::vector<double>* xs, std::vector<double>* ys)
{
    FunctionRecord f{};
    if (functionId <= 0 || !Db_Read(functionId, &f)) return false;
    FunctionPointRecord p{};
    int32_t point = 0;
    while (Db_ReadNext(&point, &p, functionId)) {
        xs->push_back(p.x);
        ys->push_back(p.y);
    }
    return !xs->empty();
}

}  // namespace

void Unv_WriteScalarProperty(int32_t pass, const char* name, const char* dimension, const char* label, double factor,
                             double offset, double value, int32_t functionId)
{
    // Both passes make the same calls, so the default list names the same properties in the same
    // order as the blocks.
    if (pass == 1) {
        UnvMw_DefaultLine(name);
        return;
    }
    UnvMw_BlockHead(name, dimension, label, false);
    std::vector<double> xs, ys;
    if (!UnvMw_FunctionPoints(functionId, &xs, &ys)) {
        OutFile_Printf("CONSTANT\n");
        OutFile_Printf("%25s\n", UnvMw_Exp(value * factor - offset));
    } else {
        const char* tLabel = nullptr;
        double tf = 1.0, to = 0.0;
        UnvMw_Unit(UNV_TEMPERATURE, &tLabel, &tf, &to);
        for (double& x : xs) x = x * tf - to;
        // The function holds factors on the material's value, so the table carries their product:
        // value 200 with a factor of 0.5 goes out as 100 before units. On reading, the entry
        // nearest the reference temperature becomes the value again and the table is divided by
        // it.
        for (double& y : ys) y = y * value * factor - offset;
        OutFile_Printf("TABLE\n");
        UnvMw_Title(1, "TABLE VARIABLE(S):");
        OutFile_Printf("%-40s%-40s\n", "TEMPERATURE", tLabel);
        OutFile_Printf("%18s", "VARIABLE LIMITS :");
        // The limits are the first and last points as stored, not a searched minimum and maximum.
        OutFile_Printf("%25s  ", UnvMw_Exp(xs.front()));
        OutFile_Printf("%25s\n", UnvMw_Exp(xs.back()));
        UnvMw_Title(static_cast<int32_t>(xs.size()), "POINT VALUES:");
        UnvMw_Values(xs);
        OutFile_Printf("TABLE VALUES\n");
        UnvMw_Values(ys);
    }
    // Every block ends with a rule because the reader requires a line of dashes before each block
    // and before the default-property caption. The rule after the last block serves the latter.
    Unv_WriteRule(false);
}

void Unv_WriteRowProperty(int32_t pass, const char* name, const char* dimension, const char* label, double factor,
                          double offset, const double* values, int32_t count)
{
    if (pass == 1) {
        UnvMw_DefaultLine(name);
        return;
    }
    UnvMw_BlockHead(name, dimension, label, true);
    OutFile_Printf("CONSTANT\n");
    std::vector<double> out;
    // Converted into a copy, since the caller's values are const; the unit factor and offset are
    // the same for the whole row.
    for (int32_t i = 0; i < count; ++i) out.push_back(values[i] * factor - offset);
    UnvMw_Values(out);
    Unv_WriteRule(false);
}

void Unv_WriteNullProperty(int32_t pass, const char* name, const char* dimension, const char* label)
{
    if (pass == 1) {
        UnvMw_DefaultLine(name);
        return;
    }
    UnvMw_BlockHead(name, dimension, label, false);
    // Nothing follows this word. The reader never marks such a block present, so its line in the
    // default list chooses nothing and changes no value.
    OutFile_Printf("NULL_PROPERTY\n");
    Unv_WriteRule(false);
}

// Differs from Unv_WriteNullProperty only in the over-riding dimension line, which row-shaped
// names need even when they have no values.
void Unv_WriteNullRowProperty(int32_t pass, const char* name, const char* dimension, const char* label)
{
    if (pass == 1) {
        UnvMw_DefaultLine(name);
        return;
    }
    UnvMw_BlockHead(name, dimension, label, true);
    OutFile_Printf("NULL_PROPERTY\n");
    Unv_WriteRule(false);
}

void Unv_WriteMaterialHeader(int32_t pass, int32_t id, const MaterialRecord& m, const MaterialFunctionRecord& mf,
                             int32_t propertyCount)
{
    if (pass == 1) {
        OutFile_Printf("DEFAULT MATERIAL PROPERT(IES):\n");
        return;
    }
    // The temperature variable: the range of the last temperature function the material names.
    bool variable = false;
    double lower = 0.0, upper = 0.0;
    for (int32_t slot = 0; slot < 70; ++slot) {
        FunctionRecord f{};
        // The test for a positive id comes first, so empty slots cost no database read.
        if (mf.function[slot] <= 0 || !Db_Read(mf.function[slot], &f) || f.funcType != FUNC_VS_TEMPERATURE) continue;
        std::vector<double> xs, ys;
        if (!UnvMw_FunctionPoints(mf.function[slot], &xs, &ys)) continue;
        variable = true;
        lower = xs.front();
        upper = xs.back();
    }
    char title[27];
    // 25 characters, the width of columns 13 to 37 from which the reader takes the title.
    std::snprintf(title, sizeof title, "%.25s", m.title);
    char name[80];
    Unv_EntityLabel(name, sizeof name, title, DBT_MATERIAL, id);
    Unv_WriteRule(true);
    OutFile_Printf("MATERIAL\n");
    Unv_WriteRule(true);
    OutFile_Printf("%10ld  %s\n", static_cast<long>(id), name);
    UnvMw_Title(0, "LINE(S) OF TEXT");
    UnvMw_Title(0, "MATERIAL CLASS(ES)");
    UnvMw_Title(0, "MATERIAL ATTRIBUTE(S)");
    UnvMw_Title(0, "MATERIAL COMPONENT(S)");
    UnvMw_Title(0, "MATERIAL SPECIFICATION(S)");
    Unv_WriteRule(false);
    UnvMw_Title(variable ? 1 : 0, "MATERIAL VARIABLE(S)");
    Unv_WriteRule(false);
    if (variable) {
        const char* label = nullptr;
        double tf = 1.0, to = 0.0;
        UnvMw_Unit(UNV_TEMPERATURE, &label, &tf, &to);
        OutFile_Printf("TEMPERATURE\n");
        UnvMw_Title(0, "LINE(S) OF TEXT");
        OutFile_Printf("DIMENSIONS AND UNITS:\n");
        OutFile_Printf("%-40s%-40s\n", "TEMPERATURE", label);
        OutFile_Printf("DEFAULT VALUE             LOWER LIMIT               UPPER LIMIT\n");
        // The lower limit is printed twice, the first time as the default value. Both limits are
        // still in model units up to here and are converted as they are printed.
        OutFile_Printf("%25s ", UnvMw_Exp(lower * tf - to));
        OutFile_Printf("%25s ", UnvMw_Exp(lower * tf - to));
        OutFile_Printf("%25s\n", UnvMw_Exp(upper * tf - to));
        Unv_WriteRule(false);
    }
    // The reader loops over exactly this many blocks, so the count includes the null properties
    // and must equal the number of blocks written in pass 0.
    UnvMw_Title(propertyCount, "MATERIAL PROPERT(IES)");
    Unv_WriteRule(false);
}

void Unv_WriteMaterialTypes(const MaterialRecord& m)
{
    // The 2D and 3D types share a word, so the distinction is not kept in the file: an orthotropic
    // or anisotropic material reads back as the 3D type.
    const char* word = m.matlType == MATL_ISOTROPIC                                 ? "ISOTROPIC"
                       : m.matlType == MATL_ORTHO_2D || m.matlType == MATL_ORTHO_3D ? "ORTHOTROPIC"
                       : m.matlType == MATL_ANISO_2D || m.matlType == MATL_ANISO_3D ? "ANISOTROPIC"
                                                                                    : nullptr;
    // A material of a kind the file has no word for goes out without a type, so that it reads
    // back with the type it is given by its properties.
    UnvMw_Title(word != nullptr ? 1 : 0, "REFERENCE ENTITIES");
    if (word != nullptr) {
        UnvMw_Title(1, "MATERIAL TYPES");
        // "FEM" is padded to 40 columns because the reader looks for the type words from column 41
        // on.
        OutFile_Printf("%-40s%s %s\n", "FEM", word, "MATERIALS");
    }
    // This closing rule is needed even when no type is written: the reader asks for one more line
    // after the type block and, if the dataset ends there, discards the material as truncated.
    Unv_WriteRule(true);
}

void Unv_WriteMaterials()
{
    int32_t count = 0;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m{};
        if (!Db_Read(id, &m)) continue;
        MaterialFunctionRecord mf{};
        // A material without a function record is normal. The cleared record names no function, so
        // its scalars go out as constants.
        if (!Db_Read(id, &mf)) mf = MaterialFunctionRecord{};
        // A type outside the three families keeps a null list and n = 0. Its dataset still goes
        // out, with a header announcing 0 properties and an empty default list; the loop below
        // never touches the null pointer.
        const UnvWrittenProperty* list = nullptr;
        int32_t n = 0;
        if (m.matlType == MATL_ISOTROPIC) {
            list = UNV_ISOTROPIC_LIST;
            n = static_cast<int32_t>(std::size(UNV_ISOTROPIC_LIST));
        } else if (m.matlType == MATL_ORTHO_2D || m.matlType == MATL_ORTHO_3D) {
            list = UNV_ORTHOTROPIC_LIST;
            n = static_cast<int32_t>(std::size(UNV_ORTHOTROPIC_LIST));
        } else if (m.matlType == MATL_ANISO_2D || m.matlType == MATL_ANISO_3D) {
            list = UNV_ANISOTROPIC_LIST;
            n = static_cast<int32_t>(std::size(UNV_ANISOTROPIC_LIST));
        }
        Unv_BeginDataset(1710);
        for (int32_t pass = 0; pass < 2; ++pass) {
            Unv_WriteMaterialHeader(pass, id, m, mf, n);
            for (int32_t i = 0; i < n; ++i) {
                const UnvWrittenProperty& p = list[i];
                const char* label = nullptr;
                double factor = 1.0, offset = 0.0;
                UnvMw_Unit(p.unitClass, &label, &factor, &offset);
                if (p.writer == UNV_MW_NULL) {
                    Unv_WriteNullProperty(pass, p.name, p.dimension, label);
                } else if (p.writer == UNV_MW_SCALAR) {
                    const int32_t slot = p.slot >= 0 ? p.slot : p.value[0];
                    // The value and its function may come from different indices. A slot of 70 or
                    // more would lie outside the function array, so it is passed as 0, meaning no
                    // function.
                    Unv_WriteScalarProperty(pass, p.name, p.dimension, label, factor, offset, m.value[p.value[0]],
                                            slot < 70 ? mf.function[slot] : 0);
                } else {
                    double values[6];
                    for (int32_t k = 0; k < p.count; ++k) values[k] = m.value[p.value[k]];
                    Unv_WriteRowProperty(pass, p.name, p.dimension, label, factor, offset, values, p.count);
                }
            }
        }
        // Ends the default-property list. The reader consumes this line as the first that is not
        // an entry, and the reference entity count must be the very next one.
        Unv_WriteRule(false);
        Unv_WriteMaterialTypes(m);
        Unv_EndDataset();
        ++count;
    }
    if (count > 0)
        Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(DBT_MATERIAL));
}

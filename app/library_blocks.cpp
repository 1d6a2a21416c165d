// Library entry blocks of materials, properties, functions and output formats.
#include "app/library_blocks.h"

#include <cstdio>

#include "app/library.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/output_record.h"
#include "core/records/property_record.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

// Library entries hold the neutral blocks with every digit a double needs, so that an entry read
// back is the record that was saved.
constexpr int32_t LIBRARY_DIGITS = 17;
constexpr int32_t BLOCK_MATERIAL = 601, BLOCK_MATERIAL_OLD = 401, BLOCK_PROPERTY = 402, BLOCK_FUNCTION = 420,
                  BLOCK_OUTPUT_FORMAT = 411;

// A fresh library read state over the line reader, in the version of the entry's title line,
// restored when it goes out of scope.
class EntryReader {
public:
    EntryReader() : previous_(Neu_ReadState())
    {
        context_.running = 1;
        context_.readAnalysis = 1;
        context_.library = 1;
        context_.fileVersion = Lib_EntryVersion();
        Neu_SetReadState(&context_);
        Neu_StartReading(nullptr);
    }
    ~EntryReader() { Neu_SetReadState(previous_); }
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // Finds the entry's block start; true (with its first record line read) for one of two IDs.
    bool Start(int32_t block, int32_t oldBlock)
    {
        int32_t id = 0;
        if (!Neu_ReadBlockStart(&id, false) || (id != block && id != oldBlock)) return false;
        Neu_NextLine();
        return true;
    }

private:
    NeutralReadContext context_{};
    NeutralReadContext* previous_;
};

// The same for writing one block to the open deck-output file.
class EntryWriter {
public:
    EntryWriter() : previous_(Neu_WriteState())
    {
        context_.writeAnalysis = 1;
        context_.targetVersion = LIB_VERSION;
        context_.digits = LIBRARY_DIGITS;
        context_.fieldWidth = LIBRARY_DIGITS + 7;
        Neu_SetWriteState(&context_);
    }
    ~EntryWriter()
    {
        Neu_FlushText();
        Neu_SetWriteState(previous_);
    }
    EntryWriter(const EntryWriter&) = delete;
    EntryWriter& operator=(const EntryWriter&) = delete;

private:
    NeutralWriteContext context_{};
    NeutralWriteContext* previous_;
};

template <size_t N> void CopyTitle(const char (&from)[N], char* title, int32_t titleSize)
{
    std::snprintf(title, static_cast<size_t>(titleSize), "%.*s", static_cast<int>(N), from);
}

bool ReadMaterialBlock(void* record, void* companion, int32_t* value)
{
    EntryReader reader;
    return reader.Start(BLOCK_MATERIAL, BLOCK_MATERIAL_OLD) &&
           Neu_ReadMaterials(static_cast<MaterialRecord*>(record), static_cast<MaterialFunctionRecord*>(companion),
                             value);
}

void DescribeMaterial(const void* record, int32_t* subType, char* title, int32_t titleSize)
{
    const MaterialRecord* m = static_cast<const MaterialRecord*>(record);
    *subType = m->matlType;
    CopyTitle(m->title, title, titleSize);
}

bool WriteMaterialBlock(const void* record, const void* companion, int32_t)
{
    EntryWriter writer;
    Neu_WriteMaterials(static_cast<const MaterialRecord*>(record),
                       static_cast<const MaterialFunctionRecord*>(companion));
    return true;
}

bool ReadPropertyBlock(void* record, void*, int32_t* value)
{
    EntryReader reader;
    return reader.Start(BLOCK_PROPERTY, BLOCK_PROPERTY) &&
           Neu_ReadProperties(static_cast<PropertyRecord*>(record), value);
}

void DescribeProperty(const void* record, int32_t* subType, char* title, int32_t titleSize)
{
    const PropertyRecord* p = static_cast<const PropertyRecord*>(record);
    *subType = p->propType & 0xFF;  // the element type is the low byte
    CopyTitle(p->title, title, titleSize);
}

bool WritePropertyBlock(const void* record, const void*, int32_t)
{
    EntryWriter writer;
    Neu_WriteProperties(static_cast<const PropertyRecord*>(record));
    return true;
}

bool ReadFunctionBlock(void* record, void*, int32_t*)
{
    EntryReader reader;
    return reader.Start(BLOCK_FUNCTION, BLOCK_FUNCTION) && Neu_ReadFunctions(static_cast<FunctionRecord*>(record));
}

void DescribeFunction(const void* record, int32_t* subType, char* title, int32_t titleSize)
{
    *subType = 0;
    CopyTitle(static_cast<const FunctionRecord*>(record)->title, title, titleSize);
}

// The function block is written from the model's record of functionId.
bool WriteFunctionBlock(const void*, const void*, int32_t functionId)
{
    if (functionId <= 0) return false;
    EntryWriter writer;
    Neu_WriteFunctions(functionId);
    return true;
}

bool ReadOutputFormatBlock(void* record, void*, int32_t*)
{
    EntryReader reader;
    return reader.Start(BLOCK_OUTPUT_FORMAT, BLOCK_OUTPUT_FORMAT) &&
           Neu_ReadOutputFormats(static_cast<OutputFormatRecord*>(record));
}

void DescribeOutputFormat(const void* record, int32_t* subType, char* title, int32_t titleSize)
{
    const OutputFormatRecord* f = static_cast<const OutputFormatRecord*>(record);
    *subType = 0;  // format entries carry no sub-type on their title line
    CopyTitle(f->title, title, titleSize);
}

bool WriteOutputFormatBlock(const void* record, const void*, int32_t)
{
    EntryWriter writer;
    Neu_WriteOutputFormats(static_cast<const OutputFormatRecord*>(record));
    return true;
}

}  // namespace

void App_InstallLibraryBlocks()
{
    static const LibBlockFunctions materials{ReadMaterialBlock, DescribeMaterial, WriteMaterialBlock};
    static const LibBlockFunctions properties{ReadPropertyBlock, DescribeProperty, WritePropertyBlock};
    static const LibBlockFunctions functions{ReadFunctionBlock, DescribeFunction, WriteFunctionBlock};
    Lib_SetBlockFunctions(LIB_KIND_MATERIAL, &materials);
    Lib_SetBlockFunctions(LIB_KIND_PROPERTY, &properties);
    Lib_SetBlockFunctions(LIB_KIND_FUNCTION, &functions);
    static const LibBlockFunctions formats{ReadOutputFormatBlock, DescribeOutputFormat, WriteOutputFormatBlock};
    Lib_SetBlockFunctions(LIB_KIND_OUTPUT_FORMAT, &formats);
}

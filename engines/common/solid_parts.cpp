// Body files and body streams of both engines (see the header).
#include "engines/common/solid_parts.h"

#include <cmath>
#include <string>

#include "platform/occ/occ_files.h"

namespace {

// The header data a written part carries: the container's layout and the kernel version it was
// asked for (the container has one layout, so the version is kept for information).
std::string HeaderData(double version)
{
    int32_t major = 0, minor = 0, point = 0;
    Occ_KitVersion(&major, &minor, &point);
    const int32_t running = major * 10 + minor;
    const long asked = std::lround(version * 10.0);
    const long written = version > 0.0 && asked < running ? asked : 0;
    return "SCH=TARKO_BODY_" + std::to_string(OCC_CONTAINER_LAYOUT) + ";KERNEL=" + std::to_string(major) + "." +
           std::to_string(minor) + "." + std::to_string(point) + ";VERSION=" + std::to_string(written) + ";";
}

int32_t ReadCode(int32_t code)
{
    return code == OCC_FILE_CANNOT_READ || code == OCC_FILE_BAD_NAME ? OCC_RECEIVE_IO
           : code == OCC_FILE_OK                                     ? OCC_OK
                                                                     : OCC_ROLLBACK_IO;
}

}  // namespace

int32_t SolidParts_Read(const char* key, CfbStorage* storage, std::vector<int32_t>* bodies)
{
    if (key == nullptr) return OCC_RECEIVE_IO;
    std::string data;
    OccFile_SetStorage(storage);
    // A file that does not begin as a container is refused at its first block, unread beyond it.
    const int32_t code = OccFile_ReadPart(key, &data, Occ_IsContainerStart);
    OccFile_SetStorage(nullptr);
    if (code == OCC_FILE_NOT_ACCEPTED) return OCC_RECEIVE_CORRUPT;
    if (code != OCC_FILE_OK) return ReadCode(code);
    // Files come from outside (users, translators): their shape section is read in isolation.
    // Body streams of the model are read in bulk at every opening and rely on their checksum.
    return Occ_ReadContainer(data.data(), data.size(), bodies, storage == nullptr);
}

int32_t SolidParts_Write(const char* key, CfbStorage* storage, const int32_t* bodies, int32_t count, bool assembly,
                         bool binary, double version)
{
    if (key == nullptr || count < 1) return OCC_FAILED;
    std::string data;
    const int32_t rc = Occ_WriteContainer(bodies, count, assembly, binary, &data);
    if (rc != OCC_OK) return rc;
    OccFile_SetStorage(storage);
    const int32_t code = OccFile_WritePart(key, OCC_FILE_FORMAT_TEXT, data, HeaderData(version).c_str());
    OccFile_SetStorage(nullptr);
    return code == OCC_FILE_OK ? OCC_OK : OCC_FAILED;
}

int32_t SolidParts_StrippedCopy(int32_t body, std::initializer_list<OccAttr> attrs)
{
    int32_t copy = 0;
    if (Occ_Copy(body, &copy) != OCC_OK) return 0;
    for (OccAttr a : attrs) Occ_AttrStrip(copy, a);
    return copy;
}

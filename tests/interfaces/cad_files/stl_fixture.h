// The STL tests' fixture: an empty scratch model, files written from text or bytes, and counts and
// look-ups of what an import made.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/cad_files/stl_file.h"
#include "platform/win/win_backend.h"
#include "tests/support/scratch_model.h"

struct StlTriangle {
    float v[3][3];
};

class StlTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Txt_ResetReader();
        Stl_Reset();
        WinNull_Reset();
        OpenScratchModel("stl", 2000);
    }
    void TearDown() override
    {
        Txt_ResetReader();
        CloseScratchModel();
    }

    std::string File(const std::string& name) const { return dir + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream f(File(name), std::ios::binary);
        f << bytes;
        return File(name);
    }
    // A binary file: 80-byte header, the count (or the given one), the 50-byte records.
    static std::string Binary(const std::vector<StlTriangle>& tris, int64_t count = -1, const char* header = "")
    {
        std::string b(80, '\0');
        memcpy(b.data(), header, std::min<size_t>(strlen(header), 80));
        const uint32_t n = count < 0 ? uint32_t(tris.size()) : uint32_t(count);
        b.append(reinterpret_cast<const char*>(&n), 4);
        for (const StlTriangle& t : tris) {
            const float normal[3] = {0, 0, 0};
            b.append(reinterpret_cast<const char*>(normal), 12);
            b.append(reinterpret_cast<const char*>(t.v), 36);
            b.append(2, '\0');
        }
        return b;
    }
    static std::string Ascii(const std::vector<StlTriangle>& tris)
    {
        std::string s = "solid test\n";
        for (const StlTriangle& t : tris) {
            s += "  facet normal 0 0 1\n    outer loop\n";
            for (const auto& v : t.v)
                s += "      vertex " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) +
                     "\n";
            s += "    endloop\n  endfacet\n";
        }
        return s + "endsolid test\n";
    }

    static int32_t Count(int32_t type) { return Db_CountRecords(type); }
    static void PutNode(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void PutElement(int32_t id, int32_t type, int32_t topology, std::vector<int32_t> nodes)
    {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    static std::vector<int32_t> Ids(int32_t type)
    {
        std::vector<int32_t> out;
        for (int32_t id : Db_Ids(type)) out.push_back(id);
        return out;
    }
};

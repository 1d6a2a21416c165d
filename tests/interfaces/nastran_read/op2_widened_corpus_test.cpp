// Static OUTPUT2 files a solver wrote in 4-byte words, widened word for word into 8-byte words
// with 4-byte markers (integers to 8-byte integers, reals to 8-byte reals, four characters to
// four characters and four blanks), read by File Import: each holds what its 4-byte original
// holds, value for value. Block names come in both forms solvers write them: four characters a
// word ("OUGV    1       "), or the name and blanks in the record's first half ("OUGV1" and eleven
// blanks). A name of no printable character is shown by the bytes of its name record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kWideData = Shared_Path("data/nastran-output");
const std::string kWideDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

std::string WideFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void PutLe(std::string* out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; i++) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The file widened word for word. A word is text when its four bytes are printable and it is no
// integer or real of its own; an integer when its real exponent is all zeros or all ones (small
// counts and codes, negative keys); else a real. Every choice narrows back to the same four bytes.
std::string Widen(const std::string& b, bool namesInFirstHalf)
{
    std::string out;
    size_t p = 0;
    while (p + 4 <= b.size()) {
        int32_t n = 0;
        std::memcpy(&n, b.data() + p, 4);
        if (n < 0 || p + 8 + static_cast<size_t>(n) > b.size()) break;
        const char* rec = b.data() + p + 4;
        std::string w;
        bool printable = n == 8;
        for (int32_t i = 0; i < n; i++) printable = printable && rec[i] >= 0x20 && rec[i] < 0x7F;
        if (printable && namesInFirstHalf) {
            w.assign(rec, 8);
            w += "        ";
        } else {
            for (int32_t i = 0; i + 4 <= n; i += 4) {
                uint32_t bits = 0;
                std::memcpy(&bits, rec + i, 4);
                const uint32_t exponent = (bits >> 23) & 0xFF;
                bool text = exponent != 0 && exponent != 0xFF;
                for (int32_t c = 0; c < 4; c++) text = text && rec[i + c] >= 0x20 && rec[i + c] < 0x7F;
                if (text) {
                    w.append(rec + i, 4);
                    w += "    ";
                } else if (exponent == 0 || exponent == 0xFF) {
                    PutLe(&w, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(bits))), 8);
                } else {
                    float f = 0.0f;
                    std::memcpy(&f, &bits, 4);
                    const double d = f;
                    uint64_t wide = 0;
                    std::memcpy(&wide, &d, 8);
                    PutLe(&w, wide, 8);
                }
            }
        }
        PutLe(&out, w.size(), 4);
        out += w;
        PutLe(&out, w.size(), 4);
        p += 8 + static_cast<size_t>(n);
    }
    return out;
}

struct WideRead {
    TarkoRun run;
    std::string values;
};

WideRead ReadOp2(const std::string& bytes)
{
    TempFolder dir;
    std::ofstream(dir.File("r.op2"), std::ios::binary) << bytes;
    RunBuiltProgram(kWideDbtool, dir.path, {"create", "m.mod"});
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>r.op2<OK>\n{FS}\n";
    WideRead r;
    r.run = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
    r.values = RunBuiltProgram(kWideDbtool, dir.path, {"output", "m.mod", "--values"}).out;
    return r;
}

TEST(Op2WidenedCorpus, EightByteWordsReadAsTheirFourByteOriginals)
{
    for (const char* name : {"plate", "static_solid_shell_bar", "solid_bending", "mode_solid_shell_bar"}) {
        SCOPED_TRACE(name);
        const std::string original = WideFile(kWideData + "/" + name + ".op2");
        if (original.empty()) GTEST_SKIP() << Shared_Needs("data/nastran-output", "OUTPUT2 files a solver wrote");
        const WideRead narrow = ReadOp2(original);
        ASSERT_NE(narrow.values.find("\nvalue "), std::string::npos) << narrow.run.out;
        for (bool firstHalf : {false, true}) {
            SCOPED_TRACE(firstHalf ? "names in the first half" : "names four characters a word");
            const WideRead wide = ReadOp2(Widen(original, firstHalf));
            EXPECT_EQ(wide.run.status, narrow.run.status) << wide.run.out;
            EXPECT_TRUE(wide.values == narrow.values) << wide.run.out;
            EXPECT_EQ(wide.run.out.find("Skipping table ?"), std::string::npos) << wide.run.out;
        }
    }
}

}  // namespace

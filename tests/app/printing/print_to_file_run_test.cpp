// Printing to a file from a program file: the job writes the named file as a PDF document with one
// page per printed page (a US letter page, the picture at the printer's unprintable offsets), and
// each page's picture is the page written beside it as NAME.prt-00N.png. The document is read back
// with zlib and compared with the page pictures through numpy. Printer Setup lists the printers
// and turns the pages of later jobs to landscape; Cancel there keeps the choice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPrintToFileProgram =
    "{~1007}<@14002><ON><@14101><ON><@13001><ON><OK><@1152>view.prt<OK>\r\n"
    "{~1007}<@14105><ON><@13001><ON><OK><@1152>msgs.prt<OK>\r\n"
    "#ECHO(printed)\r\n";

// Walks the objects through the cross-reference table, as a reader of the document would.
const char* kPrintToFileCheck = R"(
import re, zlib, os
import numpy as np
from PIL import Image
def check(name):
    data = open(name + '.prt', 'rb').read()
    assert data.startswith(b'%PDF-1.'), name
    assert data.rstrip().endswith(b'%%EOF'), name
    start = int(re.search(rb'startxref\s+(\d+)\s+%%EOF\s*$', data).group(1))
    m = re.match(rb'xref\s+0 (\d+)\s+', data[start:])
    count = int(m.group(1))
    table = data[start + m.end():]
    offsets = [int(table[20 * i:20 * i + 10]) for i in range(count)]
    def obj(n):
        at = offsets[n]
        head = re.match(rb'(\d+) 0 obj\s*', data[at:])
        assert head and int(head.group(1)) == n, (name, n)
        return at + head.end()
    def dictionary(n):
        at = obj(n)
        ends = [e for e in (data.find(b'stream\n', at), data.find(b'endobj', at)) if e >= 0]
        return data[at:min(ends)]
    root = int(re.search(rb'/Root (\d+) 0 R', data[start:]).group(1))
    pages = int(re.search(rb'/Pages (\d+) 0 R', dictionary(root)).group(1))
    kids = [int(k) for k in re.findall(rb'(\d+) 0 R', re.search(rb'/Kids \[([^\]]*)\]', dictionary(pages)).group(1))]
    assert int(re.search(rb'/Count (\d+)', dictionary(pages)).group(1)) == len(kids)
    pngs = sorted(f for f in os.listdir('.') if f.startswith(name + '.prt-') and f.endswith('.png'))
    assert len(kids) == len(pngs) >= 1, (name, len(kids), pngs)
    for k, png in zip(kids, pngs):
        page = dictionary(k)
        box = [float(v) for v in re.search(rb'/MediaBox \[([^\]]*)\]', page).group(1).split()]
        assert box == [0, 0, 612, 792], (name, box)
        image = int(re.search(rb'/Im0 (\d+) 0 R', page).group(1))
        content = int(re.search(rb'/Contents (\d+) 0 R', page).group(1))
        at = obj(content)
        length = int(re.search(rb'/Length (\d+)', data[at:]).group(1))
        body = data[data.index(b'stream\n', at) + 7:][:length].split()
        # 4900 x 6400 pixels at 600 dpi from 100 pixels in: 588 by 768 points at 12, 12.
        assert body[0] == b'q' and [float(v) for v in body[1:7]] == [588, 0, 0, 768, 12, 12], (name, body)
        at = obj(image)
        head = data[at:data.index(b'stream\n', at)]
        w = int(re.search(rb'/Width (\d+)', head).group(1))
        h = int(re.search(rb'/Height (\d+)', head).group(1))
        length = int(re.search(rb'/Length (\d+)', head).group(1))
        assert b'/FlateDecode' in head and b'/DeviceRGB' in head, head
        raw = data[data.index(b'stream\n', at) + 7:][:length]
        pixels = np.frombuffer(zlib.decompress(raw), dtype=np.uint8).reshape(h, w, 3)
        expected = np.asarray(Image.open(png).convert('RGB'))
        assert pixels.shape == expected.shape, (name, pixels.shape, expected.shape)
        assert np.array_equal(pixels, expected), (name, png, 'picture differs from the page')
        assert (pixels.min(axis=2) < 200).sum() > 100, (name, 'blank page')
check('view')
check('msgs')
print('ok')
)";

}  // namespace

TEST(PrintToFileRun, TheNamedFileIsADocumentOfThePrintedPages)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("print.prg"), std::ios::binary) << kPrintToFileProgram;
    TarkoRunOptions options;
    options.env = {{"TMPDIR", temp.path}};
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "print.prg"}, temp.path, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("printed"), std::string::npos) << run.out;
    std::ofstream(dir.File("check.py")) << kPrintToFileCheck;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(check.out, "ok\n") << check.out << check.err;
}

namespace {

// Landscape pages after Printer Setup, portrait pages again after it chose Portrait, and a
// cancelled setup in between that changes nothing.
const char* kPrinterSetupProgram =
    "{~1008}<@1136>PNG pages<@1057><ON><OK>\r\n"
    "{~1007}<@14105><ON><@13001><ON><OK><@1152>wide.prt<OK>\r\n"
    "{~1008}<@1056><ON><@2><PUSH>\r\n"
    "{~1007}<@14105><ON><@13001><ON><OK><@1152>still.prt<OK>\r\n"
    "{~1008}<@1056><ON><OK>\r\n"
    "{~1007}<@14105><ON><@13001><ON><OK><@1152>tall.prt<OK>\r\n"
    "#ECHO(printed)\r\n";

const char* kPrinterSetupCheck = R"(
import re
from PIL import Image
for name, size, box in (('wide', (6400, 4900), b'792.0000 612.0000'), ('still', (6400, 4900), b'792.0000 612.0000'),
                        ('tall', (4900, 6400), b'612.0000 792.0000')):
    assert Image.open(name + '.prt-001.png').size == size, (name, Image.open(name + '.prt-001.png').size)
    boxes = re.findall(rb'/MediaBox \[0 0 ([0-9.]+ [0-9.]+)\]', open(name + '.prt', 'rb').read())
    assert boxes == [box], (name, boxes)
print('ok')
)";

}  // namespace

TEST(PrintToFileRun, PrinterSetupChoosesThePrinterAndItsOrientation)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("setup.prg"), std::ios::binary) << kPrinterSetupProgram;
    TarkoRunOptions options;
    options.env = {{"TMPDIR", temp.path}};
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "setup.prg"}, temp.path, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("printed"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("headless"), std::string::npos) << run.err;
    std::ofstream(dir.File("check.py")) << kPrinterSetupCheck;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(check.out, "ok\n") << check.out << check.err;
}

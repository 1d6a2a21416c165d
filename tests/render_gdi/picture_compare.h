// Reference pictures of the renderer tests: a drawing is compared pixel by pixel with its PNG in
// tests/fixtures/render/; on a difference the picture is written next to the build and
// ImageMagick's count of differing pixels joins the failure. TARKO_UPDATE_REFERENCES=1 rewrites
// the references from the current drawing.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/png_io.h"

inline std::string ReferencePath(const std::string& name) { return std::string(TARKO_FIXTURES) + "/render/" + name; }

// Compares the pixels with the reference; on a difference the picture is written next to the
// build and ImageMagick's count of differing pixels joins the failure.
inline void ExpectPicture(const std::vector<uint32_t>& px, int w, int h, const std::string& name)
{
    const std::string ref = ReferencePath(name);
    const char* update = std::getenv("TARKO_UPDATE_REFERENCES");
    if (update != nullptr && update[0] == '1') {
        ASSERT_TRUE(Png_Write(ref.c_str(), px.data(), w, h)) << ref;
        return;
    }
    std::vector<uint32_t> want;
    int rw = 0, rh = 0;
    ASSERT_TRUE(Png_Read(ref.c_str(), &want, &rw, &rh)) << "missing reference " << ref;
    ASSERT_EQ(rw, w) << name;
    ASSERT_EQ(rh, h) << name;
    size_t differ = 0;
    for (size_t i = 0; i < px.size(); i++) differ += (px[i] & 0xFFFFFF) != (want[i] & 0xFFFFFF);
    if (differ == 0) return;
    const std::string dir = std::string(TARKO_BINARY_DIR) + "/render_test_out";
    mkdir(dir.c_str(), 0755);
    const std::string got = dir + "/" + name;
    Png_Write(got.c_str(), px.data(), w, h);
    std::string magick;
    const std::string cmd = "compare -metric AE '" + got + "' '" + ref + "' '" + dir + "/diff_" + name + "' 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p) != nullptr) magick += buf;
        pclose(p);
    }
    ADD_FAILURE() << name << ": " << differ << " pixels differ (compare -metric AE: " << magick
                  << "); picture written to " << got;
}

/*
 * Tests the manifest parser on text held in memory: one test covers the accepted syntax and the
 * defaults, the other the exact error messages, which count lines from 1.
 */
#include "CurveTools/CurveManifest.h"

#include <gtest/gtest.h>

using CurveTools::CurveManifest;

namespace {

TEST(CurveManifestTest, ReadsTheFormatAndTheCurveNames) {
    CurveManifest manifest;
    std::string error;
    // One text mixes a comment line, a trailing comment, trailing spaces, a leading tab, a blank
    // line, a carriage return and a path containing a space.
    ASSERT_TRUE(CurveManifest::parse("# shared curves\nversion 1  \n\tflags 0 # raw\n\n/Curves/a.xml\r\n  /Curves/b c.xml\n",
                                     manifest, error))
        << error;
    EXPECT_EQ(1u, manifest.version);
    EXPECT_EQ(0u, manifest.flags);
    EXPECT_EQ((std::vector<std::string>{"/Curves/a.xml", "/Curves/b c.xml"}), manifest.curveNames);

    // The same manifest object is parsed into again. It held version 1 before, so reading 2 now
    // shows that parse puts back the defaults instead of keeping old settings.
    ASSERT_TRUE(CurveManifest::parse("/Curves/a.xml", manifest, error));
    EXPECT_EQ(2u, manifest.version) << "version 2, flags 0 unless the manifest says otherwise";
    EXPECT_EQ(0u, manifest.flags);
}

TEST(CurveManifestTest, RejectsWhatIsNoManifest) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"version two\n/Curves/a.xml", "line 1: 'version' needs a whole number"},
        {"/Curves/a.xml\nflags -1", "line 2: 'flags' needs a whole number"},
        {"flags\n/Curves/a.xml", "line 1: 'flags' needs a whole number"},
        {"Curves/a.xml", "line 1: expected 'version', 'flags' or a curve path starting with '/'"},
        {"version 2\n# nothing\n", "the manifest names no curves"},
    };
    for (const auto& c : cases) {
        CurveManifest manifest;
        std::string error;
        EXPECT_FALSE(CurveManifest::parse(c.text, manifest, error)) << c.text;
        EXPECT_EQ(c.error, error) << c.text;
    }
}

}  // namespace

#pragma once

#include "../Graphics/GLTest.h"

#include "Math/Color.h"
#include "TestSupport/TempDir.h"

#include <string>
#include <vector>

namespace SceneGraphTest {

// A headless GLES 1.1 context, a fresh file manager and platform, an empty texture cache,
// and a folder for the files a test writes.
class ContentFixture : public VorlaneTest::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes below the test's folder and returns the full path.
    std::string write(const std::string& relative, const std::string& contents) {
        return dir.write(relative, contents);
    }
    // A picture whose pixels differ from their neighbours.
    std::string writePng(const std::string& relative, unsigned int width, unsigned int height);
    // A picture of square cells, each of one colour, row by row from the top left.
    std::string writeCellsPng(const std::string& relative, unsigned int cellSize, unsigned int columns,
                              const std::vector<Vorlane::Color>& cells);

    TestSupport::TempDir dir;
};

}  // namespace SceneGraphTest

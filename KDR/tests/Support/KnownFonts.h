#pragma once

#include "Text/FontManager.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

namespace KDRTest {

// The known-metrics font (letters advance 10, lines 20 high) as "normal" and "outlined", its
// page written into the folder; a GL context must be current.
inline void registerKnownFonts(const TestSupport::TempDir& dir) {
    dir.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont()));
    VorlaneTest::makeTestTexture(dir, "Fonts/known_0", VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
    Vorlane::FontManager* fonts = Vorlane::FontManager::getInstancePtr();
    fonts->setImageBasePath(dir.path() + "/Fonts/");
    fonts->addFont("normal", dir.file("Fonts/known.fnt"));
    fonts->addFont("outlined", dir.file("Fonts/known.fnt"));
}

}  // namespace KDRTest

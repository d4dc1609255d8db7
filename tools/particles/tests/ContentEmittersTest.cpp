/*
 * Loads each staged emitter XML through the engine's own loader and runs it for a short while, so
 * broken content shows up as a test failure. The fixture sets up what loading depends on: a GL
 * context, the platform settings and a file manager rooted at the staged folder. The test then
 * walks the files, giving each a new emitter, log capture and result recorder, and checks the load
 * before it steps the simulation.
 */
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every emitter file of the staged content folder, as the game names them.
std::vector<std::string> contentEmitterFiles() {
    std::vector<std::string> names;
    // A missing Particles folder makes the iterator throw, which fails the test. The order of
    // entries is unspecified, so nothing may depend on which file comes first.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(STAGED_CONTENT) + "/Particles")) {
        if (entry.path().extension() == ".xml") {
            names.push_back("/Particles/" + entry.path().filename().string());
        }
    }
    return names;
}

// Keeps one entry per callback instead of a single flag, so a callback that never came or came
// twice can be told from one success.
struct LoadResult {
    std::vector<bool> loaded;
    void onLoaded(void* parameters) {
        loaded.push_back(static_cast<Vorlane::ParticleEmitter::ParticleEmitterLoadedParameters*>(parameters)->loaded);
    }
};

class ContentEmitters : public ::testing::Test {
protected:
    void SetUp() override {
        // If this context is not valid, the ASSERT leaves SetUp and the test body does not run.
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        Vorlane::FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
    }

    void TearDown() override {
        Vorlane::TextureManager::getManager()->clearCache();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }
};

}  // namespace

TEST_F(ContentEmitters, EveryFileLoadsWithItsPicturesAndEmits) {
    const std::vector<std::string> files = contentEmitterFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        VorlaneTest::LogCapture log;
        Vorlane::ParticleEmitter emitter(0);
        LoadResult result;
        emitter.loadFromXML(file, Vorlane::makeMemberCallback(&result, &LoadResult::onLoaded));
        EXPECT_EQ(std::vector<bool>{true}, result.loaded) << file;
        EXPECT_GT(emitter.getParticleSet().getNumParticles(), 0u) << file;
        // ASSERT ends the whole test here, so the remaining files go unchecked, while a failed
        // EXPECT lets the loop go on.
        ASSERT_FALSE(emitter.getTextures().empty()) << file;
        for (const auto& texture : emitter.getTextures()) {
            EXPECT_TRUE(texture->isValid()) << file;
            EXPECT_EQ(std::string::npos, texture->getFileName().find("NO_TEX")) << file;
        }
        EXPECT_TRUE(emitter.isActive()) << file;
        // Thirty steps of 1/60 s simulate half a second, so an emitter must have a live particle
        // at the 0.5 s mark to pass.
        for (int frame = 0; frame < 30; ++frame) {
            emitter.update(1.0f / 60.0f);
        }
        EXPECT_GT(emitter.getParticleSet().getNumLiveParticles(), 0u) << file;
        EXPECT_EQ(0u, log.errorCount()) << file << ": " << (log.entries().empty() ? "" : log.entries()[0].message);
    }
}

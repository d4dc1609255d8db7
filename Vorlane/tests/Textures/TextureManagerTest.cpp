/*
 * These tests drive the texture cache with real image files on disk and a live GL context, and
 * observe it from outside through callbacks, file read counts, GL queries and captured log lines.
 * A request goes through get() to the singleton manager, which looks up the path, loads or reuses
 * a texture and answers the callback; the catcher records the path it carried. Settings sit in a
 * separate table next to the cached textures, and their reload and reapply flags carry pending
 * work from one call to a later one. The manager outlives a single test, so a test relies on the
 * fixture starting it with an empty cache.
 */
#include "Graphics/Textures/TextureManager.h"

#include "TextureFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/Texture2D.h"
#include "IO/FileManager.h"
#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using Vorlane::Color;
using Vorlane::SharedPtr;
using Vorlane::Texture;
using Vorlane::TextureManager;
using Vorlane::TextureSettings;

namespace {

class TextureManagerTest : public TextureTest::TextureFixture {
protected:
    TextureManager& manager() { return *TextureManager::getManager(); }

    // Passes the shared catcher with the request, so loaded.paths grows by one entry for each
    // answer. With defer set, the request is answered without reading the file.
    SharedPtr<Texture> get(const std::string& path, bool defer = false) {
        return manager().getTexture(path, loaded.callback(), Vorlane::FileManager::PP_TAGGED, defer);
    }

    // Writes a 2 by 2 single-colour PNG and returns its full path. Using the same name again
    // replaces the file on disk, which the reload test depends on.
    std::string image(const std::string& name, const Color& color = Color::Red) {
        return writePng(name, 2, 2, TextureTest::filledPixels(2, 2, color));
    }

    // The fixture supplies a fresh file manager, so counts start at zero in each test and can be
    // compared as absolute numbers.
    int reads(const std::string& path) { return Vorlane::FileManager::getInstancePtr()->getReadCount(path); }

    // The lookup goes by GL name, so validity is checked first. A texture that failed to load
    // counts as not cached here, even if the manager still holds it.
    bool cached(const SharedPtr<Texture>& texture) {
        return texture->isValid() && manager().getTextureFileName(texture->getName()) == texture->getFileName();
    }

    // Asks GL for the filter instead of reading the settings object, which shows that the setting
    // really reached the texture. The texture stays bound afterwards.
    GLint minFilterOf(const Texture& texture) {
        Vorlane::GraphicsGL::bindTexture(texture.getName());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        return value;
    }

    TextureTest::LoadedCatcher loaded;
};

}  // namespace

// A repeated request returns the same object and still answers its callback: two answers, but one
// file read.
TEST_F(TextureManagerTest, ThePathIsLoadedOnceAndSharedAfterwards) {
    std::string path = image("shared.png");
    SharedPtr<Texture> first = get(path);
    ASSERT_TRUE(first->isValid());
    EXPECT_EQ(loaded.paths, std::vector<std::string>{path});
    SharedPtr<Texture> second = get(path);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(loaded.paths, (std::vector<std::string>{path, path}));
    EXPECT_EQ(reads(path), 1);
    EXPECT_EQ(manager().getTextureFileName(first->getName()), path);
    // A name that no cached texture carries gives an empty string.
    EXPECT_EQ(manager().getTextureFileName(12345), "");
}

TEST_F(TextureManagerTest, AnUnsupportedExtensionLoadsTheCopyItsSettingsName) {
    std::string png = image("Textures/x.png", Color::Green);
    // Removes the four characters of ".png". Settings are stored under the path without its
    // extension, so one entry serves both the .pvr and the .png request.
    const std::string base = png.substr(0, png.size() - 4);
    TextureSettings settings;
    settings.setUncompressedExt("png");
    manager().setTextureSettings(base, settings);

    SharedPtr<Texture> texture = get(base + ".pvr");
    EXPECT_EQ(texture->getFileName(), png);
    EXPECT_TRUE(texture->isValid());
    EXPECT_EQ(loaded.paths, std::vector<std::string>{png});
    // The entry is keyed by the substituted path, so asking for the PNG directly finds the same
    // texture instead of loading a second one.
    EXPECT_EQ(get(png).get(), texture.get());
}

// Checks which file name a request is stored under. A supported extension is kept; a missing or
// unsupported one is replaced when the settings name a copy, and otherwise the path stays as it
// was requested.
TEST_F(TextureManagerTest, KeysFollowTheSupportedExtensions) {
    const std::string folder = dir.path() + "/keys/";
    TextureSettings jpegCopy;
    jpegCopy.setUncompressedExt("jpg");
    manager().setTextureSettings(folder + "renamed", jpegCopy);
    struct Case {
        std::string requested;
        std::string key;
    };
    // Only "renamed" has settings. "renamed" and "renamed.pvr" both become "renamed.jpg", while
    // "renamed.png" keeps its own extension because .png is supported.
    const Case cases[] = {
        {folder + "plain.png", folder + "plain.png"},
        {folder + "plain.jpg", folder + "plain.jpg"},
        {folder + "upper.PNG", folder + "upper.PNG"},
        {folder + "noextension", folder + "noextension"},
        {folder + "renamed", folder + "renamed.jpg"},
        {folder + "renamed.pvr", folder + "renamed.jpg"},
        {folder + "renamed.png", folder + "renamed.png"},
    };
    for (const Case& c : cases) {
        // Deferring avoids any file access, so the paths need not exist. The callback is empty
        // because only the key matters here.
        SharedPtr<Texture> texture = manager().getTexture(c.requested, Vorlane::CallbackPtr(),
                                                          Vorlane::FileManager::PP_TAGGED, true);
        EXPECT_EQ(texture->getFileName(), c.key) << c.requested;
    }
    // The extension is matched with its leading dot, so "png" alone is refused, and ".jpeg" is not
    // taken as another spelling of ".jpg".
    EXPECT_TRUE(TextureManager::_isTextureSupported(".png"));
    EXPECT_TRUE(TextureManager::_isTextureSupported(".jpg"));
    EXPECT_FALSE(TextureManager::_isTextureSupported(".jpeg"));
    EXPECT_FALSE(TextureManager::_isTextureSupported("png"));
}

// A deferred request caches an invalid texture and answers straight away. The next plain request
// fills that same object, so pointers handed out earlier become usable.
TEST_F(TextureManagerTest, ADeferredTextureAnswersAtOnceAndLoadsOnTheNextRequest) {
    std::string path = image("deferred.png");
    SharedPtr<Texture> texture = get(path, true);
    EXPECT_FALSE(texture->isValid());
    EXPECT_EQ(loaded.paths, std::vector<std::string>{path});
    EXPECT_EQ(reads(path), 0);
    // The postponed load is remembered as the reload flag in the settings table; the later request
    // acts on it and clears it.
    EXPECT_TRUE(manager().getTextureSettings(path).getShouldReload());

    EXPECT_EQ(get(path).get(), texture.get());
    EXPECT_TRUE(texture->isValid());
    EXPECT_EQ(reads(path), 1);
    EXPECT_EQ(loaded.paths.size(), 2u);
    EXPECT_FALSE(manager().getTextureSettings(path).getShouldReload());
}

// Separates the two kinds of change. A sampling option is applied to the existing GL texture with
// no file access, while a new colour space needs the pixels again and raises the read count from 1
// to 2.
TEST_F(TextureManagerTest, NewSettingsReapplyOrReloadACachedTexture) {
    std::string path = image("tuned.png");
    SharedPtr<Texture> texture = get(path);
    EXPECT_EQ(minFilterOf(*texture), GL_LINEAR);

    // Starts from the stored settings so that only the filter differs; a fresh object would
    // overwrite the other options as well.
    TextureSettings nearest = manager().getTextureSettings(path);
    nearest.setMinFilter(GL_NEAREST);
    manager().setTextureSettings(path, nearest);
    EXPECT_EQ(minFilterOf(*texture), GL_NEAREST);
    EXPECT_EQ(reads(path), 1);

    TextureSettings sixteenBit = manager().getTextureSettings(path);
    sixteenBit.setColorspace(Vorlane::TextureColorspaceR4G4B4A4);
    VorlaneTest::LogCapture log;
    manager().setTextureSettings(path, sixteenBit);
    EXPECT_EQ(reads(path), 2);
    EXPECT_TRUE(texture->isValid());
    EXPECT_EQ(texture->getSettings().getColorspace(), Vorlane::TextureColorspaceR4G4B4A4);
    EXPECT_FALSE(manager().getTextureSettings(path).getShouldReload());
    EXPECT_TRUE(log.contains("Texture2D::reload( " + path + " )"));
}

TEST_F(TextureManagerTest, SettingsChangedBeforeARequestAreCarriedOutByIt) {
    // An extension the manager does not know: the settings cannot find the cached texture.
    std::string path = image("later.img");
    // Strips ".img", leaving the name under which the request will look for its settings.
    const std::string base = path.substr(0, path.size() - 4);
    SharedPtr<Texture> texture = get(path);
    TextureSettings premultiplied = manager().getTextureSettings(base);
    premultiplied.setPremultiplyAlpha(true);
    manager().setTextureSettings(base, premultiplied);
    // With no cached texture found under the base name, the flag stays raised and the texture
    // keeps its old settings until the next request.
    EXPECT_TRUE(manager().getTextureSettings(base).getShouldReload());
    EXPECT_FALSE(texture->getSettings().getPremultiplyAlpha());

    TestSupport::CapturedOutput output(1);
    get(path);
    EXPECT_EQ(reads(path), 2);
    EXPECT_TRUE(texture->getSettings().getPremultiplyAlpha());
    EXPECT_FALSE(manager().getTextureSettings(base).getShouldReload());
    // The reload answers the callback once, when it has made the texture.
    EXPECT_EQ(loaded.paths.size(), 2u);

    // A deferred request leaves the reload to a later one.
    TextureSettings again = manager().getTextureSettings(base);
    // Alpha scale changes the pixels, so this raises the reload flag again.
    again.setAlphaScale(0.5f);
    manager().setTextureSettings(base, again);
    get(path, true);
    // The count stays at 2 after the deferred request and reaches 3 with the plain request that
    // follows.
    EXPECT_EQ(reads(path), 2);
    get(path);
    EXPECT_EQ(reads(path), 3);

    TextureSettings repeat = manager().getTextureSettings(base);
    // Wrapping is a sampling option, so the next request sets it on the texture and clears the
    // reapply flag, leaving the read count at 3.
    repeat.setWrapU(GL_REPEAT);
    manager().setTextureSettings(base, repeat);
    get(path);
    // The wrap query reads whichever texture is bound, so this one is bound first.
    Vorlane::GraphicsGL::bindTexture(texture->getName());
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_FALSE(manager().getTextureSettings(base).getShouldReapply());
    EXPECT_EQ(reads(path), 3);
}

// Values are read without regard to the case used here, and unknown ones fall back to defaults:
// "blurry" gives GL_LINEAR and "something" gives R8G8B8A8. Elements other than Texture are
// skipped, so "c" gains no entry from the file.
TEST_F(TextureManagerTest, TheSettingsFileFillsTheTable) {
    const std::string folder = dir.path() + "/";
    std::string held = image("held.png");
    // Cached before the settings are loaded, so that the last entry of the file has a live texture
    // to act on.
    SharedPtr<Texture> heldTexture = get(held);
    write("Data/textureSettings.xml",
          "<?xml version=\"1.0\"?>\n<TextureSettings>\n"
          "  <Texture name=\"" + folder + "a.png\" premultiplyAlpha=\"true\" alphaScale=\"0.25\" "
          "minFilter=\"Linear_MipMap_Nearest\" magFilter=\"NEAREST\" wrapU=\"repeat\" wrapV=\"clamp\" "
          "colorspace=\"rgba5551\" alwaysInMemory=\"yes\" uncompressedExt=\"jpg\"/>\n"
          "  <Texture name=\"" + folder + "b\" minFilter=\"blurry\" colorspace=\"r5g6b5\" wrapU=\"clamp_to_edge\"/>\n"
          "  <Other name=\"" + folder + "c\" alwaysInMemory=\"true\"/>\n"
          "  <Texture name=\"" + folder + "d\" colorspace=\"something\" magFilter=\"linear\"/>\n"
          "  <Texture name=\"" + held + "\" minFilter=\"nearest\"/>\n"
          "</TextureSettings>\n");
    manager().loadTextureSettings(dir.file("Data/textureSettings.xml"));

    // The file names "a.png" and the lookup uses "a"; for "b" it is the other way round. Both work
    // because a supported extension is dropped from the settings name.
    TextureSettings a = manager().getTextureSettings(folder + "a");
    EXPECT_TRUE(a.getPremultiplyAlpha());
    EXPECT_FLOAT_EQ(a.getAlphaScale(), 0.25f);
    EXPECT_EQ(a.getMinFilter(), static_cast<unsigned int>(GL_LINEAR_MIPMAP_NEAREST));
    EXPECT_EQ(a.getMagFilter(), static_cast<unsigned int>(GL_NEAREST));
    EXPECT_EQ(a.getWrapU(), static_cast<unsigned int>(GL_REPEAT));
    EXPECT_EQ(a.getWrapV(), static_cast<unsigned int>(GL_CLAMP_TO_EDGE));
    EXPECT_EQ(a.getColorspace(), Vorlane::TextureColorspaceR5G5B5A1);
    EXPECT_TRUE(a.getStayInMemory());
    EXPECT_EQ(a.getUncompressedExt(), "jpg");
    // Nothing was cached under the name: the flags that the setters raised are cleared.
    EXPECT_FALSE(a.getShouldReload());
    EXPECT_FALSE(a.getShouldReapply());

    TextureSettings b = manager().getTextureSettings(folder + "b.png");
    EXPECT_EQ(b.getMinFilter(), static_cast<unsigned int>(GL_LINEAR));
    EXPECT_EQ(b.getColorspace(), Vorlane::TextureColorspaceR5G6B5);
    EXPECT_EQ(b.getWrapU(), static_cast<unsigned int>(GL_CLAMP_TO_EDGE));
    EXPECT_FALSE(manager().getTextureSettings(folder + "c").getStayInMemory());
    EXPECT_EQ(manager().getTextureSettings(folder + "d").getColorspace(), Vorlane::TextureColorspaceR8G8B8A8);
    // A cached texture named exactly takes its sampling options at once.
    EXPECT_EQ(minFilterOf(*heldTexture), GL_NEAREST);
}

// Covers an absent file, a wrong root element and XML that breaks off. None of them may disturb an
// entry set earlier.
TEST_F(TextureManagerTest, AMissingOrForeignSettingsFileLeavesTheTableAsItWas) {
    const std::string name = dir.path() + "/kept";
    TextureSettings settings;
    settings.setStayInMemory(true);
    manager().setTextureSettings(name, settings);
    // The entry carries the opposite value for the same name, so reading it despite the foreign
    // root would turn the stored true into false.
    write("wrong.xml", "<Settings><Texture name=\"" + name + "\" alwaysInMemory=\"false\"/></Settings>");
    write("broken.xml", "<TextureSettings><Texture name=");
    TestSupport::CapturedOutput output(1);
    VorlaneTest::LogCapture log;
    manager().loadTextureSettings(dir.file("missing.xml"));
    manager().loadTextureSettings(dir.file("wrong.xml"));
    manager().loadTextureSettings(dir.file("broken.xml"));
    EXPECT_TRUE(manager().getTextureSettings(name).getStayInMemory());
}

// Three textures differ in who keeps them: one is held by the test, one by nobody, and one by its
// stay-in-memory setting. memoryWarning(false) removes just the second; memoryWarning(true) also
// removes the third, but never one that is still held outside the cache.
TEST_F(TextureManagerTest, ASweepRemovesOnlyWhatNothingElseHolds) {
    std::string heldPath = image("sweep/held.png");
    std::string unheldPath = image("sweep/unheld.png");
    std::string stayingPath = image("sweep/staying.png");
    TextureSettings staying;
    staying.setStayInMemory(true);
    manager().setTextureSettings(stayingPath, staying);

    SharedPtr<Texture> held = get(heldPath);
    SharedPtr<Texture> unheld = get(unheldPath);
    SharedPtr<Texture> stays = get(stayingPath);
    // The GL names are noted before the pointers are dropped, since afterwards they are the only
    // way to ask whether the textures are still cached.
    const unsigned int unheldName = unheld->getName();
    const unsigned int stayingName = stays->getName();
    unheld.reset();
    stays.reset();

    manager().memoryWarning(false);
    EXPECT_TRUE(cached(held));
    EXPECT_EQ(manager().getTextureFileName(unheldName), "");
    EXPECT_EQ(manager().getTextureFileName(stayingName), stayingPath);

    // While warnings are ignored, even the stronger sweep leaves the staying texture in place.
    manager().setIgnoreMemoryWarnings(true);
    manager().memoryWarning(true);
    EXPECT_EQ(manager().getTextureFileName(stayingName), stayingPath);

    manager().setIgnoreMemoryWarnings(false);
    manager().memoryWarning(true);
    EXPECT_EQ(manager().getTextureFileName(stayingName), "");
    EXPECT_TRUE(cached(held));
    // Gone from the cache, so the next request reads the file again.
    get(unheldPath);
    // One read for the first request and one after the sweep.
    EXPECT_EQ(reads(unheldPath), 2);
}

// An empty cache has nothing to restore, so the first call returns false. After the loss of three
// textures the count falls 2, 1, 0 with each call, and a fourth call returns false.
TEST_F(TextureManagerTest, ContextLossIsRepairedOneTexturePerCall) {
    EXPECT_FALSE(manager().reloadNextInvalidTexture());
    std::vector<SharedPtr<Texture> > textures;
    for (const char* name : {"lost/a.png", "lost/b.png", "lost/c.png"}) {
        textures.push_back(get(image(name)));
    }
    manager().invalidateTextures();
    EXPECT_EQ(manager().countInvalidateTextures(), 3);
    for (const SharedPtr<Texture>& texture : textures) {
        EXPECT_FALSE(texture->isValid());
    }
    TestSupport::CapturedOutput output(1);
    for (int call = 1; call <= 3; ++call) {
        EXPECT_TRUE(manager().reloadNextInvalidTexture()) << call;
        EXPECT_EQ(manager().countInvalidateTextures(), 3 - call);
    }
    EXPECT_FALSE(manager().reloadNextInvalidTexture());
    for (const SharedPtr<Texture>& texture : textures) {
        EXPECT_TRUE(texture->isValid());
    }
}

// A texture that cannot be decoded stays in the cache and is invalid both before and after the
// restore. It must not make the restore loop run forever.
TEST_F(TextureManagerTest, AnUnreadableTextureStaysCachedAndEndsTheRestore) {
    std::string broken = write("restore/a.png", "not an image");
    std::string good = image("restore/b.png");
    VorlaneTest::LogCapture log;
    SharedPtr<Texture> brokenTexture = get(broken);
    SharedPtr<Texture> goodTexture = get(good);
    EXPECT_FALSE(brokenTexture->isValid());
    EXPECT_EQ(get(broken).get(), brokenTexture.get());
    manager().invalidateTextures();
    TestSupport::CapturedOutput output(1);
    int calls = 0;
    while (manager().reloadNextInvalidTexture()) {
        // Stops the test if the manager keeps offering the broken texture. The expected run has
        // two successful calls, then false.
        ASSERT_LT(++calls, 10);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(goodTexture->isValid());
    EXPECT_FALSE(brokenTexture->isValid());
}

// The replacement is a new object. The old one keeps its red pixels for as long as the test holds
// it, so existing users do not see the new image until they request the path again.
TEST_F(TextureManagerTest, ReloadingFromDiskReplacesTheCachedTexture) {
    std::string path = image("update.png", Color::Red);
    SharedPtr<Texture> old = get(path);
    image("update.png", Color::Blue);
    manager().reloadTextureFromDisk(path, loaded.callback());
    SharedPtr<Texture> fresh = get(path);
    EXPECT_NE(fresh.get(), old.get());
    EXPECT_TRUE(old->isValid());
    EXPECT_TRUE(fresh->isValid());
    // The image has one colour, so its first pixel stands for the whole picture.
    EXPECT_TRUE(TextureTest::drawAndReadBack(*fresh)[0] == Color::Blue);
    EXPECT_TRUE(TextureTest::drawAndReadBack(*old)[0] == Color::Red);
}

// With no cached texture to replace, the call logs one error, reads nothing and does not answer
// the callback.
TEST_F(TextureManagerTest, ReloadingFromDiskAPathNeverCachedIsLoggedAndSkipped) {
    VorlaneTest::LogCapture log;
    manager().reloadTextureFromDisk(dir.file("never.png"), loaded.callback());
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.contains("never.png"));
    EXPECT_TRUE(loaded.paths.empty());
    EXPECT_EQ(reads(dir.file("never.png")), 0);
}

// Removing a path or emptying the cache leaves a held texture valid. It is no longer found by
// name, and the next request builds a different object.
TEST_F(TextureManagerTest, ClearingDropsOnlyTheCachesReference) {
    std::string path = image("clear.png");
    SharedPtr<Texture> held = get(path);
    manager().clearTexture(path);
    EXPECT_TRUE(held->isValid());
    EXPECT_EQ(manager().getTextureFileName(held->getName()), "");
    EXPECT_NE(get(path).get(), held.get());
    manager().clearCache();
    EXPECT_TRUE(held->isValid());
}

TEST_F(TextureManagerTest, TheDumpListsEveryCachedTexture) {
    std::string path = image("dump.png");
    SharedPtr<Texture> texture = get(path);
    // Capturing starts after the load, so the three entries are the header, one texture and the
    // footer.
    VorlaneTest::LogCapture log;
    manager().dumpTextures();
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[0].message, "===============[ Texture Dump ]=============================");
    char line[512];
    // The GL name is right-aligned in ten columns and followed by three spaces: name 7 prints as
    // nine spaces, "7", three spaces and the path.
    std::snprintf(line, sizeof(line), "%10u   %s", texture->getName(), path.c_str());
    EXPECT_EQ(log.entries()[1].message, line);
    EXPECT_EQ(log.entries()[2].message, "===============[ End of Texture Dump ]======================");
}

/*
 * Checks how TextureManager loads an atlas: an XML list that names one image file and the
 * rectangles of the pictures cut from it. Each test writes or names a list in a temporary tree,
 * loads it with a catcher as callback, then looks pictures up by base path plus name. Two signals
 * carry most checks: the texture type tells a registered picture from an ordinary texture, and the
 * file manager's read counts tell when the list or image was really read. Shared pointers held by
 * a test affect what unloading and memory sweeps may release, so the order of holding, clearing
 * and looking up matters.
 */
#include "Graphics/Textures/TextureManager.h"

#include "TextureFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "IO/FileManager.h"
#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using Vorlane::Color;
using Vorlane::SharedPtr;
using Vorlane::Subtexture;
using Vorlane::Texture;
using Vorlane::TextureManager;

namespace {

// Stores the answers in two parallel vectors, so paths[i] and images[i] come from the same
// callback. The images are shared pointers and keep their textures alive, which is why tests about
// unloading and sweeping clear them first.
class AtlasCatcher {
public:
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &AtlasCatcher::onLoaded); }
    // The cast is unchecked, so this callback fits loadTextureAtlas and reloadTextureAtlas but not
    // getTexture, which the tests pair with LoadedCatcher.
    void onLoaded(void* parameters) {
        auto* record = static_cast<TextureManager::AtlasLoadedCallbackParameters*>(parameters);
        paths.push_back(record->path);
        images.push_back(record->texture);
    }
    std::vector<std::string> paths;
    std::vector<SharedPtr<Texture> > images;
};

class TextureAtlasTest : public TextureTest::TextureFixture {
protected:
    void SetUp() override {
        TextureTest::TextureFixture::SetUp();
        // The image comes before the list because the list embeds the path returned here.
        imagePath = writePng("Textures/atlas.png", 256, 256, TextureTest::patternPixels(256, 256));
        listPath = writeList("Textures/atlas.imagelist", imagePath, "drawScale=\"0.5\"");
    }

    // The extra text is pasted into the root element as further attributes. The Comment element
    // between the two Image elements looks like a picture but has another tag, so a test can tell
    // whether the tag is respected.
    std::string writeList(const std::string& relative, const std::string& file, const std::string& extra) {
        return write(relative,
                     "<?xml version=\"1.0\"?>\n"
                     "<ImageList file=\"" + file + "\" imgSize=\"256 256\" textureBasePath=\"" + base + "\" " +
                         extra + ">\n"
                         "  <Image name=\"button.png\" rect=\"64 32 128 64\" offset=\"2 -3\"/>\n"
                         "  <Comment name=\"ignored.png\" rect=\"0 0 8 8\" offset=\"0 0\"/>\n"
                         "  <Image name=\"corner.png\" rect=\"0 0 16 16\" offset=\"0 0\"/>\n"
                         "</ImageList>\n");
    }

    TextureManager& manager() { return *TextureManager::getManager(); }
    // Looks a picture up without a callback. An unregistered name still gives a texture, of type
    // TextureTypeTexture2D, so callers check the type rather than for null.
    SharedPtr<Texture> get(const std::string& name) {
        return manager().getTexture(name, Vorlane::CallbackPtr(), Vorlane::FileManager::PP_TAGGED, false);
    }
    int reads(const std::string& path) { return Vorlane::FileManager::getInstancePtr()->getReadCount(path); }

    // Joined directly to each picture name, so the trailing slash is needed: "Textures/ui/" plus
    // "button.png" gives the lookup key.
    const std::string base = "Textures/ui/";
    std::string imagePath;
    std::string listPath;
    AtlasCatcher atlases;
};

}  // namespace

TEST_F(TextureAtlasTest, PicturesAreRegisteredUnderTheBasePathWithScaledSizes) {
    manager().loadTextureAtlas(listPath, atlases.callback());
    ASSERT_EQ(atlases.paths, std::vector<std::string>{listPath});
    SharedPtr<Texture> image = atlases.images[0];
    EXPECT_EQ(image->getFileName(), imagePath);
    // The image is cached but not read yet.
    EXPECT_FALSE(image->isValid());
    EXPECT_EQ(reads(imagePath), 0);

    // The lookups follow the zero-read check because asking for a picture causes its image to be
    // read.
    SharedPtr<Texture> button = get("Textures/ui/button.png");
    ASSERT_EQ(button->getTextureType(), Vorlane::TextureTypeSubtexture);
    const Vorlane::Rect rect = button->getTextureRect();
    // The rectangle is in fractions of imgSize: 64/256 = 0.25 and 32/256 = 0.125 for the corner,
    // 128/256 = 0.5 and 64/256 = 0.25 for the size.
    EXPECT_FLOAT_EQ(rect.upper_left.x, 0.25f);
    EXPECT_FLOAT_EQ(rect.upper_left.y, 0.125f);
    EXPECT_FLOAT_EQ(rect.size.x, 0.5f);
    EXPECT_FLOAT_EQ(rect.size.y, 0.25f);
    // The 128 by 64 rectangle times the drawScale of 0.5 gives 64 by 32. The offset below is
    // expected exactly as listed, without scaling.
    EXPECT_EQ(button->getContentSize(), Vorlane::Vector2(64.0f, 32.0f));
    EXPECT_EQ(button->getContentOffset(), Vorlane::Vector2(2.0f, -3.0f));
    EXPECT_EQ(button->getTextureFlags(), static_cast<unsigned int>(Texture::FlagContentOffset));
    EXPECT_EQ(static_cast<Subtexture&>(*button).getParentPath(), imagePath);
    EXPECT_EQ(get("Textures/ui/ignored.png")->getTextureType(), Vorlane::TextureTypeTexture2D);
}

TEST_F(TextureAtlasTest, TheImageIsReadForTheFirstPictureAskedForAndLinksThemAll) {
    manager().loadTextureAtlas(listPath, atlases.callback());
    TextureTest::LoadedCatcher loaded;
    SharedPtr<Texture> button =
        manager().getTexture("Textures/ui/button.png", loaded.callback(), Vorlane::FileManager::PP_TAGGED, false);
    EXPECT_EQ(reads(imagePath), 1);
    EXPECT_TRUE(atlases.images[0]->isValid());
    EXPECT_TRUE(button->isValid());
    // Picture and image share one GL texture name; the picture has no GL texture of its own.
    EXPECT_EQ(button->getName(), atlases.images[0]->getName());
    // Answered once, with the image's path.
    EXPECT_EQ(loaded.paths, std::vector<std::string>{imagePath});
    SharedPtr<Texture> corner = get("Textures/ui/corner.png");
    EXPECT_TRUE(corner->isValid());
    // The count stays at 1 because the first lookup already made the image valid for the other
    // pictures.
    EXPECT_EQ(reads(imagePath), 1);
    // The picture draws the image's pixels: the image is 256 wide, so the corner's texel (1, 2)
    // is the image's.
    const TextureTest::Pixels drawn = TextureTest::drawAndReadBack(*atlases.images[0]);
    // Pixels are stored row by row, so texel (1, 2) is at index 2 * 256 + 1 = 513, where the
    // pattern holds Color(3, 7, 18, 255).
    EXPECT_TRUE(drawn[2 * 256 + 1] == TextureTest::patternPixels(256, 256)[2 * 256 + 1]);
}

TEST_F(TextureAtlasTest, ALoadedAtlasAnswersAtOnceWithoutReadingItsListAgain) {
    manager().loadTextureAtlas(listPath, atlases.callback());
    manager().loadTextureAtlas(listPath, atlases.callback());
    EXPECT_EQ(reads(listPath), 1);
    // The list is read once, yet both requests are answered, and with the same image object.
    ASSERT_EQ(atlases.paths.size(), 2u);
    EXPECT_EQ(atlases.images[1].get(), atlases.images[0].get());
    // Answering a loaded atlas reads its image.
    EXPECT_TRUE(atlases.images[1]->isValid());
}

TEST_F(TextureAtlasTest, AfterTheCacheIsClearedTheAtlasIsReadAgainWithItsPictures) {
    manager().loadTextureAtlas(listPath, atlases.callback());
    manager().clearCache();
    manager().loadTextureAtlas(listPath, atlases.callback());
    // Clearing the cache also forgets that the list was loaded, so the second request reads it
    // anew and registers the pictures again.
    EXPECT_EQ(reads(listPath), 2);
    EXPECT_EQ(get("Textures/ui/button.png")->getTextureType(), Vorlane::TextureTypeSubtexture);
}

TEST_F(TextureAtlasTest, AMissingListRegistersNothingAndKeepsItsRequestsWaiting) {
    const std::string missing = dir.file("Textures/missing.imagelist");
    TestSupport::CapturedOutput output(1);
    VorlaneTest::LogCapture log;
    manager().loadTextureAtlas(missing, atlases.callback());
    // Taken after the first request, so the later comparison shows that a second request for the
    // same missing list logs no further error.
    const int attempts = log.errorCount();
    manager().loadTextureAtlas(missing, atlases.callback());
    EXPECT_TRUE(atlases.paths.empty());
    EXPECT_EQ(log.errorCount(), static_cast<size_t>(attempts));
    EXPECT_FALSE(manager().unloadTextureAtlas(missing));
}

TEST_F(TextureAtlasTest, AListWithAnotherRootOrNoImageSizeRegistersNothing) {
    // This list is well formed but its root is not ImageList. The next one has the right root and
    // lacks imgSize, without which rectangles cannot be turned into fractions.
    const std::string foreign = write("Textures/foreign.imagelist", "<Sprites><Image name=\"x.png\"/></Sprites>");
    const std::string sizeless = write("Textures/sizeless.imagelist",
                                       "<ImageList file=\"" + imagePath +
                                           "\" textureBasePath=\"sizeless/\"><Image name=\"x.png\" rect=\"0 0 8 8\" "
                                           "offset=\"0 0\"/></ImageList>");
    TestSupport::CapturedOutput output(1);
    VorlaneTest::LogCapture log;
    manager().loadTextureAtlas(foreign, atlases.callback());
    manager().loadTextureAtlas(sizeless, atlases.callback());
    EXPECT_TRUE(atlases.paths.empty());
    EXPECT_TRUE(log.contains("imgSize"));
    // The name is textureBasePath plus the picture name. Getting a plain texture shows that the
    // picture was not registered before the list was rejected.
    EXPECT_EQ(get("sizeless/x.png")->getTextureType(), Vorlane::TextureTypeTexture2D);
}

TEST_F(TextureAtlasTest, AnAlreadyCachedPictureNameKeepsItsTexture) {
    // Must come before the atlas is loaded, so that the name is taken when the list reaches
    // corner.png. Comparing pointers afterwards proves that the entry was not replaced, while
    // button.png is still registered.
    SharedPtr<Texture> earlier =
        manager().getTexture("Textures/ui/corner.png", Vorlane::CallbackPtr(), Vorlane::FileManager::PP_TAGGED, true);
    manager().loadTextureAtlas(listPath, atlases.callback());
    EXPECT_EQ(get("Textures/ui/corner.png").get(), earlier.get());
    EXPECT_EQ(get("Textures/ui/button.png")->getTextureType(), Vorlane::TextureTypeSubtexture);
}

TEST_F(TextureAtlasTest, UnloadingRemovesTheImageAndItsPictures) {
    EXPECT_FALSE(manager().unloadTextureAtlas(listPath));
    manager().loadTextureAtlas(listPath, atlases.callback());
    SharedPtr<Texture> held = get("Textures/ui/button.png");
    // The GL name is saved now because the next line drops the catcher's image, through which it
    // is reached.
    const unsigned int imageName = atlases.images[0]->getName();
    atlases.images.clear();
    EXPECT_TRUE(manager().unloadTextureAtlas(listPath));
    EXPECT_FALSE(manager().unloadTextureAtlas(listPath));
    // An empty file name means the manager no longer knows a texture with this GL name, even
    // though the held picture still uses it.
    EXPECT_EQ(manager().getTextureFileName(imageName), "");
    EXPECT_EQ(get("Textures/ui/corner.png")->getTextureType(), Vorlane::TextureTypeTexture2D);
    // A held picture lives on, linked to its image.
    EXPECT_TRUE(held->isValid());

    manager().reloadTextureAtlas(listPath, atlases.callback());
    // One read from the first load and one from the reload; the unload calls add none.
    EXPECT_EQ(reads(listPath), 2);
    EXPECT_EQ(get("Textures/ui/button.png")->getTextureType(), Vorlane::TextureTypeSubtexture);
}

TEST_F(TextureAtlasTest, SweepsReleaseUnheldPicturesAndTheirImage) {
    manager().loadTextureAtlas(listPath, atlases.callback());
    // Without this the catcher's reference would keep the image alive, and the sweep could not
    // release it. The lookup below discards its result for the same reason.
    atlases.images.clear();
    get("Textures/ui/button.png");
    EXPECT_EQ(reads(imagePath), 1);
    manager().memoryWarning(false);
    SharedPtr<Texture> corner = get("Textures/ui/corner.png");
    // A second read shows that the sweep released the image, while corner.png can still be looked
    // up and brings the image back.
    EXPECT_EQ(reads(imagePath), 2);
    EXPECT_TRUE(corner->isValid());

    // A held picture keeps its image through a sweep.
    manager().memoryWarning(true);
    EXPECT_TRUE(get("Textures/ui/button.png")->isValid());
    // Still 2, because the held corner picture kept the image loaded and button.png needed no
    // third read.
    EXPECT_EQ(reads(imagePath), 2);
}

TEST_F(TextureAtlasTest, SettingsGivenForAPictureReachItsImage) {
    manager().loadTextureAtlas(listPath, atlases.callback());
    SharedPtr<Texture> button = get("Textures/ui/button.png");
    Vorlane::TextureSettings nearest = manager().getTextureSettings("Textures/ui/button.png");
    nearest.setMagFilter(GL_NEAREST);
    // Settings are stored under the picture's name; the lookup that follows is what carries them
    // to the image.
    manager().setTextureSettings("Textures/ui/button.png", nearest);
    get("Textures/ui/button.png");
    // Binding the picture's name binds the image's GL texture, so the filter queried below is the
    // image's own.
    Vorlane::GraphicsGL::bindTexture(button->getName());
    GLint magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(magFilter, GL_NEAREST);

    Vorlane::TextureSettings premultiplied = manager().getTextureSettings("Textures/ui/button.png");
    premultiplied.setPremultiplyAlpha(true);
    manager().setTextureSettings("Textures/ui/button.png", premultiplied);
    {
        TestSupport::CapturedOutput output(1);
        get("Textures/ui/button.png");
    }
    // The first lookup accounts for one read, leaving one for both settings changes.
    // Premultiplying alters the pixels themselves, whereas a filter is just a GL texture
    // parameter.
    EXPECT_EQ(reads(imagePath), 2);
    EXPECT_TRUE(atlases.images[0]->getSettings().getPremultiplyAlpha());
    EXPECT_TRUE(button->isValid());
    EXPECT_EQ(button->getName(), atlases.images[0]->getName());
}

TEST_F(TextureAtlasTest, AfterAContextLossPicturesLinkToTheirReloadedImage) {
    manager().loadTextureAtlas(listPath, atlases.callback());
    SharedPtr<Texture> button = get("Textures/ui/button.png");
    manager().invalidateTextures();
    EXPECT_FALSE(button->isValid());
    // Pictures are not counted: the atlas has two, but its image is the single texture to reload.
    EXPECT_EQ(manager().countInvalidateTextures(), 1);
    TestSupport::CapturedOutput output(1);
    while (manager().reloadNextInvalidTexture()) {
    }
    // Runs after the loop because pictures take their GL name from the image, which has to be
    // valid again first.
    manager().reloadSubTextures();
    EXPECT_TRUE(button->isValid());
    EXPECT_EQ(button->getName(), atlases.images[0]->getName());
    EXPECT_TRUE(get("Textures/ui/corner.png")->isValid());
}

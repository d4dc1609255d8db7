/*
 * Checks texture objects that need no pixels: a Texture2D that was never loaded, and Subtextures
 * that describe a rectangle of such a parent. The helper turns a pixel rectangle into the
 * fractions a Subtexture is built from, and the tests read them back through the getters. No image
 * is read, so the parents stay unloaded throughout. The last tests cover the shared ownership of
 * the parent and the operations that end the process.
 */
#include "Graphics/Textures/Subtexture.h"
#include "Graphics/Textures/Texture2D.h"

#include "TextureFixture.h"

#include <gtest/gtest.h>

using Vorlane::Subtexture;
using Vorlane::Texture;
using Vorlane::Texture2D;
using Vorlane::TextureData;

namespace {

// The rectangle is in pixels of the atlas image, whose sizes must not be zero. An entry of 32 by
// 16 at (64, 0) in a 128 by 64 image gets U from 0.5 to 0.75 and V from 0 to 0.25.
TextureData atlasEntry(float x, float y, float w, float h, float imageWidth, float imageHeight) {
    TextureData data;
    data.width = static_cast<unsigned int>(w);
    data.height = static_cast<unsigned int>(h);
    data.minU = x / imageWidth;
    data.minV = y / imageHeight;
    data.maxU = (x + w) / imageWidth;
    data.maxV = (y + h) / imageHeight;
    data.offset = Vorlane::Vector2(3.0f, -2.0f);
    data.flags = Texture::FlagContentOffset;
    return data;
}

}  // namespace

TEST(TextureTest, ANewTextureIsInvalidAndEmpty) {
    Vorlane::SharedPtr<Texture2D> texture = Texture2D::createTexture2D("Textures/never.png");
    EXPECT_FALSE(texture->isValid());
    EXPECT_EQ(texture->getName(), Texture::NO_TEXTURE);
    EXPECT_EQ(texture->getTextureRect().upper_left, Vorlane::Vector2(0.0f, 0.0f));
    EXPECT_EQ(texture->getTextureRect().size, Vorlane::Vector2(0.0f, 0.0f));
    EXPECT_EQ(texture->getTextureSize(), Vorlane::Vector2(0.0f, 0.0f));
    EXPECT_EQ(texture->getContentSize(), Vorlane::Vector2(0.0f, 0.0f));
    EXPECT_EQ(texture->getTextureFlags(), 0u);
    EXPECT_EQ(texture->getTextureType(), Vorlane::TextureTypeTexture2D);
    EXPECT_EQ(texture->getFileName(), "Textures/never.png");
}

TEST(SubtextureTest, AnAtlasEntryDescribesItsRectangleOfTheParent) {
    Vorlane::SharedPtr<Texture2D> parent = Texture2D::createTexture2D("Textures/atlas.png");
    Vorlane::SharedPtr<Subtexture> entry =
        Subtexture::createSubtexture("button.png", parent, atlasEntry(64, 0, 32, 16, 128, 64));
    const Vorlane::Rect rect = entry->getTextureRect();
    EXPECT_FLOAT_EQ(rect.upper_left.x, 0.5f);
    EXPECT_FLOAT_EQ(rect.upper_left.y, 0.0f);
    // The rectangle holds a size, not a far corner: 0.75 - 0.5 = 0.25 across and 16 / 64 = 0.25
    // down.
    EXPECT_FLOAT_EQ(rect.size.x, 0.25f);
    EXPECT_FLOAT_EQ(rect.size.y, 0.25f);
    EXPECT_EQ(entry->getContentSize(), Vorlane::Vector2(32.0f, 16.0f));
    EXPECT_EQ(entry->getTextureSize(), Vorlane::Vector2(32.0f, 16.0f));
    EXPECT_EQ(entry->getContentOffset(), Vorlane::Vector2(3.0f, -2.0f));
    EXPECT_EQ(entry->getTextureFlags(), static_cast<unsigned int>(Texture::FlagContentOffset));
    EXPECT_EQ(entry->getTextureType(), Vorlane::TextureTypeSubtexture);
    EXPECT_EQ(entry->getParentPath(), "Textures/atlas.png");
    EXPECT_TRUE(entry->isTextureParent("Textures/atlas.png"));
    // Parent paths are compared with regard to case.
    EXPECT_FALSE(entry->isTextureParent("textures/atlas.png"));
    EXPECT_FALSE(entry->isParentNull());
    EXPECT_TRUE(entry->parentNotLoaded());
    // An entry answers with its parent's GL name; the parent is not loaded, so both are NO_TEXTURE
    // here.
    EXPECT_EQ(entry->getName(), parent->getName());
}

TEST(SubtextureTest, NullifyingReleasesTheParentButKeepsItsPath) {
    Vorlane::SharedPtr<Texture2D> parent = Texture2D::createTexture2D("Textures/atlas.png");
    Vorlane::SharedPtr<Subtexture> entry = Subtexture::createSubtexture("a", parent, atlasEntry(0, 0, 8, 8, 64, 64));
    // One reference is held by this test and one by the entry, which is why nullifying brings the
    // count back to 1.
    EXPECT_EQ(parent.use_count(), 2);
    entry->nullifyParent();
    EXPECT_TRUE(entry->isParentNull());
    EXPECT_FALSE(entry->isValid());
    EXPECT_EQ(entry->getParentPath(), "Textures/atlas.png");
    EXPECT_EQ(parent.use_count(), 1);
}

TEST(SubtextureTest, DataRequestsAnswerWithTheEmptyBufferAtOnce) {
    Vorlane::SharedPtr<Texture2D> parent = Texture2D::createTexture2D("Textures/atlas.png");
    Vorlane::SharedPtr<Subtexture> entry = Subtexture::createSubtexture("a", parent, atlasEntry(0, 0, 8, 8, 64, 64));
    TextureTest::DataCatcher catcher;
    entry->getData(catcher.callback());
    // The callback has already run when getData returns. It receives the entry itself, not the
    // parent, and a null buffer.
    ASSERT_EQ(catcher.textures.size(), 1u);
    EXPECT_EQ(catcher.textures[0], entry.get());
    EXPECT_FALSE(catcher.data);
    // A null callback must be accepted, as a crash here would fail the test.
    entry->getData(Vorlane::CallbackPtr());
}

TEST(SubtextureDeathTest, PixelsCannotBeSetOrWritten) {
    Vorlane::SharedPtr<Texture2D> parent = Texture2D::createTexture2D("Textures/atlas.png");
    Vorlane::SharedPtr<Subtexture> entry = Subtexture::createSubtexture("a", parent, atlasEntry(0, 0, 8, 8, 64, 64));
    Texture::buffer_type_ptr pixels(new std::vector<Vorlane::Color>(4));
    // Each death check runs its statement in a child process, so the entry is still intact for the
    // next one.
    EXPECT_DEATH(entry->setData(pixels), "not supported");
    EXPECT_DEATH(entry->writeToFile("out.png"), "not supported");
    EXPECT_DEATH(Subtexture::createSubtexture("b", Vorlane::SharedPtr<Texture>(), TextureData()), "parent_");
}

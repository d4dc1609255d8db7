/*
 * Writes the picture atlas that the sprite tests draw on and builds the XML that refers to it.
 * SetUp must have run before animationElement is used, because that puts the path of the list into
 * the element. loadAnimation and writeSprite then turn such elements into an animation or a sprite
 * file.
 */
#include "SpriteFixture.h"

#include "IO/XML.h"

#include <gtest/gtest.h>

namespace SceneGraphTest {

void SpriteFixture::SetUp() {
    ContentFixture::SetUp();
    atlasImage = writeCellsPng("Textures/anim.png", 16, 4, cellColors());
    std::string images;
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        // For i = 5 this gives rect "16 16 16 16", the second cell of the second row, and offset
        // "5 -5".
        images += "  <Image name=\"f" + n + ".png\" rect=\"" + std::to_string((i % 4) * 16) + " " +
                  std::to_string((i / 4) * 16) + " 16 16\" offset=\"" + n + " -" + n + "\"/>\n";
    }
    atlasList = write("Textures/anim.imagelist", "<?xml version=\"1.0\"?>\n<ImageList file=\"" + atlasImage +
                                                     "\" imgSize=\"64 64\" textureBasePath=\"anim/\">\n" + images +
                                                     "</ImageList>\n");
}

const std::vector<Vorlane::Color>& SpriteFixture::cellColors() {
    static const std::vector<Vorlane::Color> colors = {
        Vorlane::Color::Red,  Vorlane::Color::Green,   Vorlane::Color::Blue,  Vorlane::Color::Yellow,
        Vorlane::Color::Cyan, Vorlane::Color::Magenta, Vorlane::Color::White, Vorlane::Color::Orange};
    return colors;
}

// The atlas holds f0 to f7, so a count above 8 would name pictures that it lacks.
std::string SpriteFixture::frameElements(int count) {
    std::string frames;
    for (int i = 0; i < count; ++i) {
        frames += "  <Frame name=\"f" + std::to_string(i) + ".png\"/>\n";
    }
    return frames;
}

// loopCount is fixed at 3, which the tests check. Arguments are inserted unescaped.
std::string SpriteFixture::animationElement(const std::string& name, const std::string& mode, float fps, int frames,
                                            const std::string& extra) const {
    return "<Animation name=\"" + name + "\" playbackMode=\"" + mode + "\" fps=\"" + std::to_string(fps) +
           "\" loopCount=\"3\" textureBasePath=\"anim/\" atlas=\"" + atlasList + "\" " + extra + ">\n" +
           frameElements(frames) + "</Animation>\n";
}

Vorlane::SharedPtr<Vorlane::SpriteAnimation> SpriteFixture::loadAnimation(const std::string& element,
                                                                          Vorlane::CallbackPtr loaded) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = Vorlane::XML::loadDocMemory(element.data(), static_cast<uint32_t>(element.size()), doc);
    // Non-fatal, since gtest's ASSERT macros need a void function; on bad text the caller gets an
    // unbuilt animation, not a null pointer.
    EXPECT_TRUE(root) << element;
    Vorlane::SharedPtr<Vorlane::SpriteAnimation> animation(new Vorlane::SpriteAnimation());
    if (root) {
        animation->loadFromXML(root, loaded);
    }
    Vorlane::XML::cleanupDoc(doc);
    return animation;
}

std::string SpriteFixture::writeSprite(const std::string& relative, const std::string& animations) {
    return write(relative, "<?xml version=\"1.0\"?>\n<Sprite>\n" + animations + "</Sprite>\n");
}

}  // namespace SceneGraphTest

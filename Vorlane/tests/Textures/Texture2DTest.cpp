/*
 * Sends image files through Texture2D and compares what comes out with what went in. Most tests
 * write an image into a temporary folder and load it; then they either draw the texture and read
 * the result back from GL, or ask getData for the pixels kept in memory. The kept pixels come
 * first for setData, which needs them before it can change a texture. Results are checked straight
 * after each call, so loads and data requests must finish before they return. Failures show in the
 * captured log, in isValid() and in callbacks that were not called.
 */
#include "Graphics/Textures/Texture2D.h"

#include "TextureFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "IO/FileManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

#include <zlib.h>

using Vorlane::Color;
using Vorlane::SharedPtr;
using Vorlane::Texture;
using Vorlane::Texture2D;
using Vorlane::TextureSettings;
using TextureTest::Pixels;

namespace {

class Texture2DTest : public TextureTest::TextureFixture {
protected:
    // The load has ended when this returns, but it may have failed, so callers check isValid()
    // themselves. The catcher is shared by every load of a test: its paths add up unless the test
    // clears them.
    SharedPtr<Texture2D> load(const std::string& path, const TextureSettings& settings = TextureSettings()) {
        SharedPtr<Texture2D> texture = Texture2D::createTexture2D(path, settings);
        texture->loadFromFile(loaded.callback(), Vorlane::FileManager::PP_TAGGED);
        return texture;
    }

    // The processed pixels of a one-pixel image, as a data request keeps them.
    Color processed(const Color& pixel, const TextureSettings& settings) {
        std::string path = writePng("one.png", 1, 1, Pixels{pixel});
        SharedPtr<Texture2D> texture = Texture2D::createTexture2D(path, settings);
        TextureTest::DataCatcher catcher;
        // The texture was never loaded, so this request reads and processes the file itself. The
        // result shows the effect of the settings alone, without a trip through GL.
        texture->getData(catcher.callback());
        EXPECT_TRUE(catcher.data);
        // The failed expectation above does not stop the test, so a missing buffer gives
        // transparent black instead of a null dereference.
        return catcher.data ? (*catcher.data)[0] : Color(0, 0, 0, 0);
    }

    TextureTest::LoadedCatcher loaded;
};

bool sameColor(const Color& a, const Color& b) { return a == b; }

std::string describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace

TEST_F(Texture2DTest, A100By60PngBecomesA128By64TextureWithZeroPadding) {
    const Pixels source = TextureTest::patternPixels(100, 60);
    std::string path = writePng("Textures/picture.png", 100, 60, source);
    SharedPtr<Texture2D> texture = load(path);

    ASSERT_TRUE(texture->isValid());
    EXPECT_EQ(texture->getTextureSize(), Vorlane::Vector2(128.0f, 64.0f));
    EXPECT_EQ(texture->getContentSize(), Vorlane::Vector2(100.0f, 60.0f));
    const Vorlane::Rect rect = texture->getTextureRect();
    EXPECT_FLOAT_EQ(rect.upper_left.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.upper_left.y, 0.0f);
    // 100 / 128 = 0.78125 and 60 / 64 = 0.9375: each side grows to the next power of two, and the
    // rectangle covers only the image.
    EXPECT_FLOAT_EQ(rect.size.x, 0.78125f);
    EXPECT_FLOAT_EQ(rect.size.y, 0.9375f);
    EXPECT_EQ(loaded.paths, std::vector<std::string>{path});

    const Pixels drawn = TextureTest::drawAndReadBack(*texture);
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Source rows are 100 pixels long and drawn rows 128, so the two need different
            // indices. Pixel (5, 2) is source[205] but drawn[261].
            Color expected = (x < 100 && y < 60) ? source[y * 100 + x] : Color(0, 0, 0, 0);
            // The counter rises only on a mismatch, because && evaluates it last. Just the first
            // five are printed, while the total still goes into the check below.
            if (!sameColor(drawn[y * 128 + x], expected) && wrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << describe(drawn[y * 128 + x]) << ", not "
                              << describe(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Texture2DTest, APowerOfTwoJpegKeepsItsSize) {
    std::string path = write("photo.jpg", TextureTest::encodeJpeg(64, 32, TextureTest::filledPixels(64, 32,
                                                                                                   Color::Orange)));
    SharedPtr<Texture2D> texture = load(path);
    ASSERT_TRUE(texture->isValid());
    EXPECT_EQ(texture->getTextureSize(), Vorlane::Vector2(64.0f, 32.0f));
    EXPECT_EQ(texture->getContentSize(), Vorlane::Vector2(64.0f, 32.0f));
    EXPECT_FLOAT_EQ(texture->getTextureRect().size.x, 1.0f);
    // JPEG is lossy, so the channels may differ by 2 from the colour that was encoded.
    const Color pixel = TextureTest::drawAndReadBack(*texture)[5 * 64 + 5];
    EXPECT_NEAR(pixel.r, 255, 2);
    EXPECT_NEAR(pixel.g, 150, 2);
    EXPECT_NEAR(pixel.b, 0, 2);
}

TEST_F(Texture2DTest, EveryPngColourTypeLoadsAsRGBA) {
    struct Case {
        int channels;
        Color in;
        Color out;
    };
    // Grey images spread their first channel over red, green and blue. Images without an alpha
    // channel come out opaque, whatever alpha the source colour had.
    const Case cases[] = {
        {1, Color(90, 1, 2, 3), Color(90, 90, 90, 255)},
        {2, Color(90, 1, 2, 40), Color(90, 90, 90, 40)},
        {3, Color(90, 60, 30, 3), Color(90, 60, 30, 255)},
        {4, Color(90, 60, 30, 40), Color(90, 60, 30, 40)},
    };
    for (const Case& c : cases) {
        std::string path = write("kind.png", TextureTest::encodePng(3, 5, TextureTest::filledPixels(3, 5, c.in),
                                                                    c.channels));
        SharedPtr<Texture2D> texture = Texture2D::createTexture2D(path);
        TextureTest::DataCatcher catcher;
        texture->getData(catcher.callback());
        ASSERT_TRUE(catcher.data) << c.channels;
        // A 3 by 5 image is padded to 4 by 8, so index 4 * 4 + 2 = 18 is pixel (2, 4), the last
        // one of the image. A wrong row length anywhere in decoding or padding would show there.
        EXPECT_TRUE(sameColor((*catcher.data)[4 * 4 + 2], c.out)) << c.channels << ": "
                                                                  << describe((*catcher.data)[4 * 4 + 2]);
    }
}

TEST_F(Texture2DTest, PixelProcessingGivesTheFiguresOfEachOption) {
    auto premultiplied = [](float alphaScale) {
        TextureSettings settings(TextureSettings::PremultiplyAlphaBit | 6);
        settings.setAlphaScale(alphaScale);
        return settings;
    };
    // The filter makes one value from the weighted channels, scales it by the brightness and
    // writes it to all three: (100 + 50 + 20) * 0.5 * 1.2 = 102. Weights of 0.6 on three channels
    // of 200 give 360, which is held at 255. Alpha passes through unchanged.
    auto filtered = [](float r, float g, float b, float brightness, unsigned int flags) {
        TextureSettings settings(flags);
        settings.setColorFilterR(r);
        settings.setColorFilterG(g);
        settings.setColorFilterB(b);
        settings.setBrightness(brightness);
        settings.setApplyColorFilter(true);
        return settings;
    };
    struct Case {
        const char* what;
        TextureSettings settings;
        Color in;
        Color out;
    };
    // Premultiplying truncates: 200 * 128 / 255 = 100.4 gives 100. With an alpha scale of 0.5,
    // alpha 128 becomes 64 and 50 * 64 / 255 = 12.5 gives 12. Alpha 253 becomes 126.5, which is
    // stored as 126 but multiplies unrounded: 200 * 126.5 / 255 = 99.2 gives 99, where 126 would
    // give 98. From alpha 254 the scale is skipped, so 200 gives 199.
    const Case cases[] = {
        {"no processing", TextureSettings(), Color(200, 100, 50, 128), Color(200, 100, 50, 128)},
        {"premultiply", premultiplied(1.0f), Color(200, 100, 50, 128), Color(100, 50, 25, 128)},
        {"premultiply, alpha scale 0.5", premultiplied(0.5f), Color(200, 100, 50, 128), Color(50, 25, 12, 64)},
        {"alpha 254 is never scaled", premultiplied(0.5f), Color(200, 100, 50, 254), Color(199, 99, 49, 254)},
        {"alpha 253 is scaled", premultiplied(0.5f), Color(200, 100, 50, 253), Color(99, 49, 24, 126)},
        {"greyscale", TextureSettings(6 | TextureSettings::GreyscaleBit), Color(10, 20, 30, 77),
         Color(18, 18, 18, 77)},
        {"colour filter", filtered(0.5f, 0.5f, 0.5f, 1.2f, 6), Color(100, 50, 20, 9), Color(102, 102, 102, 9)},
        {"colour filter sum above 255 saturates", filtered(0.6f, 0.6f, 0.6f, 1.0f, 6), Color(200, 200, 200, 255),
         Color(255, 255, 255, 255)},
        {"greyscale before the colour filter", filtered(1.0f, 0.0f, 0.0f, 2.0f, 6 | TextureSettings::GreyscaleBit),
         Color(10, 20, 30, 255), Color(36, 36, 36, 255)},
    };
    for (const Case& c : cases) {
        // Greyscale is weighted: (10, 20, 30) gives 18, where a plain average would give 20. It
        // runs before the colour filter, so a filter of red alone at brightness 2 yields 18 * 2 =
        // 36; the other order would start from red 10 and yield 20.
        Color result = processed(c.in, c.settings);
        EXPECT_TRUE(sameColor(result, c.out)) << c.what << ": " << describe(result) << " instead of "
                                              << describe(c.out);
    }
}

TEST_F(Texture2DTest, SixteenBitColourSpacesPackByTruncation) {
    using Vorlane::TextureInMemoryColorspace;
    auto inColorspace = [](TextureInMemoryColorspace colorspace, bool premultiply) {
        TextureSettings settings(premultiply ? 7 : 6);
        settings.setColorspace(colorspace);
        return settings;
    };
    // GL widens 4 bits by 17 and 5 or 6 bits to the nearest of 255 steps.
    struct Case {
        const char* what;
        TextureSettings settings;
        Color in;
        Color drawn;
    };
    // In 4444 a channel keeps its upper four bits: 200 becomes 12 and is drawn as 12 * 17 = 204.
    // In 565, green 128 becomes 32 of 63 and is drawn as 130, blue 64 becomes 8 of 31 and is drawn
    // as 66, and alpha is not stored, so it reads 255. The single alpha bit of 5551 is set only
    // above 128.
    const Case cases[] = {
        {"5551 alpha 128 clears the alpha bit", inColorspace(Vorlane::TextureColorspaceR5G5B5A1, false),
         Color(255, 0, 255, 128), Color(255, 0, 255, 0)},
        {"5551 alpha 129 sets it", inColorspace(Vorlane::TextureColorspaceR5G5B5A1, false), Color(255, 0, 255, 129),
         Color(255, 0, 255, 255)},
        {"4444 truncates", inColorspace(Vorlane::TextureColorspaceR4G4B4A4, false), Color(200, 100, 50, 255),
         Color(204, 102, 51, 255)},
        {"4444 premultiplies from alpha 0x10", inColorspace(Vorlane::TextureColorspaceR4G4B4A4, true),
         Color(255, 255, 255, 0x1F), Color(17, 17, 17, 17)},
        {"4444 premultiplies opaque from 0xF0", inColorspace(Vorlane::TextureColorspaceR4G4B4A4, true),
         Color(255, 255, 255, 255), Color(255, 255, 255, 255)},
        {"565", inColorspace(Vorlane::TextureColorspaceR5G6B5, false), Color(255, 128, 64, 7),
         Color(255, 130, 66, 255)},
    };
    for (const Case& c : cases) {
        std::string path = writePng("sixteen.png", 2, 2, TextureTest::filledPixels(2, 2, c.in));
        SharedPtr<Texture2D> texture = load(path, c.settings);
        ASSERT_TRUE(texture->isValid()) << c.what;
        Color result = TextureTest::drawAndReadBack(*texture)[3];
        EXPECT_TRUE(sameColor(result, c.drawn)) << c.what << ": " << describe(result) << " instead of "
                                                << describe(c.drawn);
    }
}

TEST_F(Texture2DTest, AOnePixelWideSixteenBitImageUploadsEveryRow) {
    // A row of one 16-bit pixel is two bytes long, while GL by default expects each row to start
    // on a multiple of four. Without a matching unpack alignment, row 1 would be read from byte 4
    // and show the blue of row 2. These colours survive 565 exactly, so they can be compared
    // without tolerance.
    const Pixels column = {Color::Red, Color::Green, Color::Blue, Color::White};
    std::string path = writePng("column.png", 1, 4, column);
    TextureSettings settings;
    settings.setColorspace(Vorlane::TextureColorspaceR5G6B5);
    SharedPtr<Texture2D> texture = load(path, settings);
    const Pixels drawn = TextureTest::drawAndReadBack(*texture);
    ASSERT_EQ(drawn.size(), 4u);
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(sameColor(drawn[row], column[row])) << "row " << row << ": " << describe(drawn[row]);
    }
}

TEST_F(Texture2DTest, AKeptBufferIsRefusedForSixteenBitColourSpaces) {
    std::string path = writePng("kept.png", 2, 2, TextureTest::filledPixels(2, 2, Color::Red));
    TextureSettings settings;
    settings.setColorspace(Vorlane::TextureColorspaceR4G4B4A4);
    SharedPtr<Texture2D> texture = Texture2D::createTexture2D(path, settings);
    TextureTest::DataCatcher catcher;
    VorlaneTest::LogCapture log;
    // A kept buffer holds full RGBA colours, so other colour spaces are turned away. The callback
    // is not called at all in that case: a caller learns of the refusal only from the log.
    texture->getData(catcher.callback());
    EXPECT_TRUE(log.contains("ERROR!  cannot keep buffer on image with colorspace that is not R8G8B8A8!"));
    EXPECT_TRUE(catcher.textures.empty());
}

TEST_F(Texture2DTest, DataRequestsKeepThePaddedPixelsAndAnswerLaterOnesAtOnce) {
    const Pixels source = TextureTest::patternPixels(3, 2);
    std::string path = writePng("data.png", 3, 2, source);
    SharedPtr<Texture2D> texture = load(path);
    TextureTest::DataCatcher first;
    VorlaneTest::LogCapture log;
    texture->getData(first.callback());
    ASSERT_TRUE(first.data);
    // 3 by 2 is padded to 4 by 2, so the buffer has 8 pixels. Index 3 is the padding at the end of
    // row 0, and index 4 + 2 is source pixel 3 + 2.
    ASSERT_EQ(first.data->size(), 8u);
    EXPECT_TRUE(sameColor((*first.data)[1], source[1]));
    EXPECT_TRUE(sameColor((*first.data)[4 + 2], source[3 + 2]));
    EXPECT_TRUE(sameColor((*first.data)[3], Color(0, 0, 0, 0)));
    // One read was for loading and one for this request, since loading alone keeps no pixels.
    EXPECT_EQ(Vorlane::FileManager::getInstancePtr()->getReadCount(path), 2);

    TextureTest::DataCatcher second;
    texture->getData(second.callback());
    // Both requests get the same buffer, not a copy, so a change to the kept pixels is seen by
    // everyone who holds it.
    EXPECT_EQ(second.data.get(), first.data.get());
    EXPECT_EQ(Vorlane::FileManager::getInstancePtr()->getReadCount(path), 2);
    EXPECT_TRUE(log.contains("Texture2D::_getData() - reading data from disk"));
    EXPECT_TRUE(log.contains("Texture2D::_getData() - returning EXISTING data"));
    // Loading created the texture once; the data request did not touch it.
    EXPECT_EQ(loaded.paths.size(), 1u);
}

TEST_F(Texture2DTest, AMissingImageShowsThePlaceholderOfItsFolder) {
    // The placeholder has to lie in the folder of the missing image. The texture takes its pixels
    // and size but keeps the requested path, and the callback reports that path too.
    writePng("Textures/a/NO_TEX.png", 4, 2, TextureTest::filledPixels(4, 2, Color::Magenta));
    std::string path = dir.file("Textures/a/b.png");
    VorlaneTest::LogCapture log;
    SharedPtr<Texture2D> texture = load(path);
    ASSERT_TRUE(texture->isValid());
    EXPECT_EQ(texture->getFileName(), path);
    EXPECT_EQ(texture->getContentSize(), Vorlane::Vector2(4.0f, 2.0f));
    EXPECT_TRUE(log.contains("FAILED TO FIND TEXTURE: " + path + "; the placeholder NO_TEX.png stands in"));
    // contains() looks at the text alone, so the entries are searched for the severity: a missing
    // image is a warning, not an error.
    for (const VorlaneTest::LogCapture::Entry& entry : log.entries()) {
        if (entry.message.find("FAILED TO FIND TEXTURE") != std::string::npos) {
            EXPECT_EQ(Vorlane::Logger::WARN, entry.severity);
        }
    }
    EXPECT_EQ(loaded.paths, std::vector<std::string>{path});
    EXPECT_TRUE(sameColor(TextureTest::drawAndReadBack(*texture)[0], Color::Magenta));
}

TEST_F(Texture2DTest, AMissingPlaceholderEndsTheAttemptQuietly) {
    VorlaneTest::LogCapture log;
    // There is no placeholder in this folder either. Neither a callback nor an error follows, so
    // isValid() is what tells the caller.
    SharedPtr<Texture2D> texture = load(dir.file("Textures/none/b.png"));
    EXPECT_FALSE(texture->isValid());
    EXPECT_TRUE(loaded.paths.empty());
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(Texture2DTest, DamagedImagesAreLoggedAndStayInvalid) {
    const std::string png = TextureTest::encodePng(20, 10, TextureTest::patternPixels(20, 10));
    const std::string jpeg = TextureTest::encodeJpeg(20, 10, TextureTest::patternPixels(20, 10));
    // XOR with a value other than zero changes the byte whatever it was, so the damage is certain.
    auto flipped = [](std::string bytes, size_t at) {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        return bytes;
    };
    // PNG lengths are big-endian, so replacing the first byte makes the number huge. The header
    // chunk starts at 8, after the signature, and its length of 13 becomes 0x7F00000D.
    auto chunkLength = [](std::string bytes, size_t chunkStart, unsigned char high) {
        bytes[chunkStart] = static_cast<char>(high);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The end chunk of a PNG is 12 bytes: length, type and checksum without data. Before it lie
    // the 4 checksum bytes of the previous chunk, so size - 20 hits that chunk's data. In the
    // JPEG, byte 5 is the low half of the first segment's length, after two markers of two bytes
    // each.
    const Case cases[] = {
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"PNG without its end chunk", png.substr(0, png.size() - 12)},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG with a damaged image byte", flipped(png, png.size() - 20)},
        {"PNG whose header chunk claims to be huge", chunkLength(png, 8, 0x7F)},
        {"JPEG cut after its first marker", jpeg.substr(0, 4)},
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG with a damaged segment length", flipped(jpeg, 5)},
        {"text", "this is not an image"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        std::string path = write("damaged.img", c.bytes);
        VorlaneTest::LogCapture log;
        // The catcher outlives the loop pass, unlike the log, so a path from an earlier case would
        // spoil the check for no callback.
        loaded.paths.clear();
        SharedPtr<Texture2D> texture = load(path);
        EXPECT_FALSE(texture->isValid()) << c.what;
        EXPECT_TRUE(loaded.paths.empty()) << c.what;
        EXPECT_TRUE(log.contains("error loading image!  reason: ")) << c.what;
        EXPECT_TRUE(log.contains("--> filename:" + path)) << c.what;
        EXPECT_EQ(log.errorCount(), 1u) << c.what;
    }
}

// A few hundred bytes can describe an image that takes the decoder many seconds and a
// gigabyte; the pixel count is checked before anything is decoded.
TEST_F(Texture2DTest, AnImageOfMoreThan4096By4096PixelsIsRefusedBeforeDecoding) {
    // A small PNG whose header is made to claim the size, with its checksum made good.
    auto claiming = [](uint32_t width, uint32_t height) {
        std::string bytes = TextureTest::encodePng(2, 2, TextureTest::patternPixels(2, 2));
        for (int i = 0; i < 4; ++i) {
            // Width is at bytes 16 to 19 and height at 20 to 23, highest byte first: 4097 is
            // written as 00 00 10 01.
            bytes[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
            bytes[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
        }
        // The checksum covers the chunk's type and its 13 data bytes, 17 in all from byte 12, and
        // is stored at byte 29. Left wrong, it could get the image refused for damage, and the
        // size check would go untested.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
        for (int i = 0; i < 4; ++i) {
            bytes[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
        }
        return bytes;
    };
    // The limit is on the product, not on each side: 65536 * 257 is 16842752, just above 4096 *
    // 4096 = 16777216, which itself is allowed. The largest pair would wrap to 1 in 32-bit
    // arithmetic and pass, so the product has to be computed or compared without overflow.
    const struct {
        uint32_t width, height;
        bool tooLarge;
    } cases[] = {{4097, 4096, true}, {65536, 257, true}, {0x7FFFFFFF, 0x7FFFFFFF, true}, {4096, 4096, false}};
    for (const auto& c : cases) {
        std::string path = write("large.png", claiming(c.width, c.height));
        VorlaneTest::LogCapture log;
        SharedPtr<Texture2D> texture = load(path);
        EXPECT_FALSE(texture->isValid()) << c.width << " x " << c.height;
        // Not too large, the image is refused for its data, which is that of 2 x 2 pixels.
        EXPECT_EQ(c.tooLarge, log.contains("Image too large: more than 4096 x 4096 pixels")) << c.width;
        EXPECT_TRUE(log.contains("error loading image!")) << c.width << " x " << c.height;
    }
}

TEST_F(Texture2DTest, AnImageLargerThanGLAllowsIsRefused) {
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    ASSERT_GT(maximum, 0);
    // The limit differs between devices, so it is asked for at run time. A height of 1 keeps the
    // pixel count low, so that the width alone is the reason for the refusal.
    std::string path = writePng("wide.png", maximum + 1, 1, TextureTest::filledPixels(maximum + 1, 1, Color::Red));
    VorlaneTest::LogCapture log;
    SharedPtr<Texture2D> texture = load(path);
    EXPECT_FALSE(texture->isValid());
    EXPECT_TRUE(loaded.paths.empty());
    EXPECT_TRUE(log.contains("GL_MAX_TEXTURE_SIZE"));
    EXPECT_TRUE(log.contains("error loading image!"));
    // GL holds an error until someone asks for it, so one left behind here would be blamed on
    // later code.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Texture2DTest, ReloadReadsTheFileAgainIntoANewGLTexture) {
    std::string path = writePng("reload.png", 2, 2, TextureTest::filledPixels(2, 2, Color::Red));
    SharedPtr<Texture2D> texture = load(path);
    ASSERT_TRUE(texture->isValid());
    writePng("reload.png", 4, 4, TextureTest::filledPixels(4, 4, Color::Blue));
    VorlaneTest::LogCapture log;
    // The file now holds a larger image under the same path, so only a fresh read can give 4 by 4
    // blue pixels. The callback runs again, which makes two recorded paths.
    texture->reload(loaded.callback(), Vorlane::FileManager::PP_TAGGED);
    EXPECT_TRUE(log.contains("Texture2D::reload( " + path + " )"));
    ASSERT_TRUE(texture->isValid());
    EXPECT_EQ(texture->getContentSize(), Vorlane::Vector2(4.0f, 4.0f));
    EXPECT_EQ(loaded.paths.size(), 2u);
    EXPECT_TRUE(sameColor(TextureTest::drawAndReadBack(*texture)[0], Color::Blue));
}

TEST_F(Texture2DTest, DeletingABoundTextureClearsTheStateCacheRecord) {
    SharedPtr<Texture2D> first = load(writePng("first.png", 2, 2, TextureTest::filledPixels(2, 2, Color::Red)));
    const unsigned int deleted = first->getName();
    // Bound through GraphicsGL so that the cache records the name; a direct glBindTexture would
    // leave nothing to clear.
    Vorlane::GraphicsGL::bindTexture(deleted);
    first.reset();
    // GL may hand the deleted name out again: a record still naming it would skip the bind
    // of the new texture and send its pixels to texture 0.
    EXPECT_EQ(Vorlane::GraphicsGL::getState().textures[0].boundTexture, 0u);
    SharedPtr<Texture2D> second = load(writePng("second.png", 2, 2, TextureTest::filledPixels(2, 2, Color::Green)));
    ASSERT_TRUE(second->isValid());
    EXPECT_TRUE(sameColor(TextureTest::drawAndReadBack(*second)[0], Color::Green));
}

TEST_F(Texture2DTest, SamplingSettingsReachGL) {
    SharedPtr<Texture2D> texture = load(writePng("sampled.png", 2, 2, TextureTest::filledPixels(2, 2, Color::Red)));
    auto parameter = [&](GLenum name) {
        // GL answers for whichever texture is bound, so the texture is bound again before each
        // query.
        Vorlane::GraphicsGL::bindTexture(texture->getName());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    };
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    // New settings reach the existing GL texture at once, without a reload.
    texture->setSettings(TextureSettings(0));
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
}

TEST_F(Texture2DTest, SetDataReplacesTheKeptPixelsAndTheGLTexture) {
    std::string path = writePng("set.png", 2, 2, TextureTest::filledPixels(2, 2, Color::Red));
    SharedPtr<Texture2D> texture = load(path);
    TextureTest::DataCatcher catcher;
    // The request makes the texture keep its pixels, without which setData would end the process.
    // The catcher's pointer dates from before the change and still shows blue afterwards, so
    // setData fills the kept buffer instead of replacing it.
    texture->getData(catcher.callback());
    Texture::buffer_type_ptr blue(new Pixels(TextureTest::filledPixels(2, 2, Color::Blue)));
    texture->setData(blue);
    EXPECT_TRUE(sameColor((*catcher.data)[3], Color::Blue));
    EXPECT_TRUE(sameColor(TextureTest::drawAndReadBack(*texture)[3], Color::Blue));
}

TEST_F(Texture2DTest, ARegionUpdateCopiesRowsAtTheirPlace) {
    std::string path = writePng("region.png", 4, 4, TextureTest::filledPixels(4, 4, Color::Black));
    SharedPtr<Texture2D> texture = load(path);
    TextureTest::DataCatcher catcher;
    texture->getData(catcher.callback());
    // A 3x3 source whose middle-right 2x2 block goes to (1, 2).
    Texture::buffer_type_ptr source(new Pixels(TextureTest::patternPixels(3, 3)));
    // The arguments are source x and y, target x and y, width, height and the source's row length.
    // Target (1, 2), index 9, receives source (1, 1), index 4; target (2, 3), index 14, receives
    // source (2, 2), index 8. The pixels left of and above the block must stay black, and the kept
    // buffer must change along with GL.
    texture->setData(source, 1, 1, 1, 2, 2, 2, 3);
    const Pixels drawn = TextureTest::drawAndReadBack(*texture);
    EXPECT_TRUE(sameColor(drawn[2 * 4 + 1], (*source)[1 * 3 + 1]));
    EXPECT_TRUE(sameColor(drawn[2 * 4 + 2], (*source)[1 * 3 + 2]));
    EXPECT_TRUE(sameColor(drawn[3 * 4 + 2], (*source)[2 * 3 + 2]));
    EXPECT_TRUE(sameColor(drawn[2 * 4 + 0], Color::Black));
    EXPECT_TRUE(sameColor(drawn[1 * 4 + 1], Color::Black));
    EXPECT_TRUE(sameColor((*catcher.data)[3 * 4 + 1], (*source)[2 * 3 + 1]));
}

TEST_F(Texture2DTest, ARegionUpdateRefusesSourcesOutsideTheDataAndTexturesWithoutPixels) {
    std::string path = writePng("refuse.png", 4, 4, TextureTest::filledPixels(4, 4, Color::Black));
    SharedPtr<Texture2D> bare = load(path);
    Texture::buffer_type_ptr source(new Pixels(TextureTest::filledPixels(3, 3, Color::White)));
    {
        VorlaneTest::LogCapture log;
        // Without kept pixels a region update logs an error and returns, unlike the whole-buffer
        // setData, which ends the process.
        bare->setData(source, 0, 0, 0, 0, 2, 2, 3);
        EXPECT_EQ(log.errorCount(), 1u);
    }
    SharedPtr<Texture2D> kept = load(path);
    TextureTest::DataCatcher catcher;
    kept->getData(catcher.callback());
    struct Case {
        const char* what;
        int sourceX, sourceY, width, height, rowLength;
    };
    // The source has 9 pixels. A start of 2 plus a width of 2 passes the row length of 3; two rows
    // from row 2 would need 4 * 3 = 12 pixels; and with a row length of 8 the second row would end
    // at 8 + 2 = 10.
    const Case cases[] = {
        {"negative source x", -1, 0, 2, 2, 3},
        {"negative source y", 0, -1, 2, 2, 3},
        {"negative width", 0, 0, -2, 2, 3},
        {"negative height", 0, 0, 2, -2, 3},
        {"rows longer than the row length", 2, 0, 2, 2, 3},
        {"rows below the data", 0, 2, 2, 2, 3},
        {"row length beyond the data", 0, 0, 2, 2, 8},
    };
    for (const Case& c : cases) {
        VorlaneTest::LogCapture log;
        kept->setData(source, c.sourceX, c.sourceY, 0, 0, c.width, c.height, c.rowLength);
        EXPECT_EQ(log.errorCount(), 1u) << c.what;
        // The target is (0, 0) and the source is white, so even a partial copy would show in this
        // pixel.
        EXPECT_TRUE(sameColor((*catcher.data)[0], Color::Black)) << c.what;
    }
}

TEST_F(Texture2DTest, BufferFromImageDataCopiesEveryPixel) {
    unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    Texture::buffer_type_ptr buffer = Texture2D::bufferFromImageData(bytes, 2, 1);
    ASSERT_EQ(buffer->size(), 2u);
    // Four bytes make a pixel in the order red, green, blue, alpha, so the second one starts at
    // byte 4.
    EXPECT_TRUE(sameColor((*buffer)[1], Color(5, 6, 7, 8)));
}

using Texture2DDeathTest = Texture2DTest;

TEST_F(Texture2DDeathTest, SetDataNeedsAKeptBufferOfTheSameSize) {
    SharedPtr<Texture2D> texture = load(writePng("death.png", 2, 2, TextureTest::filledPixels(2, 2, Color::Red)));
    Texture::buffer_type_ptr other(new Pixels(3));
    // The check runs in a child process, so this texture is still usable below. It has no kept
    // buffer yet; after getData the same call fails on the size instead, with 3 pixels against 4.
    EXPECT_DEATH(texture->setData(other), "mResource != 0");
    TextureTest::DataCatcher catcher;
    texture->getData(catcher.callback());
    EXPECT_DEATH(texture->setData(other), "data->size\\(\\) == imageBuffer_->size\\(\\)");
    Texture::buffer_type_ptr source(new Pixels(4));
    // Target x 1 plus width 2 passes the texture's width of 2. A target outside the texture ends
    // the process, whereas a source outside its data is only logged.
    EXPECT_DEATH(texture->setData(source, 0, 0, 1, 0, 2, 1, 2), "d_x");
    EXPECT_DEATH(texture->loadPVR(nullptr), "not supported");
}

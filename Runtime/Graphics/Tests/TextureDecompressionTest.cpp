/*
 * Decodes hand-made DXT1, DXT3 and DXT5 blocks and compares the pixels with values worked out from
 * the block formats, then compares pseudo-random blocks with what the graphics driver makes of
 * them. The hand-made cases cover colour and alpha modes, partial blocks and the placing of blocks
 * in a wider destination. Output buffers start with a known pattern, so pixels the decoder should
 * leave alone can be checked too. The driver comparison needs a current GL context with S3TC
 * support.
 */
#include "Runtime/Graphics/TextureDecompression.h"

#include "Runtime/Graphics/TextureFormat.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Channels in memory order: red, green, blue, alpha.
typedef std::array<uint8_t, 4> Pixel;

// Copies the bytes instead of shifting the integer, so the channel order does not depend on the
// machine's byte order.
Pixel At(const std::vector<uint32_t>& pixels, size_t index) {
    Pixel pixel;
    std::memcpy(pixel.data(), &pixels[index], 4);
    return pixel;
}

// A colour block: two 5-6-5 colours and each row's four 2-bit indices.
std::vector<uint8_t> ColorBlock(uint16_t color0, uint16_t color1, const std::array<uint8_t, 4>& rows) {
    // Both colours are stored low byte first, so 0xF800 becomes 0x00, 0xF8.
    return {static_cast<uint8_t>(color0), static_cast<uint8_t>(color0 >> 8), static_cast<uint8_t>(color1),
            static_cast<uint8_t>(color1 >> 8), rows[0], rows[1], rows[2], rows[3]};
}

// Indices 0, 1, 2, 3 from left to right in every row.
const std::array<uint8_t, 4> kEveryIndex = {0xE4, 0xE4, 0xE4, 0xE4};

// Decodes into a buffer the caller may make larger than needed; whatever still reads 0x12345678
// was not written. A failed decode is recorded but does not stop the test, because a function that
// returns a value cannot use ASSERT.
std::vector<uint32_t> Decode(int format, int width, int height, const std::vector<uint8_t>& source,
                             int destinationWidth, size_t destinationPixels) {
    std::vector<uint32_t> out(destinationPixels, 0x12345678u);
    EXPECT_TRUE(DecompressCompressedTextureImage(format, width, height, source.data(), destinationWidth, 0,
                                                 out.data()));
    return out;
}

}  // namespace

TEST(TextureDecompressionTest, DXT1ColourModes) {
    // If color0 is greater than color1, indices 2 and 3 are mixes in thirds: red and blue give 2 *
    // 255 / 3 = 170 and 255 / 3 = 85. Otherwise, equality included, index 2 is the half-way mix,
    // 255 / 2 = 127 rounded down, and index 3 is transparent black. In the last case 0x8410 holds
    // 16, 32, 16; repeating the high bits gives 16 * 8 + 4 = 132 and 32 * 4 + 2 = 130.
    struct Case {
        const char* name;
        uint16_t color0;
        uint16_t color1;
        Pixel expected[4];
    } cases[] = {
        {"four colours", 0xF800, 0x001F, {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
        {"three colours", 0x001F, 0xF800, {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}},
        {"equal colours", 0x07E0, 0x07E0, {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0}}},
        {"expanded channels",
         0x8410,
         0x0000,
         {{132, 130, 132, 255}, {0, 0, 0, 255}, {88, 86, 88, 255}, {44, 43, 44, 255}}},
    };
    for (const Case& c : cases) {
        // 0xE4 is 11 10 01 00 in binary and the lowest two bits belong to the leftmost pixel, so
        // column x shows colour x.
        std::vector<uint32_t> out = Decode(kTexFormatDXT1, 4, 4, ColorBlock(c.color0, c.color1, kEveryIndex), 4, 16);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(c.expected[x], At(out, y * 4 + x)) << c.name << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(TextureDecompressionTest, OnePixelImageWritesAWholeBlock) {
    // The last row uses index 3 and the others index 0, which tells the rows apart. The 17th pixel
    // lies just past the block and must keep its pattern. Callers therefore need room for whole
    // blocks even when the image is smaller.
    std::vector<uint32_t> out = Decode(kTexFormatDXT1, 1, 1, ColorBlock(0xF800, 0x001F, {0, 0, 0, 0xFF}), 4, 17);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ((Pixel{255, 0, 0, 255}), At(out, i)) << i;
    }
    EXPECT_EQ((Pixel{85, 0, 170, 255}), At(out, 15));
    EXPECT_EQ(0x12345678u, out[16]);
}

TEST(TextureDecompressionTest, BlocksLandAtTheirColumnAndRowInAWiderDestination) {
    // 5 x 5 pixels: 2 x 2 blocks, red, green / blue, white, into rows of 12 pixels.
    std::vector<uint8_t> source;
    for (uint16_t color : {0xF800, 0x07E0, 0x001F, 0xFFFF}) {
        std::vector<uint8_t> block = ColorBlock(color, 0, {0, 0, 0, 0});
        source.insert(source.end(), block.begin(), block.end());
    }
    // Five pixels round up to two blocks each way, so 8 x 8 pixels are written, into 8 rows of 12.
    std::vector<uint32_t> out = Decode(kTexFormatDXT1, 5, 5, source, 12, 12 * 8);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), At(out, 3 * 12 + 3));
    EXPECT_EQ((Pixel{0, 255, 0, 255}), At(out, 0 * 12 + 4));
    EXPECT_EQ((Pixel{0, 0, 255, 255}), At(out, 4 * 12 + 0));
    // Pixel 7,7 is outside the 5 x 5 image but inside its last block, so it is written; column 8
    // below is past the blocks and is not.
    EXPECT_EQ((Pixel{255, 255, 255, 255}), At(out, 7 * 12 + 7));
    EXPECT_EQ(0x12345678u, out[0 * 12 + 8]);
}

TEST(TextureDecompressionTest, DXT3ExplicitAlphaReplacesTheColourAlpha) {
    // Row y holds alphas y*4 + x (times 17); DXT3 colours never use the three-colour mode.
    std::vector<uint8_t> source = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    // color0 is less than color1, which in DXT1 would make index 3 transparent; here both mixes
    // stay in thirds.
    std::vector<uint8_t> color = ColorBlock(0x001F, 0xF800, kEveryIndex);
    source.insert(source.end(), color.begin(), color.end());
    std::vector<uint32_t> out = Decode(kTexFormatDXT3, 4, 4, source, 4, 16);
    const Pixel colors[4] = {{0, 0, 255, 0}, {255, 0, 0, 0}, {85, 0, 170, 0}, {170, 0, 85, 0}};
    for (int i = 0; i < 16; ++i) {
        Pixel expected = colors[i % 4];
        // Each alpha is four bits, low half of the byte first: 0x10 holds 0 and then 1.
        // Multiplying by 17 stretches 0..15 to 0..255.
        expected[3] = static_cast<uint8_t>(i * 17);
        EXPECT_EQ(expected, At(out, i)) << i;
    }
}

TEST(TextureDecompressionTest, DXT5AlphaTables) {
    // With alpha0 greater than alpha1 the six values between are steps of a seventh, rounded to
    // nearest: 6 * 255 / 7 = 218.6 gives 219. Otherwise there are four steps of a fifth, 51 to
    // 204, and indices 6 and 7 mean 0 and 255. Equal alphas take this second form.
    struct Case {
        uint8_t alpha0;
        uint8_t alpha1;
        int expected[8];
    } cases[] = {
        {255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
        {100, 100, {100, 100, 100, 100, 100, 100, 0, 255}},
    };
    for (const Case& c : cases) {
        // Pixel k takes index k % 8: bits 3k of each little-endian 24-bit group.
        uint32_t group = 0;
        // The eight indices make 0xFAC688, stored as 0x88, 0xC6, 0xFA. One such group covers two
        // rows, so it is written twice for the 16 pixels.
        for (int k = 0; k < 8; ++k) {
            group |= static_cast<uint32_t>(k) << (3 * k);
        }
        std::vector<uint8_t> source = {c.alpha0, c.alpha1};
        for (int half = 0; half < 2; ++half) {
            for (int b = 0; b < 3; ++b) {
                source.push_back(static_cast<uint8_t>(group >> (8 * b)));
            }
        }
        // colour0 < colour1 still gives four opaque colours.
        std::vector<uint8_t> color = ColorBlock(0x001F, 0xF800, {0xFF, 0xFF, 0xFF, 0xFF});
        source.insert(source.end(), color.begin(), color.end());
        std::vector<uint32_t> out = Decode(kTexFormatDXT5, 4, 4, source, 4, 16);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ((Pixel{170, 0, 85, static_cast<uint8_t>(c.expected[i % 8])}), At(out, i))
                << int(c.alpha0) << "/" << int(c.alpha1) << " pixel " << i;
        }
    }
}

TEST(TextureDecompressionTest, FormatsWithoutADecoderWriteNothing) {
    uint8_t source[64] = {};
    // A mix of an uncompressed format, compressed formats of other families and codes that name no
    // format.
    const int formats[] = {kTexFormatRGBA32, kTexFormatETC_RGB4, kTexFormatATC_RGB4, kTexFormatWiiCMPR, 0, 99};
    for (int format : formats) {
        std::vector<uint32_t> out(16, 7u);
        EXPECT_FALSE(DecompressCompressedTextureImage(format, 4, 4, source, 4, 4, out.data())) << format;
        EXPECT_FALSE(DecompressCompressedTextureImage(format, 4, 4, source, 4, 4, out.data(), 1)) << format;
        EXPECT_EQ(std::vector<uint32_t>(16, 7u), out) << format;
    }
}

namespace {

// The caller owns the shader and deletes it. The null length array tells GL that the text ends at
// its zero byte.
GLuint CompileShader(GLenum kind, const char* text) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The software driver's own decoding of a compressed 8 x 8 texture, drawn texel for pixel.
std::vector<uint8_t> DriverDecode(GLenum internalFormat, const std::vector<uint8_t>& data) {
    // The quad fills an 8 x 8 viewport, so each pixel centre falls on a texel centre. Texture row
    // 0 is drawn at the bottom, and glReadPixels returns the bottom row first, so the result has
    // the same row order as the decoder's output.
    const char* vertex =
        "attribute vec2 p; varying vec2 uv;\n"
        "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
    const char* fragment =
        "precision mediump float; varying vec2 uv; uniform sampler2D t;\n"
        "void main() { gl_FragColor = texture2D(t, uv); }\n";
    GLuint program = glCreateProgram();
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The location takes effect at linking, so it has to be bound first.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mip maps, and with only level 0 the texture would be
    // incomplete. Nearest filtering also keeps neighbouring texels from mixing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 8, 8, 0, static_cast<GLsizei>(data.size()),
                           data.data());
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // With no buffer bound, the quad pointer below is read as an address in client memory;
    // otherwise it would be an offset into the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    // Blending would mix translucent texels with the old framebuffer contents.
    glDisable(GL_BLEND);
    glViewport(0, 0, 8, 8);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<uint8_t> pixels(8 * 8 * 4);
    glReadPixels(0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDisableVertexAttribArray(0);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return pixels;
}

}  // namespace

TEST(TextureDecompressionTest, MatchesTheDriversDecodingWithinOnePerChannel) {
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
    ASSERT_TRUE(context.valid()) << context.error();
    context.makeCurrent();
    // glGetString needs a current context, hence the order of these steps.
    std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The driver's decoding is what the check compares with.
    ASSERT_NE(std::string::npos, extensions.find("GL_EXT_texture_compression_s3tc"))
        << "the driver decodes no S3TC textures";
    struct Case {
        int format;
        GLenum internalFormat;
        int blockBytes;
    } cases[] = {
        {kTexFormatDXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8},
        {kTexFormatDXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16},
        {kTexFormatDXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16},
    };
    for (const Case& c : cases) {
        // Four blocks of fixed pseudo-random bytes: both colour orders and both alpha modes occur.
        std::vector<uint8_t> data(4 * c.blockBytes);
        // A fixed seed per format makes failures repeatable. The unsigned arithmetic wraps by
        // design, and bits 16 to 23 are taken because the low bits of such a generator repeat
        // quickly.
        unsigned seed = 12345u + c.format;
        for (uint8_t& byte : data) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
        std::vector<uint32_t> ours = Decode(c.format, 8, 8, data, 8, 64);
        std::vector<uint8_t> driver = DriverDecode(c.internalFormat, data);
        // Stops here if the driver refused the upload or a draw step, before meaningless pixels
        // are compared.
        ASSERT_EQ(GL_NO_ERROR, glGetError());
        for (int i = 0; i < 64; ++i) {
            Pixel mine = At(ours, i);
            for (int channel = 0; channel < 4; ++channel) {
                // The bytes are promoted to int before subtraction, so a negative difference is
                // handled. One step is allowed because decoders may round the mixed colours
                // differently.
                EXPECT_LE(std::abs(mine[channel] - driver[i * 4 + channel]), 1)
                    << "format " << c.format << " pixel " << i << " channel " << channel;
            }
        }
    }
}

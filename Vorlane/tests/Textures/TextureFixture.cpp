/*
 * Supplies test images and a clean manager state for the texture tests. Pixels are generated in
 * memory, encoded as PNG or JPEG bytes, and can be compared with what a loaded texture really
 * holds by drawing it into a render target and reading that back. Pixel vectors run row by row
 * from row 0, so pixel (x, y) is at y * width + x throughout. The fixture's set-up and tear-down
 * renew the file and platform managers around each test and empty the texture cache.
 */
#include "TextureFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/PlatformManager.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

using Vorlane::Color;

namespace TextureTest {

// Colours vary with both coordinates, so shifted or swapped rows and columns show up in a
// comparison. Pixel (3, 2) is Color(7, 7, 32, 255), its blue being (21 + 10) % 250 + 1; blue stays
// within 1 to 250.
Pixels patternPixels(int width, int height) {
    Pixels pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(Color(1 + x * 2, 1 + y * 3, (x * 7 + y * 5) % 250 + 1, 255));
        }
    }
    return pixels;
}

Pixels filledPixels(int width, int height, const Color& color) {
    // The cast makes the multiplication run in size_t rather than int.
    return Pixels(static_cast<size_t>(width) * height, color);
}

std::string encodePng(int width, int height, const Pixels& pixels) { return encodePng(width, height, pixels, 4); }

std::string encodePng(int width, int height, const Pixels& pixels, int channels) {
    // Indexed by channels - 1, so channels must be 1 to 4: gray, gray with alpha, RGB, RGBA.
    static const png_uint_32 kFormats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
    std::vector<unsigned char> bytes;
    for (const Color& pixel : pixels) {
        const unsigned char all[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
        if (channels <= 2) {
            // The gray value is the red component alone; green and blue are dropped rather than
            // mixed in.
            bytes.push_back(pixel.r);
            if (channels == 2) {
                bytes.push_back(pixel.a);
            }
        } else {
            bytes.insert(bytes.end(), all, all + channels);
        }
    }
    png_image image;
    // libpng requires the opaque pointer to be null before first use, and zeroing also clears the
    // flags.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = kFormats[channels - 1];
    png_alloc_size_t size = 0;
    // With a null buffer this call just reports the size needed. The row stride of 0 means tightly
    // packed rows, which is how bytes was filled.
    png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr);
    std::string file(size, '\0');
    // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
    // function returning a string.
    EXPECT_TRUE(png_image_write_to_memory(&image, &file[0], &size, 0, bytes.data(), 0, nullptr)) << image.message;
    file.resize(size);
    return file;
}

// Alpha is dropped, and JPEG is lossy even at quality 100, so decoded pixels need a tolerance when
// compared.
std::string encodeJpeg(int width, int height, const Pixels& pixels) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // The error handler is set before the compressor is created, since creation can already report
    // errors. The standard handler ends the process on a fatal error.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Given a null buffer, libjpeg allocates one and grows it as needed; the caller must free it.
    jpeg_mem_dest(&compressor, &buffer, &length);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and the quality comes after
    // because the defaults would overwrite it.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 100, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (compressor.next_scanline < compressor.image_height) {
        for (int x = 0; x < width; ++x) {
            const Color& pixel = pixels[compressor.next_scanline * width + x];
            row[x * 3] = pixel.r;
            row[x * 3 + 1] = pixel.g;
            row[x * 3 + 2] = pixel.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    // Finishing flushes the last data and settles buffer and length, so the copy has to follow it.
    jpeg_finish_compress(&compressor);
    std::string bytes(reinterpret_cast<char*>(buffer), length);
    free(buffer);
    jpeg_destroy_compress(&compressor);
    return bytes;
}

// Needs a current GL context. Besides returning the pixels, it leaves the texture with nearest
// filtering.
Pixels drawAndReadBack(const Vorlane::Texture& texture) {
    using Vorlane::GraphicsGL;
    const int width = static_cast<int>(texture.getTextureSize().x);
    const int height = static_cast<int>(texture.getTextureSize().y);
    Vorlane::RenderTexture2D target(width, height, Vorlane::RenderTexture2D::R8G8B8A8);
    target.bind();
    target.setViewport();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    // One unit equals one pixel and the target has the texture's size, so each texel covers
    // exactly one pixel.
    glOrthof(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);

    GraphicsGL::setBlending(false);
    GraphicsGL::setActiveTexture(0);
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(texture.getName());
    // Nearest filtering returns texels unblended, and a minifying filter without mipmaps lets a
    // texture that has none be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL_REPLACE ignores the vertex colour; with blending off, the texel reaches the target
    // unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // Texture row 0 lands on framebuffer row 0, which glReadPixels returns first.
    const GLfloat w = static_cast<GLfloat>(width), h = static_cast<GLfloat>(height);
    const GLfloat positions[] = {0, 0, w, 0, 0, h, w, h};
    const GLfloat coordinates[] = {0, 0, 1, 0, 0, 1, 1, 1};
    GraphicsGL::enableVertexClientState();
    GraphicsGL::enableTextureClientState();
    GraphicsGL::disableColorClientState();
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    Pixels pixels(static_cast<size_t>(width) * height);
    // Must happen before unbind, while the target is still the framebuffer being read. Writing
    // straight into the vector relies on Color being four bytes in the order r, g, b, a.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GraphicsGL::disableVertexClientState();
    GraphicsGL::disableTextureClientState();
    GraphicsGL::setTextureEnabled(false);
    target.unbind();
    return pixels;
}

void TextureFixture::SetUp() {
    VorlaneTest::GLTest::SetUp();
    // Deleting both singletons drops state from an earlier test, such as read counts; the next
    // getInstancePtr starts afresh.
    delete Vorlane::FileManager::getInstancePtr();
    delete Vorlane::PlatformManager::getInstancePtr();
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
    // The texture manager is not recreated, so its cache and its memory warning flag are reset by
    // hand.
    Vorlane::TextureManager::getManager()->clearCache();
    Vorlane::TextureManager::getManager()->setIgnoreMemoryWarnings(false);
}

void TextureFixture::TearDown() {
    // Emptied before the file and platform managers go, so no cached texture carries over into the
    // next test.
    Vorlane::TextureManager::getManager()->clearCache();
    delete Vorlane::FileManager::getInstancePtr();
    delete Vorlane::PlatformManager::getInstancePtr();
}

}  // namespace TextureTest

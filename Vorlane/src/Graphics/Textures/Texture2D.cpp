/*
 * Loads PNG and JPEG files into GL textures and can keep the decoded pixels in memory for editing.
 * loadFromFile, reload and _getData all go through _requestFile, which sends two flags along with
 * the read; _fileLoaded gets them back with the bytes and creates a texture, keeps the pixels, or
 * both. On the way the picture is recoloured, premultiplied, and padded or packed to 16 bits as
 * the settings ask. The setData methods change the kept pixels and upload them again, so they need
 * an earlier _getData to have filled imageBuffer_.
 */
#include "Graphics/Textures/Texture2D.h"

#include "Graphics/Textures/ImageFileCheck.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Math/MathHelpers.h"
#include "Text/StringHelper.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <GLES/gl.h>
#include <SOIL/SOIL.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Vorlane {

// bufferFromImageData and setData copy raw bytes into Color objects, which works only at this
// size.
static_assert(sizeof(Color) == 4, "a kept pixel is the decoder's four bytes");

namespace {

// These flags travel in the request's properties because _fileLoaded serves both kinds of request
// and could not otherwise tell them apart.
const char* const kCreateTextureKey = "init_tex";
const char* const kKeepBufferKey = "keep_buffer";
const char* const kPlaceholderName = "NO_TEX.png";

struct GLPixelFormat {
    GLenum format;
    GLenum type;
};

// Must agree with packSixteenBit: a colorspace that falls to the default here is uploaded as four
// bytes per pixel, while the default there packs to 4444. A new 16-bit colorspace needs a case in
// both.
GLPixelFormat pixelFormatOf(TextureInMemoryColorspace colorspace) {
    switch (colorspace) {
        case TextureColorspaceR5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case TextureColorspaceR5G5B5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case TextureColorspaceR4G4B4A4: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        default: return {GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

// A missing key reads as 0, so a flag that was not sent counts as off.
int propertyAsInt(const PropertyList& list, const char* key) {
    const Property* property = list.getValueForKey(key);
    return property ? property->asInt() : 0;
}

// Truncation toward zero, kept within 0..255 whatever the settings' factors are.
int truncateToChannel(float value) {
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 255.0f ? 255 : static_cast<int>(value);
}

void convertToGreyscale(unsigned char* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        // The weights add up to 1 and alpha is left alone. (200, 100, 50) gives 60 + 59 + 5.5 =
        // 124.5, stored as 124.
        int grey = truncateToChannel(pixels[0] * 0.3f + pixels[1] * 0.59f + pixels[2] * 0.11f);
        pixels[0] = pixels[1] = pixels[2] = static_cast<unsigned char>(grey);
    }
}

// Weights adding up to more than 1 saturate at white rather than wrap round to dark.
void applyColorFilter(unsigned char* pixels, size_t count, const TextureSettings& settings) {
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        int sum = truncateToChannel(pixels[0] * settings.getColorFilterR() + pixels[1] * settings.getColorFilterG() +
                                    pixels[2] * settings.getColorFilterB());
        // The sum has already been clamped to 255 before brightness applies: a raw sum of 300 at
        // brightness 0.5 gives 127, not 150.
        int value = truncateToChannel(sum * settings.getBrightness());
        pixels[0] = pixels[1] = pixels[2] = static_cast<unsigned char>(value);
    }
}

// Premultiplies one RGBA pixel in place. The factor starts from `factorAlpha` (the 4444
// packing clears the low bits first); alpha scaling spares the nearly opaque 254 and 255.
void premultiplyPixel(unsigned char* pixel, unsigned int factorAlpha, float alphaScale) {
    float factor = factorAlpha / 255.0f;
    // The colours are scaled along with alpha so that they stay premultiplied. (200, 100, 50) with
    // alpha 128 and scale 0.5 has the factor 128 / 255 * 0.5, about 0.251, and becomes (50, 25,
    // 12) with alpha 64. A scale of 1 or more changes nothing.
    if (alphaScale < 1.0f && pixel[3] <= 253) {
        factor *= alphaScale;
        pixel[3] = static_cast<unsigned char>(truncateToChannel(pixel[3] * alphaScale));
    }
    for (int channel = 0; channel < 3; ++channel) {
        pixel[channel] = static_cast<unsigned char>(truncateToChannel(pixel[channel] * factor));
    }
}

// Red goes in the top bits and alpha in the lowest, as GL's packed types expect. (255, 128, 0)
// with alpha 200 packs to 0xFC00 as 565, 0xFC01 as 5551 and 0xF80C as 4444.
uint16_t packSixteenBit(const unsigned char* pixel, TextureInMemoryColorspace colorspace) {
    unsigned int r = pixel[0], g = pixel[1], b = pixel[2], a = pixel[3];
    switch (colorspace) {
        case TextureColorspaceR5G6B5: return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        case TextureColorspaceR5G5B5A1:
            // One bit of alpha is left: 128 becomes transparent and 129 opaque.
            return static_cast<uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a > 128 ? 1 : 0));
        default: return static_cast<uint16_t>((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
    }
}

// The pixels of one load on their way to GL: the decoder's buffer, then possibly a padded
// or 16-bit copy that takes its place.
class WorkingPixels {
public:
    // Takes ownership of the decoder's buffer, which must be released with SOIL_free_image_data
    // and not with delete or free.
    WorkingPixels(unsigned char* decoded, int width, int height)
        : mDecoded(decoded, SOIL_free_image_data), mWidth(width), mHeight(height) {}

    // Null once packSixteenBit or pad has run, so in-place changes to the colours have to come
    // earlier.
    unsigned char* decoded() { return mDecoded.get(); }
    size_t decodedCount() const { return static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight); }

    // Packs and pads in one pass. Source rows are mWidth apart and target rows fullWidth apart: in
    // a 3x2 picture going into 4x4, pixel (1, 1) moves from index 4 to index 5, and the cells
    // around the picture stay zero.
    void packSixteenBit(unsigned int fullWidth, unsigned int fullHeight, const TextureSettings& settings) {
        mSixteenBit.assign(static_cast<size_t>(fullWidth) * fullHeight, 0);
        TextureInMemoryColorspace colorspace = settings.getColorspace();
        for (int y = 0; y < mHeight; ++y) {
            for (int x = 0; x < mWidth; ++x) {
                unsigned char* pixel = mDecoded.get() + (static_cast<size_t>(y) * mWidth + x) * 4;
                if (settings.getPremultiplyAlpha()) {
                    // 4444 keeps only the top four bits of alpha, so the colours are multiplied by
                    // the alpha that survives: 200 counts as 192.
                    unsigned int factorAlpha = colorspace == TextureColorspaceR4G4B4A4 ? (pixel[3] & 0xF0u) : pixel[3];
                    premultiplyPixel(pixel, factorAlpha, settings.getAlphaScale());
                }
                // The qualifier is needed because this method hides the free function of the same
                // name.
                mSixteenBit[static_cast<size_t>(y) * fullWidth + x] = Vorlane::packSixteenBit(pixel, colorspace);
            }
        }
        // The packed copy replaces the decoder's buffer, which is freed here to lower the memory
        // in use during the upload.
        mDecoded.reset();
    }

    // The picture in the top-left corner, the rest zero.
    void pad(unsigned int fullWidth, unsigned int fullHeight) {
        mPadded.assign(static_cast<size_t>(fullWidth) * fullHeight * 4, 0);
        size_t rowBytes = static_cast<size_t>(mWidth) * 4;
        // Copied row by row because the padded rows are longer than the picture's.
        for (int y = 0; y < mHeight; ++y) {
            std::memcpy(mPadded.data() + static_cast<size_t>(y) * fullWidth * 4, mDecoded.get() + y * rowBytes,
                        rowBytes);
        }
        mDecoded.reset();
    }

    const void* pixels() const {
        // Whichever copy was made last holds the current pixels; the decoder's buffer is used only
        // when there is no copy.
        if (!mSixteenBit.empty()) {
            return mSixteenBit.data();
        }
        return mPadded.empty() ? static_cast<const void*>(mDecoded.get()) : mPadded.data();
    }

    // Four-byte pixels only. After packSixteenBit this is null, which is why _fileLoaded drops the
    // keep request for 16-bit colorspaces.
    unsigned char* rgba() { return mPadded.empty() ? mDecoded.get() : mPadded.data(); }

private:
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> mDecoded;
    std::vector<unsigned char> mPadded;
    std::vector<uint16_t> mSixteenBit;
    int mWidth;
    int mHeight;
};

void logImageError(const std::string& reason, const std::string& path) {
    Logger::printf("Vorlane", Logger::ERROR, "error loading image!  reason: %s\n  --> filename:%s\n", reason.c_str(),
                   path.c_str());
}

// Null when the bytes are not a whole PNG or JPEG image, with the reason logged.
unsigned char* decodeImage(const char* buffer, uint32_t length, const std::string& path, int& width, int& height) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(buffer);
    // The decoder takes the length as an int, so anything above INT_MAX is refused before the
    // cast. An empty string means that no problem was found.
    std::string problem = length > static_cast<uint32_t>(INT_MAX) ? std::string("Image file too large")
                                                                   : ImageFileCheck::findProblem(bytes, length);
    if (!problem.empty()) {
        logImageError(problem, path);
        return nullptr;
    }
    int channels = 0;
    // SOIL_LOAD_RGBA yields four channels whatever the file holds, and the pixel loops here rely
    // on that four-byte step.
    unsigned char* pixels =
        SOIL_load_image_from_memory(bytes, static_cast<int>(length), &width, &height, &channels, SOIL_LOAD_RGBA);
    if (!pixels || width <= 0 || height <= 0) {
        // The decoder does not always leave a reason.
        const char* reason = SOIL_last_result();
        logImageError(reason ? reason : "the decoder gave no reason", path);
        if (pixels) {
            SOIL_free_image_data(pixels);
        }
        return nullptr;
    }
    return pixels;
}

bool fitsMaximumTextureSize(unsigned int fullWidth, unsigned int fullHeight, int width, int height,
                            const std::string& path) {
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    // It is the rounded-up size that counts: an image 1100 wide needs a texture 2048 wide. If GL
    // reports no usable limit, the image is let through.
    if (maximum <= 0 || (fullWidth <= static_cast<unsigned int>(maximum) &&
                         fullHeight <= static_cast<unsigned int>(maximum))) {
        return true;
    }
    char reason[160];
    std::snprintf(reason, sizeof(reason), "a %dx%d image needs a %ux%u texture, above GL_MAX_TEXTURE_SIZE %d", width,
                  height, fullWidth, fullHeight, maximum);
    logImageError(reason, path);
    return false;
}

}  // namespace

Texture2D::Texture2D(const std::string& fileName) : Texture2D(fileName, TextureSettings()) {}

// Touches neither GL nor the disk; name_ stays NO_TEXTURE until a load has finished.
Texture2D::Texture2D(const std::string& fileName, const TextureSettings& settings)
    : Texture(fileName, TextureTypeTexture2D, settings), platformPolicy_(FileManager::PP_TAGGED) {}

Texture2D::~Texture2D() { _deleteGLTexture(); }

SharedPtr<Texture2D> Texture2D::createTexture2D(const std::string& fileName) {
    return SharedPtr<Texture2D>(new Texture2D(fileName));
}

SharedPtr<Texture2D> Texture2D::createTexture2D(const std::string& fileName, const TextureSettings& settings) {
    return SharedPtr<Texture2D>(new Texture2D(fileName, settings));
}

void Texture2D::loadFromFile(CallbackPtr callback, FileManager::PlatformPolicy policy) {
    // Both members are set before the request, because initFromFileName reads the policy and
    // _fileLoaded reads the callback.
    loadedCallback_ = callback;
    platformPolicy_ = policy;
    initFromFileName();
}

void Texture2D::initFromFileName() { _requestFile(fileName_, true, false, platformPolicy_); }

void Texture2D::_requestFile(const std::string& path, bool createTexture, bool keepBuffer,
                             FileManager::PlatformPolicy policy) {
    PropertyList properties;
    properties.setValueForKey(kCreateTextureKey, Property(createTexture ? 1 : 0));
    properties.setValueForKey(kKeepBufferKey, Property(keepBuffer ? 1 : 0));
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &Texture2D::_fileLoaded), properties,
                                            policy);
}

// Answers at once when pixels are already kept. Otherwise it reads the file again with only the
// keep flag set, so an existing GL texture is not touched.
void Texture2D::_getData(CallbackPtr callback) {
    if (imageBuffer_) {
        Logger::printf("Vorlane", Logger::DEBUG, "Texture2D::_getData() - returning EXISTING data\n");
        if (callback) {
            TextureDataCallbackParameters parameters{this, imageBuffer_};
            callback->invoke(&parameters);
        }
        return;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "Texture2D::_getData() - reading data from disk\n");
    dataCallback_ = callback;
    _requestFile(fileName_, false, true, platformPolicy_);
}

void Texture2D::_applySettings() {
    // Settings may change before the picture has loaded. They wait in settings_ until _fileLoaded
    // has a GL name and calls this again.
    if (name_ == NO_TEXTURE) {
        return;
    }
    _applySamplingParameters();
}

void Texture2D::reload(CallbackPtr callback, FileManager::PlatformPolicy policy) {
    Logger::printf("Vorlane", Logger::DEBUG, "Texture2D::reload( %s )\n", fileName_.c_str());
    // The old texture has to go first, since _fileLoaded asserts that name_ is NO_TEXTURE before
    // it generates a new one.
    _deleteGLTexture();
    loadFromFile(callback, policy);
}

// Receives the result of each read that _requestFile starts, and of the placeholder read below. An
// early return calls neither callback and leaves the texture's fields unchanged.
void Texture2D::_fileLoaded(void* parameters) {
    const FileManager::ReadFileCallbackParameters& result =
        *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    Logger::printf("Vorlane", Logger::DEBUG, "texture file loaded (%s)\n", fileName_.c_str());
    if (!result.buffer) {
        // Ends the chain when the placeholder itself cannot be read; without this check it would
        // be requested again without end.
        if (StringHelper::stringContains(result.path, kPlaceholderName)) {
            return;
        }
        // A warning: what names this picture now draws the placeholder.
        Logger::printf("Vorlane", Logger::WARN, "FAILED TO FIND TEXTURE: %s; the placeholder %s stands in\n",
                       result.path.c_str(), kPlaceholderName);
        // userData goes along unchanged, so the second pass still knows whether to create or keep.
        // fileName_ keeps the original name, and a later reload tries the real picture again.
        FileManager::getInstancePtr()->readFile(StringHelper::getPath(result.path) + kPlaceholderName,
                                                makeMemberCallback(this, &Texture2D::_fileLoaded), result.userData,
                                                FileManager::PP_TAGGED);
        return;
    }
    const bool create = propertyAsInt(result.userData, kCreateTextureKey) == 1;
    bool keep = propertyAsInt(result.userData, kKeepBufferKey) == 1;
    // Kept pixels are four-byte Color values, which a 16-bit copy cannot supply.
    if (keep && settings_.getColorspace() != TextureColorspaceR8G8B8A8) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "ERROR!  cannot keep buffer on image with colorspace that is not R8G8B8A8!\n");
        keep = false;
    }

    int width = 0;
    int height = 0;
    unsigned char* decoded = decodeImage(result.buffer, result.length, result.path, width, height);
    // The file's bytes belong to this callback and are not needed after decoding. Freeing them
    // before the null check covers the failure path too.
    delete[] result.buffer;
    if (!decoded) {
        return;
    }
    // Owns the decoded image from here on, so the return below frees it as well.
    WorkingPixels pixels(decoded, width, height);
    const unsigned int fullWidth = nextPOT(static_cast<uint32_t>(width));
    const unsigned int fullHeight = nextPOT(static_cast<uint32_t>(height));
    // The limit concerns GL textures only, so a request that just keeps pixels is not held to it.
    if (create && !fitsMaximumTextureSize(fullWidth, fullHeight, width, height, result.path)) {
        return;
    }

    // Recolouring works on the decoder's buffer, before premultiplying changes the colours and
    // before packing or padding gives the buffer up.
    if (settings_.getConvertToGreyscale()) {
        convertToGreyscale(pixels.decoded(), pixels.decodedCount());
    }
    if (settings_.getApplyColorFilter()) {
        applyColorFilter(pixels.decoded(), pixels.decodedCount(), settings_);
    }
    const TextureInMemoryColorspace colorspace = settings_.getColorspace();
    if (colorspace == TextureColorspaceR8G8B8A8) {
        // Done here for four-byte pixels only; the 16-bit branch premultiplies while it packs.
        if (settings_.getPremultiplyAlpha()) {
            unsigned char* pixel = pixels.decoded();
            for (size_t i = 0; i < pixels.decodedCount(); ++i, pixel += 4) {
                premultiplyPixel(pixel, pixel[3], settings_.getAlphaScale());
            }
        }
        // A picture whose sides are already powers of two skips the copy and is uploaded straight
        // from the decoder's buffer.
        if (fullWidth != static_cast<unsigned int>(width) || fullHeight != static_cast<unsigned int>(height)) {
            pixels.pad(fullWidth, fullHeight);
        }
    } else {
        pixels.packSixteenBit(fullWidth, fullHeight, settings_);
    }

    if (create) {
        VORLANE_ASSERT(name_ == NO_TEXTURE);
        glGenTextures(1, &name_);
        // Also binds the new texture, which _upload needs because it does not bind one itself.
        _applySettings();
        GLPixelFormat format = pixelFormatOf(colorspace);
        _upload(format.format, format.type, fullWidth, fullHeight, pixels.pixels());
        contentSize_ = Vector2(static_cast<float>(width), static_cast<float>(height));
        width_ = fullWidth;
        height_ = fullHeight;
        // A 300x200 picture in a 512x256 texture gets maxU_ 0.5859 and maxV_ 0.78125, which leaves
        // the padding out when drawing.
        maxU_ = static_cast<float>(width) / static_cast<float>(fullWidth);
        maxV_ = static_cast<float>(height) / static_cast<float>(fullHeight);
        // Called after the size and UVs are set, so the callback sees a finished texture. The
        // local copy holds even if the callback starts another load and replaces loadedCallback_.
        CallbackPtr loaded = loadedCallback_;
        if (loaded) {
            TextureLoadedCallbackParameters loadedParameters{fileName_};
            loaded->invoke(&loadedParameters);
        }
    }
    if (keep) {
        // The picture is kept with its padding, so its rows are fullWidth pixels apart, the same
        // value that a create pass stores in width_.
        imageBuffer_ = bufferFromImageData(pixels.rgba(), static_cast<int>(fullWidth), static_cast<int>(fullHeight));
        CallbackPtr dataCallback = dataCallback_;
        if (dataCallback) {
            TextureDataCallbackParameters dataParameters{this, imageBuffer_};
            dataCallback->invoke(&dataParameters);
        }
    }
}

// Replaces the whole kept picture. Both buffers must exist and have equal sizes, padding included.
// The contents are copied, so the caller's vector stays separate.
void Texture2D::setData(buffer_type_ptr data) {
    VORLANE_ASSERT(data->size() == imageBuffer_->size());
    *imageBuffer_ = *data;
    // Without a GL texture only the kept pixels change.
    if (name_ != NO_TEXTURE) {
        GraphicsGL::bindTexture(name_);
        _upload(GL_RGBA, GL_UNSIGNED_BYTE, width_, height_, imageBuffer_->data());
    }
}

void Texture2D::setData(buffer_type_ptr data, int sourceX, int sourceY, int d_x, int destinationY, int width,
                        int height, int sourceRowLength) {
    if (!imageBuffer_ || !data) {
        Logger::printf("Vorlane", Logger::ERROR, "Texture2D::setData(%s) - no kept pixels or no data to copy\n",
                       fileName_.c_str());
        return;
    }
    // The source rectangle comes with the data, so it is checked like data.
    const int64_t lastRow = static_cast<int64_t>(sourceY) + height - 1;
    // The last row needs to reach only as far as the rectangle does. A 2x2 rectangle at (1, 1)
    // with row length 4 has last row 2 and needs 2 * 4 + 1 + 2 = 11 pixels, not 12. The 64-bit
    // arithmetic keeps large arguments from overflowing.
    const bool sourceFits = sourceX >= 0 && sourceY >= 0 && width >= 0 && height >= 0 &&
                            static_cast<int64_t>(sourceX) + width <= sourceRowLength &&
                            (height == 0 || lastRow * sourceRowLength + sourceX + width <=
                                                static_cast<int64_t>(data->size()));
    if (!sourceFits) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "Texture2D::setData(%s) - source rectangle (%d, %d, %d, %d) with row length %d lies outside "
                       "the %zu pixels given\n",
                       fileName_.c_str(), sourceX, sourceY, width, height, sourceRowLength, data->size());
        return;
    }
    VORLANE_ASSERT(d_x >= 0 && destinationY >= 0);
    // Beyond width_ a row would run on into the start of the next one.
    VORLANE_ASSERT(static_cast<int64_t>(d_x) + width <= static_cast<int64_t>(width_));
    VORLANE_ASSERT(static_cast<int64_t>(destinationY + static_cast<int64_t>(height)) * width_ <=
                   static_cast<int64_t>(imageBuffer_->size()));
    for (int row = 0; row < height; ++row) {
        // The two sides have different strides: sourceRowLength pixels in the given data, width_
        // in the kept picture.
        const Color* from = data->data() + static_cast<size_t>(sourceRowLength) * (sourceY + row) + sourceX;
        Color* to = imageBuffer_->data() + static_cast<size_t>(d_x) + static_cast<size_t>(destinationY + row) * width_;
        std::memcpy(to, from, static_cast<size_t>(width) * sizeof(Color));
    }
    // The full picture is uploaded however small the rectangle was, so many small copies cost one
    // complete upload each.
    if (name_ != NO_TEXTURE) {
        GraphicsGL::bindTexture(name_);
        _upload(GL_RGBA, GL_UNSIGNED_BYTE, width_, height_, imageBuffer_->data());
    }
}

// Fills level 0 of whichever texture is bound, so callers must bind theirs first.
void Texture2D::_upload(unsigned int format, unsigned int type, unsigned int width, unsigned int height,
                        const void* pixels) {
    // 16-bit rows of a one-pixel-wide texture are 2 bytes long, not 4.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, type == GL_UNSIGNED_BYTE ? 4 : 2);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, format, type, pixels);
    // The alignment is global GL state, so the earlier value is restored for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Makes a copy because the source is freed along with WorkingPixels. The source must hold width *
// height four-byte pixels without gaps between rows.
Texture::buffer_type_ptr Texture2D::bufferFromImageData(unsigned char* pixels, int width, int height) {
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    buffer_type_ptr buffer(new std::vector<Color>(count));
    std::memcpy(buffer->data(), pixels, count * sizeof(Color));
    return buffer;
}

// The negated string literal is always false, so the assertion fails on each call and shows its
// text.
void Texture2D::loadPVR(void*) { VORLANE_ASSERT(!"Texture2D::loadPVR - compressed images are not supported"); }

}  // namespace Vorlane

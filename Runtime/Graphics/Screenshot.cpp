/*
 * Turns a stored screenshot request into a PNG file in two stages. The frame is read back from the
 * device on the calling thread, either once or as n x n tiles woven into a larger picture, and a
 * writer thread then converts and saves it. The request and the single writer thread are
 * file-level state, so one request can be pending and one file can be in writing at a time.
 * Super-size capture also changes texture bias and anisotropy limits for its duration and puts
 * them back before returning.
 */
#include "Runtime/Graphics/Screenshot.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/RenderWindow.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kMaxSuperSize = 16;
// A larger picture would ask for memory whose lack is fatal: 16 x 1280 x 720 needs 1.65 GB.
const int64_t kMaxPictureBytes = 256ll * 1024 * 1024;

std::unique_ptr<std::string> gPendingPath;
int gSuperSize = 0;
Thread gWriter;
void (*gRenderTile)(int row, int column, int superSize) = nullptr;

struct WriterJob {
    std::string path;
    std::unique_ptr<Image> picture;
};

// Takes ownership of the job, so path and picture are freed when the thread function returns. The
// RGBA picture is dropped as soon as its RGB copy exists, which keeps both from staying in memory
// during PNG encoding.
void* ScreenshotWriterThread(void* userData) {
    std::unique_ptr<WriterJob> job(static_cast<WriterJob*>(userData));
    Image rgb(job->picture->GetWidth(), job->picture->GetHeight(), kTexFormatRGB24);
    rgb.BlitImage(*job->picture, kImageBlitCopy);
    job->picture.reset();
    if (!WriteImagePNGFile(rgb, job->path)) {
        ErrorString("Failed to store screen shot");
    }
    return nullptr;
}

// The picture in RGBA 32 bit, or null (reported) when it would be too large.
std::unique_ptr<Image> AllocatePicture(int width, int height) {
    // Widened to 64 bits before multiplying, so the size check itself can't overflow. With a 1280
    // x 720 window, super size 8 needs 235,929,600 bytes and passes the limit of 268,435,456;
    // super size 9 needs 298,598,400 and gets null.
    int64_t bytes = static_cast<int64_t>(width) * height * 4;
    if (width <= 0 || height <= 0 || bytes > kMaxPictureBytes) {
        return nullptr;
    }
    std::unique_ptr<Image> picture(new Image(width, height, kTexFormatRGBA32));
    if (picture->GetImageData() == nullptr) {
        return nullptr;
    }
    return picture;
}

std::unique_ptr<Image> CapturePlain(int x, int y, int width, int height) {
    std::unique_ptr<Image> picture = AllocatePicture(width, height);
    if (picture == nullptr ||
        !CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, width, height, picture->GetImageData())) {
        return nullptr;
    }
    return picture;
}

struct TextureBias {
    InstanceID texture;
    float bias;
};

// Sharper mip levels for the larger picture, and every texture sampled at full anisotropy.
std::vector<TextureBias> SharpenTextures(int superSize) {
    std::vector<Object*> textures;
    Object::FindObjectsOfType(Texture::GetClassIDStatic(), &textures, false);
    std::vector<TextureBias> saved;
    // One level sharper than the scale alone calls for: super size 4 gives -1 - 2 = -3.
    float shift = -1.0f - std::log2(static_cast<float>(superSize));
    for (Object* object : textures) {
        Texture* texture = static_cast<Texture*>(object);
        saved.push_back(TextureBias{texture->GetInstanceID(), texture->GetMipMapBias()});
        if (texture->HasMipMap()) {
            texture->GetSettings().m_MipBias += shift;
        }
        texture->ApplySettings();
    }
    return saved;
}

// Looks each texture up again by ID, because rendering the tiles may have destroyed some since
// they were saved. Writing back the saved bias, not subtracting the shift, leaves no rounding
// error.
void RestoreTextures(const std::vector<TextureBias>& saved) {
    for (const TextureBias& entry : saved) {
        Object* object = Object::LookupObjectById(entry.texture);
        if (object != nullptr && object->IsDerivedFrom(Texture::GetClassIDStatic())) {
            Texture* texture = static_cast<Texture*>(object);
            texture->GetSettings().m_MipBias = entry.bias;
            texture->ApplySettings();
        }
    }
}

std::unique_ptr<Image> CaptureSuperSize(int x, int y, int width, int height, int n) {
    // Both pictures are allocated before any global state changes, so a refusal here has nothing
    // to restore.
    std::unique_ptr<Image> picture = AllocatePicture(width * n, height * n);
    std::unique_ptr<Image> tile = AllocatePicture(width, height);
    if (picture == nullptr || tile == nullptr) {
        return nullptr;
    }
    std::vector<TextureBias> saved = SharpenTextures(n);
    int minimumAniso = 0;
    int maximumAniso = 0;
    GetUserAnisoLimits(minimumAniso, maximumAniso);
    SetUserAnisoLimits(16, 16);
    GfxDevice* device = CurrentGraphicsDevice();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (gRenderTile != nullptr) {
                gRenderTile(i, j, n);
            }
            device->ReadBackBufferPixels(x, y, width, height, tile->GetImageData());
            for (int r = 0; r < height; ++r) {
                const uint32_t* from = reinterpret_cast<const uint32_t*>(tile->GetRowPtr(r));
                // Tile (i, j) fills every n-th row from i and every n-th column from j, one 32-bit
                // pixel at a time. For n = 2 and tile (1, 0), tile pixel row 3, column 5 lands at
                // row 7, column 10.
                uint32_t* to = reinterpret_cast<uint32_t*>(picture->GetRowPtr(r * n + i)) + j;
                for (int c = 0; c < width; ++c) {
                    to[c * n] = from[c];
                }
            }
        }
    }
    SetUserAnisoLimits(minimumAniso, maximumAniso);
    RestoreTextures(saved);
    return picture;
}

}  // namespace

void RequestScreenshot(const std::string& fileName, int superSize) {
    // A second request before the capture replaces the first, path and super size alike.
    gPendingPath.reset(new std::string(MakeAbsolutePath(fileName)));
    gSuperSize = std::min(std::max(superSize, 0), kMaxSuperSize);
}

bool IsScreenshotRequested() { return gPendingPath != nullptr; }

int GetRequestedScreenshotSuperSize() { return gSuperSize; }

void SetScreenshotTileRenderer(void (*render)(int row, int column, int superSize)) { gRenderTile = render; }

void UpdateCaptureScreenshot() {
    if (gPendingPath == nullptr) {
        return;
    }
    // Taking the path first uses up the request even if the capture fails, so it isn't tried again
    // on the next frame. An empty window rectangle ends this way, since AllocatePicture rejects a
    // zero width or height.
    std::unique_ptr<std::string> path = std::move(gPendingPath);
    Rectf window = GetRenderWindowRect();
    int x = static_cast<int>(window.x);
    int y = static_cast<int>(window.y);
    int width = static_cast<int>(window.width);
    int height = static_cast<int>(window.height);
    std::unique_ptr<Image> picture = gSuperSize < 2 ? CapturePlain(x, y, width, height)
                                                    : CaptureSuperSize(x, y, width, height, gSuperSize);
    if (picture == nullptr) {
        ErrorString("Failed to capture screen shot");
        return;
    }
    WriterJob* job = new WriterJob{*path, std::move(picture)};
    // The previous file must be finished before the thread object is used again, so screenshots in
    // quick succession make this call block. The new job then belongs to the writer thread.
    gWriter.WaitForExit();
    gWriter.Run(ScreenshotWriterThread, job);
}

void WaitForScreenshotWriter() { gWriter.WaitForExit(); }

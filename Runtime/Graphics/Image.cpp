/*
 * Describes pixel memory with views, which borrow it, and images, which own it, and passes both to
 * ImagingKit as surfaces for copying, scaling and flipping. An invalid size or format leaves a
 * view without data, and the drawing methods treat that as nothing to do. Around these stand
 * helpers for raw buffers: one builds a mip chain through temporary views, and two move compressed
 * blocks without decoding them.
 */
#include "Runtime/Graphics/Image.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/ImagingKit.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace {

using ImagingKit::PixelFormat;

// The masks are in the order red, green, blue, alpha and apply to the pixel read as a
// little-endian number. ARGB32 stores alpha in its first byte, so its alpha mask is 0xFF and its
// red mask 0xFF00.
PixelFormat KitFormat(int format) {
    switch (format) {
        case kTexFormatAlpha8:
            return PixelFormat{ImagingKit::kPixelIntensityAlpha, 8, {0, 0, 0, 0xFF}};
        case kTexFormatARGB4444:
            return PixelFormat{ImagingKit::kPixelUnsigned, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}};
        case kTexFormatRGB24:
            return PixelFormat{ImagingKit::kPixelUnsigned, 24, {0xFF, 0xFF00, 0xFF0000, 0}};
        // Its bytes are blue, green, red: described as RGB it would swap red and blue.
        case kTexFormatBGR24:
            return PixelFormat{ImagingKit::kPixelUnsigned, 24, {0xFF0000, 0xFF00, 0xFF, 0}};
        case kTexFormatRGBA32:
            return PixelFormat{ImagingKit::kPixelUnsigned, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}};
        case kTexFormatARGB32:
            return PixelFormat{ImagingKit::kPixelUnsigned, 32, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}};
        case kTexFormatARGBFloat:
            return PixelFormat{ImagingKit::kPixelFloat, 128, {2, 4, 8, 1}};
        case kTexFormatRGB565:
            return PixelFormat{ImagingKit::kPixelUnsigned, 16, {0xF800, 0x07E0, 0x001F, 0}};
        case kTexFormatBGRA32:
            return PixelFormat{ImagingKit::kPixelUnsigned, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
        default:
            return PixelFormat{ImagingKit::kPixelNone, 0, {0, 0, 0, 0}};
    }
}

// The surface points at the view's own pixels, so whatever the kit draws on it lands in the view.
ImagingKit::Surface KitSurface(const ImageView& image) {
    return ImagingKit::Surface{image.GetWidth(), image.GetHeight(), image.GetRowBytes(), KitFormat(image.GetFormat()),
                               image.GetImageData()};
}

bool IsValidImageSize(int width, int height, int format) {
    return width > 0 && height > 0 && IsReadableUncompressedFormat(format);
}

// A measure for comparing the old and new needs in SetImage; Allocate works out its own buffer
// size.
size_t TotalBytes(int width, int height, int format) {
    return static_cast<size_t>(RowBytesForFormat(width, format)) * static_cast<size_t>(std::max(height, 0)) +
           BytesPerPixelForFormat(format);
}

}  // namespace

bool IsReadableUncompressedFormat(int format) {
    // The range test depends on the numeric order of the format constants; BGRA32 lies outside
    // that run and is named separately.
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatBGRA32;
}

ImageView::ImageView(int width, int height, int rowBytes, int format, void* data)
    : mFormat(format), mWidth(width), mHeight(height), mRowBytes(rowBytes), mData(static_cast<uint8_t*>(data)) {
    // Width, height and format keep the values given even when the data is dropped, so callers
    // have to test the data pointer, not the size.
    if (!IsValidImageSize(width, height, format)) {
        mData = nullptr;
    }
}

ImageView ImageView::SubRect(const ImageView& source, int x, int y, int width, int height) {
    if (!source.GetImageData()) {
        return ImageView();
    }
    // The origin is clamped first and the size then cut to what remains. In a 64-wide source, x =
    // 60 with width 10 gives 4 columns, while x = -5 with width 10 gives columns 0 to 9. If
    // nothing remains, the constructor leaves the result without data.
    x = std::max(0, std::min(x, source.mWidth));
    y = std::max(0, std::min(y, source.mHeight));
    width = std::max(0, std::min(width, source.mWidth - x));
    height = std::max(0, std::min(height, source.mHeight - y));
    uint8_t* data = source.GetRowPtr(y) + static_cast<size_t>(x) * BytesPerPixelForFormat(source.mFormat);
    // The source's row stride is kept, so that stepping down a row in the part also steps down a
    // row in the whole.
    return ImageView(width, height, source.mRowBytes, source.mFormat, data);
}

void ImageView::BlitImage(const ImageView& source, ImageBlitMode mode) const {
    if (!mData || !source.mData) {
        return;
    }
    if (mode == kImageBlitCopy) {
        ImagingKit::Copy(KitSurface(*this), KitSurface(source));
        return;
    }
    ImagingKit::ScaleFilter filter =
        mode == kImageBlitNearestScale ? ImagingKit::kFilterNearest : ImagingKit::kFilterBilinear;
    ImagingKit::Scale(KitSurface(*this), KitSurface(source), filter);
}

void ImageView::BlitImageAt(int x, int y, const ImageView& source) const {
    if (!mData || !source.mData) {
        return;
    }
    ImagingKit::CopyAt(KitSurface(*this), x, y, KitSurface(source));
}

void ImageView::FlipImageY() const {
    if (mData) {
        ImagingKit::FlipVertically(KitSurface(*this));
    }
}

// Fills the area right of and below the content with copies of its last column and row. Content
// that is empty or larger than the view is left alone.
void ImageView::PadByRepeatingColumn(int contentWidth, int contentHeight) const {
    if (!mData || contentWidth <= 0 || contentHeight <= 0 || contentWidth > mWidth || contentHeight > mHeight) {
        return;
    }
    int pixelBytes = BytesPerPixelForFormat(mFormat);
    for (int y = 0; y < contentHeight; ++y) {
        uint8_t* row = GetRowPtr(y);
        const uint8_t* last = row + (contentWidth - 1) * pixelBytes;
        for (int x = contentWidth; x < mWidth; ++x) {
            std::memcpy(row + x * pixelBytes, last, pixelBytes);
        }
    }
    size_t rowBytes = static_cast<size_t>(mWidth) * pixelBytes;
    // Columns must be padded before this step, since whole rows are copied. With 3 x 3 content in
    // a 4 x 4 view, row 3 takes row 2 including its padded pixel, which fills the corner too.
    for (int y = contentHeight; y < mHeight; ++y) {
        std::memcpy(GetRowPtr(y), GetRowPtr(contentHeight - 1), rowBytes);
    }
}

void ImageView::SetPixel(int x, int y, ImageWrapMode wrapMode, const ColorRGBAFloat& color) const {
    if (!mData) {
        return;
    }
    // Wrapping is applied just to coordinates outside the image; those inside are used as they
    // are.
    if (x < 0 || x >= mWidth || y < 0 || y >= mHeight) {
        x = WrapImageCoordinate(x, mWidth, wrapMode);
        y = WrapImageCoordinate(y, mHeight, wrapMode);
    }
    if (!IsWritablePixelFormat(mFormat)) {
        ReportUnwritablePixelFormat();
        return;
    }
    WritePixelColor(mFormat, color, GetRowPtr(y) + static_cast<size_t>(x) * BytesPerPixelForFormat(mFormat));
}

Image::Image(int width, int height, int format) {
    mFormat = format;
    mWidth = width;
    mHeight = height;
    mRowBytes = RowBytesForFormat(width, format);
    Allocate(width, height, format);
}

Image::~Image() { Free(); }

// An invalid size returns without touching mData, so callers must have freed or never set it. The
// buffer is aligned to 16 bytes and has 16 spare bytes after the last row.
void Image::Allocate(int width, int height, int format) {
    if (!IsValidImageSize(width, height, format)) {
        return;
    }
    size_t bytes = static_cast<size_t>(RowBytesForFormat(width, format)) * height + 16;
    mData = static_cast<uint8_t*>(AllocateMemory(bytes, 16, kMemTexture, 0, __FILE__, __LINE__));
}

void Image::Free() {
    if (mData) {
        FreeMemory(mData, kMemTexture);
        mData = nullptr;
    }
}

// Gives the image a new shape without converting its pixels; when the buffer is replaced the old
// contents are lost. Unless shrinkAllowed is set, a smaller image stays in the larger buffer.
void Image::SetImage(int width, int height, int format, bool shrinkAllowed) {
    // Must be measured before the fields below are overwritten.
    size_t oldTotal = TotalBytes(mWidth, mHeight, mFormat);
    size_t newTotal = TotalBytes(width, height, format);
    mFormat = format;
    mWidth = width;
    mHeight = height;
    mRowBytes = RowBytesForFormat(width, format);
    // A buffer never made (or an invalid new size) is not kept as if it held the new image.
    bool reallocate = shrinkAllowed ? newTotal != oldTotal : newTotal > oldTotal;
    if (reallocate || !mData || !IsValidImageSize(width, height, format)) {
        Free();
        Allocate(width, height, format);
    }
}

void Image::ReformatImage(int width, int height, int format, ImageBlitMode mode) {
    if (width == mWidth && height == mHeight && format == mFormat) {
        return;
    }
    // The old pixels have to live until the blit has read them, so the new image is built beside
    // them and needs memory for both at once.
    Image reformatted(width, height, format);
    reformatted.BlitImage(*this, mode);
    Free();
    mFormat = reformatted.mFormat;
    mWidth = reformatted.mWidth;
    mHeight = reformatted.mHeight;
    mRowBytes = reformatted.mRowBytes;
    mData = reformatted.mData;
    // The buffer now belongs to this image; without this line the temporary's destructor would
    // free it.
    reformatted.mData = nullptr;
}

// Fills in the smaller levels behind the first, each reduced from the one before. The buffer must
// already have room for the whole chain, as nothing is allocated here.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int format) {
    if (!data || IsCompressedTextureFormat(format)) {
        return;
    }
    int pixelBytes = BytesPerPixelForFormat(format);
    int steps = CalculateMipMapCount3D(width, height, depth) - 1;
    for (int level = 0; level < steps; ++level) {
        // Levels are packed without gaps. For an 8 x 4 RGBA32 image of depth 1 they start at bytes
        // 0, 128, 160 and 168, with sizes 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
        uint8_t* next = data + static_cast<size_t>(depth) * pixelBytes * width * height;
        int nextWidth = std::max(1, width / 2);
        int nextHeight = std::max(1, height / 2);
        ImageView source(width, height, width * pixelBytes, format, data);
        ImageView reduced(nextWidth, nextHeight, nextWidth * pixelBytes, format, next);
        reduced.BlitImage(source, kImageBlitBilinearScale);
        data = next;
        width = nextWidth;
        height = nextHeight;
    }
}

namespace {

// Bytes of one block and the blocks across and down of a compressed image.
void CompressedBlockLayout(int format, int width, int height, int& blockBytes, int& across, int& down) {
    if (format >= kTexFormatWiiI4 && format <= kTexFormatWiiCMPR) {
        int tileWidth = 1;
        int tileHeight = 1;
        // Rounding a 1 x 1 size up to a whole block yields the tile's own size, which then divides
        // the rounded image size.
        AlignTextureSizeToBlock(format, tileWidth, tileHeight);
        AlignTextureSizeToBlock(format, width, height);
        blockBytes = 32;
        across = width / tileWidth;
        down = height / tileHeight;
        return;
    }
    bool eightByteBlocks = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 || format == kTexFormatATC_RGB4;
    blockBytes = eightByteBlocks ? 8 : 16;
    // Rounds up to whole 4 x 4 blocks, so a width of 10 takes 3.
    across = (width + 3) / 4;
    down = (height + 3) / 4;
}

}  // namespace

// Copies blocks unchanged into the top left of the destination, so both images must have the same
// format. With clearRest false, the blocks not covered keep their old bytes.
void BlitCompressedImage(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                         int destinationWidth, int destinationHeight, bool clearRest) {
    int blockBytes, sourceAcross, sourceDown, destinationAcross, destinationDown;
    CompressedBlockLayout(format, sourceWidth, sourceHeight, blockBytes, sourceAcross, sourceDown);
    CompressedBlockLayout(format, destinationWidth, destinationHeight, blockBytes, destinationAcross,
                          destinationDown);
    // For a DXT1 source of 8 x 8 in a 16 x 16 destination the rows are 16 and 32 bytes: two rows
    // get 16 bytes copied and 16 cleared, and the last two rows are cleared whole.
    size_t sourceRow = static_cast<size_t>(sourceAcross) * blockBytes;
    size_t destinationRow = static_cast<size_t>(destinationAcross) * blockBytes;
    // A destination smaller than the source takes what fits.
    size_t copied = std::min(sourceRow, destinationRow);
    int rows = std::min(sourceDown, destinationDown);
    for (int row = 0; row < rows; ++row) {
        uint8_t* to = destination + row * destinationRow;
        std::memcpy(to, source + row * sourceRow, copied);
        if (clearRest) {
            std::memset(to + copied, 0, destinationRow - copied);
        }
    }
    if (clearRest && destinationDown > rows) {
        std::memset(destination + rows * destinationRow, 0, (destinationDown - rows) * destinationRow);
    }
}

// A DXT5 block is 8 bytes of alpha followed by 8 bytes of colour laid out as in DXT1, so the
// colour half is copied as it stands. The destination must be at least as wide as the source and
// must not overlap it.
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination,
                            int destinationWidth) {
    int across = (width + 3) / 4;
    int down = (height + 3) / 4;
    size_t destinationRow = static_cast<size_t>((destinationWidth + 3) / 4) * 16;
    for (int by = 0; by < down; ++by) {
        uint8_t* block = destination + by * destinationRow;
        for (int bx = 0; bx < across; ++bx) {
            // With all bits set, both alpha endpoints are 255 and each pixel's index is 7, which
            // stands for 255 when the endpoints are equal, so the block is opaque.
            std::memset(block, 0xFF, 8);
            std::memcpy(block + 8, source, 8);
            block += 16;
            source += 8;
        }
    }
}

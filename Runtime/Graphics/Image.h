#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"

enum ImageBlitMode { kImageBlitCopy = 0, kImageBlitNearestScale = 1, kImageBlitBilinearScale = 2 };

// Wrap modes of single-pixel access.
enum ImageWrapMode { kImageWrapRepeat = 0, kImageWrapClamp = 1 };

// Formats 1-8 and 37.
bool IsReadableUncompressedFormat(int format);

// Pixels that the view does not own; rows 0 .. height - 1, row bytes apart. Data is null
// for an empty view, and for one constructed with an invalid size, format or pointer.
class ImageView {
public:
    ImageView() : mFormat(0), mWidth(0), mHeight(0), mRowBytes(0), mData(nullptr) {}
    ImageView(int width, int height, int rowBytes, int format, void* data);

    int GetFormat() const { return mFormat; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetRowBytes() const { return mRowBytes; }
    uint8_t* GetImageData() const { return mData; }
    uint8_t* GetRowPtr(int y) const { return mData + static_cast<size_t>(y) * mRowBytes; }

    static ImageView SubRect(const ImageView& source, int x, int y, int width, int height);

    void BlitImage(const ImageView& source, ImageBlitMode mode = kImageBlitCopy) const;
    void BlitImageAt(int x, int y, const ImageView& source) const;
    void FlipImageY() const;
    // Real content in the lower-left corner; the rest repeats its last column and row.
    void PadByRepeatingColumn(int contentWidth, int contentHeight) const;
    void SetPixel(int x, int y, ImageWrapMode wrapMode, const ColorRGBAFloat& color) const;

protected:
    int mFormat;
    int mWidth;
    int mHeight;
    int mRowBytes;
    uint8_t* mData;
};

// A view that owns its buffer: aligned to 16, 16 spare bytes past the last row.
class Image : public ImageView {
public:
    Image() {}
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Pixel contents are not kept.
    void SetImage(int width, int height, int format, bool shrinkAllowed);
    void ReformatImage(int width, int height, int format, ImageBlitMode mode = kImageBlitCopy);

private:
    void Allocate(int width, int height, int format);
    void Free();
};

// Builds the chain below the top level in place; uncompressed formats only.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int format);
// Whole compressed blocks (or console tiles) into a larger destination.
void BlitCompressedImage(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                         int destinationWidth, int destinationHeight, bool clearRest);
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination,
                            int destinationWidth);

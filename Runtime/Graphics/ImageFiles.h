#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ImageView;
class Texture2D;

// Encoded image files to and from pixels: JPEG and PNG byte buffers decode into level 0 of a
// texture (bottom row first, as textures store rows); images encode to PNG, top row first.

// JPEG first, then PNG; data neither accepts becomes the 8 x 8 error picture. True even then.
bool DecodeImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool compressRequested,
                            bool makeNoLongerReadable);
// RGB 24 bit; grey images as equal channels.
bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size);
// ARGB 32 bit whatever the file's colour type and depth.
bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size);
// Appends the PNG file: RGB for RGB 24 bit and RGB 16 bit images, RGBA for the rest.
bool EncodeImageToPNG(const ImageView& image, std::vector<uint8_t>& bytes);
bool WriteImagePNGFile(const ImageView& image, const std::string& path);

// The stand-in picture of data that is no image: 8 x 8 RGB 24 bit, a red question mark.
const uint8_t* GetErrorPictureRGB24();

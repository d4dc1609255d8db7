#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// Feeds a byte buffer to a decompressor. Data that ends early is a warning, not an error:
// the source then supplies an end-of-image marker, so the picture finishes with what came.
// The caller keeps the data alive until decompression ends.
void SetJPEGMemorySource(j_decompress_ptr decompressor, const unsigned char* data, size_t size);

/*
 * Measures texture decoding on 256 x 256 images of pseudo-random blocks: whole images in four
 * compressed formats, then one DXT5 image read as a rectangle and again pixel by pixel. Source
 * data and output buffers are prepared before the timed loops, so only decoding is measured. Each
 * benchmark counts pixels as items, which makes their throughput figures comparable.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/PVRTCDecompression.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <vector>

namespace {

const int kSide = 256;

std::vector<uint8_t> PseudoRandomBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    // The fixed seed gives each run the same blocks, so timings of different runs decode identical
    // data.
    unsigned seed = 99;
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after short
        // periods.
        byte = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// Whole 256 x 256 images per format: DXT against PVRTC, whose pixels blend four blocks.
void BM_DecompressImage(benchmark::State& state) {
    int format = static_cast<int>(state.range(0));
    std::vector<uint8_t> source = PseudoRandomBytes(CalculateImageSize(kSide, kSide, format));
    std::vector<uint32_t> pixels(kSide * kSide);
    for (auto _ : state) {
        DecompressCompressedTextureImage(format, kSide, kSide, source.data(), kSide, kSide, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    // One iteration counts as 65536 items, one for each pixel.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecompressImage)
    ->Arg(kTexFormatDXT1)
    ->Arg(kTexFormatDXT5)
    ->Arg(kTexFormatPVRTC_RGBA2)
    ->Arg(kTexFormatPVRTC_RGBA4)
    ->Unit(benchmark::kMicrosecond);

// A DXT5 rectangle read in 4-row strips against the same pixels read one block decode each.
void BM_ReadDXTRectangle(benchmark::State& state) {
    std::vector<uint8_t> source = PseudoRandomBytes(CalculateImageSize(kSide, kSide, kTexFormatDXT5));
    std::vector<ColorRGBAFloat> colors(kSide * kSide);
    for (auto _ : state) {
        GetPixelsFromData(source.data(), kSide, kSide, kTexFormatDXT5, 0, 0, kSide, kSide, colors.data());
        benchmark::DoNotOptimize(colors.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReadDXTRectangle)->Unit(benchmark::kMicrosecond);

void BM_ReadDXTPixelByPixel(benchmark::State& state) {
    std::vector<uint8_t> source = PseudoRandomBytes(CalculateImageSize(kSide, kSide, kTexFormatDXT5));
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Coordinates stay within 0 to 255, so no read falls outside the image and needs
                // the wrap mode.
                benchmark::DoNotOptimize(
                    GetPixelFromData(source.data(), kSide, kSide, kTexFormatDXT5, kImageWrapClamp, x, y));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReadDXTPixelByPixel)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once

#include <cstdint>

// Bytes of source a PVRTC image needs: its block grid is at least 2 x 2 blocks of 8 bytes.
int PVRTCSourceBytes(int width, int height, bool twoBitsPerPixel);
// Decodes width x height pixels (bytes r, g, b, a), rows written densely.
void DecompressPVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, uint32_t* destination);

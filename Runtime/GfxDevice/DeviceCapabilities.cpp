/*
 * Starts the process-wide record, built on the first GetDeviceCaps call, with texture formats 0 to
 * 12 and render-texture formats 7 and 9 supported.
 */
#include "Runtime/GfxDevice/DeviceCapabilities.h"

DeviceCapabilities::DeviceCapabilities() {
    for (int format = 0; format < kTextureFormatCount; ++format) {
        supportedTextureFormats[format] = format <= 12;
    }
    for (int format = 0; format < kRenderTextureFormatCount; ++format) {
        supportedRenderTextureFormats[format] = format == 7 || format == 9;
    }
}

DeviceCapabilities& GetDeviceCaps() {
    static DeviceCapabilities caps;
    return caps;
}

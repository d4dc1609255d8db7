// Image files as scripts and downloads hand them over: the bytes go to the JPEG and PNG
// decoders (the error picture when neither takes them), and the texture is encoded back to PNG.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Silence(const std::string&, const std::string&, int) {}

void StartOnce() {
    static NullGfxDevice device;
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::InitializeAllClasses();
    SetGfxDevice(&device);
    SetLogMessageCallback(Silence, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    Texture2D* texture = CreateTexture2D();
    DecodeImageIntoTexture(*texture, data, size, false, false);
    std::vector<uint8_t> png;
    texture->EncodeToPNG(png);
    DeleteObjectNow(texture);
    return 0;
}

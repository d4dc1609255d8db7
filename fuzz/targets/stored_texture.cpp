// A texture's stored form as a file hands it over: the first byte picks the class (2D, cube
// map, volume) and the byte order; the rest is the stored fields and pixels. The texture is
// woken (uploaded through a device that keeps nothing), its pixels extracted, then deleted.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Threads/Thread.h"

#include <cstddef>
#include <cstdint>

namespace {

const int kClasses[] = {28, 89, 117, 28};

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
    GetDeviceCaps().hasRenderToCubemap = true;
    SetGfxDevice(&device);
}

template <class Reader>
void Read(Object& object, const dynamic_array<uint8_t>& bytes, int options) {
    MemoryCacheReader source(bytes);
    Reader reader(options);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    StartOnce();
    bool swap = (data[0] & 1) != 0;
    int classID = kClasses[(data[0] >> 1) & 3];
    Object* object = Object::CreateByClassID(classID, 2, kMemBaseObject, kCreateObjectDefault);
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    if (swap) {
        Read<StreamReadSwapTransfer>(*object, bytes, kSwapEndianness);
    } else {
        Read<StreamReadTransfer>(*object, bytes, 0);
    }
    Texture2D* texture = static_cast<Texture2D*>(object);
    texture->CheckConsistency();
    texture->WakeAfterLoad(0);
    Image image(8, 8, kTexFormatRGBA32);
    texture->ExtractImage(&image, 0);
    DeleteObjectNow(object);
    return 0;
}

// Fonts, text meshes, GUI texts and GUI textures as a file hands them over: each record names
// a class and holds the object's stored fields; the objects get ids 2, 4, 6 ... in record
// order, so stored references can point at each other (a text at its font). They are woken
// as the loader does, then laid out and measured as drawing would, then destroyed.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshLayout.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

const int kClasses[] = {128, 102, 132, 131, 1, 4};
const size_t kMaximumObjects = 8;

void IgnoreMessage(const std::string&, const std::string&, int) {}

void StartOnce() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    // Stored fonts without the built-in one: nothing to fetch.
    Font::SetBuiltinFont(nullptr);
    SetLogMessageCallback(IgnoreMessage);
}

Object* ReadObject(int classID, InstanceID id, const uint8_t* data, size_t size) {
    Object* object = Object::CreateByClassID(classID, id, kMemBaseObject, kCreateObjectDefault);
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object->VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
    return object;
}

// Every lookup of a code range, and a layout of a text through each anchor and alignment.
void Exercise(Font& font) {
    for (unsigned int code = 0; code < 300; code += 7) {
        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo(code, static_cast<int>(code % 3), 0, vert, uv, flipped);
        (void)font.GetCharacterWidth(code, 0, static_cast<int>(code % 2));
        (void)font.HasCharacter(code, 0, 0);
    }
    (void)font.GetTexelScale();
    (void)font.GetLineSpacing(17);
    TextMeshLayout layout;
    layout.SetFont(&font);
    layout.SetText("Ab c\tD\n\nxyz \xc3\xa9\n");
    layout.lineSpacing = 1.0f;
    layout.tabWidth = font.GetTabUnitWidth();
    for (int16_t placement = -1; placement < 10; ++placement) {
        layout.anchor = placement;
        layout.alignment = placement;
        layout.pixelCorrect = (placement & 1) != 0;
        std::vector<float> vertices(layout.GetText().size() * 4 * TextMeshLayout::kFloatsPerVertex);
        std::vector<uint16_t> indices(layout.GetText().size() * 6);
        (void)layout.GetBounds();
        (void)layout.GenerateMesh(vertices.data(), indices.data());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    std::vector<InstanceID> ids;
    std::vector<Object*> objects;
    while (size >= 3 && objects.size() < kMaximumObjects) {
        int classID = kClasses[data[0] % std::size(kClasses)];
        size_t length = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
        InstanceID id = static_cast<InstanceID>(2 * (objects.size() + 1));
        objects.push_back(ReadObject(classID, id, data + 3, length));
        ids.push_back(id);
        data += 3 + length;
        size -= 3 + length;
    }
    for (Object* object : objects) object->CheckConsistency();
    for (Object* object : objects) object->WakeAfterLoad(3);
    for (Object* object : objects) {
        if (Font* font = dynamic_cast<Font*>(object)) Exercise(*font);
        if (TextMesh* text = dynamic_cast<TextMesh*>(object)) text->ApplyToMesh();
        if (GUITexture* texture = dynamic_cast<GUITexture*>(object)) (void)texture->GetScreenRect(Rectf(0, 0, 640, 480));
        if (GUIText* text = dynamic_cast<GUIText*>(object)) {
            TextMeshLayout layout;
            Font* font = text->GetFont();
            text->SetupLayout(layout, font);
            (void)layout.GetBounds();
        }
    }
    for (InstanceID id : ids) {
        if (Object* object = Object::LookupObjectById(id)) {
            if (GameObject* gameObject = dynamic_cast<GameObject*>(object)) gameObject->GetComponentContainer().clear();
            DeleteObjectNow(object);
        }
    }
    return 0;
}

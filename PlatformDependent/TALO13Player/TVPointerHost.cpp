/*
 * Answers the pointer emulation's questions about remotes, screen and stereo output through the TV
 * input bridge and its host, and draws the emulated cursor as a GUI texture over the frame.
 * Textures travel as instance ids and are looked up again at each use, so an id that no longer
 * leads to a texture draws nothing. Drawing runs in a fixed order: BeginCursorDrawing, then
 * DrawCursorTexture for each picture, then EndCursorDrawing. The first saves matrices, viewport
 * and GUI depth in members and the last puts them back; there is one set of these members, so the
 * pair must not be nested.
 */
#include "PlatformDependent/TALO13Player/TVPointerHost.h"

#include "PlatformDependent/TALO13Player/TVInput.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/ResourceManager.h"

namespace {

// dynamic_cast gives null for an object of another type and passes a null lookup result on, so
// callers need a single null check.
Texture* LiveTexture(InstanceID id) { return dynamic_cast<Texture*>(Object::LookupObjectById(id)); }

}  // namespace

Vector2f TVPointerHost::GetControllerPointerPosition(int controller) {
    return m_Input.GetControllerPointerPosition(controller);
}

void TVPointerHost::SetControllerPointerPosition(int controller, const Vector2f& position) {
    m_Input.SetControllerPointerPosition(controller, position);
}

int TVPointerHost::GetScreenHeight() { return m_Input.GetHost().GetScreenHeight(); }

int TVPointerHost::GetStereoscopicMode() { return m_Input.GetHost().GetStereoscopicMode(); }

bool TVPointerHost::IsStereoscopicEnabled() { return m_Input.GetHost().IsStereoscopicEnabled(); }

void TVPointerHost::QueueGUIEvent(const InputEvent& event) { GetGUIManager().QueueEvent(event); }

InstanceID TVPointerHost::FindCursorTexture(const std::string& lowerCasePath) {
    if (lowerCasePath.empty()) {
        Texture2D* builtin = GetBuiltinResource<Texture2D>("DefaultCursor.png");
        return builtin != nullptr ? builtin->GetInstanceID() : 0;
    }
    ResourceManager* resources = GetResourceManagerPtr();
    if (resources == nullptr) return 0;
    ResourceManager::Range range = resources->GetPathRange(lowerCasePath);
    // The first entry that resolves wins, and entries that resolve to nothing are passed over. The
    // object's type is not checked here: the id of something other than a texture is turned down
    // later by LiveTexture.
    for (ResourceManager::Container::const_iterator it = range.first; it != range.second; ++it) {
        if (Object* object = it->second.Resolve()) return object->GetInstanceID();
    }
    return 0;
}

// Both outputs are written even on failure, as 0 by 0 together with false.
bool TVPointerHost::GetTextureSize(InstanceID texture, int& width, int& height) {
    Texture* live = LiveTexture(texture);
    width = live != nullptr ? live->GetDataWidth() : 0;
    height = live != nullptr ? live->GetDataHeight() : 0;
    return live != nullptr;
}

void TVPointerHost::BeginCursorDrawing(bool sideBySide) {
    GfxDevice& device = *CurrentGraphicsDevice();
    m_SavedMatrices = SaveDeviceMatrices();
    device.GetViewport(m_SavedViewport);
    m_SavedGUIDepth = GetStereo3DGUIDepth();
    SetStereo3DGUIDepth(sideBySide ? 0.0f : GetStereo3DCursorDepth());
    RenderManager* manager = GetRenderManagerPtr();
    // Without a render manager the window is taken to be as large as the viewport just saved, at
    // the origin.
    const Rectf window = manager != nullptr ? manager->GetWindowRect()
                                            : Rectf(0, 0, static_cast<float>(m_SavedViewport[2]),
                                                    static_cast<float>(m_SavedViewport[3]));
    device.SetViewport(0, 0, static_cast<int>(window.width), static_cast<int>(window.height));
    LoadPixelMatrix(window, true);
    device.SetWorldMatrix(Matrix4x4f::identity);
}

void TVPointerHost::DrawCursorTexture(InstanceID texture, const Rectf& rect, const ColorRGBAFloat& color,
                                      int screenHalf) {
    Texture* live = LiveTexture(texture);
    if (live == nullptr) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    // A negative screenHalf draws over the whole viewport; 0 picks the left half and any other
    // value the right.
    if (screenHalf >= 0) {
        int viewport[4];
        device.GetViewport(viewport);
        // A viewport 1280 wide gives a half of 640, starting at x 0 or x 640. The pixel matrix is
        // not reloaded, so the same rect lands in either half squeezed to half its width.
        const int half = viewport[2] / 2;
        device.SetViewport(screenHalf == 0 ? 0 : half, viewport[1], half, viewport[3]);
        DrawGUITextureNoBorders(rect, live, GUIColorToBytes(color), nullptr);
        // The full viewport has to be back before the next call, which would otherwise halve 640
        // again and draw into 320.
        device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        return;
    }
    DrawGUITextureNoBorders(rect, live, GUIColorToBytes(color), nullptr);
}

void TVPointerHost::EndCursorDrawing() {
    GfxDevice& device = *CurrentGraphicsDevice();
    SetStereo3DGUIDepth(m_SavedGUIDepth);
    device.SetViewport(m_SavedViewport[0], m_SavedViewport[1], m_SavedViewport[2], m_SavedViewport[3]);
    RestoreDeviceMatrices(m_SavedMatrices);
}

/*
 * Places a texture on the screen from its transform and pixel inset, and draws it as a grid of
 * four by four lines whose outer cells keep the border sizes. The texture and its scale reach the
 * material through a property sheet, while the tint is passed to the grid as bytes. The texture's
 * size and mip limit are cached next to the sheet, and each draw compares them with the live
 * texture and rebuilds both when they differ. A cache refresh comes before the sheet is rebuilt
 * wherever the texture may have changed.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"

#include "External/lumeloom/Library/PropertySheet.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

namespace {

// The global limit does not count for a texture without mip maps, so changing it does not force a
// rebuild for one.
int CurrentMipLimit(const Texture& texture) { return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0; }

}  // namespace

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

// Gives up the one reference this object holds on its sheet.
GUITexture::~GUITexture() {
    if (m_Sheet != nullptr) m_Sheet->Release();
}

void GUITexture::RegisterClass() { RegisterClassOf<GUITexture>(GUIElement::GetClassIDStatic(), "GUITexture", false); }

void GUITexture::CleanupClass() { CleanupGUITextureMaterial(); }

void GUITexture::Reset() {
    GUIElement::Reset();
    m_Color = ColorRGBAFloat(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0, 0, 0, 0);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

// The cache and the sheet are not serialized, so they are made here, once the texture reference
// has been loaded.
void GUITexture::WakeAfterLoad(int mode) {
    GUIElement::WakeAfterLoad(mode);
    RefreshTextureCache();
    BuildPropertySheet();
}

Texture* GUITexture::GetTexture() const { return m_Texture.Resolve(); }

void GUITexture::SetTexture(Texture* texture) {
    m_Texture = PPtr<Texture>(texture);
    RefreshTextureCache();
    BuildPropertySheet();
}

void GUITexture::SetColor(const ColorRGBAFloat& color) {
    m_Color = color;
    BuildPropertySheet();
}

void GUITexture::SetBorders(int left, int right, int top, int bottom) {
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

// Without a texture everything becomes zero, and drawing then stops before the sizes are used.
void GUITexture::RefreshTextureCache() {
    Texture* texture = m_Texture.Resolve();
    m_CachedWidth = texture != nullptr ? texture->GetDataWidth() : 0;
    m_CachedHeight = texture != nullptr ? texture->GetDataHeight() : 0;
    m_CachedMipLimit = texture != nullptr ? CurrentMipLimit(*texture) : 0;
}

// Replaces the sheet instead of editing it, so a pointer got earlier from GetPropertySheet must
// not be kept across this call. Without a texture the sheet exists but is empty.
void GUITexture::BuildPropertySheet() {
    if (m_Sheet != nullptr) m_Sheet->Release();
    m_Sheet = new Lumeloom::PropertySheet();
    Texture* texture = m_Texture.Resolve();
    if (texture == nullptr) return;
    const Vector2f scale = GUITextureScale(*texture);
    m_Sheet->SetTexture(GetMainTexPropertyID(), texture);
    m_Sheet->SetTextureScale(GetMainTexPropertyID(), scale.x, scale.y);
}

// Takes the transform as a centre and size in viewport units and adds the inset in pixels. In a
// width of 800, position 0.5 and scale 0.25 span 300 to 500; an inset of x 10 and width 20 makes
// that 310 to 530. With scale 0 the inset alone gives the size.
Rectf GUITexture::GetScreenRect(const Rectf& cameraRect) {
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform =
        gameObject != nullptr ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
                              : nullptr;
    if (transform == nullptr) return Rectf();
    const Vector3f position = transform->GetPosition();
    const Vector3f scale = transform->GetWorldScaleLossy();
    const float depth = std::min(1.0f, std::max(-1.0f, transform->GetLocalPosition().z));
    const float w = cameraRect.width, h = cameraRect.height;
    const float x0 = m_PixelInset.x + w * (position.x - scale.x * 0.5f);
    const float x1 = m_PixelInset.x + m_PixelInset.width + w * (position.x + scale.x * 0.5f);
    const float y0 = m_PixelInset.y + h * (position.y - scale.y * 0.5f);
    const float y1 = m_PixelInset.y + m_PixelInset.height + h * (position.y + scale.y * 0.5f);
    // The eye shift moves the left edge only in the result's position; the width is taken from the
    // unshifted edges and stays the same for both eyes.
    return Rectf(x0 + depth * GetStereo3DEyeOffset(false), y0, x1 - x0, y1 - y0);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect) {
    Texture* texture = m_Texture.Resolve();
    if (texture == nullptr) return;
    // The texture can be resized, or the global mip limit changed, without a call to this object,
    // so the check is made at each draw.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        CurrentMipLimit(*texture) != m_CachedMipLimit || m_Sheet == nullptr) {
        RefreshTextureCache();
        BuildPropertySheet();
    }
    Material* material = GetGUITextureMaterial();
    if (material == nullptr) return;
    const DeviceMatrices saved = SaveDeviceMatrices();
    // The pixel matrix starts at zero, matching GetScreenRect, which uses only the camera
    // rectangle's width and height.
    LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), true);
    const Rectf r = GetScreenRect(cameraRect);
    // At least 1, since the border coordinates below divide by it.
    const float width = static_cast<float>(m_CachedWidth > 0 ? m_CachedWidth : 1);
    const float height = static_cast<float>(m_CachedHeight > 0 ? m_CachedHeight : 1);
    // Both edges are rounded, not the width: x 10.4 with width 30.2 gives 10 and 41, so two
    // rectangles sharing an edge also share its pixel.
    const float x0 = std::floor(r.x + 0.5f), x1 = std::floor(r.x + r.width + 0.5f);
    const float y0 = std::floor(r.y + 0.5f), y1 = std::floor(r.y + r.height + 0.5f);
    // Borders are as many pixels on screen as texels in the texture. With edges 100 and 300,
    // borders 16 and 8 and a width of 64, the lines are 100, 116, 292, 300 and their coordinates
    // 0, 0.25, 0.875, 1.
    const float xs[4] = {x0, x0 + m_LeftBorder, x1 - m_RightBorder, x1};
    const float us[4] = {0.0f, m_LeftBorder / width, 1.0f - m_RightBorder / width, 1.0f};
    const float ys[4] = {y0, std::trunc(y0 + m_BottomBorder), std::trunc(y1 - m_TopBorder), y1};
    const float vs[4] = {0.0f, m_BottomBorder / height, 1.0f - m_TopBorder / height, 1.0f};
    DrawGUIGrid(xs, us, ys, vs, GUIColorToBytes(m_Color), *material, m_Sheet);
    RestoreDeviceMatrices(saved);
}

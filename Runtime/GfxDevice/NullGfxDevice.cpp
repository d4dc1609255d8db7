/*
 * Stores the state that a caller can set and read back without any graphics context. The four
 * Create calls share one search-or-add helper, so equal descriptions give the same object. The
 * view and world matrices are linked: setting the view resets the world, so callers set the view
 * first.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace {

// One object per distinct description, so that callers may compare states by address.
template <class Object, class Description>
Object* FindOrAddState(std::vector<std::unique_ptr<Object>>& objects, const Description& description) {
    for (const std::unique_ptr<Object>& object : objects) {
        if (object->sourceState == description) {
            return object.get();
        }
    }
    // Each object has its own allocation, so growth of the vector moves the owning pointers but
    // not the objects, and addresses handed out earlier stay valid.
    objects.emplace_back(new Object());
    objects.back()->sourceState = description;
    return objects.back().get();
}

}  // namespace

NullGfxDevice::NullGfxDevice() {}

NullGfxDevice::~NullGfxDevice() {}

BlendStateObject* NullGfxDevice::CreateBlendState(const GfxBlendState& state) {
    return FindOrAddState(m_BlendStates, state);
}

DepthStateObject* NullGfxDevice::CreateDepthState(const GfxDepthState& state) {
    return FindOrAddState(m_DepthStates, state);
}

StencilStateObject* NullGfxDevice::CreateStencilState(const GfxStencilState& state) {
    return FindOrAddState(m_StencilStates, state);
}

RasterStateObject* NullGfxDevice::CreateRasterState(const GfxRasterState& state) {
    return FindOrAddState(m_RasterStates, state);
}

void NullGfxDevice::SetViewMatrix(const Matrix4x4f& matrix) {
    // The copy comes before the reset because the argument may be the reference returned by
    // GetWorldMatrix; the other order would store an identity view.
    m_View = matrix;
    m_World.SetIdentity();
}

// Multiplied afresh on each call, so it reflects the latest view and world; just after
// SetViewMatrix it equals the view.
void NullGfxDevice::GetWorldViewMatrix(Matrix4x4f& out) { MultiplyMatrices4x4(&m_View, &m_World, &out); }

void NullGfxDevice::SetNormalizeAndWinding(int scaleKind, bool oddNegativeScale) {
    m_ScaleKind = scaleKind;
    m_OddNegativeScale = oddNegativeScale;
}

void NullGfxDevice::SetViewport(int x, int y, int width, int height) {
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

void NullGfxDevice::GetViewport(int out[4]) const {
    for (int i = 0; i < 4; ++i) {
        out[i] = m_Viewport[i];
    }
}

void NullGfxDevice::SetScissorRect(int x, int y, int width, int height) {
    // Setting a rectangle also turns scissoring on; there is no separate enable call.
    m_Scissoring = true;
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
}

void NullGfxDevice::GetScissorRect(int out[4]) const {
    for (int i = 0; i < 4; ++i) {
        out[i] = m_Scissor[i];
    }
}

/*
 * Keeps a stack of nested clip rectangles for GUI drawing and converts points between the screen
 * and the innermost clip. Begin lays down a huge base entry, Push and Pop nest inside it, and End
 * removes the base. Each successful change goes through Apply, which rewrites the event's mouse
 * position and refreshes the cached visible rectangle; on repaint events it also sets the device's
 * projection. All of this shares one lazily created state. The GUI functions at the end build the
 * small alpha texture that shaders sample, through a matrix set here, to cut off pixels outside
 * the clip.
 */
#include "Runtime/GUI/GUIClip.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Null until the first GetState call, and again after CleanupState.
GUIClipState* gState = nullptr;
Rectf gGUIClipRect;
// Stored as an ID rather than a pointer, so each use resolves it anew and can notice that the
// texture is gone.
InstanceID gClipTexture = 0;

// Treats the point as lying on z = 0 and drops the resulting z.
Vector2f TransformPoint(const Matrix4x4f& matrix, const Vector2f& point) {
    const Vector3f q = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
    return Vector2f(q.x, q.y);
}

// Yields 0 by 0 when there is no render manager; ApplyRepaintState checks for that before
// dividing.
void ScreenSize(float& width, float& height) {
    width = height = 0.0f;
    if (RenderManager* manager = GetRenderManagerPtr()) {
        const Rectf window = manager->GetWindowRect();
        width = window.width;
        height = window.height;
    }
}

}  // namespace

void GUIClip::InitializeState() {
    if (gState == nullptr) gState = new GUIClipState();
}

// References obtained from GetState dangle after this. The next GetState builds a new state, so
// the stack, matrix and scroll are lost.
void GUIClip::CleanupState() {
    delete gState;
    gState = nullptr;
}

GUIClipState& GUIClip::GetState() {
    InitializeState();
    return *gState;
}

void GUIClip::Begin(InputEvent& event, int type) {
    GUIClipState& state = GetState();
    // The absolute positions must be saved first, because Apply overwrites event.mousePosition and
    // usually event.delta with clip-local values.
    state.absoluteMousePosition = event.mousePosition;
    state.lastAbsoluteMousePosition = event.mousePosition - event.delta;
    // Drops whatever an unbalanced earlier pass left behind. The matrix is reset too, so a
    // SetMatrix call lasts at most until the next Begin.
    state.stack.clear();
    state.matrix.SetIdentity();
    state.inverseMatrix.SetIdentity();
    GUIClipEntry base;
    base.screenRect = Rectf(-10000, -10000, 40000, 40000);
    // The extra 10000 cancels the rectangle's origin of -10000, so without GUI scroll the local
    // point (50, 60) is also screen point (50, 60).
    base.scrollOffset = state.absoluteGUIScroll + Vector2f(10000, 10000);
    base.globalScrollOffset = state.absoluteGUIScroll;
    base.renderOffset = Vector2f(0, 0);
    state.stack.push_back(base);
    Apply(event, type);
}

// Takes r in the parent's content coordinates and stores it in screen coordinates, cut to the
// parent. With a parent at (100, 100, 200, 200) without scroll, r = (-20, 10, 100, 50) becomes the
// screen rectangle (100, 110, 80, 50) with scroll.x = -20. Local x = 20 then falls on the visible
// left edge, 100.
void GUIClip::Push(InputEvent& event, int type, const Rectf& r, Vector2f scroll, const Vector2f& renderOffset,
                   bool resetOffset) {
    GUIClipState& state = GetState();
    if (state.stack.empty()) {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry& parent = state.stack.back();
    float left = r.x + parent.screenRect.x + parent.scrollOffset.x;
    float top = r.y + parent.screenRect.y + parent.scrollOffset.y;
    float right = left + r.width;
    float bottom = top + r.height;
    // What the parent cuts off at its left or top edge becomes scroll, so the content stays.
    if (left < parent.screenRect.x) {
        scroll.x += left - parent.screenRect.x;
        left = parent.screenRect.x;
    }
    if (top < parent.screenRect.y) {
        scroll.y += top - parent.screenRect.y;
        top = parent.screenRect.y;
    }
    // The outer max keeps sizes from going negative. With a parent spanning 100 to 300 and a child
    // from 350 to 400, right is cut to 300 and raised to 350, giving width 0.
    right = std::max(std::min(right, parent.screenRect.x + parent.screenRect.width), left);
    bottom = std::max(std::min(bottom, parent.screenRect.y + parent.screenRect.height), top);
    GUIClipEntry entry;
    entry.screenRect = Rectf(left, top, right - left, bottom - top);
    entry.scrollOffset = scroll;
    entry.globalScrollOffset = scroll + parent.globalScrollOffset;
    // With resetOffset the clip gets its own render origin; otherwise it inherits the parent's.
    // ApplyRepaintState subtracts this value from the screen position.
    entry.renderOffset = resetOffset ? Vector2f(left + scroll.x + renderOffset.x, top + scroll.y + renderOffset.y)
                                     : parent.renderOffset;
    // The parent reference points into this vector and may dangle once push_back reallocates, so
    // everything needed from it is read beforehand.
    state.stack.push_back(entry);
    Apply(event, type);
}

void GUIClip::Pop(InputEvent& event, int type) {
    GUIClipState& state = GetState();
    // The base entry from Begin may not be popped here; removing it is left to End.
    if (state.stack.size() < 2) {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    state.stack.pop_back();
    // Restores the mouse position, enabled flag and visible rectangle of the clip that is
    // innermost again.
    Apply(event, type);
}

// Expects exactly the base entry to be left. Otherwise it removes at most one entry, and any
// others stay until the next Begin clears them.
void GUIClip::End(int type) {
    std::vector<GUIClipEntry>& stack = GetState().stack;
    if (stack.size() == 1) {
        stack.pop_back();
        return;
    }
    // Ignored and used events may end with an unbalanced stack, so no error is reported for them.
    if (type == InputEvent::kIgnore || type == InputEvent::kUsed) {
        if (!stack.empty()) stack.pop_back();
        return;
    }
    if (stack.size() > 1) {
        ErrorString(("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced "
                     "(type:" + std::to_string(type) + ")").c_str());
        stack.pop_back();
        return;
    }
    ErrorString(("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced "
                 "(type:" + std::to_string(type) + ")").c_str());
}

// Abandons all clips without the balance check. Apply does not run, so the visible rectangle and
// enabled flag keep their last values.
void GUIClip::EndThroughException() { GetState().stack.clear(); }

void GUIClip::Reapply(InputEvent& event, int type) {
    // Apply reads the top entry, so it must not run on an empty stack.
    if (!GetState().stack.empty()) Apply(event, type);
}

// The matrix and its inverse are replaced together, and only if the inversion succeeds; on failure
// both old values stay in force. Clip and the mouse handling in Apply depend on the two matching.
void GUIClip::SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix) {
    Matrix4x4f inverse;
    if (!matrix.InvertFull(inverse)) {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    GUIClipState& state = GetState();
    state.matrix = matrix;
    state.inverseMatrix = inverse;
    Reapply(event, type);
}

const Matrix4x4f& GUIClip::GetMatrix() { return GetState().matrix; }

// From clip-local to screen coordinates. With an identity matrix, a clip at (100, 50) and scroll
// (-10, 0), local (5, 5) becomes (95, 55). An empty stack gives (0, 0), which cannot be told apart
// from a real result.
Vector2f GUIClip::Unclip(const Vector2f& point) {
    const GUIClipState& state = GetState();
    if (state.stack.empty()) return Vector2f(0, 0);
    const GUIClipEntry& e = state.stack.back();
    const Vector2f q = TransformPoint(state.matrix, point);
    return Vector2f(q.x + e.scrollOffset.x + e.screenRect.x, q.y + e.scrollOffset.y + e.screenRect.y);
}

// Unlike the point overload this ignores the GUI matrix: the rectangle is only moved and keeps its
// size.
Rectf GUIClip::Unclip(const Rectf& r) {
    const GUIClipState& state = GetState();
    if (state.stack.empty()) return Rectf();
    const GUIClipEntry& e = state.stack.back();
    return Rectf(r.x + e.scrollOffset.x + e.screenRect.x, r.y + e.scrollOffset.y + e.screenRect.y, r.width, r.height);
}

// From screen to clip-local coordinates: the inverse matrix is applied first, then the scroll and
// the clip's origin are subtracted.
Vector2f GUIClip::Clip(const Vector2f& point) {
    const GUIClipState& state = GetState();
    if (state.stack.empty()) return Vector2f(0, 0);
    const GUIClipEntry& e = state.stack.back();
    const Vector2f q = TransformPoint(state.inverseMatrix, point);
    return Vector2f(q.x - e.scrollOffset.x - e.screenRect.x, q.y - e.scrollOffset.y - e.screenRect.y);
}

Rectf GUIClip::Clip(const Rectf& r) {
    const GUIClipState& state = GetState();
    if (state.stack.empty()) return Rectf();
    const GUIClipEntry& e = state.stack.back();
    return Rectf(r.x - e.globalScrollOffset.x - e.screenRect.x, r.y - e.globalScrollOffset.y - e.screenRect.y,
                 r.width, r.height);
}

Rectf GUIClip::GetTopmostRect() {
    const GUIClipState& state = GetState();
    return state.stack.empty() ? Rectf() : state.stack.back().screenRect;
}

// Cached by the last Apply and not cleared by End, so the value outlives the clip it came from.
Rectf GUIClip::GetVisibleRect() { return GetState().visibleRect; }
bool GUIClip::GetEnabled() { return GetState().enabled; }
// Holds only until the next Apply, which computes the flag again from the mouse position.
void GUIClip::SetEnabled(bool enabled) { GetState().enabled = enabled; }
// Read only by Begin, so a new scroll has no effect on clips already on the stack.
void GUIClip::SetAbsoluteGUIScroll(const Vector2f& scroll) { GetState().absoluteGUIScroll = scroll; }
// Does not touch the current event; the new position reaches one through the next Apply, for
// instance by way of Reapply. Begin replaces it with the event's own position.
void GUIClip::SetAbsoluteMousePosition(const Vector2f& position) { GetState().absoluteMousePosition = position; }
Vector2f GUIClip::GetAbsoluteMousePosition() { return GetState().absoluteMousePosition; }

// Requires a non-empty stack, which Begin, Push, Pop and Reapply each ensure before calling.
void GUIClip::Apply(InputEvent& event, int type) {
    GUIClipState& state = GetState();
    const GUIClipEntry& e = state.stack.back();
    event.mousePosition = Clip(state.absoluteMousePosition);
    // The screen rectangle is compared with the mouse after the inverse matrix but before scroll
    // and origin are subtracted, since those offsets would move it into local space.
    const Vector2f mouse = TransformPoint(state.inverseMatrix, state.absoluteMousePosition);
    state.enabled = e.screenRect.Contains(mouse.x, mouse.y);
    // A scroll wheel's delta is the wheel amount, not a mouse movement.
    if (type != InputEvent::kScrollWheel) event.delta = event.mousePosition - Clip(state.lastAbsoluteMousePosition);
    // The visible part in local coordinates. A scroll of -20 on an 80 wide clip gives x from 20 to
    // 100.
    state.visibleRect = Rectf(-e.scrollOffset.x, -e.scrollOffset.y, e.screenRect.width, e.screenRect.height);
    if (type == InputEvent::kRepaint) ApplyRepaintState(e);
}

// Turns the clip entry into one projection matrix for the whole window. Without a graphics device
// it does nothing, so the stored GUI clip rectangle is not updated either.
void GUIClip::ApplyRepaintState(const GUIClipEntry& e) {
    GfxDevice* device = CurrentGraphicsDevice();
    if (device == nullptr) return;
    const GUIClipState& state = GetState();
    // Adding 0.5 before floor rounds to the nearest whole pixel.
    const float ax = std::floor(e.screenRect.x - e.renderOffset.x + 0.5f);
    const float ay = std::floor(e.screenRect.y - e.renderOffset.y + 0.5f);
    // The clamp to zero comes before the cast because converting a negative float to unsigned is
    // undefined in C++.
    const unsigned w = static_cast<unsigned>(std::max(e.screenRect.width, 0.0f) + 0.5f);
    const unsigned h = static_cast<unsigned>(std::max(e.screenRect.height, 0.0f) + 0.5f);
    float screenWidth, screenHeight;
    ScreenSize(screenWidth, screenHeight);
    // The viewport stays the full window while the projection spans only the clip, and this factor
    // makes up for it. For an 80 wide clip in an 800 wide window it is 0.1, so with an identity
    // matrix one GUI unit covers 0.1 / 80 = 1/800 of the window, one pixel.
    const float sx = screenWidth > 0.0f ? static_cast<float>(w) / screenWidth : 1.0f;
    const float sy = screenHeight > 0.0f ? static_cast<float>(h) / screenHeight : 1.0f;
    const Vector2f p = TransformPoint(state.matrix, Vector2f(ax, ay));
    Matrix4x4f placement;
    placement.SetTRS(Vector3f(p.x * sx, p.y * sy, 0.0f), Quaternionf::identity(), Vector3f(sx, sy, 1.0f));
    SetGLViewport(Rectf(0, 0, screenWidth, screenHeight));
    SetGUIClipRect(state.visibleRect);
    Vector2f q = TransformPoint(state.matrix, Vector2f(-e.scrollOffset.x, -e.scrollOffset.y));
    q.x *= sx;
    q.y *= sy;
    const float rw = std::floor(e.screenRect.width + 0.5f);
    const float rh = std::floor(e.screenRect.height + 0.5f);
    Matrix4x4f ortho;
    // The larger y is passed as the bottom edge, so y grows downwards as in GUI coordinates.
    ortho.SetOrtho(q.x, q.x + rw, q.y + rh, q.y, -1.0f, 100.0f);
    // A vertex meets these factors from right to left: the GUI matrix first, then the placement,
    // then the orthographic projection.
    Matrix4x4f projection = ortho;
    projection *= placement;
    projection *= state.matrix;
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(Matrix4x4f());
}

Matrix4x4f GUIClip::MakeClipTextureMatrix(const Rectf& r) {
    const float infinity = std::numeric_limits<float>::infinity();
    Matrix4x4f c;
    c.Get(0, 0) = r.width > 0.0f ? 0.875f / r.width : infinity;
    c.Get(1, 1) = r.height > 0.0f ? 0.875f / r.height : infinity;
    c.Get(2, 2) = 0.0f;
    c.Get(0, 3) = 0.0625f - r.x * c.Get(0, 0);
    c.Get(1, 3) = 0.0625f - r.y * c.Get(1, 1);
    c.Get(2, 3) = 1.0f;
    c.Get(3, 3) = 1.0f;
    return c;
}

void GUIClip::SetGUIClipRect(const Rectf& rect) {
    // Remembered even when there is no device or the shader property is not found, so
    // GetGUIClipRect returns the last rectangle passed in.
    gGUIClipRect = rect;
    GfxDevice* device = CurrentGraphicsDevice();
    int32_t index = -1;
    if (device != nullptr && FindBuiltinMatrixProperty("_GUIClipTextureMatrix", &index)) {
        device->GetBuiltinParamValues().SetMatrixParam(index, MakeClipTextureMatrix(rect));
    }
}

Rectf GUIClip::GetGUIClipRect() { return gGUIClipRect; }

namespace GUI {

void InitializeGUIClipTexture() {
    // Makes repeated calls harmless while the texture lives, and builds a new one if it has been
    // destroyed.
    if (PPtr<Texture2D>(gClipTexture).Resolve() != nullptr) return;
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    texture->SetHideFlags(13);
    if (!texture->InitTexture(16, 16, kTexFormatAlpha8, 0, 1)) {
        ErrorString("Could not create the GUI clip texture");
        // gClipTexture has not been assigned yet, so the failed texture is destroyed here and a
        // later call can try again.
        DestroyObjectFromInstanceID(texture->GetInstanceID());
        return;
    }
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Alpha 0 in the outermost ring and 255 in the inner 14 by 14 texels;
            // MakeClipTextureMatrix depends on this border being exactly one texel wide.
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            pixels[y * 16 + x] = border ? 0 : 255;
        }
    }
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    texture->UpdateImageData();
    gClipTexture = texture->GetInstanceID();
    // The global properties have to exist by the time the texture is created, because later calls
    // return early while it lives and do not reach the registration below.
    if (Lumeloom::g_GlobalProperties == nullptr) return;
    Lumeloom::TexEnv* env =
        Lumeloom::g_GlobalProperties->SetTexture(Lumeloom::ShaderPropertyName::Create("_GUIClipTexture"), texture);
    if (env != nullptr) {
        // Names the matrix that SetGUIClipRect fills in, linking the generated texture coordinates
        // to the current clip rectangle.
        env->SetMatrixPropertyID(Lumeloom::ShaderPropertyName::Create("_GUIClipTextureMatrix"));
        env->SetTexGenMode(Lumeloom::kTexGenEyeLinear);
    }
}

Texture2D* GetGUIClipTexture() { return PPtr<Texture2D>(gClipTexture).Resolve(); }

void CleanupGUIClipTexture() {
    if (gClipTexture != 0) DestroyObjectFromInstanceID(gClipTexture);
    // Back to zero, so a second cleanup does nothing and a later InitializeGUIClipTexture starts
    // afresh.
    gClipTexture = 0;
}

}  // namespace GUI

#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <vector>

struct InputEvent;
class Texture2D;

// One clip rectangle of the GUI: where it lies on the screen and where its content's origin
// lies inside it.
struct GUIClipEntry {
    Rectf screenRect;
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

// The process-wide clip stack with the GUI matrix and the mouse in screen space.
struct GUIClipState {
    std::vector<GUIClipEntry> stack;
    Matrix4x4f matrix;
    Matrix4x4f inverseMatrix;
    Vector2f absoluteMousePosition;
    Vector2f lastAbsoluteMousePosition;
    Vector2f absoluteGUIScroll;
    Rectf visibleRect;
    bool enabled = true;
};

// The stack of clip rectangles that scroll views and windows push around their content. It
// converts between screen space and the innermost rectangle's space, rewrites the event's
// mouse into that space and, for repaints, sets the projection and the clip mask.
class GUIClip {
public:
    static void InitializeState();
    static void CleanupState();
    static GUIClipState& GetState();

    static void Begin(InputEvent& event, int type);
    static void Push(InputEvent& event, int type, const Rectf& rect, Vector2f scroll, const Vector2f& renderOffset,
                     bool resetOffset);
    static void Pop(InputEvent& event, int type);
    static void End(int type);
    static void EndThroughException();
    static void Reapply(InputEvent& event, int type);
    static void SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix);
    static const Matrix4x4f& GetMatrix();

    static Vector2f Unclip(const Vector2f& point);
    static Rectf Unclip(const Rectf& rect);
    static Vector2f Clip(const Vector2f& point);
    static Rectf Clip(const Rectf& rect);
    static Rectf GetTopmostRect();
    static Rectf GetVisibleRect();
    static bool GetEnabled();
    static void SetEnabled(bool enabled);
    static void SetAbsoluteGUIScroll(const Vector2f& scroll);
    static void SetAbsoluteMousePosition(const Vector2f& position);
    static Vector2f GetAbsoluteMousePosition();

    // The clip mask's texture matrix maps this rectangle onto the inside of the clip texture.
    static void SetGUIClipRect(const Rectf& rect);
    static Rectf GetGUIClipRect();
    static Matrix4x4f MakeClipTextureMatrix(const Rectf& rect);

private:
    static void Apply(InputEvent& event, int type);
    static void ApplyRepaintState(const GUIClipEntry& entry);
};

// The 16 x 16 alpha mask with a transparent border that clipped GUI shaders sample; made once
// and published as the global texture `_GUIClipTexture`.
namespace GUI {
void InitializeGUIClipTexture();
Texture2D* GetGUIClipTexture();
void CleanupGUIClipTexture();
}  // namespace GUI

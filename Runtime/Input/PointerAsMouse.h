#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <string>

// What the pointer emulation reaches in the TV layer, the graphics and the GUI; the player's
// TV layer implements it.
class PointerAsMouseHost {
public:
    virtual ~PointerAsMouseHost() {}
    // The remote's pointer in screen pixels, y from the bottom.
    virtual Vector2f GetControllerPointerPosition(int controller) = 0;
    virtual void SetControllerPointerPosition(int controller, const Vector2f& position) = 0;
    virtual int GetScreenHeight() = 0;
    virtual int GetStereoscopicMode() = 0;
    virtual bool IsStereoscopicEnabled() = 0;
    virtual void QueueGUIEvent(const InputEvent& event) = 0;
    // The first live texture stored at the lower-case path; for an empty path the built-in
    // cursor texture. 0 when there is none.
    virtual InstanceID FindCursorTexture(const std::string& lowerCasePath) = 0;
    virtual bool GetTextureSize(InstanceID texture, int& width, int& height) = 0;
    // Saves the device matrices and sets a screen-pixel projection, with the stereo GUI
    // depth at the cursor's depth (0 for side-by-side stereo); End restores both.
    virtual void BeginCursorDrawing(bool sideBySide) = 0;
    // screenHalf: -1 the whole viewport, 0 the left half, 1 the right half of the screen.
    virtual void DrawCursorTexture(InstanceID texture, const Rectf& rect, const ColorRGBAFloat& color,
                                   int screenHalf) = 0;
    virtual void EndCursorDrawing() = 0;
};

// One remote controller's pointer as far as the mouse emulation goes.
struct PointerRecord {
    InstanceID cursorTexture = 0;
    Vector2f hotSpotOffset;
    std::string cursorImagePath;  // empty: the built-in cursor
    Vector2f location;            // screen pixels, y from the bottom
    int pendingButtonState = -1;  // -1: none pending
    bool forceMode = false;
};

// The pointer of one remote control as the mouse: position, delta, button 0 and the GUI's
// mouse events, and the pointer cursor drawn over the frame. Main thread only.
class PointerAsMouse {
public:
    enum { kControllerCount = 2, kNoController = -1 };

    PointerAsMouse();

    // Null returns to a host without pointer, screen or cursor, which reports itself once
    // when a pointer is moved or an event queued through it.
    void SetHost(PointerAsMouseHost* host);

    // Per frame, after the fixed steps: the chosen pointer into the input manager's mouse.
    void Update();
    void DrawCursor();

    // -1 (no controller), 0 or 1; anything else, or the current index, changes nothing.
    void SetPointerAsMouse(int index);
    int GetPointerControllerIndex() const { return m_Controller; }

    void SetPointerTextureForDevice(int index, const std::string& path, const Vector2f& offset);
    std::string GetPointerTexturePath(int index) const;
    Vector2f GetPointerOffset(int index) const;
    Vector2f GetPointerLocation(int index) const;
    void ForcePointerMode(int index, bool on);
    bool GetForcePointerMode(int index) const;
    void ForcePointerLocation(int index, int x, int y);
    // Only button 0 is accepted; the state is applied at the next update.
    void ForcePointerButton(int index, int button, int state);
    // Drops the cached cursor textures, so that the next draw looks them up again.
    void ForgetPointerTextures();

    const PointerRecord& GetRecord(int index) const { return m_Records[index]; }

private:
    static bool IsController(int index) { return index >= 0 && index < kControllerCount; }
    InputEvent MakePointerMouseEvent(InputEvent::Type type, int button);
    bool LookUpCursorTexture(PointerRecord& record);

    PointerAsMouseHost* m_Host;
    PointerRecord m_Records[kControllerCount];
    int m_Controller = kNoController;
    bool m_MouseButton0 = false;
    bool m_LocationForced = false;
};

// The process's pointer emulation.
PointerAsMouse& GetPointerAsMouse();

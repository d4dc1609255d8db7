#include "Runtime/Input/PointerAsMouse.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {

// The emulation without a TV layer (tools and tests): no pointer, no screen, no cursor.
class AbsentHost : public PointerAsMouseHost {
public:
    Vector2f GetControllerPointerPosition(int) override { return Vector2f(); }
    void SetControllerPointerPosition(int, const Vector2f&) override { Report(); }
    int GetScreenHeight() override { return 0; }
    int GetStereoscopicMode() override { return 0; }
    bool IsStereoscopicEnabled() override { return false; }
    void QueueGUIEvent(const InputEvent&) override { Report(); }
    // Without a texture or a size, DrawCursor skips the drawing itself, even when a record still
    // caches a texture from an earlier host.
    InstanceID FindCursorTexture(const std::string&) override { return 0; }
    bool GetTextureSize(InstanceID, int& width, int& height) override {
        width = height = 0;
        return false;
    }
    void BeginCursorDrawing(bool) override {}
    void DrawCursorTexture(InstanceID, const Rectf&, const ColorRGBAFloat&, int) override {}
    void EndCursorDrawing() override {}

private:
    void Report() {
        // Update may queue events every frame, so the message is limited to the first call.
        if (m_Reported) return;
        m_Reported = true;
        ConsolePrintf("PointerAsMouseHost: none is set; no remote's pointer reaches the mouse\n");
    }
    bool m_Reported = false;
};

PointerAsMouseHost& SilentHost() {
    static AbsentHost host;
    return host;
}

const int kSideBySideStereo = 3;

}  // namespace

PointerAsMouse::PointerAsMouse() : m_Host(&SilentHost()) {}

// Records are left as they are, including cursor textures found through the previous host.
void PointerAsMouse::SetHost(PointerAsMouseHost* host) { m_Host = host ? host : &SilentHost(); }

InputEvent PointerAsMouse::MakePointerMouseEvent(InputEvent::Type type, int button) {
    const Vector2f& position = GetInputManager().GetMousePosition();
    InputEvent event;
    event.type = type;
    event.button = button;
    // The mouse position counts y from the bottom and the event from the top: at a screen height
    // of 1080, y = 100 becomes 980.
    event.mousePosition = Vector2f(position.x, static_cast<float>(m_Host->GetScreenHeight()) - position.y);
    event.pressure = 1.0f;
    event.clickCount = 1;
    return event;
}

void PointerAsMouse::Update() {
    InputManager* input = GetInputManagerPtr();
    if (!input) {
        return;
    }
    if (m_Controller == kNoController) {
        // The controller was dropped while button 0 was down: only the release is told.
        if (m_MouseButton0) {
            m_MouseButton0 = false;
            m_Host->QueueGUIEvent(MakePointerMouseEvent(InputEvent::kMouseUp, 0));
        }
        return;
    }
    PointerRecord& record = m_Records[m_Controller];
    // Applied before the button is read below, so a forced press or release produces its event in
    // this same update. It is then reset to -1 so that it acts once.
    if (record.pendingButtonState >= 0) {
        input->SetMouseButton(0, record.pendingButtonState != 0);
        record.pendingButtonState = -1;
    }
    // In force mode the location set by ForcePointerLocation stands and the host is not asked,
    // which makes the delta 0.
    Vector2f position = record.location;
    if (!record.forceMode) {
        position = m_Host->GetControllerPointerPosition(m_Controller);
        if (m_Host->IsStereoscopicEnabled() && m_Host->GetStereoscopicMode() == kSideBySideStereo) {
            position.x *= 0.5f;
        }
    }
    Vector2f delta = position - record.location;
    record.location = position;
    input->SetMousePosition(position);
    input->SetMouseDelta(delta);
    input->SetMouseScrollDelta(0.0f);

    // The limit is on the squared length, so moves of up to 0.001 pixel count as standing still. A
    // forced location or force mode queues an event even with a zero delta.
    if (delta.x * delta.x + delta.y * delta.y > 1e-6f || m_LocationForced || record.forceMode) {
        InputEvent move = MakePointerMouseEvent(InputEvent::kMouseMove, 0);
        if (input->GetMouseButton(0)) {
            move.type = InputEvent::kMouseDrag;
        }
        if (input->GetMouseButton(1)) {
            // With button 1 held the event carries button 1, also when button 0 is held as well.
            move.type = InputEvent::kMouseDrag;
            move.button |= 1;
        }
        m_Host->QueueGUIEvent(move);
        m_LocationForced = false;
    }
    // Compared with the last state told to the GUI, so one event goes out per change. It follows
    // the move event, so the GUI knows the new position before the click.
    bool button0 = input->GetMouseButton(0);
    if (button0 != m_MouseButton0) {
        m_Host->QueueGUIEvent(MakePointerMouseEvent(button0 ? InputEvent::kMouseDown : InputEvent::kMouseUp, 0));
        m_MouseButton0 = button0;
    }
}

bool PointerAsMouse::LookUpCursorTexture(PointerRecord& record) {
    // Only a successful lookup is cached; after a failed one the next draw asks the host again.
    if (record.cursorTexture != 0) {
        return true;
    }
    record.cursorTexture = m_Host->FindCursorTexture(ToLower(record.cursorImagePath));
    // The built-in cursor brings its own hot spot, which replaces the stored offset.
    if (record.cursorTexture != 0 && record.cursorImagePath.empty()) {
        record.hotSpotOffset = Vector2f(-12.0f, 4.0f);
    }
    return record.cursorTexture != 0;
}

void PointerAsMouse::DrawCursor() {
    if (m_Controller == kNoController) {
        return;
    }
    PointerRecord& record = m_Records[m_Controller];
    bool sideBySide = m_Host->GetStereoscopicMode() == kSideBySideStereo;
    m_Host->BeginCursorDrawing(sideBySide);
    int width = 0;
    int height = 0;
    if (LookUpCursorTexture(record) && m_Host->GetTextureSize(record.cursorTexture, width, height)) {
        // The height is negative because y counts from the bottom and the picture hangs down from
        // its top edge. With location (100, 200), offset (-12, 4) and a 32 x 32 texture, it covers
        // x 88 to 120 and y 204 down to 172.
        Rectf rect(record.location.x + record.hotSpotOffset.x, record.location.y + record.hotSpotOffset.y,
                   static_cast<float>(width), -static_cast<float>(height));
        ColorRGBAFloat color(0.5f, 0.5f, 0.5f, 0.5f);
        // The mode alone decides what BeginCursorDrawing is told, but drawing both halves also
        // needs stereo to be enabled.
        if (sideBySide && m_Host->IsStereoscopicEnabled()) {
            // Each half of the screen shows the whole picture squeezed: the halved x doubles.
            rect.x = (record.location.x + record.hotSpotOffset.x) * 2.0f;
            m_Host->DrawCursorTexture(record.cursorTexture, rect, color, 0);
            m_Host->DrawCursorTexture(record.cursorTexture, rect, color, 1);
        } else {
            m_Host->DrawCursorTexture(record.cursorTexture, rect, color, -1);
        }
    }
    m_Host->EndCursorDrawing();
}

void PointerAsMouse::SetPointerAsMouse(int index) {
    if ((index != kNoController && !IsController(index)) || index == m_Controller) {
        return;
    }
    ConsolePrintf("----- SetPointerAsMouse: %d\n", index);
    // Stored before the manager is looked up, so a controller can be chosen while there is no
    // input manager yet.
    m_Controller = index;
    InputManager* input = GetInputManagerPtr();
    if (!input) {
        return;
    }
    if (index != kNoController) {
        // A Return key held at the moment of the switch does not stay down while the pointer acts
        // as the mouse.
        input->SetKeyState(kKeyReturn, false);
        return;
    }
    // Only the input manager is updated here; the GUI hears of button 0's release from the next
    // Update, which still has it noted as down.
    for (int button = 0; button < 2; ++button) {
        if (input->GetMouseButton(button)) {
            input->SetMouseButton(button, false);
        }
    }
}

void PointerAsMouse::SetPointerTextureForDevice(int index, const std::string& path, const Vector2f& offset) {
    if (!IsController(index)) {
        return;
    }
    m_Records[index].cursorImagePath = path;
    m_Records[index].hotSpotOffset = offset;
    // Forces a new lookup, as the cached texture belongs to the old path.
    m_Records[index].cursorTexture = 0;
}

std::string PointerAsMouse::GetPointerTexturePath(int index) const {
    return IsController(index) ? m_Records[index].cursorImagePath : std::string();
}

Vector2f PointerAsMouse::GetPointerOffset(int index) const {
    return IsController(index) ? m_Records[index].hotSpotOffset : Vector2f();
}

Vector2f PointerAsMouse::GetPointerLocation(int index) const {
    return IsController(index) ? m_Records[index].location : Vector2f();
}

void PointerAsMouse::ForcePointerMode(int index, bool on) {
    if (IsController(index)) {
        m_Records[index].forceMode = on;
    }
}

bool PointerAsMouse::GetForcePointerMode(int index) const { return IsController(index) && m_Records[index].forceMode; }

void PointerAsMouse::ForcePointerLocation(int index, int x, int y) {
    if (!IsController(index)) {
        return;
    }
    // The record is moved together with the host's pointer, so the jump does not show up as a
    // mouse delta: going from x = 100 to 300 gives 0, not 200, if the host then reports 300.
    m_Records[index].location = Vector2f(static_cast<float>(x), static_cast<float>(y));
    m_Host->SetControllerPointerPosition(index, m_Records[index].location);
    m_LocationForced = true;
}

void PointerAsMouse::ForcePointerButton(int index, int button, int state) {
    if (IsController(index) && button == 0) {
        // A later call before the update replaces the earlier one, and the state waits until this
        // controller is the selected one. Nonzero means pressed; a negative state leaves nothing
        // pending.
        m_Records[index].pendingButtonState = state;
    }
}

void PointerAsMouse::ForgetPointerTextures() {
    for (PointerRecord& record : m_Records) {
        record.cursorTexture = 0;
    }
}

PointerAsMouse& GetPointerAsMouse() {
    static PointerAsMouse pointer;
    return pointer;
}

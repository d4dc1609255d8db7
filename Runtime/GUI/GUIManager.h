#pragma once

#include "Runtime/Input/InputEvent.h"

#include <cstdint>
#include <deque>
#include <vector>

class ListNode;
class MonoBehaviour;

// One script of the last layout pass with the depth it set. Scripts are held by instance id
// and resolved before each call, so one destroyed by another script's OnGUI is skipped.
struct GUIDepthEntry {
    int depth;
    int script;
    bool hasKeyboardControl;
};

// Decides which scripts' OnGUI see which event, in which order and how often: an input pass
// per queued pointer event front to back, a repaint pass back to front after the cameras,
// with GUI depth ordering, windows, keyboard focus by script and Tab cycling.
class GUIManager {
public:
    enum { kMaxMouseButtons = 32 };

    // Links a script component's GUI node into the list of GUI scripts.
    static void AddGUIBehaviour(ListNode& node);

    void QueueEvent(const InputEvent& event);
    void SendQueuedEvents();
    void Repaint();
    void DoGUIEvent(InputEvent& event, bool inputPass);

    int GetDepth() const { return m_Depth; }
    void SetDepth(int depth) { m_Depth = depth; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    // Only the repaint pass may change it.
    void SetMouseUsed(bool used);
    bool GetDidGUIWindowsEatLastEvent() const { return m_WindowsAteLastEvent; }
    void SetDidGUIWindowsEatLastEvent(bool ate) { m_WindowsAteLastEvent = ate; }
    bool IsInRepaint() const { return m_InRepaint; }
    void SetHasKeyboardControl() { m_HasKeyboardControl = true; }
    bool GetHasKeyboardControl() const { return m_HasKeyboardControl; }
    int GetKeyboardDirection() const { return m_KeyboardDirection; }
    void SetKeyboardDirection(int direction) { m_KeyboardDirection = direction; }
    int GetKeyboardScript() const { return m_KeyboardScript; }
    void SetKeyboardScriptInstanceID(int instanceID) { m_KeyboardScript = instanceID; }
    bool CurrentScriptHasKeyboardFocus() const;
    bool AnyTouchesOnScreen() const { return m_MouseButtonsDown != 0; }
    uint32_t GetMouseButtonsDown() const { return m_MouseButtonsDown; }
    float GetLastInputEventTime() const { return m_LastInputEventTime; }
    const InputEvent& GetCurrentEvent() const { return m_CurrentEvent; }
    size_t GetQueuedEventCount() const { return m_Queue.size(); }
    const std::vector<GUIDepthEntry>& GetDepthList() const { return m_DepthList; }

private:
    // The in-game windows: true when they used the event.
    bool DoWindows(InputEvent& event, int skinMode);
    void LayoutPass(InputEvent& event);
    bool InputPass(InputEvent& event);
    void RepaintPass(InputEvent& event);
    void CallScript(MonoBehaviour& script, int instanceID, InputEvent& event, bool windows, bool& used);

    std::deque<InputEvent> m_Queue;
    int m_Depth = 1;
    bool m_MouseUsed = false;
    bool m_WindowsAteLastEvent = false;
    bool m_InRepaint = false;
    std::vector<GUIDepthEntry> m_DepthList;
    bool m_HasKeyboardControl = false;
    int m_KeyboardDirection = 0;
    uint32_t m_MouseButtonsDown = 0;
    float m_LastInputEventTime = 0.0f;
    InputEvent m_CurrentEvent;
    int m_KeyboardScript = 0;
    int m_CurrentScript = 0;
    std::vector<int> m_LayoutList;
    std::vector<int> m_Scripts;
};

void InitGUIManager();
void CleanupGUIManager();
GUIManager* GetGUIManagerPtr();
GUIManager& GetGUIManager();

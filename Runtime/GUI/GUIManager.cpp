/*
 * Hands each queued input event and each repaint to the scripts' GUI code. Input reaches
 * DoGUIEvent through QueueEvent and SendQueuedEvents, while Repaint reuses the latest event under
 * the repaint type. DoGUIEvent first runs a layout pass, whose depth list then drives either the
 * input pass, front to back until something uses the event, or the repaint pass, back to front.
 * Scripts are kept as instance ids and resolved again before each call, because script code may
 * destroy other scripts in between.
 */
#include "Runtime/GUI/GUIManager.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/UserAuthorizationManager.h"

#include <algorithm>

namespace {

GUIManager* gManager = nullptr;

// Id 0, an object that is not a script and a script being destroyed all give null, so callers need
// a single test to skip an entry.
MonoBehaviour* ResolveScript(int instanceID) {
    Object* object = instanceID != 0 ? Object::LookupObjectById(instanceID) : nullptr;
    if (object == nullptr || !object->IsDerivedFrom(MonoBehaviour::GetClassIDStatic())) return nullptr;
    MonoBehaviour* script = static_cast<MonoBehaviour*>(object);
    return script->IsBeingDestroyed() ? nullptr : script;
}

const CommonScriptingClasses* CommonClasses() {
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// The pointer to member selects which cached scripting method to run. Without a scripting manager,
// or when that method was not found, the call quietly does nothing.
void CallGUIUtility(MonoMethod* CommonScriptingClasses::*method, void** arguments) {
    const CommonScriptingClasses* common = CommonClasses();
    if (common != nullptr && common->*method != nullptr) CallStaticMethod(common->*method, arguments);
}

bool IsTabKey(const InputEvent& event) {
    return event.type == InputEvent::kKeyDown && (event.keycode == 9 || event.keycode == 25);
}

}  // namespace

void InitGUIManager() {
    if (gManager == nullptr) gManager = new GUIManager();
}

void CleanupGUIManager() {
    delete gManager;
    gManager = nullptr;
}

GUIManager* GetGUIManagerPtr() { return gManager; }

GUIManager& GetGUIManager() {
    InitGUIManager();
    return *gManager;
}

void GUIManager::AddGUIBehaviour(ListNode& node) { GetGUIBehaviours().PushBack(node); }

void GUIManager::SetMouseUsed(bool used) {
    if (m_InRepaint) m_MouseUsed = used;
}

bool GUIManager::CurrentScriptHasKeyboardFocus() const {
    // A current script that has since been destroyed holds no focus.
    if (ResolveScript(m_CurrentScript) == nullptr) return false;
    // The test above has already rejected id 0, so two ids that are both unset do not count as
    // focus.
    return m_CurrentScript == m_KeyboardScript;
}

void GUIManager::QueueEvent(const InputEvent& event) {
    // Moves are not queued and so get no input pass of their own. They only replace the current
    // event, from which the next Repaint takes its data.
    if (event.type == InputEvent::kMouseMove) {
        m_CurrentEvent = event;
        return;
    }
    if (event.type == InputEvent::kIgnore) return;
    // Buttons outside the mask, negative ones too, change nothing.
    const bool knownButton = event.button >= 0 && event.button < kMaxMouseButtons;
    // The range is tested before the shift because shifting a 32-bit value by a negative count or
    // by 32 and more is undefined. Button 2 gives the bit 4; an unknown button gives 0, which
    // neither the OR nor the AND below reacts to.
    const uint32_t bit = knownButton ? 1u << event.button : 0u;
    if (event.type == InputEvent::kMouseDown) m_MouseButtonsDown |= bit;
    if (event.type == InputEvent::kMouseUp) m_MouseButtonsDown &= ~bit;
    if (event.type == InputEvent::kMouseDown || event.type == InputEvent::kMouseUp ||
        event.type == InputEvent::kKeyDown) {
        TimeManager* time = GetTimeManagerPtr();
        m_LastInputEventTime = time != nullptr ? static_cast<float>(time->GetRealtime()) : 0.0f;
    }
    m_CurrentEvent = event;
    m_Queue.push_back(event);
}

void GUIManager::SendQueuedEvents() {
    // Works on a copy and removes the entry only after the pass, so the event in progress still
    // counts as queued. Events that a script adds meanwhile go to the back and are sent by this
    // same loop.
    while (!m_Queue.empty()) {
        InputEvent event = m_Queue.front();
        DoGUIEvent(event, true);
        m_Queue.pop_front();
    }
}

void GUIManager::Repaint() {
    // Cleared ahead of the pass rather than after it, so a script that turns it on while drawing
    // is not overruled here.
    if (InputManager* input = GetInputManagerPtr()) input->SetTextFieldInput(false);
    InputEvent event = m_CurrentEvent;
    event.type = InputEvent::kRepaint;
    DoGUIEvent(event, false);
}

// The result is read back from the managed event: a window that uses the event changes its type to
// kUsed. Without the scripting classes or the event object there are no windows to ask, and the
// answer is false.
bool GUIManager::DoWindows(InputEvent& event, int skinMode) {
    m_WindowsAteLastEvent = false;
    const CommonScriptingClasses* common = CommonClasses();
    MonoManager* mono = GetMonoManagerPtr();
    if (common == nullptr || common->setBeginGUIArguments == nullptr || common->beginGUI == nullptr ||
        common->beginWindows == nullptr) {
        return false;
    }
    MonoObject* managedEvent = NewManagedEvent(&event);
    if (managedEvent == nullptr) return false;
    MonoObject* windows = mono != nullptr ? mono->GetWindowIDList() : nullptr;
    int skin = skinMode;
    int noInstance = 0;
    int layout = 1;
    // Integers are passed by address and objects by their own pointer, so the locals must stay
    // alive until the calls below return.
    void* beginArguments[5] = {managedEvent, &skin, &noInstance, &layout, windows};
    CallStaticMethod(common->setBeginGUIArguments, beginArguments);
    CallStaticMethod(common->beginGUI, nullptr);
    int zero = 0;
    void* windowArguments[3] = {&skin, windows, &zero};
    CallStaticMethod(common->beginWindows, windowArguments);
    return ManagedEventType(managedEvent) == InputEvent::kUsed;
}

void GUIManager::CallScript(MonoBehaviour& script, int instanceID, InputEvent& event, bool windows, bool& used) {
    // Set before the call so that CurrentScriptHasKeyboardFocus answers for this script while its
    // GUI code runs.
    m_CurrentScript = instanceID;
    used = script.DoGUI(&event, 1, 1, windows ? 1 : 0, 0);
}

// An authorization dialog that is a script takes the event alone: the layout list then holds just
// the dialog, and the other scripts are not called.
void GUIManager::DoGUIEvent(InputEvent& event, bool inputPass) {
    Object* dialog = GetUserAuthorizationManager().GetAuthorizationDialog();
    MonoBehaviour* exclusive =
        dialog != nullptr && dialog->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()) ? static_cast<MonoBehaviour*>(dialog)
                                                                                       : nullptr;
    List& scripts = GetGUIBehaviours();
    if (scripts.empty() && exclusive == nullptr) {
        // No repaint pass will run to clear the flag, so it is cleared here.
        m_MouseUsed = false;
        return;
    }
    const int type = event.type;
    int direction = 0;
    if (IsTabKey(event)) {
        direction = (event.modifiers & InputEvent::kShift) != 0 ? -1 : 1;
        CallGUIUtility(&CommonScriptingClasses::beginTabControlSearch, nullptr);
    }

    // The list is read by id first: an OnGUI below may add or remove scripts.
    m_LayoutList.clear();
    if (exclusive != nullptr) {
        m_LayoutList.push_back(exclusive->GetInstanceID());
    } else {
        m_Scripts.clear();
        m_Scripts.reserve(scripts.Size());
        for (ListNode* node = scripts.First(); node != scripts.End(); node = node->GetNext()) {
            m_Scripts.push_back(static_cast<BehaviourListNode*>(node)->GetOwner()->GetInstanceID());
        }
        m_LayoutList.reserve(m_Scripts.size());
        for (int id : m_Scripts) {
            MonoBehaviour* script = ResolveScript(id);
            if (script == nullptr) continue;
            // Scripts without layout get the event at once, in list order. They take no part in
            // depth sorting, and whether they used the event is not looked at.
            if (script->GetUseGUILayout()) {
                m_LayoutList.push_back(id);
                continue;
            }
            m_Depth = 1;
            m_HasKeyboardControl = false;
            script->DoGUI(&event, 0, 0, 0, 0);
        }
    }
    if (m_LayoutList.empty()) return;

    // The same event object serves both passes, so its type is switched for the layout and put
    // back before the real pass.
    event.type = InputEvent::kLayout;
    LayoutPass(event);
    event.type = type;

    bool used = false;
    if (inputPass) {
        used = InputPass(event);
        if (type == InputEvent::kMouseDown) {
            // A press that nothing used drops the keyboard focus by setting control 0.
            if (!used) {
                int none = 0;
                void* arguments[1] = {&none};
                CallGUIUtility(&CommonScriptingClasses::setKeyboardControl, arguments);
            }
            // Accumulates over several presses and releases; RepaintPass starts again from false.
            m_MouseUsed |= used;
        } else if (type == InputEvent::kMouseUp) {
            m_MouseUsed |= used;
        }
    } else {
        RepaintPass(event);
    }
    if (direction != 0 && !used) {
        void* arguments[1] = {&direction};
        CallGUIUtility(&CommonScriptingClasses::endTabControlSearch, arguments);
    }
}

void GUIManager::LayoutPass(InputEvent& event) {
    DoWindows(event, 0);
    m_DepthList.clear();
    size_t served = 0;
    for (int id : m_LayoutList) {
        MonoBehaviour* script = ResolveScript(id);
        if (script == nullptr) continue;
        ++served;
        // Reset before each script and read back after it, so a script that sets no depth counts
        // as depth 1 and does not inherit its predecessor's.
        m_Depth = 1;
        m_HasKeyboardControl = false;
        script->DoGUI(&event, 1, 1, served == m_LayoutList.size() ? 1 : 0, 0);
        m_DepthList.push_back(GUIDepthEntry{m_Depth, id, m_HasKeyboardControl});
    }
    // Lower depths come first, which means in front. The sort is stable: scripts A, B, C with
    // depths 1, 0, 1 become B, A, C.
    std::stable_sort(m_DepthList.begin(), m_DepthList.end(),
                     [](const GUIDepthEntry& a, const GUIDepthEntry& b) { return a.depth < b.depth; });
    const bool keyboardScriptListed =
        ResolveScript(m_KeyboardScript) != nullptr &&
        std::any_of(m_DepthList.begin(), m_DepthList.end(),
                    [this](const GUIDepthEntry& entry) { return entry.script == m_KeyboardScript; });
    // The focus stays with its script while that is still listed; otherwise the front script takes
    // over, or none when the list is empty.
    if (!keyboardScriptListed) m_KeyboardScript = m_DepthList.empty() ? 0 : m_DepthList.front().script;
}

bool GUIManager::InputPass(InputEvent& event) {
    const size_t count = m_DepthList.size();
    bool windowsDone = false;
    for (size_t k = 0; k < count; ++k) {
        const GUIDepthEntry entry = m_DepthList[k];
        bool windowsHere = false;
        // Windows get the event just before the first script of depth 1 or more, or before the
        // last script if there is none. With depths -1, 0, 2 they come before the script of depth
        // 2.
        if (!windowsDone && (k + 1 == count || entry.depth >= 1)) {
            windowsDone = windowsHere = true;
            if (DoWindows(event, 0)) return true;
        }
        MonoBehaviour* script = ResolveScript(entry.script);
        if (script == nullptr) continue;
        bool used = false;
        CallScript(*script, entry.script, event, windowsHere, used);
        if (used) return true;
    }
    return false;
}

void GUIManager::RepaintPass(InputEvent& event) {
    m_MouseUsed = false;
    m_InRepaint = true;
    DoWindows(event, 0);
    // Windows draw after the scripts of depth >= 1 and before those of depth <= 0.
    bool windowsGiven = false;
    for (size_t k = m_DepthList.size(); k-- > 0;) {
        const GUIDepthEntry entry = m_DepthList[k];
        // For sorted depths -1, 0, 1, 2 the loop starts at 2, whose neighbour in front has depth
        // 1, and goes on to 1, whose neighbour has depth 0. That script gets the windows.
        const bool windowsHere = !windowsGiven && (k == 0 || m_DepthList[k - 1].depth <= 0);
        windowsGiven = windowsGiven || windowsHere;
        MonoBehaviour* script = ResolveScript(entry.script);
        if (script == nullptr) continue;
        bool used = false;
        CallScript(*script, entry.script, event, windowsHere, used);
    }
    m_InRepaint = false;
}

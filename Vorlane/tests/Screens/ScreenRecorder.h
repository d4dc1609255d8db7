#pragma once

#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Screens/TransitionLoader.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ScreenTest {

// Everything the recording screens, loaders and transitions were told, in order, as
// "<who> <what>" lines.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

inline void note(const std::string& line) { journal().push_back(line); }

// The journal's lines that start with a prefix, in order.
inline std::vector<std::string> linesStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : journal()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// A screen that writes every call it gets to the journal under its label. Behaviour can be
// added per call: onEnter runs inside enter(), consumes answers consumesInput().
class RecordingScreen : public Vorlane::GameScreen {
public:
    RecordingScreen(unsigned int name, const std::string& label) : GameScreen(name), mLabel(label) {}
    ~RecordingScreen() override { note(mLabel + " deleted"); }

    void enter() override {
        note(mLabel + " enter");
        if (onEnter) {
            onEnter();
        }
    }
    void exit() override { note(mLabel + " exit"); }
    void recreateGraphicsContext() override { note(mLabel + " recreate"); }
    void beingStacked() override { note(mLabel + " beingStacked"); }
    void regainedTop() override { note(mLabel + " regainedTop"); }
    void update(float, bool isTop) override { note(mLabel + (isTop ? " update top" : " update")); }
    void draw(int layer) override {
        note(mLabel + " draw " + std::to_string(layer));
        if (onDraw) {
            onDraw(layer);
        }
    }
    void loadPropertyList(const Vorlane::PropertyList& properties) override {
        std::string line = mLabel + " properties";
        for (const auto& entry : properties) {
            line += " " + entry.first + "=" + entry.second.asString();
        }
        note(line);
        if (onProperties) {
            onProperties();
        }
    }
    void touchDown(int touchId, Vorlane::Vector2 position) override {
        note(mLabel + " down " + std::to_string(touchId) + " " + _point(position));
    }
    void touchMoved(int touchId, Vorlane::Vector2 position, Vorlane::Vector2 previous) override {
        note(mLabel + " moved " + std::to_string(touchId) + " " + _point(position) + " from " + _point(previous));
    }
    void touchUp(int touchId, Vorlane::Vector2 position) override {
        note(mLabel + " up " + std::to_string(touchId) + " " + _point(position));
    }
    void touchLost(int touchId) override { note(mLabel + " lost " + std::to_string(touchId)); }
    void scrollWheelUp() override { note(mLabel + " wheelUp"); }
    void scrollWheelDown() override { note(mLabel + " wheelDown"); }
    void backKeyPressed() override { note(mLabel + " backKey"); }
    void accelerometerChanged(float x, float, float) override {
        note(mLabel + " tilt " + std::to_string(static_cast<int>(x)));
    }
    bool consumesInput() override { return consumes; }
    void notifyTransitionPhaseChange(unsigned int phase) override {
        note(mLabel + " phase " + std::to_string(phase));
    }

    const std::string& label() const { return mLabel; }

    std::function<void()> onEnter;
    std::function<void()> onProperties;
    std::function<void(int)> onDraw;
    bool consumes = true;

private:
    static std::string _point(const Vorlane::Vector2& p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    std::string mLabel;
};

// A screen loader that knows a set of names; each screen it makes is labelled with the name's
// label and a running number ("A1", "A2", ...). Set up makes each new screen before it is
// handed over.
class RecordingLoader {
public:
    explicit RecordingLoader(const std::string& label) : mLabel(label) {}

    void knows(unsigned int name, const std::string& label) { mLabels[name] = label; }

    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &RecordingLoader::load); }

    void load(void* data) {
        auto* parameters = static_cast<Vorlane::ScreenLoaderParameters*>(data);
        note(mLabel + " asked " + std::to_string(parameters->screenName));
        auto known = mLabels.find(parameters->screenName);
        if (known == mLabels.end()) {
            parameters->result = nullptr;
            return;
        }
        std::string label = known->second + std::to_string(++mMade[parameters->screenName]);
        auto* screen = new RecordingScreen(parameters->screenName, label);
        if (setUp) {
            setUp(*screen);
        }
        parameters->result = screen;
    }

    std::function<void(RecordingScreen&)> setUp;

private:
    std::string mLabel;
    std::map<unsigned int, std::string> mLabels;
    std::map<unsigned int, int> mMade;
};

// A transition that reports a scripted list of phases, one per update (the last one from
// then on), and notes its updates, draws and deletion.
class ScriptedTransition : public Vorlane::Transition {
public:
    ScriptedTransition(const std::string& label, const std::vector<unsigned int>& phases)
        : mLabel(label), mPhases(phases) {}
    ~ScriptedTransition() override { note(mLabel + " deleted"); }

    void setup(float duration) override { note(mLabel + " setup " + std::to_string(static_cast<int>(duration * 10))); }
    void setup(float duration, const Vorlane::PropertyList& properties) override {
        note(mLabel + " setup " + std::to_string(static_cast<int>(duration * 10)) + " with " +
             std::to_string(properties.size()));
    }
    unsigned int update(float) override {
        unsigned int phase = mPhases[mNext < mPhases.size() ? mNext : mPhases.size() - 1];
        ++mNext;
        note(mLabel + " update " + std::to_string(phase));
        return phase;
    }
    void draw() override { note(mLabel + " draw"); }

private:
    std::string mLabel;
    std::vector<unsigned int> mPhases;
    size_t mNext = 0;
};

// A transition loader for kinds 100 and up: each kind makes a scripted transition labelled
// "T<kind>".
class ScriptedTransitionLoader {
public:
    void script(unsigned int kind, const std::vector<unsigned int>& phases) { mScripts[kind] = phases; }

    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &ScriptedTransitionLoader::load); }

    void load(void* data) {
        auto* parameters = static_cast<Vorlane::TransitionLoader::TransitionLoaderParameters*>(data);
        auto script = mScripts.find(parameters->kind);
        if (script != mScripts.end()) {
            parameters->result = new ScriptedTransition("T" + std::to_string(parameters->kind), script->second);
        }
    }

private:
    std::map<unsigned int, std::vector<unsigned int> > mScripts;
};

}  // namespace ScreenTest

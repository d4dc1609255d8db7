#pragma once

#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/Callback.h"
#include "Utilities/Message.h"
#include "Utilities/MessageReceiver.h"

#include <ostream>
#include <string>
#include <vector>

namespace KDRTest {

// "key=t:value" per property in key order; t is the type the value was written as
// (s text, i int, f float, v vector, c colour).
inline std::vector<std::string> describe(const Vorlane::PropertyList& properties) {
    static const char kTypeLetters[] = "sifvrca";
    std::vector<std::string> lines;
    for (const auto& entry : properties) {
        int type = entry.second.getType();
        char letter = type >= 0 && type < 7 ? kTypeLetters[type] : '?';
        lines.push_back(entry.first + "=" + letter + ":" + entry.second.asString());
    }
    return lines;
}

// A screen opened by the stack: its type and the properties it was handed.
struct OpenedScreen {
    unsigned int name;
    std::vector<std::string> properties;
};

inline bool operator==(const OpenedScreen& a, const OpenedScreen& b) {
    return a.name == b.name && a.properties == b.properties;
}

inline std::ostream& operator<<(std::ostream& out, const OpenedScreen& screen) {
    out << "screen " << screen.name << " {";
    for (const std::string& line : screen.properties) {
        out << " " << line;
    }
    return out << " }";
}

// Stands in for every screen of the game: it only notes what it was opened with.
class RecordedScreen : public Vorlane::GameScreen {
public:
    RecordedScreen(unsigned int name, std::vector<OpenedScreen>& opened) : GameScreen(name), mOpened(opened) {}

    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {}
    void loadPropertyList(const Vorlane::PropertyList& properties) override {
        mOpened.push_back(OpenedScreen{getName(), describe(properties)});
    }

private:
    std::vector<OpenedScreen>& mOpened;
};

// A broadcast message as it was sent.
struct SentMessage {
    unsigned int id;
    std::vector<std::string> properties;
};

inline bool operator==(const SentMessage& a, const SentMessage& b) {
    return a.id == b.id && a.properties == b.properties;
}

inline std::ostream& operator<<(std::ostream& out, const SentMessage& message) {
    out << "message " << message.id << " {";
    for (const std::string& line : message.properties) {
        out << " " << line;
    }
    return out << " }";
}

// The screen stack and the broadcasts as the game flow sees them: every screen type opens
// a recorded screen, every game message is noted. The stack is emptied on both ends.
class FlowRecorder : public Vorlane::MessageReceiver {
public:
    FlowRecorder() : MessageReceiver(Vorlane::MC_GAME) {
        Vorlane::SoundManager::getInstancePtr();
        mLoader = Vorlane::makeMemberCallback(this, &FlowRecorder::_load);
        Vorlane::ScreenManager::addScreenLoader(mLoader, 50);
    }

    ~FlowRecorder() override {
        Vorlane::ScreenManager::shutdown();
        Vorlane::ScreenManager::removeScreenLoader(mLoader);
        Vorlane::SoundManager::teardown();
    }

    int messageRx(const Vorlane::Message& message) override {
        messages.push_back(SentMessage{message.mID, describe(message.mProperties)});
        return 0;
    }

    // Runs the stack in frames of 1/32 s until no transition is left and the queue is
    // applied; the number of frames it took.
    int settle() {
        int frames = 0;
        do {
            Vorlane::ScreenManager::update(kFrame);
            ++frames;
        } while (Vorlane::ScreenManager::isTransitioning() && frames < 200);
        Vorlane::ScreenManager::update(kFrame);
        return frames;
    }

    // The types of the screens on the stack, bottom first.
    std::vector<unsigned int> stack() const {
        std::vector<unsigned int> names;
        for (unsigned int i = 0; i < Vorlane::ScreenManager::getScreenCount(); ++i) {
            names.push_back(Vorlane::ScreenManager::getScreenAt(static_cast<int>(i))->getName());
        }
        return names;
    }

    // Opens a screen at once, as if an earlier change had put it there.
    void place(unsigned int name) {
        Vorlane::ScreenManager::pushScreen(name);
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kFrame);
        opened.clear();
    }

    static constexpr float kFrame = 0.03125f;

    std::vector<OpenedScreen> opened;
    std::vector<SentMessage> messages;

private:
    void _load(void* data) {
        auto* parameters = static_cast<Vorlane::ScreenLoaderParameters*>(data);
        parameters->result = new RecordedScreen(parameters->screenName, opened);
    }

    Vorlane::CallbackPtr mLoader;
};

}  // namespace KDRTest

/*
 * Supplies the common ground of the sound tests: a fixture that rebuilds the managers and the TV's
 * media interface around each test, and helpers to observe loading and playing. Sounds are written
 * to a temporary folder, which the file manager searches. Instances that arrive through callbacks
 * collect in InstanceCatcher, and DeferredHandler can hold reads back so that a test decides when
 * they finish. Calls to the TV are read from a journal that is emptied at the end of SetUp.
 */
#pragma once

#include "IO/FileManager.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"
#include "VorlaneTest/LogCapture.h"
#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace SoundTest {

// Keeps every instance that a request receives.
class InstanceCatcher {
public:
    // Both callbacks point back at this catcher, so it has to live until the requests made with
    // them are answered.
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &InstanceCatcher::onInstance); }
    Vorlane::CallbackPtr fileCallback() { return Vorlane::makeMemberCallback(this, &InstanceCatcher::onFileInstance); }

    // Adds one entry to instances, groups, indices and tags, so the same index describes one
    // request. Mixing in file requests breaks this for groups and indices, because onFileInstance
    // fills paths instead.
    void onInstance(void* parameters) {
        auto* loaded = static_cast<Vorlane::SoundEffectInstanceLoadedParameters*>(parameters);
        instances.push_back(loaded->instance);
        groups.push_back(loaded->groupId);
        indices.push_back(loaded->soundIndex);
        // A request without a tag adds an empty string, which keeps tags in step with instances.
        tags.push_back(loaded->userData.keyExists("tag") ? loaded->userData["tag"].asString() : std::string());
    }

    void onFileInstance(void* parameters) {
        auto* loaded = static_cast<Vorlane::SoundFileInstanceLoadedParameters*>(parameters);
        instances.push_back(loaded->instance);
        paths.push_back(loaded->path);
        tags.push_back(loaded->userData.keyExists("tag") ? loaded->userData["tag"].asString() : std::string());
    }

    std::vector<Vorlane::SharedPtr<Vorlane::SoundEffectInstance> > instances;
    std::vector<int> groups;
    std::vector<int> indices;
    std::vector<std::string> paths;
    std::vector<std::string> tags;
};

// A file handler, asked before the file system, that holds back the reads of files that
// exist until the test answers them; everything else it passes on at once.
class DeferredHandler : public Vorlane::FileManager::FileHandler {
public:
    explicit DeferredHandler(const std::string& root) : mRoot(root) {}

    // Reports the file as not found here, so that the question goes on to the next handler and is
    // not held back.
    void fileExists(const std::string& name, Vorlane::CallbackPtr callback,
                    const Vorlane::PropertyList& userData) override {
        Vorlane::FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
    }

    void readFile(const std::string& name, Vorlane::CallbackPtr callback,
                  const Vorlane::PropertyList& userData) override {
        std::string contents = TestSupport::readFile(mRoot + name);
        // An empty file is treated like a missing one: the read is passed on and not counted.
        if (contents.empty()) {
            Vorlane::FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
            return;
        }
        held.push_back(Held{name, callback, userData});
        ++reads;
    }

    // Answers the oldest held read with the file's bytes.
    void answer() {
        // A copy, taken out of the list before the callback runs. The callback may start another
        // read, which appends to held and could leave a reference dangling. There must be a held
        // read, as front() on an empty vector is undefined.
        Held read = held.front();
        held.erase(held.begin());
        // Read again at this moment, so a file changed since the request is delivered with its new
        // contents.
        std::string contents = TestSupport::readFile(mRoot + read.name);
        char* buffer = new char[contents.size()];
        std::copy(contents.begin(), contents.end(), buffer);
        Vorlane::FileManager::getInstancePtr()->_readSuccess(read.name, this);
        // These parameters live on the stack until answer returns; a callback that needs them
        // later has to copy them.
        Vorlane::FileManager::ReadFileCallbackParameters parameters{read.name, buffer,
                                                                  static_cast<uint32_t>(contents.size()),
                                                                  mRoot + read.name, getName(), read.userData};
        read.callback->invoke(&parameters);
    }

    std::string getName() override { return "DEFERRED"; }

    struct Held {
        std::string name;
        Vorlane::CallbackPtr callback;
        Vorlane::PropertyList userData;
    };
    std::vector<Held> held;
    // Counts the reads ever held. Answering one shortens held but does not lower this number.
    int reads = 0;

private:
    std::string mRoot;
};

// User data with the "tag" entry that InstanceCatcher reads back, to match an answer with its
// request.
inline Vorlane::PropertyList tagged(const std::string& tag) {
    Vorlane::PropertyList userData;
    userData["tag"] = tag;
    return userData;
}

// A fresh file manager over a temporary content folder, the TV's media interface up with the
// sound layer's callback, a fresh sound manager, and an empty call journal.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The accessor makes a new instance when there is none, so deleting here and asking again
        // below gives managers without state from an earlier test.
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 0);
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
        KoraJournal::clearForcedResults();
        KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
        // The media interface has to be up before a sound is played, and it needs the table's
        // callback to report its events. A failure ends SetUp here.
        ASSERT_EQ(KORA_MEDIA_Initialize(_MediaEventCallback, &options), KORA_OK);
        Vorlane::SoundManager::teardown();
        manager = Vorlane::SoundManager::getInstancePtr();
        // The table's music memory outlives managers: start each test without it.
        _setCurrentMusicTrack(nullptr);
        // A start event on the music channel resets the count of restarts, which would otherwise
        // carry over from an earlier test.
        _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_START);
        // Comes last, so that the calls made by the setup itself do not appear in a test's
        // expectations.
        KoraJournal::clear();
    }

    void TearDown() override {
        // Before the teardown, so that a refusal forced by the test does not affect the calls made
        // while shutting down. The sound manager goes while the media interface and the file
        // manager still exist.
        KoraJournal::clearForcedResults();
        Vorlane::SoundManager::teardown();
        KORA_MEDIA_Finalize();
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }

    // Writes the sound list and reads it.
    void list(const std::string& body) {
        // The body holds just the inner elements; the root element is added here.
        dir.write("Audio/sounds.xml", "<SoundList>" + body + "</SoundList>");
        manager->init("/Audio/sounds.xml", 16000);
    }

    // The path is relative to the temporary folder. The short default length lets a sound finish
    // quickly in tests that wait for its real end.
    std::string sound(const std::string& relative, double seconds = 0.05) {
        return dir.write(relative, TestSupport::toneWavOfSeconds(seconds));
    }

    // The arguments of every journalled call of that function, in order.
    static std::vector<std::string> argumentsOf(const std::string& function) {
        std::vector<std::string> arguments;
        for (const KoraJournal::Call& call : KoraJournal::calls()) {
            if (call.function == function) {
                arguments.push_back(call.arguments);
            }
        }
        return arguments;
    }

    // Each entry reads "channel, bytes": "1, 4096" is a chunk of 4096 bytes on channel 1.
    static std::vector<std::string> playedBuffers() { return argumentsOf("KORA_MEDIA_PlayBuffer"); }

    // Reads of files that exist wait for deferred.answer() from now on.
    void deferReads() { Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &deferred); }

    // Lets the TV raise its events until `done` holds; false when the time ran out first.
    static bool updateMediaUntil(const std::function<bool()>& done, double seconds = 5.0) {
        // The steady clock is not moved by changes to the system time, so the limit holds.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            KORA_STANDIN_UpdateMedia();
            // Checked after each round of events, so a condition that already holds still lets one
            // round pass. With a limit of zero seconds the condition is not checked at all.
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    TestSupport::TempDir dir;
    // Has to be declared after dir: members are initialised in order of declaration, and this one
    // takes its path. The file manager holds a plain pointer to it, and TearDown deletes that
    // manager before the members go.
    DeferredHandler deferred{dir.path()};
    // Not owned: SetUp fetches it, and teardown leaves it pointing at a manager that is gone.
    Vorlane::SoundManager* manager = nullptr;
};

}  // namespace SoundTest

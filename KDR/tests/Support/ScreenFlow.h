#pragma once

#include "Support/FlowRecorder.h"

#include "Screens/ScreenManager.h"
#include "Utilities/Callback.h"

#include <functional>
#include <map>

namespace KDRTest {

// The game flow around the screens under test: the ids given make their real (or stand-in)
// screens, every other id a recorded screen.
class ScreenFlow : public FlowRecorder {
public:
    typedef std::function<Vorlane::GameScreen*()> Maker;

    explicit ScreenFlow(std::map<unsigned int, Maker> makers)
        : mMakers(makers), mLoader(Vorlane::makeMemberCallback(this, &ScreenFlow::_load)) {
        Vorlane::ScreenManager::addScreenLoader(mLoader, 0);
    }
    ~ScreenFlow() override { Vorlane::ScreenManager::removeScreenLoader(mLoader); }

private:
    void _load(void* data) {
        auto* request = static_cast<Vorlane::ScreenLoaderParameters*>(data);
        auto maker = mMakers.find(request->screenName);
        if (maker != mMakers.end()) {
            request->result = maker->second();
        }
    }

    std::map<unsigned int, Maker> mMakers;
    Vorlane::CallbackPtr mLoader;
};

}  // namespace KDRTest

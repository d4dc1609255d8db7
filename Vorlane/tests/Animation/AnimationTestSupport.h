#pragma once

#include "Animation/Animation.h"
#include "Math/LinearCurve.h"
#include "Utilities/Callback.h"

#include <string>
#include <utility>
#include <vector>

namespace AnimationTest {

// A linear curve through the keys (position, value), in order.
inline Vorlane::SharedPtr<Vorlane::Curve> linear(const std::vector<std::pair<float, float> >& keys) {
    Vorlane::SharedPtr<Vorlane::Curve> curve(new Vorlane::LinearCurve());
    for (const auto& key : keys) {
        curve->addCurveKey(Vorlane::CurveKey(key.first, key.second));
    }
    curve->computeTangents();
    return curve;
}

// The same value from 0 to `length`.
inline Vorlane::SharedPtr<Vorlane::Curve> constant(float value, float length) {
    return linear({{0.0f, value}, {length, value}});
}

// The text of a linear curve file through the keys.
inline std::string curveXml(const std::vector<std::pair<float, float> >& keys) {
    std::string xml = "<Curve type=\"linear\"><Keys>";
    for (const auto& key : keys) {
        xml += "<Key position=\"" + std::to_string(key.first) + "\" value=\"" + std::to_string(key.second) + "\"/>";
    }
    return xml + "</Keys></Curve>";
}

// Every AnimationEventCallbackParameters received, with the animation's name at that moment.
class EventLog {
public:
    struct Entry {
        Vorlane::Animation* animation;
        std::string name;
        int32_t value;
        int32_t type;
    };

    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &EventLog::onEvent); }

    void onEvent(void* parameters) {
        auto* event = static_cast<Vorlane::AnimationEventCallbackParameters*>(parameters);
        entries.push_back(Entry{event->animation, event->animation->getName(), event->value, event->type});
    }

    std::vector<int32_t> types() const {
        std::vector<int32_t> result;
        for (const Entry& entry : entries) {
            result.push_back(entry.type);
        }
        return result;
    }

    std::vector<Entry> entries;
};

}  // namespace AnimationTest

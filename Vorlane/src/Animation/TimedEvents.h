#pragma once

#include <cstdint>
#include <vector>

namespace Vorlane {
namespace TimedEvents {

// Markers and the events of the event tracks are lists ascending by `time`; a new entry
// goes after the last one whose time is not greater, so equal times keep their order.
template <typename Event>
void insert(std::vector<Event>& events, const Event& event) {
    typename std::vector<Event>::iterator position = events.end();
    while (position != events.begin() && (position - 1)->time > event.time) {
        --position;
    }
    events.insert(position, event);
}

// The last index whose time is below `time`; -1 when none is.
template <typename Event>
int32_t lastIndexBefore(const std::vector<Event>& events, float time) {
    int32_t index = -1;
    while (index + 1 < static_cast<int32_t>(events.size()) && events[static_cast<size_t>(index + 1)].time < time) {
        ++index;
    }
    return index;
}

template <typename Event>
float lastTime(const std::vector<Event>& events) {
    return events.empty() ? 0.0f : events.back().time;
}

template <typename Event>
bool hasNext(const std::vector<Event>& events, int32_t lastRun) {
    return lastRun + 1 < static_cast<int32_t>(events.size());
}

}  // namespace TimedEvents
}  // namespace Vorlane

#pragma once

#include <memory>
#include <vector>

// The state objects of one kind: one per distinct description, compared field by field,
// kept for the device's life so that callers may compare states by address.
template <class Object, class Description>
class StateObjectCache {
public:
    Object* Find(const Description& description) const {
        for (const std::unique_ptr<Object>& object : m_Objects) {
            if (object->sourceState == description) {
                return object.get();
            }
        }
        return nullptr;
    }

    // A new object for a description that Find does not know.
    Object* Add(const Description& description) {
        m_Objects.emplace_back(new Object());
        m_Objects.back()->sourceState = description;
        return m_Objects.back().get();
    }

    Object* FindOrAdd(const Description& description) {
        Object* found = Find(description);
        return found != nullptr ? found : Add(description);
    }

    size_t Size() const { return m_Objects.size(); }
    void Clear() { m_Objects.clear(); }

private:
    std::vector<std::unique_ptr<Object>> m_Objects;
};

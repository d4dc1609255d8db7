#pragma once

#include "Utilities/Callback.h"

namespace Cascadoria {

// Forwards to its object until the object lets go of it, for services that may answer after
// the object is gone and offer no way to withdraw the request.
template <class T>
class CallbackRelay : public Vorlane::Callback {
public:
    typedef void (T::*Method)(void*);

    CallbackRelay(T* object, Method method) : mObject(object), mMethod(method) {}

    void invoke(void* parameters) override {
        if (mObject) {
            (mObject->*mMethod)(parameters);
        }
    }
    void disconnect() { mObject = nullptr; }

    static Vorlane::CallbackPtr make(T* object, Method method) {
        return Vorlane::CallbackPtr(new CallbackRelay(object, method));
    }
    static void disconnect(const Vorlane::CallbackPtr& relay) {
        if (relay) {
            static_cast<CallbackRelay*>(relay.get())->disconnect();
        }
    }

private:
    T* mObject;
    Method mMethod;
};

}  // namespace Cascadoria

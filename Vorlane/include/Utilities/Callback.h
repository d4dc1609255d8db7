#pragma once

#include "Containers/SharedPtr.h"

namespace Vorlane {

// The one callable of the engine: a service invokes it with the address of a parameter
// record that the service defines and that is valid during the call only.
class Callback {
public:
    typedef void (*Function)(void*);

    Callback() : mFunction(nullptr) {}
    explicit Callback(Function function) : mFunction(function) {}
    virtual ~Callback() {}

    virtual void invoke(void* parameters) {
        if (mFunction) {
            mFunction(parameters);
        }
    }

private:
    Function mFunction;
};

typedef SharedPtr<Callback> CallbackPtr;

// A callback bound to an object and one of its members; it does not keep the object alive.
template <typename T>
class MemberCallback : public Callback {
public:
    typedef void (T::*Method)(void*);

    MemberCallback(T* object, Method method) : Callback(), mObject(object), mMethod(method) {}
    ~MemberCallback() override {}

    void invoke(void* parameters) override {
        if (mMethod && mObject) {
            (mObject->*mMethod)(parameters);
        }
    }

private:
    T* mObject;
    Method mMethod;
};

// The request idiom in one call: a member callback of `object`, handed over as a CallbackPtr.
template <typename T>
CallbackPtr makeMemberCallback(T* object, typename MemberCallback<T>::Method method) {
    SharedPtr<MemberCallback<T> > callback(new MemberCallback<T>(object, method));
    return static_pointer_cast<Callback>(callback);
}

}  // namespace Vorlane

#pragma once

#include "IO/FileManager.h"
#include "Utilities/Callback.h"

namespace Vorlane {

// A file-read callback that reaches its owner only while the owner lives: the owner detaches
// it on the way out, and a file that arrives later is freed unread.
template <typename T>
class DetachableFileListener : public Callback {
public:
    typedef void (T::*Method)(void*);

    DetachableFileListener(T* owner, Method method) : mOwner(owner), mMethod(method) {}

    void invoke(void* parameters) override {
        if (mOwner) {
            (mOwner->*mMethod)(parameters);
            return;
        }
        FileManager::ReadFileCallbackParameters& file =
            *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
        delete[] file.buffer;
        file.buffer = nullptr;
    }

    void detach() { mOwner = nullptr; }

private:
    T* mOwner;
    Method mMethod;
};

}  // namespace Vorlane

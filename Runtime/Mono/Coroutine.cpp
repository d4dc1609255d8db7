/*
 * Steps a managed enumerator as a script coroutine. Run calls MoveNext and reads Current, and
 * HandleYield turns the yielded object into the next wake-up: a delayed call, a link from another
 * coroutine, a download poll or an operation callback. Each pending wake-up owns one reference,
 * and all but the link come back through Continue, which checks the owner. The managed wrapper is
 * tracked by a flag outside the count, so the native object is deleted only once the count is zero
 * and the wrapper has let go, in either order.
 */
#include "Runtime/Mono/Coroutine.h"

#include "Runtime/Export/WWW.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/AsyncOperation.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kNextFrameMode = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;

std::mutex& QueuedReleasesLock() {
    static std::mutex lock;
    return lock;
}

std::vector<Coroutine*>& QueuedReleases() {
    static std::vector<Coroutine*> queued;
    return queued;
}

// Coroutines that a managed wrapper holds. The wrappers live in the collector's heap, which
// no leak check reads, and one whose finalizer has not run when the runtime shuts down holds
// its coroutine to the end: kept here, that coroutine stays ours rather than lost. Never
// destroyed, so that it outlasts every static destructor. On the main thread only.
std::unordered_set<Coroutine*>& HeldByManaged() {
    static std::unordered_set<Coroutine*>* held = new std::unordered_set<Coroutine*>();
    return *held;
}

// Reads the bytes right after the object header. The managed class must therefore declare this
// field first, with a layout that matches T, and object must not be null.
template <class T>
T FirstField(MonoObject* object) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + sizeof(MonoObject));
}

// What the download's repeating call holds: a reference to each.
struct DownloadWait {
    Coroutine* coroutine;
    WWW* www;
};

void ReleaseDownloadWait(void* userData) {
    DownloadWait* wait = static_cast<DownloadWait*>(userData);
    wait->www->Release();
    // Copied out because the record is freed before the reference is dropped, and that drop may
    // delete the coroutine.
    Coroutine* coroutine = wait->coroutine;
    delete wait;
    coroutine->DropReference();
}

// Compares record addresses, because one owner can have several downloads pending under the same
// callback and only one of them is to be cancelled.
bool IsThisWait(void* userData, void* wait) { return userData == wait; }

}  // namespace

// The handle is pinned: m_Enumerator is a raw pointer, so the collector must neither move nor free
// the object. The count starts at 1 for the creator, who has to drop it.
Coroutine::Coroutine(MonoObject* enumerator, MonoMethod* method, MonoMethod* moveNext, MonoMethod* current,
                     MonoBehaviour* owner)
    : m_Enumerator(enumerator),
      m_Handle(mono_gchandle_new(enumerator, 1)),
      m_Method(method),
      m_MoveNext(moveNext),
      m_Current(current),
      m_Owner(owner),
      m_RefCount(1),
      m_ReferencedByManaged(false),
      m_Finished(false),
      m_WaitingCoroutine(nullptr),
      m_WaitedForCoroutine(nullptr),
      m_AwaitedOperation(nullptr) {}

Coroutine::~Coroutine() {
    if (m_ReferencedByManaged) {
        HeldByManaged().erase(this);
    }
    if (m_Handle != 0) {
        mono_gchandle_free(m_Handle);
    }
}

// The extra reference keeps this object alive while the script runs. The count is noted before
// that reference is dropped: 2 or more means another holder remains, while 1 means the drop may
// have deleted this object, so no member may be touched afterwards.
void Coroutine::Run() {
    AddReference();
    MonoObject* exception = nullptr;
    MonoObject* more = mono_runtime_invoke(m_MoveNext, m_Enumerator, nullptr, &exception);
    int noted = m_RefCount;
    DropReference();
    // Every other holder let go while the script ran (it stopped itself): nothing is left to do.
    if (noted == 1) {
        return;
    }
    int context = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    if (exception != nullptr) {
        LogManagedException(exception, context);
        return;
    }
    bool stepped = more != nullptr && *static_cast<bool*>(mono_object_unbox(more));
    if (!stepped) {
        // Only a normal end resumes the waiter. After an exception it stays linked until the last
        // DropReference lets it go without running it. Both links are cleared before Run, since
        // the waiter may yield on something new and set its own link again; the final drop returns
        // the reference taken in HandleYield.
        if (Coroutine* waiting = m_WaitingCoroutine) {
            waiting->m_WaitedForCoroutine = nullptr;
            m_WaitingCoroutine = nullptr;
            if (waiting->m_Owner != nullptr) {
                waiting->Run();
            }
            waiting->DropReference();
        }
        return;
    }
    // Detach may have been called while MoveNext ran. Without an owner nothing can be scheduled,
    // so the yielded value is not read.
    if (m_Owner == nullptr) {
        return;
    }
    MonoObject* yielded = mono_runtime_invoke(m_Current, m_Enumerator, nullptr, &exception);
    if (exception != nullptr) {
        LogManagedException(exception, context);
        return;
    }
    HandleYield(yielded);
}

void Coroutine::HandleYield(MonoObject* yielded) {
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    if (yielded == nullptr) {
        Schedule(0.0f, kNextFrameMode);
    } else if (common.waitForSeconds != nullptr && mono_object_isinst(yielded, common.waitForSeconds)) {
        float seconds = FirstField<float>(yielded);
        // NaN would sort nowhere in the time-ordered queue.
        Schedule(std::isnan(seconds) ? 0.0f : seconds, kNextFrameMode);
    } else if (common.waitForFixedUpdate != nullptr && mono_object_isinst(yielded, common.waitForFixedUpdate)) {
        Schedule(0.0f, DelayedCallManager::kRunFixedFrameRate);
    } else if (common.waitForEndOfFrame != nullptr && mono_object_isinst(yielded, common.waitForEndOfFrame)) {
        Schedule(0.0f, DelayedCallManager::kEndOfFrame);
    } else if (common.coroutine != nullptr && mono_object_isinst(yielded, common.coroutine)) {
        Coroutine* other = FirstField<Coroutine*>(yielded);
        // Nothing is left to wait for, so the next step runs at once, nested inside the current
        // one.
        if (other == nullptr || other->m_Finished) {
            Continue(m_Owner, this);
        } else if (other->m_WaitingCoroutine != nullptr) {
            LogString("Another coroutine is already waiting for this coroutine!\n"
                      "Currently only one coroutine can wait for another coroutine!");
        } else {
            // This reference belongs to the other coroutine's waiting slot. It is returned when
            // that coroutine ends, when its count reaches zero, or when this one is detached.
            AddReference();
            other->m_WaitingCoroutine = this;
            m_WaitedForCoroutine = other;
        }
    } else if (common.www != nullptr && mono_object_isinst(yielded, common.www)) {
        WWW* www = FirstField<WWW*>(yielded);
        if (www != nullptr) {
            WaitForDownload(www);
        }
    } else if (common.asyncOperation != nullptr && mono_object_isinst(yielded, common.asyncOperation) &&
               FirstField<AsyncOperation*>(yielded) != nullptr) {
        WaitForOperation(FirstField<AsyncOperation*>(yielded));
    } else {
        // Any other yielded object, including an asynchronous operation without a native pointer,
        // waits one frame just as null does.
        Schedule(0.0f, kNextFrameMode);
    }
}

// Polled at every pass from the next frame on, so the coroutine resumes in the frame after
// the download is done, after Update.
void Coroutine::WaitForDownload(WWW* www) {
    AddReference();
    www->Retain();
    DownloadWait* wait = new DownloadWait{this, www};
    GetDelayedCallManager().CallDelayed(ContinueAfterDownload, m_Owner, 0.0f, wait, -1.0f, ReleaseDownloadWait,
                                        kNextFrameMode);
}

void Coroutine::ContinueAfterDownload(Object* object, void* userData) {
    DownloadWait* wait = static_cast<DownloadWait*>(userData);
    if (!wait->www->IsDone()) {
        return;
    }
    Coroutine* coroutine = wait->coroutine;
    // Kept while the cancelled call's clean-up lets go of its own reference.
    coroutine->AddReference();
    // The clean-up frees the wait record, so it must not be used after this call.
    GetDelayedCallManager().CancelCallDelayed(object, ContinueAfterDownload, IsThisWait, wait);
    Continue(object, coroutine);
    coroutine->DropReference();
}

void Coroutine::WaitForOperation(AsyncOperation* operation) {
    if (operation->IsDone()) {
        Schedule(0.0f, kNextFrameMode);
        return;
    }
    if (operation->HasCompletionCallback()) {
        ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                    "operation can only be yielded once.");
        Schedule(0.0f, kNextFrameMode);
        return;
    }
    // Two separate references: this one is the callback's and goes back through CleanupCoroutine,
    // while the Retain below is for m_AwaitedOperation, so that the callback can still be cleared
    // later. Retaining before the old operation is released also holds if both are the same one.
    AddReference();
    operation->SetCompletionCallback(Continue, m_Owner->GetInstanceID(), this, CleanupCoroutine);
    operation->Retain();
    // Resumed by an earlier operation whose clean-up has not run yet: that one is over.
    if (m_AwaitedOperation != nullptr) {
        m_AwaitedOperation->Release();
    }
    m_AwaitedOperation = operation;
}

void Coroutine::Schedule(float delay, int mode) {
    AddReference();
    GetDelayedCallManager().CallDelayed(Continue, m_Owner, delay, this, 0.0f, CleanupCoroutine, mode);
}

// Shared landing point for the wake-ups. A null or different owner means the coroutine no longer
// belongs to that object, so it is not stepped; the reference is still left to the caller's
// clean-up.
void Coroutine::Continue(Object* object, void* userData) {
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (object == nullptr || object != coroutine->m_Owner) {
        ErrorString("Coroutine continue failure");
        return;
    }
    coroutine->Run();
}

void Coroutine::CleanupCoroutine(void* userData) { static_cast<Coroutine*>(userData)->DropReference(); }

// At zero the coroutine is taken apart but not always deleted: with a wrapper still attached it
// stays as a finished shell, so that a script yielding on it later can read m_Finished.
void Coroutine::DropReference() {
    if (--m_RefCount > 0) {
        return;
    }
    m_Finished = true;
    if (Coroutine* waiting = m_WaitingCoroutine) {
        // Both links are cut before the drop, because the waiter may reach zero too and would
        // otherwise write back into this object through its own link.
        m_WaitingCoroutine = nullptr;
        waiting->m_WaitedForCoroutine = nullptr;
        waiting->DropReference();
    }
    if (m_WaitedForCoroutine != nullptr) {
        m_WaitedForCoroutine->m_WaitingCoroutine = nullptr;
        m_WaitedForCoroutine = nullptr;
    }
    if (AsyncOperation* operation = m_AwaitedOperation) {
        m_AwaitedOperation = nullptr;
        operation->SetCompletionCallback(nullptr, 0, nullptr, nullptr);
        operation->Release();
    }
    Unlink();
    // Freed here rather than left to the destructor, so a lingering wrapper does not keep the
    // enumerator alive. Zeroing the handle stops the destructor from freeing it twice.
    if (m_Handle != 0) {
        mono_gchandle_free(m_Handle);
        m_Handle = 0;
    }
    if (!m_ReferencedByManaged) {
        delete this;
    }
}

// Separates the coroutine from its owner. A Run in progress sees the null owner and stops after
// MoveNext. Delayed calls are not cancelled here. Each DropReference comes last in its branch
// because it may delete this object.
void Coroutine::Detach() {
    Unlink();
    m_Owner = nullptr;
    if (Coroutine* other = m_WaitedForCoroutine) {
        other->m_WaitingCoroutine = nullptr;
        m_WaitedForCoroutine = nullptr;
        DropReference();
    } else if (AsyncOperation* operation = m_AwaitedOperation) {
        m_AwaitedOperation = nullptr;
        operation->SetCompletionCallback(nullptr, 0, nullptr, nullptr);
        operation->Release();
        DropReference();
    }
}

void Coroutine::Release(Coroutine* coroutine) {
    if (coroutine == nullptr) {
        return;
    }
    if (!CurrentThreadIsMainThread()) {
        std::lock_guard<std::mutex> guard(QueuedReleasesLock());
        QueuedReleases().push_back(coroutine);
        return;
    }
    coroutine->ReleaseOnMainThread();
}

void Coroutine::ProcessQueuedReleases() {
    std::vector<Coroutine*> queued;
    {
        std::lock_guard<std::mutex> guard(QueuedReleasesLock());
        // Swapped out so that the lock is not held during the releases. Anything queued meanwhile
        // waits for the next call.
        queued.swap(QueuedReleases());
    }
    for (Coroutine* coroutine : queued) {
        coroutine->ReleaseOnMainThread();
    }
}

void Coroutine::SetReferencedByManaged() {
    if (!m_ReferencedByManaged) {
        HeldByManaged().insert(this);
    }
    m_ReferencedByManaged = true;
}

void Coroutine::ReleaseOnMainThread() {
    if (!m_ReferencedByManaged) {
        return;
    }
    if (m_RefCount != 0) {
        // Frees itself when its last holder lets go.
        HeldByManaged().erase(this);
        m_ReferencedByManaged = false;
        return;
    }
    if (IsInList()) {
        ErrorString("coroutine->m_Node.is_attached()");
        Unlink();
    }
    // The flag is still set, so the destructor also removes this object from the held set.
    delete this;
}

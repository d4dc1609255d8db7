#include "Runtime/Mono/Coroutine.h"

#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <mutex>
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

template <class T>
T FirstField(MonoObject* object) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + sizeof(MonoObject));
}

}  // namespace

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
      m_WaitedForCoroutine(nullptr) {}

Coroutine::~Coroutine() {
    if (m_Handle != 0) {
        mono_gchandle_free(m_Handle);
    }
}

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
        if (other == nullptr || other->m_Finished) {
            Continue(m_Owner, this);
        } else if (other->m_WaitingCoroutine != nullptr) {
            LogString("Another coroutine is already waiting for this coroutine!\n"
                      "Currently only one coroutine can wait for another coroutine!");
        } else {
            AddReference();
            other->m_WaitingCoroutine = this;
            m_WaitedForCoroutine = other;
        }
    } else {
        Schedule(0.0f, kNextFrameMode);
    }
}

void Coroutine::Schedule(float delay, int mode) {
    AddReference();
    GetDelayedCallManager().CallDelayed(Continue, m_Owner, delay, this, 0.0f, CleanupCoroutine, mode);
}

void Coroutine::Continue(Object* object, void* userData) {
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (object == nullptr || object != coroutine->m_Owner) {
        ErrorString("Coroutine continue failure");
        return;
    }
    coroutine->Run();
}

void Coroutine::CleanupCoroutine(void* userData) { static_cast<Coroutine*>(userData)->DropReference(); }

void Coroutine::DropReference() {
    if (--m_RefCount > 0) {
        return;
    }
    m_Finished = true;
    if (Coroutine* waiting = m_WaitingCoroutine) {
        m_WaitingCoroutine = nullptr;
        waiting->m_WaitedForCoroutine = nullptr;
        waiting->DropReference();
    }
    if (m_WaitedForCoroutine != nullptr) {
        m_WaitedForCoroutine->m_WaitingCoroutine = nullptr;
        m_WaitedForCoroutine = nullptr;
    }
    Unlink();
    if (m_Handle != 0) {
        mono_gchandle_free(m_Handle);
        m_Handle = 0;
    }
    if (!m_ReferencedByManaged) {
        delete this;
    }
}

void Coroutine::Detach() {
    Unlink();
    m_Owner = nullptr;
    if (Coroutine* other = m_WaitedForCoroutine) {
        other->m_WaitingCoroutine = nullptr;
        m_WaitedForCoroutine = nullptr;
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
        queued.swap(QueuedReleases());
    }
    for (Coroutine* coroutine : queued) {
        coroutine->ReleaseOnMainThread();
    }
}

void Coroutine::ReleaseOnMainThread() {
    if (!m_ReferencedByManaged) {
        return;
    }
    if (m_RefCount != 0) {
        // Frees itself when its last holder lets go.
        m_ReferencedByManaged = false;
        return;
    }
    if (IsInList()) {
        ErrorString("coroutine->m_Node.is_attached()");
        Unlink();
    }
    delete this;
}

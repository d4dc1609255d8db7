#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>

class AsyncOperation;
class MonoBehaviour;
class Object;
class WWW;

// A running script coroutine: the enumerator a script method returned, stepped with MoveNext
// and resumed by what it yields. Every holder (a pending delayed call, a waiting coroutine, the
// step in progress) keeps one reference.
class Coroutine : public ListNode {
public:
    Coroutine(MonoObject* enumerator, MonoMethod* method, MonoMethod* moveNext, MonoMethod* current,
              MonoBehaviour* owner);
    ~Coroutine();

    void Run();
    void AddReference() { ++m_RefCount; }
    void DropReference();

    // The delayed call's callback and clean-up.
    static void Continue(Object* object, void* userData);
    static void CleanupCoroutine(void* userData);
    // The repeating call of a coroutine that waits for a download: resumes it once the
    // download is done.
    static void ContinueAfterDownload(Object* object, void* userData);
    // The managed wrapper lets go; its finalizer calls this on the collector's thread, so the
    // release is queued for the main thread there.
    static void Release(Coroutine* coroutine);
    static void ProcessQueuedReleases();

    // Stops being resumed: the owner stops all its coroutines.
    void Detach();

    MonoMethod* GetMethod() const { return m_Method; }
    MonoBehaviour* GetOwner() const { return m_Owner; }
    int GetReferenceCount() const { return m_RefCount; }
    bool IsFinished() const { return m_Finished; }
    // A managed wrapper holds it from now on, until its finalizer lets go (Release).
    void SetReferencedByManaged();

private:
    void HandleYield(MonoObject* yielded);
    void Schedule(float delay, int mode);
    void WaitForDownload(WWW* www);
    void WaitForOperation(AsyncOperation* operation);
    void ReleaseOnMainThread();

    MonoObject* m_Enumerator;
    uint32_t m_Handle;
    MonoMethod* m_Method;
    MonoMethod* m_MoveNext;
    MonoMethod* m_Current;
    MonoBehaviour* m_Owner;
    int m_RefCount;
    bool m_ReferencedByManaged;
    bool m_Finished;
    Coroutine* m_WaitingCoroutine;
    Coroutine* m_WaitedForCoroutine;
    AsyncOperation* m_AwaitedOperation;
};

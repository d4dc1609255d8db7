#pragma once

// Native objects held by managed wrappers are made and used on the main thread, but a
// wrapper's finalizer runs on the runtime's finalizer thread. Their release is handed back
// to the main thread, which runs it at the end of its frame: no destructor of ours runs
// beside the frame, and none blocks the finalizer thread.

using MainThreadRelease = void (*)(void* object);

// Lets go of the object that *slot points at (nothing when it is null). On the main thread
// at once, clearing the slot. On another thread at the end of the main thread's frame, and
// the slot is only read: a finalizer's wrapper is garbage, nothing reads it again. The slot
// is read under the queue's lock, which the main thread takes at the end of each frame, so
// what it did to the wrapper before then is seen to come first.
void ReleaseOnMainThread(MainThreadRelease release, void** slot);

// Runs the releases other threads asked for, in the order they asked. Main thread only:
// once a frame, after a wait for finalizers, and after the runtime has shut down.
void RunMainThreadReleases();

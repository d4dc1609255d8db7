#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Rect.h"

#include <vector>

class MemoryPool;
class RenderTexture;

// The pool of temporary render textures: handed out by description, given back, handed
// out again to the same description, destroyed when nobody took them for 16 frames.
class RenderBufferManager {
public:
    RenderBufferManager();
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // Width or height -1: the current camera's pixel size. readWriteMode 0 follows the
    // active colour space, 1 linear, 2 sRGB.
    RenderTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat, bool isCubemap,
                                bool discardOnReuse, int readWriteMode);
    void ReleaseTemporary(RenderTexture* texture);
    // Once a frame, before any rendering.
    void GarbageCollect();
    // Destroys every texture of the pool, handed out or free.
    void Cleanup();

    int GetFreeCount() const;
    int GetTakenCount() const { return static_cast<int>(m_Taken.size()); }

    // How the pool learns the current camera's pixel rectangle; false without a camera.
    static void SetCurrentCameraPixelRectFunction(bool (*function)(Rectf& rect));

private:
    struct FreeEntry {
        FreeEntry* previous;
        FreeEntry* next;
        int frame;
        InstanceID texture;
    };
    void Unlink(FreeEntry* entry);
    RenderTexture* TakeFree(int width, int height, int depthFormat, int colorFormat, bool isCubemap, bool sRGB);
    void MarkTaken(InstanceID id);

    FreeEntry m_Free;  // the ring's root: oldest release after it
    std::vector<InstanceID> m_Taken;  // sorted
    int m_CreatedCount = 0;
    int m_Frame = 0;
};

void InitializeRenderBufferManager();
void CleanupRenderBufferManager();
RenderBufferManager& GetRenderBufferManager();

/*
 * Lends out render textures and takes them back for reuse. GetTemporary settles the format, colour
 * space and size, then asks TakeFree for a texture with the same description and creates one only
 * if there is none. A lent texture's id sits in the sorted m_Taken list; ReleaseTemporary moves it
 * to the tail of the free ring, stamped with the current frame. GarbageCollect advances the frame
 * count and destroys entries left too long. Both lists hold instance ids instead of pointers, so a
 * texture destroyed elsewhere leaves no dangling pointer here.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

namespace {

RenderBufferManager* gManager = nullptr;
// While this is null, or returns false, a request with a size below 1 gets no texture.
bool (*gCameraPixelRect)(Rectf& rect) = nullptr;

// Made on first use and kept for the whole run: the free entries come from here.
MemoryPool& FreeEntryPool(size_t blockSize) {
    // Only the first call's block size counts, as the pool is built once. The callers here pass
    // sizeof(FreeEntry), and must go on agreeing on it.
    static MemoryPool* pool = new MemoryPool("mempoolalloc", blockSize, 32768);
    return *pool;
}

bool IsPowerOfTwoSize(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

void InitializeRenderBufferManager() {
    if (gManager == nullptr) {
        gManager = new RenderBufferManager();
    }
}

// Deleting the manager frees only its records. Textures that should go as well need a call to
// Cleanup() first. A later GetRenderBufferManager makes a new, empty manager.
void CleanupRenderBufferManager() {
    delete gManager;
    gManager = nullptr;
}

RenderBufferManager& GetRenderBufferManager() {
    InitializeRenderBufferManager();
    return *gManager;
}

void RenderBufferManager::SetCurrentCameraPixelRectFunction(bool (*function)(Rectf& rect)) {
    gCameraPixelRect = function;
}

// An empty ring is the root pointing to itself, so insertion and Unlink never meet a null
// neighbour.
RenderBufferManager::RenderBufferManager() { m_Free.previous = m_Free.next = &m_Free; }

RenderBufferManager::~RenderBufferManager() {
    // The textures stay; only the bookkeeping goes.
    while (m_Free.next != &m_Free) {
        Unlink(m_Free.next);
    }
}

// Returns the entry to the pool, so it must not be read afterwards, and the root itself must not
// be passed.
void RenderBufferManager::Unlink(FreeEntry* entry) {
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    FreeEntryPool(sizeof(FreeEntry)).Deallocate(entry);
}

int RenderBufferManager::GetFreeCount() const {
    int count = 0;
    for (const FreeEntry* entry = m_Free.next; entry != &m_Free; entry = entry->next) {
        ++count;
    }
    return count;
}

void RenderBufferManager::MarkTaken(InstanceID id) {
    // Keeps m_Taken sorted and without duplicates, which the binary search in ReleaseTemporary
    // relies on.
    auto at = std::lower_bound(m_Taken.begin(), m_Taken.end(), id);
    if (at == m_Taken.end() || *at != id) {
        m_Taken.insert(at, id);
    }
}

// Searches from the oldest release and removes the entry it hands out, so a texture is never both
// free and lent. The whole description has to match; a larger texture is not used for a smaller
// request.
RenderTexture* RenderBufferManager::TakeFree(int width, int height, int depthFormat, int colorFormat,
                                             bool isCubemap, bool sRGB) {
    for (FreeEntry* entry = m_Free.next; entry != &m_Free; entry = entry->next) {
        Object* object = Object::LookupObjectById(entry->texture);
        // The id may no longer lead to a render texture. Such an entry is passed over here and
        // leaves the ring when GarbageCollect finds it old enough.
        if (object == nullptr || !object->IsDerivedFrom(RenderTexture::GetClassIDStatic())) {
            continue;
        }
        RenderTexture* texture = static_cast<RenderTexture*>(object);
        if (texture->GetDepthFormat() == depthFormat && texture->GetColorFormat() == colorFormat &&
            texture->GetIsCubemap() == isCubemap && texture->GetSRGBReadWrite() == sRGB &&
            texture->GetDataHeight() == height && texture->GetDataWidth() == width) {
            Unlink(entry);
            return texture;
        }
    }
    return nullptr;
}

RenderTexture* RenderBufferManager::GetTemporary(int width, int height, int depthFormat, int colorFormat,
                                                 bool isCubemap, bool discardOnReuse, int readWriteMode) {
    GfxDevice* device = CurrentGraphicsDevice();
    // The default formats are replaced by real ones before the search, because the pooled textures
    // are compared by their real format.
    if (colorFormat == kRTFormatDefault) {
        colorFormat = device->GetPreferredRTFormat();
    }
    if (colorFormat == kRTFormatDefaultHDR) {
        colorFormat = device->GetPreferredHDRRTFormat();
    }
    // In linear colour space mode 0 gives true, 1 false and 2 true; in another colour space mode 0
    // gives false.
    bool sRGB = readWriteMode == 0 ? GetActiveColorSpace() == kLinearColorSpace : readWriteMode == 2;
    // RenderTexture::SetSRGBReadWrite also turns sRGB off for this format. Without the same rule
    // here, the search would ask for a combination that no pooled texture has.
    if (colorFormat == device->GetPreferredHDRRTFormat()) {
        sRGB = false;
    }
    if (width < 1 || height < 1) {
        Rectf camera;
        if (isCubemap || gCameraPixelRect == nullptr || !gCameraPixelRect(camera)) {
            return nullptr;
        }
        // Each side is replaced on its own: -1 by 256 with a camera 1279.6 wide becomes 1280 by
        // 256.
        if (width == -1) {
            width = static_cast<int>(static_cast<unsigned>(camera.width + 0.5f));
        }
        if (height == -1) {
            height = static_cast<int>(static_cast<unsigned>(camera.height + 0.5f));
        }
    }
    // A cubemap must be square with a power-of-two side: 128 by 128 passes, 96 by 96 returns null.
    if (width >= 1 && height >= 1 && isCubemap && (!IsPowerOfTwoSize(width) || height != width)) {
        return nullptr;
    }
    if (RenderTexture* reused = TakeFree(width, height, depthFormat, colorFormat, isCubemap, sRGB)) {
        MarkTaken(reused->GetInstanceID());
        // The previous borrower may have changed the sampling settings, so they go back to a known
        // state before the texture is lent again.
        reused->GetSettings().Reset();
        reused->GetSettings().m_WrapMode = 1;
        reused->SetTemporaryDiscard(discardOnReuse);
        if (discardOnReuse) {
            reused->DiscardContents();
        }
        return reused;
    }
    ++m_CreatedCount;
    void* memory = NewWithLabel(sizeof(RenderTexture), kMemBaseObject, __FILE__, __LINE__);
    RenderTexture* texture = new (memory) RenderTexture(kMemBaseObject, kCreateObjectDefault);
    // The object needs its id before MarkTaken can record it.
    Object::AllocateRuntimeInstanceId(texture);
    texture->Reset();
    texture->SetHideFlags(4);
    texture->SetName(FormatString("TempBuffer %d", m_CreatedCount).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetIsCubemap(isCubemap);
    // Comes after SetColorFormat, since the sRGB setter looks at the colour format to decide. No
    // surfaces exist yet, so none of these setters refuses.
    texture->SetSRGBReadWrite(sRGB);
    texture->WakeAfterLoad(4);
    MarkTaken(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTemporary(RenderTexture* texture) {
    if (texture == nullptr) {
        return;
    }
    InstanceID id = texture->GetInstanceID();
    auto at = std::lower_bound(m_Taken.begin(), m_Taken.end(), id);
    // The id is missing for a texture that did not come from GetTemporary and for one released a
    // second time, as the first release removed it. Nothing is added to the ring in either case.
    if (at == m_Taken.end() || *at != id) {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", texture);
        return;
    }
    m_Taken.erase(at);
    FreeEntry* entry = static_cast<FreeEntry*>(FreeEntryPool(sizeof(FreeEntry)).Allocate());
    entry->frame = m_Frame;
    entry->texture = id;
    // Inserted just before the root, which is the tail, so the ring stays ordered from oldest to
    // newest release.
    entry->next = &m_Free;
    entry->previous = m_Free.previous;
    m_Free.previous->next = entry;
    m_Free.previous = entry;
}

void RenderBufferManager::GarbageCollect() {
    ++m_Frame;
    for (FreeEntry* entry = m_Free.next; entry != &m_Free;) {
        // Read before Unlink gives the entry back to the pool.
        FreeEntry* next = entry->next;
        // A texture released in frame 10 survives frame 25, where the difference is 15, and is
        // destroyed in frame 26. The second test drops entries stamped later than the current
        // frame, whose age cannot be told.
        if (m_Frame - entry->frame > 15 || m_Frame < entry->frame) {
            DestroyObjectFromInstanceID(entry->texture);
            Unlink(entry);
        }
        entry = next;
    }
}

void RenderBufferManager::Cleanup() {
    std::vector<InstanceID> taken;
    // The list is emptied before the first texture is destroyed, so m_Taken no longer names
    // textures that are going away.
    taken.swap(m_Taken);
    for (InstanceID id : taken) {
        DestroyObjectFromInstanceID(id);
    }
    while (m_Free.next != &m_Free) {
        DestroyObjectFromInstanceID(m_Free.next->texture);
        Unlink(m_Free.next);
    }
}

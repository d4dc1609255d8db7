/*
 * Keeps the cameras in two depth-ordered lists, on-screen and off-screen, and culls and renders
 * them in that order. While a list is being rendered, added and removed cameras go to pending
 * lists, which are applied once the walk has ended, so the walk's iterators stay valid. The
 * constructor also installs callbacks through which other modules ask for the window rect, the
 * current camera's size and screenshot tiles. The free functions set device state for lightmaps
 * and world matrices, filter passes by quality, and warm up shaders by drawing with their keyword
 * variants.
 */
#include "Runtime/Camera/RenderManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/CameraGrabPassServices.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderWindow.h"
#include "Runtime/Graphics/Screenshot.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/Program.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <set>

namespace {

// Matches by instance ID, so entries whose camera no longer exists can stay in the list without
// being resolved. Removes duplicates too; the camera must not be null.
void RemoveAll(RenderManager::CameraContainer& cameras, Camera* camera) {
    cameras.remove_if([camera](const PPtr<Camera>& entry) { return entry.GetInstanceID() == camera->GetInstanceID(); });
}

Rectf CurrentWindowRect() {
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetWindowRectWithOrigin() : Rectf();
}

// Temporary textures of size -1 take the current camera's pixel size.
bool CurrentCameraPixelRect(Rectf& rect) {
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    // Returning false leaves the rect untouched, so a caller must test the result before using it.
    if (camera == nullptr) return false;
    rect = camera->GetPixelRect();
    return true;
}

// One tile of a super-size screenshot: every on-screen camera's projection shifted by the
// tile's sub-pixel offset, then the cameras drawn; after the last tile the projections
// are derived from the cameras' parameters again.
void RenderScreenshotTile(int row, int column, int superSize) {
    RenderManager* manager = GetRenderManagerPtr();
    // The size is a divisor below, so zero and negative values end here.
    if (manager == nullptr || superSize <= 0) return;
    const float n = static_cast<float>(superSize);
    for (const PPtr<Camera>& entry : manager->GetOnscreenCameras()) {
        Camera* camera = entry;
        if (camera == nullptr) continue;
        // Starts from the unshifted projection; otherwise the offset of the previous tile would
        // remain in it.
        camera->ResetProjectionMatrix();
        const Rectf rect = camera->GetPixelRect();
        Matrix4x4f projection = camera->GetProjectionMatrix();
        // One pixel is 2 / width in clip space, so this is an offset in pixels turned into clip
        // units. With superSize 4 the columns 0 to 3 give -0.5, -0.25, 0 and 0.25 pixels; for a
        // width of 100 the first is -0.01.
        const float dx = (column / n - 0.5f) / (rect.width * 0.5f);
        const float dy = (row / n - 0.5f) / (rect.height * 0.5f);
        if (camera->GetOrthographic()) {
            // Without a perspective divide the translation elements move the image directly.
            projection[12] -= dx;
            projection[13] -= dy;
        } else {
            // These elements multiply view z. Where clip w is -z, the divide turns the added dx
            // into a shift of -dx, the same direction as in the orthographic case.
            projection[8] += dx;
            projection[9] += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
    manager->RenderCameras();
    // Restoring depends on the last tile having the highest row and column, for instance row 1 and
    // column 1 with superSize 2. Until then the cameras keep a shifted projection between calls.
    if (row != superSize - 1 || column != superSize - 1) return;
    for (const PPtr<Camera>& entry : manager->GetOnscreenCameras()) {
        if (Camera* camera = entry) camera->ResetProjectionMatrix();
    }
}

}  // namespace

RenderManager::RenderManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_WindowRect(0, 0, 128, 128), m_ScreenRect(0, 0, 128, 128) {
    const int viewport[4] = {0, 0, 128, 128};
    SetCurrentViewport(viewport);
    // The installed functions look the manager up on each call instead of holding a pointer to
    // this one, and cope with there being none.
    SetRenderWindowRectFunction(CurrentWindowRect);
    RenderBufferManager::SetCurrentCameraPixelRectFunction(CurrentCameraPixelRect);
    SetScreenshotTileRenderer(RenderScreenshotTile);
    // Static, because the shader library keeps a pointer to it beyond this constructor.
    static CameraGrabPassServices grabServices;
    Lumeloom::SetGrabPassServices(&grabServices);
}

void RenderManager::RegisterClass() {
    RegisterClassOf<RenderManager>(GlobalGameManager::GetClassIDStatic(), "RenderManager", false);
}

RenderManager* GetRenderManagerPtr() { return GetGlobalManagerTyped<RenderManager>(kRenderManager); }

// For callers that need the manager to exist; code that may run without one uses the pointer
// version and tests it.
RenderManager& GetRenderManager() {
    RenderManager* manager = GetRenderManagerPtr();
    AssertMsg(manager != nullptr, "The render manager is used before it exists");
    return *manager;
}

void RenderManager::AddCamera(Camera* camera) {
    Assert(camera != nullptr);
    // The lists are being walked, so the change waits. Dropping a pending removal makes the last
    // call win when a camera is removed and added again during one walk.
    if (m_InsideRenderOrCull) {
        RemoveAll(m_CamerasToRemove, camera);
        m_CamerasToAdd.push_back(PPtr<Camera>(camera));
        return;
    }
    // The camera is taken out of all lists first, so adding it again moves it to its new place
    // after a change of depth or target texture and leaves no duplicate.
    RemoveAll(m_CamerasToAdd, camera);
    RemoveAll(m_CamerasToRemove, camera);
    RemoveAll(m_Cameras, camera);
    RemoveAll(m_OffScreenCameras, camera);
    CameraContainer& list = camera->GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras;
    for (auto it = list.begin(); it != list.end(); ++it) {
        Camera* other = *it;
        // The strict comparison puts a camera behind those of equal depth: adding depth 1 to
        // depths 0, 1, 2 places it just before the 2. Entries whose camera is gone are passed
        // over.
        if (other != nullptr && other->GetDepth() > camera->GetDepth()) {
            list.insert(it, PPtr<Camera>(camera));
            return;
        }
    }
    list.push_back(PPtr<Camera>(camera));
}

void RenderManager::RemoveCamera(Camera* camera) {
    Assert(camera != nullptr);
    RemoveAll(m_CamerasToAdd, camera);
    RemoveAll(m_CamerasToRemove, camera);
    // During a walk the entry stays in its list and is noted for later; outside a walk it leaves
    // both lists at once.
    if (m_InsideRenderOrCull) {
        m_CamerasToRemove.push_back(PPtr<Camera>(camera));
    } else {
        RemoveAll(m_Cameras, camera);
        RemoveAll(m_OffScreenCameras, camera);
    }
    if (m_CurrentCamera == camera) {
        // Falls back to the front of the on-screen list, or to null when that list is empty.
        m_CurrentCamera = m_Cameras.empty() ? nullptr : static_cast<Camera*>(m_Cameras.front());
    }
}

// Must run with m_InsideRenderOrCull false; otherwise AddCamera and RemoveCamera would just queue
// the changes again.
void RenderManager::ApplyPendingChanges() {
    CameraContainer removals;
    // Swapped into a local list because RemoveCamera erases from m_CamerasToRemove, which would
    // pull entries out from under this loop. The additions are handled the same way.
    removals.swap(m_CamerasToRemove);
    for (PPtr<Camera>& entry : removals) {
        Camera* camera = entry;
        if (camera != nullptr) {
            RemoveCamera(camera);
        } else {
            // The camera was destroyed while it waited, so there is no object to pass to
            // RemoveCamera, and its entries are erased by the ID that the reference still holds.
            const InstanceID id = entry.GetInstanceID();
            auto same = [id](const PPtr<Camera>& other) { return other.GetInstanceID() == id; };
            m_Cameras.remove_if(same);
            m_OffScreenCameras.remove_if(same);
        }
    }
    CameraContainer additions;
    additions.swap(m_CamerasToAdd);
    for (PPtr<Camera>& entry : additions) {
        // A camera destroyed before its addition took effect resolves to null and is dropped.
        if (Camera* camera = entry) AddCamera(camera);
    }
}

// The caller must have set m_InsideRenderOrCull, since culling and rendering may add or remove
// cameras while this loop holds an iterator.
void RenderManager::RenderCameraList(CameraContainer& cameras, bool onScreen) {
    for (PPtr<Camera>& entry : cameras) {
        Camera* camera = entry;
        if (onScreen) SceneBeginCameraRender();
        // Set before culling, so code called from Cull and DoRender can ask for the current
        // camera.
        m_CurrentCamera = camera;
        if (camera != nullptr && camera->GetEnabled()) camera->Cull(false, camera->GetUseOcclusionCulling());
        // The enabled state is tested again, so a camera disabled during its own culling is not
        // rendered.
        if (camera != nullptr && camera->GetEnabled()) camera->DoRender(Camera::kRenderFlagSetRenderTarget, nullptr, "");
        if (onScreen) SceneApplyPendingRemovals();
    }
    // Between renders no camera is rendering: immediate drawing then keeps the device's view.
    m_CurrentCamera = nullptr;
}

void RenderManager::RenderCameras() {
    m_InsideRenderOrCull = true;
    RenderCameraList(m_Cameras, true);
    // Cleared before the pending changes are applied, so that they reach the real lists.
    m_InsideRenderOrCull = false;
    ApplyPendingChanges();
}

void RenderManager::RenderOffscreenCameras() {
    int viewport[4];
    // Rendering to textures may change the current viewport, so it is copied here and put back
    // after the list.
    std::copy(m_CurrentViewport, m_CurrentViewport + 4, viewport);
    m_InsideRenderOrCull = true;
    RenderCameraList(m_OffScreenCameras, false);
    SetCurrentViewport(viewport);
    m_InsideRenderOrCull = false;
    ApplyPendingChanges();
}

// Lists on-screen cameras before off-screen ones and skips destroyed cameras. During a walk,
// cameras waiting to be added are absent and those waiting to be removed are still present.
std::vector<Camera*> RenderManager::GetAllCameras() const {
    std::vector<Camera*> cameras;
    for (const CameraContainer* list : {&m_Cameras, &m_OffScreenCameras}) {
        for (const PPtr<Camera>& entry : *list) {
            if (Camera* camera = entry) cameras.push_back(camera);
        }
    }
    return cameras;
}

void RenderManager::SetWindowRect(const Rectf& window, const Rectf* screen) {
    m_WindowRect = window;
    // Without a separate screen rect the window counts as the whole screen.
    m_ScreenRect = screen != nullptr ? *screen : window;
    for (PPtr<Camera>& entry : m_Cameras) {
        Camera* camera = entry;
        // An aspect set explicitly is kept; one derived implicitly has to follow the new window.
        // Off-screen cameras are left alone, as they render to a texture.
        if (camera != nullptr && camera->GetImplicitAspect()) camera->ResetAspect();
    }
}

void RenderManager::SetCurrentViewport(const int viewport[4]) { std::copy(viewport, viewport + 4, m_CurrentViewport); }

void RenderManager::AddRenderable(int queue, Renderable* renderable) { m_Renderables.emplace(queue, renderable); }

// Erases each entry of the renderable, whatever its queue, without deleting the object. Erase
// returns the following iterator, so the loop goes on from a valid place.
void RenderManager::RemoveRenderable(Renderable* renderable) {
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();) {
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
    }
}

void RenderManager::CallOnRenderObject() {
    List& behaviours = GetRenderObjectBehaviours();
    BehaviourListNode cursor(nullptr);
    for (ListNode* node = behaviours.First(); node != behaviours.End();) {
        // The cursor marks the place right after the node, so the walk can go on even if the
        // callback takes its own behaviour out of the list.
        cursor.InsertAfter(node);
        Behaviour* owner = static_cast<BehaviourListNode*>(node)->GetOwner();
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(owner);
        // A null owner belongs to a cursor node, which a nested walk can meet. Behaviours without
        // a script instance are skipped as well.
        if (behaviour != nullptr && behaviour->GetInstance() != nullptr) behaviour->CallOnRenderObject();
        node = cursor.GetNext();
        cursor.RemoveFromList();
    }
}

namespace {

struct LightmapKeywords {
    int lightmapOff = ShaderKeywordMap::GetOrAddKeyword("LIGHTMAP_OFF");
    int lightmapOn = ShaderKeywordMap::GetOrAddKeyword("LIGHTMAP_ON");
    int directionalOff = ShaderKeywordMap::GetOrAddKeyword("DIRLIGHTMAP_OFF");
    int directionalOn = ShaderKeywordMap::GetOrAddKeyword("DIRLIGHTMAP_ON");
};

const LightmapKeywords& GetLightmapKeywords() {
    // The keywords are looked up at the first call and kept, which spares the name lookups for
    // each later set-up.
    static LightmapKeywords keywords;
    return keywords;
}

// Turns a pair over together, so that on and off variants are not both enabled.
void SwitchKeywords(int on, int off) {
    GetGlobalShaderKeywords().Enable(on);
    GetGlobalShaderKeywords().Disable(off);
}

void SetBuiltinTexture(const char* name, TextureID texture) {
    int32_t index = -1;
    // A name without a built-in slot is ignored. Texture 0 is replaced by the default 2D texture,
    // so the slot does not keep the one from an earlier object.
    if (!FindBuiltinTexEnvParam(name, &index)) return;
    if (texture == 0) texture = GetDefaultTextureID(kTexDim2D);
    CurrentGraphicsDevice()->GetBuiltinParamValues().GetWritableTexEnvParam(index).SetTexture(texture, kTexDim2D,
                                                                                           nullptr, nullptr);
}

}  // namespace

// Returns whether the index has a lightmap. Without one it just switches the keywords off;
// textures, tiling and matrix keep their earlier values.
bool SetupLightmaps(int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix) {
    const LightmapKeywords& keywords = GetLightmapKeywords();
    LightmapSettings* settings = GetLightmapSettingsPtr();
    const LightmapEntry entry = settings != nullptr ? LightmapEntryForIndex(*settings, lightmapIndex) : LightmapEntry();
    // The use of settings further down relies on this return: without settings the entry is a
    // default one and must have no lightmap.
    if (entry.lightmap == 0) {
        SwitchKeywords(keywords.lightmapOff, keywords.lightmapOn);
        SwitchKeywords(keywords.directionalOff, keywords.directionalOn);
        return false;
    }
    SwitchKeywords(keywords.lightmapOn, keywords.lightmapOff);
    if (settings->GetLightmapsMode() == 2) SwitchKeywords(keywords.directionalOn, keywords.directionalOff);
    else SwitchKeywords(keywords.directionalOff, keywords.directionalOn);
    SetBuiltinTexture("orvex_Lightmap", entry.lightmap);
    SetBuiltinTexture("orvex_LightmapInd", entry.indirect);
    SetBuiltinTexture("orvex_LightmapThird", entry.third);
    BuiltinShaderParamValues& values = CurrentGraphicsDevice()->GetBuiltinParamValues();
    int32_t index = -1;
    if (FindBuiltinVectorParam("orvex_LightmapST", &index)) values.SetVectorParam(index, tilingOffset);
    if (setMatrix && FindBuiltinMatrixParam("orvex_LightmapMatrix", &index)) {
        Matrix4x4f matrix;
        // Scale goes on the diagonal and offset into the translation. Tiling (0.5, 0.5, 0.25, 0)
        // takes the coordinate (1, 1) to (0.75, 0.5).
        matrix[0] = tilingOffset.x;
        matrix[5] = tilingOffset.y;
        matrix[12] = tilingOffset.z;
        matrix[13] = tilingOffset.w;
        values.SetMatrixParam(index, matrix);
    }
    return true;
}

// Judges the pass by the first sub-shader. Whatever cannot be judged is allowed: no material,
// shader or runtime shader, no sub-shaders, or an index out of range.
bool IsPassAllowedByQuality(int pass, Material* material) {
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Lumeloom::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0) return true;
    Lumeloom::SubShader& subShader = runtime->GetSubShader(0);
    if (pass < 0 || pass >= subShader.GetPassCount()) return true;
    QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the option counts as off, so a pass that requires soft vegetation
    // is then refused.
    const int options = quality != nullptr && quality->GetCurrent().softVegetation ? 1 : 0;
    const int required = subShader.GetPass(pass)->RequiresSoftVegetation() ? 1 : 0;
    return (required & ~options) == 0;
}

void GfxDeviceSetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType) {
    CurrentGraphicsDevice()->SetWorldMatrixAndType(matrix, transformType);
}

void SetWorldMatrixFromTransform(Transform& transform) {
    Matrix4x4f matrix;
    // The call fills the matrix and returns its type; both have to reach the device together.
    const int type = transform.GetLocalToWorldMatrix(matrix);
    GfxDeviceSetWorldMatrixAndType(matrix, type);
}

namespace {

// The program with more keyword variants; the fragment program on a tie.
Lumeloom::Program* ProgramWithMostVariants(const Lumeloom::ShaderState& state) {
    Lumeloom::Program* vertex = state.programs[Lumeloom::kProgramSlotVertex];
    Lumeloom::Program* fragment = state.programs[Lumeloom::kProgramSlotFragment];
    // With one program missing the other is returned, and null results when the pass has neither.
    if (vertex == nullptr) return fragment;
    if (fragment == nullptr) return vertex;
    return vertex->GetSubProgramCount() > fragment->GetSubProgramCount() ? vertex : fragment;
}

void DrawWarmupTriangle(DynamicVBO& vbo, const Lumeloom::VertexChannelBinding* channels) {
    // Null channels mean that the pass did not apply, so there is nothing to draw with.
    if (channels != nullptr) vbo.DrawChunk(*channels, 1);
}

}  // namespace

void WarmupAllShaders() {
    TimeManager* time = GetTimeManagerPtr();
    const double start = time != nullptr ? time->GetRealtime() : 0.0;
    GfxDevice& device = *CurrentGraphicsDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Without vertex space nothing can be drawn; the function ends before it has changed matrices
    // or keywords, and prints nothing.
    if (vbo == nullptr || !vbo->GetChunk(63, 3, 0, 0, &vertices, &indices)) return;
    // With all bytes zero the three corners share one position, so the triangle is degenerate, yet
    // the draw still goes through the applied pass.
    std::fill_n(static_cast<uint8_t*>(vertices), 3 * 60, uint8_t(0));
    vbo->ReleaseChunk(3, 0);
    const DeviceMatrices saved = SaveDeviceMatrices();
    LoadOrthoMatrix(-1.0f, 100.0f);
    // Passes and programs can be met more than once across shaders; these sets keep each from
    // being warmed up again.
    std::set<const Lumeloom::Pass*> seenPasses;
    std::set<const Lumeloom::Program*> seenPrograms;
    std::vector<Object*> shaders;
    Object::FindObjectsOfType(Shader::GetClassIDStatic(), &shaders, false);
    int shaderCount = 0, combinations = 0;
    for (Object* object : shaders) {
        Lumeloom::IntShader* runtime = static_cast<Shader*>(object)->GetRuntimeShader();
        if (runtime == nullptr) continue;
        // A full copy, because SetMask below replaces the global keywords. It is written back
        // after each shader, so the caller's keywords survive the warmup.
        const ShaderKeywordSet keptKeywords = GetGlobalShaderKeywords();
        int count = 0;
        for (int s = 0; s < runtime->GetSubShaderCount(); ++s) {
            Lumeloom::SubShader& subShader = runtime->GetSubShader(s);
            for (int p = 0; p < subShader.GetPassCount(); ++p) {
                Lumeloom::Pass* pass = subShader.GetPass(p);
                if (pass == nullptr || pass->GetKind() != Lumeloom::Pass::kNormal || !seenPasses.insert(pass).second) {
                    continue;
                }
                Lumeloom::Program* program = ProgramWithMostVariants(pass->GetState());
                // A pass without programs has no variants to go through, so one draw covers it and
                // counts as one combination.
                if (program == nullptr) {
                    DrawWarmupTriangle(*vbo, pass->Apply(Lumeloom::g_GlobalProperties));
                    ++count;
                    continue;
                }
                if (!seenPrograms.insert(program).second) continue;
                // The program with more variants supplies the masks. With 4 vertex and 8 fragment
                // variants there are 8 applications, one for each fragment mask, and the count
                // grows by 8.
                for (size_t v = 0; v < program->GetSubProgramCount(); ++v) {
                    GetGlobalShaderKeywords().SetMask(program->GetKeywordMask(v));
                    DrawWarmupTriangle(*vbo, pass->Apply(Lumeloom::g_GlobalProperties));
                }
                count += static_cast<int>(program->GetSubProgramCount());
            }
        }
        GetGlobalShaderKeywords() = keptKeywords;
        combinations += count;
        ++shaderCount;
    }
    RestoreDeviceMatrices(saved);
    // Without a time manager the end equals the start, and the line reports zero seconds.
    const double end = time != nullptr ? time->GetRealtime() : start;
    ConsolePrintf("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, combinations, end - start);
}

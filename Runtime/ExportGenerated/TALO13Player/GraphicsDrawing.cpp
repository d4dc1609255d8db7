/*
 * Gives managed scripts their native entry points for immediate drawing, mesh drawing, blits,
 * render targets, screen settings and frustum tests. An entry typically turns managed references
 * and flags into native values, then hands the work to the graphics device, a camera, a render
 * texture or the screen manager. The only state kept here is the set of matrix stacks behind
 * GL_PushMatrix and GL_PopMatrix; the rest is looked up at each call. Order matters for scripts:
 * the DrawMeshNow entries need an earlier SetPass, while the DrawMesh entries carry their own
 * material and add a renderer to the scene. Two parallel tables at the end tie script names to
 * functions.
 */
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Misc/PlatformServices.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <vector>

// Scripts drawing directly and managing the output: GL, Graphics, Screen and
// GeometryUtility, in registration order.

namespace {

// Looks the device up on every call instead of keeping a reference, so a changed current device is
// followed. The pointer is dereferenced unchecked: a device must exist before any entry that uses
// this runs.
GfxDevice& Device() { return *CurrentGraphicsDevice(); }

// ---- GL ---------------------------------------------------------------------------------

void GL_Vertex3(float x, float y, float z) { Device().ImmediateVertex(x, y, z); }
// The entries that take vectors, colours, matrices or rects get them by pointer and read through
// it without a null test, so the caller must pass the address of a real value.
void GL_INTERNAL_CALL_Vertex(Vector3f* v) { Device().ImmediateVertex(v->x, v->y, v->z); }
void GL_INTERNAL_CALL_Color(ColorRGBAFloat* c) { Device().ImmediateColor(c->r, c->g, c->b, c->a); }
void GL_INTERNAL_CALL_TexCoord(Vector3f* v) { Device().ImmediateTexCoordAllUnits(v->x, v->y, v->z); }
// The two-component forms fill the third coordinate with 0, so TexCoord2(0.5, 1) sends the same
// values as TexCoord3(0.5, 1, 0). The TexCoord entries set every texture unit, the MultiTexCoord
// ones only the unit named.
void GL_TexCoord2(float x, float y) { Device().ImmediateTexCoordAllUnits(x, y, 0.0f); }
void GL_TexCoord3(float x, float y, float z) { Device().ImmediateTexCoordAllUnits(x, y, z); }
void GL_MultiTexCoord2(int unit, float x, float y) { Device().ImmediateTexCoord(unit, x, y, 0.0f); }
void GL_MultiTexCoord3(int unit, float x, float y, float z) { Device().ImmediateTexCoord(unit, x, y, z); }
void GL_INTERNAL_CALL_MultiTexCoord(int unit, Vector3f* v) { Device().ImmediateTexCoord(unit, v->x, v->y, v->z); }

// Maps the script's mode number to the device's primitive type; the two numberings are kept apart
// here, so a new mode needs its own case. Mode 7 gives quads, for example, while mode 2 matches no
// case and raises.
void GL_Begin(int mode) {
    int primitive;
    switch (mode) {
        case 4: primitive = kPrimitiveTriangles; break;
        case 5: primitive = kPrimitiveTriangleStripDeprecated; break;
        case 7: primitive = kPrimitiveQuads; break;
        case 1: primitive = kPrimitiveLines; break;
        // The raise must not return: on this path primitive has no value, and the ImmediateBegin
        // below would read it.
        default: RaiseOrvexException("Invalid mode for GL.Begin");
    }
    Device().ImmediateBegin(primitive);
}
void GL_End() { Device().ImmediateEnd(); }

void GL_LoadOrtho() { LoadOrthoMatrix(-1.0f, 100.0f); }
// Uses the pixel rect of the camera now rendering. With no render manager or no current camera the
// call does nothing, and the matrices stay as they were.
void GL_LoadPixelMatrix() {
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera != nullptr) {
        LoadPixelMatrix(camera->GetPixelRect(), true);
    }
}
// Converts edges to origin and size. Arguments 0, 800, 0, 600 give a rect at (0, 0) sized 800 by
// 600; swapping bottom and top gives origin y 600 and height -600, so a flipped axis arrives as a
// negative height and must not be clamped away.
void GL_LoadPixelMatrixArgs(float left, float right, float bottom, float top) {
    LoadPixelMatrix(Rectf(left, bottom, right - left, top - bottom), true);
}
void GL_INTERNAL_CALL_Viewport(Rectf* rect) { SetGLViewport(*rect); }
void GL_INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4f* matrix) { Device().SetProjectionMatrix(*matrix); }
// Only the view is written, but setting it resets the world matrix too, so a matrix set earlier
// through MultMatrix is lost here. The projection is untouched.
void GL_LoadIdentity() { Device().SetViewMatrix(Matrix4x4f::identity); }
// Reads world and view combined, whereas the setter below writes the view alone. The pair still
// fits together because setting the view resets the world matrix.
void GL_INTERNAL_get_modelview(Matrix4x4f* matrix) { Device().GetWorldViewMatrix(*matrix); }
void GL_INTERNAL_set_modelview(Matrix4x4f* matrix) { Device().SetViewMatrix(*matrix); }
// Replaces the device's world matrix; nothing is multiplied with the previous one, so two calls in
// a row leave only the second matrix. It has to come after a change of the view, which would reset
// it.
void GL_INTERNAL_CALL_MultMatrix(Matrix4x4f* matrix) { Device().SetWorldMatrix(*matrix); }

// The three stacks move in step: a push adds one entry to each and a pop takes one from each, so
// their depths stay equal. Code that touches one stack alone would pair matrices from different
// pushes.
struct ScriptMatrixStacks {
    MatrixStack view, world, projection;
};
// Built at the first use and shared by all callers for the life of the process. It is one set for
// every camera and render target, so an unmatched push by one script is seen by the next.
ScriptMatrixStacks& Stacks() {
    static ScriptMatrixStacks stacks;
    return stacks;
}

void GL_PushMatrix() {
    GfxDevice& device = Device();
    Stacks().view.Push(device.GetViewMatrix());
    Stacks().world.Push(device.GetWorldMatrix());
    Stacks().projection.Push(device.GetProjectionMatrix());
}
// The view goes first: setting it resets the world matrix.
void GL_PopMatrix() {
    ScriptMatrixStacks& stacks = Stacks();
    stacks.world.Pop();
    stacks.view.Pop();
    stacks.projection.Pop();
    GfxDevice& device = Device();
    device.SetViewMatrix(stacks.view.GetMatrix());
    device.SetWorldMatrix(stacks.world.GetMatrix());
    device.SetProjectionMatrix(stacks.projection.GetMatrix());
}

// Computes and returns a matrix without changing the device. The device is asked only for its
// texture coordinate convention, so the same input can give different results on different
// graphics devices.
Matrix4x4f GL_INTERNAL_CALL_GetGPUProjectionMatrix(Matrix4x4f* projection, MonoBoolean renderIntoTexture) {
    return CalculateDeviceProjectionMatrix(*projection, Device().UsesOpenGLTextureCoords(),
                                           ManagedBool(renderIntoTexture));
}
void GL_SetRevertBackfacing(MonoBoolean revert) { Device().SetUserInvertWinding(ManagedBool(revert)); }
// Depth and stencil are tied to one flag: asking for depth clears both, to 1.0 and 0, and there is
// no way to clear just one of them here. With both arguments false the flags are 0, though the
// device is still called.
void GL_INTERNAL_CALL_Clear(MonoBoolean clearDepth, MonoBoolean clearColor, ColorRGBAFloat* color) {
    const int depthAndStencil = kGfxClearDepth | kGfxClearStencil;
    const int flags = (ManagedBool(clearColor) ? kGfxClearColor : 0) | (ManagedBool(clearDepth) ? depthAndStencil : 0);
    Device().Clear(flags, *color, 1.0f, 0);
}
void GL_ClearWithSkybox(MonoBoolean clearDepth, MonoObject* camera) {
    ClearWithSkybox(ManagedBool(clearDepth), ScriptingObjectToNative<Camera>(camera));
}
// The push reads view, world and projection from the device before its cached state is dropped,
// and the pop sets all three on the device afterwards, so the order of these calls matters. The
// stacks end at the depth they started with.
void GL_InvalidateState() {
    GL_PushMatrix();
    Device().ForgetCachedState();
    GL_PopMatrix();
}
void GL_IssuePluginEvent(int eventID) { Device().IssuePluginEvent(eventID); }

// ---- Graphics ---------------------------------------------------------------------------

// The managed argument records as they lie in memory.
struct DrawMeshMatrixArguments {
    // Field order and types are the contract with the managed side; a change here must be made
    // there too. With 8-byte pointers the four references fill bytes 0 to 31, layer sits at 32 and
    // subMeshIndex at 36.
    MonoObject* properties;
    MonoObject* material;
    MonoObject* mesh;
    MonoObject* camera;
    int layer;
    int subMeshIndex;
    Matrix4x4f matrix;
};
// Shares its first six fields, by name and order, with the matrix record. DrawMeshForCameras is a
// template that reads exactly those names, so renaming one in a single record breaks the build.
struct DrawMeshTRArguments {
    MonoObject* properties;
    MonoObject* material;
    MonoObject* mesh;
    MonoObject* camera;
    int layer;
    int subMeshIndex;
    Quaternionf rotation;
    Vector3f position;
};
// References stand between plain values here, so the compiler may pad before them, for example
// between the four-byte color and material when pointers take 8 bytes. The managed record needs
// the same gaps, which makes even a small reordering risky.
struct DrawTextureArguments {
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int leftBorder;
    int rightBorder;
    int topBorder;
    int bottomBorder;
    ColorRGBAByte color;
    MonoObject* material;
};

// The material goes by instance id without a class test, as the renderer resolves it when drawing.
template <class Arguments>
void DrawMeshForCameras(const Arguments& args, const Matrix4x4f& matrix, MonoBoolean castShadows,
                        MonoBoolean receiveShadows) {
    // The null test comes first because an instance id can only be read from an existing wrapper.
    // A missing material becomes id 0, and the mesh is still queued.
    PPtr<Material> material(args.material != nullptr ? GetInstanceIDFromScriptingWrapper(args.material) : 0);
    // Allocated here and handed to AddToScene at the end without being deleted in this function.
    // An early return added between the two would leak it.
    IntermediateRenderer* renderer =
        new IntermediateRenderer(matrix, ScriptingObjectToNative<Mesh>(args.mesh), material, args.layer,
                                 ManagedBool(castShadows), ManagedBool(receiveShadows), args.subMeshIndex);
    // The property block is optional: when the script gave none, the renderer keeps the state it
    // was constructed with. It has to be set before the renderer joins the scene.
    if (const MaterialPropertyBlock* properties = ScriptingPropertyBlock(args.properties)) {
        renderer->SetPropertyBlock(*properties);
    }
    // The camera may be null here, since the conversion does not raise; the choice of cameras is
    // left to AddToScene.
    IntermediateRenderer::AddToScene(renderer, ScriptingObjectToNative<Camera>(args.camera));
}

// Builds the matrix from position and rotation only. A script that needs scale has to go through
// the matrix form below.
void Graphics_Internal_DrawMeshTR(DrawMeshTRArguments* args, MonoBoolean castShadows, MonoBoolean receiveShadows) {
    Matrix4x4f matrix;
    matrix.SetTR(args->position, args->rotation);
    DrawMeshForCameras(*args, matrix, castShadows, receiveShadows);
}
void Graphics_Internal_DrawMeshMatrix(DrawMeshMatrixArguments* args, MonoBoolean castShadows,
                                      MonoBoolean receiveShadows) {
    DrawMeshForCameras(*args, args->matrix, castShadows, receiveShadows);
}

// The channels of the last SetPass, while its shader still exists.
const VertexChannelBinding* ChannelsOfScriptPass() {
    const ScriptPassState& pass = CurrentScriptPass();
    if (pass.channels == nullptr || ResolveInstanceIDAs(pass.shader, Shader::GetClassIDStatic()) == nullptr) {
        ErrorString("DrawMesh requires material.SetPass before!");
        return nullptr;
    }
    return pass.channels;
}

// The rendering camera's view, which meshes drawn now are placed in; null outside a camera's
// render (the render manager has no current camera then), where the device's view stays.
const Matrix4x4f* CurrentCameraView() {
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    return camera != nullptr ? &camera->GetWorldToCameraMatrix() : nullptr;
}

// The pass is checked before the mesh. Without a SetPass the call logs and returns, even for a
// null mesh; with one, a mesh that has no native object raises to the script.
void Graphics_INTERNAL_CALL_Internal_DrawMeshNow1(MonoObject* mesh, Vector3f* position, Quaternionf* rotation) {
    const VertexChannelBinding* channels = ChannelsOfScriptPass();
    if (channels == nullptr) {
        return;
    }
    Mesh& native = ScriptingObjectToNativeOrRaise<Mesh>(mesh);
    MeshDrawing::DrawMeshWithPositionRotation(Device(), *channels, native, *position, *rotation, -1,
                                              CurrentCameraView());
}
// Same checks in the same order as the position and rotation form, but the caller's matrix is used
// whole, so it may carry scale, and the caller chooses materialIndex instead of the fixed -1.
void Graphics_INTERNAL_CALL_Internal_DrawMeshNow2(MonoObject* mesh, Matrix4x4f* matrix, int materialIndex) {
    const VertexChannelBinding* channels = ChannelsOfScriptPass();
    if (channels == nullptr) {
        return;
    }
    Mesh& native = ScriptingObjectToNativeOrRaise<Mesh>(mesh);
    MeshDrawing::DrawMeshNowWithMatrix(Device(), *channels, native, *matrix, materialIndex, CurrentCameraView());
}

// Texture and material are converted without raising and passed on unchecked, so either can reach
// DrawGUITexture as null.
void Graphics_DrawTexture(DrawTextureArguments* args) {
    DrawGUITexture(args->screenRect, ScriptingObjectToNative<Texture>(args->texture), args->sourceRect,
                   args->leftBorder, args->rightBorder, args->topBorder, args->bottomBorder, args->color,
                   ScriptingObjectToNative<Material>(args->material));
}

// The plain copy shares Blit with the material form below: it supplies the built-in copy material,
// -1 as the pass and true for setRT, so the script cannot choose any of these here.
void Graphics_Blit(MonoObject* source, MonoObject* dest) {
    Blit(ScriptingObjectToNative<Texture>(source), ScriptingObjectToNative<RenderTexture>(dest),
         GetBlitCopyMaterial(), -1, true);
}
void Graphics_Internal_BlitMaterial(MonoObject* source, MonoObject* dest, MonoObject* material, int pass,
                                    MonoBoolean setRT) {
    // A null material is an error in this form and does not fall back to the copy material that
    // Graphics_Blit uses. The check stands before Blit, so neither the target nor its contents
    // change.
    Material* native = ScriptingObjectToNative<Material>(material);
    if (native == nullptr) {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    Blit(ScriptingObjectToNative<Texture>(source), ScriptingObjectToNative<RenderTexture>(dest), native, pass,
         ManagedBool(setRT));
}
void Graphics_Internal_BlitMultiTap(MonoObject* source, MonoObject* dest, MonoObject* material, MonoArray* offsets) {
    Material* native = ScriptingObjectToNative<Material>(material);
    if (native == nullptr) {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    // The offsets are read in place as packed Vector2f pairs, so the managed element type must
    // have that layout. The count comes from the array itself: four offsets in the script's array
    // mean a count of 4, and no upper limit is applied here.
    BlitMultiTap(ScriptingObjectToNative<Texture>(source), ScriptingObjectToNative<RenderTexture>(dest), native,
                 static_cast<const Vector2f*>(ScriptingArrayData(offsets, sizeof(Vector2f))),
                 ManagedArrayLengthOrZero(offsets));
}

void Graphics_Internal_SetRT(MonoObject* texture) {
    RenderTexture::SetActive(ScriptingObjectToNative<RenderTexture>(texture), -1, 0);
}

// Sizes the surface array in SetRenderTargetBuffers and is also the limit checked in
// Graphics_Internal_SetRTBuffers. Both must use this constant, or a longer script array would
// write past the end.
const int kMaxColorBuffers = 4;

// A null result is how the code below recognises a buffer that belongs to the screen.
RenderTexture* TextureOfBuffer(const ScriptingRenderBuffer& buffer) {
    return ScriptingObjectToNative<RenderTexture>(buffer.renderTexture);
}

// A buffer kept across its texture's Release names a surface that is gone; only a surface the
// texture holds now may reach the device.
bool IsCurrentSurfaceOf(const RenderTexture& texture, RenderSurfaceHandle surface) {
    return surface == texture.GetColorSurfaceHandle() || surface == texture.GetDepthSurfaceHandle();
}

// The target from colour and depth buffers; the first colour buffer decides screen or texture.
void SetRenderTargetBuffers(const ScriptingRenderBuffer* colors, int colorCount, const ScriptingRenderBuffer& depth) {
    RenderTexture* colorTexture = TextureOfBuffer(colors[0]);
    RenderTexture* depthTexture = TextureOfBuffer(depth);
    if (colorTexture != nullptr && depthTexture == nullptr) {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                    "depth buffer from the screen.");
        return;
    }
    if (colorTexture == nullptr && depthTexture != nullptr) {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                    "color buffer from the screen.");
        return;
    }
    // The mixed cases have returned above, so depthTexture is null here as well and the whole
    // target is the screen. Past this block both textures are non-null, which the dereferences
    // below rely on.
    if (colorTexture == nullptr) {
        RenderTexture::SetActive(nullptr, -1, 0);
        return;
    }
    RenderSurfaceHandle surfaces[kMaxColorBuffers];
    bool current = IsCurrentSurfaceOf(*depthTexture, depth.surface);
    // Stops at the first buffer that fails. With three colours and a stale second one, i = 1
    // clears current, surfaces[2] is never written, and the return below keeps the half-filled
    // array from being used. A later colour buffer without a texture fails the same way.
    for (int i = 0; i < colorCount && current; ++i) {
        RenderTexture* texture = TextureOfBuffer(colors[i]);
        current = texture != nullptr && IsCurrentSurfaceOf(*texture, colors[i].surface);
        surfaces[i] = colors[i].surface;
    }
    if (!current) {
        ErrorString("SetRenderTarget was given a RenderBuffer whose RenderTexture has been released since; take "
                    "its colorBuffer or depthBuffer again.");
        return;
    }
    // Width and height come from the first colour texture alone; the sizes of the other buffers
    // are not compared with it here.
    RenderTexture::SetActiveBuffers(colorCount, surfaces, depth.surface, colorTexture, colorTexture->GetDataWidth(),
                                    colorTexture->GetDataHeight(), -1, 0);
}

// A pointer to one buffer serves as an array of one, so the single and multiple forms share all
// their checks.
void Graphics_Internal_SetRTBuffer(ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth) {
    SetRenderTargetBuffers(color, 1, *depth);
}
void Graphics_Internal_SetRTBuffers(MonoArray* colors, ScriptingRenderBuffer* depth) {
    const int count = ManagedArrayLengthOrZero(colors);
    // Keeps the helper's precondition: 0 would make it read colors[0] from an empty array, and 5
    // would overrun its four surfaces. A null array counts as length 0 and is reported the same
    // way.
    if (count < 1 || count > kMaxColorBuffers) {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    const void* elements = ScriptingArrayData(colors, sizeof(ScriptingRenderBuffer));
    SetRenderTargetBuffers(static_cast<const ScriptingRenderBuffer*>(elements), count, *depth);
}

// The result is cleared before anything else, so when no render texture is active the script gets
// a buffer with neither texture nor surface. Otherwise the surface is the one bound on the device
// now, which pairs it with the active texture at the moment of the call.
void ActiveBuffer(bool color, ScriptingRenderBuffer* buffer) {
    GfxDevice& device = Device();
    RenderTexture* texture = device.GetActiveRenderTexture();
    *buffer = {nullptr, nullptr};
    if (texture != nullptr) {
        buffer->renderTexture = GetScriptingObject(texture);
        buffer->surface = color ? device.GetBoundColorSurface() : device.GetBoundDepthSurface();
    }
}
// A struct result that holds an object reference comes back through a buffer the runtime
// passes ahead of the arguments, not in registers.
void Graphics_GetActiveColorBuffer(ScriptingRenderBuffer* result) { ActiveBuffer(true, result); }
void Graphics_GetActiveDepthBuffer(ScriptingRenderBuffer* result) { ActiveBuffer(false, result); }

// ---- Screen -----------------------------------------------------------------------------

// Null only before the player made its screen manager; the entries then answer neutrally.
ScreenManager* Screen() { return GetPlatformServices().GetScreenManager(); }

// Without a screen manager the list stays empty, and the script receives an array of length 0
// rather than null, so it can loop over the result without a test.
MonoArray* Screen_get_resolutions() {
    std::vector<Resolution> list;
    if (ScreenManager* screen = Screen()) list = screen->GetResolutions();
    return CreateScriptingArray(list.data(), static_cast<int>(list.size()), sizeof(Resolution),
                                GetScriptingManager().GetCommonClasses().resolution);
}
Resolution Screen_get_currentResolution() {
    ScreenManager* screen = Screen();
    return screen != nullptr ? screen->GetCurrentResolution() : Resolution();
}
// Passes on a request only; without a screen manager it is dropped silently, as in the other
// setters of this group.
void Screen_SetResolution(int width, int height, MonoBoolean fullscreen, int preferredRefreshRate) {
    if (ScreenManager* screen = Screen()) {
        screen->SetRequestedResolution(width, height, ManagedBool(fullscreen), preferredRefreshRate);
    }
}
// The neutral answer here is true, a visible cursor, while lockCursor and fullScreen answer false.
// That is why this test joins with || and theirs with &&.
MonoBoolean Screen_get_showCursor() {
    ScreenManager* screen = Screen();
    return screen == nullptr || screen->GetShowCursor();
}
void Screen_set_showCursor(MonoBoolean show) {
    if (ScreenManager* screen = Screen()) screen->SetShowCursor(ManagedBool(show));
}
MonoBoolean Screen_get_lockCursor() {
    ScreenManager* screen = Screen();
    return screen != nullptr && screen->GetLockCursor();
}
void Screen_set_lockCursor(MonoBoolean lock) {
    if (ScreenManager* screen = Screen()) screen->SetLockCursor(ManagedBool(lock));
}
int Screen_get_width() {
    ScreenManager* screen = Screen();
    return screen != nullptr ? screen->GetWidth() : 0;
}
int Screen_get_height() {
    ScreenManager* screen = Screen();
    return screen != nullptr ? screen->GetHeight() : 0;
}
float Screen_get_dpi() {
    ScreenManager* screen = Screen();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}
MonoBoolean Screen_get_fullScreen() {
    ScreenManager* screen = Screen();
    return screen != nullptr && screen->IsFullScreen();
}
void Screen_set_fullScreen(MonoBoolean fullScreen) {
    ScreenManager* screen = Screen();
    // A request goes out only when the wanted mode differs from the current one, so a script may
    // assign the same value every frame without asking for a mode switch each time.
    if (screen != nullptr && ManagedBool(fullScreen) != screen->IsFullScreen()) {
        screen->RequestSetFullscreen(ManagedBool(fullScreen));
    }
}

// The four autorotate properties go through this pair of helpers and differ only in the flag they
// pass. A missing screen manager reads as not allowed.
bool OrientationAllowed(int bit) {
    ScreenManager* screen = Screen();
    return screen != nullptr && screen->IsOrientationAllowed(bit);
}
void AllowOrientation(int bit, MonoBoolean allowed) {
    if (ScreenManager* screen = Screen()) screen->SetAllowedOrientationFlag(bit, ManagedBool(allowed));
}
MonoBoolean Screen_get_autorotateToPortrait() { return OrientationAllowed(ScreenManager::kPortrait); }
void Screen_set_autorotateToPortrait(MonoBoolean value) { AllowOrientation(ScreenManager::kPortrait, value); }
MonoBoolean Screen_get_autorotateToPortraitUpsideDown() {
    return OrientationAllowed(ScreenManager::kPortraitUpsideDown);
}
void Screen_set_autorotateToPortraitUpsideDown(MonoBoolean value) {
    AllowOrientation(ScreenManager::kPortraitUpsideDown, value);
}
MonoBoolean Screen_get_autorotateToLandscapeLeft() { return OrientationAllowed(ScreenManager::kLandscapeLeft); }
void Screen_set_autorotateToLandscapeLeft(MonoBoolean value) { AllowOrientation(ScreenManager::kLandscapeLeft, value); }
MonoBoolean Screen_get_autorotateToLandscapeRight() { return OrientationAllowed(ScreenManager::kLandscapeRight); }
void Screen_set_autorotateToLandscapeRight(MonoBoolean value) {
    AllowOrientation(ScreenManager::kLandscapeRight, value);
}
// Falls back to portrait rather than 0, so the script always gets a named orientation even before
// a screen manager exists.
int Screen_get_orientation() {
    ScreenManager* screen = Screen();
    return screen != nullptr ? screen->GetScreenOrientation() : ScreenManager::kPortrait;
}
void Screen_set_orientation(int orientation) {
    if (ScreenManager* screen = Screen()) screen->RequestOrientation(orientation);
}
int Screen_get_sleepTimeout() {
    ScreenManager* screen = Screen();
    return screen != nullptr ? screen->GetSleepTimeout() : 0;
}
void Screen_set_sleepTimeout(int timeout) {
    if (ScreenManager* screen = Screen()) screen->SetSleepTimeout(timeout);
}

// ---- GeometryUtility --------------------------------------------------------------------

const int kFrustumPlaneCount = 6;

// Fills the caller's array in place, so its size is checked before any plane is written. The null
// test must come first, because the length is read from the array object. An array of 5 raises
// with the number 5 in the message; 6 or more passes. The message spells out the 6, so it must
// change together with kFrustumPlaneCount.
void GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes(MonoArray* planes, Matrix4x4f* matrix) {
    RaiseIfNullArgument(planes);
    const int count = ManagedArrayLength(planes);
    if (count < kFrustumPlaneCount) {
        RaiseArgumentException("GeometryUtility.ExtractPlanes needs an array of at least 6 planes, this one has %d.",
                               count);
    }
    ExtractFrustumPlanesFromMatrix(*matrix, static_cast<Plane*>(ScriptingArrayData(planes, sizeof(Plane))));
}
// Tests against as many planes as the array holds, with no minimum of six, so a script may pass a
// shorter or longer list of its own. A null array gives a count of 0.
MonoBoolean GeometryUtility_INTERNAL_CALL_TestPlanesAABB(MonoArray* planes, AABB* bounds) {
    return TestPlanesAABB(static_cast<const Plane*>(ScriptingArrayData(planes, sizeof(Plane))),
                          ManagedArrayLengthOrZero(planes), *bounds);
}

// Entry n here belongs to entry n in kFunctions, for example index 9 is GL::Begin in both. A new
// binding must be inserted at the same place in each table; a slip would tie script names to
// functions with other signatures, and the compiler would not notice. Only this table ends with a
// null entry.
const char* const kNames[] = {
    "OrvexEngine.GL::Vertex3",
    "OrvexEngine.GL::INTERNAL_CALL_Vertex",
    "OrvexEngine.GL::INTERNAL_CALL_Color",
    "OrvexEngine.GL::INTERNAL_CALL_TexCoord",
    "OrvexEngine.GL::TexCoord2",
    "OrvexEngine.GL::TexCoord3",
    "OrvexEngine.GL::MultiTexCoord2",
    "OrvexEngine.GL::MultiTexCoord3",
    "OrvexEngine.GL::INTERNAL_CALL_MultiTexCoord",
    "OrvexEngine.GL::Begin",
    "OrvexEngine.GL::End",
    "OrvexEngine.GL::LoadOrtho",
    "OrvexEngine.GL::LoadPixelMatrix",
    "OrvexEngine.GL::LoadPixelMatrixArgs",
    "OrvexEngine.GL::INTERNAL_CALL_Viewport",
    "OrvexEngine.GL::INTERNAL_CALL_LoadProjectionMatrix",
    "OrvexEngine.GL::LoadIdentity",
    "OrvexEngine.GL::INTERNAL_get_modelview",
    "OrvexEngine.GL::INTERNAL_set_modelview",
    "OrvexEngine.GL::INTERNAL_CALL_MultMatrix",
    "OrvexEngine.GL::PushMatrix",
    "OrvexEngine.GL::PopMatrix",
    "OrvexEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix",
    "OrvexEngine.GL::SetRevertBackfacing",
    "OrvexEngine.GL::INTERNAL_CALL_Clear",
    "OrvexEngine.GL::ClearWithSkybox",
    "OrvexEngine.GL::InvalidateState",
    "OrvexEngine.GL::IssuePluginEvent",
    "OrvexEngine.Graphics::Internal_DrawMeshTR",
    "OrvexEngine.Graphics::Internal_DrawMeshMatrix",
    "OrvexEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow1",
    "OrvexEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2",
    "OrvexEngine.Graphics::DrawTexture",
    "OrvexEngine.Graphics::Blit",
    "OrvexEngine.Graphics::Internal_BlitMaterial",
    "OrvexEngine.Graphics::Internal_BlitMultiTap",
    "OrvexEngine.Graphics::Internal_SetRT",
    "OrvexEngine.Graphics::Internal_SetRTBuffer",
    "OrvexEngine.Graphics::Internal_SetRTBuffers",
    "OrvexEngine.Graphics::GetActiveColorBuffer",
    "OrvexEngine.Graphics::GetActiveDepthBuffer",
    "OrvexEngine.Screen::get_resolutions",
    "OrvexEngine.Screen::get_currentResolution",
    "OrvexEngine.Screen::SetResolution",
    "OrvexEngine.Screen::get_showCursor",
    "OrvexEngine.Screen::set_showCursor",
    "OrvexEngine.Screen::get_lockCursor",
    "OrvexEngine.Screen::set_lockCursor",
    "OrvexEngine.Screen::get_width",
    "OrvexEngine.Screen::get_height",
    "OrvexEngine.Screen::get_dpi",
    "OrvexEngine.Screen::get_fullScreen",
    "OrvexEngine.Screen::set_fullScreen",
    "OrvexEngine.Screen::get_autorotateToPortrait",
    "OrvexEngine.Screen::set_autorotateToPortrait",
    "OrvexEngine.Screen::get_autorotateToPortraitUpsideDown",
    "OrvexEngine.Screen::set_autorotateToPortraitUpsideDown",
    "OrvexEngine.Screen::get_autorotateToLandscapeLeft",
    "OrvexEngine.Screen::set_autorotateToLandscapeLeft",
    "OrvexEngine.Screen::get_autorotateToLandscapeRight",
    "OrvexEngine.Screen::set_autorotateToLandscapeRight",
    "OrvexEngine.Screen::get_orientation",
    "OrvexEngine.Screen::set_orientation",
    "OrvexEngine.Screen::get_sleepTimeout",
    "OrvexEngine.Screen::set_sleepTimeout",
    "OrvexEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes",
    "OrvexEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB",
    nullptr,
};

// The functions are stored as untyped pointers, so their parameter lists are no longer checked
// against the managed declarations. A changed signature above has to be matched by hand on the
// script side.
const void* const kFunctions[] = {
    ORVEX_BINDING(GL_Vertex3),
    ORVEX_BINDING(GL_INTERNAL_CALL_Vertex),
    ORVEX_BINDING(GL_INTERNAL_CALL_Color),
    ORVEX_BINDING(GL_INTERNAL_CALL_TexCoord),
    ORVEX_BINDING(GL_TexCoord2),
    ORVEX_BINDING(GL_TexCoord3),
    ORVEX_BINDING(GL_MultiTexCoord2),
    ORVEX_BINDING(GL_MultiTexCoord3),
    ORVEX_BINDING(GL_INTERNAL_CALL_MultiTexCoord),
    ORVEX_BINDING(GL_Begin),
    ORVEX_BINDING(GL_End),
    ORVEX_BINDING(GL_LoadOrtho),
    ORVEX_BINDING(GL_LoadPixelMatrix),
    ORVEX_BINDING(GL_LoadPixelMatrixArgs),
    ORVEX_BINDING(GL_INTERNAL_CALL_Viewport),
    ORVEX_BINDING(GL_INTERNAL_CALL_LoadProjectionMatrix),
    ORVEX_BINDING(GL_LoadIdentity),
    ORVEX_BINDING(GL_INTERNAL_get_modelview),
    ORVEX_BINDING(GL_INTERNAL_set_modelview),
    ORVEX_BINDING(GL_INTERNAL_CALL_MultMatrix),
    ORVEX_BINDING(GL_PushMatrix),
    ORVEX_BINDING(GL_PopMatrix),
    ORVEX_BINDING(GL_INTERNAL_CALL_GetGPUProjectionMatrix),
    ORVEX_BINDING(GL_SetRevertBackfacing),
    ORVEX_BINDING(GL_INTERNAL_CALL_Clear),
    ORVEX_BINDING(GL_ClearWithSkybox),
    ORVEX_BINDING(GL_InvalidateState),
    ORVEX_BINDING(GL_IssuePluginEvent),
    ORVEX_BINDING(Graphics_Internal_DrawMeshTR),
    ORVEX_BINDING(Graphics_Internal_DrawMeshMatrix),
    ORVEX_BINDING(Graphics_INTERNAL_CALL_Internal_DrawMeshNow1),
    ORVEX_BINDING(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2),
    ORVEX_BINDING(Graphics_DrawTexture),
    ORVEX_BINDING(Graphics_Blit),
    ORVEX_BINDING(Graphics_Internal_BlitMaterial),
    ORVEX_BINDING(Graphics_Internal_BlitMultiTap),
    ORVEX_BINDING(Graphics_Internal_SetRT),
    ORVEX_BINDING(Graphics_Internal_SetRTBuffer),
    ORVEX_BINDING(Graphics_Internal_SetRTBuffers),
    ORVEX_BINDING(Graphics_GetActiveColorBuffer),
    ORVEX_BINDING(Graphics_GetActiveDepthBuffer),
    ORVEX_BINDING(Screen_get_resolutions),
    ORVEX_BINDING(Screen_get_currentResolution),
    ORVEX_BINDING(Screen_SetResolution),
    ORVEX_BINDING(Screen_get_showCursor),
    ORVEX_BINDING(Screen_set_showCursor),
    ORVEX_BINDING(Screen_get_lockCursor),
    ORVEX_BINDING(Screen_set_lockCursor),
    ORVEX_BINDING(Screen_get_width),
    ORVEX_BINDING(Screen_get_height),
    ORVEX_BINDING(Screen_get_dpi),
    ORVEX_BINDING(Screen_get_fullScreen),
    ORVEX_BINDING(Screen_set_fullScreen),
    ORVEX_BINDING(Screen_get_autorotateToPortrait),
    ORVEX_BINDING(Screen_set_autorotateToPortrait),
    ORVEX_BINDING(Screen_get_autorotateToPortraitUpsideDown),
    ORVEX_BINDING(Screen_set_autorotateToPortraitUpsideDown),
    ORVEX_BINDING(Screen_get_autorotateToLandscapeLeft),
    ORVEX_BINDING(Screen_set_autorotateToLandscapeLeft),
    ORVEX_BINDING(Screen_get_autorotateToLandscapeRight),
    ORVEX_BINDING(Screen_set_autorotateToLandscapeRight),
    ORVEX_BINDING(Screen_get_orientation),
    ORVEX_BINDING(Screen_set_orientation),
    ORVEX_BINDING(Screen_get_sleepTimeout),
    ORVEX_BINDING(Screen_set_sleepTimeout),
    ORVEX_BINDING(GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes),
    ORVEX_BINDING(GeometryUtility_INTERNAL_CALL_TestPlanesAABB),
};

}  // namespace

// Stands outside the unnamed namespace, whose contents are local to this translation unit. The
// functions and tables above are reached from elsewhere only through what this line defines.
ORVEX_BINDING_UNIT(GraphicsDrawingBindings, "Graphics", kNames, kFunctions)

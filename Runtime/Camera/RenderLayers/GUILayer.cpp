/*
 * Draws the registered GUI elements for a camera and finds the one under a screen point. Elements
 * only queue their additions and removals; Render merges the queue into a list of IDs, sorts the
 * resolved elements by depth and draws them for each stereo eye. InitializeClass hooks
 * RenderCameraLayer into the camera's render steps, and that function finds the enabled layer
 * beside the camera. The registry is shared by all layers, and HitTest reads it as the last merge
 * left it.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/Graphics/Transform.h"

#include <algorithm>
#include <limits>
#include <utility>

IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

namespace {

// Layer 2 ignores raycasts: its elements are drawn but never hit.
const int kIgnoreRaycastLayer = 2;

struct ElementRegistry {
    std::vector<InstanceID> elements;  // ascending
    // Changes in the order they were queued; true adds the ID, false removes it.
    std::vector<std::pair<bool, InstanceID> > pending;
};

ElementRegistry* gRegistry = nullptr;

// Created on demand, so an element can queue a change before InitializeClass has run.
ElementRegistry& Registry() {
    if (gRegistry == nullptr) gRegistry = new ElementRegistry();
    return *gRegistry;
}

// Uses the local z, so a parent's position does not change the drawing order. Without a transform
// the depth is 0.
float ElementDepth(GUIElement& element) {
    GameObject* gameObject = element.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(
                                                       Transform::GetClassIDStatic()))
                                                 : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

// An element without a game object gets an empty mask, so it is neither drawn nor hit.
unsigned ElementLayerMask(GUIElement& element) {
    GameObject* gameObject = element.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<unsigned>(gameObject->GetLayerMask()) : 0u;
}

}  // namespace

void GUILayer::RegisterClass() { RegisterClassOf<GUILayer>(Behaviour::GetClassIDStatic(), "GUILayer", false); }

void GUILayer::InitializeClass() {
    Registry();
    GetCameraRenderSteps().guiLayer = RenderCameraLayer;
}

void GUILayer::CleanupClass() {
    delete gRegistry;
    gRegistry = nullptr;
}

// Leaves the element list alone, so an element may be enabled or disabled while Render or HitTest
// walks that list.
void GUILayer::QueueElementChange(bool add, InstanceID element) { Registry().pending.emplace_back(add, element); }

const std::vector<InstanceID>& GUILayer::GetRegisteredElements() { return Registry().elements; }

void GUILayer::ApplyPendingChanges() {
    ElementRegistry& registry = Registry();
    // Order matters: adding and then removing the same ID must leave it out. From {3, 7}, the
    // changes add 5, add 5, remove 3 give {5, 7}.
    for (const std::pair<bool, InstanceID>& change : registry.pending) {
        // The binary search relies on ascending IDs; inserting at the position it finds keeps them
        // so.
        auto at = std::lower_bound(registry.elements.begin(), registry.elements.end(), change.second);
        const bool present = at != registry.elements.end() && *at == change.second;
        if (change.first && !present) registry.elements.insert(at, change.second);
        if (!change.first && present) registry.elements.erase(at);
    }
    registry.pending.clear();
}

void GUILayer::RenderCameraLayer(Camera& camera) {
    GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr) return;
    GUILayer* layer = static_cast<GUILayer*>(gameObject->FindComponentDerivedFrom(GetClassIDStatic()));
    if (layer != nullptr && layer->GetEnabled()) layer->Render();
}

Camera* GUILayer::GetCamera() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()))
                                 : nullptr;
}

void GUILayer::Render() {
    // Must come before the list is read, or elements enabled since the last frame would be missed.
    ApplyPendingChanges();
    const std::vector<InstanceID>& ids = Registry().elements;
    if (ids.empty()) return;
    std::vector<std::pair<float, GUIElement*> > sorted;
    sorted.reserve(ids.size());
    for (InstanceID id : ids) {
        // IDs whose element no longer resolves are passed over but stay in the registry.
        if (GUIElement* element = PPtr<GUIElement>(id).Resolve()) sorted.emplace_back(ElementDepth(*element), element);
    }
    // Lower depths are drawn first and end up underneath. The stable sort keeps equal depths in ID
    // order, so they do not swap between frames.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::pair<float, GUIElement*>& a, const std::pair<float, GUIElement*>& b) {
                         return a.first < b.first;
                     });
    Camera* camera = GetCamera();
    if (camera == nullptr) return;
    const unsigned cullingMask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetPixelRect();
    ResetStereo3DViewport();
    const int passes = IsStereo3DSideBySide() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        SetStereo3DEye(1 - pass);
        SetStereo3DEyeViewport();
        for (const std::pair<float, GUIElement*>& entry : sorted) {
            if (ElementLayerMask(*entry.second) & cullingMask) entry.second->RenderGUIElement(cameraRect);
        }
    }
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint) {
    Camera* camera = GetCamera();
    if (camera == nullptr) return nullptr;
    const Rectf rect = camera->GetPixelRect();
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes,
    // before the divisions below.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return nullptr;
    const Vector2f viewport((screenPoint.x - rect.x) / rect.width, (screenPoint.y - rect.y) / rect.height);
    // The right and top edges are outside, the same rule as in GUIElement::HitTest.
    if (viewport.x < 0.0f || viewport.x >= 1.0f || viewport.y < 0.0f || viewport.y >= 1.0f) return nullptr;
    const Rectf window = GetRenderManager().GetWindowRect();
    // With a camera rectangle from 400 to 800, x = 600 is 0.5 of the viewport, or 400 in a window
    // 800 wide.
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const unsigned mask = camera->GetCullingMask() & ~(1u << kIgnoreRaycastLayer);
    GUIElement* best = nullptr;
    float bestDepth = -std::numeric_limits<float>::infinity();
    for (InstanceID id : Registry().elements) {
        GUIElement* element = PPtr<GUIElement>(id).Resolve();
        if (element == nullptr || (ElementLayerMask(*element) & mask) == 0 || !element->HitTest(point, rect)) continue;
        const float depth = ElementDepth(*element);
        // The greatest depth wins. The comparison is strict, so among equal depths the lowest ID
        // is kept.
        if (depth > bestDepth) {
            bestDepth = depth;
            best = element;
        }
    }
    return best;
}

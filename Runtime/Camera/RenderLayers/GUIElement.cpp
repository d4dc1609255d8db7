/*
 * Reports elements to the GUI layer by instance ID as they are enabled and disabled, and tests
 * points against the rectangle a derived class supplies.
 */
#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include "Runtime/Camera/RenderLayers/GUILayer.h"

IMPLEMENT_OBJECT_SERIALIZE(GUIElement)

void GUIElement::RegisterClass() {
    Object::RegisterBaseClassFirst(Behaviour::GetClassIDStatic());
    // The class has pure virtual methods and cannot be created itself, so ProduceNothing stands
    // where a factory would.
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "GUIElement",
                          static_cast<int>(sizeof(GUIElement)), ProduceNothing, true);
}

void GUIElement::AddToManager() { GUILayer::QueueElementChange(true, GetInstanceID()); }

void GUIElement::RemoveFromManager() { GUILayer::QueueElementChange(false, GetInstanceID()); }

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect) {
    const Rectf rect = GetScreenRect(cameraRect);
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

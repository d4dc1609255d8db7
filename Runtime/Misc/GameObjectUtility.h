#pragma once

#include "Runtime/BaseClasses/GameObject.h"

#include <string>

class Component;
class MonoScript;
class Transform;

// Attaches a fresh component of the class without any of the addition rules.
Component* ProduceAndAttachComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error);

std::string GetComponentDisplayName(Component& component);
// False, with the reason in the error text, when something on the game object depends on it.
bool CanRemoveComponent(Component& component, std::string* error);

// Immediate destruction with every rule; refusals are reported and destroy nothing.
void DestroyObjectWithChecks(Object* object, bool skipDependencyCheck = false);
// Every object of the hierarchy is told before the first one is deleted, children first.
void DestroyGameObjectHierarchy(GameObject& gameObject);
void DestroyTransformChildren(Transform& transform);

#pragma once

#include <mono/metadata/object.h>

struct ContactRecord;
struct ControllerHitRecord;
class CharacterController;

// The script Collision value of a contact record for the side its flipped byte names;
// null while the scripting runtime has no Collision class.
MonoObject* ConvertCollisionToScripting(const ContactRecord& record);
// A new script ControllerColliderHit of one controller hit; null without its class.
MonoObject* ConvertControllerColliderHit(CharacterController& controller, const ControllerHitRecord& record);

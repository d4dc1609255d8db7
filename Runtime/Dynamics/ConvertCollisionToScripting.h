#pragma once

#include <mono/metadata/object.h>

struct ContactRecord;

// The script Collision value of a contact record for the side its flipped byte names;
// null while the scripting runtime has no Collision class.
MonoObject* ConvertCollisionToScripting(const ContactRecord& record);

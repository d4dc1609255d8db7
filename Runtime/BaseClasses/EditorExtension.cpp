#include "Runtime/BaseClasses/EditorExtension.h"

void EditorExtension::RegisterClass() { RegisterClassOf<EditorExtension>(0, "EditorExtension", false); }

/*
 * Gives managed code a text asset's stored string in two forms: the four bytes a, b, zero, c read
 * as "ab" through get_text and as a four-byte array through get_bytes.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/TextAsset.h"

#include <cstring>

namespace {

// As a C string: a text with a zero byte ends there.
MonoString* TextAsset_get_text(MonoObject* self) {
    return NewManagedString(ScriptingObjectToNativeOrRaise<TextAsset>(self).GetScriptText().c_str());
}

// Every byte, zero bytes included.
MonoArray* TextAsset_get_bytes(MonoObject* self) {
    const std::string& text = ScriptingObjectToNativeOrRaise<TextAsset>(self).GetScriptText();
    MonoArray* bytes = NewManagedArray(mono_get_byte_class(), static_cast<int>(text.size()));
    // An empty text skips the copy and still returns an array, of length zero.
    if (!text.empty()) {
        std::memcpy(mono_array_addr_with_size(bytes, 1, 0), text.data(), text.size());
    }
    return bytes;
}

const char* const kNames[] = {
    "OrvexEngine.TextAsset::get_text",
    "OrvexEngine.TextAsset::get_bytes",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(TextAsset_get_text),
    ORVEX_BINDING(TextAsset_get_bytes),
};

}  // namespace

ORVEX_BINDING_UNIT(TextAssetBindings, "TextAsset", kNames, kFunctions)

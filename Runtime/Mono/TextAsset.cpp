#include "Runtime/Mono/TextAsset.h"

#include "Runtime/Mono/MonoIncludes.h"

namespace {

// The managed runtime's own test, so that exactly the texts scripts can read pass. Without
// a runtime nothing will read the text as a string, and it is kept.
bool ManagedRuntimeAcceptsText(const std::string& text) {
    if (mono_get_root_domain() == nullptr) {
        return true;
    }
    return mono_string_new_wrapper(text.c_str()) != nullptr;
}

}  // namespace

void TextAsset::RegisterClass() { RegisterClassOf<TextAsset>(NamedObject::GetClassIDStatic(), "TextAsset", false); }

bool TextAsset::SetScriptText(const std::string& text, bool keepUnchanged) {
    m_Script = text;
    if (keepUnchanged || ManagedRuntimeAcceptsText(text)) {
        return true;
    }
    m_Script.clear();
    for (char byte : text) {
        if (static_cast<unsigned char>(byte) <= 126) {
            m_Script += byte;
        }
    }
    return true;
}

const std::string& TextAsset::GetScriptClassName() const {
    static const std::string empty;
    return empty;
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

#include "Runtime/GUI/TextUtil.h"

#include "Runtime/Mono/MonoIncludes.h"

#include <cstring>
#include <utility>

UTF16String::UTF16String(const uint16_t* units, int count)
    : text(count > 0 ? units : nullptr), length(count > 0 ? count : 0), owns(false) {}

UTF16String::UTF16String(MonoString* managed) {
    if (managed == nullptr) return;
    const int count = mono_string_length(managed);
    if (count <= 0) return;
    text = reinterpret_cast<const uint16_t*>(mono_string_chars(managed));
    length = count;
}

UTF16String::~UTF16String() { Release(); }

UTF16String::UTF16String(UTF16String&& other) noexcept : text(other.text), length(other.length), owns(other.owns) {
    other.text = nullptr;
    other.length = 0;
    other.owns = false;
}

UTF16String& UTF16String::operator=(UTF16String&& other) noexcept {
    if (this != &other) {
        Release();
        text = std::exchange(other.text, nullptr);
        length = std::exchange(other.length, 0);
        owns = std::exchange(other.owns, false);
    }
    return *this;
}

void UTF16String::Release() {
    if (owns) delete[] text;
    text = nullptr;
    length = 0;
    owns = false;
}

UTF16String UTF16String::MakeOwnedCopy() const {
    UTF16String copy;
    if (length <= 0 || text == nullptr) return copy;
    uint16_t* units = new uint16_t[static_cast<size_t>(length)];
    std::memcpy(units, text, sizeof(uint16_t) * static_cast<size_t>(length));
    copy.text = units;
    copy.length = length;
    copy.owns = true;
    return copy;
}

UTF16String UTF16String::FromLatin1(const char* latin1) {
    UTF16String copy;
    const size_t count = latin1 != nullptr ? std::strlen(latin1) : 0;
    if (count == 0) return copy;
    uint16_t* units = new uint16_t[count];
    for (size_t i = 0; i < count; ++i) units[i] = static_cast<unsigned char>(latin1[i]);
    copy.text = units;
    copy.length = static_cast<int>(count);
    copy.owns = true;
    return copy;
}

bool UTF16String::Equals(const UTF16String& other) const {
    if (length != other.length) return false;
    if (length == 0) return true;
    return std::memcmp(text, other.text, sizeof(uint16_t) * static_cast<size_t>(length)) == 0;
}

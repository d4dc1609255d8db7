#pragma once

#include <cstdint>

typedef struct _MonoString MonoString;

// A GUI text as UTF-16 code units: a view of someone else's units or an owned copy.
class UTF16String {
public:
    UTF16String() = default;
    // Views the units without owning them.
    UTF16String(const uint16_t* units, int count);
    // Views the managed string's own characters; null or empty gives an empty view.
    explicit UTF16String(MonoString* managed);
    ~UTF16String();
    UTF16String(const UTF16String&) = delete;
    UTF16String& operator=(const UTF16String&) = delete;
    UTF16String(UTF16String&& other) noexcept;
    UTF16String& operator=(UTF16String&& other) noexcept;

    // The units copied into a buffer of the copy's own; an empty source gives an empty view.
    UTF16String MakeOwnedCopy() const;
    // ASCII or Latin-1 bytes widened into an owned copy (tests and engine-made texts).
    static UTF16String FromLatin1(const char* text);

    bool Equals(const UTF16String& other) const;

    const uint16_t* text = nullptr;
    int length = 0;
    bool owns = false;

private:
    void Release();
};

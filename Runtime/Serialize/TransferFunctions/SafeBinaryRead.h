#pragma once

#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/BufferedCacheReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/BitField.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <type_traits>
#include <vector>

class SafeBinaryRead;

// Reads the value of a field stored with another type (the reader's current field) and
// stores it converted into the field at data; answers true.
typedef bool (*FieldConverter)(void* data, SafeBinaryRead& transfer);

// One level of the walk over the stored tree.
struct SafeBinaryReadPosition {
    const TypeTree* storedNode;
    // The type name the class passed for this field (the class name at the root).
    const char* typeName;
    int64_t bytePosition;
    int32_t expectedVersion;
    int64_t searchBytePosition;
    // Where the next child search starts: reading in stored order costs one comparison.
    TypeTree::TypeTreeList::const_iterator searchChild;
    // The array record pushed when this node was entered as an array, or -1.
    int32_t arrayRecord;
};

// The element walk of one array: the element asked for next and the last element whose
// position is known, so that elements of variable size read in order are walked once.
struct SafeBinaryReadArrayPosition {
    int32_t currentElement = 0;
    int64_t cachedBytePosition = -1;
    int32_t cachedElement = std::numeric_limits<int32_t>::max();
};

// Reads data whose stored type tree differs from the running class's: every field the
// class asks for is looked up by name among the stored fields, its position is computed
// from the stored byte sizes, and its stored type decides whether it is read, converted
// or left alone. Fields the data lacks keep their values.
//
// Positions are 64-bit and kept inside the object, and every stored count is checked
// against the object's bytes left before anything is sized or walked, so a damaged tree or
// stream reads as zeros and empty containers.
class SafeBinaryRead : public TransferBase {
public:
    enum FieldResult {
        kNotFound = 0,
        kMatchesType = 1,
        kFastPathMatchesType = 2,
        kNeedsConversion = -1,
    };

    explicit SafeBinaryRead(int options = 0) : TransferBase(options) {}
    SafeBinaryRead(const SafeBinaryRead&) = delete;
    SafeBinaryRead& operator=(const SafeBinaryRead&) = delete;

    // The object's bytes [position, position + size) of source, stored with the layout
    // oldBaseType describes. The tree belongs to the caller and must outlive the reading.
    void InitRead(CacheReaderBase& source, size_t position, size_t size, const TypeTree& oldBaseType);
    // Ends reading; returns the position after the furthest byte read (fields are read
    // in any order and skipped fields are walked, so the cursor says nothing).
    size_t End();
    BufferedCacheReader& GetCachedReader() { return m_Cache; }

    bool IsReading() const { return true; }
    bool IsWriting() const { return false; }
    // Alignment is part of the stored positions.
    void Align() {}

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0) {
        (void)metaFlags;
        TransferWithTypeName(data, name, serialize::TypeNameOf<T>());
    }
    // The same, looking the field up under a type name of the caller's choosing.
    template <class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName);
    // A whole object: the field "Base" of the object's class name.
    template <class T>
    void TransferRoot(T& object);

    void TransferTypeless(unsigned* byteSize, const char* name, int metaFlags = 0);
    void TransferTypelessData(unsigned byteSize, void* data, int metaFlags = 0);

    // Answers a FieldResult; every result other than kNotFound pushed a record that
    // LeaveField pops. converter, when given, receives the converter of a retyped field.
    int EnterField(const char* name, const char* typeName, FieldConverter* converter = nullptr);
    void LeaveField();
    // False when the array is absent or is not an array with its size and data; else the
    // checked stored count and a record that LeaveArray pops.
    bool EnterArray(const char* name, const char* typeName, int32_t& size);
    void LeaveArray();
    // The element of the innermost array that the next "data" lookup reads.
    void SetCurrentArrayIndex(int32_t index);

    void SetVersion(int version);
    bool IsCurrentVersion() const;
    bool IsVersion(int version) const;
    bool IsVersionAtMost(int version) const;
    void SetCurrentTypeName(const char* typeName);

    const SafeBinaryReadPosition* GetCurrentPosition() const;

    // Start-up registration; the tables are only read once loading begins.
    static void RegisterConverter(const char* storedType, const char* newType, FieldConverter converter);
    static void RegisterTypeNameEquivalence(const char* storedType, const char* newType);
    static void RegisterNameConversion(const char* typeName, const char* oldName, const char* newName);
    static FieldConverter FindConverter(const char* storedType, const char* newType);
    static bool IsEquivalentTypeName(const char* storedType, const char* newType);

    // Reads the current field's stored value as a value of its stored type, for a converter.
    template <class T>
    void ReadStoredValue(T& value);

private:
    int EnterRoot(const char* name, const char* typeName);
    bool FindChild(const SafeBinaryReadPosition& parent, const char* name,
                   TypeTree::TypeTreeList::const_iterator& found, int64_t& position);
    int64_t ElementPosition(const TypeTree& element, int64_t firstElement, SafeBinaryReadArrayPosition& array);
    int64_t SkipStoredNode(const TypeTree& node, int64_t position);
    int64_t Clamp(int64_t position) const;
    // Whether count elements of the stored element node fit in the bytes after position;
    // a count that cannot be right is reported as corruption once.
    bool CheckStoredCount(int64_t count, const TypeTree& element, int64_t position);
    int32_t ReadCountAt(int64_t position);
    void ReadBytesAt(int64_t position, void* destination, size_t size);
    SafeBinaryReadPosition& Current();
    void PlaceElement(int32_t index, int64_t position);
    void RestartElements();

    template <class T>
    void ReadFound(T& data);
    template <class T>
    void ReadValue(T& value, bool swap);
    template <class Container>
    void ReadContainer(Container& container);
    template <class Element, class Iterator>
    void ReadElements(Iterator first, int32_t count, bool contiguousBytes);
    template <class T>
    void ReadReference(T& reference);
    void ReadPackedColor(ColorRGBAByte& color);
    void UpgradeBitField(BitField& bits);

    BufferedCacheReader m_Cache;
    int64_t m_BaseBytePosition = 0;
    int64_t m_BaseByteSize = 0;
    int64_t m_FurthestRead = 0;
    const TypeTree* m_OldBaseType = nullptr;
    std::deque<SafeBinaryReadPosition> m_Positions;
    std::vector<SafeBinaryReadArrayPosition> m_Arrays;
    CacheReaderBase* m_Source = nullptr;
};

// The type-name equivalences and the converters between the basic number types; run once
// when the persistent manager is made (again is harmless).
void RegisterSafeBinaryReadConversions();

template <class T>
void SafeBinaryRead::TransferWithTypeName(T& data, const char* name, const char* typeName) {
    FieldConverter converter = nullptr;
    int found = EnterField(name, typeName, &converter);
    if (found == kNotFound) {
        return;
    }
    if (found == kNeedsConversion) {
        if (converter != nullptr) {
            converter(&data, *this);
        }
    } else {
        ReadFound(data);
    }
    LeaveField();
}

template <class T>
void SafeBinaryRead::TransferRoot(T& object) {
    if (EnterField("Base", object.GetClassName()) == kNotFound) {
        return;
    }
    object.Transfer(*this);
    LeaveField();
}

template <class T>
void SafeBinaryRead::ReadStoredValue(T& value) {
    ReadValue(value, (m_Options & kSwapEndianness) != 0);
}

template <class T>
void SafeBinaryRead::ReadValue(T& value, bool swap) {
    if constexpr (std::is_same<T, bool>::value) {
        uint8_t byte = 0;
        ReadBytesAt(Current().bytePosition, &byte, 1);
        value = byte != 0;
    } else {
        ReadBytesAt(Current().bytePosition, &value, sizeof(T));
        if constexpr (sizeof(T) > 1) {
            if (swap) {
                SwapEndianBytes(value);
            }
        }
    }
}

template <class T>
void SafeBinaryRead::ReadFound(T& data) {
    using namespace serialize;
    if constexpr (kIsBasic<T>) {
        ReadStoredValue(data);
    } else if constexpr (IsString<T>::value || IsSequence<T>::value || IsAssociative<T>::value) {
        ReadContainer(data);
    } else if constexpr (IsPair<T>::value) {
        Transfer(data.first, "first");
        Transfer(data.second, "second");
    } else if constexpr (IsPPtr<T>::value) {
        ReadReference(data);
    } else if constexpr (std::is_same<T, ColorRGBAByte>::value) {
        ReadPackedColor(data);
    } else {
        data.Transfer(*this);
        if constexpr (std::is_same<T, BitField>::value) {
            UpgradeBitField(data);
        }
    }
}

template <class Container>
void SafeBinaryRead::ReadContainer(Container& container) {
    using namespace serialize;
    typedef typename ReadableElement<Container>::Type Element;
    int32_t count = 0;
    if (!EnterArray("Array", "Array", count)) {
        return;
    }
    if constexpr (IsString<Container>::value || IsIndexedSequence<Container>::value) {
        if (!ResizeForReading(container, static_cast<size_t>(count))) {
            LeaveArray();
            return;
        }
        ReadElements<Element>(container.begin(), count, IsString<Container>::value || IsByteSequence<Container>::value);
    } else {
        std::vector<Element> elements(static_cast<size_t>(count));
        ReadElements<Element>(elements.begin(), count, false);
        container.clear();
        for (Element& element : elements) {
            AppendElement(container, std::move(element));
        }
    }
    LeaveArray();
}

template <class Element, class Iterator>
void SafeBinaryRead::ReadElements(Iterator first, int32_t count, bool contiguousBytes) {
    const char* elementType = serialize::TypeNameOf<Element>();
    int found = EnterField("data", elementType);
    if (found == kNotFound) {
        return;
    }
    if (found == kFastPathMatchesType) {
        // Fixed-size elements of the type asked for: addressed by stride, no name lookups.
        const int64_t start = Current().bytePosition;
        const int64_t stride = Current().storedNode->m_ByteSize;
        if (contiguousBytes && stride == 1 && count != 0) {
            ReadBytesAt(start, &*first, static_cast<size_t>(count));
        } else {
            Iterator element = first;
            for (int32_t i = 0; i < count; ++i, ++element) {
                PlaceElement(i, Clamp(start + static_cast<int64_t>(i) * stride));
                ReadFound(*element);
            }
        }
        LeaveField();
        return;
    }
    LeaveField();
    RestartElements();
    Iterator element = first;
    for (int32_t i = 0; i < count; ++i, ++element) {
        TransferWithTypeName(*element, "data", elementType);
    }
}

template <class T>
void SafeBinaryRead::ReadReference(T& reference) {
    int32_t fileID = 0;
    int32_t pathID = 0;
    TransferWithTypeName(fileID, "m_FileID", "SInt32");
    TransferWithTypeName(pathID, "m_PathID", "SInt32");
    if (NeedsInstanceIDRemapping()) {
        reference.SetInstanceID(FileIDAndPathIDToInstanceID(fileID, pathID));
    } else {
        reference.SetInstanceID(fileID);
    }
}

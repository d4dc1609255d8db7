/*
 * Reads an object from a stream whose stored layout may differ from the one the running code
 * expects. Fields are looked up by name in the stored type tree, and stored nodes that are not
 * asked for are stepped over by their sizes and counts. EnterField pushes a position and tells the
 * caller whether the stored type matches or needs a converter, and LeaveField pops it; arrays add
 * a record of the current element. InitRead must come first and End last, and the process-wide
 * conversion tables have to be filled before old layouts are read.
 */
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The transparent comparison lets a lookup use a plain character pointer without building a
// string.
typedef std::map<std::string, FieldConverter, std::less<> > ConvertersByNewType;
typedef std::map<std::string, ConvertersByNewType, std::less<> > ConverterTable;
typedef std::map<std::string, std::vector<std::string>, std::less<> > EquivalenceTable;

// Created on first use and shared by all readers in the process.
ConverterTable& Converters() {
    static ConverterTable table;
    return table;
}

EquivalenceTable& Equivalences() {
    static EquivalenceTable table;
    return table;
}

// An array needs exactly its count and its element as children; a marked node of another shape is
// walked like a record.
bool IsArrayNode(const TypeTree& node) { return node.m_IsArray != 0 && node.m_Children.size() == 2; }

// Any negative size is taken as variable: a corrupt size never moves a position back.
bool HasFixedSize(const TypeTree& node) { return node.m_ByteSize >= 0 && (node.m_MetaFlag & kChildAligns) == 0; }

// Stricter than HasFixedSize: an element of 5 bytes that aligns afterwards takes up 8, so
// multiplying its index by 5 would miss the next one.
bool IsAddressedByStride(const TypeTree& node) {
    return node.m_ByteSize >= 0 && (node.m_MetaFlag & (kAlignAfter | kChildAligns)) == 0;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The fewest bytes the node can take in a stream, stopping once it passes limit.
int64_t MinimumStoredSize(const TypeTree& node, int64_t limit) {
    if (HasFixedSize(node)) {
        return node.m_ByteSize;
    }
    // An empty array still stores its 4-byte count. A string, which wraps such an array, therefore
    // needs at least 4 bytes.
    if (IsArrayNode(node)) {
        return 4;
    }
    int64_t total = 0;
    for (const TypeTree& child : node.m_Children) {
        total += MinimumStoredSize(child, limit - total);
        // Past the limit the exact sum no longer matters, and stopping bounds the work on a large
        // tree.
        if (total > limit) {
            break;
        }
    }
    return total;
}

}  // namespace

// Restricts reading to size bytes from position. The source and the type tree are kept by pointer,
// so both must outlive the read. Clearing both stacks lets one reader serve several objects.
void SafeBinaryRead::InitRead(CacheReaderBase& source, size_t position, size_t size, const TypeTree& oldBaseType) {
    m_Source = &source;
    m_BaseBytePosition = static_cast<int64_t>(position);
    m_BaseByteSize = static_cast<int64_t>(size);
    m_FurthestRead = m_BaseBytePosition;
    m_OldBaseType = &oldBaseType;
    m_Positions.clear();
    m_Arrays.clear();
    m_Cache.InitRead(source, position, size);
}

// Returns the furthest position ReadBytesAt has reached, not the last one, because fields may be
// read in another order than they are stored.
size_t SafeBinaryRead::End() {
    m_Cache.End();
    return static_cast<size_t>(m_FurthestRead);
}

SafeBinaryReadPosition& SafeBinaryRead::Current() {
    Assert(!m_Positions.empty());
    return m_Positions.back();
}

const SafeBinaryReadPosition* SafeBinaryRead::GetCurrentPosition() const {
    return m_Positions.empty() ? nullptr : &m_Positions.back();
}

// The end itself is allowed: it is where the position stands after the last byte.
int64_t SafeBinaryRead::Clamp(int64_t position) const {
    return std::clamp(position, m_BaseBytePosition, m_BaseBytePosition + m_BaseByteSize);
}

void SafeBinaryRead::ReadBytesAt(int64_t position, void* destination, size_t size) {
    // After the first error each further read yields zeros, so callers need not check after every
    // field.
    if (m_Cache.IsOutOfBounds()) {
        std::memset(destination, 0, size);
        return;
    }
    const int64_t end = m_BaseBytePosition + m_BaseByteSize;
    // The size is compared with what is left rather than added to position, which avoids an
    // overflow; the earlier tests make sure that end - position is not negative.
    if (position < m_BaseBytePosition || position > end || static_cast<int64_t>(size) > end - position) {
        // The cached reader's slow path reports the corruption once and yields zeros.
        m_Cache.SetPosition(static_cast<size_t>(Clamp(position)));
        m_Cache.UpdateReadCache(destination, size);
        // Without an error from the cached reader, the bytes may come from the clamped position
        // instead of the requested one, so they are replaced by zeros.
        if (!m_Cache.IsOutOfBounds()) {
            std::memset(destination, 0, size);
        }
        return;
    }
    m_Cache.SetPosition(static_cast<size_t>(position));
    m_Cache.Read(destination, size);
    m_FurthestRead = std::max(m_FurthestRead, position + static_cast<int64_t>(size));
}

// A failed read leaves the count at 0, which callers treat as an empty array.
int32_t SafeBinaryRead::ReadCountAt(int64_t position) {
    int32_t count = 0;
    ReadBytesAt(position, &count, sizeof(count));
    if (m_Options & kSwapEndianness) {
        SwapEndianBytes(count);
    }
    return count;
}

// Rejects a count whose elements could not fit in the remaining bytes, before anyone loops over it
// or allocates for it. For a vector of strings each element needs at least 4 bytes, so 1000 of
// them need 4000.
bool SafeBinaryRead::CheckStoredCount(int64_t count, const TypeTree& element, int64_t position) {
    const int64_t left = m_BaseBytePosition + m_BaseByteSize - Clamp(position);
    // At least 1 byte per element, so that an element type with no measurable size still gives the
    // count a limit.
    const int64_t perElement = std::max<int64_t>(MinimumStoredSize(element, left), 1);
    // The check is made from the cached reader's position, so that has to stand at the first
    // element.
    m_Cache.SetPosition(static_cast<size_t>(Clamp(position)));
    return m_Cache.CheckCount(count, static_cast<size_t>(perElement));
}

// Returns the position just after a stored node without touching the position stack. For a string
// of 5 characters at position 8, the count takes it to 12, the characters to 17 and the alignment
// of the array to 20.
int64_t SafeBinaryRead::SkipStoredNode(const TypeTree& node, int64_t position) {
    if (HasFixedSize(node)) {
        position += node.m_ByteSize;
    } else if (IsArrayNode(node)) {
        int32_t count = ReadCountAt(position);
        position += 4;
        const TypeTree& element = node.m_Children.back();
        if (!CheckStoredCount(count, element, position)) {
            count = 0;
        }
        // Evenly spaced elements are passed in one step, with 64-bit arithmetic; others must be
        // walked one by one because each may differ in length.
        if (IsAddressedByStride(element)) {
            position += static_cast<int64_t>(count) * element.m_ByteSize;
        } else {
            for (int32_t i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i) {
                position = SkipStoredNode(element, position);
            }
        }
    } else {
        for (const TypeTree& child : node.m_Children) {
            position = SkipStoredNode(child, position);
        }
    }
    if (node.m_MetaFlag & kAlignAfter) {
        // Rounds up the position in the source, not the distance from the start of the object.
        position = (position + 3) & ~int64_t(3);
    }
    return Clamp(position);
}

int SafeBinaryRead::EnterRoot(const char* name, const char* typeName) {
    if (m_OldBaseType == nullptr) {
        ErrorString("The tolerant reader was given no stored type tree");
        return kNotFound;
    }
    // A different root name is reported but does not stop the read; the stored root is entered all
    // the same.
    if (m_OldBaseType->m_Name != name) {
        ErrorString("name != m_OldBaseType->m_Name");
    }
    // A fresh position expects version 1, starts its search at the first child and has no array
    // record, marked by -1.
    m_Positions.push_back({m_OldBaseType, typeName, m_BaseBytePosition, 1, m_BaseBytePosition,
                           m_OldBaseType->m_Children.begin(), -1});
    return kMatchesType;
}

// Looks first from where the previous search ended, so fields read in stored order are found
// without walking the record again. If that fails, it starts over from the first child and accepts
// old names as well. With a, b and c stored, asking for c and then a finds a in the second pass.
bool SafeBinaryRead::FindChild(const SafeBinaryReadPosition& parent, const char* name,
                               TypeTree::TypeTreeList::const_iterator& found, int64_t& position) {
    const TypeTree& node = *parent.storedNode;
    int64_t cursor = parent.searchBytePosition;
    for (TypeTree::TypeTreeList::const_iterator child = parent.searchChild; child != node.m_Children.end(); ++child) {
        if (child->m_Name == name) {
            found = child;
            position = cursor;
            return true;
        }
        cursor = SkipStoredNode(*child, cursor);
    }
    std::vector<std::string> oldNames =
        TransferNameConversions::OldNamesOf(parent.typeName != nullptr ? parent.typeName : "", name);
    // The first pass has already covered all children, and without old names a second one would
    // find nothing new.
    if (oldNames.empty() && parent.searchChild == node.m_Children.begin()) {
        return false;
    }
    // The byte position must go back together with the child, since each skip adds to it.
    cursor = parent.bytePosition;
    for (TypeTree::TypeTreeList::const_iterator child = node.m_Children.begin(); child != node.m_Children.end();
         ++child) {
        if (child->m_Name == name || std::find(oldNames.begin(), oldNames.end(), child->m_Name) != oldNames.end()) {
            found = child;
            position = cursor;
            return true;
        }
        cursor = SkipStoredNode(*child, cursor);
    }
    return false;
}

// Gives the position of the current element and moves on to the next index, so entering "data"
// repeatedly walks through the array.
int64_t SafeBinaryRead::ElementPosition(const TypeTree& element, int64_t firstElement,
                                        SafeBinaryReadArrayPosition& array) {
    const int32_t index = array.currentElement;
    // Stays at the largest index instead of overflowing.
    if (array.currentElement < std::numeric_limits<int32_t>::max()) {
        ++array.currentElement;
    }
    if (IsAddressedByStride(element)) {
        return Clamp(firstElement + static_cast<int64_t>(index) * element.m_ByteSize);
    }
    int32_t walked = 0;
    int64_t position = firstElement;
    // Continues from the element found last when the index is not behind it. With element 3
    // remembered, asking for 5 skips two elements, while asking for 1 starts again at the first
    // and skips one.
    if (index >= array.cachedElement) {
        walked = array.cachedElement;
        position = array.cachedBytePosition;
    }
    for (; walked < index && !m_Cache.IsOutOfBounds(); ++walked) {
        position = SkipStoredNode(element, position);
    }
    array.cachedElement = index;
    array.cachedBytePosition = position;
    return position;
}

// Any result other than kNotFound leaves a position on the stack that the caller must remove with
// LeaveField, even when no converter exists. On kNotFound nothing is pushed.
int SafeBinaryRead::EnterField(const char* name, const char* typeName, FieldConverter* converter) {
    if (converter != nullptr) {
        *converter = nullptr;
    }
    if (m_Positions.empty()) {
        return EnterRoot(name, typeName);
    }
    SafeBinaryReadPosition& parent = m_Positions.back();
    TypeTree::TypeTreeList::const_iterator child;
    int64_t position = 0;
    if (!FindChild(parent, name, child, position)) {
        return kNotFound;
    }
    // The search stays on the child just found, not after it, so that asking for the same name
    // again, as with "data", succeeds at once. For an array this also keeps the position of the
    // first element, which ElementPosition needs.
    parent.searchChild = child;
    parent.searchBytePosition = position;
    const TypeTree& node = *parent.storedNode;
    // Applies to the element but not to the count, which is the first child. The array record
    // exists only after EnterArray has set it.
    if (IsArrayNode(node) && parent.arrayRecord >= 0 && child != node.m_Children.begin()) {
        position = ElementPosition(*child, position, m_Arrays[static_cast<size_t>(parent.arrayRecord)]);
    }
    // The stack may move in memory here, so parent must not be used below this line; child points
    // into the type tree and stays valid.
    m_Positions.push_back({&*child, typeName, position, 1, position, child->m_Children.begin(), -1});

    const char* storedType = child->m_Type.c_str();
    if (std::strcmp(storedType, typeName) == 0 || IsEquivalentTypeName(storedType, typeName)) {
        // The fast result is kept for nodes of known size without any alignment at or below them.
        // Others have to be read piece by piece.
        bool walked = child->m_ByteSize < 0 || (child->m_MetaFlag & (kAlignAfter | kChildAligns)) != 0;
        return walked ? kMatchesType : kFastPathMatchesType;
    }
    if (converter != nullptr) {
        *converter = FindConverter(storedType, typeName);
    }
    return kNeedsConversion;
}

void SafeBinaryRead::LeaveField() {
    AssertMsg(!m_Positions.empty(), "LeaveField without a field");
    if (!m_Positions.empty()) {
        m_Positions.pop_back();
    }
}

// A false result means that nothing is left entered, so LeaveArray belongs to a true result alone.
bool SafeBinaryRead::EnterArray(const char* name, const char* typeName, int32_t& size) {
    if (EnterField(name, typeName) == kNotFound) {
        return false;
    }
    const int64_t arrayPosition = Current().bytePosition;
    const TypeTree& node = *Current().storedNode;
    if (!IsArrayNode(node)) {
        LeaveField();
        return false;
    }
    int32_t count = 0;
    // Read before the array record is attached, as an ordinary child field of the array node.
    TransferWithTypeName(count, "size", "SInt32");
    const int64_t firstElement = SkipStoredNode(node.m_Children.front(), arrayPosition);
    if (!CheckStoredCount(count, node.m_Children.back(), firstElement)) {
        // An implausible count turns into an empty array; the array is still entered and must be
        // left.
        count = 0;
    }
    // Raw blocks read their bytes from the cursor, which now stands at the first element.
    m_Cache.SetPosition(static_cast<size_t>(firstElement));
    m_Arrays.push_back(SafeBinaryReadArrayPosition());
    // Stored as an index, which stays valid when nested arrays make m_Arrays grow.
    Current().arrayRecord = static_cast<int32_t>(m_Arrays.size() - 1);
    size = count;
    return true;
}

// Drops the innermost array record together with its position, so nested arrays must be left in
// reverse order.
void SafeBinaryRead::LeaveArray() {
    AssertMsg(!m_Arrays.empty(), "LeaveArray without an array");
    if (!m_Arrays.empty()) {
        m_Arrays.pop_back();
    }
    LeaveField();
}

// Acts on the innermost array and takes effect the next time its element is entered.
void SafeBinaryRead::SetCurrentArrayIndex(int32_t index) {
    if (!m_Arrays.empty() && index >= 0) {
        m_Arrays.back().currentElement = index;
    }
}

void SafeBinaryRead::RestartElements() { SetCurrentArrayIndex(0); }

// Moves an element that is already entered to another place, which spares a loop from leaving and
// entering it each time. The child search has to restart as well, or fields would be looked up at
// the old element's bytes. The following element is then index + 1.
void SafeBinaryRead::PlaceElement(int32_t index, int64_t position) {
    SafeBinaryReadPosition& element = Current();
    element.bytePosition = position;
    element.searchBytePosition = position;
    element.searchChild = element.storedNode->m_Children.begin();
    SetCurrentArrayIndex(index + 1);
}

// Reports the byte count and leaves the array again, but the cached reader stays at the first data
// byte. TransferTypelessData reads from there, so it must follow before any other read moves the
// cursor.
void SafeBinaryRead::TransferTypeless(unsigned* byteSize, const char* name, int metaFlags) {
    (void)metaFlags;
    int32_t count = 0;
    if (!EnterArray(name, "TypelessData", count)) {
        *byteSize = 0;
        return;
    }
    *byteSize = static_cast<unsigned>(count);
    LeaveArray();
}

void SafeBinaryRead::TransferTypelessData(unsigned byteSize, void* data, int metaFlags) {
    (void)metaFlags;
    // Nothing is read or skipped here; later fields find their positions through the type tree,
    // not through the cursor.
    if (byteSize == 0 || data == nullptr) {
        return;
    }
    ReadBytesAt(static_cast<int64_t>(m_Cache.GetPosition()), data, byteSize);
}

void SafeBinaryRead::SetVersion(int version) {
    if (!m_Positions.empty()) {
        m_Positions.back().expectedVersion = version;
    }
}

// Compares the stored version with the one SetVersion declared, or with 1 if it was not called for
// this field. Outside any field the answer is true.
bool SafeBinaryRead::IsCurrentVersion() const {
    return m_Positions.empty() || m_Positions.back().storedNode->m_Version == m_Positions.back().expectedVersion;
}

bool SafeBinaryRead::IsVersion(int version) const {
    return (m_Positions.empty() ? 1 : m_Positions.back().storedNode->m_Version) == version;
}

bool SafeBinaryRead::IsVersionAtMost(int version) const {
    return (m_Positions.empty() ? 1 : m_Positions.back().storedNode->m_Version) <= version;
}

// Changes the type under which FindChild looks up old field names. The pointer itself is kept, so
// the text must outlive the position.
void SafeBinaryRead::SetCurrentTypeName(const char* typeName) {
    if (!m_Positions.empty() && typeName != nullptr) {
        m_Positions.back().typeName = typeName;
    }
}

void SafeBinaryRead::ReadPackedColor(ColorRGBAByte& color) {
    SetVersion(2);
    // Starts from the present colour, which therefore survives when no converter is known for the
    // stored type.
    uint32_t packed = color.GetUInt32();
    FieldConverter converter = nullptr;
    int found = EnterField("rgba", "UInt32", &converter);
    if (found == kNotFound) {
        return;
    }
    if (found == kNeedsConversion) {
        if (converter != nullptr) {
            converter(&packed, *this);
        }
    } else {
        // Red, green, blue and alpha in stream order, whatever the file's byte order.
        ReadValue(packed, false);
    }
    LeaveField();
    color.SetUInt32(packed);
}

// Looks at the stored version of the field now entered, so it has to run after bits is read and
// before that field is left.
void SafeBinaryRead::UpgradeBitField(BitField& bits) {
    // Old masks were 16 bits wide; their "everything" bit stands for the upper half too.
    if (Current().storedNode->m_Version == 1 && (bits.m_Bits & 0x20u) != 0) {
        bits.m_Bits |= 0xFFFF0000u;
    }
}

// Registering the same pair again replaces the earlier converter.
void SafeBinaryRead::RegisterConverter(const char* storedType, const char* newType, FieldConverter converter) {
    Converters()[storedType][newType] = converter;
}

// Works in one direction: a stored "map" may be read as a "vector", but that does not allow the
// reverse. Repeated pairs are kept once.
void SafeBinaryRead::RegisterTypeNameEquivalence(const char* storedType, const char* newType) {
    std::vector<std::string>& names = Equivalences()[storedType];
    if (std::find(names.begin(), names.end(), newType) == names.end()) {
        names.push_back(newType);
    }
}

void SafeBinaryRead::RegisterNameConversion(const char* typeName, const char* oldName, const char* newName) {
    TransferNameConversions::Register(typeName, oldName, newName);
}

// Returns null for an unknown pair, and searches with find so that a failed lookup adds no empty
// entry.
FieldConverter SafeBinaryRead::FindConverter(const char* storedType, const char* newType) {
    ConverterTable::const_iterator stored = Converters().find(storedType);
    if (stored == Converters().end()) {
        return nullptr;
    }
    ConvertersByNewType::const_iterator found = stored->second.find(newType);
    return found != stored->second.end() ? found->second : nullptr;
}

bool SafeBinaryRead::IsEquivalentTypeName(const char* storedType, const char* newType) {
    EquivalenceTable::const_iterator found = Equivalences().find(storedType);
    if (found != Equivalences().end() &&
        std::find(found->second.begin(), found->second.end(), newType) != found->second.end()) {
        return true;
    }
    // A reference to a script class accepts any stored reference.
    return StartsWith(newType, "PPtr<$") && StartsWith(storedType, "PPtr<");
}

namespace {

// The stored value read as its own type, stored with the usual integer rules: low bits
// kept, signed types sign-extended, any non-zero value true.
template <class Stored, class Target>
bool ConvertStoredValue(void* data, SafeBinaryRead& outer) {
    // Must be called while the stored field is still entered, since the value is read from there.
    Stored value{};
    outer.ReadStoredValue(value);
    // A stored 300 becomes 44 as UInt8 and a stored UInt8 of 200 becomes -56 as SInt8. For bool
    // the whole value is tested, so 256 is true although its low byte is 0.
    Target converted = static_cast<Target>(value);
    std::memcpy(data, &converted, sizeof(Target));
    return true;
}

// Stored must have the width and sign that the name has in the file, because it decides how many
// bytes are read and how they widen. Pairs such as "SInt32" and "int" are needed too, since types
// are matched by name.
template <class Stored>
void RegisterIntegerConvertersFrom(const char* stored) {
    SafeBinaryRead::RegisterConverter(stored, "UInt64", &ConvertStoredValue<Stored, uint64_t>);
    SafeBinaryRead::RegisterConverter(stored, "SInt32", &ConvertStoredValue<Stored, int32_t>);
    SafeBinaryRead::RegisterConverter(stored, "UInt32", &ConvertStoredValue<Stored, uint32_t>);
    SafeBinaryRead::RegisterConverter(stored, "int", &ConvertStoredValue<Stored, int32_t>);
    SafeBinaryRead::RegisterConverter(stored, "unsigned int", &ConvertStoredValue<Stored, uint32_t>);
    SafeBinaryRead::RegisterConverter(stored, "UInt16", &ConvertStoredValue<Stored, uint16_t>);
    SafeBinaryRead::RegisterConverter(stored, "SInt16", &ConvertStoredValue<Stored, int16_t>);
    SafeBinaryRead::RegisterConverter(stored, "UInt8", &ConvertStoredValue<Stored, uint8_t>);
    SafeBinaryRead::RegisterConverter(stored, "SInt8", &ConvertStoredValue<Stored, int8_t>);
    // A stored "char" is unsigned, as it was on the machines that wrote the files.
    SafeBinaryRead::RegisterConverter(stored, "char", &ConvertStoredValue<Stored, uint8_t>);
    SafeBinaryRead::RegisterConverter(stored, "bool", &ConvertStoredValue<Stored, bool>);
}

}  // namespace

// Fills the shared tables and has to run before data with differing types is read. A second call
// leaves them as they were.
void RegisterSafeBinaryReadConversions() {
    // Each pair is the stored name followed by the name the running code uses.
    static const char* const kEquivalences[][2] = {
        {"PPtr<TransformComponent>", "PPtr<Transform>"},
        {"PPtr<FileTexture>", "PPtr<Texture2D>"},
        {"PPtr<FileTexture>", "PPtr<Texture>"},
        {"PPtr<Animation>", "PPtr<AnimationClip>"},
        {"PPtr<GOComponent>", "PPtr<Component>"},
        {"PPtr<Script>", "PPtr<TextAsset>"},
        {"UniqueIdentifier", "GUID"},
        {"Vector3f", "Vector2f"},
        {"Vector3f", "Vector4f"},
        {"vector_set", "set"},
        {"vector_map", "map"},
        {"map", "vector"},
        {"set", "vector"},
        {"list", "vector"},
        {"deque", "vector"},
        {"dynamic_array", "vector"},
        {"TypelessData", "dynamic_array"},
        {"tricky_vector", "vector"},
        {"PPtr<DataTemplate>", "PPtr<Prefab>"},
        {"PPtr<EditorExtension>", "PPtr<Object>"},
        {"PPtr<LodMesh>", "PPtr<Mesh>"},
    };
    for (const auto& equivalence : kEquivalences) {
        SafeBinaryRead::RegisterTypeNameEquivalence(equivalence[0], equivalence[1]);
    }
    RegisterIntegerConvertersFrom<uint64_t>("UInt64");
    RegisterIntegerConvertersFrom<int32_t>("SInt32");
    RegisterIntegerConvertersFrom<uint32_t>("UInt32");
    RegisterIntegerConvertersFrom<int32_t>("int");
    RegisterIntegerConvertersFrom<uint32_t>("unsigned int");
    RegisterIntegerConvertersFrom<uint16_t>("UInt16");
    RegisterIntegerConvertersFrom<int16_t>("SInt16");
    RegisterIntegerConvertersFrom<uint8_t>("UInt8");
    RegisterIntegerConvertersFrom<int8_t>("SInt8");
    RegisterIntegerConvertersFrom<uint8_t>("char");
    RegisterIntegerConvertersFrom<bool>("bool");
    // The floating types convert between each other here; no pair links them with the integers.
    SafeBinaryRead::RegisterConverter("float", "double", &ConvertStoredValue<float, double>);
    SafeBinaryRead::RegisterConverter("double", "float", &ConvertStoredValue<double, float>);
}

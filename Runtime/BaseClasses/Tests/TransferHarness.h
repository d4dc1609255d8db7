/*
 * Runs a class's templated Transfer without a real stream, so that tests can write its fields,
 * inspect or alter them and read them back. Write builds a StoredNode tree, Read fills an object
 * from one, and Describe and FieldNames turn a tree into text to compare. Writer and reader keep a
 * stack whose top is the record being transferred, and a nested record is pushed for the length of
 * its own Transfer call. The remapper needs no tree and walks the live object. The traits choose
 * the handling of each type at compile time.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferNameConversions.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A minimal writer, tolerant reader and reference remapper of the transfer scheme, for the
// tests of classes whose Transfer is written before the real transfers exist. The writer
// stores a tree of named, typed fields; the reader finds fields by name and type (and by
// the older names a class registered), converts between number types and leaves absent
// fields alone, the way the tolerant reader of stored data does.
namespace transfertest {

// One stored field. A leaf uses number or text; records, pairs and containers use children. A
// record that never calls SetVersion stays at version 1.
struct StoredNode {
    std::string name;
    std::string type;
    int metaFlags = 0;
    int version = 1;
    bool alignAfter = false;
    double number = 0.0;
    std::string text;
    std::vector<StoredNode> children;

    StoredNode() {}
    StoredNode(const std::string& fieldName, const std::string& typeName, int flags = 0)
        : name(fieldName), type(typeName), metaFlags(flags) {}

    // The returned reference points into the children vector, so another Add on the same parent
    // may invalidate it. Finish one child before adding its sibling, as WriteTransfer does.
    StoredNode& Add(const std::string& fieldName, const std::string& typeName, int flags = 0) {
        children.emplace_back(fieldName, typeName, flags);
        return children.back();
    }
    // Looks at direct children only and returns the first match, or null.
    StoredNode* Find(const std::string& fieldName) {
        for (StoredNode& child : children) {
            if (child.name == fieldName) return &child;
        }
        return nullptr;
    }
    // Lets a test drop a field to imitate data stored without it. Later siblings move down, so
    // references to them no longer hold.
    bool Remove(const std::string& fieldName) {
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].name == fieldName) {
                children.erase(children.begin() + i);
                return true;
            }
        }
        return false;
    }
    // A leaf that holds a number.
    static StoredNode Number(const std::string& fieldName, const std::string& typeName, double value) {
        StoredNode node(fieldName, typeName);
        node.number = value;
        return node;
    }
};

template <class T>
struct IsString : std::false_type {};
template <class C, class Traits, class A>
struct IsString<std::basic_string<C, Traits, A> > : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A> > : std::true_type {};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B> > : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A> > : std::true_type {};
// A multimap counts as a map too, so both are stored under the same type name.
template <class K, class V, class C, class A>
struct IsMap<std::multimap<K, V, C, A> > : std::true_type {};

template <class T>
struct IsPPtr : std::false_type {};
template <class T>
struct IsPPtr<PPtr<T> > : std::true_type {};

// Arithmetic types not listed, such as int64_t, share the name "other". IsNumberType does not know
// that name, so the reader matches them by equal name instead of as numbers.
template <class T>
const char* BasicTypeName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, float>) return "float";
    if constexpr (std::is_same_v<T, double>) return "double";
    if constexpr (std::is_same_v<T, uint8_t>) return "UInt8";
    if constexpr (std::is_same_v<T, uint16_t>) return "UInt16";
    if constexpr (std::is_same_v<T, uint32_t>) return "UInt32";
    if constexpr (std::is_same_v<T, int>) return "int";
    return "other";
}

template <class T>
std::string TypeNameOf() {
    // References share one name whatever class they point to, so changing the referenced class
    // does not stop a field from being read. A type that reaches the last branch must provide a
    // static GetTypeString.
    if constexpr (std::is_arithmetic_v<T>) return BasicTypeName<T>();
    else if constexpr (IsString<T>::value) return "string";
    else if constexpr (IsPPtr<T>::value) return "PPtr<Object>";
    else if constexpr (IsMap<T>::value) return "map";
    else if constexpr (IsVector<T>::value) {
        // A vector of pairs is named like a map, so data written from one can be read into the
        // other.
        return IsPair<typename T::value_type>::value ? "map" : "vector";
    } else if constexpr (IsPair<T>::value) return "pair";
    else return T::GetTypeString();
}

inline bool IsNumberType(const std::string& type) {
    // Must list the names BasicTypeName gives, because the reader converts only between types
    // found here.
    return type == "bool" || type == "float" || type == "double" || type == "int" || type == "UInt8" ||
           type == "UInt16" || type == "UInt32";
}

class WriteTransfer {
public:
    // The stack holds the address of this object's own root, so a copied writer would go on
    // filling the first one's tree.
    explicit WriteTransfer(const std::string& className) : root("Base", className) { m_Stack.push_back(&root); }

    StoredNode root;

    bool IsReading() const { return false; }
    // Both version questions answer false, so branches meant for older data are skipped while
    // writing.
    bool IsVersionAtMost(int) const { return false; }
    bool IsVersion(int) const { return false; }
    int GetFlags() const { return 0; }
    // Applies to the record whose Transfer is running, not to the whole tree.
    void SetVersion(int version) { m_Stack.back()->version = version; }
    void Align() {
        // Alignment is marked on the last field written so far; before the first field there is
        // nothing to mark.
        if (!m_Stack.back()->children.empty()) m_Stack.back()->children.back().alignAfter = true;
    }

    template <class T>
    void Transfer(T& value, const char* name, int flags = 0) {
        StoredNode& node = m_Stack.back()->Add(name, TypeNameOf<T>(), flags);
        Write(value, node);
    }

private:
    template <class T>
    void Write(T& value, StoredNode& node) {
        if constexpr (std::is_arithmetic_v<T>) {
            node.number = static_cast<double>(value);
        } else if constexpr (IsString<T>::value) {
            node.text.assign(value.begin(), value.end());
        } else if constexpr (IsPPtr<T>::value) {
            node.number = value.GetInstanceID();
        } else if constexpr (IsVector<T>::value || IsMap<T>::value) {
            // Elements sit two levels down, as "data" nodes under one "Array" node. An empty
            // container still gets its "Array" node.
            StoredNode& array = node.Add("Array", "Array");
            for (auto& element : value) {
                typedef std::remove_const_t<std::remove_reference_t<decltype(element)> > Element;
                WriteElement<Element>(element, array);
            }
        } else if constexpr (IsPair<T>::value) {
            StoredNode& first = node.Add("first", TypeNameOf<std::remove_const_t<typename T::first_type> >());
            // Write takes a non-const reference, so a key that may be const is copied first.
            auto key = value.first;
            Write(key, first);
            StoredNode& second = node.Add("second", TypeNameOf<typename T::second_type>());
            Write(value.second, second);
        } else {
            // Fields of the nested record land in its own node while it is on top; the pop returns
            // to the parent for the fields that follow.
            m_Stack.push_back(&node);
            value.Transfer(*this);
            m_Stack.pop_back();
        }
    }
    template <class Element, class Stored>
    void WriteElement(Stored& element, StoredNode& array) {
        if constexpr (IsPair<Element>::value) {
            // A map's elements have const keys, so the pair is rebuilt with a plain key type
            // before it is written.
            std::pair<std::remove_const_t<typename Element::first_type>, typename Element::second_type> copy(
                element.first, element.second);
            Write(copy, array.Add("data", "pair"));
        } else {
            Write(element, array.Add("data", TypeNameOf<Element>()));
        }
    }

    std::vector<StoredNode*> m_Stack;
};

class ReadTransfer {
public:
    // Keeps its own copy of the tree, so the pointers on the stack do not depend on the caller's
    // node.
    explicit ReadTransfer(const StoredNode& root) : m_Root(root) { m_Stack.push_back(&m_Root); }

    bool IsReading() const { return true; }
    // The stored version of the record being read.
    bool IsVersionAtMost(int version) const { return m_Stack.back()->version <= version; }
    bool IsVersion(int version) const { return m_Stack.back()->version == version; }
    // The reader's flags, as a file's byte order sets them.
    int flags = 0;
    int GetFlags() const { return flags; }
    // The version comes from the stored record, so the one the class announces is ignored.
    void SetVersion(int) {}
    void Align() {}

    template <class T>
    void Transfer(T& value, const char* name, int flags = 0) {
        (void)flags;
        const StoredNode* node = FindField(name);
        // A field of an unfit type is treated like an absent one, and the value keeps what it held
        // before the read.
        if (node != nullptr && Compatible<T>(*node)) {
            Read(value, *node);
        }
    }

private:
    const StoredNode* FindField(const char* name) const {
        const StoredNode& record = *m_Stack.back();
        for (const StoredNode& child : record.children) {
            if (child.name == name) return &child;
        }
        // Older names are tried only after the current name has failed, and are looked up by the
        // record's stored type. That is why the class name given to Write matters.
        for (const std::string& oldName : TransferNameConversions::OldNamesOf(record.type.c_str(), name)) {
            for (const StoredNode& child : record.children) {
                if (child.name == oldName) return &child;
            }
        }
        return nullptr;
    }
    template <class T>
    static bool Compatible(const StoredNode& node) {
        std::string expected = TypeNameOf<T>();
        // A stored int 3 can fill a float, but a stored string cannot fill an int.
        return node.type == expected || (IsNumberType(node.type) && IsNumberType(expected));
    }
    template <class T>
    void Read(T& value, const StoredNode& node) {
        if constexpr (std::is_same_v<T, bool>) {
            value = node.number != 0.0;
        } else if constexpr (std::is_arithmetic_v<T>) {
            // Conversion to an integer type drops the fraction, so 2.7 becomes 2. The stored
            // number must fit the target type.
            value = static_cast<T>(node.number);
        } else if constexpr (IsString<T>::value) {
            value.assign(node.text.begin(), node.text.end());
        } else if constexpr (IsPPtr<T>::value) {
            value.SetInstanceID(static_cast<InstanceID>(node.number));
        } else if constexpr (IsMap<T>::value) {
            value.clear();
            for (const StoredNode& element : ArrayOf(node)) {
                std::pair<typename T::key_type, typename T::mapped_type> pair;
                Read(pair, element);
                // Elements arrive in stored order, which for a written map is key order, so the
                // end is the right hint. With a repeated key a map keeps the first value and a
                // multimap keeps both.
                value.insert(value.end(), pair);
            }
        } else if constexpr (IsVector<T>::value) {
            const std::vector<StoredNode>& elements = ArrayOf(node);
            // Elements that were already there are reused, not reset, so a record that lacks a
            // stored field keeps its earlier value.
            value.resize(elements.size());
            for (size_t i = 0; i < elements.size(); ++i) Read(value[i], elements[i]);
        } else if constexpr (IsPair<T>::value) {
            // The halves are matched by name with no type check, and a missing half stays as it
            // was.
            for (const StoredNode& child : node.children) {
                if (child.name == "first") Read(value.first, child);
                if (child.name == "second") Read(value.second, child);
            }
        } else {
            m_Stack.push_back(&node);
            value.Transfer(*this);
            m_Stack.pop_back();
        }
    }
    static const std::vector<StoredNode>& ArrayOf(const StoredNode& node) {
        // Static, because the function returns a reference that must outlive the call.
        static const std::vector<StoredNode> none;
        // The first child is taken as the "Array" node without looking at its name, so a tree
        // built by hand needs that level too.
        return node.children.empty() ? none : node.children.front().children;
    }

    StoredNode m_Root;
    std::vector<const StoredNode*> m_Stack;
};

// Visits every object reference and replaces its id through the table (ids not in the
// table stay); everything else passes by untouched.
class RemapTransfer {
public:
    std::map<InstanceID, InstanceID> remap;
    // Ids in the order they were met, as they were before any replacement, including zero and ids
    // not in the table.
    std::vector<InstanceID> visited;

    bool IsReading() const { return false; }
    bool IsVersionAtMost(int) const { return false; }
    bool IsVersion(int) const { return false; }
    int GetFlags() const { return 0; }
    void SetVersion(int) {}
    void Align() {}

    template <class T>
    void Transfer(T& value, const char* name, int flags = 0) {
        (void)name;
        (void)flags;
        Visit(value);
    }

private:
    template <class T>
    void Visit(T& value) {
        // Numbers and strings hold no references, so this branch is deliberately empty.
        if constexpr (std::is_arithmetic_v<T> || IsString<T>::value) {
        } else if constexpr (IsPPtr<T>::value) {
            visited.push_back(value.GetInstanceID());
            // Each visit makes one lookup and does not follow chains: with 1 -> 2 and 2 -> 3 in
            // the table, a reference to 1 becomes 2.
            auto found = remap.find(value.GetInstanceID());
            if (found != remap.end()) value.SetInstanceID(found->second);
        } else if constexpr (IsMap<T>::value) {
            // Only mapped values are visited; references used as keys keep their ids and are not
            // recorded. The first half of a pair is passed over in the same way.
            for (auto& element : value) Visit(element.second);
        } else if constexpr (IsVector<T>::value) {
            for (auto& element : value) Visit(element);
        } else if constexpr (IsPair<T>::value) {
            Visit(value.second);
        } else {
            value.Transfer(*this);
        }
    }
};

// One line per stored field, "name type flags", nested fields indented, a record's version
// when it is not 1, and "align" after a field that the stream is aligned behind.
inline void Describe(const StoredNode& node, int depth, std::vector<std::string>& lines) {
    // The node passed in gets no line of its own, so the root's type and version do not appear.
    for (const StoredNode& child : node.children) {
        std::string line = std::string(depth * 2, ' ') + child.name + " " + child.type + " " +
                           std::to_string(child.metaFlags);
        if (child.version != 1) line += " v" + std::to_string(child.version);
        lines.push_back(line);
        Describe(child, depth + 1, lines);
        // Comes after the nested lines but at the field's own indent, since the alignment follows
        // the whole field.
        if (child.alignAfter) lines.push_back(std::string(depth * 2, ' ') + "align");
    }
}

inline std::vector<std::string> Describe(const StoredNode& root) {
    std::vector<std::string> lines;
    Describe(root, 0, lines);
    return lines;
}

// The top-level field names in stored order.
inline std::vector<std::string> FieldNames(const StoredNode& root) {
    std::vector<std::string> names;
    for (const StoredNode& child : root.children) names.push_back(child.name);
    return names;
}

template <class T>
StoredNode Write(T& object, const std::string& className) {
    WriteTransfer writer(className);
    object.Transfer(writer);
    // Hands back a copy of the tree, which the caller may change before reading it.
    return writer.root;
}

template <class T>
void Read(T& object, const StoredNode& stored, int flags = 0) {
    ReadTransfer reader(stored);
    // Set before Transfer runs, because the class may ask GetFlags while reading. The reader's own
    // conversions do not depend on it.
    reader.flags = flags;
    object.Transfer(reader);
}

}  // namespace transfertest

/*
 * Checks how the fields of managed script objects are written, read and described in type trees.
 * The tests set fields through the Mono runtime, write the behaviour to bytes, clear the fields
 * and read the bytes back natively, byte-swapped or against a stored tree that may differ from the
 * present class. Others cover nesting limits, null fields, damaged element counts, reference
 * remapping and the deletion of a script. The field helpers at the top work on raw storage, so the
 * C++ type given to them must match the managed field.
 */
#include "Runtime/Mono/MonoBehaviourSerialization.h"

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourSerialization_Array.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/Tests/StreamSwapper.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Searches from the object's own class up towards the root, so the most derived field of that name
// wins. The result is null when no class in the chain has it.
MonoClassField* FieldOf(MonoObject* object, const char* name) {
    for (MonoClass* klass = mono_object_get_class(object); klass != nullptr; klass = mono_class_get_parent(klass)) {
        if (MonoClassField* field = mono_class_get_field_from_name(klass, name)) return field;
    }
    return nullptr;
}

// Mono copies the field's raw bytes into the value, so V must have the size of the managed field:
// uint8_t for a bool or byte, an object pointer for a reference. A missing field fails the test
// and gives the zero value.
template <class V>
V Get(MonoObject* object, const char* name) {
    V value{};
    MonoClassField* field = FieldOf(object, name);
    EXPECT_NE(nullptr, field) << name;
    if (field != nullptr) mono_field_get_value(object, field, &value);
    return value;
}

template <class V>
void Set(MonoObject* object, const char* name, V value) {
    MonoClassField* field = FieldOf(object, name);
    ASSERT_NE(nullptr, field) << name;
    // Mono wants the object pointer itself for a reference field but the address of the data for a
    // value field. Passing the address in both cases would store a pointer to the C++ variable as
    // if it were an object.
    if constexpr (std::is_pointer<V>::value) {
        mono_field_set_value(object, field, value);
    } else {
        mono_field_set_value(object, field, &value);
    }
}

std::string Text(MonoObject* object, const char* name) {
    MonoString* text = Get<MonoString*>(object, name);
    // A null string gets a text of its own, so a comparison can tell it from an empty one.
    return text != nullptr ? ConvertManagedString(text) : "<null>";
}

// V must be the storage type of the element class: int for an int-backed enum, MonoObject* for a
// reference. The array takes its length from the vector, so no values gives an array of length 0,
// not null.
template <class V>
MonoArray* NewArray(MonoClass* element, const std::vector<V>& values) {
    MonoArray* array = mono_array_new(mono_domain_get(), element, values.size());
    for (size_t i = 0; i < values.size(); ++i) mono_array_set(array, V, i, values[i]);
    return array;
}

template <class V>
std::vector<V> Elements(MonoArray* array) {
    std::vector<V> values;
    // Null and an empty array look the same to the caller, so a test that cares about the
    // difference has to check the pointer as well.
    if (array == nullptr) return values;
    for (uintptr_t i = 0; i < mono_array_length(array); ++i) values.push_back(mono_array_get(array, V, i));
    return values;
}

// The children of a node as "name:type:flags" lines.
std::vector<std::string> Describe(const TypeTree& node) {
    std::vector<std::string> lines;
    for (const TypeTree& child : node.m_Children) {
        char flags[16];
        // The two alignment flags are masked out, since they describe the layout of the bytes and
        // not the kind of the field. The rest is printed in hexadecimal, as in "number:int:800".
        std::snprintf(flags, sizeof(flags), "%x", child.m_MetaFlag & ~uint32_t(kAlignAfter | kChildAligns));
        lines.push_back(child.m_Name + ":" + child.m_Type + ":" + flags);
    }
    return lines;
}

// Adds to the script scene the three ways of going through a behaviour's fields, plus a matching
// set of Fill, Clear and ExpectFilled for the AllFields script. These three must be kept in step:
// a field that Fill sets but Clear leaves alone would pass the check without having been read.
class MonoBehaviourSerializationTest : public ScriptSceneTest {
protected:
    const CommonScriptingClasses& Common() { return GetScriptingManager().GetCommonClasses(); }
    TypeTree TreeOf(MonoBehaviour& behaviour) {
        TypeTree tree;
        BuildTypeTree(behaviour, tree, 0);
        return tree;
    }
    // The tree describes the bytes, not the class as it is now; the reader matches fields by way
    // of it, which is what allows an older layout to be read.
    void ReadTolerantly(MonoBehaviour& behaviour, const dynamic_array<uint8_t>& bytes, const TypeTree& tree) {
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.InitRead(source, 0, bytes.size(), tree);
        behaviour.VirtualRedirectTransfer(reader);
        reader.End();
    }
    // No tree is passed here, so the bytes must follow the present field order exactly, with only
    // their byte order reversed.
    void ReadSwapped(MonoBehaviour& behaviour, const dynamic_array<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamReadSwapTransfer reader;
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        behaviour.VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
    }

    // Gives every kind of field of an AllFields instance a value of its own.
    void Fill(MonoObject* o, MonoBehaviour& other) {
        // The numbers differ from field to field, so a value that lands in the wrong place shows.
        // 0x01020304 has four different bytes and 70000 does not fit in 16 bits, which exposes a
        // missed swap or a field treated as too narrow.
        Set(o, "baseValue", 11);
        Set(o, "baseMarked", 12);
        Set(o, "flag", static_cast<uint8_t>(1));
        Set(o, "small", static_cast<uint8_t>(0xAB));
        Set(o, "number", 0x01020304);
        Set(o, "ratio", 2.5f);
        Set(o, "precise", 1.0 / 3.0);
        Set(o, "text", NewManagedString("héllo"));
        Set(o, "v3", Vector3f(1, 2, 3));
        Set(o, "rotation", Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
        Set(o, "color32", ColorRGBAByte(1, 2, 3, 4));
        Set(o, "mask", 0x00FF00F0);
        Set(o, "byteKind", static_cast<uint8_t>(200));
        Set(o, "intKind", 70000);
        Set(o, "privateValue", 13);
        Set(o, "target", ScriptingWrapperForInstanceID(other.GetGameObject().GetComponentAtIndex(0)->GetInstanceID(), false));
        // The object refers to itself, which must be stored as a reference: following it as nested
        // data would never end.
        Set(o, "peer", o);
        // Writes through the nested object, so inner must already exist when Fill is called.
        Set(Get<MonoObject*>(o, "inner"), "value", 21);
        Set(o, "numbers", NewArray<int>(mono_get_int32_class(), {5, -6, 7}));
        Set(o, "flags", NewArray<uint8_t>(mono_get_boolean_class(), {1, 0, 1}));
        Set(o, "names", NewArray<MonoString*>(mono_get_string_class(), {NewManagedString("a"), nullptr}));
        Set(o, "points", NewArray<Vector3f>(Common().vector3, {Vector3f(4, 5, 6)}));
        Set(o, "colors", NewArray<ColorRGBAByte>(Common().color32, {ColorRGBAByte(9, 8, 7, 6)}));
        Set(o, "kinds", NewArray<int>(GameClass("IntKind"), {5, 70000}));
        // Two null elements on purpose: the write has to put real objects in their place, and
        // ExpectFilled looks for them.
        Set(o, "inners", NewArray<MonoObject*>(GameClass("Inner"), {nullptr, nullptr}));
        Set(o, "targets", NewArray<MonoObject*>(mono_object_get_class(Get<MonoObject*>(o, "target")),
                                                {Get<MonoObject*>(o, "target"), nullptr}));
    }
    // Clears what Fill set, so that a read has to restore it.
    void Clear(MonoObject* o) {
        for (const char* name : {"baseValue", "baseMarked", "number", "intKind", "privateValue", "mask"}) Set(o, name, 0);
        Set(o, "flag", static_cast<uint8_t>(0));
        Set(o, "small", static_cast<uint8_t>(0));
        Set(o, "byteKind", static_cast<uint8_t>(0));
        Set(o, "ratio", 0.0f);
        Set(o, "precise", 0.0);
        Set(o, "v3", Vector3f(0, 0, 0));
        Set(o, "rotation", Quaternionf(0, 0, 0, 0));
        Set(o, "color32", ColorRGBAByte(0, 0, 0, 0));
        for (const char* name : {"text", "target", "peer", "numbers", "flags", "names", "points", "colors", "kinds",
                                 "inners", "targets", "list"}) {
            // The template argument is spelled out because a bare nullptr would be deduced as
            // std::nullptr_t, which is not a pointer type to std::is_pointer and would take the
            // value branch of Set.
            Set<MonoObject*>(o, name, nullptr);
        }
        // The nested object is kept and only its value is zeroed, unlike the references above, so
        // the read fills the existing instance.
        Set(Get<MonoObject*>(o, "inner"), "value", 0);
    }
    void ExpectFilled(MonoObject* o) {
        EXPECT_EQ(11, Get<int>(o, "baseValue"));
        EXPECT_EQ(12, Get<int>(o, "baseMarked"));
        EXPECT_EQ(1, Get<uint8_t>(o, "flag"));
        EXPECT_EQ(0xAB, Get<uint8_t>(o, "small"));
        EXPECT_EQ(0x01020304, Get<int>(o, "number"));
        EXPECT_EQ(2.5f, Get<float>(o, "ratio"));
        EXPECT_EQ(1.0 / 3.0, Get<double>(o, "precise"));
        EXPECT_EQ("héllo", Text(o, "text"));
        EXPECT_EQ(Vector3f(1, 2, 3), Get<Vector3f>(o, "v3"));
        EXPECT_EQ(0.9f, Get<Quaternionf>(o, "rotation").w);
        ColorRGBAByte color = Get<ColorRGBAByte>(o, "color32");
        EXPECT_EQ(std::vector<int>({1, 2, 3, 4}), std::vector<int>({color.r, color.g, color.b, color.a}));
        EXPECT_EQ(0x00FF00F0, Get<int>(o, "mask"));
        EXPECT_EQ(200, Get<uint8_t>(o, "byteKind"));
        EXPECT_EQ(70000, Get<int>(o, "intKind"));
        EXPECT_EQ(13, Get<int>(o, "privateValue"));
        // The exact target is not compared, only that the reference resolved to some object again;
        // peer below checks the identity.
        EXPECT_NE(nullptr, Get<MonoObject*>(o, "target"));
        EXPECT_EQ(o, Get<MonoObject*>(o, "peer"));
        EXPECT_EQ(21, Get<int>(Get<MonoObject*>(o, "inner"), "value"));
        EXPECT_EQ(std::vector<int>({5, -6, 7}), Elements<int>(Get<MonoArray*>(o, "numbers")));
        EXPECT_EQ(std::vector<uint8_t>({1, 0, 1}), Elements<uint8_t>(Get<MonoArray*>(o, "flags")));
        std::vector<MonoString*> names = Elements<MonoString*>(Get<MonoArray*>(o, "names"));
        ASSERT_EQ(2u, names.size());
        EXPECT_EQ("a", ConvertManagedString(names[0]));
        // The second name was null when written. A stored string has no null, so it comes back
        // empty.
        EXPECT_EQ("", ConvertManagedString(names[1]));
        EXPECT_EQ(std::vector<Vector3f>({Vector3f(4, 5, 6)}), Elements<Vector3f>(Get<MonoArray*>(o, "points")));
        std::vector<ColorRGBAByte> colors = Elements<ColorRGBAByte>(Get<MonoArray*>(o, "colors"));
        ASSERT_EQ(1u, colors.size());
        EXPECT_EQ(9, colors[0].r);
        EXPECT_EQ(6, colors[0].a);
        EXPECT_EQ(std::vector<int>({5, 70000}), Elements<int>(Get<MonoArray*>(o, "kinds")));
        std::vector<MonoObject*> inners = Elements<MonoObject*>(Get<MonoArray*>(o, "inners"));
        ASSERT_EQ(2u, inners.size());
        ASSERT_NE(nullptr, inners[1]);
        // Fill never sets this 7. It is what a newly made Inner holds, so it shows that the null
        // elements became constructed objects and not zeroed memory.
        EXPECT_EQ(7, Get<int>(inners[1], "value"));
        std::vector<MonoObject*> targets = Elements<MonoObject*>(Get<MonoArray*>(o, "targets"));
        ASSERT_EQ(2u, targets.size());
        EXPECT_EQ(Get<MonoObject*>(o, "target"), targets[0]);
        EXPECT_EQ(nullptr, targets[1]);
        MonoObject* list = Get<MonoObject*>(o, "list");
        ASSERT_NE(nullptr, list);
        // The list is read through its private fields. Fill does not touch it either: 1 and 2 are
        // the contents that the script instance starts with, and Clear drops the whole list before
        // each read.
        EXPECT_EQ(2, Get<int>(list, "_size"));
        EXPECT_EQ(std::vector<int>({1, 2}), Elements<int>(Get<MonoArray*>(list, "_items")));
    }
};

TEST_F(MonoBehaviourSerializationTest, EveryFieldKindRoundTripsNativelySwappedAndTolerantly) {
    MonoBehaviour* behaviour = AddScript("AllFields");
    MonoBehaviour* other = AddScript("AccessFields");
    MonoObject* o = behaviour->GetInstance();
    ASSERT_NE(nullptr, o);
    dynamic_array<uint8_t> bytes;
    // A first write makes the null nested objects.
    WriteObjectToBytes(*behaviour, bytes, 0);
    Fill(o, *other);
    WriteObjectToBytes(*behaviour, bytes, 0);
    // The list's capacity is 4: only its two elements are written, so its items come back
    // as an array of exactly two.
    Clear(o);
    ReadObjectFromBytes(*behaviour, bytes, 0);
    ExpectFilled(o);

    TypeTree tree = TreeOf(*behaviour);
    // A copy is swapped because the native bytes are needed again for the tolerant read. The
    // swapper needs the tree to know how wide each value is: a 4-byte int is reversed as a whole,
    // while single bytes stay put.
    dynamic_array<uint8_t> swapped = bytes;
    StreamSwapper(swapped).Swap(tree);
    Clear(o);
    ReadSwapped(*behaviour, swapped);
    ExpectFilled(o);

    Clear(o);
    ReadTolerantly(*behaviour, bytes, tree);
    ExpectFilled(o);
}

TEST_F(MonoBehaviourSerializationTest, TypeTreeFollowsTheKindTable) {
    MonoBehaviour* behaviour = AddScript("AllFields");
    TypeTree tree = TreeOf(*behaviour);
    EXPECT_EQ("MonoBehaviour", tree.m_Type);
    // The order is part of what is checked: the behaviour's own four fields come first, then the
    // base class fields, then those of the derived class. An array of a nested class is listed
    // under the class name, as "inners:Inner", whereas other arrays are "vector".
    std::vector<std::string> expected = {
        "m_GameObject:PPtr<GameObject>:10041", "m_Enabled:UInt8:101", "m_Script:PPtr<MonoScript>:0", "m_Name:string:1",
        "baseValue:int:800", "baseMarked:int:800", "flag:UInt8:900", "small:UInt8:900", "number:int:800",
        "ratio:float:800", "precise:double:800", "text:string:800", "v2:Vector2f:800", "v3:Vector3f:800",
        "v4:Vector4f:800", "rect:Rectf:800", "rotation:Quaternionf:800", "matrix:Matrix4x4f:800", "bounds:AABB:800",
        "color:ColorRGBA:800", "color32:ColorRGBA:800", "mask:BitField:800", "byteKind:UInt8:800", "intKind:int:800",
        "target:PPtr<$Transform>:800", "peer:PPtr<$AllFields>:800", "inner:Inner:800", "style:GUIStyle:800",
        "privateValue:int:800", "numbers:vector:800", "list:vector:800", "flags:vector:900", "bytes:vector:800",
        "names:vector:800", "points:vector:800", "colors:vector:800", "kinds:vector:800", "inners:Inner:800",
        "innerList:Inner:800", "targets:vector:800"};
    std::vector<std::string> lines = Describe(tree);
    // Small math records carry a marker of their own in the tree.
    for (std::string& line : lines) {
        // Turns an ending of 200800 into 800, so that the table can give one flag value for all
        // ordinary fields. The length test comes first because size() - 6 is unsigned and would
        // wrap for a shorter line.
        if (line.size() > 6 && line.compare(line.size() - 6, 6, "200800") == 0) line.replace(line.size() - 6, 6, "800");
    }
    EXPECT_EQ(expected, lines);
    EXPECT_EQ("PPtr<$Transform>", FindNode(tree, "targets.Array.data")->m_Type);
    EXPECT_EQ("UInt8", FindNode(tree, "flags.Array.data")->m_Type);
    EXPECT_EQ("Generic Mono", FindNode(tree, "inners.Array.data")->m_Type);
    EXPECT_NE(nullptr, FindNode(tree, "inners.Array.data.note"));
    // The type name ColorRGBA is shared with the float colour, so the child tells them apart: a
    // 32-bit colour is stored as one packed integer.
    EXPECT_EQ("UInt32", FindNode(tree, "color32.rgba")->m_Type);
}

TEST_F(MonoBehaviourSerializationTest, RestrictedAccessNeedsSerializeField) {
    MonoBehaviour* behaviour = AddScript("AccessFields");
    std::vector<std::string> lines = Describe(TreeOf(*behaviour));
    // Skips the four fields that every behaviour starts with, m_GameObject to m_Name, and leaves
    // those of the script. Comparing the whole remainder also proves that the restricted fields
    // are absent.
    std::vector<std::string> fields(lines.begin() + 4, lines.end());
    EXPECT_EQ(std::vector<std::string>({"shown:int:800", "visible:int:800"}), fields);
}

TEST_F(MonoBehaviourSerializationTest, NestingStopsAtTheDepthLimitAndSkipsOwnClass) {
    MonoBehaviour* behaviour = AddScript("ChainFields");
    TypeTree tree = TreeOf(*behaviour);
    // ChainA at depth 1, ChainB at 2, ... the class reached at depth 8 keeps only the fields
    // before its first nested-class field.
    std::string path = "a";
    int depth = 1;
    // The classes alternate, so an odd depth looks for a child b and an even depth for a child a.
    // The path grows from "a" at depth 1 to "a.b" at 2 and "a.b.a" at 3, until it reaches the
    // eighth level and has no further child. The assertion inside ends the test if nesting goes on
    // past the limit.
    while (FindNode(tree, path + (depth % 2 == 1 ? ".b" : ".a")) != nullptr) {
        path += depth % 2 == 1 ? ".b" : ".a";
        ++depth;
        ASSERT_LE(depth, 8);
    }
    EXPECT_EQ(8, depth);
    TypeTree* last = FindNode(tree, path);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(1u, last->m_Children.size());
    // A field of its own class is left out; an array of its own class nests to the limit.
    TypeTree* self = FindNode(tree, "self");
    ASSERT_NE(nullptr, self);
    // The outer field self is present because its class differs from that of the script. Inside it
    // the field would have the type of the class that holds it, and that is where it is dropped.
    EXPECT_EQ(nullptr, FindNode(tree, "self.self"));
    EXPECT_NE(nullptr, FindNode(tree, "self.children.Array.data.children.Array.data"));
}

TEST_F(MonoBehaviourSerializationTest, NullFieldsAreFilledByAnyTransfer) {
    MonoBehaviour* behaviour = AddScript("AllFields");
    MonoObject* o = behaviour->GetInstance();
    Set<MonoObject*>(o, "inner", nullptr);
    Set<MonoObject*>(o, "list", nullptr);
    Set<MonoObject*>(o, "text", nullptr);
    Set<MonoObject*>(o, "numbers", nullptr);
    dynamic_array<uint8_t> bytes;
    WriteObjectToBytes(*behaviour, bytes, 0);
    EXPECT_NE(nullptr, Get<MonoObject*>(o, "inner"));
    EXPECT_NE(nullptr, Get<MonoObject*>(o, "list"));
    EXPECT_EQ(nullptr, Get<MonoObject*>(o, "numbers"));
    ReadObjectFromBytes(*behaviour, bytes, 0);
    EXPECT_EQ("", Text(o, "text"));
    EXPECT_EQ(0u, Elements<int>(Get<MonoArray*>(o, "numbers")).size());
    EXPECT_NE(nullptr, Get<MonoArray*>(o, "numbers"));
    EXPECT_EQ(1, Get<int>(Get<MonoObject*>(o, "style"), "applied"));
}

TEST_F(MonoBehaviourSerializationTest, UnsupportedEnumIsReportedAndSkipped) {
    MonoBehaviour* behaviour = AddScript("AllFields");
    // Created after the script is added, so only what the write itself reports is counted. The
    // single match shows that the enum is reported once, and the write carries on past it.
    ReportRecorder reports;
    dynamic_array<uint8_t> bytes;
    WriteObjectToBytes(*behaviour, bytes, 0);
    int found = 0;
    for (const std::string& message : reports.messages()) {
        if (message.find("Unsupported enum type: shortKind") != std::string::npos) ++found;
    }
    EXPECT_EQ(1, found);
}

TEST_F(MonoBehaviourSerializationTest, TolerantReadOfAnOlderLayout) {
    MonoBehaviour* behaviour = AddScript("AllFields");
    MonoObject* o = behaviour->GetInstance();
    TypeTree tree = TreeOf(*behaviour);
    // The older layout had no "ratio", stored "number" as a 16-bit integer and lacked "numbers".
    for (auto it = tree.m_Children.begin(); it != tree.m_Children.end();) {
        // Erasing returns the next element, so the iterator moves on by itself only when nothing
        // was removed.
        if (it->m_Name == "ratio" || it->m_Name == "numbers") it = tree.m_Children.erase(it);
        else ++it;
    }
    // Type name and byte size have to change together, or the reader would step over the wrong
    // number of bytes. FinishTree follows the last edit and precedes both the writing and the
    // reading that rely on the tree.
    FindNode(tree, "number")->m_Type = "SInt16";
    FindNode(tree, "number")->m_ByteSize = 2;
    FinishTree(tree);
    // Reading a stored SInt16 into an int field depends on these conversions, so they are
    // registered before the read.
    RegisterSafeBinaryReadConversions();
    TypeTreeWriter writer;
    // The references to the game object and the script are written with their present IDs, so the
    // read leaves the behaviour attached to both.
    writer.Set("m_GameObject.m_FileID", behaviour->GetGameObject().GetInstanceID())
        .Set("m_Enabled", 1)
        .Set("m_Script.m_FileID", behaviour->GetScript().GetInstanceID());
    writer.Set("number", 12).Set("baseValue", 3).SetText("text", "old");
    dynamic_array<uint8_t> bytes = writer.Write(tree);
    // Values set just before the read stand for what the script already had. The stored data says
    // nothing about ratio and numbers, so both must survive.
    Set(o, "ratio", 4.5f);
    MonoArray* numbers = NewArray<int>(mono_get_int32_class(), {1, 2});
    Set(o, "numbers", numbers);
    ReadTolerantly(*behaviour, bytes, tree);
    EXPECT_EQ(12, Get<int>(o, "number"));
    EXPECT_EQ(3, Get<int>(o, "baseValue"));
    EXPECT_EQ("old", Text(o, "text"));
    EXPECT_EQ(4.5f, Get<float>(o, "ratio"));
    // Compares the pointers, not the contents: the very same array has to remain, not an equal
    // copy.
    EXPECT_EQ(numbers, Get<MonoArray*>(o, "numbers"));
}

TEST_F(MonoBehaviourSerializationTest, ReferenceRemapVisitsReferencesOnly) {
    MonoBehaviour* behaviour = AddScript("AllFields");
    MonoObject* o = behaviour->GetInstance();
    Set(o, "peer", o);
    Set(o, "targets", NewArray<MonoObject*>(mono_object_get_class(o), {o}));
    // Notes each reference it is shown and returns the ID unchanged, so the pass observes the
    // behaviour without redirecting anything.
    struct Collect : GenerateIDFunctor {
        std::vector<std::pair<InstanceID, int> > seen;
        InstanceID RemapInstanceID(InstanceID id, int flags) override {
            seen.push_back({id, flags});
            return id;
        }
    } collect;
    ReferenceRemapTransfer remap(0, false);
    remap.SetGenerateIDFunctor(&collect);
    behaviour->VirtualRedirectTransfer(remap);
    int peers = 0;
    for (auto& seen : collect.seen) {
        if (seen.first == behaviour->GetInstanceID()) {
            ++peers;
            EXPECT_NE(0, seen.second & kScriptFieldMetaFlags);
        }
    }
    // The behaviour refers to itself twice, once through peer and once as the only element of
    // targets. References to other objects are seen too but not counted.
    EXPECT_EQ(2, peers);
}

TEST_F(MonoBehaviourSerializationTest, StoredElementCountsThatCannotBeRightReadEmpty) {
    struct Case {
        const char* script;
        int32_t count;
    };
    for (Case c : {Case{"OnlyInners", -1}, Case{"OnlyInners", 0x7fffffff}, Case{"OnlyList", -5},
                   Case{"OnlyList", 1000000}}) {
        SCOPED_TRACE(std::string(c.script) + " " + std::to_string(c.count));
        MonoBehaviour* behaviour = AddScript(c.script);
        dynamic_array<uint8_t> bytes;
        WriteObjectToBytes(*behaviour, bytes, 0);
        ASSERT_GE(bytes.size(), 4u);
        // Each of these scripts ends in a collection that is written empty, so the last four bytes
        // are its element count. Overwriting them claims elements for which no data follows, and a
        // reader that trusted the number would allocate or read far too much.
        std::memcpy(&bytes[bytes.size() - 4], &c.count, 4);
        ReportRecorder reports;
        ReadObjectFromBytes(*behaviour, bytes, 0);
        MonoObject* o = behaviour->GetInstance();
        MonoObject* holder = std::string(c.script) == "OnlyList" ? Get<MonoObject*>(o, "list") : o;
        ASSERT_NE(nullptr, holder);
        // The array is a field of the script itself for OnlyInners, but for OnlyList it is the
        // storage inside the list object, one level down.
        MonoArray* array = Get<MonoArray*>(holder, std::string(c.script) == "OnlyList" ? "_items" : "inners");
        EXPECT_EQ(0u, Elements<MonoObject*>(array).size());
        EXPECT_FALSE(reports.messages().empty());
    }
}

TEST_F(MonoBehaviourSerializationTest, DestroyingTheScriptDropsTheInstancesItMade) {
    MonoBehaviour* behaviour = AddScript("AccessFields");
    ASSERT_NE(nullptr, behaviour->GetInstance());
    // A delayed call is left pending, so that there is something for the deletion to cancel.
    ScriptingInvoke(*behaviour, "Missing", 5.0f, 1.0f);
    ASSERT_TRUE(ScriptingIsInvokingAll(*behaviour));
    MonoScript* script = scripts.back();
    // Taken off the fixture's list before it is deleted, so that the list keeps no pointer to a
    // deleted script.
    scripts.pop_back();
    DeleteObjectNow(script);
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_FALSE(ScriptingIsInvokingAll(*behaviour));
}

TEST(ScriptElementCount, Plausibility) {
    struct Case {
        int64_t count;
        size_t elementSize;
        size_t bytesLeft;
        bool plausible;
    };
    // With 4-byte elements and 100 bytes left, 25 elements fit exactly and 26 would need 104.
    // Elements of size 0 cannot be measured that way: 65536 of them pass with nothing left, 65537
    // fail with 10 bytes left, and 70000 pass when 70000 bytes remain.
    for (Case c : {Case{-1, 4, 100, false}, Case{25, 4, 100, true}, Case{26, 4, 100, false}, Case{0, 4, 0, true},
                   Case{65536, 0, 0, true}, Case{65537, 0, 10, false}, Case{70000, 0, 70000, true}}) {
        EXPECT_EQ(c.plausible, IsPlausibleElementCount(c.count, c.elementSize, c.bytesLeft)) << c.count;
    }
}

}  // namespace

namespace {

// Reads the native pointer straight out of the managed curve, where it must be the first field,
// directly behind the object header. A null curve gives null.
AnimationCurve<float>* NativeCurveOf(MonoObject* curve) {
    return curve != nullptr
               ? *reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<char*>(curve) + sizeof(MonoObject))
               : nullptr;
}

TEST_F(MonoBehaviourSerializationTest, ACurveFieldIsStoredWithItsKeysAndEvaluatesAfterReading) {
    MonoBehaviour* behaviour = AddScript("CurveField");
    MonoObject* o = behaviour->GetInstance();
    ASSERT_NE(nullptr, o);
    // The script's own field comes after those of the behaviour, so it is the last line.
    EXPECT_EQ("curve:AnimationCurve:800", Describe(TreeOf(*behaviour)).back());
    AnimationCurve<float>* curve = NativeCurveOf(Get<MonoObject*>(o, "curve"));
    ASSERT_NE(nullptr, curve);
    const float times[] = {0.0f, 1.0f, 2.0f};
    const float values[] = {1.0f, 5.0f, -2.0f};
    for (int i = 0; i < 3; ++i) curve->AddKey(AnimationCurve<float>::Key(times[i], values[i]));
    dynamic_array<uint8_t> bytes;
    WriteObjectToBytes(*behaviour, bytes, 0);

    // A script read afresh: the field starts without a curve.
    Set<MonoObject*>(o, "curve", nullptr);
    ReadObjectFromBytes(*behaviour, bytes, 0);
    AnimationCurve<float>* read = NativeCurveOf(Get<MonoObject*>(o, "curve"));
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(3, read->GetKeyCount());
    // Sampling exactly at the key times gives the key values whatever the tangents are, so the
    // test needs no knowledge of the interpolation between them.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(values[i], read->Evaluate(times[i])) << times[i];

    // Cleared again, or the curve from the native read would still be there and hide a tolerant
    // read that did nothing.
    Set<MonoObject*>(o, "curve", nullptr);
    ReadTolerantly(*behaviour, bytes, TreeOf(*behaviour));
    read = NativeCurveOf(Get<MonoObject*>(o, "curve"));
    ASSERT_NE(nullptr, read);
    EXPECT_FLOAT_EQ(5.0f, read->Evaluate(1.0f));
}

}  // namespace

/*
 * Checks that a reader guided by a stored type tree fills current classes from data whose layout
 * may differ in fields, types, order, version or byte order. A test typically builds or edits a
 * tree, lets TypeTreeWriter turn named values into bytes for it, and passes both to
 * ReadTolerantly, which runs the Transfer template of the class. The bytes must fit the tree the
 * reader gets, except where a test damages one of them on purpose. Type conversions are registered
 * before the first test runs. The last tests feed damaged counts and sizes and expect zeros, empty
 * arrays or kept defaults.
 */
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Compared as a whole string, so a change to the wording of the report has to be made here as
// well.
const char* const kSafeReadCorrupted =
    "The file 'MemoryStream' is corrupted! Remove it and launch orvex again!\n[Position out of bounds!]";

class SafeBinaryReadTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The tests that read a field stored under
    // another type depend on the converters registered here.
    static void SetUpTestSuite() {
        StartObjectModel();
        RegisterSafeBinaryReadConversions();
    }
};

// Reads value as the object stored at [start, end of bytes) with the layout of tree, and
// answers where reading ended.
template <class T>
size_t ReadTolerantly(T& value, const TypeTree& tree, const dynamic_array<uint8_t>& bytes, int options = 0,
                      size_t start = 0) {
    MemoryCacheReader source(bytes);
    SafeBinaryRead reader(options);
    // The length is what remains after start, so an object that lies behind a prefix still ends at
    // the end of the bytes.
    reader.InitRead(source, start, bytes.size() - start, tree);
    // The name has to equal the name of the tree's root. A different one does not stop the read,
    // but it adds a report, which would upset tests that expect none.
    reader.Transfer(value, "Base");
    return reader.End();
}

void RemoveChild(TypeTree& parent, const char* name) {
    // Matches direct children only; a nested node of the same name stays. A name that is not there
    // leaves the tree unchanged.
    parent.m_Children.remove_if([name](const TypeTree& child) { return child.m_Name == name; });
}

struct Thing {
    int count = 0;
    float scale = 0;
    std::string label;
    bool visible = false;
    // Starts at 77 rather than 0, so a kept default can be told from a field that was read as
    // zero.
    int added = 77;

    static const char* GetTypeString() { return "Thing"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(count, "count");
        transfer.Transfer(scale, "scale");
        transfer.Transfer(label, "label");
        transfer.Transfer(visible, "visible");
        // The bool takes one byte; without this the generated tree would place added straight
        // after it instead of on the next multiple of four.
        transfer.Align();
        transfer.Transfer(added, "added");
    }
};

TEST_F(SafeBinaryReadTest, FieldAddedSinceTheFileWasWrittenKeepsItsDefault) {
    Thing current;
    TypeTree stored = GeneratedTree(current);
    RemoveChild(stored, "added");
    FinishTree(stored);
    // The bytes are written from the reduced tree, so they hold nothing for added, just as an
    // older file would.
    dynamic_array<uint8_t> bytes =
        TypeTreeWriter().Set("count", 5).SetFloat("scale", 2.5).SetText("label", "hello").Set("visible", 1).Write(stored);

    ReportRecorder reports;
    Thing read;
    EXPECT_LE(ReadTolerantly(read, stored, bytes), bytes.size());
    EXPECT_EQ(5, read.count);
    EXPECT_EQ(2.5f, read.scale);
    EXPECT_EQ("hello", read.label);
    EXPECT_TRUE(read.visible);
    EXPECT_EQ(77, read.added);
    EXPECT_TRUE(reports.messages().empty());
}

// Every kind of field the streamed writer produces, read back through the tolerant reader
// with the tree the running code generates.
struct Everything {
    bool flag = false;
    int number = 0;
    std::string text;
    std::vector<Vector3f> points;
    std::vector<std::string> names;
    std::map<std::string, int> table;
    std::vector<std::vector<int> > nested;
    std::list<double> values;
    ColorRGBAByte packed;
    ColorRGBAFloat color;
    BitField mask;
    dynamic_array<uint8_t> blob;
    std::vector<uint8_t> pixels;
    int last = 0;

    static const char* GetTypeString() { return "Everything"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(flag, "flag");
        transfer.Align();
        transfer.Transfer(number, "number");
        transfer.Transfer(text, "text");
        transfer.Transfer(points, "points");
        transfer.Transfer(names, "names");
        transfer.Transfer(table, "table");
        transfer.Transfer(nested, "nested");
        transfer.Transfer(values, "values");
        transfer.Transfer(packed, "packed");
        transfer.Transfer(color, "color");
        transfer.Transfer(mask, "mask");
        transfer.Transfer(blob, "blob");
        // One variable serves both directions: a writer takes the element count from it, a reader
        // stores the count it found in it.
        unsigned count = static_cast<unsigned>(pixels.size());
        transfer.TransferTypeless(&count, "pixels");
        // The resize has to sit between the two calls. The count is known only after the first,
        // and the second copies into memory that must already be large enough.
        if (transfer.IsReading()) pixels.resize(count);
        transfer.TransferTypelessData(count, pixels.empty() ? nullptr : pixels.data());
        transfer.Transfer(last, "last");
    }
};

TEST_F(SafeBinaryReadTest, EndIsAfterTheFurthestByteReadWhateverWasWalkedLast) {
    Thing current;
    TypeTree stored = GeneratedTree(current);
    FinishTree(stored);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .Set("count", 5)
                                       .SetFloat("scale", 2.5)
                                       .SetText("label", "hello")
                                       .Set("visible", 1)
                                       .Set("added", 9)
                                       .Write(stored);
    Thing read;
    // The layout is count at 0, scale at 4, the length of label at 8, its five characters at 12
    // with padding up to 20, visible at 20 with padding up to 24, and added at 24, which gives 28
    // bytes.
    EXPECT_EQ(bytes.size(), ReadTolerantly(read, stored, bytes));

    // The last field asked for is gone, so its search walks the stored fields from the
    // start; reading still ends after "visible", before its padding.
    RemoveChild(stored, "added");
    // Cuts off the four bytes of added, so the data matches the tree that has just lost that
    // field. Of the 24 bytes left, visible ends at 21, which is the size minus 3.
    bytes.resize_uninitialized(bytes.size() - 4);
    Thing older;
    EXPECT_EQ(bytes.size() - 3, ReadTolerantly(older, stored, bytes));
    EXPECT_EQ(1, older.visible);
    EXPECT_EQ(77, older.added);
}

TEST_F(SafeBinaryReadTest, CurrentLayoutReadsBackWhatTheStreamedWriterWrote) {
    Everything written;
    written.flag = true;
    written.number = -42;
    written.text = "abcde";
    written.points = {Vector3f(1, 2, 3), Vector3f(4, 5, 6)};
    written.names = {"a", "bb", "ccc"};
    written.table = {{"one", 1}, {"three", 3}};
    written.nested = {{1}, {}, {2, 3}};
    written.values = {0.5, -1.25};
    written.packed = ColorRGBAByte(1, 2, 3, 4);
    written.color = ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1.0f);
    written.mask = BitField(0x21);
    written.blob = Bytes({0x61, 0x00, 0xFF});
    written.pixels = {9, 8, 7, 6, 5, 4};
    // This value sits behind all the others, so finding it depends on the size of each stored
    // field before it. A miscounted string, container or raw block would show up here.
    written.last = 1234567;
    dynamic_array<uint8_t> bytes = WriteToBytes(written);
    // The bytes come from the streamed writer and the tree from the same Transfer template, so
    // this also checks that the two agree on sizes and padding.
    TypeTree tree = GeneratedTree(written);

    ReportRecorder reports;
    Everything read;
    ReadTolerantly(read, tree, bytes);
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(-42, read.number);
    EXPECT_EQ("abcde", read.text);
    EXPECT_EQ(written.points, read.points);
    EXPECT_EQ(written.names, read.names);
    EXPECT_EQ(written.table, read.table);
    EXPECT_EQ(written.nested, read.nested);
    EXPECT_EQ(written.values, read.values);
    EXPECT_EQ(written.packed.GetUInt32(), read.packed.GetUInt32());
    EXPECT_EQ(written.color, read.color);
    EXPECT_EQ(0x21u, read.mask.m_Bits);  // stored at the current version 2
    EXPECT_EQ(ToVector(written.blob), ToVector(read.blob));
    EXPECT_EQ(written.pixels, read.pixels);
    EXPECT_EQ(1234567, read.last);
    EXPECT_TRUE(reports.messages().empty());
}

// Reads one field "value" stored with storedType under targetType into a value of T.
template <class T>
T ReadStoredAs(const char* storedType, int storedSize, int64_t stored, double storedFloat, const char* targetType,
               T initial) {
    // The tree is a root with a single field, so a wrong result can come only from the conversion
    // of that field and not from the search for it.
    TypeTree tree = MakeRoot("Probe");
    AddNode(tree, "value", storedType, storedSize);
    FinishTree(tree);
    // Both an integer and a float are supplied under the one name, so a single helper serves both
    // kinds of stored type. Callers pass 0 for the one that does not apply.
    dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("value", stored).SetFloat("value", storedFloat).Write(tree);
    MemoryCacheReader source(bytes);
    SafeBinaryRead reader;
    reader.InitRead(source, 0, bytes.size(), tree);
    // This is what the caller gets back if the stored type cannot be converted, so it should
    // differ from the value a successful read would give.
    T value = initial;
    // The root is entered by hand because the field is transferred directly, without a class
    // around it. LeaveField below pairs with this call and has to come before End.
    EXPECT_EQ(SafeBinaryRead::kMatchesType, reader.EnterField("Base", "Probe"));
    // The type name is passed explicitly since one C++ type can stand for several names: SInt32
    // and int both read into int32_t here.
    reader.TransferWithTypeName(value, "value", targetType);
    reader.LeaveField();
    reader.End();
    return value;
}

int64_t ReadIntegerAs(const char* storedType, int storedSize, int64_t stored, const char* target) {
    const std::string name = target;
    if (name == "SInt16") return ReadStoredAs<int16_t>(storedType, storedSize, stored, 0, target, 99);
    if (name == "SInt32" || name == "int") return ReadStoredAs<int32_t>(storedType, storedSize, stored, 0, target, 99);
    if (name == "UInt32") return ReadStoredAs<uint32_t>(storedType, storedSize, stored, 0, target, 99);
    // The cast lets one signed expected column cover this type too: a stored -2 widens to
    // 0xFFFFFFFFFFFFFFFE and compares as -2.
    if (name == "UInt64") return static_cast<int64_t>(ReadStoredAs<uint64_t>(storedType, storedSize, stored, 0, target, 99));
    if (name == "UInt16") return ReadStoredAs<uint16_t>(storedType, storedSize, stored, 0, target, 99);
    // Going through uint8_t makes the result independent of whether char is signed on the
    // platform. The byte 0xD4 comes back as 212, not as -44.
    if (name == "char") return static_cast<uint8_t>(ReadStoredAs<char>(storedType, storedSize, stored, 0, target, 99));
    if (name == "bool") return ReadStoredAs<bool>(storedType, storedSize, stored, 0, target, false);
    // A misspelt target in the table fails the test here instead of passing by accident when the
    // expected value is 0.
    ADD_FAILURE() << "no reader for " << target;
    return 0;
}

TEST_F(SafeBinaryReadTest, RetypedIntegersAreConvertedWithTheIntegerRules) {
    struct Case {
        const char* stored;
        int size;
        int64_t value;
        const char* target;
        int64_t expected;
    };
    // The stored type decides how a value is widened, and the target then keeps the low bits.
    // UInt16 0xFFFF becomes 65535 as SInt32 but -1 as SInt16, SInt8 0xFF is sign-extended to
    // 0xFFFFFFFF, and char 0xFF counts as unsigned and gives 255. SInt16 -300 is 0xFED4, so a char
    // gets 0xD4. For bool the whole value is tested against zero: 0x100 gives 1 although its low
    // byte is 0.
    const Case cases[] = {
        {"UInt16", 2, 0xFFFF, "SInt16", -1},
        {"UInt16", 2, 0xFFFF, "SInt32", 65535},
        {"UInt16", 2, 0xFFFF, "int", 65535},
        {"SInt8", 1, 0xFF, "UInt32", 0xFFFFFFFF},
        {"char", 1, 0xFF, "SInt32", 255},
        {"int", 4, -123456, "SInt32", -123456},
        {"SInt32", 4, -2, "UInt64", -2},
        {"UInt32", 4, 0x12345678, "UInt16", 0x5678},
        {"UInt64", 8, 0x1234567890, "UInt32", 0x34567890},
        {"SInt16", 2, -300, "char", 0xD4},
        {"UInt8", 1, 2, "bool", 1},
        {"UInt32", 4, 0x100, "bool", 1},
        {"bool", 1, 1, "int", 1},
        {"unsigned int", 4, 0xFFFFFFFF, "UInt64", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ReadIntegerAs(c.stored, c.size, c.value, c.target)) << c.stored << " as " << c.target;
    }
}

TEST_F(SafeBinaryReadTest, FloatsConvertBetweenWidthsAndNeverIntoIntegers) {
    EXPECT_EQ(1.5, ReadStoredAs<double>("float", 4, 0, 1.5, "double", 0.0));
    EXPECT_EQ(2.25f, ReadStoredAs<float>("double", 8, 0, 2.25, "float", 0.0f));
    // The initial 99 survives. A stored 1.5 is not rounded to 1 or 2, and its bit pattern is not
    // taken for an integer. The Vector3f below is refused in the same way.
    EXPECT_EQ(99, ReadStoredAs<int>("float", 4, 0, 1.5, "int", 99));
    EXPECT_EQ(99, ReadStoredAs<int>("Vector3f", 12, 0, 0, "int", 99));
}

struct Animation {
    bool m_AnimatePhysics = false;
    int m_Wrap = 0;
    static const char* GetTypeString() { return "Animation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        transfer.Align();
        transfer.Transfer(m_Wrap, "m_Wrap");
    }
};

// Inherits the Transfer template and overrides just the type name, so the two classes ask for the
// same fields and differ only in the class a rename is looked up for.
struct Camera : Animation {
    static const char* GetTypeString() { return "Camera"; }
};

TEST_F(SafeBinaryReadTest, RenamedFieldIsFoundUnderItsOldNameForItsOwnClassOnly) {
    // Registered for a class name, an old field name and the current one. It has to happen before
    // the first read, since the lookup takes place while fields are searched.
    SafeBinaryRead::RegisterNameConversion("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    TypeTree tree = MakeRoot("Animation");
    // The align flag mirrors the Align call in the class and puts m_Wrap at offset 4.
    AddNode(tree, "m_PlayFixedFrameRate", "bool", 1, kAlignAfter);
    AddNode(tree, "m_Wrap", "int", 4);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("m_PlayFixedFrameRate", 1).Set("m_Wrap", 2).Write(tree);

    Animation animation;
    ReadTolerantly(animation, tree, bytes);
    EXPECT_TRUE(animation.m_AnimatePhysics);
    EXPECT_EQ(2, animation.m_Wrap);

    // Only the class name of the root changes; the bytes and the fields stay as they are. The bool
    // is therefore stored but not found, and m_Wrap behind it still reads as 2.
    tree.m_Type = "Camera";
    Camera camera;
    ReadTolerantly(camera, tree, bytes);
    EXPECT_FALSE(camera.m_AnimatePhysics);
    EXPECT_EQ(2, camera.m_Wrap);
}

// The flag picks the order in which fields are asked for. The type name and the field names are
// the same for both, so one tree and one set of bytes serve the two instantiations.
template <bool kReverse>
struct Ordered {
    int first = 0;
    std::string name;
    bool flag = false;
    std::vector<std::string> tags;
    Vector3f where;
    float last = 0;

    static const char* GetTypeString() { return "Ordered"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // This branch makes no Align call. Positions come from the stored tree, so what a class
        // asks for first does not move the fields.
        if (kReverse) {
            transfer.Transfer(last, "last");
            transfer.Transfer(where, "where");
            transfer.Transfer(tags, "tags");
            transfer.Transfer(flag, "flag");
            transfer.Transfer(name, "name");
            transfer.Transfer(first, "first");
            return;
        }
        transfer.Transfer(first, "first");
        transfer.Transfer(name, "name");
        transfer.Transfer(flag, "flag");
        transfer.Align();
        transfer.Transfer(tags, "tags");
        transfer.Transfer(where, "where");
        transfer.Transfer(last, "last");
    }
};

TEST_F(SafeBinaryReadTest, FieldsReadInReverseOrderGiveTheSameValues) {
    Ordered<false> forward;
    TypeTree tree = GeneratedTree(forward);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .Set("first", 11)
                                       .SetText("name", "abc")
                                       .Set("flag", 1)
                                       .SetCount("tags", 2)
                                       .SetText("tags[0]", "x")
                                       .SetText("tags[1]", "yz")
                                       .SetFloat("where.x", 1)
                                       .SetFloat("where.y", 2)
                                       .SetFloat("where.z", 3)
                                       .SetFloat("last", 4.5)
                                       .Write(tree, false, 8);
    // The object starts eight bytes into the buffer, for the writer and for the reader. A reader
    // that went back to position 0 instead of the object's start would show up in the reverse
    // read, which returns to earlier fields.
    ReadTolerantly(forward, tree, bytes, 0, 8);
    Ordered<true> backward;
    ReadTolerantly(backward, tree, bytes, 0, 8);

    EXPECT_EQ(11, forward.first);
    EXPECT_EQ("abc", forward.name);
    EXPECT_TRUE(forward.flag);
    EXPECT_EQ((std::vector<std::string>{"x", "yz"}), forward.tags);
    EXPECT_EQ(Vector3f(1, 2, 3), forward.where);
    EXPECT_EQ(4.5f, forward.last);
    EXPECT_EQ(forward.first, backward.first);
    EXPECT_EQ(forward.name, backward.name);
    EXPECT_EQ(forward.flag, backward.flag);
    EXPECT_EQ(forward.tags, backward.tags);
    EXPECT_EQ(forward.where, backward.where);
    EXPECT_EQ(forward.last, backward.last);
}

TEST_F(SafeBinaryReadTest, ElementsOfVariableSizeAreFoundInAnyOrder) {
    TypeTree tree = MakeRoot("Names");
    // The helper makes the outer array with string elements, and the inner character array is
    // added by hand below. Without that inner array the reader could not tell where one string
    // ends.
    TypeTree& element = AddArray(tree, "names", "vector", "string");
    TypeTree& array = AddNode(element, "Array", "Array");
    array.m_IsArray = 1;
    AddNode(array, "size", "SInt32", 4);
    AddNode(array, "data", "char", 1);
    // Pads each string to a multiple of four: "a" takes a 4-byte length, one character and three
    // bytes of padding. The start of an element thus depends on the contents of those before it.
    array.m_MetaFlag |= kAlignAfter;
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .SetCount("names", 3)
                                       .SetText("names[0]", "a")
                                       .SetText("names[1]", "bb")
                                       .SetText("names[2]", "ccc")
                                       .Write(tree);

    std::vector<std::string> all;
    // Shared by both readers, so it is declared outside the block that confines the first one.
    MemoryCacheReader source(bytes);
    {
        SafeBinaryRead reader;
        reader.InitRead(source, 0, bytes.size(), tree);
        reader.EnterField("Base", "Names");
        reader.Transfer(all, "names");
        reader.LeaveField();
        reader.End();
    }
    EXPECT_EQ((std::vector<std::string>{"a", "bb", "ccc"}), all);

    SafeBinaryRead reader;
    reader.InitRead(source, 0, bytes.size(), tree);
    reader.EnterField("Base", "Names");
    ASSERT_EQ(SafeBinaryRead::kMatchesType, reader.EnterField("names", "vector"));
    int32_t count = 0;
    // Fills count from the stored data and makes elements addressable by index. It needs the
    // enclosing vector field to be entered first.
    ASSERT_TRUE(reader.EnterArray("Array", "Array", count));
    EXPECT_EQ(3, count);
    std::string picked[3];
    // Jumps ahead to the last element, back to the first and then on to the middle one, so a
    // position remembered from one element must not be used blindly for the next.
    for (int index : {2, 0, 1}) {
        // Selects the element that the following transfer of "data" reads. Without it the request
        // would not say which of the three strings is meant.
        reader.SetCurrentArrayIndex(index);
        reader.Transfer(picked[index], "data");
    }
    // Undoes the entering steps from the inside out: the array, then the names field, then the
    // root.
    reader.LeaveArray();
    reader.LeaveField();
    reader.LeaveField();
    reader.End();
    EXPECT_EQ("a", picked[0]);
    EXPECT_EQ("bb", picked[1]);
    EXPECT_EQ("ccc", picked[2]);
}

struct Vectors {
    // The w component starts at 9 because the stored vector has no w; it has to keep this value,
    // while x, y and z are overwritten.
    Vector4f wide = Vector4f(0, 0, 0, 9);
    Vector2f narrow;
    static const char* GetTypeString() { return "Vectors"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(wide, "wide");
        transfer.Transfer(narrow, "narrow");
    }
};

TEST_F(SafeBinaryReadTest, StoredVector3fReadsIntoWiderAndNarrowerVectors) {
    TypeTree tree = MakeRoot("Vectors");
    for (const char* name : {"wide", "narrow"}) {
        TypeTree& vector = AddNode(tree, name, "Vector3f");
        // The axes are stored as named floats, so a vector of another width can pick those it
        // knows. The narrow one takes x = 4 and y = 5 and leaves z = 6 unread.
        for (const char* axis : {"x", "y", "z"}) AddNode(vector, axis, "float", 4);
    }
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .SetFloat("wide.x", 1)
                                       .SetFloat("wide.y", 2)
                                       .SetFloat("wide.z", 3)
                                       .SetFloat("narrow.x", 4)
                                       .SetFloat("narrow.y", 5)
                                       .SetFloat("narrow.z", 6)
                                       .Write(tree);
    Vectors read;
    ReadTolerantly(read, tree, bytes);
    EXPECT_EQ(Vector4f(1, 2, 3, 9), read.wide);
    EXPECT_EQ(Vector2f(4, 5), read.narrow);
}

struct Mask {
    BitField mask;
    static const char* GetTypeString() { return "Mask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(mask, "mask");
    }
};

TEST_F(SafeBinaryReadTest, OldSixteenBitMasksWithTheEverythingBitAreWidened) {
    struct Case {
        int version;
        uint32_t stored;
        uint32_t expected;
    };
    // Bit 0x20 decides, and only for version 1. 0x21 contains it, so the upper sixteen bits are
    // filled and the result is 0xFFFF0021; 0x01 lacks it and stays. The same 0x21 at version 2 is
    // taken as it is.
    const Case cases[] = {{1, 0x21, 0xFFFF0021u}, {1, 0x01, 0x01}, {2, 0x21, 0x21}};
    for (const Case& c : cases) {
        TypeTree tree = MakeRoot("Mask");
        TypeTree& mask = AddNode(tree, "mask", "BitField", -1, 0, c.version);
        AddNode(mask, "m_Bits", "UInt32", 4, BitField::kBitsMetaFlags);
        FinishTree(tree);
        dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("mask.m_Bits", c.stored).Write(tree);
        Mask read;
        ReadTolerantly(read, tree, bytes);
        EXPECT_EQ(c.expected, read.mask.m_Bits) << "version " << c.version;
    }
}

struct Swapped {
    int number = 0;
    uint16_t small = 0;
    float ratio = 0;
    ColorRGBAByte packed;
    std::vector<int16_t> shorts;
    static const char* GetTypeString() { return "Swapped"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(number, "number");
        transfer.Transfer(small, "small");
        transfer.Align();
        transfer.Transfer(ratio, "ratio");
        transfer.Transfer(packed, "packed");
        transfer.Transfer(shorts, "shorts");
    }
};

TEST_F(SafeBinaryReadTest, OtherByteOrderIsSwappedExceptThePackedColour) {
    Swapped current;
    TypeTree tree = GeneratedTree(current);
    // Stored shorts as ints: every element goes through a converter from swapped bytes.
    FindNode(tree, "shorts.Array.data")->m_Type = "int";
    // The size has to follow the type, because elements are located by it: as 4-byte ints the
    // second one starts four bytes after the first, not two.
    FindNode(tree, "shorts.Array.data")->m_ByteSize = 4;
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .Set("number", 0x01020304)
                                       .Set("small", 0xA1B2)
                                       .SetFloat("ratio", 1.0)
                                       .SetCount("shorts", 2)
                                       .Set("shorts[0]", -5)
                                       .Set("shorts[1]", 300)
                                       .Write(tree, true);
    // The packed colour's word in stream order is red, green, blue, alpha.
    uint8_t* packed = bytes.data() + 12;
    // Offset 12 follows from number (4), small (2 plus 2 of padding) and ratio (4). The bytes are
    // put in after writing, so the writer's swapping does not touch them, and the reader must
    // leave their order alone as well.
    packed[0] = 10, packed[1] = 20, packed[2] = 30, packed[3] = 40;

    Swapped read;
    ReadTolerantly(read, tree, bytes, kSwapEndianness);
    // Four different bytes make a missing swap visible, since the value would then read as
    // 0x04030201.
    EXPECT_EQ(0x01020304, read.number);
    EXPECT_EQ(0xA1B2, read.small);
    EXPECT_EQ(1.0f, read.ratio);
    EXPECT_EQ(10, read.packed.r);
    EXPECT_EQ(20, read.packed.g);
    EXPECT_EQ(30, read.packed.b);
    EXPECT_EQ(40, read.packed.a);
    EXPECT_EQ((std::vector<int16_t>{-5, 300}), read.shorts);
}

struct Containers {
    std::vector<std::pair<int, int> > pairs;
    std::set<int> keys;
    std::vector<Vector3f> points;
    int after = 0;
    static const char* GetTypeString() { return "Containers"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(pairs, "pairs");
        transfer.Transfer(keys, "keys");
        transfer.Transfer(points, "points");
        transfer.Transfer(after, "after");
    }
};

TEST_F(SafeBinaryReadTest, StoredMapsAndSetsReadIntoEquivalentContainers) {
    TypeTree tree = MakeRoot("Containers");
    TypeTree& pair = AddArray(tree, "pairs", "map", "pair");
    AddNode(pair, "first", "int", 4);
    AddNode(pair, "second", "int", 4);
    AddArray(tree, "keys", "vector_set", "int", 4);
    TypeTree& point = AddArray(tree, "points", "vector", "Vector3f");
    for (const char* axis : {"x", "y", "z"}) AddNode(point, axis, "float", 4);
    AddNode(tree, "after", "int", 4);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .SetCount("pairs", 2)
                                       .Set("pairs[0].first", 1)
                                       .Set("pairs[0].second", 10)
                                       .Set("pairs[1].first", 2)
                                       .Set("pairs[1].second", 20)
                                       .SetCount("keys", 3)
                                       .Set("keys[0]", 7)
                                       .Set("keys[1]", 3)
                                       .Set("keys[2]", 7)
                                       .SetCount("points", 2)
                                       .SetFloat("points[1].y", 8)
                                       .Set("after", 99)
                                       .Write(tree);
    Containers read;
    ReadTolerantly(read, tree, bytes);
    // A stored map reads into a plain vector of pairs, in stored order.
    EXPECT_EQ((std::vector<std::pair<int, int> >{{1, 10}, {2, 20}}), read.pairs);
    // The keys are stored as 7, 3, 7. Inserting them into the set sorts them and drops the
    // repeated 7.
    EXPECT_EQ((std::set<int>{3, 7}), read.keys);
    // Only points[1].y was given to the writer, which fills the other components with zeros.
    EXPECT_EQ((std::vector<Vector3f>{Vector3f(0, 0, 0), Vector3f(0, 8, 0)}), read.points);
    EXPECT_EQ(99, read.after);
}

struct Block {
    std::vector<uint8_t> bytes;
    int after = 0;
    static const char* GetTypeString() { return "Block"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // Has to start at 0: if the tree holds no such block the count stays untouched, the vector
        // is emptied and no bytes are asked for.
        unsigned count = 0;
        transfer.TransferTypeless(&count, "m_Data");
        bytes.resize(count);
        transfer.TransferTypelessData(count, bytes.empty() ? nullptr : bytes.data());
        transfer.Transfer(after, "after");
    }
};

TypeTree BlockTree() {
    TypeTree tree = MakeRoot("Block");
    TypeTree& data = AddNode(tree, "m_Data", "TypelessData", -1, kAlignAfter);
    // Unlike a vector, this node is the array itself, with size and data directly below it and no
    // inner "Array" node.
    data.m_IsArray = 1;
    AddNode(data, "size", "SInt32", 4);
    AddNode(data, "data", "UInt8", 1);
    AddNode(tree, "after", "int", 4);
    FinishTree(tree);
    return tree;
}

TEST_F(SafeBinaryReadTest, RawBlockIsCountedThenReadFromTheCursor) {
    TypeTree tree = BlockTree();
    TypeTreeWriter writer;
    writer.SetCount("m_Data", 5).Set("after", -8);
    for (int i = 0; i < 5; ++i) writer.Set("m_Data[" + std::to_string(i) + "]", 0x30 + i);
    dynamic_array<uint8_t> bytes = writer.Write(tree);
    // Four bytes of count, five of data, three of padding and four for after make 16. The padding
    // comes from the align flag on the block.
    ASSERT_EQ(16u, bytes.size());
    Block read;
    ReadTolerantly(read, tree, bytes);
    EXPECT_EQ((std::vector<uint8_t>{0x30, 0x31, 0x32, 0x33, 0x34}), read.bytes);
    EXPECT_EQ(-8, read.after);

    Block absent;
    TypeTree without = tree;
    RemoveChild(without, "m_Data");
    // The temporary bytes live until the call has returned, which is long enough because the
    // reader is created and ended inside it.
    ReadTolerantly(absent, without, writer.Set("after", 3).Write(without));
    EXPECT_TRUE(absent.bytes.empty());
    EXPECT_EQ(3, absent.after);
}

struct Reference {
    PPtr<Object> target;
    static const char* GetTypeString() { return "Reference"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(target, "target");
    }
};

TEST_F(SafeBinaryReadTest, ReferencesAreReadByNameAndResolvedWithFileIDs) {
    FakePersistentSource files;
    TypeTree tree = MakeRoot("Reference");
    TypeTree& reference = AddNode(tree, "target", "PPtr<Object>");
    AddNode(reference, "m_FileID", "int", 4);  // an older type name: converted
    AddNode(reference, "m_PathID", "SInt32", 4);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("target.m_FileID", 1).Set("target.m_PathID", 3).Write(tree);

    Reference inFile;
    ReadTolerantly(inFile, tree, bytes, kTransferFileIDs);
    // With the flag, the pair of file ID 1 and path ID 3 is turned into an instance ID, here 6.
    // Without it, below, the stored file ID 1 comes back as the instance ID itself.
    EXPECT_EQ(6, inFile.target.GetInstanceID());
    Reference inMemory;
    ReadTolerantly(inMemory, tree, bytes);
    EXPECT_EQ(1, inMemory.target.GetInstanceID());
}

struct Versioned {
    int current = 0;
    int upgraded = 0;
    bool wasCurrent = false;
    static const char* GetTypeString() { return "Versioned"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // Has to come before the version questions below, since it names the version that counts
        // as current.
        transfer.SetVersion(3);
        wasCurrent = transfer.IsCurrentVersion();
        transfer.Transfer(current, "current");
        // The stored 5 becomes 500 for version 1 and 50 for version 2. At version 3 the field is
        // still in the tree but is not asked for, so upgraded stays 0.
        if (transfer.IsVersionAtMost(2)) {
            int old = 0;
            transfer.Transfer(old, "old");
            upgraded = transfer.IsVersion(1) ? old * 100 : old * 10;
        }
    }
};

TEST_F(SafeBinaryReadTest, ClassTemplatesSeeTheStoredVersion) {
    struct Case {
        int version;
        bool current;
        int upgraded;
    };
    const Case cases[] = {{1, false, 500}, {2, false, 50}, {3, true, 0}};
    for (const Case& c : cases) {
        TypeTree tree = MakeRoot("Versioned");
        tree.m_Version = c.version;
        AddNode(tree, "current", "int", 4);
        AddNode(tree, "old", "int", 4);
        FinishTree(tree);
        dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("current", 1).Set("old", 5).Write(tree);
        Versioned read;
        ReadTolerantly(read, tree, bytes);
        EXPECT_EQ(1, read.current);
        EXPECT_EQ(c.current, read.wasCurrent) << "version " << c.version;
        EXPECT_EQ(c.upgraded, read.upgraded) << "version " << c.version;
    }
}

TEST_F(SafeBinaryReadTest, RootOfAnotherNameIsReportedAndStillRead) {
    Thing current;
    TypeTree tree = GeneratedTree(current);
    // Renamed before the bytes are written, so the data is sound and the root's name is the one
    // thing that differs from what ReadTolerantly asks for.
    tree.m_Name = "Root";
    dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("count", 3).Write(tree);
    ReportRecorder reports;
    Thing read;
    ReadTolerantly(read, tree, bytes);
    EXPECT_EQ(3, read.count);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("name != m_OldBaseType->m_Name", reports.messages()[0]);
}

TEST_F(SafeBinaryReadTest, RegisteredClassReadsItsOlderFieldNamesThroughItsTolerantEntryPoint) {
    Object::InitializeAllClasses();
    PlayerSettings* settings = CreateObjectAtRuntime<PlayerSettings>();
    TypeTree tree;
    BuildTypeTree(*settings, tree, 0);
    // Renames the nodes in place. Type, size and position stay the same, so the values can be
    // found only through the older names.
    FindNode(tree, "defaultScreenWidthWeb")->m_Name = "defaultWebScreenWidth";
    FindNode(tree, "defaultScreenHeightWeb")->m_Name = "defaultWebScreenHeight";
    dynamic_array<uint8_t> bytes =
        TypeTreeWriter().Set("defaultWebScreenWidth", 800).Set("defaultWebScreenHeight", 450).Write(tree);

    MemoryCacheReader source(bytes);
    SafeBinaryRead reader;
    reader.InitRead(source, 0, bytes.size(), tree);
    // Goes through the virtual entry point instead of Transfer on the reader, as code would that
    // knows the object only by its base class.
    settings->VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_EQ(800, settings->defaultScreenWidthWeb);
    EXPECT_EQ(450, settings->defaultScreenHeightWeb);
    DeleteObjectNow(settings);
}

// Damaged trees and counts: a count is checked against the object's bytes before anything is
// sized or walked, and positions stay inside the object.
struct Damaged {
    int before = 0;
    // Two default elements tell the outcomes apart: an array that was found but refused ends up
    // empty, while one that is absent from the tree keeps 1 and 2.
    std::vector<int> numbers{1, 2};
    int after = 0;
    static const char* GetTypeString() { return "Damaged"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(before, "before");
        transfer.Transfer(numbers, "numbers");
        transfer.Transfer(after, "after");
    }
};

TEST_F(SafeBinaryReadTest, CountLargerThanTheObjectLeavesTheArrayEmpty) {
    Damaged current;
    TypeTree tree = GeneratedTree(current);
    // Written with a valid count of 0 first, which gives 12 bytes: before, the count and after.
    // The count at offset 4 is then overwritten in place. At four bytes per element the new one
    // asks for more than 32 bits can express, so a size computed in 32 bits would wrap.
    dynamic_array<uint8_t> bytes =
        TypeTreeWriter().Set("before", 4).SetCount("numbers", 0).Set("after", 6).Write(tree);
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(bytes.data() + 4, &huge, 4);

    ReportRecorder reports;
    Damaged read;
    ReadTolerantly(read, tree, bytes);
    EXPECT_EQ(4, read.before);
    EXPECT_TRUE(read.numbers.empty());
    EXPECT_EQ(0, read.after);  // the reader has given up on the object: zeros from here on
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ(kSafeReadCorrupted, reports.messages()[0]);
}

TEST_F(SafeBinaryReadTest, CountOfAnArrayThatIsOnlySkippedIsCheckedToo) {
    TypeTree tree = MakeRoot("Damaged");
    AddNode(tree, "before", "int", 4);
    AddArray(tree, "skipped", "vector", "string");
    // The helper leaves the string element without children. They are added here so that an
    // element has variable size and passing the array means looking at its count.
    TypeTree& text = *FindNode(tree, "skipped.Array.data");
    TypeTree& characters = AddNode(text, "Array", "Array", -1, kAlignAfter);
    characters.m_IsArray = 1;
    AddNode(characters, "size", "SInt32", 4);
    AddNode(characters, "data", "char", 1);
    AddNode(tree, "after", "int", 4);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("before", 4).SetCount("skipped", 0).Set("after", 6).Write(tree);
    const int32_t negative = -3;
    std::memcpy(bytes.data() + 4, &negative, 4);

    ReportRecorder reports;
    Damaged read;
    ReadTolerantly(read, tree, bytes);
    EXPECT_EQ(4, read.before);
    // The tree has no numbers field, so the defaults remain. The search for it still has to pass
    // the array with count -3, which is where the damage is noticed.
    EXPECT_EQ((std::vector<int>{1, 2}), read.numbers);
    EXPECT_EQ(0, read.after);
    // One report covers the whole object, although the search for after follows the one that
    // failed.
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ(kSafeReadCorrupted, reports.messages()[0]);
}

TEST_F(SafeBinaryReadTest, ArrayNodeWithoutSizeAndDataIsAbsent) {
    Damaged current;
    TypeTree tree = GeneratedTree(current);
    // The node is still marked as an array but has nothing to count or read. It adds no bytes
    // either, so after lies directly behind before.
    FindNode(tree, "numbers.Array")->m_Children.clear();
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("before", 4).Set("after", 6).Write(tree);

    ReportRecorder reports;
    Damaged read;
    ReadTolerantly(read, tree, bytes);
    EXPECT_EQ(4, read.before);
    EXPECT_EQ((std::vector<int>{1, 2}), read.numbers);
    EXPECT_EQ(6, read.after);
    EXPECT_TRUE(reports.messages().empty());
}

TEST_F(SafeBinaryReadTest, StoredSizesThatPointOutsideTheObjectReadZeros) {
    struct Case {
        int32_t size;
        uint32_t metaFlags;
    };
    // Past the end of the object, far past any 32-bit position, and negative.
    const Case cases[] = {{0x7FFFFFFF, 0}, {-7, 0}, {-7, kAlignAfter}, {0x7FFFFFFD, kAlignAfter}};
    for (const Case& c : cases) {
        TypeTree tree = MakeRoot("Damaged");
        AddNode(tree, "before", "int", 4);
        // Starts with size 0 so that the writer emits just the eight bytes of the two ints. The
        // false size is set after writing. The reference is used again once a sibling has been
        // added, so the tree must not move its children when it grows.
        TypeTree& huge = AddNode(tree, "huge", "UInt8", 0, c.metaFlags);
        AddNode(tree, "after", "int", 4);
        dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("before", 4).Set("after", 6).Write(tree);
        huge.m_ByteSize = c.size;
        ReportRecorder reports;
        Damaged read;
        // Starts at 55 so that the expected 0 proves the field was read as zero and not merely
        // left alone.
        read.after = 55;
        ReadTolerantly(read, tree, bytes);
        EXPECT_EQ(4, read.before);
        EXPECT_LE(reports.messages().size(), 1u);
        if (c.size > 0) {
            // The field would start at 4 + 0x7FFFFFFF = 0x80000003, which is negative as a signed
            // 32-bit number. A wrapped position could pass a check against the end alone, so the
            // sum needs a wider type. With 0x7FFFFFFD the sum is 0x80000001 and aligning raises it
            // to 0x80000004.
            EXPECT_EQ(0, read.after) << c.size;
            EXPECT_EQ(1u, reports.messages().size());
        } else {
            EXPECT_EQ(6, read.after) << c.size;  // a negative size counts as variable: nothing to skip
        }
    }
}

TEST_F(SafeBinaryReadTest, RawBlockCountLargerThanTheObjectReadsNothing) {
    TypeTree tree = BlockTree();
    dynamic_array<uint8_t> bytes = TypeTreeWriter().SetCount("m_Data", 0).Set("after", 1).Write(tree);
    const int32_t huge = 1 << 30;
    // The block is the first field, so its count lies at offset 0.
    std::memcpy(bytes.data(), &huge, 4);
    ReportRecorder reports;
    Block read;
    ReadTolerantly(read, tree, bytes);
    // The class resizes its vector to whatever count it is given, so the count has to be refused
    // before it gets there; otherwise 1 << 30 would allocate a gigabyte for an object of eight
    // bytes.
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_EQ(1u, reports.messages().size());
}

}  // namespace

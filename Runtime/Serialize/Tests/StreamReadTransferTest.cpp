/*
 * Checks how the native stream reader turns bytes into values, including padding, strings,
 * references, typeless data and counts that cannot fit. One test sends a record with many field
 * kinds through writer and reader and compares the result; others spell out the bytes, so that a
 * mistake shared by both sides still shows. Tests that depend on the position drive the cached
 * reader by hand: InitRead first, then SetPosition, the transfer and End. The literal bytes expect
 * a little-endian host.
 */
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every kind of field the transfers know, in one record.
struct EveryKind {
    bool flag = false;
    int number = 0;
    std::string text;
    std::vector<Vector3f> points;
    std::vector<std::string> names;
    std::map<std::string, int> table;
    std::set<int> keys;
    std::list<uint16_t> shorts;
    PPtr<Object> reference;
    double precise = 0.0;
    int64_t wide = 0;
    ColorRGBAByte packed;
    ColorRGBAFloat color;
    Quaternionf rotation;
    Vector2f size;
    Vector4f plane;
    Rectf rect;
    AABB bounds;
    Matrix4x4f matrix;
    Gradient gradient;
    dynamic_array<uint8_t> blob;
    std::vector<uint8_t> pixels;

    static const char* GetTypeString() { return "EveryKind"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(flag, "flag");
        // A bool is one byte, so without this number would start at offset 1 instead of 4.
        transfer.Align();
        transfer.Transfer(number, "number");
        transfer.Transfer(text, "text");
        transfer.Transfer(points, "points");
        transfer.Transfer(names, "names");
        transfer.Transfer(table, "table");
        transfer.Transfer(keys, "keys");
        transfer.Transfer(shorts, "shorts");
        // An odd number of 16-bit values would end two bytes off a four-byte boundary; this puts
        // the reference back on one.
        transfer.Align();
        transfer.Transfer(reference, "reference");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(wide, "wide");
        transfer.Transfer(packed, "packed");
        transfer.Transfer(color, "color");
        transfer.Transfer(rotation, "rotation");
        transfer.Transfer(size, "size");
        transfer.Transfer(plane, "plane");
        transfer.Transfer(rect, "rect");
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(matrix, "matrix");
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(blob, "blob");
        // One variable serves both directions: writing stores the size from it, reading overwrites
        // it with the stored count.
        unsigned count = static_cast<unsigned>(pixels.size());
        transfer.TransferTypeless(&count, "pixels");
        // Has to sit between the count and the data, so that the vector has room before the bytes
        // arrive. Writing leaves the vector alone.
        if (transfer.IsReading()) pixels.resize(count);
        // An empty vector goes in as null with count 0, which moves nothing. When count is above
        // zero the vector has been sized to it, so the pointer is valid.
        transfer.TransferTypelessData(count, pixels.empty() ? nullptr : pixels.data());
    }
};

// A value equal to the default of a fresh EveryKind would let a skipped field pass ExpectEqual
// unnoticed, so a new field needs a telling value here.
EveryKind Filled() {
    EveryKind value;
    value.flag = true;
    value.number = -123456;
    value.text = "hello";
    value.points = {Vector3f(1, 2, 3), Vector3f(-4, 5.5f, 6)};
    // The empty name in the middle stores a length and no characters, so "three" comes out right
    // only if reading resumes at the proper place.
    value.names = {"a", "", "three"};
    value.table = {{"one", 1}, {"two", 2}};
    value.keys = {5, 7};
    value.shorts = {1, 65535};
    value.reference = PPtr<Object>(42);
    // 0.1 would change if it were narrowed to float on the way, while an unchanged double still
    // compares exactly equal.
    value.precise = 0.1;
    // The low 32 bits of this value are all zero, so a transfer that kept only half of it would
    // read 0. The shift needs the 64-bit operand, as an int cannot be shifted by 40.
    value.wide = -(int64_t(1) << 40);
    value.packed = ColorRGBAByte(1, 2, 3, 4);
    value.color = ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1.0f);
    value.rotation = Quaternionf(0.1f, 0.2f, 0.3f, 0.9f);
    value.size = Vector2f(3, 4);
    value.plane = Vector4f(5, 6, 7, 8);
    value.rect = Rectf(1, 2, 30, 40);
    value.bounds = AABB(Vector3f(1, 1, 1), Vector3f(2, 3, 4));
    value.matrix.SetIdentity();
    // Sets the matrix apart from a plain identity; ExpectEqual looks at this element alone.
    value.matrix.Get(0, 3) = 7.0f;
    value.gradient.SetConstantColor(ColorRGBAByte(9, 8, 7, 6));
    value.blob.push_back(200);
    value.blob.push_back(0);
    value.blob.push_back(17);
    value.pixels = {1, 2, 3, 4, 5, 6};
    return value;
}

void ExpectEqual(const EveryKind& expected, const EveryKind& actual) {
    EXPECT_EQ(expected.flag, actual.flag);
    EXPECT_EQ(expected.number, actual.number);
    EXPECT_EQ(expected.text, actual.text);
    // Leaves this function on a mismatch, before the loop could index past the shorter vector. The
    // calling test carries on.
    ASSERT_EQ(expected.points.size(), actual.points.size());
    for (size_t i = 0; i < expected.points.size(); ++i) EXPECT_TRUE(expected.points[i] == actual.points[i]);
    EXPECT_EQ(expected.names, actual.names);
    EXPECT_EQ(expected.table, actual.table);
    EXPECT_EQ(expected.keys, actual.keys);
    EXPECT_EQ(expected.shorts, actual.shorts);
    EXPECT_EQ(expected.reference.GetInstanceID(), actual.reference.GetInstanceID());
    EXPECT_EQ(expected.precise, actual.precise);
    EXPECT_EQ(expected.wide, actual.wide);
    EXPECT_TRUE(expected.packed == actual.packed);
    EXPECT_TRUE(expected.color == actual.color);
    // From here several compound fields are compared through a single component. For rotation,
    // size and plane it is the last one, which would be off if the components before it took the
    // wrong number of bytes.
    EXPECT_EQ(expected.rotation.w, actual.rotation.w);
    EXPECT_EQ(expected.size.y, actual.size.y);
    EXPECT_EQ(expected.plane.w, actual.plane.w);
    EXPECT_EQ(expected.rect.width, actual.rect.width);
    EXPECT_TRUE(expected.bounds.GetExtent() == actual.bounds.GetExtent());
    EXPECT_EQ(expected.matrix.Get(0, 3), actual.matrix.Get(0, 3));
    EXPECT_TRUE(expected.gradient.GetKey(0) == actual.gradient.GetKey(0));
    EXPECT_EQ(expected.gradient.GetNumColorKeys(), actual.gradient.GetNumColorKeys());
    EXPECT_EQ(ToVector(expected.blob), ToVector(actual.blob));
    EXPECT_EQ(expected.pixels, actual.pixels);
}

struct BoolThenInt {
    bool flag = true;
    // Four different bytes, stored as 4, 3, 2, 1, so both the position and the order of the int
    // can be seen in the output.
    int number = 0x01020304;
    // Steers Transfer and is not itself stored.
    bool align = false;
    static const char* GetTypeString() { return "BoolThenInt"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(flag, "flag");
        if (align) transfer.Align();
        transfer.Transfer(number, "number");
    }
};

}  // namespace

TEST(StreamReadTransferTest, EveryKindRoundTripsAndConsumesExactlyTheBytesWritten) {
    EveryKind written = Filled();
    dynamic_array<uint8_t> bytes = WriteToBytes(written);
    // The record ends in typeless data, which is padded, so the total is a multiple of four.
    EXPECT_EQ(0u, bytes.size() % 4);
    EveryKind read;
    // The end position equals the size only if reader and writer agree on each length and each
    // padding.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(read, bytes));
    ExpectEqual(written, read);
}

// Unaligned, the int follows the bool at offset 1 and the total is 5 bytes. Aligned, three zero
// bytes push it to offset 4 and the total is 8.
TEST(StreamReadTransferTest, AlignDecidesWhereTheIntAfterABoolLies) {
    BoolThenInt packed;
    EXPECT_EQ(Bytes({1, 4, 3, 2, 1}).size(), WriteToBytes(packed).size());
    EXPECT_EQ(ToVector(Bytes({1, 4, 3, 2, 1})), ToVector(WriteToBytes(packed)));
    BoolThenInt aligned;
    aligned.align = true;
    EXPECT_EQ(ToVector(Bytes({1, 0, 0, 0, 4, 3, 2, 1})), ToVector(WriteToBytes(aligned)));
}

// A string is a four-byte length, its characters and padding to a multiple of four: "hello" takes
// 4 + 5 = 9, rounded up to 12, while "abcd" takes exactly 8 and the empty string just its length.
TEST(StreamReadTransferTest, StringsTakeTheirLengthTheirBytesAndPadding) {
    const struct {
        std::string text;
        size_t stored;
    } cases[] = {{"", 4}, {"hello", 12}, {"abcd", 8}};
    for (const auto& c : cases) {
        // The case is const and WriteToBytes takes a non-const reference, hence the copy.
        std::string text = c.text;
        EXPECT_EQ(c.stored, WriteToBytes(text).size()) << c.text;
    }
}

// Padding counts from the start of the stream, not of the string. The length ends at 17 and the
// characters at 22, which rounds up to 24; counted from the string's own start, the end would be
// 13 + 12 = 25.
TEST(StreamReadTransferTest, StringAtPositionThirteenEndsAlignedAtTwentyFour) {
    std::vector<uint8_t> stored(13, 0);
    const uint8_t tail[] = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0};
    stored.insert(stored.end(), tail, tail + sizeof(tail));
    dynamic_array<uint8_t> bytes = Bytes(stored);
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.GetCachedReader().SetPosition(13);
    std::string text;
    reader.Transfer(text, "text");
    EXPECT_EQ("hello", text);
    EXPECT_EQ(24u, reader.GetCachedReader().End());
}

TEST(StreamReadTransferTest, TypelessDataIsSkippedWithoutADestination) {
    dynamic_array<uint8_t> bytes = Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.GetCachedReader().SetPosition(1);
    // Zero bytes leave the odd position 1 as it is, without aligning. The six bytes below end at 7
    // and are padded to 8.
    reader.TransferTypelessData(0, nullptr);
    EXPECT_EQ(1u, reader.GetCachedReader().GetPosition());
    reader.TransferTypelessData(6, nullptr);
    EXPECT_EQ(8u, reader.GetCachedReader().End());
}

TEST(StreamReadTransferTest, ReferencesWithoutFileIDsAreTheInstanceIDAndAZeroWord) {
    PPtr<Object> none;
    EXPECT_EQ(ToVector(Bytes({0, 0, 0, 0, 0, 0, 0, 0})), ToVector(WriteToBytes(none)));
    // Starts at 99 so that a reader that stored nothing would be noticed. The sevens in the second
    // word do not affect the ID but count towards the 8 bytes read.
    PPtr<Object> read(99);
    dynamic_array<uint8_t> stored = Bytes({12, 0, 0, 0, 7, 7, 7, 7});
    EXPECT_EQ(8u, ReadFromBytes<StreamReadTransfer>(read, stored));
    EXPECT_EQ(12, read.GetInstanceID());
}

// With the option set, ID 6 is stored as the words 1 and 3 and mapped back to 6 on reading. Both
// sides need the same option, since without it the first word is taken as the instance ID itself.
TEST(StreamReadTransferTest, ReferencesWithFileIDsGoThroughThePersistentManager) {
    FakePersistentSource files;
    PPtr<Object> reference(6);
    dynamic_array<uint8_t> bytes = WriteToBytes(reference, kTransferFileIDs);
    EXPECT_EQ(ToVector(Bytes({1, 0, 0, 0, 3, 0, 0, 0})), ToVector(bytes));
    PPtr<Object> read;
    ReadFromBytes<StreamReadTransfer>(read, bytes, kTransferFileIDs);
    EXPECT_EQ(6, read.GetInstanceID());
}

// Four bytes follow each count. As ints, the counts are -1, 0x40000000 and 2, and even two ints
// would need 8 bytes.
TEST(StreamReadTransferTest, ImpossibleCountsLeaveContainersEmptyAndReportOnce) {
    const struct {
        const char* what;
        std::vector<uint8_t> stored;
    } cases[] = {
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}},
        {"more than the bytes left", {0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4}},
        {"just too many", {2, 0, 0, 0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        dynamic_array<uint8_t> bytes = Bytes(c.stored);
        {
            ReportRecorder reports;
            // Filled beforehand, so an empty result shows that the reader cleared it. Each block
            // has its own recorder, which limits the message count to one read.
            std::vector<int> numbers(3, 1);
            ReadFromBytes<StreamReadTransfer>(numbers, bytes);
            EXPECT_TRUE(numbers.empty()) << c.what;
            EXPECT_EQ(1u, reports.messages().size()) << c.what;
        }
        {
            ReportRecorder reports;
            std::string text = "kept?";
            ReadFromBytes<StreamReadTransfer>(text, bytes);
            // A count of 2 is too many for ints but fits a string, whose elements are single
            // bytes, so that case yields the first two bytes. The number of reports therefore
            // differs by case and is not checked here.
            EXPECT_EQ(std::string(c.what) == "just too many" ? "\x01\x02" : "", text) << c.what;
        }
        {
            ReportRecorder reports;
            std::map<int, int> table = {{1, 1}};
            // Swapped, the second and third counts become 64 and 0x02000000 pairs, still far more
            // than four bytes can hold.
            ReadFromBytes<StreamReadSwapTransfer>(table, bytes);
            EXPECT_TRUE(table.empty()) << c.what;
            EXPECT_EQ(1u, reports.messages().size()) << c.what;
        }
    }
}

TEST(StreamReadTransferTest, TypelessCountPastTheEndReadsNothing) {
    dynamic_array<uint8_t> bytes = Bytes({100, 0, 0, 0, 1, 2, 3, 4});
    ReportRecorder reports;
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    // Starts at 7 to show that the impossible count of 100 is replaced by 0. A caller that sizes
    // its buffer from the count, as EveryKind does, then reads nothing.
    unsigned count = 7;
    reader.TransferTypeless(&count, "pixels");
    EXPECT_EQ(0u, count);
    EXPECT_EQ(1u, reports.messages().size());
    reader.GetCachedReader().End();
}

TEST(StreamReadTransferTest, NativeReaderTurnsLittleEndianBytesIntoOne) {
    float value = 0.0f;
    ReadFromBytes<StreamReadTransfer>(value, Bytes({0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(1.0f, value);
}

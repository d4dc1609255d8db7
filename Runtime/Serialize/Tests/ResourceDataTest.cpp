/*
 * Checks how resource images are loaded and how a cached reader reaches them through the active
 * image of a set. An image is either loaded whole or, when streamed, kept as a path without data.
 * The tests install the images on the reader first and then pick the active one, after which raw
 * data or streaming info can be asked for.
 */
#include "Runtime/Serialize/ResourceData.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <TestSupport/TempDir.h>
#include <gtest/gtest.h>

TEST(ResourceDataTest, ImagesLoadWholeOrKeepOnlyTheirPath) {
    TestSupport::TempDir folder;
    std::string path = folder.write("level.res", "0123456789");
    ResourceData image(path, false);
    ASSERT_EQ(10u, image.GetSize());
    EXPECT_EQ('7', image.GetData()[7]);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(image.GetData()) % 16);
    ResourceData streamed(path, true);
    EXPECT_EQ(nullptr, streamed.GetData());
    EXPECT_EQ(0u, streamed.GetSize());
    EXPECT_EQ(path, streamed.GetPath());
    ResourceDataSet none;
    for (ResourceData* entry : none.images) EXPECT_EQ(nullptr, entry);
}

TEST(ResourceDataTest, ActiveImageServesDataInsideItAndRefusesDataPastIt) {
    TestSupport::TempDir folder;
    ResourceData image(folder.write("level.res", "0123456789"), false);
    ResourceDataSet images;
    images.images[ResourceDataSet::kImage] = &image;
    dynamic_array<uint8_t> bytes(4, 0);
    MemoryCacheReader source(bytes);
    BufferedCacheReader reader;
    reader.InitRead(source, 0, bytes.size());
    reader.SetResourceImages(images);
    reader.SetActiveResourceImage(ResourceDataSet::kImage);
    const uint8_t* inside = reader.FetchResourceData(8, 2);
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ('8', inside[0]);
    ReportRecorder reports;
    // The image has 10 bytes: 8 + 3 ends at 11 and is refused, and offset 11 is refused even for
    // zero bytes. Both refusals are reported, hence two messages.
    EXPECT_EQ(nullptr, reader.FetchResourceData(8, 3));
    EXPECT_EQ(nullptr, reader.FetchResourceData(11, 0));
    EXPECT_EQ(2u, reports.messages().size());
    reader.End();
}

TEST(ResourceDataTest, StreamingInfoNamesTheActiveStreamedImage) {
    ResourceData streamed("/data/level.resS", true);
    ResourceDataSet images;
    images.images[ResourceDataSet::kStreamedImage] = &streamed;
    dynamic_array<uint8_t> bytes = Bytes({0, 0, 1, 0, 0x10, 0, 0, 0});  // size, then offset, big-endian
    MemoryCacheReader source(bytes);
    StreamReadSwapTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    StreamingInfo info;
    // Without an active image the call must fail before it consumes bytes. The position stays 0,
    // so the second call can still read size 0x100 and offset 0x10000000 from the same eight
    // bytes.
    EXPECT_FALSE(reader.GetStreamingInfo(info));
    EXPECT_EQ(0u, reader.GetCachedReader().GetPosition());
    reader.GetCachedReader().SetResourceImages(images);
    reader.GetCachedReader().SetActiveResourceImage(ResourceDataSet::kStreamedImage);
    ASSERT_TRUE(reader.GetStreamingInfo(info));
    EXPECT_EQ(0x100u, info.size);
    EXPECT_EQ(0x10000000u, info.offset);
    EXPECT_EQ("/data/level.resS", info.path);
    reader.GetCachedReader().End();
}

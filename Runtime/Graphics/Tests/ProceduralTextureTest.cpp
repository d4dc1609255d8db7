/*
 * Follows a procedural texture's baked pixels from stored bytes to the graphics device. LoadBaked
 * writes a texture, reads it into a second one and wakes that, which is the point where the upload
 * takes place. A recording device logs calls as text, so tests can compare the exact uploads and
 * deletions and their order. Other tests cover the stored format number and the byte order of the
 * texture identifier.
 */
#include "Runtime/Graphics/ProceduralTexture.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Utilities/StringUtility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ProceduralTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&recorder);
    }
    // Objects go first, while the recorder is still the current device, because destroying an
    // uploaded texture calls the device to delete it.
    void TearDown() override {
        for (Object* object : made) {
            DeleteObjectNow(object);
        }
        SetGfxDevice(nullptr);
    }
    ProceduralTexture* Make() {
        ProceduralTexture* texture = CreateObjectAtRuntime<ProceduralTexture>();
        made.push_back(texture);
        return texture;
    }
    // A texture with baked RGBA 32 bit pixels of the given size and levels, written and read back.
    ProceduralTexture* LoadBaked(int width, int height, int levels, int bakedBytes) {
        ProceduralTexture* stored = Make();
        // The two parameter sets differ in format on purpose: after loading, the texture must
        // report the RGBA32 of its baked pixels instead of DXT5.
        stored->GetTextureParameters() = TextureParameters{width, height, levels, kTexFormatDXT5};
        stored->GetBakedParameters() = TextureParameters{width, height, levels, kTexFormatRGBA32};
        // The byte count is passed in separately from the size, which lets a test supply data that
        // is too short.
        stored->GetBakedData().assign(static_cast<size_t>(bakedBytes), 0x7F);
        dynamic_array<uint8_t> bytes = WriteToBytes(*stored);
        ProceduralTexture* read = Make();
        EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
        read->WakeAfterLoad(0);
        return read;
    }

    RecordingGfxDevice recorder;
    std::vector<Object*> made;
};

}  // namespace

TEST_F(ProceduralTextureTest, FormatOutsideZeroAndOneIsStoredAndWrittenAsZero) {
    ProceduralTexture* stored = Make();
    stored->SetFormat(5);
    dynamic_array<uint8_t> bytes = WriteToBytes(*stored);
    ProceduralTexture* read = Make();
    // Starts from 1 so that a result of 0 must come from the bytes read.
    read->SetFormat(1);
    ReadFromBytes<StreamReadTransfer>(*read, bytes);
    EXPECT_EQ(0, read->GetFormat());
    read->SetFormat(7);
    dynamic_array<uint8_t> again = WriteToBytes(*read);
    EXPECT_EQ(0, read->GetFormat());
    ProceduralTexture* reread = Make();
    reread->SetFormat(1);
    read->SetFormat(1);
    ReadFromBytes<StreamReadTransfer>(*reread, WriteToBytes(*read));
    EXPECT_EQ(1, reread->GetFormat());
}

TEST_F(ProceduralTextureTest, LoadedTextureUploadsItsBakedPixelsOnce) {
    // Seven levels lead from 64 by 32 down to 1 by 1: 2048 + 512 + 128 + 32 + 8 + 2 + 1 = 2731
    // pixels of 4 bytes, or 10924 bytes.
    int bakedBytes = CalculateImageMipMapSize(64, 32, kTexFormatRGBA32, 7);
    ProceduralTexture* texture = LoadBaked(64, 32, 7, bakedBytes);
    EXPECT_EQ(0, texture->GetDataWidth());
    EXPECT_EQ(32, texture->GetDataHeight());
    EXPECT_TRUE(texture->HasMipMap());
    EXPECT_EQ(kTexFormatRGBA32, texture->GetTextureParameters().textureFormat);
    EXPECT_TRUE(texture->IsUploaded());
    // The pixels are dropped once uploaded, which is why the re-upload further down has to fill
    // them in again first.
    EXPECT_TRUE(texture->GetBakedData().empty());
    std::vector<std::string> uploads = recorder.CallsOf("UploadTexture2D");
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ(FormatString("UploadTexture2D %u 2 %d 64 32 4 7 1 0 0 0", texture->GetTextureID(), bakedBytes),
              uploads[0]);
    EXPECT_FALSE(texture->SkipsReferenceScan());
    EXPECT_FALSE(texture->ExtractImage(nullptr, 0));

    // A direct re-upload deletes the old device texture first; the destructor deletes the last.
    texture->GetBakedData().assign(static_cast<size_t>(bakedBytes), 1);
    recorder.calls.clear();
    texture->UnloadFromGfxDevice(false);
    // Read before the deletion, after which the pointer may no longer be used.
    TextureID id = texture->GetTextureID();
    // Taken off the list because the test deletes the texture itself; otherwise TearDown would
    // delete it a second time.
    made.erase(std::find(made.begin(), made.end(), texture));
    DeleteObjectNow(texture);
    EXPECT_EQ((std::vector<std::string>{FormatString("DeleteTexture %u", id),
                                        FormatString("UploadTexture2D %u 2 %d 64 32 4 7 1 0 0 0", id, bakedBytes),
                                        FormatString("SetTextureParams %u 2 1 0 1 1 0", id),
                                        FormatString("DeleteTexture %u", id)}),
              std::vector<std::string>(recorder.calls.begin(), recorder.calls.end()));
}

TEST_F(ProceduralTextureTest, BakedDataShorterThanItsSizeIsNotUploaded) {
    ReportLog log;
    int bakedBytes = CalculateImageMipMapSize(64, 32, kTexFormatRGBA32, 7);
    // One byte short of the full mip chain is enough to refuse the upload.
    ProceduralTexture* texture = LoadBaked(64, 32, 7, bakedBytes - 1);
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_TRUE(recorder.CallsOf("UploadTexture2D").empty());
    ASSERT_EQ(1u, ReportLog::Messages().size());
    EXPECT_EQ("Procedural texture '' has baked data that does not fill its size", ReportLog::Messages()[0]);
}

TEST_F(ProceduralTextureTest, TextureWithoutBakedPixelsIsNeverUploaded) {
    ProceduralTexture* texture = LoadBaked(0, 16, 1, 0);
    texture->UnloadFromGfxDevice(true);
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_FALSE(texture->HasMipMap());
    // An empty log rules out deletions and parameter calls as well as uploads.
    EXPECT_TRUE(recorder.calls.empty());
}

// The identifier is swapped as one 8-byte unit. Swapping its two 4-byte halves separately would
// give 0x0403020108070605 instead.
TEST_F(ProceduralTextureTest, ByteSwappedReadReversesTheWholeIdentifier) {
    ProceduralTexture* stored = Make();
    stored->SetSubstanceTextureUID(0x0102030405060708ull);
    dynamic_array<uint8_t> bytes = WriteToBytes(*stored);
    ProceduralTexture* read = Make();
    ReadFromBytes<StreamReadSwapTransfer>(*read, bytes, kSwapEndianness);
    EXPECT_EQ(0x0807060504030201ull, read->GetSubstanceTextureUID());
}

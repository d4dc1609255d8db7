/*
 * Turns each batch call into one text line, so a test can compare the order and the arguments of
 * batched draws with plain strings. A line holds the call's name and then selected numbers;
 * matrices, vertex data and pointers are left out.
 */
#pragma once

#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <string>

// The recording device with the batch calls in its list, for the batched draws' tests.
class BatchRecordingDevice : public RecordingGfxDevice {
public:
    void StartStaticBatch(const VertexChannelBinding&, bool strips) override {
        RecordLine(std::string("StartStaticBatch ") + (strips ? "strips" : "lists"));
    }
    // For first vertex 4, first index byte 12 and 6 indices the line reads "AddToStaticBatch 4 12
    // 6". Returning true tells the caller that the geometry was accepted, so these tests never see
    // a refused addition.
    bool AddToStaticBatch(unsigned firstVertex, int, int firstIndexByte, const void*, int indexCount) override {
        RecordLine("AddToStaticBatch " + std::to_string(firstVertex) + " " + std::to_string(firstIndexByte) + " " +
                   std::to_string(indexCount));
        return true;
    }
    void DrawStaticBatch(VBO*, const Matrix4x4f&, int transformType, int triangleCount, uint32_t) override {
        RecordLine("DrawStaticBatch " + std::to_string(transformType) + " " + std::to_string(triangleCount));
    }
    void StartDynamicBatch(const VertexChannelBinding&, uint32_t channelMask, int maxVertices, int maxIndices,
                           bool) override {
        RecordLine("StartDynamicBatch " + std::to_string(channelMask) + " " + std::to_string(maxVertices) + " " +
                   std::to_string(maxIndices));
    }
    bool AddToDynamicBatch(const Matrix4x4f&, const VertexStreamBuffer&, int, int vertexCount, const uint16_t*,
                           int indexCount) override {
        RecordLine("AddToDynamicBatch " + std::to_string(vertexCount) + " " + std::to_string(indexCount));
        // Accepted here as well, whatever limits StartDynamicBatch was given.
        return true;
    }
    void DrawDynamicBatch(int transformType, int triangleCount) override {
        RecordLine("DrawDynamicBatch " + std::to_string(transformType) + " " + std::to_string(triangleCount));
    }
};

#pragma once

#include <atomic>

// The progress of a threaded load: each object read counts one item, and the target
// receives processed x maximum / total (1 when there is nothing to count).
struct ThreadedLoadProgress {
    std::atomic<float>* target = nullptr;
    float maximum = 1.0f;
    float totalItems = 0.0f;
    float processedItems = 0.0f;

    ThreadedLoadProgress() {}
    ThreadedLoadProgress(std::atomic<float>* progress, float maximumProgress, float total)
        : target(progress), maximum(maximumProgress), totalItems(total) {}

    void AddItems(float count) { totalItems += count; }
    void ItemProcessed() {
        processedItems = processedItems + 1.0f < totalItems ? processedItems + 1.0f : totalItems;
        if (target != nullptr) {
            target->store(totalItems > 0.0f ? processedItems * maximum / totalItems : 1.0f);
        }
    }
};

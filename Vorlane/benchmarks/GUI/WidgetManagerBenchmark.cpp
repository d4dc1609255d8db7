// One frame of a screen's widget manager: W canvases in a grid, F fingers held and moving
// over them, then drawing every layer. Reports the cost per frame and the heap allocations
// of a frame after warm-up.

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/SpriteBatch.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

const Vorlane::Vector2 kScreen(1280.0f, 720.0f);

// Counts reports so that the frame's work cannot be left out.
class CountingHandler : public Vorlane::WidgetManagerEventHandler {
public:
    void handleEvent(int, const Vorlane::Widget::WidgetActionRet&, Vorlane::Widget*) override { ++events; }
    void handleFocus(Vorlane::Widget*, Vorlane::FocusEvent) override { ++focusChanges; }

    size_t events = 0;
    size_t focusChanges = 0;
};

void runFrame(Vorlane::WidgetManager& manager, Vorlane::SpriteBatch& batch, int fingers, int frame) {
    for (int finger = 0; finger < fingers; ++finger) {
        const float x = static_cast<float>((finger * 97 + frame * 7) % 1280);
        const float y = static_cast<float>((finger * 53 + frame * 3) % 720);
        manager.touchMoved(finger, Vorlane::Vector2(x, y), Vorlane::Vector2());
    }
    manager.update(1.0f / 30.0f);
    batch.start(Vorlane::SpriteBatch::OptimalLayered);
    manager.drawAll(batch);
    batch.flush();
}

void BM_WidgetManagerFrame(benchmark::State& state) {
    const int widgets = static_cast<int>(state.range(0));
    const int fingers = static_cast<int>(state.range(1));
    CountingHandler handler;
    Vorlane::WidgetManager manager(&handler, kScreen);
    manager.setMultiTouchEnabled(true);
    for (int i = 0; i < widgets; ++i) {
        const Vorlane::Vector2 position(static_cast<float>(40 + (i % 16) * 80), static_cast<float>(40 + (i / 16) * 80));
        manager.addWidget(new Vorlane::Widget_Canvas(i, position, Vorlane::Vector2(80, 80)), i % 4);
    }
    for (int finger = 0; finger < fingers; ++finger) {
        manager.touchDown(finger, Vorlane::Vector2(static_cast<float>(finger * 40), 100.0f));
    }
    Vorlane::SpriteBatch batch;
    int frame = 0;
    // Warm-up frames size the manager's reused lists.
    for (; frame < 3; ++frame) {
        runFrame(manager, batch, fingers, frame);
    }
    size_t allocations = 0;
    size_t frames = 0;
    for (auto _ : state) {
        const size_t before = heapAllocations();
        runFrame(manager, batch, fingers, frame++);
        allocations += heapAllocations() - before;
        ++frames;
    }
    benchmark::DoNotOptimize(handler.events);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["events/frame"] = static_cast<double>(handler.events) / static_cast<double>(frames + 3);
}

BENCHMARK(BM_WidgetManagerFrame)->ArgsProduct({{16, 128}, {1, 4}})->ArgNames({"widgets", "fingers"});

}  // namespace

#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshGenerator2.h"

#include <string>
#include <vector>

// A GUI redraws the same labels every frame: a request that finds its generator among 200
// cached texts, against laying out one 24-character label anew (generation, its mesh and
// the generator's deletion).
namespace {

struct Labels {
    Font* font = nullptr;
    std::vector<UTF16String> texts;

    Labels() {
        static bool started = false;
        if (!started) {
            started = true;
            StartObjectModel();
            Object::InitializeAllClasses();
        }
        font = CreateObjectAtRuntime<Font>();
        font->SetGridFont(false);
        font->SetLineSpacingField(12.0f);
        for (int code = ' '; code <= '~'; ++code) {
            CharacterInfo info;
            info.index = code;
            info.vert = Rectf(0, 0, 8, -10);
            info.uv = Rectf(0, 0, 0.0625f, 0.0625f);
            info.width = 8;
            font->GetCharacterRects().push_back(info);
        }
        font->WakeAfterLoad(1);
        for (int i = 0; i < 200; ++i) {
            // Texts of one length that differ only at the end: every comparison reads them whole.
            const std::string text = "Inventory slot label " + std::to_string(1000 + i);
            texts.push_back(UTF16String::FromLatin1(text.c_str()));
        }
    }
    ~Labels() {
        TextMeshGenerator2::Flush();
        DestroyObjectFromInstanceID(font->GetInstanceID());
    }
};

void BM_GeneratorHitAmong200Cached(benchmark::State& state) {
    Labels labels;
    for (const UTF16String& text : labels.texts) TextMeshGenerator2::Get(text, labels.font, 0, 0.0f, 16.0f, 0, 0);
    size_t next = 0;
    for (auto _ : state) {
        TextMeshGenerator2& generator =
            TextMeshGenerator2::Get(labels.texts[next], labels.font, 0, 0.0f, 16.0f, 0, 0);
        benchmark::DoNotOptimize(generator.GetBounds());
        next = (next + 1) % labels.texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeneratorHitAmong200Cached)->Unit(benchmark::kMicrosecond);

void BM_GeneratorLayoutAnew(benchmark::State& state) {
    Labels labels;
    for (auto _ : state) {
        TextMeshGenerator2& generator = TextMeshGenerator2::Get(labels.texts[0], labels.font, 0, 0.0f, 16.0f, 0, 0);
        benchmark::DoNotOptimize(generator.GetBounds());
        TextMeshGenerator2::Flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeneratorLayoutAnew)->Unit(benchmark::kMicrosecond);

}  // namespace

// Runs a fuzz target's entry over files and folders of inputs, without libFuzzer, so that
// the ordinary sanitizer build replays the seeds and the kept findings. A fault aborts the
// run through the sanitizers, an input that takes over 10 s ends it by the alarm, as the
// fuzzer counts a hang; a missing folder is skipped (a target may have no findings). The
// input that took the most processor time is named at the end, so that a reader whose work
// outgrows what its inputs justify shows in the test log before it reaches the alarm.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void collect(const std::filesystem::path& path, std::vector<std::filesystem::path>& inputs) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
                inputs.push_back(entry.path());
            }
        }
    } else if (std::filesystem::is_regular_file(path, error)) {
        inputs.push_back(path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        collect(argv[i], inputs);
    }
    std::sort(inputs.begin(), inputs.end());
    double slowestSeconds = 0.0;
    std::string slowest;
    for (const std::filesystem::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        // Exactly the input's size, so that a read past its end is caught.
        const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.c_str(), data.size());
        alarm(10);
        const std::clock_t start = std::clock();
        LLVMFuzzerTestOneInput(data.data(), data.size());
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        alarm(0);
        if (seconds >= slowestSeconds) {
            slowestSeconds = seconds;
            slowest = input.string();
        }
    }
    std::printf("replayed %zu inputs; the slowest, %s, took %.3f s of processor time\n", inputs.size(),
                slowest.c_str(), slowestSeconds);
    return inputs.empty() ? 1 : 0;
}

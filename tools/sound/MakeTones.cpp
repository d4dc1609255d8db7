// Writes the game's generated sounds from a text list of tones, with libsndfile: WAV for
// names ending in .wav, Ogg Vorbis for .ogg.
// Usage: make_tones <tone list> <output folder>
//
// One sound a line: its path below the output folder, the sample rate, the volume (0 to 1),
// then one or more segments played one after the other, each shape:seconds:hertz or
// shape:seconds:from-to (a glide). Shapes: sine, square, saw, noise. '#' starts a comment.
// The wave keeps its phase from segment to segment; the sound fades in and out over 5 ms.

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;
const double kFadeSeconds = 0.005;

struct Segment {
    std::string shape;
    double seconds = 0.0;
    double fromHertz = 0.0;
    double toHertz = 0.0;
};

struct Tone {
    std::string path;
    int rate = 0;
    double volume = 0.0;
    std::vector<Segment> segments;
};

bool parseSegment(const std::string& text, Segment& segment) {
    size_t first = text.find(':');
    size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    segment.shape = text.substr(0, first);
    std::string hertz = text.substr(second + 1);
    char* end = nullptr;
    segment.seconds = std::strtod(text.c_str() + first + 1, &end);
    size_t dash = hertz.find('-', 1);
    segment.fromHertz = std::strtod(hertz.c_str(), nullptr);
    segment.toHertz = dash == std::string::npos ? segment.fromHertz : std::strtod(hertz.c_str() + dash + 1, nullptr);
    bool knownShape = segment.shape == "sine" || segment.shape == "square" || segment.shape == "saw" ||
                      segment.shape == "noise";
    return knownShape && segment.seconds > 0.0 && segment.seconds <= 600.0 && segment.fromHertz >= 0.0 &&
           segment.toHertz >= 0.0;
}

bool parseTone(const std::string& line, Tone& tone, std::string& error) {
    std::istringstream words(line);
    if (!(words >> tone.path >> tone.rate >> tone.volume)) {
        error = "expected a path, a sample rate and a volume";
        return false;
    }
    if (tone.rate < 8000 || tone.rate > 96000 || tone.volume <= 0.0 || tone.volume > 1.0) {
        error = "the sample rate must be 8000 to 96000 and the volume above 0 and at most 1";
        return false;
    }
    std::string text;
    while (words >> text) {
        Segment segment;
        if (!parseSegment(text, segment)) {
            error = "'" + text + "' is no shape:seconds:hertz segment";
            return false;
        }
        tone.segments.push_back(segment);
    }
    if (tone.segments.empty()) {
        error = "a sound needs at least one segment";
        return false;
    }
    return true;
}

double wave(const std::string& shape, double phase, unsigned int& noise) {
    if (shape == "square") {
        return std::sin(phase) >= 0.0 ? 0.6 : -0.6;
    }
    if (shape == "saw") {
        return 0.7 * (std::fmod(phase / (2.0 * kPi), 1.0) * 2.0 - 1.0);
    }
    if (shape == "noise") {
        noise = noise * 1103515245u + 12345u;
        return static_cast<double>(noise >> 16 & 0x7FFF) / 16384.0 - 1.0;
    }
    return std::sin(phase);
}

std::vector<float> render(const Tone& tone) {
    std::vector<float> samples;
    double phase = 0.0;
    unsigned int noise = 1;
    for (const Segment& segment : tone.segments) {
        size_t frames = static_cast<size_t>(segment.seconds * tone.rate);
        for (size_t frame = 0; frame < frames; ++frame) {
            double along = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
            double hertz = segment.fromHertz + (segment.toHertz - segment.fromHertz) * along;
            samples.push_back(static_cast<float>(tone.volume * wave(segment.shape, phase, noise)));
            phase = std::fmod(phase + 2.0 * kPi * hertz / tone.rate, 2.0 * kPi);
        }
    }
    size_t fade = std::min(samples.size() / 2, static_cast<size_t>(kFadeSeconds * tone.rate));
    for (size_t frame = 0; frame < fade; ++frame) {
        float gain = static_cast<float>(frame) / static_cast<float>(fade);
        samples[frame] *= gain;
        samples[samples.size() - 1 - frame] *= gain;
    }
    return samples;
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool write(const Tone& tone, const std::string& path) {
    bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    SF_INFO info = {};
    info.samplerate = tone.rate;
    info.channels = 1;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    if (!makeFolders(path)) {
        std::fprintf(stderr, "make_tones: cannot make the folders of %s\n", path.c_str());
        return false;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "make_tones: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<float> samples = render(tone);
    sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    if (written != static_cast<sf_count_t>(samples.size())) {
        std::fprintf(stderr, "make_tones: %s was written short\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_tones <tone list> <output folder>\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "make_tones: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string line;
    int number = 0;
    bool failed = false;
    while (std::getline(list, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Tone tone;
        std::string error;
        if (!parseTone(line, tone, error)) {
            std::fprintf(stderr, "make_tones: %s, line %d: %s\n", argv[1], number, error.c_str());
            failed = true;
            continue;
        }
        failed = !write(tone, std::string(argv[2]) + "/" + tone.path) || failed;
    }
    return failed ? 1 : 0;
}

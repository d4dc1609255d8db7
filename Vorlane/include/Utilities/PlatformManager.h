#pragma once

#include <set>
#include <string>
#include <vector>

namespace Vorlane {

// Facts about the platform the game runs on. Display type, form factor and the two
// qualities are bit flags that combine into one mask; the mask chooses the file-name
// tags ("-HD", "-Tab", "-TabHD") under which platform-specific data files are looked up.
class PlatformManager {
public:
    enum PlatformType : int { PLATFORM_TV = 0 };
    enum PlatformDisplayType : int { DISPLAY_STANDARD = 2048, DISPLAY_HD = 4096 };
    enum PlatformFormFactor : int { FORM_FACTOR_HANDSET = 8192, FORM_FACTOR_TABLET = 16384 };
    enum PlatformCPUQuality : int { CPU_QUALITY_LOW = 1, CPU_QUALITY_HIGH = 4 };
    enum PlatformGPUQuality : int {
        GPU_QUALITY_LOW = 64,
        GPU_QUALITY_MEDIUM = 128,
        GPU_QUALITY_HIGH = 256,
        GPU_QUALITY_HIGHEST = 512
    };

    static const char* const PlatformStrings[4];

    static PlatformManager* getInstancePtr();

    PlatformManager();
    // Only tests and an orderly shutdown destroy it; the next getInstancePtr() makes a new one.
    ~PlatformManager();
    PlatformManager(const PlatformManager&) = delete;
    PlatformManager& operator=(const PlatformManager&) = delete;

    void setPlatform(PlatformType type, PlatformDisplayType displayType, PlatformFormFactor formFactor,
                     PlatformCPUQuality cpuQuality, PlatformGPUQuality gpuQuality);

    PlatformType getPlatformType() const { return mPlatformType; }
    PlatformDisplayType getDisplayType() const { return mDisplayType; }
    PlatformFormFactor getFormFactor() const { return mFormFactor; }
    PlatformCPUQuality getCPUQuality() const { return mCPUQuality; }
    PlatformGPUQuality getGPUQuality() const { return mGPUQuality; }
    float getDisplayScale() const { return mDisplayScale; }

    // Most specific first; the last entry is always the empty tag (the plain name).
    std::vector<std::string> getPrioritizedPlatformTags() const;
    std::string getPlatformSpecificFilename(const std::string& name) const;
    std::string stripPlatformSpecificFilename(const std::string& name) const;

    bool extensionShouldBeIgnored(const std::string& name) const;
    void addIgnoreExtension(const std::string& name);

private:
    static PlatformManager* sInstance;

    std::set<std::string> mIgnoredExtensions;
    PlatformType mPlatformType;
    PlatformDisplayType mDisplayType;
    PlatformFormFactor mFormFactor;
    PlatformCPUQuality mCPUQuality;
    PlatformGPUQuality mGPUQuality;
    float mDisplayScale;
    int mFlags;
    int mLongestTagLength;
};

}  // namespace Vorlane

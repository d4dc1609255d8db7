/*
 * Keeps the current device's traits and maps them to file name tags, so that assets can have
 * variants per device. setPlatform combines the traits into mFlags, from which the tag methods
 * choose entries of PlatformStrings; stripping goes the other way and recovers the untagged name.
 */
#include "Utilities/PlatformManager.h"

#include "Text/StringHelper.h"

#include <cstring>

namespace Vorlane {

// The position carries meaning: 1 is HD, 2 is tablet, 3 is both, and 0 is the untagged name. The
// methods below use these indexes directly.
const char* const PlatformManager::PlatformStrings[4] = {"", "-HD", "-Tab", "-TabHD"};

PlatformManager* PlatformManager::sInstance = nullptr;

namespace {

const int kTagCount = sizeof(PlatformManager::PlatformStrings) / sizeof(PlatformManager::PlatformStrings[0]);

}  // namespace

PlatformManager* PlatformManager::getInstancePtr() {
    if (!sInstance) {
        sInstance = new PlatformManager();
    }
    return sInstance;
}

PlatformManager::PlatformManager()
    : mPlatformType(PLATFORM_TV),
      mDisplayType(DISPLAY_STANDARD),
      mFormFactor(FORM_FACTOR_HANDSET),
      mCPUQuality(CPU_QUALITY_LOW),
      mGPUQuality(GPU_QUALITY_LOW),
      mDisplayScale(1.0f),
      mFlags(0),
      mLongestTagLength(0) {
    mIgnoredExtensions.insert(".wav");
    for (int i = 0; i < kTagCount; ++i) {
        int length = static_cast<int>(std::strlen(PlatformStrings[i]));
        // Yields 6, the length of "-TabHD", which bounds the search in
        // stripPlatformSpecificFilename.
        if (length > mLongestTagLength) {
            mLongestTagLength = length;
        }
    }
}

PlatformManager::~PlatformManager() {
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

void PlatformManager::setPlatform(PlatformType type, PlatformDisplayType displayType, PlatformFormFactor formFactor,
                                  PlatformCPUQuality cpuQuality, PlatformGPUQuality gpuQuality) {
    mPlatformType = type;
    mDisplayType = displayType;
    mFormFactor = formFactor;
    mCPUQuality = cpuQuality;
    mGPUQuality = gpuQuality;
    // Traits share one integer and are tested by bit, so the enums must not use overlapping bits.
    mFlags = displayType | formFactor | cpuQuality | gpuQuality;
}

// Runs from the closest match to the general one. An HD tablet gets "-TabHD", "-Tab", "-HD", ""; a
// plain tablet also tries "-HD"; the untagged name comes last in every case.
std::vector<std::string> PlatformManager::getPrioritizedPlatformTags() const {
    std::vector<std::string> tags;
    bool tablet = (mFlags & FORM_FACTOR_TABLET) != 0;
    bool hd = (mFlags & DISPLAY_HD) != 0;
    if (tablet) {
        if (hd) {
            tags.push_back(PlatformStrings[3]);
        }
        tags.push_back(PlatformStrings[2]);
    }
    if (hd || tablet) {
        tags.push_back(PlatformStrings[1]);
    }
    tags.push_back(PlatformStrings[0]);
    return tags;
}

std::string PlatformManager::getPlatformSpecificFilename(const std::string& name) const {
    bool tablet = (mFlags & FORM_FACTOR_TABLET) != 0;
    bool hd = (mFlags & DISPLAY_HD) != 0;
    int index = tablet ? (hd ? 3 : 2) : (hd ? 1 : 0);
    return StringHelper::removeExtension(name) + PlatformStrings[index] + StringHelper::getExtension(name);
}

std::string PlatformManager::stripPlatformSpecificFilename(const std::string& name) const {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return name;
    }
    std::string extension = name.substr(dot);
    size_t window = static_cast<size_t>(mLongestTagLength) + 1;
    // Only the last 7 characters before the dot are searched, so a tag earlier in the path is left
    // alone. In "my-HD-pack/icon.png" the dot is at 15 and the search starts at 8, past the "-HD"
    // at 2.
    size_t windowStart = dot > window ? dot - window : 0;
    for (int i = 1; i < kTagCount; ++i) {
        size_t found = name.find(PlatformStrings[i], windowStart);
        if (found != std::string::npos) {
            // Everything from the tag to the dot goes, so "a-TabHD.png" becomes "a.png" although
            // it is "-Tab" that matches.
            return name.substr(0, found) + extension;
        }
    }
    return name;
}

bool PlatformManager::extensionShouldBeIgnored(const std::string& name) const {
    return mIgnoredExtensions.count(StringHelper::getExtension(name)) != 0;
}

void PlatformManager::addIgnoreExtension(const std::string& name) {
    // Reduced by the same getExtension as in the lookup, so both sides compare in the same form.
    mIgnoredExtensions.insert(StringHelper::getExtension(name));
}

}  // namespace Vorlane

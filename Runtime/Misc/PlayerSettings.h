#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

#include <string>

// The screen aspect ratios a project supports.
struct AspectRatios {
    bool fourThree = true;
    bool fiveFour = true;
    bool sixteenTen = true;
    bool sixteenNine = true;
    bool others = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(fourThree, "4:3");
        transfer.Transfer(fiveFour, "5:4");
        transfer.Transfer(sixteenTen, "16:10");
        transfer.Transfer(sixteenNine, "16:9");
        transfer.Transfer(others, "Others");
        transfer.Align();
    }
};

// The project's player options as the editor stored them. The player acts on the names,
// the rendering path, the colour space, running in the background and the unload
// diagnostics; every other field is kept only so that the stored layout is honoured.
class PlayerSettings : public GlobalGameManager {
public:
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 129; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    // Registers the older field names with the tolerant reader.
    static void InitializeClass();

    void CheckConsistency() override;

    // The colour space asked for, when the graphics device can render in linear space.
    int GetDesiredColorSpace() const;
    int GetActiveColorSpaceSetting() const { return m_ActiveColorSpace; }
    int GetRenderingPath() const { return m_RenderingPath; }
    const std::string& GetCompanyName() const { return companyName; }
    const std::string& GetProductName() const { return productName; }
    void SetCompanyName(const std::string& name) { companyName = name; }
    void SetProductName(const std::string& name) { productName = name; }
    bool GetRunInBackground() const { return runInBackground; }
    // Answers whether the player has to leave its pause (the flag went from false to true).
    bool SetRunInBackground(bool run);
    int GetDebugUnloadMode() const { return debugUnloadMode; }
    const std::string& GetAbsoluteURL() const { return m_AbsoluteURL; }
    const std::string& GetSrcValue() const { return m_SrcValue; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Whether the graphics device renders in linear space. The player's OpenGL ES 2.0 device
    // has no sRGB targets, so without a query (the player sets none) linear is unsupported.
    static void SetLinearColorSpaceSupportQuery(bool (*supportsLinear)());

    struct NameConversion {
        const char* oldName;
        const char* newName;
    };
    static constexpr int kNameConversionCount = 2;
    static const NameConversion kNameConversions[kNameConversionCount];

    bool AndroidProfiler = false;
    int defaultScreenOrientation = 0;
    int targetDevice = 2;
    int targetPlatform = 1;
    int targetResolution = 0;
    int accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    std::string iPhoneBundleIdentifier;
    std::string ignoredText;
    int defaultScreenWidth = 1024;
    int defaultScreenHeight = 768;
    int defaultScreenWidthWeb = 960;
    int defaultScreenHeightWeb = 600;
    int m_RenderingPath = 1;
    int m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    int iosShowActivityIndicatorOnLoading = -1;
    int androidShowActivityIndicatorOnLoading = -1;
    int displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = false;
    bool use24BitDepthBuffer = false;
    bool defaultIsFullScreen = false;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool usePlayerLog = true;
    bool ignoredSwitch = false;
    bool xboxSkinOnGPU = true;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableSpeech = false;
    int wiiHio2Usage = -1;
    int wiiLoadingScreenRectPlacement = 0;
    ColorRGBAFloat wiiLoadingScreenBackground = ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f);
    int wiiLoadingScreenPeriod = 1000;
    std::string wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect;
    AspectRatios m_SupportedAspectRatios;
    int debugUnloadMode = 0;

private:
    std::string m_AbsoluteURL;
    std::string m_SrcValue;
};

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetPlatform, "targetPlatform");
    transfer.Transfer(targetResolution, "targetResolution");
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Transfer(ignoredText, "playerSettingsTag");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(ignoredSwitch, "playerSettingsSwitch");
    transfer.Transfer(xboxSkinOnGPU, "xboxSkinOnGPU");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableSpeech, "xboxEnableSpeech");
    transfer.Align();
    transfer.Transfer(wiiHio2Usage, "wiiHio2Usage");
    transfer.Transfer(wiiLoadingScreenRectPlacement, "wiiLoadingScreenRectPlacement");
    transfer.Transfer(wiiLoadingScreenBackground, "wiiLoadingScreenBackground");
    transfer.Transfer(wiiLoadingScreenPeriod, "wiiLoadingScreenPeriod");
    transfer.Transfer(wiiLoadingScreenFileName, "wiiLoadingScreenFileName");
    transfer.Transfer(wiiLoadingScreenRect, "wiiLoadingScreenRect");
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(debugUnloadMode, "debugUnloadMode");
}

PlayerSettings* GetPlayerSettingsPtr();
PlayerSettings& GetPlayerSettings();

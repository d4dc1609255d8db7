#pragma once

#include <string>

namespace Vorlane {

// One achievement as the achievements table holds it.
struct Achievement {
    std::string mIdentifier;
    std::string mPreEarnedDescription;
    std::string mEarnedDescription;
    std::string mFacebookDescription;
    // The manager's image base path followed by the table's image name.
    std::string mImage;
    // 0 to 100.
    float mPercentComplete = 0.0f;
    int mPoints = 0;
    bool mHidden = false;
};

}  // namespace Vorlane

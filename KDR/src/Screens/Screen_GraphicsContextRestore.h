#pragma once

#include "Screens/CDScreen.h"

namespace Cascadoria {

// Shown after the GL context was lost: reloads the invalid textures one per update behind
// a progress bar; once all are back, every screen rebuilds its graphics and this one goes.
// The factory makes no such screen; whoever handles a lost context pushes one.
class Screen_GraphicsContextRestore : public CDScreen {
public:
    static const unsigned int ScreenName = 20;
    enum WidgetIds { WI_BACKGROUND = 0, WI_PROGRESS = 1, WI_TEXT = 2 };

    Screen_GraphicsContextRestore();

    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;

    unsigned int getTexturesToLoad() const { return mTexturesToLoad; }
    unsigned int getTexturesLoaded() const { return mTexturesLoaded; }

private:
    void _buildUI();
    // Loaded over total, 0..1; with nothing to load the restore is complete.
    float _progress() const;

    unsigned int mTexturesToLoad;
    unsigned int mTexturesLoaded;
    // The pop is asked for once.
    bool mFinished;
};

}  // namespace Cascadoria

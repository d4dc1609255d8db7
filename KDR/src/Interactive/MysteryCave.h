#pragma once

#include "Interactive/InteractiveObject.h"

#include "Containers/SharedPtr.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

namespace Vorlane {
class RenderTexture2D;
}

namespace Cascadoria {

// One of two roles in a mystery level. A cave is a square of 4 x 4 material cells that the
// world fills with its material and that draws over it a picture of the ground as it was,
// so that it looks untouched; the first fluid to touch any cave collapses them all. A
// particle spawner asks the world for a decorative particle every 0.15 s until then.
// Every cave of a level shares one picture of the ground, rendered at the first cave's
// first step from the rectangle covering all caves.
class MysteryCave : public InteractiveObject {
public:
    enum MysteryCaveCallbackType : int {
        MCCT_CaveReady = 0,
        MCCT_FluidTouched = 1,
        MCCT_DustPuff = 2,
        MCCT_SpawnParticle = 3
    };

    struct MysteryCaveCallbackParameters {
        MysteryCaveCallbackParameters(MysteryCaveCallbackType callbackType, const Vorlane::Vector2& at,
                                      MysteryCave* sender, float direction)
            : type(callbackType), position(at), cave(sender), angle(direction) {}

        MysteryCaveCallbackType type;
        Vorlane::Vector2 position;
        // Null for types 1 and 2.
        MysteryCave* cave;
        // Radians; only type 3 gives one.
        float angle;
    };

    static const int NUM_PARTICLES = 8;
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float SPAWN_PERIOD = 0.15f;

    MysteryCave(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);
    // The last mystery object to go resets the shared picture for the next level.
    ~MysteryCave() override;

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void drawBackground(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;

    void triggerDeath() { mDying = true; }
    bool isDying() const { return mDying; }
    float getDeathFade() const { return mDeathFade; }
    // -1 none.
    int getMaterial() const { return mMaterial; }
    bool isParticleSpawner() const { return mParticleSpawner; }
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }

    static bool isPictureRendered() { return sRockTexInit; }
    static const Vorlane::Rect& getPictureArea() { return sRockTexCoords; }
    static const Vorlane::Rect& getPictureUVs() { return sRockTexUVs; }
    static const Vorlane::SharedPtr<Vorlane::RenderTexture2D>& getPicture() { return sRockTex; }

protected:
    void _initFinished() override;

private:
    void _updateSpawner(float dt);
    void _updateCave(float dt);
    void _renderPicture();
    void _report(MysteryCaveCallbackType type, MysteryCave* cave, float angle);
    static void _resetPicture();

    Vorlane::CallbackPtr mStateChangeCallback;
    bool mDying;
    bool mAnnounced;
    float mDeathFade;
    int mDeathParticlesLeft;
    float mSpawnTimer;
    bool mParticleSpawner;
    int mMaterial;

    static Vorlane::SharedPtr<Vorlane::RenderTexture2D> sRockTex;
    // The world rectangle the picture covers: the lowest corner and the size.
    static Vorlane::Rect sRockTexCoords;
    // The part of the texture that holds the picture.
    static Vorlane::Rect sRockTexUVs;
    static bool sRockTexInit;
    static int sLiveCount;
};

}  // namespace Cascadoria

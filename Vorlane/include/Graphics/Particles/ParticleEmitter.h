#pragma once

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "IO/XMLDocument.h"
#include "SceneGraph/Node.h"
#include "Utilities/Callback.h"

#include <string>
#include <vector>

namespace Vorlane {

class SpriteBatch;
class EmitterFileElement;

// A scene-graph node that sprays particles: while active it emits at a randomised rate
// from its zones around its world position, each particle with speed, direction, size,
// growth, mass, angle, spin, life and fade drawn from configured ranges; gravity pulls
// them; it draws them with its textures. Configured from an emitter file or by setters.
class ParticleEmitter : public Node {
public:
    // Where particles start: within radius of the position, plus a uniform offset in a box
    // of rectSize; ringParticles per emission event spread evenly over a ring.
    struct EmitterZone {
        Vector2 position;
        float radius = 0.0f;
        Vector2 rectSize;
        int ringParticles = 1;
        float ringRadius = 0.0f;
    };

    struct ParticleEmitterLoadedParameters {
        // True when the file was read, whether or not it held a valid emitter.
        bool loaded;
    };

    // The most slots and ring particles a file may ask for.
    static const int MAX_FILE_PARTICLES = 65536;
    static const int MAX_RING_PARTICLES = 4096;

    // Emitters loaded from a file are built with 0 and sized by the file's maxParticles.
    explicit ParticleEmitter(int maxParticles);
    ~ParticleEmitter() override;

    // The callback receives a ParticleEmitterLoadedParameters; with the standard file
    // system before this returns.
    void loadFromXML(const std::string& path, CallbackPtr callback);

    void update(float dt);
    void draw(SpriteBatch* batch);

    void addEmitterZone(const EmitterZone& zone);
    void addTexture(const SharedPtr<Texture>& texture);

    void setSizeRange(const Vector2& min, const Vector2& max);
    void setStartSizeRange(const Vector2& min, const Vector2& max);
    void setGrowToRange(const Vector2& min, const Vector2& max);
    // Degrees, 0 <= min <= max < 360.
    void addDirectionRangeDegrees(float minDir, float maxDir);
    // World units per update.
    void setSpeedRange(float minSpeed, float maxSpeed);
    void setScreenSpeedRange(float minSpeed, float maxSpeed);
    // Also draws the interval until the next emission, as the emitter file does.
    void setParticlesPerSecond(float minPPS, float maxPPS);
    void setMassRange(float minMass, float maxMass);
    // Degrees, 0 <= min <= max < 360.
    void setAngleRange(float minAngle, float maxAngle);
    // Degrees per update.
    void setOmegaRange(float minOmega, float maxOmega);
    void setLifeTimeRange(float minLifeTime, float maxLifeTime);
    void setFadeTimeRange(float minFadeTime, float maxFadeTime);
    void setApexTimeSpan(float startApexTime, float endApexTime);
    void setSizeSlerp(bool grow, bool shrink);
    void setGravity(const Vector2& gravity, bool useGravity);
    // Emission events left; -1 is unlimited.
    void setNumParticles(float n);
    void setActive(bool active);
    // Screen space turns gravity round (y grows downwards there) and uses the screen speeds.
    void setScreenSpace(bool screenSpace);

    bool isActive() const { return mActive; }
    bool isScreenSpace() const { return mScreenSpace; }
    int getNumEmissionsLeft() const { return mEmissionsLeft; }
    float getEmissionInterval() const { return mEmissionInterval; }
    float getEmissionTimer() const { return mEmissionTimer; }
    float getGravitySign() const { return mGravitySign; }
    const std::vector<SharedPtr<Texture> >& getTextures() const { return mTextures; }
    const std::vector<EmitterZone>& getEmitterZones() const { return mZones; }
    ParticleSet& getParticleSet() { return mParticles; }
    const ParticleSet& getParticleSet() const { return mParticles; }

    // File manager completion of loadFromXML.
    void _xmlFileLoaded(void* parameters);

private:
    struct Range {
        float min;
        float max;
    };

    struct SizeRange {
        Vector2 min;
        Vector2 max;
    };

    // File values outside the setters' limits are logged and their element skipped.
    void _applyDocument(const XMLDocument& document, const std::string& path);
    void _applyEmitterAttributes(const EmitterFileElement& emitter);
    void _applyZones(const XMLDocument::Iterator& zones, const std::string& path);
    void _applyTextures(const XMLDocument::Iterator& textures, const std::string& path);
    void _applyParticles(const XMLDocument::Iterator& particles, const std::string& path);
    void _applyDirections(const XMLDocument::Iterator& directions, const std::string& path);
    // The size and float ranges of the Particles element.
    void _applyRange(const EmitterFileElement& element);
    void _runEmission(float dt);
    void _emit();
    void _emitFromZone(const EmitterZone& zone, const Vector2& spawn, float baseDirection);
    void _drawNextInterval();

    static float _uniform(const Range& range);
    static Vector2 _uniform(const SizeRange& range);

    std::vector<SharedPtr<Texture> > mTextures;
    std::vector<EmitterZone> mZones;
    SizeRange mSizeRange;
    SizeRange mStartSizeRange;
    SizeRange mGrowToRange;
    // Radians.
    std::vector<Range> mDirectionRanges;
    Range mSpeedRange;
    Range mScreenSpeedRange;
    Range mParticlesPerSecondRange;
    Range mMassRange;
    Range mAngleRange;
    Range mOmegaRange;
    Range mLifeTimeRange;
    Range mFadeTimeRange;
    Vector2 mGravity;
    Range mApexTimeSpan;
    bool mEaseGrowth;
    bool mEaseShrink;
    CallbackPtr mLoadCallback;
    // Seconds between emission events; 0 emits nothing.
    float mEmissionInterval;
    float mEmissionTimer;
    float mGravitySign;
    // Counts emission events, not particles.
    int mEmissionsLeft;
    ParticleSet mParticles;
    bool mUseGravity;
    bool mActive;
    bool mScreenSpace;
    bool mReportedNoTextures;
    std::string mPath;
};

}  // namespace Vorlane

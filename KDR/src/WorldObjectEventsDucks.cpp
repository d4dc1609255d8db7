// What the world does when its ducks report: rings, sounds and spoiled-duck smoke, the
// mega duck's burst, the mystery duck's stars and the teleporting duck's cuts.

#include "World.h"
#include "WorldObjectEffects.h"

#include "GameState.h"
#include "Interactive/StarSeed.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Answers the reports of ducks. The reason code picks the special effect first, from star bursts
// to a blast that digs and kills; codes without a case go to the teleport handling, which filters
// by duck type itself. Reports marked as a splash then go on to a ring of spray and a sound, and a
// filled or killed duck leaves the special lists. Stars are built alike throughout: the previous
// position is the start minus the velocity, and a shared finish switches gravity off and shrinks
// them to nothing.
const int kSprayImage = 30;
const int kMurkySprayImage = 29;
const int kMurkySteamImage = 28;
const int kGreenStarImage = 57;
const int kYellowStarImage = 58;

}  // namespace

// ---- Ducks --------------------------------------------------------------------------------

void World::_starSeedStateChangeCallback(void* parameters) {
    const StarSeed::SeedCallbackParameters& report = *static_cast<StarSeed::SeedCallbackParameters*>(parameters);
    StarSeed* duck = report.seed;
    const Vector2 p = report.position;
    // Defaults for a plain splash: three drops of ordinary spray. The cases below change them
    // before the ring is made.
    int ringCount = 3;
    int ringImage = kSprayImage;
    bool filled = false;
    bool killed = false;
    switch (report.reason) {
        case 10:
            filled = true;
            ringCount = 10;
            break;
        case 11:
            killed = true;
            ringCount = 0;
            ringImage = kMurkySprayImage;
            _spoiledDuckEffects(p);
            break;
        case 12:
        // Like a bomb's blast, but it also clears algae. The duck is passed as source so that its
        // own blast does not kill it, and other bombs react at twice the radius: at 3, a bomb 5
        // away goes off while a duck 5 away lives.
        case 13: {
            if (mBombCallback) {
                bool shake = true;
                mBombCallback->invoke(&shake);
            }
            std::vector<int> materials = mDiggableMaterials;
            materials.insert(materials.end(), {MT_Rock, MT_RockHilight, MT_RockShadow, MT_Algae, MT_Coal});
            _clearMaterialInCapsule(p, p, report.radius, materials, true, false, true);
            _doKillRadius(p, report.radius, 2.0f * report.radius, duck);
            if (mGameState) {
                // There is no bomb behind this explosion, hence the null; the receiver has to
                // accept it.
                mGameState->_notifyExplosion(p, nullptr);
            }
            _applyBombForce(p, report.radius, report.power);
            break;
        }
        case 9: makeMysteryPoof(p, report.scale); break;
        case 4: _mysteryStarBlast(p, report.angle); break;
        // The star moves along the line from secondPosition to p, at a share of that distance, so
        // a longer gap makes a faster star.
        case 5: _mysteryStar(p, MYSTERY_SINGLESTAR_SPAWNRADIUS, MYSTERY_SINGLESTAR_SIZE, (p - report.secondPosition) *
                                                                                        MYSTERY_SINGLESTAR_SPEEDRATIO,
                             MYSTERY_SINGLESTAR_LIFETIME, -1, MYSTERY_SINGLESTAR_APEX); break;
        case 6: _mysteryStar(p, MYSTERY_WARNINGSTAR_SPAWNRADIUS, MYSTERY_WARNINGSTAR_SIZE, Vector2(0.0f, 0.0f),
                             MYSTERY_WARNINGSTAR_LIFETIME, -2, MYSTERY_WARNINGSTAR_APEX); break;
        case 7: {
            const float angle = static_cast<float>(std::rand() % 360);
            const int index = ObjectEffects::add(mEffectParticles.get(), p, p, angle,
                                        Vector2(MYSTERY_SINGLESTAR_SIZE, MYSTERY_SINGLESTAR_SIZE), 0.3f, 0.0f,
                                        kYellowStarImage);
            ObjectEffects::starFinish(mEffectParticles.get(), index, 0.03f);
            break;
        }
        case 8: _mysteryBurst(p); break;
        // Reasons without an effect of their own arrive here too, and the called method returns at
        // once for ducks that do not teleport.
        default: _teleportDuckCuts(parameters); break;
    }
    // The ring, the sound and the clean-up of the lists below belong to splashes; other reports
    // end here.
    if (!report.splash) {
        return;
    }
    _duckRing(p, ringCount, ringImage, filled ? 0.8f : 0.5f, report.reason == 11);
    _duckSound(duck, filled, killed, report.pitch);
    if (filled || killed) {
        // The duck may be in either list, both or none, so each search is checked against end()
        // before the erase.
        auto first = std::find(mPoisonDucks.begin(), mPoisonDucks.end(), duck);
        if (first != mPoisonDucks.end()) {
            mPoisonDucks.erase(first);
        }
        first = std::find(mPlatinumDucks.begin(), mPlatinumDucks.end(), duck);
        if (first != mPlatinumDucks.end()) {
            mPlatinumDucks.erase(first);
        }
    }
}

void World::_spoiledDuckEffects(const Vector2& p) {
    if (!mEffectParticles) {
        return;
    }
    // Drawn and not used; the draws after it depend on it.
    randomRange(-0.75f, 0.75f);
    // The previous position has the smaller y, so the steam moves towards greater y.
    const float y = randomRange(-0.075f, -0.05f);
    const float s = randomRange(3.0f, 4.0f);
    const float life = randomRange(1.15f, 1.25f);
    const int steam = ObjectEffects::add(mEffectParticles.get(), p, p + Vector2(0.0f, y), 180.0f, Vector2(s, s), life, 0.0f,
                                kMurkySteamImage);
    if (steam >= 0) {
        mEffectParticles->setParticleUseGravity(steam, false);
        mEffectParticles->setParticleEndSize(steam, Vector2(2.5f * s, 2.5f * s));
        mEffectParticles->setParticleFadeLength(steam, 0.25f);
    }
    // The spray keeps gravity, unlike the steam. With dy from -0.25 to 0.125, most drops set off
    // towards greater y.
    for (int i = 0; i < 5; ++i) {
        const float dx = randomRange(-0.15f, 0.15f);
        const float dy = randomRange(-0.25f, 0.125f);
        const float size = randomRange(1.0f, 2.0f);
        const float sprayLife = randomRange(0.5f, 0.6f);
        ObjectEffects::add(mEffectParticles.get(), p, p + Vector2(dx, dy), 180.0f, Vector2(size, size), sprayLife, 0.0f,
                  kMurkySprayImage);
    }
}

void World::_mysteryStarBlast(const Vector2& p, float direction) {
    // Counts in floating point, so an amount of 2.5 would make three stars, at 0, 1 and 2.
    for (float made = 0.0f; made < MYSTERY_STARBLAST_AMOUNT; made += 1.0f) {
        // Centres the cone opposite to the direction given: with a cone of 60 degrees, a lies
        // between 150 and 210 degrees. It is converted to radians before it is added to direction,
        // which must therefore be in radians.
        const float a = degToRad(randomRange(-MYSTERY_STARBLAST_ANGLE / 2.0f, MYSTERY_STARBLAST_ANGLE / 2.0f) + 180.0f);
        // Start and velocity share one angle, so the stars leave straight outwards from p.
        const Vector2 at = p + VectorTools::rotateVector(Vector2(MYSTERY_STARBLAST_STARTRADIUS, 0.0f), direction + a);
        Vector2 v = VectorTools::rotateVector(
            Vector2(randomRange(MYSTERY_STARBLAST_MINVELOCITY, MYSTERY_STARBLAST_MAXVELOCITY), 0.0f), direction + a);
        const float size = randomRange(MYSTERY_STARBLAST_MINSIZE, MYSTERY_STARBLAST_MAXSIZE);
        const bool yellow = std::rand() % 2 == 1;
        if (yellow) {
            // The colour is drawn before the particle is added because yellow stars also fly at a
            // different speed.
            v *= MYSTERY_STARBLAST_YELLOW_BOOST;
        }
        const float angle = randomRange(0.0f, 360.0f);
        const float spin = randomRange(0.0f, 1.0f) * MYSTERY_STARBLAST_MAXROT;
        const int index = ObjectEffects::add(mEffectParticles.get(), at, at - v, angle, Vector2(size, size),
                                    MYSTERY_STARBLAST_LIFETIME, spin, yellow ? kYellowStarImage : kGreenStarImage);
        ObjectEffects::starFinish(mEffectParticles.get(), index, MYSTERY_STARBLAST_APEX);
    }
}

// `image` -1: green; -2: yellow on an odd rand(), else green.
void World::_mysteryStar(const Vector2& p, float spawnRadius, float size, const Vector2& v, float life, int image,
                         float apex) {
    const float b = static_cast<float>(std::rand() % 360);
    // Even along the radius and not over the area, so stars gather towards the middle.
    const float reach = randomRange(0.0f, spawnRadius);
    const Vector2 at = p + Vector2(std::cos(b), std::sin(b)) * reach;
    const float angle = static_cast<float>(std::rand() % 360);
    const int picked = image == -2 ? (std::rand() % 2 == 1 ? kGreenStarImage : kYellowStarImage) : kGreenStarImage;
    const int index = ObjectEffects::add(mEffectParticles.get(), at, at - v, angle, Vector2(size, size), life, 0.0f, picked);
    ObjectEffects::starFinish(mEffectParticles.get(), index, apex);
}

// The large burst: 400 stars from one point, with lives from 0.5 to 5 and full size after a tenth
// of that. When the particle set fills up, the index comes back as -1, starFinish ignores it and
// the loop goes on drawing.
void World::_mysteryBurst(const Vector2& p) {
    for (int i = 0; i < 400; ++i) {
        const float size = randomRange(1.0f, 4.0f);
        const float life = randomRange(0.5f, 5.0f);
        const float speed = randomRange(0.05f, 0.75f);
        const Vector2 v = VectorTools::rotateVector(Vector2(speed, 0.0f), randomRange(0.0f, TWO_PI));
        const float angle = static_cast<float>(std::rand() % 360);
        const float spin = randomRange(-TWO_PI, TWO_PI);
        const int image = std::rand() % 2 == 1 ? kYellowStarImage : kGreenStarImage;
        const int index = ObjectEffects::add(mEffectParticles.get(), p, p - v, angle, Vector2(size, size), life, spin, image);
        ObjectEffects::starFinish(mEffectParticles.get(), index, life * 0.1f);
    }
}

// Digs for a teleporting duck. Reason 3 cuts a straight passage between the two reported points
// and kills around the first; another reason clears a circle where the duck will appear next,
// without killing. Rock gives way only if the report allows it.
void World::_teleportDuckCuts(void* parameters) {
    const StarSeed::SeedCallbackParameters& report = *static_cast<StarSeed::SeedCallbackParameters*>(parameters);
    StarSeed* duck = report.seed;
    // Written as a negated comparison, so a radius that is not a number is refused along with zero
    // and negative ones.
    if (!duck || duck->getStarType() != StarSeed::ST_Teleport || !(report.radius > 0.0f)) {
        return;
    }
    std::vector<int> materials = mDiggableMaterials;
    if (report.cutsRock) {
        materials.insert(materials.end(), {MT_Rock, MT_RockHilight, MT_RockShadow});
    }
    if (report.reason == 3) {
        _clearMaterialInCapsule(report.position, report.secondPosition, report.radius, materials, true, true);
        // Both radii are equal, so bombs get no longer reach here than other objects.
        _doKillRadius(report.position, report.radius, report.radius, duck);
        return;
    }
    const Vector2 next = duck->getNextTeleportPos();
    _clearMaterialInCapsule(next, next, report.radius, materials, true, false);
}

// Places the drops at equal angles, all starting at p and moving outwards. A count of 3 gives 0,
// 120 and 240 degrees; a count of 0 skips the loop and with it the division by count.
void World::_duckRing(const Vector2& p, int count, int image, float length, bool spoiled) {
    if (!mEffectParticles) {
        return;
    }
    const float stepLength = length * (spoiled ? 0.25f : 1.0f);
    for (int i = 0; i < count; ++i) {
        // The casts come before the division; whole numbers would give 0 for each i.
        const float angle = degToRad(static_cast<float>(i) / static_cast<float>(count) * 360.0f);
        const Vector2 step = VectorTools::rotateVector(Vector2(stepLength, 0.0f), angle);
        ObjectEffects::add(mEffectParticles.get(), p, p - step, 180.0f, Vector2(2.5f, 2.5f), 0.6f, 0.0f, image);
    }
}

// Picks group and pitch from what happened and the duck's type. A report without a duck sounds
// like a normal one. Filled is tested before killed, and each ends the method, so one report plays
// at most one sound.
void World::_duckSound(StarSeed* duck, bool filled, bool killed, float pitch) {
    SoundManager* sounds = SoundManager::getInstancePtr();
    const StarSeed::StarType type = duck ? duck->getStarType() : StarSeed::ST_Normal;
    if (filled) {
        switch (type) {
            case StarSeed::ST_Mega: sounds->playSoundFromGroup(10, 1.0f, 0.625f); break;
            case StarSeed::ST_Baby: sounds->playSoundFromGroup(14, 1.0f, randomRange(0.75f, 1.25f)); break;
            default: sounds->playSoundFromGroup(10, 1.0f, 1.0f); break;
        }
        return;
    }
    if (killed) {
        switch (type) {
            // The mega duck uses two chosen sounds of the group, 0 and 3, at lower pitch.
            case StarSeed::ST_Mega: sounds->playSoundSpecific(11, std::rand() % 2 == 0 ? 0 : 3, 1.0f, 0.625f); break;
            case StarSeed::ST_Baby: sounds->playSoundFromGroup(11, 1.0f, 1.6f); break;
            default: sounds->playSoundFromGroup(11, 1.0f, 1.0f); break;
        }
        return;
    }
    switch (type) {
        // The reported pitch matters for the mega duck's plain splash; a baby duck's plain splash
        // is silent.
        case StarSeed::ST_Mega: sounds->playSoundFromGroup(288, 1.0f, pitch); break;
        case StarSeed::ST_Baby: break;
        default: sounds->playSoundFromGroup(12, 1.0f, 1.0f); break;
    }
}

}  // namespace Cascadoria

/*
 * Spawns particles at a random rate from zones around a scene node, with each property drawn from
 * a range, and can read its settings from an XML file. Loading runs from loadFromXML through
 * _xmlFileLoaded to the _apply methods, which check file values and pass the ranges to the same
 * setters that code uses. At run time update turns elapsed time into emission events, _emit picks
 * a zone and a direction for each, and _emitFromZone creates the zone's ring of particles. Nothing
 * is emitted until the emitter is active, has a texture and has a nonzero rate.
 */
#include "Graphics/Particles/ParticleEmitter.h"

#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XMLDocument.h"
#include "Math/VectorTools.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace Vorlane {

namespace {

const char* const CATEGORY = "Vorlane";

typedef XMLDocument::Iterator Element;

}  // namespace

// The attributes of one element of an emitter file. A missing attribute is no error; text
// that is not the number asked for is logged with the file and element, and refused.
class EmitterFileElement {
public:
    // Keeps references to the element and the path, so a reader must not outlive either; only the
    // name is copied.
    EmitterFileElement(const Element& element, const std::string& path)
        : mElement(element), mPath(path), mName(element.getNodeName()) {}

    const std::string& name() const { return mName; }
    // Whether some attribute was refused.
    bool broken() const { return mBroken; }

    bool has(const char* attribute) const {
        Property value;
        return mElement.getAttribute(attribute, value);
    }

    // Like the other read methods, it leaves out untouched when the attribute is missing, so the
    // caller's default stands.
    bool readText(const char* attribute, std::string& out) const {
        Property value;
        if (!mElement.getAttribute(attribute, value)) {
            return false;
        }
        out = value.asString();
        return true;
    }

    bool readFloat(const char* attribute, float& out) const {
        Property value;
        if (!mElement.getAttribute(attribute, value)) {
            return false;
        }
        float parsed = 0.0f;
        // The parse is only a test, and the value handed out comes from the Property. A leading
        // number is enough, so "12abc" passes; "nan" and "inf" are refused by isfinite.
        if (std::sscanf(value.asString().c_str(), "%f", &parsed) != 1 || !std::isfinite(parsed)) {
            return _refuse(attribute, value, "a number");
        }
        out = value.asFloat();
        return true;
    }

    bool readInt(const char* attribute, int& out) const {
        Property value;
        if (!mElement.getAttribute(attribute, value)) {
            return false;
        }
        int parsed = 0;
        // Only a leading whole number is needed to pass, so "3.7" is not refused.
        if (std::sscanf(value.asString().c_str(), "%d", &parsed) != 1) {
            return _refuse(attribute, value, "a whole number");
        }
        out = value.asInt();
        return true;
    }

    bool readVector2(const char* attribute, Vector2& out) const {
        Property value;
        if (!mElement.getAttribute(attribute, value)) {
            return false;
        }
        float x = 0.0f, y = 0.0f;
        // The numbers have to be separated by white space: "4 5" passes, while "4,5" and "4" yield
        // only one number and are refused.
        if (std::sscanf(value.asString().c_str(), "%f %f", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y)) {
            return _refuse(attribute, value, "two numbers");
        }
        out = value.asVector2();
        return true;
    }

    // A (first, second) pair whose first attribute is required and whose second defaults
    // to the first.
    template <typename T, typename Read>
    bool readPair(const char* first, const char* second, T& a, T& b, Read read) const {
        // A missing first attribute is a warning and does not mark the element as broken; only
        // text that cannot be read does.
        if (!has(first)) {
            Logger::printf(CATEGORY, Logger::WARN, "ParticleEmitter: %s: %s without '%s' is skipped", mPath.c_str(),
                           mName.c_str(), first);
            return false;
        }
        if (!(this->*read)(first, a)) {
            return false;
        }
        // Set before the second is read, so min="5" on its own gives the range 5 to 5. If the
        // second is present but refused, the pair as a whole fails.
        b = a;
        return !has(second) || (this->*read)(second, b);
    }

    // Returns false so that a check can log and fail in one statement. It does not change
    // broken().
    bool error(const std::string& what) const {
        Logger::printf(CATEGORY, Logger::ERROR, "ParticleEmitter: %s: %s %s; skipped", mPath.c_str(), mName.c_str(),
                       what.c_str());
        return false;
    }

private:
    // Separates the two reasons for a false result: a missing attribute never gets here, a
    // malformed one sets mBroken.
    bool _refuse(const char* attribute, const Property& value, const char* expected) const {
        mBroken = true;
        Logger::printf(CATEGORY, Logger::ERROR, "ParticleEmitter: %s: %s '%s' is \"%s\", not %s; ignored",
                       mPath.c_str(), mName.c_str(), attribute, value.asString().c_str(), expected);
        return false;
    }

    const Element& mElement;
    const std::string& mPath;
    std::string mName;
    // Mutable because the read methods are const and still have to record a refusal.
    mutable bool mBroken = false;
};

namespace {

// The upper end is excluded, as in the setters' asserts: 0 and 359.5 pass, 360 does not.
bool isDegreeAngle(float degrees) { return degrees >= 0.0f && degrees < 360.0f; }

// The checks the setters assert, made on file values so that bad content is refused and
// logged rather than stopping the program.
bool readOrderedPair(const EmitterFileElement& reader, const char* first, const char* second, float& a, float& b,
                     bool degrees) {
    if (!reader.readPair(first, second, a, b, &EmitterFileElement::readFloat)) {
        return false;
    }
    if (degrees && (!isDegreeAngle(a) || !isDegreeAngle(b))) {
        return reader.error("has an angle outside 0 to 360 degrees");
    }
    // Equal values are accepted and make a range with a single value.
    if (a > b) {
        return reader.error("has its first value above its second");
    }
    return true;
}

typedef void (ParticleEmitter::*FloatRangeSetter)(float, float);

struct FloatRangeElement {
    const char* name;
    FloatRangeSetter setter;
    bool degrees;
};

// Maps an element name to the setter for its range. A new range needs only a row here, with
// degrees set to true if its setter asserts 0 to 360.
const FloatRangeElement FLOAT_RANGE_ELEMENTS[] = {
    {"Speed", &ParticleEmitter::setSpeedRange, false},
    {"ScreenSpeed", &ParticleEmitter::setScreenSpeedRange, false},
    {"ParticlesPerSecond", &ParticleEmitter::setParticlesPerSecond, false},
    {"Mass", &ParticleEmitter::setMassRange, false},
    {"Angle", &ParticleEmitter::setAngleRange, true},
    {"Omega", &ParticleEmitter::setOmegaRange, false},
    {"LifeTime", &ParticleEmitter::setLifeTimeRange, false},
    {"FadeTime", &ParticleEmitter::setFadeTimeRange, false},
};

// A plain function pointer; the lambdas below capture nothing, so they convert to it.
typedef void (*SizeRangeApply)(ParticleEmitter&, const Vector2&, const Vector2&);

struct SizeRangeElement {
    const char* name;
    SizeRangeApply apply;
};

const SizeRangeElement SIZE_RANGE_ELEMENTS[] = {
    // A Size also sets the grow-to range, so a GrowToSize only counts after it.
    {"Size",
     [](ParticleEmitter& e, const Vector2& min, const Vector2& max) {
         e.setSizeRange(min, max);
         e.setGrowToRange(min, max);
     }},
    {"StartSize", [](ParticleEmitter& e, const Vector2& min, const Vector2& max) { e.setStartSizeRange(min, max); }},
    {"GrowToSize", [](ParticleEmitter& e, const Vector2& min, const Vector2& max) { e.setGrowToRange(min, max); }},
};

// Builds the end of a log message, for example "asks for a number of particles outside 0 to 100"
// for a limit of 100.
std::string outside(const char* what, int limit) {
    return "asks for a number of " + std::string(what) + " outside 0 to " + std::to_string(limit);
}

}  // namespace

// A negative maximum is replaced by 0 before the cast, as -1 would otherwise become a huge
// unsigned count; the assert in the body runs only after that. An interval of 0 means that no rate
// has been set, and -1 emissions left means no limit.
ParticleEmitter::ParticleEmitter(int maxParticles)
    : Node(),
      mSizeRange{Vector2(1, 1), Vector2(1, 1)},
      mStartSizeRange{Vector2(1, 1), Vector2(1, 1)},
      mGrowToRange{Vector2(1, 1), Vector2(1, 1)},
      mSpeedRange{0.0f, 0.0f},
      mScreenSpeedRange{0.0f, 0.0f},
      mParticlesPerSecondRange{0.0f, 0.0f},
      mMassRange{1.0f, 1.0f},
      mAngleRange{0.0f, 0.0f},
      mOmegaRange{0.0f, 0.0f},
      mLifeTimeRange{0.0f, 0.0f},
      mFadeTimeRange{0.5f, 0.5f},
      mGravity(0.0f, 0.0f),
      mApexTimeSpan{0.0f, 0.0f},
      mEaseGrowth(false),
      mEaseShrink(false),
      mEmissionInterval(0.0f),
      mEmissionTimer(0.0f),
      mGravitySign(1.0f),
      mEmissionsLeft(-1),
      mParticles(static_cast<unsigned int>(maxParticles > 0 ? maxParticles : 0)),
      mUseGravity(false),
      mActive(false),
      mScreenSpace(false),
      mReportedNoTextures(false) {
    VORLANE_ASSERT(maxParticles >= 0);
}

// Leaves the parent's child list, so that the parent is not left with a pointer to a destroyed
// node.
ParticleEmitter::~ParticleEmitter() {
    if (getParent()) {
        getParent()->removeChild(this);
    }
}

void ParticleEmitter::loadFromXML(const std::string& path, CallbackPtr callback) {
    // Both members are stored before the read starts, because _xmlFileLoaded needs them however
    // soon it is called. A second load replaces them, and the emitter has to exist until the read
    // has finished.
    mLoadCallback = callback;
    mPath = path;
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &ParticleEmitter::_xmlFileLoaded),
                                            PropertyList(), FileManager::PP_TAGGED);
}

void ParticleEmitter::_xmlFileLoaded(void* parameters) {
    FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    // A file that was read counts as loaded even when it holds no emitter.
    const bool loaded = read->buffer != nullptr;
    if (loaded) {
        const XMLDocument document(read->buffer, read->length, "Emitter");
        if (document) {
            _applyDocument(document, read->path);
        } else {
            Logger::printf(CATEGORY, Logger::ERROR, "ParticleEmitter: %s is not an emitter file; nothing applied",
                           read->path.c_str());
        }
        // The buffer is released here, after the document has been applied, and the field is
        // cleared so that the parameters hold no dangling pointer.
        delete[] read->buffer;
        read->buffer = nullptr;
    } else {
        Logger::printf(CATEGORY, Logger::ERROR, "ParticleEmitter: emitter file %s not found", mPath.c_str());
    }
    // Runs last, so the callback finds the settings already applied. It is called on failure too,
    // with loaded set to false.
    if (mLoadCallback) {
        ParticleEmitterLoadedParameters result = {loaded};
        mLoadCallback->invoke(&result);
    }
}

void ParticleEmitter::_applyDocument(const XMLDocument& document, const std::string& path) {
    const Element root = document.getRootIterator();
    // The root's attributes are applied first, then the children in file order. Elements with
    // other names are passed over without a message.
    _applyEmitterAttributes(EmitterFileElement(root, path));
    for (Element child = root.getChildIterator(); child; ++child) {
        const EmitterFileElement element(child, path);
        if (element.name() == "EmitterZones") {
            _applyZones(child, path);
        } else if (element.name() == "Textures") {
            _applyTextures(child, path);
        } else if (element.name() == "Gravity") {
            Vector2 force;
            if (element.readVector2("force", force)) {
                // A Gravity element also switches gravity on for the particles emitted from then
                // on.
                setGravity(force, true);
            }
        } else if (element.name() == "Particles") {
            int number = 0;
            if (element.readInt("number", number)) {
                // Counts emission events, not particles: with a ring of 8, a number of 10 gives up
                // to 80 particles. 0 stops emission and a negative number sets no limit.
                mEmissionsLeft = number;
            }
            _applyParticles(child, path);
        }
    }
}

// Each attribute stands alone: a refused one is logged and the others still apply.
void ParticleEmitter::_applyEmitterAttributes(const EmitterFileElement& emitter) {
    std::string name;
    if (emitter.readText("name", name)) {
        if (name.size() > PCSNode::MAX_NAME_LENGTH) {
            emitter.error("has a name longer than " + std::to_string(PCSNode::MAX_NAME_LENGTH) + " characters");
        } else {
            setName(name);
        }
    }
    int maxParticles = 0;
    if (emitter.readInt("maxParticles", maxParticles)) {
        // Checked while still signed, since the cast below would turn a negative number into a
        // huge one.
        if (maxParticles < 0 || maxParticles > MAX_FILE_PARTICLES) {
            emitter.error(outside("particles", MAX_FILE_PARTICLES));
        } else {
            mParticles.initParticles(static_cast<unsigned int>(maxParticles));
        }
    }
    int active = 0;
    if (emitter.readInt("active", active)) {
        mActive = active != 0;
    }
}

void ParticleEmitter::_applyZones(const Element& zones, const std::string& path) {
    for (Element child = zones.getChildIterator(); child; ++child) {
        const EmitterFileElement element(child, path);
        if (element.name() != "EmitterZone") {
            continue;
        }
        EmitterZone zone;
        // The results are ignored on purpose of the defaults: a missing attribute keeps the zone's
        // own value, and a malformed one shows up in broken() below.
        element.readVector2("position", zone.position);
        element.readFloat("radius", zone.radius);
        element.readVector2("rect", zone.rectSize);
        element.readInt("ringparticles", zone.ringParticles);
        element.readFloat("ringradius", zone.ringRadius);
        // One malformed value drops the whole zone, so that no zone is added with part of its
        // settings; the zones after it are still read.
        if (element.broken()) {
            element.error("has a value that is not a number");
            continue;
        }
        // A ring of 0 is accepted and makes a zone that emits nothing when it is picked.
        if (zone.ringParticles < 0 || zone.ringParticles > MAX_RING_PARTICLES) {
            element.error(outside("ring particles", MAX_RING_PARTICLES));
            continue;
        }
        addEmitterZone(zone);
    }
}

void ParticleEmitter::_applyTextures(const Element& textures, const std::string& path) {
    for (Element child = textures.getChildIterator(); child; ++child) {
        const EmitterFileElement element(child, path);
        std::string texturePath;
        if (element.name() == "Texture" && element.readText("path", texturePath)) {
            // Each entry added makes its texture one more candidate for the random pick per
            // particle, so listing a path twice makes it twice as likely.
            addTexture(TextureManager::getManager()->getTexture(texturePath, CallbackPtr(), FileManager::PP_TAGGED,
                                                                false));
        }
    }
}

void ParticleEmitter::_applyParticles(const Element& particles, const std::string& path) {
    for (Element child = particles.getChildIterator(); child; ++child) {
        const EmitterFileElement element(child, path);
        const std::string& name = element.name();
        if (name == "Directions") {
            _applyDirections(child, path);
        } else if (name == "Apex") {
            float start = 0.0f, end = 0.0f;
            if (readOrderedPair(element, "start", "end", start, end, false)) {
                setApexTimeSpan(start, end);
            }
        } else if (name == "SizeSlerp") {
            int grow = 0, shrink = 0;
            // With only start given, end takes the same value, so start="1" alone eases both
            // growing and shrinking.
            if (element.readPair("start", "end", grow, shrink, &EmitterFileElement::readInt)) {
                setSizeSlerp(grow != 0, shrink != 0);
            }
        } else {
            _applyRange(element);
        }
    }
}

void ParticleEmitter::_applyRange(const EmitterFileElement& element) {
    for (const SizeRangeElement& size : SIZE_RANGE_ELEMENTS) {
        Vector2 min, max;
        // The name is compared first, so that readPair logs a missing attribute only for the
        // element it belongs to. Sizes are not checked for order, and their setters do not assert
        // one.
        if (element.name() == size.name && element.readPair("min", "max", min, max, &EmitterFileElement::readVector2)) {
            size.apply(*this, min, max);
        }
    }
    for (const FloatRangeElement& range : FLOAT_RANGE_ELEMENTS) {
        float min = 0.0f, max = 0.0f;
        if (element.name() == range.name && readOrderedPair(element, "min", "max", min, max, range.degrees)) {
            (this->*range.setter)(min, max);
        }
    }
}

// Each Direction adds a range to those already there. As a range may not run past 360, one that
// crosses 0 has to be split, for example into 350 to 359 and 0 to 10.
void ParticleEmitter::_applyDirections(const Element& directions, const std::string& path) {
    for (Element child = directions.getChildIterator(); child; ++child) {
        const EmitterFileElement element(child, path);
        float a = 0.0f, b = 0.0f;
        if (element.name() == "Direction" && readOrderedPair(element, "min", "max", a, b, true)) {
            addDirectionRangeDegrees(a, b);
        }
    }
}

// Draws an offset from 0 to the width of the range and adds it to the minimum: 2 to 5 gives 2 plus
// a value between 0 and 3.
float ParticleEmitter::_uniform(const Range& range) { return range.min + randomRange(0.0f, range.max - range.min); }

// The axes are drawn separately, so a range from (1, 1) to (2, 2) can also give shapes that are
// not square.
Vector2 ParticleEmitter::_uniform(const SizeRange& range) {
    const float x = range.min.x + randomRange(0.0f, range.max.x - range.min.x);
    const float y = range.min.y + randomRange(0.0f, range.max.y - range.min.y);
    return Vector2(x, y);
}

void ParticleEmitter::_drawNextInterval() {
    const float rate = _uniform(mParticlesPerSecondRange);
    // The interval is the reciprocal of the drawn rate, so 4 per second gives 0.25. A rate of 0
    // gives 0, which update takes as no emission until setParticlesPerSecond draws again.
    mEmissionInterval = rate == 0.0f ? 0.0f : 1.0f / rate;
}

void ParticleEmitter::update(float dt) {
    // Testing for an interval of 0 here also keeps _runEmission from dividing by it.
    if (mActive && mEmissionsLeft != 0 && mEmissionInterval != 0.0f) {
        _runEmission(dt);
    }
    // Live particles move and fade whether or not the emitter emits.
    mParticles.updateParticles(dt);
    // Added after the particles have moved, so the pull counts towards the next update. A change
    // of gravity also reaches live particles, provided they were emitted with useGravity on.
    const Vector2 pull = mGravity * mGravitySign;
    // The highest live index is itself a valid slot, hence the <=.
    for (int i = 0; i <= mParticles.getHighestLiveIndex(); ++i) {
        Particle& p = mParticles.getParticle(i);
        if (p.alive && p.useGravity) {
            p.force += pull;
        }
    }
}

void ParticleEmitter::_runEmission(float dt) {
    if (mTextures.empty()) {
        // A particle could not pick a texture: nothing is emitted.
        if (!mReportedNoTextures) {
            Logger::printf(CATEGORY, Logger::ERROR, "ParticleEmitter %s has no textures; it emits nothing",
                           getNameText());
            // Reported once per emitter, since the check runs on each update.
            mReportedNoTextures = true;
        }
        return;
    }
    // Time builds up across frames. With an interval of 0.25 and 0.6 on the timer, two events are
    // due and 0.1 is carried over.
    mEmissionTimer += dt;
    const float events = mEmissionTimer / mEmissionInterval;
    if (events < 1.0f) {
        return;
    }
    // Converting a float beyond the int range is undefined, so the count is capped. It rests on
    // the interval at the start of the frame; the intervals that _emit draws in the loop take
    // effect from the next update.
    const int count = events < static_cast<float>(INT_MAX) ? static_cast<int>(events) : INT_MAX;
    mEmissionTimer -= static_cast<float>(count) * mEmissionInterval;
    for (int i = 0; i < count; ++i) {
        _emit();
        // The last counted emission drops the rest of this frame's events.
        if (mEmissionsLeft > 0 && --mEmissionsLeft == 0) {
            return;
        }
    }
}

// Performs one event: picks the spawn point and a base direction, emits the ring and draws the
// time to the next event. Without zones a default zone at the node's world position is used.
void ParticleEmitter::_emit() {
    EmitterZone zone;
    Vector2 spawn = getWorldPosition();
    if (!mZones.empty()) {
        zone = mZones[static_cast<size_t>(std::rand()) % mZones.size()];
        // Distance is drawn rather than area, so the points are denser towards the centre of the
        // disc.
        const float distance = randomRange(0.0f, zone.radius);
        const float theta = randomRange(0.0f, TWO_PI);
        const Vector2 scale = getWorldScale();
        spawn += scale * (zone.position + Vector2(std::cos(theta) * distance, std::sin(theta) * distance));
        const Vector2 half = zone.rectSize * 0.5f;
        // The offset in the rectangle is added to the one in the disc, so a zone with both covers
        // the rectangle widened by the radius.
        spawn += scale * Vector2(randomRange(-half.x, half.x), randomRange(-half.y, half.y));
    }
    // Without ranges the base direction is 0, along the node's x axis. With several, each range is
    // equally likely whatever its width, and the whole ring shares the one drawn.
    float baseDirection = 0.0f;
    if (!mDirectionRanges.empty()) {
        baseDirection = _uniform(mDirectionRanges[static_cast<size_t>(std::rand()) % mDirectionRanges.size()]);
    }
    _emitFromZone(zone, spawn, baseDirection);
    _drawNextInterval();
}

// Each particle of the ring draws its own speed, size, life and texture; they share only the spawn
// point and the base direction.
void ParticleEmitter::_emitFromZone(const EmitterZone& zone, const Vector2& spawn, float baseDirection) {
    const Vector2 scale = getWorldScale();
    for (int j = 0; j < zone.ringParticles; ++j) {
        const float speed = _uniform(mScreenSpace ? mScreenSpeedRange : mSpeedRange);
        const Vector2 size = _uniform(mSizeRange) * scale;
        const Vector2 growTo = _uniform(mGrowToRange) * scale;
        const Vector2 startSize = _uniform(mStartSizeRange) * scale;
        const float mass = _uniform(mMassRange);
        const float angle = _uniform(mAngleRange);
        const float omega = _uniform(mOmegaRange);
        const float life = _uniform(mLifeTimeRange);
        const float fade = _uniform(mFadeTimeRange);
        // Needs at least one texture, as the remainder would otherwise divide by 0; _runEmission
        // returns early when there is none.
        const int textureIndex = static_cast<int>(static_cast<size_t>(std::rand()) % mTextures.size());
        // Spreads the ring evenly: four particles get 0, 90, 180 and 270 degrees, in radians.
        const float phi = static_cast<float>(j) * TWO_PI / static_cast<float>(zone.ringParticles);
        // Normalised after the node's transform, so that the node's scale does not change the
        // speed.
        const Vector2 direction =
            transformVector(VectorTools::rotateVector(Vector2::UnitX, baseDirection + phi)).normalisedCopy();
        const Vector2 velocity = direction * speed;
        Vector2 position = spawn;
        if (zone.ringRadius > 0.0f) {
            if (zone.ringParticles > 1) {
                position += scale * Vector2(std::cos(phi) * zone.ringRadius, std::sin(phi) * zone.ringRadius);
            } else {
                // A lone particle has phi 0 and would be shifted along x each time, so it is moved
                // along its own direction of travel instead.
                position += velocity.normalisedCopy() * zone.ringRadius;
            }
        }
        int index = -1;
        // The speed is carried by the old position, one velocity behind the new one; the separate
        // velocity and force arguments are zero. If the particle cannot be added it is skipped,
        // and index is not used.
        if (!mParticles.addParticle(mass, position, position - velocity, angle, size, Vector2::Zero, Vector2::Zero,
                                    life, omega, textureIndex, index)) {
            continue;
        }
        Particle& p = mParticles.getParticle(index);
        // The values below are copied at emission, so later setter calls leave particles that are
        // already live unchanged.
        p.useGravity = mUseGravity;
        p.startSize = startSize;
        p.endSize = growTo;
        p.fadeLength = fade;
        p.apexStart = mApexTimeSpan.min;
        p.apexEnd = mApexTimeSpan.max;
        p.easeGrowth = mEaseGrowth;
        p.easeShrink = mEaseShrink;
    }
}

void ParticleEmitter::draw(SpriteBatch* batch) {
    VORLANE_ASSERT(batch);
    mParticles.drawParticles(*batch, mTextures, Color::White, 100);
}

void ParticleEmitter::addEmitterZone(const EmitterZone& zone) { mZones.push_back(zone); }

void ParticleEmitter::addTexture(const SharedPtr<Texture>& texture) { mTextures.push_back(texture); }

// Unlike the float ranges, the size ranges are stored without asserting that min is below max.
void ParticleEmitter::setSizeRange(const Vector2& min, const Vector2& max) { mSizeRange = SizeRange{min, max}; }

void ParticleEmitter::setStartSizeRange(const Vector2& min, const Vector2& max) {
    mStartSizeRange = SizeRange{min, max};
}

void ParticleEmitter::setGrowToRange(const Vector2& min, const Vector2& max) { mGrowToRange = SizeRange{min, max}; }

// Takes degrees and stores radians, which _emitFromZone uses directly: 90 to 180 is kept as half
// pi to pi.
void ParticleEmitter::addDirectionRangeDegrees(float minDir, float maxDir) {
    VORLANE_ASSERT(minDir >= 0 && minDir < 360.0f);
    VORLANE_ASSERT(maxDir >= 0 && maxDir < 360.0f);
    VORLANE_ASSERT(minDir <= maxDir);
    mDirectionRanges.push_back(Range{degToRad(minDir), degToRad(maxDir)});
}

void ParticleEmitter::setSpeedRange(float minSpeed, float maxSpeed) {
    VORLANE_ASSERT(minSpeed <= maxSpeed);
    mSpeedRange = Range{minSpeed, maxSpeed};
}

void ParticleEmitter::setScreenSpeedRange(float minSpeed, float maxSpeed) {
    VORLANE_ASSERT(minSpeed <= maxSpeed);
    mScreenSpeedRange = Range{minSpeed, maxSpeed};
}

void ParticleEmitter::setParticlesPerSecond(float minPPS, float maxPPS) {
    VORLANE_ASSERT(minPPS <= maxPPS);
    mParticlesPerSecondRange = Range{minPPS, maxPPS};
    // Draws an interval at once, because the initial 0 would keep update from ever emitting, and a
    // new rate applies without waiting for the next event.
    _drawNextInterval();
}

void ParticleEmitter::setMassRange(float minMass, float maxMass) {
    VORLANE_ASSERT(minMass <= maxMass);
    mMassRange = Range{minMass, maxMass};
}

// The range is kept in degrees as given, unlike the direction ranges.
void ParticleEmitter::setAngleRange(float minAngle, float maxAngle) {
    VORLANE_ASSERT(minAngle >= 0 && minAngle < 360.0f);
    VORLANE_ASSERT(maxAngle >= 0 && maxAngle < 360.0f);
    VORLANE_ASSERT(minAngle <= maxAngle);
    mAngleRange = Range{minAngle, maxAngle};
}

void ParticleEmitter::setOmegaRange(float minOmega, float maxOmega) {
    VORLANE_ASSERT(minOmega <= maxOmega);
    mOmegaRange = Range{minOmega, maxOmega};
}

void ParticleEmitter::setLifeTimeRange(float minLifeTime, float maxLifeTime) {
    VORLANE_ASSERT(minLifeTime <= maxLifeTime);
    mLifeTimeRange = Range{minLifeTime, maxLifeTime};
}

void ParticleEmitter::setFadeTimeRange(float minFadeTime, float maxFadeTime) {
    VORLANE_ASSERT(minFadeTime <= maxFadeTime);
    mFadeTimeRange = Range{minFadeTime, maxFadeTime};
}

void ParticleEmitter::setApexTimeSpan(float startApexTime, float endApexTime) {
    VORLANE_ASSERT(startApexTime <= endApexTime);
    mApexTimeSpan = Range{startApexTime, endApexTime};
}

void ParticleEmitter::setSizeSlerp(bool grow, bool shrink) {
    mEaseGrowth = grow;
    mEaseShrink = shrink;
}

void ParticleEmitter::setGravity(const Vector2& gravity, bool useGravity) {
    mGravity = gravity;
    mUseGravity = useGravity;
}

void ParticleEmitter::setNumParticles(float n) {
    // Truncated like the int it is; values beyond an int (or NaN) would be undefined.
    if (!(n > static_cast<float>(INT_MIN) && n < static_cast<float>(INT_MAX))) {
        Logger::printf(CATEGORY, Logger::ERROR, "ParticleEmitter: %f emission events cannot be counted; unlimited",
                       static_cast<double>(n));
        mEmissionsLeft = -1;
        return;
    }
    // The fraction is dropped: 2.9 allows two events, and -0.5 becomes 0, which stops emission.
    mEmissionsLeft = static_cast<int>(n);
}

void ParticleEmitter::setActive(bool active) { mActive = active; }

void ParticleEmitter::setScreenSpace(bool screenSpace) {
    // The sign flips only on a real change, so repeating a call does not turn gravity round again.
    // It is -1 exactly while screen space is on, and the speed range follows the same flag for new
    // particles.
    if (screenSpace != mScreenSpace) {
        mGravitySign = -mGravitySign;
        mScreenSpace = screenSpace;
    }
}

}  // namespace Vorlane

/*
 * Gives tests an interactive object with its protected state opened up, a recorder for load
 * callbacks and a fixture that writes object files. A test builds XML elements with shapeElement()
 * and defaultsElement(), has writeObject() wrap and store them, and gets back the path that names
 * the file. TestObject notes the pending load count inside its hooks, which lets a test check the
 * order of the loading steps.
 */
#pragma once

#include "../Support/SoundListFixture.h"

#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KDRTest {

// An object whose inner state the tests read, and which counts its loading hooks.
class TestObject : public Cascadoria::InteractiveObject {
public:
    // The defaults put the object at the origin, unturned and at scale 1, so local and world
    // coordinates agree.
    explicit TestObject(const Vorlane::Vector2& position = Vorlane::Vector2(0.0f, 0.0f), float angle = 0.0f,
                        const Vorlane::Vector2& scale = Vorlane::Vector2(1.0f, 1.0f))
        : InteractiveObject(position, angle, scale, true, false) {}

    using InteractiveObject::_applyConstraints;
    using InteractiveObject::_buildVaccuum;
    using InteractiveObject::_buildWindStrip;
    using InteractiveObject::_handleCollision;
    using InteractiveObject::_inferMotorPosition;
    using InteractiveObject::_updateGlobalShape;
    using InteractiveObject::_updateVacuum;
    using InteractiveObject::mAngularVelocity;
    using InteractiveObject::mDegreesPerSecond;
    using InteractiveObject::mGravityScale;
    using InteractiveObject::mMaxRelativeAngle;
    using InteractiveObject::mMotorCommand;
    using InteractiveObject::mMotorDirection;
    using InteractiveObject::mMotorEases;
    using InteractiveObject::mMotorMoveSpeeds;
    using InteractiveObject::mMotorOn;
    using InteractiveObject::mMotorPingPong;
    using InteractiveObject::mMotorRate;
    using InteractiveObject::mMotorSound;
    using InteractiveObject::mMotorTurnSpeeds;
    using InteractiveObject::mMotorWaitTimes;
    using InteractiveObject::mMotorWaitTurns;
    using InteractiveObject::mMotorWaiting;
    using InteractiveObject::mMute;
    using InteractiveObject::mPathIsClosed;
    using InteractiveObject::mPinAngle;
    using InteractiveObject::mPinMaxAngle;
    using InteractiveObject::mPinMinAngle;
    using InteractiveObject::mPinPoint;
    using InteractiveObject::mSwitchBehavior;
    using InteractiveObject::mSwitchMultiplier;
    using InteractiveObject::mTimers;
    using InteractiveObject::mVacuumBlows;
    using InteractiveObject::mVacuumCenterCount;
    using InteractiveObject::mVacuumCountdown;
    using InteractiveObject::mVacuumFriction;
    using InteractiveObject::mVacuumMaxD;
    using InteractiveObject::mVacuumRayCount;
    using InteractiveObject::mVacuumTimer;
    using InteractiveObject::mVelocity;
    using InteractiveObject::mWindColors;
    using InteractiveObject::mWindPositions;
    using InteractiveObject::mWindTexCoords;
    using InteractiveObject::mWindTime;

    void setVelocity(const Vorlane::Vector2& velocity) { mVelocity = velocity; }

    // Counts calls instead of setting a flag, so a finish that happens twice shows up as well as
    // one that never comes.
    int finishedCalls = 0;
    // Stays at -1 until _initFinished() runs, which tells "not finished yet" apart from "finished
    // with 0 pending".
    int pendingWhenFinished = -1;
    // The pending count each time a sprite had been sized.
    std::vector<int> pendingAtSpriteLoads;

protected:
    // Replaces the base hook without calling it, so a TestObject gets none of the base version's
    // work at this point.
    void _initFinished() override {
        ++finishedCalls;
        pendingWhenFinished = mPendingLoads;
    }
    void _spriteHasLoaded(Vorlane::Sprite*) override { pendingAtSpriteLoads.push_back(mPendingLoads); }
};

// Keeps every object an init callback reported.
struct InitRecorder {
    // The callback refers to this recorder by address, so the recorder has to stay in place and
    // outlive whatever may still call it.
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &InitRecorder::onLoaded); }
    // The parameter arrives untyped and the cast is not checked, so this must be registered only
    // where InitCallbackParameters are sent.
    void onLoaded(void* parameters) {
        reported.push_back(static_cast<Cascadoria::InteractiveObject::InitCallbackParameters*>(parameters)->object);
    }
    // Plain pointers in the order of the calls. The recorder does not own the objects, and one
    // that reports twice is listed twice.
    std::vector<Cascadoria::InteractiveObject*> reported;
};

// A content folder for object files, with the file and sound managers over it.
class InteractiveFixture : public SoundListFixture {
protected:
    // Writes "Objects/<name>.hs" around the body and returns its path as the game names it.
    std::string writeObject(const std::string& name, const std::string& body) {
        // The body goes in unchanged, so it must already consist of well-formed elements, such as
        // those from shapeElement().
        return writeRaw(name, "<?xml version=\"1.0\"?>\n<InteractiveObject>\n" + body + "</InteractiveObject>\n");
    }
    // Adds no XML of its own, so a test can also store an empty or malformed file. The name fan is
    // written as Objects/fan.hs in the content folder and returned as /Objects/fan.hs, with a
    // leading slash.
    std::string writeRaw(const std::string& name, const std::string& contents) {
        dir.write("Objects/" + name + ".hs", contents);
        return "/Objects/" + name + ".hs";
    }

    static std::string shapeElement(const std::vector<Vorlane::Vector2>& points) {
        std::string shape = "  <Shape>\n";
        for (const Vorlane::Vector2& p : points) {
            // std::to_string writes six decimals, so the point (-0.5, 0.5) becomes "-0.500000
            // 0.500000" and finer digits are lost.
            shape += "    <Point pos=\"" + std::to_string(p.x) + " " + std::to_string(p.y) + "\"/>\n";
        }
        return shape + "  </Shape>\n";
    }
    static std::string defaultsElement(const Vorlane::PropertyList& properties) {
        std::string defaults = "  <DefaultProperties>\n";
        for (const auto& entry : properties) {
            // Names and values are not escaped, so a quote or an ampersand in them would spoil the
            // file. An empty list still gives a valid, empty element.
            defaults += "    <Property name=\"" + entry.first + "\" value=\"" + entry.second.asString() + "\"/>\n";
        }
        return defaults + "  </DefaultProperties>\n";
    }

    // The unit square around the object's centre.
    static std::vector<Vorlane::Vector2> unitSquare() {
        // The corners run counter-clockwise with y pointing up, starting at the lower left.
        return {Vorlane::Vector2(-0.5f, -0.5f), Vorlane::Vector2(0.5f, -0.5f), Vorlane::Vector2(0.5f, 0.5f),
                Vorlane::Vector2(-0.5f, 0.5f)};
    }

    InitRecorder recorder;
};

// Compares the axes separately, so a diagonal error may reach about 1.4 times the tolerance. A
// miss on x does not stop the check of y.
inline void expectNear(const Vorlane::Vector2& actual, const Vorlane::Vector2& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace KDRTest

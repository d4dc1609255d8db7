/*
 * Gives each loading test a headless GL context, new managers and a temporary content folder, then
 * turns text maps and property lists into level and object files there. Loading builds a World,
 * counts completions through a callback, and hands the world to the test. A text dump of the
 * loaded state, with rounded numbers, lets tests compare whole levels. A separate file source can
 * hold back object reads until a test releases them.
 */
#include "LevelFixture.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/StarSeed.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "ContentTools/PngFile.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Textures/TextureManager.h"
#include "LevelGen/LevelMap.h"
#include "TestSupport/HeadlessGLContext.h"
#include "Utilities/Callback.h"
#include "Utilities/PlatformManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using Cascadoria::InteractiveObject;
using Cascadoria::LevelLoadingAccess;
using Cascadoria::Spout;
using Cascadoria::World;
using namespace Vorlane;

namespace LoadingTest {

// Reports every file as absent, passing the callback and user data back to the file manager
// unchanged.
void DeferredObjectFiles::fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData) {
    FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
}

// Logs every requested name, then fails the read at once unless holding is on and the name starts
// with the nine characters "/Objects/". Held reads keep their callback and user data, so they can
// be failed later in the same way.
void DeferredObjectFiles::readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData) {
    mRequested.push_back(name);
    if (!mHold || name.compare(0, 9, "/Objects/") != 0) {
        FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
        return;
    }
    mHeld.push_back(Held{name, callback, userData});
}

void DeferredObjectFiles::releaseAll() {
    // The list is swapped out before the loop because failing a read may lead to another readFile
    // call. Such a call appends to the now empty mHeld and not to the vector being walked, and if
    // held it waits for the next release.
    std::vector<Held> held;
    held.swap(mHeld);
    for (Held& read : held) {
        FileManager::getInstancePtr()->_readFail(read.name, this, read.callback, read.userData);
    }
}

namespace {

// Runs both before and after a test. SetUp asks for the file and platform managers right
// afterwards and relies on getting new instances, without base paths or platform settings from the
// previous test.
void freshManagers() {
    // The characters outlive a level; one test's actors must not reach the next.
    CharacterManager::destroyInstance();
    delete FileManager::getInstancePtr();
    delete PlatformManager::getInstancePtr();
    TextureManager::getManager()->clearCache();
}

// A level with a room places its character, so every test folder has the characters' files.
void copyCharacterContent(const std::string& to) {
    const char* content = std::getenv("KDR_STAGED_CONTENT");
    // A fatal assertion returns from this helper only, before a path is built from a null pointer.
    // SetUp calls the helper last, so nothing there runs on without the files.
    ASSERT_TRUE(content);
    for (const char* folder : {"Skeletons", "Animations", "Sprites/Characters", "Textures/Characters", "Curves/Characters",
                               "Particles"}) {
        const std::filesystem::path from = std::filesystem::path(content) / folder;
        // A folder absent from the staged content is skipped, not treated as a failure.
        if (std::filesystem::exists(from)) {
            std::filesystem::create_directories(std::filesystem::path(to) / folder);
            std::filesystem::copy(from, std::filesystem::path(to) / folder, std::filesystem::copy_options::recursive);
        }
    }
}

// Rounds to hundredths and turns negative zero into plain zero, so tiny differences in sign don't
// change a dump. For example, -0.004 scales to -0.4, rounds to -0 and prints as "0.00" instead of
// "-0.00".
std::string fixed(float value) {
    char text[32];
    const float rounded = std::round(value * 100.0f) / 100.0f;
    std::snprintf(text, sizeof text, "%.2f", rounded == 0.0f ? 0.0f : rounded);
    return text;
}

unsigned int liveParticles(const FluidParticleSet& particles) {
    unsigned int live = 0;
    for (int i = 0; i <= particles.getHighestLiveIndex(); ++i) {
        live += particles.getParticle(i).alive ? 1 : 0;
    }
    return live;
}

std::string point(const Vector2& p) { return "(" + fixed(p.x) + ", " + fixed(p.y) + ")"; }

}  // namespace

void LevelFixture::SetUp() {
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
    ASSERT_TRUE(context.valid()) << context.error();
    freshManagers();
    PlatformManager::getInstancePtr()->setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                                                   PlatformManager::FORM_FACTOR_HANDSET,
                                                   PlatformManager::CPU_QUALITY_HIGH,
                                                   PlatformManager::GPU_QUALITY_MEDIUM);
    // Comes after setPlatform so that the tags are worked out from the platform chosen above.
    FileManager::getInstancePtr()->updatePlatformTags();
    FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
    copyCharacterContent(dir.path());
}

void LevelFixture::TearDown() { freshManagers(); }

// Writes the image and its metafile under the same base name. A failed assertion ends only this
// method, so the calling test still carries on to its next statement.
void LevelFixture::writeLevel(const std::string& name, const std::string& map) {
    LevelGen::Level level;
    std::string error;
    ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
    std::vector<unsigned char> png;
    ASSERT_TRUE(ContentTools::encodePng(level.image, png));
    // Building the string from a range keeps the zero bytes of the PNG data.
    dir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
    dir.write("Levels/" + name + ".xml", level.metafile);
}

void LevelFixture::writeObject(const std::string& name, const std::vector<std::string>& defaults) {
    // The unit square as its shape, like the object files the game ships.
    std::string xml = "<InteractiveObject>\n  <Shapes>\n    <Shape>\n"
                      "      <Point pos=\"-0.5 -0.5\"/><Point pos=\"0.5 -0.5\"/>\n"
                      "      <Point pos=\"0.5 0.5\"/><Point pos=\"-0.5 0.5\"/>\n"
                      "    </Shape>\n  </Shapes>\n  <DefaultProperties>\n";
    for (const std::string& entry : defaults) {
        // Splits at the first equals sign, so "A=b=c" gives the name A and the value "b=c". Each
        // entry needs one: without it, npos + 1 wraps to 0 and the whole entry becomes both name
        // and value. The text goes into the XML unescaped.
        const size_t equals = entry.find('=');
        xml += "    <Property name=\"" + entry.substr(0, equals) + "\" value=\"" + entry.substr(equals + 1) + "\"/>\n";
    }
    xml += "  </DefaultProperties>\n</InteractiveObject>\n";
    dir.write("Objects/" + name + ".hs", xml);
}

void LevelFixture::writeGoalObjects() {
    writeObject("tobble_shower_head", {"Goal=1", "GoalPreset=Tobble"});
    writeObject("shower_head_bartle", {"Goal=1", "GoalPreset=Bartle"});
    writeObject("basic_drain", {"SpoutType=drain"});
}

std::unique_ptr<World> LevelFixture::load(const std::string& name, const std::function<void(World&)>& configure) {
    return loadFile("/Levels/" + name + ".png", configure);
}

std::unique_ptr<World> LevelFixture::loadFile(const std::string& image, const std::function<void(World&)>& configure) {
    std::unique_ptr<World> world(new World(0.8f, 213));
    // Runs before loadLevel, so settings made here are in place while the level loads.
    if (configure) {
        configure(*world);
    }
    // Reset before loading starts, since the callback can arrive while loadLevel is still running.
    // The count therefore covers the latest load only. The callback points at this fixture, which
    // must outlive any load still pending.
    mCompletions = 0;
    world->loadLevel(image, makeMemberCallback(this, &LevelFixture::_done));
    return world;
}

std::string LevelFixture::dump(const World& world) {
    std::ostringstream out;
    const Cascadoria::Grid& grid = LevelLoadingAccess::grid(world);
    out << "grid " << grid.getNumDivWidth() << "x" << grid.getNumDivHeight() << "\n";
    out << "room " << point(world.getRoomPosition()) << "\n";
    // Indexed by fluid type, so the names must follow the order of the enum and cover every value
    // below FT_Size.
    static const char* const fluidNames[] = {"steam", "water", "mud", "contaminated", "ooze"};
    out << "fluid";
    for (int type = 0; type < CascadoriaConstants::FT_Size; ++type) {
        const unsigned int count = liveParticles(*world.getFluids()->getParticlesForFluid(type));
        // Fluids with no live particles are left out, so an empty level prints just "fluid".
        if (count) {
            out << " " << fluidNames[type] << "=" << count;
        }
    }
    out << "\n";
    for (const InteractiveObject* object : LevelLoadingAccess::objects(world)) {
        out << "object " << object->getName() << " type=" << object->getInteractiveType() << " at "
            << point(object->getWorldPosition()) << " file=" << object->getFilename();
        if (object->getParent()) {
            out << " parent=" << object->getParent()->getName();
        }
        // Only spouts have connections. One with probability 0.5 adds its target's name followed
        // by "@0.50".
        if (const Spout* spout = dynamic_cast<const Spout*>(object)) {
            for (const Spout::SpoutConnection& connection : spout->getConnectedSpouts()) {
                out << " -> " << connection.spout->getName() << "@" << fixed(connection.probability);
            }
        }
        out << "\n";
    }
    for (const World::RegionInfo& region : LevelLoadingAccess::regions(world)) {
        out << "region " << region.topLeft.xDiv << "," << region.topLeft.yDiv << " " << region.bottomRight.xDiv << ","
            << region.bottomRight.yDiv;
        for (const auto& property : region.properties) {
            out << " " << property.first << "=" << property.second.asString();
        }
        out << "\n";
    }
    const Cascadoria::GameState* state = LevelLoadingAccess::gameState(world);
    // The first matching preset wins, and "none" means that none of the three matched.
    out << "goal " << LevelLoadingAccess::goalPreset(world) << " preset="
        << (state->isPreset(Cascadoria::GameState::PRESET_TOBBLE)       ? "tobble"
            : state->isPreset(Cascadoria::GameState::PRESET_BARTLE)     ? "bartle"
            : state->isPreset(Cascadoria::GameState::PRESET_DUCKS_ONLY) ? "ducks"
                                                                        : "none")
        << " feeders";
    for (const Spout* feeder : LevelLoadingAccess::feeders(world)) {
        out << " " << feeder->getName();
    }
    out << " ducks=" << LevelLoadingAccess::ducks(world).size() << "\n";
    out << "bonus=" << LevelLoadingAccess::bonus(world) << " mystery=" << LevelLoadingAccess::mystery(world)
        << " pending=" << LevelLoadingAccess::pendingLoads(world) << "\n";
    return out.str();
}

}  // namespace LoadingTest

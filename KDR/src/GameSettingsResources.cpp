// Resources of the game settings: the fluid table's textures and suffixed texture names.
#include "GameSettings.h"

#include "Graphics/Textures/TextureManager.h"
#include "Utilities/PlatformManager.h"

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const char* const kRodurColor = "/Textures/rodur_color.png";
// The lighter colour image for GPUs of medium quality and below.
const char* const kRodurColorLowGPU = "/Textures/rodur_color_gpu1.png";
const char* const kRodurColorOoze = "/Textures/rodur_color_ooze.png";
const char* const kRodurAlpha = "/Textures/rodur_alpha.png";

SharedPtr<Texture> texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

std::string withSuffix(const std::string& name, const std::string& suffix) {
    return suffix.empty() ? name : name + "_" + suffix;
}

}  // namespace

void GameSettings::loadFluidTextures() {
    bool highQuality = PlatformManager::getInstancePtr()->getGPUQuality() > PlatformManager::GPU_QUALITY_MEDIUM;
    std::string rodurColor = highQuality ? kRodurColor : kRodurColorLowGPU;
    FluidDescription* fluids = FluidDescriptions;

    fluids[FT_Rodur].colorTexture = texture(rodurColor);
    fluids[FT_Contaminated].colorTexture = texture(rodurColor);
    fluids[FT_Lava].colorTexture = texture(rodurColor);
    fluids[FT_Steam].colorTexture = texture("/Textures/steam_color.png");
    fluids[FT_Mud].colorTexture = texture(rodurColor);

    fluids[FT_Rodur].secondTexture = texture(rodurColor);
    fluids[FT_Contaminated].secondTexture = texture(kRodurColor);
    fluids[FT_Lava].secondTexture = texture(kRodurColorOoze);
    fluids[FT_Steam].secondTexture = texture("/Textures/steam_murk.png");
    fluids[FT_Mud].secondTexture = texture(kRodurColorOoze);

    fluids[FT_Rodur].alphaTexture = texture(kRodurAlpha);
    fluids[FT_Contaminated].alphaTexture = texture(kRodurAlpha);
    fluids[FT_Lava].alphaTexture = texture(kRodurAlpha);
    fluids[FT_Steam].alphaTexture = texture("/Textures/steam_alpha.png");
    fluids[FT_Mud].alphaTexture = texture(kRodurAlpha);
}

std::string GameSettings::appendPromotion(std::string name) { return withSuffix(name, promotionSuffix); }

std::string GameSettings::appendTheme(std::string name) { return withSuffix(name, themeSuffix); }

std::string GameSettings::appendDuckSuffix(std::string name) { return withSuffix(name, duckSuffix); }

}  // namespace Cascadoria

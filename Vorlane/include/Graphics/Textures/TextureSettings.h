/*
 * Bundles one texture's load and sampling options with two flags for work still to be done.
 * Setters store a value, and some also raise a flag; whoever carries out the work reads the flag
 * and then clears it through reloaded() or reapplied(). Copies carry their own flags, so clearing
 * them on one copy leaves the others pending.
 */
#pragma once

#include <string>

namespace Vorlane {

// Pixel format of a texture in GL memory.
enum TextureInMemoryColorspace : int {
    // The numbers differ from RenderTexture2D::BufferFormat, where 1 is R5G5B5A1 and 2 is R5G6B5,
    // so convert by name and not by cast.
    TextureColorspaceR8G8B8A8 = 0,
    TextureColorspaceR5G6B5 = 1,
    TextureColorspaceR5G5B5A1 = 2,
    TextureColorspaceR4G4B4A4 = 3
};

// Load and sampling options of one texture. Changing an option that alters the pixels raises
// "should reload", a sampling option "should reapply"; the texture manager acts on both.
class TextureSettings {
public:
    // Separate bits, combined with OR: the default 2 | 4 = 6 plus PremultiplyAlphaBit gives 7. A
    // value passed to the constructor replaces the default, so passing 1 alone drops the linear
    // and clamp bits.
    enum OptionBits : unsigned int {
        PremultiplyAlphaBit = 1,
        LinearFilterBit = 2,
        ClampToEdgeBit = 4,
        GreyscaleBit = 8,
        ColorFilterBit = 16
    };

    // 6 (linear filtering, clamp to edge, no pixel processing) is what the engine uses everywhere.
    explicit TextureSettings(unsigned int flags = LinearFilterBit | ClampToEdgeBit);

    void setPremultiplyAlpha(bool value);
    void setApplyColorFilter(bool value);
    void setColorspace(TextureInMemoryColorspace value);
    // Raises should reload even when the value is unchanged.
    void setAlphaScale(float value);
    // The channel and brightness setters raise neither flag; a change that must reach an already
    // loaded texture also needs setShouldReload(true).
    void setColorFilterR(float value) { colorFilterR_ = value; }
    void setColorFilterG(float value) { colorFilterG_ = value; }
    void setColorFilterB(float value) { colorFilterB_ = value; }
    void setColorFilterA(float value) { colorFilterA_ = value; }
    void setBrightness(float value) { brightness_ = value; }
    void setMinFilter(unsigned int value);
    void setMagFilter(unsigned int value);
    void setWrapU(unsigned int value);
    void setWrapV(unsigned int value);
    void setStayInMemory(bool value) { stayInMemory_ = value; }
    // Part of the cache key for paths whose own extension is not supported, so changing it changes
    // the key they are looked up under.
    void setUncompressedExt(std::string value) { uncompressedExt_ = value; }
    void setShouldReload(bool value) { shouldReload_ = value; }
    // Leaves a pending reapply standing; that one is cleared separately by reapplied().
    void reloaded() { shouldReload_ = false; }
    void reapplied() { shouldReapply_ = false; }

    bool getPremultiplyAlpha() const { return premultiplyAlpha_; }
    bool getConvertToGreyscale() const { return convertToGreyscale_; }
    float getAlphaScale() const { return alphaScale_; }
    TextureInMemoryColorspace getColorspace() const { return colorspace_; }
    unsigned int getMinFilter() const { return minFilter_; }
    unsigned int getMagFilter() const { return magFilter_; }
    unsigned int getWrapU() const { return wrapU_; }
    unsigned int getWrapV() const { return wrapV_; }
    bool getApplyColorFilter() const { return applyColorFilter_; }
    float getColorFilterR() const { return colorFilterR_; }
    float getColorFilterG() const { return colorFilterG_; }
    float getColorFilterB() const { return colorFilterB_; }
    float getColorFilterA() const { return colorFilterA_; }
    float getBrightness() const { return brightness_; }
    bool getStayInMemory() const { return stayInMemory_; }
    bool getShouldReload() const { return shouldReload_; }
    bool getShouldReapply() const { return shouldReapply_; }
    // The reference lives only as long as this object; copy the string when the settings are a
    // temporary, such as the result of TextureManager::getTextureSettings.
    const std::string& getUncompressedExt() const { return uncompressedExt_; }

    void debugLog() const;

private:
    bool shouldReload_;
    bool shouldReapply_;
    bool stayInMemory_;
    bool premultiplyAlpha_;
    bool convertToGreyscale_;
    float alphaScale_;
    TextureInMemoryColorspace colorspace_;
    unsigned int minFilter_;
    unsigned int magFilter_;
    unsigned int wrapU_;
    unsigned int wrapV_;
    std::string uncompressedExt_;
    bool applyColorFilter_;
    float colorFilterR_;
    float colorFilterG_;
    float colorFilterB_;
    float colorFilterA_;
    float brightness_;
};

}  // namespace Vorlane

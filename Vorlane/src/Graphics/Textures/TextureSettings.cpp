/*
 * Keeps one texture's load and sampling options together with two pending flags. Setters that
 * affect the pixel data raise shouldReload_, and those for filters and wrapping raise
 * shouldReapply_, which needs no new file read. Nothing is applied here: the texture manager reads
 * the flags, does the work and clears them.
 */
#include "Graphics/Textures/TextureSettings.h"

#include "Utilities/Logger.h"

#include <GLES/gl.h>

namespace Vorlane {

// The colour filter is off unless a caller sets it; these weights give it a plain grey.
TextureSettings::TextureSettings(unsigned int flags)
    : shouldReload_(false),
      shouldReapply_(false),
      stayInMemory_(false),
      premultiplyAlpha_((flags & PremultiplyAlphaBit) != 0),
      convertToGreyscale_((flags & GreyscaleBit) != 0),
      alphaScale_(1.0f),
      colorspace_(TextureColorspaceR8G8B8A8),
      minFilter_((flags & LinearFilterBit) ? GL_LINEAR : GL_NEAREST),
      magFilter_(minFilter_),
      wrapU_((flags & ClampToEdgeBit) ? GL_CLAMP_TO_EDGE : GL_REPEAT),
      wrapV_(wrapU_),
      uncompressedExt_(),
      applyColorFilter_((flags & ColorFilterBit) != 0),
      colorFilterR_(0.3f),
      colorFilterG_(0.59f),
      colorFilterB_(0.11f),
      colorFilterA_(1.0f),
      brightness_(1.0f) {}

// Asks for a reload only on a real change. Switching the value and then back leaves the flag
// raised, because the setter never lowers it.
void TextureSettings::setPremultiplyAlpha(bool value) {
    if (premultiplyAlpha_ != value) {
        shouldReload_ = true;
    }
    premultiplyAlpha_ = value;
}

void TextureSettings::setApplyColorFilter(bool value) {
    if (applyColorFilter_ != value) {
        shouldReload_ = true;
    }
    applyColorFilter_ = value;
}

void TextureSettings::setColorspace(TextureInMemoryColorspace value) {
    if (colorspace_ != value) {
        shouldReload_ = true;
    }
    colorspace_ = value;
}

// Raises the flag even for an equal value, unlike the setters above, so each call costs a reload
// of a cached texture.
void TextureSettings::setAlphaScale(float value) {
    alphaScale_ = value;
    shouldReload_ = true;
}

void TextureSettings::setMinFilter(unsigned int value) {
    minFilter_ = value;
    shouldReapply_ = true;
}

// The constructor starts this equal to the minifying filter; afterwards the two change
// independently.
void TextureSettings::setMagFilter(unsigned int value) {
    magFilter_ = value;
    shouldReapply_ = true;
}

void TextureSettings::setWrapU(unsigned int value) {
    wrapU_ = value;
    shouldReapply_ = true;
}

void TextureSettings::setWrapV(unsigned int value) {
    wrapV_ = value;
    shouldReapply_ = true;
}

// Filters and wraps print as decimal GL constants, so GL_LINEAR shows as 9729 and GL_REPEAT as
// 10497. The pending flags and the colour filter are not printed.
void TextureSettings::debugLog() const {
    Logger::printf("Vorlane", Logger::DEBUG,
                   "pA[%d] grey[%d] aS[%f] minF[%d] magF[%d] wrapU[%d] wrapV[%d] colorspace[%d] stayInMem[%d]",
                   premultiplyAlpha_, convertToGreyscale_, static_cast<double>(alphaScale_), minFilter_, magFilter_,
                   wrapU_, wrapV_, colorspace_, stayInMemory_);
}

}  // namespace Vorlane

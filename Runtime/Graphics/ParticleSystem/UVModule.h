/*
 * Describes how a particle samples a sheet of tilesX by tilesY frames and writes the result
 * through Update into the caller's frames array. Transfer carries the same settings to and from
 * storage, and CheckConsistency is the hook for keeping them valid. The defaults describe a sheet
 * of one tile.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Texture-sheet animation: one sheet position per particle, a fraction of the whole sheet.
class UVModule : public ParticleSystemModule {
public:
    enum { kWholeSheet = 0, kSingleRow = 1 };

    UVModule()
        : ParticleSystemModule(false), tilesX(1), tilesY(1), animationType(kWholeSheet), rowIndex(0), cycles(1.0f), randomRow(true) {}
    const char* GetName() const override { return "UVModule"; }
    static const char* GetTypeString() { return "UVModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        // randomRow is a bool, so the stream can stand off a boundary here; Align restores it for
        // whatever is stored next.
        transfer.Align();
    }
    void Update(const ParticleArrays& ps, float* frames) const;

    MinMaxCurve frameOverTime;
    int tilesX;
    int tilesY;
    int animationType;
    int rowIndex;
    float cycles;
    bool randomRow;
};

#include "Runtime/Misc/PlatformServices.h"

namespace {

PlatformServices*& Installed() {
    static PlatformServices* services = nullptr;
    return services;
}

}  // namespace

void SetPlatformServices(PlatformServices* services) { Installed() = services; }

PlatformServices& GetPlatformServices() {
    static PlatformServices nothing;
    PlatformServices* services = Installed();
    return services != nullptr ? *services : nothing;
}

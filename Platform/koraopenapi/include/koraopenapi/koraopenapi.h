#pragma once

#include "koraopenapi/KoraLog.h"
#include "koraopenapi/KoraMedia.h"
#include "koraopenapi/KoraStandIn.h"
#include "koraopenapi/KoraSystem.h"

#pragma once

#include "koraopenapi/KoraLog.h"
#include "koraopenapi/KoraMedia.h"
#include "koraopenapi/KoraMotion.h"
#include "koraopenapi/KoraS3D.h"
#include "koraopenapi/KoraStandIn.h"
#include "koraopenapi/KoraSystem.h"

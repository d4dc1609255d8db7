#pragma once

// The device and vertex-buffer code name the shader runtime's channel binding unqualified.
#include "External/lumeloom/Library/VertexChannelBinding.h"

using Lumeloom::ShaderChannel;
using Lumeloom::VertexChannelBinding;
using Lumeloom::kShaderChannelColor;
using Lumeloom::kShaderChannelCount;
using Lumeloom::kShaderChannelNormal;
using Lumeloom::kShaderChannelTangent;
using Lumeloom::kShaderChannelTexCoord0;
using Lumeloom::kShaderChannelTexCoord1;
using Lumeloom::kShaderChannelVertex;

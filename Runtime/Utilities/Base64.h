#pragma once

#include <string>

// Standard base64 (A-Z, a-z, 0-9, '+', '/', padded with '='), for bytes kept in text files.
std::string Base64Encode(const std::string& bytes);
// Stops at the first byte outside the alphabet or at padding; what came before is kept.
std::string Base64Decode(const std::string& text);

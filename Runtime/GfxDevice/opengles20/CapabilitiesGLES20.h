#pragma once

// Driver queries of the OpenGL ES 2.0 device.

// Whether `name` is one whole word of the extension string. The string is fetched once and
// kept; ResetExtensionCache makes the next query fetch it again.
bool QueryExtension(const char* name);
void ResetExtensionCache();

// Megapixels per second of a known GPU, or -1.
int GetGraphicsPixelFillrate(int vendorID, int deviceID);

// Reports every pending GL error (eleven at most per call) as an assertion-class message.
void CheckGLESError(const char* prefix, const char* file, int line);

// Diagnostic dump of the vertex attribute arrays to the console.
void DumpVertexArrayState();

#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

// The OES framebuffer-object and map-buffer entry points, fetched once at start-up. The
// engine calls them by their standard names (glBindFramebufferOES, ...), which forward to
// these; a wrapper whose entry point was not found does nothing and returns 0.
extern PFNGLMAPBUFFEROESPROC pfnMapBuffer;
extern PFNGLUNMAPBUFFEROESPROC pfnUnMapBuffer;
extern PFNGLBINDFRAMEBUFFEROESPROC pfnBindFrameBuffer;
extern PFNGLDELETEFRAMEBUFFERSOESPROC pfnDeleteFrameBuffer;
extern PFNGLGENFRAMEBUFFERSOESPROC pfnGenFrameBuffer;
extern PFNGLCHECKFRAMEBUFFERSTATUSOESPROC pfnCheckFrameBuffer;
extern PFNGLFRAMEBUFFERTEXTURE2DOESPROC pfnFrameBufferTexture2D;

// eglGetProcAddress for the seven, in the order of the list above.
void fetchOESEntryPoints();

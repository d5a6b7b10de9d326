// OpenGL for the layer's own sources: the 2.1 entry points and the framebuffer-object
// extension, all exported by the system's GL library.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

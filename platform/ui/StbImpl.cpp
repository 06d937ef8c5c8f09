// The one place the stb image libraries are compiled: the PNG reader for images and sprites (platform/ui)
// and the PNG writer used both here and by the renderer's screenshots (platform/render). Any other file
// includes <stb_image.h> / <stb_image_write.h> without the IMPLEMENTATION defines, or the link gets
// duplicate definitions.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// The browser build's stb implementations. The desktop links Debian's libstb, which has them
// compiled; here the headers compile them once, for the sources that include the headers alone.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_vorbis.h>  // Debian's header is the whole of stb_vorbis: without STB_VORBIS_HEADER_ONLY it compiles it

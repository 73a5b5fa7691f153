// The implementations of the stb libraries the game uses, for platforms without Debian's
// compiled libstb (the browser and phone builds); elsewhere the system's library is linked.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_image.h"
#include "stb_image_write.h"
#include "stb_truetype.h"
// stb_vorbis.h carries its implementation unless told otherwise.
#include "stb_vorbis.h"

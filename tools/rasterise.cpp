// Build helper: rasterises an SVG at a square pixel size into a PNG (the icon theme's fixed-size icon).
// Usage: eerasterise IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: eerasterise IN.svg SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[2]);
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s || IMG_SavePNG(s, argv[3]) != 0) {
        std::fprintf(stderr, "eerasterise: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(s);
    return 0;
}

#include "platform/sdl/window_pixels.h"

#if defined(EE_X11_PIXELS)

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform::sdl {

namespace {

// Set while a segment is attached: the server refuses one it cannot reach with BadAccess (or BadRequest), which
// must not end the program.
bool attach_refused = false;
int refuse(Display*, XErrorEvent*) {
    attach_refused = true;
    return 0;
}

// The largest window is never more than this many pixels either way.
constexpr int most_w = 7680, most_h = 4320;

class X11Pixels : public WindowPixels {
public:
    X11Pixels(SDL_Window* w, Display* d, ::Window win, Visual* v, int depth)
        : sdl_(w), display_(d), window_(win), visual_(v), depth_(depth) {
        gc_ = XCreateGC(d, win, 0, nullptr);
    }
    ~X11Pixels() override {
        release();
        if (gc_) XFreeGC(display_, gc_);
    }
    X11Pixels(const X11Pixels&) = delete;
    X11Pixels& operator=(const X11Pixels&) = delete;

    bool reach(pixels::Target& t) override {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(sdl_, &w, &h);
        w = std::clamp(w, 1, most_w);
        h = std::clamp(h, 1, most_h);
        if ((w > cap_w_ || h > cap_h_) && !grow(w, h)) return false;
        w_ = w;
        h_ = h;
        t = pixels::Target{reinterpret_cast<Uint32*>(image_->data), image_->bytes_per_line / 4, 0, 0,
                           SDL_Rect{0, 0, w, h}};
        return true;
    }

    void show(const std::vector<SDL_Rect>& places) override {
        if (!image_ || places.empty()) return;
        const SDL_Rect window{0, 0, w_, h_};
        auto put = [&](const SDL_Rect& r) {
            SDL_Rect c;
            if (SDL_IntersectRect(&r, &window, &c))
                XShmPutImage(display_, window_, gc_, image_, c.x, c.y, c.x, c.y, static_cast<unsigned>(c.w),
                             static_cast<unsigned>(c.h), False);
        };
        for (const SDL_Rect& r : places) put(r);
        // The next frame draws into the same memory: the server has read it all first.
        XSync(display_, False);
        if (!warmed_) warm();
    }

    // Made for the display the window is on, or for the window where it is larger.
    bool grow(int w, int h) {
        int cw = std::max(w, cap_w_), ch = std::max(h, cap_h_);
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(sdl_);
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            cw = std::clamp(std::max(cw, bounds.w), 1, most_w);
            ch = std::clamp(std::max(ch, bounds.h), 1, most_h);
        }
        release();
        image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                                 static_cast<unsigned>(cw), static_cast<unsigned>(ch));
        if (!image_) return false;
        if (image_->bits_per_pixel != 32 || image_->red_mask != 0xff0000 || image_->green_mask != 0xff00 ||
            image_->blue_mask != 0xff ||
            image_->byte_order != (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst) ||
            image_->bytes_per_line % 4 != 0) {
            release();
            return false;
        }
        std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(ch);
        segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment_.shmid < 0) {
            release();
            return false;
        }
        void* at = shmat(segment_.shmid, nullptr, 0);
        if (at == reinterpret_cast<void*>(-1)) {
            shmctl(segment_.shmid, IPC_RMID, nullptr);
            release();
            return false;
        }
        segment_.shmaddr = image_->data = static_cast<char*>(at);
        segment_.readOnly = False;
        attach_refused = false;
        XSync(display_, False);
        auto before = XSetErrorHandler(refuse);
        Status attached = XShmAttach(display_, &segment_);
        XSync(display_, False);
        XSetErrorHandler(before);
        // The segment goes once both sides let go of it, also when the program ends abruptly.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (!attached || attach_refused) {
            release();
            return false;
        }
        attached_ = true;
        cap_w_ = cw;
        cap_h_ = ch;
        // The pages get their memory ahead, off the frames, on both sides (here and in warm()): the first frame at a
        // larger size would otherwise spend most of its time on it. Old kernels do without on this side.
        populate_ = std::thread([at, bytes] { madvise(at, bytes, MADV_POPULATE_WRITE); });
        warmed_ = false;
        return true;
    }

private:
    // The server reads all the pixels once, strip by strip into a small pixmap, so that its first look at the part of
    // them a larger window uses is not in that frame. Sent after the first frame is shown; only a frame that follows
    // at once waits for it.
    void warm() {
        warmed_ = true;
        constexpr int strip = 64;
        Pixmap into =
            XCreatePixmap(display_, window_, static_cast<unsigned>(cap_w_), strip, static_cast<unsigned>(depth_));
        for (int y = 0; y < cap_h_; y += strip)
            XShmPutImage(display_, into, gc_, image_, 0, y, 0, 0, static_cast<unsigned>(cap_w_),
                         static_cast<unsigned>(std::min(strip, cap_h_ - y)), False);
        XFreePixmap(display_, into);
        XFlush(display_);
    }

    void release() {
        if (populate_.joinable()) populate_.join();
        if (attached_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
            attached_ = false;
        }
        if (image_) {
            if (image_->data) shmdt(image_->data);
            image_->data = nullptr;
            XDestroyImage(image_);
            image_ = nullptr;
        }
        segment_ = XShmSegmentInfo{};
        cap_w_ = cap_h_ = 0;
    }

    SDL_Window* sdl_;
    Display* display_;
    ::Window window_;
    Visual* visual_;
    int depth_;
    GC gc_ = nullptr;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
    int cap_w_ = 0, cap_h_ = 0; // the size the pixels were made for
    int w_ = 0, h_ = 0;         // the window's size now
    std::thread populate_;
    bool warmed_ = false;
};

} // namespace

std::unique_ptr<WindowPixels> x11_pixels(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* d = info.info.x11.display;
    ::Window win = info.info.x11.window;
    if (!d || !XShmQueryExtension(d)) return nullptr;
    XWindowAttributes attributes;
    // A window of 32 bits would take the pixels' unused top byte as its transparency.
    if (!XGetWindowAttributes(d, win, &attributes) || !attributes.visual || attributes.depth != 24) return nullptr;
    auto p = std::make_unique<X11Pixels>(w, d, win, attributes.visual, attributes.depth);
    pixels::Target t;
    if (!p->reach(t)) return nullptr;
    return p;
}

} // namespace platform::sdl

#else

namespace platform::sdl {

std::unique_ptr<WindowPixels> x11_pixels(SDL_Window*) { return nullptr; }

} // namespace platform::sdl

#endif

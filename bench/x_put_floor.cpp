// The floor a paced window sits on: an Xlib program that only puts a 960x720
// image through MIT-SHM 60 times a second, one sleep a frame (`put`), or
// that first scales a 320x200 picture into it, nearest neighbour, every
// frame (`scale`). bench/cpu-share measures its CPU beside the program's.
// Usage: x_put_floor put|scale
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    const bool scale = argc > 1 && std::strcmp(argv[1], "scale") == 0;
    constexpr int kWidth = 960;
    constexpr int kHeight = 720;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "x_put_floor: no X server with MIT-SHM\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XShmSegmentInfo shared{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                    ZPixmap, nullptr, &shared, kWidth, kHeight);
    shared.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
    shared.shmaddr = image->data = static_cast<char*>(shmat(shared.shmid, nullptr, 0));
    shared.readOnly = False;
    XShmAttach(display, &shared);
    XSync(display, False);
    shmctl(shared.shmid, IPC_RMID, nullptr);

    std::vector<std::uint32_t> picture(320 * 200);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = (i * 2654435761u) & 0xAAAAAA;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto next = std::chrono::steady_clock::now();
    for (std::uint32_t frame = 0;; ++frame) {
        if (scale) {
            picture[frame % picture.size()] ^= 0x00AA00;
            auto* out = reinterpret_cast<std::uint32_t*>(image->data);
            const int pitch = image->bytes_per_line / 4;
            for (int y = 0; y < kHeight; ++y) {
                const std::uint32_t* row = picture.data() + (y * 200 / kHeight) * 320;
                for (int x = 0; x < kWidth; ++x) out[y * pitch + x] = row[x / 3];
            }
        }
        XShmPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight, False);
        XSync(display, False);
        next += period;
        std::this_thread::sleep_until(next);
    }
}

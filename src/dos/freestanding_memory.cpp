// The memory functions a freestanding compiler may call on its own for
// copying or clearing a structure. Written with string instructions so the
// compiler cannot turn them back into calls to themselves. Offsets are
// 32-bit, so the 32-bit forms are used.
#include <cstddef>

extern "C" {

void* memset(void* destination, int value, std::size_t count) {
    void* to = destination;
    asm volatile("rep stosb %%al, %%es:(%%edi)" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return destination;
}

void* memcpy(void* destination, const void* source, std::size_t count) {
    void* to = destination;
    asm volatile("rep movsb %%ds:(%%esi), %%es:(%%edi)" : "+D"(to), "+S"(source), "+c"(count) : : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, std::size_t count) {
    if (destination <= source || static_cast<const char*>(source) + count <= destination) {
        return memcpy(destination, source, count);
    }
    // Overlapping with the destination above: copy from the end down.
    void* to = static_cast<char*>(destination) + count - 1;
    const void* from = static_cast<const char*>(source) + count - 1;
    asm volatile("std\n\trep movsb %%ds:(%%esi), %%es:(%%edi)\n\tcld"
                 : "+D"(to), "+S"(from), "+c"(count)
                 :
                 : "memory");
    return destination;
}

int memcmp(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

}  // extern "C"

// How the page's WebAssembly memory is used, for the heap benchmark (bench/web/heap.mjs) and anyone looking
// at a page in the browser's console (Module.brittle.heap() in web/pre.js). Browser build only.
#include <emscripten/emscripten.h>
#include <emscripten/stack.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>

extern "C" unsigned char __heap_base;  // the linker's: the end of the static data and the stack

namespace {

// The deepest the stack has been: the memory starts zeroed and the stack grows down from its base, so the
// lowest byte that is no longer zero marks it (a frame that wrote only zeros there would be missed, which
// the next frames' return addresses and saved values make unlikely).
std::uintptr_t StackUsed() {
    const auto* end = reinterpret_cast<const unsigned char*>(emscripten_stack_get_end());
    const auto* base = reinterpret_cast<const unsigned char*>(emscripten_stack_get_base());
    const unsigned char* p = end;
    while (p < base && *p == 0) ++p;
    return std::uintptr_t(base - p);
}

}  // namespace

// Writes into out[0..5], in bytes: where the allocator's heap begins (static data and the stack lie below),
// the break (the allocator's top: the memory never gives back what it grew by), what the allocator took from
// the memory so far, what is allocated now, the stack's size and the deepest it has been.
extern "C" EMSCRIPTEN_KEEPALIVE void brittle_heap_stats(double* out) {
    if (!out) return;
    const struct mallinfo info = mallinfo();
    out[0] = double(reinterpret_cast<std::uintptr_t>(&__heap_base));
    out[1] = double(reinterpret_cast<std::uintptr_t>(sbrk(0)));
    out[2] = double(unsigned(info.arena));
    out[3] = double(unsigned(info.uordblks));
    out[4] = double(emscripten_stack_get_base() - emscripten_stack_get_end());
    out[5] = double(StackUsed());
}

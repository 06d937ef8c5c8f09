#pragma once
// The shipped catalogue and the input of the stored-value fuzz targets: one stored value per line, in the
// order of the keys given (an empty line, or the end of the input, leaves the key absent), in a memory store.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/core/Info.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"

namespace brittle::fuzz {

// The shipped catalogue, read once (LLVMFuzzerInitialize); only errors reach stderr.
inline void InitShippedCatalogue() {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Resources::SetContentRoot(BRITTLE_SOURCE_DIR "/content");
    if (!Info::Init().empty()) std::abort();
}

template <std::size_t N>
std::unique_ptr<engine::MemoryStore> StoreFromLines(const uint8_t* data, std::size_t size,
                                                    const char* const (&keys)[N]) {
    auto store = std::make_unique<engine::MemoryStore>();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* key : keys) {
        if (rest.empty()) break;
        const std::size_t end = rest.find('\n');
        const std::string_view value = rest.substr(0, end);
        if (!value.empty()) store->SetText(key, value);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return store;
}

}  // namespace brittle::fuzz

/*
 * Changes reach the wrapped store first, because the page's copy made right after takes only what
 * is already written.
 */
#include "platform/web/PersistedStore.h"

#include "platform/web/WebPage.h"

namespace engine {

void PersistedStore::SetText(std::string_view key, std::string_view value) {
    mStore->SetText(key, value);
    web::PersistFiles();
}

void PersistedStore::DeleteKey(std::string_view key) {
    mStore->DeleteKey(key);
    web::PersistFiles();
}

}  // namespace engine

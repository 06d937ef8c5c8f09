/*
 * Counts nested batches so that only the outermost EndBatch copies the files, after the wrapped
 * store has ended its own batch; an EndBatch without a begin copies nothing.
 */
#include "platform/web/PersistedStore.h"

#include "platform/device/WebPage.h"

namespace engine {

void PersistedStore::SetText(std::string_view key, std::string_view value) {
    mStore->SetText(key, value);
    if (mBatchDepth == 0) web::PersistFiles();
}

void PersistedStore::DeleteKey(std::string_view key) {
    mStore->DeleteKey(key);
    if (mBatchDepth == 0) web::PersistFiles();
}

void PersistedStore::BeginBatch() {
    ++mBatchDepth;
    mStore->BeginBatch();
}

void PersistedStore::EndBatch() {
    mStore->EndBatch();
    if (mBatchDepth > 0 && --mBatchDepth == 0) web::PersistFiles();
}

}  // namespace engine

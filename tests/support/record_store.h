#pragma once
// An in-memory store as the current one and a fresh player record, for as long as it lives;
// the log is kept off stderr meanwhile.
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "game/record/data.h"

namespace pursuit::testing {

struct RecordStore {
  RecordStore() : store(engine::KeyValueStore::OpenInMemory()) {
    engine::log::SetStderr(false);
    engine::KeyValueStore::SetCurrent(store.get());
    SLS::Reset();
  }
  ~RecordStore() {
    SLS::Reset();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::log::SetStderr(true);
  }
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  std::unique_ptr<engine::KeyValueStore> store;
};

}  // namespace pursuit::testing

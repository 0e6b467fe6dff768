#pragma once
// A persistent value: reads itself from the store when created and writes itself back on
// every change. Its key is its creation number, so creation order is the stored format.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"

namespace pursuit {

int32_t& PersistentFieldCount();  // Data::Count
engine::KeyValueStore* PersistentStore();  // the current store; null logs once

template <class T>
class SField {
 public:
  explicit SField(T defaultValue) : value(std::move(defaultValue)) {
    index = PersistentFieldCount();
    Load();
    ++PersistentFieldCount();
  }

  const T& Value() const { return value; }
  // Raises OnValueChanged and stores, also when the value did not change.
  void SetValue(T v) {
    value = std::move(v);
    if (OnValueChanged.HasHandlers()) OnValueChanged.Invoke(value);
    Save();
  }

  void Save() {
    engine::KeyValueStore* store = PersistentStore();
    if (!store) return;
    std::string key = std::to_string(index);
    if constexpr (std::is_same_v<T, bool>) store->SetInt(key, value ? 1 : 0);
    else if constexpr (std::is_same_v<T, int>) store->SetInt(key, value);
    else if constexpr (std::is_same_v<T, float>) store->SetFloat(key, value);
    else if constexpr (std::is_same_v<T, std::string>) store->SetString(key, value);
  }

  void Load() {
    engine::KeyValueStore* store = PersistentStore();
    if (!store) return;
    std::string key = std::to_string(index);
    if (!store->HasKey(key)) {
      Save();
      return;
    }
    if constexpr (std::is_same_v<T, bool>) value = store->GetInt(key, value ? 1 : 0) == 1;
    else if constexpr (std::is_same_v<T, int>) value = store->GetInt(key, value);
    else if constexpr (std::is_same_v<T, float>) value = store->GetFloat(key, value);
    else if constexpr (std::is_same_v<T, std::string>) value = store->GetString(key, value);
  }

  int32_t Index() const { return index; }

 private:
  int32_t index;
  T value;

 public:
  engine::Event<T> OnValueChanged;
};

}  // namespace pursuit

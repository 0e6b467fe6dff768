#pragma once
// A persistent fixed-length array, stored as one text: the elements joined by sep.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/record/sfield.h"

namespace pursuit {

template <class T>
class SArray {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "stored arrays hold ints or floats");

 public:
  SArray(std::vector<T> defaults, char separator) : sep(separator), values(std::move(defaults)) {
    index = PersistentFieldCount();
    Load();
    ++PersistentFieldCount();
  }

  char sep;

  T operator[](int i) const {
    if (!InRange(i)) return T{};
    return values[static_cast<size_t>(i)];
  }
  void Set(int i, T v) {
    if (!InRange(i)) return;
    values[static_cast<size_t>(i)] = v;
    Save();
  }
  int Length() const { return static_cast<int>(values.size()); }

  // The field's own array: changes in place reach the store with the next Save.
  std::vector<T>& Values() { return values; }
  const std::vector<T>& Values() const { return values; }
  void SetValues(std::vector<T> v) {
    values = std::move(v);
    Save();
  }

  std::string Key() const {
    std::string key = std::to_string(index);
    key.insert(key.begin(), 'A');  // not "A" + ...: GCC 12 warns falsely about that under -O2
    return key;
  }

  void Save() {
    engine::KeyValueStore* store = PersistentStore();
    if (!store) return;
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) text += sep;
      if constexpr (std::is_same_v<T, int>) text += std::to_string(values[i]);
      else text += engine::ShortestFloat(values[i]);
    }
    store->SetString(Key(), text);
  }

  void Load() {
    engine::KeyValueStore* store = PersistentStore();
    if (!store) return;
    std::string key = Key();
    if (!store->HasKey(key)) {
      Save();
      return;
    }
    std::string text = store->GetString(key, "");
    std::string_view rest = text;
    for (size_t i = 0; i < values.size(); ++i) {
      size_t cut = rest.find(sep);
      std::string_view piece = rest.substr(0, cut);
      Convert(key, i, piece);
      if (cut == std::string_view::npos) break;  // elements without a piece keep their default
      rest.remove_prefix(cut + 1);
    }
  }

 private:
  bool InRange(int i) const {
    if (i >= 0 && i < Length()) return true;
    engine::log::Error("index " + std::to_string(i) + " outside " + Key() + " of length " + std::to_string(Length()));
    return false;
  }
  // Text that does not convert keeps the element's default; the game never writes such text.
  void Convert(const std::string& key, size_t i, std::string_view piece) {
    if constexpr (std::is_same_v<T, int>) {
      if (auto v = engine::ParseInt(piece)) { values[i] = *v; return; }
    } else {
      if (auto v = engine::ParseFloat(piece)) { values[i] = *v; return; }
    }
    // Text from outside may be any length; a message stays one readable line.
    std::string shown(piece.substr(0, 40));
    if (piece.size() > 40) shown += "... (" + std::to_string(piece.size()) + " characters)";
    engine::log::Warning("stored " + key + " element " + std::to_string(i) + " \"" + shown +
                         "\" is not a number; keeping " + (std::is_same_v<T, int> ? std::to_string(values[i]) : engine::ShortestFloat(static_cast<float>(values[i]))));
  }

  int32_t index;
  std::vector<T> values;
};

}  // namespace pursuit

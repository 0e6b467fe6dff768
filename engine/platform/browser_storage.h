#pragma once
// The saved progress in a browser (the web build only). The data directory lives in memory;
// its files are copied into the browser's storage (IndexedDB, through Emscripten's IDBFS)
// after each committed change of the store and at once when the page is hidden or left. A
// copy is taken in one go between two changes and a sync writes that copy alone, so the
// browser always holds one whole moment of the store (store.db with its -wal). At most one
// sync is in flight and one queued; hiding or leaving the page starts one at once.
//
// The page (app/web/pre.js) loads the stored copy into the data directory before the game
// starts, holds a Web Lock for the tab that saves, and tells which case this is.
#include <string>

namespace engine {

class KeyValueStore;

class BrowserStorage {
 public:
  enum class State {
    Persisting,   // changes reach the browser's storage
    Unavailable,  // no storage (private browsing, a quota, a refusal): play from memory
    OtherTab,     // another tab of the game saves: play without saving
  };
  static State Found();        // what the page found before the game started
  static std::string Why();    // what the page found, for the log, when not Persisting
  static const char* DataDir();  // where the store lives, in memory

  // Syncs after each of the store's commits while Found() is Persisting.
  explicit BrowserStorage(KeyValueStore& store);
  ~BrowserStorage();
  BrowserStorage(const BrowserStorage&) = delete;
  BrowserStorage& operator=(const BrowserStorage&) = delete;

  // False when nothing reaches the browser's storage (from the start, or since a sync
  // failed); says so once in the log.
  bool Persisting();
  int syncs() const;        // completed syncs
  double lastSyncMs() const;  // how long the last one took, from its request

 private:
  KeyValueStore& store_;
  bool told_ = false;
};

}  // namespace engine

/*
 * Saves the store's files from C++ through JavaScript functions that share one object,
 * Module.pursuitStorage. The constructor installs the sync function there and hooks it to the
 * store's commits; each commit then copies changed files to the persisted folder and has FS.syncfs
 * write them out. Installing must come first, since it creates the function and counters the other
 * calls use. The first failure is kept as text in that object, stops later syncs, and reaches C++
 * when Persisting() is called.
 */
#include "engine/platform/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"

namespace {

// The page's state is Module.pursuitStorage (app/web/pre.js): {state, why, dataDir, persistDir}.
EM_JS(int, storage_state, (), {
  const s = Module.pursuitStorage;
  if (!s || s.state === "unavailable") return 1;
  return s.state === "other-tab" ? 2 : 0;
});

EM_JS(char*, storage_why, (), {
  const s = Module.pursuitStorage;
  return allocateUTF8(s && s.why ? s.why : "the page set up no storage: progress will not be saved");
});

// Copies the data directory"s files (but SQLite"s -shm index and the lock) into the
// persisted folder in one go, then writes that folder to IndexedDB. Nothing is deleted from
// the persisted folder while a sync may read it: a file gone from the data directory is
// emptied there instead.
EM_JS(void, storage_install, (), {
  const s = Module.pursuitStorage;
  s.syncs = 0; s.lastMs = 0; s.inFlight = 0; s.queued = false; s.failed = "";
  const same = (a, b) => {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  };
  const snapshot = () => {
    const names = FS.readdir(s.dataDir).filter(n => n !== "." && n !== ".." && !n.endsWith("-shm") && !n.endsWith(".lock"));
    for (const n of FS.readdir(s.persistDir))
      if (n !== "." && n !== ".." && !names.includes(n) && FS.stat(s.persistDir + "/" + n).size > 0)
        FS.writeFile(s.persistDir + "/" + n, new Uint8Array(0));
    for (const n of names) {
      const from = s.dataDir + "/" + n, to = s.persistDir + "/" + n;
      // readdir lists folders too, and reading one as a file would throw, which sync records as a
      // failure that ends saving.
      if (!FS.isFile(FS.stat(from).mode)) continue;
      const bytes = FS.readFile(from);
      let old = null;
      // Throws for a file not yet in the persisted folder; old then stays null and the file is
      // written.
      try { old = FS.readFile(to); } catch (e) {}
      // Rewriting equal bytes would renew the file's timestamp, by which IDBFS picks what to store
      // again.
      if (!old || !same(old, bytes)) FS.writeFile(to, bytes);
    }
  };
  s.sync = (urgent) => {
    if (s.state !== "persisting" || s.failed) return;
    if (s.inFlight && !urgent) { s.queued = true; return; }
    const began = performance.now();
    try { snapshot(); } catch (e) { s.failed = "cannot copy the store: " + e; return; }
    ++s.inFlight;
    FS.syncfs(false, (err) => {
      --s.inFlight;
      if (err) { s.failed = "the browser refused to store it (" + (err.message || err) + ")"; return; }
      ++s.syncs;
      s.lastMs = performance.now() - began;
      if (s.queued && !s.inFlight) { s.queued = false; s.sync(false); }
    });
  };
  const away = () => s.sync(true);
  window.addEventListener("pagehide", away);
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") away(); });
});

EM_JS(void, storage_sync, (), { Module.pursuitStorage.sync(false); });
EM_JS(char*, storage_failed, (), {
  const s = Module.pursuitStorage;
  return s && s.failed ? allocateUTF8(s.failed) : 0;
});
EM_JS(int, storage_syncs, (), { return Module.pursuitStorage.syncs | 0; });
EM_JS(double, storage_last_ms, (), { return Module.pursuitStorage.lastMs || 0; });

// Takes ownership of a string from allocateUTF8, which lives on the C heap, hence free. Null
// becomes an empty string, which Persisting() reads as no failure.
std::string Take(char* text) {
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

}  // namespace

namespace engine {

// The numbers from storage_state must follow the order of State: "other-tab" gives 2, which is
// OtherTab.
BrowserStorage::State BrowserStorage::Found() { return static_cast<State>(storage_state()); }
std::string BrowserStorage::Why() { return Take(storage_why()); }
const char* BrowserStorage::DataDir() { return "/data"; }

// Unless the page reports Persisting, no hook is set. The store is held by reference and must
// outlive this object.
BrowserStorage::BrowserStorage(KeyValueStore& store) : store_(store) {
  if (Found() != State::Persisting) return;
  storage_install();
  store_.SetCommitHook([] { storage_sync(); });
  storage_sync();  // the store as it opened: a fresh one's defaults, a mended one's repairs
}

BrowserStorage::~BrowserStorage() {
  if (Found() == State::Persisting) store_.SetCommitHook(nullptr);
}

// Both branches share told_, so at most one line is logged per object, however often this is
// called.
bool BrowserStorage::Persisting() {
  if (Found() != State::Persisting) {
    if (!told_) log::Error("browser storage: " + Why());
    told_ = true;
    return false;
  }
  std::string failed = Take(storage_failed());
  if (failed.empty()) return true;
  if (!told_) log::Error("browser storage: " + failed + "; the game plays on, but progress will not be saved");
  told_ = true;
  return false;
}

// Checking Found() first matters: storage_syncs reads the page's object without testing that it
// exists.
int BrowserStorage::syncs() const { return Found() == State::Persisting ? storage_syncs() : 0; }
double BrowserStorage::lastSyncMs() const { return Found() == State::Persisting ? storage_last_ms() : 0; }

}  // namespace engine

// The page's side of the game, run before the game's code: the loading bar, the check for
// WebGL 2, the options from the page's address, and the saved progress, which is loaded from
// the browser's storage into the data directory before the game starts (see
// engine/platform/browser_storage.* for the way back).
const pageLoading = document.getElementById('loading');
const pageBar = document.getElementById('bar');
const pageMessage = document.getElementById('message');
const pageCanvas = document.getElementById('canvas');

function pageSay(text) {
  pageLoading.hidden = true;
  pageMessage.textContent = text;
  pageMessage.hidden = false;
}

if (!document.createElement('canvas').getContext('webgl2')) {
  pageSay('Pursuit needs WebGL 2, which this browser does not offer. ' +
          'A current Chrome, Firefox, Edge or Safari has it (with hardware acceleration switched on).');
  throw new Error('no WebGL 2');
}

// The game's code uses WebAssembly's exceptions and SIMD: a browser without them would fail to
// compile it, and reloading would not help. Two tiny modules tell before the download.
const pageWasmFeatures = {
  exceptions: [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 8, 1, 6, 0, 6, 64, 25, 11, 11],
  SIMD: [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 22, 1, 20, 0, 253, 12,
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11],
};
const pageMissing = typeof WebAssembly !== 'object' ? ['WebAssembly']
  : Object.keys(pageWasmFeatures).filter((k) => !WebAssembly.validate(new Uint8Array(pageWasmFeatures[k])));
if (pageMissing.length > 0) {
  pageSay('Pursuit needs a newer browser: this one lacks WebAssembly ' + pageMissing.join(' and ') + '. ' +
          'Chrome or Edge 95, Firefox 100 or Safari 16.4 and later have them.');
  throw new Error('no WebAssembly ' + pageMissing.join(', '));
}

// After the first visit the game plays offline (sw.js keeps its files); browsers give a
// service worker only to a secure page (https, or this computer's own address).
if ('serviceWorker' in navigator && window.isSecureContext)
  navigator.serviceWorker.register('sw.js').catch((e) => console.log('page: no offline copy (' + e.message + ')'));

// No long-press menu, no double-tap zoom, no scroll: every touch belongs to the game.
for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
  document.addEventListener(type, (e) => e.preventDefault());
document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
pageCanvas.addEventListener('touchstart', (e) => e.preventDefault(), { passive: false });

Module.canvas = pageCanvas;
// The game's log goes to the console, as it goes to stderr on the desktop.
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.log(text);

// "?seed=3&autoplay" is "--seed 3 --autoplay".
Module.arguments = [];
for (const [key, value] of new URLSearchParams(location.search)) {
  Module.arguments.push('--' + key);
  if (value !== '') Module.arguments.push(value);
}

// The bar: the code and the data as they arrive.
const pageProgress = { wasm: [0, 0], data: [0, 0] };
function pageShowProgress() {
  const done = pageProgress.wasm[0] + pageProgress.data[0];
  const total = Math.max(pageProgress.wasm[1] + pageProgress.data[1], done, 1);
  pageBar.style.width = Math.min(100, (100 * done) / total) + '%';
}
Module.setStatus = (text) => {
  const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
  if (m) { pageProgress.data = [+m[1], +m[2]]; pageShowProgress(); }
};
Module.instantiateWasm = (imports, done) => {
  fetch('pursuit.wasm', { credentials: 'same-origin' }).then((response) => {
    if (!response.ok) throw new Error('pursuit.wasm: ' + response.status);
    pageProgress.wasm[1] = +response.headers.get('Content-Length') || 5e6;
    const [forCode, forBar] = response.body.tee();
    const reader = forBar.getReader();
    const pump = () => reader.read().then(({ done: end, value }) => {
      if (end) return;
      pageProgress.wasm[0] += value.length;
      pageShowProgress();
      return pump();
    });
    pump();
    const code = new Response(forCode, { headers: { 'Content-Type': 'application/wasm' } });
    return WebAssembly.instantiateStreaming(code, imports);
  }).then((result) => done(result.instance, result.module)).catch((e) => {
    pageSay('The game could not be loaded (' + e.message + '). Reload the page to try again.');
  });
  return {};
};
Module.pursuitFirstFrame = () => { pageLoading.hidden = true; };

// The saved progress. One tab saves: the one holding the Web Lock; another plays without saving.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const storage = Module.pursuitStorage = { state: 'persisting', why: '', dataDir: '/data', persistDir: '/persist' };
  FS.mkdir(storage.dataDir);
  addRunDependency('pursuit-storage');
  const held = navigator.locks
    ? new Promise((resolve) => {
        navigator.locks.request('pursuit-store', { ifAvailable: true }, (lock) => {
          resolve(!!lock);
          return lock ? new Promise(() => {}) : undefined;  // held for the page's life
        }).catch(() => resolve(true));
      })
    : Promise.resolve(true);
  held.then((mine) => {
    if (!mine) {
      storage.state = 'other-tab';
      storage.why = 'the game is open in another tab, which saves the progress: this one plays without saving';
    }
    const load = (err) => {
      if (err) {
        if (storage.state === 'persisting') storage.state = 'unavailable';
        storage.why = storage.why ||
          'this browser keeps no storage for the page (' + (err.message || err.name || err) + '): progress will not be saved';
      } else {
        for (const name of FS.readdir(storage.persistDir)) {
          const from = storage.persistDir + '/' + name;
          if (name === '.' || name === '..' || !FS.isFile(FS.stat(from).mode) || FS.stat(from).size === 0) continue;
          FS.writeFile(storage.dataDir + '/' + name, FS.readFile(from));
        }
      }
      removeRunDependency('pursuit-storage');
    };
    try {
      if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
      FS.mkdir(storage.persistDir);
      FS.mount(IDBFS, {}, storage.persistDir);
      FS.syncfs(true, load);
    } catch (e) {
      load(e);
    }
  });
  // Ask the browser not to evict the progress under storage pressure.
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then((granted) => console.log('browser storage: persistent ' + granted), () => {});
});

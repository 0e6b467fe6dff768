// The page's own overrides of Emscripten's library.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at the device's pixel ratio: at most 2, so a DPR 3 phone draws
  // 2.25 times fewer pixels than it could, where nobody sees the difference.
  emscripten_get_device_pixel_ratio: function() {
    return Math.min(2, (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1);
  },
});

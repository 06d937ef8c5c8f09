// Functions of emscripten's own library that the page decides instead (emcc --js-library).
mergeInto(LibraryManager.library, {
  // The pixels per CSS pixel the canvas draws at (SDL2 asks this of the page): the device's, capped by the
  // page (Module.brittle.pixelRatio in web/pre.js).
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    return Module.brittle && Module.brittle.pixelRatio ? Module.brittle.pixelRatio()
                                                       : (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
  },
});

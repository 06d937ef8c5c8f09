// The page's side of the browser build, run inside the program's module (emcc --pre-js). It keeps the data
// folder in IndexedDB, reports the safe area of the canvas, tells the page when the first frame is drawn, and
// lets tools read where interface elements are and which language the game was told, keeps the browser's
// history in step with the game's windows (the back button closes the top one) and caps the canvas's scale.
// The page itself (web/index.html) sets up Module first.
Module.brittle = Module.brittle || {};
(function (brittle) {
  var DATA = "/data";
  var refused = false;
  var syncing = false;
  var again = false;

  // Storage the browser will not give (a private window, a full disk): the game plays on, unsaved, and says
  // so once.
  function refuse(why) {
    if (refused) return;
    refused = true;
    console.warn("Brittle: this browser keeps no saved progress here (" + why + "); playing on without saving.");
  }

  function describe(err) {
    return err && err.message ? err.message : String(err);
  }

  brittle.persist = function () {
    if (refused) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) refuse(describe(err));
      if (again) {
        again = false;
        brittle.persist();
      }
    });
  };

  brittle.storageRefused = function () {
    return refused;
  };

  // The data folder is read back from IndexedDB before the program starts.
  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("brittle-data");
    var done = false;
    function ready(err) {
      if (done) return;
      done = true;
      if (err) refuse(describe(err));
      removeRunDependency("brittle-data");
    }
    try {
      if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
      FS.syncfs(true, ready);
    } catch (e) {
      ready(e);
    }
  });

  // Safe-area insets of the canvas in CSS pixels (0 top, 1 right, 2 bottom, 3 left), from the page.
  brittle.safeInset = function (side) {
    return brittle.canvasInsets ? brittle.canvasInsets()[side] || 0 : 0;
  };

  brittle.frameDrawn = function () {
    brittle.firstFrameAt = performance.now();
    if (brittle.onFirstFrame) brittle.onFirstFrame();
  };

  // The most pixels the canvas draws per CSS pixel. A phone's full scale (2.6 to 3.5) costs its GPU three to
  // five times the pixels of 1.5 for a picture that looks the same at arm's length; text is laid out in
  // pixels and stays sharp. The page may say otherwise (Module.brittle.maxPixelRatio).
  brittle.pixelRatio = function () {
    var device = (typeof devicePixelRatio === "number" && devicePixelRatio) || 1;
    return Math.min(device, brittle.maxPixelRatio || 1.5);
  };

  // The browser's back button (and a phone's back gesture) closes the top window, as the back key does. The
  // game says how many windows the back key would close (backDepth); the page keeps one history entry of its
  // own per window above the page's entry, numbered in its state. A window that closes by its own button or
  // the back key takes its entry with it; with no window open, back leaves the page as usual.
  var depth = 0;       // the entry the page is on: 0 the page's own, n the n-th window's
  var wanted = 0;      // the game's open windows
  var returning = false;  // a history.go of our own is under way (its popstate is ours)
  function entryDepth(state) {
    return state && typeof state.brittleWindows === "number" ? state.brittleWindows : 0;
  }
  function follow() {
    if (returning) return;
    if (wanted > depth) {
      while (depth < wanted) history.pushState({ brittleWindows: ++depth }, "");
    } else if (wanted < depth) {
      returning = true;
      history.go(wanted - depth);
    }
  }
  brittle.backDepth = function (windows) {
    wanted = windows;
    follow();
  };
  if (typeof window !== "undefined" && window.history) {
    depth = entryDepth(history.state);  // a reload on a window's entry: the windows are gone, so are they
    window.addEventListener("popstate", function (event) {
      var at = entryDepth(event.state);
      var ours = returning;
      returning = false;
      var back = !ours && at < depth;
      depth = at;
      if (back && typeof _brittle_history_back === "function") {
        // The player went back: the top window closes and reports it. One that will not close yet (still
        // opening) gets its entry again.
        _brittle_history_back();
        setTimeout(follow, 1000);
      } else {
        follow();
      }
    });
  }

  // The device language as the game is told it: the browser's first two-letter language.
  brittle.deviceLanguage = function () {
    return UTF8ToString(_brittle_device_language());
  };

  // Where the active interface element `name` is, in CSS pixels from the canvas's top-left; null when no
  // such element is active.
  brittle.uiRect = function (name) {
    var canvas = Module.canvas;
    var bytes = lengthBytesUTF8(name) + 1;
    var text = _malloc(bytes);
    var out = _malloc(16);
    try {
      stringToUTF8(name, text, bytes);
      if (!_brittle_ui_rect(text, out)) return null;
      var r = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
      var sx = canvas.width / canvas.clientWidth, sy = canvas.height / canvas.clientHeight;
      return { x: r[0] / sx, y: (canvas.height - r[1] - r[3]) / sy, width: r[2] / sx, height: r[3] / sy };
    } finally {
      _free(text);
      _free(out);
    }
  };

  // An analytics batch (JSON lines) to the collector: one POST with keepalive, so it finishes even when the
  // page goes; gzip where the browser can make it; no cookies and no redirect followed. The answer's status
  // (0 for none) goes back to the game, which keeps the batch queued until a 2xx.
  brittle.postBatch = function (url, body, headerLines, timeoutMs) {
    var headers = { "Content-Type": "application/x-ndjson" };
    headerLines.split("\n").forEach(function (line) {
      var colon = line.indexOf(":");
      if (colon > 0) headers[line.slice(0, colon)] = line.slice(colon + 1).trim();
    });
    var answered = false;
    function answer(status) {
      if (answered) return;
      answered = true;
      _brittle_analytics_answered(status);
    }
    function send(data, gzipped) {
      if (gzipped) headers["Content-Encoding"] = "gzip";
      var abort = typeof AbortController === "function" ? new AbortController() : null;
      var timer = setTimeout(function () {
        if (abort) abort.abort();
        answer(0);
      }, timeoutMs);
      fetch(url, { method: "POST", body: data, headers: headers, keepalive: true, credentials: "omit",
                   redirect: "error", cache: "no-store", signal: abort ? abort.signal : undefined })
        .then(function (r) { clearTimeout(timer); answer(r.status); },
              function () { clearTimeout(timer); answer(0); });
    }
    if (typeof CompressionStream === "function") {
      new Response(new Blob([body]).stream().pipeThrough(new CompressionStream("gzip"))).arrayBuffer()
        .then(function (gz) { send(gz, true); }, function () { send(body, false); });
    } else {
      send(body, false);
    }
  };

  // The player leaves the page: what waits goes once more by beacon (plain text, as a beacon may carry no
  // headers of its own). It stays queued: a beacon is never answered.
  if (typeof document !== "undefined") {
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState !== "hidden" || typeof _brittle_analytics_beacon !== "function") return;
      var p = _brittle_analytics_beacon();
      if (!p || !navigator.sendBeacon) return;
      var text = UTF8ToString(p);
      var end = text.indexOf("\n");
      try {
        navigator.sendBeacon(text.slice(0, end), new Blob([text.slice(end + 1)], { type: "text/plain" }));
      } catch (e) {}
    });
  }

  // A hidden page is silent. A browser goes on playing a page's sound in a background tab, but stops its
  // frames there, so the game cannot pause its music itself: the page's audio context is suspended while
  // the page is hidden and resumed when it shows again, only when it was running (before the first touch
  // the browser keeps it suspended, and the first touch starts it).
  var hiddenWhileRunning = false;
  document.addEventListener("visibilitychange", function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (document.hidden) {
      hiddenWhileRunning = context.state === "running";
      if (hiddenWhileRunning) context.suspend();
    } else if (hiddenWhileRunning) {
      hiddenWhileRunning = false;
      context.resume();
    }
  });

  // How the WebAssembly memory is used, in bytes: its size (it grows and never shrinks), where the allocator's
  // heap begins (the static data and the stack lie below) and its top, what the allocator took and what is
  // allocated now, the stack's size and the deepest it has been.
  brittle.heap = function () {
    var out = _malloc(48);
    try {
      _brittle_heap_stats(out);
      var s = HEAPF64.subarray(out >> 3, (out >> 3) + 6);
      return { memory: HEAP8.length, base: s[0], top: s[1], taken: s[2], allocated: s[3], stack: s[4],
               stackUsed: s[5] };
    } finally {
      _free(out);
    }
  };

  // The state of the page's sound ("suspended" until the first touch, then "running"), for tools.
  brittle.audioState = function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : "none";
  };
})(Module.brittle);

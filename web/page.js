// The page around the game: its arguments from the address, the store in the
// browser's IndexedDB, one running copy at a time, the first tap (sound,
// fullscreen), the background, and fernhollow.run(line) for the driver.
//
// Address options: ?seed=N&scene=N&fps=N&ads=MODE&prefs=PATH are the game
// binary's own options; ?driver makes the page a driven game (the driver's
// lines come from fernhollow.run, nothing runs by itself); ?nosw leaves the
// service worker out.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const driven = params.has('driver');
  const args = driven ? ['--headless', '--script', '-'] : [];
  for (const name of ['seed', 'scene', 'fps', 'ads', 'prefs']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  // The page's own store (in IndexedDB) unless the address names another file.
  const ownStore = !params.has('prefs');
  const canvas = document.getElementById('canvas');

  function notice(id, shown) { document.getElementById(id).classList.toggle('shown', shown); }
  function failed(why) {
    notice('loading', false);
    document.getElementById('failed-why').textContent = why;
    notice('failed', true);
    console.error('fernhollow: ' + why);
  }

  let readyResolve;
  const fernhollow = window.fernhollow = {
    // Resolves once the game runs (driven: once its scene is built).
    ready: new Promise((resolve) => { readyResolve = resolve; }),
    // One driver line; the lines it printed.
    run(line) {
      const out = Module.ccall('fh_driver_line', 'string', ['string'], [String(line)]);
      const lines = out.split('\n');
      if (lines[lines.length - 1] === '') lines.pop();
      return lines;
    },
    // Where a control, an object field or a tagged object ("tag:Chalk") is
    // drawn, in CSS pixels of the page: {x0, y0, x1, y1, x, y} (x, y its
    // middle), or null when it is not shown.
    where(what) {
      const text = Module.ccall('fh_where', 'string', ['string'], [String(what)]);
      if (!text) return null;
      const [x0, y0, x1, y1] = text.split(' ').map(Number);
      const box = canvas.getBoundingClientRect();
      const sx = box.width / canvas.width, sy = box.height / canvas.height;
      const r = { x0: box.left + x0 * sx, y0: box.top + y0 * sy, x1: box.left + x1 * sx, y1: box.top + y1 * sy };
      r.x = (r.x0 + r.x1) / 2;
      r.y = (r.y0 + r.y1) / 2;
      return r;
    },
    // Whether a tap in the middle of the control bound to `handler` reaches
    // it now (shown, interactable, nothing over it).
    reachable(handler) { return Module.ccall('fh_reachable', 'number', ['string'], [String(handler)]) === 1; },
    firstFrameAt: 0,  // performance.now() when the first frame was drawn
    saves: 0,         // saves of the store into IndexedDB, finished
    saving() { return saving || timer !== 0; },  // a save running or to come
    soundStarted: false,
    sound: [],        // what the sound did on each hide and show: 'stopped', 'playing'
  };

  // ---- the store in IndexedDB --------------------------------------------
  // A save is on the disk when it reports done (the browser's default lets it
  // wait in memory, and a killed browser loses it): every write is strict.
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, options) {
    if (mode === 'readwrite') options = Object.assign({ durability: 'strict' }, options);
    return transaction.call(this, stores, mode, options);
  };
  let saving = false, again = false, timer = 0, lastSave = -1e9;
  const kSaveGap = 250;  // ms between two saves at the most
  function save() {
    if (saving) { again = true; return; }
    saving = true;
    lastSave = performance.now();
    FS.syncfs(false, (err) => {
      saving = false;
      if (err) console.warn('fernhollow: the store could not be saved', err);
      else fernhollow.saves++;
      if (again) { again = false; saveSoon(); }
    });
  }
  function saveSoon() {
    if (!ownStore || timer) return;
    timer = setTimeout(() => { timer = 0; save(); }, Math.max(0, lastSave + kSaveGap - performance.now()));
  }
  function saveNow() {
    if (!ownStore) return;
    if (timer) { clearTimeout(timer); timer = 0; }
    save();
  }

  // ---- sound, fullscreen, the background -----------------------------------
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  let tapped = false;
  function firstTap() {
    if (tapped || !Module._fh_page_tapped || driven) return;
    tapped = true;
    if (Module._fh_page_tapped()) {
      const ctx = audioContext();
      if (ctx && ctx.state !== 'running') ctx.resume().catch(() => {});
      fernhollow.soundStarted = true;
    }
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(() => {});
    }
  }
  // A tap is a user activation at its end; the capture phase sees it before the canvas does.
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) document.addEventListener(type, firstTap, true);

  function hidden() {
    if (!Module._fh_page_hidden) return;
    Module._fh_page_hidden();
    saveNow();
    const ctx = audioContext();
    if (ctx && ctx.state === 'running') ctx.suspend().then(() => fernhollow.sound.push('stopped'), () => {});
  }
  function shown() {
    if (!Module._fh_page_shown) return;
    Module._fh_page_shown();
    const ctx = audioContext();
    if (ctx && tapped && ctx.state === 'suspended') ctx.resume().then(() => fernhollow.sound.push('playing'), () => {});
  }
  document.addEventListener('visibilitychange', () => (document.hidden ? hidden() : shown()));
  window.addEventListener('pagehide', hidden);
  window.addEventListener('pageshow', (e) => { if (e.persisted) shown(); });

  // SDL cancels every touch it takes. A browser that is scrolling, or that
  // found the page slow to answer, sends touches that cannot be cancelled and
  // reports each attempt as an error: ask only where it can be done.
  const cancel = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () { if (this.cancelable) cancel.call(this); };

  // No browser gestures on the game: no long-press menu, no selection, no
  // double-tap or pinch zoom, no pull-to-refresh.
  for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---- the game ---------------------------------------------------------------
  // The game's code compiles from the page's first moment, beside the wait
  // for the store's lock and the game script (emscripten takes the compiled
  // module through instantiateWasm). A server that sends the wasm under
  // another type gets it compiled from its bytes.
  const wasmUrl = 'fernhollow.wasm';
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(wasmUrl)) : Promise.reject())
    .catch(() => fetch(wasmUrl).then((r) => {
      if (!r.ok) throw new Error(wasmUrl + ': ' + r.status);
      return r.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes)));
  compiled.catch(() => {});  // reported when the game asks for it

  // The store's database opens at the same time, as IDBFS opens it (its
  // name, version and layout); IDBFS takes the open database from its cache.
  const storeDb = { name: '/save', version: 21, files: 'FILE_DATA' };
  const storeOpen = new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open(storeDb.name, storeDb.version);
    } catch (e) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => {
      const files = request.result.objectStoreNames.contains(storeDb.files)
        ? request.transaction.objectStore(storeDb.files) : request.result.createObjectStore(storeDb.files);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = (e) => { e.preventDefault(); resolve(null); };  // IDBFS tries again and says why
  });

  const Module = window.Module = {
    arguments: args,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm(imports, done) {
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => done(instance), (e) => failed('the game could not be loaded: ' + e));
      return {};
    },
    preRun: [() => {
      FS.mkdir(storeDb.name);
      FS.mount(IDBFS, {}, storeDb.name);
      addRunDependency('fernhollow-store');
      storeOpen.then((db) => {
        if (db && IDBFS.DB_VERSION === storeDb.version && IDBFS.DB_STORE_NAME === storeDb.files) IDBFS.dbs[storeDb.name] = db;
        else if (db) db.close();
        FS.syncfs(true, (err) => {
          if (err) console.warn('fernhollow: the stored game could not be read', err);
          removeRunDependency('fernhollow-store');
        });
      });
    }],
    onRuntimeInitialized() {
      if (driven) { notice('loading', false); readyResolve(); }
    },
    fhStoreChanged: saveSoon,
    fhFramed() {
      fernhollow.firstFrameAt = performance.now();
      notice('loading', false);
      readyResolve();
    },
    // A text box of the game was tapped: the browser's own text prompt brings
    // up the phone's keyboard (a canvas never does). The text, or null.
    fhAskText(text, placeholder) { return window.prompt(placeholder || 'Fernhollow', text); },
    fhQuit() { saveNow(); },
    fhFailed: failed,
  };
  window.addEventListener('error', (e) => { if (!fernhollow.firstFrameAt && !driven) failed(String(e.message)); });

  function startGame() {
    notice('elsewhere', false);
    const script = document.createElement('script');
    script.src = 'fernhollow.js';
    script.onerror = () => failed('the game could not be loaded');
    document.body.appendChild(script);
  }

  // Two running copies of the game on one store would each overwrite the
  // other's coins: the copy that holds the lock plays, another one waits
  // (saying so) until the first is closed. Without the Web Locks API (a page
  // that is not served securely) the copies ask each other over a channel.
  function startAlone() {
    const name = 'fernhollow-store';
    if (navigator.locks) {
      const hold = () => { startGame(); return new Promise(() => {}); };
      navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        if (lock) return hold();
        notice('loading', false);
        notice('elsewhere', true);
        navigator.locks.request(name, () => { notice('loading', true); return hold(); });
        return undefined;
      });
      return;
    }
    if (!window.BroadcastChannel) { startGame(); return; }
    const channel = new BroadcastChannel(name);
    let playing = false, answered = false;
    channel.onmessage = (e) => {
      if (e.data === 'who' && playing) channel.postMessage('here');
      if (e.data === 'here') answered = true;
    };
    channel.postMessage('who');
    setTimeout(() => {
      if (answered) { notice('loading', false); notice('elsewhere', true); return; }
      playing = true;
      startGame();
    }, 300);
  }

  if (ownStore) startAlone(); else startGame();

  // Installable and offline: the service worker keeps this build's files.
  if ('serviceWorker' in navigator && !params.has('nosw') && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('fernhollow: no offline copy', e));
  }
})();

// The page around the game: its arguments from the address, the store in the
// browser's IndexedDB, one running copy at a time, the first tap (sound,
// fullscreen), the background, and fernhollow.run(line) for the driver.
//
// Address options: ?seed=N&scene=N&fps=N&ads=MODE&record=PATH are the game
// binary's own options (a recorded run's replay is read with fernhollow.replay()); ?driver makes the page a driven game (the driver's lines come from
// fernhollow.run, nothing runs by itself); ?nosw leaves the service worker
// out. A driven page may name a store of its own with ?prefs=PATH: a file in
// the page's memory, as a test's throwaway store is (the console says so).
// A played page refuses ?prefs, as a driven one does for a path in the
// page's own store: the page's one save is in the browser's storage, and a
// store the page did not keep would drop every change.
//
// Replay links: #replay=DATA (a fragment: it never reaches a server) is a
// replay file, deflated and in base64url. The page plays it on a store of
// its own in memory, touching neither the player's save nor its lock, and
// shows the verdict at the end; a link that cannot be played says why. From
// either, PLAY FERNHOLLOW opens the normal game. SHARE on a result screen
// makes such a link of the run so far and copies it.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const kReplayTag = '#replay=';
  const replayLink = location.hash.startsWith(kReplayTag) ? location.hash.slice(kReplayTag.length) : null;
  const driven = params.has('driver') && replayLink === null;
  const kReplayFile = '/replay.fhr';
  const args = replayLink !== null ? ['--replay', kReplayFile] : driven ? ['--headless', '--script', '-'] : [];
  for (const name of replayLink !== null ? [] : ['seed', 'scene', 'fps', 'ads', 'prefs', 'record']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  // The page's own store (in IndexedDB) unless a driven page names another
  // file or the page plays a replay.
  const ownStore = !params.has('prefs') && replayLink === null;
  const canvas = document.getElementById('canvas');
  const kStore = { name: '/save', version: 21, files: 'FILE_DATA' };
  // A path of the page's files as the game resolves it (from the root folder).
  function normalPath(path) {
    const parts = [];
    for (const part of path.split('/')) {
      if (part === '..') parts.pop();
      else if (part && part !== '.') parts.push(part);
    }
    return '/' + parts.join('/');
  }
  const refused = ownStore || replayLink !== null ? '' : !driven
    ? 'The address names a store file (?prefs=' + params.get('prefs') + '): the page keeps its game in this '
      + "browser's storage only. Open it without ?prefs."
    : (normalPath(params.get('prefs')) + '/').startsWith(kStore.name + '/')
      ? '?prefs=' + params.get('prefs') + " is in the page's own store: leave ?prefs out to drive that one." : '';

  function notice(id, shown) { document.getElementById(id).classList.toggle('shown', shown); }
  // A game that has ended starts again from the start, once its last write is
  // stored: a reload while it runs would open the store as it was before it.
  const again = document.getElementById('again');
  again.addEventListener('click', () => { if (!again.disabled) location.reload(); });
  function failed(why) {
    notice('loading', false);
    document.getElementById('failed-why').textContent = why;
    notice('failed', true);
    console.error('fernhollow: ' + why);
  }

  // ---- replay links ---------------------------------------------------------
  // Bounds, checked before anything is unpacked or allocated: a replay file is
  // at most kMaxReplay bytes (the game's own bound, Replay::kMaxBytes); a link's
  // data at most kMaxLinkData characters, well within what browsers take in an
  // address (a duel's link is a few tens of kilobytes).
  const kMaxReplay = 1 << 20, kMaxLinkData = 1 << 18;
  const base64url = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  };
  async function replayOfLink(data) {
    if (data.length === 0) throw new Error('the link holds no replay');
    if (data.length > kMaxLinkData) throw new Error('the link is longer than a replay link can be');
    if (!/^[A-Za-z0-9_-]+$/.test(data) || data.length % 4 === 1) throw new Error('the link is damaged (it is not a replay link)');
    const text = atob(data.replace(/-/g, '+').replace(/_/g, '/'));
    const packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
    // Unpacked piece by piece, and refused as soon as it passes the bound.
    const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const pieces = [];
    let size = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > kMaxReplay) {
          reader.cancel().catch(() => {});
          throw new Error('the link unpacks to more than a replay can be');
        }
        pieces.push(value);
      }
    } catch (e) {
      if (e instanceof Error && e.message.startsWith('the link')) throw e;
      throw new Error('the link is damaged or cut short (it does not unpack)');
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) { bytes.set(piece, at); at += piece.length; }
    return bytes;
  }
  async function linkOfReplay(bytes) {
    const packed = await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer();
    const data = base64url(new Uint8Array(packed));
    return data.length > kMaxLinkData ? null : location.origin + location.pathname + kReplayTag + data;
  }
  // The normal game, at the same address without the replay.
  document.getElementById('replay-play').addEventListener('click', () => {
    history.replaceState(null, '', location.pathname + location.search);
    location.reload();
  });
  function replayNotice(state, title, line) {
    notice('loading', false);
    document.getElementById('replay-what').textContent = title;
    document.getElementById('replay-why').textContent = line;
    notice('replay', true);
    fernhollow.watched = { state, line };
    if (state === 'refused') console.warn('fernhollow: replay refused: ' + line);
  }
  // SHARE: the link copied, or shown selected for the player to copy.
  const sharedLink = document.getElementById('shared-link');
  document.getElementById('shared-done').addEventListener('click', () => notice('shared', false));
  async function shareReplay(bytes) {
    let link = null;
    try {
      link = await linkOfReplay(bytes);
    } catch (e) {
      console.warn('fernhollow: the replay could not be packed: ' + why(e));
    }
    fernhollow.sharedLink = link;
    if (!link) { Module._fh_page_shared(3); return; }
    try {
      await navigator.clipboard.writeText(link);
      Module._fh_page_shared(1);
    } catch (e) {
      sharedLink.value = link;
      notice('shared', true);
      sharedLink.focus();
      sharedLink.select();
      Module._fh_page_shared(2);
    }
  }

  let readyResolve;
  const fernhollow = window.fernhollow = {
    // Resolves once the game runs (driven: once its scene is built).
    ready: new Promise((resolve) => { readyResolve = resolve; }),
    // One driver line; the lines it printed. The line goes through the heap
    // (the stack is far smaller than the longest line), cut one byte past the
    // driver's bound: a longer one is refused as a script's is.
    run(line) {
      const bytes = new TextEncoder().encode(String(line));
      const size = Math.min(bytes.length, Module._fh_driver_line_limit() + 1);
      const at = Module._malloc(size + 1);
      let out;
      try {
        Module.HEAPU8.set(bytes.subarray(0, size), at);
        out = Module.UTF8ToString(Module._fh_driver_line(at, size));
      } finally {
        Module._free(at);
      }
      const lines = out.split('\n');
      if (lines[lines.length - 1] === '') lines.pop();
      return lines;
    },
    // The run's replay so far (?record=PATH), base64: the bytes of a file
    // `fernhollow --replay` plays; '' when the run is not recorded.
    replay() {
      const size = Module._fh_replay();
      const bytes = Module.HEAPU8.subarray(Module._fh_replay_data(), Module._fh_replay_data() + size);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    // A driven page plays a replay (base64) in place of its game, as
    // --headless --replay --verify does; the line that says how it came out.
    verifyReplay(base64) {
      const text = atob(String(base64));
      const at = Module._malloc(text.length + 1);
      try {
        for (let i = 0; i < text.length; ++i) Module.HEAPU8[at + i] = text.charCodeAt(i);
        return Module.UTF8ToString(Module._fh_verify_replay(at, text.length));
      } finally {
        Module._free(at);
      }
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
    // saving(): a save running or to come; storeProblem: why progress is not being saved ('' while it is)
    soundStarted: false,
    sound: [],        // what the sound did on each hide and show: 'stopped', 'playing'
    watched: null,    // on a replay link: {state: 'playing', 'ended', 'differs' or 'refused', line}
    sharedLink: null, // the last link SHARE made (null: the run was too long for one)
  };

  // ---- the store in IndexedDB --------------------------------------------
  // The store's folder (kStore.name) is kept in the IndexedDB database of the
  // same name, one record per file keyed by its path, in the layout
  // emscripten's IDBFS gave it (saves of earlier builds open as they are).
  // The page reads it before the game starts, and writes every file of it
  // back in one strict transaction (on the disk when it reports done; a
  // killed browser loses nothing it reported) after each commit: at once,
  // or as soon as the write before it is done, and at once when the page is
  // hidden or goes away. A commit completes inside its frame, so each copy
  // is a whole store; IndexedDB keeps either the old copy or the new one.
  //
  // Trouble with the browser's storage never costs the save, and the game
  // says meanwhile that progress is not being saved, as the desktop does:
  // - The store cannot be opened or read at load (a passing fault, a private
  //   window, a policy): the page tries again a few times; if it still
  //   cannot, the game starts without it and the page writes nothing, so a
  //   save it could not read is never replaced by a new player's. It keeps
  //   trying: a store it can read at last is written from then on when it
  //   held no game; else the stored game is left for the next visit.
  // - A write fails (the storage is full; the connection was closed because
  //   the site's storage was cleared): the page tries again, reopening the
  //   database, and writes the whole store back.
  const kLoadTries = [100, 200, 400, 800, 1600];  // ms before each further try at load
  const kRetries = [250, 500, 1000, 2000, 4000];  // ms before each try again of a write (the last repeats)
  const kReadAgain = 2000;  // ms between the tries to read a store that could not be read at load
  const keeper = {
    db: null,       // the open database, while there is one
    opening: false,
    read: false,    // the stored files are in the page's folder: writing them may replace the stored ones
    stored: new Set(),  // the paths stored, as far as the page knows
    problem: '',    // why progress is not being saved; '' while it is
    running: 0,     // writes started and not done
    again: false,   // a commit came while a write ran
    retry: 0,       // the timer of the next try after a failure
    failures: 0,    // failures in a row
  };
  fernhollow.saving = () => keeper.running > 0 || keeper.again || keeper.retry !== 0 || keeper.opening;
  fernhollow.storeProblem = '';

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const why = (e) => (e && e.name ? e.name + (e.message ? ': ' + e.message : '') : String(e));

  function openStore() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(kStore.name, kStore.version);
      request.onupgradeneeded = () => {
        const files = request.result.objectStoreNames.contains(kStore.files)
          ? request.transaction.objectStore(kStore.files) : request.result.createObjectStore(kStore.files);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const db = request.result;
        // The browser closes the connection itself when the site's storage is cleared.
        db.onclose = () => {
          if (keeper.db !== db) return;
          keeper.db = null;
          writeFailed(new Error('the browser closed the storage'));
        };
        resolve(db);
      };
      request.onerror = (e) => { e.preventDefault(); reject(request.error); };
    });
  }

  // The store's records: [path, {timestamp, mode, contents}], in one transaction.
  function readStore(db) {
    return new Promise((resolve, reject) => {
      const files = [];
      const tx = db.transaction([kStore.files], 'readonly');
      tx.objectStore(kStore.files).openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return;
        if (typeof cursor.key === 'string' && cursor.key.startsWith(kStore.name + '/')) files.push([cursor.key, cursor.value]);
        cursor.continue();
      };
      tx.oncomplete = () => resolve(files);
      tx.onabort = () => reject(tx.error || new Error('the read was cut short'));
    });
  }

  async function openAndRead() {
    const db = await openStore();
    try {
      return { db, files: await readStore(db) };
    } catch (e) {
      db.close();
      throw e;
    }
  }

  function placeFiles(files) {
    files.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));  // a folder before what is in it
    for (const [path, entry] of files) {
      if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
      else if (FS.isFile(entry.mode)) FS.writeFile(path, entry.contents);
    }
  }

  function localFiles() {
    const files = [];
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name, st = FS.stat(path);
        if (FS.isDir(st.mode)) {
          files.push([path, { timestamp: st.mtime, mode: st.mode }]);
          walk(path);
        } else if (FS.isFile(st.mode)) {
          files.push([path, { timestamp: st.mtime, mode: st.mode, contents: FS.readFile(path) }]);
        }
      }
    };
    walk(kStore.name);
    return files;
  }

  function setProblem(problem) {
    if (problem === keeper.problem) return;
    if (problem && !keeper.problem) {
      console.warn("fernhollow: the browser's storage cannot keep the game (" + problem
        + '); progress is not being saved, the game plays on and tries again');
    } else if (!problem) {
      console.info('fernhollow: the game is being saved again');
    }
    keeper.problem = fernhollow.storeProblem = problem;
    if (Module.asm) Module._fh_page_store_kept(problem ? 0 : 1);
  }

  // Before the game starts (the store is read at most once, before any write).
  async function loadStore() {
    for (let i = 0; ; i++) {
      try {
        const { db, files } = await openAndRead();
        placeFiles(files);
        keeper.stored = new Set(files.map((f) => f[0]));
        keeper.db = db;
        keeper.read = true;
        return;
      } catch (e) {
        if (i === kLoadTries.length) {
          setProblem('the stored game could not be read: ' + why(e));
          setTimeout(readLater, kReadAgain);
          return;
        }
        await sleep(kLoadTries[i]);
      }
    }
  }

  async function readLater() {
    let found;
    try {
      found = await openAndRead();
    } catch (e) {
      setTimeout(readLater, kReadAgain);
      return;
    }
    if (found.files.some(([, entry]) => FS.isFile(entry.mode))) {
      found.db.close();
      console.warn('fernhollow: the stored game can be read now; it opens on the next visit, and this one is not saved over it');
      return;
    }
    keeper.db = found.db;
    keeper.read = true;
    write(true);
  }

  // Writes the whole store; `now`: also while a write runs (the page is going away).
  function write(now) {
    if (!ownStore || !keeper.read || !lease.mayWrite()) return;
    if (!keeper.db) { reopen(); return; }
    if (keeper.running && !now) { keeper.again = true; return; }
    keeper.again = false;
    if (keeper.retry) { clearTimeout(keeper.retry); keeper.retry = 0; }
    const files = localFiles(), paths = new Set(files.map((f) => f[0]));
    let tx, store;
    try {
      tx = keeper.db.transaction([kStore.files], 'readwrite', { durability: 'strict' });
      store = tx.objectStore(kStore.files);
    } catch (e) {
      writeFailed(e);
      return;
    }
    keeper.running++;
    const put = () => {
      for (const [path, entry] of files) store.put(entry, path);
      for (const path of keeper.stored) if (!paths.has(path)) store.delete(path);
    };
    let stolen = false;
    try {
      if (lease.held) {
        // Without Web Locks, the write checks in its own transaction that this page still holds the store.
        lease.check(store, () => put(), () => { stolen = true; tx.abort(); });
      } else {
        put();
        if (tx.commit) tx.commit();
      }
    } catch (e) {
      try { tx.abort(); } catch (ignored) { /* it ended already: its abort event says why */ }
    }
    tx.oncomplete = () => {
      keeper.running--;
      keeper.stored = paths;
      keeper.failures = 0;
      fernhollow.saves++;
      setProblem('');
      if (keeper.again) write();
    };
    tx.onabort = () => {
      keeper.running--;
      if (stolen) leaseLost();
      else writeFailed(tx.error || new Error('the write was cut short'));
    };
  }

  function writeFailed(e) {
    // The next try opens the database again: a closed or failing connection is not used twice.
    if (keeper.db) {
      keeper.db.onclose = null;
      keeper.db.close();
      keeper.db = null;
    }
    setProblem('the game could not be saved: ' + why(e));
    if (keeper.retry) return;
    const wait = kRetries[Math.min(keeper.failures++, kRetries.length - 1)];
    keeper.retry = setTimeout(() => { keeper.retry = 0; write(); }, wait);
  }

  function reopen() {
    if (keeper.opening) return;
    keeper.opening = true;
    openStore().then((db) => {
      keeper.opening = false;
      keeper.db = db;
      write();
    }, (e) => {
      keeper.opening = false;
      writeFailed(e);
    });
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
    Module._fh_page_hidden();  // commits the store: its write starts at once, unless one runs
    if (keeper.again || keeper.retry) write(true);
    const ctx = audioContext();
    if (ctx && ctx.state === 'running') ctx.suspend().then(() => fernhollow.sound.push('stopped'), () => {});
  }
  function shown() {
    if (!Module._fh_page_shown || lease.gone) return;
    Module._fh_page_shown();
    const ctx = audioContext();
    if (ctx && tapped && ctx.state === 'suspended') ctx.resume().then(() => fernhollow.sound.push('playing'), () => {});
  }
  document.addEventListener('visibilitychange', () => (document.hidden ? hidden() : shown()));
  window.addEventListener('pagehide', () => { hidden(); releaseLease(); });
  window.addEventListener('pageshow', (e) => {
    if (!e.persisted) return;
    if (lease.used) renewLease();
    shown();
  });

  // SDL cancels every touch it takes. A browser that is scrolling, or that
  // found the page slow to answer, sends touches that cannot be cancelled and
  // reports each attempt as an error: ask only where it can be done.
  const cancel = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () { if (this.cancelable) cancel.call(this); };

  // No browser gestures on the game: no long-press menu, no selection, no
  // double-tap or pinch zoom, no pull-to-refresh.
  // The link SHARE shows can be selected and copied.
  for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart']) {
    document.addEventListener(type, (e) => { if (e.target !== sharedLink) e.preventDefault(); }, { passive: false });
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
      FS.mkdir(kStore.name);
      if (replayBytes) FS.writeFile(kReplayFile, replayBytes);
      if (!ownStore) {
        console.warn('fernhollow: the store ' + params.get('prefs') + " is kept in this page's memory only: nothing is saved");
        return;
      }
      addRunDependency('fernhollow-store');
      storeLoaded.then(() => removeRunDependency('fernhollow-store'));
    }],
    onRuntimeInitialized() {
      if (driven) { notice('loading', false); readyResolve(); }
    },
    fhStoreChanged: () => write(),
    fhFramed() {
      fernhollow.firstFrameAt = performance.now();
      notice('loading', false);
      readyResolve();
    },
    // A text box of the game was tapped: the browser's own text prompt brings
    // up the phone's keyboard (a canvas never does). The text, or null.
    fhAskText(text, placeholder) { return window.prompt(placeholder || 'Fernhollow', text); },
    fhQuit(erased) {
      write(true);
      document.getElementById('ended-what').textContent = erased ? 'You logged out of Fernhollow.' : 'You left Fernhollow.';
      notice('ended', true);
      endedSaving(erased);
    },
    fhFailed: failed,
    fhShareReplay: (bytes) => { shareReplay(bytes); },
    fhReplayEnded(line, same) {
      replayNotice(same ? 'ended' : 'differs', same ? 'The replay played as it was recorded.' : 'The replay did not play as it was recorded.', line);
    },
    fhReplayRefused: (line) => replayNotice('refused', 'This replay link cannot be played.', line),
  };
  window.addEventListener('error', (e) => { if (!fernhollow.firstFrameAt && !driven) failed(String(e.message)); });

  // The ended screen says what became of the game on this device: PLAY AGAIN
  // waits for the last write; while the storage refuses it, the player may play
  // again knowing it is not stored.
  function endedSaving(erased) {
    const saving = fernhollow.saving(), failing = saving && keeper.problem !== '';
    again.disabled = saving && !failing;
    again.textContent = !saving ? 'PLAY AGAIN' : failing ? 'PLAY AGAIN UNSAVED' : 'SAVING…';
    document.getElementById('ended-why').textContent = failing
      ? (erased ? 'The progress on this device could not be erased' : 'Your last coins could not be saved')
        + ': ' + keeper.problem + '. Trying again…'
      : erased ? 'The progress on this device is erased.' : 'Your coins are saved on this device.';
    if (saving) setTimeout(() => endedSaving(erased), 100);
  }

  let storeLoaded = null;
  function startGame() {
    notice('elsewhere', false);
    notice('loading', true);
    storeLoaded = ownStore ? loadStore() : Promise.resolve();
    const script = document.createElement('script');
    script.src = 'fernhollow.js';
    script.onerror = () => failed('the game could not be loaded');
    document.body.appendChild(script);
  }
  function elsewhere() {
    notice('loading', false);
    notice('elsewhere', true);
  }

  // Two running copies of the game on one store would each overwrite the
  // other's coins: the copy that holds the lock plays, another one waits
  // (saying so) until the first is closed.
  //
  // Without the Web Locks API (a page that is not served securely: plain
  // http on a network address) the lock is a lease record in the store's own
  // database, which the playing page renews every kRenew ms and which lapses
  // kLeaseTime after the last renewal (so a crashed page lets go of it too).
  // A page going away gives it up and says so on a channel, so a waiting one
  // starts at once. Each write checks in its own transaction that the page
  // still holds the lease: a page that finds it taken (its renewals were held
  // up too long, as a frozen background page's are) stops, says the game is
  // open elsewhere, and reloads once the lease is free, to play the store as
  // the other copy left it.
  const kLeaseKey = 'fernhollow-lease', kLeaseTime = 5000, kRenew = 1000;
  const lease = {
    used: false,  // the page plays under the lease
    held: false,
    gone: false,  // another copy took it
    me: Math.random().toString(36).slice(2) + '-' + Date.now().toString(36),
    db: null,
    timer: 0,
    channel: null,
    mayWrite() { return !this.used || this.held; },
    // In a write's transaction: `ok` when the page holds the lease, else `taken`.
    check(store, ok, taken) {
      const r = store.get(kLeaseKey);
      r.onsuccess = () => {
        const v = r.result;
        if (v && v.owner !== lease.me) return taken();
        if (!v) store.put(leaseRecord(), kLeaseKey);  // the site's storage was cleared: the lease goes back with the store
        return ok();
      };
    },
  };
  const leaseRecord = () => ({ owner: lease.me, until: Date.now() + kLeaseTime });
  const leaseFree = (v) => !v || !v.owner || v.until < Date.now() || v.owner === lease.me;

  // One transaction on the lease: `decide(record)` gives the record to put,
  // or null. Resolves to what it gave.
  function leaseChange(decide) {
    const change = (db) => new Promise((resolve, reject) => {
      const tx = db.transaction([kStore.files], 'readwrite', { durability: 'strict' });
      const store = tx.objectStore(kStore.files);
      let next = null;
      const r = store.get(kLeaseKey);
      r.onsuccess = () => {
        next = decide(r.result);
        if (next) store.put(next, kLeaseKey);
      };
      tx.oncomplete = () => resolve(next);
      tx.onabort = () => reject(tx.error);
    });
    return (lease.db ? Promise.resolve(lease.db) : openStore().then((db) => (lease.db = db))).then(change)
      .catch((e) => {
        if (lease.db) lease.db.close();
        lease.db = null;
        throw e;
      });
  }
  const takeLease = () => leaseChange((v) => (leaseFree(v) ? leaseRecord() : null));

  function startUnderLease() {
    lease.used = true;
    let started = false, failures = 0, waiting = 0;
    const play = () => {
      if (!started) { started = true; startGame(); }
      if (!lease.timer) lease.timer = setInterval(renewLease, kRenew);
    };
    const attempt = () => {
      waiting = 0;
      takeLease().then((got) => {
        if (got) { lease.held = true; play(); return; }
        elsewhere();
        waiting = setTimeout(attempt, kRenew);
      }, () => {
        // No storage to hold a lease in: nothing can be read or saved there
        // either, and the game plays (renewLease takes the lease once it can).
        if (++failures > kLoadTries.length) play();
        else waiting = setTimeout(attempt, kLoadTries[failures - 1]);
      });
    };
    if (window.BroadcastChannel) {
      lease.channel = new BroadcastChannel('fernhollow-store');
      lease.channel.onmessage = (e) => {
        if (e.data === 'free' && waiting) { clearTimeout(waiting); attempt(); }
      };
    }
    attempt();
  }
  function renewLease() {
    if (lease.gone) return;
    // Not held: at the start without storage, or given up on the way into the back-forward cache.
    const mine = (v) => !v || v.owner === lease.me || (!lease.held && leaseFree(v) && (!v.left || v.left === lease.me));
    const renew = (v) => (mine(v) ? leaseRecord() : null);
    leaseChange(renew).then((got) => {
      if (got) lease.held = true;
      else leaseLost();
    }, () => {});
  }
  function leaseLost() {
    if (lease.gone) return;
    lease.gone = true;
    lease.held = false;
    clearInterval(lease.timer);
    if (Module._fh_page_hidden) Module._fh_page_hidden();
    elsewhere();
    const free = () => leaseChange((v) => { if (leaseFree(v)) location.reload(); else setTimeout(free, kRenew); return null; })
      .catch(() => setTimeout(free, kRenew));
    free();
  }
  function releaseLease() {
    if (!lease.held || !lease.db) return;
    lease.held = false;
    clearInterval(lease.timer);
    lease.timer = 0;
    leaseChange((v) => (v && v.owner === lease.me ? { owner: '', until: 0, left: lease.me } : null)).catch(() => {});
    if (lease.channel) lease.channel.postMessage('free');
  }

  function startAlone() {
    const name = 'fernhollow-store';
    if (!navigator.locks) { startUnderLease(); return; }
    const hold = () => { startGame(); return new Promise(() => {}); };
    navigator.locks.request(name, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      elsewhere();
      navigator.locks.request(name, hold);
      return undefined;
    });
  }

  let replayBytes = null;
  if (replayLink !== null) {
    fernhollow.watched = { state: 'playing', line: '' };
    replayOfLink(replayLink).then((bytes) => { replayBytes = bytes; startGame(); },
      (e) => replayNotice('refused', 'This replay link cannot be played.', e.message));
  } else if (refused) failed(refused);
  else if (ownStore) startAlone();
  else startGame();

  // Installable and offline: the service worker keeps this build's files.
  if ('serviceWorker' in navigator && !params.has('nosw') && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('fernhollow: no offline copy', e));
  }
})();

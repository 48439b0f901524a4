// The page around the game: options from the query string, the store's folder kept in
// IndexedDB, sound unlocked by the first touch, the safe area, and the run's end reported.
//
//   index.html?level=Level_01&weapon=Knife   ->  smackaroo --level Level_01 --weapon Knife
//   index.html?autoplay&seconds=60           ->  smackaroo --autoplay --seconds 60
//   index.html?replay=runs/a.rec             ->  the file at that address (same site) is fetched
//                                                and played with --replay
// Every query key k becomes the option --k, followed by its value when it has one.
'use strict';

(function () {
  const page = (window.smackaroo = {
    started: performance.now(),
    playableAt: null,  // ms from the navigation to the first frame of the game scene
    ended: false,
    exitCode: null,
    frameTime: null,    // { frames, averageMs, slowestMs } of the frames' own work, at the end
    summary: null,      // the run's JSON summary, once a run with an end has ended
    persisted: 0,       // writes of the store's folder to IndexedDB that completed
    kept: false,        // true once the folder as the run left it is in IndexedDB
    lastPersistError: null,
  });
  const status = document.getElementById('status');
  const setStatus = (text) => { if (status) status.textContent = text; if (!text && status) status.remove(); };

  // The folder Store::DefaultDirectory() names here ($HOME is /home/web_user in the page).
  const dataDir = '/home/web_user/.local/share/smackaroo';
  const params = new URLSearchParams(location.search);

  function programArguments() {
    const args = [];
    for (const [key, value] of params) {
      if (key === 'replay') continue;
      if (!/^[a-z][a-z0-9-]*$/.test(key)) {
        console.error('[error] Page: ignoring the query key "' + key + '" (not an option name)');
        continue;
      }
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
    if (params.has('replay')) args.push('--replay', '/tmp/replay.rec');
    if (!params.has('safe-area')) {
      // env(safe-area-inset-*) in CSS pixels, as the drawable's pixels.
      const probe = getComputedStyle(document.getElementById('safe-area'));
      const dpr = window.devicePixelRatio || 1;
      const px = (v) => Math.round((parseFloat(v) || 0) * dpr);
      const inset = [px(probe.paddingLeft), px(probe.paddingTop), px(probe.paddingRight), px(probe.paddingBottom)];
      if (inset.some((v) => v > 0)) args.push('--safe-area', inset.join(','));
    }
    return args;
  }

  // Keeping the store: the data folder lives in the page's memory file system, and a copy of
  // it in IndexedDB. Each write of the copy reads every changed file at once, between two frames
  // (when no file is half written: the store commits within a frame), and writes them and the
  // removals in one IndexedDB transaction, so the copy is always a whole folder of one moment,
  // a database and its log together. It is written after the game's Save, when the page is
  // hidden or left, and within a few seconds of any other commit.
  const DB_NAME = 'smackaroo', DB_STORE = 'files';
  let db = null;
  function openDb() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open(DB_NAME, 1);
      req.onupgradeneeded = () => req.result.createObjectStore(DB_STORE);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }
  function listFiles(FS, dir, out = new Map()) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const p = dir + '/' + name, st = FS.stat(p);
      if (FS.isDir(st.mode)) listFiles(FS, p, out);
      else if (FS.isFile(st.mode)) out.set(p, st.mtime.getTime() + ':' + st.size);  // a version's mark
    }
    return out;
  }
  // Fills the data folder from the copy, before the program starts.
  async function restore(FS) {
    db = await openDb();
    const entries = await new Promise((resolve, reject) => {
      const tx = db.transaction(DB_STORE, 'readonly'), store = tx.objectStore(DB_STORE), all = [];
      const cur = store.openCursor();
      cur.onsuccess = () => { const c = cur.result; if (c) { all.push([c.key, c.value]); c.continue(); } else resolve(all); };
      cur.onerror = () => reject(cur.error);
    });
    for (const [p, v] of entries) {
      if (!p.startsWith(dataDir + '/')) continue;
      FS.mkdirTree(p.slice(0, p.lastIndexOf('/')));
      FS.writeFile(p, v.contents);
      const st = FS.stat(p);
      written.set(p, st.mtime.getTime() + ':' + st.size);
    }
  }
  const written = new Map();  // path -> the mark (time and size) of the version in the copy
  let syncing = false, again = false, dirty = false;
  function persist() {
    const FS = Module.FS;
    if (!FS || !db) return;
    if (syncing) { again = true; return; }
    dirty = false;
    // The snapshot: taken now, in this one task.
    const now = listFiles(FS, dataDir), puts = [], removes = [];
    for (const [p, mark] of now)
      if (written.get(p) !== mark) puts.push([p, mark, FS.readFile(p)]);
    for (const p of written.keys()) if (!now.has(p)) removes.push(p);
    if (!puts.length && !removes.length) {
      if (page.ended) page.kept = true;
      return;
    }
    syncing = true;
    const tx = db.transaction(DB_STORE, 'readwrite'), store = tx.objectStore(DB_STORE);
    for (const [p, , contents] of puts) store.put({ contents }, p);
    for (const p of removes) store.delete(p);
    const done = (err) => {
      syncing = false;
      if (err) {
        page.lastPersistError = String(err);
        console.error('[error] Page: the progress could not be written to the browser storage: ' + err);
      } else {
        for (const [p, mark] of puts) written.set(p, mark);
        for (const p of removes) written.delete(p);
        page.persisted++;
      }
      if (again) { again = false; persist(); }
      else if (page.ended && !err) page.kept = true;
    };
    tx.oncomplete = () => done(null);
    tx.onabort = tx.onerror = () => done(tx.error || new Error('transaction aborted'));
  }
  page.persist = persist;
  setInterval(() => { if (dirty) persist(); }, 3000);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') persist(); });
  window.addEventListener('pagehide', persist);

  // Sound may start only after a touch (or click, or key): resume every audio context then.
  const contexts = [];
  const NativeContext = window.AudioContext || window.webkitAudioContext;
  if (NativeContext) {
    const Recording = function (...a) { const c = new NativeContext(...a); contexts.push(c); return c; };
    Recording.prototype = NativeContext.prototype;
    window.AudioContext = Recording;
    if (window.webkitAudioContext) window.webkitAudioContext = Recording;
  }
  function unlockSound() {
    for (const c of contexts) if (c.state === 'suspended') c.resume();
  }
  for (const ev of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(ev, unlockSound, { capture: true, passive: true });

  function routeLine(text) {
    // The engine's log lines start with their level: errors and warnings go to the console as such.
    if (text.startsWith('[error]')) console.error(text);
    else if (text.startsWith('[warning]')) console.warn(text);
    else console.log(text);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print(text) {
      console.log(text);
      if (text.startsWith('{') && text.includes('"levelCount"')) {
        try { page.summary = JSON.parse(text); } catch (e) { /* not the summary */ }
      }
    },
    printErr: routeLine,
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdirTree(dataDir);
      Module.addRunDependency('store');
      restore(FS)
        .catch((err) => console.error('[error] Page: the saved progress could not be read from the browser storage: ' + err))
        .finally(() => Module.removeRunDependency('store'));
      if (params.has('replay')) {
        Module.addRunDependency('replay');
        fetch(new URL(params.get('replay'), location.href))
          .then((r) => { if (!r.ok) throw new Error(r.status + ' ' + r.statusText); return r.arrayBuffer(); })
          .then((b) => { FS.mkdirTree('/tmp'); FS.writeFile('/tmp/replay.rec', new Uint8Array(b)); })
          .catch((e) => console.error('[error] Page: cannot fetch the replay ' + params.get('replay') + ': ' + e))
          .finally(() => Module.removeRunDependency('replay'));
      }
    }],
    onRuntimeInitialized() {
      setStatus('');
      Module.callMain(programArguments());
    },
    // Called by the program.
    onStoreWritten(mustKeep) { if (mustKeep) persist(); else dirty = true; },
    onPlayable() { if (page.playableAt === null) page.playableAt = performance.now(); },
    onRunEnded(code, frames, frameMs, slowestMs) {
      page.ended = true;
      page.exitCode = code;
      // The frames' own work in milliseconds (logic, physics and the drawing calls).
      page.frameTime = { frames, averageMs: frames > 0 ? frameMs / frames : 0, slowestMs };
      persist();
    },
    setStatus(text) { if (text) setStatus(text); },
  };
  window.addEventListener('error', (e) => console.error('[error] Page: ' + e.message));
})();

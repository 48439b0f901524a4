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
    playableAt: null,  // ms from the page's start to the first frame of the game scene
    ended: false,
    exitCode: null,
    summary: null,      // the run's JSON summary, once a run with an end has ended
    persisted: 0,       // writes of the store's folder to IndexedDB that completed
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

  // Keeping the store: the memory folder is written to IndexedDB after the game's Save, when
  // the page is hidden or left, and within a few seconds of any other commit.
  let syncing = false, again = false, dirty = false;
  function persist() {
    if (!Module.FS) return;
    if (syncing) { again = true; return; }
    syncing = true;
    dirty = false;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        page.lastPersistError = String(err);
        console.error('[error] Page: the progress could not be written to the browser storage: ' + err);
      } else {
        page.persisted++;
      }
      if (again) { again = false; persist(); }
    });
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
      if (text.startsWith('{"levelCount"')) {
        try { page.summary = JSON.parse(text); } catch (e) { /* not the summary */ }
      }
    },
    printErr: routeLine,
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdirTree(dataDir);
      FS.mount(FS.filesystems.IDBFS, {}, dataDir);
      Module.addRunDependency('store');
      FS.syncfs(true, (err) => {
        if (err) console.error('[error] Page: the saved progress could not be read from the browser storage: ' + err);
        Module.removeRunDependency('store');
      });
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
    onPlayable() { if (page.playableAt === null) page.playableAt = performance.now() - page.started; },
    onRunEnded(code) {
      page.ended = true;
      page.exitCode = code;
      persist();
    },
    setStatus(text) { if (text) setStatus(text); },
  };
  window.addEventListener('error', (e) => console.error('[error] Page: ' + e.message));
})();

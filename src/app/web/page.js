// The page around the game: storage, sound unlock, safe-area insets, touch rules, offline cache and
// the loader's state for tests.
(function () {
  'use strict';
  const query = new URLSearchParams(location.search);
  const russian = (navigator.language || '').toLowerCase().startsWith('ru');
  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');
  const probe = document.getElementById('safe-probe');
  notice.textContent = russian ? 'Загрузка…' : 'Loading…';

  // What tests and figures read; the game's own state stays inside the game.
  const state = {
    loader: 'None', firstFrameMs: null, finishedMs: null, error: null,
    storage: 'loading', syncs: 0, audio: 'locked', persisted: null,
  };

  let insets = { top: 0, right: 0, bottom: 0, left: 0 };
  function readInsets() {
    const s = getComputedStyle(probe);
    insets = {
      top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
      bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0,
    };
  }
  readInsets();
  // The probe's padding is the insets, so its size changes whenever they do (rotation, a new bar).
  if (window.ResizeObserver) new ResizeObserver(readInsets).observe(probe, { box: 'border-box' });
  addEventListener('resize', readInsets);
  addEventListener('orientationchange', readInsets);

  // The store's folder is copied to IndexedDB after each write; copies never overlap.
  let syncing = false, again = false;
  function syncStorage() {
    const FS = Module.FS;
    // Until the stored copy is read, and when it could not be read, nothing is written over it.
    if (!FS || state.storage === 'loading' || state.storage === 'unreadable') return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) { state.storage = 'failed'; console.warn('marauders: the save cannot be copied to the browser storage', err); }
      else { state.storage = 'synced'; state.syncs += 1; }
      if (again) { again = false; syncStorage(); }
    });
  }

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  // Browsers keep sound off until the player touches the page.
  function unlockAudio() {
    const ctx = audioContext();
    if (!ctx) return;
    if (ctx.state !== 'running') ctx.resume().then(() => { state.audio = 'running'; }, () => {});
    else state.audio = 'running';
  }
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown']) addEventListener(type, unlockAudio, true);

  document.addEventListener('visibilitychange', () => {
    const ctx = audioContext();
    if (ctx && state.audio === 'running') { if (document.hidden) ctx.suspend(); else ctx.resume(); }
  });
  // The game saves when it loses focus (visibilitychange); pagehide copies whatever is still waiting.
  addEventListener('pagehide', syncStorage);

  // No scrolling, pinch-zoom, double-tap zoom, text selection or long-press menu anywhere on the page.
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) document.addEventListener(type, stop, { passive: false });
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart', 'dragstart']) document.addEventListener(type, stop);
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // The offline copy. A new build's worker waits until this page has every file of its own build (the
  // first frame is drawn), then takes over for the next start, so one start never mixes two builds.
  let worker = null;
  if ('serviceWorker' in navigator && window.isSecureContext)
    worker = navigator.serviceWorker.register('sw.js').catch((err) => { console.warn('marauders: no offline copy', err); return null; });
  function activateNewBuild() {
    if (!worker) return;
    worker.then((registration) => {
      if (!registration) return;
      const activate = () => { if (registration.waiting) registration.waiting.postMessage('activate'); };
      activate();
      registration.addEventListener('updatefound', () => {
        const installing = registration.installing;
        if (installing) installing.addEventListener('statechange', () => { if (installing.state === 'installed') activate(); });
      });
    });
  }
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then((granted) => { state.persisted = granted; }, () => {});

  window.MaraudersPage = {
    state,
    safeInsets: () => insets,
    syncStorage,
    setState(loader) {
      const now = performance.now();
      if (state.firstFrameMs === null) { state.firstFrameMs = now; notice.textContent = ''; activateNewBuild(); }
      if (loader === 'Finished' && state.finishedMs === null) state.finishedMs = now;
      state.loader = loader;
      document.documentElement.dataset.loader = loader;
    },
    // A line for the player in their language, the reason below it as the game gives it.
    showError(text) {
      state.error = text;
      notice.className = 'error';
      notice.textContent = russian ? 'Игра не запускается в этом браузере.' : 'The game cannot start in this browser.';
      const reason = document.createElement('div');
      reason.className = 'reason';
      reason.textContent = text;
      notice.appendChild(reason);
    },
  };

  window.Module = {
    canvas,
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir('/data');
      FS.mount(FS.filesystems.IDBFS || window.IDBFS, {}, '/data');
      Module.addRunDependency('storage');
      FS.syncfs(true, (err) => {
        state.storage = err ? 'unreadable' : 'loaded';
        if (err) console.warn('marauders: the browser storage cannot be read; the game plays without saving, and what is stored stays as it is', err);
        Module.removeRunDependency('storage');
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => window.MaraudersPage.showError(String(what)),
  };

  // Test hooks, only on a page opened with ?test: the runner's script commands and its dump.
  if (query.has('test')) {
    window.marauders = {
      state,
      dump: () => JSON.parse(Module.ccall('marauders_dump', 'string', [], [])),
      run: (script) => Module.ccall('marauders_run', 'string', ['string'], [script]),
      sync: () => new Promise((resolve) => {
        syncStorage();
        const wait = () => (syncing || again ? setTimeout(wait, 10) : resolve(state.syncs));
        wait();
      }),
    };
  }
})();

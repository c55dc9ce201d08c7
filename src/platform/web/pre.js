// Runs in the page before the game starts: persistent saves, the kind of input, and the few
// command-line options a page address may carry. (Under node, for checks, none of it applies.)
if (typeof window == 'object') {
Module.blockbowTouch = window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window;

// Only these options, each a flag or one value, come from the address: nothing that names a file.
Module.arguments = (function () {
  var query = new URLSearchParams(window.location.search);
  var args = [];
  if (query.has('autoplay')) args.push('--autoplay');
  ['levels', 'seed', 'scene'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  return args;
})();
Module.blockbowFixedStep = new URLSearchParams(window.location.search).has('fixedstep');

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The store and the settings live under /persist, which IndexedDB keeps between visits.
  ENV.XDG_DATA_HOME = '/persist/data';
  ENV.XDG_CONFIG_HOME = '/persist/config';
  ENV.BLOCKBOW_ASSETS = '/assets';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('blockbow-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('blockbow: the saved game could not be read from browser storage: ' + err);
    removeRunDependency('blockbow-saves');
  });
});

// One copy to IndexedDB at a time; a save made meanwhile is copied right after.
(function () {
  var busy = false, again = false;
  Module.blockbowSyncSaves = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('blockbow: saving to browser storage failed: ' + err);
      if (again) { again = false; Module.blockbowSyncSaves(); return; }
      if (Module.blockbowSaved) Module.blockbowSaved(!err);
    });
  };
})();
}

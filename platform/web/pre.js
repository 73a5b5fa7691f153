// Runs in the page before the game starts (emscripten's --pre-js).
//
// The data folder (/data: the saved game, the sound cache, downloaded pictures) lives in the
// browser's persistent storage through emscripten's IndexedDB file system: it is read in before
// the game starts, and written back whenever the game has committed a change to it (the game
// calls Module.pawtownSyncStorage after every committed write and when it pauses). Writes that
// arrive while one is under way are gathered into one more.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pawtown-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('Pawtown: the saved game could not be read from this browser: ' + err);
    removeRunDependency('pawtown-data');
  });
  // Ask the browser to keep the storage even when space runs low.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
});

(function () {
  var writing = false, again = false;
  Module['pawtownSyncStorage'] = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('Pawtown: the saved game could not be written to this browser: ' + err);
      if (again) {
        again = false;
        Module['pawtownSyncStorage']();
      }
    });
  };
})();

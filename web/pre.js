// The page's side of the game's start: before main runs, the tab takes the
// lock of its data folder (one tab per data folder: in a browser every file
// lock succeeds), then the data folder is mounted from the browser's storage
// (IndexedDB) and read in. A second tab says that the game is open elsewhere
// and does not start.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('stackmatch-data');
  const readIn = function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('stackmatch: the saved data could not be read', err);
      removeRunDependency('stackmatch-data');
    });
  };
  if (!navigator.locks) {
    readIn();
    return;
  }
  navigator.locks.request('stackmatch data ' + folder, { ifAvailable: true }, function (lock) {
    if (!lock) {
      Module.stackmatchOpenElsewhere = true;
      if (Module.onOpenElsewhere) Module.onOpenElsewhere();
      return undefined;
    }
    readIn();
    // Held for as long as the page lives.
    return new Promise(function () {});
  });
});

// The page side of the browser backend, run before the program starts (emcc --pre-js).
//
// The data folder: /data is mounted on the page's IndexedDB and filled from there before main()
// runs, so the save file of the last visit is there to read; Platform::DataWritten() copies it
// back after every save. The screenshots folder beside it, /screenshots, is kept the same way. Files that a page being left could not copy any more wait in
// localStorage (see Platform.cpp): they are newer than IndexedDB's and replace them here.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  ['/data', '/screenshots'].forEach(function (folder) {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
  });
  addRunDependency('merge3d data folder');
  FS.syncfs(true, function (error) {
    // Without the page's storage (a private window may refuse it) the game plays without a save.
    if (error) console.warn('merge3d: no saved game could be read from the browser\'s storage (' + error + ')');
    var journal = null;
    try {
      journal = window.localStorage;
    } catch (e) {
    }
    var replayed = [];
    for (var i = 0; journal && i < journal.length; ++i) {
      var key = journal.key(i);
      var path = key.indexOf('merge3d-data:/data/') === 0 ? key.substring('merge3d-data:'.length) : '';
      if (!path || path.indexOf('/../') >= 0) continue;
      try {
        var text = atob(journal.getItem(key));
        var bytes = new Uint8Array(text.length);
        for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k);
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
        replayed.push(key);
      } catch (e) {
        console.warn('merge3d: a file of the last visit could not be read back (' + path + ': ' + e + ')');
      }
    }
    if (replayed.length === 0) {
      removeRunDependency('merge3d data folder');
      return;
    }
    FS.syncfs(false, function (copyError) {
      if (!copyError) replayed.forEach(function (key) { journal.removeItem(key); });
      removeRunDependency('merge3d data folder');
    });
  });
});

// Sound: browsers keep a page's audio suspended until the player touches the page. Every audio
// context the program makes is resumed on the first touches, clicks and key presses (the events
// a browser counts as the player's), as long as any of them is still suspended.
(function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var contexts = [];
  function Tracked() {
    var context = new (Function.prototype.bind.apply(Context, [null].concat([].slice.call(arguments))))();
    contexts.push(context);
    return context;
  }
  Tracked.prototype = Context.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  var events = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function resume() {
    var waiting = false;
    contexts.forEach(function (context) {
      if (context.state === 'suspended') {
        waiting = true;
        context.resume();
      }
    });
    if (!waiting && contexts.length > 0) {
      events.forEach(function (name) { document.removeEventListener(name, resume, true); });
    }
  }
  events.forEach(function (name) { document.addEventListener(name, resume, true); });
  // The state of each ("suspended", "running"), for a driver of the page such as the browser test.
  window.merge3dAudioStates = function () {
    return contexts.map(function (context) { return context.state; });
  };
})();

// The probes (engine/platform/Probes.h), for a driver of the page such as the browser test.
window.merge3dProbe = function (name) {
  return Module.ccall('m3d_probe', 'string', ['string'], [name]);
};

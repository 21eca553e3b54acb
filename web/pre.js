// Runs before the game starts: where it finds its content and fonts, and a preference store
// on the browser's persistent storage (IndexedDB), loaded before main and saved after writes.
var Module = typeof Module !== "undefined" ? Module : {};
Module.arguments = Module.arguments || ["--content", "/content"];
// ?trace=sound,scene (the game's own channel names) logs those events to the console.
if (typeof location !== "undefined") {
  var trace = new URLSearchParams(location.search).get("trace");
  if (trace) Module.arguments.push("--trace", trace);
}
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SF_FONT_DIR = "/fonts";
  ENV.SEEKFIND_PREFS = "/prefs/prefs.sqlite3";
  FS.mkdir("/prefs");
  FS.mount(IDBFS, {}, "/prefs");
  addRunDependency("prefs");
  FS.syncfs(true, function (error) {
    if (error) console.warn("preferences could not be loaded:", error);
    removeRunDependency("prefs");
  });
});

// Saving: one sync at a time; a write during a sync asks for another afterwards.
Module.sfPrefs = { busy: false, again: false };
Module.sfSavePrefs = function () {
  var state = Module.sfPrefs;
  if (state.busy) {
    state.again = true;
    return;
  }
  state.busy = true;
  FS.syncfs(false, function (error) {
    if (error) console.warn("preferences could not be saved:", error);
    state.busy = false;
    if (state.again) {
      state.again = false;
      Module.sfSavePrefs();
    }
  });
};
if (typeof document !== "undefined") {
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.sfSavePrefs();
  });
  window.addEventListener("pagehide", function () { Module.sfSavePrefs(); });
}

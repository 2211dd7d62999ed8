// The page around the game: it loads the game's files with a line that says
// how far it is, fits the picture to the screen in device pixels, gives a
// touch screen its controls, says when the game waits for the focus, keeps
// the screen awake while the game runs, and starts a new game when one ends.
// Every game is recorded; its end offers the recording, and a recording
// dropped on the page or named by its address plays back.
// The game itself (glimworm.js and its WebAssembly, made anew for every
// game) hears the keyboard and draws on the canvas.
"use strict";
(function () {
  var DataFiles = ["level01.lvl", "title.bmp", "splath.bmp"];
  var GameFile = "glimworm.wasm", ScriptFile = "glimworm.js";
  var Width = 640, Height = 480;
  // A load that gets no byte for this long has stalled.
  var StallMilliseconds = 20000;
  // A swipe turns the snake once it has gone this far, in CSS pixels.
  var SwipeDistance = 24;
  // The end button ends the game once it has been held this long.
  var EndHoldMilliseconds = 800;

  var root = document.documentElement;
  var canvas = document.getElementById("screen");
  var line = document.getElementById("line");
  var lineText = document.getElementById("line-text");
  var lineButton = document.getElementById("line-button");
  var note = document.getElementById("note");
  var controls = document.getElementById("controls");
  // Fail() hides it, before the replays' part of this script has run.
  var saveButton = document.getElementById("save-replay");
  var coarse = typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches;

  // The module of the game that runs, and whether it has had the focus.
  var game = null;
  var hadFocus = false;

  function Say(text, buttonText, onButton) {
    lineText.textContent = text;
    lineButton.hidden = !buttonText;
    lineButton.textContent = buttonText || "";
    lineButton.onclick = onButton || null;
    line.hidden = false;
    if (buttonText) lineButton.focus();
  }

  function Black() {
    var context = canvas.getContext("2d");
    context.fillStyle = "#000";
    context.fillRect(0, 0, Width, Height);
  }

  // Something went wrong: one clear line, and the game stops for good.
  var failed = false;
  function Fail(text) {
    if (failed) return;
    failed = true;
    game = null;
    Black();
    Say(text);
    ForgetRecording();
    root.dataset.glimworm = "failed";
    Refresh();
  }

  // ---- The picture's place.
  //
  // The scale is counted in device pixels: each game pixel is the largest
  // whole number of them that fits, so that every pixel is a square of the
  // same size. Where that whole number leaves the picture at less than
  // three quarters of the largest size that fits (a phone in portrait), the
  // picture takes that largest size instead, its pixels of uneven sizes.
  function ViewportSize() {
    var view = window.visualViewport;
    if (view && view.width > 0 && view.height > 0) {
      return { width: view.width * view.scale, height: view.height * view.scale };
    }
    return { width: root.clientWidth || window.innerWidth, height: root.clientHeight || window.innerHeight };
  }

  // The margin the touch controls take: below the picture in portrait,
  // beside it (split left and right) in landscape, in CSS pixels.
  var ControlsBelow = 200, ControlsBeside = 190;

  // A device pixel near `at` whose place in CSS pixels the browser's layout
  // keeps exactly (it counts in 64ths of a CSS pixel): elsewhere the
  // picture's edge would be blended into the black around it.
  function OnTheGrid(at, ratio) {
    for (var off = 0; off < 64; off++) {
      for (var sign = -1; sign <= 1; sign += 2) {
        var candidate = at + sign * off;
        var sixtyFourths = (candidate / ratio) * 64;
        if (candidate >= 0 && Math.abs(sixtyFourths - Math.round(sixtyFourths)) < 1e-6) return candidate;
      }
    }
    return at;
  }

  function Place() {
    var view = ViewportSize();
    var ratio = window.devicePixelRatio || 1;
    var area = { left: 0, top: 0, width: view.width, height: view.height };
    var portrait = view.width * Height < view.height * Width;
    var showControls = coarse && root.dataset.glimworm === "running";
    if (coarse) {
      if (portrait) area.height = Math.max(view.height - ControlsBelow, view.height / 2);
      else area = { left: ControlsBeside, top: 0, width: Math.max(view.width - 2 * ControlsBeside, view.width / 2),
                    height: view.height };
      if (!showControls) area = { left: 0, top: 0, width: view.width, height: view.height };
    }
    var deviceWidth = Math.floor(area.width * ratio + 0.01), deviceHeight = Math.floor(area.height * ratio + 0.01);
    var largest = Math.min(deviceWidth / Width, deviceHeight / Height);
    var whole = Math.floor(largest + 1e-9);
    var scale = whole >= 1 && whole >= 0.75 * largest ? whole : largest;
    var pictureWidth = Math.round(Width * scale), pictureHeight = Math.round(Height * scale);
    // Centred on a device pixel's edge.
    var left = Math.round(area.left * ratio) + Math.floor((deviceWidth - pictureWidth) / 2);
    var top = Math.round(area.top * ratio) + Math.floor((deviceHeight - pictureHeight) / 2);
    // Placed and scaled by a transform, whose numbers the browser keeps as
    // they are: a width and a place in CSS pixels would be rounded to its
    // layout's 64ths, and the picture's columns would drift off the device
    // pixels.
    canvas.style.maxWidth = "none";
    canvas.style.width = Width + "px";
    canvas.style.height = Height + "px";
    canvas.style.transform = "translate(" + left / ratio + "px, " + top / ratio + "px) scale(" +
                             pictureWidth / Width / ratio + ", " + pictureHeight / Height / ratio + ")";
    root.dataset.glimwormScale = String(Math.round(scale * 1000) / 1000);

    controls.hidden = !showControls;
    if (showControls) {
      // In portrait a row below the picture; in landscape the whole page,
      // the d-pad in the left margin and the buttons in the right one, the
      // picture between them left to the swipes and taps.
      var style = controls.style;
      var below = (top + pictureHeight) / ratio;
      controls.className = portrait ? "below" : "beside";
      style.left = "0px";
      style.width = view.width + "px";
      style.top = (portrait ? below : 0) + "px";
      style.height = (portrait ? Math.max(view.height - below, 0) : view.height) + "px";
      var padWidth = document.getElementById("d-pad").offsetWidth;
      style.paddingLeft = style.paddingRight = portrait ? "0px" : Math.max((left / ratio - padWidth) / 2, 4) + "px";
    }
  }

  function Refresh() {
    Place();
    ShowNote();
    HoldTheScreen();
  }

  window.addEventListener("resize", Refresh);
  window.addEventListener("orientationchange", Refresh);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", Refresh);
  document.addEventListener("fullscreenchange", Refresh);
  // The browser's zoom changes the device pixel ratio.
  function HearRatio() {
    if (typeof matchMedia !== "function") return;
    var query = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    var changed = function () {
      query.removeEventListener("change", changed);
      Refresh();
      HearRatio();
    };
    query.addEventListener("change", changed);
  }
  HearRatio();
  Place();

  // ---- The focus.
  //
  // A game without the focus stands still, as on the desktop when another
  // program is active; the page says so, over the picture.
  function HasFocus() {
    return !document.hidden && document.hasFocus();
  }

  function ShowNote() {
    var running = root.dataset.glimworm === "running";
    var focused = HasFocus();
    if (running && focused) hadFocus = true;
    if (!running || focused) {
      note.hidden = true;
      root.dataset.glimwormNote = "";
      return;
    }
    note.textContent = hadFocus ? "Paused: click or press a key to go on" : "Click to play";
    note.hidden = false;
    root.dataset.glimwormNote = note.textContent;
  }

  window.addEventListener("focus", Refresh);
  window.addEventListener("blur", Refresh);
  document.addEventListener("visibilitychange", Refresh);
  // A click anywhere but on a button or in the message box gives the canvas
  // the keyboard: the browser's own handling of the press, which would put
  // the focus on the page's body (the note, the margin), is left out.
  document.addEventListener("mousedown", function (event) {
    if (root.dataset.glimworm !== "running" || event.target instanceof HTMLButtonElement) return;
    if (event.target instanceof Element && event.target.closest("dialog")) return;
    event.preventDefault();
    canvas.focus();
  });

  // ---- Keys held down.
  //
  // A held key's repeats never press the page's buttons (Play again, the
  // message box's OK): only a fresh press does.
  window.addEventListener("keydown", function (event) {
    if (event.repeat && (event.target instanceof HTMLButtonElement || event.target instanceof HTMLDialogElement)) {
      event.preventDefault();
    }
  }, true);

  // ---- The screen stays lit while the game runs.
  var wakeLock = null, wakeLockAsked = false;
  function HoldTheScreen() {
    var wanted = root.dataset.glimworm === "running" && HasFocus() && !paused;
    if (!navigator.wakeLock || typeof navigator.wakeLock.request !== "function") return;
    if (wanted && wakeLock === null && !wakeLockAsked) {
      wakeLockAsked = true;
      navigator.wakeLock.request("screen").then(function (lock) {
        wakeLockAsked = false;
        wakeLock = lock;
        root.dataset.glimwormWakeLock = "held";
        lock.addEventListener("release", function () {
          if (wakeLock === lock) wakeLock = null;
          root.dataset.glimwormWakeLock = "released";
        });
        HoldTheScreen();
      }, function () {
        wakeLockAsked = false;
      });
    } else if (!wanted && wakeLock !== null) {
      var lock = wakeLock;
      wakeLock = null;
      lock.release();
      root.dataset.glimwormWakeLock = "released";
    }
  }
  // The page's own idea of the pause: P (a key or the button, or a tap)
  // flips it, a new game or an end clears it.
  var paused = false;
  function PauseFlipped() {
    paused = !paused;
    HoldTheScreen();
  }
  window.addEventListener("keydown", function (event) {
    if (event.code === "KeyP" && !event.repeat && root.dataset.glimworm === "running") PauseFlipped();
  }, true);

  // ---- Touch.
  //
  // Every touch control makes the key messages its key would make, into the
  // game's own queue of keys: a swipe is an arrow, a tap on the picture is P.
  function Press(code, down) {
    if (game === null || typeof game.glimwormKey !== "function") return;
    if (down && code === "KeyP") PauseFlipped();
    game.glimwormKey(code, down);
  }

  function Tap(code) {
    Press(code, true);
    Press(code, false);
  }

  var swipe = null;
  document.addEventListener("pointerdown", function (event) {
    if (event.pointerType === "mouse" || event.target instanceof HTMLButtonElement) return;
    if (!event.isPrimary) return;
    swipe = { id: event.pointerId, x: event.clientX, y: event.clientY, turned: false, onPicture: event.target === canvas };
  });
  document.addEventListener("pointermove", function (event) {
    if (swipe === null || event.pointerId !== swipe.id) return;
    var dx = event.clientX - swipe.x, dy = event.clientY - swipe.y;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < SwipeDistance) return;
    var code = Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? "ArrowRight" : "ArrowLeft") : (dy > 0 ? "ArrowDown" : "ArrowUp");
    Tap(code);
    // The swipe goes on from here: a finger that bends turns again.
    swipe.x = event.clientX;
    swipe.y = event.clientY;
    swipe.turned = true;
  });
  document.addEventListener("pointerup", function (event) {
    if (swipe === null || event.pointerId !== swipe.id) return;
    var tapped = !swipe.turned && swipe.onPicture;
    swipe = null;
    if (tapped && root.dataset.glimworm === "running") Tap("KeyP");
  });
  document.addEventListener("pointercancel", function () { swipe = null; });
  // No long-press menu over the game.
  document.addEventListener("contextmenu", function (event) {
    if (coarse || event.target === canvas) event.preventDefault();
  });

  // The d-pad and the pause: down while the finger is on them.
  Array.prototype.forEach.call(document.querySelectorAll("#controls [data-key]"), function (button) {
    var code = button.dataset.key, down = false;
    var up = function () {
      if (!down) return;
      down = false;
      button.classList.remove("held");
      Press(code, false);
    };
    button.addEventListener("pointerdown", function (event) {
      event.preventDefault();
      if (down) return;
      down = true;
      button.classList.add("held");
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      Press(code, true);
    });
    button.addEventListener("pointerup", up);
    button.addEventListener("pointercancel", up);
    button.addEventListener("lostpointercapture", up);
  });

  // The end: Escape, once the button has been held for a while; a touch
  // that only brushes it ends nothing.
  var endButton = document.getElementById("end");
  var endTimer = null;
  function LetGoOfTheEnd() {
    if (endTimer !== null) clearTimeout(endTimer);
    endTimer = null;
    endButton.classList.remove("held");
  }
  endButton.addEventListener("pointerdown", function (event) {
    event.preventDefault();
    if (endButton.setPointerCapture) endButton.setPointerCapture(event.pointerId);
    LetGoOfTheEnd();
    endButton.classList.add("held");
    endTimer = setTimeout(function () {
      LetGoOfTheEnd();
      Tap("Escape");
    }, EndHoldMilliseconds);
  });
  endButton.addEventListener("pointerup", LetGoOfTheEnd);
  endButton.addEventListener("pointercancel", LetGoOfTheEnd);

  // Full screen, with the picture fitted to it.
  var fullscreenButton = document.getElementById("fullscreen");
  if (typeof root.requestFullscreen !== "function") fullscreenButton.hidden = true;
  document.addEventListener("fullscreenchange", function () {
    fullscreenButton.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
  });
  fullscreenButton.addEventListener("click", function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else root.requestFullscreen().catch(function () {});
  });

  // ---- What keeps the game from loading.
  if (location.protocol === "file:") {
    Fail("Glimworm must be opened through a web server, not as a file: run python3 -m http.server in its " +
         "folder (or scripts/play-web) and open the address it gives.");
    return;
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    Fail("Glimworm cannot run here: this browser has no WebAssembly.");
    return;
  }

  function Status(response) {
    return response.statusText ? response.status + " " + response.statusText : String(response.status);
  }

  // ---- Loading, with its progress.
  //
  // Each file's bytes as they come; the line shows them all, and a file
  // that gets no byte for a while has stalled: the page says which, and
  // offers to try again.
  var loading = null;

  function Loading() {
    var state = { files: {}, stalled: null, done: false, controller: null, timer: 0 };
    state.controller = typeof AbortController === "function" ? new AbortController() : null;
    state.lastProgress = Date.now();
    return state;
  }

  function ShowProgress() {
    if (loading === null || loading.done || failed) return;
    var got = 0, total = 0, known = true;
    Object.keys(loading.files).forEach(function (name) {
      var file = loading.files[name];
      got += file.got;
      if (file.total > 0) total += file.total;
      else if (!file.finished && !file.script) known = false;
    });
    var kB = function (bytes) { return Math.round(bytes / 1000); };
    var text = "Loading Glimworm: " + (known && total > 0 ? kB(got) + " of " + kB(total) + " kB" : kB(got) + " kB");
    Say(text);
    root.dataset.glimworm = "loading";
    root.dataset.glimwormLoaded = String(got);
  }

  function Progress(name, got, total, finished) {
    if (loading === null) return;
    var file = loading.files[name] || (loading.files[name] = { got: 0, total: 0, finished: false, script: false });
    if (got > file.got || finished) loading.lastProgress = Date.now();
    file.got = got;
    file.total = total;
    file.finished = finished;
    ShowProgress();
  }

  function StallWatch(state) {
    state.timer = setInterval(function () {
      if (state !== loading || state.done) return;
      if (Date.now() - state.lastProgress < StallMilliseconds) return;
      var names = Object.keys(state.files).filter(function (name) { return !state.files[name].finished; });
      var stalled = names.length > 0 ? names.join(", ") : ScriptFile;
      Stalled(state, stalled);
    }, 500);
  }

  function Stalled(state, names) {
    clearInterval(state.timer);
    state.done = true;
    if (state.controller) state.controller.abort();
    root.dataset.glimworm = "stalled";
    Say("Glimworm stopped loading: " + names + " has sent nothing for " + StallMilliseconds / 1000 + " s.",
        "Try again", function () { Load(); });
  }

  // The data files, fetched once from the page's own folder. One that is not
  // there is left out, as a missing file is on the desktop; one that cannot
  // be fetched for another reason stops the page.
  function FetchFile(state, name, required) {
    Progress(name, 0, 0, false);
    var options = { cache: "no-cache" };
    if (state.controller) options.signal = state.controller.signal;
    return fetch(name, options).then(function (response) {
      if (response.status === 404 && !required) {
        Progress(name, 0, 0, true);
        return null;
      }
      if (!response.ok) throw new Error(name + " could not be loaded (" + Status(response) + ")");
      var total = Number(response.headers.get("Content-Length")) || 0;
      if (!response.body || typeof response.body.getReader !== "function") {
        return response.arrayBuffer().then(function (bytes) {
          Progress(name, bytes.byteLength, total, true);
          return new Uint8Array(bytes);
        });
      }
      var reader = response.body.getReader(), parts = [], got = 0;
      var read = function () {
        return reader.read().then(function (part) {
          if (part.done) {
            // A compressed answer counts its bytes compressed: the whole
            // is what came.
            Progress(name, got, got, true);
            var bytes = new Uint8Array(got), at = 0;
            parts.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
            return bytes;
          }
          parts.push(part.value);
          got += part.value.length;
          Progress(name, got, total, false);
          return read();
        });
      };
      return read().catch(function (error) {
        if (state.done) throw error;
        throw new Error(name + " was cut short after " + got + " bytes");
      });
    }, function (error) {
      if (state.done) throw error;
      throw new Error(name + " could not be loaded: the connection failed");
    });
  }

  // The game's script, as a file of the site's own (a page whose policy
  // allows only its own scripts runs it). A script that fails to load does
  // not say why: a second look at it does.
  function LoadScript(state) {
    return new Promise(function (resolve, reject) {
      if (typeof window.GlimwormModule === "function") {
        resolve();
        return;
      }
      Progress(ScriptFile, 0, 0, false);
      // The browser loads it without telling its bytes: it counts once
      // loaded, and its bytes are left out of the line.
      state.files[ScriptFile].script = true;
      var script = document.createElement("script");
      script.src = ScriptFile;
      script.onload = function () {
        Progress(ScriptFile, 0, 0, true);
        if (typeof window.GlimwormModule === "function") resolve();
        else reject(new Error(ScriptFile + " is not the game's script"));
      };
      script.onerror = function () {
        script.remove();
        fetch(ScriptFile, { cache: "no-cache", method: "HEAD" }).then(function (response) {
          if (!response.ok) reject(new Error(ScriptFile + " could not be loaded (" + Status(response) + ")"));
          else reject(new Error(ScriptFile + " could not be loaded"));
        }, function () {
          reject(new Error(ScriptFile + " could not be loaded: the connection failed"));
        });
      };
      document.body.appendChild(script);
    });
  }

  var files = null;
  function Load() {
    if (loading !== null) clearInterval(loading.timer);
    var state = Loading();
    loading = state;
    ShowProgress();
    StallWatch(state);
    var fetches = DataFiles.map(function (name) { return FetchFile(state, name, false); });
    fetches.push(FetchFile(state, GameFile, true));
    fetches.push(LoadScript(state));
    fetches.push(ReplayFromAddress(state, false));
    Promise.all(fetches).then(function (loaded) {
      if (state !== loading || state.done) return;
      state.done = true;
      clearInterval(state.timer);
      files = loaded.slice(0, DataFiles.length + 1);
      root.dataset.glimwormWasmBytes = String(files[DataFiles.length].length);
      StartNext();
    }, function (error) {
      if (state !== loading || state.done) return;
      state.done = true;
      clearInterval(state.timer);
      Fail("Glimworm could not start: " + error.message + ".");
    });
  }

  // ---- A game.
  var runs = 0;
  function Start() {
    runs += 1;
    var playing = TakeReplay();
    ForgetRecording();
    line.hidden = true;
    paused = false;
    hadFocus = HasFocus();
    root.dataset.glimworm = "running";
    root.dataset.glimwormRuns = String(runs);
    // The keyboard to the game, but not taken from a page that embeds this
    // one: there the game waits for a click.
    if (document.hasFocus()) canvas.focus();
    Refresh();
    var madeAt = new Date();
    var options = {
      canvas: canvas,
      wasmBinary: files[DataFiles.length],
      noInitialRun: true,
      // A benchmark page's ear for the pictures and the keys, if it has one.
      onTiming: typeof window.glimwormTiming === "function" ? window.glimwormTiming : null,
      preRun: [function (module) {
        DataFiles.forEach(function (name, index) {
          if (files[index] !== null) module.FS.writeFile("/" + name, files[index]);
        });
        if (playing !== null) module.FS.writeFile(ReplayFile, playing.bytes);
      }],
      onAbort: function (what) {
        Fail("Glimworm stopped: " + String(what).replace(/\s+/g, " "));
      },
    };
    // The game's entry runs as the browser lets it, suspended whenever it
    // yields; its promise settles when the game has ended, with the exit
    // code: 0 when the player ended it, 1 when it could not be played or a
    // failure cut it off. The end line says which.
    window.GlimwormModule(options).then(function (module) {
      if (playing !== null && !ReplayPlays(module, playing)) return;
      game = module;
      return module.ccall("main", "number", ["number", "number"], [0, 0], { async: true }).then(function (code) {
        module.glimwormStop();
        game = null;
        if (failed) return;
        var outcome = module.ccall("glimworm_web_game_ended", "string", [], []);
        Black();
        root.dataset.glimworm = "ended";
        Refresh();
        if (StartNext()) return;
        if (playing !== null) {
          root.dataset.glimwormReplay = "ended";
          Say(outcome, "Play a game", Start);
          return;
        }
        Say(code === 0 ? "Glimworm has ended." : "Glimworm has ended: it could not go on (exit code " + code + ").",
            "Play again", Start);
        if (!outcome) OfferRecording(module, madeAt);
        else console.log("glimworm: " + outcome);
      });
    }).catch(function (error) {
      Fail("Glimworm stopped: " + String(error && error.message || error).replace(/\s+/g, " "));
    });
  }

  window.addEventListener("error", function (event) {
    Fail("Glimworm stopped: " + String(event.message || "a script failed").replace(/\s+/g, " "));
  });


  // ---- Replays.
  //
  // The browser's device records every game into the module's files
  // (RecordedFile) and plays back the recording it finds at ReplayFile
  // instead. A recording comes dropped on the page or named by the page's
  // address (#replay=URL): a URL of this site only, for the page must not be
  // made to fetch from wherever a link says. The recording's own reader
  // (glimworm_web_replay_problem) judges it before the game starts, and a
  // bad one is told in one line.
  var ReplayFile = "/replay.gwrec", RecordedFile = "/glimworm.gwrec";
  // No recording is larger: a bigger file is refused unread.
  var LargestRecordingBytes = 32 * 1024 * 1024;
  // The recording to play at the next start, { name, bytes }, and what was
  // wrong with one that cannot be played, for the line after the load.
  var replay = null, replayRefused = null;

  function TakeReplay() {
    var taken = replay;
    replay = null;
    root.dataset.glimwormReplay = taken !== null ? "playing" : "";
    return taken;
  }

  // What comes once the game's files are there or a game has ended: a
  // recording waiting to play, or the line of one refused, or a new game
  // once the files have loaded. True when something other than the end's
  // line comes.
  function StartNext() {
    if (files === null || failed) return false;
    if (replayRefused !== null) {
      var text = replayRefused;
      replayRefused = null;
      root.dataset.glimwormReplay = "refused";
      root.dataset.glimworm = "ended";
      Black();
      Refresh();
      Say(text, "Play a game", Start);
      return true;
    }
    if (replay !== null || root.dataset.glimworm === "loading") {
      Start();
      return true;
    }
    return false;
  }

  // A recording to be played, or the line of one that cannot be: at once,
  // or once the game that runs has ended (Escape ends it), or once the
  // game's files have loaded.
  function PlayReplay(name, bytes) {
    replay = { name: name, bytes: bytes };
    replayRefused = null;
    ReplayComes();
  }

  function RefuseReplay(text) {
    replay = null;
    replayRefused = text;
    ReplayComes();
  }

  function ReplayComes() {
    if (game === null) {
      StartNext();
    } else if (typeof game.glimwormKey === "function") {
      game.glimwormKey("Escape", true);
      game.glimwormKey("Escape", false);
    }
  }

  // Whether the module's reader takes the recording; if not, the line says
  // why and no game starts.
  function ReplayPlays(module, playing) {
    var problem = module.ccall("glimworm_web_replay_problem", "string", [], []);
    if (!problem) return true;
    module.glimwormStop();
    RefuseReplay(playing.name + " " + problem + ".");
    return false;
  }

  // The name a recording is told by: its file's, or the last part of its
  // address; never longer than a line can show.
  function ReplayName(name) {
    name = String(name || "the recording");
    return name.length > 80 ? name.slice(0, 77) + "..." : name;
  }

  // The recording that the page's address names, fetched with the game's
  // files (or when the address changes, `play`: it plays at once).
  function ReplayFromAddress(state, play) {
    var match = /(?:^#|&)replay=([^&]*)/.exec(location.hash);
    if (!match) return Promise.resolve(null);
    var address, name;
    try {
      address = new URL(decodeURIComponent(match[1]), location.href);
      name = ReplayName(decodeURIComponent(address.pathname.split("/").pop()) || address.pathname);
    } catch (error) {
      RefuseReplay("The page's address names no recording it can fetch: " + ReplayName(match[1]) + " is no URL.");
      return Promise.resolve(null);
    }
    if (address.origin !== location.origin) {
      RefuseReplay("Glimworm plays recordings of this site only, not of " + ReplayName(address.origin) + ".");
      return Promise.resolve(null);
    }
    // Never another site's, not even by a redirect.
    var options = { cache: "no-cache", mode: "same-origin", credentials: "same-origin" };
    if (state.controller) options.signal = state.controller.signal;
    return fetch(address.href, options).then(function (response) {
      if (!response.ok) throw new Error(name + " could not be loaded (" + Status(response) + ")");
      var length = Number(response.headers.get("Content-Length")) || 0;
      if (length > LargestRecordingBytes) throw new Error(name + " is larger than a recording can be");
      return response.arrayBuffer();
    }, function () {
      throw new Error(name + " could not be loaded: the connection failed");
    }).then(function (bytes) {
      if (bytes.byteLength > LargestRecordingBytes) throw new Error(name + " is larger than a recording can be");
      if (play) PlayReplay(name, new Uint8Array(bytes));
      else replay = { name: name, bytes: new Uint8Array(bytes) };
      return null;
    }).catch(function (error) {
      if (state.done && !play) return null;
      RefuseReplay("The replay cannot be played: " + error.message + ".");
      return null;
    });
  }

  window.addEventListener("hashchange", function () {
    if (!failed && files !== null) ReplayFromAddress({ controller: null, done: false }, true);
  });

  // A recording dropped on the page.
  document.addEventListener("dragover", function (event) {
    if (!event.dataTransfer || Array.prototype.indexOf.call(event.dataTransfer.types, "Files") < 0) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  });
  document.addEventListener("drop", function (event) {
    if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    if (failed) return;
    var file = event.dataTransfer.files[0];
    var name = ReplayName(file.name);
    if (file.size > LargestRecordingBytes) {
      RefuseReplay(name + " is larger than a recording can be.");
      return;
    }
    file.arrayBuffer().then(function (bytes) {
      PlayReplay(name, new Uint8Array(bytes));
    }, function () {
      RefuseReplay(name + " could not be read.");
    });
  });

  // The ended game's recording, for the Save replay button; a file named by
  // the game's start, in the page's local time.
  // The page may fail before this part of it has run: the button is looked
  // up here, and no recording is there to forget yet.
  var recordingAddress = null;
  function ForgetRecording() {
    var button = document.getElementById("save-replay");
    button.hidden = true;
    button.onclick = null;
    if (recordingAddress) URL.revokeObjectURL(recordingAddress);
    recordingAddress = null;
  }

  function OfferRecording(module, madeAt) {
    var bytes;
    try {
      bytes = module.FS.readFile(RecordedFile);
    } catch (error) {
      return;  // the game wrote none
    }
    var two = function (n) { return String(n).padStart(2, "0"); };
    var fileName = "glimworm-" + madeAt.getFullYear() + "-" + two(madeAt.getMonth() + 1) + "-" + two(madeAt.getDate()) +
                   "-" + two(madeAt.getHours()) + two(madeAt.getMinutes()) + two(madeAt.getSeconds()) + ".gwrec";
    recordingAddress = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    root.dataset.glimwormRecordingBytes = String(bytes.length);
    saveButton.hidden = false;
    saveButton.onclick = function () {
      var link = document.createElement("a");
      link.href = recordingAddress;
      link.download = fileName;
      document.body.appendChild(link);
      link.click();
      link.remove();
    };
  }

  // ---- Offline: the site's files are kept after the first visit.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    // Each visit asks whether the site has a new version: its files are then
    // kept anew for the next visit offline.
    navigator.serviceWorker.register("glimworm-sw.js").then(function (registration) {
      return registration.update();
    }).catch(function (error) {
      console.log("glimworm: the site's files are not kept for offline play: " + error.message);
    });
  }

  Load();
})();

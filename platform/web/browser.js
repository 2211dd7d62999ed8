// The browser's side of the device: the page's canvas, the DOM events that
// become the host's events, the HTML message box and the yields that give
// the browser its turn while the game's loop runs. The C++ side
// (platform/web/browser.h) calls these functions; those that wait for the
// browser suspend the game through Asyncify and resume it when they are done.
mergeInto(LibraryManager.library, {
  $GlimwormBrowser__postset: "GlimwormBrowser.Init(); Module[\"glimwormStop\"] = GlimwormBrowser.Stop; " +
                             "Module[\"glimwormKey\"] = GlimwormBrowser.PageKey;",
  $GlimwormBrowser: {
    Width: 640,
    Height: 480,
    canvas: null,
    context: null,
    image: null,
    // The picture handed over and not yet on the canvas (its place in the
    // module's memory, where it stays as it is until it has been drawn), and
    // whether an animation frame is asked for to put it there.
    pending: false,
    pixels: 0,
    handedAt: 0,
    frameAsked: false,
    // Events heard and not yet taken, in the order they came.
    events: [],
    focused: true,
    listeners: [],
    // The game waiting for an event (or the end of its wait), if it is.
    eventWaiter: null,
    // The yield's wake-up: a message to ourselves, which comes after what
    // the browser has to do and is not held back as nested timeouts are.
    channel: null,
    wakeUp: null,
    // The browser's frame rate, from its first seven animation frames: the
    // median of the six times between them, as frames a second (0 when the
    // page gets no frames). Few, for the game's first picture waits for it.
    frameTimes: [],
    frameRate: -1,
    frameRateWaiters: [],
    // A refresh's time in milliseconds, as the frame rate gives it (60
    // frames a second until it is known, or when the page gets none).
    Refresh: function () {
      return 1000 / (GlimwormBrowser.frameRate > 0 ? GlimwormBrowser.frameRate : 60);
    },
    SampleFrames: function () {
      var settle = function (rate) {
        if (GlimwormBrowser.frameRate >= 0) return;
        GlimwormBrowser.frameRate = rate;
        GlimwormBrowser.frameRateWaiters.forEach(function (waiter) { waiter(rate); });
        GlimwormBrowser.frameRateWaiters = [];
      };
      var sample = function (now) {
        var times = GlimwormBrowser.frameTimes;
        times.push(now);
        if (times.length < 7) {
          requestAnimationFrame(sample);
          return;
        }
        var gaps = times.slice(1).map(function (t, i) { return t - times[i]; }).sort(function (a, b) { return a - b; });
        var median = gaps[Math.floor(gaps.length / 2)];
        settle(median > 0 ? Math.round(1000 / median) : 0);
      };
      requestAnimationFrame(sample);
      setTimeout(function () { settle(0); }, 1000);
    },
    // The colour that the desktop shows for each 16-bit screen value, as
    // the canvas's bytes R, G, B and an opaque alpha: SDL widens red and
    // blue to v * 255 / 31, rounded down, and green by its top and low three
    // bits apart, each v * 255 / 63 rounded down, added (so full green is
    // 254).
    screenColours: null,
    ScreenColours: function () {
      var widen5 = function (v) { return Math.floor(v * 255 / 31); };
      var widen6 = function (v) { return Math.floor((v & 0x38) * 255 / 63) + Math.floor((v & 7) * 255 / 63); };
      var table = new Uint32Array(65536);
      for (var value = 0; value < 65536; value++) {
        table[value] = 0xFF000000 | (widen5(value & 0x1F) << 16) | (widen6((value >> 5) & 0x3F) << 8) | widen5(value >> 11);
      }
      return table;
    },
    Init: function () {
      GlimwormBrowser.screenColours = GlimwormBrowser.ScreenColours();
      if (typeof requestAnimationFrame === "function") GlimwormBrowser.SampleFrames();
      if (typeof MessageChannel === "function") {
        GlimwormBrowser.channel = new MessageChannel();
        GlimwormBrowser.channel.port1.onmessage = function () {
          var wakeUp = GlimwormBrowser.wakeUp;
          GlimwormBrowser.wakeUp = null;
          if (wakeUp !== null) wakeUp();
        };
      }
    },
    AfterTasks: function (wakeUp) {
      if (GlimwormBrowser.channel === null) {
        setTimeout(wakeUp, 0);
        return;
      }
      // The game waits in one place at a time: one wake-up at most is due.
      GlimwormBrowser.wakeUp = wakeUp;
      GlimwormBrowser.channel.port2.postMessage(0);
    },
    Listen: function (target, type, handler, options) {
      target.addEventListener(type, handler, options);
      GlimwormBrowser.listeners.push([target, type, handler, options]);
    },
    Queue: function (event) {
      GlimwormBrowser.events.push(event);
      GlimwormBrowser.WakeWaiter();
    },
    WakeWaiter: function () {
      var waiter = GlimwormBrowser.eventWaiter;
      if (waiter !== null) {
        GlimwormBrowser.eventWaiter = null;
        waiter();
      }
    },
    // Calls `wake` once `milliseconds` have passed, by scheduler.postTask
    // where the browser has it (one task, woken closest to the time), else
    // by a timeout set from a message's task: the game resumes from a
    // timeout's callback after each of its sleeps, and a timeout set there
    // is held back to 4 ms once five have been set so in a row. Returns what
    // cancels it.
    Later: function (milliseconds, wake) {
      if (typeof scheduler === "object" && typeof TaskController === "function") {
        var controller = new TaskController();
        scheduler.postTask(wake, { delay: milliseconds, signal: controller.signal }).catch(function () {});
        return function () { controller.abort(); };
      }
      var timer = null;
      var cancelled = false;
      GlimwormBrowser.AfterTasks(function () {
        if (!cancelled) timer = setTimeout(wake, milliseconds);
      });
      return function () {
        cancelled = true;
        if (timer !== null) clearTimeout(timer);
      };
    },
    // Waits for the next event, the next picture on the canvas or the end of
    // `milliseconds`, whichever comes first.
    Wait: function (milliseconds, wakeUp) {
      var done = false;
      var cancel = null;
      var finish = function () {
        if (done) return;
        done = true;
        GlimwormBrowser.eventWaiter = null;
        if (cancel !== null) cancel();
        wakeUp();
      };
      GlimwormBrowser.eventWaiter = finish;
      cancel = GlimwormBrowser.Later(milliseconds, finish);
    },
    // Focus: the page shown and its window focused. Each change is heard once.
    FocusChanged: function () {
      // A hidden page gets no animation frames: a picture that waits for
      // one is put on the canvas now, so that the game's frame can end.
      if (document.hidden) GlimwormBrowser.Draw();
      var focused = !document.hidden && document.hasFocus();
      if (focused === GlimwormBrowser.focused) return;
      GlimwormBrowser.focused = focused;
      GlimwormBrowser.Queue({ kind: focused ? 4 : 5 });
    },
    // Keys that the page would otherwise act on itself: the arrows and the
    // space scroll, F12 and Escape are the game's.
    KeepsKey: function (code) {
      return /^(Arrow(Left|Up|Right|Down)|Space|Page(Up|Down)|Home|End|Escape|F12|Numpad[0-9])$/.test(code);
    },
    BoxIsOpen: function () {
      var box = document.getElementById("message-box");
      return box !== null && box.open;
    },
    Key: function (event, down) {
      if (GlimwormBrowser.BoxIsOpen()) return;  // the box has the keyboard
      // A key without a place (some on-screen keyboards) is known by its name.
      var code = event.code || (event.key === " " ? "Space" : event.key);
      if (GlimwormBrowser.KeepsKey(code)) event.preventDefault();
      // With NumLock off the keypad's digits type no digit.
      var numLock = !/^Numpad[0-9]$|^NumpadDecimal$/.test(event.code) || /^[0-9.,]$/.test(event.key);
      GlimwormBrowser.Queue({ kind: down ? 1 : 2, code: event.code, key: event.key, repeat: event.repeat,
                              numLock: numLock,
                              time: event.timeStamp,
                              alt: event.altKey, shift: event.shiftKey, capsLock: event.getModifierState("CapsLock") });
    },
    // A key of the page's touch controls, pressed or let go: the same
    // report as the keyboard's, into the same queue.
    PageKey: function (code, down) {
      if (GlimwormBrowser.canvas === null || GlimwormBrowser.BoxIsOpen()) return;
      GlimwormBrowser.Queue({ kind: down ? 1 : 2, code: code, repeat: false, numLock: true, time: performance.now(),
                              alt: false, shift: false, capsLock: false });
    },
    Pointer: function (event) {
      var box = GlimwormBrowser.canvas.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;
      var x = Math.floor((event.clientX - box.left) * GlimwormBrowser.Width / box.width);
      var y = Math.floor((event.clientY - box.top) * GlimwormBrowser.Height / box.height);
      GlimwormBrowser.Queue({ kind: 3, x: x, y: y });
    },
    Draw: function () {
      GlimwormBrowser.frameAsked = false;
      if (!GlimwormBrowser.pending) return;
      // The picture's exact colours, 0x00BBGGRR, as the desktop's 16-bit
      // screen holds them (Rgb565FromColor in platform/direct_draw.h) and
      // shows them (ScreenColours).
      var count = GlimwormBrowser.Width * GlimwormBrowser.Height;
      var source = HEAPU32.subarray(GlimwormBrowser.pixels >> 2, (GlimwormBrowser.pixels >> 2) + count);
      var target = GlimwormBrowser.target;
      var shown = GlimwormBrowser.screenColours;
      for (var i = 0; i < count; i++) {
        var colour = source[i];
        target[i] = shown[((colour & 0xF8) << 8) | ((colour >>> 5) & 0x7E0) | ((colour >>> 19) & 0x1F)];
      }
      GlimwormBrowser.context.putImageData(GlimwormBrowser.image, 0, 0);
      GlimwormBrowser.pending = false;
      GlimwormBrowser.Timing("shown", 0);
      GlimwormBrowser.WakeWaiter();
    },
    // A benchmark's ear: the page may hand the module a function that hears
    // when pictures are handed over and shown, and when the game takes a key.
    Timing: function (what, eventTime) {
      var timing = Module["onTiming"];
      if (typeof timing === "function") timing(what, performance.now(), eventTime);
    },
    Stop: function () {
      // The game has ended: no picture of its goes to the canvas any more.
      GlimwormBrowser.pending = false;
      GlimwormBrowser.listeners.forEach(function (listener) {
        listener[0].removeEventListener(listener[1], listener[2], listener[3]);
      });
      GlimwormBrowser.listeners = [];
      GlimwormBrowser.events = [];
      // Nothing of the page may hold on to the ended game: its channel is
      // closed, and no waiter is left to call back into it.
      if (GlimwormBrowser.channel !== null) {
        GlimwormBrowser.channel.port1.onmessage = null;
        GlimwormBrowser.channel.port1.close();
        GlimwormBrowser.channel.port2.close();
        GlimwormBrowser.channel = null;
      }
      GlimwormBrowser.wakeUp = null;
      GlimwormBrowser.eventWaiter = null;
      GlimwormBrowser.frameRateWaiters = [];
      GlimwormBrowser.canvas = null;
    },
  },

  // Takes the page's canvas and starts hearing its events.
  glimworm_web_open__deps: ["$GlimwormBrowser"],
  glimworm_web_open: function () {
    var canvas = Module["canvas"] || document.getElementById("screen");
    GlimwormBrowser.canvas = canvas;
    GlimwormBrowser.context = canvas.getContext("2d", { alpha: false });
    GlimwormBrowser.image = GlimwormBrowser.context.createImageData(GlimwormBrowser.Width, GlimwormBrowser.Height);
    GlimwormBrowser.target = new Uint32Array(GlimwormBrowser.image.data.buffer);
    GlimwormBrowser.focused = !document.hidden && document.hasFocus();
    var options = { capture: true };
    GlimwormBrowser.Listen(window, "keydown", function (event) { GlimwormBrowser.Key(event, true); }, options);
    GlimwormBrowser.Listen(window, "keyup", function (event) { GlimwormBrowser.Key(event, false); }, options);
    GlimwormBrowser.Listen(canvas, "mousemove", GlimwormBrowser.Pointer, options);
    GlimwormBrowser.Listen(window, "blur", GlimwormBrowser.FocusChanged, options);
    GlimwormBrowser.Listen(window, "focus", GlimwormBrowser.FocusChanged, options);
    GlimwormBrowser.Listen(document, "visibilitychange", GlimwormBrowser.FocusChanged, options);
    GlimwormBrowser.Listen(window, "pagehide", function () { GlimwormBrowser.Queue({ kind: 6 }); }, options);
    return GlimwormBrowser.focused ? 1 : 0;
  },

  // The page's size in CSS pixels, for the screen's metrics.
  glimworm_web_page_width: function () { return window.innerWidth | 0; },
  glimworm_web_page_height: function () { return window.innerHeight | 0; },

  // Hands a 640 x 480 picture of exact colours (0x00BBGGRR, top row first)
  // to the canvas, in the 16-bit screen's colours, at the next animation
  // frame: it is read then, and must stay as it is until it has been drawn.
  // A hidden page gets no frames, and its picture goes to the canvas at once.
  glimworm_web_show_picture__deps: ["$GlimwormBrowser"],
  glimworm_web_show_picture: function (pixels) {
    GlimwormBrowser.pixels = pixels;
    GlimwormBrowser.pending = true;
    GlimwormBrowser.handedAt = performance.now();
    GlimwormBrowser.Timing("handed", 0);
    if (document.hidden) {
      GlimwormBrowser.Draw();
    } else if (!GlimwormBrowser.frameAsked) {
      GlimwormBrowser.frameAsked = true;
      requestAnimationFrame(GlimwormBrowser.Draw);
    }
  },

  // Puts the picture that waits for an animation frame on the canvas now.
  glimworm_web_draw_now__deps: ["$GlimwormBrowser"],
  glimworm_web_draw_now: function () { GlimwormBrowser.Draw(); },

  // The browser's frame rate, once its first frames have been timed.
  glimworm_web_frame_rate__deps: ["$GlimwormBrowser"],
  glimworm_web_frame_rate__sig: "i",
  glimworm_web_frame_rate: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      if (GlimwormBrowser.frameRate >= 0) {
        GlimwormBrowser.AfterTasks(function () { wakeUp(GlimwormBrowser.frameRate); });
      } else {
        GlimwormBrowser.frameRateWaiters.push(wakeUp);
      }
    });
  },

  // Whether the last picture handed over is on the canvas. A screen takes
  // the next picture within a refresh: one that has waited that long for
  // its animation frame (the browser's frames late, on a slow processor)
  // goes to the canvas now, so that the game's next frame, which waits for
  // it, does not wait for the browser's next frame as well.
  glimworm_web_picture_shown__deps: ["$GlimwormBrowser"],
  glimworm_web_picture_shown: function () {
    if (GlimwormBrowser.pending && performance.now() - GlimwormBrowser.handedAt >= GlimwormBrowser.Refresh()) {
      GlimwormBrowser.Draw();
    }
    return GlimwormBrowser.pending ? 0 : 1;
  },

  // Waits for the picture handed over to go to the canvas (its animation
  // frame), for the next event, or until a refresh has passed since it was
  // handed over, when glimworm_web_picture_shown puts it there itself.
  glimworm_web_wait_for_picture__deps: ["$GlimwormBrowser"],
  glimworm_web_wait_for_picture__sig: "v",
  glimworm_web_wait_for_picture: function () {
    Asyncify.handleSleep(function (wakeUp) {
      var left = GlimwormBrowser.handedAt + GlimwormBrowser.Refresh() - performance.now();
      if (!GlimwormBrowser.pending || left <= 0 || GlimwormBrowser.events.length > 0) GlimwormBrowser.AfterTasks(wakeUp);
      else GlimwormBrowser.Wait(left, wakeUp);
    });
  },

  // Reads the gamepads by the Gamepad API's standard mapping: the d-pad
  // (buttons 12 to 15), Start (9), Back (8) and the left stick (axes 0 and
  // 1), into the records (see platform/web/browser.h). Pads of another
  // mapping are not read; none is while the page has not the focus.
  glimworm_web_read_pads__deps: ["$GlimwormBrowser"],
  glimworm_web_read_pads: function (records, most) {
    if (!GlimwormBrowser.focused || typeof navigator.getGamepads !== "function") return 0;
    var pads = navigator.getGamepads() || [];
    // Bit by bit: up, down, left, right, Start, Back.
    var standard = [12, 13, 14, 15, 9, 8];
    var count = 0;
    for (var i = 0; i < pads.length && count < most; i++) {
      var pad = pads[i];
      if (!pad || !pad.connected || pad.mapping !== "standard") continue;
      var buttons = 0;
      standard.forEach(function (button, bit) {
        if (button < pad.buttons.length && pad.buttons[button].pressed) buttons |= 1 << bit;
      });
      var axis = function (n) {
        var value = n < pad.axes.length ? Number(pad.axes[n]) : 0;
        return isFinite(value) ? value : 0;
      };
      var at = records + count * 24;
      HEAP32[at >> 2] = pad.index | 0;
      HEAP32[(at >> 2) + 1] = buttons;
      HEAPF64[(at + 8) >> 3] = axis(0);
      HEAPF64[(at + 16) >> 3] = axis(1);
      count++;
    }
    return count;
  },

  // Takes the next event heard, if one waits: fills the record (see
  // platform/web/browser.h) and returns 1, or returns 0.
  glimworm_web_next_event__deps: ["$GlimwormBrowser"],
  glimworm_web_next_event: function (record, codeSize) {
    var event = GlimwormBrowser.events.shift();
    if (event === undefined) return 0;
    HEAP32[record >> 2] = event.kind;
    HEAP32[(record >> 2) + 1] = event.x | 0;
    HEAP32[(record >> 2) + 2] = event.y | 0;
    HEAP32[(record >> 2) + 3] = (event.repeat ? 1 : 0) | (event.numLock ? 2 : 0) | (event.alt ? 4 : 0) |
                                (event.shift ? 8 : 0) | (event.capsLock ? 16 : 0);
    stringToUTF8(event.code || "", record + 16, codeSize);
    stringToUTF8(event.key || "", record + 16 + codeSize, codeSize);
    if (event.kind === 1) GlimwormBrowser.Timing("key-taken", event.time);
    return 1;
  },

  // Gives the browser its turn: the game goes on once the tasks that wait
  // (events, animation frames) have run. Without the focus the game runs no
  // frames: it then sleeps until something happens, for a tenth of a second
  // at most, rather than keep the processor busy.
  glimworm_web_yield__deps: ["$GlimwormBrowser"],
  glimworm_web_yield__sig: "v",
  glimworm_web_yield: function () {
    Asyncify.handleSleep(function (wakeUp) {
      if (GlimwormBrowser.focused) GlimwormBrowser.AfterTasks(wakeUp);
      else GlimwormBrowser.Wait(100, wakeUp);
    });
  },

  // Sleeps for `milliseconds`: the page does whatever else it has to do
  // meanwhile, or nothing.
  glimworm_web_sleep__deps: ["$GlimwormBrowser"],
  glimworm_web_sleep__sig: "vi",
  glimworm_web_sleep: function (milliseconds) {
    Asyncify.handleSleep(function (wakeUp) { GlimwormBrowser.Later(milliseconds, wakeUp); });
  },

  // Waits until an event is heard or `milliseconds` have passed, whichever
  // comes first: the game has nothing to do until then.
  glimworm_web_wait_for_event__deps: ["$GlimwormBrowser"],
  glimworm_web_wait_for_event__sig: "vi",
  glimworm_web_wait_for_event: function (milliseconds) {
    Asyncify.handleSleep(function (wakeUp) {
      if (GlimwormBrowser.events.length > 0) GlimwormBrowser.AfterTasks(wakeUp);
      else GlimwormBrowser.Wait(milliseconds, wakeUp);
    });
  },

  // The message box: the caption, the text and an OK button, over the
  // canvas; returns once it is closed (OK, Enter, Space or Escape).
  glimworm_web_message_box__deps: ["$GlimwormBrowser"],
  glimworm_web_message_box__sig: "vii",
  glimworm_web_message_box: function (text, caption) {
    var message = UTF8ToString(text);
    var title = UTF8ToString(caption);
    Asyncify.handleSleep(function (wakeUp) {
      var box = document.getElementById("message-box");
      document.getElementById("message-box-caption").textContent = title;
      document.getElementById("message-box-text").textContent = message;
      box.addEventListener("close", function closed() {
        box.removeEventListener("close", closed);
        GlimwormBrowser.canvas.focus();
        wakeUp();
      });
      box.showModal();
      document.getElementById("message-box-ok").focus();
    });
  },
});

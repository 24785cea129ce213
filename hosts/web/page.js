// The page's side of the web host, run before the program (emscripten's pre-js): the
// canvas layout, the events the game hears, the files kept in IndexedDB, the album
// download, the camera, and the timings the browser tests read (Module.orvantaPage).
(function() {
  'use strict';
  var page = Module['orvantaPage'] = {};
  // The game is portrait: the frame keeps a shape within the range the game gives (3:4 to
  // the tallest phones'), and the page letterboxes it (black around it) when the window has
  // another shape.
  var aspect = 0;

  page.marks = {};
  page.scenes = [];
  page.mark = function(name) {
    if (!(name in page.marks)) page.marks[name] = performance.now();
    try { performance.mark('orvanta:' + name); } catch (e) {}
  };
  page.log = function(text) { console.log('web: ' + text); };
  page.canvas = function() { return Module['canvas'] || document.getElementById('canvas'); };
  page.option = function(name) { return new URLSearchParams(location.search).has(name); };
  // A whole number from the address ("?hold=30"), or -1.
  page.number = function(name) {
    var value = new URLSearchParams(location.search).get(name);
    return value !== null && /^\d+$/.test(value) ? parseInt(value, 10) : -1;
  };

  // The player's languages: "?lang=CODE" in the address, else the browser's list, as
  // "WHERE=CODE,CODE,..." (navigator.languages holds the user's choice, most wanted first).
  page.languages = function() {
    var asked = new URLSearchParams(location.search).get('lang');
    if (asked) return '?lang=' + asked;
    var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                 : [navigator.language || ''];
    return 'navigator.languages=' + Array.prototype.join.call(list, ',');
  };

  // --- layout -------------------------------------------------------------------------
  // The frame in device pixels; the canvas's box is the frame at the device's pixel ratio,
  // centred. The shape is fixed at start, so the game's layout never changes.
  page.layout = function(widest, tallest) {
    var canvas = page.canvas();
    var vw = Math.max(1, window.innerWidth), vh = Math.max(1, window.innerHeight);
    // The first call gives the shapes (a bound of 0 bounds nothing) and fixes the shape.
    if (!aspect)
      aspect = Math.min(widest > 0 ? widest : Infinity, Math.max(tallest > 0 ? tallest : 0, vw / vh));
    var w = vw, h = vw / aspect;
    if (h > vh) { h = vh; w = vh * aspect; }
    var ratio = window.devicePixelRatio || 1;
    var fw = Math.max(1, Math.round(w * ratio));
    var fh = Math.max(1, Math.round(fw / aspect));
    // The canvas and the camera's picture fill the frame's box.
    var box = canvas.parentNode;
    box.style.width = w + 'px';
    box.style.height = h + 'px';
    return [fw, fh];
  };

  // --- input --------------------------------------------------------------------------
  var guarded = false;
  // One history entry of the page's own catches the browser's back gesture. It is added
  // on a touch, never from a script alone: browsers skip entries added without one.
  page.guardHistory = function() {
    if (guarded || page.ended) return;
    guarded = true;
    history.pushState({orvanta: 'back'}, '');
  };

  function unlockSound() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context || context.state === 'running') return;
    context.resume().then(function() {
      if (page.soundStarted) return;
      page.soundStarted = true;
      page.mark('sound');
      page.log('sound started');
    });
  }

  page.listen = function() {
    var canvas = page.canvas();
    function framePoint(e) {
      var r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * canvas.width / r.width,
              (e.clientY - r.top) * canvas.height / r.height];
    }
    // The game holds a tool by its tip under a mouse or a pen, which hide nothing.
    function pointerKind(e) { return e.pointerType === 'mouse' ? 1 : e.pointerType === 'pen' ? 2 : 0; }
    function send(phase, e) {
      var p = framePoint(e);
      Module['_webOnPointer'](phase, e.pointerId, p[0], p[1], pointerKind(e));
    }
    function mainButton(e) { return e.pointerType !== 'mouse' || e.button === 0; }
    canvas.addEventListener('pointerdown', function(e) {
      if (!mainButton(e)) return;
      try { canvas.setPointerCapture(e.pointerId); } catch (x) {}
      send(0, e);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function(e) { send(1, e); });
    canvas.addEventListener('pointerup', function(e) {
      if (!mainButton(e)) return;
      send(2, e);
      page.guardHistory();
    });
    canvas.addEventListener('pointercancel', function(e) { send(3, e); });
    // Painting must not scroll, zoom or open menus (touch-action: none does most of it).
    ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'contextmenu', 'dblclick']
        .forEach(function(type) {
          canvas.addEventListener(type, function(e) { e.preventDefault(); }, {passive: false});
        });
    window.addEventListener('keydown', function(e) {
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      Module['_webOnBackKey'](1);
    });
    window.addEventListener('keyup', function(e) {
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      Module['_webOnBackKey'](0);
    });
    window.addEventListener('popstate', function() {
      if (!guarded) return;
      guarded = false;
      Module['_webOnHistoryBack']();
    });
    document.addEventListener('visibilitychange', function() {
      Module['_webOnVisibility'](document.hidden ? 1 : 0);
    });
    window.addEventListener('pagehide', function() { Module['_webOnPageHide'](); });
    window.addEventListener('resize', function() {
      var frame = page.layout();
      Module['_webOnResize'](frame[0], frame[1]);
    });
    // A phone may take the GL context away (memory, a long time hidden). The engine cannot
    // make its textures again, so the page comes back by loading anew: everything kept is
    // written back now, and the page reloads once the browser offers the context again.
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();
      page.contextLost = true;
      page.log('the WebGL context was lost; the page starts again when it is back');
      Module['_webOnPageHide']();
    });
    canvas.addEventListener('webglcontextrestored', function() { location.reload(); });
    // Browsers start sound only after the player's first touch or key.
    ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, unlockSound, true);
    });
  };

  page.firstFrame = function() {
    page.mark('first-frame');
    var loading = document.getElementById('loading');
    if (loading && !pack.waiters.length) loading.classList.add('done');
    pack.start();
  };
  page.scene = function(name) {
    page.scenes.push([name, performance.now()]);
    page.mark('scene:' + name);
  };
  page.quit = function() {
    page.ended = true;
    page.mark('quit');
    var ended = document.getElementById('ended');
    if (ended) ended.classList.add('shown');
    if (guarded) { guarded = false; history.back(); }
  };

  // --- files --------------------------------------------------------------------------
  // The game's files under /persist, with a copy in IndexedDB read back before the start.
  page.storage = {
    // Whether the browser keeps files for the page at all (not in some private windows).
    available: false,
    restored: false,
    running: false,
    writes: 0,
    failures: 0,
    mount: function() {
      FS.mkdir('/persist');
      FS.mount(IDBFS, {}, '/persist');
      addRunDependency('orvanta-persist');
      FS.syncfs(true, function(err) {
        if (err) {
          console.warn('web: the browser keeps no files for this page (' + err +
                       '); progress lasts this visit only');
        }
        ['/persist/data', '/persist/storage'].forEach(function(dir) {
          try { FS.mkdir(dir); } catch (e) {}
        });
        page.storage.available = page.storage.restored = !err;
        removeRunDependency('orvanta-persist');
      });
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function() {});
      }
    },
    writeBack: function() {
      var storage = page.storage;
      if (!storage.available) {
        Module['_webStorageWriteBackEnded'](1);
        return;
      }
      storage.running = true;
      FS.syncfs(false, function(err) {
        storage.running = false;
        if (err) {
          storage.failures++;
          console.warn('web: IndexedDB write-back failed: ' + err);
        } else {
          storage.writes++;
        }
        Module['_webStorageWriteBackEnded'](err ? 0 : 1);
      });
    },
  };

  page.downloads = [];
  page.offerDownload = function(path, name) {
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return false; }
    var type = /\.png$/i.test(name) ? 'image/png' : 'image/jpeg';
    var url = URL.createObjectURL(new Blob([bytes], {type: type}));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    page.downloads.push(name);
    return true;
  };

  // --- the pack's background parts (make_pack.py; WebPack.h) -------------------------
  // Every file of a part that has not come is known before the program starts, so the
  // engine finds it where it will be and waits for it (web_pack_wait) when it needs it
  // first. Parts come two at a time in the wedding's order; a part the game waits for
  // goes first. Each part is kept in the offline cache as it comes, and read from there
  // on later visits.
  var ASSETS = '/assets/';
  var pack = page.pack = {
    pending: {},       // full path -> part index
    queue: [],
    flying: {},
    arrived: 0,
    total: 0,
    waiters: [],
    waited: [],        // the files the game has waited for
    waitedMs: 0,
    done: false,
    // "?packhold": nothing comes in the background until release() (tests).
    held: page.option('packhold'),
    prepare: function() {
      var index = Module['orvantaPack'];
      pack.index = index || {parts: []};
      pack.cacheName = index ? 'orvanta-pack-' + index.version : '';
      pack.index.parts.forEach(function(part, i) {
        part.got = 0;
        pack.total += part.size;
        part.files.forEach(function(file) {
          var path = ASSETS + file[0];
          pack.pending[path] = i;
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        });
        pack.queue.push(i);
      });
      pack.done = !pack.queue.length;
    },
    onItsWay: function(path) { return path in pack.pending; },
    start: function() {
      if (pack.started) return;
      pack.started = true;
      pack.next();
    },
    release: function() {
      pack.held = false;
      pack.next();
    },
    next: function() {
      if (pack.held || !pack.started) return;
      while (Object.keys(pack.flying).length < 2 && pack.queue.length) {
        pack.fetchPart(pack.queue.shift());
      }
    },
    fetchPart: function(i) {
      var part = pack.index.parts[i];
      pack.flying[i] = true;
      var cached = window.caches ? caches.open(pack.cacheName).then(function(cache) {
        return cache.match(part.url).then(function(hit) { return {cache: cache, hit: hit}; });
      }).catch(function() { return {}; }) : Promise.resolve({});
      cached.then(function(c) {
        if (c.hit) return c.hit.arrayBuffer();
        return fetch(part.url).then(function(response) {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return pack.read(response, part);
        }).then(function(buffer) {
          if (c.cache) c.cache.put(part.url, new Response(buffer)).catch(function() {});
          return buffer;
        });
      }).then(function(buffer) {
        pack.place(i, new Uint8Array(buffer));
      }, function(err) {
        // Offline or refused: tried again a little later, in its place in the queue.
        page.log('part ' + part.url + ' did not come (' + err + '); trying again');
        delete pack.flying[i];
        pack.arrived -= part.got;
        part.got = 0;
        pack.queue.unshift(i);
        setTimeout(pack.next, 2000);
      });
    },
    read: function(response, part) {
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [];
      function pump() {
        return reader.read().then(function(r) {
          if (r.done) return;
          chunks.push(r.value);
          part.got += r.value.length;
          pack.arrived += r.value.length;
          pack.showProgress();
          return pump();
        });
      }
      return pump().then(function() {
        var bytes = new Uint8Array(part.got), at = 0;
        chunks.forEach(function(c) { bytes.set(c, at); at += c.length; });
        return bytes.buffer;
      });
    },
    place: function(i, bytes) {
      var part = pack.index.parts[i];
      if (bytes.length !== part.size) {
        throw new Error('part ' + part.url + ' has ' + bytes.length + ' bytes, not ' + part.size);
      }
      part.files.forEach(function(file) {
        var path = ASSETS + file[0];
        FS.writeFile(path, bytes.subarray(file[1], file[1] + file[2]));
        delete pack.pending[path];
      });
      pack.arrived += part.size - part.got;
      part.got = part.size;
      delete pack.flying[i];
      var ready = [];
      pack.waiters = pack.waiters.filter(function(w) {
        if (w.path in pack.pending) return true;
        ready.push(w);
        return false;
      });
      if (!pack.waiters.length && pack.waitStart) {
        pack.waitedMs += performance.now() - pack.waitStart;
        pack.waitStart = 0;
        document.getElementById('loading').classList.add('done');
      }
      pack.showProgress();
      if (!pack.queue.length && !Object.keys(pack.flying).length) {
        pack.done = true;
        page.mark('pack');
      }
      pack.next();
      // Waking the game runs it at once (asyncify rewinds inside done()), and it may wait
      // for its next file there: the pack is in order before it wakes.
      ready.forEach(function(w) { w.done(); });
    },
    wait: function(path, done) {
      if (!(path in pack.pending)) { done(); return; }
      pack.waited.push(path.substring(ASSETS.length));
      pack.waiters.push({path: path, done: done});
      var i = pack.pending[path], at = pack.queue.indexOf(i);
      if (at > 0) {
        pack.queue.splice(at, 1);
        pack.queue.unshift(i);
      }
      if (!pack.waitStart) pack.waitStart = performance.now();
      document.getElementById('loading').classList.remove('done');
      pack.showProgress();
      if (pack.started) pack.next(); else pack.start();
    },
    // While the game waits: how much of the parts it waits for has come.
    showProgress: function() {
      if (!pack.waiters.length) return;
      var parts = {}, got = 0, size = 0;
      pack.waiters.forEach(function(w) { parts[pack.pending[w.path]] = true; });
      Object.keys(pack.flying).forEach(function(i) { parts[i] = true; });
      Object.keys(parts).forEach(function(i) {
        got += pack.index.parts[i].got;
        size += pack.index.parts[i].size;
      });
      document.getElementById('fill').style.width = Math.round(100 * got / size) + '%';
      document.getElementById('status').textContent = 'Loading ' + (got / 1048576).toFixed(1) +
          ' of ' + (size / 1048576).toFixed(1) + ' MB';
    },
  };

  // --- camera -------------------------------------------------------------------------
  // The live picture is a video element behind the canvas; the game clears its frames
  // transparent while it shows. A capture ends in exactly one report.
  var LARGEST_PICTURE = 2048;
  page.camera = {
    wanted: false,
    stream: null,
    video: null,
    facing: 'user',
    unavailable: '',
    chooser: null,     // the file input whose chooser is open
    pictures: 0,
    reports: [],
    open: function() {
      var camera = page.camera;
      camera.wanted = true;
      if (camera.stream) return;
      if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
        camera.unavailable = 'this browser has no camera access';
        page.log('no camera: ' + camera.unavailable);
        return;
      }
      navigator.mediaDevices.getUserMedia({
        video: {facingMode: camera.facing, width: {ideal: 1280}, height: {ideal: 1280}},
        audio: false,
      }).then(function(stream) {
        if (!camera.wanted) {
          stream.getTracks().forEach(function(t) { t.stop(); });
          return;
        }
        camera.unavailable = '';
        camera.stream = stream;
        var video = camera.video = document.createElement('video');
        video.id = 'camera';
        video.muted = true;
        video.playsInline = true;
        video.autoplay = true;
        video.srcObject = stream;
        // A selfie shows as in a mirror, and is kept that way.
        video.classList.toggle('mirrored', camera.facing === 'user');
        var canvas = page.canvas();
        canvas.parentNode.insertBefore(video, canvas);
        video.play().catch(function() {});
        Module['_webCameraLive'](1);
      }).catch(function(err) {
        camera.unavailable = err && err.name ? err.name : String(err);
        page.log('no camera: ' + camera.unavailable);
      });
    },
    stop: function() {
      var camera = page.camera;
      var wasLive = !!camera.stream;
      if (camera.stream) camera.stream.getTracks().forEach(function(t) { t.stop(); });
      camera.stream = null;
      if (camera.video) camera.video.remove();
      camera.video = null;
      if (wasLive) Module['_webCameraLive'](0);
    },
    close: function() {
      page.camera.wanted = false;
      page.camera.stop();
    },
    switchFacing: function() {
      var camera = page.camera;
      camera.facing = camera.facing === 'user' ? 'environment' : 'user';
      if (!camera.wanted) return;
      camera.stop();
      camera.open();
    },
    report: function(ok, path, source) {
      page.camera.reports.push({ok: ok, path: path, source: source});
      Module['ccall']('webCameraReported', null, ['number', 'string', 'string'],
                     [ok ? 1 : 0, path, source]);
    },
    // Draws the source into a JPEG file of its own and reports it.
    save: function(source, width, height, mirrored, from, backdrop) {
      var camera = page.camera;
      var scale = Math.min(1, LARGEST_PICTURE / Math.max(width, height));
      var canvas = document.createElement('canvas');
      canvas.width = Math.max(1, Math.round(width * scale));
      canvas.height = Math.max(1, Math.round(height * scale));
      var g = canvas.getContext('2d');
      if (mirrored) { g.translate(canvas.width, 0); g.scale(-1, 1); }
      g.drawImage(source, 0, 0, canvas.width, canvas.height);
      canvas.toBlob(function(blob) {
        if (!blob) { camera.report(true, backdrop, 'backdrop'); return; }
        blob.arrayBuffer().then(function(buffer) {
          var path = '/tmp/camera/picture-' + (++camera.pictures) + '.jpg';
          try { FS.mkdir('/tmp/camera'); } catch (e) {}
          FS.writeFile(path, new Uint8Array(buffer));
          camera.report(true, path, from);
        });
      }, 'image/jpeg', 0.92);
    },
    pick: function(backdrop) {
      var camera = page.camera;
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = 'image/*';
      var done = false;
      // Held until it answers: an input nothing holds is collected with its listeners while
      // its chooser is open, and the capture would never be answered.
      camera.chooser = input;
      function fallBack() {
        if (done) return;
        done = true;
        camera.chooser = null;
        camera.report(true, backdrop, 'backdrop');
      }
      input.addEventListener('cancel', fallBack);
      input.addEventListener('change', function() {
        var file = input.files && input.files[0];
        if (!file || done) { fallBack(); return; }
        createImageBitmap(file).then(function(bitmap) {
          done = true;
          camera.chooser = null;
          camera.save(bitmap, bitmap.width, bitmap.height, false, 'file', backdrop);
        }, fallBack);
      });
      input.click();
    },
    capture: function(backdrop) {
      var camera = page.camera;
      var video = camera.video;
      if (camera.stream && video && video.videoWidth > 0) {
        camera.save(video, video.videoWidth, video.videoHeight, camera.facing === 'user',
                    'camera', backdrop);
        return;
      }
      // A file chooser opens only right after the player's touch (the shutter).
      var mayAsk = !navigator.userActivation || navigator.userActivation.isActive;
      if (mayAsk) {
        camera.pick(backdrop);
      } else {
        camera.report(true, backdrop, 'backdrop');
      }
    },
  };

  Module['preRun'] = (Module['preRun'] || []).concat([function() {
    page.storage.mount();
    pack.prepare();
  }]);
})();

// The host's calls into the page (see page.js, where each one is done).
mergeInto(LibraryManager.library, {
  web_page_frame_size: function(widest, tallest, width, height) {
    var frame = Module['orvantaPage'].layout(widest, tallest);
    HEAP32[width >> 2] = frame[0];
    HEAP32[height >> 2] = frame[1];
  },
  web_page_listen: function() {
    Module['orvantaPage'].listen();
  },
  web_page_first_frame: function() {
    Module['orvantaPage'].firstFrame();
  },
  web_page_scene: function(name) {
    Module['orvantaPage'].scene(UTF8ToString(name));
  },
  web_page_option: function(name) {
    return Module['orvantaPage'].option(UTF8ToString(name)) ? 1 : 0;
  },
  web_page_number: function(name) {
    return Module['orvantaPage'].number(UTF8ToString(name));
  },
  web_pack_on_its_way: function(path) {
    return Module['orvantaPage'].pack.onItsWay(UTF8ToString(path)) ? 1 : 0;
  },
  // The program sleeps here (asyncify) until the file has come.
  web_pack_wait: function(path) {
    var name = UTF8ToString(path);
    return Asyncify.handleSleep(function(wakeUp) {
      Module['orvantaPage'].pack.wait(name, function() { wakeUp(); });
    });
  },
  web_page_languages: function(out, size) {
    stringToUTF8(Module['orvantaPage'].languages(), out, size);
  },
  web_page_quit: function() {
    Module['orvantaPage'].quit();
  },
  web_storage_write_back: function() {
    Module['orvantaPage'].storage.writeBack();
  },
  web_offer_download: function(path, name) {
    return Module['orvantaPage'].offerDownload(UTF8ToString(path), UTF8ToString(name)) ? 1 : 0;
  },
  web_camera_open: function() {
    Module['orvantaPage'].camera.open();
  },
  web_camera_close: function() {
    Module['orvantaPage'].camera.close();
  },
  web_camera_switch: function() {
    Module['orvantaPage'].camera.switchFacing();
  },
  web_camera_capture: function(backdrop) {
    Module['orvantaPage'].camera.capture(UTF8ToString(backdrop));
  },
});

// The page around the game: loading bar, focus, keys and audio unlock, the query as options.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var splash = document.getElementById('splash');
  var fill = document.getElementById('fill');
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');

  // The page speaks the player's language as the game does: Spanish for a Spanish browser,
  // English otherwise (the game reads the same first language as its locale).
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  var spanish = /^es([-_]|$)/i.test(language);
  var TEXTS = spanish
    ? { loading: 'Cargando', downloading: 'Descargando', stopped: 'El juego se detuvo: ', error: 'Error: ' }
    : { loading: 'Loading', downloading: 'Downloading', stopped: 'The game stopped: ', error: 'Error: ' };
  document.documentElement.lang = spanish ? 'es' : 'en';
  status.textContent = TEXTS.loading;

  // Downloading the data file fills the first half of the bar, loading the game the second.
  function setBar(fraction, text) {
    var pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = pct + '%';
    bar.setAttribute('aria-valuenow', String(pct));
    if (text !== undefined) status.textContent = text;
  }
  window.lkShowLoading = function (fraction, text) { setBar(0.5 + 0.5 * fraction, text); };
  window.lkShowRunning = function () { setBar(1); splash.classList.add('done'); canvas.focus(); };
  window.lkFirstFrame = function () { window.lkFirstFrameMs = performance.now(); };

  // ?start=timer&bot&seed=7 -> --start timer --bot --seed 7
  function argumentsFromQuery() {
    var args = [];
    new URLSearchParams(location.search).forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) setBar(0.5 * Number(m[1]) / Number(m[2]), TEXTS.downloading);
    },
    onAbort: function (what) { status.textContent = TEXTS.stopped + what; splash.classList.remove('done'); }
  };

  // Keys: the game reads them through emscripten's GLFW. Keys that would scroll or move the page
  // are kept from the browser; function keys and shortcuts with Ctrl, Alt or Meta stay the browser's.
  var PAGE_KEYS = [' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
                   'Home', 'End', 'Tab', 'Backspace', '/', "'"];
  window.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (PAGE_KEYS.indexOf(e.key) >= 0) e.preventDefault();
  });

  // Focus on the canvas on load and on every click, so keys reach the game inside an iframe too.
  function focusCanvas() { if (document.activeElement !== canvas) canvas.focus({ preventScroll: true }); }
  window.addEventListener('load', focusCanvas);
  window.addEventListener('focus', focusCanvas);
  document.addEventListener('pointerdown', focusCanvas, true);
  focusCanvas();

  // Browsers keep audio suspended until a gesture; resume it on the first click or key. The event
  // is not consumed, so that first key or click also reaches the game.
  function unlockAudio() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id];
      if (ctx && ctx.audioCtx && ctx.audioCtx.state !== 'running') ctx.audioCtx.resume().catch(function () {});
    }
  }
  ['keydown', 'pointerdown', 'touchstart'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  window.addEventListener('error', function (e) { status.textContent = TEXTS.error + e.message; });
})();

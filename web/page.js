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
  var TEXTS = spanish ?
      {
          loading: 'Cargando',
          downloading: 'Descargando',
          fullscreen: 'Pantalla completa (F11)',
          details: 'Los detalles están en la consola del navegador.',
          ended: 'El juego ha terminado.',
          again: 'Jugar de nuevo',
          failures: {
              option:
                  'La dirección pide algo que el juego no entiende. Abre la página sin lo que va tras «?» y vuelve a intentarlo.',
              download: 'No se pudo descargar el juego. Comprueba la conexión y vuelve a cargar la página.',
              webgl:
                  'Este navegador no puede mostrar el juego: necesita WebGL 2. Prueba con otro navegador o activa la aceleración por hardware.',
              start: 'El juego se detuvo al arrancar. Vuelve a cargar la página para intentarlo de nuevo.'
          }
      } :
      {
          loading: 'Loading',
          downloading: 'Downloading',
          fullscreen: 'Fullscreen (F11)',
          details: 'The details are in the browser\'s console.',
          ended: 'The game has ended.',
          again: 'Play again',
          failures: {
              option:
                  'This address asks for something the game does not understand. Open the page without the part after "?" and try again.',
              download: 'The game could not be downloaded. Check the connection and reload the page.',
              webgl:
                  'This browser cannot show the game: it needs WebGL 2. Try another browser or turn on hardware acceleration.',
              start: 'The game stopped while starting. Reload the page to try again.'
          }
      };
  document.documentElement.lang = spanish ? 'es' : 'en';
  status.textContent = TEXTS.loading;

  // The loader is in one of four states: loading, failed, started or ended. Only loading shows
  // progress; a failure is final, so a progress update the loader delivers after it (a late
  // download callback on a busy machine) cannot bring back a bare loading bar.
  var state = 'loading';
  window.lkLoaderState = function () { return state; };

  // Downloading the data file fills the first half of the bar, loading the game the second.
  function setBar(fraction, text) {
    if (state !== 'loading') return;
    var pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = pct + '%';
    bar.setAttribute('aria-valuenow', String(pct));
    if (text !== undefined) status.textContent = text;
  }
  // A game that cannot start says why on the page, in place of a loading bar that never moves
  // again; the console keeps the details. The first failure stays: later ones follow from it.
  function showFailure(kind, detail) {
    console.error('lanekeeper: ' + kind + ': ' + detail);
    if (state === 'failed') return;
    state = 'failed';
    splash.classList.remove('done');
    splash.classList.add('failed');
    status.setAttribute('role', 'alert');
    status.textContent = (TEXTS.failures[kind] || TEXTS.failures.start) + ' ' + TEXTS.details;
  }
  window.lkShowFailure = showFailure;
  // Whether what went wrong is a file that did not arrive, rather than the game itself.
  function isDownload(text) {
    return /NetworkError|fetch|download|lanekeeper\.(data|wasm|js)|404|status/i.test(String(text));
  }

  window.lkShowLoading = function (fraction, text) { setBar(0.5 + 0.5 * fraction, text); };
  window.lkShowRunning = function () {
    if (state !== 'loading') return;
    setBar(1);
    state = 'started';
    splash.classList.add('done');
    canvas.focus();
  };
  // The game's Exit: a page has no program to close, so it says the game has ended, in place of
  // its last frame, and offers to start it again.
  var again = document.getElementById('again');
  again.textContent = TEXTS.again;
  again.addEventListener('click', function() { location.reload(); });
  window.lkShowEnded = function() {
      if (state === 'failed') return;
      state = 'ended';
      splash.classList.remove('done');
      splash.classList.add('ended');
      status.textContent = TEXTS.ended;
      again.hidden = false;
      again.focus();
  };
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
    onAbort: function (what) { showFailure(isDownload(what) ? 'download' : 'start', what); }
  };

  // Keys: the game reads them through emscripten's GLFW. Keys that would scroll or move the page
  // are kept from the browser; function keys and shortcuts with Ctrl, Alt or Meta stay the browser's.
  var PAGE_KEYS = [' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
                   'Home', 'End', 'Tab', 'Backspace', '/', "'"];
  window.addEventListener('keydown', function(e) {
      if (e.ctrlKey || e.altKey || e.metaKey || state === 'ended') return;
      if (PAGE_KEYS.indexOf(e.key) >= 0) e.preventDefault();
  });

  // Fullscreen for the whole page, from its button or F11: a host's page around an iframe would
  // otherwise take F11 for its own window, and the browser's F11 hides nothing of the page.
  var fullscreenButton = document.getElementById('fullscreen');
  function toggleFullscreen() {
    var request = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    if (request && request.catch) request.catch(function (e) { console.warn('lanekeeper: fullscreen: ' + e.message); });
  }
  window.lkToggleFullscreen = toggleFullscreen;
  if (document.fullscreenEnabled) {
    fullscreenButton.title = TEXTS.fullscreen;
    fullscreenButton.setAttribute('aria-label', TEXTS.fullscreen);
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', function () { toggleFullscreen(); canvas.focus({ preventScroll: true }); });
    window.addEventListener('keydown', function (e) {
      if (e.key !== 'F11' || e.ctrlKey || e.altKey || e.metaKey) return;
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
    }, true);
  }

  // Focus on the canvas on load and on every click, so keys reach the game inside an iframe too.
  // Once the game has ended the keys belong to the end page and its button.
  function focusCanvas() {
      if (state !== 'ended' && document.activeElement !== canvas) canvas.focus({preventScroll: true});
  }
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

  window.addEventListener('error', function (e) {
    showFailure(isDownload(e.message) ? 'download' : 'start', e.message);
  });
  window.addEventListener('unhandledrejection', function (e) {
    var why = e.reason && e.reason.message ? e.reason.message : String(e.reason);
    showFailure(isDownload(why) ? 'download' : 'start', why);
  });

  // Without WebGL 2 the game cannot draw: say so at once instead of downloading it for nothing.
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    showFailure('webgl', 'no WebGL 2 context');
    return;
  }
  var script = document.createElement('script');
  script.src = 'lanekeeper.js';
  script.async = true;
  script.onerror = function () { showFailure('download', 'lanekeeper.js did not load'); };
  document.body.appendChild(script);
})();

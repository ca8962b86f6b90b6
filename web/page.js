// The page's script: a thin shell over the WebAssembly core (web/page_api.cpp). It builds
// the sliders from the core's table, passes every event in (settings by their names in
// the URL), and puts the core's pixels, texts and JSON on the page; the settings, the
// drawing, picking, the resets and the drag's angles, the texts, the hints and colours,
// the URL's parameters and the downloads' contents are all the core's.
'use strict';

(async function () {
  const core = await QuorvexCore();
  const c = (name, ret, args) => core.cwrap(name, ret, args || []);
  const api = {
    start: c('qv_start', 'number', ['string']),
    textSize: c('qv_text_size', 'number'),
    sliders: c('qv_sliders', 'number'),
    shared: c('qv_shared', 'number'),
    settings: c('qv_settings', 'number'),
    set: c('qv_set', 'number', ['string', 'string']),
    stepSlider: c('qv_step_slider', 'number', ['string', 'number']),
    resetSlider: c('qv_reset_slider', 'number', ['string']),
    resetAngles: c('qv_reset_angles', 'number'),
    dragStart: c('qv_drag_start', null, ['number']),
    dragTo: c('qv_drag_to', 'number', ['number', 'number']),
    showProjection: c('qv_show_projection', null, ['number']),
    setProjectionRange: c('qv_set_projection_range', 'number', ['string']),
    projectionScreen: c('qv_projection_screen', null, ['number']),
    draw: c('qv_draw', null),
    pixels: c('qv_pixels', 'number'),
    captions: c('qv_captions', 'number'),
    query: c('qv_query', 'number'),
    fit: c('qv_fit', 'number', ['number', 'number', 'number']),
    fixedSize: c('qv_fixed_size', 'number'),
    scale: c('qv_scale', 'number'),
    rayAt: c('qv_ray_at', 'number', ['number', 'number']),
    rayNear: c('qv_ray_near', 'number', ['number', 'number', 'number']),
    projectionCellAt: c('qv_projection_cell_at', 'number', ['number', 'number']),
    rayText: c('qv_ray_text', 'number', ['number', 'number']),
    panelLines: c('qv_panel_lines', 'number', ['number', 'number']),
    pin: c('qv_pin', null, ['number', 'number']),
    unpin: c('qv_unpin', null),
    pinned: c('qv_pinned', 'number'),
    pinJson: c('qv_pin_json', 'number'),
    walk: c('qv_walk', 'number', ['number']),
    pinInDownloads: c('qv_pin_in_downloads', null, ['number']),
    downloadPixels: c('qv_download_pixels', 'number'),
    projectionN: c('qv_projection_n', 'number'),
    projectionK: c('qv_projection_k', 'number'),
    projectionPixels: c('qv_projection_pixels', 'number'),
    projectionLegend: c('qv_projection_legend', 'number'),
    viridis: c('qv_viridis', 'number'),
    svg: c('qv_svg', 'number'),
    hitsCsv: c('qv_hits_csv', 'number'),
    mouseAndKeys: c('qv_mouse_and_keys', 'number'),
  };
  // A text the core hands out: UTF-8 at ptr, qv_text_size bytes long.
  const text = (ptr) => core.UTF8ToString(ptr, api.textSize());
  // One the core writes as JSON: an object, an array, or null for no ray.
  const json = (ptr) => JSON.parse(text(ptr));
  const $ = (id) => document.getElementById(id);
  const bytes = (ptr, n) => new Uint8ClampedArray(core.HEAPU8.buffer, ptr, n);

  // Kept as the window keeps them: the pin's line widths, and the double-click interval
  // and drag distance of Qt's defaults. A finger's tap takes the ray within about this
  // many CSS pixels; the picture is laid out again this long after the last change of
  // its size or of the screen's pixel ratio.
  const kDoubleClickMs = 400, kDragDistance = 10, kTapRadiusCss = 12, kRefitMs = 150;

  const notices = text(api.start(location.search.replace(/^\?/, '')));
  for (const line of notices ? notices.split('\n') : []) {
    const p = document.createElement('p');
    p.textContent = line;
    $('notices').append(p);
  }
  // The pin's colours, the hints over the picture and the voxel grids of the menu, as
  // the window has them; and the settings the page starts with.
  const shared = json(api.shared());
  const settings = () => json(api.settings());
  const start = settings();

  // The ten sliders, each with its caption, from the core's table.
  const sliders = json(api.sliders());
  const inputs = [], captions = [];
  sliders.forEach((s) => {
    const label = document.createElement('label');
    const input = document.createElement('input');
    input.type = 'range';
    input.id = label.htmlFor = 'slider-' + s.name;
    input.min = s.min;
    input.max = s.max;
    input.step = 1;
    input.value = start[s.name];
    input.title = s.title;
    input.setAttribute('aria-label', s.title);
    input.addEventListener('input', () => change(api.set(s.name, input.value)));
    input.addEventListener('keydown', (e) => {
      let moved = null;
      if (e.key === 'Enter' && s.enterResets) moved = api.resetSlider(s.name);
      else if (e.key === 'PageUp') moved = api.stepSlider(s.name, 1);
      else if (e.key === 'PageDown') moved = api.stepSlider(s.name, -1);
      if (moved === null) return;
      e.preventDefault();
      change(moved);
    });
    $('sliders').append(label, input);
    inputs.push(input);
    captions.push(label);
  });

  // The check boxes, each setting on or off by its name.
  for (const [id, name] of [['box-0', 'rays'], ['box-1', 'chords'], ['labels', 'labels'], ['grid', 'show-grid']]) {
    const box = $(id);
    box.checked = start[name];
    box.addEventListener('change', () => change(api.set(name, String(box.checked))));
  }
  $('light').checked = start.theme === 'light';
  $('light').addEventListener('change', () => change(api.set('theme', $('light').checked ? 'light' : 'dark')));

  // The voxel grids of the window's menu, the URL's own among them.
  for (const n of shared.voxelGrids) {
    $('voxels').append(new Option(n === 0 ? 'Off' : String(n), String(n), false, n === start.voxels));
  }
  $('voxels').addEventListener('change', () => change(api.set('voxels', $('voxels').value)));
  $('projection-on').addEventListener('change', () => {
    api.showProjection($('projection-on').checked ? 1 : 0);
    $('projection').hidden = !$('projection-on').checked;
    change(true);
  });
  $('projection-range').addEventListener('change', () => change(api.setProjectionRange($('projection-range').value)));

  // The picture. With a size in the URL its backing store is that frame, shown at that
  // size over the device pixel ratio, one frame pixel to one device pixel. Without one it
  // takes the width the layout gives it at 4:3 (beside the controls no taller than the
  // window): that many CSS pixels are the frame's logical size, drawn at the core's scale
  // K, so that its canvas is quorvex-render --size WxH --scale K.
  const picture = $('picture'), pinCanvas = $('pin'), stage = $('stage');
  const fixedSize = api.fixedSize() === 1;
  // The projection is shown at most this many CSS pixels across (showProjection); the
  // core draws the pinned cell's frame to suit.
  const kProjectionCss = 320;
  const sideBySide = window.matchMedia('(min-width: 720px)');  // page.css's breakpoint
  let W = start.width, H = start.height, K = 1;
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    let cssWidth = W / ratio, cssHeight = H / ratio;
    if (!fixedSize) {
      cssWidth = Math.max(1, Math.floor(stage.clientWidth));
      if (sideBySide.matches) {
        const top = picture.getBoundingClientRect().top + window.scrollY;
        cssWidth = Math.min(cssWidth, Math.floor((window.innerHeight - top - 8) * 4 / 3));
      }
      cssWidth = Math.max(1, cssWidth);
      cssHeight = Math.max(1, Math.floor(cssWidth * 3 / 4));
    }
    const moved = api.fit(cssWidth, cssHeight, ratio) === 1;
    api.projectionScreen(Math.round(kProjectionCss * ratio));
    const now = settings();
    W = now.width;
    H = now.height;
    K = api.scale();
    for (const canvas of [picture, pinCanvas]) {
      if (canvas.width !== K * W) canvas.width = K * W;
      if (canvas.height !== K * H) canvas.height = K * H;
      canvas.style.width = cssWidth + 'px';
      canvas.style.height = cssHeight + 'px';
    }
    // Sharp where a canvas pixel is a device pixel; scaled down smoothly where not.
    picture.style.imageRendering = K * W === Math.round(cssWidth * ratio) ? 'pixelated' : 'auto';
    return moved;
  }
  // Laid out again, and drawn again when the frame changed, once its size or the ratio
  // has stayed put for kRefitMs.
  let refitTimer = null;
  function refitSoon() {
    clearTimeout(refitTimer);
    refitTimer = setTimeout(() => {
      if (layOut()) redraw();
    }, kRefitMs);
  }
  function watchRatio() {
    const ratio = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    ratio.addEventListener('change', () => {
      watchRatio();
      refitSoon();
    }, {once: true});
  }
  const context = picture.getContext('2d');
  function redraw() {
    api.draw();
    context.putImageData(new ImageData(bytes(api.pixels(), K * W * K * H * 4), K * W, K * H), 0, 0);
    const lines = text(api.captions()).split('\n');
    captions.forEach((label, k) => { label.textContent = lines[k]; });
    const now = settings();
    inputs.forEach((input, k) => { input.value = now[sliders[k].name]; });
    const query = text(api.query());
    try {
      history.replaceState(null, '', query ? '?' + query : location.pathname);
    } catch (e) {
      // Some browsers refuse it for file:// pages; the page works on without it.
    }
    showPin();
    if (!$('projection').hidden) showProjection();
  }
  // After an event: redraw when it changed anything.
  function change(moved) {
    if (moved) redraw();
  }

  function showPin() {
    const ctx = pinCanvas.getContext('2d');
    // In the frame's logical pixels, K device pixels each, as the window draws its pin.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, pinCanvas.width, pinCanvas.height);
    ctx.setTransform(K, 0, 0, K, 0, 0);
    const cell = json(api.pinned());
    $('panel').hidden = !cell;
    if (!cell) return;
    const panel = json(api.panelLines(cell.row, cell.column));
    showLines($('ray-text'), panel.ray);
    showLines($('method-text'), panel.method, panel.walk);
    // The slabs only while their tab is shown: hidden lines have no layout to keep whole.
    showLines($('slab-text'), slabsShown ? panel.slabs : []);
    showWalk(panel.walk);
    // At a step of the walk the picture itself holds the pin, as quorvex-render draws it.
    if (panel.walk.step > 0) return;
    const pin = json(api.pinJson());
    // Through the centres of the pixels the frame drew from, as the window draws it.
    const line = (s, width, color) => {
      if (!s) return;
      ctx.strokeStyle = color;
      ctx.lineWidth = width;
      ctx.lineCap = 'butt';
      ctx.beginPath();
      ctx.moveTo(s[0] + 0.5, s[1] + 0.5);
      ctx.lineTo(s[2] + 0.5, s[3] + 0.5);
      ctx.stroke();
    };
    for (const e of pin.voxels) line(e, shared.voxelWidth, shared.pinColor);
    line(pin.ray, shared.rayWidth, shared.pinColor);
    line(pin.chord, shared.chordWidth, shared.pinColor);
    ctx.strokeStyle = shared.pinColor;
    ctx.lineWidth = shared.markWidth;
    for (const [x, y] of pin.hits) {
      ctx.beginPath();
      ctx.arc(x + 0.5, y + 0.5, shared.ringRadius, 0, 2 * Math.PI);
      ctx.stroke();
    }
    const a = shared.crossArm;
    for (const [x, y] of pin.rejected) {
      line([x - a, y - a, x + a, y + a], shared.markWidth, shared.rejectedColor);
      line([x - a, y + a, x + a, y - a], shared.markWidth, shared.rejectedColor);
    }
  }

  // A text as the core splits it, a block a line, marked a sentence (wraps) or numbers
  // (stays whole); line breaks between them, so that the text reads and copies as it is.
  // With a walk, the lines of its step are marked current.
  function showLines(box, lines, walk) {
    box.replaceChildren();
    lines.forEach((line, k) => {
      const span = document.createElement('span');
      span.className = line.sentence ? 'sentence' : 'numbers';
      if (walk && k >= walk.first && k < walk.first + walk.count) span.classList.add('current');
      span.textContent = line.text;
      if (k > 0) box.append('\n');
      box.append(span);
    });
  }

  // The walk's place, and Previous and Next enabled where they lead somewhere. A button
  // disabled under the focus hands it to the panel, whose arrow keys still walk.
  function showWalk(walk) {
    $('walk-step').textContent = walk.step > 0 ? 'Step ' + walk.step + ' of ' + walk.steps
                                                : 'All ' + walk.steps + (walk.steps === 1 ? ' step' : ' steps');
    for (const [id, disabled] of [['walk-previous', walk.step === 0], ['walk-next', walk.step === walk.steps]]) {
      const button = $(id);
      if (disabled && document.activeElement === button) $('panel').focus();
      button.disabled = disabled;
    }
  }
  // The panel's tabs: the method's steps (at the start) or the slabs beside them.
  let slabsShown = false;
  function showTab(slabs) {
    slabsShown = slabs;
    $('tab-method').setAttribute('aria-selected', String(!slabs));
    $('tab-slabs').setAttribute('aria-selected', String(slabs));
    $('method-pane').hidden = slabs;
    $('slab-text').hidden = !slabs;
    showPin();
  }
  $('tab-method').addEventListener('click', () => showTab(false));
  $('tab-slabs').addEventListener('click', () => showTab(true));
  // Previous and Next, and the Left and Right arrow keys anywhere in the panel, walk the
  // method's steps over the pinned ray.
  const walk = (by) => change(api.walk(by));
  $('walk-previous').addEventListener('click', () => walk(-1));
  $('walk-next').addEventListener('click', () => walk(1));
  $('panel').addEventListener('keydown', (e) => {
    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
    e.preventDefault();
    walk(e.key === 'ArrowRight' ? 1 : -1);
  });

  function showProjection() {
    const n = api.projectionN(), k = api.projectionK(), side = n * k;
    const canvas = $('projection-picture');
    canvas.width = canvas.height = side;
    // Sharp cells at any size, no wider than the legend's column needs; the legend as wide.
    const shown = Math.min(side / (window.devicePixelRatio || 1), kProjectionCss) + 'px';
    canvas.style.width = canvas.style.height = $('projection-figure').style.width = shown;
    if (side > 0) {
      canvas.getContext('2d').putImageData(new ImageData(bytes(api.projectionPixels(), side * side * 4), side, side), 0, 0);
    }
    const legend = text(api.projectionLegend()).split('\n');
    const chords = legend.length === 3;
    $('legend').hidden = !chords;
    $('legend-low').textContent = chords ? legend[0] : '';
    $('legend-high').textContent = chords ? legend[1] : '';
    $('legend-line').textContent = chords ? legend[2] : legend[0];
  }
  $('legend-bar').getContext('2d').putImageData(new ImageData(bytes(api.viridis(), 256 * 4).slice(), 256, 1), 0, 0);

  // The tooltip: a ray's numbers where the pointer rests on one, else the hints. Where the
  // screen offers no hover (a touch screen), a line under the picture holds the hints, and
  // what a pen or a finger rests on replaces them there; a mouse still gets the tooltip.
  const tooltip = $('tooltip'), tipLine = $('tip-line');
  const hintsLine = shared.hints.split('\n').join(' ');
  tipLine.hidden = !window.matchMedia('(hover: none)').matches;
  tipLine.textContent = hintsLine;
  function showTip(e, body) {
    if (e.pointerType !== 'mouse') {
      tipLine.textContent = body === shared.hints ? hintsLine : body;
      return;
    }
    tooltip.textContent = body;
    tooltip.hidden = false;
    tooltip.style.left = e.clientX + 16 + 'px';
    tooltip.style.top = e.clientY + 16 + 'px';
  }
  const hideTip = () => {
    tooltip.hidden = true;
    tipLine.textContent = hintsLine;
  };
  const rayText = (cell) => text(api.rayText(cell.row, cell.column));

  // The pixel of the frame under a pointer event.
  function framePixel(e, canvas, width, height) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * width / r.width), Math.floor((e.clientY - r.top) * height / r.height)];
  }

  // Pins a ray, {row, column}, or with null none.
  function pinCell(cell) {
    if (cell) api.pin(cell.row, cell.column);
    else api.unpin();
    redraw();
  }

  // Press, drag, click and double-click on the picture, as the window tells them apart:
  // a press that moves the drag distance turns; a click pins once the double-click
  // interval has passed without a second click. Fingers do the same: one finger's drag
  // turns the camera, two fingers' drag (their midpoint) swings the focal point as
  // Shift+drag does, a tap pins the ray nearest within kTapRadiusCss, and a second tap
  // within the interval is the double-click.
  let press = null, pendingClick = null, lastTap = null;
  const fingers = new Map();  // the touches down on the picture: id -> [clientX, clientY]
  const midpoint = () => {
    const at = [...fingers.values()];
    return [(at[0][0] + at[1][0]) / 2, (at[0][1] + at[1][1]) / 2];
  };
  picture.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    picture.setPointerCapture(e.pointerId);
    if (e.pointerType === 'touch') {
      fingers.set(e.pointerId, [e.clientX, e.clientY]);
      if (fingers.size === 2) {
        // A second finger: the gesture starts again as a swing of the focal point.
        clearTimeout(pendingClick);
        const [x, y] = midpoint();
        press = {x, y, shift: true, dragging: false, two: true, at: null, touch: true};
        return;
      }
      if (fingers.size > 2) return;
    }
    press = {x: e.clientX, y: e.clientY, shift: e.shiftKey, dragging: false, two: false,
             at: framePixel(e, picture, W, H), touch: e.pointerType === 'touch'};
  });
  picture.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'touch' && fingers.has(e.pointerId)) fingers.set(e.pointerId, [e.clientX, e.clientY]);
    if (!press) {
      if (fingers.size > 0) return;
      const [x, y] = framePixel(e, picture, W, H);
      const cell = json(api.rayAt(x, y));
      showTip(e, cell ? rayText(cell) : shared.hints);
      return;
    }
    if (press.touch && e.pointerType !== 'touch') return;
    const [px, py] = press.two ? midpoint() : [e.clientX, e.clientY];
    const dx = Math.round(px - press.x), dy = Math.round(py - press.y);
    if (!press.dragging) {
      if (Math.abs(dx) + Math.abs(dy) < kDragDistance) return;
      press.dragging = true;
      clearTimeout(pendingClick);
      hideTip();
      api.dragStart(press.shift ? 1 : 0);
    }
    change(api.dragTo(dx, dy));
  });
  function release(e) {
    const touch = e.pointerType === 'touch';
    if (touch) {
      if (!fingers.delete(e.pointerId)) return;
      // A gesture of two fingers ends with the first one lifted.
      if (press && press.two) {
        press = null;
        return;
      }
    }
    if (e.button !== 0 || !press || e.type === 'pointercancel') {
      if (!touch || fingers.size === 0) press = null;
      return;
    }
    const click = !press.dragging, at = press.at;
    press = null;
    if (!click) return;
    clearTimeout(pendingClick);
    if (!touch) {
      pendingClick = setTimeout(() => pinCell(json(api.rayAt(at[0], at[1]))), kDoubleClickMs);
      return;
    }
    const now = performance.now();
    if (lastTap !== null && now - lastTap < kDoubleClickMs) {
      lastTap = null;
      change(api.resetAngles());
      return;
    }
    lastTap = now;
    const radius = Math.max(1, Math.round(kTapRadiusCss * W / picture.getBoundingClientRect().width));
    pendingClick = setTimeout(() => {
      lastTap = null;
      pinCell(json(api.rayNear(at[0], at[1], radius)));
    }, kDoubleClickMs);
  }
  picture.addEventListener('pointerup', release);
  picture.addEventListener('pointercancel', release);
  picture.addEventListener('pointerleave', hideTip);
  picture.addEventListener('dblclick', () => {
    clearTimeout(pendingClick);
    change(api.resetAngles());
  });
  const projectionPicture = $('projection-picture');
  const cellUnder = (e) => {
    const side = api.projectionN() * api.projectionK();
    const [x, y] = framePixel(e, projectionPicture, side, side);
    return json(api.projectionCellAt(x, y));
  };
  projectionPicture.addEventListener('pointermove', (e) => {
    const cell = cellUnder(e);
    if (!cell) hideTip();
    else showTip(e, rayText(cell));
  });
  projectionPicture.addEventListener('pointerleave', hideTip);
  projectionPicture.addEventListener('click', (e) => {
    const cell = cellUnder(e);
    if (cell) pinCell(cell);
  });
  $('unpin').addEventListener('click', () => pinCell(null));
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') pinCell(null);
  });

  // The downloads, as Blob URLs: the PNG from the browser's encoder (the same pixels as
  // quorvex-render's, other bytes), the SVG and the CSV from the products' encoders.
  function save(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }
  // Where the downloads' pin is not the picture's (the box, or a step of the walk), the
  // PNG's pixels are the core's frame drawn again with the downloads' pin or without one.
  $('pin-downloads').addEventListener('change', () => api.pinInDownloads($('pin-downloads').checked ? 1 : 0));
  $('save-png').addEventListener('click', () => {
    const pinned = api.downloadPixels();
    let source = picture;
    if (pinned) {
      source = document.createElement('canvas');
      source.width = K * W;
      source.height = K * H;
      source.getContext('2d').putImageData(new ImageData(bytes(pinned, K * W * K * H * 4), K * W, K * H), 0, 0);
    }
    source.toBlob((blob) => save(blob, 'quorvex.png'), 'image/png');
  });
  $('save-svg').addEventListener('click', () => save(new Blob([text(api.svg())], {type: 'image/svg+xml'}), 'quorvex.svg'));
  $('save-csv').addEventListener('click', () => save(new Blob([text(api.hitsCsv())], {type: 'text/csv'}), 'rays.csv'));

  // The page's help: the README's tables of the mouse, touch and keys, as the core has
  // them from the build.
  $('keys').insertAdjacentHTML('afterbegin', text(api.mouseAndKeys()));

  layOut();
  redraw();
  new ResizeObserver(refitSoon).observe(stage);
  window.addEventListener('resize', refitSoon);
  watchRatio();
  // For the tests and the measurements: when the first frame was on the canvas (ms since
  // the page's navigation began), the frame's logical size and scale, and a timing of n
  // redraws of the frame as it is.
  window.quorvexPage = {
    firstFrameMs: performance.now(),
    frame: () => ({width: W, height: H, scale: K}),
    n: () => api.projectionN(),
    bench(n) {
      let t = performance.now();
      for (let k = 0; k < n; ++k) api.draw();
      const draw = (performance.now() - t) / n;
      t = performance.now();
      for (let k = 0; k < n; ++k) redraw();
      return {drawMs: draw, redrawMs: (performance.now() - t) / n};
    },
  };
})().catch((e) => {
  const p = document.createElement('p');
  p.textContent = 'The page could not start: ' + e;
  document.getElementById('notices').append(p);
  throw e;
});

// The labels' glyphs in the browser: the page draws the face names and the triad's
// letters with the browser's own canvas text (DejaVu Sans where the machine has it, its
// sans-serif otherwise), read back as coverage. This stands in for text/glyph_font.cpp,
// which needs FreeType and the font file; so the labels' pixels may differ from
// quorvex-render's, while everything else of the picture is the same.
#include <emscripten/emscripten.h>

#include "text/glyph_font.h"

namespace {

// Draws text at an em of size pixels in white on a transparent canvas and keeps its
// alpha; box gets the mask's left, top (from the anchor: the middle of the advance, the
// baseline), width and height.
EM_JS(void, qv_js_draw_text, (const char* text, int size, int* box), {
  const s = UTF8ToString(text);
  const canvas = Module.qvTextCanvas || (Module.qvTextCanvas = document.createElement('canvas'));
  let ctx = canvas.getContext('2d', {willReadFrequently: true});
  const font = size + 'px "DejaVu Sans", sans-serif';
  ctx.font = font;
  const m = ctx.measureText(s);
  const pad = 2;
  const ascent = Math.ceil(m.actualBoundingBoxAscent), descent = Math.ceil(m.actualBoundingBoxDescent);
  const w = Math.max(1, Math.ceil(m.width) + 2 * pad), h = Math.max(1, ascent + descent + 2 * pad);
  canvas.width = w;
  canvas.height = h;
  ctx = canvas.getContext('2d', {willReadFrequently: true});
  ctx.font = font;
  ctx.fillStyle = '#fff';
  ctx.textBaseline = 'alphabetic';
  ctx.fillText(s, pad, pad + ascent);
  const rgba = ctx.getImageData(0, 0, w, h).data;
  const alpha = new Uint8Array(w * h);
  for (let k = 0; k < w * h; ++k) alpha[k] = rgba[4 * k + 3];
  Module.qvTextAlpha = alpha;
  HEAP32[(box >> 2) + 0] = -Math.round(pad + m.width / 2);
  HEAP32[(box >> 2) + 1] = -(pad + ascent);
  HEAP32[(box >> 2) + 2] = w;
  HEAP32[(box >> 2) + 3] = h;
});

EM_JS(void, qv_js_take_alpha, (unsigned char* out), { HEAPU8.set(Module.qvTextAlpha, out); });

}  // namespace

namespace quorvex {

GlyphRasteriser LabelGlyphs() {
  return [](std::string_view text, int size, TextMask& mask) {
    const std::string s(text);
    int box[4];
    qv_js_draw_text(s.c_str(), size, box);
    mask.left = box[0];
    mask.top = box[1];
    mask.width = box[2];
    mask.height = box[3];
    mask.coverage.resize(std::size_t(mask.width) * std::size_t(mask.height));
    qv_js_take_alpha(mask.coverage.data());
  };
}

}  // namespace quorvex

/*
 * Turns a text and its settings into coloured glyph vertices and draws them plainly, as a mask
 * shape or as an extruded body. Setters store a value and mark what is out of date: the layout, or
 * just the vertices made from it. updateGeometry() then works in two stages, from the text to
 * m_layout and from m_layout to m_geometry. draw(), drawMaskShape(), screenBounds() and geometry()
 * call it first, so they need no set order among themselves; drawExtruded() relies on draw()
 * having done so.
 */
#include "platform/views/TextView.h"

#include <array>
#include <cmath>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/SharedTextLayouts.h"
#include "platform/views/Extrusion.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/MeshEffect.h"
#include "platform/views/ViewAssets.h"

namespace letrova {

namespace {

// Searched in both directions, by value for writing a name and by name for reading one, so a name
// written out can be read back.
constexpr std::array<std::pair<gfx::TextAlignment, std::string_view>, 9> kAlignmentNames{{
    {gfx::TextAlignment::UpperLeft, "UpperLeft"},
    {gfx::TextAlignment::UpperCenter, "UpperCenter"},
    {gfx::TextAlignment::UpperRight, "UpperRight"},
    {gfx::TextAlignment::MiddleLeft, "MiddleLeft"},
    {gfx::TextAlignment::MiddleCenter, "MiddleCenter"},
    {gfx::TextAlignment::MiddleRight, "MiddleRight"},
    {gfx::TextAlignment::LowerLeft, "LowerLeft"},
    {gfx::TextAlignment::LowerCenter, "LowerCenter"},
    {gfx::TextAlignment::LowerRight, "LowerRight"},
}};

// Screen pixels per local unit along the more stretched axis, so that a tilted or squeezed text still gets glyph
// images sharp enough for its longer side.
float rasterScaleOf(const Affine2D& m) {
  // The columns (a, b) and (c, d) are the images of the local x and y units. With (3, 4) and (0,
  // 2) the lengths are 5 and 2, and the scale is 5 whatever the rotation.
  const float x = std::hypot(m.a, m.b);
  const float y = std::hypot(m.c, m.d);
  return std::max(x, y);
}

// Glyph images are rebuilt when the drawing scale moves by more than this fraction; smaller changes (a slow pinch)
// reuse the images slightly stretched.
constexpr float kRasterScaleTolerance = 0.01f;

bool scaleMoved(float before, float now) {
  // A fraction of zero says nothing, so with no positive earlier scale the first positive one
  // counts as a move.
  if (before <= 0.0f) return now > 0.0f;
  // From a scale of 2 the margin is 0.02: 2.01 keeps the glyph images, 2.05 has them rebuilt.
  return std::abs(now - before) > before * kRasterScaleTolerance;
}

}  // namespace

// ---- Settings ----

void TextView::relayout() {
  // Marks the costly stage; the vertex stage follows by itself, since updateGeometry() marks it
  // after each new layout.
  m_layoutDirty = true;
  markDrawingChanged();
}

void TextView::setVerticesDirty() {
  // Leaves m_layout valid, so the text is not laid out again.
  m_verticesDirty = true;
  markDrawingChanged();
}

void TextView::setText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  relayout();
}

void TextView::setFont(gfx::FontPtr font) {
  if (font == m_font) return;
  m_font = std::move(font);
  relayout();
}

void TextView::setFontSize(int size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  relayout();
}

void TextView::setFontStyle(int style) {
  // Checked before anything is stored, because layoutSettings() casts the number straight to the
  // style enum.
  if (style < 0 || style > 3) {
    throw SceneError("text view '" + node().path() + "': font style " + std::to_string(style) +
                     " is not 0 (normal), 1 (bold), 2 (italic) or 3 (bold and italic)");
  }
  if (style == m_fontStyle) return;
  m_fontStyle = style;
  relayout();
}

void TextView::setAlignment(gfx::TextAlignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  relayout();
}

std::string TextView::alignmentName() const { return std::string(alignmentNameOf(m_alignment)); }

void TextView::setAlignmentName(std::string name) {
  // An unknown name throws with the old alignment still in place.
  const std::optional<gfx::TextAlignment> alignment = alignmentFromName(name);
  if (!alignment) {
    throw SceneError("text view '" + node().path() + "': unknown alignment '" + name +
                     "' (expected UpperLeft ... LowerRight, for example MiddleCenter)");
  }
  setAlignment(*alignment);
}

void TextView::setLineSpacing(float spacing) {
  if (spacing == m_lineSpacing) return;
  m_lineSpacing = spacing;
  relayout();
}

void TextView::setRichText(bool on) {
  if (on == m_richText) return;
  m_richText = on;
  relayout();
}

void TextView::setWrap(bool on) {
  if (on == m_wrap) return;
  m_wrap = on;
  relayout();
}

void TextView::setOutlineWidth(float width) {
  // Negative, infinite and NaN widths become 0 before the comparison. A stored NaN would never
  // equal itself and would cause a new layout on each call.
  width = width > 0.0f && std::isfinite(width) ? width : 0.0f;
  if (width == m_outlineWidth) return;
  m_outlineWidth = width;
  // The width is one of the layout settings, unlike the outline's colour, so new vertices alone
  // would not do.
  relayout();
}

void TextView::setOutlineColor(Color color) {
  if (color == m_outlineColor) return;
  m_outlineColor = color;
  // Only drawing reads it; marking the vertices tells whoever keeps the drawn text that it changed.
  setVerticesDirty();
}

void TextView::setColorGlyphs(bool on) {
  if (on == m_colorGlyphs) return;
  m_colorGlyphs = on;
  setVerticesDirty();
}

std::string_view TextView::alignmentNameOf(gfx::TextAlignment alignment) {
  for (const auto& [value, name] : kAlignmentNames) {
    if (value == alignment) return name;
  }
  // Reached only by a value outside the table, such as one cast from a number.
  return "MiddleCenter";
}

std::optional<gfx::TextAlignment> TextView::alignmentFromName(std::string_view name) {
  for (const auto& [value, known] : kAlignmentNames) {
    if (known == name) return value;
  }
  return std::nullopt;
}

// ---- Geometry ----

gfx::TextSettings TextView::layoutSettings() const {
  gfx::TextSettings settings;
  // The default is looked up on each call and not stored in m_font, so font() still tells that
  // none was set.
  settings.font = m_font ? m_font : ViewAssets::defaultFont();
  settings.fontSize = static_cast<float>(m_fontSize);
  settings.style = static_cast<gfx::FontStyle>(m_fontStyle);
  settings.alignment = m_alignment;
  settings.lineSpacing = m_lineSpacing;
  // The layout is made in white, and the view's colour is multiplied in during the vertex stage. A
  // change of colour therefore needs no new layout.
  settings.color = Color::white();
  settings.richText = m_richText;
  settings.wrap = m_wrap;
  settings.outlineWidth = m_outlineWidth;
  settings.fallback = ViewAssets::fontFallback();
  return settings;
}

float TextView::caretOffset(std::size_t caret) const {
  const Rect rect = node().rect();
  // The layout answers in the rect's coordinates; taking off rect.x makes the offset count from
  // the rect's left edge.
  return gfx::TextLayout::caretX(m_text, layoutSettings(), rect, caret) - rect.x;
}

std::vector<std::string> TextView::fallbackFamilies() const {
  // Shaping the text again costs more than the rest of a draft's save: the answer is kept while the text and its
  // font stay as they are.
  gfx::TextSettings settings = layoutSettings();
  FallbackAnswer& kept = m_fallbackAnswer;
  // An empty kept font means that no answer is stored yet. Size, style and wrapping are not
  // compared, so changing them keeps the answer.
  if (!kept.font || kept.font != settings.font || kept.fallback != settings.fallback ||
      kept.richText != settings.richText || kept.text != m_text) {
    kept.families = gfx::TextLayout::fallbackFamilies(m_text, settings);
    kept.text = m_text;
    // The settings are moved from only after fallbackFamilies() has read them.
    kept.font = std::move(settings.font);
    kept.fallback = std::move(settings.fallback);
    kept.richText = settings.richText;
  }
  return kept.families;
}

bool TextView::geometryDirty() const {
  if (m_layoutDirty || m_verticesDirty) return true;
  // Asks the same questions as updateGeometry() but changes nothing, so a change of rect or scale
  // shows here before any flag is set.
  return node().rect() != m_layoutRect || scaleMoved(m_rasterScale, rasterScaleOf(node().worldTransform()));
}

void TextView::updateGeometry() {
  // Every shown text view is asked in every frame; most have nothing new.
  if (!m_layoutDirty && !m_verticesDirty && node().layoutKeptSince(m_layoutSeen)) return;
  // Noted even when rect and scale turn out unchanged, so that the next call can leave early.
  m_layoutSeen = node().layoutStamp();
  const Rect rect = node().rect();
  const float scale = rasterScaleOf(node().worldTransform());
  // A node that merely moved has a new stamp but the same rect and scale, and keeps its layout.
  if (rect != m_layoutRect || scaleMoved(m_rasterScale, scale)) m_layoutDirty = true;

  if (m_layoutDirty) {
    gfx::TextSettings settings = layoutSettings();
    // A node collapsed to nothing keeps its last scale; its text is not visible anyway.
    settings.rasterScale = scale > 0.0f ? scale : (m_rasterScale > 0.0f ? m_rasterScale : 1.0f);
    m_layout = gfx::SharedTextLayouts::build(m_text, settings, rect);
    m_layoutRect = rect;
    // The scale used is kept, not the one measured, so small changes add up against it until they
    // pass the tolerance.
    m_rasterScale = settings.rasterScale;
    m_layoutDirty = false;
    // m_geometry still holds the vertices of the previous layout.
    m_verticesDirty = true;
    ++m_layoutCount;
  }

  if (m_verticesDirty) {
    // Each pass starts from the untouched layout. Working on the old result would apply the
    // changes twice: a tint of 0.5 would become 0.25.
    m_geometry = m_layout;
    if (!m_colorGlyphs) m_geometry.colorQuads.clear();
    const Color tint = color();
    if (tint != Color::white()) {
      for (Vertex& v : m_geometry.vertices) v.color = v.color * tint;
    }
    // After the tint, so the gradient multiplies into colours that are already tinted, and before
    // the mesh effects, which see the result of both.
    if (const GradientEffect* gradient = node().getComponent<GradientEffect>();
        gradient && gradient->enabled() && !gradient->effect().isNeutral()) {
      gradient->effect().apply(m_geometry);
    }
    for (MeshEffect* effect : node().getComponents<MeshEffect>()) {
      if (effect->enabled()) effect->modifyMesh(m_geometry.vertices);
    }
    // Cleared after the effects have run, so an effect that marks the vertices from within
    // modifyMesh() does not start another pass.
    m_verticesDirty = false;
    ++m_vertexBuildCount;
  }
}

const gfx::TextGeometry& TextView::geometry() {
  // The returned reference is to the member itself, whose contents change with the next rebuild.
  updateGeometry();
  return m_geometry;
}

float TextView::preferredWidth() { return geometry().preferredWidth; }

float TextView::preferredHeight() { return geometry().preferredHeight; }

std::optional<gfx::DropShadow> TextView::dropShadow() const {
  const DropShadowEffect* effect = node().getComponent<DropShadowEffect>();
  if (!effect || !effect->enabled()) return std::nullopt;
  return effect->shadow();
}

// ---- Drawing ----

const Extrusion* TextView::extrusion() const {
  // The first enabled extrusion decides, even when it reaches nowhere and a later one would.
  for (const Extrusion* e : node().getComponents<Extrusion>()) {
    if (e->enabled()) return e;
  }
  return nullptr;
}

void TextView::drawExtruded(gfx::Painter& painter, const Affine2D& toScreen, float alpha, const Extrusion& extrusion,
                            Vec2 reach) {
  // A copy, since the shade and the fade belong to this drawing and must not stay in m_geometry.
  gfx::TextGeometry body = m_geometry;
  const float shade = extrusion.shade();
  for (Vertex& v : body.vertices) v.color = {v.color.r * shade, v.color.g * shade, v.color.b * shade, v.color.a * alpha};
  // The reach is mapped without the translation, as it is a distance and not a place.
  const Vec2 onScreen = toScreen.applyVector(reach);
  // A copy a pixel apart along the way: the body looks solid; the target's own place is left to the target.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(onScreen.x, onScreen.y))));
  const Color* outline = m_outlineWidth > 0.0f ? &m_outlineColor : nullptr;
  // Goes from the far end to the near one, so nearer copies paint over farther ones. A reach of
  // (3, 4) pixels has length 5: the copies lie at 4/5, 3/5, 2/5, 1/5 and 0 of the way.
  for (int k = steps - 1; k >= 0; --k) {
    const Vec2 at = onScreen * (static_cast<float>(k) / static_cast<float>(steps));
    // The shift stands to the left of toScreen, so it is applied last and counts in screen pixels.
    painter.drawText(body, Affine2D::translation(at) * toScreen, nullptr, outline);
  }
}

void TextView::draw(gfx::Painter& painter, const Affine2D& toScreen, float alpha) {
  updateGeometry();
  if (const Extrusion* e = extrusion()) {
    if (e->covered()) return;
    // An extrusion that reaches nowhere leaves the text to the ordinary drawing below.
    if (const std::optional<Vec2> reach = e->reach()) {
      drawExtruded(painter, toScreen, alpha, *e, *reach);
      return;
    }
  }
  const std::optional<gfx::DropShadow> shadow = dropShadow();
  const gfx::DropShadow* shadowPtr = shadow ? &*shadow : nullptr;
  const Color* outline = m_outlineWidth > 0.0f ? &m_outlineColor : nullptr;
  // At full alpha the kept geometry can be drawn as it is, which saves a copy of the vertices.
  if (alpha >= 1.0f) {
    painter.drawText(m_geometry, toScreen, shadowPtr, outline);
    return;
  }
  // A canvas group fades every vertex (and with it the shadow and the outline, whose alpha follows the vertices).
  gfx::TextGeometry faded = m_geometry;
  for (Vertex& v : faded.vertices) v.color.a *= alpha;
  painter.drawText(faded, toScreen, shadowPtr, outline);
}

void TextView::drawMaskShape(gfx::Painter& painter, const Affine2D& toScreen) {
  updateGeometry();
  gfx::TextGeometry shape = m_geometry;
  // Replaces the alpha too, so a faded text still masks with its full glyph shapes.
  for (Vertex& v : shape.vertices) v.color = Color::white();
  shape.colorQuads.clear();  // a mask takes the shape of colour glyphs, not their colours
  painter.drawText(shape, toScreen);
}

std::optional<Rect> TextView::screenBounds(const Affine2D& toScreen) {
  updateGeometry();
  if (m_geometry.empty()) return std::nullopt;
  const std::optional<gfx::DropShadow> shadow = dropShadow();
  Rect box = gfx::Painter::bounds(m_geometry, toScreen, shadow ? &*shadow : nullptr);
  if (const Extrusion* e = extrusion()) {
    if (const std::optional<Vec2> reach = e->reach()) {
      // The body reaches from here to the target: both ends' boxes and what lies between.
      const Rect far = gfx::Painter::bounds(m_geometry, Affine2D::translation(toScreen.applyVector(*reach)) * toScreen);
      const float left = std::min(box.x, far.x);
      const float bottom = std::min(box.y, far.y);
      // The smallest box around both: from 10 to 30 and from 25 to 45 give a left edge of 10 and a
      // width of 35.
      box = {left, bottom, std::max(box.max().x, far.max().x) - left, std::max(box.max().y, far.max().y) - bottom};
    }
  }
  return box;
}

void TextView::bind(ClassBuilder<TextView>& b) {
  b.inherit<Graphic>();
  b.property("text", &TextView::text, &TextView::setText);
  b.property("font", &TextView::font, &TextView::setFont);
  b.property("fontSize", &TextView::fontSize, &TextView::setFontSize);
  b.property("fontStyle", &TextView::fontStyle, &TextView::setFontStyle);
  // Bound through its name, so descriptions hold a word like MiddleCenter and a wrong one throws.
  b.property("alignment", &TextView::alignmentName, &TextView::setAlignmentName);
  b.property("lineSpacing", &TextView::lineSpacing, &TextView::setLineSpacing);
  b.property("richText", &TextView::richText, &TextView::setRichText);
  b.property("wrap", &TextView::wrap, &TextView::setWrap);
  b.property("outlineWidth", &TextView::outlineWidth, &TextView::setOutlineWidth);
  b.property("outlineColor", &TextView::outlineColor, &TextView::setOutlineColor);
  b.property("colorGlyphs", &TextView::colorGlyphs, &TextView::setColorGlyphs);
}

}  // namespace letrova

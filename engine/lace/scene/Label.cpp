/*
 * Shows a text as one textured quad. Setters that change the picture store their value and call
 * layout, which rasterizes the text into _bitmap and sets the content size. draw makes a texture
 * from that bitmap when there is no valid one or a layout has happened since. Several changes
 * between two frames therefore rasterize several times but create one texture.
 */
#include "lace/scene/Label.h"

#include "lace/base/Log.h"
#include "lace/base/Trace.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/Image.h"
#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/Texture2D.h"

namespace lace {

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* l = new Label();
    if (l->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    // Resolved before layout, which reads the font from _fontPath.
    _fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (_fontPath.empty()) {
        logWarning("Label: font \"%s\" not found", fontFile.c_str());
        return false;
    }
    return layout();
}

bool Label::layout() {
    // Rendered into a local and moved over only on success, so after a failure the label keeps its
    // former picture and size, though the stored settings are already the new ones.
    TextBitmap b;
    if (!TextRasterizer::render(_fontPath, _fontSize, _text, _dimensions, _hAlignment, _vAlignment,
                                _style, &b)) {
        logWarning("Label: cannot lay out \"%s\" in \"%s\"", _text.c_str(), _fontFile.c_str());
        return false;
    }
    _bitmap = std::move(b);
    _textureDirty = true;
    // The box when there is one, per direction; the text's own extent otherwise.
    Size size(_dimensions.width > 0 ? _dimensions.width : float(_bitmap.width),
              _dimensions.height > 0 ? _dimensions.height : float(_bitmap.height));
    // Each direction is decided on its own: dimensions of 200 x 0 with a bitmap 36 high give a
    // content size of 200 x 36.
    setContentSize(size);
    return true;
}

void Label::setString(const std::string& text) {
    // An unchanged text costs no rasterizing and writes no trace row.
    if (text == _text) return;
    _text = text;
    layout();
    traceShown();
}

void Label::setOverflow(Overflow overflow) {
    _style.shrinkToFit = overflow == Overflow::SHRINK;
    layout();
}

void Label::setOutline(const Color3B& color, float width) {
    _style.outline = color;
    // A negative or NaN width becomes 0, which means no outline.
    _style.outlineWidth = width > 0 ? width : 0;
    // The fill has to be copied here, because setTextColor passes its colour to the style only
    // while there is an outline.
    _style.fill = Color3B(_textColor.r, _textColor.g, _textColor.b);
    layout();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    // An outlined picture holds its colours: the fill is drawn into it.
    if (_style.outlineWidth > 0) {
        _style.fill = Color3B(color.r, color.g, color.b);
        layout();
    }
}

// The language does not affect the picture, only what traceShown and describe report, so there is
// no layout here.
void Label::setLanguage(const std::string& code) {
    if (code == _language) return;
    _language = code;
    traceShown();
}

// Labels without a language write no row. setString calls this after layout, so that the font size
// and the fit belong to the new text.
void Label::traceShown() const {
    if (_language.empty() || !Trace::isOpen()) return;
    Trace::Row("label")
        .str("text", _text)
        .str("language", _language)
        .num("fontSize", _bitmap.fontSize)
        .flag("fits", _bitmap.fits)
        .emit();
}

void Label::setTTFConfig(const std::string& fontFile, float fontSize) {
    // Looked up in a local first, so that a missing font leaves name, path and size as they were.
    std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (path.empty()) {
        logWarning("Label: font \"%s\" not found; keeping \"%s\"", fontFile.c_str(),
                   _fontFile.c_str());
        return;
    }
    _fontFile = fontFile;
    _fontPath = path;
    _fontSize = fontSize;
    layout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    layout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlignment = h;
    _vAlignment = v;
    layout();
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _bitmap.width <= 0 || _bitmap.height <= 0) return;
    // The dirty flag is cleared only once a texture exists, so a failed creation is tried again on
    // the next draw.
    if (_textureDirty || !_texture || !_texture->isValid()) {
        auto* t = new Texture2D();
        if (!t->initWithData(_bitmap.rgba.data(), _bitmap.width, _bitmap.height, true)) {
            t->release();
            return;
        }
        _texture = t;
        // _texture keeps its own reference, so the one from new is given up.
        t->release();
        _textureDirty = false;
    }
    if (!_programState) {
        _programState = GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        if (!_programState) return;
    }
    V3F_C4B_T2F_Quad q;
    // The quad has the bitmap's size, not the content size, so one texel covers one unit of the
    // label's space.
    const float w = float(_bitmap.width), h = float(_bitmap.height);
    auto corner = [&](V3F_C4B_T2F& v, float x, float y, float u, float tv) {
        v.vertices = transform.transformPoint(Vec3{x, y, 0});
        v.u = u;
        v.v = tv;
    };
    // Rows run from the top of the picture, so v grows downwards.
    corner(q.bl, 0, 0, 0, 1);
    corner(q.br, w, 0, 1, 1);
    corner(q.tl, 0, h, 0, 0);
    corner(q.tr, w, h, 1, 0);
    Color3B c = getDisplayedColor();
    // Adding 127, about half of 255, rounds to the nearest value: 200 * 200 gives 40127 / 255 =
    // 157, where plain division would give 156.
    uint8_t a = static_cast<uint8_t>((unsigned(_textColor.a) * getDisplayedOpacity() + 127) / 255);
    // The outlined picture has the text colour in it already.
    const bool coloured = _style.outlineWidth > 0;
    // Multiplies the node's colour by the text's, then premultiplies by the final alpha. With an
    // outline the text factor is 255, which leaves the node's colour unchanged and avoids applying
    // the text colour twice; the text's alpha still counts through a.
    auto channel = [&](uint8_t node, uint8_t text) {
        if (coloured) text = 255;
        uint8_t straight = static_cast<uint8_t>((unsigned(node) * text + 127) / 255);
        return Image::premultiplyChannel(straight, a);
    };
    Color4B col(channel(c.r, _textColor.r), channel(c.g, _textColor.g), channel(c.b, _textColor.b),
                a);
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = col;
    renderer->addQuad(q, _texture.get(), _programState.get(), _blend);
}

void Label::describe(NodeDescription& d) const {
    Node::describe(d);
    d.set("text", Value(_text));
    // As with the trace, the layout details are given only for a label that has a language; others
    // report just their text.
    if (_language.empty()) return;
    // What a review needs to see a text fit: the size drawn, its lines and its extent.
    d.set("language", Value(_language));
    // Taken from the bitmap, as the size drawn can differ from the requested _fontSize.
    d.set("fontSize", Value(double(_bitmap.fontSize)));
    ValueVector lines;
    for (const std::string& l : _bitmap.lines)
        lines.push_back(Value(l));
    d.set("lines", Value(std::move(lines)));
    d.set("textWidth", Value(double(_bitmap.textWidth)));
    d.set("textHeight", Value(double(_bitmap.textHeight)));
    d.set("fits", Value(_bitmap.fits));
}

}  // namespace lace

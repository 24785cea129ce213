// Text in a TrueType font, drawn as one textured quad.
//
// How it works: every change of text, font, size, box or alignment lays the
// text out again with TextRasterizer (on the CPU, so the content size is right
// at once); the texture is made from that picture the next time the label is
// drawn. With a box (dimensions) the content size is the box and the text is
// wrapped and aligned inside it, clipped at its edges; without one the content
// size is the text's own. The picture is premultiplied white coverage, tinted
// by the text colour times the node's colour and opacity.
#pragma once

#include <string>

#include "lace/base/Color.h"
#include "lace/renderer/Renderer.h"
#include "lace/scene/Node.h"
#include "lace/scene/TextAlignment.h"
#include "lace/scene/TextRasterizer.h"

namespace lace {

class GLProgramState;
class Texture2D;

class Label : public Node {
public:
    // The font file is looked up through FileUtils; null and a log line when it cannot be used.
    [[nodiscard]] static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                              float fontSize, const Size& dimensions = Size::ZERO,
                                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                                              TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    [[nodiscard]] bool initWithTTF(const std::string& text, const std::string& fontFile,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setTTFConfig(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }

    // 0 in a direction: no limit there (the text's own extent).
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // A text too large for its box: SHRINK draws it smaller until it fits whole (broken only
    // at spaces); CLIP (the default) wraps and clips at the box, cutting a word too wide.
    enum class Overflow { CLIP, SHRINK };
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _style.shrinkToFit ? Overflow::SHRINK : Overflow::CLIP; }
    // An outline of the given whole width (half of it outside the glyphs) in this colour
    // under the text colour; width 0 removes it.
    void setOutline(const Color3B& color, float width);
    // The language the text is in, for the dump and the trace ("" when nobody said).
    void setLanguage(const std::string& code);
    const std::string& getLanguage() const { return _language; }
    // The size drawn: the font size, or smaller when SHRINK made it fit.
    float getRenderedFontSize() const { return _bitmap.fontSize; }
    // The laid-out block (outline included), and whether it lies whole inside the box.
    Size getTextExtent() const { return Size(_bitmap.textWidth, _bitmap.textHeight); }
    bool textFits() const { return _bitmap.fits; }

    // Lines as laid out now.
    int getStringNumLines() const { return static_cast<int>(_bitmap.lines.size()); }
    const std::vector<std::string>& getLines() const { return _bitmap.lines; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void describe(NodeDescription& d) const override;

protected:
    Label();
    // Lays the text out anew: false when it cannot be (then the label keeps the picture it
    // had and a log line says why), so a setter has nothing more to do.
    bool layout();
    // A "label" trace row of the text shown, for a label that knows its language.
    void traceShown() const;

    std::string _text;
    std::string _fontFile;  // as given
    std::string _fontPath;  // resolved
    float _fontSize = 0;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor{255, 255, 255, 255};
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;

    TextStyle _style;
    std::string _language;
    TextBitmap _bitmap;
    bool _textureDirty = true;
    RefPtr<Texture2D> _texture;
    RefPtr<GLProgramState> _programState;
};

}  // namespace lace

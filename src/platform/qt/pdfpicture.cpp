#include "platform/qt/pdfpicture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <new>
#include <optional>

#include "core/cp1252.h"
#include "core/replacingfile.h"
#include "platform/qt/hatchtiles.h"
#include "platform/qt/pdfstream.h"
#include "platform/qt/qtpixels.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/shortnumber.h"
#include "platform/qt/vectorpicture.h"

namespace virlo {
namespace {

// How far along a quarter circle's tangents a Bézier curve's control points lie, in radii.
constexpr double kQuarterCircle = 0.5522847498;

// The objects of the document, in the order they are numbered; the fonts and patterns follow.
enum ObjectNumber { kCatalog = 1, kPages, kPage, kContent, kContentLength, kFirstResource };

bool fail(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

// A number of the page's geometry (its size, the scale to points), where hundredths would be
// too coarse: six decimals, without trailing zeros, never with an exponent.
std::string preciseNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", std::isfinite(value) ? value : 0.0);
    std::string number = text;
    while (number.back() == '0')
        number.pop_back();
    if (number.back() == '.')
        number.pop_back();
    return number == "-0" ? "0" : number;
}

// The three operands of a colour, red in the lowest byte, each channel exact to the byte in
// three decimals.
class ColourOperands {
public:
    ColourOperands() {
        for (int level = 0; level < 256; ++level) {
            std::string& text = levels_[static_cast<size_t>(level)];
            const int thousandths = static_cast<int>(std::lround(level * 1000.0 / 255));
            if (thousandths == 1000) {
                text = "1";
                continue;
            }
            if (thousandths == 0) {
                text = "0";
                continue;
            }
            char digits[8];
            std::snprintf(digits, sizeof digits, ".%03d", thousandths);
            text = digits;
            while (text.back() == '0')
                text.pop_back();
        }
    }
    void append(std::string& out, std::int32_t bgr) const {
        const auto channel = [](std::int32_t c, int shift) {
            return static_cast<size_t>((static_cast<unsigned>(c) >> shift) & 0xFF);
        };
        out += levels_[channel(bgr, 0)];
        out += ' ';
        out += levels_[channel(bgr, 8)];
        out += ' ';
        out += levels_[channel(bgr, 16)];
    }

private:
    std::array<std::string, 256> levels_;
};

// Whether the family Qt draws with has serifs. Qt knows this only of the generic families, so
// the name tells it for the rest: "Serif" without "Sans", or the name of a well-known one.
bool hasSerifs(const QFontInfo& drawn) {
    if (drawn.styleHint() == QFont::Serif)
        return true;
    const QString family = drawn.family().toLower();
    if (family.contains(u"serif"))
        return !family.contains(u"sans");
    for (const char16_t* name :
         {u"times", u"roman", u"georgia", u"garamond", u"palatino", u"cambria", u"bookman"})
        if (family.contains(QStringView(name)))
            return true;
    return false;
}

// The standard font nearest the one the painter draws with: a PDF reader has these without
// the file carrying them. Liberation Sans, the board's font, has Helvetica's metrics.
std::string standardFontOf(const QFont& reference, bool bold) {
    const QFontInfo drawn(reference);
    if (drawn.fixedPitch() || drawn.styleHint() == QFont::Monospace ||
        drawn.styleHint() == QFont::TypeWriter)
        return bold ? "Courier-Bold" : "Courier";
    if (hasSerifs(drawn))
        return bold ? "Times-Bold" : "Times-Roman";
    return bold ? "Helvetica-Bold" : "Helvetica";
}

// A board font as the page uses it: which of the document's fonts, and its ascent at the
// reference size, where the painter puts the baseline.
struct PageFont {
    int number = 0; // the resource is "F" and this
    double ascent = 0;
};

// The page's content, operation by operation, and the resources it uses.
class PdfPictureWriter {
public:
    PdfPictureWriter(const Surface& surface, const PictureRequest& request, PdfStream& out)
        : surface_(surface), picture_(surface.picture()), request_(request), out_(out),
          place_(surface, request.frame), shownOps_(surface, place_, request.frame),
          content_(out.deflated()) {}

    bool write(std::string* reason) {
        shownOps_.findHiddenRuns([this](int pattern) { return isHatch(pattern); });
        out_.beginObject(kContent);
        out_.write("<< /Length " + std::to_string(kContentLength) +
                   " 0 R /Filter /FlateDecode >>\nstream\n");
        out_.beginDeflated();
        writeGround();
        if (!writeDrawing(reason))
            return false;
        const std::uint64_t length = out_.endDeflated();
        out_.write("\nendstream");
        out_.endObject();
        out_.beginObject(kContentLength);
        out_.write(std::to_string(length));
        out_.endObject();
        writeResources();
        writePageTree();
        return out_.finish(kCatalog, reason);
    }

private:
    const std::vector<HatchRun>& tileOf(int pattern) {
        auto it = tiles_.find(pattern);
        if (it == tiles_.end())
            it = tiles_.emplace(pattern, hatchTileRuns(pattern)).first;
        return it->second;
    }

    bool isHatch(int pattern) { return pattern != 0 && !tileOf(pattern).empty(); }

    double pointsPerPixel() const { return 72 / 25.4 / place_.pixelsPerMm; }

    // The page maps the frame's pixels to points, y downwards from its top-left corner as the
    // painter's, so the content's numbers are the painting's pixels; and it is filled with the
    // ground, as a page has no transparent one.
    void writeGround() {
        const double scale = pointsPerPixel();
        const std::string s = preciseNumber(scale);
        content_ += s + " 0 0 -" + s + " 0 " +
                    preciseNumber(static_cast<double>(request_.frame.height) * scale) + " cm\n";
        const std::int32_t ground = request_.frame.background == PictureBackground::Board
                                        ? surface_.backgroundColor()
                                        : 0xFFFFFF;
        setFillColour(ground);
        content_ += "0 0 " + std::to_string(request_.frame.width) + ' ' +
                    std::to_string(request_.frame.height) + " re f\n";
    }

    bool writeDrawing(std::string* reason) {
        const size_t count = picture_.opCount();
        const size_t step = std::max<size_t>(1, count / 100);
        RunCursor cursor(picture_.layerRuns());
        for (size_t k = 0; k < count; ++k) {
            if (k % step == 0) {
                if (!advancePicture(request_, k, count))
                    return fail(reason, "Bildet ble avbrutt.");
                if (out_.failed())
                    return fail(reason, out_.failure());
            }
            if (!shownOps_.shown(k, cursor.runAt(k)))
                continue;
            writeOp(picture_.viewAt(k));
            out_.deflateWhenFull();
        }
        endText();
        if (!advancePicture(request_, count, count))
            return fail(reason, "Bildet ble avbrutt.");
        return true;
    }

    void writeOp(const DrawOpView& op) {
        switch (op.kind) {
        case DrawKind::Line:
            endText();
            writeLine(op);
            break;
        case DrawKind::Rectangle:
            endText();
            writeRectangle(op);
            break;
        case DrawKind::Circle:
            endText();
            writeCircle(op);
            break;
        case DrawKind::Text:
            writeText(op);
            break;
        }
    }

    void number(double value) {
        appendShortNumber(content_, value);
        content_ += ' ';
    }

    // The graphics state is set only where it changes: a long run of links shares one pen.
    void setFillColour(std::int32_t bgr) {
        const std::int64_t fill = bgr & 0xFFFFFF;
        if (fill == fill_)
            return;
        colours_.append(content_, bgr);
        content_ += " rg\n";
        fill_ = fill;
    }

    void setFillPattern(const Fill& fill) {
        const HatchKey key{fill.pattern, fill.color & 0xFFFFFF};
        auto [it, fresh] = hatches_.try_emplace(key, static_cast<int>(hatches_.size()));
        const std::int64_t state = std::int64_t{1} << 32 | it->second;
        if (state == fill_)
            return;
        content_ += "/Pattern cs /P" + std::to_string(it->second) + " scn\n";
        fill_ = state;
    }

    void setStroke(const Pen& pen) {
        const std::int32_t colour = pen.color & 0xFFFFFF;
        if (colour != strokeColour_) {
            colours_.append(content_, colour);
            content_ += " RG\n";
            strokeColour_ = colour;
        }
        const int width = penWidthOf(pen);
        if (width != lineWidth_) {
            content_ += std::to_string(width) + " w\n";
            lineWidth_ = width;
        }
        const int dashes = pen.style == PenStyle::Dashed ? width : 0;
        if (dashes != dashWidth_) {
            if (dashes == 0) {
                content_ += "[] 0 d\n";
            } else {
                content_ += '[';
                number(kDashLength * width);
                appendShortNumber(content_, kGapLength * width);
                content_ += "] 0 d\n";
            }
            dashWidth_ = dashes;
        }
    }

    // Sets what fills a shape; false when it is not filled.
    bool setFill(const Fill& fill) {
        if (fill.pattern == 0) {
            setFillColour(fill.color);
            return true;
        }
        if (!isHatch(fill.pattern))
            return false;
        setFillPattern(fill);
        return true;
    }

    // Lines along an axis lie on the pixels the painter sets; slanting ones are antialiased by
    // any reader, and come out as near as that allows.
    void writeLine(const DrawOpView& op) {
        const std::optional<PixelLine> line = pixelLineOf(op, place_, false);
        if (!line)
            return;
        setStroke(op.pen);
        number(line->x1);
        number(line->y1);
        content_ += "m ";
        number(line->x2);
        number(line->y2);
        content_ += "l S\n";
    }

    // A box's fill and outline as the painter draws them, in the colour of the gaps first when
    // it is hatched: a hatched box drawn again hides what it was before, as a solid one does.
    void writeRectangle(const DrawOpView& op) {
        const auto [left, top, right, bottom] = pixelBoxOf(op, place_);
        const int width = penWidthOf(op.pen);
        const double l = qtStrokeCentre(left, width), r = qtStrokeCentre(right, width);
        const double t = qtStrokeCentre(top, width), b = qtStrokeCentre(bottom, width);
        const auto box = [&] {
            number(l);
            number(t);
            number(r - l);
            number(b - t);
            content_ += "re ";
        };
        if (isHatch(op.fill.pattern))
            if (const auto gaps = gapColourOf(surface_, request_.frame.background)) {
                setFillColour(*gaps);
                box();
                content_ += "f\n";
            }
        const bool filled = setFill(op.fill);
        setStroke(op.pen);
        box();
        content_ += filled ? "B\n" : "S\n";
    }

    // Four Bézier arcs from the rightmost point round upwards (against the clock), where the
    // painter starts and runs its dashes.
    void writeCircle(const DrawOpView& op) {
        const double cx = place_.x(op.x1), cy = place_.y(op.y1);
        const double r = op.x2 * place_.ppu;
        if (!std::isfinite(r) || r <= 0)
            return;
        const bool filled = setFill(op.fill);
        const bool outlined =
            op.pen.style != PenStyle::Dashed || 2 * M_PI * r <= kLongestDashedRound;
        if (!filled && !outlined)
            return;
        if (outlined)
            setStroke(op.pen);
        const double k = kQuarterCircle * r;
        const auto point = [&](double x, double y) {
            number(cx + x);
            number(cy + y);
        };
        point(r, 0);
        content_ += "m ";
        const double quarters[4][6] = {{r, -k, k, -r, 0, -r},
                                       {-k, -r, -r, -k, -r, 0},
                                       {-r, k, -k, r, 0, r},
                                       {k, r, r, k, r, 0}};
        for (const auto& q : quarters) {
            point(q[0], q[1]);
            point(q[2], q[3]);
            point(q[4], q[5]);
            content_ += "c ";
        }
        content_ += filled ? (outlined ? "b\n" : "f\n") : "s\n";
    }

    const PageFont& fontOf(const Font& font) {
        auto key = std::make_pair(font.name, font.bold);
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            const QFont reference = referenceFont(font);
            const std::string standard = standardFontOf(reference, font.bold);
            auto named =
                standardFonts_.try_emplace(standard, static_cast<int>(standardFonts_.size()));
            it = fonts_
                     .emplace(key, PageFont{named.first->second, QFontMetricsF(reference).ascent()})
                     .first;
        }
        return it->second;
    }

    // One text object holds a run of texts, each placed on its own; the text matrix turns the
    // letters upright again on the page's downward y.
    void writeText(const DrawOpView& op) {
        if (op.text.empty())
            return;
        if (!lastFontOf_ || !(*lastFontOf_ == op.font)) {
            lastFont_ = &fontOf(op.font);
            lastFontOf_ = &op.font;
        }
        const double scale = millimetresPerReferencePixel(op.font.size) * place_.pixelsPerMm;
        if (!inText_) {
            content_ += "BT\n";
            inText_ = true;
            textFont_ = -1;
        }
        const double size = scale * kReferencePixelSize;
        if (lastFont_->number != textFont_ || size != textSize_) {
            content_ += "/F" + std::to_string(lastFont_->number) + ' ';
            number(size);
            content_ += "Tf\n";
            textFont_ = lastFont_->number;
            textSize_ = size;
        }
        setFillColour(op.pen.color);
        content_ += "1 0 0 -1 ";
        number(place_.x(op.x1));
        number(place_.y(op.y1) + lastFont_->ascent * scale);
        content_ += "Tm (";
        for (char c : encodeCp1252(op.text)) {
            if (c == '(' || c == ')' || c == '\\')
                content_ += '\\';
            if (c == '\r')
                content_ += "\\r";
            else if (c == '\n')
                content_ += "\\n";
            else
                content_ += c;
        }
        content_ += ") Tj\n";
    }

    void endText() {
        if (!inText_)
            return;
        content_ += "ET\n";
        inText_ = false;
    }

    // The fonts and patterns the content named, each an object of its own after it.
    void writeResources() {
        int next = kFirstResource;
        for (const auto& [name, number] : standardFonts_) {
            out_.beginObject(next + number);
            out_.write("<< /Type /Font /Subtype /Type1 /BaseFont /" + name +
                       " /Encoding /WinAnsiEncoding >>");
            out_.endObject();
        }
        next += static_cast<int>(standardFonts_.size());
        // The tiles lie where the painter's do: from the board's corner, not the frame's. A
        // pattern's space is the page's own, so it is given the content's scale to pixels.
        const auto phase = [](std::int64_t offset) {
            return static_cast<double>(((-offset % kHatchTilePixels) + kHatchTilePixels) %
                                       kHatchTilePixels);
        };
        const double scale = pointsPerPixel();
        const double height = static_cast<double>(request_.frame.height) * scale;
        const std::string matrix = preciseNumber(scale) + " 0 0 -" + preciseNumber(scale) + ' ' +
                                   preciseNumber(phase(request_.frame.left) * scale) + ' ' +
                                   preciseNumber(height - phase(request_.frame.top) * scale);
        for (const auto& [key, number] : hatches_) {
            std::string tile;
            colours_.append(tile, key.colour);
            tile += " rg\n";
            for (const HatchRun& run : tileOf(key.pattern))
                tile += std::to_string(run.x) + ' ' + std::to_string(run.y) + ' ' +
                        std::to_string(run.length) + " 1 re\n";
            tile += "f\n";
            out_.beginObject(next + number);
            out_.write("<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 " +
                       std::to_string(kHatchTilePixels) + ' ' + std::to_string(kHatchTilePixels) +
                       "] /XStep " + std::to_string(kHatchTilePixels) + " /YStep " +
                       std::to_string(kHatchTilePixels) + " /Matrix [" + matrix +
                       "] /Resources << >> /Length " + std::to_string(tile.size()) +
                       " >>\nstream\n" + tile + "endstream");
            out_.endObject();
        }
    }

    void writePageTree() {
        const double scale = pointsPerPixel();
        std::string fonts, patterns;
        for (const auto& [name, number] : standardFonts_)
            fonts += " /F" + std::to_string(number) + ' ' +
                     std::to_string(kFirstResource + number) + " 0 R";
        const int firstPattern = kFirstResource + static_cast<int>(standardFonts_.size());
        for (const auto& [key, number] : hatches_)
            patterns += " /P" + std::to_string(number) + ' ' +
                        std::to_string(firstPattern + number) + " 0 R";
        out_.beginObject(kPage);
        out_.write("<< /Type /Page /Parent " + std::to_string(kPages) + " 0 R /MediaBox [0 0 " +
                   preciseNumber(static_cast<double>(request_.frame.width) * scale) + ' ' +
                   preciseNumber(static_cast<double>(request_.frame.height) * scale) +
                   "] /Resources << /Font <<" + fonts + " >> /Pattern <<" + patterns +
                   " >> >> /Contents " + std::to_string(kContent) + " 0 R >>");
        out_.endObject();
        out_.beginObject(kPages);
        out_.write("<< /Type /Pages /Kids [" + std::to_string(kPage) + " 0 R] /Count 1 >>");
        out_.endObject();
        out_.beginObject(kCatalog);
        out_.write("<< /Type /Catalog /Pages " + std::to_string(kPages) + " 0 R >>");
        out_.endObject();
    }

    const Surface& surface_;
    const DisplayList& picture_;
    const PictureRequest& request_;
    PdfStream& out_;
    Placement place_;
    ShownOperations shownOps_;
    std::string& content_;
    ColourOperands colours_;
    std::map<int, std::vector<HatchRun>> tiles_;
    std::map<HatchKey, int> hatches_;
    std::map<std::string, int> standardFonts_;
    std::map<std::pair<std::string, bool>, PageFont> fonts_;
    const PageFont* lastFont_ = nullptr;
    const Font* lastFontOf_ = nullptr;
    // The graphics state as the content has set it; -1 where it is not known yet.
    std::int64_t fill_ = -1; // a colour, or 2³² and a pattern's number
    std::int32_t strokeColour_ = -1;
    int lineWidth_ = -1;
    int dashWidth_ = -1; // the pen width the dashes are set for, 0 for none
    bool inText_ = false;
    int textFont_ = -1;
    double textSize_ = 0;
};

} // namespace

bool writePdfPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason) {
    const PictureFrame& frame = request.frame;
    if (!frameHasSize(surface, frame))
        return fail(reason, "Bildet har ingen størrelse (" + std::to_string(frame.width) + " × " +
                                std::to_string(frame.height) + " punkter).");
    try {
        ReplacingFile file;
        if (!file.open(path, reason))
            return false;
        PdfStream out(file);
        PdfPictureWriter writer(surface, request, out);
        return writer.write(reason) && file.commit(reason);
    } catch (const std::bad_alloc&) {
        return fail(reason, "Det er ikke nok minne til å tegne bildet.");
    }
}

} // namespace virlo

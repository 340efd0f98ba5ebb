#include "platform/qt/svgpicture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/replacingfile.h"
#include "platform/qt/hatchtiles.h"
#include "platform/qt/qtpixels.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/svgstream.h"
#include "platform/qt/vectorpicture.h"

namespace virlo {
namespace {

bool fail(std::string* reason, const char* text) {
    if (reason)
        *reason = text;
    return false;
}

// A font as the texts of the picture use it: one CSS class each, the most used one the
// document's own.
struct FontKey {
    std::string name;
    bool bold = false;
    float size = 0;
    auto operator<=>(const FontKey&) const = default;
};

Font fontOf(const FontKey& key) {
    Font font;
    font.name = key.name;
    font.bold = key.bold;
    font.size = key.size;
    return font;
}

struct FontUse {
    int number = 0; // the class is "f" and this; 0 is the document's own font
    size_t texts = 0;
    double ascent = 0; // pixels at the reference size
};

// The picture's text, element by element.
class SvgPictureWriter {
public:
    SvgPictureWriter(const Surface& surface, const PictureRequest& request, SvgStream& out)
        : surface_(surface), picture_(surface.picture()), request_(request), out_(out),
          place_(surface, request.frame), shownOps_(surface, place_, request.frame) {}

    bool write(std::string* reason) {
        findHiddenRuns();
        findUses();
        writeHead();
        if (!writeDrawing(reason))
            return false;
        out_ << "</svg>\n";
        return out_.flush(reason);
    }

private:
    void findHiddenRuns() {
        shownOps_.findHiddenRuns([this](int pattern) { return isHatch(pattern); });
    }

    // The fonts, hatches and dashed rounds the picture uses, so that their classes, patterns
    // and shapes head it.
    void findUses() {
        const size_t count = picture_.opCount();
        FontUse* lastFont = nullptr;
        const Font* lastFontOf = nullptr;
        RunCursor cursor(picture_.layerRuns());
        for (size_t k = 0; k < count; ++k) {
            if (!shownOps_.shown(k, cursor.runAt(k)))
                continue;
            const DrawOpView op = picture_.viewAt(k);
            if (op.kind == DrawKind::Text) {
                if (!lastFontOf || !(*lastFontOf == op.font)) {
                    lastFont = &fonts_[FontKey{op.font.name, op.font.bold, op.font.size}];
                    lastFontOf = &op.font;
                }
                ++lastFont->texts;
                continue;
            }
            if ((op.kind == DrawKind::Rectangle || op.kind == DrawKind::Circle) &&
                isHatch(op.fill.pattern))
                hatches_.emplace(HatchKey{op.fill.pattern, op.fill.color & 0xFFFFFF}, 0);
            if (op.kind == DrawKind::Circle && op.pen.style == PenStyle::Dashed &&
                !isHatch(op.fill.pattern))
                rounds_.emplace(hundredthsOf(op.x2 * place_.ppu), 0);
        }
        auto most = std::max_element(fonts_.begin(), fonts_.end(), [](auto& a, auto& b) {
            return a.second.texts < b.second.texts;
        });
        int number = 1;
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            it->second.number = it == most ? 0 : number++;
            it->second.ascent = QFontMetricsF(referenceFont(fontOf(it->first))).ascent();
        }
        number = 0;
        for (auto& hatch : hatches_)
            hatch.second = number++;
        number = 0;
        for (auto& round : rounds_)
            round.second = number++;
    }

    // A length in the hundredths of a pixel the document's numbers hold.
    static std::int64_t hundredthsOf(double length) {
        return std::isfinite(length) ? std::llround(std::clamp(length, -1e15, 1e15) * 100) : 0;
    }

    const std::string& tileOf(int pattern) {
        auto it = tiles_.find(pattern);
        if (it == tiles_.end())
            it = tiles_.emplace(pattern, hatchTilePath(pattern)).first;
        return it->second;
    }

    bool isHatch(int pattern) { return pattern != 0 && !tileOf(pattern).empty(); }

    std::optional<std::int32_t> gapColour() const {
        return gapColourOf(surface_, request_.frame.background);
    }

    void writeHead() {
        const PictureFrame& frame = request_.frame;
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
             << std::to_string(frame.width) << "\" height=\"" << std::to_string(frame.height)
             << "\" viewBox=\"0 0 " << std::to_string(frame.width) << ' '
             << std::to_string(frame.height)
             // The board is painted without antialiasing, its texts with it.
             << "\" shape-rendering=\"crispEdges\" xml:space=\"preserve\"";
        for (const auto& [key, use] : fonts_)
            if (use.number == 0) {
                out_ << " style=\"";
                writeFontStyle(key);
                out_ << '"';
            }
        out_ << ">\n";
        if (fonts_.size() > 1) {
            out_ << "<style>";
            for (const auto& [key, use] : fonts_) {
                if (use.number == 0)
                    continue;
                out_ << ".f" << std::to_string(use.number) << '{';
                writeFontStyle(key);
                out_ << '}';
            }
            out_ << "</style>\n";
        }
        writeDefinitions();
        if (const auto background = gapColour()) {
            out_ << "<rect width=\"100%\" height=\"100%\" fill=\"";
            out_.colour(*background) << "\"/>\n";
        }
    }

    void writeFontStyle(const FontKey& key) {
        const QFont reference = referenceFont(fontOf(key));
        // The family Qt draws with (Arial is Liberation Sans here), then the one asked for.
        const std::string drawn = QFontInfo(reference).family().toStdString();
        out_ << "font-family:";
        writeCssString(drawn);
        if (drawn != key.name) {
            out_ << ',';
            writeCssString(key.name);
        }
        out_ << ";font-size:";
        out_.number(millimetresPerReferencePixel(key.size) * place_.pixelsPerMm *
                    kReferencePixelSize)
            << "px;font-weight:" << (key.bold ? "bold" : "normal");
    }

    // A family name as a CSS string inside XML, whatever characters it holds (a string ends
    // at a line's end, so line breaks and tabs become spaces).
    void writeCssString(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\')
                quoted += '\\';
            quoted += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        }
        quoted += '\'';
        out_.escaped(quoted);
    }

    void writeDefinitions() {
        if (hatches_.empty() && rounds_.empty())
            return;
        out_ << "<defs>";
        writePatterns();
        // A link's dot is a dashed circle, the same for every link: one shape, used at each.
        for (const auto& [hundredths, number] : rounds_) {
            const double r = static_cast<double>(hundredths) / 100;
            out_ << "<path id=\"c" << std::to_string(number) << "\" d=\"M";
            out_.number(r) << " 0";
            writeHalfCircles(r);
            out_ << "\"/>";
        }
        out_ << "</defs>\n";
    }

    // From the rightmost point of a circle of radius r round to it again, upwards (against the
    // clock), as the painter dashes it.
    void writeHalfCircles(double r) {
        for (double across : {-2 * r, 2 * r}) {
            out_ << 'a';
            out_.number(r) << ' ';
            out_.number(r) << " 0 1 0 ";
            out_.number(across) << " 0";
        }
    }

    void writePatterns() {
        // The tiles lie where the painter's do: from the board's corner, not the frame's.
        const auto phase = [](std::int64_t offset) {
            return std::to_string(((-offset % kHatchTilePixels) + kHatchTilePixels) %
                                  kHatchTilePixels);
        };
        for (const auto& [key, number] : hatches_) {
            out_ << "<pattern id=\"p" << std::to_string(number) << "\" x=\""
                 << phase(request_.frame.left) << "\" y=\"" << phase(request_.frame.top)
                 << "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\"><path d=\""
                 << tileOf(key.pattern) << "\" fill=\"";
            out_.colour(key.colour) << "\"/></pattern>";
        }
    }

    bool writeDrawing(std::string* reason) {
        const size_t count = picture_.opCount();
        const std::vector<DisplayList::LayerRun>& runs = picture_.layerRuns();
        const size_t step = std::max<size_t>(1, count / 100);
        RunCursor cursor(runs);
        // The layer run whose group is open; kNoRun when none is.
        constexpr size_t kNoRun = ~size_t{0};
        size_t openRun = kNoRun;
        for (size_t k = 0; k < count; ++k) {
            if (k % step == 0 && !advancePicture(request_, k, count))
                return fail(reason, "Bildet ble avbrutt.");
            const std::optional<size_t> run = cursor.runAt(k);
            if (!shownOps_.shown(k, run))
                continue;
            const DrawOpView op = picture_.viewAt(k);
            // What is drawn outside the cells, the links, goes in groups that carry the pen
            // they share.
            const bool sharesPen = !run && op.kind != DrawKind::Text;
            if (openRun != kNoRun && openRun != run.value_or(kNoRun)) {
                out_ << "</g>\n";
                openRun = kNoRun;
            }
            if (inheritedPen_ && (!sharesPen || !(*inheritedPen_ == op.pen))) {
                out_ << "</g>\n";
                inheritedPen_.reset();
            }
            if (run && openRun == kNoRun) {
                openGroup(runs[*run].key);
                openRun = *run;
            }
            if (sharesPen && !inheritedPen_) {
                out_ << "<g";
                writeStroke(op.pen);
                out_ << ">\n";
                inheritedPen_ = op.pen;
            }
            writeOp(op);
            if (!out_.flushWhenFull(reason))
                return false;
        }
        if (openRun != kNoRun || inheritedPen_)
            out_ << "</g>\n";
        if (!advancePicture(request_, count, count))
            return fail(reason, "Bildet ble avbrutt.");
        return true;
    }

    void openGroup(std::uint64_t layer) {
        out_ << "<g>";
        const std::string title = request_.titleOf ? request_.titleOf(layer) : std::string();
        if (title.empty())
            return;
        out_ << "<title>";
        out_.escaped(title);
        out_ << "</title>";
    }

    void writeOp(const DrawOpView& op) {
        switch (op.kind) {
        case DrawKind::Line:
            writeLine(op);
            break;
        case DrawKind::Rectangle:
            writeRectangle(op);
            break;
        case DrawKind::Circle:
            writeCircle(op);
            break;
        case DrawKind::Text:
            writeText(op);
            break;
        }
        out_ << '\n';
    }

    // The pen's colour, width and dashes where they differ from the group's; drawnWidth, when
    // given, is the stroke's width in place of the pen's.
    void writeStroke(const Pen& pen, double drawnWidth = 0) {
        const Pen* shared = inheritedPen_ ? &*inheritedPen_ : nullptr;
        if (!shared || (shared->color & 0xFFFFFF) != (pen.color & 0xFFFFFF)) {
            out_ << " stroke=\"";
            out_.colour(pen.color) << '"';
        }
        const int width = penWidthOf(pen);
        const double strokeWidth = drawnWidth > 0 ? drawnWidth : width;
        if (strokeWidth != (shared ? penWidthOf(*shared) : 1)) {
            out_ << " stroke-width=\"";
            out_.number(strokeWidth) << '"';
        }
        const bool sharedDashes = shared && shared->style == PenStyle::Dashed;
        if (pen.style == PenStyle::Dashed && !(sharedDashes && penWidthOf(*shared) == width)) {
            out_ << " stroke-dasharray=\"";
            out_.number(kDashLength * width) << ' ';
            out_.number(kGapLength * width) << '"';
        } else if (pen.style != PenStyle::Dashed && sharedDashes) {
            out_ << " stroke-dasharray=\"none\"";
        }
    }

    // A shape only filled, in a group whose pen would outline it.
    void writeNoStroke() {
        if (inheritedPen_)
            out_ << " stroke=\"none\"";
    }

    void writeFill(const Fill& fill) {
        out_ << " fill=\"";
        if (fill.pattern == 0)
            out_.colour(fill.color);
        else if (isHatch(fill.pattern))
            out_ << "url(#p"
                 << std::to_string(hatches_.at(HatchKey{fill.pattern, fill.color & 0xFFFFFF}))
                 << ')';
        else
            out_ << "none";
        out_ << '"';
    }

    void writeLine(const DrawOpView& op) {
        const std::optional<PixelLine> line = pixelLineOf(op, place_, true);
        if (!line)
            return;
        const auto [x1, y1, x2, y2, thinnedWidth] = *line;
        out_ << "<path d=\"M";
        out_.number(x1) << ' ';
        out_.number(y1) << ' ';
        out_.number(x2) << ' ';
        out_.number(y2) << '"';
        writeStroke(op.pen, thinnedWidth);
        out_ << "/>";
    }

    // A box's outline and fill as the painter draws them, in the colour of the gaps first when
    // it is hatched: a hatched box drawn again hides what it was before, as a solid one does.
    void writeRectangle(const DrawOpView& op) {
        const auto [left, top, right, bottom] = pixelBoxOf(op, place_);
        const int width = penWidthOf(op.pen);
        const std::optional<std::int32_t> gaps =
            isHatch(op.fill.pattern) ? gapColour() : std::nullopt;
        if (width > 1 || !qtOutlineLacksACorner(left, top, right, bottom)) {
            // One path, filled and outlined, with its edges where the painter's fall.
            const double l = qtStrokeCentre(left, width), r = qtStrokeCentre(right, width);
            const double t = qtStrokeCentre(top, width), b = qtStrokeCentre(bottom, width);
            if (gaps) {
                writeBoxPath(l, t, r, b);
                writeColourFill(*gaps);
            }
            writeBoxPath(l, t, r, b);
            writeFill(op.fill);
            writeStroke(op.pen);
            out_ << "/>";
            return;
        }
        // A thin outline is four lines, each setting its own run of pixels, and a corner none of
        // them reaches stays open: the fill, then the four lines.
        const double l = qtEdge(left), r = qtEdge(right), t = qtEdge(top), b = qtEdge(bottom);
        if (gaps) {
            writeBoxPath(l, t, r, b);
            writeColourFill(*gaps);
        }
        writeBoxPath(l, t, r, b);
        writeFill(op.fill);
        writeNoStroke();
        out_ << "/><path d=\"M";
        const auto edge = [&](char along, double x, double y, double length) {
            out_.number(x) << ' ';
            out_.number(y) << along;
            out_.number(length);
        };
        const double topRow = std::floor(top) + 0.5, bottomRow = std::floor(bottom) + 0.5;
        const double leftColumn = std::floor(left) + 0.5, rightColumn = std::floor(right) + 0.5;
        edge('h', l, topRow, r - l);
        out_ << 'M';
        edge('v', rightColumn, t, b - t);
        out_ << 'M';
        edge('h', l, bottomRow, r - l);
        out_ << 'M';
        edge('v', leftColumn, t, b - t);
        out_ << '"';
        writeStroke(op.pen);
        out_ << "/>";
    }

    void writeBoxPath(double left, double top, double right, double bottom) {
        out_ << "<path d=\"M";
        out_.number(left) << ' ';
        out_.number(top) << 'h';
        out_.number(right - left) << 'v';
        out_.number(bottom - top) << 'h';
        out_.number(left - right) << "z\"";
    }

    void writeColourFill(std::int32_t colour) {
        out_ << " fill=\"";
        out_.colour(colour) << '"';
        writeNoStroke();
        out_ << "/>";
    }

    void writeCircle(const DrawOpView& op) {
        const double cx = place_.x(op.x1), cy = place_.y(op.y1);
        const double r = op.x2 * place_.ppu;
        if (!std::isfinite(r) || r <= 0)
            return;
        if (op.pen.style != PenStyle::Dashed) {
            out_ << "<circle cx=\"";
            out_.number(cx) << "\" cy=\"";
            out_.number(cy) << "\" r=\"";
            out_.number(r) << '"';
            writeFill(op.fill);
            writeStroke(op.pen);
            out_ << "/>";
            return;
        }
        if (isHatch(op.fill.pattern)) {
            // A pattern's tiles follow the place a shape is used at, so a hatched dot is
            // drawn where it lies.
            out_ << "<path d=\"M";
            out_.number(cx + r) << ' ';
            out_.number(cy);
            writeHalfCircles(r);
            out_ << '"';
        } else {
            out_ << "<use href=\"#c" << std::to_string(rounds_.at(hundredthsOf(r))) << "\" x=\"";
            out_.number(cx) << "\" y=\"";
            out_.number(cy) << '"';
        }
        writeFill(op.fill);
        if (2 * M_PI * r <= kLongestDashedRound)
            writeStroke(op.pen);
        else
            writeNoStroke();
        out_ << "/>";
    }

    void writeText(const DrawOpView& op) {
        FontUse* use = lastFontUse_;
        if (!lastFontOf_ || !(*lastFontOf_ == op.font)) {
            use = &fonts_.at(FontKey{op.font.name, op.font.bold, op.font.size});
            lastFontUse_ = use;
            lastFontOf_ = &op.font;
        }
        const double scale = millimetresPerReferencePixel(op.font.size) * place_.pixelsPerMm;
        out_ << "<text x=\"";
        out_.number(place_.x(op.x1)) << "\" y=\"";
        out_.number(place_.y(op.y1) + use->ascent * scale) << '"';
        if (use->number != 0)
            out_ << " class=\"f" << std::to_string(use->number) << '"';
        if ((op.pen.color & 0xFFFFFF) != 0) {
            out_ << " fill=\"";
            out_.colour(op.pen.color) << '"';
        }
        out_ << '>';
        out_.escaped(op.text);
        out_ << "</text>";
    }

    const Surface& surface_;
    const DisplayList& picture_;
    const PictureRequest& request_;
    SvgStream& out_;
    Placement place_;
    ShownOperations shownOps_;
    std::map<FontKey, FontUse> fonts_;
    FontUse* lastFontUse_ = nullptr;
    const Font* lastFontOf_ = nullptr;
    std::map<HatchKey, int> hatches_;
    std::map<std::int64_t, int> rounds_; // dashed circles' radii in hundredths of a pixel
    // The pen of the open group of drawings outside the cells, which they need not repeat.
    std::optional<Pen> inheritedPen_;
    std::map<int, std::string> tiles_;
};

} // namespace

bool writeSvgPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason) {
    if (!frameHasSize(surface, request.frame))
        return fail(reason, "Bildet har ingen størrelse.");
    ReplacingFile file;
    if (!file.open(path, reason))
        return false;
    SvgStream out(file);
    SvgPictureWriter writer(surface, request, out);
    return writer.write(reason) && file.commit(reason);
}

} // namespace virlo

#include "platform/qt/svgpicture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "core/replacingfile.h"
#include "platform/qt/hatchtiles.h"
#include "platform/qt/qtpixels.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/svgstream.h"

namespace virlo {
namespace {

// Dashes and gaps of a dashed pen, in pen widths, as the painter dashes them.
constexpr double kDashLength = 4;
constexpr double kGapLength = 3;
// The painter draws no dashes round a circle longer than this, in pixels.
constexpr double kLongestDashedRound = 1e6;

bool fail(std::string* reason, const char* text) {
    if (reason)
        *reason = text;
    return false;
}

int penWidthOf(const Pen& pen) {
    return std::max(1, pen.width);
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

// A hatched fill of one colour, defined once as a pattern.
struct HatchKey {
    int pattern = 0;
    std::int32_t colour = 0;
    auto operator<=>(const HatchKey&) const = default;
};

// Where the picture lies on the board and how large a board unit is in it.
struct Placement {
    double ppu = 1; // pixels per board unit
    double pixelsPerMm = 1;
    double left = 0, top = 0; // the frame's corner on the board, in pixels
    double x(float boardX) const { return boardX * ppu - left; }
    double y(float boardY) const { return boardY * ppu - top; }
};

// Finds, for positions taken in rising order, the layer run that holds each.
class RunCursor {
public:
    explicit RunCursor(const std::vector<DisplayList::LayerRun>& runs) : runs_(runs) {}
    std::optional<size_t> runAt(size_t position) {
        while (next_ < runs_.size() && runs_[next_].end <= position)
            ++next_;
        if (next_ < runs_.size() && runs_[next_].begin <= position)
            return next_;
        return std::nullopt;
    }

private:
    const std::vector<DisplayList::LayerRun>& runs_;
    size_t next_ = 0;
};

// The picture's text, element by element.
class SvgPictureWriter {
public:
    SvgPictureWriter(const Surface& surface, const PictureRequest& request, SvgStream& out)
        : surface_(surface), picture_(surface.picture()), request_(request), out_(out) {
        const PictureFrame& frame = request.frame;
        place_.pixelsPerMm = frame.pixelsPerMm;
        place_.ppu = frame.pixelsPerMm * surface.unitLength();
        place_.left = static_cast<double>(frame.left);
        place_.top = static_cast<double>(frame.top);
        // Everything that can paint a pixel of the frame: each operation's box widened by the
        // widest pen and a pixel or two for glyphs that overhang.
        const double margin = picture_.widestPen() + 2;
        reach_ = BoardRect{static_cast<float>((place_.left - margin) / place_.ppu),
                           static_cast<float>((place_.top - margin) / place_.ppu),
                           static_cast<float>((place_.left + frame.width + margin) / place_.ppu),
                           static_cast<float>((place_.top + frame.height + margin) / place_.ppu)};
    }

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
    bool shown(size_t position, std::optional<size_t> run) const {
        return !picture_.coveredAt(position) && !(run && hiddenRuns_[*run]) &&
               picture_.opAt(position).bounds.intersects(reach_);
    }

    // A cell drawn again over the links hides its first drawing under its box: a solid box
    // is known to the picture, which leaves that drawing out, but a hatched one paints its
    // gaps too (or on no background clears them), and the first drawing would only add bytes,
    // or, where the gaps stay open, show its texts twice.
    void findHiddenRuns() {
        const std::vector<DisplayList::LayerRun>& runs = picture_.layerRuns();
        hiddenRuns_.assign(runs.size(), false);
        std::unordered_map<std::uint64_t, size_t> lastRunOf;
        for (size_t k = 0; k < runs.size(); ++k) {
            auto [last, fresh] = lastRunOf.try_emplace(runs[k].key, k);
            if (fresh)
                continue;
            if (hatchedBoxHides(runs[k], runs[last->second]))
                hiddenRuns_[last->second] = true;
            last->second = k;
        }
    }

    // Whether the run begins with a hatched box that hides every drawing of the earlier run:
    // a box of the same corners and pen, or a text wholly inside it.
    bool hatchedBoxHides(const DisplayList::LayerRun& later, const DisplayList::LayerRun& earlier) {
        const DrawOp& box = picture_.opAt(later.begin);
        if (box.kind != DrawKind::Rectangle || !isHatch(box.fill.pattern))
            return false;
        for (size_t k = earlier.begin; k < earlier.end; ++k) {
            if (picture_.coveredAt(k))
                continue;
            const DrawOp& op = picture_.opAt(k);
            const bool sameBox = op.kind == DrawKind::Rectangle && op.x1 == box.x1 &&
                                 op.y1 == box.y1 && op.x2 == box.x2 && op.y2 == box.y2 &&
                                 op.pen == box.pen;
            const BoardRect& inside = box.bounds;
            const bool textInside = op.kind == DrawKind::Text && op.bounds.left > inside.left &&
                                    op.bounds.right < inside.right && op.bounds.top > inside.top &&
                                    op.bounds.bottom < inside.bottom;
            if (!sameBox && !textInside)
                return false;
        }
        return true;
    }

    // The fonts, hatches and dashed rounds the picture uses, so that their classes, patterns
    // and shapes head it.
    void findUses() {
        const size_t count = picture_.opCount();
        FontUse* lastFont = nullptr;
        const Font* lastFontOf = nullptr;
        RunCursor cursor(picture_.layerRuns());
        for (size_t k = 0; k < count; ++k) {
            if (!shown(k, cursor.runAt(k)))
                continue;
            const DrawOp& op = picture_.opAt(k);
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

    // The colour hatched boxes show between their lines, as the painter fills them; none
    // leaves them open.
    std::optional<std::int32_t> gapColour() const {
        switch (request_.frame.background) {
        case PictureBackground::Board:
            return surface_.backgroundColor();
        case PictureBackground::White:
            return 0xFFFFFF;
        case PictureBackground::None:
            break;
        }
        return std::nullopt;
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
            if (k % step == 0 && !advance(k, count))
                return fail(reason, "Bildet ble avbrutt.");
            const std::optional<size_t> run = cursor.runAt(k);
            if (!shown(k, run))
                continue;
            const DrawOp& op = picture_.opAt(k);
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
        if (!advance(count, count))
            return fail(reason, "Bildet ble avbrutt.");
        return true;
    }

    bool advance(size_t done, size_t total) {
        return !request_.progress || request_.progress->advance(static_cast<std::int64_t>(done),
                                                                static_cast<std::int64_t>(total));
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

    void writeOp(const DrawOp& op) {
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

    void writeLine(const DrawOp& op) {
        const int width = penWidthOf(op.pen);
        double x1 = place_.x(op.x1), y1 = place_.y(op.y1);
        double x2 = place_.x(op.x2), y2 = place_.y(op.y2);
        const double length = std::hypot(x2 - x1, y2 - y1);
        if (!std::isfinite(length) || length == 0)
            return;
        double thinnedWidth = 0;
        if (op.y1 == op.y2) {
            y1 = y2 = qtStrokeCentre(y1, width);
            x1 = qtEdge(x1);
            x2 = qtEdge(x2);
        } else if (op.x1 == op.x2) {
            x1 = x2 = qtStrokeCentre(x1, width);
            y1 = qtEdge(y1);
            y2 = qtEdge(y2);
        } else if (width == 1) {
            const ThinStroke thin = qtThinSlantingLine(x1, y1, x2, y2);
            x1 = thin.x1;
            y1 = thin.y1;
            x2 = thin.x2;
            y2 = thin.y2;
            thinnedWidth = thin.width;
        }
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
    void writeRectangle(const DrawOp& op) {
        const double left = std::min(place_.x(op.x1), place_.x(op.x2));
        const double right = std::max(place_.x(op.x1), place_.x(op.x2));
        const double top = std::min(place_.y(op.y1), place_.y(op.y2));
        const double bottom = std::max(place_.y(op.y1), place_.y(op.y2));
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

    void writeCircle(const DrawOp& op) {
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

    void writeText(const DrawOp& op) {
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
    BoardRect reach_;
    std::map<FontKey, FontUse> fonts_;
    FontUse* lastFontUse_ = nullptr;
    const Font* lastFontOf_ = nullptr;
    std::map<HatchKey, int> hatches_;
    std::vector<bool> hiddenRuns_;       // by layer run
    std::map<std::int64_t, int> rounds_; // dashed circles' radii in hundredths of a pixel
    // The pen of the open group of drawings outside the cells, which they need not repeat.
    std::optional<Pen> inheritedPen_;
    std::map<int, std::string> tiles_;
};

} // namespace

bool writeSvgPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason) {
    const PictureFrame& frame = request.frame;
    const double ppu = frame.pixelsPerMm * surface.unitLength();
    if (frame.width <= 0 || frame.height <= 0 || !std::isfinite(ppu) || ppu <= 0)
        return fail(reason, "Bildet har ingen størrelse.");
    ReplacingFile file;
    if (!file.open(path, reason))
        return false;
    SvgStream out(file);
    SvgPictureWriter writer(surface, request, out);
    return writer.write(reason) && file.commit(reason);
}

} // namespace virlo

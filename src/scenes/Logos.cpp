#include "Logos.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "OrvaneXyz.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Samples a pixel takes along each axis: 36 in all, so an edge has 37 shades.
constexpr int kSamples = 6;

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Colour Hex(uint32_t rgb) {
    return {static_cast<double>(rgb >> 16 & 255), static_cast<double>(rgb >> 8 & 255),
            static_cast<double>(rgb & 255)};
}

// The logos' colours: a night-blue ground, warm gold and pale cream, sea green.
constexpr Colour kGroundCentre = Hex(0x161c34);
constexpr Colour kGroundEdge = Hex(0x05070e);
constexpr Colour kGlow = Hex(0x2a3a6a);
constexpr Colour kCreamTop = Hex(0xf6f1e4);
constexpr Colour kCreamBottom = Hex(0xc9cfe0);
constexpr Colour kGoldLight = Hex(0xf4dc94);
constexpr Colour kGoldDark = Hex(0xb0803a);
constexpr Colour kGoldRing = Hex(0xd8b060);
constexpr Colour kGoldDim = Hex(0x7a6034);
constexpr Colour kSeaLight = Hex(0x8fd0c8);
constexpr Colour kSeaDark = Hex(0x3a7480);
constexpr Colour kJewel = Hex(0x101830);

struct Point {
    double x = 0, y = 0;
};

// What a shape puts at a point: a colour and how much of what lies below it covers.
struct Ink {
    Colour colour;
    double alpha = 1;
};

// Pixels, right and bottom exclusive.
struct Box {
    int left, top, right, bottom;
};

Box BoxAround(Point centre, double radius) {
    return {static_cast<int>(std::floor(centre.x - radius)),
            static_cast<int>(std::floor(centre.y - radius)),
            static_cast<int>(std::ceil(centre.x + radius)) + 1,
            static_cast<int>(std::ceil(centre.y + radius)) + 1};
}

// The picture in full colour, before it is reduced to a palette.
class Canvas {
public:
    template <class ColourAt> explicit Canvas(ColourAt ground) : pixels_(kWidth * kHeight) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                At(x, y) = ground(Point{x + 0.5, y + 0.5});
    }

    // Shape gives the ink at a point, or nothing where the shape is not. Each
    // pixel of Area is sampled kSamples by kSamples times, so edges come out
    // smooth and shapes that meet inside one call leave no seam.
    template <class Shape> void Paint(Box area, Shape shape) {
        area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, kWidth),
                std::min(area.bottom, kHeight)};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                Colour& pixel = At(x, y);
                Colour sum;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const Point p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                        const std::optional<Ink> ink = shape(p);
                        const Colour c = ink ? Mix(pixel, ink->colour, ink->alpha) : pixel;
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    }
                constexpr double n = kSamples * kSamples;
                pixel = {sum.r / n, sum.g / n, sum.b / n};
            }
    }

    TBitmap ToBitmap() const;

private:
    Colour& At(int x, int y) { return pixels_[static_cast<size_t>(y * kWidth + x)]; }

    std::vector<Colour> pixels_;
};

uint8_t Channel(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

struct Swatch {
    uint32_t rgb;
    uint32_t count;
    int Get(int channel) const { return static_cast<int>(rgb >> (16 - 8 * channel) & 255); }
};

// Median cut: the distinct colours, weighted by the pixels that use them, are
// split box by box (always the box with the largest squared error, across the
// channel it spreads most in, at its weighted median) until there are 256 boxes; each box
// becomes the mean of its colours.
TBitmap Canvas::ToBitmap() const {
    std::vector<uint32_t> packed(pixels_.size());
    std::map<uint32_t, uint32_t> counts;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Colour& c = pixels_[i];
        packed[i] = uint32_t{Channel(c.r)} << 16 | uint32_t{Channel(c.g)} << 8 | Channel(c.b);
        ++counts[packed[i]];
    }
    std::vector<Swatch> swatches;
    for (const auto& [rgb, count] : counts)
        swatches.push_back({rgb, count});

    struct Span {
        size_t first, last;
    };
    const auto mean = [&](const Span& s, int channel) {
        double sum = 0, weight = 0;
        for (size_t i = s.first; i < s.last; ++i) {
            sum += static_cast<double>(swatches[i].count) * swatches[i].Get(channel);
            weight += swatches[i].count;
        }
        return sum / weight;
    };
    const auto error = [&](const Span& s, int channel) {
        const double m = mean(s, channel);
        double e = 0;
        for (size_t i = s.first; i < s.last; ++i)
            e +=
                swatches[i].count * (swatches[i].Get(channel) - m) * (swatches[i].Get(channel) - m);
        return e;
    };
    std::vector<Span> spans{{0, swatches.size()}};
    while (spans.size() < 256) {
        size_t worst = 0;
        int axis = 0;
        double worstError = 0;
        for (size_t s = 0; s < spans.size(); ++s) {
            if (spans[s].last - spans[s].first < 2) continue;
            double total = 0, axisError = 0;
            int widest = 0;
            for (int channel = 0; channel < 3; ++channel) {
                const double e = error(spans[s], channel);
                total += e;
                if (e > axisError) axisError = e, widest = channel;
            }
            if (total > worstError) worstError = total, worst = s, axis = widest;
        }
        if (worstError == 0) break; // every colour has its own entry
        const Span span = spans[worst];
        std::sort(swatches.begin() + static_cast<ptrdiff_t>(span.first),
                  swatches.begin() + static_cast<ptrdiff_t>(span.last),
                  [axis](const Swatch& a, const Swatch& b) {
                      return a.Get(axis) != b.Get(axis) ? a.Get(axis) < b.Get(axis) : a.rgb < b.rgb;
                  });
        double weight = 0;
        for (size_t i = span.first; i < span.last; ++i)
            weight += swatches[i].count;
        size_t cut = span.first + 1;
        for (double below = swatches[span.first].count;
             cut < span.last - 1 && below + swatches[cut].count <= weight / 2; ++cut)
            below += swatches[cut].count;
        spans[worst] = {span.first, cut};
        spans.push_back({cut, span.last});
    }

    TBitmap image;
    image.SetSize(kWidth, kHeight, 8);
    image.Palette.resize(256);
    std::map<uint32_t, uint8_t> indexOf;
    for (size_t s = 0; s < spans.size(); ++s) {
        image.Palette[s] = {Channel(mean(spans[s], 0)), Channel(mean(spans[s], 1)),
                            Channel(mean(spans[s], 2)), 0};
        for (size_t i = spans[s].first; i < spans[s].last; ++i)
            indexOf[swatches[i].rgb] = static_cast<uint8_t>(s);
    }
    for (size_t i = 0; i < packed.size(); ++i)
        image.Pixels[i] = indexOf[packed[i]];
    return image;
}

// --- lettering: geometric capitals of even strokes with round ends ---

using Stroke = std::vector<Point>;

struct Glyph {
    double width; // of the strokes' centre lines, in cap heights
    std::vector<Stroke> strokes;
};

// Adds points of an ellipse around Centre from one angle to another, in
// degrees counter-clockwise as seen, 0 pointing right.
void AddArc(Stroke& stroke, Point centre, double rx, double ry, double from, double to) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / 7.5)));
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * std::numbers::pi / 180;
        stroke.push_back({centre.x + rx * std::cos(a), centre.y - ry * std::sin(a)});
    }
}

Stroke Arc(Point centre, double rx, double ry, double from, double to) {
    Stroke stroke;
    AddArc(stroke, centre, rx, ry, from, to);
    return stroke;
}

// A cap height is 1, y runs down from the cap line. Only the letters the logos use.
const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> glyphs = [] {
        std::map<char, Glyph> g;
        g['A'] = {0.8, {{{0, 1}, {0.4, 0}, {0.8, 1}}, {{0.144, 0.64}, {0.656, 0.64}}}};
        g['E'] = {0.55, {{{0.55, 0}, {0, 0}, {0, 1}, {0.55, 1}}, {{0, 0.5}, {0.48, 0.5}}}};
        g['F'] = {0.55, {{{0.55, 0}, {0, 0}, {0, 1}}, {{0, 0.5}, {0.48, 0.5}}}};
        Stroke gStroke = Arc({0.46, 0.5}, 0.46, 0.5, 45, 360);
        gStroke.push_back({0.52, 0.5});
        g['G'] = {0.92, {gStroke}};
        g['I'] = {0, {{{0, 0}, {0, 1}}}};
        g['L'] = {0.52, {{{0, 0}, {0, 1}, {0.52, 1}}}};
        g['M'] = {0.86, {{{0, 1}, {0, 0}, {0.43, 0.7}, {0.86, 0}, {0.86, 1}}}};
        g['N'] = {0.7, {{{0, 1}, {0, 0}, {0.7, 1}, {0.7, 0}}}};
        g['O'] = {0.92, {Arc({0.46, 0.5}, 0.46, 0.5, 0, 360)}};
        Stroke bowl{{0, 0}};
        AddArc(bowl, {0.32, 0.26}, 0.26, 0.26, 90, -90);
        bowl.push_back({0, 0.52});
        g['P'] = {0.58, {{{0, 1}, {0, 0}}, bowl}};
        g['R'] = {0.62, {{{0, 1}, {0, 0}}, bowl, {{0.3, 0.52}, {0.62, 1}}}};
        Stroke s = Arc({0.28, 0.25}, 0.28, 0.25, 25, 270);
        AddArc(s, {0.28, 0.75}, 0.28, 0.25, 90, -155);
        g['S'] = {0.56, {s}};
        g['T'] = {0.7, {{{0, 0}, {0.7, 0}}, {{0.35, 0}, {0.35, 1}}}};
        Stroke u{{0, 0}};
        AddArc(u, {0.35, 0.62}, 0.35, 0.38, 180, 360);
        u.push_back({0.7, 0});
        g['U'] = {0.7, {u}};
        g['X'] = {0.7, {{{0, 0}, {0.7, 1}}, {{0.7, 0}, {0, 1}}}};
        g['Y'] = {0.74, {{{0, 0}, {0.37, 0.5}, {0.74, 0}}, {{0.37, 0.5}, {0.37, 1}}}};
        g['-'] = {0.35, {{{0.02, 0.58}, {0.33, 0.58}}}};
        g[' '] = {0.3, {}};
        return g;
    }();
    return glyphs;
}

struct Segment {
    Point a, b;
};

double DistanceSquared(Point p, const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length = dx * dx + dy * dy;
    const double t =
        length == 0 ? 0 : std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length, 0.0, 1.0);
    const double ex = p.x - (s.a.x + t * dx), ey = p.y - (s.a.y + t * dy);
    return ex * ex + ey * ey;
}

// One line of text, centred on a column, its cap line at Top, coloured from
// Upper at the cap line to Lower at the base line.
struct TextLine {
    std::string_view text;
    double centreX;
    double top;
    double capHeight;
    double weight;   // stroke width in pixels
    double tracking; // free space between letters in pixels
    Colour upper, lower;
};

void PaintText(Canvas& canvas, const TextLine& line) {
    const auto& glyphs = Glyphs();
    double width = -line.tracking - line.weight;
    for (char c : line.text)
        width += glyphs.at(c).width * line.capHeight + line.tracking + line.weight;
    // Each letter's segments with its own box, so a sample looks only at its letter.
    struct Placed {
        Box box;
        std::vector<Segment> segments;
    };
    std::vector<Placed> letters;
    double x = line.centreX - width / 2;
    const double h = line.capHeight, r = line.weight / 2;
    for (char c : line.text) {
        const Glyph& glyph = glyphs.at(c);
        if (!glyph.strokes.empty()) {
            Placed placed{{static_cast<int>(std::floor(x - r)),
                           static_cast<int>(std::floor(line.top - r)),
                           static_cast<int>(std::ceil(x + glyph.width * h + r)) + 1,
                           static_cast<int>(std::ceil(line.top + h + r)) + 1},
                          {}};
            for (const Stroke& stroke : glyph.strokes)
                for (size_t i = 0; i + 1 < stroke.size(); ++i)
                    placed.segments.push_back(
                        {{x + stroke[i].x * h, line.top + stroke[i].y * h},
                         {x + stroke[i + 1].x * h, line.top + stroke[i + 1].y * h}});
            letters.push_back(std::move(placed));
        }
        x += glyph.width * h + line.tracking + line.weight;
    }
    for (const Placed& letter : letters)
        canvas.Paint(letter.box, [&](Point p) -> std::optional<Ink> {
            for (const Segment& s : letter.segments)
                if (DistanceSquared(p, s) <= r * r)
                    return Ink{
                        Mix(line.upper, line.lower, std::clamp((p.y - line.top) / h, 0.0, 1.0))};
            return std::nullopt;
        });
}

// --- the emblem: a compass star over a ring ---

double Cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(Point p, Point a, Point b, Point c) {
    const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// A star point from the centre toward Angle (degrees, 0 up, clockwise), lit on
// its clockwise half.
std::optional<Colour> StarPoint(Point p, Point centre, double angle, double length, double waist,
                                Colour light, Colour dark) {
    const double a = angle * std::numbers::pi / 180;
    const Point along{std::sin(a), -std::cos(a)}, across{std::cos(a), std::sin(a)};
    const Point tip{centre.x + along.x * length, centre.y + along.y * length};
    const Point right{centre.x + across.x * waist, centre.y + across.y * waist};
    const Point left{centre.x - across.x * waist, centre.y - across.y * waist};
    if (InTriangle(p, centre, tip, right)) return light;
    if (InTriangle(p, centre, tip, left)) return dark;
    return std::nullopt;
}

// The main points reach past the ring by a third of its radius.
constexpr double kStarReach = 1.32;

void PaintEmblem(Canvas& canvas, Point centre, double radius) {
    const double ringHalf = std::max(0.8, radius * 0.045);
    canvas.Paint(BoxAround(centre, radius * kStarReach + 2), [&](Point p) -> std::optional<Ink> {
        const double d = std::hypot(p.x - centre.x, p.y - centre.y);
        if (d <= radius * 0.1) return Ink{kJewel};
        if (d <= radius * 0.16) return Ink{kGoldRing};
        for (int k = 0; k < 4; ++k)
            if (auto c = StarPoint(p, centre, 90.0 * k, radius * kStarReach, radius * 0.2,
                                   kGoldLight, kGoldDark))
                return Ink{*c};
        for (int k = 0; k < 4; ++k)
            if (auto c = StarPoint(p, centre, 45.0 + 90.0 * k, radius * 0.74, radius * 0.16,
                                   kSeaLight, kSeaDark))
                return Ink{*c};
        if (std::abs(d - radius) <= ringHalf) return Ink{kGoldRing};
        if (std::abs(d - radius * 0.82) <= ringHalf * 0.45) return Ink{kGoldDim};
        return std::nullopt;
    });
}

// A gold hairline fading toward its ends, with a small diamond in its middle.
void PaintRule(Canvas& canvas, double centreX, double y, double halfLength) {
    const double diamond = 3.5;
    canvas.Paint({static_cast<int>(centreX - halfLength) - 1, static_cast<int>(y - diamond) - 1,
                  static_cast<int>(centreX + halfLength) + 2, static_cast<int>(y + diamond) + 2},
                 [&](Point p) -> std::optional<Ink> {
                     const double dx = std::abs(p.x - centreX), dy = std::abs(p.y - y);
                     if (dx / diamond + dy / diamond <= 1) return Ink{kGoldLight};
                     if (dx <= halfLength && dy <= 0.5)
                         return Ink{kGoldRing, 1 - (dx / halfLength) * (dx / halfLength)};
                     return std::nullopt;
                 });
}

// An ordered dither of one step of the screen's 5-bit channels, so that the
// dark gradients show no rings.
double Dither(Point p) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kBayer[static_cast<int>(p.y) % 4][static_cast<int>(p.x) % 4] - 7.5) / 2;
}

// The night-blue ground: lighter in the middle, with a soft glow where the
// emblem stands.
Canvas Ground(Point glowCentre, double glowRadius) {
    return Canvas([=](Point p) {
        const double dx = (p.x - kWidth / 2.0) / (kWidth / 2.0);
        const double dy = (p.y - kHeight / 2.0) / (kHeight / 2.0);
        Colour c =
            Mix(kGroundCentre, kGroundEdge, std::min(1.0, std::pow(dx * dx * 0.7 + dy * dy, 0.75)));
        if (glowRadius > 0) {
            const double gx = (p.x - glowCentre.x) / glowRadius,
                         gy = (p.y - glowCentre.y) / glowRadius;
            c = Mix(c, kGlow, 0.55 * std::exp(-(gx * gx + gy * gy)));
        }
        const double d = Dither(p);
        return Colour{c.r + d, c.g + d, c.b + d};
    });
}

std::string Encode(const Canvas& canvas) {
    std::string bytes;
    WriteXyz(canvas.ToBitmap(), bytes);
    return bytes;
}

// The program's name under its emblem.
std::string DrawNameLogo() {
    const Point emblem{160, 84};
    Canvas canvas = Ground(emblem, 70);
    PaintEmblem(canvas, emblem, 33);
    PaintText(canvas, {"TALMOR", 160, 150, 30, 5, 10, kCreamTop, kCreamBottom});
    PaintRule(canvas, 160, 198, 110);
    return Encode(canvas);
}

// What it plays.
std::string DrawPurposeLogo() {
    const Point emblem{160, 74};
    Canvas canvas = Ground(emblem, 40);
    PaintEmblem(canvas, emblem, 13);
    PaintText(canvas, {"A PLAYER FOR", 160, 110, 10, 2, 7, kGoldLight, kGoldRing});
    PaintText(canvas, {"ROLE-PLAYING GAMES", 160, 134, 14, 2.4, 3.5, kCreamTop, kCreamBottom});
    PaintRule(canvas, 160, 168, 80);
    return Encode(canvas);
}

// Where it runs.
std::string DrawPlatformLogo() {
    Canvas canvas = Ground({160, 120}, 0);
    PaintText(canvas, {"FOR", 160, 82, 10, 2, 7, kGoldLight, kGoldRing});
    PaintRule(canvas, 111, 87, 22);
    PaintRule(canvas, 209, 87, 22);
    PaintText(canvas, {"LINUX", 160, 106, 34, 5, 12, kCreamTop, kCreamBottom});
    PaintRule(canvas, 160, 164, 80);
    return Encode(canvas);
}

} // namespace

std::string LogoResource(int number) {
    switch (number) {
    case 1: {
        static const std::string logo = DrawNameLogo();
        return logo;
    }
    case 2: {
        static const std::string logo = DrawPurposeLogo();
        return logo;
    }
    case 3: {
        static const std::string logo = DrawPlatformLogo();
        return logo;
    }
    }
    throw Exception("There is no logo " + std::to_string(number));
}

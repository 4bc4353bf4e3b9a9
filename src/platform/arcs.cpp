// Circles, arcs and pie slices, corrected for the shape of the mode's pixels.
//
// Angles are whole degrees counter-clockwise from 3 o'clock. A point at angle a on a curve of
// horizontal radius r lies at (x + r cos a, y - ry sin a), each coordinate rounded to the nearest,
// where ry is the vertical radius that looks round on the 4:3 display. The curve is drawn through
// such points, close enough together that consecutive ones touch, so the start and end points that
// getarccoords reports are exactly the first and last pixels drawn.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/kernel.h"
#include "platform/machine.h"
#include "platform/raster.h"

namespace pc {

namespace kernel {

int verticalRadius(int r) {
    const Adapter& a = machine().adapter;
    return int((int64_t(r) * a.xAspect + a.yAspect / 2) / a.yAspect);
}

}  // namespace kernel

namespace {

constexpr double Pi = 3.14159265358979323846;

// Angles above 360 count modulo 360, but 360 itself stays (0 to 360 is a full circle). Negative
// angles count back from 360.
int normaliseAngle(int degrees) {
    if (degrees > 360)
        return degrees % 360;
    if (degrees < 0) {
        const int a = degrees % 360;
        return a < 0 ? a + 360 : a;
    }
    return degrees;
}

// Rounds to the nearest, halves away from zero, treating values within floating-point noise of a
// half as that half (so sin 30 degrees times 101 gives 51, as the exact value would).
int roundNearest(double v) {
    return v >= 0 ? int(v + (0.5 + 1e-9)) : -int(-v + (0.5 + 1e-9));
}

struct Point {
    int x = 0;
    int y = 0;
};

// Radii and centres beyond these are far outside anything a 16-bit program can ask for; they are
// refused so that the point arithmetic stays within int and the work stays bounded.
constexpr int MaxRadius = 1 << 16;
constexpr int MaxCentre = 1 << 24;

bool drawable(int cx, int cy, int radius) {
    return radius >= 0 && radius <= MaxRadius && std::abs(cx) <= MaxCentre && std::abs(cy) <= MaxCentre;
}

// Curves are drawn through points on a fixed grid of angles that depends only on the radius: every
// whole degree is on the grid, so an arc's points are exactly those of the circle it belongs to, and
// drawing an arc again in colour 0 erases that part of a circle pixel for pixel. The grid is fine
// enough that neighbouring points are at most about a pixel apart.
struct AngleGrid {
    int perDegree = 1;
    std::vector<double> cosines;  // 360 * perDegree of them
    std::vector<double> sines;
};

int gridPerDegree(int rx, int ry) {
    const double pointsAround = 2 * Pi * std::max(rx, ry) * 1.5;
    return std::max(1, int(std::ceil(pointsAround / 360.0)));
}

const AngleGrid& gridFor(int rx, int ry) {
    // A handful of radii recur in a run; each grid is computed once.
    static std::unordered_map<int, AngleGrid> grids;
    const int perDegree = gridPerDegree(rx, ry);
    AngleGrid& grid = grids[perDegree];
    if (grid.cosines.empty()) {
        grid.perDegree = perDegree;
        const int n = 360 * perDegree;
        grid.cosines.resize(size_t(n));
        grid.sines.resize(size_t(n));
        for (int k = 0; k < n; ++k) {
            const double a = 2 * Pi * k / n;
            grid.cosines[size_t(k)] = std::cos(a);
            grid.sines[size_t(k)] = std::sin(a);
        }
    }
    return grid;
}

// Grid point k (any k >= 0; the grid repeats every 360 degrees).
Point gridPoint(const AngleGrid& grid, int cx, int cy, int rx, int ry, int64_t k) {
    const size_t i = size_t(k % int64_t(grid.cosines.size()));
    return Point{cx + roundNearest(rx * grid.cosines[i]), cy - roundNearest(ry * grid.sines[i])};
}

// The point at a whole angle (0 or more degrees).
Point pointAt(int cx, int cy, int rx, int ry, int degrees) {
    const AngleGrid& grid = gridFor(rx, ry);
    return gridPoint(grid, cx, cy, rx, ry, int64_t(degrees) * grid.perDegree);
}

// Every grid point of the curve with radii rx, ry, relative to its centre, in grid order. The curves
// of a run come in a few sizes drawn again and again (dials, minute dots, pies), so the points of the
// most recent sizes are kept rather than rounded again for every curve.
struct CurvePoints {
    int rx = -1;
    int ry = -1;
    std::vector<Point> points;
    // The grid indices whose point differs from the one before (index 0: from the last), in order. A
    // small circle has far fewer pixels than grid points; the curve is walked over these alone.
    std::vector<uint32_t> changes;
    uint64_t lastUse = 0;
};

const CurvePoints& curvePoints(int rx, int ry) {
    constexpr size_t Kept = 24;
    static std::vector<CurvePoints> kept;
    static uint64_t clock = 0;
    ++clock;
    for (CurvePoints& c : kept) {
        if (c.rx == rx && c.ry == ry) {
            c.lastUse = clock;
            return c;
        }
    }
    CurvePoints* slot = nullptr;
    if (kept.size() < Kept) {
        slot = &kept.emplace_back();
    } else {
        slot = &*std::min_element(kept.begin(), kept.end(), [](const CurvePoints& a, const CurvePoints& b) {
            return a.lastUse < b.lastUse;
        });
    }
    const AngleGrid& grid = gridFor(rx, ry);
    slot->rx = rx;
    slot->ry = ry;
    slot->lastUse = clock;
    slot->points.resize(grid.cosines.size());
    for (size_t i = 0; i < grid.cosines.size(); ++i)
        slot->points[i] = gridPoint(grid, 0, 0, rx, ry, int64_t(i));
    slot->changes.clear();
    const size_t n = slot->points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = slot->points[i];
        const Point& before = slot->points[(i + n - 1) % n];
        if (p.x != before.x || p.y != before.y)
            slot->changes.push_back(uint32_t(i));
    }
    return *slot;
}

bool touchesScreen(int cx, int cy, int rx, int ry) {
    const Framebuffer& f = machine().frame;
    return int64_t(cx) + rx + 1 >= 0 && int64_t(cx) - rx - 1 < f.width && int64_t(cy) + ry + 1 >= 0 &&
           int64_t(cy) - ry - 1 < f.height;
}

// The curve from startDeg to endDeg (endDeg >= startDeg) in the current colour and thickness.
void drawCurve(int cx, int cy, int rx, int ry, int startDeg, int endDeg) {
    if (!touchesScreen(cx, cy, rx, ry))
        return;
    const GraphicsState& g = machine().graphics;
    const uint8_t colour = raster::physicalColour(g.colour);
    const bool thick = g.lineThickness == ThickWidth;
    const int perDegree = gridFor(rx, ry).perDegree;
    const CurvePoints& curve = curvePoints(rx, ry);
    const std::vector<Point>& points = curve.points;
    Framebuffer& f = machine().frame;
    // A thin curve wholly on the screen is written without clipping each pixel.
    const bool inside = !thick && int64_t(cx) - rx - 1 >= 0 && int64_t(cx) + rx + 1 < f.width &&
                        int64_t(cy) - ry - 1 >= 0 && int64_t(cy) + ry + 1 < f.height;
    uint8_t* const pixels = f.pixels.data();
    const size_t width = size_t(f.width);
    // By value: a byte store may alias what a reference points at, which would be loaded again.
    auto pixel = [inside, thick, pixels, width, colour](int x, int y, int) {
        if (inside) {
            pixels[size_t(y) * width + size_t(x)] = colour;
        } else if (thick) {
            kernel::plotThick(x, y, colour);
        } else {
            raster::plot(x, y, colour);
        }
    };
    const int64_t first = int64_t(startDeg) * perDegree;
    const int64_t last = int64_t(endDeg) * perDegree;
    const int64_t count = int64_t(points.size());
    const size_t start = size_t(first % count);
    Point previous = {cx + points[start].x, cy + points[start].y};
    pixel(previous.x, previous.y, 0);
    // Grid points first + 1 to last, a period of the grid at a time; only those that differ from the
    // point before them move the curve on.
    for (int64_t k = first + 1; k <= last;) {
        const int64_t from = k % count;
        const int64_t to = std::min(last - k + from, count - 1);
        auto change = std::lower_bound(curve.changes.begin(), curve.changes.end(), uint32_t(from));
        for (; change != curve.changes.end() && int64_t(*change) <= to; ++change) {
            const Point next = {cx + points[*change].x, cy + points[*change].y};
            if (std::abs(next.x - previous.x) <= 1 && std::abs(next.y - previous.y) <= 1) {
                pixel(next.x, next.y, 0);  // touching: the usual case
            } else {
                kernel::walkLine(previous.x, previous.y, next.x, next.y, thick ? 1 : 0, pixel);
            }
            previous = next;
        }
        k += to - from + 1;
    }
}

void recordArc(int cx, int cy, int rx, int ry, int startDeg, int endDeg) {
    const Point s = pointAt(cx, cy, rx, ry, startDeg);
    const Point e = pointAt(cx, cy, rx, ry, endDeg);
    machine().graphics.lastArc = ArcCoords{cx, cy, s.x, s.y, e.x, e.y};
}

// A range of columns, empty when lo > hi.
struct Span {
    int lo = 0;
    int hi = -1;
    bool empty() const { return lo > hi; }
    Span meet(const Span& other) const { return Span{std::max(lo, other.lo), std::min(hi, other.hi)}; }
};

// The columns dx with a dx + b >= 0, allowing for floating-point noise on the boundary.
Span halfRow(double a, double b) {
    constexpr int Far = 1 << 30;
    constexpr double Noise = 1e-7;
    if (std::fabs(a) < 1e-12)
        return b >= -Noise ? Span{-Far, Far} : Span{};
    const double edge = -b / a;
    if (edge > Far)
        return a > 0 ? Span{} : Span{-Far, Far};
    if (edge < -Far)
        return a > 0 ? Span{-Far, Far} : Span{};
    return a > 0 ? Span{int(std::ceil(edge - Noise)), Far} : Span{-Far, int(std::floor(edge + Noise))};
}

// Fills the sector from startDeg to endDeg (0 <= endDeg - startDeg <= 360) in the fill style: every
// pixel whose centre lies inside the ellipse and within the angles.
void fillSector(int cx, int cy, int rx, int ry, int startDeg, int endDeg) {
    const Framebuffer& f = machine().frame;
    const int span = endDeg - startDeg;
    if (span <= 0 || !touchesScreen(cx, cy, rx, ry))
        return;
    const bool full = span >= 360;
    const bool wide = span > 180;
    const double cs = std::cos(startDeg * Pi / 180.0), ss = std::sin(startDeg * Pi / 180.0);
    const double ce = std::cos(endDeg * Pi / 180.0), se = std::sin(endDeg * Pi / 180.0);
    const double yScale = std::max(ry, 1);
    kernel::prepareFill(cx - rx, cx + rx);
    const int yFrom = std::max(-ry, -cy);
    const int yTo = std::min(ry, f.height - 1 - cy);
    for (int dy = yFrom; dy <= yTo; ++dy) {
        int w = rx;
        if (ry > 0) {
            const double t = 1.0 - (double(dy) / ry) * (double(dy) / ry);
            w = int(std::floor(rx * std::sqrt(std::max(0.0, t)) + 1e-9));
        }
        const int xFrom = std::max(-w, -cx);
        const int xTo = std::min(w, f.width - 1 - cx);
        if (xFrom > xTo)
            continue;
        if (full) {
            kernel::fillSpan(cx + xFrom, cx + xTo, cy + dy);
            continue;
        }
        // In the picture's own (round) coordinates, u = dx * yScale to the right and v upwards, a
        // pixel is after the start radius when cs v - ss u >= 0 and before the end radius when
        // se u - ce v >= 0: each a range of dx on this row.
        const double v = -double(dy) * rx;
        const Span row{xFrom, xTo};
        const Span afterStart = row.meet(halfRow(-ss * yScale, cs * v));
        const Span beforeEnd = row.meet(halfRow(se * yScale, -ce * v));
        if (!wide) {
            const Span both = afterStart.meet(beforeEnd);
            if (!both.empty())
                kernel::fillSpan(cx + both.lo, cx + both.hi, cy + dy);
        } else if (!afterStart.empty() && !beforeEnd.empty() && afterStart.lo <= beforeEnd.hi + 1 &&
                   beforeEnd.lo <= afterStart.hi + 1) {
            kernel::fillSpan(cx + std::min(afterStart.lo, beforeEnd.lo),
                             cx + std::max(afterStart.hi, beforeEnd.hi), cy + dy);
        } else {
            if (!afterStart.empty())
                kernel::fillSpan(cx + afterStart.lo, cx + afterStart.hi, cy + dy);
            if (!beforeEnd.empty())
                kernel::fillSpan(cx + beforeEnd.lo, cx + beforeEnd.hi, cy + dy);
        }
    }
}

}  // namespace

void circle(int x, int y, int radius) {
    if (drawable(x, y, radius))
        drawCurve(x, y, radius, kernel::verticalRadius(radius), 0, 360);
    frameChanged();
}

void arc(int x, int y, int startAngle, int endAngle, int radius) {
    int s = normaliseAngle(startAngle);
    int e = normaliseAngle(endAngle);
    if (e < s)
        e += 360;  // goes on across 0 degrees
    if (radius < 0)
        radius = 0;
    if (!drawable(x, y, radius))
        return;
    const int ry = kernel::verticalRadius(radius);
    drawCurve(x, y, radius, ry, s, e);
    recordArc(x, y, radius, ry, s, e);
    frameChanged();
}

void getarccoords(ArcCoords* coords) {
    if (coords != nullptr)
        *coords = machine().graphics.lastArc;
}

void pieslice(int x, int y, int startAngle, int endAngle, int radius) {
    int s = normaliseAngle(startAngle);
    int e = normaliseAngle(endAngle);
    // A start above the end gives the sector between them that leaves out 0 degrees; getarccoords
    // then reports the sector as drawn, from the lower angle to the higher.
    if (s > e)
        std::swap(s, e);
    if (radius < 0)
        radius = 0;
    if (!drawable(x, y, radius))
        return;
    const int ry = kernel::verticalRadius(radius);
    fillSector(x, y, radius, ry, s, e);
    drawCurve(x, y, radius, ry, s, e);
    if (e - s < 360) {
        const Point start = pointAt(x, y, radius, ry, s);
        const Point end = pointAt(x, y, radius, ry, e);
        kernel::drawStyledLine(x, y, start.x, start.y);
        kernel::drawStyledLine(x, y, end.x, end.y);
    }
    recordArc(x, y, radius, ry, s, e);
    frameChanged();
}

}  // namespace pc

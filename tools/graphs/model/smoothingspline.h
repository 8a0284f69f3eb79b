#pragma once
// The smoothing spline that turns one series of empirical bin points into the
// curve drawn for it (`fitsmoothingspline`): a cubic spline whose values at the points are
// pulled toward the points by a penalty on the jumps of its third derivative,
// resampled on rows spread over the series' range with every point's x among
// them. A template on the program's stored precision: every named quantity of
// the fit is kept in `Stored`, each expression evaluated in double first.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <span>
#include <vector>

namespace kelvor::graphmodel {

// One empirical point: a bin's mean measure (in x-axis units) and the value of
// the curve there.
template <std::floating_point Stored>
struct BinPoint {
    Stored x = 0;
    Stored y = 0;
};

struct CurvePoint {
    double x = 0;
    double y = 0;
};

struct SmoothedCurve {
    std::vector<CurvePoint> rows;  // row 1 of the chart first
    bool smoothed = false;         // false: the points as given (a plain point layer)
};

// The curve of `points` (x strictly rising) with smoothing constant
// `smoothing` (0 writes the points as they are) and the file's user scale
// `userScale` (axis units per logit): `rows` rows of the spline, fewer rows
// counting as one per point, each x plus `xshift`. Points whose x does not
// strictly rise, or a fit that cannot be solved, come back as the raw points.
template <std::floating_point Stored>
SmoothedCurve smoothCurve(std::span<const BinPoint<Stored>> points, Stored smoothing, Stored userScale, int rows,
                          Stored xshift);

namespace detail {

// The spline's coefficients, 1-based as the fit is written: on [x_k, x_k+1]
// the curve is a_k + b_k t + c_k t² + d_k t³ with t = x − x_k.
template <std::floating_point Stored>
struct SplineFit {
    std::vector<Stored> a, b, c, d;
    explicit SplineFit(std::size_t n) : a(n + 1), b(n + 1), c(n + 1), d(n + 1) {}
};

inline bool positiveFinite(double v) { return v > 0 && std::isfinite(v); }

// Solves the symmetric five-diagonal system of order m (diagonal a, first
// off-diagonal b, second d, right-hand side c) in place by an LDLᵀ
// factorisation without pivoting; the solution replaces c. False when a pivot
// is not positive: the matrix is then not positive definite.
template <std::floating_point Stored>
bool solveBand(SplineFit<Stored>& f, int m) {
    auto& a = f.a;
    auto& b = f.b;
    auto& c = f.c;
    auto& d = f.d;
    auto D = [](auto v) { return double(v); };
    if (m == 1) {
        if (!positiveFinite(a[1])) return false;
        c[1] = Stored(D(c[1]) / a[1]);
        return true;
    }
    if (m == 2) {
        const double det = D(a[1]) * a[2] - D(b[1]) * b[1];
        if (!positiveFinite(a[1]) || !positiveFinite(det)) return false;
        c[1] = Stored((D(c[1]) * a[2] - D(c[2]) * b[1]) / det);
        c[2] = Stored((D(c[2]) - D(c[1]) * b[1]) / a[2]);
        return true;
    }
    if (!positiveFinite(a[1])) return false;
    b[1] = Stored(D(b[1]) / a[1]);
    d[1] = Stored(D(d[1]) / a[1]);
    double t = D(a[1]) * b[1];
    a[2] = Stored(D(a[2]) - t * b[1]);
    if (!positiveFinite(a[2])) return false;
    b[2] = Stored((D(b[2]) - t * d[1]) / a[2]);
    if (m >= 4) d[2] = Stored(D(d[2]) / a[2]);
    for (int i = 3; i <= m - 2; ++i) {
        t = D(a[i - 1]) * b[i - 1];
        a[i] = Stored((D(a[i]) - D(d[i - 2]) * d[i - 2] * a[i - 2]) - t * b[i - 1]);
        if (!positiveFinite(a[i])) return false;
        b[i] = Stored((D(b[i]) - t * d[i - 1]) / a[i]);
        d[i] = Stored(D(d[i]) / a[i]);
    }
    if (m >= 4) {
        t = D(a[m - 2]) * b[m - 2];
        a[m - 1] = Stored((D(a[m - 1]) - D(d[m - 3]) * d[m - 3] * a[m - 3]) - t * b[m - 2]);
        if (!positiveFinite(a[m - 1])) return false;
        b[m - 1] = Stored((D(b[m - 1]) - t * d[m - 2]) / a[m - 1]);
    }
    a[m] = Stored((D(a[m]) - D(d[m - 2]) * d[m - 2] * a[m - 2]) - D(b[m - 1]) * b[m - 1] * a[m - 1]);
    if (!positiveFinite(a[m])) return false;

    c[2] = Stored(D(c[2]) - D(b[1]) * c[1]);
    for (int i = 3; i <= m; ++i) c[i] = Stored((D(c[i]) - D(b[i - 1]) * c[i - 1]) - D(d[i - 2]) * c[i - 2]);
    for (int i = 1; i <= m; ++i) c[i] = Stored(D(c[i]) / a[i]);
    c[m - 1] = Stored(D(c[m - 1]) - D(b[m - 1]) * c[m]);
    for (int k = m - 2; k >= 1; --k) c[k] = Stored((D(c[k]) - D(b[k]) * c[k + 1]) - D(d[k]) * c[k + 2]);
    return true;
}

// Fits the smoothing spline to n ≥ 3 points x[1..n], y[1..n] (index 0
// unused) with steps h[1..n−1] > 0. False when the system cannot be solved.
template <std::floating_point Stored>
bool fitSpline(SplineFit<Stored>& f, const std::vector<Stored>& x, const std::vector<Stored>& y,
               const std::vector<Stored>& h, Stored sigma, Stored lambda) {
    const int n = int(x.size()) - 1;
    const int m = n - 2;
    auto D = [](auto v) { return double(v); };
    auto& a = f.a;
    auto& b = f.b;
    auto& c = f.c;
    auto& d = f.d;

    // Right-hand side: three times the change of slope at each inner point.
    const auto count = static_cast<std::size_t>(n);
    std::vector<Stored> slope(count);
    for (int k = 1; k <= n - 1; ++k) slope[std::size_t(k)] = Stored((D(y[k + 1]) - y[k]) / (D(x[k + 1]) - x[k]));
    for (int j = 1; j <= m; ++j) c[j] = Stored((D(slope[std::size_t(j + 1)]) - slope[std::size_t(j)]) * 3);

    // The band: the natural cubic spline's equations, plus sigma and lambda
    // times the penalty terms, each row from the steps on either side.
    std::vector<Stored> P(count), u(count), w(count);
    for (int k = 1; k <= n - 1; ++k) P[std::size_t(k)] = Stored((D(h[k]) + h[k]) + D(sigma) / h[k]);
    for (int k = 1; k <= n - 2; ++k) u[std::size_t(k)] = Stored(D(lambda) / (D(h[k]) * h[k + 1]));
    for (int k = 1; k <= n - 1; ++k) {
        const double left = k == 1 ? D(lambda) / h[1] : D(u[std::size_t(k - 1)]) * h[k - 1];
        const double right = k <= n - 2 ? D(u[std::size_t(k)]) * h[k + 1] : D(lambda) / h[n - 1];
        w[std::size_t(k)] = Stored((left + right) / h[k]);
    }
    for (int j = 1; j <= m; ++j) {
        const auto J = std::size_t(j);
        a[j] = Stored(((((D(P[J]) + P[J + 1]) + u[J]) + u[J]) + w[J]) + w[J + 1]);
    }
    for (int j = 1; j <= m - 1; ++j) {
        const auto J = std::size_t(j);
        b[j] = Stored(D(h[j + 1]) - (((D(sigma) / h[j + 1] + u[J]) + u[J + 1]) + w[J + 1]));
    }
    for (int j = 1; j <= m - 2; ++j) d[j] = u[std::size_t(j + 1)];

    if (!solveBand(f, m)) return false;

    // Natural ends: the solution moves up one place between zero end values.
    c[n] = 0;
    for (int k = n - 1; k >= 2; --k) c[k] = c[k - 1];
    c[1] = 0;
    d[n] = 0;
    for (int k = 1; k <= n - 1; ++k) d[k] = Stored((D(c[k + 1]) - c[k]) / (D(h[k]) * 3));
    a[n] = Stored(D(y[n]) + D(lambda) * d[n - 1]);
    for (int k = n - 1; k >= 2; --k) a[k] = Stored(D(y[k]) - (D(d[k]) - d[k - 1]) * lambda);
    a[1] = Stored(D(y[1]) - D(lambda) * d[1]);
    for (int k = 1; k <= n - 1; ++k)
        b[k] = Stored((D(a[k + 1]) - a[k]) / h[k] - (((D(c[k]) + c[k]) + c[k + 1]) * h[k]) / 3);
    b[n] = 0;
    for (int k = 1; k <= n; ++k) {
        if (!std::isfinite(D(a[k])) || !std::isfinite(D(b[k])) || !std::isfinite(D(c[k])) || !std::isfinite(D(d[k])))
            return false;
    }
    return true;
}

template <std::floating_point Stored>
SmoothedCurve rawCurve(std::span<const BinPoint<Stored>> points, Stored xshift) {
    SmoothedCurve curve;
    curve.rows.reserve(points.size());
    for (const auto& pt : points) curve.rows.push_back({double(pt.x) + double(xshift), double(pt.y)});
    return curve;
}

}  // namespace detail

template <std::floating_point Stored>
SmoothedCurve smoothCurve(std::span<const BinPoint<Stored>> points, Stored smoothing, Stored userScale, int rows,
                          Stored xshift) {
    const int n = int(points.size());
    if (smoothing == 0 || n == 0) return detail::rawCurve(points, xshift);

    // 1-based copies, as the fit is written.
    const auto count = static_cast<std::size_t>(n);
    std::vector<Stored> x(count + 1), y(count + 1), h(count);
    for (int k = 1; k <= n; ++k) {
        x[std::size_t(k)] = points[std::size_t(k - 1)].x;
        y[std::size_t(k)] = points[std::size_t(k - 1)].y;
    }
    // Equal or falling x would divide by zero or fit nonsense.
    for (int k = 1; k <= n - 1; ++k) {
        h[std::size_t(k)] = Stored(double(x[std::size_t(k + 1)]) - x[std::size_t(k)]);
        if (!detail::positiveFinite(h[std::size_t(k)])) return detail::rawCurve(points, xshift);
    }

    // A tenth of a logit in axis units. The scale's sign says only which way
    // the axis runs (a negative scale would make the system indefinite), and a
    // scale of 0 counts as 1, as when the file is written.
    const Stored scale = userScale == 0 ? Stored(1) : Stored(std::fabs(double(userScale)));
    const Stored s = Stored(double(scale) * 0.1);
    const Stored sigma = Stored(double(s) * s);
    const Stored lambda = Stored(double(sigma) * s * smoothing);

    detail::SplineFit<Stored> f(count);
    if (n == 1) {
        f.a[1] = y[1];
    } else if (n == 2) {
        f.a[1] = y[1];
        f.a[2] = y[2];
        f.b[1] = Stored((double(y[2]) - y[1]) / (double(x[2]) - x[1]));
    } else if (!detail::fitSpline(f, x, y, h, sigma, lambda)) {
        return detail::rawCurve(points, xshift);
    }

    // Resample: from each point on, the rows left share the distance to the
    // last point evenly; a step that passes the next point ends on it.
    SmoothedCurve curve;
    curve.smoothed = true;
    const int total = n == 1 ? 1 : std::max(rows, n);
    curve.rows.reserve(std::size_t(total));
    const double shift = xshift;
    int row = 0, j = 1;
    Stored p = x[1];
    while (row < total - (n - j)) {
        ++row;
        if (row == total) {
            j = n;
            p = x[std::size_t(n)];
        }
        const auto J = std::size_t(j);
        const double t = double(p) - x[J];
        const double v = ((t * f.b[J] + f.a[J]) + t * t * f.c[J]) + t * t * t * f.d[J];
        curve.rows.push_back({double(p) + shift, v});
        if (row < total) {
            p = Stored(double(p) + (double(x[std::size_t(n)]) - p) / double(total - row));
            if (j < n && p >= x[J + 1]) {
                ++j;
                p = x[std::size_t(j)];
            }
        }
    }
    for (int i = j + 1; i <= n; ++i)
        curve.rows.push_back({double(x[std::size_t(i)]) + shift, double(f.a[std::size_t(i)])});
    return curve;
}

}  // namespace kelvor::graphmodel

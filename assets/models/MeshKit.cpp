/*
 * Collects coloured triangles and turns them into a flat-shaded mesh, with helpers for outlines,
 * nodes and colliders. The solids work out their corners in local space and pass them through
 * Triangle, which moves them by the transform on top of the stack and stores them. Push and Pop
 * change that transform for shapes added afterwards; stored triangles don't move. Build reads the
 * stored list, gives each triangle its normal and works out the bounds. Faces are laid
 * counter-clockwise as seen from outside, because the normals come from that order.
 */
#include "assets/models/MeshKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <map>
#include <utility>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

// Repeatable noise in [-1, 1] for a point and a seed (rocks and bushes keep their shape).
float Noise(const glm::vec3& p, uint32_t seed) {
    // Rounds to thousandths and goes through a signed integer, because turning a negative float
    // straight into an unsigned integer is undefined.
    auto q = [](float v) { return uint32_t(int32_t(std::lround(v * 1000.0f))); };
    uint32_t h = seed * 0x9E3779B9u ^ q(p.x) * 0x85EBCA6Bu ^ q(p.y) * 0xC2B2AE35u ^ q(p.z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0xFFFFFF) * 2.0f - 1.0f;
}

struct Icosphere {
    std::vector<glm::vec3> points;
    std::vector<std::array<int, 3>> faces;
};

// Starts from 12 points and 20 faces, and each level splits a face into four: levels 0, 1 and 2
// have 20, 80 and 320 faces.
Icosphere MakeIcosphere(int subdivisions) {
    Icosphere s;
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    s.points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : s.points) p = glm::normalize(p);
    s.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        std::map<std::pair<int, int>, int> middle;
        auto mid = [&](int a, int b) {
            // Two faces run along their shared edge in opposite directions, so the pair is sorted:
            // (5, 11) and (11, 5) find the same middle point, and it is made only once.
            auto key = std::minmax(a, b);
            auto it = middle.find(key);
            if (it != middle.end()) return it->second;
            // Normalizing pushes the middle of the edge out to the unit sphere; without it the
            // split faces would stay flat.
            s.points.push_back(glm::normalize(s.points[size_t(a)] + s.points[size_t(b)]));
            int id = int(s.points.size()) - 1;
            middle[key] = id;
            return id;
        };
        std::vector<std::array<int, 3>> next;
        for (auto& f : s.faces) {
            int a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
            next.push_back({f[0], a, c});
            next.push_back({f[1], b, a});
            next.push_back({f[2], c, b});
            next.push_back({a, b, c});
        }
        s.faces = std::move(next);
    }
    return s;
}

// The three spheres are made once, on the first call, and then shared. Levels below 0 count as 0
// and levels above 2 as 2.
const Icosphere& SharedIcosphere(int subdivisions) {
    static const Icosphere zero = MakeIcosphere(0);
    static const Icosphere one = MakeIcosphere(1);
    static const Icosphere two = MakeIcosphere(2);
    return subdivisions <= 0 ? zero : subdivisions == 1 ? one : two;
}

float Cross2(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Needs a counter-clockwise triangle, where an inside point lies to the left of all three edges.
// Points on an edge count as inside, so Triangulate refuses an ear that touches another corner.
bool PointInTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    float d1 = Cross2(b - a, p - a), d2 = Cross2(c - b, p - b), d3 = Cross2(a - c, p - c);
    return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon; indices into the outline.
std::vector<std::array<int, 3>> Triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<std::array<int, 3>> out;
    std::vector<int> idx;
    for (int i = 0; i < int(poly.size()); ++i) idx.push_back(i);
    int guard = 0;
    // Each pass cuts off one ear and drops its tip, so n corners take n - 3 passes and give n - 2
    // triangles: a five-pointed star has 10 corners and gives 8.
    while (idx.size() > 3 && guard < 10000) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            const glm::vec2 &a = poly[size_t(ia)], &b = poly[size_t(ib)], &c = poly[size_t(ic)];
            if (Cross2(b - a, c - b) <= 1e-9f) continue;   // reflex or flat corner
            bool empty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (PointInTriangle(poly[size_t(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({ia, ib, ic});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;   // not simple: give up on the rest rather than loop
    }
    // The last three corners form the final triangle. If the loop gave up earlier, the triangles
    // found so far are still returned.
    if (idx.size() == 3) out.push_back({idx[0], idx[1], idx[2]});
    return out;
}
}   // namespace

// The z turn acts first, then x, then y: (30, 90, 0) tips +y by 30 degrees towards +z and then
// swings it round towards +x.
glm::quat MeshKit::Euler(const glm::vec3& d) {
    return glm::angleAxis(d.y * kDeg, glm::vec3(0, 1, 0)) * glm::angleAxis(d.x * kDeg, glm::vec3(1, 0, 0)) *
           glm::angleAxis(d.z * kDeg, glm::vec3(0, 0, 1));
}

glm::mat4 MeshKit::Trs(const glm::vec3& t, const glm::vec3& eulerDegrees, const glm::vec3& s) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(Euler(eulerDegrees));
    return glm::scale(m, s);
}

// The stack holds finished products, so its top alone takes a local point to the kit's space. A
// new transform works inside the one before it, and a Push without its Pop leaves later shapes
// displaced.
MeshKit& MeshKit::Push(const glm::mat4& transform) {
    _stack.push_back(_stack.empty() ? transform : _stack.back() * transform);
    return *this;
}
MeshKit& MeshKit::Push(const glm::vec3& t, const glm::vec3& e, const glm::vec3& s) { return Push(Trs(t, e, s)); }
MeshKit& MeshKit::Pop() {
    if (!_stack.empty()) _stack.pop_back();
    return *this;
}

glm::vec3 MeshKit::Place(const glm::vec3& p) const {
    if (_stack.empty()) return p;
    return glm::vec3(_stack.back() * glm::vec4(p, 1.0f));
}
// A negative determinant means that the transform mirrors: a scale of (-1, 1, 1) does, while (-1,
// -1, 1) is only a half turn.
bool MeshKit::Mirrored() const { return !_stack.empty() && glm::determinant(glm::mat3(_stack.back())) < 0.0f; }

// The one place that stores triangles. A mirroring transform reverses their turning direction, so
// b and c change places to keep the normal pointing outwards.
MeshKit& MeshKit::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    if (Mirrored()) _tris.push_back({Place(a), Place(c), Place(b), color});
    else _tris.push_back({Place(a), Place(b), Place(c), color});
    return *this;
}

MeshKit& MeshKit::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& color) {
    Triangle(a, b, c, color);
    return Triangle(a, c, d, color);
}

MeshKit& MeshKit::Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
    return Box(center, size, color, color);
}

MeshKit& MeshKit::Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, const glm::vec4& topColor) {
    glm::vec3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
    Quad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), topColor);    // top
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), color);   // bottom
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), color);       // +z
    Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), color);   // -z
    Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), color);       // +x
    Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), color);   // -x
    return *this;
}

MeshKit& MeshKit::GableRoof(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
    return GableRoof(center, size, color, color);
}

// The ridge runs along x at the top, above the middle of z, and `size` is the box around the roof.
// No underside is laid.
MeshKit& MeshKit::GableRoof(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                            const glm::vec4& gableColor) {
    glm::vec3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
    Quad(P(-1, -1, -1), P(-1, 1, 0), P(1, 1, 0), P(1, -1, -1), color);    // -z slope
    Quad(P(1, -1, 1), P(1, 1, 0), P(-1, 1, 0), P(-1, -1, 1), color);      // +z slope
    Triangle(P(-1, -1, 1), P(-1, 1, 0), P(-1, -1, -1), gableColor);       // -x gable
    return Triangle(P(1, -1, -1), P(1, 1, 0), P(1, -1, 1), gableColor);   // +x gable
}

MeshKit& MeshKit::BevelBox(const glm::vec3& center, const glm::vec3& size, float bevel, const glm::vec4& color) {
    return BevelBox(center, size, bevel, color, color);
}

MeshKit& MeshKit::BevelBox(const glm::vec3& center, const glm::vec3& size, float bevel, const glm::vec4& color,
                           const glm::vec4& topColor) {
    glm::vec3 h = size * 0.5f;
    // The bevel stays below the smallest half-size, or the inset box would shrink to nothing or
    // turn inside out: a pad 0.04 high with a bevel of 0.02 gets 0.019.
    float b = std::fmin(bevel, std::fmin(h.x, std::fmin(h.y, h.z)) * 0.95f);
    if (b <= 1e-4f) {
        return Box(center, size, color);
    }
    // The chamfered box is the convex hull of three inset boxes; we lay its 26 faces by hand:
    // 6 faces, 12 edge strips and 8 corner triangles.
    glm::vec3 in = h - glm::vec3(b);
    auto V = [&](int sx, int sy, int sz, int axis) {
        // corner (sx, sy, sz) of the inset box pushed out along one axis
        glm::vec3 p(float(sx) * in.x, float(sy) * in.y, float(sz) * in.z);
        p[axis] = float(axis == 0 ? sx : axis == 1 ? sy : sz) * h[axis];
        return center + p;
    };
    auto faceColor = [&](int axis, int sign) { return axis == 1 && sign > 0 ? topColor : color; };
    // Faces.
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // u and v follow the axis in cyclic order, so u × v points along +axis (for y they are
            // z and x). Counter-clockwise in u and v therefore faces the positive side, and the
            // negative side needs the reverse order.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto C = [&](int su, int sv) {
                int s[3];
                s[axis] = sign;
                s[u] = su;
                s[v] = sv;
                return V(s[0], s[1], s[2], axis);
            };
            if (sign > 0) Quad(C(-1, -1), C(1, -1), C(1, 1), C(-1, 1), faceColor(axis, sign));
            else Quad(C(-1, -1), C(-1, 1), C(1, 1), C(1, -1), faceColor(axis, sign));
        }
    }
    // Edge strips between two faces: along axis `a`, at signs (s1, s2) of the other two axes.
    for (int a = 0; a < 3; ++a) {
        int u = (a + 1) % 3, v = (a + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                auto C = [&](int sa, int axisOut) {
                    int s[3];
                    s[a] = sa;
                    s[u] = su;
                    s[v] = sv;
                    return V(s[0], s[1], s[2], axisOut);
                };
                glm::vec3 p0 = C(-1, u), p1 = C(1, u), p2 = C(1, v), p3 = C(-1, v);
                glm::vec4 col = (u == 1 && su > 0) || (v == 1 && sv > 0) ? topColor : color;
                // orientation: outward normal points along (su on u, sv on v)
                glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
                // The turning direction varies with the signs, so it is tested against the outward
                // diagonal instead of being written out for all twelve edges.
                glm::vec3 out(0.0f);
                out[u] = float(su);
                out[v] = float(sv);
                if (glm::dot(n, out) >= 0.0f) Quad(p0, p1, p2, p3, col);
                else Quad(p0, p3, p2, p1, col);
            }
    }
    // Corner triangles.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                glm::vec3 p0 = V(sx, sy, sz, 0), p1 = V(sx, sy, sz, 1), p2 = V(sx, sy, sz, 2);
                glm::vec3 out = glm::vec3(float(sx), float(sy), float(sz));
                glm::vec4 col = sy > 0 ? topColor : color;
                if (glm::dot(glm::cross(p1 - p0, p2 - p0), out) >= 0.0f) Triangle(p0, p1, p2, col);
                else Triangle(p0, p2, p1, col);
            }
    return *this;
}

// `base` is the centre of the lower ring, not the middle of the solid, and fewer than 3 sides
// become 3.
MeshKit& MeshKit::Cylinder(const glm::vec3& base, float r0, float r1, float height, int sides, const glm::vec4& color,
                           float twistDegrees) {
    sides = sides < 3 ? 3 : sides;
    glm::vec3 top = base + glm::vec3(0, height, 0);
    auto ring = [&](float r, float y, int i) {
        float a = (float(i) / float(sides)) * 2.0f * kPi + twistDegrees * kDeg;
        return glm::vec3(base.x + std::cos(a) * r, y, base.z + std::sin(a) * r);
    };
    for (int i = 0; i < sides; ++i) {
        glm::vec3 b0 = ring(r0, base.y, i), b1 = ring(r0, base.y, i + 1);
        glm::vec3 t0 = ring(r1, top.y, i), t1 = ring(r1, top.y, i + 1);
        // Going round counter-clockwise seen from above is clockwise seen from the outside
        // for increasing angle in x-z, so lay the side as b0, t0, t1, b1.
        if (r1 > 1e-5f) {
            Quad(b0, t0, t1, b1, color);
            Triangle(top, t1, t0, color);
        } else {
            // With no top ring the side comes to a point, so one triangle is enough and no cap is
            // needed.
            Triangle(b0, top, b1, color);
        }
        // A lower radius of zero gets no cap either; the empty half of each side quad is left out
        // later by Build.
        if (r0 > 1e-5f) Triangle(base, b0, b1, color);
    }
    return *this;
}

MeshKit& MeshKit::Cone(const glm::vec3& base, float radius, float height, int sides, const glm::vec4& color,
                       float twistDegrees) {
    return Cylinder(base, radius, 0.0f, height, sides, color, twistDegrees);
}

MeshKit& MeshKit::Tube(const glm::vec3& a, const glm::vec3& b, float radiusA, float radiusB, int sides,
                       const glm::vec4& color) {
    glm::vec3 d = b - a;
    float len = glm::length(d);
    // Ends this close give no usable direction, and equal ones would divide by zero below.
    if (len < 1e-6f) return *this;
    glm::quat q = glm::rotation(glm::vec3(0, 1, 0), d / len);
    // Cylinder builds along +y from its base, so the turn from +y to the tube's direction is
    // pushed together with the start point, on top of the caller's transform.
    Push(glm::translate(glm::mat4(1.0f), a) * glm::mat4_cast(q));
    Cylinder({0, 0, 0}, radiusA, radiusB, len, sides, color);
    return Pop();
}

MeshKit& MeshKit::Sphere(const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color, int subdivisions,
                         float jitter, uint32_t seed) {
    const Icosphere& s = SharedIcosphere(subdivisions);
    std::vector<glm::vec3> p(s.points.size());
    for (size_t i = 0; i < p.size(); ++i) {
        // Each shared point is moved once, before the faces use it, so bumpy neighbours still
        // meet. The noise depends only on the unit point and the seed: with a jitter of 0.1, a
        // radius of 1.2 stays between 1.08 and 1.32.
        float k = 1.0f + (jitter > 0.0f ? jitter * Noise(s.points[i], seed) : 0.0f);
        p[i] = center + s.points[i] * radii * k;
    }
    for (auto& f : s.faces) Triangle(p[size_t(f[0])], p[size_t(f[1])], p[size_t(f[2])], color);
    return *this;
}

MeshKit& MeshKit::SphereTwoTone(const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color,
                                const glm::vec4& lowerColor, float splitY, int subdivisions) {
    const Icosphere& s = SharedIcosphere(subdivisions);
    for (auto& f : s.faces) {
        const glm::vec3 &a = s.points[size_t(f[0])], &b = s.points[size_t(f[1])], &c = s.points[size_t(f[2])];
        // `splitY` is compared on the unit sphere, from -1 to 1, before radii and centre apply. A
        // face takes one colour by the mean height of its corners, so the border follows the
        // facets.
        float cy = (a.y + b.y + c.y) / 3.0f;
        Triangle(center + a * radii, center + b * radii, center + c * radii, cy < splitY ? lowerColor : color);
    }
    return *this;
}

MeshKit& MeshKit::Extrude(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color) {
    return Extrude(outline, depth, color, color);
}

MeshKit& MeshKit::Extrude(const std::vector<glm::vec2>& outline, float depth, const glm::vec4& color,
                          const glm::vec4& sideColor) {
    if (outline.size() < 3) return *this;
    std::vector<glm::vec2> poly = outline;
    float area = 0.0f;
    // The sum is twice the signed area, negative for a clockwise outline. Triangulate accepts ears
    // only at left turns, and the walls below face right of the outline's direction, so the points
    // must run counter-clockwise.
    for (size_t i = 0; i < poly.size(); ++i) area += Cross2(poly[i], poly[(i + 1) % poly.size()]);
    if (area < 0.0f) std::reverse(poly.begin(), poly.end());
    float zf = depth * 0.5f, zb = -depth * 0.5f;
    for (auto& t : Triangulate(poly)) {
        const glm::vec2 &a = poly[size_t(t[0])], &b = poly[size_t(t[1])], &c = poly[size_t(t[2])];
        Triangle({a, zf}, {b, zf}, {c, zf}, color);
        Triangle({a, zb}, {c, zb}, {b, zb}, color);
    }
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
        Quad({a, zb}, {b, zb}, {b, zf}, {a, zf}, sideColor);
    }
    return *this;
}

// The other kit's triangles already carry its own transforms; they get `transform` and then the
// current stack on top. `other` must not be this kit, because Triangle adds to the list being
// read.
MeshKit& MeshKit::Merge(const MeshKit& other, const glm::mat4& transform) {
    Push(transform);
    for (const Tri& t : other._tris) Triangle(t.a, t.b, t.c, t.color);
    return Pop();
}

MeshKit& MeshKit::Recolor(const glm::vec4& from, const glm::vec4& to) {
    for (Tri& t : _tris)
        if (t.color == from) t.color = to;
    return *this;
}

// Each triangle gets three vertices of its own, since a shared vertex could hold only one normal;
// a Box gives 36 vertices. The kit is not changed, so more shapes can be added and Build called
// again.
std::shared_ptr<const Mesh> MeshKit::Build() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(_tris.size() * 3);
    mesh->indices.reserve(_tris.size() * 3);
    for (const Tri& t : _tris) {
        glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        float len = glm::length(n);
        // Slivers thinner than a hair give no light and only confuse shading: leave them out.
        if (!(len > 1e-7f)) continue;
        n /= len;
        for (const glm::vec3& p : {t.a, t.b, t.c}) {
            Vertex v;
            v.position = p;
            v.normal = n;
            v.color = t.color;
            mesh->indices.push_back(uint32_t(mesh->vertices.size()));
            mesh->vertices.push_back(v);
        }
    }
    // BoundsCollider reads these bounds, so they must be ready before the mesh is handed out.
    mesh->ComputeBounds();
    mesh->version = 1;
    return mesh;
}

// Corners alternate between the two radii, starting with an outer one at `rotationDegrees` from
// +x: 5 points give 10 corners, 36 degrees apart.
std::vector<glm::vec2> MeshKit::StarOutline(int points, float outerRadius, float innerRadius, float rotationDegrees) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float a = rotationDegrees * kDeg + float(i) * kPi / float(points);
        float r = i % 2 == 0 ? outerRadius : innerRadius;
        out.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return out;
}

std::vector<glm::vec2> MeshKit::HeartOutline(float size, int segments) {
    // The classic heart curve, scaled so its width is about `size`, centred on its middle.
    std::vector<glm::vec2> out;
    for (int i = 0; i < segments; ++i) {
        float t = float(i) / float(segments) * 2.0f * kPi;
        float x = 16.0f * std::pow(std::sin(t), 3.0f);
        float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // x runs from -16 to 16, so dividing by 32 makes the width `size`. y runs from -17 to
        // about 12, and adding 2.5 puts its middle at 0.
        out.emplace_back(x / 32.0f * size, (y + 2.5f) / 32.0f * size);
    }
    // drop near-duplicate points (the cusp) so the outline stays simple
    std::vector<glm::vec2> clean;
    for (auto& p : out)
        if (clean.empty() || glm::distance(clean.back(), p) > size * 0.01f) clean.push_back(p);
    return clean;
}

std::vector<glm::vec2> MeshKit::CircleOutline(float radius, int sides, float rotationDegrees) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < sides; ++i) {
        float a = rotationDegrees * kDeg + float(i) / float(sides) * 2.0f * kPi;
        out.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
    }
    return out;
}

std::vector<glm::vec2> MeshKit::LeafOutline(float length, float width, int segments) {
    // Pointed at both ends along +y from the origin.
    std::vector<glm::vec2> out;
    for (int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments);
        out.emplace_back(std::sin(t * kPi) * width * 0.5f, t * length);
    }
    // Comes back down the other edge from `segments` - 1 to 1, so the two tips are not repeated
    // and the outline has 2 * `segments` points.
    for (int i = segments - 1; i >= 1; --i) {
        float t = float(i) / float(segments);
        out.emplace_back(-std::sin(t * kPi) * width * 0.5f, t * length);
    }
    // This leaves the points running clockwise; Extrude turns them round again by the sign of the
    // area.
    std::reverse(out.begin(), out.end());
    return out;
}

ModelNode MeshKit::Node(std::string name, std::shared_ptr<const Mesh> mesh, const glm::vec3& position,
                        const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    ModelNode n;
    n.name = std::move(name);
    n.mesh = std::move(mesh);
    n.position = position;
    n.rotation = Euler(eulerDegrees);
    n.scale = scale;
    return n;
}

ColliderDesc MeshKit::BoxCollider(const glm::vec3& center, const glm::vec3& size, bool isTrigger) {
    ColliderDesc c;
    c.type = ColliderDesc::Type::Box;
    c.center = center;
    c.size = size;
    c.isTrigger = isTrigger;
    return c;
}

ColliderDesc MeshKit::MeshCollider() {
    ColliderDesc c;
    c.type = ColliderDesc::Type::Mesh;
    return c;
}

// Bounds from (-1, 0, -1) to (1, 2, 1) give a centre of (0, 1, 0) and a full size of (2, 2, 2).
// The mesh's bounds must be worked out already, as Build does.
ColliderDesc MeshKit::BoundsCollider(const Mesh& mesh, bool isTrigger) {
    return BoxCollider((mesh.boundsMin + mesh.boundsMax) * 0.5f, mesh.boundsMax - mesh.boundsMin, isTrigger);
}

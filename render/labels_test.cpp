// Labels: each face's name where the camera puts its centre, in front or dimmed by a
// test of its own (the winding of the face's corners on the picture), and the triad.
#include "render/labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/degrees.h"
#include "render/frame.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

struct View {
  int camX, camY, camZ;  // degrees
  int W, H, K;
};

// Cameras all round, sizes whose eye lies outside the cube (short side below 1600), scales.
const View kViews[] = {
    // The last has its eye just outside the face y-, 100.06 from the centre.
    {0, 0, 0, 400, 300, 1},     {20, 0, 30, 400, 300, 1},   {20, 0, 30, 400, 300, 2},
    {-70, 15, 120, 640, 480, 3}, {135, -45, -160, 333, 211, 1}, {90, 0, 0, 500, 500, 2},
    {0, 90, 45, 1000, 700, 1},  {-30, 170, 75, 250, 900, 8},  {0, 0, 0, 1599, 1700, 1},
};

Camera CameraOf(const View& v) {
  return MakeCamera(DegToRad(v.camX), DegToRad(v.camY), DegToRad(v.camZ), v.W, v.H, v.K);
}

// Whether a face faces the viewer by another road than FaceTurnedToViewer: its corners,
// taken counter-clockwise about the outward normal, projected onto the picture; a face
// seen from outside keeps the winding that the face nearest the eye shows at rest. Only
// signed areas well away from 0 decide (an edge-on face is left out).
std::optional<bool> FacesByWinding(const Camera& camera, Vec3 n) {
  // Two axes across the face with u x v = n.
  const Vec3 u = n.x != 0 ? Vec3{0, n.x, 0} : n.y != 0 ? Vec3{0, 0, n.y} : Vec3{n.z, 0, 0};
  const Vec3 v = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
  const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  double xs[4], ys[4];
  for (int k = 0; k < 4; ++k) {
    const float a = float(100 * signs[k][0]), b = float(100 * signs[k][1]);
    const Vec3 p = {100 * n.x + a * u.x + b * v.x, 100 * n.y + a * u.y + b * v.y,
                    100 * n.z + a * u.z + b * v.z};
    const ScreenOffset o = ProjectPoint(p, camera);
    xs[k] = o.dx;
    ys[k] = o.dy;
  }
  double area = 0;
  for (int k = 0; k < 4; ++k) area += xs[k] * ys[(k + 1) % 4] - xs[(k + 1) % 4] * ys[k];
  if (std::abs(area) < 1.0) return std::nullopt;
  // At rest the viewer looks along +y: the face y- is the near one, and its area's sign is
  // the sign of a face seen from outside.
  static const double front = [] {
    const Camera rest = MakeCamera(0, 0, 0, 400, 300);
    const Vec3 n = {0, -1, 0};
    const Vec3 u = {0, 0, -1}, v = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
    double xs[4], ys[4];
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
      const float a = float(100 * signs[k][0]), b = float(100 * signs[k][1]);
      const ScreenOffset o = ProjectPoint({a * u.x + b * v.x, -100 + a * u.y + b * v.y, a * u.z + b * v.z}, rest);
      xs[k] = o.dx;
      ys[k] = o.dy;
    }
    double area = 0;
    for (int k = 0; k < 4; ++k) area += xs[k] * ys[(k + 1) % 4] - xs[(k + 1) % 4] * ys[k];
    return area;
  }();
  return (area > 0) == (front > 0);
}

struct TextCall {
  int x, y, size;
  TColor color;
  std::string text;
};

// Every Text call of the recorded calls, with the pen it was written in.
std::vector<TextCall> AllTextCalls(const std::vector<std::string>& calls) {
  std::vector<TextCall> out;
  TColor pen = 0;
  for (const std::string& call : calls) {
    std::istringstream in(call);
    std::string name;
    in >> name;
    if (name == "PenColor") in >> pen;
    if (name != "Text") continue;
    TextCall t{0, 0, 0, pen, ""};
    in >> t.x >> t.y >> t.size >> t.text;
    out.push_back(t);
  }
  return out;
}

// The labels' own text, their halos left out.
std::vector<TextCall> TextCalls(const Camera& camera, Theme theme) {
  RecordingCanvas canvas;
  DrawLabels(canvas, camera, PaletteOf(theme));
  std::vector<TextCall> out = AllTextCalls(canvas.calls);
  std::erase_if(out, [&](const TextCall& t) { return t.color == PaletteOf(theme).background; });
  return out;
}

TEST(DrawLabels, EachFaceIsNamedWhereTheCameraPutsItsCentreDimmedWhenTurnedAway) {
  for (const Theme theme : {Theme::Dark, Theme::Light}) {
    const Palette& colors = PaletteOf(theme);
    for (const View& v : kViews) {
      const Camera camera = CameraOf(v);
      const std::vector<TextCall> calls = TextCalls(camera, theme);
      ASSERT_EQ(calls.size(), 9u) << v.camX << " " << v.camY << " " << v.camZ;  // six faces, three letters
      bool seenFront = false;
      for (std::size_t k = 0; k < 6; ++k) {
        const TextCall& t = calls[k];
        const auto face = std::find_if(kFaceLabels.begin(), kFaceLabels.end(),
                                       [&](const FaceLabel& f) { return f.name == t.text; });
        ASSERT_NE(face, kFaceLabels.end()) << t.text;
        const Vec3 centre = {100 * face->normal.x, 100 * face->normal.y, 100 * face->normal.z};
        // The centre's offsets from the camera, placed as the camera places every point.
        const ScreenOffset o = ProjectPoint(centre, camera);
        EXPECT_EQ(t.x, int(double(v.K) * (double(v.W / 2) + o.dx))) << t.text;
        EXPECT_EQ(t.y, int(double(v.K) * (double(v.H / 2) + o.dy)) + v.K * kLabelRaise) << t.text;
        EXPECT_EQ(t.size, v.K * kLabelSize);
        const bool front = t.color == colors.label;
        EXPECT_TRUE(front || t.color == colors.hiddenLabel);
        // The dimmed ones come first: once a name in front is written, no dimmed one follows.
        EXPECT_FALSE(seenFront && !front) << t.text;
        seenFront |= front;
        EXPECT_EQ(front, FaceTurnedToViewer(camera, face->normal));
        if (const std::optional<bool> byWinding = FacesByWinding(camera, face->normal)) {
          EXPECT_EQ(front, *byWinding) << t.text << " at " << v.camX << " " << v.camY << " " << v.camZ;
        }
      }
      // A convex box seen from outside shows one to three faces.
      int shown = 0;
      for (std::size_t k = 0; k < 6; ++k) shown += calls[k].color == colors.label;
      EXPECT_GE(shown, 1);
      EXPECT_LE(shown, 3);
    }
  }
}

TEST(DrawLabels, SeenFromInsideTheCubeNoFaceIsTurnedTowardsTheEye) {
  // At 3840 x 2160 the eye sits 400 / 5.4 = 74 units in front of the centre: inside.
  const Camera camera = MakeCamera(0, 0, 0, 3840, 2160);
  for (const FaceLabel& f : kFaceLabels) EXPECT_FALSE(FaceTurnedToViewer(camera, f.normal)) << f.name;
  // The centre of y- lies behind the eye (depth -100 < -74): it alone has no label.
  const std::vector<TextCall> calls = TextCalls(camera, Theme::Dark);
  for (std::size_t k = 0; k + 3 < calls.size(); ++k) EXPECT_NE(calls[k].text, "y\u2212");
  EXPECT_EQ(calls.size(), 5u + 3u);
}

// The triad's lines by their pen color: x0, y0, x1, y1, width.
std::map<TColor, std::vector<int>> TriadLines(const Camera& camera) {
  RecordingCanvas canvas;
  DrawLabels(canvas, camera, PaletteOf(Theme::Dark));
  std::map<TColor, std::vector<int>> lines;
  TColor pen = 0;
  int width = 0, x0 = 0, y0 = 0;
  for (const std::string& call : canvas.calls) {
    std::istringstream in(call);
    std::string name;
    in >> name;
    if (name == "PenColor") in >> pen;
    if (name == "PenWidth") in >> width;
    if (name == "MoveTo") in >> x0 >> y0;
    if (name == "LineTo") {
      int x1 = 0, y1 = 0;
      in >> x1 >> y1;
      lines[pen] = {x0, y0, x1, y1, width};
    }
  }
  return lines;
}

TEST(DrawLabels, TheTriadTurnsWithTheCameraFromItsCorner) {
  const Palette& c = PaletteOf(Theme::Dark);
  // At rest x points right and z down; y points away from the viewer, so it has no length
  // on the picture.
  for (const int K : {1, 2, 5}) {
    const auto lines = TriadLines(MakeCamera(0, 0, 0, 400, 300, K));
    const int ox = K * kTriadInset, oy = K * (300 - kTriadInset), L = K * kTriadLength;
    EXPECT_EQ(lines.at(c.axisX), (std::vector<int>{ox, oy, ox + L, oy, K * kTriadWidth}));
    EXPECT_EQ(lines.at(c.axisZ), (std::vector<int>{ox, oy, ox, oy + L, K * kTriadWidth}));
    EXPECT_EQ(lines.at(c.axisY), (std::vector<int>{ox, oy, ox, oy, K * kTriadWidth}));
  }
  // A quarter turn of the camera's Z angle turns x towards the viewer's axis and y across
  // the picture (cos 90 degrees in float is not 0: x keeps a length below a pixel).
  const auto turned = TriadLines(MakeCamera(0, 0, DegToRad(90), 400, 300));
  const std::vector<int>& x = turned.at(c.axisX);
  const std::vector<int>& y = turned.at(c.axisY);
  EXPECT_LE(std::abs(x[2] - x[0]) + std::abs(x[3] - x[1]), 1);
  EXPECT_NEAR(std::abs(y[2] - y[0]), kTriadLength, 1);
  EXPECT_EQ(y[3], y[1]);
}

TEST(HaloText, EightMovedCopiesARingInTheHaloColourThenTheTextInInk) {
  RecordingCanvas canvas;
  HaloText(canvas, 50, 70, 26, "x+", 0x123456, 0xFFFFFF, 2, 2);
  const std::vector<TextCall> calls = AllTextCalls(canvas.calls);
  const int moves[16][2] = {{-2, -2}, {0, -2}, {2, -2}, {-2, 0}, {2, 0}, {-2, 2}, {0, 2}, {2, 2},
                            {-4, -4}, {0, -4}, {4, -4}, {-4, 0}, {4, 0}, {-4, 4}, {0, 4}, {4, 4}};
  ASSERT_EQ(calls.size(), 17u);
  for (std::size_t k = 0; k < 16; ++k) {
    EXPECT_EQ(calls[k].x, 50 + moves[k][0]) << k;
    EXPECT_EQ(calls[k].y, 70 + moves[k][1]) << k;
    EXPECT_EQ(calls[k].color, 0xFFFFFFu) << k;
    EXPECT_EQ(calls[k].size, 26);
    EXPECT_EQ(calls[k].text, "x+");
  }
  EXPECT_EQ(calls[16].x, 50);
  EXPECT_EQ(calls[16].y, 70);
  EXPECT_EQ(calls[16].color, 0x123456u);
  EXPECT_EQ(canvas.calls.back(), "Text 50 70 26 x+");
  // At the edge of the int range the copies are clamped, not wrapped round.
  RecordingCanvas edge;
  HaloText(edge, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 13, "z", 0, 1, 1, 1);
  for (const TextCall& t : AllTextCalls(edge.calls)) {
    EXPECT_GE(t.x, std::numeric_limits<int>::max() - 1);
    EXPECT_LE(t.y, std::numeric_limits<int>::min() + 1);
  }
}

TEST(DrawLabels, EveryNameAndLetterStandsOnAHaloInTheBackgroundColour) {
  for (const Theme theme : {Theme::Dark, Theme::Light}) {
    for (const View& v : kViews) {
      RecordingCanvas canvas;
      DrawLabels(canvas, CameraOf(v), PaletteOf(theme));
      const std::vector<TextCall> calls = AllTextCalls(canvas.calls);
      constexpr std::size_t kCopies = 8 * kHaloWidth;
      ASSERT_EQ(calls.size(), 9u * (kCopies + 1));
      for (std::size_t k = 0; k < calls.size(); k += kCopies + 1) {
        const TextCall& ink = calls[k + kCopies];
        EXPECT_NE(ink.color, PaletteOf(theme).background);
        for (std::size_t h = k; h < k + kCopies; ++h) {
          EXPECT_EQ(calls[h].color, PaletteOf(theme).background);
          EXPECT_EQ(calls[h].text, ink.text);
          const int ring = int(h - k) / 8 + 1;
          EXPECT_EQ(std::max(std::abs(calls[h].x - ink.x), std::abs(calls[h].y - ink.y)), v.K * ring);
        }
      }
    }
  }
}

TEST(DrawFrame, LabelsComeAfterTheRaysAndOnlyWhenAskedFor) {
  const Scene scene = MakeScene({});
  RecordingCanvas plain, labelled;
  DrawFrame(plain, 400, 300, scene, {});
  DrawFrame(labelled, 400, 300, scene, {}, Look{.labels = true});
  for (const std::string& call : plain.calls) EXPECT_NE(call.rfind("Text", 0), 0u);
  ASSERT_GT(labelled.calls.size(), plain.calls.size());
  // The frame's calls unchanged, then the labels' own.
  EXPECT_TRUE(std::equal(plain.calls.begin(), plain.calls.end(), labelled.calls.begin()));
  RecordingCanvas labels;
  DrawLabels(labels, MakeCamera(0, 0, 0, 400, 300), PaletteOf(Theme::Dark));
  EXPECT_TRUE(std::equal(labels.calls.begin(), labels.calls.end(), labelled.calls.begin() + plain.calls.size()));
}

}  // namespace
}  // namespace quorvex

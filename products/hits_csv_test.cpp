// The CSV text of a ray record: its exact lines, and that every number reads back to the
// same float.
#include "products/hits_csv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

// Checks HitsCsv in two ways: against lines written out by hand, and by parsing its output back
// and comparing it with the records it came from. Lines and Fields split the text, ReadFloat
// parses a field, and ExpectSameBits compares the result with the stored float. ExpectReadsBack
// joins these helpers and runs on records from drawn frames and on records filled with extreme
// values.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // After the loop start is just past the last line break, so it equals the size only when nothing
  // follows that break. Text left over fails the test and is not returned as a line.
  EXPECT_EQ(start, text.size()) << "the last line does not end in a line break";
  return lines;
}

// Splitting at each comma is enough because no field is quoted. The piece after the last comma is
// kept even when empty, so "a,b," gives three fields; an empty chord column depends on this.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = line.find(',', start)) != std::string::npos; start = end + 1) {
    fields.push_back(line.substr(start, end - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// The float a field reads back to, or the test fails.
float ReadFloat(const std::string& field) {
  float v = std::numeric_limits<float>::quiet_NaN();
  const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == field.data() + field.size()) << '"' << field << '"';
  return v;
}

// Compares bytes because == would take -0.0 and 0.0 for equal and miss a lost sign.
void ExpectSameBits(float read, float stored, const char* what) {
  EXPECT_EQ(std::memcmp(&read, &stored, sizeof read), 0) << what << ": " << read << " against " << stored;
}

RayRecord Ray(int row, int column, BoxHits hits, BoxFaces faces) {
  return {row, column, {-200, 0, 0}, {200, -80, 40}, hits, faces};
}

TEST(HitsCsv, WritesTheHeaderThenOneLinePerRayWithEmptyFieldsForMissingHits) {
  using enum Face;
  // The first chord is the root of 200² + 40² + 20² = 42000, about 204.939. The second and third
  // rays carry numbers and faces in slots beyond their count, which must not appear in the text.
  // The last has two equal hits, so its chord is 0 and not empty.
  const RayRecord rays[] = {
      Ray(0, 0, {2, {{-100, -20, 10.000002f}, {100, -60, 30}}}, {{XMinus, XPlus}}),
      Ray(0, 1, {1, {{-100, 0, 100}, {7, 7, 7}}}, {{ZPlus, YMinus}}),
      Ray(1, 0, {0, {{1, 2, 3}, {4, 5, 6}}}, {{YPlus, ZMinus}}),
      Ray(1, 1, {2, {{-100, -100, 0}, {-100, -100, 0}}}, {{XMinus, YMinus}}),
  };
  // With one hit, five commas follow its face: four empty fields for the second hit and an empty
  // chord. With no hit, nine follow the count.
  const std::vector<std::string> expected = {
      "row,column,focal_x,focal_y,focal_z,grid_x,grid_y,grid_z,count,"
      "hit0_x,hit0_y,hit0_z,hit0_face,hit1_x,hit1_y,hit1_z,hit1_face,chord",
      "0,0,-200,0,0,200,-80,40,2,-100,-20,10.000002,x-,100,-60,30,x+,204.93901",
      "0,1,-200,0,0,200,-80,40,1,-100,0,100,z+,,,,,",
      "1,0,-200,0,0,200,-80,40,0,,,,,,,,,",
      "1,1,-200,0,0,200,-80,40,2,-100,-100,0,x-,-100,-100,0,y-,0",
  };
  EXPECT_EQ(Lines(HitsCsv(rays)), expected);
}

TEST(HitsCsv, NamesEveryFaceWithALetterFirst) {
  using enum Face;
  const std::pair<Face, const char*> names[] = {{XMinus, "x-"}, {XPlus, "x+"}, {YMinus, "y-"},
                                                {YPlus, "y+"},  {ZMinus, "z-"}, {ZPlus, "z+"}};
  // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the pointers.
  for (const auto& [face, name] : names) EXPECT_STREQ(FaceName(face), name);
}

TEST(HitsCsv, AnEmptyRecordIsTheHeaderAlone) {
  EXPECT_EQ(HitsCsv({}), std::string(kHitsCsvHeader) + "\n");
}

// Every number of a frame's CSV, read back, is the stored float bit for bit; the chord
// is ChordLength's.
void ExpectReadsBack(const std::vector<RayRecord>& rays) {
  const std::vector<std::string> lines = Lines(HitsCsv(rays));
  ASSERT_EQ(lines.size(), rays.size() + 1);
  for (std::size_t k = 0; k < rays.size(); ++k) {
    SCOPED_TRACE(lines[k + 1]);
    const RayRecord& r = rays[k];
    const std::vector<std::string> f = Fields(lines[k + 1]);
    // Asserted because fields up to f[17] are read below.
    ASSERT_EQ(f.size(), 18u);
    EXPECT_EQ(f[0], std::to_string(r.row));
    EXPECT_EQ(f[1], std::to_string(r.column));
    const float focal[3] = {r.focal.x, r.focal.y, r.focal.z};
    const float grid[3] = {r.grid.x, r.grid.y, r.grid.z};
    for (int a = 0; a < 3; ++a) {
      ExpectSameBits(ReadFloat(f[2 + a]), focal[a], "focal");
      ExpectSameBits(ReadFloat(f[5 + a]), grid[a], "grid");
    }
    EXPECT_EQ(f[8], std::to_string(r.hits.count));
    for (int h = 0; h < 2; ++h) {
      const Vec3 p = r.hits.hits[h];
      const float c[3] = {p.x, p.y, p.z};
      for (int a = 0; a < 4; ++a) {
        // Each hit takes four columns from 9 on: the second hit's face, h = 1 and a = 3, is field
        // 9 + 4 + 3 = 16.
        const std::string& field = f[9 + 4 * h + a];
        if (h >= r.hits.count) EXPECT_EQ(field, "");
        else if (a < 3) ExpectSameBits(ReadFloat(field), c[a], "hit");
        else EXPECT_EQ(field, FaceName(r.faces.face[h]));
      }
    }
    if (const std::optional<float> chord = ChordLength(r.hits)) {
      ExpectSameBits(ReadFloat(f[17]), *chord, "chord");
    } else {
      EXPECT_EQ(f[17], "");
    }
  }
}

TEST(HitsCsv, FramesReadBackToTheSameFloats) {
  for (const int distance : {200, 0, 37}) {
    SliderPositions s;
    s.gridRes = 17;
    s.focalZDegrees = 33;
    s.focalYDegrees = -71;
    s.focalXDegrees = 12;
    s.gridSize = 777;
    s.gridDist = distance;
    RecordingCanvas canvas;
    std::vector<RayRecord> rays;
    // Only the record matters here, so the picture can be tiny; gridRes 17 gives 17 x 17 = 289
    // rays at each distance.
    DrawFrame(canvas, 10, 10, MakeScene(s), {}, &rays);
    ExpectReadsBack(rays);
  }
}

TEST(HitsCsv, ExtremeFloatsReadBackToTheSameFloats) {
  // This is the smallest positive float, a subnormal, not the most negative one.
  const float lowest = std::numeric_limits<float>::denorm_min();
  const float largest = std::numeric_limits<float>::max();
  // 16777217 is 2^24 + 1, which a float cannot hold, so 16777216 is stored and is what must be
  // read back.
  std::vector<RayRecord> rays = {
      {0, 0, {-0.0f, lowest, -lowest}, {largest, -largest, 1e-28f}, {0, {}}, {}},
      {3, 4, {0.1f, 1.0f / 3, 16777217.0f}, {99.99999f, -100.00001f, 1e30f},
       {2, {{-100, 1e-38f, 99.99999f}, {100, -3e-28f, 0.3f}}}, {{Face::XMinus, Face::XPlus}}},
  };
  ExpectReadsBack(rays);
}

}  // namespace
}  // namespace quorvex

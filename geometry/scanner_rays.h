// Scanner views: the 12-number view of a detector and its source, the rays through its
// pixels, the checks that say whether a view can be used, and the views of the usual
// circular and helical trajectories.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/rotation.h"
#include "geometry/volume_box.h"

namespace quorvex {

// A detector of rows x cols pixels.
struct DetectorShape {
  int rows, cols;
};

// One view in the 12-number layout usual in tomography: source (for a parallel beam, the
// direction of the rays), the detector's centre, u = the step from pixel (r, c) to pixel
// (r, c + 1), v = the step from pixel (r, c) to pixel (r + 1, c).
struct View {
  Vec3d source, centre, u, v;
};

enum class Beam : std::uint8_t { Cone, Parallel };

// The two points that fix a ray.
struct RayEnds {
  Vec3d from, to;
};

// The centre of pixel (row, col). The offsets cu = col - 0.5 * (cols - 1) and
// rv = row - 0.5 * (rows - 1) are exact in double; each component is then
// (centre + cu * u) + rv * v, in that order, so the result is the same on every machine.
// Any row and col are accepted, also outside the detector.
Vec3d PixelCentre(const View& view, DetectorShape detector, int row, int col);

// Cone: from the source to the pixel centre, the segment the pixel measures.
// Parallel: from the pixel centre to the pixel centre + direction (each component one
// addition); the caller integrates the whole line through the two points.
RayEnds ViewRay(const View& view, Beam beam, DetectorShape detector, int row, int col);

// nullptr when the detector has at least one row and one column, else
// "the detector has no pixels".
const char* DetectorFault(DetectorShape detector);

// nullptr when the view is usable, else the first of these that holds:
//   "a view holds a NaN or infinite number"  any of the 12 numbers;
//   "u is zero", "v is zero";
//   "u and v are parallel"  u x v is zero after each vector is scaled by a power of two
//                           so its largest component lies in [0.5, 1): huge or tiny
//                           pixels are judged like ordinary ones, while two steps less
//                           than about 1e-300 radians apart count as parallel;
//   "the direction is zero"  parallel beam only.
// A cone source on the detector's plane, or a parallel direction within it, is accepted.
const char* ViewFault(const View& view, Beam beam);

// The cosine and sine of an angle in degrees, any finite value. The angle is reduced
// exactly (std::remquo) to r in [-45, 45] plus a count of quarter turns, std::cos and
// std::sin are taken of r * (the double nearest pi / 180), and the quarter turns swap and
// negate the pair. So multiples of 90 give exactly 0 and +-1, and angles a whole number of
// turns apart (30 and 30 + 360 k, both exact doubles) give the same bits. A zero comes
// back as +0. NaN or an infinity gives NaN for both.
CosSin CosSinDegrees(double degrees);

// A source and a flat detector turning together about the z axis.
struct Trajectory {
  double sourceOrigin;    // distance from the source to the rotation axis (z)
  double originDetector;  // from the axis to the detector's centre, on the far side
  DetectorShape detector;
  double pixelV, pixelU;            // pixel pitch along v (rows) and u (columns)
  double offsetV = 0, offsetU = 0;  // the detector's centre moved along v and u, world units
  double tiltDegrees = 0;           // the detector turned about the ray from the source
                                    // through its (moved) centre
  double pitch = 0;  // helical: z travelled per full turn (360 degrees); 0 is circular
};

// nullptr when the trajectory is usable, else the first of these that holds:
//   the detector's fault (DetectorFault);
//   "a trajectory holds a NaN or infinite number";
//   "the source is not away from the axis"  sourceOrigin <= 0;
//   "the detector is not beyond the source"  originDetector <= -sourceOrigin (a negative
//                                           originDetector puts the detector between the
//                                           source and the axis);
//   "a pixel size is not positive".
const char* TrajectoryFault(const Trajectory& t);

// One cone-beam view per angle, in order. With (c, s) = CosSinDegrees(angle) and
// z = pitch * angle / 360 + 0 (the angle as given, not reduced; evaluated left to right;
// the + 0 makes a zero height +0):
//   source = (-sourceOrigin, 0) and centre = (originDetector, 0) turned in (x, y) as
//            TurnInPlace does, x' = c x - s y, y' = c y + s x, but in double with no
//            rounding to float; both at height z;
//   u      = (0, pixelU, 0) turned the same way (columns along +y at angle 0);
//   v      = (0, 0, pixelV) (rows along +z);
//   offset = centre + offsetU * (-s, c, 0) + offsetV * (0, 0, 1), the unit vectors of the
//            untilted u and v, summed left to right per component;
//   tilt   = u and v turned by tiltDegrees about k, the unit vector from the source to the
//            moved centre (right-handed: at angle 0, tilt 90 takes u to +z), by
//            w cos t + (k x w) sin t + k (k . w)(1 - cos t), summed left to right, with
//            (cos t, sin t) = CosSinDegrees(tiltDegrees). A tilt of 0 leaves u and v as
//            they were. The tilt turns the detector rigidly about that ray: with no
//            offset u and v stay perpendicular to it; with an offset they keep their
//            angles to it.
// Circular views of angles a whole number of turns apart are identical. A NaN or
// infinite angle gives a view holding NaN, which ViewFault reports. For a trajectory
// with a fault the views hold unspecified numbers (possibly NaN), but nothing is undefined.
std::vector<View> TrajectoryViews(std::span<const double> anglesDegrees, const Trajectory& t);

}  // namespace quorvex

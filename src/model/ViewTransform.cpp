// The camera's arithmetic (see ViewTransform.h).
#include "model/ViewTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/NumberText.h"

namespace tarvex {

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

// Every zoom path passes through this clamp to 10 .. 10 000 000.
double ClampScale(double v) { return std::clamp(v, kDrawScaleMin, kDrawScaleMax); }

// a·b as a new matrix.
Mat4 Times(Mat4 a, const Mat4& b) {
  // a is taken by value, so the caller's matrix is left untouched.
  MatMultiply(a, b);
  return a;
}

// Angles (about X, about Z) of the seven fixed view directions.
constexpr double kPresetAngles[7][2] = {
    {315, 315}, {180, 0}, {0, 0}, {270, 180}, {270, 0}, {270, 90}, {270, 270},
};

}  // namespace

ProjectionParams ComputeProjection(int width, int height, double drawScale, double axisSize) {
  ProjectionParams p;
  p.viewportWidth = width;
  p.viewportHeight = height;
  // At zoom 100 and axis size 100 the depth is 1 × 3 + 5 + 1 = 9.
  p.depth = static_cast<float>(drawScale / 100.0 * 2.0 * 1.5 + axisSize / 100.0 * 5.0 + 1.0);
  // A minimised window has no area: an ortho box of zero width is invalid, so skip drawing.
  p.drawable = width > 0 && height > 0;
  if (!p.drawable) return p;
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // Bounds from the longer side, in single precision.
  if (width > height) {
    p.top = h / 400.0f;
    p.right = p.top * w / h;
  } else {
    p.right = w / 400.0f;
    p.top = p.right * h / w;
  }
  p.left = -p.right;
  p.bottom = -p.top;
  return p;
}

double NormalizeAxisAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  // Whole thousandths, toward zero, then wrapped; fmod keeps the sign of its dividend, so
  // angles at or below -720 need one more turn to land in [0, 360).
  double t = std::trunc(degrees * -1000.0);
  double r = std::fmod(720000.0 - t, 360000.0);
  if (r < 0) r += 360000.0;
  return r * 0.001;
}

CViewTransform::CViewTransform() : rotation_(MatIdentity()), placement_(MatIdentity()) {}

Mat4 CViewTransform::ModelMatrix() const { return Times(placement_, rotation_); }

void CViewTransform::SetTranslation(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  placement_[12] = x;
  placement_[13] = y;
}

std::array<double, 3> CViewTransform::ScreenToView(double x, double y) const {
  // The window centre maps to (0, 0) and y is flipped. At 775 × 560, pixel (0, 0) maps to
  // (−1.9375, 1.4).
  return {(x - windowWidth_ * 0.5) * kViewUnitsPerPixel, (y - windowHeight_ * 0.5) * -kViewUnitsPerPixel, 0.0};
}

ViewBounds CornerBounds(const Mat4& m, const ScaleBox& box) {
  ViewBounds b;
  // Bits 0, 1 and 2 of i choose min or max for X, Y and Z, so the eight values of i visit every
  // corner. Corner 0 seeds the bounds.
  for (int i = 0; i < 8; ++i) {
    auto p = MatTransformPoint(m, (i & 1) ? box.max[0] : box.min[0], (i & 2) ? box.max[1] : box.min[1],
                               (i & 4) ? box.max[2] : box.min[2]);
    if (i == 0) {
      b = {p[0], p[0], p[1], p[1], p[2], p[2]};
      continue;
    }
    b.xmin = std::min(b.xmin, p[0]);
    b.xmax = std::max(b.xmax, p[0]);
    b.ymin = std::min(b.ymin, p[1]);
    b.ymax = std::max(b.ymax, p[1]);
    b.zmin = std::min(b.zmin, p[2]);
    b.zmax = std::max(b.zmax, p[2]);
  }
  return b;
}

ViewBounds CViewTransform::ProjectedBounds(const ScaleBox& box) const { return CornerBounds(ModelMatrix(), box); }

void CViewTransform::FitToWindow(const ScaleBox& box) {
  double w = windowWidth_ * kViewUnitsPerPixel;
  double h = windowHeight_ * kViewUnitsPerPixel;
  ViewBounds b = ProjectedBounds(box);
  double bw = b.xmax - b.xmin, bh = b.ymax - b.ymin;
  // A side under 0.001 gets 1e100, so the fit only goes ahead when the projected width is
  // measurable.
  double kx = (bw < 0.001 || w < 0.001) ? 1e100 : w / bw;
  double ky = (bh < 0.001 || h < 0.001) ? 1e100 : h / bh;
  if (kx <= 1e99) {
    // The box was measured at the current zoom, so scale relative to it.
    double scale = ClampScale(drawScale_ * 0.75 * std::min(kx, ky));
    if (std::isfinite(scale)) {
      // A fresh identity drops the translation, which centres the world origin.
      placement_ = MatIdentity();
      placement_[0] = placement_[5] = placement_[10] = scale / 100.0;
      drawScale_ = scale;
    }
  }
  ViewChanged = true;
}

void CViewTransform::SetViewPreset(int type) {
  rotation_ = MatIdentity();
  if (type >= 0 && type <= 6) {
    double a = kPresetAngles[type][0], b = kPresetAngles[type][1];
    // The axis method stores the preset's angles, so later axis drags continue from them. The view
    // method sets R directly and leaves the stored angles as they were.
    if (MouseRotateType != kRotateView)
      SetAxisRotate(a, b);
    else
      rotation_ = Times(MatRotateX(a), MatRotateZ(b));
  }
  ViewChanged = true;
}

void CViewTransform::SetAxisRotate(double angleX, double angleZ) {
  axisAngleX_ = NormalizeAxisAngle(angleX);
  axisAngleZ_ = NormalizeAxisAngle(angleZ);
  rotation_ = Times(MatRotateX(axisAngleX_), MatRotateZ(axisAngleZ_));
}

void CViewTransform::SetRotateFromZAxis(double vx, double vy, double vz, double angle) {
  if (!std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(vz) || !std::isfinite(angle)) return;
  double len = std::sqrt(vx * vx + vy * vy + vz * vz);
  // A zero vector stays (0, 0, 0). Then t = θ = 0 and R becomes Rz(angle).
  if (len != 0.0) {
    vx /= len;
    vy /= len;
    vz /= len;
  }
  if (vz < -0.99999) {
    // Looking at the data from behind: azimuth and turn cannot be told apart, so only the
    // half turn about X is recognised.
    if (std::fabs(180.0 - std::fabs(angle)) < 0.001) {
      rotation_ = MatIdentity();
      if (MouseRotateType != kRotateView)
        SetAxisRotate(180.0, 0.0);
      else
        rotation_ = MatRotateX(180.0);
    }
    // Looking from behind, any angle other than ±180 leaves R unchanged.
    return;
  }
  // t is the direction's azimuth in the XY plane, rho is its length there and θ is its tilt from
  // +Z. For v = (1, 0, 0) this gives t = 0, rho = 1 and θ = 90°.
  double t = std::atan2(vy, vx);
  double rho = vx * std::cos(t) + vy * std::sin(t);
  double theta = std::atan2(rho, vz);
  rotation_ = Times(Times(MatRotateZ(t * kDegPerRad), MatRotateY(theta * kDegPerRad)), MatRotateZ(angle));
}

ZAxisRotate CViewTransform::GetZAxisRotate() const {
  const Mat4& r = rotation_;
  // Elements 8–10 are where R sends the Z axis, and 0–2 are where it sends the X axis.
  ZAxisRotate z{r[8], r[9], r[10], 0.0};
  double xx = r[0], xy = r[1], xz = r[2];
  // This is the half turn about X that SetRotateFromZAxis builds for the view from behind.
  if (z.vz < -0.99999 && xx > 0.99999) {
    z.angle = 180.0;
    return z;
  }
  double t = std::atan2(z.vy, z.vx);
  double theta = std::atan2(z.vx * std::cos(t) + z.vy * std::sin(t), z.vz);
  // q is where Rz(t)·Ry(θ) sends the X axis before any turn. The angle between q and the actual X
  // axis is the turn.
  double q[3] = {std::cos(t) * std::cos(theta), std::sin(t) * std::cos(theta), -std::sin(theta)};
  double c = q[0] * xx + q[1] * xy + q[2] * xz;
  if (c > 0.99999) {
    z.angle = 0.0;
  } else if (c < -0.99999) {
    z.angle = 180.0;
  } else {
    z.angle = std::acos(c) * 57.29577951308232;
    // q × x̂ points along +v for a counter-clockwise turn about v, along -v for a clockwise one.
    double k[3] = {q[1] * xz - q[2] * xy + z.vx, q[2] * xx - q[0] * xz + z.vy, q[0] * xy - q[1] * xx + z.vz};
    // q × x̂ has length sin(angle) and lies along ±v. Adding the unit v therefore gives a squared
    // length below 1 only when it points along −v.
    if (k[0] * k[0] + k[1] * k[1] + k[2] * k[2] < 1.0) z.angle = -z.angle;
  }
  return z;
}

void CViewTransform::SetDrawScale(double value) {
  // Only NaN is ignored; infinities clamp to the nearest bound.
  if (std::isnan(value)) return;
  drawScale_ = ClampScale(value);
  placement_[0] = placement_[5] = placement_[10] = drawScale_ / 100.0;
}

void CViewTransform::SetWindowSize(int width, int height) {
  windowWidth_ = width <= 0 ? 1 : width;
  windowHeight_ = height <= 0 ? 1 : height;
}

void CViewTransform::ZoomBy(double amount) {
  if (!std::isfinite(amount)) return;
  double old = drawScale_;
  // Small zooms change linearly so the percentage can still move by whole steps.
  double scale = ClampScale(old > 75.0 ? old * std::pow(1.02, amount) : old + amount);
  double k = scale / old;
  drawScale_ = scale;
  placement_[0] = placement_[5] = placement_[10] = scale / 100.0;
  // Scaling the shift by k keeps whatever is at the window centre in place.
  placement_[12] *= k;
  placement_[13] *= k;
}

void CViewTransform::DragTo(int x, int y) {
  // With kDragNone nothing happens, and the last position is not updated either.
  if (DragMode < kDragZoom || DragMode > kDragFrame) return;
  double dx = static_cast<double>(x) - LastMouseX;
  double dy = static_cast<double>(y) - LastMouseY;
  switch (DragMode) {
    case kDragZoom:
      ZoomBy((dx - dy) * 0.25);
      break;
    case kDragRotate:
      if (MouseRotateType != kRotateView)
        SetAxisRotate(axisAngleX_ + dy * 0.8, axisAngleZ_ + dx * 0.8);
      else
        rotation_ = Times(Times(MatRotateX(dy), MatRotateY(dx)), rotation_);
      break;
    case kDragMove:
      // Pixels become view units, with y negated because client y grows downward.
      placement_[12] += dx * kViewUnitsPerPixel;
      placement_[13] -= dy * kViewUnitsPerPixel;
      break;
    default:  // frame elements are moved by the interaction code
      break;
  }
  ViewChanged = true;
  LastMouseX = x;
  LastMouseY = y;
}

void CViewTransform::KeyStep(int kind, double h, double v) {
  if (kind < kKeyZoom || kind > kKeyMove) return;
  double a = KeySettingRotateDelta;
  bool axisMethod = MouseRotateType != kRotateView;
  switch (kind) {
    case kKeyZoom:
      ZoomBy((h - v) * 0.25);
      break;
    case kKeyRotate:
      if (axisMethod)
        SetAxisRotate(axisAngleX_ + v * a, axisAngleZ_ + h * a);
      else
        rotation_ = Times(Times(MatRotateX(v * a), MatRotateY(h * a)), rotation_);
      break;
    case kKeyRotateScreenZ:
      // The axis method has no screen-Z turn, so it changes nothing here, though ViewChanged is
      // still set.
      if (!axisMethod) rotation_ = Times(MatRotateZ((h - v) * a), rotation_);
      break;
    case kKeyMove:
      placement_[12] += h * kViewUnitsPerPixel;
      placement_[13] -= v * kViewUnitsPerPixel;
      break;
  }
  ViewChanged = true;
}

// A translation of 0.5 is stored as 200; SetDrawPosition divides by the same factor.
std::array<double, 2> CViewTransform::DrawPosition() const { return {placement_[12] * 400.0, placement_[13] * 400.0}; }

void CViewTransform::SetDrawPosition(double x, double y) { SetTranslation(x / 400.0, y / 400.0); }

std::string CViewTransform::DrawAxisRotateText() const {
  if (MouseRotateType == kRotateView) return "0,0,0";
  // %f writes six decimals for each angle.
  return "1," + FormatC("%f,%f", axisAngleX_, axisAngleZ_);
}

void CViewTransform::ReadDrawAxisRotate(double method, double angleX, double angleZ) {
  if (method < 0.5) {
    MouseRotateType = kRotateView;
    return;
  }
  MouseRotateType = kRotateAxisXZ;
  SetAxisRotate(angleX, angleZ);
}

}  // namespace tarvex

// The camera: zoom, shift and rotation of the graph, the window size and the state of a mouse
// drag, plus the orthographic projection's numbers. All lengths are view units (one view unit is
// 200 pixels); angles are degrees. Nothing here touches OpenGL: the render layer applies
// Projection() and ModelMatrix().
#pragma once

#include <array>
#include <string>

#include "model/Matrix4.h"

namespace tarvex {

// World-coordinate extent of the scale box, per axis X, Y, Z, as the axis scales map their
// minimum and maximum. An axis whose scale has no extent is given as 0 .. 0.
struct ScaleBox {
  double min[3] = {0, 0, 0};
  double max[3] = {0, 0, 0};
};

// Minimum and maximum of each coordinate after the model matrix.
struct ViewBounds {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};

// The bounds of the eight corners of box after the matrix m.
ViewBounds CornerBounds(const Mat4& m, const ScaleBox& box);

// What glViewport and glOrtho receive: the viewport is (0, 0, viewportWidth, viewportHeight),
// the ortho box (left, right, bottom, top, -depth, depth). drawable is false for an empty
// client area (minimised window): then only the viewport is set and nothing is drawn.
struct ProjectionParams {
  int viewportWidth = 0, viewportHeight = 0;
  float left = 0, right = 0, bottom = 0, top = 0;
  float depth = 0;
  bool drawable = false;
};

// The stored form of the rotation: where the data's Z axis points and the turn about it.
struct ZAxisRotate {
  double vx = 0, vy = 0, vz = 1;
  double angle = 0;
};

// Drag modes of the view (what a mouse move does while a button is held).
enum ViewDragMode { kDragNone = 0, kDragZoom = 1, kDragRotate = 2, kDragMove = 3, kDragFrame = 4 };
// Rotation methods: turn about the screen's axes, or keep two angles about the data's X and Z.
enum ViewRotateType { kRotateView = 0, kRotateAxisXZ = 1 };
// Kinds of arrow-key step.
enum ViewKeyKind { kKeyZoom = 0, kKeyRotate = 1, kKeyRotateScreenZ = 2, kKeyMove = 3 };

inline constexpr double kDrawScaleMin = 10.0;
inline constexpr double kDrawScaleMax = 10000000.0;
// View units per pixel.
inline constexpr double kViewUnitsPerPixel = 0.005;

// Ortho box and depth for a client area of width × height pixels at the given zoom (percent)
// and axis size (the axis drawer's Size setting, percent).
ProjectionParams ComputeProjection(int width, int height, double drawScale, double axisSize);

// Angle normalised into [0, 360) with a resolution of one thousandth of a degree.
double NormalizeAxisAngle(double degrees);

class CViewTransform {
 public:
  CViewTransform();

  // ---- state -------------------------------------------------------------------------------
  double DrawScale() const { return drawScale_; }
  // Rotation R and placement S (diagonal DrawScale/100, translation in elements 12, 13).
  const Mat4& Rotation() const { return rotation_; }
  const Mat4& Placement() const { return placement_; }
  // S·R: where a world point is shown.
  Mat4 ModelMatrix() const;
  // Replaces R; m must be a pure rotation (the stored axis angles are not touched).
  void SetRotation(const Mat4& m) { rotation_ = m; }
  double TranslationX() const { return placement_[12]; }
  double TranslationY() const { return placement_[13]; }
  // Non-finite values are ignored.
  void SetTranslation(double x, double y);
  double AxisAngleX() const { return axisAngleX_; }
  double AxisAngleZ() const { return axisAngleZ_; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }

  // Plain settings and drag state, changed directly by their owners (INI, interaction).
  double KeySettingRotateDelta = 2.0;  // degrees per arrow-key rotation step
  int MouseRotateType = kRotateView;   // ViewRotateType
  int DragMode = kDragNone;            // ViewDragMode
  int LastMouseX = 0, LastMouseY = 0;  // client pixel of the previous drag step
  bool ViewChanged = false;            // the drawers' view-dependent lists are stale
  bool WindowSizeChangeFlg = false;    // applying settings resizes the window

  // ---- operations ---------------------------------------------------------------------------
  ProjectionParams Projection(int width, int height, double axisSize) const {
    return ComputeProjection(width, height, drawScale_, axisSize);
  }
  // Client pixel to view units (z = 0).
  std::array<double, 3> ScreenToView(double x, double y) const;
  // Extent of the scale box's eight corners under S·R.
  ViewBounds ProjectedBounds(const ScaleBox& box) const;
  // Zooms so the scale box fills 75 % of the window's limiting side and centres the world
  // origin; a degenerate box keeps the zoom. Sets ViewChanged; the caller re-applies the
  // projection.
  void FitToWindow(const ScaleBox& box);
  // One of the seven fixed directions (0 oblique, 1..6 the XY, XZ, YZ planes from minus and
  // plus); other types leave the identity rotation. Sets ViewChanged.
  void SetViewPreset(int type);
  // R <- Rx(angleX)·Rz(angleZ) with both angles normalised and stored.
  void SetAxisRotate(double angleX, double angleZ);
  // Rotation from the Z-axis direction and the turn about it (the stored DrawRotate form).
  void SetRotateFromZAxis(double vx, double vy, double vz, double angle);
  ZAxisRotate GetZAxisRotate() const;
  // Zoom clamped to 10 .. 10 000 000; the diagonal of S follows, the translation is kept.
  void SetDrawScale(double value);
  // Sizes of 0 or below become 1. The zoom is not adapted.
  void SetWindowSize(int width, int height);
  // Zoom step: multiplicative above 75 %, linear at or below; the window centre stays fixed.
  void ZoomBy(double amount);
  // One mouse-move step of the current drag to client pixel (x, y).
  void DragTo(int x, int y);
  // One arrow-key step; h and v are the horizontal and vertical amounts.
  void KeyStep(int kind, double h, double v);

  // ---- setting-file forms of the view keys -------------------------------------------------
  // DrawPosition: the translation × 400.
  std::array<double, 2> DrawPosition() const;
  void SetDrawPosition(double x, double y);
  // DrawAxisRotate: "0,0,0" for view rotation, "1,%f,%f" with the two angles otherwise.
  std::string DrawAxisRotateText() const;
  // Reading DrawAxisRotate: a method below 0.5 selects view rotation and keeps R; otherwise the
  // XZ-axis method with the two angles.
  void ReadDrawAxisRotate(double method, double angleX, double angleZ);

 private:
  double drawScale_ = 100.0;
  Mat4 rotation_;
  Mat4 placement_;
  double axisAngleX_ = 0.0;
  double axisAngleZ_ = 0.0;
  int windowWidth_ = 775;
  int windowHeight_ = 560;
};

}  // namespace tarvex

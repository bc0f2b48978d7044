// The camera: fixed view directions, axis-angle normalisation, the Z-axis form of the rotation,
// zoom limits, fit, drag and key steps, screen conversion, projection numbers and the forms
// the setting file stores.
#include "model/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tarvex {
namespace {

// cos 45° and sin 45°, used for the oblique preset's expected columns.
constexpr double kH = 0.70710678118654752;  // sqrt(1/2)

// A tolerance of 0 requires exact equality.
void ExpectMatNear(const Mat4& a, const Mat4& b, double tol, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << what << " element " << i;
}

// Rotation matrix from the images of the three data axes (its columns).
Mat4 FromColumns(const double x[3], const double y[3], const double z[3]) {
  // Writes x into elements 0 to 2, y into 4 to 6 and z into 8 to 10, so each group of four
  // elements is one column. All other elements keep their identity values.
  Mat4 m = MatIdentity();
  for (int i = 0; i < 3; ++i) {
    m[i] = x[i];
    m[4 + i] = y[i];
    m[8 + i] = z[i];
  }
  return m;
}

Mat4 Compose(Mat4 a, const Mat4& b) {
  MatMultiply(a, b);
  return a;
}

// ---- presets --------------------------------------------------------------------------------

struct PresetCase {
  // The preset number, the stored angles expected under the XZ method, and the images of the three
  // data axes.
  int type;
  double angleX, angleZ;
  double x[3], y[3], z[3];  // where the data's X, Y, Z axes are shown
};

class ViewPresetTest : public ::testing::TestWithParam<PresetCase> {};

// Under the view method a preset replaces any earlier rotation but leaves the stored angles, the
// scale and the shift alone. Under the XZ method it also stores the preset's angles, and both
// methods must give the same matrix.
TEST_P(ViewPresetTest, BothRotationMethodsGiveTheSameMatrix) {
  const PresetCase& c = GetParam();
  Mat4 expected = FromColumns(c.x, c.y, c.z);

  CViewTransform view;
  view.SetDrawScale(250);
  view.SetTranslation(0.3, -0.1);
  view.KeyStep(kKeyRotate, 3, 7);  // some earlier rotation the preset must replace
  view.ViewChanged = false;
  // Angles (12, 34) are stored before the preset so the test can see whether the view method
  // changes them.
  view.SetAxisRotate(12, 34);
  view.SetViewPreset(c.type);
  ExpectMatNear(view.Rotation(), expected, 1e-12, "view method type " + std::to_string(c.type));
  EXPECT_TRUE(view.ViewChanged);
  // The view method leaves the stored angles alone; zoom and shift never change.
  EXPECT_DOUBLE_EQ(view.AxisAngleX(), 12);
  EXPECT_DOUBLE_EQ(view.AxisAngleZ(), 34);
  EXPECT_DOUBLE_EQ(view.DrawScale(), 250);
  EXPECT_DOUBLE_EQ(view.TranslationX(), 0.3);
  EXPECT_DOUBLE_EQ(view.TranslationY(), -0.1);

  CViewTransform xz;
  xz.MouseRotateType = kRotateAxisXZ;
  xz.SetViewPreset(c.type);
  ExpectMatNear(xz.Rotation(), expected, 1e-12, "XZ method type " + std::to_string(c.type));
  EXPECT_NEAR(xz.AxisAngleX(), c.angleX, 1e-9);
  EXPECT_NEAR(xz.AxisAngleZ(), c.angleZ, 1e-9);
}

// The preset types by name: the oblique view, then each plane seen from minus and plus.
std::string PresetName(int type) {
  // Indexed by type with no range check, so only types 0 to 6 may be passed; every instantiated
  // case uses one of those.
  static const char* const kNames[] = {"oblique", "xy_minus", "xy_plus", "xz_minus", "xz_plus", "yz_minus", "yz_plus"};
  return kNames[type];
}

// The lambda names each generated test by its preset, for example
// AllSeven/ViewPresetTest.BothRotationMethodsGiveTheSameMatrix/oblique.
INSTANTIATE_TEST_SUITE_P(AllSeven, ViewPresetTest,
                         ::testing::Values(
                             // Oblique: X goes right and down/back, Y right and up/front... Z up and toward the viewer.
                             PresetCase{0, 315, 315, {kH, -0.5, 0.5}, {kH, 0.5, -0.5}, {0, kH, kH}},
                             PresetCase{1, 180, 0, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
                             PresetCase{2, 0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                             PresetCase{3, 270, 180, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                             PresetCase{4, 270, 0, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                             PresetCase{5, 270, 90, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                             PresetCase{6, 270, 270, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}),
                         [](const auto& info) { return PresetName(info.param.type); });

TEST(ViewTransformTest, UnknownPresetLeavesTheIdentity) {
  // Out-of-range types leave exactly the identity rotation, even after SetAxisRotate(40, 50) has
  // set another one.
  for (int type : {-1, 7, 1000}) {
    CViewTransform view;
    view.SetAxisRotate(40, 50);
    view.SetViewPreset(type);
    ExpectMatNear(view.Rotation(), MatIdentity(), 0, "type " + std::to_string(type));
  }
}

// ---- axis angles ----------------------------------------------------------------------------

TEST(ViewTransformTest, AxisAnglesAreNormalisedToThousandthsInZeroTo360) {
  // The cases show truncation toward zero to thousandths before wrapping into [0, 360). 0.0015
  // becomes 0.001 rather than 0.002, and 359.9999 becomes 359.999 rather than 0. −0.0004 becomes
  // 0, not 359.999. Past whole turns are removed: 1000000.25 − 2777 × 360 = 280.25. NaN and
  // infinity become 0.
  struct Case {
    double in, out;
  } cases[] = {
      {-30, 330},
      {725, 5},
      {0, 0},
      {360, 0},
      {359.9999, 359.999},
      {-0.0004, 0},
      {0.0015, 0.001},
      {-719.5, 0.5},
      {-725, 355},
      {-1000.5, 79.5},
      {1000000.25, 280.25},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) {
    double a = NormalizeAxisAngle(c.in);
    EXPECT_NEAR(a, c.out, 1e-9) << c.in;
    EXPECT_GE(a, 0.0) << c.in;
    EXPECT_LT(a, 360.0) << c.in;
  }
}

TEST(ViewTransformTest, AxisRotateStoresAnglesAndSpinsAboutZBeforeTilting) {
  CViewTransform view;
  // Stored as (330, 5), because both angles pass through the same normalisation.
  view.SetAxisRotate(-30, 725);
  EXPECT_NEAR(view.AxisAngleX(), 330, 1e-9);
  EXPECT_NEAR(view.AxisAngleZ(), 5, 1e-9);

  // Rx(90)·Rz(90): data X spins to Y, then Y tilts to Z, so X ends up toward the viewer.
  view.SetAxisRotate(90, 90);
  // Data X, (1, 0, 0), ends up at (0, 0, 1).
  auto p = MatTransformPoint(view.Rotation(), 1, 0, 0);
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 0, 1e-12);
  EXPECT_NEAR(p[2], 1, 1e-12);
}

// ---- DrawRotate form ------------------------------------------------------------------------

TEST(ViewTransformTest, ZAxisFormOfKnownRotations) {
  struct Case {
    const char* name;
    Mat4 r;
    // The vector and the angle of the Z-axis form. In these cases the vector is where the rotation
    // sends data Z: X by 90 sends it to (0, −1, 0). A turn about Z keeps the vector (0, 0, 1) and
    // carries the signed angle, so −30 stays −30 and is not 330.
    ZAxisRotate z;
  } cases[] = {
      {"identity", MatIdentity(), {0, 0, 1, 0}},
      {"half turn about X", MatRotateX(180), {0, 0, -1, 180}},
      {"quarter turn about X", MatRotateX(90), {0, -1, 0, 90}},
      {"turn about Z", MatRotateZ(30), {0, 0, 1, 30}},
      {"clockwise turn about Z", MatRotateZ(-30), {0, 0, 1, -30}},
  };
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetRotateFromZAxis(c.z.vx, c.z.vy, c.z.vz, c.z.angle);
    ExpectMatNear(view.Rotation(), c.r, 1e-9, std::string(c.name) + " (read)");
    ZAxisRotate z = view.GetZAxisRotate();
    EXPECT_NEAR(z.vx, c.z.vx, 1e-9) << c.name;
    EXPECT_NEAR(z.vy, c.z.vy, 1e-9) << c.name;
    EXPECT_NEAR(z.vz, c.z.vz, 1e-9) << c.name;
    // The angle gets a looser tolerance than the vector.
    EXPECT_NEAR(z.angle, c.z.angle, 1e-7) << c.name;
  }
}

TEST(ViewTransformTest, ZAxisFormRoundTripsTheRotation) {
  struct Case {
    const char* name;
    Mat4 r;
  } cases[] = {
      {"oblique preset", Compose(MatRotateX(315), MatRotateZ(315))},
      {"XZ plane preset", Compose(MatRotateX(270), MatRotateZ(180))},
      {"YZ plane preset", Compose(MatRotateX(270), MatRotateZ(90))},
      {"negative turn", Compose(Compose(MatRotateZ(40), MatRotateY(70)), MatRotateZ(-120))},
      {"positive turn", Compose(Compose(MatRotateZ(-150), MatRotateY(20)), MatRotateZ(95))},
      {"nearly edge-on", Compose(Compose(MatRotateZ(10), MatRotateY(89.9)), MatRotateZ(33))},
      {"nearly upside down", Compose(Compose(MatRotateZ(-60), MatRotateY(179.5)), MatRotateZ(-170))},
      {"mouse drags", Compose(Compose(MatRotateX(-37), MatRotateY(141)), MatRotateZ(8))},
  };
  // Each rotation is written to the Z-axis form and read back under both rotation methods. The
  // cases include near-degenerate ones, edge-on at 89.9° and nearly upside down at 179.5°, and the
  // read-back matrix must match in every case.
  for (const Case& c : cases) {
    for (int method : {kRotateView, kRotateAxisXZ}) {
      CViewTransform written;
      written.SetRotation(c.r);
      ZAxisRotate z = written.GetZAxisRotate();
      CViewTransform read;
      read.MouseRotateType = method;
      read.SetRotateFromZAxis(z.vx, z.vy, z.vz, z.angle);
      ExpectMatNear(read.Rotation(), c.r, 1e-9, std::string(c.name) + " method " + std::to_string(method));
    }
  }
}

TEST(ViewTransformTest, ZAxisPointingAwayOnlyAcceptsTheHalfTurn) {
  const Mat4 start = Compose(MatRotateX(315), MatRotateZ(315));
  struct Case {
    const char* name;
    int method;
    double vx, vz, angle;
    Mat4 expected;
    // SetRotation after SetAxisRotate(1, 2) replaces the matrix but leaves the stored angles at 1
    // and 2. These columns say what each read leaves in them.
    double angleX, angleZ;  // stored axis angles afterwards
  } cases[] = {
      {"other turn keeps the rotation", kRotateView, 0, -1, 90, start, 1, 2},
      {"within 0.00001 of -Z keeps it too", kRotateView, 0.004, -1, 45, start, 1, 2},
      {"half turn, view method", kRotateView, 0, -1, 180, MatRotateX(180), 1, 2},
      {"minus half turn, view method", kRotateView, 0, -2, -180.0005, MatRotateX(180), 1, 2},
      {"half turn, XZ method stores the angles", kRotateAxisXZ, 0, -1, 180, MatRotateX(180), 180, 0},
  };
  // A vector pointing at −Z is accepted only with a half turn. −180.0005 counts as one, and the
  // vector's length does not matter ((0, 0, −2)). Any other angle leaves the earlier rotation in
  // place. Only the XZ method stores the resulting angles (180, 0).
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetAxisRotate(1, 2);
    view.SetRotation(start);
    view.MouseRotateType = c.method;
    view.SetRotateFromZAxis(c.vx, 0, c.vz, c.angle);
    ExpectMatNear(view.Rotation(), c.expected, 1e-12, c.name);
    EXPECT_NEAR(view.AxisAngleX(), c.angleX, 1e-9) << c.name;
    EXPECT_NEAR(view.AxisAngleZ(), c.angleZ, 1e-9) << c.name;
  }
}

TEST(ViewTransformTest, NonFiniteZAxisFormIsIgnored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CViewTransform view;
  view.SetRotation(MatRotateX(30));
  // A NaN component or an infinite angle is ignored, so the rotation stays exactly X by 30.
  view.SetRotateFromZAxis(nan, 0, 1, 0);
  view.SetRotateFromZAxis(0, 0, 1, std::numeric_limits<double>::infinity());
  ExpectMatNear(view.Rotation(), MatRotateX(30), 0, "non-finite input");
}

// ---- zoom -----------------------------------------------------------------------------------

TEST(ViewTransformTest, ZoomIsLinearUpTo75AndClampedTo10And10Million) {
  // At 75 or below the amount is added: 40 − 12.5 = 27.5, and 12 − 5 = 7 is clamped to 10. Above
  // 75 the scale is multiplied by 1.02^amount. 100 × 1.02⁻¹⁰⁰⁰ is clamped to 10, and 9e6 × 1.02¹⁰
  // ≈ 1.1e7 is clamped to 1e7.
  struct Case {
    const char* name;
    double start, amount, expected;
  } cases[] = {
      {"linear at 75", 75, 5, 80},
      {"multiplicative just above 75", 75.0001, 5, 75.0001 * std::pow(1.02, 5)},
      {"multiplicative at 100", 100, -3, 100 * std::pow(1.02, -3)},
      {"linear below 75", 40, -12.5, 27.5},
      {"lower clamp, linear", 12, -5, 10},
      {"lower clamp, multiplicative", 100, -1000, 10},
      {"upper clamp", 9000000, 10, 10000000},
  };
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetDrawScale(c.start);
    view.SetTranslation(0.4, -0.2);
    view.ZoomBy(c.amount);
    // k is the factor the zoom actually applied after clamping; the translation must scale by the
    // same factor.
    double k = c.expected / c.start;
    EXPECT_NEAR(view.DrawScale(), c.expected, c.expected * 1e-12) << c.name;
    // The window centre stays put: the translation scales with the zoom.
    EXPECT_NEAR(view.TranslationX(), 0.4 * k, 1e-12) << c.name;
    EXPECT_NEAR(view.TranslationY(), -0.2 * k, 1e-12) << c.name;
    // The diagonal scale elements of the placement matrix equal the scale divided by 100, so a
    // scale of 100 is a factor of 1.
    for (int i : {0, 5, 10}) EXPECT_NEAR(view.Placement()[i], c.expected / 100, 1e-12) << c.name;
  }
}

TEST(ViewTransformTest, RepeatedZoomOutStopsAt10AndThenKeepsTheTranslation) {
  CViewTransform view;
  view.SetTranslation(0.5, 0.25);
  // Three hundred steps of −10 reach the limit of 10. Once clamped, later steps apply a factor of
  // 1, so the shift ends at 10/100 of its start: 0.5 → 0.05 and 0.25 → 0.025.
  for (int i = 0; i < 300; ++i) view.ZoomBy(-10);
  EXPECT_DOUBLE_EQ(view.DrawScale(), 10);
  EXPECT_NEAR(view.TranslationX(), 0.05, 1e-12);
  EXPECT_NEAR(view.TranslationY(), 0.025, 1e-12);
}

TEST(ViewTransformTest, SetDrawScaleClampsAndKeepsTheTranslation) {
  struct Case {
    double in, out;
  } cases[] = {{250, 250},
               {5, 10},
               {-3, 10},
               {2e7, 1e7},
               {std::numeric_limits<double>::infinity(), 1e7},
               {std::numeric_limits<double>::quiet_NaN(), 100}};
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetDrawPosition(100, -40);
    view.SetDrawScale(c.in);
    EXPECT_DOUBLE_EQ(view.DrawScale(), c.out) << c.in;
    for (int i : {0, 5, 10}) EXPECT_DOUBLE_EQ(view.Placement()[i], c.out / 100) << c.in;
    EXPECT_DOUBLE_EQ(view.DrawPosition()[0], 100) << c.in;
    EXPECT_DOUBLE_EQ(view.DrawPosition()[1], -40) << c.in;
  }
}

// ---- fit ------------------------------------------------------------------------------------

TEST(ViewTransformTest, FitFillsThreeQuartersOfTheLimitingSide) {
  struct Case {
    const char* name;
    double startScale;
    ScaleBox box;
    bool rescaled;
    double expected;
  } cases[] = {
      // 775 x 560 pixels = 3.875 x 2.8 view units.
      {"2 x 1 box", 100, {{-1, -0.5, 0}, {1, 0.5, 0}}, true, 145.3125},
      {"same box measured at 200 %", 200, {{-1, -0.5, 0}, {1, 0.5, 0}}, true, 145.3125},
      {"height limits", 100, {{0, 0, -3}, {1, 2, 3}}, true, 105},
      {"Y collapsed: width alone", 100, {{-2, 0, 0}, {2, 0, 0}}, true, 72.65625},
      {"X collapsed: unchanged", 100, {{0, -2, 0}, {0, 2, 0}}, false, 100},
      {"all collapsed: unchanged", 100, {{0, 0, 0}, {0, 0, 0}}, false, 100},
      {"upper clamp", 9000000, {{-1e-5, -0.5e-5, 0}, {1e-5, 0.5e-5, 0}}, true, 10000000},
      {"lower clamp", 10, {{-1000, -1000, 0}, {1000, 1000, 0}}, true, 10},
  };
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetDrawScale(c.startScale);
    view.SetTranslation(0.7, -0.3);
    view.FitToWindow(c.box);
    EXPECT_TRUE(view.ViewChanged) << c.name;
    EXPECT_NEAR(view.DrawScale(), c.expected, 1e-9) << c.name;
    for (int i : {0, 5, 10}) EXPECT_NEAR(view.Placement()[i], c.expected / 100, 1e-12) << c.name;
    // A rescale brings the world origin to the window centre.
    EXPECT_DOUBLE_EQ(view.TranslationX(), c.rescaled ? 0 : 0.7) << c.name;
    EXPECT_DOUBLE_EQ(view.TranslationY(), c.rescaled ? 0 : -0.3) << c.name;
  }
}

TEST(ViewTransformTest, FitUsesTheStoredWindowSize) {
  CViewTransform view;
  // 400 × 800 pixels is 2 × 4 view units, so the 2-unit box gives min(2/2, 4/2) × 75 = 75.
  view.SetWindowSize(400, 800);  // 2 x 4 view units
  view.FitToWindow(ScaleBox{{-1, -1, -1}, {1, 1, 1}});
  EXPECT_NEAR(view.DrawScale(), 75, 1e-9);
}

TEST(ViewTransformTest, ProjectedBoundsTurnScaleAndShiftTheEightCorners) {
  CViewTransform view;
  // Turning 90° about Z makes x′ = −y and y′ = x. The box then spans x′ ∈ [−1, 0], y′ ∈ [0, 2] and
  // z ∈ [−1, 3]. A scale of 200 doubles these, and the shift is added to x and y only, so depth is
  // not shifted.
  view.SetAxisRotate(0, 90);  // X -> Y, Y -> -X
  view.SetDrawScale(200);
  view.SetTranslation(0.5, -1);
  ViewBounds b = view.ProjectedBounds(ScaleBox{{0, 0, -1}, {2, 1, 3}});
  EXPECT_NEAR(b.xmin, -2 + 0.5, 1e-12);
  EXPECT_NEAR(b.xmax, 0 + 0.5, 1e-12);
  EXPECT_NEAR(b.ymin, 0 - 1, 1e-12);
  EXPECT_NEAR(b.ymax, 4 - 1, 1e-12);
  EXPECT_NEAR(b.zmin, -2, 1e-12);
  EXPECT_NEAR(b.zmax, 6, 1e-12);
}

// ---- drag and keys --------------------------------------------------------------------------

TEST(ViewTransformTest, DragStepsByMode) {
  struct Case {
    const char* name;
    int mode, method;
    // Each drag starts at (100, 100): for example, (104, 96) is 4 right and 4 up.
    int toX, toY;  // from (100, 100)
    double scale, tx, ty;
    // Not used for the XZ case, whose rotation is checked as a whole matrix below.
    double xImage[3];  // where the data's X axis ends up
    // The stored angles after the drag: only the XZ method changes them. 50 right adds 50 × 0.8 =
    // 40 to Z (6 → 46), and 25 up adds −20 to X (5 → −15 → 345).
    double angleX, angleZ;
  } cases[] = {
      {"zoom: right and up enlarges", kDragZoom, kRotateView, 104, 96, 100 * 1.0404, 0, 0, {1, 0, 0}, 5, 6},
      {"move follows the mouse", kDragMove, kRotateView, 120, 130, 100, 0.1, -0.15, {1, 0, 0}, 5, 6},
      {"rotate right: one degree per pixel about screen Y",
       kDragRotate,
       kRotateView,
       190,
       100,
       100,
       0,
       0,
       {0, 0, -1},
       5,
       6},
      {"rotate in the XZ method: 0.8 degree per pixel",
       kDragRotate,
       kRotateAxisXZ,
       150,
       75,
       100,
       0,
       0,
       {NAN, NAN, NAN},
       345,
       46},
      {"frame drag leaves the camera", kDragFrame, kRotateView, 150, 75, 100, 0, 0, {1, 0, 0}, 5, 6},
  };
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetAxisRotate(5, 6);
    // Replaces the rotation with the identity while leaving the stored angles at 5 and 6.
    view.SetRotation(MatIdentity());
    view.MouseRotateType = c.method;
    view.DragMode = c.mode;
    view.LastMouseX = view.LastMouseY = 100;
    // Zoom takes (dx − dy)/4 = (4 + 4)/4 = 2 → 100 × 1.02² = 104.04. A move of 20 right and 30
    // down shifts by 0.1 and −0.15 at 0.005 per pixel. Ninety pixels right turns data X to (0, 0,
    // −1). A frame drag still updates the last mouse position and ViewChanged.
    view.DragTo(c.toX, c.toY);
    EXPECT_TRUE(view.ViewChanged) << c.name;
    EXPECT_EQ(view.LastMouseX, c.toX) << c.name;
    EXPECT_EQ(view.LastMouseY, c.toY) << c.name;
    EXPECT_NEAR(view.DrawScale(), c.scale, 1e-9) << c.name;
    EXPECT_NEAR(view.TranslationX(), c.tx, 1e-12) << c.name;
    EXPECT_NEAR(view.TranslationY(), c.ty, 1e-12) << c.name;
    EXPECT_NEAR(view.AxisAngleX(), c.angleX, 1e-9) << c.name;
    EXPECT_NEAR(view.AxisAngleZ(), c.angleZ, 1e-9) << c.name;
    if (c.method == kRotateAxisXZ) {
      ExpectMatNear(view.Rotation(), Compose(MatRotateX(345), MatRotateZ(46)), 1e-12, c.name);
    } else {
      auto p = MatTransformPoint(view.Rotation(), 1, 0, 0);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.xImage[i], 1e-12) << c.name;
    }
  }
}

TEST(ViewTransformTest, ViewRotationDragsTurnAboutTheScreenAxes) {
  // Right by 90 pixels turns X away from the viewer; then down by 90 tilts that direction
  // (about the screen's X axis) to the top. Applying the turns the other way round would
  // leave X pointing away.
  CViewTransform view;
  view.DragMode = kDragRotate;
  // First, 90 right turns data X to point away from the viewer, (0, 0, −1).
  view.DragTo(90, 0);
  // Then 90 down, about the screen's X axis, brings that direction to (0, 1, 0).
  view.DragTo(90, 90);
  auto p = MatTransformPoint(view.Rotation(), 1, 0, 0);
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 1, 1e-12);
  EXPECT_NEAR(p[2], 0, 1e-12);
}

TEST(ViewTransformTest, DragWithoutModeDoesNothing) {
  CViewTransform view;
  view.LastMouseX = 3;
  view.LastMouseY = 4;
  // With no drag mode set, not even the last mouse position is recorded.
  view.DragTo(50, 60);
  EXPECT_FALSE(view.ViewChanged);
  EXPECT_EQ(view.LastMouseX, 3);
  EXPECT_EQ(view.LastMouseY, 4);
  ExpectMatNear(view.Rotation(), MatIdentity(), 0, "rotation");
  ExpectMatNear(view.Placement(), MatIdentity(), 0, "placement");
}

TEST(ViewTransformTest, KeyStepsByKind) {
  struct Case {
    const char* name;
    int kind, method;
    double h, v;
    double scale, tx, ty;
    // The expected rotation for each key step. With a delta of 2.5, a zoom of h 2 and v −2 gives
    // (2 + 2)/4 = 1 → 102. A move shifts by 0.005 per unit with v negated: −4 → −0.02 and 6 →
    // −0.03. A view-method turn is v × 2.5 about X and h × 2.5 about Y. Under the XZ method, v =
    // −4 takes the X angle from 5 to 355 and h = 1 takes Z from 6 to 8.5. Screen Z with 3 and 1
    // gives 5°, matching (h − v) × 2.5, and does nothing under the XZ method.
    Mat4 rotation;
    double angleX, angleZ;
  } cases[] = {
      {"zoom", kKeyZoom, kRotateView, 2, -2, 102, 0, 0, MatIdentity(), 5, 6},
      {"move", kKeyMove, kRotateView, -4, 6, 100, -0.02, -0.03, MatIdentity(), 5, 6},
      {"rotate, view method", kKeyRotate, kRotateView, 1, 2, 100, 0, 0,
       Compose(MatRotateX(2 * 2.5), MatRotateY(1 * 2.5)), 5, 6},
      {"rotate, XZ method", kKeyRotate, kRotateAxisXZ, 1, -4, 100, 0, 0, Compose(MatRotateX(355), MatRotateZ(8.5)), 355,
       8.5},
      {"screen Z, view method", kKeyRotateScreenZ, kRotateView, 3, 1, 100, 0, 0, MatRotateZ(5), 5, 6},
      {"screen Z, XZ method does nothing", kKeyRotateScreenZ, kRotateAxisXZ, 3, 1, 100, 0, 0, MatIdentity(), 5, 6},
  };
  for (const Case& c : cases) {
    CViewTransform view;
    view.KeySettingRotateDelta = 2.5;
    view.SetAxisRotate(5, 6);
    view.SetRotation(MatIdentity());
    view.MouseRotateType = c.method;
    view.KeyStep(c.kind, c.h, c.v);
    EXPECT_TRUE(view.ViewChanged) << c.name;
    EXPECT_NEAR(view.DrawScale(), c.scale, 1e-9) << c.name;
    EXPECT_NEAR(view.TranslationX(), c.tx, 1e-12) << c.name;
    EXPECT_NEAR(view.TranslationY(), c.ty, 1e-12) << c.name;
    ExpectMatNear(view.Rotation(), c.rotation, 1e-12, c.name);
    EXPECT_NEAR(view.AxisAngleX(), c.angleX, 1e-9) << c.name;
    EXPECT_NEAR(view.AxisAngleZ(), c.angleZ, 1e-9) << c.name;
  }
}

// ---- window, screen and projection ----------------------------------------------------------

TEST(ViewTransformTest, ScreenToViewCentresAndFlipsY) {
  struct Case {
    int w, h;
    double x, y, ex, ey;
  } cases[] = {
      {775, 560, 0, 0, -1.9375, 1.4},
      {775, 560, 775, 560, 1.9375, -1.4},
      {775, 560, 387.5, 280, 0, 0},
      {0, -5, 0.5, 0.5, 0, 0},  // stored as 1 x 1
  };
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetWindowSize(c.w, c.h);
    auto p = view.ScreenToView(c.x, c.y);
    EXPECT_NEAR(p[0], c.ex, 1e-12) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    EXPECT_NEAR(p[1], c.ey, 1e-12) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    EXPECT_EQ(p[2], 0);
  }
}

TEST(ViewTransformTest, WindowSizeBelowOneBecomesOne) {
  struct Case {
    int w, h, ew, eh;
  } cases[] = {{775, 560, 775, 560}, {0, 0, 1, 1}, {-3, 20, 1, 20}, {20, -1, 20, 1}};
  for (const Case& c : cases) {
    CViewTransform view;
    view.SetWindowSize(c.w, c.h);
    EXPECT_EQ(view.WindowWidth(), c.ew);
    EXPECT_EQ(view.WindowHeight(), c.eh);
  }
}

TEST(ViewTransformTest, ProjectionBoundsAndDepth) {
  struct Case {
    int w, h;
    double scale, axisSize;
    float right, top, depth;
    bool drawable;
  } cases[] = {
      {775, 560, 100, 20, 1.9375f, 1.4f, 5.0f, true},
      {300, 600, 250, 0, 0.75f, 1.5f, 8.5f, true},
      {400, 400, 100, 100, 1.0f, 1.0f, 9.0f, true},
      {0, 0, 100, 20, 0, 0, 5.0f, false},  // minimised: no ortho box, no NaN
  };
  for (const Case& c : cases) {
    ProjectionParams p = ComputeProjection(c.w, c.h, c.scale, c.axisSize);
    EXPECT_EQ(p.viewportWidth, c.w);
    EXPECT_EQ(p.viewportHeight, c.h);
    EXPECT_EQ(p.drawable, c.drawable) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(p.right, c.right) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(p.left, -c.right) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(p.top, c.top) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(p.bottom, -c.top) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(p.depth, c.depth) << c.w << "x" << c.h;
  }
}

// ---- stored forms ---------------------------------------------------------------------------

TEST(ViewTransformTest, DrawPositionIsTheTranslationTimes400) {
  CViewTransform view;
  // The draw position is the translation times 400: 100/400 = 0.25 and −40/400 = −0.1. In the
  // other direction, 0.01 × 400 = 4.
  view.SetDrawPosition(100, -40);
  EXPECT_DOUBLE_EQ(view.TranslationX(), 0.25);
  EXPECT_DOUBLE_EQ(view.TranslationY(), -0.1);
  view.SetTranslation(0.01, 2);
  EXPECT_DOUBLE_EQ(view.DrawPosition()[0], 4);
  EXPECT_DOUBLE_EQ(view.DrawPosition()[1], 800);
  // A NaN x is ignored, so x stays at 4.
  view.SetDrawPosition(std::numeric_limits<double>::quiet_NaN(), 1);
  EXPECT_DOUBLE_EQ(view.DrawPosition()[0], 4);
}

TEST(ViewTransformTest, DrawAxisRotateWriteAndRead) {
  CViewTransform view;
  // The text holds the method flag, then the X and Z angles printed with six decimals.
  EXPECT_EQ(view.DrawAxisRotateText(), "0,0,0");
  view.MouseRotateType = kRotateAxisXZ;
  view.SetAxisRotate(30, 45);
  EXPECT_EQ(view.DrawAxisRotateText(), "1,30.000000,45.000000");

  // "0,0,0" switches to the view method and keeps R and the angles.
  view.ReadDrawAxisRotate(0, 0, 0);
  EXPECT_EQ(view.MouseRotateType, kRotateView);
  ExpectMatNear(view.Rotation(), Compose(MatRotateX(30), MatRotateZ(45)), 1e-12, "kept");
  EXPECT_NEAR(view.AxisAngleX(), 30, 1e-9);

  // The first value picks the method: 0.49 selects the view method and 0.5 the XZ method. Under
  // the XZ method the angles set the matrix, so (90, 0) gives X by 90. The angles are also
  // normalised on reading: (−30, 725) is stored as (330, 5).
  view.ReadDrawAxisRotate(1, 90, 0);
  EXPECT_EQ(view.MouseRotateType, kRotateAxisXZ);
  ExpectMatNear(view.Rotation(), MatRotateX(90), 1e-12, "1,90,0");
  view.ReadDrawAxisRotate(0.49, 10, 10);
  EXPECT_EQ(view.MouseRotateType, kRotateView);
  view.ReadDrawAxisRotate(0.5, -30, 725);
  EXPECT_EQ(view.MouseRotateType, kRotateAxisXZ);
  EXPECT_EQ(view.DrawAxisRotateText(), "1,330.000000,5.000000");
}

TEST(ViewTransformTest, DefaultsMatchANewWindow) {
  CViewTransform view;
  // A new camera has scale 100, a 775 × 560 window, a key rotation step of 2, no shift and the
  // identity rotation, whose Z-axis form is (0, 0, 1) with angle 0.
  EXPECT_EQ(view.DrawScale(), 100);
  EXPECT_EQ(view.WindowWidth(), 775);
  EXPECT_EQ(view.WindowHeight(), 560);
  EXPECT_EQ(view.KeySettingRotateDelta, 2.0);
  EXPECT_EQ(view.DrawPosition()[0], 0);
  ZAxisRotate z = view.GetZAxisRotate();
  EXPECT_EQ(z.vz, 1);
  EXPECT_EQ(z.angle, 0);
}

}  // namespace
}  // namespace tarvex

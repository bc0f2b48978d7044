// The cross-section state: a plane perpendicular to X, Y or Z that hides one side of the data
// while the section dialog is open. Positions are data units; the scroll bar runs over
// ScrollRange units of the axis's scale range (of its logarithm on a logarithmic axis). The
// clip plane is numbered 0 .. 5 as GL_CLIP_PLANE0 + n; no OpenGL here.
#pragma once

#include <array>
#include <span>
#include <string>

namespace tarvex {

class CAxisScale;

// Which side stays visible.
enum SectionDirection : int { kSectionMinus = 0, kSectionPlus = 1 };

class CCrossSection {
 public:
  bool ShownFlg = false;
  int Axis = 0;  // 0 X, 1 Y, 2 Z
  int Direction = kSectionMinus;
  double Position[3] = {0, 0, 0};
  double Minimum[3] = {0, 0, 0};
  double Maximum[3] = {0, 0, 0};
  double LogMinimum[3] = {0, 0, 0};
  double LogMaximum[3] = {0, 0, 0};
  double Step[3] = {0, 0, 0};
  bool Logarithmic[3] = {false, false, false};
  double ScrollRange = 1000.0;
  int ScrollMaximum = 1000;
  int ClipPlane = 1;

  // The plane number for the axis and direction: 2 × axis, plus 1 for the minus side.
  void ChooseClipPlane() { ClipPlane = Axis * 2 + (Direction == kSectionPlus ? 0 : 1); }
  // Axis (0 .. 2) and direction (0, 1); other values are ignored.
  void SetAxis(int axis);
  void SetDirection(int direction);
  // After every scale computation: ranges from the axes, each position to the middle of its
  // range (the geometric middle on a logarithmic axis), and the axis moved off a collapsed one.
  void ResetRanges(std::span<const CAxisScale, 3> axes);
  // The scroll position of the current axis's position, 0 .. ScrollMaximum.
  int ScrollPosition() const;
  // Scroll position p (limited to 0 .. ScrollMaximum) to the current axis's position, limited
  // to its range.
  void SetScrollPosition(int p);
  // A typed position; text that is not a number counts as 0. Limited to the range.
  void ApplyText(const std::string& text);
  // The current axis's position as the edit shows it, in the given number format.
  std::string PositionText(int printValueType, int figures) const;
  // The plane (a, b, c, d) in world coordinates that keeps the chosen side; false when the
  // section's axis is collapsed (then no plane is used).
  bool PlaneEquation(std::span<const CAxisScale, 3> axes, double equation[4]) const;
};

}  // namespace tarvex

// CViewWindow: the single view, an OpenGL widget whose whole area shows the graph. It keeps the
// projection in step with its size, draws a frame on every paint from the graph's display
// lists, runs the full rebuild after data or settings changed, turns mouse and key events into
// camera steps, and releases the graph's lists and textures before its context goes away.
// The graph object is owned by the caller and must outlive the widget.
#pragma once

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <string>

#include "desktop/CommandTable.h"
#include "model/ViewInteraction.h"

class QMenu;

namespace tarvex {

class CGraphDraw;
class CPixelImage;

class CViewWindow : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit CViewWindow(CGraphDraw& graph, QWidget* parent = nullptr);
  ~CViewWindow() override;

  CViewInteraction& Interaction() { return interaction_; }
  // Called with the first local file of a drop on the view (the others are ignored).
  std::function<void(const std::string& path)> FileDropped;
  // Shows a text in the status bar, or the idle text again for an empty one: the point under
  // the cursor in the point-information mode.
  std::function<void(const QString& text)> StatusText;

  // The marker menu "選択点マーカー" shown by a right click on a label; its actions carry the
  // command ids above as data.
  QMenu* MarkerMenu() const { return markerMenu_; }
  // "削除": removes the marker whose label was right-clicked.
  void DeleteHitMarker();
  // Every marked point as a tab-separated table on the clipboard; false when none is marked.
  bool CopyMarkersAsTable();
  // The status-bar text for the point under client pixel (x, y) in device pixels; empty when
  // no point is there.
  QString PointTextAt(int x, int y) const;

  // The rebuild routine: initial GL state, every display list, the projection, a redraw. Before
  // the context exists it is remembered and done when the context is made.
  void RebuildAndRedraw();
  // The background and plane pictures looked up beside path (they become textures, so this too
  // waits for the context when there is none yet).
  void ReloadImagesBeside(const std::string& path);
  // A picture opened by name becomes the background; false when it cannot be loaded.
  bool LoadBackground(const std::string& path);
  // The picture of a scale plane (0 XY, 1 XZ, 2 YZ); false when it cannot be loaded.
  bool LoadPlaneImage(int plane, const std::string& path);
  // Draws one frame of the view's size off the screen's path and writes it to path in the
  // format of its extension. False when there is no context or area, or the file cannot be
  // written.
  bool SavePicture(const std::string& path);
  // The same frame as a picture (null when there is no context or area), for the clipboard.
  QImage Picture();
  // Whether the last frame drew the coarse stand-in of the data (the view was moving).
  bool StandInDrawn() const;
  // How long the view must stay still before the full lists are drawn again.
  static constexpr int kSettleMilliseconds = 150;
  // Client size in device pixels.
  int PixelWidth() const;
  int PixelHeight() const;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The view shows no focus: gaining or losing it draws no frame (QWidget's would redraw all
  // of a big graph on the click that starts a drag).
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // One frame of the view's size, drawn off the screen's path and read back.
  bool RenderPicture(CPixelImage& image);
  void ReleaseGl();
  void Apply(const InteractionResult& r);
  void RebuildNow();
  void ShowHoverText();
  // A drag, wheel turn or arrow key moved the view: frames draw the stand-in until the view
  // has been still for kSettleMilliseconds.
  void ViewMoved();
  void ViewSettled();
  void BuildStandIn();

  CGraphDraw& graph_;
  CViewInteraction interaction_;
  bool glReady_ = false;
  bool pendingRebuild_ = false;
  bool pendingImages_ = false;
  std::string pendingImagePath_;
  QMenu* markerMenu_ = nullptr;
  // The hover read-out runs at most once per interval, for the last position seen.
  QTimer hoverTimer_;
  QPoint hoverAt_;
  bool hoverShown_ = false;
  // Frame timing for TARVEX_RENDER_TRACE (app/Trace.h): the detail the last paint drew with, the
  // list building since the last frame reached the screen, and the last paint's time.
  const char* frameDetail_ = "full";
  double frameListsMs_ = 0;
  double frameDrawMs_ = 0;
  long framesShown_ = 0;
  bool rebuiltSinceFrame_ = false;
  bool paintedSinceShown_ = false;
  void TraceFrameShown();
  QTimer settleTimer_;
  bool standInPending_ = false;  // a rebuild ran; the stand-in is made after its first frame
};

}  // namespace tarvex

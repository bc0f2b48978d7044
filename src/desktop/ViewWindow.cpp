// The view widget: context set-up, frames, the rebuild routine and the input events.
#include "desktop/ViewWindow.h"

#include <GL/gl.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <cmath>

#include "gl/GlContext.h"
#include "gl/GlViewState.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"
#include "model/PointPick.h"
#include "platform/Trace.h"

namespace tarvex {

namespace {

// The widget's context as the picture code sees it; reading back reads the widget's frame
// buffer, which Qt binds when the context is made current.
class WidgetGlContext : public GlContext {
 public:
  explicit WidgetGlContext(CViewWindow& view) : view_(view) {}
  bool MakeCurrent() override {
    view_.makeCurrent();
    return view_.context() != nullptr && view_.context()->isValid();
  }
  int Width() const override { return view_.PixelWidth(); }
  int Height() const override { return view_.PixelHeight(); }

 private:
  CViewWindow& view_;
};

// Mouse-key flags of an event: the buttons held now and Shift and Ctrl.
int MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int f = 0;
  if (buttons & Qt::LeftButton) f |= kMkLeft;
  if (buttons & Qt::RightButton) f |= kMkRight;
  if (buttons & Qt::MiddleButton) f |= kMkMiddle;
  if (modifiers & Qt::ShiftModifier) f |= kMkShift;
  if (modifiers & Qt::ControlModifier) f |= kMkControl;
  return f;
}

}  // namespace

CViewWindow::CViewWindow(CGraphDraw& graph, QWidget* parent)
    : QOpenGLWidget(parent), graph_(graph), interaction_(graph) {
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  // A new view shows the oblique direction.
  graph_.View.SetViewPreset(0);
  // Big data is drawn coarse while the view moves. The coarse lists are made once the first
  // frame of a rebuild is on the screen, so they never delay it.
  connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
    if (standInPending_) BuildStandIn();
  });
  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(kSettleMilliseconds);
  connect(&settleTimer_, &QTimer::timeout, this, &CViewWindow::ViewSettled);
  // Moves without a button reach the point-information read-out.
  setMouseTracking(true);
  interaction_.RefreshLabels = [this] {
    if (!glReady_) return;
    makeCurrent();
    graph_.PointInfoDrawer.Refresh(graph_, graph_.Context());
  };

  markerMenu_ = new QMenu(QString::fromUtf8(kMarkerMenu), this);
  markerMenu_->setObjectName(QStringLiteral("MarkerMenu"));
  for (const CommandRow& row : CommandRows()) {
    if (row.popup != kMarkerMenu) continue;
    QAction* a = markerMenu_->addAction(QString::fromUtf8(row.text));
    a->setData(row.id);
    a->setStatusTip(QString::fromUtf8(row.prompt));
    if (row.id == kCmdMarkerDelete) connect(a, &QAction::triggered, this, &CViewWindow::DeleteHitMarker);
    if (row.id == kCmdMarkerCopyTable) connect(a, &QAction::triggered, this, &CViewWindow::CopyMarkersAsTable);
  }
  // The right click's memory of the label ends with the menu, whatever was chosen.
  connect(markerMenu_, &QMenu::aboutToHide, this, [this] { graph_.Selection.MenuPendingFlg = false; });

  hoverTimer_.setSingleShot(true);
  hoverTimer_.setInterval(30);
  connect(&hoverTimer_, &QTimer::timeout, this, &CViewWindow::ShowHoverText);
  if (TraceOn()) connect(this, &QOpenGLWidget::frameSwapped, this, &CViewWindow::TraceFrameShown);
}

void CViewWindow::TraceFrameShown() {
  // The window also shows the last frame again when other parts of it are redrawn.
  if (!paintedSinceShown_) return;
  paintedSinceShown_ = false;
  if (rebuiltSinceFrame_) RenderTrace("first frame");
  TraceFrame(++framesShown_, frameDetail_, frameListsMs_, frameDrawMs_);
  rebuiltSinceFrame_ = false;
  frameListsMs_ = 0;
}

CViewWindow::~CViewWindow() { ReleaseGl(); }

int CViewWindow::PixelWidth() const { return static_cast<int>(std::lround(width() * devicePixelRatioF())); }
int CViewWindow::PixelHeight() const { return static_cast<int>(std::lround(height() * devicePixelRatioF())); }

void CViewWindow::initializeGL() {
  // Lists and textures must go while their context still exists; the context is also replaced
  // when the widget moves to another top-level window.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CViewWindow::ReleaseGl, Qt::DirectConnection);
  graph_.ScreenDpi = logicalDpiY();
  ApplyInitialGlState(graph_.Window.BackColor);
  const bool capable = QueryTextureCapable();
  graph_.TextureCapableFlg = capable;
  graph_.ColorMap.TextureCapableFlg = capable;
  glReady_ = true;
  if (pendingImages_) {
    pendingImages_ = false;
    ReloadImages(graph_, pendingImagePath_);
  }
  if (pendingRebuild_) {
    pendingRebuild_ = false;
    RebuildNow();
  }
}

void CViewWindow::ReleaseGl() {
  if (!glReady_) return;
  glReady_ = false;
  makeCurrent();
  graph_.ReleaseGraphics();
  doneCurrent();
  if (context()) disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CViewWindow::ReleaseGl);
}

void CViewWindow::resizeGL(int, int) {
  // The zoom stays: the graph keeps its size in pixels and more or less of it shows.
  const int w = PixelWidth(), h = PixelHeight();
  graph_.View.SetWindowSize(w, h);
  graph_.SetProjection(w, h);
  // The scale labels sit on whole pixels of the window they were built for.
  graph_.View.ViewChanged = true;
}

void CViewWindow::paintGL() {
  const double start = TraceOn() ? TraceWallMs() : 0;
  // Qt sets its own viewport before each paint; ours is the same rectangle, and the camera's
  // steps since the last frame may have changed the depth range.
  graph_.ApplyProjection();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  graph_.DrawGraph();
  glFinish();
  if (TraceOn()) {
    frameDetail_ = graph_.StandInDrawn() ? "coarse" : "full";
    frameDrawMs_ = TraceWallMs() - start;
    paintedSinceShown_ = true;
  }
}

void CViewWindow::RebuildAndRedraw() {
  if (!glReady_) {
    pendingRebuild_ = true;
    return;
  }
  RebuildNow();
}

void CViewWindow::RebuildNow() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const double start = TraceOn() ? TraceWallMs() : 0;
  makeCurrent();
  // Again, so that a changed background colour takes effect.
  ApplyInitialGlState(graph_.Window.BackColor);
  graph_.CreateGraph();
  if (TraceOn()) {
    frameListsMs_ += TraceWallMs() - start;
    rebuiltSinceFrame_ = true;
    RenderTrace("lists built");
  }
  standInPending_ = true;
  graph_.ApplyProjection();
  update();
  QGuiApplication::restoreOverrideCursor();
}

void CViewWindow::ReloadImagesBeside(const std::string& path) {
  if (!glReady_) {
    pendingImages_ = true;
    pendingImagePath_ = path;
    return;
  }
  makeCurrent();
  ReloadImages(graph_, path);
  update();
}

bool CViewWindow::LoadBackground(const std::string& path) {
  if (!glReady_) {
    // Loaded with the other pictures once the context exists.
    graph_.BackImage.FileName = path;
    pendingImages_ = true;
    pendingImagePath_ = path;
    return true;
  }
  makeCurrent();
  const bool ok = LoadBackgroundImage(graph_, path);
  update();
  return ok;
}

bool CViewWindow::LoadPlaneImage(int plane, const std::string& path) {
  if (!glReady_) {
    graph_.ScalePlanes[plane].ImageFileName = path;
    pendingImages_ = true;
    return true;
  }
  makeCurrent();
  const bool ok = LoadScalePlaneImage(graph_, plane, path);
  update();
  return ok;
}

bool CViewWindow::RenderPicture(CPixelImage& image) {
  if (!glReady_) return false;
  WidgetGlContext context(*this);
  // Pictures always show the full data, even taken while the view moves.
  const bool moving = graph_.ViewMovingFlg;
  graph_.ViewMovingFlg = false;
  const bool ok = RenderToPixels(
      context,
      [this] {
        graph_.ApplyProjection();
        glLoadIdentity();
        graph_.DrawGraph();
      },
      image);
  graph_.ViewMovingFlg = moving;
  return ok;
}

bool CViewWindow::StandInDrawn() const { return graph_.StandInDrawn(); }

void CViewWindow::BuildStandIn() {
  standInPending_ = false;
  if (!glReady_) return;
  makeCurrent();
  graph_.BuildStandIn();
}

void CViewWindow::ViewMoved() {
  if (standInPending_) BuildStandIn();
  if (!graph_.HasStandIn()) return;
  graph_.ViewMovingFlg = true;
  settleTimer_.start();
}

void CViewWindow::ViewSettled() {
  settleTimer_.stop();
  if (!graph_.ViewMovingFlg) return;
  graph_.ViewMovingFlg = false;
  update();
}

bool CViewWindow::SavePicture(const std::string& path) {
  CPixelImage image;
  if (!RenderPicture(image)) return false;
  image.SetPath(path);
  return image.Save();
}

QImage CViewWindow::Picture() {
  CPixelImage image;
  if (!RenderPicture(image)) return {};
  // The pixels run bottom-up, as OpenGL reads them; alpha is not part of the picture.
  QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(image.Height() - 1 - y));
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint8_t* p = image.At(x, y);
      line[x] = qRgb(p[0], p[1], p[2]);
    }
  }
  return out;
}

// ---- input ----------------------------------------------------------------------------------

void CViewWindow::Apply(const InteractionResult& r) {
  if ((r.rebuildAxis || r.rebuildLegend) && glReady_) {
    const double start = TraceOn() ? TraceWallMs() : 0;
    makeCurrent();
    // Only the places and sizes change; the label textures stay.
    if (r.rebuildAxis) graph_.AxisDrawer.Build(graph_, graph_.Context(), false);
    if (r.rebuildLegend && graph_.UsesContourColors()) graph_.LegendDrawer.Build(graph_, graph_.Context(), false);
    if (TraceOn()) frameListsMs_ += TraceWallMs() - start;
  }
  if (r.redraw) update();
}

void CViewWindow::mousePressEvent(QMouseEvent* event) {
  const double dpr = devicePixelRatioF();
  const int x = static_cast<int>(std::lround(event->position().x() * dpr));
  const int y = static_cast<int>(std::lround(event->position().y() * dpr));
  const int flags = MouseFlags(event->buttons(), event->modifiers());
  if (event->button() == Qt::RightButton) {
    const InteractionResult r = interaction_.RightButtonDown(x, y, flags);
    Apply(r);
    if (r.showMarkerMenu) markerMenu_->popup(mapToGlobal(event->position().toPoint()));
  } else if (event->button() == Qt::LeftButton)
    Apply(interaction_.LeftButtonDown(x, y, flags));
}

void CViewWindow::mouseReleaseEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::RightButton:
      Apply(interaction_.RightButtonUp());
      ViewSettled();
      break;
    case Qt::LeftButton:
      Apply(interaction_.LeftButtonUp());
      ViewSettled();
      break;
    case Qt::MiddleButton:
      Apply(interaction_.MiddleButtonUp());
      break;
    default:
      break;
  }
}

void CViewWindow::mouseMoveEvent(QMouseEvent* event) {
  const double dpr = devicePixelRatioF();
  const int x = static_cast<int>(std::lround(event->position().x() * dpr));
  const int y = static_cast<int>(std::lround(event->position().y() * dpr));
  const InteractionResult r = interaction_.MouseMove(x, y, MouseFlags(event->buttons(), event->modifiers()));
  const int drag = graph_.View.DragMode;
  if (r.redraw && (drag == kDragZoom || drag == kDragRotate || drag == kDragMove)) ViewMoved();
  Apply(r);
  if (interaction_.LeftButtonMode == kMousePointInfo && event->buttons() == Qt::NoButton) {
    hoverAt_ = QPoint(x, y);
    if (!hoverTimer_.isActive()) hoverTimer_.start();
  } else if (hoverShown_) {
    hoverShown_ = false;
    if (StatusText) StatusText(QString());
  }
}

QString CViewWindow::PointTextAt(int x, int y) const {
  if (graph_.DataSet.PointCount <= 0 || !IsPickable(graph_)) return {};
  const auto at = graph_.View.ScreenToView(x, y);
  double plane[4];
  const PickResult r = FindPoint(graph_.View.ModelMatrix(), graph_.Scales, graph_.DataSet, at[0], at[1], kPickTolerance,
                                 ActiveSectionPlane(graph_, plane));
  if (!r.Found()) return {};
  LabelStyle style = graph_.Selection.Style;
  style.ShowNumber = false;
  const std::vector<std::string> lines = LabelLines(MakeMarker(graph_.DataSet, r.index), 0, graph_.DataSet, style);
  QString text = QStringLiteral("点番号 %1").arg(r.index + 1);
  for (const std::string& line : lines) text += QStringLiteral("   ") + QString::fromStdString(line);
  return text;
}

void CViewWindow::leaveEvent(QEvent* event) {
  hoverTimer_.stop();
  if (hoverShown_ && StatusText) StatusText(QString());
  hoverShown_ = false;
  QOpenGLWidget::leaveEvent(event);
}

void CViewWindow::focusInEvent(QFocusEvent* event) { event->accept(); }

void CViewWindow::focusOutEvent(QFocusEvent* event) { event->accept(); }

void CViewWindow::ShowHoverText() {
  if (interaction_.LeftButtonMode != kMousePointInfo || !StatusText) return;
  const QString text = PointTextAt(hoverAt_.x(), hoverAt_.y());
  if (text.isEmpty() && !hoverShown_) return;
  hoverShown_ = !text.isEmpty();
  StatusText(text);
}

void CViewWindow::DeleteHitMarker() {
  if (graph_.Selection.DeleteHit()) update();
}

bool CViewWindow::CopyMarkersAsTable() {
  if (graph_.Selection.Markers.empty()) return false;
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(MarkersAsTable(graph_.Selection.Markers, graph_.DataSet)));
  return true;
}

void CViewWindow::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  ViewMoved();
  Apply(interaction_.Wheel(delta));
}

void CViewWindow::keyPressEvent(QKeyEvent* event) {
  ArrowKey key;
  switch (event->key()) {
    case Qt::Key_Left:
      key = kArrowLeft;
      break;
    case Qt::Key_Right:
      key = kArrowRight;
      break;
    case Qt::Key_Up:
      key = kArrowUp;
      break;
    case Qt::Key_Down:
      key = kArrowDown;
      break;
    default:
      QOpenGLWidget::keyPressEvent(event);
      return;
  }
  const Qt::KeyboardModifiers m = event->modifiers();
  if (interaction_.HasData()) ViewMoved();
  Apply(interaction_.ArrowKeyDown(key, m & Qt::ControlModifier, m & Qt::ShiftModifier));
}

// ---- dropped files ---------------------------------------------------------------------------

namespace {

// The first dropped URL when it names a local file; empty otherwise.
std::string FirstDroppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return {};
  const QList<QUrl> urls = mime->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
  return urls.first().toLocalFile().toStdString();
}

}  // namespace

void CViewWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!FirstDroppedFile(event->mimeData()).empty()) event->acceptProposedAction();
}

void CViewWindow::dropEvent(QDropEvent* event) {
  const std::string path = FirstDroppedFile(event->mimeData());
  if (path.empty()) return;
  event->acceptProposedAction();
  if (FileDropped) FileDropped(path);
}

}  // namespace tarvex

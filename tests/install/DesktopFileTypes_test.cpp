// The file types Tarvex installs, as a file manager sees them: a MIME database built from the
// shared database's own definitions plus ours (as update-mime-database builds it after an
// install), asked through Qt's MIME database, which reads the same files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace {

const QString kSharedTypes = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");
const QString kOurTypes = QStringLiteral(TARVEX_SOURCE_DIR "/resources/linux/org.tarvex.Tarvex.xml");

class DesktopFileTypes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    const QString packages = dir_->filePath(QStringLiteral("mime/packages"));
    ASSERT_TRUE(QDir().mkpath(packages));
    ASSERT_TRUE(QFile::copy(kSharedTypes, packages + QStringLiteral("/freedesktop.org.xml")));
    ASSERT_TRUE(QFile::copy(kOurTypes, packages + QStringLiteral("/org.tarvex.Tarvex.xml")));
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {dir_->filePath(QStringLiteral("mime"))});
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    // Only this database: Qt reads the folders once, on the first question.
    qputenv("XDG_DATA_DIRS", dir_->path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir_->filePath(QStringLiteral("home")).toLocal8Bit());
  }
  static void TearDownTestSuite() { dir_.reset(); }

  // A file named `name` holding `bytes`, in the scratch folder.
  static QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_->filePath(QStringLiteral("files/") + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  }

  static std::unique_ptr<QTemporaryDir> dir_;
};
std::unique_ptr<QTemporaryDir> DesktopFileTypes::dir_;

// Graph data files are told from other tables by their first line, not by the name they share;
// meshes by their extension or header.
TEST_F(DesktopFileTypes, EachFileGetsItsType) {
  const QString src = QStringLiteral(TARVEX_SOURCE_DIR "/");
  const QString data = QStringLiteral(TARVEX_TEST_DATA "/");
  const QByteArray grid = Read(src + QStringLiteral("examples/grid-surface.csv"));
  ASSERT_TRUE(grid.startsWith("FormatType"));
  struct Case {
    QString name;
    QByteArray bytes;
    const char* type;
  };
  const Case cases[] = {
      {QStringLiteral("grid.csv"), grid, "application/x-tarvex-graph"},
      {QStringLiteral("bom.csv"), QByteArray("\xEF\xBB\xBF") + grid, "application/x-tarvex-graph"},
      {QStringLiteral("no-extension"), grid, "application/x-tarvex-graph"},
      {QStringLiteral("quakes.csv"), Read(data + QStringLiteral("table/quakes.csv")), "text/csv"},
      {QStringLiteral("xyz.csv"), QByteArray("x,y,z\n0,0,1\n1,0,2\n"), "text/csv"},
      {QStringLiteral("named-later.csv"), QByteArray("name,FormatType\na,1\n"), "text/csv"},
      {QStringLiteral("pyramid.ply"), Read(data + QStringLiteral("mesh/pyramid_ascii.ply")), "model/x-ply"},
      {QStringLiteral("pyramid_le.ply"), Read(data + QStringLiteral("mesh/pyramid_binary_le.ply")), "model/x-ply"},
      {QStringLiteral("cube.stl"), Read(data + QStringLiteral("mesh/cube_ascii.stl")), "model/stl"},
      {QStringLiteral("cube_binary.stl"), Read(data + QStringLiteral("mesh/cube_binary.stl")), "model/stl"},
      {QStringLiteral("polyface.dxf"), Read(data + QStringLiteral("mesh/polyface.dxf")), "image/vnd.dxf"},
  };
  const QMimeDatabase db;
  for (const Case& c : cases) {
    EXPECT_EQ(db.mimeTypeForFile(Write(c.name, c.bytes)).name().toStdString(), c.type) << c.name.toStdString();
  }
}

}  // namespace

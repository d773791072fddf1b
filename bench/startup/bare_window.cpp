// The bare window that start-up is measured against: the same title, size, frame and nine-caption
// tab strip built in code, with nothing read and nothing decoded. With `--texts FILE` it also
// shows the first page's texts, each in a QLabel of the same place, face and pixel size (the file
// the start-up benchmark writes from the stored block, with the face the program substitutes for
// one that is not installed, so that the same glyphs are drawn): the toolkit's own cost of
// showing them.
// With `--icon DIR` as well, it gives its window the program's icon from the icon files in DIR
// (`icon.ico` and `N.png` for each size), as a plain Qt program does.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QWidget>

#include "bench/startup/first_paint.h"

namespace {

class Panel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, 22, 0, 0);
    p.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
  }
};

QString unescaped(const QByteArray& line) {
  QByteArray out;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += line[i];
    }
  }
  return QString::fromUtf8(out);
}

// Each label: a line of numbers, a line with the face, a line with the escaped text.
void add_texts(QWidget& window, const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) return;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype i = 0; i + 2 < lines.size(); i += 3) {
    const QList<QByteArray> n = lines[i].split(' ');
    if (n.size() != 9) return;
    auto* label = new QLabel(unescaped(lines[i + 2]), &window);
    QFont font;
    font.setFamilies(QString::fromUtf8(lines[i + 1]).split(u'\t'));
    font.setPixelSize(n[4].toInt());
    font.setWeight(static_cast<QFont::Weight>(n[5].toInt()));
    label->setFont(font);
    label->setWordWrap(n[6].toInt() != 0);
    const int h = n[7].toInt(), v = n[8].toInt();
    label->setAlignment((h == 1   ? Qt::AlignHCenter
                         : h == 2 ? Qt::AlignRight
                                  : Qt::AlignLeft) |
                        (v == 0   ? Qt::AlignTop
                         : v == 2 ? Qt::AlignBottom
                                  : Qt::AlignVCenter));
    label->setGeometry(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
  }
}

}  // namespace

int main(int argc, char** argv) {
  wufu::bench::print_mark("main");
  QApplication app(argc, argv);
  wufu::bench::watch_first_paint();
  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint);
  window.setWindowTitle(QStringLiteral("2020Pelloria-Brindlecove-By:Tarnwick"));
  window.setFixedSize(744, 432);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.move((screen.width() - 750) / 2, (screen.height() - 461) / 2);
  auto* panel = new Panel(&window);
  panel->setGeometry(0, 0, 744, 432);
  auto* tabs = new QTabBar(panel);
  for (const char* caption : {"五福简介", "AR福", "移动福", "可口可乐福", "星巴克福", "安慕希福",
                              "其他福", "后续玩法", "说明"}) {
    tabs->addTab(QString::fromUtf8(caption));
  }
  tabs->move(2, 0);
  tabs->resize(tabs->sizeHint());
  for (int i = 1; i + 1 < argc; i += 2) {
    const QByteArray option(argv[i]);
    if (option == "--texts") add_texts(window, argv[i + 1]);
    if (option == "--icon") {
      const QString dir = QString::fromLocal8Bit(argv[i + 1]);
      QIcon icon;
      for (const int size : {WUFU_ICON_SIZES}) {
        icon.addFile(size == 128 ? dir + QStringLiteral("/icon.ico")
                                 : dir + QStringLiteral("/%1.png").arg(size),
                     QSize(size, size));
      }
      window.setWindowIcon(icon);
    }
  }
  window.show();
  return app.exec();
}

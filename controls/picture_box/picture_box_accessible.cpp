#include "controls/picture_box/picture_box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "controls/picture_box/picture_box.h"
#include "controls/picture_box/picture_descriptions.h"
#include "platform/accessible_part.h"

namespace wufu {

namespace {

class PictureBoxAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit PictureBoxAccessible(PictureBox* box)
      : QAccessibleWidget(box, QAccessible::Graphic), box_(box) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString own = box_->accessibleName();
      return own.isEmpty() ? imageDescription() : own;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // Tab reaches it while it is shown and an assistive technology is active (see
    // Control::read_on_tab).
    s.focusable = QAccessible::isActive() && !s.invisible;
    return s;
  }

  QString imageDescription() const override { return picture_description(box_->objectName()); }

  // Where the picture is drawn: its size as shown, and its top-left corner on the screen; a box
  // without a picture has neither.
  QSize imageSize() const override {
    const auto drawn = shown_rect();
    return drawn.isValid() ? drawn.size() : QSize();
  }
  QPoint imagePosition() const override {
    const auto drawn = shown_rect();
    return drawn.isValid() ? box_->mapToGlobal(drawn.topLeft()) : QPoint();
  }

 private:
  // The drawn picture within the box's client area, in the box's own pixels.
  QRect shown_rect() const {
    const auto placed = box_->picture_rect();
    if (!placed) return {};
    const QRect client = box_->client_area();
    return placed->translated(client.topLeft()) & client;
  }

  PictureBox* box_;
};

}  // namespace

void offer_picture_box_accessibility() {
  install_accessible_factory_once<&make_accessible<PictureBox, PictureBoxAccessible>>();
}

}  // namespace wufu

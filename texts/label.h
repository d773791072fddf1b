// The label (标签) kind's live control: a passive rectangle that paints its background and one
// text in its stored font, colour and alignment.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "texts/label_properties.h"
#include "window/control_widget.h"
#include "window/kind.h"
#include "window/readable_palette.h"

namespace wufu {

class Label : public ControlWidget, public DrawsOnFaceColour {
 public:
  Label(LabelProperties properties, const CreateContext& context);

  const LabelProperties& properties() const { return properties_; }
  // The current text, which every paint draws; set from the stored text at creation.
  const QString& text() const { return text_; }
  // The label's size less the frame of its border style.
  QRect inner_area() const;
  // The text colour, when the label draws it over the face colour.
  std::vector<QColor> text_colours_on_face() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LabelProperties properties_;
  QString text_;
};

// The kind's create operation: the label, created hidden, or nullptr.
Control* create_label(const LabelProperties& properties, const CreateContext& context);

}  // namespace wufu

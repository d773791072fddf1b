/*
 * Keeps one picture budget per window: a holder object parented to the window owns the shared
 * budget, and a dynamic property points at it. The first call makes the budget with that moment's
 * window limit, and later calls return the same one.
 */
#include "pictures/window_picture_budget.h"

#include <QVariant>

namespace wufu {

namespace {

// Holds a window's budget as a child of the window, so that it goes with the window.
class BudgetHolder : public QObject {
 public:
  BudgetHolder(QObject* window, std::shared_ptr<pictures::PictureBudget> budget)
      : QObject(window), budget(std::move(budget)) {}
  const std::shared_ptr<pictures::PictureBudget> budget;
};

constexpr const char* budget_property = "wufuPictureBudget";

}  // namespace

std::shared_ptr<pictures::PictureBudget> window_picture_budget(QObject& window) {
  const QVariant held = window.property(budget_property);
  // A property that holds nothing or some other object fails the cast, and a new holder is made.
  if (auto* holder = dynamic_cast<BudgetHolder*>(held.value<QObject*>())) return holder->budget;
  auto* holder = new BudgetHolder(
      &window, pictures::PictureBudget::make(pictures::PictureBudget::window_limit()));
  window.setProperty(budget_property, QVariant::fromValue(static_cast<QObject*>(holder)));
  return holder->budget;
}

std::shared_ptr<pictures::PictureBudget> window_picture_budget(QObject* window) {
  if (window != nullptr) return window_picture_budget(*window);
  // Each call without a window makes a fresh budget that nothing else shares.
  return pictures::PictureBudget::make(pictures::PictureBudget::window_limit());
}

}  // namespace wufu

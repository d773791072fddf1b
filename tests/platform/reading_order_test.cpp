// The order in which a reader goes through what a window shows: rows from the top, each row from
// the left.
#include <gtest/gtest.h>

#include <QRect>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/reading_order.h"

namespace wufu::testing {
namespace {

struct OrderCase {
  const char* what;
  std::vector<QRect> places;
  bool right_to_left;
  std::vector<std::size_t> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.what;
}

class ReadingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrder, RowsFromTheTopEachFromItsStart) {
  EXPECT_EQ(reading_order(GetParam().places, GetParam().right_to_left), GetParam().expected)
      << GetParam().what;
}

std::string case_name(const ::testing::TestParamInfo<OrderCase>& info) {
  std::string name = info.param.what;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingOrder,
    ::testing::Values(
        OrderCase{"nothing", {}, false, {}},
        // 说明 as stored: the box above, then screenshot, text and QR code side by side, listed
        // right to left; the text starts lower than the pictures but stands between them.
        OrderCase{"a row of three under a box",
                  {QRect(472, 208, 248, 200), QRect(224, 240, 224, 152), QRect(32, 208, 168, 200),
                   QRect(16, 29, 712, 163)},
                  false,
                  {3, 2, 1, 0}},
        OrderCase{"the same row from the right",
                  {QRect(472, 208, 248, 200), QRect(224, 240, 224, 152), QRect(32, 208, 168, 200),
                   QRect(16, 29, 712, 163)},
                  true,
                  {3, 0, 1, 2}},
        // AR福: the hint above two pictures listed right one first.
        OrderCase{"a line above two pictures",
                  {QRect(120, 64, 536, 48), QRect(376, 152, 344, 248), QRect(32, 152, 304, 240)},
                  false,
                  {0, 2, 1}},
        OrderCase{"one under the other, touching",
                  {QRect(0, 20, 10, 10), QRect(0, 0, 10, 20)},
                  false,
                  {1, 0}},
        OrderCase{"a tall one beside two stacked ones makes one row",
                  {QRect(100, 0, 50, 20), QRect(0, 0, 50, 100), QRect(100, 50, 50, 20)},
                  false,
                  {1, 0, 2}},
        OrderCase{"empty places at one height share a row",
                  {QRect(30, 5, 0, 0), QRect(10, 5, 0, 0), QRect(20, 6, 0, 0)},
                  false,
                  {1, 0, 2}},
        OrderCase{"equal places keep their order",
                  {QRect(0, 0, 10, 10), QRect(0, 0, 10, 10), QRect(0, 0, 10, 10)},
                  false,
                  {0, 1, 2}}),
    case_name);

}  // namespace
}  // namespace wufu::testing

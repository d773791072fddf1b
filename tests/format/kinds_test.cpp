// The format's table of kinds: a block read by its kind's code is that kind's struct, and every
// direction a kind's block takes goes through that struct's own layout.
#include <gtest/gtest.h>

#include <string>

#include "format/kinds.h"

namespace wufu {
namespace {

// The properties of each kind with fields away from their defaults, in their latest version.
PropertyBlock sample(std::size_t alternative) {
  switch (alternative) {
    case kind_index<WindowProperties>(): {
      WindowProperties p;
      p.title = "t";
      p.border = 3;
      return p;
    }
    case kind_index<PictureBoxProperties>(): {
      PictureBoxProperties p;
      p.picture = {1, 2, 3};
      return p;
    }
    case kind_index<GroupBoxProperties>(): {
      GroupBoxProperties p;
      p.caption = "g";
      return p;
    }
    case kind_index<LabelProperties>(): {
      LabelProperties p;
      p.text = "x";
      p.word_wrap = 1;
      p.data_column = "c";
      return p;
    }
    default: {
      TabControlProperties p;
      p.captions = {"a", "b"};
      p.initial_page = 1;
      return p;
    }
  }
}

TEST(FormatKinds, EveryKindIsFoundByItsCodeAndItsName) {
  ASSERT_EQ(format_kinds.size(), 5u);
  for (const FormatKind& kind : format_kinds) {
    SCOPED_TRACE(std::string(kind.name));
    EXPECT_EQ(find_kind(format_kinds, kind.code), &kind);
    EXPECT_EQ(find_kind_named(format_kinds, kind.name), &kind);
  }
  EXPECT_EQ(find_kind(format_kinds, 99), nullptr);
  EXPECT_EQ(find_kind_named(format_kinds, "按钮"), nullptr);
  EXPECT_EQ(find_kind(format_kinds, label_kind_code)->name, "标签");
  EXPECT_EQ(find_kind(format_kinds, tab_control_kind_code)->alternative,
            kind_index<TabControlProperties>());
}

TEST(FormatKinds, ABlockReadsIntoTheStructOfItsKindAndComesBackTheSame) {
  for (const FormatKind& kind : format_kinds) {
    SCOPED_TRACE(std::string(kind.name));
    auto empty = read_properties(kind, {});
    ASSERT_TRUE(empty) << empty.error().what;
    EXPECT_EQ(empty->index(), kind.alternative);

    const Bytes block = write_properties(sample(kind.alternative));
    auto read = read_properties(kind, block);
    ASSERT_TRUE(read) << read.error().what;
    EXPECT_EQ(read->index(), kind.alternative);
    EXPECT_EQ(write_properties(*read), block);

    auto from_source = properties_from_source(kind, properties_to_source(*read));
    ASSERT_TRUE(from_source) << from_source.error().what;
    EXPECT_EQ(from_source->index(), kind.alternative);
    EXPECT_EQ(write_properties(*from_source), block);
  }
}

TEST(FormatKinds, ABlockItsKindCannotReadIsRejected) {
  for (const FormatKind& kind : format_kinds) {
    SCOPED_TRACE(std::string(kind.name));
    auto r = read_properties(kind, Bytes{99, 0, 0, 0});  // a version above every kind's
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().what.find("format version"), std::string::npos) << r.error().what;
    EXPECT_FALSE(read_properties(kind, Bytes{1, 0}));  // cut inside the version
  }
  // A kind that is not of the table reads nothing, and says so.
  auto none = read_properties(FormatKind{99, "none", kind_count}, {});
  ASSERT_FALSE(none);
  EXPECT_FALSE(properties_from_source(FormatKind{99, "none", kind_count}, {}));
}

}  // namespace
}  // namespace wufu

// The window builder's order of work, on fake kinds that log what is done to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "loading/builder.h"

namespace wufu {
namespace {

std::vector<std::string> journal;

class FakeControl : public Control {
 public:
  explicit FakeControl(std::string name) : name_(std::move(name)) { log("create"); }
  void move_into(Control* container, int left, int top) override {
    container_ = container;
    log("place in " + (container ? static_cast<FakeControl*>(container)->name_ : "window") +
        " at " + std::to_string(left) + "," + std::to_string(top));
  }
  void stack_behind(Control& sibling) override {
    log("behind " + static_cast<FakeControl&>(sibling).name_);
  }
  void stack_on_top() override { log("top"); }
  void set_shown(bool shown) override {
    shown_ = shown;
    log(shown ? "show" : "hide");
  }
  bool is_shown() const override { return shown_; }
  void bind_data_notice() override { log("bind"); }
  void window_shown_notice() override { log("shown notice"); }

  std::string name_;
  Control* container_ = nullptr;
  bool shown_ = false;

 protected:
  void log(const std::string& what) { journal.push_back(name_ + ": " + what); }
};

class FakeWindow : public WindowControl {
 public:
  explicit FakeWindow(const ControlLookup& controls) : controls_(&controls) {
    journal.push_back("window: create");
  }
  void move_into(Control*, int, int) override {}
  void stack_behind(Control&) override {}
  void stack_on_top() override {}
  void set_shown(bool) override {}
  bool is_shown() const override { return shown_; }
  void bind_data_notice() override { journal.push_back("window: bind"); }
  void window_shown_notice() override { journal.push_back("window: shown notice"); }
  const ControlLookup* controls() const override { return controls_; }
  void show_window() override {
    shown_ = true;
    journal.push_back("window: show");
  }
  bool is_open() const override { return true; }
  void restore_or_activate() override { journal.push_back("window: activate"); }
  const void* focus_token() const override { return nullptr; }
  void restore_focus(const void*) override {}

  std::vector<std::unique_ptr<FakeControl>> owned;
  const ControlLookup* controls_;
  bool shown_ = false;
};

std::map<ControlId, FakeControl*> made;

template <class P>
Control* create_fake(const P&, const CreateContext& c) {
  auto* window = static_cast<FakeWindow*>(c.window);
  window->owned.push_back(std::make_unique<FakeControl>(c.record.common.name));
  made[c.record.id] = window->owned.back().get();
  return window->owned.back().get();
}
WindowControl* create_fake_window(const WindowProperties&, const CreateContext& c) {
  return new FakeWindow(c.controls);
}

// A paged kind that, like the tab control, starts every child after its first 0 entry hidden.
std::vector<ControlId> past_first_zero(const Record& r) {
  auto zero = std::find(r.common.children.begin(), r.common.children.end(), ControlId{0});
  std::vector<ControlId> hidden;
  for (auto it = zero; it != r.common.children.end(); ++it) {
    if (*it != 0) hidden.push_back(*it);
  }
  return hidden;
}

// The fakes under the program's kind codes: a plain control, and a paged one.
constexpr std::uint16_t plain = label_kind_code;
constexpr std::uint16_t paged = tab_control_kind_code;
const KindRegistry fake_kinds{
    KindCreate<WindowProperties>{&create_fake_window},
    KindCreate<PictureBoxProperties>{&create_fake<PictureBoxProperties>},
    KindCreate<GroupBoxProperties>{&create_fake<GroupBoxProperties>},
    KindCreate<LabelProperties>{&create_fake<LabelProperties>},
    KindCreate<TabControlProperties>{&create_fake<TabControlProperties>, &past_first_zero},
};

Record record(ControlId id, std::uint16_t kind, const char* name, ControlId parent,
              std::vector<ControlId> children = {}, std::uint32_t state = state_visible) {
  Record r;
  r.id = id;
  r.common.kind = 0x10000u | kind;
  r.common.name = name;
  r.common.parent = parent;
  r.common.left = static_cast<int>(id & 0xFF);
  r.common.top = 1;
  r.common.children = std::move(children);
  r.common.state = state;
  return r;
}

WindowDescription description(std::vector<Record> records) {
  WindowDescription d;
  WindowEntry w;
  w.id = 0x52010001;
  w.records = std::move(records);
  d.windows.push_back(std::move(w));
  return d;
}

class Builder : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    made.clear();
  }
  void TearDown() override { window_.reset(); }

  // The loaded window control; the fixture holds the loaded window.
  Result<WindowControl*> load(const WindowDescription& d) {
    builder_ =
        std::make_unique<WindowBuilder>(std::make_shared<const WindowDescription>(d), fake_kinds);
    auto r = builder_->load(0x52010001);
    if (!r) return r.error();
    window_ = std::move(r).value();
    return &window_->window_control();
  }
  std::vector<std::string> entries_for(const std::string& what) {
    std::vector<std::string> out;
    for (const auto& e : journal) {
      if (e.size() >= what.size() && e.compare(e.size() - what.size(), what.size(), what) == 0) {
        out.push_back(e);
      }
    }
    return out;
  }

  std::unique_ptr<WindowBuilder> builder_;
  std::shared_ptr<LoadedWindow> window_;
};

// A paged container with two pages, a plain control on the window, one inside the container.
WindowDescription paged_sample() {
  return description({
      record(0x06010000, 1, "window", 0),
      record(0x16010003, plain, "a", 0x16010002),
      record(0x16010004, plain, "b", 0x16010002),
      record(0x16010005, plain, "c", 0),
      record(0x16010002, paged, "pages", 0, {0x16010003, 0, 0x16010004}),
  });
}

TEST_F(Builder, CreatesFromTheLastRecordToTheFirst) {
  ASSERT_TRUE(load(paged_sample()));
  EXPECT_EQ(entries_for(": create"),
            (std::vector<std::string>{"window: create", "pages: create", "c: create", "b: create",
                                      "a: create"}));
}

TEST_F(Builder, PlacesStacksNotifiesAndShowsInOrder) {
  ASSERT_TRUE(load(paged_sample()));
  EXPECT_EQ(made[0x16010003]->container_, made[0x16010002]);
  EXPECT_EQ(made[0x16010005]->container_, nullptr);
  // Siblings stack in record order, the lowest record on top.
  EXPECT_EQ(entries_for("top"), (std::vector<std::string>{"a: top", "c: top"}));
  EXPECT_EQ(entries_for("behind a"), (std::vector<std::string>{"b: behind a"}));
  EXPECT_EQ(entries_for("behind c"), (std::vector<std::string>{"pages: behind c"}));
  // Bind-data notices go from the last record down to the window, after placing.
  EXPECT_EQ(entries_for("bind"), (std::vector<std::string>{"pages: bind", "c: bind", "b: bind",
                                                           "a: bind", "window: bind"}));
  // Only the first page keeps its start-visible mark.
  EXPECT_EQ(entries_for("show"),
            (std::vector<std::string>{"a: show", "c: show", "pages: show", "window: show"}));
  EXPECT_EQ(entries_for("hide"), (std::vector<std::string>{"b: hide"}));
  // The window appears after the controls' start visibility, then the window-shown notices.
  auto at = [&](const std::string& e) { return std::find(journal.begin(), journal.end(), e); };
  EXPECT_LT(at("b: hide"), at("window: show"));
  EXPECT_LT(at("window: show"), at("pages: shown notice"));
  EXPECT_LT(at("a: shown notice"), at("window: shown notice"));
}

TEST_F(Builder, AHiddenRecordStaysHidden) {
  auto d = paged_sample();
  d.windows[0].records[1].common.state = 0;  // "a", on the first page
  ASSERT_TRUE(load(d));
  EXPECT_FALSE(made[0x16010003]->shown_);
}

TEST_F(Builder, AWindowWithNoControlsBuildsEmpty) {
  auto r = load(description({record(0x06010000, 1, "window", 0)}));
  ASSERT_TRUE(r);
  EXPECT_TRUE(builder_->any_window_open());
  window_.reset();
  EXPECT_FALSE(builder_->any_window_open());
}

TEST_F(Builder, AnUnknownKindFailsTheLoad) {
  auto d = paged_sample();
  d.windows[0].records[3].common.kind = 0x10063;
  WindowBuilder b(std::make_shared<const WindowDescription>(d), fake_kinds);
  auto r = b.load(0x52010001);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().what.find("record 3"), std::string::npos) << r.error().what;
  const auto* at = std::get_if<RecordIndex>(&r.error().at);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->index, 3u);
  EXPECT_FALSE(b.any_window_open());
}

// The window's own record must be of the window kind, and no control's record may be.
TEST_F(Builder, AKindInTheWrongPlaceFailsTheLoad) {
  struct Case {
    std::size_t record;
    std::uint16_t kind;
    const char* error;
  };
  for (const Case& c :
       {Case{0, plain, "names no window kind"}, Case{3, window_kind_code, "names no kind"}}) {
    SCOPED_TRACE(c.record);
    auto d = paged_sample();
    d.windows[0].records[c.record].common.kind = 0x10000u | c.kind;
    WindowBuilder b(std::make_shared<const WindowDescription>(d), fake_kinds);
    auto r = b.load(0x52010001);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().what.find("record " + std::to_string(c.record)), std::string::npos)
        << r.error().what;
    EXPECT_NE(r.error().what.find(c.error), std::string::npos) << r.error().what;
    EXPECT_FALSE(b.any_window_open());
  }
}

// A kind's create takes its own struct and makes what its kind makes; a registry has every kind.
using LabelCreate = decltype(KindCreate<LabelProperties>::create);
using WindowCreate = decltype(KindCreate<WindowProperties>::create);
static_assert(!std::is_assignable_v<LabelCreate&, decltype(&create_fake<GroupBoxProperties>)>);
static_assert(!std::is_assignable_v<WindowCreate&, decltype(&create_fake<WindowProperties>)>);
static_assert(!std::is_constructible_v<KindRegistry, KindCreate<WindowProperties>,
                                       KindCreate<LabelProperties>>);

TEST_F(Builder, ARejectedPropertyBlockFailsTheLoad) {
  auto d = paged_sample();
  d.windows[0].records[2].property_block = {9, 0, 0, 0};  // version 9 of a kind that reads up to 2
  WindowBuilder b(std::make_shared<const WindowDescription>(d), fake_kinds);
  EXPECT_FALSE(b.load(0x52010001));
}

TEST_F(Builder, AMissingWindowIdFailsTheLoad) {
  const auto d = paged_sample();
  WindowBuilder b(std::make_shared<const WindowDescription>(d), fake_kinds);
  EXPECT_FALSE(b.load(0x52010002));
}

TEST_F(Builder, ALoopOfParentsLeavesTheControlsOnTheWindow) {
  auto d = description({
      record(0x06010000, 1, "window", 0), record(0x16010003, plain, "a", 0x16010004),
      record(0x16010004, plain, "b", 0x16010003),
      record(0x16010005, plain, "c", 0x16010099),  // a parent that names no control
  });
  ASSERT_TRUE(load(d));
  EXPECT_EQ(made[0x16010003]->container_, nullptr);
  EXPECT_EQ(made[0x16010004]->container_, nullptr);
  EXPECT_EQ(made[0x16010005]->container_, nullptr);
}

TEST_F(Builder, ControlsOnOneContainerStackTogetherWhateverTheirParentIdSays) {
  // "b" names no control as its parent and so stands on the window beside "a"; it goes behind
  // "a" like any sibling there.
  auto d = description({
      record(0x06010000, 1, "window", 0),
      record(0x16010003, plain, "a", 0),
      record(0x16010004, plain, "b", 0x16010099),
      record(0x16010005, plain, "c", 0x16010004),
  });
  ASSERT_TRUE(load(d));
  EXPECT_EQ(made[0x16010004]->container_, nullptr);
  EXPECT_EQ(entries_for("top"), (std::vector<std::string>{"a: top", "c: top"}));
  EXPECT_EQ(entries_for("behind a"), (std::vector<std::string>{"b: behind a"}));
}

// A chain of parents `count` records long: each record's parent is the record before it (the
// chain runs down the table), or the record after it (up the table, the last on the window).
WindowDescription parent_chain(std::size_t count, bool down) {
  std::vector<Record> records{record(0x06010000, 1, "window", 0)};
  for (std::size_t k = 1; k <= count; ++k) {
    const auto id = static_cast<ControlId>(0x16000000u + k);
    ControlId parent = 0;
    if (down && k > 1) parent = id - 1;
    if (!down && k < count) parent = id + 1;
    records.push_back(record(id, plain, "c", parent));
  }
  return description(std::move(records));
}

// Where each control of a chain stands: its container's record index, 0 for the window.
std::vector<std::size_t> containers_of(const WindowDescription& d) {
  std::map<const Control*, std::size_t> index{{nullptr, 0}};
  const auto& records = d.windows[0].records;
  for (std::size_t i = 1; i < records.size(); ++i) index[made.at(records[i].id)] = i;
  std::vector<std::size_t> out;
  for (std::size_t i = 1; i < records.size(); ++i) {
    out.push_back(index.at(made.at(records[i].id)->container_));
  }
  return out;
}

TEST_F(Builder, LongChainsOfParentsNestAtMostTheDepthLimit) {
  constexpr std::size_t depth = max_container_depth;
  struct Case {
    const char* name;
    std::size_t count;
    bool down;
  };
  for (const Case& c : {Case{"at the limit, down", depth, true},
                        Case{"one past, down", depth + 1, true}, Case{"8000, down", 8000, true},
                        Case{"one past, up", depth + 1, false}, Case{"8000, up", 8000, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    const auto d = parent_chain(c.count, c.down);
    ASSERT_TRUE(load(d));
    // Each control into its parent while the chain of containers stays within the limit; the
    // first one past it stands on the window and begins the next stretch of the chain.
    std::vector<std::size_t> expected(c.count);
    for (std::size_t k = 1; k <= c.count; ++k) {
      // Nesting counted from where the chain meets the window: record 1 going down, the last
      // record going up.
      const std::size_t from_window = c.down ? k : c.count + 1 - k;
      const std::size_t parent = c.down ? k - 1 : (k == c.count ? 0 : k + 1);
      expected[k - 1] = (from_window - 1) % depth == 0 ? 0 : parent;
    }
    EXPECT_EQ(containers_of(d), expected);
    // On the window the controls stack in record order; each other one is alone in its container.
    const auto on_top = entries_for(": top");
    const std::size_t on_window = (c.count + depth - 1) / depth;
    EXPECT_EQ(on_top.size(), c.count - on_window + 1);
    EXPECT_EQ(entries_for(": show").size(), c.count + 1);
    window_.reset();
  }
}

TEST_F(Builder, AChainLeadingIntoALoopStandsOnTheWindowAndTheRestKeepTheirParents) {
  // d -> c -> b -> c: b and c contain each other, d hangs below the loop; e -> a is sound.
  auto d = description({
      record(0x06010000, 1, "window", 0),
      record(0x16010001, plain, "a", 0),
      record(0x16010002, plain, "b", 0x16010003),
      record(0x16010003, plain, "c", 0x16010002),
      record(0x16010004, plain, "d", 0x16010003),
      record(0x16010005, plain, "e", 0x16010001),
  });
  ASSERT_TRUE(load(d));
  EXPECT_EQ(containers_of(d), (std::vector<std::size_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(entries_for("top"), (std::vector<std::string>{"a: top", "e: top"}));
  EXPECT_EQ(entries_for("behind c"), (std::vector<std::string>{"d: behind c"}));
}

TEST_F(Builder, RepeatedIdsNameTheirFirstRecord) {
  // Two records hold the id of "a"; the child and the page list refer to the first of them.
  auto d = description({
      record(0x06010000, 1, "window", 0),
      record(0x16010002, paged, "pages", 0, {0, 0x16010003}),
      record(0x16010003, plain, "a", 0x16010002),
      record(0x16010004, plain, "child", 0x16010003),
      record(0x16010003, plain, "a again", 0),
  });
  ASSERT_TRUE(load(d));
  EXPECT_EQ(entries_for(",1"), (std::vector<std::string>{
                                   "pages: place in window at 2,1", "a: place in pages at 3,1",
                                   "child: place in a at 4,1", "a again: place in window at 3,1"}));
  EXPECT_EQ(entries_for("hide"), (std::vector<std::string>{"a: hide"}));
}

TEST_F(Builder, ASecondLoadActivatesTheOpenWindow) {
  ASSERT_TRUE(load(paged_sample()));
  journal.clear();
  auto again = builder_->load(0x52010001);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, window_);
  EXPECT_EQ(journal, (std::vector<std::string>{"window: activate"}));
}

}  // namespace
}  // namespace wufu

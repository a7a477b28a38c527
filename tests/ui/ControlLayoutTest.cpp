// The docking layout and message routing of the window layer, on real
// windows (Windows only; under Wine in the test run).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/win/Panel.h"
#include "ui/win/Splitter.h"
#include "ui/win/Window.h"

namespace zv::ui {
namespace {

// Builds small trees of docked controls in a real window and compares their rectangles, in the
// parent's client coordinates, with computed ones. The fixture creates a window of 400 by 300
// units at 96 DPI, and AddPanel adds panels to it or to another panel. A layout then comes from an
// explicit LayoutChildren or from a change of size, visibility or DPI. Expected values go through
// S because the results are device pixels. The later tests send messages straight to the windows
// to check routing, exceptions, destruction and a change of DPI.
RECT RectInParent(const Control& control) {
  RECT r{};
  GetWindowRect(control.hwnd(), &r);
  // A RECT is laid out as two POINTs, so both corners are converted from screen coordinates in one
  // call.
  MapWindowPoints(nullptr, control.parent()->hwnd(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// RECT has no operator==, which EXPECT_EQ needs.
struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

Box BoxOf(const Control& control) {
  RECT r = RectInParent(control);
  return {r.left, r.top, r.right, r.bottom};
}

// GoogleTest finds this by argument-dependent lookup and prints the coordinates when a comparison
// fails.
void PrintTo(const Box& b, std::ostream* os) {
  *os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

class ControlLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowArgs args;
    args.title = L"layout";
    args.clientWidth = 400;
    args.clientHeight = 300;
    ASSERT_TRUE(window_.Create(args));
  }

  // `size` and `margins` are in 96-DPI units; without a `parent` the panel goes into the window.
  // The returned reference stays valid when more panels are added, as the vector holds pointers.
  Panel& AddPanel(Dock dock, int size, Margins margins = {}, Control* parent = nullptr) {
    PanelArgs args;
    args.parent = parent ? parent : &window_;
    args.dock = dock;
    args.size = size;
    args.margins = margins;
    panels_.push_back(std::make_unique<Panel>());
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // one.
    EXPECT_TRUE(panels_.back()->Create(args));
    return *panels_.back();
  }

  int S(int v) const { return ScaleForDpi(v); }

  Window window_;
  // Declared after window_, so the panels are destroyed before the window.
  std::vector<std::unique_ptr<Panel>> panels_;
};

// Sides are taken top, bottom, left, right, then fill, each side in the
// order of creation; margins keep space on every side of a control.
TEST_F(ControlLayoutTest, DocksBySideInCreationOrderWithMargins) {
  Panel& fill = AddPanel(Dock::kFill, 0);
  Panel& left = AddPanel(Dock::kLeft, 100);
  Panel& bottomFirst = AddPanel(Dock::kBottom, 30);
  Panel& bottomSecond = AddPanel(Dock::kBottom, 20, {0, 6, 0, 0});
  // Margins are left, top, right, bottom.
  Panel& top = AddPanel(Dock::kTop, 24, {2, 6, 2, 0});
  Panel& right = AddPanel(Dock::kRight, 50);
  window_.LayoutChildren();

  // At 96 DPI: the top panel, 24 high under a margin of 6, covers 6 to 30. The bottom panels cover
  // 270 to 300 and 250 to 270, and the second one's top margin of 6 ends the remaining space at
  // 244, which is h - 56.
  const int w = S(400), h = S(300);
  EXPECT_EQ(BoxOf(top), (Box{S(2), S(6), w - S(2), S(30)}));
  EXPECT_EQ(BoxOf(bottomFirst), (Box{0, h - S(30), w, h}));
  EXPECT_EQ(BoxOf(bottomSecond), (Box{0, h - S(50), w, h - S(30)}));
  EXPECT_EQ(BoxOf(left), (Box{0, S(30), S(100), h - S(56)}));
  EXPECT_EQ(BoxOf(right), (Box{w - S(50), S(30), w, h - S(56)}));
  EXPECT_EQ(BoxOf(fill), (Box{S(100), S(30), w - S(50), h - S(56)}));
}

TEST_F(ControlLayoutTest, HiddenControlsGiveTheirSpaceAwayAndTakeItBackWhenShown) {
  Panel& bar = AddPanel(Dock::kTop, 24);
  Panel& fill = AddPanel(Dock::kFill, 0);
  window_.LayoutChildren();
  EXPECT_EQ(BoxOf(fill).top, S(24));
  // No LayoutChildren from here on: SetVisible and SetDockSize must lay out the parent themselves.
  bar.SetVisible(false);
  EXPECT_EQ(BoxOf(fill).top, 0);
  bar.SetVisible(true);
  EXPECT_EQ(BoxOf(fill).top, S(24));
  // SetDockSize takes device pixels, unlike the size given at creation.
  bar.SetDockSize(S(6));
  EXPECT_EQ(BoxOf(fill).top, S(6));
}

TEST_F(ControlLayoutTest, ResizingTheWindowLaysOutNestedContainersAgain) {
  Panel& outer = AddPanel(Dock::kFill, 0);
  Panel& inner = AddPanel(Dock::kBottom, 40, {}, &outer);
  window_.SetClientSize(S(500), S(320));
  EXPECT_EQ(BoxOf(outer), (Box{0, 0, S(500), S(320)}));
  EXPECT_EQ(BoxOf(inner), (Box{0, S(280), S(500), S(320)}));
}

// A drag of the bar resizes its target within both minimums.
TEST_F(ControlLayoutTest, SplitterDragKeepsBothMinimums) {
  Panel& left = AddPanel(Dock::kLeft, 150);
  SplitterArgs args;
  args.parent = &window_;
  args.dock = Dock::kLeft;
  args.target = &left;
  args.minTargetSize = 100;
  args.minRestSize = 100;
  std::vector<int> moves;
  args.onMoved = [&](int size) { moves.push_back(size); };
  Splitter splitter;
  ASSERT_TRUE(splitter.Create(args));
  AddPanel(Dock::kFill, 0);
  window_.LayoutChildren();
  ShowWindow(window_.hwnd(), SW_SHOWNA);

  struct Case {
    int cursorX;  // where the bar is dragged to, window client coordinates at 96 DPI
    int expected;  // device pixels
  };
  // The bar is gripped at its left edge, so the target becomes as wide as the cursor's x. 20 is
  // raised to the minimum of 100; 390 is cut to 400 - 4 - 100 = 296, the 4 being the bar's width.
  const Case cases[] = {
      {200, S(200)},
      {20, S(100)},                      // the target's minimum
      {390, S(400) - S(4) - S(100)},     // the minimum beyond the bar
  };
  for (const Case& c : cases) {
    RECT bar = RectInParent(splitter);
    POINT from{bar.left, bar.top + 5};
    ClientToScreen(window_.hwnd(), &from);
    // The mouse messages below carry no position (lParam is 0), so the drag depends on the real
    // cursor position.
    SetCursorPos(from.x, from.y);
    SendMessageW(splitter.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    POINT to{S(c.cursorX), bar.top + 5};
    ClientToScreen(window_.hwnd(), &to);
    SetCursorPos(to.x, to.y);
    SendMessageW(splitter.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
    SendMessageW(splitter.hwnd(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(left.DockSize(), c.expected) << c.cursorX;
  }
  EXPECT_FALSE(moves.empty());
}

// A child's notification and command reach the child's own object.
class ClickCounter : public Panel {
 public:
  int commands = 0;

 protected:
  bool OnCommand(UINT) override {
    ++commands;
    return true;
  }
};

TEST_F(ControlLayoutTest, CommandsAreReflectedToTheChildThatSentThem) {
  ClickCounter child;
  PanelArgs args;
  args.parent = &window_;
  ASSERT_TRUE(child.Create(args));
  // Sent to the parent with the child's handle in lParam, as a real control does; the parent has
  // to pass it on.
  SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(child.hwnd()));
  EXPECT_EQ(child.commands, 1);
}

TEST_F(ControlLayoutTest, AnExceptionInAHandlerStaysInsideTheWindowProcedure) {
  window_.onSize = [] { throw std::runtime_error("handler failed"); };
  window_.SetClientSize(S(300), S(300));
  // Reached only if the exception did not come out of SetClientSize.
  SUCCEED();
}

TEST_F(ControlLayoutTest, ObjectsDestroyedInAnyOrderLeaveNoDanglingChild) {
  auto parent = std::make_unique<Panel>();
  PanelArgs args;
  args.parent = &window_;
  ASSERT_TRUE(parent->Create(args));
  Panel child;
  PanelArgs childArgs;
  childArgs.parent = parent.get();
  ASSERT_TRUE(child.Create(childArgs));
  // Windows destroys child windows together with their parent, while the `child` object lives on
  // and must have dropped its handle.
  parent.reset();
  EXPECT_EQ(child.hwnd(), nullptr);
  // Would reach the destroyed panel if the window still listed it.
  window_.LayoutChildren();
}

// Negative for a font made by character height, which is why the expected values below carry a
// minus sign.
int FontHeight(HFONT font) {
  LOGFONTW lf{};
  GetObjectW(font, sizeof(lf), &lf);
  return lf.lfHeight;
}

// A window moved to a screen of another DPI takes the rectangle the system
// suggests; sizes, margins and fonts follow, own fonts and fonts taken from
// a parent alike, and the children are laid out again.
TEST_F(ControlLayoutTest, AnotherDpiScalesSizesFontsAndTheLayout) {
  Panel& outer = AddPanel(Dock::kTop, 40, {4, 2, 4, 0});
  Panel& inner = AddPanel(Dock::kLeft, 60, {}, &outer);
  Panel& own = AddPanel(Dock::kFill, 0, {}, &outer);
  own.SetOwnFont({.name = L"Courier New", .height = 10});
  // One and a half times the present DPI: from 96 it is 144, where 40 units become 60 pixels and a
  // font height of 11 becomes 17 (16.5 rounded up).
  const int dpi = window_.Dpi() * 3 / 2;
  const RECT suggested{10, 20, 10 + 900, 20 + 700};
  SendMessageW(window_.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

  RECT placed{};
  GetWindowRect(window_.hwnd(), &placed);
  EXPECT_EQ(placed.right - placed.left, 900);
  EXPECT_EQ(placed.bottom - placed.top, 700);
  for (const Control* control : {static_cast<const Control*>(&window_), static_cast<const Control*>(&inner)})
    EXPECT_EQ(control->Dpi(), dpi);
  const auto scaled = [dpi](int v) { return MulDiv(v, dpi, 96); };
  EXPECT_EQ(BoxOf(outer).top, scaled(2));
  EXPECT_EQ(BoxOf(outer).bottom - BoxOf(outer).top, scaled(40));
  EXPECT_EQ(BoxOf(inner), (Box{0, 0, scaled(60), scaled(40)}));
  EXPECT_EQ(FontHeight(inner.Font()), -scaled(11));
  // The same handle: a panel without an own font uses its parent's, not a copy.
  EXPECT_EQ(inner.Font(), window_.Font());
  EXPECT_EQ(FontHeight(own.Font()), -scaled(10));
}

}  // namespace
}  // namespace zv::ui

// The recycling list: only records strictly inside the visible part of the scroll view hold an
// item; scrolling out gives the item back and scrolling in takes one again (each once); a double
// return queues the item once; switching the list off gives every item back.
#include <gtest/gtest.h>

#include <vector>

#include "game/interface/lists/CUiSimplePooledScrollRect.h"
#include "platform/core/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "support/UiWorldFixture.h"

namespace Cobaltfern {
namespace {

constexpr const char* kItemPath = "Test/Lists/Item";

class CTestItem : public platform::Component, public IUiSimplePoolObject {
 public:
  int inits = 0;
  int collects = 0;
  int recycles = 0;
  void Init() override { ++inits; }
  void OnCollect() override { ++collects; }
  void OnRecycle() override { ++recycles; }
  void SetLocalPosition(const glm::vec3& position) override { transform().SetLocalPosition(position); }
};

class CTestRecord : public CUiSimplePooledScrollRectData {
 public:
  explicit CTestRecord(glm::vec3 position) { Position = position; }
};

using TestList = CUiSimplePooledScrollRect<CTestItem, CTestRecord>;

class PooledScrollRectTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    platform::Resources::RegisterTemplate(kItemPath, [](platform::GameObject& root) {
      platform::ui::EnsureRectTransform(root);
      root.AddComponent<CTestItem>();
    });
    // A 200 x 300 view in the middle of the screen; its content starts where the view is.
    view = &platform::ui::CreateUiObject("List", &canvas->rectTransform());
    view->SetSizeDelta(glm::vec2(200.0f, 300.0f));
    content = &platform::ui::CreateUiObject("Content", view);
    content->SetSizeDelta(glm::vec2(200.0f, 1000.0f));
    scroll = view->gameObject().AddComponent<platform::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->movementType = platform::ui::ScrollRect::MovementType::Unrestricted;
    list = view->gameObject().AddComponent<TestList>();
    list->template_ = kItemPath;
    Frames(1);
  }

  // Records down the content 100 units apart, from y = 100.
  static std::vector<CTestRecord> Column(int count) {
    std::vector<CTestRecord> records;
    for (int i = 0; i < count; ++i) records.emplace_back(glm::vec3(0.0f, 100.0f - 100.0f * static_cast<float>(i), 0.0f));
    return records;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const CTestRecord& record : *list->Data()) shown.push_back(record.ActualObject != nullptr);
    return shown;
  }
  void ScrollTo(float y) {
    content->SetAnchoredPosition(glm::vec2(0.0f, y));
    list->Repaint();
  }

  platform::ui::RectTransform* view = nullptr;
  platform::ui::RectTransform* content = nullptr;
  platform::ui::ScrollRect* scroll = nullptr;
  TestList* list = nullptr;
};

TEST_F(PooledScrollRectTest, OnlyRecordsStrictlyInsideTheViewHoldItems) {
  std::vector<CTestRecord> records = Column(6);
  // On the borders: the top edge, the right edge, and a corner.
  records.emplace_back(glm::vec3(0.0f, 150.0f, 0.0f));
  records.emplace_back(glm::vec3(100.0f, 0.0f, 0.0f));
  records.emplace_back(glm::vec3(-100.0f, -150.0f, 0.0f));
  records.emplace_back(glm::vec3(99.0f, 149.0f, 7.0f));  // inside; z does not count
  list->Init(std::move(records), 2);
  EXPECT_EQ(list->Pool()->MadeCount(), 2);
  list->SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false, false, false, false, false, true}));
  EXPECT_EQ(list->Pool()->MadeCount(), 4);  // the preloaded two and two more
  // Each item stands at its record's place.
  const CTestRecord& first = list->Data()->front();
  EXPECT_EQ(dynamic_cast<CTestItem*>(first.ActualObject)->transform().localPosition(), first.Position);
  EXPECT_EQ(list->GetFirstActive(), first.ActualObject);
  EXPECT_EQ(list->GetAllActive().size(), 4u);
}

TEST_F(PooledScrollRectTest, ScrollingOutAndBackReusesTheItemsWithoutMakingMore) {
  list->Init(Column(8), 0);
  list->SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  CTestItem* top = list->GetFirstActive();
  ASSERT_NE(top, nullptr);

  ScrollTo(300.0f);  // the view now covers y -450 to -150 of the content
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, true, true, false, false}));
  EXPECT_EQ(top->recycles, 1);
  EXPECT_EQ(list->Pool()->MadeCount(), 3);

  ScrollTo(0.0f);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  EXPECT_EQ(list->Pool()->MadeCount(), 3);
  int collects = 0;
  int recycles = 0;
  for (CTestItem* item : list->GetAllActive()) {
    EXPECT_EQ(item->inits, 1);
    collects += item->collects;
    recycles += item->recycles;
  }
  // Three items, each taken once a view (three times) and given back once a scroll (twice).
  EXPECT_EQ(collects, 9);
  EXPECT_EQ(recycles, 6);

  // A scroll of the view repaints the list by itself.
  content->SetAnchoredPosition(glm::vec2(0.0f, 300.0f));
  Frames(2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, true, true, false, false}));
  EXPECT_EQ(list->Pool()->MadeCount(), 3);
}

TEST_F(PooledScrollRectTest, AnItemReturnedTwiceIsQueuedOnce) {
  CUiSimplePool<CTestItem> pool(kItemPath, &content->transform(), 1);
  CTestItem* item = pool.Get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->collects, 1);
  pool.Return(item);
  pool.Return(item);
  EXPECT_EQ(item->recycles, 2);
  EXPECT_EQ(pool.FreeCount(), 1);
  EXPECT_EQ(pool.Get(), item);
  EXPECT_NE(pool.Get(), item);  // none free: a new one
  EXPECT_EQ(pool.MadeCount(), 2);
}

TEST_F(PooledScrollRectTest, SwitchingTheListOffGivesEveryItemBack) {
  list->Init(Column(5), 0);
  list->SetActive(true);
  ASSERT_EQ(list->GetAllActive().size(), 3u);
  list->SetActive(false);
  EXPECT_TRUE(list->GetAllActive().empty());
  EXPECT_EQ(list->GetFirstActive(), nullptr);
  EXPECT_EQ(list->Pool()->FreeCount(), 3);
  EXPECT_FALSE(scroll->enabled());
  list->SetActive(true);
  EXPECT_TRUE(scroll->enabled());
  EXPECT_EQ(list->GetAllActive().size(), 3u);
  EXPECT_EQ(list->Pool()->MadeCount(), 3);
}

}  // namespace
}  // namespace Cobaltfern
